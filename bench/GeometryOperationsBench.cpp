// Geometry operations on large meshes: the position match of the texture-coordinate import
// (hashed, and the plain search at a tenth of the size beside it), the texture-coordinate
// match of geometry to layer, and the subdivide check of a base mesh.
#include "BenchSupport.h"
#include "foundation/XTransformation.h"
#include "mesh/CornerPositionMatch.h"
#include "mesh/Layer3D.h"
#include "mesh/SubdivisionProblemCheck.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QBuffer>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace kalvex;

using kalvex::bench::QuietLog;

namespace {

/// An n × m grid of quads with one texture coordinate per vertex; with iRotate, every face
/// lists its corners starting iRotate places later.
XSubdivisionLevel *Grid(unsigned n, unsigned m, unsigned iRotate, float fZ)
{
    const unsigned iVertices = (n + 1) * (m + 1);
    auto *pLevel = new XSubdivisionLevel(n * m, iVertices, 0u, 0u, true);
    for (unsigned y = 0; y <= m; ++y)
        for (unsigned x = 0; x <= n; ++x)
            pLevel->SetVertexPosition(y * (n + 1) + x, Vector(float(x), float(y), fZ + 0.01f * float((x * 7 + y * 13) % 17)));
    pLevel->SetTCCount(iVertices);
    pLevel->AddFaceComponent(Topology::compTCI);
    for (unsigned v = 0; v < iVertices; ++v)
        pLevel->VertexTC(v) = TC(float(v % (n + 1)) / float(n), float(v / (n + 1)) / float(m));
    for (unsigned y = 0; y < m; ++y)
        for (unsigned x = 0; x < n; ++x)
        {
            const unsigned f = y * n + x, v = y * (n + 1) + x;
            const unsigned aCorners[4] = {v, v + 1, v + n + 2, v + n + 1};
            for (unsigned k = 0; k < 4; ++k)
            {
                pLevel->SetQuadIndex(f, k, aCorners[(k + iRotate) % 4]);
                pLevel->SetQuadTCI(f, k, aCorners[(k + iRotate) % 4]);
            }
        }
    pLevel->BuildAdjacency(true);
    pLevel->m_iRecordedFaceCount = pLevel->FaceCount();
    pLevel->m_iRecordedVertexCount = iVertices;
    return pLevel;
}

/// A geometry under a transformation of its own, deleted with it.
struct GeometryUnderTransformation
{
    explicit GeometryUnderTransformation(XSubdivisionLevel *pLevel)
    {
        m_pTransformation->AddChild(m_pGeometry);
        m_pGeometry->AddLevel(pLevel, false);
    }
    ~GeometryUnderTransformation() { delete m_pTransformation; }

    XTransformation *m_pTransformation = new XTransformation;
    XGeometry *m_pGeometry = new XGeometry;
};

// Texture-coordinate import by corner positions, 100 k faces, source corners rotated by one.
void BM_ImportUVsByPosition(benchmark::State &cState)
{
    QuietLog cQuiet;
    const unsigned n = unsigned(cState.range(0));
    GeometryUnderTransformation cTarget(Grid(n, n, 0, 0.0f));
    GeometryUnderTransformation cSource(Grid(n, n, 1, 0.0f));
    for (auto _ : cState)
        cTarget.m_pGeometry->ImportUVs(cSource.m_pGeometry, Geometry::matchPosition, 0.001f);
    cState.counters["faces"] = double(n) * n;
}
BENCHMARK(BM_ImportUVsByPosition)->Arg(317)->Unit(benchmark::kMillisecond);

// The matcher alone, hashed and as the plain search of every pair of faces (10 k faces).
void BM_PositionMatchHashed(benchmark::State &cState)
{
    const unsigned n = unsigned(cState.range(0));
    std::unique_ptr<XSubdivisionLevel> pTarget(Grid(n, n, 0, 0.0f)), pSource(Grid(n, n, 1, 0.0f));
    for (auto _ : cState)
        benchmark::DoNotOptimize(detail::MatchFacesByPosition(*pSource, *pTarget, 0.001f));
    cState.counters["faces"] = double(n) * n;
}
BENCHMARK(BM_PositionMatchHashed)->Arg(100)->Arg(317)->Unit(benchmark::kMillisecond);

void BM_PositionMatchPlain(benchmark::State &cState)
{
    const unsigned n = unsigned(cState.range(0));
    std::unique_ptr<XSubdivisionLevel> pTarget(Grid(n, n, 0, 0.0f)), pSource(Grid(n, n, 1, 0.0f));
    const float t2 = 0.001f * 0.001f;
    for (auto _ : cState)
    {
        std::vector<detail::CornerMatch> aMatches(pSource->FaceCount());
        for (unsigned s = 0; s < pSource->FaceCount(); ++s)
            for (unsigned f = 0; f < pTarget->FaceCount() && aMatches[s].m_iTargetFace == detail::CornerMatch::s_iNone; ++f)
                for (unsigned r = 0; r < 4; ++r)
                {
                    bool bMatch = true;
                    for (unsigned k = 0; k < 4 && bMatch; ++k)
                    {
                        const Vector d = pSource->QuadVertexPosition(s, (k + r) % 4) - pTarget->QuadVertexPosition(f, k);
                        bMatch = d.x * d.x + d.y * d.y + d.z * d.z <= t2;
                    }
                    if (bMatch)
                    {
                        aMatches[s] = {f, r};
                        break;
                    }
                }
        benchmark::DoNotOptimize(aMatches.data());
    }
    cState.counters["faces"] = double(n) * n;
}
BENCHMARK(BM_PositionMatchPlain)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

// Geometry to layer by texture-coordinate position, 1 M texture coordinates (1000 × 1000
// vertices). Each run adds a layer; the target is made again for every run.
void BM_GeometryToLayerByUV(benchmark::State &cState)
{
    QuietLog cQuiet;
    const unsigned n = unsigned(cState.range(0));
    GeometryUnderTransformation cSource(Grid(n, n, 0, 1.0f));
    for (auto _ : cState)
    {
        cState.PauseTiming();
        auto pTarget = std::make_unique<GeometryUnderTransformation>(Grid(n, n, 0, 0.0f));
        cState.ResumeTiming();
        pTarget->m_pGeometry->GeometryToLayer(cSource.m_pGeometry, Geometry::matchUVPosition, false, 0.001f);
        cState.PauseTiming();
        pTarget.reset();
        cState.ResumeTiming();
    }
    cState.counters["tcs"] = double(n + 1) * (n + 1);
}
BENCHMARK(BM_GeometryToLayerByUV)->Arg(999)->Unit(benchmark::kMillisecond)->Iterations(3);

// The subdivide check of a 1 M-face base mesh.
void BM_SubdivisionCheck(benchmark::State &cState)
{
    QuietLog cQuiet;
    const unsigned n = unsigned(cState.range(0));
    std::unique_ptr<XSubdivisionLevel> pLevel(Grid(n, n, 0, 0.0f));
    Store<unsigned int> aVertices, aFaces, aCorners;
    for (auto _ : cState)
        benchmark::DoNotOptimize(detail::FindSubdivisionProblems(*pLevel, aVertices, aFaces, aCorners));
    cState.counters["faces"] = double(n) * n;
}
BENCHMARK(BM_SubdivisionCheck)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
