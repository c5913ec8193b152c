// The 3DS writer's name shortener.
#include "3ds/writer/KPqxRenamer3ds.h"

#include "core/memory/KPqxMemory.h"
#include "system/KPqxNameHandler.h"

#include <algorithm>

namespace pqxsdk_2012_0 {

bool KPqxRenamer3ds::MakeUnique(std::string &ioName, int pLimit)
{
    const size_t lLimit = size_t(std::max(pLimit, 1));
    const size_t lSpace = ioName.find("::");
    if (lSpace != std::string::npos)
        ioName.erase(0, lSpace + 2);
    if (ioName.size() > lLimit)
        ioName.resize(lLimit);
    const auto lEntry = mEntries.find(ioName);
    if (lEntry == mEntries.end()) {
        mEntries.emplace(ioName, 0);
        return false;
    }
    // A clashing name gives up its last characters for the count, so that the numbered name
    // still fits the field and no two written names are equal.
    const std::string lStem = lEntry->first;
    std::string lName;
    do {
        const std::string lCount = std::to_string(++lEntry->second);
        const size_t lRoom = std::max<size_t>(3, lCount.size());
        const size_t lKept = lLimit > lRoom ? lLimit - lRoom : 0;
        lName = lStem.substr(0, lKept) + lCount;
    } while (mEntries.count(lName) != 0);
    mEntries.emplace(lName, 0);
    ioName = lName;
    return true;
}

bool KPqxRenamer3ds::RenameObject(KPqxNameHandler &pName)
{
    std::string lName = pName.GetCurrentName();
    const bool lNumbered = MakeUnique(lName, cNodeNameLimit);
    pName.SetCurrentName(lName.c_str());
    return lNumbered;
}

KPqxRenamer *KPqxRenamer3ds::Clone() const
{
    return KPqxNew<KPqxRenamer3ds>();
}

} // namespace pqxsdk_2012_0
