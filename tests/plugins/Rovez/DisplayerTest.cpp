// The joint display: what it follows, picking the joint and the segment under the cursor
// through a real camera, the joints' alphas, and switching with the active brush.
#include "PosingFixture.h"
#include "RovezTestSupport.h"
#include "SizedView.h"

#include "Rovez/BoneCreator.h"
#include "Rovez/BoneManipulator.h"
#include "Rovez/Displayer.h"
#include "Rovez/DisplayerQuadOrder.h"
#include "Rovez/PivotManipulator.h"
#include "render/XCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// The fixture's skeleton in front of a real camera, the display to pick with.
struct PickingScene
{
    PickingScene()
    {
        m_f.m_cScene.m_pScene->AddCamera(m_pCamera);
        m_f.m_cScene.m_pScene->SetActiveCamera(m_pCamera);
        Matrix m;
        m.SetIdentity();
        m(3, 1) = -2.0f;
        m(3, 2) = -8.0f;
        m_f.m_pSkeleton->TransformationNode()->SetLocalToWorldMatrix(m);
        Skeleton::s_pActiveSkeleton = m_f.m_pSkeleton;
    }
    /// The joint's projected live pivot in pixels.
    Vector Pixels(const Bone &cBone) const
    {
        const Vector p = m_pCamera->Project(m_f.m_pSkeleton->TransformationNode()->TransformToWorld(cBone.Pivot(), 1.0f));
        return Vector(400.0f * (p.x * 0.5f + 0.5f), 300.0f * (0.5f - 0.5f * p.y), 0.0f);
    }
    Bone *Pick(const Vector &cPixels) { return m_cDisplay.SetMousePosition(cPixels.x / 400.0f, cPixels.y / 300.0f); }

    PosingFixture m_f;
    SizedView m_cView;
    XCamera *m_pCamera = new XCamera();
    Displayer m_cDisplay;
};

} // namespace

TEST(Displayer, StartsEmptyAndFollowsTheKernelsBrushAndKeyboard)
{
    PosingFixture f;
    Displayer d;
    EXPECT_TRUE(d.Name().isEmpty() && d.StringID().isEmpty());
    EXPECT_FALSE(d.m_bActive || d.m_bControlKey || d.m_bOverSelected || d.m_bMirror);
    EXPECT_EQ(d.m_iCursorMode, 0);
    for (int s = 0; s < 2; ++s)
    {
        EXPECT_TRUE(d.m_aLoopFaces[s].isEmpty());
        EXPECT_EQ(d.m_pLoopMesh[s].Value(), nullptr);
        EXPECT_EQ(d.m_vNewJointPivot[s], Vector());
        EXPECT_EQ(d.m_vNewJointEnd[s], Vector());
    }
    EXPECT_EQ(d.BoneUnderCursor(true), nullptr);
    EXPECT_FALSE(Displayer::s_bInteractive);

    KeyboardEventNotifier cKeys;
    Kernel()->m_pKeyboardEvent.SetValue(&cKeys, 0);
    EXPECT_EQ(d.m_pKeyboard.Value(), &cKeys);
    Kernel()->m_pKeyboardEvent.SetValue(nullptr, 0);
    auto pTool = std::make_unique<PivotManipulator>();
    Kernel()->m_pActiveBrush.SetValue(pTool.get(), 0);
    EXPECT_EQ(d.m_pActiveBrush.Value(), pTool.get());
    EXPECT_TRUE(d.m_bActive) << "the pivot tool shows the joints";
    Kernel()->m_pActiveBrush.SetValue(nullptr, 0);
    EXPECT_FALSE(d.m_bActive);
}

