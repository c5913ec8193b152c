#pragma once
// Row conversions between the channel counts of images and the four channels that OpenGL
// exchanges with the texture plug-in.

#include <cstdint>
#include <cstring>

namespace kalvex::texture {

/// Widens a row of 1 to 3 channels to four. One channel v becomes (v, v, v, full); two
/// channels (a, b) become (a, a, a, b), so that luminance-alpha storage keeps both; three
/// (r, g, b) become (r, g, b, full). Elements are 1, 2 or 4 bytes; `full` is the bit pattern
/// of full intensity in that element (255, 65535, half 1.0 = 0x3C00, float 1.0).
void WidenRow(const void *pSource, void *pDestination, int iWidth, int iChannels, int iElementBytes, uint32_t iFull);

/// Narrows texels of four channels in place to the first channels an image of the count
/// keeps: one channel takes red (the luminance), two red and alpha (luminance and alpha),
/// three red, green and blue.
void NarrowTexels(void *pTexels, int64_t iCount, int iChannels, int iElementBytes);

/// The bit pattern of full intensity for a channel of the element size: 255, 65535, or float
/// 1.0; `bHalf` selects the half-float 1.0 for two-byte elements.
uint32_t FullIntensity(int iElementBytes, bool bHalf);

/// Rows per band of an upload: 1024 for source rows of at most 8192 bytes, 512 for rows of at
/// most 16384, 256 for wider rows; divided by the divisor (1 in the product); at least 1 and
/// at most the image's height.
int UploadBandRows(int64_t iSourceRowBytes, int iHeight, int iDivisor = 1);

/// Rows per band of a pixel-buffer read-back: 2048 for 1 byte per channel, 1024 for 2, 512
/// for 4; divided by the divisor (1 in the product); at least 128 and at most the region's
/// height.
int ReadBackBandRows(int iBytesPerChannel, int iRegionHeight, int iDivisor = 1);

} // namespace kalvex::texture
