// Texture coordinates of a new level: the transfer plus the smoothing of a 1 M-face quad grid
// with one UV island per 8 × 8 faces to level 1, in the default mode and in the smooth-borders
// mode (time, and the peak of the registered bytes above what the level keeps), beside
// OpenSubdiv's face-varying refinement of the same layout (time only: its values follow the
// standard face-varying rules, ours the system's own); and `RecreateUVs` of level 3 over a
// 16 k-face base, which rebuilds levels 1 to 3.
#include "foundation/MemoryAccount.h"
#include "subdivision/SubdivisionSettings.h"
#include "subdivision/XSubdivisionLevel.h"

#include <benchmark/benchmark.h>

#ifdef KALVEX_HAVE_OPENSUBDIV
#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>
#endif

#include <QtCore/QtGlobal>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using kalvex::TC;
using kalvex::Topology;
using kalvex::Vector;
using kalvex::detail::SubdivisionSettings;

namespace {

/// An n × n quad grid whose faces form islands of 8 × 8, each with its own 9 × 9
/// coordinates.
struct IslandGrid
{
    unsigned n;
    std::vector<Vector> m_aPositions;
    std::vector<unsigned> m_aCorners; // 4 per quad
    std::vector<unsigned> m_aTCIs;    // 4 per quad
    std::vector<TC> m_aTCs;
};

IslandGrid MakeIslandGrid(unsigned n)
{
    IslandGrid g;
    g.n = n;
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
            g.m_aPositions.push_back(Vector(float(x), float(y), 0.0f));
    const unsigned iIslands = n / 8;
    for (unsigned i = 0; i < iIslands * iIslands; ++i)
        for (unsigned b = 0; b <= 8; ++b)
            for (unsigned a = 0; a <= 8; ++a)
                g.m_aTCs.push_back(TC(float(i % iIslands) / float(iIslands) + float(a) / float(8 * iIslands) * 0.9f,
                                      float(i / iIslands) / float(iIslands) + float(b) / float(8 * iIslands) * 0.9f));
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x)
        {
            const unsigned v = y * (n + 1) + x;
            g.m_aCorners.insert(g.m_aCorners.end(), {v, v + 1, v + n + 2, v + n + 1});
            const unsigned iIsland = (y / 8) * iIslands + x / 8, a = x % 8, b = y % 8;
            const unsigned t = iIsland * 81 + b * 9 + a;
            g.m_aTCIs.insert(g.m_aTCIs.end(), {t, t + 1, t + 10, t + 9});
        }
    return g;
}

std::unique_ptr<XSubdivisionLevel> MakeLevel(const IslandGrid &g)
{
    const unsigned F = unsigned(g.m_aCorners.size() / 4);
    auto pLevel = std::make_unique<XSubdivisionLevel>(F, unsigned(g.m_aPositions.size()), 0u, 0u, true);
    for (unsigned v = 0; v < g.m_aPositions.size(); ++v)
        pLevel->SetVertexPosition(v, g.m_aPositions[v]);
    pLevel->SetTCCount(unsigned(g.m_aTCs.size()));
    for (unsigned t = 0; t < g.m_aTCs.size(); ++t)
        pLevel->VertexTC(t) = g.m_aTCs[t];
    for (unsigned f = 0; f < F; ++f)
        for (unsigned k = 0; k < 4; ++k)
        {
            pLevel->SetQuadIndex(f, k, g.m_aCorners[4 * f + k]);
            pLevel->SetQuadTCI(f, k, g.m_aTCIs[4 * f + k]);
        }
    pLevel->BuildAdjacency(true);
    return pLevel;
}

void DeleteAbove(XSubdivisionLevel *pBase)
{
    std::vector<XSubdivisionLevel *> aLevels;
    for (XSubdivisionLevel *p = pBase->NextLevel(false); p; p = p->NextLevel(false))
        aLevels.push_back(p);
    for (auto it = aLevels.rbegin(); it != aLevels.rend(); ++it)
    {
        (*it)->LevelBelow()->m_pNextLevel.SetValue(nullptr, 0);
        delete *it;
    }
}

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

