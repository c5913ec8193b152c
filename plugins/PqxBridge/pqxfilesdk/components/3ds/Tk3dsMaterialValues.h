#pragma once
/// \file Tk3dsMaterialValues.h
/// The byte and percent steps material values take in a file, clamped to what the steps can
/// hold, so a colour or percentage out of range is written as the nearest value, not wrapped.

#include "3ds/Tk3dsSettings.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

struct Tk3dsChunk;

/// A component clamped to [0, 1], times 255, truncated.
uint8_t Tk3dsColorByte(float pComponent);
/// A fraction clamped to [0, 327.67], times 100, plus the rounding given, truncated.
int16_t Tk3dsPercentShort(float pFraction, float pRounding = 0.0f);
/// A COLOR_24-kind chunk's bytes / 255; false when it has no data.
bool Tk3dsReadByteColor(Tk3dsChunk *pChunk, Tk3dsColor &outColor);
/// A new COLOR_24-kind chunk of the tag holding the colour, inserted below the parent.
void Tk3dsInsertByteColor(Tk3dsChunk *pParent, int32_t pTag, const Tk3dsColor &pColor);
/// A new INT_PERCENTAGE chunk holding the value, inserted below the parent.
void Tk3dsInsertPercentage(Tk3dsChunk *pParent, int16_t pValue);

} // namespace pqxsdk_2012_0
