#pragma once
/// \file PaintBufferChoices.h
/// What a paint buffer takes from the brush and the graphics memory at each stroke start.

#include <QtCore/QString>

namespace kalvex {

class Color;

namespace PaintBufferChoices {

/// The smallest and the largest side of a buffer tile, in pixels.
inline constexpr unsigned s_iMinimumSize = 32;
inline constexpr unsigned s_iMaximumSize = 4096;

/// The bytes a pixel of the image format takes in the memory estimate: 4, 8, 16, 8 and 16 for
/// the formats 0 to 4; 4 for any other.
unsigned BytesPerPixel(int iFormat);

/// How the buffer is applied for the brush configuration: 1000 (erase) for the configuration
/// of ID 4; for ID 8 by the configuration's name: "Dodge" 1001 and "Burn" 1005 plus the dodge
/// mode, "Contrast" 1009, "Sponge" 1010, "Hue" 1011, "Hue Shift" 1012, "Invert" 1013; 0
/// (normal) for everything else.
int BlendMode(unsigned iConfigurationID, const QString &sName, int iDodgeMode);

/// The sixteen effect parameters from the brush's values and the stroke's modifier key: 0 the
/// exposure; 1 and 4 the paint colour's hue in degrees (-359.999 for a grey); 2 and 8 the
/// contrast factor (the contrast limited to -10 … 10 and negated with modifier 2, then c + 1
/// for c ≥ 0 and 1 - 0.1 |c| below); 3 and 12 the hue shift; 5 1.0 while a modifier is held;
/// 15 the paint colour's alpha; every other 0.
void EffectParameters(float fExposure, float fContrast, float fHueShift, const Color &cPaint, int iModifier,
                      float aParameters[16]);

/// The side of the buffer tiles for n tiles of bpp bytes per pixel in graphics memory: from
/// 32, doubled while the estimate size² × 4 × bpp × n / available stays below the share f of
/// the available memory, limited to 32 … 4096. Available is the total less what others use
/// (the usage less the buffer's own), at least 1 byte and at most the total. A total of 0 (not
/// known) gives 32.
unsigned BufferSize(long long iTotal, long long iUsed, long long iOwn, unsigned iTiles, unsigned iBytesPerPixel,
                    float fShare);

} // namespace PaintBufferChoices
} // namespace kalvex
