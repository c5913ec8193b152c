// The stamp placement of one hit of a stroke step: the tangent frame at the hit, the tool's
// stamp configuration (orientation to the stroke, flips, rotation, jitter of rotation, flips,
// size, position and strength), the mirror planes, and stamps sized by dragging from the
// stroke's start point. It can change the dab size for the rest of the step, move the dab
// away from the hit by picking the surface again, and skip the hit.
#include "interaction/StampPlacement.h"

#include "BrushOperation.h"
#include "Matrix.h"
#include "StampConfiguration.h"
#include "brush/Operations/BrushOperation.h"
#include "brush/Operations/StrokeRecord.h"
#include "brush/Stamp.h"
#include "mesh/XMesh.h"
#include "interaction/StrokeEnvironment.h"

#include <QtCore/QRect>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace GUI {

int DrawStampRandom()
{
    return int(unsigned(std::rand()) / ((unsigned(RAND_MAX) + 1u) / 32768u));
}

float JitterFactor(float fDraw, float fAmount)
{
    return std::pow(2.0f, (fDraw / s_fDrawRange * 2.0f - 1.0f) * fAmount);
}

void FrameFromDirection(const kalvex::Vector &d, const kalvex::Vector &n, kalvex::Vector &outU, kalvex::Vector &outV)
{
    outV = (d & n).Normalize();
    outU = n & outV;
}

kalvex::Vector ReflectComponents(const kalvex::Vector &c, const kalvex::Vector &m)
{
    return kalvex::Vector(c.x - 2.0f * m.x * c.x, c.y - 2.0f * m.y * c.y, c.z - 2.0f * m.z * c.z);
}

namespace {

/// The pixel position of normalised screen coordinates in a view rectangle.
void ScreenToPixels(const QRect &cView, const kalvex::Vector &cScreen, float &outX, float &outY)
{
    outX = float(cView.right() - cView.left() + 1) * (cScreen.x + 1.0f) * 0.5f;
    outY = float(cView.bottom() - cView.top() + 1) * (1.0f - cScreen.y) * 0.5f;
}

} // namespace

