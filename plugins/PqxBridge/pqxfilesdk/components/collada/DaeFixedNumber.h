#pragma once
/// \file DaeFixedNumber.h
/// Numbers in the text of arrays: the exact bytes "%f" gives in the C locale (six decimals,
/// no exponent, a minus sign for every value with its sign bit set, -0.0 included), written
/// without going through the formatted-output machinery, which dominated writing large meshes.

#include <cstddef>

namespace pqxsdk_2012_0 {

/// Room `DaeWriteFixedNumber` may need: a sign, 309 digits, the point and six decimals.
constexpr std::size_t cDaeFixedNumberRoom = 320;

/// Writes the text of a finite value to pOut (at least `cDaeFixedNumberRoom` bytes, no NUL
/// added) and answers its length.
std::size_t DaeWriteFixedNumber(double pValue, char *pOut);

} // namespace pqxsdk_2012_0
