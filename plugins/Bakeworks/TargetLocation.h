#pragma once
// One point of a target mesh at which an extraction computes a value.

#include "Base.h"
#include "SurfacePoint.h"
#include "Vector.h"

#include <cstdint>

namespace kalvex {

class Mesh;
class SurfaceSmoother;

/// A point on a target mesh (the surface point it derives from), the texel or sample of the
/// layout it belongs to, and the tangent frame there. Layouts fill one per texel centre,
/// usually from a texture coordinate (`FillUsingUV`); the run queues copies and hands them to
/// the locator, the components and the utilizers. A plain value without virtual functions,
/// made on the stack and copied freely; no member allocates, and the fills allocate nothing
/// for polygons of up to 16 corners.
///
/// Quad sides are numbered 0 (v = 0, corners 0 and 1), 1 (u = 1), 2 (v = 1) and 3 (u = 0).
/// A point whose face coordinates fall outside its quad after a fill walks into the quad
/// across the side it left by, up to ten times, so that a texture coordinate just beyond a
/// face still lands on the surface.
/// Thread-safety: a value; a location is filled by one thread and only read once queued.
class TargetLocation : public SurfacePoint
{
public:
    /// The empty surface point, UV face −1, the all-zero tangent base.
    TargetLocation();
    /// The surface point at the vertex with that face index, UV face −1, zero tangent base.
    TargetLocation(kalvex::Mesh *pMesh, unsigned iVertex, unsigned iFace);
    TargetLocation(const TargetLocation &) = default;
    TargetLocation &operator=(const TargetLocation &) = default;

    kalvex::Base TangentBase() const { return m_cTangentBase; }

    /// Sets the weight, then the surface point at (u, v) of the face (face coordinates
    /// (u, v, 0.5), interpolated position and normal).
    void Fill(kalvex::Mesh *pMesh, unsigned iFace, float fU, float fV, float fWeight);
    /// Fills the location with the point of the face (quads), or of the polygon the triangle
    /// belongs to (triangle fans), whose texture coordinate is (u, v). A coordinate outside
    /// the face is extrapolated and walked into the neighbouring quads. On quad meshes the UV
    /// face and its coordinates are recorded. With a smoother (the limit surface of the
    /// highest level of the mesh's own geometry) the point is refined on that surface until
    /// its smoothed texture coordinate is (u, v), then mapped back to the mesh; with a smoother
    /// of any other level only the UV face and its coordinates are recorded.
    /// Nothing is filled for a null mesh, a face beyond the mesh, a mesh without texture
    /// coordinates, or a triangle mesh whose polygon has no real first triangle.
    void FillUsingUV(kalvex::Mesh *pMesh, unsigned iFace, float fU, float fV, const kalvex::SurfaceSmoother *pSmoother,
                     float fWeight);
    /// Fills the location with the point of the polygon that begins with triangle iFace
    /// nearest the object-space position, found in the plane of the polygon's first triangle.
    /// Nothing is filled unless the mesh is made of triangles and iFace is a real (first)
    /// triangle.
    void FillNSided(kalvex::Mesh *pMesh, unsigned iFace, const kalvex::Vector &cPosition, float fWeight);

    // Members a fill does not set start at zero, so that copies never read undefined values.
    float m_fWeight = 0.0f;                   ///< attached by the layout; the run carries it unchanged
    uint32_t m_aLayoutWords[16] = {};         ///< the layout's own; the image layout: column | row << 16, sample
    int32_t m_iUVFace = -1;                   ///< the quad whose texture coordinates held the point; −1 when unset
    float m_aUVFaceCoordinates[2] = {};       ///< the point's coordinates in that quad's texture coordinates
    uint32_t m_iLocationIndex = 0;            ///< the location's place in the run's queue
    kalvex::Base m_cTangentBase;              ///< the frame at the point, set by the run

private:
    /// Moves a point that lies outside its quad into the neighbour across the side it left
    /// by (weight 1.0); false when it lies inside (the border counts as inside), when that
    /// side has no neighbour, and on meshes that are not made of quads.
    bool RefineFaceIndex();
    /// One secant step of the face coordinates towards the point whose smoothed texture
    /// coordinate is (u, v); the ratio of the new to the old texture-coordinate error, or 0
    /// when no step was taken (the location is then unchanged).
    float RefineFaceCoordinates(const kalvex::SurfaceSmoother *pSmoother, float fU, float fV);
    /// The limit-surface part of `FillUsingUV` on quads, from the UV face coordinates st.
    void FillOnLimitSurface(kalvex::Mesh *pMesh, unsigned iFace, const kalvex::Vector &st, float fU, float fV,
                            const kalvex::SurfaceSmoother *pSmoother, float fWeight);
    /// `Fill`, then up to ten border crossings.
    void FillAndWalk(kalvex::Mesh *pMesh, unsigned iFace, float fU, float fV, float fWeight);
};

} // namespace kalvex
