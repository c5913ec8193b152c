/*
 * Converts curve-node values between raw memory and text, for a single double, a 64-bit tick count
 * and a brace list of doubles. The caller passes untyped memory, and each kind's constructor
 * records in mValueSize how many bytes its methods use there. Doubles are parsed and formatted
 * through the KFCurveNodeTypeText functions, while tick counts go through KTime. The brace-list
 * methods run on mComponentCount, so one implementation serves lists of 3, 4 and 16 numbers.
 */
#include "animation/KFCurveNodeTypeKinds.h"

#include "animation/KFCurveNodeTypeText.h"
#include "system/KTime.h"

#include <cstdint>
#include <cstring>

namespace pqxsdk_2012_0 {

KFCurveNodeNumberType::KFCurveNodeNumberType(const char *pName)
    : KFCurveNodeType(pName, true)
{
    mComponentCount = 1;
    mValueSize = int(sizeof(double));
}

bool KFCurveNodeNumberType::SetDefault(void *pValue) const
{
    *static_cast<double *>(pValue) = 0.0;
    return true;
}

bool KFCurveNodeNumberType::FromText(const char *pText, void *pValue) const
{
    if (!pText)
        return false;
    // The parser requires an end position, but it is not examined here, so "12abc" stores 12 and
    // succeeds.
    const char *lEnd = nullptr;
    *static_cast<double *>(pValue) = KFCurveNodeTypeParseNumber(pText, &lEnd);
    return true;
}

bool KFCurveNodeNumberType::ToText(char *pBuffer, int pLength, const void *pValue) const
{
    return KFCurveNodeTypeFormat(pBuffer, pLength, KFCurveNodeTypeNumberFormat(), static_cast<const double *>(pValue),
                                 1);
}

KFCurveNodeTimeType::KFCurveNodeTimeType(const char *pName)
    : KFCurveNodeType(pName, true)
{
    // Zero components although the value takes eight bytes, so mValueSize cannot be derived from
    // mComponentCount.
    mComponentCount = 0;
    mValueSize = int(sizeof(int64_t));
}

bool KFCurveNodeTimeType::SetDefault(void *pValue) const
{
    const int64_t lZero = 0;
    std::memcpy(pValue, &lZero, sizeof lZero);
    return true;
}

bool KFCurveNodeTimeType::FromText(const char *pText, void *pValue) const
{
    if (!pText)
        return false;
    // The present value seeds the KTime, which is how unreadable text leaves it unchanged; pValue
    // must therefore hold an initialised tick count before the call.
    int64_t lTicks;
    std::memcpy(&lTicks, pValue, sizeof lTicks);
    KTime lTime(lTicks);
    lTime.SetTimeString(pText, 0, KTime::eDefaultProtocol);
    lTicks = lTime.Get();
    std::memcpy(pValue, &lTicks, sizeof lTicks);
    return true;
}

bool KFCurveNodeTimeType::ToText(char *pBuffer, int pLength, const void *pValue) const
{
    if (!pBuffer || pLength < 1)
        return false;
    int64_t lTicks;
    std::memcpy(&lTicks, pValue, sizeof lTicks);
    KTime(lTicks).GetTimeString(pBuffer, size_t(pLength), 5, 0, KTime::eDefaultProtocol, 0.0);
    return true;
}

const char *KFCurveNodeTimeType::GetComponentName(int) const
{
    return "?";
}

KFCurveNodeBraceListType::KFCurveNodeBraceListType(const char *pName, int pComponentCount)
    : KFCurveNodeType(pName, true)
{
    mComponentCount = pComponentCount;
    mValueSize = int(pComponentCount * sizeof(double));
}

bool KFCurveNodeBraceListType::SetDefault(void *pValue) const
{
    double *lValues = static_cast<double *>(pValue);
    for (int i = 0; i < mComponentCount; ++i)
        lValues[i] = 0.0;
    return true;
}

bool KFCurveNodeBraceListType::FromText(const char *pText, void *pValue) const
{
    if (!pText || pText[0] != '{')
        return false;
    double *lValues = static_cast<double *>(pValue);
    // lPosition stays on the separator before the next number: for "{1,2,3}" it moves from "{" to
    // each "," and ends on "}".
    const char *lPosition = pText;
    for (int i = 0; i < mComponentCount; ++i) {
        const char *lEnd = nullptr;
        // Each number is stored at once: on a fault the components before it stay written.
        lValues[i] = KFCurveNodeTypeParseNumber(lPosition + 1, &lEnd);
        if (lEnd == lPosition + 1)
            return false;
        lPosition = lEnd;
        // The last number is exempt because a "}" must follow it, which is checked after the loop.
        // With three components, "{1,2}" fails here at the second number and "{1,2,3,4}" at the
        // final check.
        if (i < mComponentCount - 1 && *lPosition != ',')
            return false;
    }
    return *lPosition == '}';
}

bool KFCurveNodeBraceListType::ToText(char *pBuffer, int pLength, const void *pValue) const
{
    // A component count without a format gives null here, which KFCurveNodeTypeFormat turns into
    // false.
    return KFCurveNodeTypeFormat(pBuffer, pLength, KFCurveNodeTypeBraceListFormat(mComponentCount),
                                 static_cast<const double *>(pValue), mComponentCount);
}

const char *KFCurveNodeVectorType::GetComponentName(int pIndex) const
{
    static const char *const s_aNames[] = {"x", "y", "z"};
    return pIndex >= 0 && pIndex < 3 ? s_aNames[pIndex] : "?";
}

const char *KFCurveNodeVector4Type::GetComponentName(int pIndex) const
{
    static const char *const s_aNames[] = {"x", "y", "z", "w"};
    return pIndex >= 0 && pIndex < 4 ? s_aNames[pIndex] : "?";
}

} // namespace pqxsdk_2012_0
