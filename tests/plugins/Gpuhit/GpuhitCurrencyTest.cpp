#include "GpuhitFixture.h"

#include "Latticer.h"
#include "foundation/XTransformation.h"
#include "plugins/Gpuhit/CountingRenderer.h"
#include "support/MemoryLimit.h"

#include <functional>

using namespace kalvex;

namespace {

using kalvex::test::CountingRenderer;

unsigned LatticerChildren(const Mesh &cMesh)
{
    unsigned n = 0;
    while (cMesh.ChildByClass(Latticer::StaticClass(), n))
        ++n;
    return n;
}

} // namespace

// The image is rendered once per state of what it shows: a repeated pick reuses it, and each
// change of the camera, a mesh, a placement, a lock, a renderer, the levels or the size
// renders it once more.
TEST(Gpuhit, RendersOncePerChangeOfWhatTheImageShows)
{
    KALVEX_REQUIRE_VIEW();
    test::PickFixture f;
    detail::SetMeshRendererClass(CountingRenderer::StaticClass());
    XGeometry *pFirst = f.Add(test::PlacedSquare(2, 60.0f, Vector(-40.0f, 0.0f, 0.0f)));
    XGeometry *pSecond = f.Add(test::PlacedSquare(2, 60.0f, Vector(40.0f, 0.0f, 0.0f)));
    XSubdivisionLevel *pLevel = pFirst->GetLowestLevel();
    const auto PickOnly = [&] {
        SurfacePoint cPoint;
        f.m_pView->makeCurrent();
        f.m_pPicker->Pick(f.Camera(), 100.0f, 75.0f, cPoint);
        f.m_pView->doneCurrent();
    };
    const auto PickInView = [&] {
        SurfacePoint cPoint;
        f.Pick(100.0f, 75.0f, cPoint);
    };
    auto *pTransformation = dynamic_cast<XTransformation *>(pFirst->Transformation());
    ASSERT_NE(pTransformation, nullptr);

    const struct
    {
        const char *pChange;
        std::function<void()> fChange;
        std::function<void()> fPick;
        int iPasses;
    } aSteps[] = {
        {"first pick", [] {}, PickInView, 1},
        {"nothing", [] {}, PickInView, 0},
        {"camera moved", [&] { f.Camera()->MoveRight(2.0f); }, PickInView, 1},
        {"mesh changed", [&] { pLevel->ContentChanged(); }, PickInView, 1},
        {"geometry moved", [&] { pTransformation->m_cTranslate.SetValue(Vector(1.0f, 0.0f, 0.0f), 0); }, PickInView, 1},
        {"geometry locked", [&] { pSecond->SetLocked(true); }, PickInView, 1},
        {"geometry unlocked", [&] { pSecond->SetLocked(false); }, PickInView, 1},
        {"renderer changed", [&] { pLevel->Renderer(1.0f)->ContentChanged(); }, PickInView, 1},
        {"level added", [&] { EXPECT_TRUE(pSecond->GetHighestLevel()->MapNextLevel(true)); }, PickInView, 1},
        {"same size", [&] { f.m_pPicker->SetFramebufferSize(test::s_iViewWidth, test::s_iViewHeight); }, PickOnly, 0},
        {"other size", [&] { f.m_pPicker->SetFramebufferSize(160, 120); }, PickOnly, 1},
        {"view size again", [] {}, PickInView, 1},
    };
    for (const auto &c : aSteps)
    {
        const int iBefore = CountingRenderer::s_iPasses;
        c.fChange();
        c.fPick();
        c.fPick();
        EXPECT_EQ(CountingRenderer::s_iPasses - iBefore, c.iPasses) << c.pChange;
    }
    EXPECT_EQ(f.m_pPicker->HandleCount(), 3u) << "two levels of the second geometry";
    for (XGeometry *pGeometry : {pFirst, pSecond})
        for (unsigned l = 0; l < pGeometry->LevelCount(); ++l)
            EXPECT_EQ(LatticerChildren(*test::SceneFixture::Level(*pGeometry, l)), 1u) << "one grid per mesh";
}

// A locked geometry keeps its handle with an empty range, and the pick sees what lies behind.
TEST(Gpuhit, LockedGeometryIsNotDrawn)
{
    KALVEX_REQUIRE_VIEW();
    test::PickFixture f;
    XGeometry *pBack = f.Add(test::PlacedSquare(1, 100.0f, Vector(0.0f, 0.0f, 0.0f)));
    XGeometry *pFront = f.Add(test::PlacedSquare(1, 40.0f, Vector(0.0f, 0.0f, 30.0f)));
    SurfacePoint cPoint;
    ASSERT_TRUE(f.PickAt(Vector(0.0f, 0.0f, 30.0f), cPoint));
    EXPECT_EQ(cPoint.Mesh(), pFront->GetLowestLevel());

    pFront->SetLocked(true);
    ASSERT_TRUE(f.PickAt(Vector(0.0f, 0.0f, 30.0f), cPoint));
    EXPECT_EQ(cPoint.Mesh(), pBack->GetLowestLevel());
    ASSERT_EQ(f.m_pPicker->HandleCount(), 2u);
    EXPECT_FALSE(f.m_pPicker->Handle(1).m_bUnlocked);
    EXPECT_EQ(f.m_pPicker->Handle(1).m_iFirstID, f.m_pPicker->Handle(1).m_iEndID);
}

// A handle store that cannot grow ends the pass: the pick misses, and the next pick with the
// memory there renders again and hits.
TEST(Gpuhit, HandleStoreThatCannotGrowMakesThePickMiss)
{
    KALVEX_REQUIRE_VIEW();
    test::PickFixture f;
    f.Add(test::PlacedSquare(2, 60.0f, Vector(-40.0f, 0.0f, 0.0f)));
    SurfacePoint cPoint;
    ASSERT_TRUE(f.PickAt(Vector(-40.0f, 0.0f, 0.0f), cPoint));
    f.Add(test::PlacedSquare(2, 60.0f, Vector(40.0f, 0.0f, 0.0f))); // a second handle is needed
    {
        test::MemoryLimitAbove cNoMore(0);
        EXPECT_FALSE(f.PickAt(Vector(-40.0f, 0.0f, 0.0f), cPoint));
        EXPECT_EQ(f.m_pPicker->MapWordCount(), 0u) << "no image is kept from a pass that did not finish";
    }
    EXPECT_TRUE(f.PickAt(Vector(40.0f, 0.0f, 0.0f), cPoint));
    EXPECT_EQ(f.m_pPicker->HandleCount(), 2u);
}
