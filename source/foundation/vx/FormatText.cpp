#include "vx/FormatText.h"

#include "CLocale.h"

#include <cstdio>

namespace vx {

int FormatText(char *pBuffer, size_t iSize, const char *pFormat, ...)
{
    va_list pArguments;
    va_start(pArguments, pFormat);
    const int iResult = FormatText(pBuffer, iSize, pFormat, pArguments);
    va_end(pArguments);
    return iResult;
}

int FormatText(char *pBuffer, size_t iSize, const char *pFormat, va_list pArguments)
{
    if (iSize == 0)
        return -1;
    detail::CLocaleScope cLocale;
    const int iLength = std::vsnprintf(pBuffer, iSize, pFormat, pArguments);
    // A text that filled the buffer up to its last character counts as truncated, so that a
    // caller can tell a complete text from a cut one by the answer alone.
    if (iLength < 0 || size_t(iLength) >= iSize - 1)
    {
        pBuffer[iSize - 1] = 0;
        return -1;
    }
    return iLength;
}

} // namespace vx
