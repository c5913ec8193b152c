#include "SurfacePoint.h"

#include "Error.h"
#include "Geometry.h"
#include "Mesh.h"
#include "TangentGenerator.h"
#include "Transformation.h"
#include "mesh/XMesh.h"

#include <cassert>
#include <cmath>

namespace kalvex {
namespace {

/// Quads: a + (b − a)·v with a = q0 + (q1 − q0)·u and b = q3 + (q2 − q3)·u, so that (0, 0)
/// is corner 0, (1, 0) corner 1, (1, 1) corner 2 and (0, 1) corner 3.
template <class T>
T SurfaceBilinear(const T &q0, const T &q1, const T &q2, const T &q3, float u, float v)
{
    const T a = q0 + (q1 - q0) * u;
    const T b = q3 + (q2 - q3) * u;
    return a + (b - a) * v;
}

/// Triangles: t0 + (t1 − t0)·u + (t2 − t0)·v.
template <class T>
T SurfaceLinear(const T &t0, const T &t1, const T &t2, float u, float v)
{
    return t0 + (t1 - t0) * u + (t2 - t0) * v;
}

bool IsQuadFace(const Mesh &cMesh)
{
    // Only quads and triangles exist; a mesh of larger polygons keeps them as fans.
    assert(cMesh.SideCount() <= 4);
    return cMesh.Type() == Topology::typeQuad;
}

/// One triangle of the segment test, given as its origin and two edges; only a triangle
/// whose edges give det > 0 can be hit, which is why the back side swaps the edges. Writes
/// the crossing of the triangle's plane into the point, hit or not.
bool SegmentMeetsTriangle(SurfacePoint &cPoint, const Vector &cStart, const Vector &cEnd, const Vector &cDirection,
                          const Vector &p, const Vector &e1, const Vector &e2, bool bBack)
{
    // Without division: a and b are the barycentric coordinates scaled by det. They carry a
    // rounding error that grows with the start's distance from the face (a camera far from a
    // small face: about 1e-4 of det), so a segment through an edge shared by two triangles (a
    // quad's diagonal, say) could miss both; each bound gets a slack of 1/1024 of det.
    const Vector P = cDirection & e2;
    const float fDet = e1 | P;
    const Vector T = cStart - p;
    const float a = T | P;
    const Vector Q = T & e1;
    const float b = cDirection | Q;
    const float fSlack = std::fabs(fDet) * (1.0f / 1024.0f);
    const bool bInside = a >= -fSlack && a <= fDet + fSlack && b >= -fSlack && a + b <= fDet + fSlack;

    // The segment must reach the plane: its end points on opposite sides, or one on it.
    const Vector N = e1 & e2;
    const float k = p | N;
    const float s0 = (cStart | N) - k;
    const float s1 = (cEnd | N) - k;
    const bool bCrosses = s0 * s1 <= 0.0f && !(s0 == 0.0f && s1 == 0.0f);
    const float fSum = std::fabs(s0) + std::fabs(s1);
    const float f = fSum > 0.0f ? std::fabs(s0) / fSum : 0.0f;

    cPoint.m_fSegmentFraction = f;
    cPoint.m_cLocalPosition = cStart + (cEnd - cStart) * f;
    cPoint.m_cLocalNormal = N.Normalized();
    cPoint.m_bBackFace = bBack;
    return bInside && bCrosses;
}

/// The face misses when all three corners lie beyond one side of the segment's box. A corner
/// level with the box's side still counts: an axis-aligned segment through an edge hits.
bool TriangleOutsideSegmentBox(const Vector &c0, const Vector &c1, const Vector &c2, const Vector &cStart,
                               const Vector &cEnd)
{
    for (int i = 0; i < 3; ++i)
    {
        const float fLow = std::fmin(cStart[i], cEnd[i]);
        const float fHigh = std::fmax(cStart[i], cEnd[i]);
        if ((c0[i] < fLow && c1[i] < fLow && c2[i] < fLow) || (c0[i] > fHigh && c1[i] > fHigh && c2[i] > fHigh))
            return true;
    }
    return false;
}

/// The face coordinates (u, v) of a point of the face with the given corners (c0 to c3 of a
/// quad, c0 to c2 of a triangle), in the sense of SurfaceBilinear and SurfaceLinear.
Vector FaceCoordinatesOf(const Vector &cPosition, const Vector *pCorners, bool bQuad)
{
    Vector cCoordinates;
    if (bQuad)
    {
        // RelocateQuad takes the corners as (0, 0), (1, 0), (0, 1), (1, 1): c0, c1, c3, c2.
        cCoordinates = cPosition;
        cCoordinates.RelocateQuad(pCorners[0], pCorners[1], pCorners[3], pCorners[2]);
    }
    else
    {
        cCoordinates = cPosition - pCorners[0];
        cCoordinates.Relocate2D(pCorners[1] - pCorners[0], pCorners[2] - pCorners[0]);
    }
    return cCoordinates;
}

} // namespace

SurfacePoint::SurfacePoint(kalvex::Mesh *pMesh, unsigned iVertex, unsigned iFace)
    : m_pMesh(pMesh), m_iFace(iFace), m_cLocalPosition(pMesh->VertexPosition(iVertex)),
      m_cLocalNormal(pMesh->VertexNormal(iVertex))
{
}

void SurfacePoint::Fill(kalvex::Mesh *pMesh, unsigned iFace, float fU, float fV)
{
    m_pMesh = pMesh;
    if (!pMesh)
        return;
    // A face the mesh does not have leaves the point empty instead of reading past its faces.
    if (iFace >= pMesh->FaceCount())
    {
        m_pMesh = nullptr;
        return;
    }
    m_iFace = iFace;
    m_fSegmentFraction = 0.0f;
    m_cFaceCoordinates = Vector(fU, fV, 0.5f);
    if (IsQuadFace(*pMesh))
    {
        m_cLocalPosition = SurfaceBilinear(pMesh->QuadVertexPosition(iFace, 0), pMesh->QuadVertexPosition(iFace, 1),
                                           pMesh->QuadVertexPosition(iFace, 2), pMesh->QuadVertexPosition(iFace, 3), fU, fV);
        m_cLocalNormal = SurfaceBilinear(pMesh->QuadVertexNormal(iFace, 0), pMesh->QuadVertexNormal(iFace, 1),
                                         pMesh->QuadVertexNormal(iFace, 2), pMesh->QuadVertexNormal(iFace, 3), fU, fV);
    }
    else
    {
        m_cLocalPosition = SurfaceLinear(pMesh->TriangleVertexPosition(iFace, 0), pMesh->TriangleVertexPosition(iFace, 1),
                                         pMesh->TriangleVertexPosition(iFace, 2), fU, fV);
        m_cLocalNormal = SurfaceLinear(pMesh->TriangleVertexNormal(iFace, 0), pMesh->TriangleVertexNormal(iFace, 1),
                                       pMesh->TriangleVertexNormal(iFace, 2), fU, fV);
    }
    m_cLocalNormal.Normalize();
}

void SurfacePoint::Fill(kalvex::Mesh *pMesh, unsigned iFace, const Vector &cPosition, bool bInterpolate)
{
    if (!pMesh || iFace >= pMesh->FaceCount())
    {
        Fill(pMesh, iFace, 0.0f, 0.0f);
        return;
    }
    const bool bQuad = IsQuadFace(*pMesh);
    const unsigned iCorners = bQuad ? 4u : 3u;
    Vector aCorners[4];
    for (unsigned k = 0; k < iCorners; ++k)
        aCorners[k] = bQuad ? pMesh->QuadVertexPosition(iFace, k) : pMesh->TriangleVertexPosition(iFace, k);
    const Vector cCoordinates = FaceCoordinatesOf(cPosition, aCorners, bQuad);
    Fill(pMesh, iFace, cCoordinates.x, cCoordinates.y);
    if (!bInterpolate)
        m_cLocalPosition = cPosition;
}

bool SurfacePoint::Fill(kalvex::Mesh *pMesh, unsigned iFace, const Vector &cStart, const Vector &cEnd, bool bBothSides,
                        bool bExactPosition)
{
    // A zero-length segment has no direction; normalising it would invent one.
    if (cStart == cEnd)
        return false;
    auto *pConcrete = dynamic_cast<XMesh *>(pMesh);
    if (!pConcrete || iFace >= pConcrete->FaceCount())
        return false;
    const Vector cDirection = (cEnd - cStart).Normalized();
    try
    {
        bool bHit = false;
        const bool bQuad = IsQuadFace(*pConcrete);
        // The face as it was before the edit under way: a stroke keeps picking the surface it
        // started on, however far its dabs have moved the vertices since.
        Vector aCorners[4];
        for (unsigned k = 0; k < (bQuad ? 4u : 3u); ++k)
            aCorners[k] = pConcrete->VertexOriginalPosition(bQuad ? pConcrete->QuadIndex(iFace, k)
                                                                  : pConcrete->TriangleIndex(iFace, k));
        const Vector &c0 = aCorners[0], &c1 = aCorners[1], &c2 = aCorners[2], &c3 = aCorners[3];
        if (bQuad)
        {
            m_pMesh = pMesh;
            m_iFace = iFace;
            bHit = SegmentMeetsTriangle(*this, cStart, cEnd, cDirection, c0, c1 - c0, c3 - c0, false) ||
                   SegmentMeetsTriangle(*this, cStart, cEnd, cDirection, c2, c3 - c2, c1 - c2, false) ||
                   (bBothSides && (SegmentMeetsTriangle(*this, cStart, cEnd, cDirection, c0, c3 - c0, c1 - c0, true) ||
                                   SegmentMeetsTriangle(*this, cStart, cEnd, cDirection, c2, c1 - c2, c3 - c2, true)));
        }
        else
        {
            if (TriangleOutsideSegmentBox(c0, c1, c2, cStart, cEnd))
                return false;
            m_pMesh = pMesh;
            m_iFace = iFace;
            bHit = SegmentMeetsTriangle(*this, cStart, cEnd, cDirection, c0, c1 - c0, c2 - c0, false) ||
                   (bBothSides && SegmentMeetsTriangle(*this, cStart, cEnd, cDirection, c0, c2 - c0, c1 - c0, true));
        }
        if (!bHit)
            return false;
        // The face coordinates follow from the hit on the corners it was found on: against the
        // moved corners of a face the dabs of a stroke have carried off, the point would lie
        // far outside the face, and the normal interpolated there would point anywhere. The
        // normal becomes the interpolated one.
        const Vector cHit = m_cLocalPosition;
        const Vector cCoordinates = FaceCoordinatesOf(cHit, aCorners, bQuad);
        Fill(pMesh, iFace, cCoordinates.x, cCoordinates.y);
        if (bExactPosition)
            m_cLocalPosition = cHit;
        return true;
    }
    catch (Error *pError)
    {
        // A mesh that cannot answer counts as a miss; the caller goes on with other faces.
        pError->Discard();
        return false;
    }
}

Vector SurfacePoint::WorldPosition() const
{
    const kalvex::Geometry *pGeometry = m_pMesh ? m_pMesh->Geometry() : nullptr;
    const Transformation *pTransformation = pGeometry ? pGeometry->Transformation() : nullptr;
    return pTransformation ? pTransformation->TransformToWorld(m_cLocalPosition, 1.0f) : m_cLocalPosition;
}

Vector SurfacePoint::WorldNormal() const
{
    const kalvex::Geometry *pGeometry = m_pMesh ? m_pMesh->Geometry() : nullptr;
    const Transformation *pTransformation = pGeometry ? pGeometry->Transformation() : nullptr;
    return pTransformation ? pTransformation->TransformToWorld(m_cLocalNormal, 0.0f).Normalized() : m_cLocalNormal;
}

TC SurfacePoint::TextureCoordinate() const
{
    if (!m_pMesh || m_iFace >= m_pMesh->FaceCount() || !m_pMesh->HasTC())
        return TC();
    const float u = m_cFaceCoordinates.x, v = m_cFaceCoordinates.y;
    // Every face type but triangles is read as quads here.
    if (m_pMesh->Type() != Topology::typeTriangle)
        return SurfaceBilinear(m_pMesh->QuadVertexTC(m_iFace, 0), m_pMesh->QuadVertexTC(m_iFace, 1),
                               m_pMesh->QuadVertexTC(m_iFace, 2), m_pMesh->QuadVertexTC(m_iFace, 3), u, v);
    return SurfaceLinear(m_pMesh->TriangleVertexTC(m_iFace, 0), m_pMesh->TriangleVertexTC(m_iFace, 1),
                         m_pMesh->TriangleVertexTC(m_iFace, 2), u, v);
}

Base SurfacePoint::TangentBase() const
{
    if (!m_pMesh || m_iFace >= m_pMesh->FaceCount())
        return Base();
    TangentGenerator *pGenerator = m_pTangentGenerator;
    if (!pGenerator)
        pGenerator = dynamic_cast<TangentGenerator *>(m_pMesh->ChildByClass(TangentGenerator::StaticClass(), true));
    if (!pGenerator)
        return Base();
    const float u = m_cFaceCoordinates.x, v = m_cFaceCoordinates.y;
    if (IsQuadFace(*m_pMesh))
        return SurfaceBilinear(pGenerator->LocalBase(m_iFace, 0), pGenerator->LocalBase(m_iFace, 1),
                               pGenerator->LocalBase(m_iFace, 2), pGenerator->LocalBase(m_iFace, 3), u, v);
    return SurfaceLinear(pGenerator->LocalBase(m_iFace, 0), pGenerator->LocalBase(m_iFace, 1),
                         pGenerator->LocalBase(m_iFace, 2), u, v);
}

} // namespace kalvex
