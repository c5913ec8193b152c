// The paint brush's dabs without their drawing: on a plane of 256 × 256 unit quads UV-mapped
// onto one tile, 500 dabs along the plane's diagonal at radius 3 % and 20 % of the plane's
// side, each one enumeration from the face under the dab with the brush's face test and an
// operator that only counts the faces it is handed. Beside it, in the same run, a plain loop
// that computes the same corner weights (one transform and one length per corner) over the
// same faces the enumeration tested. Printed: µs per dab and ns per face tested for both,
// faces tested per dab, and the ratio of the two.
#include "Pigmentstroke/Pigmentstroke.h"

#include "BenchSupport.h"
#include "Preferences.h"
#include "Transformation.h"
#include "scene/SceneTestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace kalvex;
using Clock = std::chrono::steady_clock;

constexpr unsigned s_iCells = 256, s_iDabs = 500;

/// Counts the faces handed to it and, when asked, lists the faces the enumeration tests.
class CountingBrush : public Pigmentstroke
{
public:
    void Operator(Mesh *, unsigned) override { ++m_iOperated; }
    bool Tester(Mesh *pMesh, unsigned iFace) override
    {
        if (m_pTested)
            m_pTested->push_back(iFace);
        return Pigmentstroke::Tester(pMesh, iFace);
    }
    uint64_t m_iOperated = 0;
    std::vector<unsigned> *m_pTested = nullptr;
};

struct PaintPlane
{
    PaintPlane()
    {
        m_pLevel = m_cScene.AddGeometry(test::Grid(s_iCells, s_iCells))->GetLowestLevel();
        test::MapTCsFromPositions(*m_pLevel, 1.0f / float(s_iCells));
        m_pBrush = std::make_unique<CountingBrush>();
        m_pBrush->m_pMesh = m_pLevel;
        m_pBrush->m_pCurrentLevel = m_pLevel;
    }
    ~PaintPlane() { m_pBrush->m_pMesh = nullptr; }

    /// Dab i of the stroke along the diagonal, from 10 % to 90 % of the side.
    static Vector Centre(unsigned i)
    {
        const float t = 0.1f + 0.8f * float(i) / float(s_iDabs - 1);
        return Vector(t * s_iCells, t * s_iCells, 0.0f);
    }
    static unsigned FaceUnder(const Vector &c) { return unsigned(c.y) * s_iCells + unsigned(c.x); }

    void Dab(unsigned i, float fRadius)
    {
        const Vector c = Centre(i);
        m_pBrush->m_vWorldCenter = c;
        m_pBrush->m_iStartFace = FaceUnder(c);
        m_pBrush->SetDabRadius(fRadius);
        m_pLevel->EnumerateFaces(m_pBrush->m_iStartFace, m_pBrush.get(), false);
    }

    bench::QuietLog m_cLog;
    test::SceneFixture m_cScene;
    Preferences m_cPreferences;
    XSubdivisionLevel *m_pLevel = nullptr;
    std::unique_ptr<CountingBrush> m_pBrush;
};

/// The corner weights of the listed faces, as the face test computes them.
float PlainWeights(const XSubdivisionLevel &cLevel, const Matrix &cM, const Vector &c, float fInverse,
                   const std::vector<unsigned> &aFaces)
{
    float fSum = 0.0f;
    for (unsigned f : aFaces)
    {
        float fBest = -1.0f;
        for (unsigned k = 0; k < 4; ++k)
        {
            const Vector p = cM.Transform(cLevel.VertexPosition(cLevel.QuadIndex(f, k)), 1.0f);
            const float w = 1.0f - (c - p).Length() * fInverse;
            fBest = w > fBest ? w : fBest;
        }
        fSum += fBest;
    }
    return fSum;
}

void PaintDabs(benchmark::State &cState)
{
    // Made for each run and gone with it: a plane kept to the process's exit would destroy
    // its scene after the services the scene needs.
    PaintPlane cPlane;
    const float fRadius = float(cState.range(0)) * 0.01f * s_iCells;

    // The faces each dab tests, for the plain loop.
    std::vector<std::vector<unsigned>> aTested(s_iDabs);
    for (unsigned i = 0; i < s_iDabs; ++i)
    {
        cPlane.m_pBrush->m_pTested = &aTested[i];
        cPlane.Dab(i, fRadius);
    }
    cPlane.m_pBrush->m_pTested = nullptr;
    uint64_t iTested = 0;
    for (const auto &a : aTested)
        iTested += a.size();

    double fEnumerate = 0.0, fPlain = 0.0;
    float fSink = 0.0f;
    const Matrix cM = cPlane.m_pBrush->m_cLocalToWorld;
    for (auto _ : cState)
    {
        auto t0 = Clock::now();
        for (unsigned i = 0; i < s_iDabs; ++i)
            cPlane.Dab(i, fRadius);
        auto t1 = Clock::now();
        for (unsigned i = 0; i < s_iDabs; ++i)
            fSink += PlainWeights(*cPlane.m_pLevel, cM, PaintPlane::Centre(i), 1.0f / fRadius, aTested[i]);
        auto t2 = Clock::now();
        fEnumerate += std::chrono::duration<double>(t1 - t0).count();
        fPlain += std::chrono::duration<double>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(fSink);
    const double fRuns = double(cState.iterations());
    const double fDabUs = fEnumerate / fRuns / s_iDabs * 1e6, fPlainUs = fPlain / fRuns / s_iDabs * 1e6;
    cState.counters["faces_per_dab"] = double(iTested) / s_iDabs;
    cState.counters["us_per_dab"] = fDabUs;
    cState.counters["ns_per_face"] = fEnumerate / fRuns / double(iTested) * 1e9;
    cState.counters["plain_us_per_dab"] = fPlainUs;
    cState.counters["plain_ns_per_face"] = fPlain / fRuns / double(iTested) * 1e9;
    cState.counters["ratio"] = fDabUs / fPlainUs;
}

BENCHMARK(PaintDabs)->Arg(3)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
