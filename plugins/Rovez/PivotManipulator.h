#pragma once
// The pivot tool: moving a joint's pivot with the mouse.

#include "AttributePointer.h"
#include "BrushOperation.h"
#include "KeyboardEventNotifier.h"
#include "SurfacePoint.h"
#include "Vector.h"

namespace kalvex {

class Bone;

/// The brush of the tool "Move Pivot". A press on a joint of the active skeleton (selecting
/// it when it was not selected; a posed skeleton is baked first) and a drag move the joint's
/// pivot in the view plane at its depth; with mirroring on, the partner's pivot follows the
/// mirrored position. The release records the change as one undo step (two joined ones with
/// a partner). Delete deletes the selected joint while this tool is the display's brush.
/// Thread-safety: GUI thread only.
class PivotManipulator : public BrushOperation
{
    KALVEX_DECLARE_CLASS(PivotManipulator)

public:
    /// Named "Move Pivot"; only "Mirror" is shown.
    PivotManipulator();
    ~PivotManipulator() override;

    /// The keyboard's Delete and "Mirror".
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    void BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger) override;
    void EndStroke() override;
    /// Moves the pivots for the cursor (x, y in view fractions, y downwards) once a side of
    /// the surface has been picked.
    void MouseMove(float fX, float fY, float fPressure, float fTilt, AxisAlignedBoundingBox &cDirty) override;
    /// Keeps the picked point of the sample's side.
    void AddPatch(const SurfacePoint *pPoint, const Vector &cPosition, float fSize, float fRawStrength,
                  float fStrengthFactor, AxisAlignedBoundingBox &cDirty) override;

    AttributePointer<KeyboardEventNotifier> m_pKeyboard; ///< hidden; follows the kernel's notifier

    /// The mirror mode that keeps the picked surface points across strokes.
    static constexpr int s_iTangentMirror = 7;

    Bone *m_pJoint = nullptr;
    Bone *m_pPartner = nullptr;
    int m_iJoint = -1;
    int m_iPartner = -1;
    /// Rest pivots of joint (0) and partner (1): now and at the press.
    Vector m_vNewPivot[2];
    Vector m_vOldPivot[2];
    float m_fLastX = 0.0f, m_fLastY = 0.0f;
    bool m_bMoved = false;
    SurfacePoint m_aSurfacePoints[2];
    int m_iPickCount = 0;
    bool m_aPicked[2] = {false, false};

private:
    bool MirrorOn() const;
};

} // namespace kalvex
