#pragma once
/// \file ObjNumberText.h
/// The numbers of OBJ and MTL lines, written the same under any process locale.

#include <charconv>
#include <string>
#include <system_error>

namespace pqxsdk_2012_0 {

/// Fixed notation with six decimals and a point, as "%lf" gives it in the "C" locale.
inline std::string ObjFixedText(double pValue)
{
    // The largest double takes 309 digits before the point.
    char lText[400];
    const auto lResult = std::to_chars(lText, lText + sizeof lText, pValue, std::chars_format::fixed, 6);
    return lResult.ec == std::errc() ? std::string(lText, lResult.ptr) : std::string("0.000000");
}

} // namespace pqxsdk_2012_0
