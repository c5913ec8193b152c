#include "fileio/KPqxFormattedText.h"

#include <cstdio>

namespace pqxsdk_2012_0 {

KPqxFormattedText::KPqxFormattedText(const char *pFormat, va_list pArgs)
{
    if (!pFormat)
        return;
    // Most texts fit the first try; a longer one is formatted again into its exact size.
    char lSmall[256];
    va_list lCopy;
    va_copy(lCopy, pArgs);
    const int lNeeded = std::vsnprintf(lSmall, sizeof lSmall, pFormat, lCopy);
    va_end(lCopy);
    if (lNeeded <= 0)
        return;
    if (static_cast<size_t>(lNeeded) < sizeof lSmall) {
        mText.assign(lSmall, static_cast<size_t>(lNeeded));
        return;
    }
    mText.resize(static_cast<size_t>(lNeeded));
    std::vsnprintf(mText.data(), mText.size() + 1, pFormat, pArgs);
}

} // namespace pqxsdk_2012_0
