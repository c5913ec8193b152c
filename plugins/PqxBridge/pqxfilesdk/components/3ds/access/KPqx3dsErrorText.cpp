// The text of the 3DS toolkit's first error.
#include "3ds/access/KPqx3dsErrorText.h"

#include "3ds/Tk3dsError.h"

namespace pqxsdk_2012_0 {

const char *KPqx3dsFirstErrorText(int32_t pFallbackCode)
{
    const Tk3dsError *lFirst = Tk3dsGetErrorList();
    if (!lFirst || lFirst->mCode == 0)
        return Tk3dsErrorText(pFallbackCode);
    return lFirst->mText ? lFirst->mText : Tk3dsErrorText(lFirst->mCode);
}

} // namespace pqxsdk_2012_0
