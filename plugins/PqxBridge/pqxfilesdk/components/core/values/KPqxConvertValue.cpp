// The conversion matrix: one selection on the source type, one on the destination type.
#include "core/values/KPqxConvertValue.h"

#include "core/string/KString.h"
#include "core/values/KPqxBlob.h"
#include "core/values/KPqxDateTime.h"
#include "core/values/KPqxDistance.h"
#include "system/KTime.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

namespace pqxsdk_2012_0 {

namespace {

// One bit for each type code, so a set of types fits one 32-bit word; the code must lie between 0
// and 31.
constexpr uint32_t Bit(int pType)
{
    return 1u << pType;
}

// The nine integer codes. Bool (9) is not among them and sits in the next set.
constexpr uint32_t kIntegers = Bit(1) | Bit(2) | Bit(3) | Bit(4) | Bit(5) | Bit(6) | Bit(7) | Bit(10) | Bit(17);
// Every other destination a number can reach: half float, Bool, Float, Number, the two- and
// three-component vectors, and also KString (18) and Blob (21).
constexpr uint32_t kNumbers = Bit(8) | Bit(9) | Bit(11) | Bit(12) | Bit(13) | Bit(14) | Bit(18) | Bit(21);

// For each source type, the destination types it converts into.
constexpr uint32_t kConverts[ePqxTypeCount] = {
    0,                                                           // 0 no value
    kIntegers | kNumbers,                                        // 1 Byte
    kIntegers | kNumbers,                                        // 2 UByte
    (kIntegers & ~(Bit(1) | Bit(2))) | kNumbers,                 // 3 Short
    (kIntegers & ~(Bit(1) | Bit(2) | Bit(3))) | kNumbers,        // 4 UShort
    (kIntegers & ~(Bit(1) | Bit(2) | Bit(3) | Bit(4))) | kNumbers, // 5 UInteger
    (Bit(5) | Bit(6) | Bit(7) | Bit(10) | Bit(17)) | (kNumbers & ~Bit(11)), // 6 LongLong
    (Bit(5) | Bit(6) | Bit(7) | Bit(10) | Bit(17)) | (kNumbers & ~Bit(11)), // 7 ULongLong
    Bit(8) | Bit(11) | Bit(12) | Bit(13) | Bit(14) | Bit(18) | Bit(21),   // 8 HalfFloat
    kIntegers | kNumbers,                                        // 9 Bool
    kIntegers | kNumbers,                                        // 10 Integer
    kIntegers | kNumbers,                                        // 11 Float
    kIntegers | kNumbers,                                        // 12 Number
    Bit(12) | Bit(13) | Bit(18) | Bit(21),                       // 13 Vector2
    Bit(12) | Bit(14) | Bit(15) | Bit(18) | Bit(21),             // 14 Vector
    Bit(12) | Bit(14) | Bit(15) | Bit(18) | Bit(21),             // 15 Vector4
    Bit(12) | Bit(16) | Bit(18) | Bit(21),                       // 16 Matrix
    kIntegers | kNumbers,                                        // 17 Enum
    kIntegers | Bit(9) | Bit(12) | Bit(18) | Bit(21) | Bit(23),   // 18 KString
    Bit(12) | Bit(18) | Bit(19) | Bit(21),                       // 19 Time
    0,                                                           // 20 Reference
    Bit(18) | Bit(21),                                           // 21 Blob
    Bit(8) | Bit(11) | Bit(12) | Bit(18) | Bit(22),              // 22 Distance
    Bit(18) | Bit(23),                                           // 23 DateTime
};

// The bytes of a value as stored, for the codes whose value is plain bytes (0 for the others).
constexpr size_t kStoredSize[ePqxTypeCount] = {0, 1, 1, 2, 2, 4, 8, 8, 2, 1, 4, 4, 8, sizeof(pqxDouble2),
                                               sizeof(pqxDouble3), sizeof(pqxDouble4), sizeof(pqxDouble44),
                                               4, 0, 8, 0, 0, 0, 0};

// Every code copied as bytes into itself is one of plain bytes, of the same size.
constexpr bool CopySizesMatch()
{
    // Codes with copy size 0 are skipped, so Bool and Float may have a stored size although they
    // are not copied as bytes into themselves.
    for (int i = 0; i < ePqxTypeCount; ++i)
        if (KPqxSameTypeCopySize(EPqxType(i)) != 0 && KPqxSameTypeCopySize(EPqxType(i)) != kStoredSize[i])
            return false;
    return true;
}
// The two size tables stand in different files; if a change makes them disagree, the build stops
// here instead of KPqxConvertValue copying a wrong number of bytes.
static_assert(CopySizesMatch());

// Going through memcpy lets the value lie at any address, aligned or not, and breaks no aliasing
// rule. T must be trivially copyable.
template <typename T>
T Read(const void *pValue)
{
    T lValue;
    std::memcpy(&lValue, pValue, sizeof(T));
    return lValue;
}

template <typename T>
void Write(void *pValue, T pData)
{
    std::memcpy(pValue, &pData, sizeof(T));
}

/// Truncated toward zero into the integer's range: a NaN gives 0, values beyond the range
/// saturate at it.
template <typename Integer>
Integer Truncated(double pValue)
{
    // NaN fails both range comparisons below and would reach the final cast, which is undefined
    // for it.
    if (std::isnan(pValue))
        return 0;
    // The lowest value is 0 or a negative power of two, so it converts to double exactly for each
    // integer type used here.
    constexpr double kLow = double(std::numeric_limits<Integer>::min());
    // 2^63 and 2^64 are exact doubles; the largest integer is not.
    constexpr double kHigh = std::numeric_limits<Integer>::digits == 63 ? 9223372036854775808.0
                             : std::numeric_limits<Integer>::digits == 64 ? 18446744073709551616.0
                                                                           : double(std::numeric_limits<Integer>::max()) + 1.0;
    // Both tests come before the cast because casting a double outside the integer's range is
    // undefined. For int32_t, 2147483647.5 passes and is cut to 2147483647, while 3e9 stops at the
    // upper limit and gives the same result.
    if (pValue <= kLow)
        return std::numeric_limits<Integer>::min();
    if (pValue >= kHigh)
        return std::numeric_limits<Integer>::max();
    return Integer(pValue);
}

/// Writes an integer value (already sign- or zero-extended) into an integer destination,
/// keeping the destination's low bits.
inline void WriteInteger(void *pDst, EPqxType pDstType, uint64_t pBits)
{
    // Signed and unsigned codes of one width share a case, since their low bits are the same: 300
    // into a Byte leaves 44, and -1 into a UShort leaves 65535.
    switch (pDstType) {
    case ePqxChar:
    case ePqxUChar:
        Write(pDst, uint8_t(pBits));
        break;
    case ePqxShort:
    case ePqxUShort:
        Write(pDst, uint16_t(pBits));
        break;
    case ePqxUInt:
    case ePqxInt:
    case ePqxEnum:
        Write(pDst, uint32_t(pBits));
        break;
    default: // 6, 7
        Write(pDst, pBits);
        break;
    }
}

void WriteBlob(void *pDst, const void *pSrc, size_t pSize)
{
    static_cast<KPqxBlob *>(pDst)->Assign(pSrc, int(pSize));
}

KString &Text(void *pDst)
{
    return *static_cast<KString *>(pDst);
}

template <int N>
void WriteComponents(void *pDst, double pValue)
{
    // A single number fills every component: 2.5 becomes (2.5, 2.5) for N = 2.
    pqxDoubleN<N> lVector;
    for (int i = 0; i < N; ++i)
        lVector[i] = pValue;
    Write(pDst, lVector);
}

/// A number source (any of the integer, Bool, float and double codes) into a number
/// destination; `pIntegral` tells whether the source is an integer code.
inline void FromNumber(void *pDst, EPqxType pDstType, double pValue, uint64_t pBits, bool pIntegral)
{
    // For an integer source pValue and pBits carry the same number. The integer destinations take
    // pBits, because a double cannot hold every 64-bit integer exactly. For a floating source
    // pBits is ignored and callers pass 0.
    switch (pDstType) {
    case ePqxChar:
    case ePqxShort:
    case ePqxInt:
    case ePqxEnum:
        // A floating value first saturates at the 32-bit range and then loses its high bits: 300.7
        // into a Byte becomes 300 and then 44, while 3e9 into a Short becomes 2147483647 and then
        // -1.
        WriteInteger(pDst, pDstType, pIntegral ? pBits : uint64_t(int64_t(Truncated<int32_t>(pValue))));
        break;
    case ePqxUChar:
    case ePqxUShort:
    case ePqxUInt:
    case ePqxLongLong:
        // The 64-bit signed intermediate keeps 3e9 intact for a UInteger and makes negative values
        // wrap: -1.0 gives 4294967295.
        WriteInteger(pDst, pDstType, pIntegral ? pBits : uint64_t(Truncated<int64_t>(pValue)));
        break;
    case ePqxULongLong:
        // Here negative floating values saturate at 0 instead of wrapping, unlike in the narrower
        // unsigned types.
        WriteInteger(pDst, pDstType, pIntegral ? pBits : Truncated<uint64_t>(pValue));
        break;
    case ePqxHalfFloat:
        Write(pDst, KPqxFloatToHalf(float(pValue)));
        break;
    case ePqxBool:
        // The floating value is tested before any truncation, so 0.25 is true, and so is NaN.
        Write(pDst, uint8_t(pIntegral ? pBits != 0 : pValue != 0.0));
        break;
    case ePqxFloat:
        Write(pDst, float(pValue));
        break;
    case ePqxDouble:
        Write(pDst, pValue);
        break;
    case ePqxDouble2:
        WriteComponents<2>(pDst, pValue);
        break;
    case ePqxDouble3:
        WriteComponents<3>(pDst, pValue);
        break;
    default:
        break;
    }
}

KString IntegerText(EPqxType pSrcType, uint64_t pBits)
{
    // The longest results, such as -9223372036854775808, take 20 characters and the terminator.
    char lText[32];
    switch (pSrcType) {
    case ePqxUInt:
        std::snprintf(lText, sizeof(lText), "%u", unsigned(uint32_t(pBits)));
        break;
    case ePqxLongLong:
        std::snprintf(lText, sizeof(lText), "%lld", (long long)int64_t(pBits));
        break;
    case ePqxULongLong:
        std::snprintf(lText, sizeof(lText), "%llu", (unsigned long long)pBits);
        break;
    // The remaining codes are at most 32 bits wide and were extended by IntegerBits, so their low
    // 32 bits read as signed give the right value: a UShort of 65535 prints as 65535, a Short of
    // -1 as -1.
    default:
        std::snprintf(lText, sizeof(lText), "%d", int(int32_t(pBits)));
        break;
    }
    return KString(lText);
}

KString ComponentsText(const double *pValues, int pCount)
{
    KString lText;
    for (int i = 0; i < pCount; ++i) {
        if (i)
            lText += ',';
        lText += pValues[i];
    }
    return lText;
}

/// The value of a leading decimal integer, as the C library's integer parsers read it (white
/// space, an optional sign, digits), clamped to [pLow, pHigh]; a negative value for an unsigned
/// destination is negated in its width as `strtoul` does. False when no digit is read.
bool ParseInteger(const char *pText, bool pUnsigned, int64_t pLow, uint64_t pHigh, uint64_t &pBits)
{
    // Unsigned characters keep bytes above 127 from comparing as negative numbers in the range
    // tests.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(pText);
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool lNegative = false;
    if (*p == '+' || *p == '-')
        lNegative = *p++ == '-';
    // Failing before pBits is written lets FromText leave its destination untouched.
    if (*p < '0' || *p > '9')
        return false;
    uint64_t lMagnitude = 0;
    bool lOverflow = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const unsigned lDigit = *p - '0';
        // Tests whether the next digit still fits without computing the overflowing product.
        // 18446744073709551615 is accepted; with a last digit of 6 the flag is set. It stays set,
        // so the magnitude no longer matters after that.
        if (lMagnitude > (std::numeric_limits<uint64_t>::max() - lDigit) / 10)
            lOverflow = true;
        else
            lMagnitude = lMagnitude * 10 + lDigit;
    }
    // pHigh must be all one bits here, since it serves as both limit and mask. For a UInteger,
    // "-1" gives 4294967295 - 1 + 1 = 4294967295, and the mask brings "-0" back from 4294967296 to
    // 0. pLow is not used.
    if (pUnsigned) {
        if (lOverflow || lMagnitude > pHigh)
            pBits = pHigh;
        else
            pBits = lNegative ? (pHigh - lMagnitude + 1) & pHigh : lMagnitude;
        return true;
    }
    if (lNegative) {
        // Adding 1 before negating avoids the overflow that -INT64_MIN would cause. For INT32_MIN
        // this gives 2147483647 + 1 = 2147483648.
        const uint64_t lLowMagnitude = uint64_t(-(pLow + 1)) + 1;
        pBits = lOverflow || lMagnitude >= lLowMagnitude ? uint64_t(pLow) : uint64_t(-int64_t(lMagnitude));
    } else {
        pBits = lOverflow || lMagnitude > pHigh ? pHigh : lMagnitude;
    }
    return true;
}

/// `atof` in the "C" locale; false when no number is read.
bool ParseNumber(const char *pText, double &pValue)
{
    // Decimal texts the fast way; hexadecimal ones and those beyond the range of a double (which
    // the C library makes infinite or zero) through the C library.
    const char *p = pText;
    // std::from_chars skips no white space and takes no "+", so both are consumed here first.
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool lNegative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    // from_chars would read "0x10" as 0 and stop at the "x", so hexadecimal goes to the C library.
    // It would also accept a second sign: "+-5" is kept from it, and strtod_l then reads nothing.
    if (!(p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) && !(*p == '+' || *p == '-')) {
        double lValue;
        const auto lResult = std::from_chars(p, p + std::strlen(p), lValue);
        if (lResult.ec == std::errc()) {
            pValue = lNegative ? -lValue : lValue;
            return true;
        }
        // Only text without a number ends here; an out-of-range result goes on to strtod_l.
        if (lResult.ec == std::errc::invalid_argument)
            return false;
    }
    // Made once, on first use, and kept for the life of the process. With this locale "." remains
    // the decimal separator whatever locale the program has set.
    static const locale_t s_cC = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char *lEnd = nullptr;
    // Parsing restarts at the untouched text, so strtod_l handles white space and sign itself.
    const double lValue = strtod_l(pText, &lEnd, s_cC);
    if (lEnd == pText)
        return false;
    pValue = lValue;
    return true;
}

bool FromText(void *pDst, EPqxType pDstType, const KString &pText)
{
    // In each numeric case parsing comes before writing, so a text that does not parse leaves the
    // destination as it was.
    const char *lText = pText.BufferConst();
    uint64_t lBits = 0;
    switch (pDstType) {
    case ePqxChar:
    case ePqxUChar:
    case ePqxShort:
    case ePqxUShort:
    case ePqxInt:
    case ePqxEnum:
        // The narrow types also parse in the 32-bit range and then keep their low bits: "300" into
        // a Byte gives 44, not a clamped 127.
        if (!ParseInteger(lText, false, INT32_MIN, INT32_MAX, lBits))
            return false;
        WriteInteger(pDst, pDstType, lBits);
        return true;
    case ePqxUInt:
        if (!ParseInteger(lText, true, 0, UINT32_MAX, lBits))
            return false;
        WriteInteger(pDst, pDstType, lBits);
        return true;
    case ePqxLongLong:
        if (!ParseInteger(lText, false, INT64_MIN, INT64_MAX, lBits))
            return false;
        WriteInteger(pDst, pDstType, lBits);
        return true;
    case ePqxULongLong:
        if (!ParseInteger(lText, true, 0, UINT64_MAX, lBits))
            return false;
        WriteInteger(pDst, pDstType, lBits);
        return true;
    case ePqxBool:
        // Just the exact text "true" gives true. "TRUE", "1" and " true" give false, and the
        // conversion still succeeds.
        Write(pDst, uint8_t(std::strcmp(lText, "true") == 0));
        return true;
    case ePqxDouble: {
        double lValue;
        if (!ParseNumber(lText, lValue))
            return false;
        Write(pDst, lValue);
        return true;
    }
    case ePqxString:
        Text(pDst) = pText;
        return true;
    case ePqxBlob:
        WriteBlob(pDst, lText, pText.GetLen());
        return true;
    case ePqxDateTime:
        return static_cast<KPqxDateTime *>(pDst)->FromString(lText);
    default:
        return false;
    }
}

/// The integer codes and Bool read as a 64-bit pattern, sign- or zero-extended from their width.
inline uint64_t IntegerBits(const void *pSrc, EPqxType pSrcType)
{
    // The cast through int64_t repeats the sign bit: a Byte of -1 becomes 64 one bits, while a
    // UByte of 255 stays 255. Widening to other integers, to double and to text relies on this.
    switch (pSrcType) {
    case ePqxChar:
        return uint64_t(int64_t(Read<int8_t>(pSrc)));
    case ePqxUChar:
    case ePqxBool:
        return Read<uint8_t>(pSrc);
    case ePqxShort:
        return uint64_t(int64_t(Read<int16_t>(pSrc)));
    case ePqxUShort:
        return Read<uint16_t>(pSrc);
    case ePqxUInt:
        return Read<uint32_t>(pSrc);
    case ePqxInt:
    case ePqxEnum:
        return uint64_t(int64_t(Read<int32_t>(pSrc)));
    default: // 6, 7
        return Read<uint64_t>(pSrc);
    }
}

} // namespace

