#pragma once
// The eight places of a radial menu, clockwise from the top.

namespace Radialcmd {

enum Position : int
{
    anyPosition = -1, ///< the first free place, else the overflow list
    north = 0,
    northEast = 1,
    east = 2,
    southEast = 3,
    south = 4,
    southWest = 5,
    west = 6,
    northWest = 7
};

inline constexpr int s_iPositionCount = 8;

/// The order in which places are filled when none is asked for.
inline constexpr Position s_aFillOrder[s_iPositionCount] = {north, northWest, west, southWest, south, southEast, east, northEast};

} // namespace Radialcmd
