#pragma once
// The layer mixer's formulas on the processor, in single precision, written from the formulas
// document beside the mixer's shader sources: the reference the mixer's GL tests compare with.

#include <array>
#include <cstdint>

namespace kalvex::test::paint {

/// Straight (not premultiplied) RGBA, 0 to 1.
using Colour = std::array<float, 4>;
using Parameters = std::array<float, 16>; ///< a column-major 4 × 4 matrix

/// One layer slot at one texel.
struct Slot
{
    Colour colour{0.0f, 0.0f, 0.0f, 0.0f};
    float weight = 0.0f; ///< 0 for a slot without texture
    bool useMask = false;
    Colour mask{0.0f, 0.0f, 0.0f, 0.0f};
    float maskWeight = 0.0f;
};

/// Everything one texel of a pass depends on.
struct Texel
{
    Slot aSlots[2];
    int blendMode = 0;
    int bufferMode = -1;      ///< -1 none, 0 on slot 1's colour, 1 on its mask
    int bufferBlendMode = 0;  ///< 0, 1000, 1001 to 1013
    Colour buffer{0.0f, 0.0f, 0.0f, 0.0f};
    Parameters parameters{};
    int x = 0; ///< the target texel, for Dissolve
    int y = 0;
};

float Luminance(float r, float g, float b);
/// The Dissolve hash of the target texel, 0 to 1.
float DissolveHash(int x, int y);
/// The source over the backdrop with the blend function of the mode.
Colour Composite(const Colour &cBackdrop, const Colour &cSource, int iBlendMode);
/// The effect kernel of a buffer blend mode from 1001 to 1013.
Colour EffectKernel(int iBufferBlendMode, const Colour &cColour, const Parameters &aParameters, float fModifier);
/// The paint buffer applied to a colour by the buffer blend mode.
Colour ApplyPaintBuffer(int iBufferBlendMode, const Colour &cColour, const Colour &cBuffer,
                        const Parameters &aParameters);
/// The colour a pass writes.
Colour MixTexel(const Texel &cTexel);

} // namespace kalvex::test::paint
