// Build-time tool: writes the default light probe, a small latitude-longitude TIFF of a sky
// that is brightest overhead and dimmer below the horizon, with one warm key light.
//   LightProbeWriter <output.tif>
#include <tiffio.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t s_iWidth = 64;
constexpr uint32_t s_iHeight = 32;
constexpr float s_fPi = 3.14159265f;

uint8_t ToByte(float f)
{
    return uint8_t(std::lround(std::fmin(std::fmax(f, 0.0f), 1.0f) * 255.0f));
}

} // namespace

int main(int iArgc, char **ppArgv)
{
    if (iArgc != 2)
    {
        std::fprintf(stderr, "usage: LightProbeWriter <output.tif>\n");
        return 2;
    }
    TIFF *pTiff = TIFFOpen(ppArgv[1], "w");
    if (!pTiff)
        return 1;
    TIFFSetField(pTiff, TIFFTAG_IMAGEWIDTH, s_iWidth);
    TIFFSetField(pTiff, TIFFTAG_IMAGELENGTH, s_iHeight);
    TIFFSetField(pTiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(pTiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(pTiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(pTiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(pTiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(pTiff, TIFFTAG_ROWSPERSTRIP, s_iHeight);
    TIFFSetField(pTiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);

    std::vector<uint8_t> aRow(s_iWidth * 3);
    bool bWritten = true;
    for (uint32_t y = 0; y < s_iHeight && bWritten; ++y)
    {
        // Elevation from +π/2 at the top row to −π/2 at the bottom.
        const float fElevation = s_fPi * (0.5f - (float(y) + 0.5f) / float(s_iHeight));
        for (uint32_t x = 0; x < s_iWidth; ++x)
        {
            const float fAzimuth = 2.0f * s_fPi * (float(x) + 0.5f) / float(s_iWidth);
            const float fSky = 0.35f + 0.45f * std::sin(fElevation);
            const float fKey = std::pow(std::fmax(0.0f, std::cos(fAzimuth - 0.8f) * std::cos(fElevation - 0.6f)), 16.0f);
            aRow[3 * x + 0] = ToByte(fSky + 0.6f * fKey);
            aRow[3 * x + 1] = ToByte(fSky + 0.5f * fKey);
            aRow[3 * x + 2] = ToByte(fSky * 1.1f + 0.3f * fKey);
        }
        bWritten = TIFFWriteScanline(pTiff, aRow.data(), y, 0) == 1;
    }
    TIFFClose(pTiff);
    return bWritten ? 0 : 1;
}
