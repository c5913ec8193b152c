#include "vx/FindWideChar.h"

namespace vx {

const char16_t *FindWideChar(const char16_t *pText, char16_t cCharacter)
{
    for (;; ++pText)
    {
        if (*pText == cCharacter)
            return pText;
        if (*pText == 0)
            return nullptr;
    }
}

char16_t *FindWideChar(char16_t *pText, char16_t cCharacter)
{
    return const_cast<char16_t *>(FindWideChar(static_cast<const char16_t *>(pText), cCharacter));
}

} // namespace vx
