// The pose tool and the pivot tool on the posing fixture in front of a real camera: what they
// show, the refusals and the mode a press chooses, the moves against Eigen, the recording at
// release through the real undo history, the keys and switches.
#include "PosingFixture.h"
#include "RovezTestSupport.h"
#include "SizedView.h"

#include "MirrorConfiguration.h"
#include "Rovez/BoneManipulator.h"
#include "Rovez/Displayer.h"
#include "Rovez/PivotManipulator.h"
#include "Rovez/SkeletonReference.h"
#include "render/XCamera.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <cmath>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// The interface's heads-up messages, recorded; undo steps go to its own history.
class HintServices : public detail::InterfaceServices
{
public:
    HintServices() : m_pPrevious(Install(this)) {}
    ~HintServices() override { Install(m_pPrevious); }
    HintServices(const HintServices &) = delete;
    HintServices &operator=(const HintServices &) = delete;
    void ShowHUDMessage(int, const QString &sText, const QString &, const QString &) override { m_aHints << sText; }

    QStringList m_aHints;

private:
    InterfaceServices *m_pPrevious;
};

/// The fixture's skeleton 8 units in front of a camera at the origin, in a 400 × 300 view,
/// with the joint display the tools ask.
struct PoseScene
{
    PoseScene()
    {
        f.m_cScene.m_pScene->AddCamera(m_pCamera);
        f.m_cScene.m_pScene->SetActiveCamera(m_pCamera);
        Matrix m;
        m.SetIdentity();
        m(3, 1) = -2.0f;
        m(3, 2) = -8.0f;
        f.m_pSkeleton->TransformationNode()->SetLocalToWorldMatrix(m);
        Skeleton::s_pActiveSkeleton = f.m_pSkeleton;
        Skeleton::s_pDisplayer = &m_cDisplay;
        f.m_pSecond->CheckEmpty();
        f.m_pFirst->CheckEmpty();
    }
    ~PoseScene()
    {
        Skeleton::s_pDisplayer = nullptr;
        Skeleton::s_pActiveSkeleton = nullptr;
    }
    PoseScene(const PoseScene &) = delete;
    PoseScene &operator=(const PoseScene &) = delete;

    /// The view fractions where the skeleton-space point shows.
    QPointF Fraction(const Vector &cPoint) const
    {
        const Vector p = m_pCamera->Project(f.m_pSkeleton->TransformationNode()->TransformToWorld(cPoint, 1.0f));
        return QPointF((p.x + 1.0) * 0.5, (1.0 - p.y) * 0.5);
    }
    /// Puts the display's cursor at the fractions, as the view's frame does.
    void Hover(const QPointF &c) { m_cDisplay.SetMousePosition(float(c.x()), float(c.y())); }
    /// A stroke: the press at the first point (after the display found what is under it),
    /// moves through the others, the release.
    void Stroke(BrushOperation &cTool, int iTrigger, const std::vector<QPointF> &aPath)
    {
        AxisAlignedBoundingBox cDirty;
        Hover(aPath.front());
        cTool.MouseMove(float(aPath.front().x()), float(aPath.front().y()), 1.0f, 0.0f, cDirty);
        cTool.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::TriggerType(iTrigger));
        for (size_t i = 1; i < aPath.size(); ++i)
            cTool.MouseMove(float(aPath[i].x()), float(aPath[i].y()), 1.0f, 0.0f, cDirty);
        cTool.EndStroke();
    }
    void Keys(int iModifiers, int iKey = 0)
    {
        m_cKeys.m_iModifiers = iModifiers;
        m_cKeys.m_iKey = iKey;
        Kernel()->m_pKeyboardEvent.SetValue(&m_cKeys, 0);
        Kernel()->m_pKeyboardEvent.SetValue(nullptr, 0);
    }

    PosingFixture f;
    SizedView m_cView;
    XCamera *m_pCamera = new XCamera();
    Displayer m_cDisplay;
    KeyboardEventNotifier m_cKeys;
};

