#pragma once
// The joint display of the posing tools: whether posing is on, and the state the tools share.

#include "AttributePointer.h"
#include "Bone.h"
#include "BrushOperation.h"
#include "EventGate.h"
#include "KeyboardEventNotifier.h"
#include "Mesh.h"
#include "Node.h"
#include "Vector.h"

#include <QtCore/QMap>
#include <QtCore/QVector>

namespace kalvex {

class Skeleton;

/// The one joint display of the process (`Skeleton::s_pDisplayer`), made by the plug-in's
/// initialisation. It is on while a posing tool or the weight brush is the kernel's active
/// brush, switches posing on and off for every skeleton of the scene, finds the joint under
/// the cursor for the tools, and holds what the posing tools share: the cursor mode, the
/// highlighted faces, the joint being created and the mirror setting.
/// Thread-safety: GUI thread only.
class Displayer : public Node
{
    KALVEX_DECLARE_CLASS(Displayer)

public:
    /// Off, nothing under the cursor, following the kernel's overlay gate, active brush and
    /// keyboard notifier.
    Displayer();
    ~Displayer() override;

    /// Switches posing on or off: every skeleton of the scene's geometries takes the flag.
    /// Switching off a skeleton that was on and is posed, or while the active skeleton has a
    /// selected joint, commits its painted weights (unless painting is interactive), clears
    /// its selection and makes its live pose permanent (through posing operations, each
    /// grouped with the step before), and marks its weights changed. Redraws.
    void SetActive(bool bActive);
    bool IsActive() const { return m_bActive; }

    /// Finds the joint whose projected live pivot lies nearest the cursor (x, y in view
    /// fractions, y downwards) within 15 pixels, and the parent of the nearest joint segment
    /// within 15 pixels (the segment to the skeleton's own pivot counts); ties go to the lower
    /// index. Returns the joint, or null. Without an active skeleton placed under a
    /// transformation, an active camera or a view of some size, returns null and keeps both.
    kalvex::Bone *SetMousePosition(float fX, float fY);
    /// The joint found by the last `SetMousePosition`; without one, and with bSegment, the
    /// parent joint of the segment found.
    kalvex::Bone *BoneUnderCursor(bool bSegment) const;
    /// The alpha of every joint but the skeleton by its distance from the eye: 1 for the
    /// nearest, falling linearly to 0.2 for the farthest (all 1 when all are as far).
    void ComputeBoneAlphas(const Skeleton *pSkeleton, const Vector &cEye);

    /// The active brush switches the display on for the posing tools and the weight brush
    /// (committing painted weights when it leaves the weight brush); the keyboard's control
    /// key is followed and the view redrawn when it changes.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;

    bool m_bActive = false;
    /// 0 idle, 1 rotating about the view axis, 2 rotating freely, 3 scaling, 4 translating,
    /// 5 deleting a joint.
    int m_iCursorMode = 0;
    bool m_bControlKey = false;
    /// Fires once per repaint of the 3D view, after the scene.
    EventGate m_cDrawEvent;
    /// Faces highlighted by joint creation, on the cursor side (0) and the mirror side (1).
    QVector<unsigned> m_aLoopFaces[2];
    /// The meshes of the face lists of joint creation; the first is stored with skeletons.
    AttributePointer<Mesh> m_pLoopMesh[2];
    /// Follows the kernel's active brush.
    AttributePointer<BrushOperation> m_pActiveBrush;
    /// Follows the kernel's keyboard notifier.
    AttributePointer<KeyboardEventNotifier> m_pKeyboard;
    AttributePointer<kalvex::Bone> m_pJointUnderCursor;
    /// The parent joint of the joint segment under the cursor.
    AttributePointer<kalvex::Bone> m_pSegmentUnderCursor;
    /// The cursor was over the selected joint at the last frame with the pose tool.
    bool m_bOverSelected = false;
    /// World pivot and drag end of the joint being created, cursor side and mirror side.
    Vector m_vNewJointPivot[2];
    Vector m_vNewJointEnd[2];
    /// The most recently set up posing tool mirrors.
    bool m_bMirror = false;
    /// Draw alpha of each joint of the active skeleton, rebuilt every frame.
    QMap<const kalvex::Bone *, float> m_mJointAlpha;

    /// The weight brush paints interactively: painted weights are then not committed when
    /// posing is left.
    static bool s_bInteractive;

    /// Picks within this many pixels.
    static constexpr float s_fPickPixels = 15.0f;
    /// The least alpha of a joint.
    static constexpr float s_fFarthestAlpha = 0.2f;
};

} // namespace kalvex
