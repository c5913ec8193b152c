// The cache library's formatters: one walk over 8-bit or 16-bit formats that hands numbers to
// snprintf and formats text and characters itself, so that 16-bit text arguments are read as
// 16-bit units whatever the platform's wide printf would read.
#include "iff/VLIB/vxFormat.h"

#include "core/memory/KPqxMemory.h"
#include "iff/VLIB/vxTextConversion.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

namespace pqxsdk_2012_0 {

namespace {

/// Writes what fits before the terminator and counts everything.
template <typename Char>
struct vxFormatOutput
{
    Char *mBuffer;
    size_t mRoom;
    size_t mLength = 0;

    size_t Left() const { return mLength < mRoom ? mRoom - mLength : 0; }
    bool Fits(size_t pCount) const { return pCount <= Left(); }

    void Grow(size_t pCount) { mLength = pCount > SIZE_MAX - mLength ? SIZE_MAX : mLength + pCount; }

    void Put(const Char *pUnits, size_t pCount)
    {
        if (mBuffer)
            std::copy_n(pUnits, std::min(pCount, Left()), mBuffer + std::min(mLength, mRoom));
        Grow(pCount);
    }

    void Pad(size_t pCount)
    {
        if (mBuffer)
            std::fill_n(mBuffer + std::min(mLength, mRoom), std::min(pCount, Left()), Char(' '));
        Grow(pCount);
    }

    /// Bytes of snprintf's output: ASCII as it is, anything else (a locale's separators) as
    /// UTF-8.
    void PutNarrow(const char *pText, size_t pCount)
    {
        if constexpr (std::is_same_v<Char, char>) {
            Put(pText, pCount);
        } else {
            std::u16string lWide(pCount, u'\0');
            const int lUnits = vxUtf8ToWide(pText, static_cast<int>(pCount), lWide.data(), static_cast<int>(pCount), true);
            Put(lWide.data(), static_cast<size_t>(lUnits));
        }
    }

    void Terminate()
    {
        if (mBuffer)
            mBuffer[std::min(mLength, mRoom)] = Char(0);
    }
};

/// One conversion as written: the flags, the width and precision with "*" resolved, the
/// length modifier and the conversion letter.
struct vxFormatSpec
{
    std::string mFlags;
    bool mLeft = false;
    long long mWidth = -1;
    long long mPrecision = -1;
    std::string mLength;
    char mConversion = 0;

