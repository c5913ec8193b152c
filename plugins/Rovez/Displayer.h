#pragma once
// The joint display of the posing tools: the skeleton drawn over the 3D view, the joint under
// the cursor, whether posing is on, and the state the tools share.

#include "AttributePointer.h"
#include "Bone.h"
#include "BrushOperation.h"
#include "DisplayerHighlight.h"
#include "EventGate.h"
#include "Icon.h"
#include "KeyboardEventNotifier.h"
#include "Mesh.h"
#include "Node.h"
#include "Vector.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMap>
#include <QtCore/QVector>

namespace kalvex {

class Camera;
class Skeleton;
namespace detail {
class DisplayerQuads;
}

/// The one joint display of the process (`Skeleton::s_pDisplayer`), made by the plug-in's
/// initialisation. It is on while a posing tool or the weight brush is the kernel's active
/// brush, switches posing on and off for every skeleton of the scene, finds the joint under
/// the cursor for the tools, and holds what the posing tools share: the cursor mode, the
/// highlighted faces, the joint being created and the mirror setting. While on, every frame of
/// the 3D view draws the active skeleton's joints as icons joined by textured bands, faded by
/// their distance from the eye, the highlighted faces, the joint being created and the
/// cursor of the joint creation or pose tool, with hover hints.
/// Thread-safety: GUI thread only; drawing runs inside the view's frame with its context current.
class Displayer : public Node
{
    Q_DECLARE_TR_FUNCTIONS(Displayer)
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

    /// Draws the icon centred at the view position (fractions, y downwards): size 0 at the
    /// picture's own pixel size with nearest sampling, else half a width of that many device
    /// units, square in pixels, sampled linearly. Leaves blending and texturing off.
    void DrawIcon(const Icon *pIcon, float fX, float fY, float fSize, float fAlpha) const;
    /// The same at the projection of the world point through the active camera.
    void DrawIcon(const Icon *pIcon, const Vector &cWorld, float fSize, float fAlpha) const;
    /// A band between the projections of the two world points, fWidth device units to each
    /// side, moved sideways at the from end by fShift widths; the picture repeats along the
    /// band once every picture height in pixels; alpha blends from one end to the other.
    void DrawLine(const Icon *pIcon, const Vector &cFrom, const Vector &cTo, float fWidth, float fShift, float fAlphaFrom,
                  float fAlphaTo) const;
    /// Draws the joint's subtree: the children first, then the wedge to the parent (when the
    /// parent is a joint other than the skeleton) and the joint's icon (unless its live pivot
    /// is exactly the origin): selected, hovered or normal.
    void DrawBone(const kalvex::Bone *pBone, const kalvex::Bone *pSelected, const kalvex::Bone *pHovered) const;
    /// The kernel's active brush, read from the kernel: when a brush is deleted the kernel's
    /// attribute lets it go, but the link that follows it keeps the deleted brush.
    BrushOperation *ActiveBrush() const;
    /// The overlay gate draws a frame while the display is on; every other gate is ignored.
    void OnEvent(const EventGate &cGate) override;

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
    /// The pictures, loaded at the first frame drawn.
    Icon *m_pJointSelectedIcon = nullptr;
    Icon *m_pJointNormalIcon = nullptr;
    Icon *m_pJointLineIcon = nullptr;
    Icon *m_pJointHoverIcon = nullptr;
    Icon *m_pDottedLineIcon = nullptr;
    Icon *m_pGuideLineIcon = nullptr;
    Icon *m_pCreateCursorIcon = nullptr;
    Icon *m_pDeleteCursorIcon = nullptr;
    Icon *m_pEmptyCursorIcon = nullptr;
    Icon *m_pOpenRotateZIcon = nullptr;
    Icon *m_pOpenRotateXYIcon = nullptr;
    Icon *m_pClosedRotateZIcon = nullptr;
    Icon *m_pClosedRotateXYIcon = nullptr;
    Icon *m_pClosedScaleIcon = nullptr;
    Icon *m_pClosedTranslateIcon = nullptr;
    /// The most recently set up posing tool mirrors.
    bool m_bMirror = false;
    /// Draw alpha of each joint of the active skeleton, rebuilt every frame.
    QMap<const kalvex::Bone *, float> m_mJointAlpha;

    /// The weight brush paints interactively: painted weights are then not committed when
    /// posing is left.
    static bool s_bInteractive;

    /// Picks within this many pixels.
    static constexpr float s_fPickPixels = 15.0f;
    /// Picking projects the joints through one matrix while it lands within this many pixels
    /// of the camera's own projection.
    static constexpr float s_fAgreePixels = 0.01f;
    /// The least alpha of a joint.
    static constexpr float s_fFarthestAlpha = 0.2f;
    /// Half widths of the bands, in device units: joints and the backward guide, the drag guide.
    static constexpr float s_fBandWidth = 0.005f;
    static constexpr float s_fGuideWidth = 0.008f;
    /// The colour of highlighted faces.
    static const kalvex::Color HighlightColor;

private:
    /// Where icons and bands queue while a whole skeleton is drawn; null otherwise, when each
    /// draws at once.
    mutable detail::DisplayerQuads *m_pQuads = nullptr;
    /// The corners of each side's highlighted faces.
    mutable detail::DisplayerHighlight m_aHighlight[2];

    void LoadIcons();
    void DeleteIcons();
    /// The active camera and a view of some size, or null.
    const Camera *ViewCamera() const;
    void DrawSkeleton(const Camera &cCamera);
    void DrawHighlightedFaces(int iSide) const;
    void DrawNewJoint(int iSide) const;
    /// The cursor of the joint creation or pose tool at the cursor (and the mirror cursor).
    void DrawCursor(float fX, float fY);
    /// The pose tool's icon for the cursor mode; the hints when the cursor enters or leaves
    /// the selected joint.
    void DrawPoseCursor(float fX, float fY);
};

} // namespace kalvex
