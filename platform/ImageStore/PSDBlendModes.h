#pragma once
// The paint mixer's blend-mode indices and the layered-document blend keys.

#include "PSDValueTypes.h"

namespace kalvex::imagestore {

/// Keys by mixer index: Normal, Dissolve, Darken, Multiply, Color Burn, Linear Burn, Darker
/// Color, Lighten, Screen, Color Dodge, Linear Dodge (Add), Lighter Color, Overlay, Soft
/// Light, Hard Light, Vivid Light, Linear Light, Pin Light, Hard Mix, Difference, Exclusion,
/// Subtract, Divide, Hue, Saturation, Color, Luminosity.
inline constexpr uint32_t s_aMixerBlendKeys[27] = {
    orvt::libPSD::FourCC("norm"), orvt::libPSD::FourCC("diss"), orvt::libPSD::FourCC("dark"),
    orvt::libPSD::FourCC("mul "), orvt::libPSD::FourCC("idiv"), orvt::libPSD::FourCC("lbrn"),
    orvt::libPSD::FourCC("dkCl"), orvt::libPSD::FourCC("lite"), orvt::libPSD::FourCC("scrn"),
    orvt::libPSD::FourCC("div "), orvt::libPSD::FourCC("lddg"), orvt::libPSD::FourCC("lgCl"),
    orvt::libPSD::FourCC("over"), orvt::libPSD::FourCC("sLit"), orvt::libPSD::FourCC("hLit"),
    orvt::libPSD::FourCC("vLit"), orvt::libPSD::FourCC("lLit"), orvt::libPSD::FourCC("pLit"),
    orvt::libPSD::FourCC("hMix"), orvt::libPSD::FourCC("diff"), orvt::libPSD::FourCC("smud"),
    orvt::libPSD::FourCC("fsub"), orvt::libPSD::FourCC("fdiv"), orvt::libPSD::FourCC("hue "),
    orvt::libPSD::FourCC("sat "), orvt::libPSD::FourCC("colr"), orvt::libPSD::FourCC("lum ")};

/// The mixer index of a key; −1 for a key the mixer has not.
inline int MixerIndexOfBlendKey(uint32_t iKey)
{
    for (int i = 0; i < 27; ++i)
        if (s_aMixerBlendKeys[i] == iKey)
            return i;
    return -1;
}

/// The key of a mixer index; "norm" for an index outside the table.
inline uint32_t BlendKeyOfMixerIndex(int iIndex)
{
    return iIndex >= 0 && iIndex < 27 ? s_aMixerBlendKeys[iIndex] : orvt::libPSD::FourCC("norm");
}

} // namespace kalvex::imagestore
