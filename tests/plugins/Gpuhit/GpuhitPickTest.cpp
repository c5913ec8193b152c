#include "GpuhitFixture.h"

#include "Kernel.h"
#include "Latticer.h"
#include "support/LogCapture.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

using namespace kalvex;

// Two squares at different places and depths: a pick at the projected centre of every face
// answers that level and face, with face coordinates inside the face. Faces in different rows
// tell whether the image is read bottom-up; a pixel no mesh covers reads white and misses.
TEST(Gpuhit, PickAtEachFaceCentreAnswersThatMeshAndFace)
{
    KALVEX_REQUIRE_VIEW();
    test::PickFixture f;
    XGeometry *pLeft = f.Add(test::PlacedSquare(3, 60.0f, Vector(-50.0f, 0.0f, 0.0f)));
    XGeometry *pRight = f.Add(test::PlacedSquare(2, 50.0f, Vector(55.0f, 20.0f, 10.0f)));
    for (XGeometry *pGeometry : {pLeft, pRight})
    {
        XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
        for (unsigned iFace = 0; iFace < pLevel->FaceCount(); ++iFace)
        {
            SCOPED_TRACE(testing::Message() << pLevel->FaceCount() << " faces, face " << iFace);
            SurfacePoint cPoint;
            const Vector cCentre = test::Centre(*pLevel, iFace);
            ASSERT_TRUE(f.PickAt(cCentre, cPoint));
            EXPECT_EQ(cPoint.Mesh(), pLevel);
            EXPECT_EQ(cPoint.FaceIndex(), iFace);
            const Vector uv = cPoint.FaceCoordinates();
            EXPECT_TRUE(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f) << uv.x << ", " << uv.y;
            EXPECT_LT((cPoint.LocalPosition() - cCentre).Length(), 5.0f) << "within about a pixel of the centre";
        }
    }
    ASSERT_EQ(f.m_pPicker->HandleCount(), 2u);
    EXPECT_EQ(f.m_pPicker->Handle(0).m_iFirstID, 0u);
    EXPECT_EQ(f.m_pPicker->Handle(0).m_iEndID, 9u) << "3 × 3 faces drawn";
    EXPECT_EQ(f.m_pPicker->Handle(1).m_iFirstID, 9u);
    EXPECT_EQ(f.m_pPicker->Handle(1).m_iEndID, 13u);
    for (XGeometry *pGeometry : {pLeft, pRight})
        EXPECT_NE(pGeometry->GetLowestLevel()->ChildByClass(Latticer::StaticClass(), false), nullptr)
            << "every rendered mesh gets its grid";

    // The top left corner shows no mesh.
    EXPECT_EQ(f.m_pPicker->IdentifierAt(0, 0), Gpuhit::s_iNoIndex);
    SurfacePoint cBackground;
    EXPECT_FALSE(f.Pick(0.0f, 0.0f, cBackground));
}

// Positions are truncated toward zero: between −1 and 0 is pixel 0; at or beyond the size, or
// below −1, nothing. A square filling the view shows where the border lies.
TEST(Gpuhit, PositionsOutsideTheViewMiss)
{
    KALVEX_REQUIRE_VIEW();
    test::PickFixture f;
    f.Add(test::PlacedSquare(1, 4000.0f, Vector(0.0f, 0.0f, 0.0f)));
    const struct
    {
        float x, y;
        bool bHit;
    } aCases[] = {{-0.5f, 75.0f, true},  {-1.5f, 75.0f, false}, {199.9f, 75.0f, true}, {200.0f, 75.0f, false},
                  {100.0f, 149.9f, true}, {100.0f, 150.0f, false}, {100.0f, -0.9f, true}, {100.0f, -1.0f, false}};
    for (const auto &c : aCases)
    {
        SurfacePoint cPoint;
        EXPECT_EQ(f.Pick(c.x, c.y, cPoint), c.bHit) << "at (" << c.x << ", " << c.y << ")";
    }
    EXPECT_EQ(f.m_pPicker->MapWordCount(), unsigned(test::s_iViewWidth * test::s_iViewHeight));
    EXPECT_EQ(f.m_pPicker->IdentifierAt(0, 0), 0u) << "the one face is identifier 0 everywhere";
}

// The pass draws into its own target and leaves the view as it was: the same framebuffer
// bound, depth test and lighting off, no state rule broken, and the next frame unchanged.
TEST(Gpuhit, IdentifierPassLeavesTheViewAsItWas)
{
    KALVEX_REQUIRE_VIEW();
    test::PickFixture f;
    f.m_pView->m_bShowGrid = false;
    f.Add(test::PlacedSquare(4, 80.0f, Vector(0.0f, 0.0f, 0.0f)));
    f.Camera()->RequestRedraw();
    const QImage cBefore = f.Paint();

    f.m_pView->makeCurrent();
    QOpenGLFunctions_4_5_Compatibility &gl =
        *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
    GLint iFramebuffer = -1, iViewport[4] = {};
    gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &iFramebuffer);
    gl.glGetIntegerv(GL_VIEWPORT, iViewport);
    test::LogCapture cLog;
    Kernel()->GLCheckStates(__FILE__, "before", __LINE__);
    const QString sBefore = cLog.Text();
    SurfacePoint cPoint;
    f.m_pPicker->SetFramebufferSize(test::s_iViewWidth, test::s_iViewHeight);
    ASSERT_TRUE(f.m_pPicker->Pick(f.Camera(), 100.0f, 75.0f, cPoint)) << "the square covers the middle";
    GLint iFramebufferAfter = -1, iViewportAfter[4] = {};
    gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &iFramebufferAfter);
    gl.glGetIntegerv(GL_VIEWPORT, iViewportAfter);
    EXPECT_EQ(iFramebufferAfter, iFramebuffer);
    EXPECT_TRUE(std::equal(iViewport, iViewport + 4, iViewportAfter));
    EXPECT_FALSE(gl.glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(gl.glIsEnabled(GL_LIGHTING));
    Kernel()->GLCheckStates(__FILE__, "before", __LINE__);
    EXPECT_EQ(cLog.Text(), sBefore + sBefore) << "the pass breaks no state rule";
    f.m_pView->doneCurrent();

    f.Camera()->RequestRedraw();
    EXPECT_EQ(f.Paint(), cBefore);
}

// The camera picks through the chosen class: the view's cursor pick finds the square.
TEST(Gpuhit, CamerasPickThroughThePicker)
{
    KALVEX_REQUIRE_VIEW();
    test::PickFixture f;
    XGeometry *pGeometry = f.Add(test::PlacedSquare(2, 80.0f, Vector(0.0f, 0.0f, 0.0f)));
    const ClassDesc *pPrevious = detail::ScreenSpacePickerClass();
    detail::SetScreenSpacePickerClass(Gpuhit::StaticClass());
    const auto [x, y] = f.Window(Vector(20.0f, 20.0f, 0.0f));
    f.m_pView->makeCurrent();
    SurfacePoint cPoint;
    EXPECT_TRUE(f.Camera()->Pick(x, y, cPoint));
    f.m_pView->doneCurrent();
    detail::SetScreenSpacePickerClass(pPrevious);
    EXPECT_EQ(cPoint.Mesh(), pGeometry->GetLowestLevel());
    EXPECT_EQ(cPoint.FaceIndex(), 3u) << "the upper right quad";
}
