// The three refinements that turn a decoded face or vertex into a surface point on the ray.
#include "Gpuhit.h"

#include "Camera.h"
#include "Geometry.h"
#include "Line.h"
#include "Mesh.h"
#include "SurfacePoint.h"
#include "Transformation.h"

#include <algorithm>
#include <cmath>

namespace kalvex {

namespace {

/// Face-to-face moves of the walk on a posed mesh.
constexpr int s_iMaxMoves = 10;

const Transformation *TransformationOf(const Mesh &cMesh)
{
    const kalvex::Geometry *pGeometry = cMesh.Geometry();
    return pGeometry ? pGeometry->Transformation() : nullptr;
}

Vector ToLocal(const Transformation *pTransformation, const Vector &cWorld)
{
    return pTransformation ? pTransformation->TransformToLocal(cWorld, 1.0f) : cWorld;
}

Vector ToWorld(const Transformation *pTransformation, const Vector &cLocal)
{
    return pTransformation ? pTransformation->TransformToWorld(cLocal, 1.0f) : cLocal;
}

/// The neighbour of the face across a side, or none.
uint32_t Neighbour(const Mesh &cMesh, unsigned iFace, unsigned iSide)
{
    const uint32_t iFaces = cMesh.FaceCount();
    const uint32_t iNeighbour = cMesh.Type() == Topology::typeQuad ? cMesh.QuadAdjacency(iFace, iSide) / 4u
                                                                   : cMesh.TriangleAdjacency(iFace, iSide) / 3u;
    return iNeighbour < iFaces ? iNeighbour : Gpuhit::s_iNoIndex;
}

} // namespace

Vector Gpuhit::FaceCenter(unsigned iFace) const
{
    const Mesh &cMesh = *m_pMesh;
    if (cMesh.Type() == Topology::typeQuad)
        return (cMesh.QuadVertexPosition(iFace, 0) + cMesh.QuadVertexPosition(iFace, 1) + cMesh.QuadVertexPosition(iFace, 2) +
                cMesh.QuadVertexPosition(iFace, 3)) *
               0.25f;
    return (cMesh.TriangleVertexPosition(iFace, 0) + cMesh.TriangleVertexPosition(iFace, 1) +
            cMesh.TriangleVertexPosition(iFace, 2)) /
           3.0f;
}

void Gpuhit::ComputeRay(const Camera *pCamera, float fX, float fY)
{
    const Transformation *pTransformation = TransformationOf(*m_pMesh);
    m_vNear = ToLocal(pTransformation, pCamera->UnProject(Vector(fX, fY, 0.0f)));
    m_vFar = ToLocal(pTransformation, pCamera->UnProject(Vector(fX, fY, 1.0f)));
}

bool Gpuhit::RefineFace(uint32_t iFace)
{
    if (!m_pSurfacePoint->Fill(m_pMesh, iFace, m_vNear, m_vFar, false, true))
        FillNearestOnFace(iFace);
    return m_pSurfacePoint->Mesh() != nullptr;
}

void Gpuhit::FillNearestOnFace(uint32_t iFace)
{
    // A pixel at the edge of a face may show it although the ray through the pixel's centre
    // passes just beside it: take where the ray meets the face's plane, clamped into the face.
    // The face is taken where the segment test saw it, before the edit under way: during a
    // stroke the dabs have moved its vertices, and a point on the moved face would set the
    // dab off the surface every other hit of the stroke lies on.
    const Mesh &cMesh = *m_pMesh;
    const bool bQuad = cMesh.Type() == Topology::typeQuad;
    Vector c[4];
    for (unsigned k = 0; k < (bQuad ? 4u : 3u); ++k)
        c[k] = cMesh.VertexOriginalPosition(bQuad ? cMesh.QuadIndex(iFace, k) : cMesh.TriangleIndex(iFace, k));
    const Vector cCenter = bQuad ? (c[0] + c[1] + c[2] + c[3]) * 0.25f : (c[0] + c[1] + c[2]) / 3.0f;
    const Vector cNormal = bQuad ? (c[2] - c[0]) & (c[3] - c[1]) : (c[1] - c[0]) & (c[2] - c[0]);
    const Vector cRay = m_vFar - m_vNear;
    const float fDivisor = cNormal | cRay;
    Vector cOnPlane = cCenter;
    if (std::fabs(fDivisor) > 1e-6f * cNormal.Length() * cRay.Length())
        cOnPlane = m_vNear + cRay * (((cNormal | cCenter) - (cNormal | m_vNear)) / fDivisor);

    // RelocateQuad takes the corners as (0, 0), (1, 0), (0, 1), (1, 1): c0, c1, c3, c2.
    Vector cCoordinates = bQuad ? cOnPlane : cOnPlane - c[0];
    if (bQuad)
        cCoordinates.RelocateQuad(c[0], c[1], c[3], c[2]);
    else
        cCoordinates.Relocate2D(c[1] - c[0], c[2] - c[0]);
    float u = cCoordinates.x, v = cCoordinates.y;
    if (!std::isfinite(u) || !std::isfinite(v))
        u = v = bQuad ? 0.5f : 1.0f / 3.0f;
    if (bQuad)
    {
        u = std::clamp(u, 0.0f, 1.0f);
        v = std::clamp(v, 0.0f, 1.0f);
    }
    else
    {
        u = std::max(u, 0.0f);
        v = std::max(v, 0.0f);
        if (u + v > 1.0f)
        {
            const float fSum = u + v;
            u /= fSum;
            v /= fSum;
        }
    }
    SurfacePoint &cPoint = *m_pSurfacePoint;
    cPoint.Fill(m_pMesh, iFace, u, v);
    // The point on the face as the segment test saw it, by the fill's own interpolation.
    const Vector a = c[0] + (c[1] - c[0]) * u;
    const Vector b = c[3] + (c[2] - c[3]) * u;
    cPoint.m_cLocalPosition = bQuad ? a + (b - a) * v : c[0] + (c[1] - c[0]) * u + (c[2] - c[0]) * v;
    cPoint.m_bBackFace = fDivisor > 0.0f;
}

bool Gpuhit::RefinePosedVertex(const Camera *pCamera, float fX, float fY, uint32_t iVertex, uint32_t iFace)
{
    // The mesh is drawn posed, so the vertex's own position is not where the pixel shows it:
    // keep its depth, take the pixel's position at that depth, and walk to the face nearest to it.
    SurfacePoint &cPoint = *m_pSurfacePoint;
    const Mesh &cMesh = *m_pMesh;
    const Transformation *pTransformation = TransformationOf(cMesh);
    cPoint.m_pMesh = m_pMesh;
    const Vector cProjected = pCamera->Project(ToWorld(pTransformation, cMesh.VertexPosition(iVertex)));
    cPoint.m_cLocalPosition = ToLocal(pTransformation, pCamera->UnProject(Vector(fX, fY, cProjected.z)));
    cPoint.m_cLocalNormal = cMesh.VertexNormal(iVertex);
    cPoint.m_bBackFace = false;
    cPoint.m_cFaceCoordinates = Vector(0.0f, 0.0f, 0.0f);
    cPoint.m_fSegmentFraction = 0.5f;

    float d = (cPoint.m_cLocalPosition - FaceCenter(iFace)).Length();
    for (int iMove = 0; iMove < s_iMaxMoves; ++iMove)
    {
        uint32_t iBest = s_iNoIndex;
        float fBest = 0.0f;
        for (unsigned s = 0; s < cMesh.SideCount(); ++s)
        {
            const uint32_t iNeighbour = Neighbour(cMesh, iFace, s);
            if (iNeighbour == s_iNoIndex)
                continue;
            const float fDistance = (cPoint.m_cLocalPosition - FaceCenter(iNeighbour)).Length();
            if (iBest == s_iNoIndex || fDistance < fBest)
            {
                iBest = iNeighbour;
                fBest = fDistance;
            }
        }
        if (iBest == s_iNoIndex || !(fBest < d))
            break;
        iFace = iBest;
        d = fBest;
    }
    cPoint.m_iFace = iFace;
    return true;
}

bool Gpuhit::RefineVertex(uint32_t iVertex, uint32_t iFace)
{
    m_bFound = false;
    m_iBestFace = s_iNoIndex;
    m_fBestDistance = 0.0f;
    m_pMesh->EnumerateAdjacentVertices(this, iVertex, iFace);
    if (m_bFound)
        return true;
    if (m_iBestFace == s_iNoIndex)
        return false;

    // No face around the vertex meets the ray: take where the ray crosses the plane through
    // the vertex perpendicular to its normal.
    SurfacePoint &cPoint = *m_pSurfacePoint;
    cPoint.m_bBackFace = false;
    const Vector cVertex = m_pMesh->VertexOriginalPosition(iVertex);
    const Vector cNormal = m_pMesh->VertexNormal(iVertex);
    if (cNormal == Vector(0.0f, 0.0f, 0.0f))
        return false;
    const Vector cRay = m_vFar - m_vNear;
    const float fDivisor = (cNormal | m_vFar) - (cNormal | m_vNear);
    // A ray parallel to the plane never crosses it.
    if (!(std::fabs(fDivisor) > 1e-6f * cNormal.Length() * cRay.Length()))
        return false;
    const float t = ((cNormal | cVertex) - (cNormal | m_vNear)) / fDivisor;
    cPoint.m_fSegmentFraction = t;
    cPoint.m_cLocalNormal = cNormal;
    cPoint.m_cLocalPosition = m_vNear + cRay * t;
    cPoint.m_iFace = m_iBestFace;
    cPoint.m_pMesh = m_pMesh;
    cPoint.m_cFaceCoordinates = Vector(0.0f, 0.0f, 0.0f);
    return true;
}

void Gpuhit::ProcessAdjacentVertex(unsigned, unsigned iFace)
{
    if (m_bFound || iFace >= m_pMesh->FaceCount())
        return;
    if (m_pSurfacePoint->Fill(m_pMesh, iFace, m_vNear, m_vFar, false, true))
    {
        m_bFound = true;
        return;
    }
    const Mesh &cMesh = *m_pMesh;
    Vector cCenter;
    if (cMesh.Type() == Topology::typeQuad)
        cCenter = (cMesh.VertexOriginalPosition(cMesh.QuadIndex(iFace, 0)) + cMesh.VertexOriginalPosition(cMesh.QuadIndex(iFace, 1)) +
                   cMesh.VertexOriginalPosition(cMesh.QuadIndex(iFace, 2)) + cMesh.VertexOriginalPosition(cMesh.QuadIndex(iFace, 3))) *
                  0.25f;
    else
        cCenter = (cMesh.VertexOriginalPosition(cMesh.TriangleIndex(iFace, 0)) +
                   cMesh.VertexOriginalPosition(cMesh.TriangleIndex(iFace, 1)) +
                   cMesh.VertexOriginalPosition(cMesh.TriangleIndex(iFace, 2))) /
                  3.0f;
    const float fDistance = Line(m_vNear, m_vFar).RangeFrom(cCenter);
    if (m_iBestFace == s_iNoIndex || fDistance < m_fBestDistance)
    {
        m_iBestFace = iFace;
        m_fBestDistance = fDistance;
    }
}

} // namespace kalvex
