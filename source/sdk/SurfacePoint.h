#pragma once
/// \file SurfacePoint.h
/// One point on the surface of a mesh: the value every picking path ends in.

#include "Base.h"
#include "TC.h"
#include "Vector.h"

#include <cstddef>
#include <cstdint>

namespace kalvex {

class Mesh;
class TangentGenerator;

/// Names one point on a mesh face: the mesh, the face, where in the face the point lies
/// (face coordinates u, v), and the position and normal that follow in the mesh's local
/// space. Brushes, mirroring, map extraction and posing take it as input; plug-ins read and
/// write the members directly, so their order and widths are part of the plug-in interface
/// (72 bytes on x86-64). The point owns nothing and must not outlive its mesh or generator.
///
/// Face coordinates: on a quad, (0, 0) is corner 0, (1, 0) corner 1, (1, 1) corner 2 and
/// (0, 1) corner 3, bilinear in between; on a triangle the point is c0 + (c1 − c0)·u +
/// (c2 − c0)·v. Faces are quads when `Topology::Type` is 1, triangles otherwise.
/// Thread-safety: a value.
class SurfacePoint
{
public:
    /// The empty point: every member zero or null.
    SurfacePoint() = default;
    /// The point at a vertex: its position and stored normal (not renormalised), fraction 0,
    /// face coordinates (0, 0, 0), no generator, front face.
    SurfacePoint(kalvex::Mesh *pMesh, unsigned iVertex, unsigned iFace);
    SurfacePoint(const SurfacePoint &) = default;
    SurfacePoint &operator=(const SurfacePoint &) = default;

    /// Fills from face coordinates: position and normal (normalised) interpolated from the
    /// corners, fraction 0, face coordinates (u, v, 0.5). A null mesh only clears the mesh
    /// pointer; a face beyond the mesh's face count leaves the point empty (mesh null).
    /// u and v are not clamped: values outside [0, 1] extrapolate.
    void Fill(kalvex::Mesh *pMesh, unsigned iFace, float fU, float fV);
    /// Fills from a point that lies on the face: the face coordinates are recovered from it,
    /// then the point is filled from them; with bInterpolate false the given position is kept
    /// instead of the interpolated one. The normal is always the interpolated one. Null mesh
    /// and bad face as above.
    void Fill(kalvex::Mesh *pMesh, unsigned iFace, const Vector &cPosition, bool bInterpolate);
    /// Intersects the segment from cStart to cEnd (the mesh's local space) with the face.
    /// Only the face's front side is hit unless bBothSides; a back hit sets the back-face
    /// flag. On a hit the point is filled from the hit (the position is the exact crossing
    /// with bExactPosition, else re-interpolated from the face coordinates) and the fraction
    /// reads 0. False for a miss, for a mesh that is not the framework's concrete mesh, a face
    /// beyond the face count and a zero-length segment (the last three write nothing); after
    /// a miss on a valid face the members hold the last triangle test's values.
    bool Fill(kalvex::Mesh *pMesh, unsigned iFace, const Vector &cStart, const Vector &cEnd, bool bBothSides,
              bool bExactPosition);

    kalvex::Mesh *Mesh() const { return m_pMesh; }
    unsigned FaceIndex() const { return m_iFace; }
    Vector LocalPosition() const { return m_cLocalPosition; }
    Vector LocalNormal() const { return m_cLocalNormal; }
    Vector FaceCoordinates() const { return m_cFaceCoordinates; }
    /// Through the transformation of the mesh's geometry; the local values when the mesh has
    /// no geometry or the geometry no transformation. The normal comes back normalised.
    Vector WorldPosition() const;
    Vector WorldNormal() const;
    /// The face's corner texture coordinates interpolated at (u, v); (0, 0) for an empty
    /// point, a face beyond the face count or a mesh without texture coordinates.
    TC TextureCoordinate() const;
    /// The corners' tangent frames interpolated at (u, v), not re-orthonormalised. Uses the
    /// stored generator, else the mesh's `TangentGenerator` child, created on the mesh when it
    /// has none (not stored here). All zero for an empty point, a bad face or no generator.
    Base TangentBase() const;
    /// Stores the generator; nothing else.
    void SetTangentGenerator(TangentGenerator *pGenerator) { m_pTangentGenerator = pGenerator; }

    kalvex::Mesh *m_pMesh = nullptr;          ///< null when the point is empty
    uint32_t m_iFace = 0;                     ///< meaningful while the mesh is set
    float m_fSegmentFraction = 0.0f;          ///< where along a picking segment: 0 start, 1 end
    Vector m_cLocalPosition;                  ///< the mesh's local space
    Vector m_cLocalNormal;                    ///< unit length, the mesh's local space
    bool m_bBackFace = false;                 ///< a segment hit the face from its back
    TangentGenerator *m_pTangentGenerator = nullptr; ///< null: the mesh's own generator is used
    Vector m_cFaceCoordinates;                ///< (u, v, w); w is 0.5 after a fill, 0 otherwise
};

static_assert(offsetof(SurfacePoint, m_pMesh) == 0 && offsetof(SurfacePoint, m_iFace) == 8 &&
                  offsetof(SurfacePoint, m_fSegmentFraction) == 12 && offsetof(SurfacePoint, m_cLocalPosition) == 16 &&
                  offsetof(SurfacePoint, m_cLocalNormal) == 28 && offsetof(SurfacePoint, m_bBackFace) == 40 &&
                  offsetof(SurfacePoint, m_pTangentGenerator) == 48 && offsetof(SurfacePoint, m_cFaceCoordinates) == 56,
              "plug-ins read the members of a surface point at these places");
static_assert(sizeof(SurfacePoint) == 72, "a surface point is a 72-byte record");

} // namespace kalvex
