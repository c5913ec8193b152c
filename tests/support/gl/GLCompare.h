#pragma once
// Comparing blocks of pixels in the GL tests: a per-channel tolerance and the count of
// pixels over it, and "unchanged outside a rectangle". A failed comparison writes the actual,
// expected and difference pictures as PNG files into the test's own folder below the
// temporary folder and names it in the failure message.

#include "GLReadBack.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kalvex::test {

/// How far two blocks of the same shape are apart.
struct PixelDifference
{
    int64_t over = 0;      ///< pixels with a channel differing by more than the tolerance
    double largest = 0.0;  ///< the largest difference of one channel
    int firstX = -1;       ///< the first pixel over the tolerance (rows from the bottom)
    int firstY = -1;
};

template <typename T>
PixelDifference Difference(const Pixels<T> &cActual, const Pixels<T> &cExpected, double fTolerance);

/// Success when both blocks have one shape and no channel differs by more than the tolerance
/// (in T's units: 0 for exact bytes, 1e-3 for floats).
template <typename T>
testing::AssertionResult PixelsMatch(const Pixels<T> &cActual, const Pixels<T> &cExpected, double fTolerance = 0.0,
                                     const char *pName = "pixels");

/// Success when every pixel outside the rectangle (x, y, width, height) is the same in both.
template <typename T>
testing::AssertionResult UnchangedOutside(const Pixels<T> &cBefore, const Pixels<T> &cAfter, int x, int y, int iWidth,
                                          int iHeight, const char *pName = "outside");

/// A block over a copy of raw memory of T values (an image's pixels, for instance).
template <typename T>
Pixels<T> PixelsOfMemory(const void *pData, int iWidth, int iHeight, int iChannels)
{
    Pixels<T> cPixels{iWidth, iHeight, iChannels, {}};
    cPixels.values.resize(size_t(iWidth) * size_t(iHeight) * size_t(iChannels));
    std::memcpy(cPixels.values.data(), pData, cPixels.values.size() * sizeof(T));
    return cPixels;
}

} // namespace kalvex::test
