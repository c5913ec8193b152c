// The tile ID pass in a real 3D view under the test command's X server: a plane split into
// two UV tiles seen straight on, its pixel counts and footprints against the projected plane,
// the buffer's size by the accuracy, the mirrored pass, the OpenGL state after a run, the
// renderer's texture-space area, and the loading a forced refresh does with what it saw.
#include "PatchstatDoubles.h"

#include "Patchstat/Patchstat.h"
#include "Patchstat/PatchstatPreferences.h"

#include "AttributeFloatRange.h"
#include "BrushOperation.h"
#include "Error.h"
#include "Kernel.h"
#include "MeshRenderer/KVMeshRenderer.h"
#include "render/RenderCounters.h"
#include "render/XCamera.h"
#include "render/sceneview/SceneViewFixture.h"
#include "support/DataFolderScope.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/MeshRendererChoice.h"
#include "support/LogCapture.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace kalvex;
using namespace kalvex::test;

namespace {

constexpr int s_iView = 256;
constexpr float s_fSide = 100.0f;
constexpr float s_fDistance = 300.0f;

/// A square of side 100 at the origin facing the camera, looked at straight on from z = 300,
/// u running 0 to 2 across it (tile 0 on the left half, tile 1 on the right) and v 0 to 1 up;
/// an active brush, the shipped shaders and the detection node.
struct TilePlaneView
{
    TilePlaneView() : m_cView(s_iView, s_iView), m_cShaders(QStringLiteral(KALVEX_OUTPUT_DIR)), m_cMaterial({UnitCell(0, 0), UnitCell(1, 0)})
    {
        m_cView.m_pView->m_bShowGrid = false;
        m_pGeometry = m_cView.AddSquare(2, s_fSide);
        XSubdivisionLevel *pLevel = m_pGeometry->GetLowestLevel();
        pLevel->SetTCCount(pLevel->VertexCount());
        for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        {
            const Vector p = pLevel->VertexPosition(v);
            pLevel->VertexTC(v) = TC(2.0f * (p.x / s_fSide + 0.5f), p.y / s_fSide + 0.5f);
        }
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            for (unsigned k = 0; k < 4; ++k)
                pLevel->SetQuadTCI(f, k, pLevel->QuadIndex(f, k));
        m_pGeometry->SetMaterial(&m_cMaterial);
        XCamera *pCamera = m_cView.Camera();
        pCamera->SetForwardUpRight(Vector(0, 0, 1), Vector(0, 1, 0), Vector(1, 0, 0));
        pCamera->SetPosition(Vector(0, 0, s_fDistance));
        Kernel()->m_pActiveBrush = &m_cBrush;
        SetPreference(PatchstatPreferences::s_cAccuracy, 1.0f);
        SetPreference(PatchstatPreferences::s_cConservativeness, 1.0f);
        m_cView.Paint(); // makes the view's OpenGL context
    }
    ~TilePlaneView()
    {
        Kernel()->m_pActiveBrush = nullptr;
        SetPreference(PatchstatPreferences::s_cAccuracy, 0.4f);
        SetPreference(PatchstatPreferences::s_cConservativeness, 0.5f);
    }

    static void SetPreference(std::optional<Preferences::Float> &cHandle, float fValue)
    {
        PatchstatPreferences::Register();
        ASSERT_TRUE(cHandle);
        cHandle->m_pAttribute->SetValue(fValue, Attribute::tfSilent);
    }

    /// One detection run with the view's context current; false when nothing was drawn.
    bool Detect()
    {
        m_cView.m_pView->makeCurrent();
        const bool bDrawn = m_cNode.DetectVisibleTiles(m_cTable, m_aHistogram);
        m_cView.m_pView->doneCurrent();
        return bDrawn;
    }
    /// The histogram entry of the identifier (the histogram is sorted by count).
    const HistogramEntry &Entry(uint32_t iID) const
    {
        for (uint32_t i = 0; i < m_aHistogram.ItemCount(); ++i)
            if (m_aHistogram[i].m_iTileID == iID)
                return m_aHistogram[i];
        static const HistogramEntry s_cNone{~0u, 0, 0.0f};
        return s_cNone;
    }
    /// A point of the square in buffer pixels for a buffer of the size, through the camera's
    /// matrix on the processor.
    Vector Corner(float x, float y, int iSize) const
    {
        const Vector p = m_cView.Camera()->Matrix(false).ProjectedTransform(Vector(x, y, 0.0f), 1.0f);
        return Vector((p.x + 1.0f) * 0.5f * float(iSize), (p.y + 1.0f) * 0.5f * float(iSize), 0.0f);
    }

