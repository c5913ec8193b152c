/*
 * Serves the slower half of the run lookup: the map first, then a recording for a new key. Either
 * way the key's recent slot is refreshed, and empty runs are kept so that a failed recording is
 * not repeated.
 */
#include "writers/KPqxPropertyRecordRuns.h"

#include <functional>

namespace pqxsdk_2012_0 {

size_t KPqxPropertyRunKeyHash::operator()(const KPqxPropertyRunKey &pKey) const
{
    size_t lHash = std::hash<const void *>()(pKey.mTemplate);
    const auto lMix = [&lHash](size_t pValue) {
        lHash ^= pValue + 0x9e3779b97f4a7c15ull + (lHash << 6) + (lHash >> 2);
    };
    lMix(std::hash<const void *>()(pKey.mDefinition));
    lMix(size_t(uint32_t(pKey.mId)));
    // The shift frees bit 0 for the byte order: flags 5 with big-endian gives 11.
    lMix(size_t(pKey.mFlags) << 1 | (pKey.mBigEndian ? 1 : 0));
    lMix(size_t(uint32_t(pKey.mType)));
    return lHash;
}

const KPqxRecordedFields *
KPqxPropertyRecordRuns::FindOrRecord(const KPqxPropertyRunKey &pKey,
                                     const std::function<void(KPqxFile &, KPqxRecordedFields &)> &pRecord)
{
    Recent &lRecent = mRecent[SlotOf(pKey)];
    const auto lFound = mRuns.find(pKey);
    if (lFound != mRuns.end()) {
        lRecent = {pKey, &lFound->second};
        return lFound->second.IsEmpty() ? nullptr : &lFound->second;
    }
    // Only new keys are turned away at the limit; those already in the map are still found above.
    if (mRuns.size() >= kMaxRuns)
        return nullptr;
    KPqxRecordedFields &lRun = mRuns[pKey];
    // A run that can't be recorded stays empty: that property is written field by field.
    lRun.Record(pKey.mBigEndian, [&](KPqxFile &pScratch) { pRecord(pScratch, lRun); });
    lRecent = {pKey, &lRun};
    return lRun.IsEmpty() ? nullptr : &lRun;
}

} // namespace pqxsdk_2012_0
