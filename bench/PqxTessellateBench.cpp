// NURBS and patch tessellation. An open bicubic 100 x 100 NURBS with non-uniform knots and
// weights in [0.5, 2] at steps 8 (777 x 777 vertices): the evaluation alone beside SISL's grid
// evaluation s1506 of the same parameters; the whole conversion to a mesh with the weight
// table; the same surface closed in U; ten blend-shape targets re-evaluated on the kept tables.
// Then 10,000 small 4 x 4 surfaces at steps 4, and a bicubic Bezier patch of 31 x 31 points at
// steps 16. One thread; medians of five runs; peak resident size and bytes per table relation.
#include "PqxSdkBench.h"

#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "geometryconversion/tessellation/KPqxNurbsTessellator.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxPatch.h"
#include "system/KPqxIndexWeightTable.h"

#include <malloc.h>
#include <sisl.h>
#include <sys/resource.h>

#include <random>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Median;
using pqxbench::Since;

namespace {

// A square surface of mN by mN control points. Points and weights are stored row by row with U
// running fastest, so point (i, j) is at j * mN + i. Each weight is held twice, in mWeights and as
// the fourth component of its point, and the two must agree.
struct BenchSurface
{
    int mN = 0, mStep = 0;
    std::vector<double> mUKnots, mVKnots, mWeights;
    std::vector<KPqxVector4> mPoints;
};

// Builds a cubic surface from a seed, so equal arguments in one build give equal surfaces.
BenchSurface TessellateBenchSurface(int n, int pStep, bool pClosedU, unsigned pSeed)
{
    std::mt19937 lRandom(pSeed);
    std::uniform_real_distribution<double> lGap(0.5, 1.5), lWeight(0.5, 2.0), lNoise(-0.3, 0.3);
    BenchSurface s;
    s.mN = n;
    s.mStep = pStep;
    for (std::vector<double> *lKnots : {&s.mUKnots, &s.mVKnots}) {
        // An open direction gets n + 4 knots with the first and last value four times each: for n
        // = 100, four zeros, 97 random gaps and three repeats make 104. A closed U direction gets
        // n + 7 knots with no repeats, 107 for n = 100, made of one zero and 106 gaps.
        const bool lClosed = pClosedU && lKnots == &s.mUKnots;
        const int lCount = lClosed ? n + 7 : n + 4;
        lKnots->assign(size_t(lClosed ? 1 : 4), 0.0);
        while (int(lKnots->size()) < lCount - (lClosed ? 0 : 3))
            lKnots->push_back(lKnots->back() + lGap(lRandom));
        while (int(lKnots->size()) < lCount)
            lKnots->push_back(lKnots->back());
    }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Control points lie one unit apart and move by at most 0.3 in X and Y, so neighbours
            // keep their order; Z stays within 1.2 of zero.
            s.mPoints.emplace_back(i + lNoise(lRandom), j + lNoise(lRandom), lNoise(lRandom) * 4, 1.0);
            s.mWeights.push_back(lWeight(lRandom));
            // X, Y and Z stay unweighted; the weight just replaces the 1.0 given above.
            s.mPoints.back()[3] = s.mWeights.back();
        }
    return s;
}

// pClosedU must be the value s was built with, since it decides both the U type set here and the
// number of U knots copied. The surface belongs to the manager; the benchmarks never destroy it on
// its own.
KPqxNurb *TessellateBenchNurb(KPqxSdkManager *pManager, const BenchSurface &s, bool pClosedU)
{
    KPqxNurb *lNurb = KPqxNurb::Create(pManager, "bench");
    lNurb->SetOrder(4, 4);
    lNurb->InitControlPoints(s.mN, pClosedU ? KPqxNurb::ePeriodic : KPqxNurb::eOpen, s.mN, KPqxNurb::eOpen);
    lNurb->SetStep(s.mStep, s.mStep);
    // The copies write straight through the surface's array pointers, so they have to follow
    // SetOrder and InitControlPoints, which fix the sizes.
    std::copy(s.mUKnots.begin(), s.mUKnots.end(), lNurb->GetUKnotVector());
    std::copy(s.mVKnots.begin(), s.mVKnots.end(), lNurb->GetVKnotVector());
    std::copy(s.mPoints.begin(), s.mPoints.end(), lNurb->GetControlPoints());
    return lNurb;
}

// Linux gives ru_maxrss in KiB, so the result is in MiB. It is the highest value since the process
// began and never falls, so benchmarks run earlier in the same process can raise it.
double TessellateBenchPeakRss()
{
    rusage lUsage{};
    getrusage(RUSAGE_SELF, &lUsage);
    return double(lUsage.ru_maxrss) / 1024.0;
}

