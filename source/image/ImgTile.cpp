/*
 * Does rectangle arithmetic on tiles given as a first column and row plus extents: intersection,
 * containment, clipping, growing, union, and the parts of one tile outside another. Start and
 * extent are summed by one 64-bit helper that yields an exclusive end, and results are limited to
 * int or known to fit before they are stored. The difference iterator works on inclusive edges
 * instead: a step that finds a band cuts it off the iterator's own copy of A and leaves the rest
 * for the next call.
 */
#include "ImgTile.h"

#include <algorithm>
#include <climits>

namespace kalvex {

namespace {

// Every edge sum is formed in 64 bits; a result that leaves int saturates at its limits.
int32_t Saturate(int64_t iValue)
{
    return int32_t(std::clamp<int64_t>(iValue, INT_MIN, INT_MAX));
}

int64_t End(int32_t iStart, int32_t iExtent)
{
    return int64_t(iStart) + iExtent;
}

// The last column or row a tile covers (first + extent − 1), limited to the largest int.
int32_t Last(int32_t iStart, int32_t iExtent)
{
    return Saturate(End(iStart, iExtent) - 1);
}

} // namespace

ImgTile::ImgTile(const ImgTile &cA, const ImgTile &cB)
{
    const int32_t iX = std::max(cA.x, cB.x);
    const int32_t iY = std::max(cA.y, cB.y);
    // Each difference is at most one of the two extents, so it fits an int.
    const int64_t iWidth = std::min(End(cA.x, cA.width), End(cB.x, cB.width)) - iX;
    const int64_t iHeight = std::min(End(cA.y, cA.height), End(cB.y, cB.height)) - iY;
    // Tiles that merely touch count as disjoint: columns 0 to 4 against a tile starting at 5 give
    // 5 − 5 = 0, and the constructor returns without assigning a member.
    if (iWidth <= 0 || iHeight <= 0)
        return;
    x = iX;
    y = iY;
    width = int32_t(iWidth);
    height = int32_t(iHeight);
}

bool ImgTile::contains(const ImgTile &cOther) const
{
    // Emptiness is not tested: a tile of zero extent at (10, 10) counts as inside (0, 0, 10, 10),
    // since 10 <= 10.
    return cOther.x >= x && End(cOther.x, cOther.width) <= End(x, width) && cOther.y >= y &&
           End(cOther.y, cOther.height) <= End(y, height);
}

bool ImgTile::contains(int iColumn, int iRow) const
{
    return x <= iColumn && iColumn < End(x, width) && y <= iRow && iRow < End(y, height);
}

void ImgTile::clipPositive()
{
    if (x < 0)
    {
        // The end is taken before x moves to 0, so that the right edge stays put: x = −3 with
        // width 10 becomes x = 0 with width 7. A tile that ends left of column 0 becomes empty.
        const int64_t iWidth = End(x, width);
        x = 0;
        if (iWidth < 0)
        {
            setEmpty();
            return;
        }
        width = int32_t(iWidth);
    }
    if (y < 0)
    {
        const int64_t iHeight = End(y, height);
        y = 0;
        if (iHeight < 0)
        {
            setEmpty();
            return;
        }
        height = int32_t(iHeight);
    }
}

void ImgTile::Expand(int iPixels)
{
    x = Saturate(int64_t(x) - iPixels);
    y = Saturate(int64_t(y) - iPixels);
    width = Saturate(int64_t(width) + 2 * int64_t(iPixels));
    height = Saturate(int64_t(height) + 2 * int64_t(iPixels));
}

void ImgTile::ExpandToInclude(int iColumn, int iRow)
{
    if (isEmpty())
    {
        *this = ImgTile(iColumn, iRow, 1, 1);
        return;
    }
    if (iColumn < x)
    {
        // The width is worked out from the old x, so it has to be set before x moves. Columns 5 to
        // 7 with column 2 added give 8 − 2 = 6, and the tile then covers 2 to 7.
        width = Saturate(End(x, width) - iColumn);
        x = iColumn;
    }
    if (iRow < y)
    {
        height = Saturate(End(y, height) - iRow);
        y = iRow;
    }
    if (iColumn >= End(x, width))
        width = Saturate(int64_t(iColumn) - x + 1);
    if (iRow >= End(y, height))
        height = Saturate(int64_t(iRow) - y + 1);
}

int64_t ImgTile::numPixels() const
{
    return isEmpty() ? 0 : int64_t(width) * height;
}

ImgTileUnion::ImgTileUnion(const ImgTile &cA, const ImgTile &cB)
{
    // One axis: start and extent of a, of b, or of both together.
    auto fUnite = [](int32_t iStartA, int32_t iExtentA, int32_t iStartB, int32_t iExtentB, int32_t &outStart,
                     int32_t &outExtent) {
        // Each axis is decided alone, so a tile with no width but some height still contributes
        // its rows.
        if (iExtentA <= 0)
        {
            outStart = iStartB;
            outExtent = iExtentB;
        }
        else if (iExtentB <= 0)
        {
            outStart = iStartA;
            outExtent = iExtentA;
        }
        else
        {
            outStart = std::min(iStartA, iStartB);
            // A gap between the two is covered as well: columns 2 to 4 and 10 to 13 give start 2
            // and extent 14 − 2 = 12.
            outExtent = Saturate(std::max(End(iStartA, iExtentA), End(iStartB, iExtentB)) - outStart);
        }
    };
    fUnite(cA.x, cA.width, cB.x, cB.width, x, width);
    fUnite(cA.y, cA.height, cB.y, cB.height, y, height);
}

ImgTile_AoutB_Iter::ImgTile_AoutB_Iter(const ImgTile &cA, const ImgTile &cB)
    : m_iAFirstColumn(cA.x), m_iALastColumn(Last(cA.x, cA.width)), m_iBFirstColumn(cB.x),
      m_iBLastColumn(Last(cB.x, cB.width)), m_iAFirstRow(cA.y), m_iALastRow(Last(cA.y, cA.height)), m_iBFirstRow(cB.y),
      m_iBLastRow(Last(cB.y, cB.height)), m_bAEmpty(cA.isEmpty()), m_bBEmpty(cB.isEmpty())
{
}

// Hands out A minus B as at most four bands that never overlap. For A = (0, 0, 10, 10) and B = (3,
// 4, 2, 3), from state 0 on, the calls give rows 0 to 3 and rows 7 to 9 at full width, then
// columns 0 to 2 and 5 to 9 of rows 4 to 6: 40 + 30 + 9 + 15 = 94 pixels, which is 100 − 6.
bool ImgTile_AoutB_Iter::next()
{
    // The piece found by a step; its rows and columns default to A's current ones.
    bool bFound = false;
    int64_t iFirstColumn = 0, iLastColumn = 0, iFirstRow = 0, iLastRow = 0;
    auto fTakeA = [&] {
        iFirstColumn = m_iAFirstColumn;
        iLastColumn = m_iALastColumn;
        iFirstRow = m_iAFirstRow;
        iLastRow = m_iALastRow;
    };
    while (!bFound && m_iState >= 0 && m_iState <= 4)
    {
        switch (m_iState)
        {
        case 0:
            if (m_bAEmpty)
            {
                m_iState = -1;
                continue;
            }
            if (m_bBEmpty)
            {
                fTakeA();
                bFound = true;
                // The continue after this skips the state step at the end of the loop, which would
                // turn −1 back into 0 and start the walk again.
                m_iState = -1;
                continue;
            }
            break;
        case 1: // top band
            if (m_iAFirstRow < m_iBFirstRow)
            {
                fTakeA();
                iLastRow = std::min<int64_t>(m_iALastRow, int64_t(m_iBFirstRow) - 1);
                m_iAFirstRow = int32_t(iLastRow + 1); // at most B's first row
                bFound = true;
            }
            break;
        case 2: // bottom band
            if (m_iALastRow > m_iBLastRow)
            {
                fTakeA();
                iFirstRow = std::max<int64_t>(m_iAFirstRow, int64_t(m_iBLastRow) + 1);
                m_iALastRow = int32_t(iFirstRow - 1); // at least B's last row
                bFound = true;
            }
            break;
        case 3: // left band
            // The top and bottom steps have by now trimmed A to rows that B also has, so the side
            // bands are only as high as the overlap.
            if (m_iAFirstColumn < m_iBFirstColumn)
            {
                fTakeA();
                iLastColumn = std::min<int64_t>(m_iALastColumn, int64_t(m_iBFirstColumn) - 1);
                m_iAFirstColumn = int32_t(iLastColumn + 1);
                bFound = true;
            }
            break;
        case 4: // right band
            if (m_iALastColumn > m_iBLastColumn)
            {
                fTakeA();
                iFirstColumn = std::max<int64_t>(m_iAFirstColumn, int64_t(m_iBLastColumn) + 1);
                m_iALastColumn = int32_t(iFirstColumn - 1);
                bFound = true;
            }
            break;
        }
        // A used up: nothing of it is left for later steps.
        if (m_iAFirstRow > m_iALastRow || m_iAFirstColumn > m_iALastColumn)
            m_iState = -1;
        else
            ++m_iState;
    }
    if (m_iState > 4)
        m_iState = -1;
    if (!bFound)
    {
        setEmpty();
        return false;
    }
    x = int32_t(iFirstColumn);
    y = int32_t(iFirstRow);
    width = Saturate(iLastColumn - iFirstColumn + 1);
    height = Saturate(iLastRow - iFirstRow + 1);
    return true;
}

} // namespace kalvex