bool Interface::PlaceStamp(StampCall &cCall, const kalvex::PickHit &cHit, unsigned iHitIndex, kalvex::PickHit &outUse)
{
    StrokeEnvironment &cEnvironment = StrokeEnvironment::Current();
    const kalvex::StampConfiguration cConfig = StampConfig();
    const int iSide = cHit.m_iPass == 0 ? 0 : 1;
    const bool bMirrorPlanes = MirrorPlanes() >= 1;
    const kalvex::Matrix cMatrix = Operations::LocalToWorld(cHit.m_pMesh);
    const float fBrushSize = BrushSize();
    const int iSizingMode = cCall.m_iSizingMode;
    outUse = cHit;
    cCall.m_cOffset = kalvex::Vector();

    // 1. Jitter amounts, all 0 unless the configuration randomises.
    const float fSizeJitter = cConfig.m_bRandomize ? cConfig.m_fScaleJitter : 0.0f;
    const float fRotateJitter = cConfig.m_bRandomize ? cConfig.m_fRotateJitter : 0.0f;
    const float fXJitter = cConfig.m_bRandomize ? cConfig.m_fPositionXJitter : 0.0f;
    const float fYJitter = cConfig.m_bRandomize ? cConfig.m_fPositionYJitter : 0.0f;
    const float fStrengthJitter = cConfig.m_bRandomize ? cConfig.m_fStrengthJitter : 0.0f;

    // 2. Frame and position, in the hit geometry's space.
    const kalvex::Vector P = cHit.LocalPosition();
    const bool bHasStart = uint32_t(iSide) < m_aStrokeStartPoints.ItemCount() &&
                           uint32_t(iSide) < m_aStrokeStartNormals.ItemCount();
    const kalvex::Vector S = bHasStart ? m_aStrokeStartPoints[uint32_t(iSide)] : kalvex::Vector();
    kalvex::Vector n = cHit.m_cNormal.Normalized();
    kalvex::Vector cPosition = P;
    kalvex::Vector U, V, d;
    if (iSizingMode == 1)
    {
        if (bHasStart)
            n = m_aStrokeStartNormals[uint32_t(iSide)];
        cPosition = S;
    }
    else if (iSizingMode != 0)
    {
        if (bHasStart)
        {
            if (cCall.m_bBegin)
                m_aStrokeStartNormals[uint32_t(iSide)] = n;
            else
                n = (n + m_aStrokeStartNormals[uint32_t(iSide)]) * 0.5f;
        }
        cPosition = (S + P) * 0.5f;
    }
    if (iSizingMode != 0)
    {
        d = (P - S).Normalized();
    }
    else
    {
        d = cEnvironment.CameraUp();
        if (d == n || d == n * -1.0f)
            d = kalvex::Vector(0.0f, 0.0f, 1.0f);
    }
    FrameFromDirection(d, n, U, V);

    // 3. Orientation to the stroke: U points from the last dab of this side to the hit.
    if (m_pStrokeOperation && iHitIndex < 2 && cConfig.m_bOrientToStroke && iSizingMode == 0)
    {
        if (const Operations::StrokeRecord *pRecord = m_pStrokeOperation->m_pStrokeRecord)
        {
            // The record keeps its dabs in the space of their mesh, as the frame is.
            const kalvex::Vector cLast = pRecord->m_aLastDab[iSide].m_cPosition;
            if (!cLast)
                cCall.m_bWaiting = true;
            U = (cPosition - cLast).Normalized();
            V = (U & n).Normalize();
        }
        else
            cCall.m_bWaiting = true;
    }

    // 4. Flips.
    bool bFlipX = cConfig.m_bFlipX;
    bool bFlipY = cConfig.m_bFlipY;

    float g = 0.0f;
    if (iSizingMode != 0)
    {
        // 5. A stamp sized by dragging: the distance from the start point, halved when it is
        // centred between the two.
        g = (P - S).Length();
        if (iSizingMode != 1)
            g *= 0.5f;
    }
    else
    {
        // 6. Rotation and flips.
        float fAngle = cConfig.m_fRotation > 0.0f ? cConfig.m_fRotation : 0.0f;
        const float fTwoPi = 2.0f * std::numbers::pi_v<float>;
        if (fRotateJitter != 0.0f)
            fAngle += (cCall.m_aDraw[0] / s_fDrawRange - 0.5f) * fTwoPi * fRotateJitter;
        if (MirrorPlanes() < 1 || iSide == 0)
        {
            cCall.m_aOffsetAxes[0] = U;
            cCall.m_aOffsetAxes[1] = V;
        }
        else
        {
            const kalvex::Vector m = MirrorPlaneNormals().ItemCount() ? MirrorPlaneNormals()[0] : kalvex::Vector();
            cCall.m_aOffsetAxes[0] = ReflectComponents(cCall.m_aOffsetAxes[0], m);
            cCall.m_aOffsetAxes[1] = ReflectComponents(cCall.m_aOffsetAxes[1], m);
            fAngle = fTwoPi - fAngle;
        }
        if (cConfig.m_bFlipRandomizeX && cConfig.m_bRandomize && cCall.m_aDraw[1] < 16383.0f)
            bFlipX = !bFlipX;
        if (cConfig.m_bFlipRandomizeY && cConfig.m_bRandomize && cCall.m_aDraw[2] < 16383.0f)
            bFlipY = !bFlipY;
        if (fAngle != 0.0f)
        {
            const float c = std::cos(fAngle);
            const float s = std::sin(fAngle);
            const kalvex::Vector U0 = U;
            U = U0 * c + V * s;
            V = U0 * -s + V * c;
        }

        // 7. Size.
        g = fBrushSize * JitterFactor(cCall.m_aDraw[5], fSizeJitter);

        // 8. Position jitter: the dab moves along the offset axes and lands where the
        // surface is under the moved point.
        const kalvex::Vector cOffset =
            cCall.m_aOffsetAxes[0] * ((cCall.m_aDraw[4] / s_fDrawRange * 2.0f - 1.0f) * fYJitter * fBrushSize) +
            cCall.m_aOffsetAxes[1] * ((cCall.m_aDraw[3] / s_fDrawRange * 2.0f - 1.0f) * fXJitter * fBrushSize);
        cCall.m_cOffset = cOffset;
        if (cOffset.Length() > 0.0f)
        {
            cPosition += cOffset;
            const kalvex::Vector cWorld = cMatrix.Transform(cPosition, 1.0f);
            const bool bMirrorCamera = iSide == 1 && bMirrorPlanes;
            kalvex::Vector cScreen;
            QRect cView;
            if (cEnvironment.Project(cWorld, bMirrorCamera, cScreen) && cEnvironment.ViewRectangle(cView))
            {
                if (std::fabs(cScreen.x) > 1.0f || std::fabs(cScreen.y) > 1.0f)
                    return false;
                float fX = 0.0f, fY = 0.0f;
                ScreenToPixels(cView, cScreen, fX, fY);
                kalvex::PickHit cPicked;
                if (cEnvironment.CameraPick(bMirrorCamera, fX, fY, cPicked))
                {
                    n = cPicked.m_cNormal.Normalized();
                    if (iHitIndex < 2 && cConfig.m_bOrientToStroke)
                        V = (U & n).Normalize();
                    else
                        FrameFromDirection(d, n, U, V);
                    cPosition = cPicked.LocalPosition();
                    cCall.m_cOffset = cPosition - P;
                    if (bMirrorCamera)
                    {
                        const kalvex::Vector m = MirrorPlaneNormals().ItemCount() ? MirrorPlaneNormals()[0] : kalvex::Vector();
                        U = ReflectComponents(U, m);
                        V = ReflectComponents(V, m);
                    }
                }
            }
        }
    }

    // 9. A stamp size other than the brush size is the dab size from here on.
    if (g != fBrushSize)
        cCall.m_fSize = g;

    // 10. The placement.
    m_pStamp->m_bPerPoint = cCall.m_bWaiting;
    if (iSide == 1)
        bFlipX = !bFlipX;
    const float fSizeFactor =
        PressureControlsBrushSize() ? kalvex::BrushOperation::PressureFactor(BrushSizeBias(), m_fPressure) : 1.0f;
    const float fWidth = fSizeFactor * (StampWidthLocked() ? fBrushSize : g);
    const float fHeight = fSizeFactor * g;
    m_pStamp->SetPlacement(cPosition, n, U, fWidth, fHeight, bFlipX, bFlipY, cMatrix, iSide == 0);
    m_pStamp->m_fStrengthFactor = JitterFactor(cCall.m_aDraw[6], fStrengthJitter);

    // 11. A stamp sized by dragging: the dab goes where the surface is under its centre.
    if (iSizingMode != 0)
    {
        if (MirrorPlanes() == 0 || iSide == 0)
        {
            const kalvex::Vector cStart = cMatrix.Transform(S, 1.0f);
            const kalvex::Vector cCentre = iSizingMode == 1 ? cStart : (cStart + cHit.m_cPosition) * 0.5f;
            kalvex::Vector cScreen;
            QRect cView;
            cCall.m_cRepick.Clear();
            if (cEnvironment.Project(cCentre, false, cScreen) && cEnvironment.ViewRectangle(cView))
            {
                float fX = 0.0f, fY = 0.0f;
                ScreenToPixels(cView, cScreen, fX, fY);
                cEnvironment.PickInView(cCall.m_cRepick, fX, fY);
            }
        }
        for (unsigned i = cCall.m_cRepick.HitCount(); i-- > 0;)
            if (cCall.m_cRepick.Hit(i)->m_iPass == cHit.m_iPass)
            {
                outUse = *cCall.m_cRepick.Hit(i);
                break;
            }
    }
    return true;
}

} // namespace GUI
