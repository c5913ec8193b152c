#pragma once
// The Catmull-Clark limit surface of a quad level, evaluated at face coordinates: the control
// cage (vertex positions, or the texture coordinates face-varying), a bicubic B-spline patch
// on regular faces and local refinement towards the point on the others.

#include "Vector.h"

#include <cstdint>
#include <vector>

namespace kalvex {
class Mesh;
}

namespace kalvex::detail {

/// How a cage vertex moves under refinement. Interior: the Catmull-Clark vertex rule; Border
/// (on exactly two border sides): 3/4 of itself + 1/8 of each border neighbour, so the border
/// is a cubic B-spline curve; Corner: held (the corner of a single face, any vertex on other
/// numbers of border sides, and every texture border, which stays linear); Incomplete: a
/// vertex of a local patch whose faces are not all in the patch (never evaluated).
enum class LimitKind : uint8_t
{
    Interior,
    Border,
    Corner,
    Incomplete
};

/// Position and derivatives along the face coordinates u and v.
struct LimitSample
{
    Vector m_cPoint;
    Vector m_cDU;
    Vector m_cDV;
};

/// The control cage of one level, read live from the mesh (positions or texture coordinates
/// change freely; the topology must stay as it was when the cage was built). A texture cage
/// joins two faces across an edge only when both use the same texture-coordinate indices
/// there, so every UV island is a surface of its own and its borders are held linear.
///
/// Regular faces (every corner interior with four faces, on a border with two, or the corner
/// of a single face) are bicubic B-spline patches of their 4 × 4 control points, borders
/// extended by mirrored points; beyond [0, 1] the patch's polynomials go on. Other faces are
/// refined locally towards the point until it lies in a regular sub-face (at most ten times,
/// after which the sub-face's corner limits are blended bilinearly); outside [0, 1] their
/// value is extended along the derivatives at the nearest point of the face.
/// Thread-safety: evaluation is const and may run on any number of threads at once.
class LimitCage
{
public:
    LimitCage(const Mesh &cMesh, bool bTextureCoordinates);

    /// The limit point at (u, v) of the face; its derivatives too unless bDerivatives is
    /// false, when they may be left zero.
    LimitSample Evaluate(uint32_t iFace, double dU, double dV, bool bDerivatives = true) const;

    uint32_t Corner(uint32_t iFace, unsigned iCorner) const;
    /// 4 × neighbour + its side on the shared edge, or s_iNone.
    uint32_t Neighbour(uint32_t iFace, unsigned iSide) const;
    Vector Point(uint32_t iIndex) const;
    LimitKind Kind(uint32_t iIndex) const { return m_aKinds[iIndex]; }
    uint16_t FaceCount(uint32_t iIndex) const { return m_aFaceCounts[iIndex]; }
    bool LinearBorders() const { return m_bTextureCoordinates; }

    static constexpr uint32_t s_iNone = 0xFFFFFFFFu;

private:
    bool IsRegular(uint32_t iFace) const;

    const Mesh *m_pMesh;
    bool m_bTextureCoordinates;
    std::vector<LimitKind> m_aKinds;     ///< 1 per cage vertex
    std::vector<uint16_t> m_aFaceCounts; ///< 1 per cage vertex, saturating at 65535
};

} // namespace kalvex::detail
