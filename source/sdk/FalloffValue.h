#pragma once
/// \file FalloffValue.h
/// The look-up of a brush's falloff table, called once per texel or vertex under the brush,
/// from all threads of a parallel loop at once.

#include "Store.h"

#include <cstdint>

namespace kalvex {

/// The falloff-table entry for x, the distance from the brush centre divided by the radius:
/// entry ⌊(n − 1) × x⌋ of the n entries, without interpolation (x = 0 gives entry 0, x = 1
/// the last). Positions outside the table are clamped: x ≤ 0 and NaN give entry 0, x ≥ 1
/// the last entry; an empty table gives 1.0, full strength. Only reads; any thread.
inline float FalloffValue(const Store<float> &aTable, float fX)
{
    const uint32_t iCount = aTable.ItemCount();
    if (iCount == 0)
        return 1.0f;
    const uint32_t iLast = iCount - 1;
    const float fLast = float(iLast);
    float fPosition = fLast * fX;
    fPosition = fPosition > 0.0f ? fPosition : 0.0f; // NaN as well
    fPosition = fPosition < fLast ? fPosition : fLast;
    const uint32_t iIndex = uint32_t(fPosition);
    // float(iLast) may round up above iLast for tables beyond 2^24 entries.
    return aTable[iIndex < iLast ? iIndex : iLast];
}

} // namespace kalvex