/// The rigid motion of Eigen's rotation by the angle about the axis through the pivot.
Eigen::Vector3f Rotated(const Vector &cPoint, const Vector &cPivot, const Vector &cAxis, float fAngle)
{
    const Eigen::AngleAxisf r(fAngle, ToEigen(cAxis).normalized());
    return r * (ToEigen(cPoint) - ToEigen(cPivot)) + ToEigen(cPivot);
}

/// Every joint's live transformation and the selected joint, which undo brings back to float
/// precision (a step is undone by composing its inverse).
struct JointPose
{
    explicit JointPose(const Skeleton &cSkeleton)
    {
        for (const Bone *pBone : cSkeleton.m_aBones)
            m_aMatrices.push_back(pBone ? pBone->Transformation() : Identity());
        m_iSelected = cSkeleton.m_pSelectedBone ? cSkeleton.m_pSelectedBone->m_iIndex : -1;
    }
    void ExpectNear(const JointPose &cOther, const char *pWhen) const
    {
        SCOPED_TRACE(pWhen);
        EXPECT_EQ(m_iSelected, cOther.m_iSelected);
        ASSERT_EQ(m_aMatrices.size(), cOther.m_aMatrices.size());
        for (size_t i = 0; i < m_aMatrices.size(); ++i)
            ExpectMatrixNear(m_aMatrices[i], cOther.m_aMatrices[i], 1e-4f);
    }
    std::vector<Matrix> m_aMatrices;
    int m_iSelected;
};

QStringList VisibleIDs(const Node &cNode)
{
    QStringList a;
    for (unsigned i = 0; i + 1 < cNode.AttributeCount(); ++i)
        if (const Attribute *pAttribute = cNode.AttributeByIndex(int(i)); pAttribute && pAttribute->Visible())
            a << pAttribute->ID();
    a.sort();
    return a;
}

} // namespace

TEST(PoseTool, ShowsOnlyItsOwnSettings)
{
    BoneManipulator cPose;
    EXPECT_EQ(cPose.Node::StringID(), QStringLiteral("Pose"));
    EXPECT_EQ(VisibleIDs(cPose), (QStringList{QStringLiteral("Normalize"), QStringLiteral("inverted"), QStringLiteral("mirrorcfg")}));
    EXPECT_TRUE(cPose.HasCustomCursor() && cPose.CanLockLayer());
    EXPECT_FALSE(cPose.m_bNormalize.Value());
    BoneManipulator cOther;
    cOther.m_bNormalize.SetValue(true, Attribute::tfSilent);
    cPose = static_cast<const BrushOperation &>(cOther);
    EXPECT_TRUE(cPose.m_bNormalize.Value()) << "assignment copies the switch";

    PivotManipulator cPivot;
    EXPECT_EQ(cPivot.Node::StringID(), QStringLiteral("Move Pivot"));
    EXPECT_EQ(VisibleIDs(cPivot), QStringList{QStringLiteral("mirrorcfg")});
}