/// The highest registered total while the call runs, sampled by a second thread.
template <class F>
uint64_t PeakRegistered(F fCall)
{
    std::atomic<bool> bDone{false};
    std::atomic<uint64_t> iPeak{kalvex::detail::RegisteredMemoryTotal()};
    std::thread cSampler([&] {
        while (!bDone.load())
        {
            const uint64_t iNow = kalvex::detail::RegisteredMemoryTotal();
            if (iNow > iPeak.load())
                iPeak.store(iNow);
        }
    });
    fCall();
    bDone.store(true);
    cSampler.join();
    return iPeak.load();
}

const IslandGrid &MillionFaces()
{
    static const IslandGrid s_cGrid = MakeIslandGrid(1024); // 1 048 576 quads, 16 384 islands
    return s_cGrid;
}

/// Rebuilds level 1's coordinates from scratch with smoothing on: transfer plus smoothing.
void TransferAndSmooth(benchmark::State &state, bool bSmoothBorders)
{
    SubdivisionSettings::SetLevelMessages(false);
    if (bSmoothBorders)
        qputenv("KALVEX2009_SUBDIVIDE_SMOOTH_UV", "1");
    else
        qunsetenv("KALVEX2009_SUBDIVIDE_SMOOTH_UV");
    std::unique_ptr<XSubdivisionLevel> pBase = MakeLevel(MillionFaces());
    pBase->Subdivide(false, true, false);
    XSubdivisionLevel *pNext = pBase->NextLevel(false);
    SubdivisionSettings::SetSmoothUVs(true);
    double fSeconds = 0;
    for (auto _ : state)
    {
        pNext->RemoveFaceComponent(Topology::compTCI);
        pBase->m_aCalculatedTCs.Clear();
        const auto t0 = std::chrono::steady_clock::now();
        pNext->RecreateUVs(true);
        fSeconds = Seconds(t0);
    }
    // One more run for the peak of the temporary arrays: what was registered above the
    // level's own coordinates, indices and control values once the run is over.
    pNext->RemoveFaceComponent(Topology::compTCI);
    pBase->m_aCalculatedTCs.Clear();
    pNext->RecreateUVs(true);
    pNext->RemoveFaceComponent(Topology::compTCI);
    pBase->m_aCalculatedTCs.Clear();
    pNext->m_aCalculatedTCs.Clear();
    pNext->SetTCCount(0);
    const uint64_t iBefore = kalvex::detail::RegisteredMemoryTotal();
    const uint64_t iPeak = PeakRegistered([&] { pNext->RecreateUVs(true); });
    const uint64_t iAfter = kalvex::detail::RegisteredMemoryTotal();
    SubdivisionSettings::SetSmoothUVs(false);
    qunsetenv("KALVEX2009_SUBDIVIDE_SMOOTH_UV");
    state.counters["transfer+smoothing ms"] = fSeconds * 1000.0;
    state.counters["coordinates"] = pNext->TCCount();
    state.counters["kept MB"] = double(iAfter - iBefore) / 1048576.0;
    state.counters["temporary peak MB"] = double(iPeak - iAfter) / 1048576.0;
    DeleteAbove(pBase.get());
}

void BM_UVTransferSmoothDefault(benchmark::State &state) { TransferAndSmooth(state, false); }
void BM_UVTransferSmoothBorders(benchmark::State &state) { TransferAndSmooth(state, true); }
BENCHMARK(BM_UVTransferSmoothDefault)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UVTransferSmoothBorders)->Iterations(3)->Unit(benchmark::kMillisecond);

#ifdef KALVEX_HAVE_OPENSUBDIV
struct OsdUV
{
    float u, v;
    void Clear() { u = v = 0; }
    void AddWithWeight(const OsdUV &p, float w)
    {
        u += p.u * w;
        v += p.v * w;
    }
};

