#pragma once
/// \file DxfColors.h
/// The RGB colour of a DXF colour number.

namespace pqxsdk_2012_0 {

/// The colour of numbers 1 to 255, each component in [0, 1], written into the three doubles:
/// 1 to 9 the named colours and two greys, 10 to 249 a hue (one of 24, by tens) at one of five
/// shades, odd numbers halfway to white, and 250 to 255 six greys. Other numbers leave the
/// doubles as they are and answer false.
bool DxfColorToRgb(int pNumber, double *ioRgb);

} // namespace pqxsdk_2012_0