// A locked model, weights of level 0 while a finer level is active, and a joint that moves
// nothing refuse the stroke with their message: the drag changes and records nothing.
TEST(PoseTool, RefusedStrokesChangeAndRecordNothing)
{
    const struct
    {
        const char *pCase;
        int m_iRefusal;
        QString m_sHint;
    } aCases[] = {
        {"locked", 0, QStringLiteral("Kalvex can not pose a locked model")},
        {"finer level", 1, QStringLiteral("Please step down to level 0 to pose this mesh.")},
        {"moves nothing", 2,
         QStringLiteral("The selected joint does not affect any part of the model. Use the <b>Weights</b> tool to "
                        "indicate what parts of the surface should be affected by this joint.")},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.pCase);
        PoseScene s;
        s.f.m_pSkeleton->SelectBone(s.f.m_pSecond, false);
        if (c.m_iRefusal == 0)
            s.f.m_pGeometry->SetLocked(true);
        if (c.m_iRefusal == 1)
        {
            s.f.m_pGeometry->SetActiveLevel(s.f.m_pGeometry->Level(1));
            auto *pReference =
                dynamic_cast<SkeletonReference *>(s.f.m_pGeometry->ChildByClass(SkeletonReference::StaticClass(), 0u));
            ASSERT_NE(pReference, nullptr);
            pReference->SetLastModifiedLevelIndex(0);
        }
        if (c.m_iRefusal == 2)
            s.f.m_pSecond->m_bEmpty = true;
        HintServices cHints;
        const PosingState cBefore = s.f.State();
        BoneManipulator cPose;
        const QPointF p = s.Fraction(Vector(2, 2, 0));
        s.Stroke(cPose, 0, {p, p + QPointF(0.1, 0.05), p + QPointF(0.2, 0.1)});
        EXPECT_TRUE(s.f.State() == cBefore);
        EXPECT_TRUE(cHints.UndoBuffer()->IsEmpty());
        EXPECT_TRUE(cHints.m_aHints.contains(c.m_sHint)) << cHints.m_aHints.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(cPose.CurrentMode(), BoneManipulator::mIdle);
    }
}

// The press chooses: on a joint the middle button scales and the left turns freely; away
// from one the middle button moves and the left turns about the view; the display's cursor
// follows. Ctrl or "inverted" moves the rest of the skeleton; both cancel.
TEST(PoseTool, PressChoosesTheModeAndTheMovedPart)
{
    const struct
    {
        bool m_bOnJoint;
        int m_iTrigger;
        int m_iControl;
        bool m_bInverted;
        BoneManipulator::Mode m_eMode;
        int m_iCursor;
        bool m_bWhole;
    } aCases[] = {
        {true, 1, 0, false, BoneManipulator::mScale, 3, false},
        {true, 2, 0, false, BoneManipulator::mScale, 3, false},
        {true, 0, 0, false, BoneManipulator::mRotateFreely, 2, false},
        {false, 1, 0, false, BoneManipulator::mTranslate, 4, false},
        {false, 0, 0, false, BoneManipulator::mRotateAboutView, 1, false},
        {false, 0, Qt::ControlModifier, false, BoneManipulator::mRotateAboutView, 1, true},
        {false, 0, 0, true, BoneManipulator::mRotateAboutView, 1, true},
        {false, 0, Qt::ControlModifier, true, BoneManipulator::mRotateAboutView, 1, false},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.m_bOnJoint << " " << c.m_iTrigger << " " << c.m_iControl << " " << c.m_bInverted);
        PoseScene s;
        s.f.m_pSkeleton->SelectBone(s.f.m_pSecond, false);
        BoneManipulator cPose;
        cPose.m_bInverted.SetValue(c.m_bInverted, Attribute::tfSilent);
        s.Keys(c.m_iControl);
        s.Hover(c.m_bOnJoint ? s.Fraction(s.f.m_pSecond->Pivot()) : s.Fraction(Vector(2, 2, 0)));
        cPose.BeginStroke(s.f.m_pLevel, BrushOperation::mNone, BrushOperation::TriggerType(c.m_iTrigger));
        EXPECT_EQ(cPose.CurrentMode(), c.m_eMode);
        EXPECT_EQ(s.m_cDisplay.m_iCursorMode, c.m_iCursor);
        EXPECT_EQ(cPose.WholeSkeleton(), c.m_bWhole);
        cPose.EndStroke();
        EXPECT_EQ(s.m_cDisplay.m_iCursorMode, 0);
        s.Keys(0);
    }
}

