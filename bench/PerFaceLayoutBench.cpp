// The per-face layout's face sizes and grid search (dimension 7) on a 1,000,000-quad grid and
// a 198,000-triangle mesh of triangle pairs and three-triangle fans, each beside a plain pass
// that sums the squared edge lengths of the same mesh; one thread. The counters give the
// bytes per face that the generator's records and the latticer's grids take.
// The whole layout run without paint (grid search, packing, writing the coordinates) on the
// same meshes, its packing alone, and beside them a plain pass that writes one rectangle of
// texture coordinates per face; the peak working memory of the run per face.
// "Create UVs..." with 4 tiles on a 100,000-quad mesh in a scene, beside one layout run of the
// same mesh; the attempts of its tile size search.
#include "BenchSupport.h"
#include "Ptexcanvas/CreateUVsCommand.h"
#include "mesh/XGeometry.h"
#include "support/paint/ActiveGeometryInterface.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "Kernel.h"
#include "Preferences.h"
#include "Ptexcanvas/PtexcanvasPreferences.h"
#include "Ptexcanvas/UVGenerator.h"
#include "Ptexcanvas/UVLatticer.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestMeshes.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <memory>

using namespace kalvex;

using kalvex::bench::QuietLog;

namespace {

/// The sizes by face size ("Create UVs bias" 3), the other preferences at their defaults.
void UseFaceSizeBias()
{
    static Preferences *s_pPreferences = Kernel()->Preferences() ? Kernel()->Preferences() : new Preferences();
    ptexcanvas::RegisterPreferences();
    if (auto *pBias = dynamic_cast<AttributeInstance<int> *>(s_pPreferences->AttributeByID(QStringLiteral("Create UVs bias"))))
        pBias->SetValue(3, Attribute::tfSilent);
}

/// 1000 × 1000 quads of varying widths, so that the sizes differ along the rows.
XSubdivisionLevel *QuadGrid()
{
    constexpr unsigned n = 1000;
    auto *pLevel = new XSubdivisionLevel(n * n, (n + 1) * (n + 1), 0u, 0u, true);
    test::SetGridVertices(*pLevel, n, 1.0f, false);
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
    {
        Vector p = pLevel->VertexPosition(v);
        p.x = p.x + 0.002f * p.x * p.x;
        pLevel->SetVertexPosition(v, p);
    }
    test::SetGridQuads(*pLevel, n, false);
    return pLevel;
}

/// 300 × 300 cells: every fifth a pentagon (its left side split) stored as a fan of three
/// triangles, the others triangle pairs. No side links: the search links its own clone.
XSubdivisionLevel *PairsAndFans()
{
    constexpr unsigned n = 300;
    auto fFan = [](unsigned x, unsigned y) { return (x + y) % 5 == 0; };
    unsigned iFans = 0;
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x)
            iFans += fFan(x, y) ? 1 : 0;
    const unsigned iGridVertices = (n + 1) * (n + 1);
    auto *pLevel = new XSubdivisionLevel(2 * n * n + iFans, iGridVertices + iFans, 0u, 0u, false);
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
            pLevel->SetVertexPosition(y * (n + 1) + x, Vector(float(x) + 0.001f * float(x * x), float(y), 0.0f));
    unsigned f = 0, iExtra = iGridVertices;
    auto fTriangle = [&](unsigned a, unsigned b, unsigned c, bool bFake) {
        pLevel->SetTriangleIndex(f, 0, a);
        pLevel->SetTriangleIndex(f, 1, b);
        pLevel->SetTriangleIndex(f, 2, c);
        pLevel->SetFakeTriangle(f++, bFake);
    };
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x)
        {
            const unsigned c0 = y * (n + 1) + x, c1 = c0 + 1, c2 = c1 + n + 1, c3 = c0 + n + 1;
            fTriangle(c0, c1, c2, false);
            fTriangle(c0, c2, c3, true);
            if (!fFan(x, y))
                continue;
            pLevel->SetVertexPosition(iExtra, (pLevel->VertexPosition(c0) + pLevel->VertexPosition(c3)) * 0.5f);
            fTriangle(c0, c3, iExtra++, true);
        }
    return pLevel;
}

struct LaidOutMesh
{
    explicit LaidOutMesh(XSubdivisionLevel *pLevel) : m_pLevel(pLevel)
    {
        UseFaceSizeBias();
        m_pGenerator = dynamic_cast<UVGenerator *>(UVGenerator::CreateInstances(1));
        m_pLevel->AddChild(m_pGenerator);
    }
    std::unique_ptr<XSubdivisionLevel> m_pLevel;
    UVGenerator *m_pGenerator = nullptr;
};

