#pragma once
// The framework's camera node.

#include "AttributeBoolCollection.h"
#include "AttributeFloatRange.h"
#include "AxisAlignedBoundingBox.h"
#include "Camera.h"
#include "EventGate.h"
#include "ScreenRect.h"
#include "foundation/XGroupNode.h"
#include "mesh/XLayerContainer.h"

#include <QtCore/QCoreApplication>

#include <cstdint>
#include <memory>

namespace kalvex {

class ImagePlane;
class ScreenSpacePicker;
class Stencil;

/// The camera that the scene creates and the 3D view looks through. One camera object has
/// one node, one tree node and one group node: the group-node part is shared with
/// `XGroupNode`, whose storing and naming the camera keeps.
///
/// Position and rotation live in the transformation node above the camera; the camera keeps
/// its lens and 2D view as attributes, the angles last set through the interface, the
/// matrices and viewport that the view caches in it every frame, and its redraw region.
///
/// Projection, from eye space outwards: the view volume (a frustum, or in orthographic mode
/// a box showing 0.0005 world units per pixel for each unit of aim distance), then the 2D
/// zoom, rotation and pan (`ViewTransform2D`), then, in pixel space only, the stretch onto the
/// render target (`PixelScaleMatrix`). The matrices are computed in software with the
/// formulas of the fixed-function pipeline; only the operations whose effect is GL state
/// touch OpenGL, and only with a current context. A perspective volume with near ≤ 0 or
/// far ≤ near keeps the last valid projection (logged once), so no singular matrix reaches
/// GL or the unprojection.
///
/// Without a transformation parent the orientation, position and movement operations change
/// nothing and the getters answer the identity frame. Degenerate directions (zero length,
/// a target at the camera, up parallel to the view) keep the previous orientation.
///
/// Redraw region: requests accumulate in a `ScreenRect` until the view's frame consumes it
/// (`EndRedrawFrame`); the same region asked for twice while pending is drawn twice.
/// Thread-safety: GUI thread only.
class XCamera : public virtual XGroupNode, public Camera
{
    Q_DECLARE_TR_FUNCTIONS(XCamera)
    KALVEX_DECLARE_CLASS(XCamera)

public:
    XCamera();
    ~XCamera() override;

    // Camera.
    Vector Forward() const override;
    Vector Up() const override;
    Vector Right() const override;
    float Yaw() const override;
    float Pitch() const override;
    float Roll() const override;
    Vector Position() const override;
    void SetYawPitchRoll(const Vector &cAngles) override;
    void AddYawPitchRoll(const Vector &cDelta) override;
    void SetForwardUpRight(const Vector &cForward, const Vector &cUp, const Vector &cRight) override;
    void SetTarget(const Vector &cTarget, const Vector &cUp) override;
    void SetPosition(const Vector &cPosition) override;
    void MoveForward(float fDistance) override;
    void MoveUp(float fDistance) override;
    void MoveRight(float fDistance) override;
    void MoveBackward(float fDistance) override;
    void MoveDown(float fDistance) override;
    void MoveLeft(float fDistance) override;
    Vector Project(const Vector &cPoint) const override;
    Vector UnProject(const Vector &cPoint) const override;
    kalvex::Matrix Matrix(bool bPixelSpace) const override;
    float FOV() const override;
    float Near() const override;
    float Far() const override;
    float AspectRatio() const override;
    void SetFOV(float fFOV) override;
    void SetNear(float fNear) override;
    void SetFar(float fFar) override;
    void SetAspectRatio(float fRatio) override;
    float Scale2D() const override;
    float Angle2D() const override;
    Vector Position2D() const override;
    void SetScale2D(float fScale) override;
    void SetAngle2D(float fAngle) override;
    void SetPosition2D(const Vector &cPosition) override;
    void CopyFrom(const Camera &cOther) override;
    bool IsEqualTo(const Camera &cOther) const override;
    bool Pick(float fX, float fY, SurfacePoint &outPoint) override;
    Vector Aim() const override;
    void SetAim(const Vector &cAim) override;
    bool Orthographic() const override;
    void SetOrthographic(bool bOrthographic) override;

