// Subdividing a million-quad level to four million quads (an open 1000 × 1000 grid and a
// closed quad sphere) with 1 and 8 threads: time, peak memory and the bytes per vertex and
// per face of the new level, side by side in the same iteration with OpenSubdiv's uniform
// refinement plus primvar interpolation of the same mesh (one thread), and the ratios; the CC
// position update alone on the 4 M-face level beside OpenSubdiv's interpolation alone; and
// random derived adjacency queries on level 4 of a 10 k-quad base; and a new level in a scene
// (what the Subdivide command does to a geometry: the level with its texture coordinates,
// normals and layer data) on the same grid carrying one texture coordinate per vertex, beside
// the bare subdivision of the grid and OpenSubdiv's one-thread refinement, in the same
// iteration, with the targets (at most 2 times the bare subdivision on 8 threads, at most
// 0.35 of OpenSubdiv) printed beside the ratios. Times are the best of the
// iterations, since other work on the machine only ever adds to them; peak memory is the
// growth of the resident size over the operation (Linux: the peak is reset before each). The
// run with more threads also prints its subdivide time against the one-thread run before it.
#include "BenchSupport.h"
#include "Vertex.h"
#include "foundation/MemoryAccount.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "subdivision/SubdivisionSettings.h"
#include "subdivision/XSubdivisionLevel.h"

#include <benchmark/benchmark.h>

#ifdef KALVEX_HAVE_OPENSUBDIV
#include "OpenSubdivRefinement.h"
#endif

#include <omp.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

using kalvex::Vector;
using kalvex::bench::PeakGrowth;

namespace {

struct QuadMesh
{
    std::vector<Vector> m_aPositions;
    std::vector<unsigned> m_aCorners; // 4 per quad
};

QuadMesh Grid(unsigned n)
{
    QuadMesh m;
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
            m.m_aPositions.push_back(Vector(float(x), float(y), 0.01f * float((x * 7 + y * 13) % 17)));
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x)
        {
            const unsigned v = y * (n + 1) + x;
            m.m_aCorners.insert(m.m_aCorners.end(), {v, v + 1, v + n + 2, v + n + 1});
        }
    return m;
}

/// A cube of 6 × n × n quads with its vertices pushed onto the unit sphere (closed, eight
/// vertices of valence 3).
QuadMesh Sphere(unsigned n)
{
    QuadMesh m;
    std::map<std::tuple<int, int, int>, unsigned> aIndex;
    auto Vertex = [&](int x, int y, int z) {
        const auto cKey = std::make_tuple(x, y, z);
        const auto it = aIndex.find(cKey);
        if (it != aIndex.end())
            return it->second;
        Vector p(float(2 * x) / n - 1, float(2 * y) / n - 1, float(2 * z) / n - 1);
        p = p / p.Length();
        m.m_aPositions.push_back(p);
        return aIndex[cKey] = unsigned(m.m_aPositions.size() - 1);
    };
    const int N = int(n);
    // Each face of the cube as (origin, u axis, v axis), u × v pointing outward.
    const int aFaces[6][9] = {{0, 0, 0, 0, 1, 0, 1, 0, 0}, {0, 0, N, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 1, 0, 0, 0, 0, 1},
                              {0, N, 0, 0, 0, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 1, 0, 1, 0}, {N, 0, 0, 0, 1, 0, 0, 0, 1}};
    for (const auto &f : aFaces)
        for (int j = 0; j < N; ++j)
            for (int i = 0; i < N; ++i)
            {
                auto P = [&](int a, int b) { return Vertex(f[0] + a * f[3] + b * f[6], f[1] + a * f[4] + b * f[7], f[2] + a * f[5] + b * f[8]); };
                m.m_aCorners.insert(m.m_aCorners.end(), {P(i, j), P(i + 1, j), P(i + 1, j + 1), P(i, j + 1)});
            }
    return m;
}

/// The quiet settings of these benchmarks: no level messages, and the log kept out of the
/// output, the meshes' own lines (" Destructing mesh") included. Made before the levels, so
/// that it outlives them.
struct QuietLevels
{
    QuietLevels() { kalvex::detail::SubdivisionSettings::SetLevelMessages(false); }
    kalvex::bench::QuietLog m_cLog;
};

