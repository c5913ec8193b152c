// The camera's projection: view volume, 2D view transform, pixel scale, and the mapping of
// points between the world, normalised view coordinates and window pixels.
#include "render/XCamera.h"

#include "CurrentGLFunctions.h"
#include "Kernel.h"
#include "Transformation.h"
#include "foundation/XTransformation.h"
#include "render/ProjectionMath.h"
#include "render/SceneViewPresence.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <cmath>

namespace kalvex {
namespace {

// The placement's inverse, which is what the view sees the world through.
kalvex::Matrix CameraViewMatrixOf(const GroupNode &cNode)
{
    // Points are row vectors here, so products apply from left to right: view first, then
    // projection. Without a transformation the identity stands in.
    if (const XTransformation *pTransformation = cNode.TransformationImpl())
        return pTransformation->InversePlacementMatrix();
    if (const kalvex::Transformation *pTransformation = cNode.Transformation())
        return pTransformation->WorldToLocalMatrix();
    kalvex::Matrix cIdentity;
    return cIdentity.SetIdentity();
}

kalvex::Matrix CameraLocalToWorldOf(const GroupNode &cNode)
{
    if (const kalvex::Transformation *pTransformation = cNode.Transformation())
        return pTransformation->LocalToWorldMatrix();
    kalvex::Matrix cIdentity;
    return cIdentity.SetIdentity();
}

kalvex::Matrix ScaleXYMatrix(float fX, float fY)
{
    kalvex::Matrix cM;
    cM.SetIdentity();
    cM(0, 0) = fX;
    cM(1, 1) = fY;
    return cM;
}

// Catches what the comparisons with 0 in `ComputeVolume` let through, such as a NaN aim or field
// of view, or an overflow.
bool IsFiniteVolume(const kalvex::Matrix &cM)
{
    const float *pElements = cM;
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(pElements[i]))
            return false;
    return true;
}

} // namespace

void XCamera::NearPlaneHalfSize(float &outHalfWidth, float &outHalfHeight) const
{
    if (Orthographic())
    {
        // With the aim 500 units away and a viewport of 800 by 600, k is 0.25 and the half extents
        // are 200 and 150. Moving towards the aim therefore zooms in.
        const float k = (Aim() - Position()).Length() * 0.0005f;
        outHalfWidth = float(m_aViewport[2]) * k;
        outHalfHeight = float(m_aViewport[3]) * k;
        return;
    }
    // The field of view is vertical and the width follows from the aspect ratio: an angle of
    // 1.5707964, near 1 and ratio 1.5 give half extents of 1.5 by 1.
    outHalfHeight = std::tan(FOV() / 2.0f) * Near();
    outHalfWidth = outHalfHeight * m_fAspectRatio;
}

bool XCamera::ComputeVolume(kalvex::Matrix &outVolume) const
{
    float fHalfWidth = 0.0f;
    float fHalfHeight = 0.0f;
    NearPlaneHalfSize(fHalfWidth, fHalfHeight);
    const float fNear = Near();
    const float fFar = Far();
    kalvex::Matrix cVolume;
    if (Orthographic())
    {
        // A box of no width, height or depth (no viewport yet, the aim at the camera) maps
        // nothing: the last valid projection stays.
        if (fHalfWidth == 0.0f || fHalfHeight == 0.0f || fFar == 0.0f)
            return false;
        // The depth runs from −far to far, so the box also takes in what lies behind the camera;
        // the near distance plays no part.
        cVolume = detail::OrthoMatrix(-fHalfWidth, fHalfWidth, -fHalfHeight, fHalfHeight, -fFar, fFar);
    }
    else
    {
        // Written as negated comparisons so that a NaN near or far is refused as well.
        if (!(fNear > 0.0f) || !(fFar > fNear))
        {
            if (!m_bVolumeRefusalLogged)
                Kernel()->Log(QStringLiteral("Camera %1: near %2 and far %3 make no view volume; the last valid "
                                             "projection is kept\n")
                                  .arg(Name())
                                  .arg(double(fNear))
                                  .arg(double(fFar)));
            m_bVolumeRefusalLogged = true;
            return false;
        }
        // A field of view or aspect ratio of 0 ends here.
        if (fHalfWidth == 0.0f || fHalfHeight == 0.0f)
            return false;
        cVolume = detail::FrustumMatrix(-fHalfWidth, fHalfWidth, -fHalfHeight, fHalfHeight, fNear, fFar);
    }
    if (!IsFiniteVolume(cVolume))
        return false;
    // Assigned after every test has passed, which keeps the caller's matrix intact on failure.
    outVolume = cVolume;
    return true;
}

