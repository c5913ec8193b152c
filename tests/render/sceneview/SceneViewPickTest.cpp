#include "SceneViewFixture.h"

#include "PickerLS.h"
#include "objectmodel/MeshRendererChoice.h"
#include "foundation/XTransformation.h"
#include "objectmodel/InterfaceServices.h"
#include "render/XCamera.h"
#include "support/RayCastPicker.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

namespace kalvex {
namespace {

/// The interface's mirror configuration, as the test sets it.
class MirrorServices : public detail::InterfaceServices
{
public:
    int MirrorPlanes() const override { return m_iPlanes; }
    bool MirrorPlaneNormals(QList<Vector> &outNormals, QList<Vector> &outPositions) const override
    {
        outNormals = {m_cNormal};
        outPositions = {m_cPoint};
        return m_bLocal;
    }

    int m_iPlanes = 0;
    Vector m_cNormal{1.0f, 0.0f, 0.0f};
    Vector m_cPoint;
    bool m_bLocal = false;
};

/// A view whose camera picks by casting rays, with the mirror configuration installed.
struct MirrorPickFixture : test::ViewFixture
{
    MirrorPickFixture()
    {
        m_pPreviousPicker = detail::ScreenSpacePickerClass();
        detail::SetScreenSpacePickerClass(test::RayCastPicker::StaticClass());
        m_pPreviousServices = detail::InterfaceServices::Install(&m_cServices);
    }
    ~MirrorPickFixture()
    {
        detail::InterfaceServices::Install(m_pPreviousServices);
        detail::SetScreenSpacePickerClass(m_pPreviousPicker);
    }
    /// Picks where the world point shows.
    void PickAt(const Vector &cWorld)
    {
        float x = -1.0f, y = -1.0f;
        Camera()->ProjectToWindow(cWorld, x, y, nullptr);
        m_pView->Pick(&m_cHits, x, y);
    }
    /// The world position of the mirrored cursor point.
    Vector MirroredWorldPosition() const
    {
        const SurfacePoint &cPoint = m_pView->CursorPoint(true);
        const Transformation *pTransformation = m_pGeometry->Transformation();
        return pTransformation->TransformToWorld(cPoint.LocalPosition(), 1.0f);
    }

    MirrorServices m_cServices;
    PickerLS m_cHits;
    XGeometry *m_pGeometry = nullptr;
    const ClassDesc *m_pPreviousPicker = nullptr;
    detail::InterfaceServices *m_pPreviousServices = nullptr;
};

// With a mirror plane the hidden mirrored camera picks the mirror image: pass 1 on the
// reflected spot of a mesh symmetric in x, for world and local planes; the camera is built
// once per plane, outside the scene, and setting the view's camera empties both points.
TEST(SceneViewPick, MirrorPlanePicksTheReflectedSpot)
{
    KALVEX_REQUIRE_VIEW();
    MirrorPickFixture f;
    test::PlainMesh cMesh = test::Grid(4, 4);
    for (Vector &cPosition : cMesh.m_aPositions)
        cPosition = Vector(cPosition.x * 25.0f - 50.0f, 0.0f, cPosition.y * 25.0f - 50.0f);
    f.m_pGeometry = f.m_cScene.AddGeometry(cMesh);
    f.Paint();
    f.m_cServices.m_iPlanes = 1;
    const unsigned iCameras = f.m_cScene.m_pScene->CameraCount();

    const struct
    {
        bool m_bLocal;
        float m_fShift;  ///< of the geometry along x
        float m_fPlaneX; ///< the plane's point, in the space the configuration says
        float m_fPickX;  ///< world x of the picked spot
        float m_fMirroredX;
        unsigned m_iBuilds; ///< mirrored cameras built so far
    } aCases[] = {
        {false, 0.0f, 0.0f, 20.0f, -20.0f, 1},
        {false, 0.0f, 0.0f, -30.0f, 30.0f, 1}, // same plane: nothing rebuilt
        {false, 0.0f, 10.0f, 20.0f, 0.0f, 2},  // moved plane: rebuilt once
        {true, 30.0f, 0.0f, 40.0f, 20.0f, 3},  // local plane x = 0 is world x = 30
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << "pick x " << c.m_fPickX << ", plane " << c.m_fPlaneX);
        dynamic_cast<XTransformation *>(f.m_pGeometry->Transformation())->SetPosition(Vector(c.m_fShift, 0.0f, 0.0f));
        f.m_cServices.m_bLocal = c.m_bLocal;
        f.m_cServices.m_cPoint = Vector(c.m_fPlaneX, 0.0f, 0.0f);
        f.PickAt(Vector(c.m_fPickX, 0.0f, 10.0f));
        ASSERT_EQ(f.m_cHits.HitCount(), 2u);
        const PickHit *pMirrored = f.m_cHits.Hit(0)->m_iPass == 1 ? f.m_cHits.Hit(0) : f.m_cHits.Hit(1);
        EXPECT_EQ(pMirrored->m_iPass, 1);
        EXPECT_NEAR(pMirrored->m_cPosition.x, c.m_fMirroredX, 4.0f);
        EXPECT_NEAR(pMirrored->m_cPosition.z, 10.0f, 4.0f);
        EXPECT_EQ(f.m_pView->CursorPoint(true).Mesh(), f.m_pGeometry->GetActiveLevel());
        EXPECT_NEAR(f.MirroredWorldPosition().x, c.m_fMirroredX, 4.0f);
        EXPECT_EQ(f.m_pView->MirrorCameraBuilds(), c.m_iBuilds);
    }
    ASSERT_NE(f.m_pView->MirrorCamera(), nullptr);
    EXPECT_EQ(f.m_pView->MirrorCamera()->Name(), QStringLiteral("mirrored camera"));
    EXPECT_EQ(f.m_pView->MirrorCamera()->Transformation()->Parent(), nullptr);
    EXPECT_EQ(f.m_cScene.m_pScene->CameraCount(), iCameras);

