// Picking figures: frustum and segment tests of boxes (10 M tests per run, over 1 M random
// boxes), segment fills of 10 M triangles (1 M triangles, ten rays each), and picks of the
// ray-casting test picker through a camera on a 1 M-quad grid, once cold (chunk boxes built)
// and then with the boxes kept.
#include "BenchSupport.h"
#include "FrustumSelector.h"
#include "LineSelector.h"
#include "SurfacePoint.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "render/XCamera.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/RayCastPicker.h"
#include "support/TestMeshes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

using namespace kalvex;

using kalvex::bench::QuietLog;

namespace {

// 1,048,576 boxes; with the ten passes, 10,485,760 tests per iteration. The counters divide by the
// same product, so either constant may change without touching them.
constexpr unsigned s_iBoxes = 1u << 20;
constexpr unsigned s_iPasses = 10;

/// Boxes of sizes 0.01 to 1 scattered over a cube of side 100 about the origin.
const std::vector<AxisAlignedBoundingBox> &RandomBoxes()
{
    // Built on the first call and kept. The fixed seed gives the frustum and the line test the
    // same boxes, and TestBoxes fetches them before its timed loop.
    static const std::vector<AxisAlignedBoundingBox> s_aBoxes = [] {
        std::mt19937 cRandom(7);
        std::uniform_real_distribution<float> cPlace(-50.0f, 50.0f), cSize(0.01f, 1.0f);
        std::vector<AxisAlignedBoundingBox> aBoxes(s_iBoxes);
        for (AxisAlignedBoundingBox &cBox : aBoxes)
        {
            const Vector cLow(cPlace(cRandom), cPlace(cRandom), cPlace(cRandom));
            // The sizes are positive, so the low corner stays below the high one; a box can reach
            // up to 1 past the cube.
            cBox = AxisAlignedBoundingBox(cLow, cLow + Vector(cSize(cRandom), cSize(cRandom), cSize(cRandom)));
        }
        return aBoxes;
    }();
    return s_aBoxes;
}

/// The current scene, its active camera at (0, 0, 120) looking at the origin, a 640 × 480
/// view cached as a frame caches it.
struct CameraScene
{
    CameraScene()
    {
        detail::MakeSceneCurrent(m_pScene.get());
        auto *pPlacement = new XTransformation();
        m_pCamera = new XCamera();
        pPlacement->AddChild(m_pCamera, false);
        m_pScene->AddChild(pPlacement);
        m_pCamera->SetPosition(Vector(0, 0, 120));
        m_pCamera->SetAim(Vector());
        m_pCamera->SetTarget(Vector(), Vector(0, 1, 0));
        // Read after the position and aim are set, so that whatever these calls change in the
        // placement is in the view matrix.
        m_pCamera->SetViewMatrix(pPlacement->InversePlacementMatrix());
        m_pCamera->SetViewport(0, 0, 640, 480);
        m_pCamera->SetAspectRatio(640.0f / 480.0f);
        m_pCamera->UpdateProjection(false);
        m_pScene->SetActiveCamera(m_pCamera);
    }
    // The scene goes while it is still the current one; only then is the current scene cleared, so
    // no pointer to a deleted scene stays behind.
    ~CameraScene()
    {
        m_pScene.reset();
        detail::MakeSceneCurrent(nullptr);
    }