LaidOutMesh &Mesh(int iKind)
{
    static LaidOutMesh s_cQuads(QuadGrid());
    static LaidOutMesh s_cTriangles(PairsAndFans());
    return iKind == 0 ? s_cQuads : s_cTriangles;
}

const char *KindName(int iKind)
{
    return iKind == 0 ? "1M quads" : "198k triangles";
}

void PlainEdgePass(benchmark::State &cState)
{
    QuietLog cQuiet;
    const XSubdivisionLevel &m = *Mesh(int(cState.range(0))).m_pLevel;
    const unsigned n = m.SideCount();
    for (auto _ : cState)
    {
        double dSum = 0.0;
        for (unsigned f = 0; f < m.FaceCount(); ++f)
            for (unsigned k = 0; k < n; ++k)
            {
                const unsigned a = n == 4 ? m.QuadIndex(f, k) : m.TriangleIndex(f, k);
                const unsigned b = n == 4 ? m.QuadIndex(f, (k + 1) % 4) : m.TriangleIndex(f, (k + 1) % 3);
                const Vector d = m.VertexPosition(b) - m.VertexPosition(a);
                dSum += d.x * d.x + d.y * d.y + d.z * d.z;
            }
        benchmark::DoNotOptimize(dSum);
    }
    cState.SetLabel(KindName(int(cState.range(0))));
}
BENCHMARK(PlainEdgePass)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void FaceSizes(benchmark::State &cState)
{
    QuietLog cQuiet;
    LaidOutMesh &c = Mesh(int(cState.range(0)));
    for (auto _ : cState)
        c.m_pGenerator->ComputeFaceSizes();
    cState.SetLabel(KindName(int(cState.range(0))));
    cState.counters["record bytes/face"] =
        double(c.m_pGenerator->FaceRecords().capacity() * sizeof(UVGenerator::FaceRecord)) / double(c.m_pLevel->FaceCount());
}
BENCHMARK(FaceSizes)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void GridSearch(benchmark::State &cState)
{
    QuietLog cQuiet;
    LaidOutMesh &c = Mesh(int(cState.range(0)));
    UVLatticer &l = *c.m_pGenerator->Latticer();
    l.SetMaxGridDimension(7);
    bench::PeakGrowth cPeak;
    double fPeakMB = 0.0;
    for (auto _ : cState)
    {
        cPeak.Start();
        l.SetMesh(c.m_pLevel.get());
        fPeakMB = cPeak.Growth();
    }
    cState.SetLabel(KindName(int(cState.range(0))));
    size_t iCells = 0;
    for (unsigned g = 0; g < l.GridCount(); ++g)
    {
        int w = 0, h = 0;
        l.GridDimensions(g, w, h);
        iCells += size_t(w * h);
    }
    const double fFaces = double(c.m_pLevel->FaceCount());
    cState.counters["grids"] = double(l.GridCount());
    cState.counters["kept bytes/face"] =
        (double(iCells) * 5.0 + double(l.GridCount()) * double(sizeof(UVLatticer::Grid) + sizeof(void *)) +
         double(l.QuadToFaceMap().capacity() * sizeof(int32_t))) / fFaces;
    cState.counters["peak bytes/face"] = fPeakMB < 0 ? -1.0 : fPeakMB * 1024.0 * 1024.0 / fFaces;
}
BENCHMARK(GridSearch)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(2);

