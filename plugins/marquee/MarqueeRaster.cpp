#include "MarqueeRaster.h"

#include "MarqueeBrush.h"

#include "Block.h"
#include "Store.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace kalvex::detail {

namespace {

using PixelData = MarqueeBrush::PixelData;

constexpr PixelData s_cInside = {-1, -1};
constexpr PixelData s_cUnreached = {-2, -2};
/// Below this many cells the distance conversion stays on the calling thread.
constexpr uint64_t s_iParallelCells = 1u << 16;

std::atomic<uint64_t> s_iAllocations{0};

// A cell holds a pixel pair while the raster is filled and a float afterwards; the pair is
// moved in and out as bytes.
PixelData LoadPair(const float *pCell)
{
    PixelData cPair;
    std::memcpy(&cPair, pCell, sizeof cPair);
    return cPair;
}

void StorePair(float *pCell, PixelData cPair)
{
    std::memcpy(pCell, &cPair, sizeof cPair);
}

int64_t SquaredDistance(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    return (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
}

int CompareFloats(const void *pA, const void *pB)
{
    const float a = *static_cast<const float *>(pA);
    const float b = *static_cast<const float *>(pB);
    return a < b ? -1 : (b < a ? 1 : 0);
}

/// Where the edge from (x0, y0) to (x1, y1) crosses the line y = g; the caller has made sure
/// that it reaches the line. A crossing that float arithmetic cannot place (a nearly vertical
/// edge of overflowing slope) is taken at the edge's first x.
float Crossing(float x0, float y0, float x1, float y1, float g)
{
    if (y0 == y1)
        return std::min(x0, x1);
    if (x0 == x1)
        return x0;
    const float m = (y1 - y0) / (x1 - x0);
    const float c = y0 - m * x0;
    const float x = (g - c) / m;
    return std::isfinite(x) ? x : x0;
}

/// Marks the pixels whose centres lie inside the polygon by the even-odd rule of each row's
/// centre line and lists them as seeds, row by row. False when the seed list cannot grow.
bool ScanConvert(const QVector<Vector> &aPolygon, unsigned iWidth, unsigned iHeight, float *pCells,
                 Store<PixelData> &aSeeds)
{
    const qsizetype n = aPolygon.size();
    const float fWidth = float(iWidth);
    const float fHeight = float(iHeight);
    QVector<float> aX(n);
    QVector<float> aY(n);
    for (qsizetype i = 0; i < n; ++i)
    {
        aX[i] = fWidth * aPolygon[i].x;
        aY[i] = fHeight * aPolygon[i].y;
    }
    Store<float> aCrossings("unknown");
    for (unsigned r = 0; float(r) + 0.5f < fHeight; ++r)
    {
        const float g = float(r) + 0.5f;
        aCrossings.SetItemCount(0);
        for (qsizetype i = 0; i < n; ++i)
        {
            const qsizetype k = i + 1 == n ? 0 : i + 1;
            const float y0 = aY[i];
            const float y1 = aY[k];
            // An edge that reaches the line with one end point counts.
            if ((y0 > g && y1 > g) || (y0 < g && y1 < g))
                continue;
            if (aCrossings.Add(Crossing(aX[i], y0, aX[k], y1, g)) == ~uint32_t(0))
                return false;
        }
        const uint32_t iCount = aCrossings.ItemCount();
        if (iCount < 2)
            continue;
        QuickSort(aCrossings.begin(), iCount, sizeof(float), &CompareFloats);
        // Pairs (0, 1), (2, 3), …; a last unpaired crossing is ignored.
        for (uint32_t k = 0; k + 1 < iCount; k += 2)
        {
            // Columns from floor(first) up to ceil(second) − 1, kept inside the raster.
            const int iFirst = std::max(int(std::floor(aCrossings[k])), 0);
            const int iEnd = std::min(int(std::ceil(aCrossings[k + 1])), int(iWidth));
            float *pRow = pCells + size_t(r) * iWidth;
            for (int j = iFirst; j < iEnd; ++j)
            {
                StorePair(pRow + j, s_cInside);
                if (aSeeds.Add(PixelData{int16_t(j), int16_t(r)}) == ~uint32_t(0))
                    return false;
            }
        }
    }
    return true;
}

/// Walks the seed list, appending every neighbour that gets a nearer inside pixel, until no
/// cell improves: each cell ends holding an inside pixel at or near the nearest.
bool Propagate(unsigned iWidth, unsigned iHeight, float *pCells, Store<PixelData> &aSeeds)
{
    const int w = int(iWidth);
    const int h = int(iHeight);
    for (uint32_t k = 0; k < aSeeds.ItemCount(); ++k)
    {
        const PixelData e = aSeeds[k];
        PixelData cSource = LoadPair(pCells + size_t(e.y) * iWidth + size_t(e.x));
        if (cSource.x == -1)
            cSource = e;
        const int aNeighbours[4][2] = {{e.x - 1, e.y}, {e.x, e.y + 1}, {e.x + 1, e.y}, {e.x, e.y - 1}};
        for (const auto &aNeighbour : aNeighbours)
        {
            const int x = aNeighbour[0];
            const int y = aNeighbour[1];
            if (x < 0 || y < 0 || x >= w || y >= h)
                continue;
            float *pCell = pCells + size_t(y) * iWidth + size_t(x);
            const PixelData cHeld = LoadPair(pCell);
            if (cHeld.x == -1)
                continue;
            if (cHeld.x != -2 && SquaredDistance(x, y, cSource.x, cSource.y) >= SquaredDistance(x, y, cHeld.x, cHeld.y))
                continue;
            StorePair(pCell, cSource);
            if (aSeeds.Add(PixelData{int16_t(x), int16_t(y)}) == ~uint32_t(0))
                return false;
        }
    }
    return true;
}

/// Turns every cell into its float: 0 inside, else the distance to its stored pixel.
void ConvertToDistances(unsigned iWidth, unsigned iHeight, float *pCells)
{
    const int h = int(iHeight);
#pragma omp parallel for schedule(dynamic, 16) if (uint64_t(iWidth) * iHeight >= s_iParallelCells)
    for (int i = 0; i < h; ++i)
    {
        float *pRow = pCells + size_t(i) * iWidth;
        for (int j = 0; j < int(iWidth); ++j)
        {
            const PixelData c = LoadPair(pRow + j);
            if (c.x == -1)
                pRow[j] = 0.0f;
            else
            {
                const int64_t dx = j - c.x;
                const int64_t dy = i - c.y;
                pRow[j] = float(std::sqrt(double(dx * dx + dy * dy)));
            }
        }
    }
}

} // namespace

bool FillMarqueeRaster(const QVector<Vector> &aPolygon, unsigned iWidth, unsigned iHeight, QVector<float> &aRaster)
{
    const qsizetype iCells = qsizetype(iWidth) * qsizetype(iHeight);
    if (aRaster.size() != iCells)
    {
        aRaster.resize(iCells);
        s_iAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (iCells == 0)
        return false;
    float *pCells = aRaster.data();
    for (qsizetype i = 0; i < iCells; ++i)
        StorePair(pCells + i, s_cUnreached);

    // The walk appends each cell about once on a box and a few times on a winding lasso:
    // room for twice the cells up front spares the growth its copies and fresh zeroed pages.
    Store<PixelData> aSeeds("unknown");
    if (aSeeds.SetItemCountForOverwrite(uint32_t(std::min<qsizetype>(2 * iCells, qsizetype(~uint32_t(0) - 1)))))
        aSeeds.SetItemCount(0);
    bool bComplete = !aPolygon.isEmpty() && ScanConvert(aPolygon, iWidth, iHeight, pCells, aSeeds);
    bComplete = bComplete && aSeeds.ItemCount() > 0 && Propagate(iWidth, iHeight, pCells, aSeeds);
    if (!bComplete)
    {
        // Nothing inside (or no room to finish): every pixel counts as unreached, far away.
        std::fill(pCells, pCells + iCells, s_fUnreachedDistance);
        return false;
    }
    ConvertToDistances(iWidth, iHeight, pCells);
    return true;
}

uint64_t MarqueeRasterAllocations()
{
    return s_iAllocations.load(std::memory_order_relaxed);
}

} // namespace kalvex::detail
