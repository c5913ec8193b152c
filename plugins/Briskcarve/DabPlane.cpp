// The dab's direction and working plane: a unit normal, a point and the plane distance per
// mirror side, from the brush's direction setting.
#include "Briskcarve.h"
#include "CameraInMesh.h"
#include "DabMath.h"
#include "DabStep.h"
#include "Grid.h"
#include "SculptingPreferences.h"

#include "Camera.h"
#include "Geometry.h"
#include "Kernel.h"
#include "MeshChange.h"
#include "MirrorConfiguration.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"
#include "Transformation.h"

#include <algorithm>
#include <cmath>

namespace kalvex {

namespace {

constexpr float s_fHalfRoot2 = 0.70710677f;
/// The direction values the brush knows; a larger one leaves the plane as it is.
constexpr int s_iLastDirection = 12;
/// Below this distance, relative to the size of the positions, two points count as one.
constexpr float s_fLeastMove = 1e-5f;
/// Direction values above the framework's own eight.
constexpr int s_iScreen = 9, s_iXY = 10, s_iXZ = 11, s_iYZ = 12;

} // namespace

bool Briskcarve::ComputeDabPlane(const SurfacePoint &cHit)
{
    const int s = m_iMirrorSide;
    // 1. A plane tool that does not update keeps its first plane (unless it passes the origin).
    if (m_bPlane && m_fPlaneDistance[s] != 0.0f && !m_bUpdatePlane.Value())
        return true;
    // 2.
    m_bOwnNormal = false;
    // 3.
    int D = m_bFlooding ? int(dCenterNormal) : int(Direction());
    if (m_bBulge || m_bFlooding)
        D = dVertexNormal;
    if (m_bSmear)
        D = dForward;

    // 4. The side's plane.
    const Vector P = cHit.LocalPosition();
    const Vector cHitNormal = cHit.LocalNormal();
    const Vector cZero(0.0f, 0.0f, 0.0f);
    bool bPlain = true;
    Vector n;
    switch (D)
    {
    case dCenterNormal:
        n = cHitNormal;
        break;
    case dAveragedNormal:
        ComputeAveragedPlane(cHit);
        bPlain = false;
        break;
    case dVertexNormal:
        m_bOwnNormal = true;
        bPlain = false;
        break;
    case dForward:
    case dRight:
    {
        const Vector cPrevious = PreviousPatchPosition();
        if (cPrevious == cZero)
            return false;
        Transformation *pTransformation = detail::GeometryTransformation(m_pLevel);
        const Vector cPreviousLocal = pTransformation ? pTransformation->TransformToLocal(cPrevious, 1.0f) : cPrevious;
        const Vector cMove = P - cPreviousLocal;
        // No movement (or movement along the normal, for Right) gives no direction: the dab
        // is skipped as the first dab of a stroke is. "No movement" allows for the rounding
        // of the round trip through world space.
        const Vector cDirection = D == dForward ? cMove : cMove & cHitNormal;
        if (!(cDirection.Length() > s_fLeastMove * std::max({1.0f, P.Length(), cPreviousLocal.Length()})))
            return false;
        n = detail::NormalizedOr(cDirection, cZero);
        if (n == cZero)
            return false;
        break;
    }
    case dX:
        n = Vector(1.0f, 0.0f, 0.0f);
        break;
    case dY:
        n = Vector(0.0f, 1.0f, 0.0f);
        break;
    case dZ:
        n = Vector(0.0f, 0.0f, 1.0f);
        break;
    case dCamera:
    case s_iScreen:
    {
        // The camera at the hit point (or none) gives no direction: the hit normal stands in.
        Vector cCamera;
        n = cHitNormal;
        if (detail::CameraInMesh(m_pLevel, cCamera) &&
            (cCamera - P).Length() > s_fLeastMove * std::max({1.0f, P.Length(), cCamera.Length()}))
            n = detail::NormalizedOr(cCamera - P, cHitNormal);
        break;
    }
    case s_iXY:
        n = Vector(s_fHalfRoot2, s_fHalfRoot2, 0.0f);
        break;
    case s_iXZ:
        n = Vector(s_fHalfRoot2, 0.0f, s_fHalfRoot2);
        break;
    case s_iYZ:
        n = Vector(0.0f, s_fHalfRoot2, s_fHalfRoot2);
        break;
    default:
        bPlain = false;
        break;
    }
    if (bPlain)
    {
        m_vPlaneNormal[s] = n;
        m_vPlanePoint[s] = P;
        m_fPlaneDistance[s] = P | n;
    }

    // 5. A mirrored dab with a fixed axis takes the mirror image of the side-0 plane.
    if (s == 1 && D >= dX && D <= s_iLastDirection)
    {
        const MirrorConfiguration &cMirror = MirrorConfig();
        m_vPlanePoint[1] = cMirror.Transform(m_vPlanePoint[0], 1.0f, &cHit);
        m_vPlaneNormal[1] = detail::NormalizedOr(cMirror.Transform(m_vPlaneNormal[0], 0.0f, &cHit), cHitNormal);
        m_fPlaneDistance[1] = P | m_vPlaneNormal[1];
    }
    if (s == 1 && D == dRight)
    {
        m_vPlaneNormal[1] = m_vPlaneNormal[1] * -1.0f;
        m_fPlaneDistance[1] = P | m_vPlaneNormal[1];
    }

    // 6.
    if (!m_bOwnNormal)
        SetDirectionVector(m_vPlaneNormal[s]);
    return true;
}

void Briskcarve::ComputeAveragedPlane(const SurfacePoint &cHit)
{
    const int s = m_iMirrorSide;
    const unsigned H = cHit.FaceIndex();
    const Vector cHitPoint = cHit.LocalPosition();
    const Vector cHitNormal = cHit.LocalNormal();
    const bool bQuadPatches = m_pPatchLevel && m_pPatchLevel->Type() == Topology::typeQuad;
    const unsigned iPatch = H / unsigned(m_iPatchFaceCount);
    Vector cNormal = cHitNormal;
    Vector cPoint = cHitPoint;

    if (m_bGridPlane && bQuadPatches)
    {
        // A. Sampling along the patch grid: four walks leave the hit face in four directions.
        const int k = m_iGridLevel;
        const int n = 1 << k;
        const unsigned o = SubdivisionLevel::InvertedQuadIndexTable(unsigned(k))[H % unsigned(m_iPatchFaceCount)];
        const int c0 = int(o % unsigned(n));
        const int r0 = int(o / unsigned(n));
        const float L = (m_pPatchLevel->QuadVertexPosition(iPatch, 0) - m_pPatchLevel->QuadVertexPosition(iPatch, 2)).Length();
        // Held to [1, 2^k] in floating point before it becomes an integer (L may be 0).
        const float fSteps = std::trunc(float(n) * m_fRadius / L);
        const int A = fSteps >= float(n) ? n : (fSteps >= 1.0f ? int(fSteps) : 1);
        MeshChange *pChange = CurrentChange();
        Vector cNormalSum(0.0f, 0.0f, 0.0f), cPositionSum(0.0f, 0.0f, 0.0f);
        float fWeightSum = 0.0f;
        int iCount = 0;
        for (int j = 0; j < 4; ++j)
        {
            GridFace cWalk(m_pLevel, iPatch, unsigned(m_iPatchLevel), c0, r0, j);
            for (int iStep = 0; iStep < A; ++iStep)
            {
                const unsigned X = cWalk.Face();
                const unsigned v = cWalk.Vertex(0);
                const MeshChange::VertexChange &e = pChange->Add(v, X, m_bActiveLayer);
                const float w = 1.0f - (e.Position() - m_vCenter).Length() * m_fInverseRadius;
                if (w < 0.0f)
                    break;
                cNormalSum += e.Normal() * w;
                cPositionSum += e.Position() * w;
                fWeightSum += w;
                ++iCount;
                cWalk.Step(0);
            }
        }
        // Nothing sampled (a brush smaller than the hit face), or only weights of 0: the
        // hit point's own plane.
        if (iCount > 0)
            cNormal = detail::NormalizedOr(cNormalSum, cHitNormal);
        if (iCount > 0 && fWeightSum > 0.0f)
            cPoint = cPositionSum * (1.0f / fWeightSum);
    }
    else
    {
        // B. Gathering every vertex under the brush.
        m_vPlaneNormalSum = Vector(0.0f, 0.0f, 0.0f);
        m_vPlanePositionSum = Vector(0.0f, 0.0f, 0.0f);
        m_fPlaneWeightSum = 0.0f;
        m_bGatherVertexWeights = SculptingPreferences::UseVertexWeightsForFlatten();
        m_bGatherOriginalData = SculptingPreferences::UseOriginalDataForFlatten();
        m_bPlaneGather = true;
        try
        {
            if (bQuadPatches)
            {
                PreparePlaneGather(iPatch);
                m_pPatchLevel->EnumerateFaces(iPatch, this, false);
            }
            else
                m_pLevel->EnumerateVertices(H, this);
        }
        catch (...)
        {
            // The testers must not stay in gathering mode, nor the marks stay set.
            m_pLevel->ClearVertexMarks();
            m_bPlaneGather = false;
            throw;
        }
        m_pLevel->ClearVertexMarks();
        m_bPlaneGather = false;
        cNormal = detail::NormalizedOr(m_vPlaneNormalSum, cHitNormal);
        cPoint = m_fPlaneWeightSum > 0.0001f ? m_vPlanePositionSum * (1.0f / m_fPlaneWeightSum) : m_vPlanePoint[s];
    }

    // C. Blending over the stroke: the running mean of the planes for a global plane tool.
    if (!(m_bPlane && m_bGlobalPlane.Value()))
        m_iPlaneDabCount = 0;
    const float c = float(std::max(m_iPlaneDabCount, 0));
    const Vector cBlended = (m_vPlaneNormal[s] * c + cNormal) * (1.0f / (c + 1.0f));
    // Normals that cancel keep the side's previous normal, or the fresh one before any.
    const Vector cFallback = m_vPlaneNormal[s] == Vector(0.0f, 0.0f, 0.0f) ? cNormal : m_vPlaneNormal[s];
    m_vPlaneNormal[s] = detail::NormalizedOr(cBlended, cFallback);
    m_vPlanePoint[s] = (m_vPlanePoint[s] * c + cPoint) * (1.0f / (c + 1.0f));
    m_fPlaneDistance[s] = m_vPlaneNormal[s] | m_vPlanePoint[s];
}

bool Briskcarve::AccumulatePlaneVertex(unsigned iVertex)
{
    if (m_pLevel->IsVertexMarked(iVertex))
        return false;
    m_pLevel->MarkVertex(iVertex);
    PlaneShare cShare;
    if (!PlaneShareOf(iVertex, CurrentChange(), cShare))
        return false;
    AddPlaneShare(cShare);
    return true;
}

} // namespace kalvex