// Each mode's drag, on the joint and on the whole skeleton, records its change at release:
// one undo brings back exactly the skeleton before the stroke (also the selection the press
// made), redo the posed one. A press without movement records nothing.
TEST(PoseTool, EveryDragIsOneUndoStep)
{
    const struct
    {
        const char *pCase;
        bool m_bOnJoint;
        int m_iTrigger;
        bool m_bWhole;
        bool m_bSelected;
    } aCases[] = {
        {"translate", false, 1, false, true},
        {"turn about the view", false, 0, false, true},
        {"turn freely, selecting", true, 0, false, false},
        {"scale", true, 1, false, true},
        {"whole skeleton turns", false, 0, true, true},
        {"whole skeleton scales", true, 2, true, true},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.pCase);
        PoseScene s;
        if (c.m_bSelected)
            s.f.m_pSkeleton->SelectBone(s.f.m_pSecond, false);
        BoneManipulator cPose;
        cPose.m_bInverted.SetValue(c.m_bWhole, Attribute::tfSilent);
        const QPointF p = c.m_bOnJoint ? s.Fraction(s.f.m_pSecond->Pivot()) : s.Fraction(Vector(1.5f, 4.0f, 0));
        const JointPose cBefore(*s.f.m_pSkeleton);
        s.Stroke(cPose, c.m_iTrigger, {p, p + QPointF(0.02, 0.01), p + QPointF(0.06, 0.03)});
        const JointPose cPosed(*s.f.m_pSkeleton);
        EXPECT_EQ(cPosed.m_iSelected, s.f.m_pSecond->m_iIndex);
        // The whole skeleton moves everything but the joint's subtree, which stays.
        const auto fMoved = [](const Bone &cBone) {
            return (cBone.TransformToLive(Vector(1, 5, 0)) - Vector(1, 5, 0)).Length();
        };
        EXPECT_GT(fMoved(c.m_bWhole ? *s.f.m_pSkeleton : *s.f.m_pSecond), 0.01f) << "posed";
        if (c.m_bWhole)
        {
            EXPECT_LT(fMoved(*s.f.m_pSecond), 1e-4f);
        }
        s.f.Undo();
        cBefore.ExpectNear(JointPose(*s.f.m_pSkeleton), "after undo");
        s.f.Redo();
        cPosed.ExpectNear(JointPose(*s.f.m_pSkeleton), "after redo");
    }
    PoseScene s;
    s.f.m_pSkeleton->SelectBone(s.f.m_pSecond, false);
    BoneManipulator cPose;
    const QPointF p = s.Fraction(s.f.m_pSecond->Pivot());
    s.Stroke(cPose, 0, {p});
    EXPECT_TRUE(s.f.NothingRecorded());
}

