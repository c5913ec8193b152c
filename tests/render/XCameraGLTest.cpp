/*
 * Checks a camera's projection matrices and its mappings between space and window against what the
 * OpenGL driver and GLU compute from the same numbers. The helpers read the driver's projection
 * back and compare with a tolerance that grows with the expected value. One test makes the
 * comparison for a perspective and an orthographic view; the other loads a camera from a stream
 * and expects it to hold the viewport set in GL. Both make a context current before they create a
 * camera.
 */
#include "CameraTestSupport.h"
#include "support/gl/GLTestContext.h"
#include "render/ProjectionMath.h"
#include "support/ServiceFixture.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace kalvex;
using kalvex::test::GLTestContext;
using kalvex::test::PlacedCamera;
using kalvex::test::ViewPresence;

namespace {

// Above 1 the tolerance is relative, below it absolute: an expected 85 allows 8.5e-4, an expected
// 0.2 still allows 1e-5.
void ExpectRelativelyNear(double dActual, double dExpected, const char *pWhat)
{
    EXPECT_NEAR(dActual, dExpected, 1e-5 * std::max(1.0, std::fabs(dExpected))) << pWhat;
}

// Both sides are compared as 16 floats in storage order, so a transposed projection fails as well
// as a wrong value.
void ExpectMatrixNear(const kalvex::Matrix &cActual, const std::array<float, 16> &aExpected, const char *pWhat)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(static_cast<const float *>(cActual)[i], aExpected[size_t(i)],
                    1e-5f * std::max(1.0f, std::fabs(aExpected[size_t(i)])))
            << pWhat << ", element " << i;
}

// GL_PROJECTION_MATRIX is read whatever the matrix mode, so callers need not select it first.
std::array<float, 16> LoadedProjection(QOpenGLFunctions_4_5_Compatibility &cGL)
{
    std::array<float, 16> aM{};
    cGL.glGetFloatv(GL_PROJECTION_MATRIX, aM.data());
    return aM;
}

// gluProject and gluUnProject take their matrices as doubles.
std::array<double, 16> Widened(const kalvex::Matrix &cM)
{
    std::array<double, 16> aOut{};
    for (int i = 0; i < 16; ++i)
        aOut[size_t(i)] = double(static_cast<const float *>(cM)[i]);
    return aOut;
}

} // namespace

