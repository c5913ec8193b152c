// Build-time tool: writes the sculpt tools' four default stamps, 8-bit grey TIFF images of
// 128 × 128 pixels, each tileable: bricks, overlapping scales, a thin cut and rubble.
//   StampWriter <output folder>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_iSize = 128;

uint8_t ToByte(float f)
{
    return uint8_t(std::lround(std::fmin(std::fmax(f, 0.0f), 1.0f) * 255.0f));
}

/// A repeatable hash of a cell to [0, 1).
float CellNoise(int x, int y, uint32_t iSeed)
{
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ iSeed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xFFFFu) / 65536.0f;
}

/// Bricks of 32 × 16 pixels, every other row shifted by half a brick, with sunken mortar
/// joints and slightly domed faces.
float Bricks(uint32_t x, uint32_t y)
{
    const uint32_t iRow = y / 16;
    const uint32_t u = (x + (iRow % 2) * 16) % 32;
    const uint32_t v = y % 16;
    const float fEdge = float(std::min(std::min(u, 31 - u), std::min(v, 15 - v)));
    return fEdge < 1.5f ? 0.0f : std::fmin(1.0f, 0.55f + 0.12f * fEdge);
}

/// Overlapping round scales in rows of 16 pixels, each brightest at its lower rim.
float Scales(uint32_t x, uint32_t y)
{
    float fValue = 0.0f;
    for (int iRowOffset = 0; iRowOffset <= 1; ++iRowOffset)
    {
        const int iRow = int(y / 16) + iRowOffset;
        const float cx = float(((int(x) + (iRow % 2) * 8) / 16) * 16 - (iRow % 2) * 8 + 8);
        const float cy = float(iRow * 16 - 8);
        const float dx = float(x) - cx;
        const float dy = float(y) - cy;
        const float d = std::sqrt(dx * dx + dy * dy) / 11.0f;
        if (d < 1.0f)
            fValue = std::fmax(fValue, 0.3f + 0.7f * d);
    }
    return fValue;
}

/// A thin vertical cut: bright along the middle column, falling off within three pixels.
float Knife(uint32_t x, uint32_t)
{
    const float d = std::fabs(float(x) + 0.5f - float(s_iSize) / 2.0f);
    return std::fmax(0.0f, 1.0f - d / 3.0f);
}

/// Rubble: irregular stones from a cell grid whose centres are jittered, brighter towards
/// each stone's centre, dark gaps between.
float Rubble(uint32_t x, uint32_t y)
{
    constexpr int s_iCell = 16;
    constexpr int s_iCells = int(s_iSize) / s_iCell;
    float fNearest = 1e9f, fSecond = 1e9f, fHeight = 0.0f;
    const int cx = int(x) / s_iCell, cy = int(y) / s_iCell;
    for (int j = cy - 1; j <= cy + 1; ++j)
        for (int i = cx - 1; i <= cx + 1; ++i)
        {
            const int wi = (i + s_iCells) % s_iCells, wj = (j + s_iCells) % s_iCells;
            const float px = (float(i) + 0.2f + 0.6f * CellNoise(wi, wj, 1)) * s_iCell;
            const float py = (float(j) + 0.2f + 0.6f * CellNoise(wi, wj, 2)) * s_iCell;
            const float d = std::hypot(float(x) - px, float(y) - py);
            if (d < fNearest)
            {
                fSecond = fNearest;
                fNearest = d;
                fHeight = 0.6f + 0.4f * CellNoise(wi, wj, 3);
            }
            else if (d < fSecond)
                fSecond = d;
        }
    const float fGap = fSecond - fNearest;
    return fGap < 1.5f ? 0.0f : fHeight * std::fmin(1.0f, fGap / 6.0f);
}

bool Write(const std::string &sPath, const std::function<float(uint32_t, uint32_t)> &fPixel)
{
    TIFF *pTiff = TIFFOpen(sPath.c_str(), "w");
    if (!pTiff)
        return false;
    TIFFSetField(pTiff, TIFFTAG_IMAGEWIDTH, s_iSize);
    TIFFSetField(pTiff, TIFFTAG_IMAGELENGTH, s_iSize);
    TIFFSetField(pTiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(pTiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(pTiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(pTiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(pTiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(pTiff, TIFFTAG_ROWSPERSTRIP, s_iSize);
    TIFFSetField(pTiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    std::vector<uint8_t> aRow(s_iSize);
    bool bWritten = true;
    for (uint32_t y = 0; y < s_iSize && bWritten; ++y)
    {
        for (uint32_t x = 0; x < s_iSize; ++x)
            aRow[x] = ToByte(fPixel(x, y));
        bWritten = TIFFWriteScanline(pTiff, aRow.data(), y, 0) == 1;
    }
    TIFFClose(pTiff);
    if (!bWritten)
        std::remove(sPath.c_str());
    return bWritten;
}

} // namespace

int main(int iArgc, char **ppArgv)
{
    if (iArgc != 2)
    {
        std::fprintf(stderr, "usage: StampWriter <output folder>\n");
        return 2;
    }
    const std::string sFolder = std::string(ppArgv[1]) + "/";
    const bool bWritten = Write(sFolder + "bw_brickTile.tif", Bricks) && Write(sFolder + "bw_scale.tif", Scales) &&
                          Write(sFolder + "knife.tif", Knife) && Write(sFolder + "rubble.tif", Rubble);
    if (!bWritten)
        std::fprintf(stderr, "StampWriter: cannot write the stamps into %s\n", ppArgv[1]);
    return bWritten ? 0 : 1;
}