    // Declared first, so it is built before the scene and destroyed after it.
    QuietLog m_cQuiet;
    std::unique_ptr<XScene> m_pScene = std::make_unique<XScene>();
    XCamera *m_pCamera = nullptr;
};

// Works for any selector with a const IsTouchedBy for boxes. The touched count feeds a counter and
// keeps the tests from being optimized away.
template <class TSelector>
void TestBoxes(benchmark::State &cState, const TSelector &cSelector)
{
    const std::vector<AxisAlignedBoundingBox> &aBoxes = RandomBoxes();
    unsigned iTouched = 0;
    for (auto _ : cState)
    {
        for (unsigned p = 0; p < s_iPasses; ++p)
            for (const AxisAlignedBoundingBox &cBox : aBoxes)
                iTouched += cSelector.IsTouchedBy(cBox) == Selector::eTouched;
        benchmark::DoNotOptimize(iTouched);
    }
    // The inverted rate is seconds per test, which the library prints with a unit prefix: an
    // iteration of 100 ms over 10,485,760 tests shows as about 9.5n.
    cState.counters["ns/test"] = benchmark::Counter(double(s_iBoxes) * s_iPasses,
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The mean number of boxes touched in one pass, from 0 to 1,048,576, not a fraction.
    cState.counters["touched"] = double(iTouched) / double(cState.iterations() * s_iPasses);
}

void BM_FrustumTest(benchmark::State &cState)
{
    // Not handed to the selector: it is built for its constructor's effect, a current scene with
    // an active camera, and so comes before SetFrustum.
    CameraScene cScene;
    Octree::FrustumSelector cFrustum;
    // The middle quarter of the view.
    cFrustum.SetFrustum(0.25f, 0.25f, 0.75f, 0.75f, 0.0f);
    cFrustum.MoveInto(nullptr);
    TestBoxes(cState, cFrustum);
}
BENCHMARK(BM_FrustumTest)->Unit(benchmark::kMillisecond);

void BM_LineTest(benchmark::State &cState)
{
    QuietLog cQuiet;
    // Slants along all three axes and starts and ends outside the boxes' range in x, so it runs
    // through the whole cube.
    const Octree::LineSelector cLine(Vector(-60, -3, -40), Vector(60, 5, 45));
    TestBoxes(cState, cLine);
}
BENCHMARK(BM_LineTest)->Unit(benchmark::kMillisecond);

void BM_SegmentFill(benchmark::State &cState)
{
    QuietLog cQuiet;
    // 1 M triangles: two per cell of a 724 × 724 grid, jittered in z.
    constexpr unsigned n = 724;
    std::mt19937 cRandom(3);
    std::uniform_real_distribution<float> cJitter(-0.2f, 0.2f);
    auto pMesh = std::make_unique<XMesh>(2 * n * n, (n + 1) * (n + 1), 0u, 0u, false);
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
            pMesh->SetVertexPosition(y * (n + 1) + x, Vector(float(x), float(y), cJitter(cRandom)));
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x)
        {
            const unsigned v = y * (n + 1) + x, f = 2 * (y * n + x);
            // Both triangles share the diagonal from v to v + n + 2: the even face lies below and
            // right of it, the odd one above and left.
            const unsigned aCorners[6] = {v, v + 1, v + n + 2, v, v + n + 2, v + n + 1};
            for (unsigned k = 0; k < 3; ++k)
            {
                pMesh->SetTriangleIndex(f, k, aCorners[k]);
                pMesh->SetTriangleIndex(f + 1, k, aCorners[3 + k]);
            }
        }
    // Ten rays per triangle: down through points of its cell, so about half hit.
    const unsigned iFaces = pMesh->FaceCount();
    unsigned iHits = 0;
    for (auto _ : cState)
    {
        for (unsigned p = 0; p < s_iPasses; ++p)
        {
            const float fShift = 0.1f * float(p);
            for (unsigned f = 0; f < iFaces; ++f)
            {
                // Two faces per cell, so f / 2 undoes the numbering above: face 1451 gives cell
                // 725, column 1 of row 1.
                const unsigned c = f / 2;
                // The points run down the other diagonal of the cell: (0.05, 0.95) in pass 0,
                // (0.5, 0.5) in pass 5, (0.86, 0.14) in pass 9. Passes 0 to 4 fall in the odd
                // face, 6 to 9 in the even one, and pass 5 on their shared edge.
                const float x = float(c % n) + 0.05f + fShift * 0.9f, y = float(c / n) + 0.95f - fShift * 0.9f;
                SurfacePoint cPoint;
                iHits += cPoint.Fill(pMesh.get(), f, Vector(x, y, 5.0f), Vector(x, y, -5.0f), false, true);
            }
        }
        benchmark::DoNotOptimize(iHits);
    }
    cState.counters["ns/fill"] = benchmark::Counter(double(iFaces) * s_iPasses,
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Here a fraction of all fills, near one half by the choice of points.
    cState.counters["hit"] = double(iHits) / double(cState.iterations() * s_iPasses * iFaces);
}
BENCHMARK(BM_SegmentFill)->Unit(benchmark::kMillisecond);

/// The scene of the camera with one geometry of a 1000 × 1000 quad grid of side 100 about
/// the origin, facing the camera.
struct GridScene : CameraScene
{
    GridScene()
    {
        constexpr unsigned n = 1000;
        auto *pLevel = new XSubdivisionLevel(n * n, (n + 1) * (n + 1), 0u, 0u, true);
        test::SetGridVertices(*pLevel, n, 0.1f, false);
        test::SetGridCorners(*pLevel, n, false);
        // Moves the grid by half its side, 1000 cells of 0.1, to centre it on the origin the
        // camera looks at.
        for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
            pLevel->AddVertexPosition(v, Vector(-50.0f, -50.0f, 0.0f));
        auto *pGeometry = new XGeometry();
        pGeometry->AddLevel(pLevel, false);
        m_pScene->AddGeometry(pGeometry, nullptr);
    }
};

// A new picker in each iteration keeps every pick cold; the scene is built once, outside the
// timing. The pixel is the centre of the 640 × 480 view.
void BM_TestPickerFirstPick(benchmark::State &cState)
{
    GridScene cScene;
    for (auto _ : cState)
    {
        test::RayCastPicker cPicker;
        SurfacePoint cPoint;
        benchmark::DoNotOptimize(cPicker.Pick(cScene.m_pCamera, 320.0f, 240.0f, cPoint));
    }
}
BENCHMARK(BM_TestPickerFirstPick)->Unit(benchmark::kMillisecond);

void BM_TestPickerPick(benchmark::State &cState)
{
    GridScene cScene;
    test::RayCastPicker cPicker;
    SurfacePoint cPoint;
    // Untimed pick that builds the chunk boxes, so the loop measures only picks that reuse them.
    cPicker.Pick(cScene.m_pCamera, 320.0f, 240.0f, cPoint);
    std::mt19937 cRandom(11);
    std::uniform_real_distribution<float> cX(0.0f, 640.0f), cY(0.0f, 480.0f);
    unsigned iHits = 0, iPicks = 0;
    for (auto _ : cState)
    {
        // The time includes drawing the two random coordinates. The fixed seed repeats the same
        // series of pixels in each run.
        iHits += cPicker.Pick(cScene.m_pCamera, cX(cRandom), cY(cRandom), cPoint);
        ++iPicks;
    }
    cState.counters["hit"] = double(iHits) / double(iPicks);
}
BENCHMARK(BM_TestPickerPick)->Unit(benchmark::kMillisecond);

} // namespace
