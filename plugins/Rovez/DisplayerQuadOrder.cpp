#include "DisplayerQuadOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace kalvex::detail {
namespace {

/// Quads whose boxes come closer than this many pixels count as meeting: a pixel that both
/// cover lies in both boxes, and the margin takes the rasteriser's rounding of corners in.
constexpr float s_fMargin = 1.0f;
/// Pixels a side of the cells of the grid that finds the quads near a quad, the most cells a
/// side, and the farthest from the view's centre that the grid reaches, in pixels.
constexpr float s_fCell = 32.0f;
constexpr int s_iMostCells = 64;
constexpr float s_fReach = 4096.0f;

struct Box
{
    float m_fMinX, m_fMinY, m_fMaxX, m_fMaxY;
};

/// The box of the quad's corners grown by the margin; a quad with a corner that is not a
/// number meets every other.
Box BoxOf(const QuadCorners &q)
{
    constexpr float fInfinity = std::numeric_limits<float>::infinity();
    Box b{fInfinity, fInfinity, -fInfinity, -fInfinity};
    for (const auto &p : q.m_aCorners)
    {
        if (std::isnan(p[0]) || std::isnan(p[1]))
            return Box{-fInfinity, -fInfinity, fInfinity, fInfinity};
        b.m_fMinX = std::min(b.m_fMinX, p[0]);
        b.m_fMaxX = std::max(b.m_fMaxX, p[0]);
        b.m_fMinY = std::min(b.m_fMinY, p[1]);
        b.m_fMaxY = std::max(b.m_fMaxY, p[1]);
    }
    b.m_fMinX -= s_fMargin;
    b.m_fMinY -= s_fMargin;
    b.m_fMaxX += s_fMargin;
    b.m_fMaxY += s_fMargin;
    return b;
}

/// The cell of a grid of iCount cells a side that holds the offset from the grid's start.
int CellOf(float fOffset, int iCount)
{
    const float fCell = fOffset / s_fCell;
    return fCell >= float(iCount - 1) ? iCount - 1 : fCell > 0.0f ? int(fCell) : 0;
}

bool Meet(const Box &a, const Box &b)
{
    return a.m_fMinX <= b.m_fMaxX && b.m_fMinX <= a.m_fMaxX && a.m_fMinY <= b.m_fMaxY && b.m_fMinY <= a.m_fMaxY;
}

} // namespace

std::vector<unsigned> QuadDrawOrder(const std::vector<QuadCorners> &aQuads)
{
    const size_t n = aQuads.size();
    std::vector<unsigned> aLayer(n, 0);
    // Each texture's rank by first appearance orders the textures within a layer.
    std::vector<unsigned> aRank(n, 0), aTextures;
    // The quads so far, listed in every cell of a grid over the pixels that their boxes touch:
    // a quad is compared with those sharing a cell only.
    // The grid spans the boxes that lie within the view's reach; others fall in its edge cells.
    std::vector<Box> aBoxes(n);
    float fMinX = 0.0f, fMinY = 0.0f, fMaxX = 0.0f, fMaxY = 0.0f;
    for (size_t j = 0; j < n; ++j)
    {
        const Box &b = aBoxes[j] = BoxOf(aQuads[j]);
        fMinX = std::min(fMinX, std::max(b.m_fMinX, -s_fReach));
        fMinY = std::min(fMinY, std::max(b.m_fMinY, -s_fReach));
        fMaxX = std::max(fMaxX, std::min(b.m_fMaxX, s_fReach));
        fMaxY = std::max(fMaxY, std::min(b.m_fMaxY, s_fReach));
    }
    const int iColumns = CellOf(fMaxX - fMinX, s_iMostCells) + 1, iRows = CellOf(fMaxY - fMinY, s_iMostCells) + 1;
    const auto fColumn = [&](float x) { return CellOf(x - fMinX, iColumns); };
    const auto fRow = [&](float y) { return CellOf(y - fMinY, iRows); };
    std::vector<std::vector<unsigned>> aCells(size_t(iColumns * iRows));
    for (size_t j = 0; j < n; ++j)
    {
        const QuadCorners &q = aQuads[j];
        const auto it = std::find(aTextures.begin(), aTextures.end(), q.m_iTexture);
        aRank[j] = unsigned(it - aTextures.begin());
        if (it == aTextures.end())
            aTextures.push_back(q.m_iTexture);
        const Box &b = aBoxes[j];
        const int x0 = fColumn(b.m_fMinX), x1 = fColumn(b.m_fMaxX), y0 = fRow(b.m_fMinY), y1 = fRow(b.m_fMaxY);
        unsigned iLayer = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (const unsigned i : aCells[size_t(y * iColumns + x)])
                {
                    const unsigned iAfter = aLayer[i] + (aQuads[i].m_iTexture == q.m_iTexture ? 0u : 1u);
                    if (iAfter > iLayer && Meet(aBoxes[i], b))
                        iLayer = iAfter;
                }
        aLayer[j] = iLayer;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                aCells[size_t(y * iColumns + x)].push_back(unsigned(j));
    }
    std::vector<unsigned> aOrder(n);
    std::iota(aOrder.begin(), aOrder.end(), 0u);
    std::stable_sort(aOrder.begin(), aOrder.end(), [&](unsigned a, unsigned b) {
        return aLayer[a] != aLayer[b] ? aLayer[a] < aLayer[b] : aRank[a] < aRank[b];
    });
    return aOrder;
}

} // namespace kalvex::detail
