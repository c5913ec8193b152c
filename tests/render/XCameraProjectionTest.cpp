/*
 * Checks how a placed camera maps world points to the screen and back, and what its matrices hold.
 * A case typically places a camera, caches a 200 × 100 frame before projecting, and compares
 * Project with a value worked out by hand, often with UnProject as the way back. The 2D view, the
 * orthographic extents and the pixel scale are judged by the change they make to a known result.
 * The last case sets lenses that span no volume and expects the earlier projection to stay.
 */
#include "CameraTestSupport.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvex;
using kalvex::test::ExpectNear;
using kalvex::test::ExpectRoundTrip;
using kalvex::test::PlacedCamera;
using kalvex::test::ViewPresence;

TEST(XCameraProjection, AimProjectsToTheCentreAndUnprojectsBack)
{
    test::ServiceFixture cServices;
    PlacedCamera cCamera;
    cCamera.CacheFrame(200, 100);

    const Vector cAim = cCamera->Project(Vector(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(cAim.x, 0.0f, 1e-6f);
    EXPECT_NEAR(cAim.y, 0.0f, 1e-6f);
    ExpectRoundTrip(cCamera->UnProject(cAim), Vector(0.0f, 0.0f, 0.0f), 1e-3f);

    // Off the axis the round trip holds too; depth runs from −1 at near to 1 at far.
    const Vector cPoint(30.0f, -20.0f, 100.0f);
    ExpectRoundTrip(cCamera->UnProject(cCamera->Project(cPoint)), cPoint, 1e-2f);
    // The camera stands at z = 500 facing the origin, so z = 499 is 1 unit ahead, on the near
    // plane, and z = −9500 is 10000 units ahead, on the far plane.
    EXPECT_NEAR(cCamera->Project(Vector(0.0f, 0.0f, 499.0f)).z, -1.0f, 1e-4f);
    EXPECT_NEAR(cCamera->Project(Vector(0.0f, 0.0f, 500.0f - 10000.0f)).z, 1.0f, 1e-4f);
}

TEST(XCameraProjection, TwoDimensionalViewPansZoomsAndTurnsInSquareUnits)
{
    test::ServiceFixture cServices;
    ViewPresence cView(QSize(200, 100)); // A = 2
    const Vector cPoint(30.0f, 20.0f, 0.0f);
    struct Case
    {
        const char *m_pName;
        void (*m_pSet)(XCamera &);
        // The expected result is a change applied to the plain projection, so no case depends on
        // the fov or the distance.
        Vector (*m_pExpected)(const Vector &cPlain);
    } aCases[] = {
        {"pan x 0.5 moves by 0.5 / A", [](XCamera &c) { c.SetPosition2D(Vector(0.5f, 0.0f, 0.0f)); },
         [](const Vector &p) { return Vector(p.x + 0.25f, p.y, p.z); }},
        {"pan y 0.5 moves up by 0.5", [](XCamera &c) { c.SetPosition2D(Vector(0.0f, 0.5f, 0.0f)); },
         [](const Vector &p) { return Vector(p.x, p.y + 0.5f, p.z); }},
        {"zoom 2 doubles the distance from the centre", [](XCamera &c) { c.SetScale2D(2.0f); },
         [](const Vector &p) { return Vector(2.0f * p.x, 2.0f * p.y, p.z); }},
        // A quarter turn in square units: x' = y / A, y' = −A·x.
        {"angle π/2 turns about the centre", [](XCamera &c) { c.SetAngle2D(1.5707964f); },
         [](const Vector &p) { return Vector(p.y / 2.0f, -2.0f * p.x, p.z); }},
    };
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        PlacedCamera cCamera;
        cCamera.CacheFrame(200, 100);
        // Has to be read before the setter runs. A new camera per case keeps pan, zoom and angle
        // from adding up.
        const Vector cPlain = cCamera->Project(cPoint);
        cCase.m_pSet(*cCamera.m_pCamera);
        ExpectNear(cCamera->Project(cPoint), cCase.m_pExpected(cPlain), 1e-5f);
        ExpectRoundTrip(cCamera->UnProject(cCamera->Project(cPoint)), cPoint, 1e-2f);
    }
}

TEST(XCameraProjection, OrthographicExtentsFollowTheAimDistance)
{
    test::ServiceFixture cServices;
    // At distance 500 the half sizes are 200 × 500 × 0.0005 = 50 and 25; at 250 they are 25 and
    // 12.5. The point at x = 25 therefore moves from 0.5 to 1, the right edge.
    for (const float fDistance : {500.0f, 250.0f})
    {
        SCOPED_TRACE(fDistance);
        PlacedCamera cCamera(Vector(0.0f, 0.0f, fDistance));
        cCamera->SetOrthographic(true);
        cCamera.CacheFrame(200, 100);
        // k = d × 0.0005 world units per pixel: 200 px × k either side of the centre.
        float fHalfWidth = 0.0f;
        float fHalfHeight = 0.0f;
        cCamera->NearPlaneHalfSize(fHalfWidth, fHalfHeight);
        EXPECT_FLOAT_EQ(fHalfWidth, 200.0f * fDistance * 0.0005f);
        EXPECT_FLOAT_EQ(fHalfHeight, 100.0f * fDistance * 0.0005f);
        EXPECT_NEAR(cCamera->Project(Vector(25.0f, 0.0f, 0.0f)).x, 25.0f / fHalfWidth, 1e-6f);
    }
}

TEST(XCameraProjection, PixelScaleStretchesFromTheLeftAndBottomEdges)
{
    PlacedCamera cCamera;
    cCamera->SetViewToTargetScale(0.5f, 2.0f);
    // Kept by value: a pointer into the returned temporary would dangle.
    const kalvex::Matrix cMatrix = cCamera->PixelScaleMatrix();
    const float *pM = cMatrix;
    for (int i = 0; i < 16; ++i)
    {
        // Elements 0 and 5 scale, 12 and 13 shift by scale − 1, and i % 5 == 0 picks the rest of
        // the diagonal. The left edge stays: 0.5 · −1 − 0.5 = −1. So does the bottom: 2 · −1 + 1 =
        // −1.
        const float fExpected = i == 0 ? 0.5f : i == 5 ? 2.0f : i == 12 ? -0.5f : i == 13 ? 1.0f : (i % 5 == 0 ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(pM[i], fExpected) << "element " << i;
    }
}

TEST(XCameraProjection, MatrixIsTheViewThenTheProjectionAndLeavesThePixelScaleStored)
{
    test::ServiceFixture cServices;
    ViewPresence cView(QSize(200, 100), QSize(400, 50));
    PlacedCamera cCamera;
    cCamera.CacheFrame(200, 100);
    cCamera->UpdateViewToTargetScale();
    ASSERT_FLOAT_EQ(cCamera->ViewToTargetScaleX(), 0.5f);
    ASSERT_FLOAT_EQ(cCamera->ViewToTargetScaleY(), 2.0f);

    const Vector cPoint(10.0f, 5.0f, 0.0f);
    const kalvex::Matrix cPlain = cCamera->Matrix(false);
    // Read after Matrix(false) on purpose: that call returns a projection without the pixel scale,
    // yet the stored one must still contain it.
    const kalvex::Matrix cWithPixels = cCamera->ProjectionMatrix();
    const Vector cThroughParts =
        cWithPixels.ProjectedTransform(cCamera.m_pTransformation->InversePlacementMatrix().Transform(cPoint, 1.0f), 1.0f);
    const Vector cScaled = cCamera->Matrix(true).ProjectedTransform(cPoint, 1.0f);
    ExpectNear(cScaled, cThroughParts, 1e-5f);
    // x' = sx·x + sx − 1 after the division.
    const Vector cUnscaled = cPlain.ProjectedTransform(cPoint, 1.0f);
    EXPECT_NEAR(cScaled.x, 0.5f * cUnscaled.x - 0.5f, 1e-5f);
    EXPECT_NEAR(cScaled.y, 2.0f * cUnscaled.y + 1.0f, 1e-5f);
}

TEST(XCameraProjection, ABadPerspectiveVolumeKeepsTheLastProjectionAndLogsOnce)
{
    test::ServiceFixture cServices;
    PlacedCamera cCamera;
    cCamera.CacheFrame(200, 100);
    // Has to be computed while the lens is still valid, since this is the projection that must
    // survive the bad lenses.
    const kalvex::Matrix cValid = cCamera->Matrix(false);
    test::LogCapture cLog;
    for (const auto &cLens : {std::pair{0.0f, 10000.0f}, std::pair{-1.0f, 10000.0f}, std::pair{5.0f, 5.0f}})
    {
        cCamera->SetNear(cLens.first);
        cCamera->SetFar(cLens.second);
        EXPECT_TRUE(cCamera->Matrix(false) == cValid);
        ExpectRoundTrip(cCamera->UnProject(cCamera->Project(Vector(3.0f, 4.0f, 0.0f))), Vector(3.0f, 4.0f, 0.0f), 1e-2f);
    }
    // The lens is never valid again inside the loop, so three bad volumes, each used several
    // times, share one message.
    EXPECT_EQ(cLog.Text().count(QStringLiteral("make no view volume")), 1) << cLog.Text().toStdString();
}