/// The bytes in use on the heap, blocks mapped on their own included.
size_t TessellateBenchHeapBytes()
{
    // mallinfo2 has size_t fields, where the older mallinfo has int ones that overflow on large
    // heaps. Large blocks that malloc maps directly appear in hblkhd, not in uordblks.
    const struct mallinfo2 lInfo = mallinfo2();
    return lInfo.uordblks + lInfo.hblkhd;
}

/// The sample parameters of an open direction as the tessellator places them.
std::vector<double> TessellateBenchParameters(const std::vector<double> &t, int pStep)
{
    std::vector<double> lSamples;
    // The loop visits the spans from t[3] up to the fourth knot from the end. With 104 knots c
    // runs from 3 to 99, 97 spans, and 8 steps in each plus the end sample make 777 parameters.
    for (size_t c = 3; c + 4 < t.size(); ++c) {
        // Repeated knots make spans of no length, which get no samples.
        if (!(t[c + 1] - t[c] > 1e-8))
            continue;
        // The small addend makes the step a touch short, so adding it up doesn't run past the
        // span's end: a span of length 1 at 8 steps ends at about 0.99999999875.
        const double lDelta = (t[c + 1] - t[c]) / (pStep + 1e-8);
        double x = t[c];
        for (int q = 0; q < pStep; ++q, x += lDelta)
            lSamples.push_back(x);
        // A span's end is the next span's first sample, so just the last span adds its own end.
        if (c + 5 == t.size())
            lSamples.push_back(x);
    }
    return lSamples;
}

// Both sides evaluate the same surface at the same parameters. The tessellator works on pointers
// into the vectors of this function, so these must stay alive and must not be resized until it is
// destroyed.
void BM_TessellateNurbsEvaluation(benchmark::State &cState)
{
    const BenchSurface s = TessellateBenchSurface(100, 8, false, 1);
    KPqxNurbsTessellator *lTessellator = KPqxNurbsTessellator::CreateForOrders(4, 4);
    lTessellator->SetUStep(8);
    lTessellator->SetVStep(8);
    lTessellator->SetControlPoints(s.mPoints.data(), 100, 100);
    // s is const, so the tessellator is handed non-const pointers into copies. Slot 1 takes the U
    // knots, 2 the V knots, 0 the weights and 5 a work area of three doubles per control point.
    std::vector<double> lUKnots = s.mUKnots, lVKnots = s.mVKnots, lWeights = s.mWeights, lWork(3 * 100 * 100);
    lTessellator->SetArray(1, lUKnots.data());
    lTessellator->SetArray(2, lVKnots.data());
    lTessellator->SetArray(0, lWeights.data());
    lTessellator->SetArray(5, lWork.data());
    // Asked for after the steps and knots are set, as the output arrays are sized from the counts:
    // 777 * 777 = 603,729 entries each.
    const int a = lTessellator->GetUVertexCount(), b = lTessellator->GetVVertexCount();
    std::vector<KPqxVector4> lVertices(size_t(a) * size_t(b)), lNormals(lVertices.size());
    lTessellator->SetVertexOutput(lVertices.data());
    lTessellator->SetNormalOutput(lNormals.data());
    lTessellator->Tessellate(nullptr); // builds the tables

    std::vector<double> lCoefficients;
    // SISL wants a rational surface's coefficients already multiplied by the weight: a point (2,
    // 3, 1) of weight 0.5 becomes (1, 1.5, 0.5, 0.5).
    for (size_t i = 0; i < s.mPoints.size(); ++i)
        for (int c = 0; c < 4; ++c)
            lCoefficients.push_back(c < 3 ? s.mWeights[i] * s.mPoints[i][c] : s.mWeights[i]);
    // Kind 2 is a rational B-spline surface, 3 the dimension, and the last 1 makes SISL copy the
    // arrays, so freeSurf leaves the vectors alone.
    SISLSurf *lSisl = newSurf(100, 100, 4, 4, lUKnots.data(), lVKnots.data(), lCoefficients.data(), 2, 3, 1);
    std::vector<double> lU = TessellateBenchParameters(s.mUKnots, 8), lV = TessellateBenchParameters(s.mVKnots, 8);
    // Nine doubles per sample: the position and the first derivatives in U and V, three components
    // each.
    std::vector<double> lDerivatives(size_t(a) * size_t(b) * 9), lSislNormals(size_t(a) * size_t(b) * 3);

    std::vector<double> lOwn, lReference;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        // The tables were built before the loop, so the timed part is handing over the points and
        // evaluating them.
        lTessellator->SetControlPoints(s.mPoints.data(), 100, 100);
        lTessellator->Tessellate(nullptr);
        lOwn.push_back(Since(t0));
        benchmark::DoNotOptimize(lVertices.data());
        t0 = Clock::now();
        int lStatus = 0;
        s1506(lSisl, 1, int(lU.size()), lU.data(), int(lV.size()), lV.data(), lDerivatives.data(),
              lSislNormals.data(), &lStatus);
        lReference.push_back(Since(t0));
        benchmark::DoNotOptimize(lDerivatives.data());
    }
    freeSurf(lSisl);
    KPqxPatchTessellator::Destroy(lTessellator);
    cState.counters["vertices"] = double(a) * b;
    cState.counters["tessellator_ms"] = 1000.0 * Median(lOwn);
    cState.counters["sisl_s1506_ms"] = 1000.0 * Median(lReference);
    // The tessellator's time over SISL's, so below 1 means the tessellator is faster.
    cState.counters["tessellator/sisl"] = Median(lOwn) / Median(lReference);
    cState.counters["peak_rss_mb"] = TessellateBenchPeakRss();
}
BENCHMARK(BM_TessellateNurbsEvaluation)->Unit(benchmark::kMillisecond)->Iterations(5);

