#pragma once
/// \file Camera.h
/// The eye through which the 3D view shows the scene.

#include "GroupNode.h"
#include "Matrix.h"
#include "Vector.h"

namespace kalvex {

class SurfacePoint;

/// The interface of cameras. A camera is a group node: the transformation node above it holds
/// its position and rotation, the camera itself its lens and view. The framework's camera is
/// `XCamera`, which the factory of this class creates.
///
/// Conventions: angles are radians (the transformation keeps degrees); the camera's local +Z
/// axis (`Forward`) points from what it looks at toward the camera, so the view looks along
/// −Forward, as OpenGL's eye space looks down −Z. Matrices are `Matrix` (row vectors, the
/// factor on the left acts first). Normalised view coordinates run from −1 at the left and
/// bottom edges to 1 at the right and top edges.
///
/// Every operation of this base raises "Pure virtual function %1 is not overriden in derived
/// class %2"; a derived class supplies them all. The setters store their values quietly: no
/// change event and no redraw follow.
/// Thread-safety: GUI thread only.
class Camera : public virtual GroupNode
{
public:
    static ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    /// The registered factory: the framework's cameras, one for a count below 2, otherwise an
    /// array; each initialised.
    static Node *CreateInstances(unsigned iCount);

    ~Camera() override;

    /// The local axes in world space: +Z (away from the target), +Y and +X.
    virtual Vector Forward() const;                                       // slot 0
    virtual Vector Up() const;                                            // slot 1
    virtual Vector Right() const;                                         // slot 2
    /// The angles as last set through this interface, wrapped into [0, 2π].
    virtual float Yaw() const;                                            // slot 3
    virtual float Pitch() const;                                          // slot 4
    virtual float Roll() const;                                           // slot 5
    virtual Vector Position() const;                                      // slot 6
    virtual void SetYawPitchRoll(const Vector &cAngles);                  // slot 7
    virtual void AddYawPitchRoll(const Vector &cDelta);                   // slot 8
    /// Normalises the three axes (without making them orthogonal) and takes them as the
    /// rotation: right is local X, up local Y, forward local Z.
    virtual void SetForwardUpRight(const Vector &cForward, const Vector &cUp, const Vector &cRight); // slot 9
    /// Turns the camera to look at the target, with up as the view's up direction.
    virtual void SetTarget(const Vector &cTarget, const Vector &cUp);     // slot 10
    virtual void SetPosition(const Vector &cPosition);                    // slot 11
    /// Moves along Forward, that is away from the target for a positive distance.
    virtual void MoveForward(float fDistance);                            // slot 12
    /// Moves along Up or Right; the aim point moves with the camera.
    virtual void MoveUp(float fDistance);                                 // slot 13
    virtual void MoveRight(float fDistance);                              // slot 14
    virtual void MoveBackward(float fDistance);                           // slot 15
    virtual void MoveDown(float fDistance);                               // slot 16
    virtual void MoveLeft(float fDistance);                               // slot 17
    /// World point to normalised view coordinates (x, y) with the normalised depth in z.
    virtual Vector Project(const Vector &cPoint) const;                   // slot 18
    /// Normalised view coordinates and depth back to a world point.
    virtual Vector UnProject(const Vector &cPoint) const;                 // slot 19
    /// The view matrix times the projection, the latter with the render target's pixel scale
    /// when asked.
    virtual kalvex::Matrix Matrix(bool bPixelSpace) const;                // slot 20
    /// The vertical field of view.
    virtual float FOV() const;                                            // slot 21
    virtual float Near() const;                                           // slot 22
    virtual float Far() const;                                            // slot 23
    /// Width over height of the view.
    virtual float AspectRatio() const;                                    // slot 24
    virtual void SetFOV(float fFOV);                                      // slot 25
    virtual void SetNear(float fNear);                                    // slot 26
    virtual void SetFar(float fFar);                                      // slot 27
    virtual void SetAspectRatio(float fRatio);                            // slot 28
    /// The zoom, rotation and pan applied after the projection.
    virtual float Scale2D() const;                                        // slot 29
    virtual float Angle2D() const;                                        // slot 30
    /// (pan x, pan y, 0).
    virtual Vector Position2D() const;                                    // slot 31
    virtual void SetScale2D(float fScale);                                // slot 32
    virtual void SetAngle2D(float fAngle);                                // slot 33
    /// z is ignored.
    virtual void SetPosition2D(const Vector &cPosition);                  // slot 34
    /// Takes over another camera's placement, lens, 2D view and aim.
    virtual void CopyFrom(const Camera &cOther);                          // slot 35
    /// Same Forward and Up, compared exactly.
    virtual bool IsEqualTo(const Camera &cOther) const;                   // slot 36
    /// The surface under the view pixel (x, y from the top left); false when nothing was hit
    /// or nothing can pick.
    virtual bool Pick(float fX, float fY, SurfacePoint &outPoint);        // slot 37
    /// The point the camera looks at.
    virtual Vector Aim() const;                                           // slot 38
    virtual void SetAim(const Vector &cAim);                              // slot 39
    virtual bool Orthographic() const;                                    // slot 40
    virtual void SetOrthographic(bool bOrthographic);                     // slot 41

protected:
    Camera();
};

} // namespace kalvex