void LayoutRun(benchmark::State &cState)
{
    QuietLog cQuiet;
    LaidOutMesh &c = Mesh(int(cState.range(0)));
    UVGenerator &g = *c.m_pGenerator;
    const unsigned iFaces = c.m_pLevel->FaceCount();
    bench::PeakGrowth cPeak;
    double fRunMs = 0.0, fPackMs = 0.0, fPlainMs = 0.0, fPeakMB = 0.0;
    int iRuns = 0;
    auto fMs = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    for (auto _ : cState)
    {
        cPeak.Start();
        const auto t0 = std::chrono::steady_clock::now();
        g.GenerateUVs(false, Vector(0.0f, 0.0f, 0.0f), -1);
        const auto t1 = std::chrono::steady_clock::now();
        fPeakMB = std::max(fPeakMB, cPeak.Growth());
        // The packing alone, on the grids the run left in the latticer.
        g.MakePackItems();
        const auto t2 = std::chrono::steady_clock::now();
        g.PackTree(Vector(0.0f, 0.0f, 0.0f));
        const auto t3 = std::chrono::steady_clock::now();
        g.ClearPacking();
        // One rectangle per face, four coordinates and four corner indices.
        std::vector<Vector> aTCs;
        std::vector<int32_t> aCorners(size_t(iFaces) * 4);
        aTCs.reserve(size_t(iFaces) * 4);
        const auto t4 = std::chrono::steady_clock::now();
        for (unsigned f = 0; f < iFaces; ++f)
        {
            const float x = float((f % 1024) * 74 + 5), y = float((f / 1024) * 74 + 5);
            const int32_t n = int32_t(aTCs.size());
            aTCs.push_back(Vector(x / 2048.0f, y / 2048.0f, 0.0f));
            aTCs.push_back(Vector((x + 64.0f) / 2048.0f, y / 2048.0f, 0.0f));
            aTCs.push_back(Vector((x + 64.0f) / 2048.0f, (y + 64.0f) / 2048.0f, 0.0f));
            aTCs.push_back(Vector(x / 2048.0f, (y + 64.0f) / 2048.0f, 0.0f));
            for (int k = 0; k < 4; ++k)
                aCorners[size_t(f) * 4 + size_t(k)] = n + k;
        }
        benchmark::DoNotOptimize(aTCs.data());
        const auto t5 = std::chrono::steady_clock::now();
        fRunMs += fMs(t1 - t0);
        fPackMs += fMs(t3 - t2);
        fPlainMs += fMs(t5 - t4);
        ++iRuns;
    }
    cState.SetLabel(KindName(int(cState.range(0))));
    cState.counters["run_ms"] = fRunMs / iRuns;
    cState.counters["packing_ms"] = fPackMs / iRuns;
    cState.counters["plain_ms"] = fPlainMs / iRuns;
    cState.counters["tiles"] = double(g.TileCount());
    cState.counters["peak bytes/face"] = fPeakMB < 0 ? -1.0 : fPeakMB * 1024.0 * 1024.0 / double(iFaces);
}
BENCHMARK(LayoutRun)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

void CreateUVs(benchmark::State &cState)
{
    QuietLog cQuiet;
    UseFaceSizeBias();
    constexpr unsigned n = 316; // 99,856 quads
    test::ActiveGeometryInterface cInterface;
    auto *pScene = new XScene();
    detail::MakeSceneCurrent(pScene);
    auto *pGeometry = new XGeometry();
    auto *pLevel = new XSubdivisionLevel(n * n, (n + 1) * (n + 1), 0u, 0u, true);
    test::SetGridVertices(*pLevel, n, 1.0f, false);
    test::SetGridQuads(*pLevel, n, false);
    pGeometry->AddLevel(pLevel, false);
    pScene->AddGeometry(pGeometry, nullptr);
    cInterface.SetActiveGeometry(pGeometry);
    ptexcanvas::TileCountQuestion fBefore = ptexcanvas::InstallTileCountQuestion([](int, int &outTiles) {
        outTiles = 4;
        return true;
    });
    auto fMs = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    double fCommandMs = 0.0, fRunMs = 0.0;
    for (auto _ : cState)
    {
        const auto t0 = std::chrono::steady_clock::now();
        CreateUVsCommand();
        const auto t1 = std::chrono::steady_clock::now();
        auto *pGenerator = dynamic_cast<UVGenerator *>(UVGenerator::CreateInstances(1));
        pLevel->AddChild(pGenerator);
        const auto t2 = std::chrono::steady_clock::now();
        pGenerator->GenerateUVs(false, Vector(0.0f, 0.0f, 0.0f), -1);
        const auto t3 = std::chrono::steady_clock::now();
        delete pGenerator;
        fCommandMs = fMs(t1 - t0);
        fRunMs = fMs(t3 - t2);
    }
    // Every layout run logs its statistics once: the attempts, the final layout and the run beside.
    const int iAttempts = int(QString::fromUtf8(cQuiet.m_cBuffer.data()).count(QStringLiteral("UV Generation Complete"))) - 2;
    ptexcanvas::InstallTileCountQuestion(std::move(fBefore));
    cState.SetLabel(cInterface.m_sLast.toStdString());
    cState.counters["command_ms"] = fCommandMs;
    cState.counters["one_run_ms"] = fRunMs;
    cState.counters["attempts"] = double(iAttempts);
    detail::MakeSceneCurrent(nullptr);
    delete pScene;
}
BENCHMARK(CreateUVs)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
