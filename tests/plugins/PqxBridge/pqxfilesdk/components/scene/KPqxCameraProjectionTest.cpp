// The camera's projection matrices against glm's, the cases where the projection is undefined,
// the film offset, the view-projection chain and the point and box view tests.
#include "scene/KPqxCamera.h"

#include "core/manager/KPqxSdkManager.h"

#include "../../ManagedObjects.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_camera_projection_test {

using Cam = KPqxCamera;

void SetNumber(KPqxProperty &p, double v)
{
    p.Set(&v, ePqxDouble);
}
void SetIndex(KPqxProperty &p, int v)
{
    p.Set(&v, ePqxEnum);
}

/// The sixteen values agree within the tolerance, ours in row order and glm's in memory order.
void ExpectSameAsGlm(const KPqxMatrix &m, const glm::dmat4 &g, double pTolerance)
{
    const double *lGlm = glm::value_ptr(g);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.Buffer()[i], lGlm[i], pTolerance) << "element " << i;
}

bool IsIdentity(const KPqxMatrix &m)
{
    return m.Compare(KPqxMatrix(), 0.0) == 0;
}

class PqxCameraProjection : public ManagedObjects
{
protected:
    PqxCameraProjection()
    {
        KPqxCamera::Create(mManager, "template");
        c = KPqxCamera::Create(mManager, "cam");
        // For the view tests the camera stands at the origin of the world.
        mScreen = c->ComputeViewProjectionMatrix(640, 480, KPqxMatrix());
    }
    bool PointInView(double x, double y, double z) const
    {
        return c->IsPointInView(mScreen, mCamera, KPqxVector4(x, y, z));
    }
    bool BoxInView(double x0, double x1, double y0, double y1, double z0, double z1) const
    {
        const KPqxVector4 lCorners[8] = {{x0, y0, z0}, {x1, y0, z0}, {x0, y1, z0}, {x1, y1, z0},
                                         {x0, y0, z1}, {x1, y0, z1}, {x0, y1, z1}, {x1, y1, z1}};
        return c->IsBoundingBoxInView(mScreen, mCamera, lCorners);
    }


    KPqxCamera *c = nullptr;
    KPqxMatrix mScreen;
    KPqxMatrix mCamera;
};

TEST_F(PqxCameraProjection, TheDefaultPerspectiveIsGlmsPerspective)
{
    const KPqxMatrix M = c->ComputeProjectionMatrix(640, 480, false);
    const double lM00 = 2.0 * 34.89327621672628 / (0.816 * 25.4);
    EXPECT_NEAR(M.Get(0, 0), lM00, 1e-12);
    EXPECT_NEAR(M.Get(1, 1), lM00 * 640.0 / 480.0, 1e-12);
    EXPECT_NEAR(M.Get(2, 2), -4010.0 / 3990.0, 1e-12);
    EXPECT_EQ(M.Get(2, 3), -1.0);
    EXPECT_NEAR(M.Get(3, 2), -80000.0 / 3990.0, 1e-12);
    EXPECT_EQ(M.Get(3, 3), 0.0);

    const double t = 1.0 / M.Get(1, 1);
    ExpectSameAsGlm(M, glm::perspective(2.0 * std::atan(t), 640.0 / 480.0, 10.0, 4000.0), 1e-12);
    // A film offset of 0 changes nothing.
    EXPECT_EQ(c->ComputeProjectionMatrix(640, 480, true).Compare(M, 0.0), 0);
}

TEST_F(PqxCameraProjection, TheOrthographicProjectionIsGlmsOrtho)
{
    SetIndex(c->CameraProjectionType, Cam::eOrthogonal);
    SetNumber(c->OrthoZoom, 2.0);
    const KPqxMatrix M = c->ComputeProjectionMatrix(640, 480, true);
    EXPECT_EQ(M.Get(0, 0), 2.0 / (2.0 * 0.816 * 2.54));
    EXPECT_EQ(M.Get(3, 3), 1.0);
    const double gw = 2.0 * 0.816 * 2.54;
    const double gh = 2.0 * 0.612 * 2.54;
    ExpectSameAsGlm(M, glm::ortho(-gw / 2.0, gw / 2.0, -gh / 2.0, gh / 2.0, 10.0, 4000.0), 1e-12);
}