// The moves against Eigen: a translation follows the cursor at the pivot's depth; turning
// vertically and horizontally is 6 radians per window width about the camera's up and right
// axes; crossing the seam of atan2 turns by a small angle, not by a half turn.
TEST(PoseTool, MovesFollowTheCursor)
{
    {
        PoseScene s;
        s.f.m_pSkeleton->SelectBone(s.f.m_pSecond, false);
        BoneManipulator cPose;
        const QPointF p = s.Fraction(s.f.m_pSecond->Pivot());
        const QPointF cAway = s.Fraction(Vector(1.5f, 4.0f, 0));
        s.Stroke(cPose, 1, {cAway, cAway + QPointF(0.01, 0.0), cAway + QPointF(0.11, -0.05)});
        const QPointF q = s.Fraction(s.f.m_pSecond->Pivot());
        EXPECT_NEAR(q.x() - p.x(), 0.10, 1e-4) << "translation";
        EXPECT_NEAR(q.y() - p.y(), -0.05, 1e-4);
    }
    {
        PoseScene s;
        s.f.m_pSkeleton->SelectBone(s.f.m_pSecond, false);
        BoneManipulator cPose;
        const Vector P = s.f.m_pSecond->Pivot(), cPoint(1, 4, 0);
        const QPointF p = s.Fraction(P);
        s.Stroke(cPose, 0, {p, p + QPointF(0.02, 0.0), p + QPointF(0.05, 0.0)});
        // The camera looks along -z with y up: up is the skeleton's y axis.
        ExpectNear(s.f.m_pSecond->TransformToLive(cPoint), Rotated(cPoint, P, Vector(0, 1, 0), 6.0f * 0.05f), 1e-4f);
    }
    {
        PoseScene s;
        s.f.m_pSkeleton->SelectBone(s.f.m_pSecond, false);
        BoneManipulator cPose;
        const Vector P = s.f.m_pSecond->Pivot(), cPoint(1, 4, 0);
        const QPointF p = s.Fraction(P);
        // Straight above the pivot on screen, just left and then just right of the line
        // through it: atan2 jumps from -π to π between the two.
        const double e = 0.002;
        s.Stroke(cPose, 0, {p + QPointF(0.3, 0.3), p + QPointF(-e, 0.2), p + QPointF(e, 0.2)});
        const float fAngle = float(2.0 * std::atan(2.0 * e / 0.4));
        const Vector cEye = s.f.m_pSkeleton->TransformationNode()->TransformToLocal(Vector(), 1.0f);
        const Eigen::Vector3f a = Rotated(cPoint, P, cEye - P, fAngle), b = Rotated(cPoint, P, cEye - P, -fAngle);
        const Eigen::Vector3f cLive = ToEigen(s.f.m_pSecond->TransformToLive(cPoint));
        EXPECT_LT(std::min((cLive - a).norm(), (cLive - b).norm()), 2e-3f) << "a small turn about the view axis";
    }
}

// Scaling: the camera's right axis takes 3^dx; Shift makes the scale uniform and releasing it
// returns every axis to its own total, so a drag with Shift pressed and released in between
// ends as the same drag without it.
TEST(PoseTool, ShiftSwitchesTheScaleWithoutAJump)
{
    const auto fScaled = [](bool bShiftInBetween) {
        PoseScene s;
        s.f.m_pSkeleton->SelectBone(s.f.m_pSecond, false);
        BoneManipulator cPose;
        const QPointF p = s.Fraction(s.f.m_pSecond->Pivot());
        AxisAlignedBoundingBox cDirty;
        s.Hover(p);
        cPose.MouseMove(float(p.x()), float(p.y()), 1.0f, 0.0f, cDirty);
        cPose.BeginStroke(s.f.m_pLevel, BrushOperation::mNone, BrushOperation::TriggerType(1));
        const auto fMove = [&](double dx) {
            cPose.MouseMove(float(p.x() + dx), float(p.y()), 1.0f, 0.0f, cDirty);
        };
        fMove(0.1);
        std::vector<Matrix> aMatrices;
        if (bShiftInBetween)
        {
            s.Keys(Qt::ShiftModifier);
            fMove(0.2);
            aMatrices.push_back(s.f.m_pSecond->Transformation());
            s.Keys(0);
        }
        fMove(0.3);
        aMatrices.push_back(s.f.m_pSecond->Transformation());
        cPose.EndStroke();
        return aMatrices;
    };
    const std::vector<Matrix> aPlain = fScaled(false), aShifted = fScaled(true);
    ASSERT_EQ(aShifted.size(), 2u);
    ExpectMatrixNear(aShifted[1], aPlain[0], 1e-4f);
    // Per axis, x (the camera's right) alone scales by 3^0.3; with Shift all three alike.
    EXPECT_NEAR(aPlain[0](0, 0), std::pow(3.0f, 0.3f), 1e-4f);
    EXPECT_NEAR(aPlain[0](1, 1), 1.0f, 1e-5f);
    EXPECT_NEAR(aShifted[0](0, 0), aShifted[0](1, 1), 1e-5f);
    EXPECT_NEAR(aShifted[0](1, 1), aShifted[0](2, 2), 1e-5f);
}

