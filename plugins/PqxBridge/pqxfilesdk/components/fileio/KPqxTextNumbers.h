#pragma once
/// \file KPqxTextNumbers.h
/// Numbers as the text encoding writes them, independent of the process locale: integers in
/// decimal, doubles with 15 significant digits, floats in fixed notation without trailing
/// zeros and float array elements with 7 significant digits. A float text that would not read
/// back as the same float is replaced by the shortest one that does.

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace pqxsdk_2012_0 {

template <typename T>
std::string KPqxIntegerText(T pValue)
{
    static_assert(std::is_integral_v<T>);
    char lText[32];
    const auto lEnd = std::to_chars(lText, lText + sizeof lText, pValue).ptr;
    return std::string(lText, lEnd);
}

/// "%.15g" (or another precision) of the "C" locale.
inline std::string KPqxGeneralText(double pValue, int pPrecision)
{
    char lText[64];
    const auto lResult = std::to_chars(lText, lText + sizeof lText, pValue, std::chars_format::general, pPrecision);
    return lResult.ec == std::errc() ? std::string(lText, lResult.ptr) : std::string("0");
}

/// True when the text reads back as exactly the float.
inline bool KPqxReadsBackAs(const std::string &pText, float pValue)
{
    float lRead = 0.0f;
    const auto lResult = std::from_chars(pText.data(), pText.data() + pText.size(), lRead);
    if (lResult.ec != std::errc() || lResult.ptr != pText.data() + pText.size())
        return std::isnan(pValue) && pText.find("nan") != std::string::npos;
    return std::memcmp(&lRead, &pValue, sizeof lRead) == 0 || (std::isnan(lRead) && std::isnan(pValue));
}

inline std::string KPqxShortestFloatText(float pValue)
{
    char lText[64];
    const auto lResult = std::to_chars(lText, lText + sizeof lText, pValue);
    return std::string(lText, lResult.ptr);
}

/// "%f" with the trailing zeros and point removed.
inline std::string KPqxFloatText(float pValue)
{
    char lText[64];
    const auto lResult = std::to_chars(lText, lText + sizeof lText, double(pValue), std::chars_format::fixed, 6);
    std::string lFixed = lResult.ec == std::errc() ? std::string(lText, lResult.ptr) : std::string();
    if (lFixed.find('.') != std::string::npos) {
        while (!lFixed.empty() && lFixed.back() == '0')
            lFixed.pop_back();
        if (!lFixed.empty() && lFixed.back() == '.')
            lFixed.pop_back();
    }
    return KPqxReadsBackAs(lFixed, pValue) ? lFixed : KPqxShortestFloatText(pValue);
}

/// "%.7g" (or the digits given) when that reads back as the float.
inline std::string KPqxFloatElementText(float pValue, int pDigits)
{
    const std::string lText = KPqxGeneralText(double(pValue), pDigits);
    return KPqxReadsBackAs(lText, pValue) ? lText : KPqxShortestFloatText(pValue);
}

} // namespace pqxsdk_2012_0
