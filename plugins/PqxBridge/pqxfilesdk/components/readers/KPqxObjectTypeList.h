#pragma once
/// \file KPqxObjectTypeList.h
/// The object types a file's Definitions section declares, in file order
/// without duplicates: they decide which records of the Objects section are
/// read. The version-7 reader keeps the names; the older readers keep entries
/// of three texts, the first the type name.

#include "core/string/KString.h"

#include <vector>

namespace pqxsdk_2012_0 {

using KPqxObjectTypeNames = std::vector<KString>;

struct KPqxObjectTypeEntry
{
    KString mName;
    KString mSecond;
    KString mThird;
};

using KPqxObjectTypeEntries = std::vector<KPqxObjectTypeEntry>;

namespace KPqxObjectTypeList {

/// Appends the name unless the list holds it (exact comparison); true when
/// appended.
bool Append(KPqxObjectTypeNames &pList, const KString &pName);
bool Append(KPqxObjectTypeEntries &pList, const KString &pName);

} // namespace KPqxObjectTypeList

} // namespace pqxsdk_2012_0
