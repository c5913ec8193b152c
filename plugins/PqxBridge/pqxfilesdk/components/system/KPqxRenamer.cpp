#include "system/KPqxRenamer.h"

#include "core/memory/KPqxMemory.h"
#include "system/KPqxNameHandler.h"

#include <algorithm>

namespace pqxsdk_2012_0 {

std::string KPqxRenamer::NextFreeName(const std::string &pName, const std::string &pJoint)
{
    int &lCount = mEntries[pName];
    std::string lResult;
    do
        lResult = pName + pJoint + std::to_string(++lCount);
    while (mEntries.count(lResult));
    mEntries.emplace(lResult, 0);
    return lResult;
}

bool KPqxUniqueNameRenamer::RenameObject(KPqxNameHandler &pName)
{
    const std::string lName = pName.GetCurrentName();
    if (mEntries.emplace(lName, 0).second)
        return false;
    pName.SetCurrentName(NextFreeName(lName, "").c_str());
    return true;
}

KPqxRenamer *KPqxUniqueNameRenamer::Clone() const
{
    return KPqxNew<KPqxUniqueNameRenamer>(*this);
}

bool KPqxXmlIdRenamer::RenameObject(KPqxNameHandler &pName)
{
    const std::string lOld = pName.GetCurrentName();
    std::string lName = lOld;
    std::replace(lName.begin(), lName.end(), ':', '_');
    if (!lName.empty() && lName[0] >= '0' && lName[0] <= '9')
        lName.insert(lName.begin(), '_');
    if (!mEntries.emplace(lName, 0).second)
        lName = NextFreeName(lName, cRepeatJoint);
    if (lName == lOld)
        return false;
    pName.SetCurrentName(lName.c_str());
    return true;
}

KPqxRenamer *KPqxXmlIdRenamer::Clone() const
{
    return KPqxNew<KPqxXmlIdRenamer>(*this);
}

bool KPqxPlainNameRenamer::RenameObject(KPqxNameHandler &pName)
{
    const std::string lOld = pName.GetCurrentName();
    std::string lName = lOld;
    for (char &lChar : lName)
        if (static_cast<unsigned char>(lChar) < 32 || lChar == 127)
            lChar = '_';
    if (!mEntries.emplace(lName, 0).second)
        lName = NextFreeName(lName, "");
    if (lName == lOld)
        return false;
    pName.SetCurrentName(lName.c_str());
    return true;
}

KPqxRenamer *KPqxPlainNameRenamer::Clone() const
{
    return KPqxNew<KPqxPlainNameRenamer>(*this);
}

} // namespace pqxsdk_2012_0