TEST_F(PqxCameraProjection, AFilmOffsetOfHalfTheFilmWidthShiftsThePictureByOneUnit)
{
    SetNumber(c->FilmOffsetX, 0.816 / 2.0);
    SetNumber(c->FilmOffsetY, -0.612 / 2.0);
    const KPqxMatrix P = c->ComputeProjectionMatrix(640, 480, false);
    const KPqxMatrix Q = c->ComputeProjectionMatrix(640, 480, true);
    // In the perspective the shift (−tx, −ty) enters through w = −z.
    EXPECT_NEAR(Q.Get(2, 0), 1.0, 1e-15);
    EXPECT_NEAR(Q.Get(2, 1), -1.0, 1e-15);
    EXPECT_EQ(Q.Get(0, 0), P.Get(0, 0));
    EXPECT_EQ(Q.Get(3, 0), 0.0);

    SetIndex(c->CameraProjectionType, Cam::eOrthogonal);
    SetNumber(c->OrthoZoom, 3.0);
    const KPqxMatrix O = c->ComputeProjectionMatrix(640, 480, true);
    EXPECT_NEAR(O.Get(3, 0), -1.0, 1e-15);
    EXPECT_NEAR(O.Get(3, 1), 1.0, 1e-15);
}

TEST_F(PqxCameraProjection, AnUndefinedProjectionIsTheIdentity)
{
    const struct
    {
        const char *mWhat;
        std::function<void(Cam *)> mSetUp;
        int mWidth;
        int mHeight;
        bool mOffset;
    } lCases[] = {
        {"height 0", [](Cam *) {}, 640, 0, false},
        {"width 0", [](Cam *) {}, 0, 480, false},
        {"negative width", [](Cam *) {}, -640, 480, false},
        {"film width 0", [](Cam *k) { SetNumber(k->FilmWidth, 0.0); }, 640, 480, false},
        {"focal length 0", [](Cam *k) { SetNumber(k->FocalLength, 0.0); }, 640, 480, false},
        {"near 0", [](Cam *k) { SetNumber(k->NearPlane, 0.0); }, 640, 480, false},
        {"near equal to far", [](Cam *k) { k->SetNearPlane(4000.0); }, 640, 480, false},
        {"unknown projection type", [](Cam *k) { SetIndex(k->CameraProjectionType, 2); }, 640, 480, false},
        {"ortho zoom 0",
         [](Cam *k) {
             SetIndex(k->CameraProjectionType, Cam::eOrthogonal);
             SetNumber(k->OrthoZoom, 0.0);
         },
         640, 480, false},
        {"ortho with film height 0",
         [](Cam *k) {
             SetIndex(k->CameraProjectionType, Cam::eOrthogonal);
             SetNumber(k->FilmHeight, 0.0);
         },
         640, 480, false},
        {"film offset over film height 0", [](Cam *k) { SetNumber(k->FilmHeight, 0.0); }, 640, 480, true},
    };
    for (const auto &lCase : lCases) {
        SCOPED_TRACE(lCase.mWhat);
        Cam *k = KPqxCamera::Create(mManager, lCase.mWhat);
        lCase.mSetUp(k);
        EXPECT_TRUE(IsIdentity(k->ComputeProjectionMatrix(lCase.mWidth, lCase.mHeight, lCase.mOffset)));
        EXPECT_TRUE(IsIdentity(k->ComputeViewProjectionMatrix(lCase.mWidth, lCase.mHeight, KPqxMatrix())));
    }
    // The perspective without film offset does not divide by the film height.
    SetNumber(c->FilmHeight, 0.0);
    const KPqxMatrix P = c->ComputeProjectionMatrix(640, 480, false);
    EXPECT_FALSE(IsIdentity(P));
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(P.Buffer()[i]));
}