    /// The conversion as a format of its own for snprintf.
    std::string Narrow() const
    {
        std::string lText = "%" + mFlags;
        if (mWidth >= 0)
            lText += std::to_string(mWidth);
        if (mPrecision >= 0)
            lText += "." + std::to_string(mPrecision);
        return lText + mLength + mConversion;
    }
};

template <typename Char>
bool VxFormatIsAscii(Char pUnit)
{
    return static_cast<std::make_unsigned_t<Char>>(pUnit) < 0x80;
}

template <typename Char>
bool VxFormatIsDigit(Char pUnit)
{
    return pUnit >= Char('0') && pUnit <= Char('9');
}

/// Digits as a number, saturated above INT_MAX: snprintf refuses such widths anyway.
template <typename Char>
long long VxFormatNumber(const Char *&pAt)
{
    long long lValue = 0;
    while (VxFormatIsDigit(*pAt)) {
        lValue = std::min<long long>(lValue * 10 + (*pAt - Char('0')), static_cast<long long>(INT_MAX) + 1);
        ++pAt;
    }
    return lValue;
}

/// Reads one conversion after its "%"; false when the format ends inside it or a letter is not
/// ASCII.
template <typename Char>
bool VxParseSpec(const Char *&pAt, vxFormatSpec &pSpec, va_list &pArguments)
{
    static constexpr char kFlags[] = "-+ #0'";
    while (*pAt && VxFormatIsAscii(*pAt) && std::strchr(kFlags, static_cast<char>(*pAt))) {
        pSpec.mLeft |= *pAt == Char('-');
        pSpec.mFlags += static_cast<char>(*pAt++);
    }
    if (*pAt == Char('*')) {
        ++pAt;
        const int lWidth = va_arg(pArguments, int);
        if (lWidth < 0) {
            pSpec.mLeft = true;
            pSpec.mFlags += '-';
        }
        pSpec.mWidth = lWidth < 0 ? -static_cast<long long>(lWidth) : lWidth;
    } else if (VxFormatIsDigit(*pAt)) {
        pSpec.mWidth = VxFormatNumber(pAt);
    }
    if (*pAt == Char('.')) {
        ++pAt;
        if (*pAt == Char('*')) {
            ++pAt;
            const int lPrecision = va_arg(pArguments, int);
            pSpec.mPrecision = lPrecision < 0 ? -1 : lPrecision;
        } else {
            pSpec.mPrecision = VxFormatNumber(pAt);
        }
    }
    static constexpr char kLengths[] = "hlzjtL";
    while (*pAt && VxFormatIsAscii(*pAt) && std::strchr(kLengths, static_cast<char>(*pAt)) && pSpec.mLength.size() < 2)
        pSpec.mLength += static_cast<char>(*pAt++);
    if (*pAt == 0 || !VxFormatIsAscii(*pAt))
        return false;
    pSpec.mConversion = static_cast<char>(*pAt++);
    return true;
}

template <typename Char, typename Value>
bool VxPutNumber(vxFormatOutput<Char> &pOutput, const vxFormatSpec &pSpec, Value pValue)
{
    const std::string lFormat = pSpec.Narrow();
    char lSmall[128];
    const int lCount = std::snprintf(lSmall, sizeof lSmall, lFormat.c_str(), pValue);
    if (lCount < 0)
        return false;
    const auto lLength = static_cast<size_t>(lCount);
    if (lLength < sizeof lSmall) {
        pOutput.PutNarrow(lSmall, lLength);
    } else if (!pOutput.Fits(lLength)) {
        // Too long for the buffer: only its length counts.
        pOutput.Grow(lLength);
    } else {
        std::string lLarge(lLength + 1, '\0');
        std::snprintf(lLarge.data(), lLarge.size(), lFormat.c_str(), pValue);
        pOutput.PutNarrow(lLarge.data(), lLength);
    }
    return true;
}

bool VxPutSigned(auto &pOutput, const vxFormatSpec &pSpec, va_list &pArguments)
{
    const std::string &lLength = pSpec.mLength;
    if (lLength.empty() || lLength == "h" || lLength == "hh")
        return VxPutNumber(pOutput, pSpec, va_arg(pArguments, int));
    if (lLength == "l")
        return VxPutNumber(pOutput, pSpec, va_arg(pArguments, long));
    if (lLength == "ll")
        return VxPutNumber(pOutput, pSpec, va_arg(pArguments, long long));
    if (lLength == "z" || lLength == "t")
        return VxPutNumber(pOutput, pSpec, va_arg(pArguments, ptrdiff_t));
    if (lLength == "j")
        return VxPutNumber(pOutput, pSpec, va_arg(pArguments, intmax_t));
    return false;
}

bool VxPutUnsigned(auto &pOutput, const vxFormatSpec &pSpec, va_list &pArguments)
{
    const std::string &lLength = pSpec.mLength;
    if (lLength.empty() || lLength == "h" || lLength == "hh")
        return VxPutNumber(pOutput, pSpec, va_arg(pArguments, unsigned));
    if (lLength == "l")
        return VxPutNumber(pOutput, pSpec, va_arg(pArguments, unsigned long));
    if (lLength == "ll")
        return VxPutNumber(pOutput, pSpec, va_arg(pArguments, unsigned long long));
    if (lLength == "z" || lLength == "t")
        return VxPutNumber(pOutput, pSpec, va_arg(pArguments, size_t));
    if (lLength == "j")
        return VxPutNumber(pOutput, pSpec, va_arg(pArguments, uintmax_t));
    return false;
}

bool VxPutFloating(auto &pOutput, const vxFormatSpec &pSpec, va_list &pArguments)
{
    if (pSpec.mLength.empty() || pSpec.mLength == "l")
        return VxPutNumber(pOutput, pSpec, va_arg(pArguments, double));
    if (pSpec.mLength == "L")
        return VxPutNumber(pOutput, pSpec, va_arg(pArguments, long double));
    return false;
}

/// Units of a text argument that a precision lets be read, at most pBound.
template <typename Char>
size_t VxBoundedLength(const Char *pText, long long pBound)
{
    const size_t lBound = pBound < 0 ? SIZE_MAX : static_cast<size_t>(pBound);
    size_t lLength = 0;
    while (lLength < lBound && pText[lLength])
        ++lLength;
    return lLength;
}

/// A text argument in units of the output, cut to the precision on a character boundary.
template <typename Char>
std::basic_string<Char> VxTextArgument(const vxFormatSpec &pSpec, bool pWideArgument, va_list &pArguments)
{
    const long long lPrecision = pSpec.mPrecision;
    std::basic_string<Char> lText;
    if (pWideArgument) {
        const auto *lArgument = va_arg(pArguments, const char16_t *);
        if (!lArgument)
            lArgument = u"(null)";
        if constexpr (std::is_same_v<Char, char16_t>) {
            // One unit more shows whether the cut would split a pair.
            lText.assign(lArgument, VxBoundedLength(lArgument, lPrecision < 0 ? -1 : lPrecision + 1));
        } else {
            // A unit gives at least one byte: one more unit keeps a pair at the cut whole.
            const int lUnits = static_cast<int>(std::min<size_t>(VxBoundedLength(lArgument, lPrecision < 0 ? -1 : lPrecision + 1), INT_MAX));
            lText.resize(static_cast<size_t>(vxWideToUtf8(lArgument, lUnits, nullptr, 0)));
            vxWideToUtf8(lArgument, lUnits, lText.data(), static_cast<int>(lText.size()));
        }
    } else {
        const auto *lArgument = va_arg(pArguments, const char *);
        if (!lArgument)
            lArgument = "(null)";
        if constexpr (std::is_same_v<Char, char>) {
            lText.assign(lArgument, VxBoundedLength(lArgument, lPrecision));
        } else {
            // A unit takes at most three bytes, and a character cut at the end of the bytes
            // read lies past the units that the precision keeps.
            const int lBytes = static_cast<int>(std::min<size_t>(VxBoundedLength(lArgument, lPrecision < 0 ? -1 : 3 * lPrecision + 3), INT_MAX));
            lText.resize(static_cast<size_t>(vxUtf8ToWide(lArgument, lBytes, nullptr, 0, true)));
            vxUtf8ToWide(lArgument, lBytes, lText.data(), static_cast<int>(lText.size()), true);
        }
    }
    if (lPrecision >= 0 && static_cast<size_t>(lPrecision) < lText.size()) {
        size_t lCut = static_cast<size_t>(lPrecision);
        if constexpr (std::is_same_v<Char, char>) {
            // 8-bit text is cut by bytes, as snprintf cuts it; UTF-8 made here on a character.
            while (pWideArgument && lCut > 0 && (static_cast<unsigned char>(lText[lCut]) & 0xC0) == 0x80)
                --lCut;
        } else {
            if (lCut > 0 && lText[lCut - 1] >= 0xD800 && lText[lCut - 1] <= 0xDBFF)
                --lCut;
        }
        lText.resize(lCut);
    }
    return lText;
}

/// A character argument in units of the output; an 8-bit character that is not ASCII has no
/// 16-bit form of its own and becomes "?".
template <typename Char>
std::basic_string<Char> VxCharArgument(bool pWideArgument, va_list &pArguments)
{
    const int lValue = va_arg(pArguments, int);
    if constexpr (std::is_same_v<Char, char>) {
        if (!pWideArgument)
            return std::string(1, static_cast<char>(lValue));
        const char16_t lUnit = static_cast<char16_t>(lValue);
        char lBytes[4];
        return std::string(lBytes, static_cast<size_t>(vxWideToUtf8(&lUnit, 1, lBytes, 4)));
    } else {
        if (pWideArgument)
            return std::u16string(1, static_cast<char16_t>(lValue));
        const auto lByte = static_cast<unsigned char>(lValue);
        return std::u16string(1, lByte < 0x80 ? char16_t(lByte) : u'?');
    }
}

/// "%s"/"%c" take text of the output's own width, "%S"/"%C" of the other; "h" makes either
/// 8-bit and "l" 16-bit. False for any other length modifier.
template <typename Char>
bool VxPutTextOrChar(vxFormatOutput<Char> &pOutput, const vxFormatSpec &pSpec, va_list &pArguments)
{
    const bool lLowerCase = pSpec.mConversion == 's' || pSpec.mConversion == 'c';
    bool lWideArgument = lLowerCase == std::is_same_v<Char, char16_t>;
    if (pSpec.mLength == "h")
        lWideArgument = false;
    else if (pSpec.mLength == "l")
        lWideArgument = true;
    else if (!pSpec.mLength.empty())
        return false;
    const bool lText = pSpec.mConversion == 's' || pSpec.mConversion == 'S';
    const std::basic_string<Char> lValue =
        lText ? VxTextArgument<Char>(pSpec, lWideArgument, pArguments) : VxCharArgument<Char>(lWideArgument, pArguments);
    const size_t lWidth = pSpec.mWidth > 0 ? static_cast<size_t>(pSpec.mWidth) : 0;
    const size_t lPadding = lWidth > lValue.size() ? lWidth - lValue.size() : 0;
    if (!pSpec.mLeft)
        pOutput.Pad(lPadding);
    pOutput.Put(lValue.data(), lValue.size());
    if (pSpec.mLeft)
        pOutput.Pad(lPadding);
    return true;
}

template <typename Char>
bool VxPutConversion(vxFormatOutput<Char> &pOutput, const vxFormatSpec &pSpec, va_list &pArguments)
{
    switch (pSpec.mConversion) {
    case 'd':
    case 'i':
        return VxPutSigned(pOutput, pSpec, pArguments);
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        return VxPutUnsigned(pOutput, pSpec, pArguments);
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        return VxPutFloating(pOutput, pSpec, pArguments);
    case 'p':
        return pSpec.mLength.empty() && VxPutNumber(pOutput, pSpec, va_arg(pArguments, void *));
    case 's':
    case 'S':
    case 'c':
    case 'C':
        return VxPutTextOrChar(pOutput, pSpec, pArguments);
    default:
        // "%n" among them: a format never writes through its arguments.
        return false;
    }
}

template <typename Char>
size_t VxFormatWalk(Char *pBuffer, size_t pSize, const Char *pFormat, va_list pArguments)
{
    if (!pFormat)
        return vxFormatRefused;
    vxFormatOutput<Char> lOutput{pSize ? pBuffer : nullptr, pSize ? pSize - 1 : 0};
    va_list lArguments;
    va_copy(lArguments, pArguments);
    bool lFine = true;
    for (const Char *lAt = pFormat; *lAt && lFine;) {
        if (*lAt != Char('%')) {
            const Char *lStart = lAt;
            while (*lAt && *lAt != Char('%'))
                ++lAt;
            lOutput.Put(lStart, static_cast<size_t>(lAt - lStart));
        } else if (lAt[1] == Char('%')) {
            lOutput.Put(lAt, 1);
            lAt += 2;
        } else {
            ++lAt;
            vxFormatSpec lSpec;
            lFine = VxParseSpec(lAt, lSpec, lArguments) && VxPutConversion(lOutput, lSpec, lArguments);
        }
    }
    va_end(lArguments);
    lOutput.Terminate();
    return lFine && lOutput.mLength != SIZE_MAX ? lOutput.mLength : vxFormatRefused;
}

/// The "two characters to spare" answer of the bounded formatters.
int VxBoundedAnswer(size_t pLength, size_t pSize)
{
    if (pLength == vxFormatRefused || pSize < 2 || pLength >= pSize - 1 || pLength > static_cast<size_t>(INT_MAX))
        return -1;
    return static_cast<int>(pLength);
}

} // namespace

size_t vxFormatLength(char *pBuffer, size_t pSize, const char *pFormat, va_list pArguments)
{
    return VxFormatWalk(pBuffer, pSize, pFormat, pArguments);
}

size_t vxFormatLengthW(char16_t *pBuffer, size_t pSize, const char16_t *pFormat, va_list pArguments)
{
    if (!pFormat)
        return vxFormatRefused;
    char16_t *lFormat = KPqxWideStrDup(pFormat);
    if (!lFormat)
        return vxFormatRefused;
    vxSwapTextConversions(lFormat);
    const size_t lLength = VxFormatWalk(pBuffer, pSize, static_cast<const char16_t *>(lFormat), pArguments);
    KPqxMemFree(lFormat);
    return lLength;
}

int vxFormatV(char *pBuffer, size_t pSize, const char *pFormat, va_list pArguments)
{
    return VxBoundedAnswer(vxFormatLength(pBuffer, pSize, pFormat, pArguments), pSize);
}

int vxFormat(char *pBuffer, size_t pSize, const char *pFormat, ...)
{
    va_list lArguments;
    va_start(lArguments, pFormat);
    const int lResult = vxFormatV(pBuffer, pSize, pFormat, lArguments);
    va_end(lArguments);
    return lResult;
}

int vxFormatWV(char16_t *pBuffer, size_t pSize, const char16_t *pFormat, va_list pArguments)
{
    return VxBoundedAnswer(vxFormatLengthW(pBuffer, pSize, pFormat, pArguments), pSize);
}

int vxFormatW(char16_t *pBuffer, size_t pSize, const char16_t *pFormat, ...)
{
    va_list lArguments;
    va_start(lArguments, pFormat);
    const int lResult = vxFormatWV(pBuffer, pSize, pFormat, lArguments);
    va_end(lArguments);
    return lResult;
}

void vxSwapTextConversions(char16_t *pFormat)
{
    for (char16_t *lAt = pFormat; lAt && *lAt;) {
        if (*lAt++ != u'%')
            continue;
        if (*lAt == u'%') {
            ++lAt;
            continue;
        }
        if (*lAt == u'-')
            ++lAt;
        while (VxFormatIsDigit(*lAt))
            ++lAt;
        if (*lAt == u'.') {
            ++lAt;
            while (VxFormatIsDigit(*lAt))
                ++lAt;
        }
        // The scan goes on from the conversion letter, whatever it is.
        switch (*lAt) {
        case u's': *lAt = u'S'; break;
        case u'S': *lAt = u's'; break;
        case u'c': *lAt = u'C'; break;
        case u'C': *lAt = u'c'; break;
        default: break;
        }
    }
}

} // namespace pqxsdk_2012_0
