#pragma once
// The pen pressure a tablet event gives the interaction controller.

namespace kalvex::detail {

/// (pressure − minimum) / (maximum − minimum), clamped to [0, 1]; a result that is not a
/// number (equal bounds and pressure) is 0.
float PenPressureOf(double fTabletPressure, int iMinimum, int iMaximum);

} // namespace kalvex::detail
