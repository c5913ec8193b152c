#pragma once
/// \file KPqxDocumentReferenceMap.h
/// The references of one read to objects of other documents, in file order, found again by
/// their reference name. Object records that name a reference clone its object.

#include "core/string/KString.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxObject;

struct KPqxDocumentReference
{
    /// Read: the kind was "External"; once resolved: whether `object` holds the object itself.
    bool isExternal = false;
    KString name;
    /// The referenced object's name with its class prefix.
    KString objectName;
    KString rootDocumentName;
    KString documentPath;
    /// The resolved object (not owned); null until resolved.
    KPqxObject *object = nullptr;
    /// The object's id in this file (newer files only); -1 for an external reference.
    int64_t objectId = -1;
};

class KPqxDocumentReferenceMap
{
public:
    /// Appends an entry without object; the first entry of a name is the one found by name.
    KPqxDocumentReference &AddReference(bool pExternal, const char *pName, const char *pObjectName,
                                        const char *pRootDocumentName, const char *pDocumentPath,
                                        int64_t pObjectId = -1);
    /// The entry of the reference name, or null.
    KPqxDocumentReference *Find(const char *pName);
    const KPqxDocumentReference *Find(const char *pName) const;

    int GetCount() const { return int(mEntries.size()); }
    KPqxDocumentReference &GetAt(int pIndex) { return mEntries[size_t(pIndex)]; }
    const KPqxDocumentReference &GetAt(int pIndex) const { return mEntries[size_t(pIndex)]; }
    void Clear();

private:
    std::vector<KPqxDocumentReference> mEntries;
    std::map<std::string, size_t> mIndexByName;
};

} // namespace pqxsdk_2012_0
