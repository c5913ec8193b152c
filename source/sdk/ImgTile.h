#pragma once
/// \file ImgTile.h
/// Integer pixel rectangles of images and the two helpers that combine two of them.

#include <cstdint>

namespace kalvex {

/// A rectangle of pixels: the columns x to x + width − 1 and the rows y to y + height − 1.
/// It is empty when its width or height is 0 or less; the canonical empty tile is
/// (0, 0, 0, 0). Sums such as x + width are formed in 64 bits and results saturate at the
/// limits of `int`, so tiles near those limits clip instead of wrapping.
/// A plain value: copy it freely, use it from any thread.
class ImgTile
{
public:
    constexpr ImgTile() = default;
    constexpr ImgTile(int iX, int iY, int iWidth, int iHeight) : x(iX), y(iY), width(iWidth), height(iHeight) {}
    /// The intersection of the two tiles; (0, 0, 0, 0) when they do not overlap.
    ImgTile(const ImgTile &cA, const ImgTile &cB);

    bool isEmpty() const { return width <= 0 || height <= 0; }
    void setEmpty() { x = y = width = height = 0; }

    /// True when the other tile lies inside this one; its own emptiness is not tested.
    bool contains(const ImgTile &cOther) const;
    /// True when x ≤ column < x + width and y ≤ row < y + height.
    bool contains(int iColumn, int iRow) const;

    /// Cuts the part left of column 0 and above row 0 away; a tile wholly there becomes
    /// (0, 0, 0, 0). A width or height of exactly 0 stays 0 without emptying the rest.
    void clipPositive();
    /// Moves every edge outward by n pixels (inward for a negative n); no emptiness test.
    void Expand(int iPixels);
    /// Grows the tile just enough to contain the pixel; an empty tile becomes (column, row, 1, 1).
    void ExpandToInclude(int iColumn, int iRow);
    /// width × height when both are above 0, else 0.
    int64_t numPixels() const;

    bool isEqualTile(const ImgTile &cOther) const { return *this == cOther; }
    bool operator==(const ImgTile &cOther) const
    {
        return x == cOther.x && y == cOther.y && width == cOther.width && height == cOther.height;
    }
    bool operator!=(const ImgTile &cOther) const { return !(*this == cOther); }

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

/// The bounding union of two tiles, decided for each axis apart: an axis whose extent is 0
/// or less in one tile takes the other tile's start and extent as they are, so a tile that
/// is empty in one axis still contributes its other axis.
class ImgTileUnion : public ImgTile
{
public:
    ImgTileUnion(const ImgTile &cA, const ImgTile &cB);
};

/// Hands out the parts of tile A that lie outside tile B, one rectangle per `next`: at most
/// four pieces, in the order top band, bottom band, left band, right band. The pieces never
/// overlap, lie inside A and together cover exactly A minus B. The base tile holds the
/// current piece. Copies carry the progress, so a copy continues where the original stood.
class ImgTile_AoutB_Iter : public ImgTile
{
public:
    ImgTile_AoutB_Iter(const ImgTile &cA, const ImgTile &cB);
    virtual ~ImgTile_AoutB_Iter() = default;
    ImgTile_AoutB_Iter(const ImgTile_AoutB_Iter &) = default;
    ImgTile_AoutB_Iter &operator=(const ImgTile_AoutB_Iter &) = default;

    /// True with the next piece in the base tile; false with (0, 0, 0, 0) when none is left.
    virtual bool next();

private:
    // First and last column and row of A (moved inward as bands are handed out) and of B.
    int32_t m_iAFirstColumn;
    int32_t m_iALastColumn;
    int32_t m_iBFirstColumn;
    int32_t m_iBLastColumn;
    int32_t m_iAFirstRow;
    int32_t m_iALastRow;
    int32_t m_iBFirstRow;
    int32_t m_iBLastRow;
    int8_t m_iState = 0; ///< 0 to 4 while running, negative when finished
    bool m_bAEmpty;
    bool m_bBEmpty;
};

} // namespace kalvex
