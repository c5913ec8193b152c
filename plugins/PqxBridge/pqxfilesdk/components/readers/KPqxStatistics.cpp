#include "readers/KPqxStatistics.h"

namespace pqxsdk_2012_0 {

bool KPqxStatistics::GetItemPair(int pIndex, KString &outName, int &outCount) const
{
    if (pIndex < 0 || pIndex >= GetNbItems())
        return false;
    outName = mItems[size_t(pIndex)].mName;
    outCount = mItems[size_t(pIndex)].mCount;
    return true;
}

} // namespace pqxsdk_2012_0
