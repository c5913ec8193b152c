/*
 * Copies strings into SDK memory and measures them with a bounded scan.
 */
#include "3ds/Tk3dsStrings.h"

#include "3ds/Tk3dsError.h"
#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

char *Tk3dsStrDup(const char *pString)
{
    return pString ? KPqxStrDup(pString) : nullptr;
}

uint32_t Tk3dsBoundedStrLen(const char *pString, uint32_t pMaximum)
{
    if (!pString) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return 0;
    }
    // Widened before the addition: a maximum of 4294967295 gives 4294967296, where 32 bits would
    // wrap to 0.
    const uint64_t lLimit = uint64_t(pMaximum) + 1;
    for (uint64_t i = 0; i <= lLimit; ++i) {
        if (pString[i] == '\0')
            return static_cast<uint32_t>(i);
    }
    Tk3dsPushError(ERR_STRING_TOO_LONG);
    return 0;
}

} // namespace pqxsdk_2012_0
