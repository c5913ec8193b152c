// A formatter of its own over 16-bit text: the platform's wide formatter works on 32-bit wchar_t.
// Each conversion is read from the format one by one; numbers go through the narrow formatter in
// the C locale, strings and characters are copied with their width and precision applied here.
#include "vx/FormatText.h"

#include "CLocale.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace vx {
namespace {

// Appends to the caller's buffer up to its last character and counts what did not fit.
class WideTextSink
{
public:
    WideTextSink(char16_t *pBuffer, size_t iCount) : m_pBuffer(pBuffer), m_iCount(iCount) {}

    void Put(char16_t c)
    {
        if (m_iLength + 1 < m_iCount)
            m_pBuffer[m_iLength] = c;
        ++m_iLength;
    }
    void Pad(size_t iCount)
    {
        for (size_t i = 0; i < iCount; ++i)
            Put(u' ');
    }
    int Finish(bool bFailed)
    {
        if (m_iCount == 0)
            return -1;
        const bool bTruncated = m_iLength >= m_iCount - 1;
        m_pBuffer[bTruncated ? m_iCount - 1 : m_iLength] = 0;
        return (bFailed || bTruncated) ? -1 : int(m_iLength);
    }

private:
    char16_t *m_pBuffer;
    size_t m_iCount;
    size_t m_iLength = 0;
};

// One conversion as read from the format: flags, width and precision ready for the narrow formatter.
struct WideConversion
{
    std::string sFlags;
    bool bLeft = false;
    int iWidth = 0;
    int iPrecision = -1;
    int iLong = 0;    // 0 none, 1 "l", 2 "ll", -1 "h", -2 "hh"; 'j', 'z' and 't' count as "ll"
    bool bLongDouble = false;
    char16_t cLetter = 0;
};

bool IsWideDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Reads digits into a count, stopping at a value no text can reach in a buffer of int size.
int ReadWideCount(const char16_t *&pFormat)
{
    int64_t iValue = 0;
    while (IsWideDigit(*pFormat))
    {
        iValue = iValue * 10 + (*pFormat++ - u'0');
        if (iValue > INT32_MAX)
            iValue = INT32_MAX;
    }
    return int(iValue);
}

// Decodes one UTF-8 sequence ending no later than pEnd; an invalid byte gives U+FFFD and
// advances by one.
char32_t DecodeUtf8(const unsigned char *&pText, const unsigned char *pEnd)
{
    const unsigned char c = *pText++;
    if (c < 0x80)
        return c;
    int iMore = -1;
    if (c >= 0xC2 && c < 0xE0)
        iMore = 1;
    else if (c >= 0xE0 && c < 0xF0)
        iMore = 2;
    else if (c >= 0xF0 && c < 0xF5)
        iMore = 3;
    if (iMore < 0 || pEnd - pText < iMore)
        return 0xFFFD;
    char32_t cCode = c & (0x3F >> iMore);
    for (int i = 0; i < iMore; ++i)
    {
        if ((pText[i] & 0xC0) != 0x80)
            return 0xFFFD;
        cCode = (cCode << 6) | (pText[i] & 0x3F);
    }
    static const char32_t s_aSmallest[4] = {0, 0x80, 0x800, 0x10000};
    if (cCode < s_aSmallest[iMore] || cCode > 0x10FFFF || (cCode >= 0xD800 && cCode < 0xE000))
        return 0xFFFD;
    pText += iMore;
    return cCode;
}

void AppendUtf16(std::u16string &sText, char32_t cCode)
{
    if (cCode < 0x10000)
    {
        sText.push_back(char16_t(cCode));
        return;
    }
    cCode -= 0x10000;
    sText.push_back(char16_t(0xD800 + (cCode >> 10)));
    sText.push_back(char16_t(0xDC00 + (cCode & 0x3FF)));
}

// Narrow text as 16-bit text; the precision limits the bytes read, as for printf's %s.
std::u16string WideFromNarrow(const char *pText, int iPrecision)
{
    if (!pText)
        pText = "(null)";
    const size_t iBytes = iPrecision < 0 ? std::strlen(pText) : strnlen(pText, size_t(iPrecision));
    const unsigned char *pByte = reinterpret_cast<const unsigned char *>(pText);
    const unsigned char *pEnd = pByte + iBytes;
    std::u16string sText;
    while (pByte < pEnd)
        AppendUtf16(sText, DecodeUtf8(pByte, pEnd));
    return sText;
}

void PutPadded(WideTextSink &cSink, const WideConversion &cConversion, const char16_t *pText, size_t iLength)
{
    const size_t iPad = size_t(cConversion.iWidth) > iLength ? size_t(cConversion.iWidth) - iLength : 0;
    if (!cConversion.bLeft)
        cSink.Pad(iPad);
    for (size_t i = 0; i < iLength; ++i)
        cSink.Put(pText[i]);
    if (cConversion.bLeft)
        cSink.Pad(iPad);
}

// Formats one number with the narrow formatter and copies its characters; false on failure.
template<typename T>
bool PutNumber(WideTextSink &cSink, const WideConversion &cConversion, const char *pLength, T value)
{
    // '%', five flags, width, '.', precision, two length letters, the conversion: at most 31.
    char aSpec[48];
    size_t iSpec = 0;
    aSpec[iSpec++] = '%';
    for (char cFlag : {'-', '+', ' ', '#', '0'})
        if (cConversion.sFlags.find(cFlag) != std::string::npos)
            aSpec[iSpec++] = cFlag;
    if (cConversion.iWidth > 0)
        iSpec += size_t(std::snprintf(aSpec + iSpec, sizeof aSpec - iSpec, "%d", cConversion.iWidth));
    if (cConversion.iPrecision >= 0)
        iSpec += size_t(std::snprintf(aSpec + iSpec, sizeof aSpec - iSpec, ".%d", cConversion.iPrecision));
    for (; *pLength; ++pLength)
        aSpec[iSpec++] = *pLength;
    aSpec[iSpec++] = char(cConversion.cLetter);
    aSpec[iSpec] = 0;
    char aText[128];
    int iLength = std::snprintf(aText, sizeof aText, aSpec, value);
    if (iLength < 0)
        return false;
    if (size_t(iLength) < sizeof aText)
    {
        for (int i = 0; i < iLength; ++i)
            cSink.Put(char16_t(static_cast<unsigned char>(aText[i])));
        return true;
    }
    std::string sLong(size_t(iLength) + 1, '\0');
    iLength = std::snprintf(sLong.data(), sLong.size(), aSpec, value);
    if (iLength < 0)
        return false;
    for (int i = 0; i < iLength; ++i)
        cSink.Put(char16_t(static_cast<unsigned char>(sLong[size_t(i)])));
    return true;
}

bool PutSigned(WideTextSink &cSink, const WideConversion &cConversion, va_list &pArguments)
{
    switch (cConversion.iLong)
    {
    case 2: return PutNumber(cSink, cConversion, "ll", va_arg(pArguments, long long));
    case 1: return PutNumber(cSink, cConversion, "l", va_arg(pArguments, long));
    case -1: return PutNumber(cSink, cConversion, "", int(short(va_arg(pArguments, int))));
    case -2: return PutNumber(cSink, cConversion, "", int(static_cast<signed char>(va_arg(pArguments, int))));
    default: return PutNumber(cSink, cConversion, "", va_arg(pArguments, int));
    }
}

bool PutUnsigned(WideTextSink &cSink, const WideConversion &cConversion, va_list &pArguments)
{
    switch (cConversion.iLong)
    {
    case 2: return PutNumber(cSink, cConversion, "ll", va_arg(pArguments, unsigned long long));
    case 1: return PutNumber(cSink, cConversion, "l", va_arg(pArguments, unsigned long));
    case -1: return PutNumber(cSink, cConversion, "", unsigned(static_cast<unsigned short>(va_arg(pArguments, unsigned))));
    case -2: return PutNumber(cSink, cConversion, "", unsigned(static_cast<unsigned char>(va_arg(pArguments, unsigned))));
    default: return PutNumber(cSink, cConversion, "", va_arg(pArguments, unsigned));
    }
}

// Reads flags, width, precision and length of the conversion after a '%'; false at the end of
// the format.
bool ReadWideConversion(const char16_t *&pFormat, WideConversion &cConversion, va_list &pArguments)
{
    for (;; ++pFormat)
    {
        const char16_t c = *pFormat;
        if (c == u'-')
            cConversion.bLeft = true;
        else if (c != u'+' && c != u' ' && c != u'#' && c != u'0')
            break;
        cConversion.sFlags += char(c);
    }
    if (*pFormat == u'*')
    {
        ++pFormat;
        const int iWidth = va_arg(pArguments, int);
        if (iWidth < 0)
        {
            cConversion.bLeft = true;
            cConversion.sFlags += '-';
        }
        cConversion.iWidth = iWidth < 0 ? (iWidth == INT32_MIN ? INT32_MAX : -iWidth) : iWidth;
    }
    else
        cConversion.iWidth = ReadWideCount(pFormat);
    if (*pFormat == u'.')
    {
        ++pFormat;
        if (*pFormat == u'*')
        {
            ++pFormat;
            const int iPrecision = va_arg(pArguments, int);
            cConversion.iPrecision = iPrecision < 0 ? -1 : iPrecision;
        }
        else
            cConversion.iPrecision = ReadWideCount(pFormat);
    }
    for (;; ++pFormat)
    {
        const char16_t c = *pFormat;
        if (c == u'l')
            cConversion.iLong = cConversion.iLong == 1 ? 2 : 1;
        else if (c == u'h')
            cConversion.iLong = cConversion.iLong == -1 ? -2 : -1;
        else if (c == u'j' || c == u'z' || c == u't' || c == u'q')
            cConversion.iLong = 2;
        else if (c == u'L')
            cConversion.bLongDouble = true;
        else
            break;
    }
    if (*pFormat == 0)
        return false;
    cConversion.cLetter = *pFormat++;
    return true;
}

// Writes one conversion; false for a conversion this formatter does not know.
bool PutConversion(WideTextSink &cSink, const WideConversion &cConversion, va_list &pArguments)
{
    switch (cConversion.cLetter)
    {
    case u'd':
    case u'i':
        return PutSigned(cSink, cConversion, pArguments);
    case u'u':
    case u'o':
    case u'x':
    case u'X':
        return PutUnsigned(cSink, cConversion, pArguments);
    case u'e':
    case u'E':
    case u'f':
    case u'F':
    case u'g':
    case u'G':
    case u'a':
    case u'A':
        if (cConversion.bLongDouble)
            return PutNumber(cSink, cConversion, "L", va_arg(pArguments, long double));
        return PutNumber(cSink, cConversion, "", va_arg(pArguments, double));
    case u'p':
        return PutNumber(cSink, cConversion, "", va_arg(pArguments, void *));
    case u'c':
    case u'C':
    {
        const char16_t c = char16_t(va_arg(pArguments, unsigned));
        const bool bWide = cConversion.cLetter == u'C' || cConversion.iLong > 0;
        const char16_t cOut = bWide ? c : char16_t(static_cast<unsigned char>(c));
        PutPadded(cSink, cConversion, &cOut, 1);
        return true;
    }
    case u's':
    case u'S':
    {
        if (cConversion.cLetter == u's' && cConversion.iLong <= 0)
        {
            const std::u16string sText = WideFromNarrow(va_arg(pArguments, const char *), cConversion.iPrecision);
            PutPadded(cSink, cConversion, sText.data(), sText.size());
            return true;
        }
        const char16_t *pText = va_arg(pArguments, const char16_t *);
        if (!pText)
            pText = u"(null)";
        size_t iLength = 0;
        while (pText[iLength] && (cConversion.iPrecision < 0 || iLength < size_t(cConversion.iPrecision)))
            ++iLength;
        PutPadded(cSink, cConversion, pText, iLength);
        return true;
    }
    default:
        // %n among them: a format must never write through an argument.
        return false;
    }
}

} // namespace

int FormatWideText(char16_t *pBuffer, size_t iCount, const char16_t *pFormat, ...)
{
    va_list pArguments;
    va_start(pArguments, pFormat);
    const int iResult = FormatWideText(pBuffer, iCount, pFormat, pArguments);
    va_end(pArguments);
    return iResult;
}

int FormatWideText(char16_t *pBuffer, size_t iCount, const char16_t *pFormat, va_list pArguments)
{
    WideTextSink cSink(pBuffer, iCount);
    if (iCount == 0)
        return -1;
    detail::CLocaleScope cLocale;
    va_list pLocal;
    va_copy(pLocal, pArguments);
    bool bFailed = false;
    while (*pFormat && !bFailed)
    {
        if (*pFormat != u'%')
        {
            cSink.Put(*pFormat++);
            continue;
        }
        ++pFormat;
        if (*pFormat == u'%')
        {
            cSink.Put(*pFormat++);
            continue;
        }
        WideConversion cConversion;
        bFailed = !ReadWideConversion(pFormat, cConversion, pLocal) || !PutConversion(cSink, cConversion, pLocal);
    }
    va_end(pLocal);
    return cSink.Finish(bFailed);
}

} // namespace vx
