// The faces a dab touches: the radius values of a dab and the face test that the mesh's face
// enumeration asks for every face it reaches from the face under the brush.
#include "Pigmentstroke.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Material.h"
#include "Preferences.h"
#include "SubdivisionLevel.h"
#include "Transformation.h"

namespace kalvex {

namespace {

/// A stored normal component (value ÷ 32767).
constexpr float s_fNormalScale = 3.0518509e-05f;

const Transformation *TransformationOf(const Mesh *pMesh)
{
    const Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr;
    return pGeometry ? pGeometry->Transformation() : nullptr;
}

} // namespace

float Pigmentstroke::SetDabRadius(float r)
{
    m_fRadius = r;
    m_fRadiusSquared = r * r;
    m_fInverseRadius = 1.0f / r;
    const Transformation *pTransformation = TransformationOf(m_pMesh.Value());
    m_cLocalToWorld = pTransformation ? pTransformation->LocalToWorldMatrix() : Matrix().SetIdentity();
    m_fLocalRadius = pTransformation ? pTransformation->TransformToLocal(Vector(r, 0.0f, 0.0f), 0.0f).Length() : r;
    const Preferences *pPreferences = Kernel()->Preferences();
    m_fBrushOffset = pPreferences ? pPreferences->paintbrushoffset.Value() : 0.0f;
    return m_fLocalRadius;
}

bool Pigmentstroke::Tester(Mesh *pMesh, unsigned iFace)
{
    const SubdivisionLevel *pCursor = m_pMesh.Value();
    if (!pCursor || !pMesh)
        return false;
    const unsigned iCursorFace = m_iDivisor * iFace;
    if (m_bFlooding)
        return pCursor->IsFaceVisible(iCursorFace);
    if (!pCursor->IsFaceVisible(iCursorFace))
        return false;

    float fBest = iFace == m_iStartFace ? 1.0f : -1.0f;
    const bool bQuads = pCursor->Type() != Topology::typeTriangle;
    const unsigned iCorners = bQuads ? 4u : 3u;
    const bool bDryBrush = m_eToolKind == tkDryBrush;
    for (unsigned k = 0; k < iCorners; ++k)
    {
        // Quad levels share their vertex indices with the finer levels above them.
        const unsigned iVertex = bQuads ? pMesh->QuadIndex(iFace, k) : pCursor->TriangleIndex(iFace, k);
        const Vector p = m_cLocalToWorld.Transform(pCursor->VertexPosition(iVertex), 1.0f);
        const float w = 1.0f - (m_vWorldCenter - p).Length() * m_fInverseRadius;
        if (w > fBest)
            fBest = w;
        if (bDryBrush && w > 0.0f)
        {
            const int16_t *pNormal = pCursor->VertexNormalArray(iVertex);
            m_vNormalSum += Vector(float(pNormal[0]) * s_fNormalScale, float(pNormal[1]) * s_fNormalScale,
                                   float(pNormal[2]) * s_fNormalScale) *
                            w;
            m_vPositionSum += p * w;
            m_fWeightSum += w;
        }
    }

    if (fBest > 0.0f)
    {
        const bool bCurrentQuads = pMesh->Type() != Topology::typeTriangle;
        const unsigned iSides = bCurrentQuads ? 4u : 3u;
        const TC &t0 = bCurrentQuads ? pMesh->QuadVertexTC(iFace, 0) : pMesh->TriangleVertexTC(iFace, 0);
        const TC &t1 = bCurrentQuads ? pMesh->QuadVertexTC(iFace, 1) : pMesh->TriangleVertexTC(iFace, 1);
        AxisAlignedBoundingBox cBox;
        cBox.Extend(Vector(t0.u, t0.v, 0.0f));
        cBox.Extend(Vector(t1.u, t1.v, 1.0f));
        // Every neighbour of a touched face is painted too, so that no seam of unpainted
        // texels stays between faces under the brush.
        for (unsigned k = 0; k < iSides; ++k)
        {
            const unsigned iAdjacent = bCurrentQuads ? pMesh->QuadAdjacency(iFace, k) : pMesh->TriangleAdjacency(iFace, k);
            if (!(iAdjacent & Topology::s_iNoNeighbour))
                Operator(pMesh, iAdjacent / iSides);
        }
        if (!m_bNotLoadedShown)
            if (Material *pMaterial = pMesh->Material(); pMaterial && !pMaterial->IsTextureTileLive(cBox))
            {
                Kernel()->HUDMessageShow(m_sNotLoadedMessage, Kernel::hmMessage);
                m_bNotLoadedShown = true;
            }
    }
    return fBest > -m_fBrushOffset;
}

} // namespace kalvex
