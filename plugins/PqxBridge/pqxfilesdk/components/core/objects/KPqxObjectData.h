#pragma once
/// \file KPqxObjectData.h
/// The private record of an object, made by its constructor and ended by `Destruct`, in a
/// record of `KPqxObjectDataPool`.

#include "core/memory/KPqxRecordPool.h"
#include "core/objects/KPqxClassId.h"
#include "system/KPqxNameHandler.h"

#include <atomic>
#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxObject;
class KPqxSdkManager;

struct KPqxObjectData
{
    struct UserDataPair
    {
        uint64_t mKey;
        void *mValue;
    };

    UserDataPair *mUserData = nullptr;
    KPqxSdkManager *mManager = nullptr;
    KPqxObject *mDefaultImplementation = nullptr;
    /// Where the object's own block came from: a pool of its class, or SDK memory (null).
    KPqxRecordPool *mBlockPool = nullptr;
    /// Nothing outside the object reaches it: the manager found none when it made the object
    /// (no pose, character, connection, instance or other template), and nothing linked it
    /// since. A batch may then wait for its flush to end the object (see
    /// `KPqxSdkManager::KeepEndUntilFlush`), deciding from the object's own lines alone: the
    /// flag lies beside the members the object's end reads first. Atomic, as another thread
    /// may instance its page.
    std::atomic<bool> mUnreached{false};
    bool mSelected : 1 = false;
    /// The record lies in its object's block, not in the pool.
    bool mInObjectBlock : 1 = false;
    int16_t mContentLock = 0;
    uint32_t mFlags = 0;
    KPqxClassId mRuntimeClassId;
    KPqxNameHandler mNames;
    uint64_t mSerial = 0;
    int32_t mUserDataCount = 0;
    uint32_t mChangeCounter = 0xFFFFFFFF;
};

/// The process-wide pool of object records.
KPqxRecordPool &KPqxObjectDataPool();

} // namespace pqxsdk_2012_0
