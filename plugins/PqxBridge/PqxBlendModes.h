#pragma once
// The paint layer mixer's blend modes and the layered texture's modes they stand for in
// interchange files, one table for the export and the import.

#include <array>

namespace kalvex {

/// Marks a mode without counterpart.
inline constexpr int s_iNoPqxBlendMode = -1;

/// The layered texture's mode by the mixer's mode, 0 "Normal" to 26 "Luminosity"; "Overlay" (12)
/// has no counterpart.
inline constexpr std::array<int, 27> s_aPqxBlendModes = {
    4, 6, 7, 2, 8, 9, 10, 11, 12, 13, 14, 15, s_iNoPqxBlendMode, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

/// The mixer's mode a layered texture's mode stands for; `s_iNoPqxBlendMode` for a mode no
/// mixer mode is written as (0, 1, 3, 5, 30 and every value outside the table).
constexpr int ApplicationBlendMode(int iPqxMode)
{
    for (size_t i = 0; i < s_aPqxBlendModes.size(); ++i)
        if (s_aPqxBlendModes[i] == iPqxMode && iPqxMode != s_iNoPqxBlendMode)
            return int(i);
    return s_iNoPqxBlendMode;
}

} // namespace kalvex
