// Subdividing a million-quad level to four million quads (an open 1000 × 1000 grid and a
// closed quad sphere): time, peak memory and the bytes per vertex and per face of the new
// level, side by side with OpenSubdiv's uniform refinement plus primvar interpolation of the
// same mesh; the CC position update alone on the 4 M-face level beside OpenSubdiv's
// interpolation alone; and random derived adjacency queries on level 4 of a 10 k-quad base.
#include "Vertex.h"
#include "foundation/MemoryAccount.h"
#include "subdivision/SubdivisionSettings.h"
#include "subdivision/XSubdivisionLevel.h"

#include <benchmark/benchmark.h>

#ifdef KALVEX_HAVE_OPENSUBDIV
#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>
#endif

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

using kalvex::Vector;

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

double PeakRSSMegabytes()
{
    rusage cUsage{};
    getrusage(RUSAGE_SELF, &cUsage);
    return double(cUsage.ru_maxrss) / 1024.0;
}

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

#ifdef KALVEX_HAVE_OPENSUBDIV
struct OsdPoint
{
    float x, y, z;
    void Clear() { x = y = z = 0; }
    void AddWithWeight(const OsdPoint &p, float w)
    {
        x += p.x * w;
        y += p.y * w;
        z += p.z * w;
    }
};

/// The quad mesh's Catmull-Clark refiner (boundary "edge and corner"), refined to level 1.
std::unique_ptr<OpenSubdiv::Far::TopologyRefiner> RefineOnce(const QuadMesh &m)
{
    using namespace OpenSubdiv;
    const int F = int(m.m_aCorners.size() / 4);
    std::vector<int> aSizes(size_t(F), 4);
    std::vector<int> aCorners(m.m_aCorners.begin(), m.m_aCorners.end());
    Far::TopologyDescriptor cDescriptor;
    cDescriptor.numVertices = int(m.m_aPositions.size());
    cDescriptor.numFaces = F;
    cDescriptor.numVertsPerFace = aSizes.data();
    cDescriptor.vertIndicesPerFace = aCorners.data();
    Sdc::Options cOptions;
    cOptions.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_AND_CORNER);
    using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
    std::unique_ptr<Far::TopologyRefiner> pRefiner(Factory::Create(cDescriptor, Factory::Options(Sdc::SCHEME_CATMARK, cOptions)));
    pRefiner->RefineUniform(Far::TopologyRefiner::UniformOptions(1));
    return pRefiner;
}

/// The mesh's positions as OpenSubdiv source points.
std::vector<OsdPoint> SourcePoints(const QuadMesh &m)
{
    std::vector<OsdPoint> aSource(m.m_aPositions.size());
    for (size_t i = 0; i < aSource.size(); ++i)
        aSource[i] = {m.m_aPositions[i].x, m.m_aPositions[i].y, m.m_aPositions[i].z};
    return aSource;
}

/// OpenSubdiv: refinement to level 1 plus interpolation of the positions; and interpolation alone.
void OpenSubdivSideBySide(benchmark::State &state, const QuadMesh &m)
{
    using namespace OpenSubdiv;
    double fTotal = 0, fInterpolate = 0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        std::unique_ptr<Far::TopologyRefiner> pRefiner = RefineOnce(m);
        std::vector<OsdPoint> aSource = SourcePoints(m), aTarget(size_t(pRefiner->GetLevel(1).GetNumVertices()));
        const auto t1 = std::chrono::steady_clock::now();
        OsdPoint *pSource = aSource.data(), *pTarget = aTarget.data();
        Far::PrimvarRefiner(*pRefiner).Interpolate(1, pSource, pTarget);
        fInterpolate = Seconds(t1);
        fTotal = Seconds(t0);
        benchmark::DoNotOptimize(aTarget.data());
    }
    state.counters["refine+interpolate ms"] = fTotal * 1000.0;
    state.counters["interpolate only ms"] = fInterpolate * 1000.0;
    state.counters["peak RSS MB"] = PeakRSSMegabytes();
}
#endif

