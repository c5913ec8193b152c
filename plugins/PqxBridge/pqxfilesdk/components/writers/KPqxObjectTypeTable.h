#pragma once
/// \file KPqxObjectTypeTable.h
/// The object types a version-7 file holds, each with the number of its objects and whether
/// its objects are written by the generic object writer and get a property template; the
/// definitions section builds it and the later sections consult it.

#include "core/objects/KPqxClassId.h"
#include "core/string/KString.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxObject;

struct KPqxObjectTypeInfo
{
    /// The runtime class of the first object counted under the name.
    KPqxClassId mClassId;
    KString mTypeName;
    bool mRuntimeClass = false;
    int mCount = 0;
    bool mGeneric = true;
    bool mTemplate = true;
};

class KPqxObjectTypeTable
{
public:
    /// Counts one object under the name, making its entry on first use; false (nothing
    /// counted) for an empty name.
    bool Add(const char *pTypeName, const KPqxClassId &pClassId, bool pRuntimeClass);
    /// `Add` under the file type name of the object's runtime class (its nearest parent's when
    /// it has none).
    bool AddObject(const KPqxObject &pObject);
    /// The entry of the name, or null.
    KPqxObjectTypeInfo *Find(const char *pTypeName) const;
    /// The entry of the class's file type name (its nearest parent's when it has none), or
    /// null; each class's answer is remembered until an entry is added or the table cleared.
    KPqxObjectTypeInfo *FindClass(const KPqxClassId &pClassId) const;
    int GetCount() const { return int(mEntries.size()); }
    KPqxObjectTypeInfo &GetEntry(int pIndex) const { return *mEntries[size_t(pIndex)]; }
    /// The objects counted under every name.
    int GetTotal() const { return mTotal; }
    void Clear();

private:
    std::vector<std::unique_ptr<KPqxObjectTypeInfo>> mEntries;
    std::map<std::string, KPqxObjectTypeInfo *> mByName;
    mutable std::unordered_map<const KPqxClassInfo *, KPqxObjectTypeInfo *> mByClass;
    /// The class `FindClass` was asked for last and its answer: the objects of a list are mostly
    /// of one class. Dropped with the class map.
    mutable const KPqxClassInfo *mLastClass = nullptr;
    mutable KPqxObjectTypeInfo *mLastFound = nullptr;
    int mTotal = 0;
};

} // namespace pqxsdk_2012_0
