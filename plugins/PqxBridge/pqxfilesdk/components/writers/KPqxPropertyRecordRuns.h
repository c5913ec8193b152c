#pragma once
/// \file KPqxPropertyRecordRuns.h
/// The "P" records of properties whose record has a fixed layout (a name, type texts, flags
/// and scalar values of fixed sizes), recorded once for each property of a template and byte
/// order and written again with the values patched in.

#include "fileio/KPqxRecordedFields.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace pqxsdk_2012_0 {

/// What decides a record's bytes but its values: the property (its template page, id and
/// definition), the flags it shows, and the byte order.
struct KPqxPropertyRunKey
{
    const void *mTemplate = nullptr;
    const void *mDefinition = nullptr;
    int mId = -1;
    uint32_t mFlags = 0;
    int mType = 0;
    bool mBigEndian = false;

    bool operator==(const KPqxPropertyRunKey &) const = default;
};

struct KPqxPropertyRunKeyHash
{
    size_t operator()(const KPqxPropertyRunKey &pKey) const;
};

class KPqxPropertyRecordRuns
{
public:
    /// The key's run, recorded by `pRecord` (which marks the values to patch) on first use; null
    /// where it can't be recorded, or once too many keys were met. A key found again costs no
    /// call wrapper: the recording function is built only for a key met the first time.
    template <typename Record>
    const KPqxRecordedFields *Find(const KPqxPropertyRunKey &pKey, const Record &pRecord)
    {
        Recent &lRecent = mRecent[SlotOf(pKey)];
        if (lRecent.mRun && lRecent.mKey == pKey)
            return lRecent.mRun->IsEmpty() ? nullptr : lRecent.mRun;
        return FindOrRecord(pKey, pRecord);
    }

private:
    /// Past this many keys the others are written field by field.
    static constexpr size_t kMaxRuns = 4096;
    /// The keys found last, one slot for each of a few property ids: the objects of a class
    /// mostly write the same few properties one after the other, and a slot answers those
    /// without hashing the key. The runs it points to stay where they are in the map.
    struct Recent
    {
        KPqxPropertyRunKey mKey;
        const KPqxRecordedFields *mRun = nullptr;
    };
    static constexpr size_t kRecentSlots = 16;
    static size_t SlotOf(const KPqxPropertyRunKey &pKey)
    {
        return (size_t(uint32_t(pKey.mId)) ^ (reinterpret_cast<uintptr_t>(pKey.mTemplate) >> 6)) % kRecentSlots;
    }
    /// `Find` past the recent slot: the map, then the recording.
    const KPqxRecordedFields *FindOrRecord(const KPqxPropertyRunKey &pKey,
                                           const std::function<void(KPqxFile &, KPqxRecordedFields &)> &pRecord);
    std::unordered_map<KPqxPropertyRunKey, KPqxRecordedFields, KPqxPropertyRunKeyHash> mRuns;
    Recent mRecent[kRecentSlots];
};

} // namespace pqxsdk_2012_0