    // Node, TreeNode.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    void OnEvent(const EventGate &cGate) override;
    void SetName(const QString &sName) override;
    /// The camera record of scene files, for every stored version.
    void Serialize(Stream &cStream) override;
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;
    /// "FOV: %1\tNear: %2\tFar: %3\tOrtho: %4".
    QString Info() const override;

    // Projection.
    /// Window pixel coordinates of a world point (y from the top) through the cached view and
    /// projection matrices and viewport; the depth when asked. Nothing is written when the
    /// point cannot be projected (on the eye plane).
    void ProjectToWindow(const Vector &cPoint, float &outX, float &outY, float *pDepth) const;
    /// The world point under the window pixel (y from the top) at the window depth.
    Vector UnProjectFromWindow(float fX, float fY, float fDepth) const;
    /// The stretch onto the render target: x' = sx·x + (sx − 1)·w, y' likewise with sy.
    kalvex::Matrix PixelScaleMatrix() const;
    /// The 2D zoom, rotation and pan applied after the projection, in square units.
    kalvex::Matrix ViewTransform2D() const;
    /// Half extents of the view volume at the near plane (of the box in orthographic mode).
    void NearPlaneHalfSize(float &outHalfWidth, float &outHalfHeight) const;
    /// Loads the 2D transform times the volume into GL_PROJECTION and leaves that mode
    /// selected; nothing without a view or a current context.
    void ApplyProjection() const;
    /// Computes the projection (with the pixel scale when asked) into the cached projection
    /// matrix; with a current context GL_PROJECTION is left selected, as the view expects.
    void UpdateProjection(bool bPixelSpace) const;
    /// The cached view matrix times the projection without pixel scale.
    kalvex::Matrix WorldToClipMatrix() const;
    /// The projection that `ApplyProjection` loads (the volume, then the 2D transform),
    /// computed without OpenGL.
    kalvex::Matrix SoftwareProjection() const;

    /// The matrices and viewport of the frame being drawn, cached by the view.
    const kalvex::Matrix &ViewMatrix() const { return m_cViewMatrix; }
    const kalvex::Matrix &ProjectionMatrix() const { return m_cProjectionMatrix; }
    void SetViewMatrix(const kalvex::Matrix &cMatrix) { m_cViewMatrix = cMatrix; }
    void SetProjectionMatrix(const kalvex::Matrix &cMatrix) { m_cProjectionMatrix = cMatrix; }
    /// x, y, width, height.
    const int32_t *Viewport() const { return m_aViewport; }
    void SetViewport(int32_t iX, int32_t iY, int32_t iWidth, int32_t iHeight);
    /// View width over the render target's width, and height over height.
    float ViewToTargetScaleX() const { return m_fViewToTargetX; }
    float ViewToTargetScaleY() const { return m_fViewToTargetY; }
    void SetViewToTargetScale(float fX, float fY);
    /// Recomputes the view-to-target scale from the view and its render target, when both exist.
    void UpdateViewToTargetScale();

    // Children.
    /// The first child that is an image plane (or a stencil); null when there is none.
    kalvex::ImagePlane *ImagePlane() const;
    kalvex::Stencil *Stencil() const;
    /// Loads the image file into the image plane, when the camera has one: logs "Image plane
    /// set to %1\n" and, while a script is recorded, records `imageplane "<path>"` for a file
    /// inside the working folder, relative to it.
    void SetImagePlane(const QString &sFile);

    // Redraw region (normalised view coordinates, y downwards).
    /// The whole view.
    void RequestRedraw();
    void AddRedrawRect(const ScreenRect &cRect);
    /// The screen rectangle that the world-space box covers; an empty box adds nothing.
    void AddRedrawBox(const AxisAlignedBoundingBox &cBox);
    const ScreenRect &RedrawRegion() const { return m_cRedrawRegion; }
    bool IsRedrawPending() const { return m_bRedrawPending; }
    bool IsRedrawRepeated() const { return m_bRedrawRepeat; }
    /// The end of a frame drawn for this camera: a set repeat flag alone is cleared, so the
    /// region is drawn once more; otherwise the camera returns to idle at (0, 0, 1, 1).
    void EndRedrawFrame();