// Returns a reference to the cached member, so a later call can change what the caller holds; copy
// it to keep it.
const kalvex::Matrix &XCamera::CurrentVolume() const
{
    kalvex::Matrix cVolume;
    if (ComputeVolume(cVolume))
    {
        m_cLastVolume = cVolume;
        // An orthographic volume does not test near, so its success says nothing about the
        // perspective lens and must not re-arm the log message.
        if (!Orthographic())
            m_bVolumeRefusalLogged = false;
    }
    return m_cLastVolume;
}

kalvex::Matrix XCamera::ViewTransform2D() const
{
    const QSize cView = detail::SceneViewWidgetSize();
    // Falls back to a square view when there is no widget size, which also avoids dividing by a
    // height of 0.
    const float fA = cView.isValid() && cView.height() > 0 ? float(cView.width()) / float(cView.height()) : 1.0f;
    const float fS = Scale2D();
    kalvex::Matrix cRotation;
    cRotation.FromEuler(Vector(0.0f, 0.0f, Angle2D()));
    kalvex::Matrix cPan;
    cPan.SetIdentity();
    cPan(3, 0) = m_f2DXPos.Value();
    cPan(3, 1) = m_f2DYPos.Value();
    // Stretching x by the view's ratio first makes the units square, so the rotation does not
    // distort the picture. At ratio 2, a point at x = 0.5 becomes 1, and a quarter turn takes it
    // to the full half height, the same pixel distance from the centre. The pan follows the zoom
    // and is not scaled by it; the last factor divides x, pan included, by the ratio again.
    return ScaleXYMatrix(fA, 1.0f) * cRotation * ScaleXYMatrix(fS, fS) * cPan * ScaleXYMatrix(1.0f / fA, 1.0f);
}

kalvex::Matrix XCamera::PixelScaleMatrix() const
{
    kalvex::Matrix cM;
    cM.SetIdentity();
    cM(0, 0) = m_fViewToTargetX;
    cM(1, 1) = m_fViewToTargetY;
    // The offset pins the left and bottom edges: with a scale of 2 and w = 1, x = −1 stays at −1
    // while x = 1 goes to 3.
    cM(3, 0) = m_fViewToTargetX - 1.0f;
    cM(3, 1) = m_fViewToTargetY - 1.0f;
    return cM;
}

void XCamera::ApplyProjection() const
{
    if (!detail::SceneViewWidgetSize().isValid())
        return;
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL)
        return;
    // GL multiplies on the right, so the 2D transform goes in first and acts after the volume.
    const kalvex::Matrix cTransform2D = ViewTransform2D();
    const kalvex::Matrix &cVolume = CurrentVolume();
    pGL->glMatrixMode(GL_PROJECTION);
    pGL->glLoadIdentity();
    pGL->glMultMatrixf(cTransform2D);
    pGL->glMultMatrixf(cVolume);
}

void XCamera::UpdateProjection(bool bPixelSpace) const
{
    kalvex::Matrix cProjection = CurrentVolume() * ViewTransform2D();
    // Multiplied on the right, so the pixel stretch acts after the 2D transform.
    if (bPixelSpace)
        cProjection = cProjection * PixelScaleMatrix();
    m_cProjectionMatrix = cProjection;
    if (QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions())
        pGL->glMatrixMode(GL_PROJECTION);
}

// Takes the view from the camera's present placement, not from the cached view matrix, so it
// follows a move made since the view last cached one.
kalvex::Matrix XCamera::Matrix(bool bPixelSpace) const
{
    UpdateProjection(bPixelSpace);
    const kalvex::Matrix cResult = CameraViewMatrixOf(*this) * m_cProjectionMatrix;
    // The first call may have left the cache without the pixel stretch; this one leaves the
    // pixel-space projection there for the methods that read it.
    UpdateProjection(true);
    return cResult;
}

