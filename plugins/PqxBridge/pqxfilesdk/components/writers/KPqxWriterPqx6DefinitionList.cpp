/*
 * Counts objects by type name in a vector whose order is the order of the definitions section.
 * Adding looks the name up one entry at a time and raises its count or appends it, and mTotal
 * grows with each addition. Moving changes only the order. A pointer from Find must not be kept
 * across an addition or a move, since both can shift the entries.
 */
#include "writers/KPqxWriterPqx6DefinitionList.h"

#include "core/objects/KPqxObject.h"

#include <cstring>

namespace pqxsdk_2012_0 {

bool Version6DefinitionList::AddEntry(const char *pTypeName, const KPqxClassId &pClassId, bool pRuntimeClass)
{
    if (!pTypeName || !*pTypeName)
        return false;
    if (Entry *lEntry = Find(pTypeName)) {
        ++lEntry->mCount;
    } else {
        Entry lNew;
        lNew.mTypeName = pTypeName;
        lNew.mCount = 1;
        lNew.mClassId = pClassId;
        lNew.mRuntimeClass = pRuntimeClass;
        mEntries.push_back(lNew);
    }
    ++mTotal;
    return true;
}

bool Version6DefinitionList::AddObject(const KPqxObject &pObject)
{
    const KPqxClassId lClass = pObject.GetRuntimeClassId();
    return AddEntry(lClass.GetPqxFileTypeName(true).BufferConst(), lClass, pObject.IsRuntimeClass());
}

Version6DefinitionList::Entry *Version6DefinitionList::Find(const char *pTypeName)
{
    if (!pTypeName)
        return nullptr;
    for (Entry &lEntry : mEntries)
        if (std::strcmp(lEntry.mTypeName.BufferConst(), pTypeName) == 0)
            return &lEntry;
    return nullptr;
}

void Version6DefinitionList::MoveEntry(const KString &pTypeName, int pPosition)
{
    Entry *lEntry = Find(pTypeName.BufferConst());
    if (!lEntry)
        return;
    // Copied first, because the erase invalidates the pointer.
    Entry lMoved = *lEntry;
    mEntries.erase(mEntries.begin() + (lEntry - mEntries.data()));
    // The position counts in the list without the moved entry: in {A, B, C}, moving A to 1 gives
    // {B, A, C}, and 2 or more puts it last.
    const size_t lAt = pPosition < 0 || size_t(pPosition) > mEntries.size() ? mEntries.size() : size_t(pPosition);
    mEntries.insert(mEntries.begin() + ptrdiff_t(lAt), lMoved);
}

} // namespace pqxsdk_2012_0
