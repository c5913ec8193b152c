#include "SceneViewFixture.h"

#include "PickerLS.h"
#include "app/MeshRendererChoice.h"
#include "render/XCamera.h"
#include "support/RayCastPicker.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

namespace kalvex {
namespace {

// A hit fills the first cursor point and adds one pass-0 hit; a miss empties both points.
TEST(SceneViewPick, CursorPickFillsPointAndHitList)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    const ClassDesc *pPrevious = detail::ScreenSpacePickerClass();
    detail::SetScreenSpacePickerClass(test::RayCastPicker::StaticClass());
    test::PlainMesh cMesh = test::Grid(1, 1);
    for (Vector &cPosition : cMesh.m_aPositions)
        cPosition = Vector(cPosition.x * 100.0f - 50.0f, 0.0f, cPosition.y * 100.0f - 50.0f);
    XGeometry *pGeometry = f.m_cScene.AddGeometry(cMesh);
    f.Paint();

    float x = -1.0f, y = -1.0f;
    f.Camera()->ProjectToWindow(Vector(10, 0, 10), x, y, nullptr);
    PickerLS cHits;
    cHits.m_bNearestPerLockState = true;
    f.m_pView->PickUnderCursor(&cHits, x, y);
    ASSERT_EQ(cHits.HitCount(), 1u);
    const PickHit &cHit = *cHits.Hit(0);
    EXPECT_EQ(cHit.m_pMesh, pGeometry->GetActiveLevel());
    EXPECT_EQ(cHit.m_iPass, 0);
    EXPECT_EQ(cHit.m_iTrianglePart, 0);
    EXPECT_FALSE(cHits.m_bNearestPerLockState);
    const SurfacePoint &cPoint = f.m_pView->CursorPoint(false);
    EXPECT_EQ(cPoint.Mesh(), pGeometry->GetActiveLevel());
    EXPECT_EQ(cHit.m_iFace, cPoint.FaceIndex());
    EXPECT_FLOAT_EQ(cHit.m_fDistance, cPoint.m_fSegmentFraction);
    EXPECT_EQ(f.m_pView->CursorPoint(true).Mesh(), nullptr);

    f.Camera()->ProjectToWindow(Vector(300, 0, 0), x, y, nullptr);
    f.m_pView->PickUnderCursor(&cHits, x, y);
    EXPECT_EQ(cHits.HitCount(), 0u);
    EXPECT_EQ(f.m_pView->CursorPoint(false).Mesh(), nullptr);
    detail::SetScreenSpacePickerClass(pPrevious);
}

} // namespace
} // namespace kalvex
