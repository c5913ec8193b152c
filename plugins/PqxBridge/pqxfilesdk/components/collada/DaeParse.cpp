#include "collada/DaeParse.h"

#include "collada/DaeWrappers.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace pqxsdk_2012_0 {

namespace {

// The ASCII digits, whatever the locale.
bool IsDaeDigit(char c)
{
    return c >= '0' && c <= '9';
}

const char *SkipDaeBlanks(const char *p)
{
    while (DaeIsBlank(*p))
        ++p;
    return p;
}

// Past the blanks and an optional sign of a number (a null text reads as empty).
const char *StartDaeNumber(const char *pText, bool &outNegative)
{
    const char *p = SkipDaeBlanks(pText ? pText : "");
    outNegative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    return p;
}

void SetDaeEnd(const char **outEnd, const char *p)
{
    if (outEnd)
        *outEnd = p;
}

// Saturation bounds of the accumulators: far beyond any exponent or integer that can matter,
// yet small enough that adding one more digit or the digit count never overflows 64 bits.
constexpr int64_t cDaeExponentCap = int64_t(1) << 40;
constexpr int64_t cDaeIntegerCap = int64_t(1) << 32;

// Below this another decimal digit still fits in 64 bits (nineteen significant digits).
constexpr uint64_t cDaeMantissaLimit = 1000000000000000000u;

// The powers of ten a double holds exactly.
constexpr double cDaeExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int64_t cDaeLargestExactPower = 22;

constexpr int64_t cDaeLowestExponent = -1021;
constexpr int64_t cDaeHighestExponent = 1024;

// Ten to the exponent's magnitude: one exact power when a double holds it (one rounding),
// else by repeated squaring, lowest bit first.
double ScaleByPowerOfTen(double pValue, int64_t pExponent)
{
    if (pExponent >= -cDaeLargestExactPower && pExponent <= cDaeLargestExactPower)
        return pExponent < 0 ? pValue / cDaeExactPowers[-pExponent] : pValue * cDaeExactPowers[pExponent];
    const bool lDivide = pExponent < 0;
    uint64_t lBits = uint64_t(lDivide ? -pExponent : pExponent);
    double lFactor = 10.0;
    while (lBits) {
        if (lBits & 1)
            pValue = lDivide ? pValue / lFactor : pValue * lFactor;
        lBits >>= 1;
        if (lBits)
            lFactor *= lFactor;
    }
    return pValue;
}

bool ParseDaeNumbers(double *outValues, int pCount, const char *pText, const char **outEnd)
{
    const char *p = pText;
    for (int i = 0; i < pCount; ++i) {
        if (!DaeParseNumber(outValues[i], p, &p)) {
            SetDaeEnd(outEnd, p);
            return false;
        }
    }
    SetDaeEnd(outEnd, p);
    return true;
}

// The element's text parsed once with the parser, then released.
template <typename Parse>
void ReadDaeContent(const xmlNode *pElement, Parse pParse)
{
    if (!pElement)
        return;
    const DaeText lText(pElement);
    if (lText.GetText())
        pParse(lText.GetText());
}

} // namespace

bool DaeParseNumber(double &outValue, const char *pText, const char **outEnd)
{
    bool lNegative = false;
    const char *p = StartDaeNumber(pText, lNegative);

    // The first significant digits gather exactly in an integer; later ones only move the
    // decimal exponent (integer digits) or are dropped (fraction digits), which changes the
    // value by less than one part in 1e18.
    uint64_t lMantissa = 0;
    int64_t lDigits = 0;
    int64_t lExponent = 0;
    for (; IsDaeDigit(*p); ++p, ++lDigits) {
        if (lMantissa < cDaeMantissaLimit)
            lMantissa = lMantissa * 10 + uint64_t(*p - '0');
        else
            ++lExponent;
    }
    if (*p == '.') {
        for (++p; IsDaeDigit(*p); ++p, ++lDigits) {
            if (lMantissa < cDaeMantissaLimit) {
                lMantissa = lMantissa * 10 + uint64_t(*p - '0');
                --lExponent;
            }
        }
    }
    if (lDigits == 0) {
        outValue = 0.0;
        SetDaeEnd(outEnd, p);
        return false;
    }
    double lValue = double(lMantissa);
    if (lNegative)
        lValue = -lValue;

    if (*p == 'e' || *p == 'E') {
        ++p;
        bool lNegativeExponent = false;
        if (*p == '+' || *p == '-')
            lNegativeExponent = *p++ == '-';
        int64_t lWritten = 0;
        for (; IsDaeDigit(*p); ++p)
            lWritten = lWritten >= cDaeExponentCap ? cDaeExponentCap : lWritten * 10 + (*p - '0');
        lExponent += lNegativeExponent ? -lWritten : lWritten;
    }
    SetDaeEnd(outEnd, p);

    if (lExponent > cDaeHighestExponent || lExponent < cDaeLowestExponent) {
        // Out of the window: the signed infinity above it, the signed zero below it. Zero
        // digits stay zero whatever the exponent.
        const double lLimit = lExponent > 0 && lValue != 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
        outValue = std::signbit(lValue) ? -lLimit : lLimit;
        return false;
    }
    // Zero needs no scaling: zero times an overflowed factor would be no number.
    if (lValue != 0.0)
        lValue = ScaleByPowerOfTen(lValue, lExponent);
    outValue = lValue;
    return std::isfinite(lValue);
}

