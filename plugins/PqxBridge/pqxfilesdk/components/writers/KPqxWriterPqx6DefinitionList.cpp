#include "writers/KPqxWriterPqx6DefinitionList.h"

#include <cstring>

namespace pqxsdk_2012_0 {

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
    Entry lMoved = *lEntry;
    mEntries.erase(mEntries.begin() + (lEntry - mEntries.data()));
    const size_t lAt = pPosition < 0 || size_t(pPosition) > mEntries.size() ? mEntries.size() : size_t(pPosition);
    mEntries.insert(mEntries.begin() + ptrdiff_t(lAt), lMoved);
}

} // namespace pqxsdk_2012_0
