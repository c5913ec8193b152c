#pragma once
// The pose tool: rotating, translating and scaling the selected joint with the mouse.

#include "AttributeInstance.h"
#include "AttributePointer.h"
#include "BrushOperation.h"
#include "KeyboardEventNotifier.h"
#include "Matrix.h"
#include "Vector.h"

#include <QtCore/QCoreApplication>

#include <memory>

namespace kalvex {

class Bone;
class Camera;
class Skeleton;
class Transformation;

/// The brush of the tool "Pose". A press picks the joint of the active skeleton under the
/// cursor (selecting it when it was not selected) and the drag poses it live: away from a
/// joint the left button turns it about the view axis and the middle button moves it; on a
/// joint the left button turns it vertically and horizontally and the middle button scales
/// it (Shift keeps the scale uniform). Ctrl at the press, or "inverted", moves the rest of
/// the skeleton instead. At release the stroke's net change is recorded as two undo steps
/// already applied: the root's change, then the joint's. Delete deletes the selected joint.
/// Thread-safety: GUI thread only.
class BoneManipulator : public BrushOperation
{
    Q_DECLARE_TR_FUNCTIONS(BoneManipulator)
    KALVEX_DECLARE_CLASS(BoneManipulator)

public:
    enum Mode
    {
        mIdle = 0,
        mTranslate = 1,
        mRotateAboutView = 2,
        mRotateFreely = 3,
        mScale = 4
    };

    /// Named "Pose"; only "Normalize", "Mirror" and "inverted" are shown.
    BoneManipulator();
    ~BoneManipulator() override;

    /// The keyboard (modifiers; Delete deletes the selected joint), "Normalize" and "Mirror".
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// The brush's record, then "Normalize" from class version 1 on.
    void Serialize(Stream &cStream) override;
    bool HasCustomCursor() override { return true; }
    /// Refuses a locked model and a mesh weighted on level 0 while a finer level is active;
    /// selects the joint under the cursor; chooses the mode from where the press is and the
    /// trigger (1 and 2 are the middle button).
    void BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger) override;
    /// Records the stroke's change of the root and of the joint.
    void EndStroke() override;
    /// Poses the joint for the cursor (x, y in view fractions, y downwards); the third and
    /// fourth values are the pen's and are not used.
    void MouseMove(float fX, float fY, float fPressure, float fTilt, AxisAlignedBoundingBox &cDirty) override;
    /// Switches the layer panel to sculpt layers and shows the hint.
    void SetActiveConfiguration(BrushConfiguration *pConfiguration) override;
    BrushOperation &operator=(const BrushOperation &cOther) override;
    bool CanLockLayer() const override { return true; }

    /// The hint for the current mode and cursor, in the view's message area.
    void ShowHint() const;

    Mode CurrentMode() const { return m_eMode; }
    bool WholeSkeleton() const { return m_bWholeSkeleton; }

    AttributeInstance<bool> m_bNormalize;                 ///< "Normalize"
    AttributePointer<KeyboardEventNotifier> m_pKeyboard; ///< hidden; follows the kernel's notifier

    /// Qt's Delete key.
    static constexpr int s_iDeleteKey = 0x1000007;
    /// Radians of rotation per window width when turning vertically and horizontally.
    static constexpr float s_fRadiansPerWidth = 6.0f;
    /// The scale factor per window width.
    static constexpr float s_fScaleBase = 3.0f;

private:
    /// The press position and the camera's axes in skeleton space for turning freely.
    struct Rotation
    {
        float m_fStartX = 0.0f, m_fStartY = 0.0f;
        Vector m_cPivot, m_cUp, m_cRight;
        float m_fHorizontal = 0.0f, m_fVertical = 0.0f;
    };

    bool RefuseLockedModel(const Skeleton *pSkeleton);
    bool RefuseHigherLevel(const Mesh *pMesh);
    void ChooseMode(Skeleton &cSkeleton, TriggerType eTrigger);
    void Translate(Skeleton &cSkeleton, const Camera &cCamera, const Transformation &cPlacement, float fX, float fY);
    void RotateAboutView(Skeleton &cSkeleton, const Camera &cCamera, const Transformation &cPlacement, float fX, float fY);
    void RotateFreely(Skeleton &cSkeleton, const Camera &cCamera, const Transformation &cPlacement, float fX, float fY,
                      float dx, float dy);
    void Scale(Skeleton &cSkeleton, const Camera &cCamera, const Transformation &cPlacement, float dx, float dy);
    /// The matrix goes to the joint, or with the whole skeleton to the root with its inverse
    /// to the joint.
    void ApplyMatrix(Skeleton &cSkeleton, const Matrix &cM, const Matrix &cInverse);
    void RecordStroke(Skeleton &cSkeleton);
    bool MirrorOn() const;

    Bone *m_pJoint = nullptr;
    Mode m_eMode = mIdle;
    bool m_bRefused = false;
    bool m_bWholeSkeleton = false;
    bool m_bMoved = false;
    bool m_bSelectedInStroke = false;
    bool m_bControlKey = false;
    bool m_bShiftKey = false;
    /// Translating: the previous target (skeleton space); turning about the view: the previous
    /// cursor in device units; zero before the first move.
    Vector m_vLastPosition;
    std::unique_ptr<Rotation> m_pRotation;
    /// Scale totals per axis and uniform, and whether the scale follows the uniform one.
    float m_aScaleTotals[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bUniformLatch = false;
    Matrix m_mJointStart, m_mRootStart;
    /// The cursor at the previous move, for the change the pen values do not carry.
    float m_fCursorX = 0.0f, m_fCursorY = 0.0f;
    bool m_bCursorKnown = false;
};

} // namespace kalvex
