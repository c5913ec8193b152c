#include "AxisAlignedBoundingBox.h"
#include "FrustumSelector.h"
#include "LineSelector.h"
#include "OctreeSelector.h"
#include "render/CameraTestSupport.h"
#include "scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvex;
using namespace kalvex::test;

namespace {

constexpr Selector::EState eOut = Selector::eUntouched;
constexpr Selector::EState eIn = Selector::eTouched;

AxisAlignedBoundingBox Box(const Vector &cLow, const Vector &cHigh)
{
    return AxisAlignedBoundingBox(cLow, cHigh);
}

/// The current scene, whose active camera sits at (0, 0, 10) looking at the origin with the
/// default lens (fov 0.488, near 1, far 10000) and a square view.
struct ActiveCameraScene
{
    explicit ActiveCameraScene(bool bOrthographic = false)
    {
        m_cCamera->SetOrthographic(bOrthographic);
        m_cCamera.CacheFrame(200, 200);
        m_cScene.m_pScene->SetActiveCamera(m_cCamera.m_pCamera);
    }
    ~ActiveCameraScene() { m_cScene.m_pScene->SetActiveCamera(nullptr); }
    ActiveCameraScene(const ActiveCameraScene &) = delete;
    ActiveCameraScene &operator=(const ActiveCameraScene &) = delete;

    SceneFixture m_cScene;
    PlacedCamera m_cCamera{Vector(0, 0, 10)};
};

/// The frustum of the whole view, in the space of a geometry at the placement (none: world
/// space).
Octree::FrustumSelector &WholeView(Octree::FrustumSelector &cFrustum, float fMargin,
                                   const Transformation *pPlacement = nullptr)
{
    cFrustum.SetFrustum(0.0f, 0.0f, 1.0f, 1.0f, fMargin);
    cFrustum.MoveInto(pPlacement);
    return cFrustum;
}

} // namespace

TEST(Selector, OctreeBaseTouchesNothing)
{
    Octree::Selector cSelector;
    EXPECT_EQ(cSelector.IsTouchedBy(Box(Vector(-1, -1, -1), Vector(1, 1, 1))), eOut);
    EXPECT_EQ(cSelector.m_aReserved[0], 0);
    EXPECT_EQ(cSelector.m_aReserved[1], 0);
    cSelector.BeginTraversal();
    cSelector.EndTraversal();
}

TEST(Selector, LineSelectorTouchesWhatTheSegmentReaches)
{
    Octree::LineSelector cDefault;
    EXPECT_EQ(cDefault.m_cStart, Vector());
    EXPECT_EQ(cDefault.m_cEnd, Vector());

    const AxisAlignedBoundingBox cUnit = Box(Vector(0, 0, 0), Vector(1, 1, 1));
    const struct
    {
        Vector cStart, cEnd;
        Selector::EState eState;
        const char *pWhat;
    } aCases[] = {
        {Vector(-1, 0.5f, 0.5f), Vector(2, 0.5f, 0.5f), eIn, "crossing the box"},
        {Vector(0.5f, 0.5f, 0.5f), Vector(5, 5, 5), eIn, "starting inside"},
        {Vector(0.5f, 0.5f, 0.5f), Vector(0.6f, 0.6f, 0.6f), eIn, "wholly inside"},
        {Vector(-3, 0.5f, 0.5f), Vector(-1, 0.5f, 0.5f), eOut, "ending short of the box"},
        {Vector(-1, 2, 0.5f), Vector(2, 2, 0.5f), eOut, "passing beside it"},
        {Vector(2, 0.5f, 0.5f), Vector(5, 0.5f, 0.5f), eOut, "pointing away"},
    };
    for (const auto &c : aCases)
    {
        Octree::LineSelector cSelector(c.cStart, c.cEnd);
        EXPECT_EQ(cSelector.IsTouchedBy(cUnit), c.eState) << c.pWhat;
        cDefault.SetSegment(c.cStart, c.cEnd);
        EXPECT_EQ(cDefault.IsTouchedBy(cUnit), c.eState) << c.pWhat << ", set later";
    }
}