    // Navigation.
    /// Aims at the point and makes it the rotation centre, keeping the distance, or with
    /// "zoomwhilefocus" and a size standing where the half view height equals the size.
    void Focus(const Vector &cPoint, float fSize);
    /// Looks at the aim point, up (0, 0, −1) for the camera named "Top", else (0, 1, 0).
    void LookAtAim();

    /// The orientation kept for the named views, yaw, pitch and roll in radians.
    const Vector &ReferenceOrientation() const { return m_cReferenceOrientation; }
    void SetReferenceOrientation(const Vector &cAngles) { m_cReferenceOrientation = cAngles; }
    /// The triple that only the camera record stores.
    const Vector &ReservedTriple() const { return m_cReserved; }

    /// The view navigation's speeds for this camera, given by the preferences.
    float DollySensitivity() const { return m_fDollySensitivity; }
    float TrackSensitivity() const { return m_fTrackSensitivity; }
    float RotateSensitivity() const { return m_fRotateSensitivity; }
    void SetDollySensitivity(float fValue) { m_fDollySensitivity = fValue; }
    void SetTrackSensitivity(float fValue) { m_fTrackSensitivity = fValue; }
    void SetRotateSensitivity(float fValue) { m_fRotateSensitivity = fValue; }

    /// The screen layers drawn over the view.
    XLayerContainer &ScreenLayers() { return m_cScreenLayers; }

private:
    /// The view volume matrix (frustum or box); false, with the matrix untouched, when the
    /// lens cannot make one.
    bool ComputeVolume(kalvex::Matrix &outVolume) const;
    /// The last valid volume, refreshed from the lens.
    const kalvex::Matrix &CurrentVolume() const;
    /// Stores the transformation's Euler angles, in radians, as yaw, pitch and roll.
    void StoreRotationFromTransformation();
    /// Moves along the axis; with bMoveAim the aim follows by the axis read after the move.
    void MoveAlong(Vector (XCamera::*pAxis)() const, float fDistance, bool bMoveAim);
    /// The first child of the class.
    TreeNode *ChildOfClass(const ClassDesc *pClass) const;
    void ApplyReset();
    void Apply2DReset();

    ScreenRect m_cRedrawRegion{0.0f, 0.0f, 1.0f, 1.0f};

public:
    AttributeInstance<bool> m_bOrtho;
    AttributeFloatRange m_fFOV;
    AttributeFloatRange m_fNear;
    AttributeFloatRange m_fFar;
    AttributeFloatRange m_f2DScale;
    AttributeFloatRange m_f2DAngle;
    AttributeFloatRange m_f2DXPos;
    AttributeFloatRange m_f2DYPos;
    AttributeBoolCollection m_c2DResetOptions;
    EventGate m_e2DReset;
    AttributeInstance<bool> m_bLockPan;
    AttributeInstance<bool> m_bLockRotate;
    AttributeInstance<bool> m_bLockZoom;
    AttributeInstance<Vector> m_cAim;
    AttributeInstance<Vector> m_cRotationCenter;
    AttributeBoolCollection m_cResetOptions;
    EventGate m_eReset;
    EventGate m_eShutdown;

private:
    bool m_bRedrawPending = false;
    bool m_bRedrawRepeat = false;
    float m_fAspectRatio = 1.0f;
    Vector m_cYawPitchRoll;
    Vector m_cReferenceOrientation;
    Vector m_cReserved{2.0f, 2.0f, 2.0f};
    kalvex::Matrix m_cViewMatrix;
    mutable kalvex::Matrix m_cProjectionMatrix;
    int32_t m_aViewport[4] = {0, 0, 0, 0};
    float m_fViewToTargetX = 1.0f;
    float m_fViewToTargetY = 1.0f;
    std::unique_ptr<ScreenSpacePicker> m_pPicker;
    XLayerContainer m_cScreenLayers;
    float m_fDollySensitivity = 1.0f;
    float m_fTrackSensitivity = 1.0f;
    float m_fRotateSensitivity = 1.0f;
    mutable kalvex::Matrix m_cLastVolume;
    mutable bool m_bVolumeRefusalLogged = false;
    /// The inverse of the projection matrix it was computed from, for unprojecting many points.
    mutable kalvex::Matrix m_cInverseOf;
    mutable kalvex::Matrix m_cInverseProjection;
    mutable bool m_bInverseValid = false;
};

} // namespace kalvex
