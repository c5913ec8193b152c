#include "SceneViewFixture.h"

#include "FrustumSelector.h"
#include "Kernel.h"
#include "MeshRenderer/KVMeshRenderer.h"
#include "Statistics.h"
#include "render/RenderCounters.h"
#include "render/XCamera.h"
#include "support/LogCapture.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <gtest/gtest.h>

#include <set>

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

TEST(KVMeshRenderer, AFrameAfterVertexNoticesEqualsAFrameDrawnFromScratch)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    f.m_pView->m_bShowGrid = false;
    // 3 × 3 quads subdivided five times: 9 × 4^5 = 9 216 faces, three chunks whose borders
    // cross the 1 024-face blocks of the coarse faces.
    XGeometry *pGeometry = f.AddSquare(3, 200.0f);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(pGeometry->SubdivideActiveLevel());
    XSubdivisionLevel *pLevel = pGeometry->GetActiveLevel();
    ASSERT_EQ(pLevel->FaceCount(), 9216u);
    const unsigned iBlock = 1024;
    const QImage cBefore = f.Paint();
    auto FromScratch = [&] {
        for (unsigned r = 0; auto *pRenderer = dynamic_cast<MeshRenderer *>(pLevel->ChildByClass(MeshRenderer::StaticClass(), r)); ++r)
            pRenderer->OnMeshChange();
        f.m_pView->Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
        return f.Paint();
    };

    // A brush that moves a whole block names only the first face and corner of each block
    // that draws a moved vertex. Here the vertices inside the middle block (4), which no
    // other block draws, rise towards the camera and turn their normals, which shades the
    // block apart from the flat rest; the one notice must reach all of the block's chunks.
    std::vector<int> aBlockOf(pLevel->VertexCount(), -1);
    for (unsigned g = 0; g < pLevel->FaceCount(); ++g)
        for (unsigned k = 0; k < 4; ++k)
        {
            int &iBlockOf = aBlockOf[pLevel->QuadIndex(g, k)];
            iBlockOf = iBlockOf == -1 || iBlockOf == int(g / iBlock) ? int(g / iBlock) : -2;
        }
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        if (aBlockOf[v] == 4)
        {
            pLevel->SetVertexPosition(v, pLevel->VertexPosition(v) + Vector(0.0f, 0.0f, 20.0f));
            pLevel->SetVertexNormal(v, Vector(0.8f, 0.0f, 0.6f));
        }
    pLevel->NotifyVertexPositionChange(pLevel->QuadIndex(4 * iBlock, 0), 4 * iBlock);
    f.m_pView->Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
    const QImage cAfterBlocks = f.Paint();
    EXPECT_FALSE(cAfterBlocks == cBefore);
    EXPECT_TRUE(cAfterBlocks == FromScratch());

    // One vertex named with one face: the faces of the other blocks around it follow too.
    const unsigned v = pLevel->QuadIndex(4 * iBlock, 0);
    pLevel->SetVertexPosition(v, pLevel->VertexPosition(v) + Vector(0.0f, 0.0f, 30.0f));
    pLevel->SetVertexNormal(v, Vector(0.0f, -0.8f, 0.6f));
    pLevel->NotifyVertexPositionChange(v, 4 * iBlock);
    f.m_pView->Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
    const QImage cAfterVertex = f.Paint();
    EXPECT_FALSE(cAfterVertex == cAfterBlocks);
    EXPECT_TRUE(cAfterVertex == FromScratch());
}

TEST(KVMeshRenderer, IdentifierRenderWritesEachVisibleFaceIdentifierAsItsPixelBytes)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f(320, 240);
    XGeometry *pGeometry = f.AddSquare(2, 2.0f); // four quads covering [-1, 1]², z = 0
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    pLevel->SetFaceVisible(3, false);
    f.Paint();
    KVMeshRenderer cRenderer;
    cRenderer.SetMesh(pLevel);
    f.m_pView->makeCurrent();
    QOpenGLFunctions_4_5_Compatibility &gl =
        *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
    gl.glBindFramebuffer(GL_FRAMEBUFFER, f.m_pView->defaultFramebufferObject());
    gl.glViewport(0, 0, 320, 240);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glScalef(0.5f, 0.5f, 0.5f); // the square fills the middle half of the view
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.glDisable(GL_DEPTH_TEST);
    EXPECT_EQ(cRenderer.RenderData(nullptr, 0x01020307u, nullptr), 0x01020307u + 3u) << "three visible faces";
    std::vector<uint32_t> aWords(320 * 240);
    gl.glReadPixels(0, 0, 320, 240, GL_RGBA, GL_UNSIGNED_BYTE, aWords.data());
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
    f.m_pView->doneCurrent();

    // Bottom-up rows: the square spans x 80…240 and y 60…180.
    const auto fWord = [&](int x, int y) { return aWords[size_t(y * 320 + x)]; };
    EXPECT_EQ(fWord(5, 5), 0xFFFFFFFFu) << "nothing drawn reads as white";
    std::set<unsigned> aSeen;
    for (const QPoint &cPixel : {QPoint(120, 90), QPoint(200, 90), QPoint(120, 150), QPoint(200, 150)})
    {
        const uint32_t iWord = fWord(cPixel.x(), cPixel.y());
        if (iWord == 0xFFFFFFFFu)
        {
            aSeen.insert(3); // the hidden face leaves its quarter white
            continue;
        }
        ASSERT_GE(iWord, 0x01020307u);
        unsigned iFace = 0, iVertex = 0;
        cRenderer.DecodeData(iWord - 0x01020307u, iFace, iVertex);
        ASSERT_LT(iFace, 3u);
        EXPECT_EQ(iVertex, ~0u);
        // The decoded face covers the pixel's quarter of the square.
        Vector cCentre(0, 0, 0);
        for (unsigned k = 0; k < 4; ++k)
            cCentre = cCentre + pLevel->QuadVertexPosition(iFace, k) * 0.25f;
        EXPECT_EQ(cCentre.x > 0, cPixel.x() > 160);
        EXPECT_EQ(cCentre.y > 0, cPixel.y() > 120);
        aSeen.insert(iFace);
    }
    EXPECT_EQ(aSeen.size(), 4u) << "each quarter shows its own face";
}