TEST(Selector, FrustumOfTheActiveCameraTouchesOnlyBoxesInView)
{
    ActiveCameraScene cView;
    // At distance d the view reaches d · tan(0.244) = 0.2488 d to either side.
    const float t = std::tan(0.244f);
    const float fNorm = std::sqrt(1.0f + t * t);
    // A box whose nearest point lies 0.5 outside the x1 side plane (normal (1, 0, t) / norm,
    // through the eye): x = 10 t + 0.1 t + 0.5 norm at z = −0.1.
    const float fOutside = 10.0f * t + 0.1f * t + 0.5f * fNorm;
    const struct
    {
        AxisAlignedBoundingBox cBox;
        float fMargin;
        Selector::EState eState;
        const char *pWhat;
    } aCases[] = {
        {Box(Vector(-0.5f, -0.5f, -0.5f), Vector(0.5f, 0.5f, 0.5f)), 0.0f, eIn, "unit box at the origin"},
        {Box(Vector(-200, -200, -200), Vector(200, 200, 200)), 0.0f, eIn, "box around the eye"},
        {Box(Vector(49.5f, -0.5f, -0.5f), Vector(50.5f, 0.5f, 0.5f)), 0.0f, eOut, "box at (50, 0, 0)"},
        {Box(Vector(-0.5f, -0.5f, 19.5f), Vector(0.5f, 0.5f, 20.5f)), 0.0f, eOut, "box behind the camera"},
        {Box(Vector(3.9f, -0.1f, 8.9f), Vector(4.1f, 0.1f, 9.1f)), 0.0f, eOut, "inside the box, outside a side plane"},
        {Box(Vector(-0.5f, -0.5f, 10.0f), Vector(0.5f, 0.5f, 11.0f)), 0.0f, eOut, "sharing a face with the box"},
        {Box(Vector(fOutside, -0.1f, -0.1f), Vector(fOutside + 0.2f, 0.1f, 0.1f)), 0.0f, eOut, "0.5 outside, no margin"},
        {Box(Vector(fOutside, -0.1f, -0.1f), Vector(fOutside + 0.2f, 0.1f, 0.1f)), 1.0f, eIn, "0.5 outside, margin 1"},
        {Box(Vector(-0.5f, -0.5f, -10001.0f), Vector(0.5f, 0.5f, -10000.5f)), 0.0f, eOut, "beyond the far plane"},
    };
    for (const auto &c : aCases)
    {
        Octree::FrustumSelector cFrustum;
        EXPECT_EQ(WholeView(cFrustum, c.fMargin).IsTouchedBy(c.cBox), c.eState) << c.pWhat;
    }
}