    ViewFixture m_cView;
    DataFolderScope m_cShaders;
    TiledMaterial m_cMaterial;
    XGeometry *m_pGeometry = nullptr;
    BrushOperation m_cBrush;
    Patchstat m_cNode;
    TileTable m_cTable;
    Store<HistogramEntry> m_aHistogram{true, "test histogram"};
};

/// The view's renderer that fails on the area draw of the given count (1 the first).
class FailingRenderer : public KVMeshRenderer
{
    KALVEX_DECLARE_CLASS(FailingRenderer)

public:
    void Render(const Selector *pSelector, bool bFlag, const Camera *pCamera, const AxisAlignedBoundingBox &cArea) override
    {
        if (!cArea.IsEmpty() && ++s_iAreaDraws == s_iFailAt)
            throw new Error(QStringLiteral("test failure"), Error::ecGeneral, "FailingRenderer::Render", __FILE__, __LINE__);
        KVMeshRenderer::Render(pSelector, bFlag, pCamera, cArea);
    }
    static inline int s_iAreaDraws = 0;
    static inline int s_iFailAt = 0;
};

uint64_t DrawnBy(const std::function<void()> &fDraw)
{
    const uint64_t iBefore = detail::s_cRenderCounters.m_iRenderedPolygons;
    fDraw();
    return detail::s_cRenderCounters.m_iRenderedPolygons - iBefore;
}

} // namespace

ClassDesc FailingRenderer::s_cMyClass(MeshRenderer::StaticClass(), MeshRenderer::StaticClass(), "FailingRenderer",
                                      "Failing Renderer", &FailingRenderer::CreateInstances, -1, 0);

TEST(PatchstatIDPass, CountsEachTilesProjectedPixelsAndItsFootprint)
{
    KALVEX_REQUIRE_VIEW();
    TilePlaneView v;
    ASSERT_TRUE(v.Detect());
    ASSERT_EQ(v.m_aHistogram.ItemCount(), 3u);
    for (uint32_t i = 1; i < v.m_aHistogram.ItemCount(); ++i)
        EXPECT_GE(v.m_aHistogram[i - 1].m_iCount, v.m_aHistogram[i].m_iCount) << "sorted by count, largest first";

    const Vector cLow = v.Corner(-0.5f * s_fSide, -0.5f * s_fSide, s_iView);
    const Vector cMiddle = v.Corner(0.0f, 0.5f * s_fSide, s_iView);
    const Vector cHigh = v.Corner(0.5f * s_fSide, 0.5f * s_fSide, s_iView);
    const float fHalfWidth = cMiddle.x - cLow.x, fHeight = cHigh.y - cLow.y;
    ASSERT_GT(fHalfWidth, 20.0f);
    const float fEdgeRow = fHalfWidth + fHeight; // one row of pixels along each edge
    for (uint32_t iID : {1u, 2u})
    {
        SCOPED_TRACE(iID);
        EXPECT_NEAR(double(v.Entry(iID).m_iCount), double(fHalfWidth * fHeight), double(fEdgeRow));
        // u runs 2 across the square and v 1 up it: the larger step per pixel is du/dx.
        const float fFootprint = std::max(2.0f / (2.0f * fHalfWidth), 1.0f / fHeight);
        EXPECT_NEAR(v.Entry(iID).m_fDetail, fFootprint, fFootprint / 100.0f);
    }
    EXPECT_EQ(v.Entry(0).m_iCount, uint32_t(s_iView * s_iView) - v.Entry(1).m_iCount - v.Entry(2).m_iCount);
    EXPECT_EQ(v.Entry(0).m_fDetail, 100.0f) << "the background has no footprint";
}