std::unique_ptr<XSubdivisionLevel> MakeLevel(const QuadMesh &m)
{
    const unsigned F = unsigned(m.m_aCorners.size() / 4);
    auto pLevel = std::make_unique<XSubdivisionLevel>(F, unsigned(m.m_aPositions.size()), 0u, 0u, true);
    for (unsigned v = 0; v < m.m_aPositions.size(); ++v)
        pLevel->SetVertexPosition(v, m.m_aPositions[v]);
    for (unsigned f = 0; f < F; ++f)
        for (unsigned k = 0; k < 4; ++k)
            pLevel->SetQuadIndex(f, k, m.m_aCorners[4 * f + k]);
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

/// Sets the OpenMP thread count for its lifetime.
class Threads
{
public:
    explicit Threads(int iCount) : m_iBefore(omp_get_max_threads()) { omp_set_num_threads(iCount); }
    ~Threads() { omp_set_num_threads(m_iBefore); }
    Threads(const Threads &) = delete;
    Threads &operator=(const Threads &) = delete;

private:
    int m_iBefore;
};

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

#ifdef KALVEX_HAVE_OPENSUBDIV
using kalvex::bench::OsdFigures;
using kalvex::bench::OsdPoint;

/// The quad mesh as OpenSubdiv takes it.
kalvex::bench::OsdMesh OsdQuadMesh(const QuadMesh &m)
{
    kalvex::bench::OsdMesh cMesh;
    cMesh.m_aSizes.assign(m.m_aCorners.size() / 4, 4);
    cMesh.m_aCorners.assign(m.m_aCorners.begin(), m.m_aCorners.end());
    for (const Vector &p : m.m_aPositions)
        cMesh.m_aPoints.push_back({p.x, p.y, p.z});
    return cMesh;
}
#endif

/// One iteration: our level creation and position update with the state's thread count, then
/// OpenSubdiv on the same mesh; the best times of all iterations and their ratios.
void Subdivide(benchmark::State &state, const QuadMesh &m)
{
    const QuietLevels cQuiet;
    std::unique_ptr<XSubdivisionLevel> pBase = MakeLevel(m);
    const int iThreads = int(state.range(0));
    double fSeconds = 1e9, fUpdate = 1e9, fPeak = 0, fBytesPerVertex = 0, fBytesPerFace = 0;
    unsigned iFaces = 0, iVertices = 0;
#ifdef KALVEX_HAVE_OPENSUBDIV
    OsdFigures cBest{1e9, 1e9, 0};
    const kalvex::bench::OsdMesh cOsdMesh = OsdQuadMesh(m);
#endif
    for (auto _ : state)
    {
        {
            Threads cThreads(iThreads);
            PeakGrowth cPeak;
            const uint64_t iBefore = kalvex::detail::RegisteredMemoryTotal();
            cPeak.Start();
            const auto t0 = std::chrono::steady_clock::now();
            pBase->Subdivide(false, true, false);
            fSeconds = std::min(fSeconds, Seconds(t0));
            fPeak = std::max(fPeak, cPeak.Growth());
            XSubdivisionLevel *pNext = pBase->NextLevel(false);
            const uint64_t iBytes = kalvex::detail::RegisteredMemoryTotal() - iBefore;
            iFaces = pNext->FaceCount();
            iVertices = pNext->VertexCount();
            const double fVertexBytes = double(iVertices) * sizeof(kalvex::Vertex) + double(pNext->m_aCCPositions.Capacity()) * sizeof(Vector);
            fBytesPerVertex = fVertexBytes / iVertices;
            fBytesPerFace = (double(iBytes) - fVertexBytes) / iFaces;

            const auto t1 = std::chrono::steady_clock::now();
            pNext->UpdateCC(false);
            fUpdate = std::min(fUpdate, Seconds(t1));
            DeleteAbove(pBase.get());
            pBase->RemapFaces(false, false);
        }
#ifdef KALVEX_HAVE_OPENSUBDIV
        const OsdFigures cOsd = kalvex::bench::OsdRefineAndInterpolate(cOsdMesh);
        cBest.m_fTotal = std::min(cBest.m_fTotal, cOsd.m_fTotal);
        cBest.m_fInterpolate = std::min(cBest.m_fInterpolate, cOsd.m_fInterpolate);
        cBest.m_fPeak = std::max(cBest.m_fPeak, cOsd.m_fPeak);
#endif
    }
    state.counters["threads"] = iThreads;
    state.counters["subdivide ms"] = fSeconds * 1000.0;
    // The one-thread run of the same mesh comes first in the same program run, under the
    // same load: the ratio a thread speed-up is judged by.
    static std::map<const QuadMesh *, double> s_aOneThread;
    if (iThreads == 1)
        s_aOneThread[&m] = fSeconds;
    else if (const auto it = s_aOneThread.find(&m); it != s_aOneThread.end())
        state.counters["subdivide/1 thread"] = fSeconds / it->second;
    state.counters["UpdateCC ms"] = fUpdate * 1000.0;
    state.counters["peak MB"] = fPeak;
#ifdef KALVEX_HAVE_OPENSUBDIV
    state.counters["OSD refine+interp ms"] = cBest.m_fTotal * 1000.0;
    state.counters["OSD interp ms"] = cBest.m_fInterpolate * 1000.0;
    state.counters["OSD peak MB"] = cBest.m_fPeak;
    state.counters["subdivide/OSD"] = fSeconds / cBest.m_fTotal;
    state.counters["UpdateCC/OSD interp"] = fUpdate / cBest.m_fInterpolate;
    state.counters["peak/OSD peak"] = fPeak / cBest.m_fPeak;
    state.counters["target peak/OSD peak"] = 0.4;
#endif
    state.counters["new faces"] = iFaces;
    state.counters["new vertices"] = iVertices;
    state.counters["B per vertex"] = fBytesPerVertex;
    state.counters["B per face (registered)"] = fBytesPerFace;
}

const QuadMesh &GridMesh()
{
    static const QuadMesh s_cMesh = Grid(1000);
    return s_cMesh;
}
const QuadMesh &SphereMesh()
{
    static const QuadMesh s_cMesh = Sphere(409); // 6 × 409² = 1 003 686 quads
    return s_cMesh;
}

void BM_SubdivideGrid(benchmark::State &state) { Subdivide(state, GridMesh()); }
void BM_SubdivideSphere(benchmark::State &state) { Subdivide(state, SphereMesh()); }
BENCHMARK(BM_SubdivideGrid)->Arg(1)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SubdivideSphere)->Arg(1)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The CC position update alone on the 4 M-face level, beside OpenSubdiv's interpolation
/// alone into the same target, alternating in each iteration; best times and their ratio.
void BM_UpdateCCGrid(benchmark::State &state)
{
    const QuietLevels cQuiet;
    std::unique_ptr<XSubdivisionLevel> pBase = MakeLevel(GridMesh());
    pBase->Subdivide(false, true, false);
    XSubdivisionLevel *pNext = pBase->NextLevel(false);
    const int iThreads = int(state.range(0));
    double fUpdate = 1e9;
#ifdef KALVEX_HAVE_OPENSUBDIV
    using namespace OpenSubdiv;
    const QuadMesh &m = GridMesh();
    const kalvex::bench::OsdMesh cOsdMesh = OsdQuadMesh(m);
    std::unique_ptr<Far::TopologyRefiner> pRefiner = kalvex::bench::OsdRefineOnce(cOsdMesh);
    std::vector<OsdPoint> aTarget(size_t(pRefiner->GetLevel(1).GetNumVertices()));
    const Far::PrimvarRefiner cPrimvar(*pRefiner);
    double fInterpolate = 1e9;
#endif
    for (auto _ : state)
    {
        {
            Threads cThreads(iThreads);
            const auto t0 = std::chrono::steady_clock::now();
            pNext->UpdateCC(false);
            fUpdate = std::min(fUpdate, Seconds(t0));
        }
#ifdef KALVEX_HAVE_OPENSUBDIV
        const auto t1 = std::chrono::steady_clock::now();
        const OsdPoint *pSource = cOsdMesh.m_aPoints.data();
        OsdPoint *pTarget = aTarget.data();
        cPrimvar.Interpolate(1, pSource, pTarget);
        benchmark::DoNotOptimize(aTarget.data());
        fInterpolate = std::min(fInterpolate, Seconds(t1));
#endif
    }
    state.counters["threads"] = iThreads;
    state.counters["vertices"] = pNext->VertexCount();
    state.counters["UpdateCC ms"] = fUpdate * 1000.0;
#ifdef KALVEX_HAVE_OPENSUBDIV
    state.counters["OSD interp ms"] = fInterpolate * 1000.0;
    state.counters["UpdateCC/OSD interp"] = fUpdate / fInterpolate;
    state.counters["target UpdateCC/OSD interp"] = iThreads == 1 ? 0.7 : 0.15;
#endif
    DeleteAbove(pBase.get());
}
BENCHMARK(BM_UpdateCCGrid)->Arg(1)->Arg(8)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The grid as the lowest level of a geometry in the current scene, with one texture
/// coordinate per vertex from its place in the grid.
kalvex::XGeometry *AddTexturedGrid(kalvex::XScene &cScene, const QuadMesh &m)
{
    std::unique_ptr<XSubdivisionLevel> pLevel = MakeLevel(m);
    pLevel->SetTCCount(pLevel->VertexCount());
    pLevel->AddFaceComponent(kalvex::Topology::compTCI);
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        pLevel->VertexTC(v) = kalvex::TC(m.m_aPositions[v].x / 1000.0f, m.m_aPositions[v].y / 1000.0f);
    for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
            pLevel->SetQuadTCI(f, k, pLevel->QuadIndex(f, k));
    auto *pGeometry = new kalvex::XGeometry();
    pGeometry->AddLevel(pLevel.release(), false);
    cScene.AddGeometry(pGeometry, nullptr);
    pGeometry->ChangeActiveLevel(pGeometry->GetLowestLevel());
    return pGeometry;
}

