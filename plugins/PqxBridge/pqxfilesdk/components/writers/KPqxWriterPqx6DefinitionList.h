#pragma once
/// \file KPqxWriterPqx6DefinitionList.h
/// The object types a version-6 file's definitions section lists, in the order they are
/// written, each with the number of objects of that type and the class of the first of them.

#include "core/objects/KPqxClassId.h"
#include "core/string/KString.h"

#include <vector>

namespace pqxsdk_2012_0 {

class KPqxObject;

struct Version6DefinitionList
{
    struct Entry
    {
        KString mTypeName;
        int mCount = 0;
        KPqxClassId mClassId;
        bool mRuntimeClass = false;
        /// Objects of this type are written by the generic object writer.
        bool mGeneric = true;
    };

    /// Counts one object under the name, appending an entry with the class for a new name;
    /// false, counting nothing, for an empty name.
    bool AddEntry(const char *pTypeName, const KPqxClassId &pClassId, bool pRuntimeClass);
    /// Counts the object under the file type name of its runtime class (or of the nearest
    /// parent class that has one).
    bool AddObject(const KPqxObject &pObject);
    /// The first entry of exactly that name; null when there is none.
    Entry *Find(const char *pTypeName);
    /// Takes the first entry of the name out and inserts it at the position; -1 and a position
    /// past the end mean the end. An absent name changes nothing.
    void MoveEntry(const KString &pTypeName, int pPosition);

    std::vector<Entry> mEntries;
    /// The number of objects added under every entry.
    int mTotal = 0;
};

} // namespace pqxsdk_2012_0