TEST(PatchstatIDPass, BufferSizeFollowsTheAccuracyAndUnseenTilesKeepTheirStart)
{
    KALVEX_REQUIRE_VIEW();
    TilePlaneView v;
    // A third tile no face uses.
    v.m_cMaterial.m_aAreas.push_back(UnitCell(5, 5));
    struct Case
    {
        float m_fAccuracy;
        int m_iSide;
    };
    for (const Case &c : {Case{0.4f, s_iView / 8}, Case{0.0f, s_iView / 32}, Case{0.85f, s_iView}})
    {
        SCOPED_TRACE(c.m_fAccuracy);
        TilePlaneView::SetPreference(PatchstatPreferences::s_cAccuracy, c.m_fAccuracy);
        ASSERT_TRUE(v.Detect());
        uint64_t iPixels = 0;
        for (uint32_t i = 0; i < v.m_aHistogram.ItemCount(); ++i)
            iPixels += v.m_aHistogram[i].m_iCount;
        EXPECT_EQ(iPixels, uint64_t(c.m_iSide * c.m_iSide));
        // The square keeps its share of the smaller buffer.
        const Vector cLow = v.Corner(-0.5f * s_fSide, -0.5f * s_fSide, c.m_iSide);
        const Vector cHigh = v.Corner(0.5f * s_fSide, 0.5f * s_fSide, c.m_iSide);
        const float fWidth = cHigh.x - cLow.x, fHeight = cHigh.y - cLow.y;
        EXPECT_NEAR(double(v.Entry(1).m_iCount + v.Entry(2).m_iCount), double(fWidth * fHeight), double(2.0f * (fWidth + fHeight)));
        EXPECT_EQ(v.Entry(3).m_iCount, 0u);
        EXPECT_EQ(v.Entry(3).m_fDetail, 100.0f);
    }
}

TEST(PatchstatIDPass, ConservativenessZeroNeverGoesBelowTheStart)
{
    KALVEX_REQUIRE_VIEW();
    TilePlaneView v;
    TilePlaneView::SetPreference(PatchstatPreferences::s_cConservativeness, 0.0f);
    ASSERT_TRUE(v.Detect());
    EXPECT_GT(v.Entry(1).m_iCount, 0u);
    EXPECT_EQ(v.Entry(1).m_fDetail, 100.0f);
}

TEST(PatchstatIDPass, PlaneMirrorAddsAMirroredPassAndPutsTheCameraBack)
{
    KALVEX_REQUIRE_VIEW();
    TilePlaneView v;
    ASSERT_TRUE(v.Detect());
    const uint32_t iSingle = v.Entry(1).m_iCount + v.Entry(2).m_iCount;
    struct Case
    {
        int m_iMode;
        uint32_t m_iPasses;
    };
    for (const Case &c : {Case{1, 2}, Case{7, 1}, Case{0, 1}})
    {
        SCOPED_TRACE(c.m_iMode);
        MirrorConfiguration cMirror = v.m_cBrush.MirrorConfig();
        cMirror.SetMirrorMode(c.m_iMode);
        v.m_cBrush.SetMirrorConfig(cMirror);
        ASSERT_TRUE(v.Detect());
        // The square is symmetric across x = 0: its mirror image covers as many pixels.
        EXPECT_NEAR(double(v.Entry(1).m_iCount + v.Entry(2).m_iCount), double(c.m_iPasses * iSingle), 4.0 * c.m_iPasses);
        const XCamera *pCamera = v.m_cView.Camera();
        EXPECT_EQ(pCamera->Right(), Vector(1, 0, 0));
        EXPECT_EQ(pCamera->Forward(), Vector(0, 0, 1));
        EXPECT_EQ(pCamera->Position(), Vector(0, 0, s_fDistance));
    }
}

