#pragma once
// The eight orientations of a TIFF picture (tag 274): the value names the side of the picture
// as seen that the stored row 0 lies on, then the side of its column 0. The column-first ones
// (5 to 8) turn the picture, so that it shows as many columns as the file stores rows.
// Both TIFF readers place the stored pixels with these rules; libtiff's RGBA decoder applies
// only the row-first ones, and is asked for the stored rows as they are.
// Thread-safety: pure functions.

#include <tiffio.h>

#include <cstdint>

namespace kalvex::detail {

/// Whether the orientation turns the picture.
inline bool TurnsPicture(uint16_t iOrientation)
{
    return iOrientation >= ORIENTATION_LEFTTOP && iOrientation <= ORIENTATION_LEFTBOT;
}

/// The row-first orientation that libtiff's decoder takes a column-first one as, or the value
/// itself; an unknown value is the top-left default. Asking the decoder for it gives the
/// stored rows as they are, top row first.
inline uint16_t RowFirstOrientation(uint16_t iOrientation)
{
    switch (iOrientation)
    {
    case ORIENTATION_TOPRIGHT:
    case ORIENTATION_RIGHTTOP: return ORIENTATION_TOPRIGHT;
    case ORIENTATION_BOTRIGHT:
    case ORIENTATION_RIGHTBOT: return ORIENTATION_BOTRIGHT;
    case ORIENTATION_BOTLEFT:
    case ORIENTATION_LEFTBOT: return ORIENTATION_BOTLEFT;
    default: return ORIENTATION_TOPLEFT;
    }
}

/// Where the stored pixel at column c of row r (of iWidth columns and iHeight rows as stored)
/// shows: outX columns from the left, outY rows from the top.
inline void OrientedPosition(uint16_t iOrientation, uint32_t c, uint32_t r, uint32_t iWidth, uint32_t iHeight, uint32_t &outX,
                             uint32_t &outY)
{
    switch (iOrientation)
    {
    case ORIENTATION_TOPRIGHT: outX = iWidth - 1 - c, outY = r; break;
    case ORIENTATION_BOTRIGHT: outX = iWidth - 1 - c, outY = iHeight - 1 - r; break;
    case ORIENTATION_BOTLEFT: outX = c, outY = iHeight - 1 - r; break;
    case ORIENTATION_LEFTTOP: outX = r, outY = c; break;
    case ORIENTATION_RIGHTTOP: outX = iHeight - 1 - r, outY = c; break;
    case ORIENTATION_RIGHTBOT: outX = iHeight - 1 - r, outY = iWidth - 1 - c; break;
    case ORIENTATION_LEFTBOT: outX = r, outY = iWidth - 1 - c; break;
    default: outX = c, outY = r; break;
    }
}

} // namespace kalvex::detail
