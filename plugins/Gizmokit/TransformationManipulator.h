#pragma once
// The handles of the move, rotate and scale tools: drawn around a transformation's pivot,
// picked under the cursor and dragged in screen space.

#include "AttributePointer.h"
#include "ClassDesc.h"
#include "Node.h"
#include "Transformation.h"
#include "Vector.h"

namespace kalvex {

class Camera;

/// Three colour-coded handles around the pivot of one `Transformation`: arrows along the
/// world axes (translate), rings about the object's axes with a view ring (rotate) or boxes
/// along the object's axes (scale). A pick finds the handle under the cursor; each drag step
/// then changes the transformation's position, rotation or scale, keeping its pivot on the
/// handles' centre. Screen positions are normalised device coordinates of the active camera
/// (u = 2x − 1, v = 1 − 2y for cursor fractions x, y from the top left).
/// Thread-safety: GUI thread only; `Draw` with the 3D view's OpenGL context current.
class TransformationManipulator : public virtual Node
{
    KALVEX_DECLARE_CLASS(TransformationManipulator)

public:
    enum Mode : int
    {
        mTranslate = 0,
        mRotate = 1,
        mScale = 2
    };
    enum Handle : int
    {
        hCentre = 0, ///< the centre, or free rotation
        hX = 1,      ///< the X arrow, box or ring
        hY = 2,
        hZ = 3,
        hViewRing = 4, ///< rotation about the viewing direction
        hNone = 5
    };

    TransformationManipulator(Transformation *pTransformation = nullptr, int iMode = mTranslate, float fHandleSize = 0.0f,
                              int iActiveHandle = hNone);
    ~TransformationManipulator() override;

    /// Attaches the manipulator (silently); with a transformation, the reference scale becomes
    /// its overall scale, the handles are laid out and the view redrawn.
    void SetTransformation(Transformation *pTransformation);
    Transformation *GetTransformation() const { return m_pTransformation.Value(); }

    /// Lays out the centre (the pivot in world space) and the three handle ends, 5% of the
    /// camera distance long at the reference scale.
    void UpdateHandles();
    /// Moves the object so that its pivot lands on the centre.
    void ApplyCentre();
    /// Draws the handles into the current OpenGL context; with bOnlyIfGeometry, only when the
    /// transformation's first child is a geometry. Every OpenGL state it changes is restored.
    void Draw(bool bOnlyIfGeometry);
    /// Finds the handle under the cursor (the 3D view's cursor position) unless one is active.
    void Pick();
    /// `Pick`, then whether a handle is active.
    bool IsHandleHit();
    /// One drag step to the cursor fractions x, y, with dx, dy their change since the last step.
    void Drag(float fX, float fY, float fDX, float fDY);
    /// Ends a drag: the handles return to their standard size, and after a non-uniform scale
    /// the normals of every level of the geometry below are turned to match.
    void EndDrag();

    /// The smallest distance on screen from the cursor to the ring about the axis.
    float RingDistance(float fX, float fY, const Vector &cCentre, const Vector &cAxis, float fRadius) const;
    /// The cursor's angle (radians) in the picked ring's plane, from the start vector; the
    /// last angle when the cursor ray does not meet the plane.
    float AngleAt(float fX, float fY) const;

    /// After the transformation's scale changed by the ratios (old over new, per axis), turns
    /// the normals of every level of the geometry below it: each takes the squared ratios and
    /// is normalised again, and each level's renderer hears of all its vertices. Nothing for a
    /// uniform change, a ratio that is not finite, or no geometry below.
    static void RescaleNormals(Transformation &cTransformation, const Vector &cRatio);
    /// The overall scale of a transformation: the length of the unit diagonal mapped as a
    /// direction.
    static float OverallScale(const Transformation &cTransformation);

    int GetMode() const { return m_iMode; }
    int ActiveHandle() const { return m_iActiveHandle; }
    float HandleLength() const { return m_fHandleLength; }
    float ReferenceScale() const { return m_fReferenceScale; }
    const Vector &Centre() const { return m_vCentre; }
    /// The X, Y and Z handle ends (0 to 2), world space.
    const Vector &HandleEnd(int iAxis) const { return m_aEnds[iAxis]; }

private:
    static Camera *ActiveCamera();
    void PickRings(float fX, float fY);
    void PickHandles(float u, float v);
    void DragScale(float m);
    void DrawHandles(Camera &cCamera);
    void DrawRings(Camera &cCamera);

    AttributePointer<Transformation> m_pTransformation; ///< "Transformation"
    int m_iMode;
    int m_iActiveHandle;
    float m_fHandleLength = 0.0f;
    float m_fReferenceScale = 1.0f;
    float m_fLastScale = 1.0f;
    Vector m_vCentre;
    Vector m_aEnds[3];
    Vector m_vSavedCentre;
    Vector m_aSavedEnds[3];
    Vector m_vScaleAtPick;
    Vector m_vCentreOffset; ///< projected centre minus cursor at the pick; z 0
    float m_fCentreDepth = 0.0f;
    Vector m_vAxisDirection; ///< projected end minus projected centre of the picked axis; z 0
    float m_fCentreDot = 0.0f;
    float m_fPickDot = 1.0f;
    float m_fAccumulatedDrag = 0.0f;
    Vector m_vPlaneNormal;
    float m_fPlaneOffset = 0.0f;
    Vector m_vStartVector;
    float m_fLastAngle = 0.0f;
};

} // namespace kalvex
