// The references of one read, in file order with an index by name.
#include "readers/KPqxDocumentReferenceMap.h"

namespace pqxsdk_2012_0 {

namespace {
// Null texts are treated as empty ones, because a std::string must not be built from a null
// pointer.
const char *OrEmpty(const char *pText)
{
    return pText ? pText : "";
}
} // namespace

KPqxDocumentReference &KPqxDocumentReferenceMap::AddReference(bool pExternal, const char *pName,
                                                              const char *pObjectName,
                                                              const char *pRootDocumentName,
                                                              const char *pDocumentPath, int64_t pObjectId)
{
    KPqxDocumentReference lEntry;
    lEntry.isExternal = pExternal;
    lEntry.name = OrEmpty(pName);
    lEntry.objectName = OrEmpty(pObjectName);
    lEntry.rootDocumentName = OrEmpty(pRootDocumentName);
    lEntry.documentPath = OrEmpty(pDocumentPath);
    lEntry.objectId = pObjectId;
    // The index is taken before the entry is appended, so size() is the position it will get.
    // emplace leaves an existing key alone, which keeps the first entry of a repeated name
    // findable.
    mIndexByName.emplace(OrEmpty(pName), mEntries.size());
    mEntries.push_back(std::move(lEntry));
    // The reference points into the vector, so a later AddReference may move the entries and
    // invalidate it.
    return mEntries.back();
}

KPqxDocumentReference *KPqxDocumentReferenceMap::Find(const char *pName)
{
    const auto lFound = mIndexByName.find(OrEmpty(pName));
    return lFound == mIndexByName.end() ? nullptr : &mEntries[lFound->second];
}

const KPqxDocumentReference *KPqxDocumentReferenceMap::Find(const char *pName) const
{
    return const_cast<KPqxDocumentReferenceMap *>(this)->Find(pName);
}

void KPqxDocumentReferenceMap::Clear()
{
    // Both are cleared together, since the index holds positions in mEntries.
    mEntries.clear();
    mIndexByName.clear();
}

} // namespace pqxsdk_2012_0
