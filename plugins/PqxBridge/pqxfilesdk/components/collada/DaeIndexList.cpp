#include "collada/DaeIndexList.h"

#include "collada/DaeParse.h"

namespace pqxsdk_2012_0 {

DaeIndexList::DaeIndexList(const xmlNode *pElement)
    : mText(pElement)
    , mCursor(mText.GetText())
{
}

bool DaeIndexList::Next(int &outIndex)
{
    if (!mCursor)
        return false;
    while (*mCursor && DaeIsBlank(*mCursor))
        ++mCursor;
    if (!*mCursor)
        return false;
    int lValue = 0;
    const char *lEnd = mCursor;
    // The integer must be the whole token: "3x" or "1.5" is no index.
    const bool lParsed = DaeParseInt(lValue, mCursor, &lEnd) && (!*lEnd || DaeIsBlank(*lEnd));
    mCursor = lEnd;
    while (*mCursor && !DaeIsBlank(*mCursor))
        ++mCursor;
    outIndex = lParsed ? lValue : -1;
    return true;
}

} // namespace pqxsdk_2012_0