TEST(Displayer, PicksTheJointAndTheSegmentWithinFifteenPixels)
{
    PickingScene p;
    ASSERT_NE(p.m_f.m_pSkeleton, nullptr);
    Bone *pFirst = p.m_f.m_pFirst;
    const Vector cFirst = p.Pixels(*pFirst), cRoot = p.Pixels(*p.m_f.m_pSkeleton);
    ASSERT_GT((cFirst - cRoot).Length(), 60.0f) << "the joints lie apart on screen";
    ASSERT_GT((p.Pixels(*p.m_f.m_pSecond) - cFirst).Length(), 60.0f);
    // Beside the segment's line, so that the segment is farther than the joint.
    const Vector cAcross = Vector(cRoot.y - cFirst.y, cFirst.x - cRoot.x, 0.0f) * (1.0f / (cRoot - cFirst).Length());
    const struct
    {
        const char *pCase;
        Vector m_cCursor;
        Bone *m_pJoint;
    } aCases[] = {
        {"14.9 pixels", cFirst + cAcross * 14.9f, pFirst},
        {"15 pixels", cFirst + cAcross * 15.0f, nullptr},
        {"on the joint", cFirst, pFirst},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.pCase);
        EXPECT_EQ(p.Pick(c.m_cCursor), c.m_pJoint);
        EXPECT_EQ(p.m_cDisplay.BoneUnderCursor(false), c.m_pJoint);
    }

    // Halfway to the skeleton's own pivot: no joint, but the segment whose parent is the root.
    EXPECT_EQ(p.Pick((cFirst + cRoot) * 0.5f), nullptr);
    EXPECT_EQ(p.m_cDisplay.BoneUnderCursor(false), nullptr);
    EXPECT_EQ(p.m_cDisplay.BoneUnderCursor(true), p.m_f.m_pSkeleton);
    EXPECT_EQ(p.Pick(cRoot), nullptr) << "the root is never the joint under the cursor";

    // A camera moved since the frame it projects for: the joint where its projection, and so
    // the picture on screen, still shows it.
    const Vector cPosition = p.m_pCamera->Position();
    p.m_pCamera->SetPosition(cPosition + Vector(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(p.Pick(p.Pixels(*pFirst) + cAcross * 14.9f), pFirst);
    EXPECT_EQ(p.Pick(p.Pixels(*pFirst) + cAcross * 15.0f), nullptr);
    p.m_pCamera->SetPosition(cPosition);

    // Two joints on the same spot: the lower index.
    p.m_f.m_pSecond->m_vPivot = pFirst->m_vPivot;
    EXPECT_EQ(p.Pick(cFirst + Vector(3, 0, 0)), pFirst);

    // Without an active skeleton, or one not under a transformation, nothing is picked and
    // the members stay.
    Skeleton::s_pActiveSkeleton = nullptr;
    EXPECT_EQ(p.Pick(cFirst), nullptr);
    EXPECT_EQ(p.m_cDisplay.BoneUnderCursor(false), pFirst);
    Skeleton cLoose;
    Skeleton::s_pActiveSkeleton = &cLoose;
    EXPECT_EQ(p.Pick(cFirst), nullptr);
    EXPECT_EQ(p.m_cDisplay.BoneUnderCursor(false), pFirst);
    Skeleton::s_pActiveSkeleton = nullptr;
}

TEST(Displayer, AlphasFallWithDistanceToAFifth)
{
    PosingFixture f;
    ASSERT_NE(f.m_pSkeleton, nullptr);
    auto *pMiddle = new Bone(f.m_pSkeleton, -1);
    pMiddle->m_vPivot = Vector(0, 2, 0);
    f.m_pSkeleton->AddChild(pMiddle);
    Displayer d;
    const struct
    {
        const char *pCase;
        Vector m_cEye;
        float m_aAlphas[3]; ///< joints 1 (y = 1), 2 (y = 3), 3 (y = 2)
    } aCases[] = {
        {"below", Vector(0, -10, 0), {1.0f, 0.2f, 0.5f}},
        {"above", Vector(0, 13, 0), {0.2f, 1.0f, 0.5f}},
        {"far below", Vector(0, -1000, 0), {1.0f, 0.2f, 0.5f}},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.pCase);
        d.ComputeBoneAlphas(f.m_pSkeleton, c.m_cEye);
        EXPECT_EQ(d.m_mJointAlpha.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(d.m_mJointAlpha.value(f.m_pSkeleton->m_aBones[i + 1], -1.0f), c.m_aAlphas[i], 1e-4f) << i + 1;
        EXPECT_EQ(d.m_mJointAlpha.value(f.m_pSkeleton, 0.0f), 0.0f) << "the root has no entry";
    }
    // All joints as far from the eye: all opaque.
    delete pMiddle;
    f.m_pSkeleton->m_aBones[3] = nullptr;
    d.ComputeBoneAlphas(f.m_pSkeleton, Vector(5, 2, 0));
    EXPECT_EQ(d.m_mJointAlpha.value(f.m_pFirst), 1.0f);
    EXPECT_EQ(d.m_mJointAlpha.value(f.m_pSecond), 1.0f);
}

// The display's quads gather by picture only where that cannot change a pixel: quads whose
// boxes come within a pixel keep their order, those apart may go to the card together.
TEST(Displayer, QuadOrderGathersPicturesOnlyWhereQuadsLieApart)
{
    const auto fSquare = [](unsigned iTexture, float x, float y) {
        return detail::QuadCorners{iTexture, {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}}};
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char *pCase;
        std::vector<detail::QuadCorners> m_aQuads;
        std::vector<unsigned> m_aOrder;
    } aCases[] = {
        {"apart", {fSquare(1, 0, 0), fSquare(2, 100, 0), fSquare(1, 200, 0), fSquare(2, 300, 0)}, {0, 2, 1, 3}},
        {"overlapping in a chain", {fSquare(1, 0, 0), fSquare(2, 5, 0), fSquare(1, 10, 0)}, {0, 1, 2}},
        {"half a pixel apart", {fSquare(1, 0, 0), fSquare(2, 10.5f, 0), fSquare(1, 100, 0)}, {0, 2, 1}},
        {"overlapping, one picture", {fSquare(1, 0, 0), fSquare(1, 5, 0), fSquare(2, 100, 0), fSquare(1, 2, 0)},
         {0, 1, 3, 2}},
        {"a corner not a number", {fSquare(1, 0, 0), fSquare(2, fNaN, 0), fSquare(1, 500, 500)}, {0, 1, 2}},
        {"far beyond the view", {fSquare(1, 0, 0), fSquare(2, 1e30f, 0), fSquare(1, 1e30f, 5)}, {0, 1, 2}},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.pCase);
        EXPECT_EQ(detail::QuadDrawOrder(c.m_aQuads), c.m_aOrder);
    }
}

