#pragma once
// What the UV view draws of a geometry's texture coordinates: which level the faint pass
// shows, the outlines of polygons stored as runs of triangles, and the drawing of one level.

#include <QtGui/QColor>

#include <cstdint>
#include <span>
#include <vector>

namespace kalvex {
class SubdivisionLevel;
}

namespace GUI {

/// Levels of more faces than this are too dense for the faint wireframe while a coarser
/// level exists.
inline constexpr unsigned s_iMaxFinerWireframeFaces = 1u << 20;

/// The level the faint pass draws, given the face counts of the levels from the lowest (0)
/// up to the active one (the last entry): from the active level down, the first level of at
/// most `s_iMaxFinerWireframeFaces` faces that has faces, or the lowest level when none
/// does. −1 when the active level is the lowest (or the list is empty): that level is drawn
/// by the lowest-level pass alone.
int FinerWireframeLevel(std::span<const unsigned> aFaceCounts);

/// Closed outlines of a triangle mesh, one per polygon: the corners of every loop one after
/// the other, with each loop's first position and length.
struct OutlineLoops
{
    std::vector<unsigned> m_aCorners;
    std::vector<int> m_aFirsts;
    std::vector<int> m_aCounts;
};

/// The outlines of the triangles with three corner indices each: a triangle whose
/// continuation flag is clear starts a loop with its three corners; one whose flag is set
/// continues the loop before it with its third corner only, so a polygon stored as a fan of
/// triangles is outlined once. A flag set on the first triangle starts a loop all the same.
OutlineLoops TriangleOutlineLoops(std::span<const unsigned> aCorners, std::span<const std::uint8_t> aContinues);

/// Draws the level's texture coordinates as lines in the colour at the given depth, with the
/// current blending: the outlines of the quads, each side once (twice only where the layout
/// has a seam), or the loops above for triangles. Faces that name a
/// coordinate the level does not have are left out; a level without texture coordinates
/// draws nothing. Needs a current compatibility-profile context.
void DrawLevelWireframe(const kalvex::SubdivisionLevel &cLevel, const float aColour[4], float fDepth);

} // namespace GUI
