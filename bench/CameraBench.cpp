// The camera's point mappings over 1 M points (projecting to normalised view coordinates and
// to window pixels, unprojecting back) and collecting the redraw region of 100 k boxes, all in
// software without a GL round trip per call. Figures are per call (items per second).
#include "BenchSupport.h"
#include "foundation/XTransformation.h"
#include "render/SceneViewPresence.h"
#include "render/XCamera.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace kalvex;

namespace {

constexpr size_t s_iPoints = 1000000;
constexpr size_t s_iBoxes = 100000;

std::vector<Vector> RandomPoints(size_t iCount, float fRange)
{
    std::mt19937 cRandom(7);
    std::uniform_real_distribution<float> cCoordinate(-fRange, fRange);
    std::vector<Vector> aPoints(iCount);
    for (Vector &cPoint : aPoints)
        cPoint = Vector(cCoordinate(cRandom), cCoordinate(cRandom), cCoordinate(cRandom));
    return aPoints;
}

/// Reports the time per call beside the time per pass.
void PerCall(benchmark::State &cState, size_t iCalls)
{
    cState.SetItemsProcessed(int64_t(cState.iterations()) * int64_t(iCalls));
    cState.counters["per_call"] =
        benchmark::Counter(double(iCalls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// A camera at (0, 0, 500) looking at the origin through a 1280 × 720 view, its frame cached.
struct BenchCamera
{
    BenchCamera() : m_pTransformation(new XTransformation()), m_pCamera(new XCamera())
    {
        detail::s_cSceneViewPresence.m_pWidgetSize = [] { return QSize(1280, 720); };
        m_pTransformation->AddChild(m_pCamera, false);
        m_pCamera->SetPosition(Vector(0.0f, 0.0f, 500.0f));
        m_pCamera->SetTarget(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));
        m_pCamera->SetViewMatrix(m_pTransformation->InversePlacementMatrix());
        m_pCamera->SetViewport(0, 0, 1280, 720);
        m_pCamera->SetAspectRatio(1280.0f / 720.0f);
        m_pCamera->UpdateProjection(false);
    }
    ~BenchCamera()
    {
        delete m_pTransformation;
        detail::s_cSceneViewPresence = detail::SceneViewPresence();
    }

    bench::QuietLog m_cLog;
    XTransformation *m_pTransformation;
    XCamera *m_pCamera;
};

void Project(benchmark::State &cState)
{
    BenchCamera c;
    const std::vector<Vector> aPoints = RandomPoints(s_iPoints, 100.0f);
    for (auto _ : cState)
        for (const Vector &cPoint : aPoints)
            benchmark::DoNotOptimize(c.m_pCamera->Project(cPoint));
    PerCall(cState, s_iPoints);
}

void ProjectToWindow(benchmark::State &cState)
{
    BenchCamera c;
    const std::vector<Vector> aPoints = RandomPoints(s_iPoints, 100.0f);
    for (auto _ : cState)
        for (const Vector &cPoint : aPoints)
        {
            float fX = 0.0f;
            float fY = 0.0f;
            float fDepth = 0.0f;
            c.m_pCamera->ProjectToWindow(cPoint, fX, fY, &fDepth);
            benchmark::DoNotOptimize(fX + fY + fDepth);
        }
    PerCall(cState, s_iPoints);
}

void UnProject(benchmark::State &cState)
{
    BenchCamera c;
    std::vector<Vector> aPoints = RandomPoints(s_iPoints, 1.0f);
    for (Vector &cPoint : aPoints)
        cPoint.z = cPoint.z * 0.5f + 0.5f; // depths in the far half, where the scene is
    for (auto _ : cState)
        for (const Vector &cPoint : aPoints)
            benchmark::DoNotOptimize(c.m_pCamera->UnProject(cPoint));
    PerCall(cState, s_iPoints);
}

void AddRedrawBox(benchmark::State &cState)
{
    BenchCamera c;
    const std::vector<Vector> aCentres = RandomPoints(s_iBoxes, 100.0f);
    std::vector<AxisAlignedBoundingBox> aBoxes(s_iBoxes);
    for (size_t i = 0; i < s_iBoxes; ++i)
    {
        aBoxes[i].Extend(aCentres[i] - Vector(2.0f, 2.0f, 2.0f));
        aBoxes[i].Extend(aCentres[i] + Vector(2.0f, 2.0f, 2.0f));
    }
    for (auto _ : cState)
    {
        for (const AxisAlignedBoundingBox &cBox : aBoxes)
            c.m_pCamera->AddRedrawBox(cBox);
        c.m_pCamera->EndRedrawFrame();
    }
    PerCall(cState, s_iBoxes);
}

} // namespace

BENCHMARK(Project)->Unit(benchmark::kMillisecond);
BENCHMARK(ProjectToWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(UnProject)->Unit(benchmark::kMillisecond);
BENCHMARK(AddRedrawBox)->Unit(benchmark::kMillisecond);
