/*
 * Keeps the latest dabs of a stroke and weighs points by their distance to the tapered capsule
 * between two of them. AddDab shifts the history, with a separate last dab for each mirror side,
 * and Falloff reads the current and previous dabs it leaves behind. SetSphere replaces that
 * history with a single ball, so the same Falloff serves both shapes.
 */
#include "brush/Operations/StrokeRecord.h"

#include "Camera.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Scene.h"

#include <cmath>
#include <cstdlib>

namespace Operations {

namespace detail {

kalvex::Camera *ActiveCamera()
{
    const kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    return pScene ? pScene->ActiveCamera() : nullptr;
}

} // namespace detail

namespace {

/// x, y of the active camera's projection, z = 0; the origin without a camera.
kalvex::Vector ScreenPosition(const kalvex::Vector &cPoint)
{
    const kalvex::Camera *pCamera = detail::ActiveCamera();
    if (!pCamera)
        return kalvex::Vector();
    const kalvex::Vector cProjected = pCamera->Project(cPoint);
    return kalvex::Vector(cProjected.x, cProjected.y, 0.0f);
}

} // namespace

void StrokeRecord::AddDab(int iSide, kalvex::Mesh *pMesh, unsigned iFace, const kalvex::Vector &cPosition,
                          const kalvex::Vector &cAveragedNormal, float fSize, float fStrength, bool bRestart)
{
    Dab cDab;
    cDab.m_pMesh = pMesh;
    cDab.m_iSide = iSide;
    cDab.m_cScreenPosition = ScreenPosition(cPosition);
    if (pMesh && iFace < pMesh->FaceCount())
        cDab.m_cCenterNormal = pMesh->FaceNormal(iFace).Normalize();
    cDab.m_cPosition = cPosition;
    // m_cCurrent still holds the dab before this one, so the direction must be taken before the
    // assignment further down.
    if (m_cCurrent.m_cPosition)
        cDab.m_cForward = (cPosition - m_cCurrent.m_cPosition).Normalize();
    cDab.m_cRight = (cDab.m_cForward & cDab.m_cCenterNormal).Normalize();
    cDab.m_cAveragedNormal = cAveragedNormal;
    cDab.m_fSize = fSize;
    cDab.m_fStrength = fStrength;

    // Sides 1 and -1 share slot 1, and side 0 uses slot 0. cLast refers into that slot, so its old
    // value has to reach m_cPrevious before the new dab overwrites it.
    Dab &cLast = m_aLastDab[std::abs(iSide) & 1];
    m_cPrevious = (cLast.m_cPosition && !bRestart) ? cLast : cDab;
    m_cCurrent = cDab;
    cLast = cDab;
    m_fT = 0.0f;
}

float StrokeRecord::Falloff(const kalvex::Vector &cPoint, bool bScreenSpace)
{
    const kalvex::Vector cP = bScreenSpace ? ScreenPosition(cPoint) : cPoint;
    const kalvex::Vector &cCurrent = bScreenSpace ? m_cCurrent.m_cScreenPosition : m_cCurrent.m_cPosition;
    const kalvex::Vector &cPrevious = bScreenSpace ? m_cPrevious.m_cScreenPosition : m_cPrevious.m_cPosition;

    m_fT = 0.0f;
    float fB = (cP - cCurrent).LengthSquare();
    const float fV = (cP - cPrevious).LengthSquare();
    if (fB > fV || fB == 0.0f)
    {
        m_fT = 1.0f;
        fB = fV;
    }
    // Equal centres have no axis, and its zero length must not become a divisor.
    if (cCurrent != cPrevious)
    {
        // The nearest point of the segment from the previous centre (c = 0) to the current (c = 1).
        const kalvex::Vector cAxis = cCurrent - cPrevious;
        const float c = ((cP - cPrevious) | cAxis) / cAxis.LengthSquare();
        if (c >= 0.0f && c < 1.0f)
        {
            const float fD = (cP - (cPrevious + cAxis * c)).LengthSquare();
            if (fD < fB)
            {
                m_fT = 1.0f - c;
                fB = fD;
            }
        }
    }
    // With the previous dab at x = 0, size 2, and the current one at x = 10, size 4, the point (5,
    // 1.5, 0) gives c = 0.5, distance 1.5 and radius 3, so the result is 0.5.
    const float fRadius = (1.0f - m_fT) * m_cCurrent.m_fSize + m_fT * m_cPrevious.m_fSize;
    return 1.0f - std::sqrt(fB) / fRadius;
}

void StrokeRecord::SetSphere(const kalvex::Vector &cCenter, float fRadius)
{
    m_cCurrent = Dab();
    m_cPrevious = Dab();
    m_aLastDab[0] = Dab();
    m_aLastDab[1] = Dab();
    m_cCurrent.m_cPosition = cCenter;
    m_cPrevious.m_cPosition = cCenter;
    m_cCurrent.m_fSize = fRadius;
    // Both dabs need the radius, because a point exactly at the centre is measured with the
    // previous size.
    m_cPrevious.m_fSize = fRadius;
}

} // namespace Operations