void BM_LevelInSceneGrid(benchmark::State &state)
{
    kalvex::detail::SubdivisionSettings::SetLevelMessages(false);
    const kalvex::bench::QuietLog cQuiet;
    const QuadMesh &m = GridMesh();
    auto pScene = std::make_unique<kalvex::XScene>();
    kalvex::detail::MakeSceneCurrent(pScene.get());
    kalvex::XGeometry *pGeometry = AddTexturedGrid(*pScene, m);
    std::unique_ptr<XSubdivisionLevel> pBare = MakeLevel(m);
    const int iThreads = int(state.range(0));
    double fScene = 1e9, fBare = 1e9;
#ifdef KALVEX_HAVE_OPENSUBDIV
    double fOsd = 1e9;
    const kalvex::bench::OsdMesh cOsdMesh = OsdQuadMesh(m);
#endif
    for (auto _ : state)
    {
        {
            Threads cThreads(iThreads);
            const auto t0 = std::chrono::steady_clock::now();
            if (!pGeometry->SubdivideActiveLevel())
            {
                state.SkipWithError("the level could not be made");
                break;
            }
            fScene = std::min(fScene, Seconds(t0));
            pGeometry->ChangeActiveLevel(pGeometry->GetLowestLevel());
            pGeometry->RemoveHighestLevel();

            const auto t1 = std::chrono::steady_clock::now();
            pBare->Subdivide(false, true, false);
            fBare = std::min(fBare, Seconds(t1));
            DeleteAbove(pBare.get());
            pBare->RemapFaces(false, false);
        }
#ifdef KALVEX_HAVE_OPENSUBDIV
        fOsd = std::min(fOsd, kalvex::bench::OsdRefineAndInterpolate(cOsdMesh).m_fTotal);
#endif
    }
    state.counters["threads"] = iThreads;
    state.counters["scene level ms"] = fScene * 1000.0;
    state.counters["bare ms"] = fBare * 1000.0;
    state.counters["scene/bare"] = fScene / fBare;
    state.counters["target scene/bare (8 threads)"] = 2.0;
#ifdef KALVEX_HAVE_OPENSUBDIV
    state.counters["OSD ms"] = fOsd * 1000.0;
    state.counters["scene/OSD"] = fScene / fOsd;
    state.counters["target scene/OSD"] = 0.35;
#endif
    pScene.reset();
    kalvex::detail::MakeSceneCurrent(nullptr);
}
BENCHMARK(BM_LevelInSceneGrid)->Arg(1)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DerivedQuadAdjacencyLevel4(benchmark::State &state)
{
    const QuietLevels cQuiet;
    std::unique_ptr<XSubdivisionLevel> pBase = MakeLevel(Grid(100));
    XSubdivisionLevel *pLevel = pBase.get();
    for (int i = 0; i < 4; ++i)
    {
        pLevel->Subdivide(false, true, false);
        pLevel = pLevel->NextLevel(false);
    }
    std::mt19937 cRandom(7);
    std::uniform_int_distribution<unsigned> cFace(0, pLevel->FaceCount() - 1);
    std::vector<unsigned> aQueries(1 << 20);
    for (unsigned &q : aQueries)
        q = cFace(cRandom) * 4 + (cRandom() & 3);
    const kalvex::Mesh *pMesh = pLevel;
    uint64_t iSum = 0;
    for (auto _ : state)
        for (unsigned q : aQueries)
            iSum += pMesh->QuadAdjacency(q / 4, q % 4);
    benchmark::DoNotOptimize(iSum);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(aQueries.size()));
    state.counters["faces"] = pLevel->FaceCount();
    DeleteAbove(pBase.get());
}
BENCHMARK(BM_DerivedQuadAdjacencyLevel4)->Unit(benchmark::kMillisecond);

} // namespace