kalvex::Matrix XCamera::SoftwareProjection() const
{
    return CurrentVolume() * ViewTransform2D();
}

kalvex::Matrix XCamera::WorldToClipMatrix() const
{
    // Affects GL state alone; the returned product is computed separately and needs no context.
    ApplyProjection();
    return m_cViewMatrix * (CurrentVolume() * ViewTransform2D());
}

Vector XCamera::Project(const Vector &cPoint) const
{
    // Replaces the cached projection with the one without pixel stretch, which stays there after
    // the call.
    UpdateProjection(false);
    const Vector cEye = m_cViewMatrix.Transform(cPoint, 1.0f);
    const Vector cNormalised = m_cProjectionMatrix.ProjectedTransform(cEye, 1.0f);
    // Goes through the 0 to 1 range, so the scale works from the left edge: with a scale of 0.5, a
    // normalised x of 0 gives 0.5, then 1, and the result is x = 1.
    const float fU = (cNormalised.x + 1.0f) / 2.0f / m_fViewToTargetX;
    const float fV = (cNormalised.y + 1.0f) / 2.0f / m_fViewToTargetY;
    return Vector(2.0f * fU - 1.0f, 2.0f * fV - 1.0f, cNormalised.z);
}

// Uses the cached projection as it stands, so the result depends on which call last wrote it.
// After `Project` the scaling here reverses the one there: x = 1 at scale 0.5 returns to 0.
Vector XCamera::UnProject(const Vector &cPoint) const
{
    const float fU = (cPoint.x + 1.0f) / 2.0f * m_fViewToTargetX;
    const float fV = (cPoint.y + 1.0f) / 2.0f * m_fViewToTargetY;
    // Comparing the matrices replaces an inversion per point; any change to the projection is
    // noticed without the setters having to invalidate anything.
    if (!m_bInverseValid || !(m_cInverseOf == m_cProjectionMatrix))
    {
        m_cInverseOf = m_cProjectionMatrix;
        m_cInverseProjection = m_cProjectionMatrix;
        m_cInverseProjection.Invert();
        m_bInverseValid = true;
    }
    const Vector cEye = m_cInverseProjection.ProjectedTransform(Vector(2.0f * fU - 1.0f, 2.0f * fV - 1.0f, cPoint.z), 1.0f);
    return CameraLocalToWorldOf(*this).Transform(cEye, 1.0f);
}

void XCamera::ProjectToWindow(const Vector &cPoint, float &outX, float &outY, float *pDepth) const
{
    // Dividing by view over target gives the box in render target pixels: a view width of 800 at
    // scale 0.5 becomes 1600. Fractions are cut off.
    const detail::ViewportBox cViewport = {int(float(m_aViewport[0]) / m_fViewToTargetX),
                                           int(float(m_aViewport[1]) / m_fViewToTargetY),
                                           int(float(m_aViewport[2]) / m_fViewToTargetX),
                                           int(float(m_aViewport[3]) / m_fViewToTargetY)};
    Vector cWindow;
    if (!detail::WindowFromObject(cPoint, m_cViewMatrix, m_cProjectionMatrix, cViewport, cWindow))
        return;
    outX = cWindow.x;
    // Window y counts from the bottom; it is flipped with the undivided view height, so 100 in a
    // view 600 high becomes 500.
    outY = float(m_aViewport[3]) - cWindow.y;
    if (pDepth)
        *pDepth = cWindow.z;
}

Vector XCamera::UnProjectFromWindow(float fX, float fY, float fDepth) const
{
    // The same box and the same flip as in `ProjectToWindow`, so the two must be changed together
    // to remain inverses.
    const detail::ViewportBox cViewport = {int(float(m_aViewport[0]) / m_fViewToTargetX),
                                           int(float(m_aViewport[1]) / m_fViewToTargetY),
                                           int(float(m_aViewport[2]) / m_fViewToTargetX),
                                           int(float(m_aViewport[3]) / m_fViewToTargetY)};
    Vector cObject;
    detail::ObjectFromWindow(Vector(fX, float(m_aViewport[3]) - fY, fDepth), m_cViewMatrix, m_cProjectionMatrix,
                             cViewport, cObject);
    return cObject;
}

} // namespace kalvex