/// Times the conversion to a mesh, which is destroyed after each run; the manager goes with it.
template <typename Convert>
void TessellateBenchMeshes(benchmark::State &cState, KPqxSdkManager *pManager, Convert &&pConvert)
{
    std::vector<double> lTimes;
    int lVertices = 0;
    for (auto _ : cState) {
        const Clock::time_point t0 = Clock::now();
        // Each run makes its own converter, and building it is part of the time; destroying the
        // mesh is not.
        KPqxMesh *lMesh = pConvert(KPqxGeometryConverter(pManager));
        lTimes.push_back(Since(t0));
        // A failed conversion shows as -1 vertices in the counters if it happens in the last run.
        lVertices = lMesh ? lMesh->GetControlPointsCount() : -1;
        if (lMesh)
            lMesh->Destroy();
    }
    // This also ends the surface or patch that pConvert refers to, so a caller must not use it, or
    // the manager, afterwards.
    pManager->Destroy();
    cState.counters["vertices"] = lVertices;
    cState.counters["whole_ms"] = 1000.0 * Median(lTimes);
    cState.counters["peak_rss_mb"] = TessellateBenchPeakRss();
}

void TessellateBenchWhole(benchmark::State &cState, bool pClosedU)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxNurb *lNurb = TessellateBenchNurb(lManager, TessellateBenchSurface(100, 8, pClosedU, 2), pClosedU);
    TessellateBenchMeshes(cState, lManager,
                          [lNurb](KPqxGeometryConverter lConverter) { return lConverter.TessellateNurbToMesh(*lNurb); });
}

