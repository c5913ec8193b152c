/*
 * Counts objects by file type name, with mEntries owning the entries and the maps pointing into
 * them. AddObject first asks FindClass, which caches the answer per class, and falls back to Add,
 * which looks up by name and creates the entry if needed. Classes that share a type name therefore
 * share one entry.
 */
#include "writers/KPqxObjectTypeTable.h"

#include "core/objects/KPqxObject.h"

namespace pqxsdk_2012_0 {

bool KPqxObjectTypeTable::Add(const char *pTypeName, const KPqxClassId &pClassId, bool pRuntimeClass)
{
    if (!pTypeName || !*pTypeName)
        return false;
    KPqxObjectTypeInfo *lEntry = Find(pTypeName);
    if (lEntry) {
        ++lEntry->mCount;
    } else {
        auto lNew = std::make_unique<KPqxObjectTypeInfo>();
        lNew->mClassId = pClassId;
        lNew->mTypeName = pTypeName;
        lNew->mRuntimeClass = pRuntimeClass;
        lNew->mCount = 1;
        mByName.emplace(pTypeName, lNew.get());
        // Cached answers may be null for a class that this new name now matches, so they are all
        // dropped.
        mByClass.clear();
        mLastClass = nullptr;
        mEntries.push_back(std::move(lNew));
    }
    ++mTotal;
    return true;
}

bool KPqxObjectTypeTable::AddObject(const KPqxObject &pObject)
{
    const KPqxClassId lClass = pObject.GetRuntimeClassId();
    if (KPqxObjectTypeInfo *lEntry = FindClass(lClass)) {
        ++lEntry->mCount;
        ++mTotal;
        return true;
    }
    return Add(lClass.GetPqxFileTypeName(true).BufferConst(), lClass, pObject.IsRuntimeClass());
}

KPqxObjectTypeInfo *KPqxObjectTypeTable::Find(const char *pTypeName) const
{
    const auto lFound = mByName.find(pTypeName ? pTypeName : "");
    return lFound == mByName.end() ? nullptr : lFound->second;
}

KPqxObjectTypeInfo *KPqxObjectTypeTable::FindClass(const KPqxClassId &pClassId) const
{
    const KPqxClassInfo *lInfo = pClassId.GetInfo();
    // A null class info also marks the empty cache, so it must not match here and goes through the
    // map.
    if (lInfo && lInfo == mLastClass)
        return mLastFound;
    const auto [lAt, lNew] = mByClass.try_emplace(lInfo, nullptr);
    // A null result is stored too, which spares the name lookup next time.
    if (lNew)
        lAt->second = Find(pClassId.GetPqxFileTypeName(true).BufferConst());
    mLastClass = lInfo;
    mLastFound = lAt->second;
    return lAt->second;
}

void KPqxObjectTypeTable::Clear()
{
    mByName.clear();
    mByClass.clear();
    mLastClass = nullptr;
    mEntries.clear();
    mTotal = 0;
}

} // namespace pqxsdk_2012_0
