/*
 * Keeps a growable, row-major grid of tile descriptors, one per unit square of UV space, anchored
 * at m_fMinU and m_fMinV. Storing an index for a point outside the grid first moves the cells into
 * the smallest rectangle that covers the old grid and the point, with -1 in the new cells. Growth
 * and assignment both obtain the new cells before they release the old ones, so a failed
 * allocation leaves the array as it was.
 */
#include "TextureTileArray.h"

#include "Error.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace kalvex {

namespace {

// Cells for a grid; the shared out-of-memory error when they cannot be had, before anything
// of the array changes.
TextureTileArray::TileDescriptor *NewCells(size_t iCount)
{
    auto *pCells = new (std::nothrow) TextureTileArray::TileDescriptor[iCount];
    if (!pCells)
        Error::ThrowBadAlloc();
    return pCells;
}

} // namespace

TextureTileArray::TextureTileArray(const TextureTileArray &cOther)
{
    // Assignment deletes m_pTiles by way of dropAll, so the members need valid values first.
    init();
    *this = cOther;
}

TextureTileArray &TextureTileArray::operator=(const TextureTileArray &cOther)
{
    // Without this test dropAll would reset the source's bounds before they are copied below,
    // leaving cells with a size of 0 x 0.
    if (this == &cOther)
        return *this;
    TileDescriptor *pTiles = nullptr;
    if (cOther.m_pTiles)
    {
        const size_t iCount = size_t(cOther.m_iColumns) * size_t(cOther.m_iRows);
        pTiles = NewCells(iCount);
        // A byte copy requires TileDescriptor to stay trivially copyable.
        std::memcpy(pTiles, cOther.m_pTiles, iCount * sizeof(TileDescriptor));
    }
    dropAll();
    m_pTiles = pTiles;
    m_fMinU = cOther.m_fMinU;
    m_fMinV = cOther.m_fMinV;
    m_iColumns = cOther.m_iColumns;
    m_iRows = cOther.m_iRows;
    return *this;
}

void TextureTileArray::init()
{
    m_fMinU = 0.0f;
    m_fMinV = 0.0f;
    m_iColumns = 0;
    m_iRows = 0;
    m_pTiles = nullptr;
}

void TextureTileArray::dropAll()
{
    delete[] m_pTiles;
    // Nulling the pointer keeps a second call from deleting the same cells again.
    init();
}

void TextureTileArray::clearTileStateIndices()
{
    if (!m_pTiles)
        return;
    // The grid keeps its position and size; only the stored indices go back to -1.
    std::fill_n(m_pTiles, size_t(m_iColumns) * size_t(m_iRows), TileDescriptor{-1});
}

void TextureTileArray::getTotalUVBounds(float &outMinU, float &outMinV, float &outMaxU, float &outMaxV) const
{
    outMinU = getMinU();
    outMinV = getMinV();
    outMaxU = getMaxU();
    outMaxV = getMaxV();
}

void TextureTileArray::setTileStateIndex(float fU, float fV, int iIndex)
{
    // If growing throws, no index is stored.
    if (!contains(fU, fV))
        resizeArrayToInclude(fU, fV);
    tileFromUV(fU, fV)->m_iIndex = iIndex;
}

void TextureTileArray::resizeArrayToInclude(float fU, float fV)
{
    if (contains(fU, fV))
        return;
    // A NaN or infinite coordinate has no cell, and a point far from the grid would make it
    // allocate a cell for every unit square in between: both are refused before anything
    // changes. The bounds are worked out in doubles, where whole numbers of this range are exact.
    if (!std::isfinite(fU) || !std::isfinite(fV))
        throw new Error(Error::tr("Texture tile array: UV point (%1, %2) is not finite").arg(double(fU)).arg(double(fV)),
                        Error::ecGeneral, "TextureTileArray::setTileStateIndex", __FILE__, __LINE__);
    // Rounding down, not towards zero, puts -0.5 in the square from -1 to 0. On an empty array the
    // point (2.3, -0.5) gives U 2 to 3 and V -1 to 0, a single cell.
    const double dU = std::floor(double(fU));
    const double dV = std::floor(double(fV));
    double dMinU = dU;
    double dMinV = dV;
    double dMaxU = dU + 1.0;
    double dMaxV = dV + 1.0;
    if (m_pTiles)
    {
        // A 2 x 1 grid at (0, 0) and the point (-1.5, 0.2) give U -2 to 2 and V 0 to 1: 4 x 1
        // cells, with the old ones shifted by 2 columns.
        dMinU = std::min(double(m_fMinU), dU);
        dMinV = std::min(double(m_fMinV), dV);
        dMaxU = std::max(double(m_fMinU) + m_iColumns, dU + 1.0);
        dMaxV = std::max(double(m_fMinV) + m_iRows, dV + 1.0);
    }
    const double dColumns = dMaxU - dMinU;
    const double dRows = dMaxV - dMinV;
    // The product is taken in doubles, so it cannot overflow an integer. Each side is at least 1,
    // so the limit on the product also limits each side.
    if (dColumns * dRows > double(s_iMaximumCells))
        throw new Error(Error::tr("Texture tile array: UV point (%1, %2) would grow the grid to %3 x %4 cells, "
                                  "more than %5")
                            .arg(double(fU))
                            .arg(double(fV))
                            .arg(dColumns, 0, 'f', 0)
                            .arg(dRows, 0, 'f', 0)
                            .arg(s_iMaximumCells),
                        Error::ecGeneral, "TextureTileArray::setTileStateIndex", __FILE__, __LINE__);

    const int iColumns = int(dColumns);
    const int iRows = int(dRows);
    TileDescriptor *pTiles = NewCells(size_t(iColumns) * size_t(iRows));
    std::fill_n(pTiles, size_t(iColumns) * size_t(iRows), TileDescriptor{-1});
    if (m_pTiles)
    {
        // A wider grid has longer rows, so old rows are copied one by one to their shifted places.
        const int iColumnShift = int(double(m_fMinU) - dMinU);
        const int iRowShift = int(double(m_fMinV) - dMinV);
        for (int r = 0; r < m_iRows; ++r)
            std::memcpy(pTiles + size_t(r + iRowShift) * size_t(iColumns) + size_t(iColumnShift),
                        m_pTiles + size_t(r) * size_t(m_iColumns), size_t(m_iColumns) * sizeof(TileDescriptor));
    }
    delete[] m_pTiles;
    m_pTiles = pTiles;
    m_fMinU = float(dMinU);
    m_fMinV = float(dMinV);
    m_iColumns = iColumns;
    m_iRows = iRows;
}

} // namespace kalvex