// A shown, posed skeleton with a selected joint: leaving the posing tools commits, selects
// none and bakes; joint creation runs the same work and stays on; the pivot tool stays on
// with nothing done; a display already off does nothing more.
TEST(Displayer, SwitchingTheBrushRunsTheSwitchOffWorkOnlyWhenLeaving)
{
    const auto fBrush = [](int iKind) -> std::unique_ptr<BrushOperation> {
        switch (iKind)
        {
        case 1:
            return std::make_unique<BoneManipulator>();
        case 2:
            return std::make_unique<BoneCreator>();
        case 3:
            return std::make_unique<PivotManipulator>();
        default:
            return nullptr;
        }
    };
    const struct
    {
        const char *pCase;
        int m_iNext; ///< 0 none, 2 joint creation, 3 pivot tool
        bool m_bOn;
        bool m_bWork;
    } aCases[] = {
        {"pose tool to none", 0, false, true},
        {"pose tool to joint creation", 2, true, true},
        {"pose tool to pivot tool", 3, true, false},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.pCase);
        PosingFixture f;
        ASSERT_NE(f.m_pSkeleton, nullptr);
        Displayer d;
        const std::unique_ptr<BrushOperation> pPose = fBrush(1), pNext = fBrush(c.m_iNext);
        Kernel()->m_pActiveBrush.SetValue(pPose.get(), 0);
        ASSERT_TRUE(d.m_bActive);
        ASSERT_TRUE(f.m_pSkeleton->m_bPosingActive);
        f.m_pSkeleton->SelectBone(f.m_pSecond, false);
        f.m_pSecond->AddRotation(Vector(0, 3, 0), Vector(0, 0, 1), 0.5f);
        Kernel()->m_pActiveBrush.SetValue(pNext.get(), 0);
        EXPECT_EQ(d.m_bActive, c.m_bOn);
        EXPECT_EQ(f.m_pSkeleton->m_pSelectedBone == nullptr, c.m_bWork) << "the selection";
        EXPECT_EQ(f.m_pSecond->m_iTransformationMode == Bone::tmNone, c.m_bWork) << "the pose baked";
        EXPECT_EQ(f.NothingRecorded(), !c.m_bWork);
        if (!c.m_bOn)
        {
            // Off already: another switch-off does nothing.
            const PosingState cState = f.State();
            d.SetActive(false);
            EXPECT_TRUE(f.State() == cState);
        }
        Kernel()->m_pActiveBrush.SetValue(nullptr, 0);
    }
}

// The control key read from the keyboard notifier: a change of the modifier word's control bit
// flips the flag and asks for one redraw; the same state again, or another modifier, asks
// nothing.
TEST(Displayer, ControlKeyChangesRedrawOnce)
{
    PosingFixture f;
    SizedView cView;
    Displayer d;
    KeyboardEventNotifier cKeys;
    const struct
    {
        int m_iModifiers;
        bool m_bControl;
        int m_iRedraws;
    } aSteps[] = {
        {0, false, 0},
        {Qt::ControlModifier, true, 1},
        {Qt::ControlModifier, true, 0},
        {int(Qt::ControlModifier) | int(Qt::ShiftModifier), true, 0},
        {Qt::ShiftModifier, false, 1},
        {0, false, 0},
    };
    for (const auto &c : aSteps)
    {
        SCOPED_TRACE(c.m_iModifiers);
        cView.m_iRedraws = 0;
        cKeys.m_iModifiers = c.m_iModifiers;
        Kernel()->m_pKeyboardEvent.SetValue(&cKeys, 0);
        Kernel()->m_pKeyboardEvent.SetValue(nullptr, 0);
        EXPECT_EQ(d.m_bControlKey, c.m_bControl);
        EXPECT_EQ(cView.m_iRedraws, c.m_iRedraws);
    }
}

// A brush deleted while it is the active one is not the display's any more: the kernel lets
// it go (the link that follows the kernel keeps it, and a frame drawn for it crashed).
TEST(Displayer, ADeletedActiveBrushIsNoLongerAsked)
{
    PosingFixture f;
    Displayer d;
    auto *pBrush = new BoneCreator();
    Kernel()->m_pActiveBrush.SetValue(pBrush, 0);
    EXPECT_EQ(d.ActiveBrush(), pBrush);
    delete pBrush;
    EXPECT_EQ(d.ActiveBrush(), nullptr);
    Kernel()->m_pActiveBrush.SetValue(nullptr, 0);
}