bool DaeParseInt(int &outValue, const char *pText, const char **outEnd)
{
    bool lNegative = false;
    const char *p = StartDaeNumber(pText, lNegative);
    int64_t lValue = 0;
    const char *lFirst = p;
    for (; IsDaeDigit(*p); ++p)
        lValue = lValue >= cDaeIntegerCap ? cDaeIntegerCap : lValue * 10 + (*p - '0');
    SetDaeEnd(outEnd, p);
    if (p == lFirst) {
        outValue = 0;
        return false;
    }
    if (lNegative)
        lValue = -lValue;
    if (lValue > std::numeric_limits<int>::max()) {
        outValue = std::numeric_limits<int>::max();
        return false;
    }
    if (lValue < std::numeric_limits<int>::min()) {
        outValue = std::numeric_limits<int>::min();
        return false;
    }
    outValue = int(lValue);
    return true;
}

bool DaeParseToken(KString &outToken, const char *pText, const char **outEnd)
{
    if (!pText)
        pText = "";
    const char *lStart = SkipDaeBlanks(pText);
    const char *p = lStart;
    while (*p && !DaeIsBlank(*p))
        ++p;
    SetDaeEnd(outEnd, p);
    if (p == lStart)
        return false;
    outToken = KString(lStart, size_t(p - lStart));
    return true;
}

bool DaeParseDouble2(double *outValues, const char *pText, const char **outEnd)
{
    return ParseDaeNumbers(outValues, 2, pText, outEnd);
}

bool DaeParseDouble3(double *outValues, const char *pText, const char **outEnd)
{
    return ParseDaeNumbers(outValues, 3, pText, outEnd);
}

bool DaeParseDouble4(double *outValues, const char *pText, const char **outEnd)
{
    return ParseDaeNumbers(outValues, 4, pText, outEnd);
}

bool DaeParseVector3(pqxDouble3 &outVector, const char *pText, const char **outEnd)
{
    return ParseDaeNumbers(outVector.mData, 3, pText, outEnd);
}

bool DaeParsePoint(KPqxVector4 &outPoint, const char *pText, const char **outEnd)
{
    if (!ParseDaeNumbers(outPoint.Buffer(), 3, pText, outEnd))
        return false;
    outPoint[3] = 1.0;
    return true;
}

bool DaeParseMatrix(KPqxMatrix &outMatrix, const char *pText, const char **outEnd)
{
    const char *p = pText;
    for (int k = 0; k < 16; ++k) {
        if (!DaeParseNumber(outMatrix[k % 4][k / 4], p, &p)) {
            SetDaeEnd(outEnd, p);
            return false;
        }
    }
    SetDaeEnd(outEnd, p);
    return true;
}

void DaeReadDouble(const xmlNode *pElement, double &outValue)
{
    ReadDaeContent(pElement, [&](const char *pText) { DaeParseNumber(outValue, pText); });
}

void DaeReadInt(const xmlNode *pElement, int &outValue)
{
    ReadDaeContent(pElement, [&](const char *pText) { DaeParseInt(outValue, pText); });
}

void DaeReadToken(const xmlNode *pElement, KString &outToken)
{
    ReadDaeContent(pElement, [&](const char *pText) { DaeParseToken(outToken, pText); });
}

void DaeReadDouble3(const xmlNode *pElement, double *outValues)
{
    ReadDaeContent(pElement, [&](const char *pText) { DaeParseDouble3(outValues, pText); });
}

void DaeReadDouble4(const xmlNode *pElement, double *outValues)
{
    ReadDaeContent(pElement, [&](const char *pText) { DaeParseDouble4(outValues, pText); });
}

void DaeReadPoint(const xmlNode *pElement, KPqxVector4 &outPoint)
{
    ReadDaeContent(pElement, [&](const char *pText) { DaeParsePoint(outPoint, pText); });
}

void DaeReadMatrix(const xmlNode *pElement, KPqxMatrix &outMatrix)
{
    ReadDaeContent(pElement, [&](const char *pText) { DaeParseMatrix(outMatrix, pText); });
}

} // namespace pqxsdk_2012_0
