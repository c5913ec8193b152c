// The curve work that runs on user input: refilling a falloff profile's table after each
// change of a point, the chord table of a scene curve before a stroke along it, and the
// projection of the cursor onto the active curve on every mouse move while snapping.
#include "NURBSCurve.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace kalvex;

namespace {

std::unique_ptr<NURBSCurve> Profile()
{
    auto pCurve = std::make_unique<NURBSCurve>(3, false);
    for (const Vector &cPoint : {Vector(0, 1, 0), Vector(0.33f, 1, 0), Vector(0.66f, 0, 0), Vector(1, 0, 0)})
        pCurve->AddCP(cPoint, -1);
    pCurve->m_bPrecalculate = true;
    return pCurve;
}

// 100 points along a wave about 4000 pixels long.
std::unique_ptr<NURBSCurve> SceneCurve()
{
    auto pCurve = std::make_unique<NURBSCurve>(2, false);
    for (int i = 0; i < 100; ++i)
        pCurve->AddCP(Vector(30.0f * float(i), 300.0f + 80.0f * std::sin(float(i) * 0.7f), 0), -1);
    return pCurve;
}

void BM_PrecalculateProfile(benchmark::State &cState)
{
    auto pCurve = Profile();
    for (auto _ : cState)
    {
        pCurve->PrecalculateValues();
        benchmark::DoNotOptimize(pCurve->m_aPrecalc.Items());
    }
    cState.SetItemsProcessed(cState.iterations() * NURBSCurve::s_iTableSize);
}
BENCHMARK(BM_PrecalculateProfile)->Unit(benchmark::kMicrosecond);

void BM_ChordLengthsOfASceneCurve(benchmark::State &cState)
{
    auto pCurve = SceneCurve();
    for (auto _ : cState)
    {
        pCurve->m_aChordLengths.SetItemCount(0);
        pCurve->CalculateChordLengths();
        benchmark::DoNotOptimize(pCurve->m_fTotalLength);
    }
    cState.counters["length"] = pCurve->m_fTotalLength;
    cState.counters["chords"] = double(pCurve->m_aChordLengths.ItemCount());
}
BENCHMARK(BM_ChordLengthsOfASceneCurve)->Unit(benchmark::kMicrosecond);

// The cursor moves along the curve 3 pixels at a time, 20 pixels off it, and each projection
// starts from the previous result.
void BM_ProjectPointPerMouseMove(benchmark::State &cState)
{
    auto pCurve = SceneCurve();
    float fParam = 0.0f;
    float fX = 0.0f;
    for (auto _ : cState)
    {
        fX = fX > 2900.0f ? 0.0f : fX + 3.0f;
        const Vector cCursor(fX, 320.0f + 80.0f * std::sin(fX / 30.0f * 0.7f), 0);
        Vector cPosition;
        pCurve->ProjectPoint(cCursor, fParam, fParam, cPosition, 0.001f, 0.0f, 100);
        benchmark::DoNotOptimize(cPosition);
    }
}
BENCHMARK(BM_ProjectPointPerMouseMove)->Unit(benchmark::kMicrosecond);

} // namespace
