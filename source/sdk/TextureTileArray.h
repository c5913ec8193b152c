#pragma once
/// \file TextureTileArray.h
/// The grid over UV space that maps each unit cell to the tile that covers it.

#include <algorithm>
#include <cstdint>

namespace kalvex {

/// A grow-only grid of unit UV cells, each holding one tile state index (-1: nothing
/// recorded). The grid covers U from minimum U to minimum U + columns and V from minimum V
/// to minimum V + rows, the upper edges excluded; the minima are whole numbers. Cells are
/// stored row after row (cell (c, r) is element r × columns + c), so finding the index of a
/// UV point is a few float comparisons and one multiply-add. A point with a NaN coordinate
/// never lies in the grid. Pool implementations keep in each cell the position of the tile
/// that covers it in their own tile list. A copy owns its own cells.
/// Thread-safety: no locking; one writer at a time, on the GUI thread.
class TextureTileArray
{
public:
    /// One cell: the tile state index.
    struct TileDescriptor
    {
        int32_t m_iIndex;
    };

    /// The most cells a grid may hold (a 256 × 256 block of UV tiles). Points that would grow
    /// the grid beyond it are refused: they are stray coordinates, not paint.
    static constexpr int64_t s_iMaximumCells = 65536;

    TextureTileArray() { init(); }
    TextureTileArray(const TextureTileArray &cOther);
    TextureTileArray &operator=(const TextureTileArray &cOther);
    ~TextureTileArray() { dropAll(); }

    /// Frees the cells; the array is empty again, all bounds 0.
    void dropAll();
    /// Sets every cell to -1; the bounds stay.
    void clearTileStateIndices();
    /// Whether the array has cells and (u, v) lies in the covered rectangle.
    bool contains(float fU, float fV) const
    {
        return m_pTiles && fU >= m_fMinU && fU < m_fMinU + float(m_iColumns) && fV >= m_fMinV &&
               fV < m_fMinV + float(m_iRows);
    }
    /// The index of the cell that holds (u, v); -1 outside the array.
    int getTileStateIndex(float fU, float fV) const { return contains(fU, fV) ? tileFromUV(fU, fV)->m_iIndex : -1; }
    /// Stores the index in the cell that holds (u, v), first growing the grid to cover it.
    /// A point with a non-finite coordinate, or one that would grow the grid beyond
    /// `s_iMaximumCells`, raises an error (code 4) and changes nothing; so does the shared
    /// out-of-memory error when the grown grid cannot be allocated.
    void setTileStateIndex(float fU, float fV, int iIndex);

    float getMinU() const { return m_fMinU; }
    float getMinV() const { return m_fMinV; }
    float getMaxU() const { return m_fMinU + float(m_iColumns); }
    float getMaxV() const { return m_fMinV + float(m_iRows); }
    /// Writes minimum U, minimum V, maximum U and maximum V, in that order.
    void getTotalUVBounds(float &outMinU, float &outMinV, float &outMaxU, float &outMaxV) const;

private:
    /// Grows the grid just enough to cover (u, v), keeping every index at its UV position.
    void resizeArrayToInclude(float fU, float fV);
    /// The cell that holds (u, v), without a bounds test. A difference that float rounding
    /// lifts to the column or row count (u just below the upper edge of a grid with a
    /// negative minimum) is held to the last cell instead of reaching past the array.
    TileDescriptor *tileFromUV(float fU, float fV) const
    {
        const int iColumn = std::clamp(int(fU - m_fMinU), 0, m_iColumns - 1);
        const int iRow = std::clamp(int(fV - m_fMinV), 0, m_iRows - 1);
        return m_pTiles + iRow * m_iColumns + iColumn;
    }
    /// Sets the empty state without freeing.
    void init();

    float m_fMinU;
    float m_fMinV;
    int32_t m_iColumns;
    int32_t m_iRows;
    TileDescriptor *m_pTiles; ///< columns × rows, row after row; owned; null when empty
};

} // namespace kalvex
