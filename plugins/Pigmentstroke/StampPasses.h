#pragma once
// The colour and falloff passes over the dab stamp image: every pixel multiplied by the paint
// colour, and by the brush falloff of its distance from the image centre. One loop body per
// pixel format (8- and 16-bit integers, half and full floats) and channel count (3 and 4);
// images of other formats or channel counts are left unchanged.

#include "Color.h"

namespace kalvex {

class BrushOperation;
class Image;

namespace stamppasses {

/// Multiplies every pixel by the colour component-wise; three-channel pixels by its colour
/// part only. Nothing for the colour (1, 1, 1, 1). A blue-first image takes the colour
/// blue-first as well.
void ColourPass(Image &cImage, const Color &cColour);

/// Multiplies every pixel by f = the brush falloff at d ÷ R, d the pixel's distance from
/// the centre (⌊w ÷ 2⌋, ⌊h ÷ 2⌋) and R = min(w, h) ÷ 2; f = 0 from d = R on. Three channels:
/// c′ = c·f, inverted 1 − c·f. Four channels: a′ = a·f and c′ = c·f, inverted a′ − c′ for the
/// colour channels, so that the colour part of the premultiplied pixel is the inverse colour.
void FalloffPass(const BrushOperation &cBrush, Image &cImage, bool bInvert);

/// Whether the passes handle the image: formats 0, 1, 3 and 4 with 3 or 4 channels.
bool Handles(Image &cImage);

/// Turns the image into 4 channels of 16 bits in red-first order: grey (v, v, v, 1), grey
/// with alpha (v, v, v, a), colour without alpha (r, g, b, 1), colour with alpha as it is.
void MakeRGBA16(Image &cImage);

} // namespace stamppasses

} // namespace kalvex