TEST_F(PqxCameraProjection, TheViewProjectionTurnsTheViewingAxisBeforeProjecting)
{
    KPqxMatrix lView;
    lView.At(3, 0) = -5.0;
    lView.At(3, 1) = -2.0;
    lView.At(3, 2) = 3.0;
    const KPqxMatrix VP = c->ComputeViewProjectionMatrix(640, 480, lView);
    const KPqxMatrix P = c->ComputeProjectionMatrix(640, 480, true);
    glm::dmat4 lGlmP;
    std::copy(P.Buffer(), P.Buffer() + 16, glm::value_ptr(lGlmP));
    const glm::dmat4 lGlmVP = lGlmP * glm::rotate(glm::dmat4(1.0), glm::radians(90.0), glm::dvec3(0, 1, 0)) *
                              glm::translate(glm::dmat4(1.0), glm::dvec3(-5.0, -2.0, 3.0));
    ExpectSameAsGlm(VP, lGlmVP, 1e-12);

    // A point ahead on the camera's X axis lands in the middle of the picture, up stays up.
    const KPqxVector4 lAhead = VP.MultNormalize(KPqxVector4(105.0, 2.0, -3.0));
    EXPECT_NEAR(lAhead[0], 0.0, 1e-12);
    EXPECT_NEAR(lAhead[1], 0.0, 1e-12);
    EXPECT_GT(VP.MultNormalize(KPqxVector4(105.0, 3.0, -3.0))[1], 0.0);
}

TEST_F(PqxCameraProjection, PointsAreInViewBetweenThePlanesAndInsideThePicture)
{
    const double lNaN = std::numeric_limits<double>::quiet_NaN();
    const double lInf = std::numeric_limits<double>::infinity();
    // Half the picture's width at depth 1 in camera space (its side is camera Z).
    const double lHalfWidth = 1.0 / c->ComputeProjectionMatrix(640, 480, true).Get(0, 0);
    const struct
    {
        double x, y, z;
        bool mInView;
    } lCases[] = {
        {10.0, 0.0, 0.0, true},            // on the near plane
        {9.999, 0.0, 0.0, false},          // just before it
        {4000.0, 0.0, 0.0, true},          // on the far plane
        {4000.001, 0.0, 0.0, false},       // beyond it
        {-100.0, 0.0, 0.0, false},         // behind the camera
        {100.0, 0.0, -100.0 * lHalfWidth * 0.999, true},
        {100.0, 0.0, -100.0 * lHalfWidth * 1.001, false},
        {100.0, 0.0, 100.0 * lHalfWidth * 1.001, false},
        {lNaN, 0.0, 0.0, false},
        {100.0, lNaN, 0.0, false},
        {100.0, 0.0, lNaN, false},
        {lInf, 0.0, 0.0, false},
        {100.0, lInf, 0.0, false},
    };
    for (const auto &p : lCases) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
        EXPECT_EQ(PointInView(p.x, p.y, p.z), p.mInView);
    }
}

TEST_F(PqxCameraProjection, BoxesAreOutOnlyWhenAllCornersLieBeyondOnePlane)
{
    EXPECT_FALSE(BoxInView(1.0, 9.0, -1.0, 1.0, -1.0, 1.0));          // in front of the near plane
    EXPECT_FALSE(BoxInView(4001.0, 5000.0, -1.0, 1.0, -1.0, 1.0));    // beyond the far plane
    EXPECT_TRUE(BoxInView(5.0, 50.0, -1.0, 1.0, -1.0, 1.0));          // through the near plane
    EXPECT_TRUE(BoxInView(-1e5, 1e5, -1e5, 1e5, -1e5, 1e5));          // around the whole frustum
    EXPECT_FALSE(BoxInView(100.0, 200.0, 1000.0, 2000.0, -1.0, 1.0)); // above the picture
    EXPECT_FALSE(BoxInView(100.0, 200.0, -1.0, 1.0, 1000.0, 2000.0)); // beside it

    // Corners exactly on the border x = 1 of clip space are outside; just inside they are not.
    KPqxMatrix lCamera;
    lCamera.At(3, 0) = 99.0;
    const KPqxMatrix lScreen;
    const auto lBoxAt = [&](double x) {
        const KPqxVector4 lCorners[8] = {{x, -0.5, -0.5}, {x, 0.5, -0.5}, {x, -0.5, 0.5}, {x, 0.5, 0.5},
                                         {x, -0.5, -0.5}, {x, 0.5, -0.5}, {x, -0.5, 0.5}, {x, 0.5, 0.5}};
        return c->IsBoundingBoxInView(lScreen, lCamera, lCorners);
    };
    EXPECT_FALSE(lBoxAt(1.0));
    EXPECT_TRUE(lBoxAt(0.999));
    EXPECT_FALSE(lBoxAt(-1.0));
}

} // namespace pqx_camera_projection_test
