#pragma once
/// \file ScreenRect.h
/// A rectangle of the view, as redraw regions are kept.

namespace kalvex {

/// Four floats x0, y0, x1, y1. As a redraw region the coordinates are normalised to the view:
/// x from 0 at the left edge to 1 at the right edge, y from 0 at the top to 1 at the bottom.
/// The rectangle is empty when x0 > x1 or y0 > y1; (1, 1, 0, 0) is the usual empty start.
/// A plain value: nothing is clamped or reordered.
/// Thread-safety: a value; concurrent reads are safe, writes need the caller's care.
struct ScreenRect
{
    float x0 = 1.0f;
    float y0 = 1.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;

    ScreenRect() = default;
    ScreenRect(float fX0, float fY0, float fX1, float fY1) : x0(fX0), y0(fY0), x1(fX1), y1(fY1) {}

    bool IsEmpty() const { return x0 > x1 || y0 > y1; }
    /// Exact comparison of the four coordinates.
    bool operator==(const ScreenRect &cOther) const
    {
        return x0 == cOther.x0 && y0 == cOther.y0 && x1 == cOther.x1 && y1 == cOther.y1;
    }
    bool operator!=(const ScreenRect &cOther) const { return !(*this == cOther); }

    /// In place: the larger of the minimum corners, the smaller of the maximum corners.
    void Intersect(const ScreenRect &cOther)
    {
        x0 = x0 > cOther.x0 ? x0 : cOther.x0;
        y0 = y0 > cOther.y0 ? y0 : cOther.y0;
        x1 = x1 < cOther.x1 ? x1 : cOther.x1;
        y1 = y1 < cOther.y1 ? y1 : cOther.y1;
    }
    /// As `Intersect`; when x0 (y0) moves up to the other's, the distance it moved is added to
    /// outDX (outDY), so a caller can shift what it draws into the clipped rectangle.
    void ClipTo(const ScreenRect &cOther, float &outDX, float &outDY)
    {
        if (x0 < cOther.x0)
            outDX += cOther.x0 - x0;
        if (y0 < cOther.y0)
            outDY += cOther.y0 - y0;
        Intersect(cOther);
    }
    void Translate(float fDX, float fDY)
    {
        x0 += fDX;
        x1 += fDX;
        y0 += fDY;
        y1 += fDY;
    }
    /// An empty rectangle becomes the other; otherwise the smallest rectangle holding both.
    void Unite(const ScreenRect &cOther)
    {
        if (IsEmpty())
        {
            *this = cOther;
            return;
        }
        x0 = x0 < cOther.x0 ? x0 : cOther.x0;
        y0 = y0 < cOther.y0 ? y0 : cOther.y0;
        x1 = x1 > cOther.x1 ? x1 : cOther.x1;
        y1 = y1 > cOther.y1 ? y1 : cOther.y1;
    }
    /// An empty rectangle becomes the point; otherwise the rectangle grows to include it.
    void Extend(float fX, float fY)
    {
        if (IsEmpty())
        {
            *this = ScreenRect(fX, fY, fX, fY);
            return;
        }
        x0 = fX < x0 ? fX : x0;
        y0 = fY < y0 ? fY : y0;
        x1 = fX > x1 ? fX : x1;
        y1 = fY > y1 ? fY : y1;
    }
    /// Edges included.
    bool Contains(float fX, float fY) const { return x0 <= fX && fX <= x1 && y0 <= fY && fY <= y1; }
};

} // namespace kalvex