TEST(Selector, FrustumCornersAndPlanes)
{
    ActiveCameraScene cView;
    Octree::FrustumSelector cFrustum;
    WholeView(cFrustum, 0.0f);
    // Far corners: 0 (x0, y1) lower left, 1 (x1, y1) lower right, 2 (x1, y0) upper right,
    // 3 (x0, y0) upper left, with y0 the top edge of the view; all at z = 10 − 10000.
    const float aSigns[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const Vector &cFar = cFrustum.m_aWorldCorners[i];
        EXPECT_NEAR(cFar.x, aSigns[i][0] * 9990.0f * std::tan(0.244f), 5.0f);
        EXPECT_NEAR(cFar.y, aSigns[i][1] * 9990.0f * std::tan(0.244f), 5.0f);
        EXPECT_NEAR(cFar.z, -9990.0f, 5.0f);
        // A perspective frustum is a pyramid with its apex at the eye.
        EXPECT_EQ(cFrustum.m_aWorldCorners[4 + i], cView.m_cCamera->Position());
        EXPECT_EQ(cFrustum.m_aLocalCorners[i], cFrustum.m_aWorldCorners[i]);
    }
    // Every normal is of unit length and points out: a point in the middle of the view lies
    // inside every plane, also plane 5, whose cross product is turned around.
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_NEAR(cFrustum.m_aNormals[i].Length(), 1.0f, 1e-5f) << i;
        EXPECT_LT(cFrustum.m_aNormals[i] | Vector(0, 0, -100), cFrustum.m_aOffsets[i]) << i;
    }
    EXPECT_GT(cFrustum.m_aNormals[5].x, 0.9f);
    EXPECT_LT(cFrustum.m_aNormals[4].x, -0.9f);

    // The frustum moves into a geometry's space: a geometry placed at (100, 0, 0) sees the
    // view's centre at local x = −100.
    XTransformation cPlacement;
    cPlacement.SetPosition(Vector(100, 0, 0));
    Octree::FrustumSelector cMoved;
    WholeView(cMoved, 0.0f, &cPlacement);
    EXPECT_EQ(cMoved.IsTouchedBy(Box(Vector(-100.5f, -0.5f, -0.5f), Vector(-99.5f, 0.5f, 0.5f))), eIn);
    EXPECT_EQ(cMoved.IsTouchedBy(Box(Vector(-0.5f, -0.5f, -0.5f), Vector(0.5f, 0.5f, 0.5f))), eOut);
    // A mirroring placement turns the corners' order; the planes still face outwards.
    XTransformation cMirror;
    cMirror.SetScale(Vector(-1, 1, 1));
    Octree::FrustumSelector cMirrored;
    WholeView(cMirrored, 0.0f, &cMirror);
    EXPECT_EQ(cMirrored.IsTouchedBy(Box(Vector(-0.5f, -0.5f, -0.5f), Vector(0.5f, 0.5f, 0.5f))), eIn);
    EXPECT_EQ(cMirrored.IsTouchedBy(Box(Vector(49.5f, -0.5f, -0.5f), Vector(50.5f, 0.5f, 0.5f))), eOut);
}

TEST(Selector, OrthographicFrustumIsABoxFromDepthZero)
{
    ActiveCameraScene cView(true);
    Octree::FrustumSelector cFrustum;
    WholeView(cFrustum, 0.0f);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const Vector &cFar = cFrustum.m_aWorldCorners[i];
        const Vector &cNear = cFrustum.m_aWorldCorners[4 + i];
        // Same extent across, nearer along the view than the far side, not at the eye.
        EXPECT_NEAR(cNear.x, cFar.x, 1e-3f * std::fabs(cFar.x) + 1e-4f);
        EXPECT_NEAR(cNear.y, cFar.y, 1e-3f * std::fabs(cFar.y) + 1e-4f);
        EXPECT_GT(cNear.z, cFar.z);
        EXPECT_NE(cNear, cView.m_cCamera->Position());
        // The near corners are the view's corners at normalised depth 0.
        const float aCorner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        ExpectNear(cNear, cView.m_cCamera->UnProject(Vector(aCorner[i][0], aCorner[i][1], 0.0f)), 1e-3f);
    }
    EXPECT_EQ(cFrustum.IsTouchedBy(Box(Vector(-0.001f, -0.001f, -0.001f), Vector(0.001f, 0.001f, 0.001f))), eIn);
}

TEST(Selector, FrustumWithoutAnActiveCameraKeepsOnlyTheMargin)
{
    SceneFixture cScene;
    Octree::FrustumSelector cFrustum;
    EXPECT_TRUE(cFrustum.m_cBox.IsEmpty());
    cFrustum.SetFrustum(0.0f, 0.0f, 1.0f, 1.0f, 2.0f);
    EXPECT_EQ(cFrustum.m_fMargin, 2.0f);
    EXPECT_EQ(cFrustum.m_aWorldCorners[0], Vector());
}