void BM_TessellateNurbToMeshOpen(benchmark::State &cState) { TessellateBenchWhole(cState, false); }
BENCHMARK(BM_TessellateNurbToMeshOpen)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_TessellateNurbToMeshClosedU(benchmark::State &cState) { TessellateBenchWhole(cState, true); }
BENCHMARK(BM_TessellateNurbToMeshClosedU)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each iteration starts with a new tessellator, so the first tessellation pays for the tables and
// the ten that follow reuse them.
void BM_TessellateBlendTargets(benchmark::State &cState)
{
    const BenchSurface s = TessellateBenchSurface(100, 8, false, 3);
    std::vector<double> lUKnots = s.mUKnots, lVKnots = s.mVKnots, lWeights = s.mWeights, lWork(3 * 100 * 100);
    std::vector<double> lFirst, lTargets;
    std::vector<std::vector<KPqxVector4>> lShapes(10, s.mPoints);
    // Shape k is raised by 0.01 * (k + 1), from 0.01 to 0.1. Only Z changes; knots and weights
    // stay the same, which is what lets the tables serve all ten.
    for (size_t k = 0; k < lShapes.size(); ++k)
        for (KPqxVector4 &p : lShapes[k])
            p[2] += 0.01 * double(k + 1);
    double lBytesPerRelation = 0.0, lGrowthPerRelation = 0.0;
    for (auto _ : cState) {
        KPqxNurbsTessellator *lTessellator = KPqxNurbsTessellator::CreateForOrders(4, 4);
        lTessellator->SetUStep(8);
        lTessellator->SetVStep(8);
        lTessellator->SetControlPoints(s.mPoints.data(), 100, 100);
        lTessellator->SetArray(1, lUKnots.data());
        lTessellator->SetArray(2, lVKnots.data());
        lTessellator->SetArray(0, lWeights.data());
        lTessellator->SetArray(5, lWork.data());
        const int lCount = lTessellator->GetUVertexCount() * lTessellator->GetVVertexCount();
        std::vector<KPqxVector4> lVertices(static_cast<size_t>(lCount)), lNormals(static_cast<size_t>(lCount));
        lTessellator->SetVertexOutput(lVertices.data());
        lTessellator->SetNormalOutput(lNormals.data());
        // Read after the output vectors exist, so they don't count as growth.
        const size_t lHeapBefore = TessellateBenchHeapBytes();
        Clock::time_point t0 = Clock::now();
        size_t lRelations = 0, lHeapWithTable = 0;
        {
            KPqxIndexWeightTable lTable(100 * 100, lCount);
            lTessellator->Tessellate(&lTable);
            lFirst.push_back(Since(t0));
            // Counted from the destination side alone, so each relation counts once; the division
            // by 2 further down spreads the bytes over its two sides. The clock has already been
            // read, so this walk isn't timed.
            for (int v = 0; v < lCount; ++v)
                lRelations += size_t(lTable.GetPairCount(KPqxIndexWeightTable::eDestination, v));
            // Must be read inside the block, while the table is alive; the reading after the block
            // is subtracted from it.
            lHeapWithTable = TessellateBenchHeapBytes();
        }
        // What the table held: the heap with it less the heap once it is gone, the tessellator's
        // own tables left out.
        lBytesPerRelation = double(lHeapWithTable - TessellateBenchHeapBytes()) / double(lRelations) / 2.0;
        // The heap's growth over the first tessellation, the tessellator's tables included.
        lGrowthPerRelation = double(lHeapWithTable - lHeapBefore) / double(lRelations) / 2.0;
        for (const std::vector<KPqxVector4> &lShape : lShapes) {
            t0 = Clock::now();
            lTessellator->SetControlPoints(lShape.data(), 100, 100);
            // No weight table is passed for the targets, so their time covers the evaluation
            // alone.
            lTessellator->Tessellate(nullptr);
            lTargets.push_back(Since(t0));
        }
        KPqxPatchTessellator::Destroy(lTessellator);
    }
    cState.counters["first_with_table_ms"] = 1000.0 * Median(lFirst);
    cState.counters["target_ms"] = 1000.0 * Median(lTargets);
    cState.counters["target/first"] = Median(lTargets) / Median(lFirst);
    // The two byte figures come from the last iteration, unlike the times, which are medians.
    cState.counters["bytes_per_relation_side"] = lBytesPerRelation;
    cState.counters["first_growth_per_relation_side"] = lGrowthPerRelation;
    cState.counters["peak_rss_mb"] = TessellateBenchPeakRss();
}
BENCHMARK(BM_TessellateBlendTargets)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TessellateSmallSurfaces(benchmark::State &cState)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    std::vector<KPqxNurb *> lNurbs;
    // The seeds run from 10 to 59, so 50 different surfaces repeat through the 10,000. With n = 4
    // each direction has a single knot span, which leaves little evaluation and makes the fixed
    // cost per surface show.
    for (unsigned k = 0; k < 10000; ++k)
        lNurbs.push_back(TessellateBenchNurb(lManager, TessellateBenchSurface(4, 4, false, 10 + k % 50), false));
    std::vector<double> lTimes;
    for (auto _ : cState) {
        // The meshes are collected and destroyed after the clock stops, so their destruction isn't
        // timed, though all 10,000 are alive at once.
        std::vector<KPqxMesh *> lMeshes;
        const Clock::time_point t0 = Clock::now();
        for (KPqxNurb *lNurb : lNurbs)
            lMeshes.push_back(KPqxGeometryConverter(lManager).TessellateNurbToMesh(*lNurb));
        lTimes.push_back(Since(t0));
        for (KPqxMesh *lMesh : lMeshes)
            if (lMesh)
                lMesh->Destroy();
    }
    lManager->Destroy();
    // Microseconds per surface: a median of 0.5 s for the whole set gives 50.
    cState.counters["per_surface_us"] = 1e6 * Median(lTimes) / 10000.0;
}
BENCHMARK(BM_TessellateSmallSurfaces)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TessellateBezierPatch(benchmark::State &cState)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxPatch *lPatch = KPqxPatch::Create(lManager, "bench");
    // Cubic Bezier segments share their end points, so 31 = 3 * 10 + 1 points make ten segments in
    // each direction.
    lPatch->InitControlPoints(31, KPqxPatch::eBezier, 31, KPqxPatch::eBezier);
    lPatch->SetStep(16, 16);
    for (int j = 0; j < 31; ++j)
        for (int i = 0; i < 31; ++i)
            lPatch->SetControlPointAt(KPqxVector4(i, j, std::sin(0.3 * i) * std::cos(0.2 * j), 1), j * 31 + i);
    TessellateBenchMeshes(cState, lManager, [lPatch](KPqxGeometryConverter lConverter) {
        return lConverter.TessellatePatchToMesh(*lPatch);
    });
}
BENCHMARK(BM_TessellateBezierPatch)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
