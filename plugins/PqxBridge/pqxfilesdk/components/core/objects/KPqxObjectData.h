#pragma once
/// \file KPqxObjectData.h
/// The private record of an object, made by its constructor and ended by `Destruct`, in a
/// record of `KPqxObjectDataPool`.

#include "core/memory/KPqxRecordPool.h"
#include "core/objects/KPqxClassId.h"
#include "system/KPqxNameHandler.h"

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
    KPqxClassId mRuntimeClassId;
    KPqxNameHandler mNames;
    uint64_t mSerial = 0;
    int32_t mUserDataCount = 0;
    uint32_t mFlags = 0;
    uint32_t mChangeCounter = 0xFFFFFFFF;
    uint8_t mSelected = 0;
    /// The record lies in its object's block, not in the pool.
    bool mInObjectBlock = false;
    int16_t mContentLock = 0;
};

/// The process-wide pool of object records.
KPqxRecordPool &KPqxObjectDataPool();

} // namespace pqxsdk_2012_0
