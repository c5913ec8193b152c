#include "SurfacePoint.h"
#include "objectmodel/MeshRendererChoice.h"
#include "render/CameraTestSupport.h"
#include "scene/SceneTestSupport.h"
#include "support/RayCastPicker.h"

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A unit quad centred at the origin facing +z, moved by the offset.
PlainMesh CentredQuad(float fZ)
{
    return PlainMesh{{Vector(-0.5f, -0.5f, fZ), Vector(0.5f, -0.5f, fZ), Vector(0.5f, 0.5f, fZ), Vector(-0.5f, 0.5f, fZ)},
                     {{0, 1, 2, 3}}};
}

/// The current scene with the unit quad, seen at 320 × 240 through the scene's default
/// perspective camera at (0, 200, 500); the ray-casting picker is the chosen screen-space
/// picker class while the object lives.
struct PickingScene
{
    PickingScene()
    {
        m_pPreviousClass = detail::ScreenSpacePickerClass();
        detail::SetScreenSpacePickerClass(RayCastPicker::StaticClass());
        m_cScene.m_pScene->CreateDefaultCameras();
        m_pCamera = dynamic_cast<XCamera *>(m_cScene.m_pScene->ActiveCamera());
        // What a frame caches: view matrix, viewport and the projection.
        const auto *pPlacement = dynamic_cast<const XTransformation *>(m_pCamera->Transformation());
        m_pCamera->SetViewMatrix(pPlacement->InversePlacementMatrix());
        m_pCamera->SetViewport(0, 0, 320, 240);
        m_pCamera->SetAspectRatio(320.0f / 240.0f);
        m_pCamera->UpdateProjection(false);
        m_pQuad = m_cScene.AddGeometry(CentredQuad(0.0f));
    }
    ~PickingScene() { detail::SetScreenSpacePickerClass(m_pPreviousClass); }
    PickingScene(const PickingScene &) = delete;
    PickingScene &operator=(const PickingScene &) = delete;

    bool PickAt(const Vector &cPoint, SurfacePoint &outPoint) const
    {
        float x = -1.0f, y = -1.0f;
        m_pCamera->ProjectToWindow(cPoint, x, y, nullptr);
        return m_pCamera->Pick(x, y, outPoint);
    }

    const ClassDesc *m_pPreviousClass;
    SceneFixture m_cScene;
    ViewPresence m_cView{QSize(320, 240)};
    XCamera *m_pCamera = nullptr;
    XGeometry *m_pQuad = nullptr;
};

} // namespace

TEST(RayCastPicker, CameraPickFindsTheFaceUnderThePixel)
{
    PickingScene s;
    ASSERT_EQ(s.m_pCamera->Name(), QStringLiteral("Perspective"));
    ExpectNear(s.m_pCamera->Position(), Vector(0, 200, 500), 1e-3f);
    SurfacePoint cPoint;
    ASSERT_TRUE(s.PickAt(Vector(0, 0, 0), cPoint));
    EXPECT_EQ(cPoint.Mesh(), s.m_pQuad->GetActiveLevel());
    EXPECT_EQ(cPoint.FaceIndex(), 0u);
    ExpectNear(cPoint.WorldPosition(), Vector(0, 0, 0), 1e-3f);
    EXPECT_GT(cPoint.m_fSegmentFraction, 0.0f);
    EXPECT_LT(cPoint.m_fSegmentFraction, 1.0f);
    EXPECT_FALSE(cPoint.m_bBackFace);

    // Beside the quad the ray meets nothing, and the point stays empty.
    SurfacePoint cOff;
    EXPECT_FALSE(s.PickAt(Vector(3, 0, 0), cOff));
    EXPECT_EQ(cOff.Mesh(), nullptr);
}

TEST(RayCastPicker, NearestVisibleFaceOfAVisibleLevelWins)
{
    PickingScene s;
    XGeometry *pBehind = s.m_cScene.AddGeometry(CentredQuad(-1.0f));
    SurfacePoint cPoint;
    ASSERT_TRUE(s.PickAt(Vector(0.1f, 0.1f, 0), cPoint));
    EXPECT_EQ(cPoint.Mesh(), s.m_pQuad->GetActiveLevel());

    // A hidden face is looked through, and so is a geometry that is not shown.
    s.m_pQuad->GetActiveLevel()->SetFaceVisible(0, false);
    ASSERT_TRUE(s.PickAt(Vector(0.1f, 0.1f, 0), cPoint));
    EXPECT_EQ(cPoint.Mesh(), pBehind->GetActiveLevel());
    EXPECT_NEAR(cPoint.WorldPosition().z, -1.0f, 1e-3f);
    s.m_pQuad->GetActiveLevel()->SetFaceVisible(0, true);
    s.m_pQuad->SetVisible(false);
    ASSERT_TRUE(s.PickAt(Vector(0.1f, 0.1f, 0), cPoint));
    EXPECT_EQ(cPoint.Mesh(), pBehind->GetActiveLevel());
    pBehind->SetVisible(false);
    EXPECT_FALSE(s.PickAt(Vector(0.1f, 0.1f, 0), cPoint));
}

TEST(RayCastPicker, ChunksFarFromTheRayAreSkippedWithoutMissingTheHit)
{
    // A grid of 100 × 30 quads spans three chunk boxes; the hit lies in the last one.
    PickingScene s;
    s.m_pQuad->SetVisible(false);
    PlainMesh cGrid = Grid(100, 30);
    for (Vector &cPosition : cGrid.m_aPositions)
        cPosition = Vector(cPosition.x * 0.1f - 5.0f, cPosition.y * 0.1f - 1.5f, 0.0f);
    XGeometry *pGrid = s.m_cScene.AddGeometry(cGrid);
    SurfacePoint cPoint;
    // Face (x, y) = (73, 25) has its centre at (2.35, 1.05).
    ASSERT_TRUE(s.PickAt(Vector(2.35f, 1.05f, 0), cPoint));
    EXPECT_EQ(cPoint.Mesh(), pGrid->GetActiveLevel());
    EXPECT_EQ(cPoint.FaceIndex(), 25u * 100u + 73u);
    ExpectNear(cPoint.WorldPosition(), Vector(2.35f, 1.05f, 0), 1e-3f);
}
