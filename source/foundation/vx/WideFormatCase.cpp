/*
 * Copies a printf-style format and swaps s with S and c with C where the letter ends a conversion,
 * after an optional minus sign, width and precision; other text stays as it is.
 */
#include "vx/WideFormatCase.h"

namespace vx {
namespace {

bool IsFormatDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

std::u16string SwapWideFormatCase(const char16_t *pFormat)
{
    std::u16string sResult(pFormat);
    size_t i = 0;
    while (i < sResult.size())
    {
        if (sResult[i] != u'%')
        {
            ++i;
            continue;
        }
        ++i;
        // A doubled percent sign is skipped whole, so "%%s" stays unchanged.
        if (i < sResult.size() && sResult[i] == u'%')
        {
            ++i;
            continue;
        }
        if (i < sResult.size() && sResult[i] == u'-')
            ++i;
        while (i < sResult.size() && IsFormatDigit(sResult[i]))
            ++i;
        if (i < sResult.size() && sResult[i] == u'.')
        {
            ++i;
            while (i < sResult.size() && IsFormatDigit(sResult[i]))
                ++i;
        }
        // A format that ends inside a conversion, such as "%-5", has no letter to swap.
        if (i == sResult.size())
            break;
        switch (sResult[i])
        {
        case u's': sResult[i] = u'S'; break;
        case u'S': sResult[i] = u's'; break;
        case u'c': sResult[i] = u'C'; break;
        case u'C': sResult[i] = u'c'; break;
        default: break;
        }
        // Scanning goes on from the letter itself: a length modifier is plain text from here.
    }
    return sResult;
}

} // namespace vx