    // Off the mesh in the mirror image: only the direct hit, the mirrored point empty.
    f.m_cServices.m_bLocal = false;
    dynamic_cast<XTransformation *>(f.m_pGeometry->Transformation())->SetPosition(Vector(30.0f, 0.0f, 0.0f));
    f.m_cServices.m_cPoint = Vector(-60.0f, 0.0f, 0.0f);
    f.PickAt(Vector(50.0f, 0.0f, 0.0f));
    ASSERT_EQ(f.m_cHits.HitCount(), 1u);
    EXPECT_EQ(f.m_cHits.Hit(0)->m_iPass, 0);
    EXPECT_EQ(f.m_pView->CursorPoint(true).Mesh(), nullptr);

    f.PickAt(Vector(40.0f, 0.0f, 0.0f));
    f.m_pView->SetCamera(f.Camera());
    EXPECT_EQ(f.m_pView->CursorPoint(false).Mesh(), nullptr);
    EXPECT_EQ(f.m_pView->CursorPoint(true).Mesh(), nullptr);
}

// The topological mirror appends each hit's counterpart from the mesh's mirror map; the
// mirrored point ends on it (seen from the back), or empty for a face without one.
TEST(SceneViewPick, TopologicalMirrorAppendsTheCounterpart)
{
    KALVEX_REQUIRE_VIEW();
    MirrorPickFixture f;
    // Faces f = [0, 50] × [0, 50], g = [−50, 0] × [0, 50] (each other's mirror) and
    // h = [50, 100] × [0, 50] (none), facing the camera.
    test::PlainMesh cMesh;
    cMesh.m_aPositions = {Vector(0, 0, 0),  Vector(50, 0, 0),  Vector(50, 50, 0), Vector(0, 50, 0),
                          Vector(-50, 0, 0), Vector(-50, 50, 0), Vector(100, 0, 0), Vector(100, 50, 0)};
    cMesh.m_aFaces = {{0, 1, 2, 3}, {4, 0, 3, 5}, {1, 6, 7, 2}};
    f.m_pGeometry = f.m_cScene.AddGeometry(cMesh);
    XSubdivisionLevel *pLevel = f.m_pGeometry->GetActiveLevel();
    pLevel->m_aSymmetry.SetItemCount(3);
    pLevel->m_aSymmetry[0] = 1 * 4 + 0;
    pLevel->m_aSymmetry[1] = 0x80000000u | (0 * 4 + 0);
    pLevel->m_aSymmetry[2] = 0xFFFFFFFFu;
    f.Paint();
    f.m_cServices.m_iPlanes = -1;

    f.PickAt(Vector(25.0f, 25.0f, 0.0f));
    ASSERT_EQ(f.m_cHits.HitCount(), 2u);
    EXPECT_EQ(f.m_cHits.Hit(0)->m_iPass, 0);
    EXPECT_EQ(f.m_cHits.Hit(0)->m_iFace, 0u);
    const PickHit &cCounterpart = *f.m_cHits.Hit(1);
    EXPECT_EQ(cCounterpart.m_iPass, -1);
    EXPECT_EQ(cCounterpart.m_iFace, 1u);
    EXPECT_EQ(f.m_pView->MirrorCamera(), nullptr);
    const SurfacePoint &cPoint = f.m_pView->CursorPoint(true);
    EXPECT_EQ(cPoint.Mesh(), pLevel);
    EXPECT_EQ(cPoint.FaceIndex(), 1u);
    EXPECT_TRUE(cPoint.m_bBackFace);
    EXPECT_FLOAT_EQ(cPoint.m_fSegmentFraction, cCounterpart.m_fDistance);
    EXPECT_NEAR(cPoint.LocalPosition().x, -25.0f, 1.0f);
    EXPECT_NEAR(cPoint.LocalPosition().y, 25.0f, 1.0f);

    f.PickAt(Vector(75.0f, 25.0f, 0.0f));
    ASSERT_EQ(f.m_cHits.HitCount(), 1u);
    EXPECT_EQ(f.m_cHits.Hit(0)->m_iFace, 2u);
    EXPECT_EQ(f.m_pView->CursorPoint(true).Mesh(), nullptr);
}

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
    f.m_pView->Pick(&cHits, x, y);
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
    f.m_pView->Pick(&cHits, x, y);
    EXPECT_EQ(cHits.HitCount(), 0u);
    EXPECT_EQ(f.m_pView->CursorPoint(false).Mesh(), nullptr);
    detail::SetScreenSpacePickerClass(pPrevious);
}

} // namespace
} // namespace kalvex
