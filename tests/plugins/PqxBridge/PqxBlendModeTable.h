#pragma once
// The paint layer mixer's blend modes beside the layered texture's modes they stand for in
// interchange files, for the export and the import tests alike. "Overlay" has no counterpart.

namespace kalvex::test {

struct PqxBlendModeRow
{
    int m_iApplicationMode;
    const char *m_pApplicationName;
    /// -1: none.
    int m_iPqxMode;
    const char *m_pPqxName;
};

inline constexpr PqxBlendModeRow s_aPqxBlendModeTable[] = {
    {0, "Normal", 4, "Over"},
    {1, "Dissolve", 6, "Dissolve"},
    {2, "Darken", 7, "Darken"},
    {3, "Multiply", 2, "Modulate"},
    {4, "Color Burn", 8, "Colorburn"},
    {5, "Linear Burn", 9, "Linearburn"},
    {6, "Darker Color", 10, "Darkercolor"},
    {7, "Lighten", 11, "Lighten"},
    {8, "Screen", 12, "Screen"},
    {9, "Color Dodge", 13, "Colordodge"},
    {10, "Linear Dodge (Add)", 14, "Lineardodge"},
    {11, "Lighter Color", 15, "Lightercolor"},
    {12, "Overlay", -1, nullptr},
    {13, "Soft Light", 16, "Softlight"},
    {14, "Hard Light", 17, "Hardlight"},
    {15, "Vivid Light", 18, "Vividlight"},
    {16, "Linear Light", 19, "Linearlight"},
    {17, "Pin Light", 20, "Pinlight"},
    {18, "Hard Mix", 21, "Hardmix"},
    {19, "Difference", 22, "Difference"},
    {20, "Exclusion", 23, "Exclusion"},
    {21, "Subtract", 24, "Subtract"},
    {22, "Divide", 25, "Divide"},
    {23, "Hue", 26, "Hue"},
    {24, "Saturation", 27, "Saturation"},
    {25, "Color", 28, "Color"},
    {26, "Luminosity", 29, "Luminosity"},
};

} // namespace kalvex::test