TEST(PatchstatIDPass, DrawsNothingWithoutBrushOrCameraAndLeavesTheOpenGLStateAsFound)
{
    KALVEX_REQUIRE_VIEW();
    TilePlaneView v;
    v.m_cView.m_pView->makeCurrent();
    LogCapture cLog;
    Kernel()->GLCheckStates(__FILE__, "before", __LINE__);
    const QString sBefore = cLog.Text();
    ASSERT_TRUE(v.m_cNode.DetectVisibleTiles(v.m_cTable, v.m_aHistogram));
    Kernel()->GLCheckStates(__FILE__, "before", __LINE__);
    EXPECT_EQ(cLog.Text(), sBefore + sBefore) << "a run leaves the OpenGL state as it found it";
    v.m_cView.m_pView->doneCurrent();

    Kernel()->m_pActiveBrush = nullptr;
    EXPECT_FALSE(v.Detect());
    Kernel()->m_pActiveBrush = &v.m_cBrush;
    Camera *pCamera = v.m_cView.m_cScene.m_pScene->ActiveCamera();
    v.m_cView.m_cScene.m_pScene->SetActiveCamera(nullptr);
    EXPECT_FALSE(v.Detect());
    v.m_cView.m_cScene.m_pScene->SetActiveCamera(pCamera);
    EXPECT_TRUE(v.Detect());
}

TEST(KVMeshRendererArea, DrawsOnlyTheFacesOfTheTileAndAllFacesWithoutArea)
{
    KALVEX_REQUIRE_VIEW();
    TilePlaneView v;
    XSubdivisionLevel *pLevel = v.m_pGeometry->GetLowestLevel();
    KVMeshRenderer cRenderer;
    cRenderer.SetMesh(pLevel);
    v.m_cView.m_pView->makeCurrent();
    // 2 × 2 faces: the left column in tile 0, the right in tile 1, none in tile (5, 5).
    EXPECT_EQ(DrawnBy([&] { cRenderer.Render(nullptr, true, nullptr, UnitCell(0, 0)); }), 2u);
    EXPECT_EQ(DrawnBy([&] { cRenderer.Render(nullptr, true, nullptr, UnitCell(1, 0)); }), 2u);
    EXPECT_EQ(DrawnBy([&] { cRenderer.Render(nullptr, true, nullptr, UnitCell(5, 5)); }), 0u);
    EXPECT_EQ(DrawnBy([&] { cRenderer.Render(nullptr, true, nullptr, AxisAlignedBoundingBox()); }), 4u);
    EXPECT_EQ(DrawnBy([&] { cRenderer.Render(nullptr, false, nullptr, AxisAlignedBoundingBox()); }), 4u);
    v.m_cView.m_pView->doneCurrent();
}

TEST(PatchstatLoading, ForcedRefreshLoadsTheVisibleTilesAtTheLevelTheirTexelsPerPixelNeed)
{
    KALVEX_REQUIRE_VIEW();
    TilePlaneView v;
    detail::SetTotalVideoMemory(2LL * 1024 * 1024 * 1024);
    TileChannel cChannel(0, 3);
    cChannel.Give(UnitCell(0, 0), 512, 512);
    cChannel.Give(UnitCell(1, 0), 512, 512);
    v.m_cMaterial.m_aChannels = {&cChannel};
    v.m_cMaterial.m_aAreas.push_back(UnitCell(5, 5)); // no face uses it
    TilePlaneView::SetPreference(PatchstatPreferences::s_cConservativeness, 0.5f);
    PatchstatPreferences::s_cLoadProxyTexture->m_pAttribute->SetValue(true, Attribute::tfSilent);
    for (const float fDistance : {300.0f, 150.0f, 60.0f})
    {
        SCOPED_TRACE(fDistance);
        v.m_cView.Camera()->SetPosition(Vector(0, 0, fDistance));
        v.m_cMaterial.m_aCalls.clear();
        v.m_cMaterial.m_aLive = {QStringLiteral("5,5")};
        // As the command "Load all visible texture tiles" does it: by class and name.
        Node *pNode = Node::ByName(QStringLiteral("Patchstat"), QStringLiteral("Patchstat"));
        ASSERT_EQ(pNode, &v.m_cNode);
        Attribute *pForce = pNode->AttributeByID(QStringLiteral("ForceRefreshVisibleTiles"));
        v.m_cView.m_pView->makeCurrent();
        pForce->SetFromString(QStringLiteral("true"), Attribute::tfSilent);
        pForce->StartEvent(etValueChanged);
        v.m_cView.m_pView->doneCurrent();

        // u runs 2 over the square's width: texels per pixel = 512 × 2 / width in pixels.
        const float fWidth = v.Corner(0.5f * s_fSide, 0, s_iView).x - v.Corner(-0.5f * s_fSide, 0, s_iView).x;
        const int iLevel = std::clamp(int(std::floor(std::log2(512.0f * 2.0f / fWidth))), 0, 3);
        const QStringList aExpected = {QStringLiteral("off 5,5"), QStringLiteral("on 0,0 %1").arg(iLevel),
                                       QStringLiteral("on 1,0 %1").arg(iLevel)};
        QStringList aCalls = v.m_cMaterial.m_aCalls;
        std::sort(aCalls.begin() + 1, aCalls.end()); // the two halves tie in count
        EXPECT_EQ(aCalls, aExpected);
    }
    PatchstatPreferences::s_cLoadProxyTexture->m_pAttribute->SetValue(Kernel()->IsTestModeOn(), Attribute::tfSilent);
    detail::SetTotalVideoMemory(0);
}