/// OpenSubdiv: the refiner with one face-varying channel refined to level 1, then the
/// face-varying interpolation; and the interpolation alone.
void BM_OpenSubdivFaceVarying(benchmark::State &state)
{
    using namespace OpenSubdiv;
    const IslandGrid &g = MillionFaces();
    const int F = int(g.m_aCorners.size() / 4);
    std::vector<int> aSizes(size_t(F), 4);
    std::vector<int> aCorners(g.m_aCorners.begin(), g.m_aCorners.end()), aTCIs(g.m_aTCIs.begin(), g.m_aTCIs.end());
    double fTotal = 0, fInterpolate = 0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        Far::TopologyDescriptor cDescriptor;
        cDescriptor.numVertices = int(g.m_aPositions.size());
        cDescriptor.numFaces = F;
        cDescriptor.numVertsPerFace = aSizes.data();
        cDescriptor.vertIndicesPerFace = aCorners.data();
        Far::TopologyDescriptor::FVarChannel cChannel;
        cChannel.numValues = int(g.m_aTCs.size());
        cChannel.valueIndices = aTCIs.data();
        cDescriptor.numFVarChannels = 1;
        cDescriptor.fvarChannels = &cChannel;
        Sdc::Options cOptions;
        cOptions.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_AND_CORNER);
        cOptions.SetFVarLinearInterpolation(Sdc::Options::FVAR_LINEAR_CORNERS_ONLY);
        using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
        std::unique_ptr<Far::TopologyRefiner> pRefiner(
            Factory::Create(cDescriptor, Factory::Options(Sdc::SCHEME_CATMARK, cOptions)));
        pRefiner->RefineUniform(Far::TopologyRefiner::UniformOptions(1));
        std::vector<OsdUV> aSource(g.m_aTCs.size()), aTarget(size_t(pRefiner->GetLevel(1).GetNumFVarValues(0)));
        for (size_t i = 0; i < aSource.size(); ++i)
            aSource[i] = {g.m_aTCs[i].u, g.m_aTCs[i].v};
        const auto t1 = std::chrono::steady_clock::now();
        OsdUV *pSource = aSource.data(), *pTarget = aTarget.data();
        Far::PrimvarRefiner(*pRefiner).InterpolateFaceVarying(1, pSource, pTarget, 0);
        fInterpolate = Seconds(t1);
        fTotal = Seconds(t0);
        benchmark::DoNotOptimize(aTarget.data());
        state.counters["coordinates"] = double(aTarget.size());
    }
    state.counters["refine+interpolate ms"] = fTotal * 1000.0;
    state.counters["interpolate only ms"] = fInterpolate * 1000.0;
}
BENCHMARK(BM_OpenSubdivFaceVarying)->Iterations(3)->Unit(benchmark::kMillisecond);
#endif

/// `RecreateUVs` of level 3 over a 16 k-face base: levels 1 to 3 are rebuilt, lowest first.
void BM_RecreateUVsLevel3(benchmark::State &state)
{
    SubdivisionSettings::SetLevelMessages(false);
    std::unique_ptr<XSubdivisionLevel> pBase = MakeLevel(MakeIslandGrid(128)); // 16 384 quads
    XSubdivisionLevel *pLevel = pBase.get();
    for (int i = 0; i < 3; ++i)
    {
        pLevel->Subdivide(false, true, false);
        pLevel = pLevel->NextLevel(false);
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        for (XSubdivisionLevel *p = pBase->NextLevel(false); p; p = p->NextLevel(false))
            p->RemoveFaceComponent(Topology::compTCI);
        state.ResumeTiming();
        pLevel->RecreateUVs(false);
    }
    state.counters["level 3 faces"] = pLevel->FaceCount();
    state.counters["level 3 coordinates"] = pLevel->TCCount();
    DeleteAbove(pBase.get());
}
BENCHMARK(BM_RecreateUVsLevel3)->Unit(benchmark::kMillisecond);

} // namespace
