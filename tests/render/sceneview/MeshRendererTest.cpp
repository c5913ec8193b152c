#include "SceneViewFixture.h"

#include "FrustumSelector.h"
#include "Kernel.h"
#include "MeshRenderer/KVMeshRenderer.h"
#include "Statistics.h"
#include "render/RenderCounters.h"
#include "render/XCamera.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

uint64_t DrawnBy(const std::function<void()> &fDraw)
{
    const uint64_t iBefore = detail::s_cRenderCounters.m_iRenderedPolygons;
    fDraw();
    return detail::s_cRenderCounters.m_iRenderedPolygons - iBefore;
}

} // namespace

TEST(KVMeshRenderer, DrawsVisibleFacesAndSkipsChunksOutsideTheSelector)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    XGeometry *pGeometry = f.AddSquare(512, 400.0f);
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    const unsigned iFaces = pLevel->FaceCount(); // 512 × 512
    pLevel->SetFaceVisible(0, false);
    pLevel->SetFaceVisible(1, false);
    f.Paint(); // caches the camera's frame for the frustum

    KVMeshRenderer cRenderer;
    cRenderer.SetMesh(pLevel);
    cRenderer.SetLODLevel(2.0f);
    EXPECT_EQ(cRenderer.LODLevel(), 2.0f);
    EXPECT_FALSE(cRenderer.WireFrameMode());
    f.m_pView->makeCurrent();
    test::LogCapture cLog;
    Kernel()->GLCheckStates(__FILE__, "before", __LINE__);
    const QString sStatesBefore = cLog.Text();
    EXPECT_EQ(DrawnBy([&] { cRenderer.Render(nullptr, false, nullptr, AxisAlignedBoundingBox()); }), iFaces - 2u);
    Kernel()->GLCheckStates(__FILE__, "before", __LINE__);
    EXPECT_EQ(cLog.Text(), sStatesBefore + sStatesBefore) << "drawing leaves the OpenGL state as it found it";

    Octree::FrustumSelector cLeftHalf;
    cLeftHalf.SetFrustum(0.0f, 0.0f, 0.5f, 1.0f, 0.0f);
    cLeftHalf.MoveInto(pGeometry->Transformation());
    const uint64_t iLeft = DrawnBy([&] { cRenderer.Render(&cLeftHalf, false, nullptr, AxisAlignedBoundingBox()); });
    EXPECT_GT(iLeft, iFaces * 35 / 100);
    EXPECT_LT(iLeft, iFaces * 65 / 100);

    EXPECT_EQ(cRenderer.RenderData(&cLeftHalf, 100, nullptr), 100u + unsigned(iLeft));
    unsigned iFace = 0, iSecond = 1;
    cRenderer.DecodeData(0, iFace, iSecond);
    EXPECT_LT(iFace, iFaces);
    EXPECT_EQ(iSecond, ~0u) << "faces only, no vertex";
    cRenderer.DecodeData(unsigned(iLeft), iFace, iSecond);
    EXPECT_EQ(iFace, ~0u) << "one past the last identifier is no face";

    cRenderer.SetWireFrameMode(true);
    EXPECT_TRUE(cRenderer.WireFrameMode());
    EXPECT_EQ(DrawnBy([&] { cRenderer.Render(nullptr, false, nullptr, AxisAlignedBoundingBox()); }), iFaces - 2u);
    f.m_pView->doneCurrent();
}

TEST(KVMeshRenderer, MovedVertexShowsInTheNextFrame)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    f.m_pView->m_bShowGrid = false;
    XGeometry *pGeometry = f.AddSquare(2, 200.0f);
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    const QImage cBefore = f.Paint();
    float x = 0.0f, y = 0.0f;
    f.Camera()->ProjectToWindow(Vector(-130.0f, -130.0f, 0.0f), x, y, nullptr);
    ASSERT_TRUE(x > 0.0f && x < 320.0f && y > 0.0f && y < 240.0f);
    // Vertex 0 is the corner (−100, −100); it moves out to (−160, −160).
    pLevel->SetVertexPositionAndNotify(0, 0, Vector(-160.0f, -160.0f, 0.0f));
    f.m_pView->Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
    const QImage cAfter = f.Paint();
    EXPECT_NE(cBefore.pixel(int(x), int(y)), cAfter.pixel(int(x), int(y)));
}
