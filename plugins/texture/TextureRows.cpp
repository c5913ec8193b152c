/*
 * Converts texels between one to three channels and four, and sizes the bands of rows for
 * transfers. The public functions pick an unsigned integer type by element size and pass the work
 * to a template, so float and half-float values move as bit patterns and are never converted.
 * FullIntensity supplies the pattern that WidenRow writes as opaque alpha.
 */
#include "TextureRows.h"

#include <algorithm>

namespace kalvex::texture {

namespace {

// The destination needs room for four elements per texel and must not overlap the source, which is
// read while the wider row is written.
template <class T>
void WidenRowOf(const T *pSource, T *pDestination, int iWidth, int iChannels, T tFull)
{
    for (int i = 0; i < iWidth; ++i, pSource += iChannels, pDestination += 4)
    {
        switch (iChannels)
        {
        case 1:
            pDestination[0] = pDestination[1] = pDestination[2] = pSource[0];
            pDestination[3] = tFull;
            break;
        case 2:
            pDestination[0] = pDestination[1] = pDestination[2] = pSource[0];
            pDestination[3] = pSource[1];
            break;
        default:
            pDestination[0] = pSource[0];
            pDestination[1] = pSource[1];
            pDestination[2] = pSource[2];
            pDestination[3] = tFull;
            break;
        }
    }
}

// The results are packed without gaps: with two channels, (1,2,3,4) (5,6,7,8) starts with 1,4,5,8
// afterwards, and the elements behind these keep their old values.
template <class T>
void NarrowTexelsOf(T *pTexels, int64_t iCount, int iChannels)
{
    // Front to back: the narrowed texel never lies past the texel it is read from.
    T *pDestination = pTexels;
    for (int64_t i = 0; i < iCount; ++i, pTexels += 4, pDestination += iChannels)
    {
        const T aTexel[4] = {pTexels[0], pTexels[1], pTexels[2], pTexels[3]};
        if (iChannels == 2)
        {
            pDestination[0] = aTexel[0];
            pDestination[1] = aTexel[3];
        }
        else
            for (int c = 0; c < iChannels; ++c)
                pDestination[c] = aTexel[c];
    }
}

} // namespace

void WidenRow(const void *pSource, void *pDestination, int iWidth, int iChannels, int iElementBytes, uint32_t iFull)
{
    // Four channels need no filling, so the row is copied whole and iFull is ignored.
    if (iChannels >= 4)
    {
        std::memcpy(pDestination, pSource, size_t(iWidth) * 4 * size_t(iElementBytes));
        return;
    }
    switch (iElementBytes)
    {
    case 1:
        WidenRowOf(static_cast<const uint8_t *>(pSource), static_cast<uint8_t *>(pDestination), iWidth, iChannels,
                   uint8_t(iFull));
        break;
    case 2:
        WidenRowOf(static_cast<const uint16_t *>(pSource), static_cast<uint16_t *>(pDestination), iWidth, iChannels,
                   uint16_t(iFull));
        break;
    default:
        WidenRowOf(static_cast<const uint32_t *>(pSource), static_cast<uint32_t *>(pDestination), iWidth, iChannels,
                   iFull);
        break;
    }
}

void NarrowTexels(void *pTexels, int64_t iCount, int iChannels, int iElementBytes)
{
    if (iChannels >= 4)
        return;
    switch (iElementBytes)
    {
    case 1:
        NarrowTexelsOf(static_cast<uint8_t *>(pTexels), iCount, iChannels);
        break;
    case 2:
        NarrowTexelsOf(static_cast<uint16_t *>(pTexels), iCount, iChannels);
        break;
    default:
        NarrowTexelsOf(static_cast<uint32_t *>(pTexels), iCount, iChannels);
        break;
    }
}

uint32_t FullIntensity(int iElementBytes, bool bHalf)
{
    switch (iElementBytes)
    {
    case 1:
        return 255u;
    case 2:
        return bHalf ? 0x3C00u : 65535u;
    default:
        return 0x3F800000u;
    }
}

// A 16000-byte row gives 512 rows; divisor 4 makes that 128, and a height of 100 cuts it to 100.
// The outer minimum of 1 keeps a loop over bands advancing when the division yields 0.
int UploadBandRows(int64_t iSourceRowBytes, int iHeight, int iDivisor)
{
    const int iRows = iSourceRowBytes <= 8192 ? 1024 : iSourceRowBytes <= 16384 ? 512 : 256;
    return std::max(1, std::min(iRows / std::max(1, iDivisor), iHeight));
}

// The floor of 128 applies before the height limit, so a low region still gets its own height: 2
// bytes with divisor 16 gives 64, raised to 128, then 50 for a region of 50 rows.
int ReadBackBandRows(int iBytesPerChannel, int iRegionHeight, int iDivisor)
{
    const int iRows = iBytesPerChannel == 1 ? 2048 : iBytesPerChannel == 2 ? 1024 : 512;
    return std::max(1, std::min(std::max(128, iRows / std::max(1, iDivisor)), iRegionHeight));
}

} // namespace kalvex::texture