// Delete deletes the selected joint (one undo step brings it back); "Normalize" reaches the
// skeleton and "Mirror" the display.
TEST(PoseTool, KeysAndSwitches)
{
    PoseScene s;
    s.f.m_pSkeleton->SelectBone(s.f.m_pSecond, false);
    BoneManipulator cPose;
    PivotManipulator cPivot;
    s.f.DoUndoRedo([&] { s.Keys(0, BoneManipulator::s_iDeleteKey); });
    EXPECT_EQ(s.f.m_pSkeleton->Bone(2), nullptr) << "deleted once more by redo";
    EXPECT_NE(s.f.m_pSkeleton->Bone(1), nullptr) << "one joint per press";

    cPose.m_bNormalize.SetValue(true, 0);
    EXPECT_TRUE(s.f.m_pSkeleton->m_bNormalizeWeights);
    MirrorConfiguration cMirror;
    cMirror.SetMirrorMode(1);
    cPose.SetMirrorConfig(cMirror);
    EXPECT_TRUE(s.m_cDisplay.m_bMirror);
    cPivot.SetMirrorConfig(MirrorConfiguration());
    EXPECT_FALSE(s.m_cDisplay.m_bMirror);
}

// The pivot tool: a drag from a joint moves its pivot with the cursor in the view plane; the
// release is one undo step; a press without movement records nothing; Delete acts only while
// it is the display's brush.
TEST(PivotTool, DragMovesThePivotAsOneUndoStep)
{
    PoseScene s;
    s.f.m_pSkeleton->SelectBone(s.f.m_pSecond, false);
    PivotManipulator cPivot;
    const QPointF p = s.Fraction(s.f.m_pSecond->Pivot());
    SurfacePoint cPoint;
    cPoint.m_pMesh = s.f.m_pLevel;
    AxisAlignedBoundingBox cDirty;
    const auto fDrag = [&](const std::vector<QPointF> &aPath) {
        s.Hover(aPath.front());
        cPivot.BeginStroke(s.f.m_pLevel, BrushOperation::mNone, BrushOperation::TriggerType(0));
        cPivot.AddPatch(&cPoint, Vector(), 1.0f, 1.0f, 1.0f, cDirty);
        for (const QPointF &c : aPath)
            cPivot.MouseMove(float(c.x()), float(c.y()), 1.0f, 0.0f, cDirty);
        cPivot.EndStroke();
    };
    s.f.DoUndoRedo([&] { fDrag({p, p + QPointF(0.05, 0.02), p + QPointF(0.08, 0.03)}); });
    const QPointF q = s.Fraction(s.f.m_pSecond->Pivot());
    EXPECT_NEAR(q.x() - p.x(), 0.08, 1e-4);
    EXPECT_NEAR(q.y() - p.y(), 0.03, 1e-4);
}

TEST(PivotTool, StillPressRecordsNothingAndDeleteNeedsTheTool)
{
    PoseScene t;
    t.f.m_pSkeleton->SelectBone(t.f.m_pSecond, false);
    PivotManipulator cStill;
    t.Hover(t.Fraction(t.f.m_pSecond->Pivot()));
    cStill.BeginStroke(t.f.m_pLevel, BrushOperation::mNone, BrushOperation::TriggerType(0));
    cStill.EndStroke();
    EXPECT_TRUE(t.f.NothingRecorded());
    t.Keys(0, BoneManipulator::s_iDeleteKey);
    EXPECT_NE(t.f.m_pSkeleton->Bone(2), nullptr) << "not the display's brush";
    Kernel()->m_pActiveBrush.SetValue(&cStill, 0);
    t.Keys(0, BoneManipulator::s_iDeleteKey);
    EXPECT_EQ(t.f.m_pSkeleton->Bone(2), nullptr);
    Kernel()->m_pActiveBrush.SetValue(nullptr, 0);
}
