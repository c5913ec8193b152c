#pragma once
/// \file PixelConversion.h
/// Conversion of a run of packed pixels from one layout into another.

#include "PixelDescriptor.h"

namespace kalvex {

/// Converts iCount packed pixels from the source layout into the destination layout.
/// Without a source description the source already has the destination's layout and
/// count × pixel size bytes are copied; the same channel type and count on both sides is a
/// byte copy too (the memory order is not compared). Otherwise the `ConvertPixel` kernel of
/// the pair is chosen once for the whole run. Only types 0 to 3 with 1, 3 or 4 channels are
/// converted: any other layout on either side (two channels, a reserved type) writes
/// nothing and reports nothing. The buffers must not overlap; a count ≤ 0 writes nothing.
/// Keeps no state: any number of threads may convert different buffers at once.
void ConvertPixelRun(void *pDestination, const void *pSource, int iCount, const PixelDescriptor &cDestination,
                     const PixelDescriptor *pSourceDescriptor);

} // namespace kalvex
