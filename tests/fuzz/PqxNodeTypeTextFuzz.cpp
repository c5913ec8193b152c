// Arbitrary text read as a value of every curve-node data type kind: what was read writes as
// text that reads back within the two decimals written (infinities and NaN as themselves), and
// a time's text, once read back, reads back to itself.
#include "animation/KFCurveNodeType.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace pqxsdk_2012_0;

namespace {

/// Room for sixteen of the widest numbers.
constexpr int kNodeTypeFuzzTextSize = 16 * 330;

bool SameWithinTwoDecimals(double pRead, double pBack)
{
    if (std::isnan(pRead) || std::isnan(pBack))
        return std::isnan(pRead) && std::isnan(pBack);
    if (std::isinf(pRead) || std::isinf(pBack))
        return pRead == pBack;
    // Half of the last decimal written, and the rounding of the value's own last bit.
    return std::fabs(pRead - pBack) <= 0.005 * (1.0 + 1e-9) + std::fabs(pRead) * 1e-15;
}

void CheckNumbers(const KFCurveNodeType &pType, const std::string &pText)
{
    double lValue[16];
    double lBack[16];
    pType.SetDefault(lValue);
    pType.FromText(pText.c_str(), lValue);
    static char s_aText[kNodeTypeFuzzTextSize];
    if (!pType.ToText(s_aText, kNodeTypeFuzzTextSize, lValue))
        std::abort();
    if (std::strlen(s_aText) >= size_t(kNodeTypeFuzzTextSize))
        std::abort();
    pType.SetDefault(lBack);
    if (!pType.FromText(s_aText, lBack))
        std::abort();
    for (int i = 0; i < pType.GetComponentCount(); ++i)
        if (!SameWithinTwoDecimals(lValue[i], lBack[i]))
            std::abort();
    // A short buffer holds a cut text, never more.
    char lShort[5];
    std::memset(lShort, '#', sizeof lShort);
    if (!pType.ToText(lShort, 4, lValue) || lShort[4] != '#' || std::strlen(lShort) > 3)
        std::abort();
}

void CheckTime(const std::string &pText)
{
    int64_t lTicks = 0;
    KFCurveNodeTypeTime->FromText(pText.c_str(), &lTicks);
    // A time between frames writes its frame with a marker and reads back as that frame; from
    // then on its text reads back to itself.
    char lFirst[64], lSecond[64], lThird[64];
    if (!KFCurveNodeTypeTime->ToText(lFirst, sizeof lFirst, &lTicks))
        std::abort();
    int64_t lBack = lTicks;
    if (!KFCurveNodeTypeTime->FromText(lFirst, &lBack) || !KFCurveNodeTypeTime->ToText(lSecond, sizeof lSecond, &lBack))
        std::abort();
    int64_t lAgain = lBack;
    if (!KFCurveNodeTypeTime->FromText(lSecond, &lAgain) || !KFCurveNodeTypeTime->ToText(lThird, sizeof lThird, &lAgain))
        std::abort();
    if (lAgain != lBack || std::strcmp(lSecond, lThird) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    // The text as the readers hand it over: up to its first NUL.
    const std::string lText(reinterpret_cast<const char *>(pData), iSize);
    const std::string lTerminated = lText.c_str();
    for (const KFCurveNodeType *lType :
         {KFCurveNodeTypeNumber, KFCurveNodeTypeVector, KFCurveNodeTypeVector4, KFCurveNodeTypeMatrix})
        CheckNumbers(*lType, lTerminated);
    CheckTime(lTerminated);
    return 0;
}