void Subdivide(benchmark::State &state, const QuadMesh &m)
{
    kalvex::detail::SubdivisionSettings::SetLevelMessages(false);
    std::unique_ptr<XSubdivisionLevel> pBase = MakeLevel(m);
    double fSeconds = 0, fUpdate = 0, fBytesPerVertex = 0, fBytesPerFace = 0;
    unsigned iFaces = 0, iVertices = 0;
    for (auto _ : state)
    {
        const uint64_t iBefore = kalvex::detail::RegisteredMemoryTotal();
        const auto t0 = std::chrono::steady_clock::now();
        pBase->Subdivide(false, true, false);
        fSeconds = Seconds(t0);
        XSubdivisionLevel *pNext = pBase->NextLevel(false);
        const uint64_t iBytes = kalvex::detail::RegisteredMemoryTotal() - iBefore;
        iFaces = pNext->FaceCount();
        iVertices = pNext->VertexCount();
        const double fVertexBytes = double(iVertices) * sizeof(kalvex::Vertex) + double(pNext->m_aCCPositions.Capacity()) * sizeof(Vector);
        fBytesPerVertex = fVertexBytes / iVertices;
        fBytesPerFace = (double(iBytes) - fVertexBytes) / iFaces;

        const auto t1 = std::chrono::steady_clock::now();
        pNext->UpdateCC(false);
        fUpdate = Seconds(t1);
        DeleteAbove(pBase.get());
        pBase->RemapFaces(false, false);
    }
    state.counters["subdivide ms"] = fSeconds * 1000.0;
    state.counters["UpdateCC ms"] = fUpdate * 1000.0;
    state.counters["new faces"] = iFaces;
    state.counters["new vertices"] = iVertices;
    state.counters["B per vertex"] = fBytesPerVertex;
    state.counters["B per face (registered)"] = fBytesPerFace;
    state.counters["peak RSS MB"] = PeakRSSMegabytes();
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
BENCHMARK(BM_SubdivideGrid)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubdivideSphere)->Iterations(1)->Unit(benchmark::kMillisecond);
#ifdef KALVEX_HAVE_OPENSUBDIV
void BM_OpenSubdivGrid(benchmark::State &state) { OpenSubdivSideBySide(state, GridMesh()); }
void BM_OpenSubdivSphere(benchmark::State &state) { OpenSubdivSideBySide(state, SphereMesh()); }
BENCHMARK(BM_OpenSubdivGrid)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSubdivSphere)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

/// The CC position update alone on the 4 M-face level, repeated.
void BM_UpdateCCGrid(benchmark::State &state)
{
    kalvex::detail::SubdivisionSettings::SetLevelMessages(false);
    std::unique_ptr<XSubdivisionLevel> pBase = MakeLevel(GridMesh());
    pBase->Subdivide(false, true, false);
    XSubdivisionLevel *pNext = pBase->NextLevel(false);
    for (auto _ : state)
        pNext->UpdateCC(false);
    state.counters["vertices"] = pNext->VertexCount();
    DeleteAbove(pBase.get());
}
BENCHMARK(BM_UpdateCCGrid)->Unit(benchmark::kMillisecond);

#ifdef KALVEX_HAVE_OPENSUBDIV
/// OpenSubdiv's interpolation alone, repeated into the same target.
void BM_OpenSubdivInterpolateGrid(benchmark::State &state)
{
    using namespace OpenSubdiv;
    const QuadMesh &m = GridMesh();
    std::unique_ptr<Far::TopologyRefiner> pRefiner = RefineOnce(m);
    std::vector<OsdPoint> aSource = SourcePoints(m), aTarget(size_t(pRefiner->GetLevel(1).GetNumVertices()));
    const Far::PrimvarRefiner cPrimvar(*pRefiner);
    for (auto _ : state)
    {
        OsdPoint *pSource = aSource.data(), *pTarget = aTarget.data();
        cPrimvar.Interpolate(1, pSource, pTarget);
        benchmark::DoNotOptimize(aTarget.data());
    }
    state.counters["vertices"] = double(aTarget.size());
}
BENCHMARK(BM_OpenSubdivInterpolateGrid)->Unit(benchmark::kMillisecond);
#endif

void BM_DerivedQuadAdjacencyLevel4(benchmark::State &state)
{
    kalvex::detail::SubdivisionSettings::SetLevelMessages(false);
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
