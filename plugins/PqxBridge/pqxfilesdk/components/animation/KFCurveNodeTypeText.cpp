/*
 * Turns doubles into text and back with a decimal point, whatever locale the process or thread has
 * set. Parsing hands the shared "C" locale straight to strtod_l, whereas formatting switches the
 * calling thread to it around snprintf and then switches back. The format strings live in one
 * object that is filled during static construction and only read afterwards, so threads share them
 * without a lock.
 */
#include "animation/KFCurveNodeTypeText.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace pqxsdk_2012_0 {

namespace {

/// The "C" locale; glibc answers it without allocating, and it is never freed.
locale_t CurveNodeTypeCLocale()
{
    // A function-local static is created on first use, so parsing works even from another file's
    // static constructors.
    static const locale_t s_cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return s_cLocale;
}

/// The format texts, substituted once from their templates.
struct CurveNodeTypeFormats
{
    char mNumber[8];
    char mVector[32];
    char mVector4[40];
    // Precision 2 needs 16 × 4 characters, 15 commas, 2 braces and the NUL, 82 in total; a longer
    // number format must still fit.
    char mMatrix[160];

    CurveNodeTypeFormats()
    {
        const int p = kKFCurveNodeTypePrecision;
        std::snprintf(mNumber, sizeof mNumber, "%%.%df", p);
        // With p = 2 this yields "{%.2f,%.2f,%.2f}": "%%" leaves a "%" and "%d" becomes the 2.
        std::snprintf(mVector, sizeof mVector, "{%%.%df,%%.%df,%%.%df}", p, p, p);
        std::snprintf(mVector4, sizeof mVector4, "{%%.%df,%%.%df,%%.%df,%%.%df}", p, p, p, p);
        // Sixteen numbers: the number format joined by commas inside braces.
        char *lOut = mMatrix;
        *lOut++ = '{';
        for (int i = 0; i < 16; ++i) {
            if (i > 0)
                *lOut++ = ',';
            const size_t lLength = std::strlen(mNumber);
            std::memcpy(lOut, mNumber, lLength);
            lOut += lLength;
        }
        *lOut++ = '}';
        *lOut = '\0';
        CurveNodeTypeCLocale();
    }
};

const CurveNodeTypeFormats s_cCurveNodeTypeFormats;

/// The widest text: 16 numbers of up to 309 digits, sign, point and two decimals, 15 commas,
/// two braces and the NUL.
constexpr size_t kCurveNodeTypeTextSize = 16 * 320 + 32;

} // namespace

double KFCurveNodeTypeParseNumber(const char *pText, const char **pOutEnd)
{
    char *lEnd = nullptr;
    const double lValue = strtod_l(pText, &lEnd, CurveNodeTypeCLocale());
    *pOutEnd = lEnd;
    return lValue;
}

const char *KFCurveNodeTypeNumberFormat()
{
    return s_cCurveNodeTypeFormats.mNumber;
}

const char *KFCurveNodeTypeBraceListFormat(int pComponentCount)
{
    switch (pComponentCount) {
    case 3:
        return s_cCurveNodeTypeFormats.mVector;
    case 4:
        return s_cCurveNodeTypeFormats.mVector4;
    case 16:
        return s_cCurveNodeTypeFormats.mMatrix;
    default:
        return nullptr;
    }
}

bool KFCurveNodeTypeCopyText(char *pBuffer, int pLength, const char *pText)
{
    if (!pBuffer || pLength < 1)
        return false;
    // A text of 5 characters with a pLength of 4 copies 3 characters and the NUL. Truncation still
    // returns true, so the caller cannot tell it from a full copy.
    const size_t lLength = std::min(std::strlen(pText), size_t(pLength - 1));
    std::memcpy(pBuffer, pText, lLength);
    pBuffer[lLength] = '\0';
    return true;
}

bool KFCurveNodeTypeFormat(char *pBuffer, int pLength, const char *pFormat, const double *pValues, int pCount)
{
    if (!pBuffer || pLength < 1 || !pFormat)
        return false;
    char lText[kCurveNodeTypeTextSize];
    // The thread's own locale switch: other threads keep theirs.
    const locale_t lPrevious = uselocale(CurveNodeTypeCLocale());
    const double *v = pValues;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // pCount has to match the number of conversions in pFormat. A count without a case produces an
    // empty text and still returns true.
    switch (pCount) {
    case 1:
        std::snprintf(lText, sizeof lText, pFormat, v[0]);
        break;
    case 3:
        std::snprintf(lText, sizeof lText, pFormat, v[0], v[1], v[2]);
        break;
    case 4:
        std::snprintf(lText, sizeof lText, pFormat, v[0], v[1], v[2], v[3]);
        break;
    case 16:
        std::snprintf(lText, sizeof lText, pFormat, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9],
                      v[10], v[11], v[12], v[13], v[14], v[15]);
        break;
    default:
        lText[0] = '\0';
        break;
    }
#pragma GCC diagnostic pop
    // Without this the caller's thread would stay in the "C" locale after the call.
    uselocale(lPrevious);
    return KFCurveNodeTypeCopyText(pBuffer, pLength, lText);
}

} // namespace pqxsdk_2012_0