TEST(XCameraGL, MatricesAndPointMappingsAgreeWithTheDriver)
{
    GLTestContext cContext(64, 32);
    ASSERT_TRUE(cContext.IsCurrent());
    QOpenGLFunctions_4_5_Compatibility &gl = cContext.GL();
    test::ServiceFixture cServices;
    ViewPresence cView(QSize(64, 32));

    for (const bool bOrthographic : {false, true})
    {
        SCOPED_TRACE(bOrthographic ? "orthographic" : "perspective");
        PlacedCamera cCamera(Vector(20.0f, 30.0f, 400.0f), Vector(5.0f, -3.0f, 0.0f));
        cCamera->SetOrthographic(bOrthographic);
        cCamera->SetNear(2.0f);
        cCamera->SetFar(5000.0f);
        // With scale, angle and shift all set, the 2D transform is not the identity, so leaving it
        // out or multiplying in the wrong order shows up.
        cCamera->SetScale2D(1.3f);
        cCamera->SetAngle2D(0.4f);
        cCamera->SetPosition2D(Vector(0.1f, -0.2f, 0.0f));
        cCamera.CacheFrame(64, 32);
        cCamera->SetViewport(3, 5, 64, 32);
        cCamera->SetViewToTargetScale(0.75f, 0.6f);

        float fHalfWidth = 0.0f;
        float fHalfHeight = 0.0f;
        // The extents come from the camera itself, so the test covers the matrices built from
        // them, not the extents.
        cCamera->NearPlaneHalfSize(fHalfWidth, fHalfHeight);
        const float fNear = cCamera->Near();
        const float fFar = cCamera->Far();

        // The volume, built by the driver.
        gl.glMatrixMode(GL_PROJECTION);
        // glOrtho and glFrustum multiply the current matrix, so it must start as the identity.
        gl.glLoadIdentity();
        if (bOrthographic)
            gl.glOrtho(-fHalfWidth, fHalfWidth, -fHalfHeight, fHalfHeight, -fFar, fFar);
        else
            gl.glFrustum(-fHalfWidth, fHalfWidth, -fHalfHeight, fHalfHeight, fNear, fFar);
        ExpectMatrixNear(bOrthographic
                             ? detail::OrthoMatrix(-fHalfWidth, fHalfWidth, -fHalfHeight, fHalfHeight, -fFar, fFar)
                             : detail::FrustumMatrix(-fHalfWidth, fHalfWidth, -fHalfHeight, fHalfHeight, fNear, fFar),
                         LoadedProjection(gl), "volume");

        // The 2D transform, then the volume, as the driver multiplies them.
        gl.glLoadIdentity();
        // Multiplied in first, this ends up on the left of the product and so acts on a point
        // after the volume does.
        gl.glMultMatrixf(cCamera->ViewTransform2D());
        if (bOrthographic)
            gl.glOrtho(-fHalfWidth, fHalfWidth, -fHalfHeight, fHalfHeight, -fFar, fFar);
        else
            gl.glFrustum(-fHalfWidth, fHalfWidth, -fHalfHeight, fHalfHeight, fNear, fFar);
        const std::array<float, 16> aReference = LoadedProjection(gl);

        gl.glMatrixMode(GL_MODELVIEW);
        gl.glLoadIdentity();
        // The projection still holds the reference here, so ApplyProjection has to replace it;
        // multiplying onto it would fail the comparison below.
        cCamera->ApplyProjection();
        GLint iMode = 0;
        gl.glGetIntegerv(GL_MATRIX_MODE, &iMode);
        EXPECT_EQ(iMode, GL_PROJECTION);
        const std::array<float, 16> aApplied = LoadedProjection(gl);
        kalvex::Matrix cApplied;
        for (int i = 0; i < 16; ++i)
            static_cast<float *>(cApplied)[i] = aApplied[size_t(i)];
        ExpectMatrixNear(cApplied, aReference, "applied projection");
        cCamera->UpdateProjection(false);
        ExpectMatrixNear(cCamera->ProjectionMatrix(), aReference, "computed projection");
        gl.glLoadIdentity();
        gl.glMatrixMode(GL_MODELVIEW);

        // Window mappings: the viewport divided by the view-to-target scale and truncated,
        // (3 / 0.75, 5 / 0.6, 64 / 0.75, 32 / 0.6) = (4, 8, 85, 53); y counted from the top.
        const std::array<double, 16> aView = Widened(cCamera->ViewMatrix());
        const std::array<double, 16> aProjection = Widened(cCamera->ProjectionMatrix());
        const GLint aViewport[4] = {4, 8, 85, 53};
        const Vector cPoint(12.0f, -7.0f, 30.0f);
        double dX = 0.0;
        double dY = 0.0;
        double dZ = 0.0;
        ASSERT_EQ(gluProject(cPoint.x, cPoint.y, cPoint.z, aView.data(), aProjection.data(), aViewport, &dX, &dY, &dZ),
                  GL_TRUE);
        float fX = 0.0f;
        float fY = 0.0f;
        float fDepth = 0.0f;
        cCamera->ProjectToWindow(cPoint, fX, fY, &fDepth);
        ExpectRelativelyNear(fX, dX, "window x");
        // The flip uses the stored height 32, not the scaled 53, so negative values are normal:
        // the centre of the view has dY = 8 + 53 / 2 = 34.5 and a window y of -2.5.
        ExpectRelativelyNear(fY, 32.0 - dY, "window y from the top of the stored viewport");
        ExpectRelativelyNear(fDepth, dZ, "window depth");

        double aObject[3] = {};
        // Turns the camera's y back into the bottom-up y of GLU, undoing the flip above.
        ASSERT_EQ(gluUnProject(dX, 32.0 - double(fY), double(fDepth), aView.data(), aProjection.data(), aViewport,
                               &aObject[0], &aObject[1], &aObject[2]),
                  GL_TRUE);
        const Vector cBack = cCamera->UnProjectFromWindow(fX, fY, fDepth);
        // The added 1e-3 leaves a margin for coordinates near zero, where the relative part is
        // only 1e-5.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(cBack[i], aObject[i], 1e-5 * std::max(1.0, std::fabs(aObject[i])) + 1e-3) << "axis " << i;
    }
}

TEST(XCameraGL, ALoadedCameraTakesTheCurrentViewport)
{
    GLTestContext cContext(64, 32);
    ASSERT_TRUE(cContext.IsCurrent());
    test::ServiceFixture cServices;
    test::RecordStream cOut(Stream::s_iCurrentVersion);
    {
        XCamera cSource;
        // Differs from the GL viewport below in every value, so a 9 kept anywhere would fail.
        cSource.SetViewport(9, 9, 9, 9);
        cSource.Serialize(cOut);
    }
    cContext.GL().glViewport(1, 2, 30, 20);
    XCamera cLoaded;
    test::RecordStream cIn(Stream::s_iCurrentVersion, cOut.Bytes());
    cLoaded.Serialize(cIn);
    const int32_t aExpected[4] = {1, 2, 30, 20};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cLoaded.Viewport()[i], aExpected[i]);
}