TEST(PatchstatLoading, FreeVideoMemoryFallsBackToTheKernelsFiguresWithoutLeavingAnError)
{
    KALVEX_REQUIRE_VIEW();
    TilePlaneView v;
    detail::SetTotalVideoMemory(512LL * 1024 * 1024);
    v.m_cView.m_pView->makeCurrent();
    int64_t iFreeKB = -1;
    const bool bQueried = FreeVideoMemoryKB(iFreeKB);
    auto *pGL = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
    EXPECT_EQ(pGL->glGetError(), GLenum(GL_NO_ERROR));
    v.m_cView.m_pView->doneCurrent();
    if (bQueried)
        GTEST_SKIP() << "this OpenGL answers a vendor's free-memory query";
    EXPECT_EQ(iFreeKB, (512LL * 1024 * 1024 - Kernel()->VideoMemoryUsage()) / 1024);
    detail::SetTotalVideoMemory(0);
}

TEST(PatchstatIDPass, AFailureInTheMirroredPassLeavesStateCameraAndNodeAsBefore)
{
    KALVEX_REQUIRE_VIEW();
    InitializeViewPlugins(); // chooses the plain renderer once per process: before the choice below
    const ClassDesc *pPrevious = detail::MeshRendererClass();
    detail::SetMeshRendererClass(FailingRenderer::StaticClass());
    {
        TilePlaneView v;
        MirrorConfiguration cMirror = v.m_cBrush.MirrorConfig();
        cMirror.SetMirrorMode(1);
        v.m_cBrush.SetMirrorConfig(cMirror);
        FailingRenderer::s_iAreaDraws = 0;
        FailingRenderer::s_iFailAt = 3; // the first tile of the mirrored pass
        v.m_cView.m_pView->makeCurrent();
        LogCapture cLog;
        Kernel()->GLCheckStates(__FILE__, "before", __LINE__);
        const QString sBefore = cLog.Text();
        bool bFailed = false;
        try
        {
            v.m_cNode.DetectVisibleTiles(v.m_cTable, v.m_aHistogram);
        }
        catch (Error *pError)
        {
            bFailed = true;
            pError->Discard();
        }
        EXPECT_TRUE(bFailed);
        Kernel()->GLCheckStates(__FILE__, "before", __LINE__);
        EXPECT_EQ(cLog.Text(), sBefore + sBefore) << "the failed run gave the OpenGL state back";
        v.m_cView.m_pView->doneCurrent();
        const XCamera *pCamera = v.m_cView.Camera();
        EXPECT_EQ(pCamera->Right(), Vector(1, 0, 0)) << "the camera is out of the mirror";
        EXPECT_EQ(pCamera->Position(), Vector(0, 0, s_fDistance));
        FailingRenderer::s_iFailAt = 0;
        EXPECT_TRUE(v.Detect()) << "the node is not left busy";
    }
    detail::SetMeshRendererClass(pPrevious);
}
