/*
 * Keeps the state behind the cache's inline lookup: starting and stopping empty the map, and a
 * changed count of registered classes discards what was kept.
 */
#include "readers/KPqxRecordClassCache.h"

#include "core/manager/KPqxClassSet.h"

namespace pqxsdk_2012_0 {

void KPqxRecordClassCache::Start()
{
    mClasses.clear();
    // Taken at the start so that the first lookup has a count to compare with.
    mRegistered = KPqxClassSet::GetRegisteredCount();
    mActive = true;
}

void KPqxRecordClassCache::Stop()
{
    mClasses.clear();
    mActive = false;
}

void KPqxRecordClassCache::MakeKey(const char *pType, const char *pSubType)
{
    // A null text gives the same key as an empty one.
    mKey.assign(pType ? pType : "");
    // The separator keeps pairs apart: without it "ab" with "c" and "a" with "bc" would share one
    // key.
    mKey.push_back('\0');
    mKey.append(pSubType ? pSubType : "");
}

void KPqxRecordClassCache::DropIfRegistryChanged()
{
    // Find calls this on both sides of its lookup, since the lookup itself may register a class;
    // the new class is then stored under the new count.
    const int lRegistered = KPqxClassSet::GetRegisteredCount();
    if (lRegistered != mRegistered) {
        mClasses.clear();
        mRegistered = lRegistered;
    }
}

} // namespace pqxsdk_2012_0
