/*
 * Keeps type lists free of duplicates by a linear search before each append, so a name stays where
 * it first occurred. For entries only mName is compared, and a new entry starts with two empty
 * texts.
 */
#include "readers/KPqxObjectTypeList.h"

#include <algorithm>

namespace pqxsdk_2012_0::KPqxObjectTypeList {

bool Append(KPqxObjectTypeNames &pList, const KString &pName)
{
    if (std::find(pList.begin(), pList.end(), pName) != pList.end())
        return false;
    pList.push_back(pName);
    return true;
}

bool Append(KPqxObjectTypeEntries &pList, const KString &pName)
{
    const auto lSame = [&](const KPqxObjectTypeEntry &pEntry) { return pEntry.mName == pName; };
    if (std::find_if(pList.begin(), pList.end(), lSame) != pList.end())
        return false;
    pList.push_back({pName, KString(), KString()});
    return true;
}

} // namespace pqxsdk_2012_0::KPqxObjectTypeList
