#pragma once
/// \file Manipulator.h
/// On-screen handles that move, turn or scale a transformation, or move its pivot.

#include "AttributePointer.h"
#include "Node.h"
#include "Vector.h"

namespace kalvex {

class Transformation;
class XTransformation;

/// Handles drawn in the 3D view that edit one transformation by dragging. A manipulator is
/// the viewport tool of its drag: it receives the press, the moves and the release of the
/// gesture.
///
/// It serves two uses. A persistent gizmo (start handle `None`) is kept by its owner (the
/// interaction controller while a move, rotate or scale tool is current, or a light that shows
/// its manipulator), is drawn every frame and grabs the handle under the cursor at each press.
/// A one-drag manipulator (any other start handle, normally `Free`) follows the cursor from
/// the press without a handle being picked; at its release it deletes itself and makes
/// `Previous()` the interaction controller's current manipulator again.
///
/// Every finished drag is one undo step that restores the placement of the press.
///
/// Instances are made with `Create`; the object made is also the tool the event handler
/// drives. Thread-safety: GUI thread only.
class Manipulator : public virtual Node
{
public:
    /// What a drag changes.
    enum Mode : int
    {
        mPosition = 0,
        mScale = 1,
        mRotation = 2,
        mPivot = 3,
    };

    /// The handle being dragged.
    enum Handle : int
    {
        Free = 0, ///< the centre, or free rotation
        X = 1,    ///< an axis handle, or in rotation the ring around that axis
        Y = 2,
        Z = 3,
        ViewRing = 4, ///< rotation about the viewing direction
        None = 5,     ///< no drag in progress
    };

    /// A new manipulator of the target. `fSize` is kept as given but the handles' length
    /// comes from the first layout; `iStartHandle` `None` makes a persistent gizmo, any other
    /// value a one-drag manipulator; `pPrevious` (may be null) is made current again after a
    /// one-drag manipulator's release. The caller owns the result.
    static Manipulator *Create(Transformation *pTarget, int iMode, float fSize, int iStartHandle,
                               Manipulator *pPrevious);

    ~Manipulator() override;

    /// The gesture in normalised view coordinates (column / width, row / height).
    virtual void Press(float fX, float fY);
    virtual void Move(float fX, float fY);
    /// Ends the drag and stores its undo step; a one-drag manipulator deletes itself here.
    virtual void Release(float fX, float fY);

    /// Recomputes the handles' length, the centre and the handle ends from the active camera
    /// and the target.
    void Layout();
    /// Moves the target so that its pivot lies at the centre.
    void Recentre();
    /// Draws the handles into the current OpenGL view. With `bGeometryOnly`, draws nothing
    /// unless the target's first child is a geometry. Lights draw theirs with false, the 3D
    /// view the interaction controller's current manipulator with true.
    virtual void Draw(bool bGeometryOnly = false);

    Transformation *Target() const;
    int Mode() const { return m_eMode; }
    /// The size passed at construction.
    float Size() const { return m_fSize; }
    int HandleState() const { return m_eHandle; }
    int StartHandle() const { return m_eStartHandle; }
    Manipulator *Previous() const { return m_pPrevious; }
    /// World positions of the handles' centre and of the X, Y and Z handle ends (0 to 2).
    const Vector &Centre() const { return m_vCentre; }
    const Vector &HandleEnd(int iAxis) const { return (&m_vHandleX)[iAxis]; }
    /// Handle length in the target's local units.
    float HandleLength() const { return m_fHandleLength; }
    /// The size measure of the target that scales the handles: |TransformToWorld(unit (1, 1, 1), 0)|.
    float ReferenceSize() const { return m_fReferenceSize; }
    float LastSize() const { return m_fLastSize; }

protected:
    Manipulator(Transformation *pTarget, int iMode, float fSize, int iStartHandle, Manipulator *pPrevious);

private:
    float SizeMeasure() const;
    float RingDistance(const Vector &cAxis, float fRadius, float fNdcX, float fNdcY) const;
    float RingAngle(float fX, float fY, float fPrevious) const;
    void PressRings(float fX, float fY);
    void PressHandles(float fNdcX, float fNdcY);

    // The placement at the press.
    Vector m_vStartPosition;
    Vector m_vStartScale;
    Vector m_vStartRotation;
    // World positions of the centre and of the three handle ends, and their copies at the press.
    Vector m_vCentre;
    Vector m_vHandleX;
    Vector m_vHandleY;
    Vector m_vHandleZ;
    Vector m_vPressCentre;
    Vector m_vPressX;
    Vector m_vPressY;
    Vector m_vPressZ;
    float m_fHandleLength = 0.0f;
    /// Depth of the centre in the camera's normalised device coordinates.
    float m_fCentreDepth = 0.0f;
    Vector m_vPressScale;
    /// Projected direction of the grabbed axis handle, third component 0.
    Vector m_vScreenAxis;
    /// Projected centre minus the cursor at the press (normalised device coordinates).
    float m_aPressOffset[2] = {0.0f, 0.0f};
    float m_fDepthOffset = 0.0f;
    float m_fCentreAlong = 0.0f;
    float m_fPressAlong = 1.0f;
    enum Mode m_eMode;
    float m_aPressCursor[2] = {0.0f, 0.0f};
    Handle m_eHandle;
    Handle m_eStartHandle;
    // The grabbed ring: its world axis, its plane (centre · axis), the direction of angle 0
    // and the cursor's angle at the last step (radians).
    Vector m_vRingAxis;
    float m_fRingPlane = 0.0f;
    Vector m_vRingReference;
    float m_fRingAngle = 0.0f;
    float m_fReferenceSize = 0.0f;
    float m_fLastSize = 0.0f;
    AttributePointer<XTransformation> m_pTransformation;
    Manipulator *m_pPrevious;
    float m_fSize;
};

} // namespace kalvex