namespace {

inline bool Converts(EPqxType pDstType, EPqxType pSrcType)
{
    // The range tests must come first, since the codes are then used as a table index and a shift
    // count. Cast to unsigned, a negative code becomes large and is refused too.
    return unsigned(pSrcType) < ePqxTypeCount && unsigned(pDstType) < ePqxTypeCount &&
           (kConverts[pSrcType] & Bit(pDstType)) != 0;
}

/// Every pair but those of plain numbers: texts, blobs, half floats, vectors, times, distances,
/// date-times. Kept out of line so that the number pairs' path stays short.
[[gnu::noinline]] bool ConvertOther(void *pDst, EPqxType pDstType, const void *pSrc, EPqxType pSrcType)
{
    // Callers must have passed the pair through Converts: the code indexes the table unchecked
    // here, and the branches below treat whatever destination is left over as a permitted one.
    const size_t lSourceSize = kStoredSize[pSrcType];
    // Plain values go into a blob as their raw bytes, 16 for a Vector2. Texts and blobs have
    // stored size 0 and are handled in their own cases.
    if (pDstType == ePqxBlob && lSourceSize) {
        WriteBlob(pDst, pSrc, lSourceSize);
        return true;
    }
    switch (pSrcType) {
    case ePqxChar:
    case ePqxUChar:
    case ePqxShort:
    case ePqxUShort:
    case ePqxUInt:
    case ePqxLongLong:
    case ePqxULongLong:
    case ePqxBool:
    case ePqxInt:
    case ePqxEnum: {
        const uint64_t lBits = IntegerBits(pSrc, pSrcType);
        if (pDstType == ePqxString) {
            Text(pDst) = pSrcType == ePqxBool ? KString(lBits ? "true" : "false") : IntegerText(pSrcType, lBits);
            return true;
        }
        const double lValue = pSrcType == ePqxULongLong ? double(lBits) : double(int64_t(lBits));
        FromNumber(pDst, pDstType, lValue, lBits, true);
        return true;
    }
    case ePqxFloat:
    case ePqxDouble: {
        const double lValue = pSrcType == ePqxFloat ? double(Read<float>(pSrc)) : Read<double>(pSrc);
        if (pDstType == ePqxString)
            Text(pDst) = KString(lValue);
        else
            FromNumber(pDst, pDstType, lValue, 0, false);
        return true;
    }
    // A half float widens to float without loss and then follows the rules of FromNumber, so one
    // going into a vector fills all its components.
    case ePqxHalfFloat: {
        const pqxHalfFloat lHalf = Read<pqxHalfFloat>(pSrc);
        if (pDstType == ePqxHalfFloat)
            Write(pDst, lHalf);
        else if (pDstType == ePqxString)
            Text(pDst) = KString(KPqxHalfToFloat(lHalf));
        else
            FromNumber(pDst, pDstType, double(KPqxHalfToFloat(lHalf)), 0, false);
        return true;
    }
    case ePqxDouble2:
    case ePqxDouble3:
    case ePqxDouble4:
    case ePqxDouble44: {
        // The stored size gives the number of components: 128 bytes make 16 for the matrix.
        const int lCount = int(lSourceSize / sizeof(double));
        // The components are read in place, so unlike with Read the source must be aligned for
        // double.
        const double *lValues = static_cast<const double *>(pSrc);
        // A Number receives just the first component. Vector4 into Vector copies 24 bytes and
        // drops the fourth component; Vector into Vector4 copies the same 24.
        if (pDstType == ePqxDouble)
            Write(pDst, lValues[0]);
        else if (pDstType == ePqxString)
            Text(pDst) = ComponentsText(lValues, lCount);
        else if (pDstType == ePqxDouble4 && pSrcType == ePqxDouble3)
            std::memcpy(pDst, pSrc, 3 * sizeof(double)); // the fourth component stays
        else
            std::memcpy(pDst, pSrc, pDstType == ePqxDouble3 ? 3 * sizeof(double) : lSourceSize);
        return true;
    }
    case ePqxString:
        return FromText(pDst, pDstType, *static_cast<const KString *>(pSrc));
    case ePqxTime: {
        const KTime lTime = Read<KTime>(pSrc);
        if (pDstType == ePqxDouble) {
            Write(pDst, lTime.ToSeconds());
        } else if (pDstType == ePqxString) {
            char lText[64];
            Text(pDst) = lTime.GetTimeString(lText, sizeof(lText), 5, 0, 2);
        } else {
            Write(pDst, lTime);
        }
        return true;
    }
    case ePqxBlob:
        // The text is a fixed placeholder without the contents. A blob going into a blob shares
        // the buffer, so both must stay on one thread, and the bytes are duplicated only when one
        // is modified.
        if (pDstType == ePqxString)
            Text(pDst) = "<blob>";
        else
            *static_cast<KPqxBlob *>(pDst) = *static_cast<const KPqxBlob *>(pSrc);
        return true;
    case ePqxDistance: {
        const KPqxDistance &lDistance = *static_cast<const KPqxDistance *>(pSrc);
        if (pDstType == ePqxDistance) {
            *static_cast<KPqxDistance *>(pDst) = lDistance;
        } else if (pDstType == ePqxString) {
            Text(pDst) = KString(lDistance.GetValue()) + ' ' + lDistance.GetUnitName();
        } else {
            // Numeric destinations take the value from GetValueInInches, whatever unit the
            // distance is held in; only the text form names the unit.
            const float lInches = lDistance.GetValueInInches();
            if (pDstType == ePqxHalfFloat)
                Write(pDst, KPqxFloatToHalf(lInches));
            else if (pDstType == ePqxFloat)
                Write(pDst, lInches);
            else
                Write(pDst, double(lInches));
        }
        return true;
    }
    case ePqxDateTime: {
        const KPqxDateTime &lDate = *static_cast<const KPqxDateTime *>(pSrc);
        if (pDstType == ePqxString)
            Text(pDst) = lDate.ToString();
        else
            *static_cast<KPqxDateTime *>(pDst) = lDate;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool KPqxConverts(EPqxType pDstType, EPqxType pSrcType)
{
    return Converts(pDstType, pSrcType);
}

bool KPqxConvertValue(void *pDst, EPqxType pDstType, const void *pSrc, EPqxType pSrcType)
{
    if (!pDst || !pSrc)
        return false;
    // A value copied into its own type, the commonest case of all, is its bytes.
    if (pDstType == pSrcType)
        if (const size_t lSize = KPqxSameTypeCopySize(pDstType)) {
            std::memcpy(pDst, pSrc, lSize);
            return true;
        }
    // Same-type pairs with copy size 0 come through here as well. A Bool stored as 7 is thereby
    // rewritten as 1, and a Reference, whose table row is empty, is refused.
    if (!Converts(pDstType, pSrcType))
        return false;
    // Plain numbers into plain numbers, the common case, on the short path.
    constexpr uint32_t kNumberDestinations = kIntegers | Bit(8) | Bit(9) | Bit(11) | Bit(12) | Bit(13) | Bit(14);
    // This set leaves out KString and Blob, which FromNumber cannot write. Converts has already
    // checked the code, so the shift is in range.
    if ((kNumberDestinations & Bit(pDstType)) != 0) {
        if (pSrcType == ePqxDouble || pSrcType == ePqxFloat) {
            const double lValue = pSrcType == ePqxFloat ? double(Read<float>(pSrc)) : Read<double>(pSrc);
            FromNumber(pDst, pDstType, lValue, 0, false);
            return true;
        }
        // Other sources with a numeric destination, such as KString or a vector, match neither
        // test and go on to ConvertOther.
        if (((kIntegers | Bit(9)) & Bit(pSrcType)) != 0) {
            const uint64_t lBits = IntegerBits(pSrc, pSrcType);
            // A ULongLong must not pass through int64_t: 18446744073709551615 would become -1.0.
            // The other codes need the signed reading to keep negative values.
            const double lValue = pSrcType == ePqxULongLong ? double(lBits) : double(int64_t(lBits));
            FromNumber(pDst, pDstType, lValue, lBits, true);
            return true;
        }
    }
    return ConvertOther(pDst, pDstType, pSrc, pSrcType);
}

KString KPqxValueToText(EPqxType pType, const void *pValue)
{
    KString lText;
    // The result of the conversion is not needed: when it fails, or pValue is null, lText is still
    // empty. A KString is copied directly, and that branch makes its own null test.
    if (pType != ePqxString)
        KPqxConvertValue(&lText, ePqxString, pValue, pType);
    else if (pValue)
        lText = *static_cast<const KString *>(pValue);
    return lText;
}

pqxHalfFloat KPqxFloatToHalf(float pValue)
{
    uint32_t lBits;
    std::memcpy(&lBits, &pValue, sizeof(lBits));
    // Moves the sign from bit 31 to bit 15, where it is combined with each of the results below.
    const uint16_t lSign = uint16_t((lBits >> 16) & 0x8000);
    const uint32_t lExponent = (lBits >> 23) & 0xff;
    const uint32_t lMantissa = lBits & 0x7fffff;
    pqxHalfFloat lHalf;
    // The float exponent has bias 127, so 143 means 2^16 = 65536, beyond the largest finite half,
    // 65504. Only exponent 255 with a nonzero mantissa is NaN; everything else here becomes
    // infinity.
    if (lExponent >= 143)
        lHalf.mValue = uint16_t(lSign | (lExponent == 255 && lMantissa ? 0x7fff : 0x7c00));
    else if (lExponent >= 113)
        lHalf.mValue = uint16_t(lSign | ((lExponent - 112) << 10) | (lMantissa >> 13));
    else {
        // Below 2^-14 the result is subnormal, with the implicit leading bit written out and
        // shifted down. 2^-15 has exponent 112, so the shift is 14 and 0x800000 >> 14 = 512,
        // meaning 512 * 2^-24. From shift 24 on no bit is left, and the test also prevents an
        // undefined shift by 32 or more.
        const uint32_t lShift = 126 - lExponent;
        lHalf.mValue = uint16_t(lSign | (lShift >= 24 ? 0 : (lMantissa | 0x800000) >> lShift));
    }
    return lHalf;
}

float KPqxHalfToFloat(pqxHalfFloat pValue)
{
    const uint32_t lSign = uint32_t(pValue.mValue & 0x8000) << 16;
    const uint32_t lExponent = (pValue.mValue >> 10) & 0x1f;
    const uint32_t lMantissa = pValue.mValue & 0x3ff;
    uint32_t lBits;
    // Exponent 31 marks infinity and NaN. Every NaN becomes the same pattern plus its sign; its
    // payload is not carried over.
    if (lExponent == 31)
        lBits = lSign | (lMantissa ? 0x7fffffff : 0x7f800000);
    else if (lExponent)
        lBits = lSign | ((lExponent + 112) << 23) | (lMantissa << 13);
    else if (!lMantissa)
        lBits = lSign;
    else {
        // A subnormal half counts steps of 2^-24, which a float represents exactly: mantissa 512
        // gives 2^-15.
        const float lValue = std::ldexp(float(lMantissa), -24);
        return lSign ? -lValue : lValue;
    }
    float lValue;
    std::memcpy(&lValue, &lBits, sizeof(lValue));
    return lValue;
}

} // namespace pqxsdk_2012_0
