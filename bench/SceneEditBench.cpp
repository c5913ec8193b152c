// The scene-edit undo records on large levels: hiding every face of a 4 M-face level (progress
// every twenty-fifth record, no repaint per face), selecting all on a level whose 4 M faces are
// all selected (nothing to record, so no work per face), and removing a geometry of 1 M
// vertices into the undo history (the registered block total after storing, and the one
// temporary file it leaves).
#include "BenchSupport.h"
#include "Block.h"
#include "brush/Operations/HideFaceOperation.h"
#include "brush/Operations/SelectAllOperation.h"
#include "brush/Operations/XDeleteGeometryOperation.h"
#include "foundation/Interactivity.h"
#include "mesh/XGeometry.h"
#include "objectmodel/OperationBuffer.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kalvex;

namespace {

/// An n × n grid of quads with its adjacency.
XSubdivisionLevel *GridLevel(unsigned n)
{
    const unsigned iVertices = (n + 1) * (n + 1);
    auto *pLevel = new XSubdivisionLevel(n * n, iVertices, 0u, 0u, true);
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
            pLevel->SetVertexPosition(y * (n + 1) + x, Vector(float(x), float(y), 0.0f));
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x)
        {
            const unsigned f = y * n + x, v = y * (n + 1) + x;
            const unsigned aCorners[4] = {v, v + 1, v + n + 2, v + n + 1};
            for (unsigned k = 0; k < 4; ++k)
                pLevel->SetQuadIndex(f, k, aCorners[k]);
        }
    pLevel->BuildAdjacency(true);
    return pLevel;
}

/// A current scene, non-interactive and with a private temporary folder, holding one grid
/// geometry.
struct GridScene
{
    explicit GridScene(unsigned n) : m_pScene(new XScene())
    {
        detail::SetNonInteractive(true);
        qputenv("TMPDIR", m_cTemporary.path().toUtf8());
        detail::MakeSceneCurrent(m_pScene);
        m_pGeometry = Add(n);
    }
    ~GridScene()
    {
        delete m_pScene;
        detail::MakeSceneCurrent(nullptr);
    }
    XGeometry *Add(unsigned n)
    {
        auto *pGeometry = new XGeometry();
        pGeometry->AddLevel(GridLevel(n), false);
        m_pScene->AddGeometry(pGeometry, nullptr);
        return pGeometry;
    }
    XSubdivisionLevel &Level() const { return *m_pGeometry->GetLowestLevel(); }

    bench::QuietLog m_cLog;
    QTemporaryDir m_cTemporary;
    XScene *m_pScene;
    XGeometry *m_pGeometry;
};

void BM_HideEveryFaceOf4MFaces(benchmark::State &cState)
{
    GridScene cScene(2000);
    XSubdivisionLevel &cLevel = cScene.Level();
    Operations::HideFaceOperation cRecord;
    cRecord.AddLevel(cScene.m_pScene->LevelID(&cLevel));
    cLevel.m_aFaceVisibility.SetItemCount(cLevel.FaceCount());
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        cLevel.m_aFaceVisibility[f] = FaceVisibilityInfo{f, 0, {0, 0, 0}};
    for (auto _ : cState)
    {
        // Each execution hides all faces or shows them again.
        cRecord.ExecuteAndInvert();
        benchmark::DoNotOptimize(cLevel.m_iHiddenFaceCount);
    }
    cState.counters["faces"] = double(cLevel.FaceCount());
    cState.counters["faces/s"] = benchmark::Counter(double(cLevel.FaceCount()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HideEveryFaceOf4MFaces)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_SelectAllWhenAll4MFacesAreSelected(benchmark::State &cState)
{
    GridScene cScene(2000);
    XSubdivisionLevel &cLevel = cScene.Level();
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        cLevel.SetFaceSelected(f, true, false, false);
    size_t iEntries = 0;
    for (auto _ : cState)
    {
        Operations::SelectAllOperation cRecord(true);
        cRecord.ExecuteAndInvert();
        iEntries += cRecord.Entries().size();
    }
    cState.counters["entries"] = double(iEntries);
}
BENCHMARK(BM_SelectAllWhenAll4MFacesAreSelected)->Unit(benchmark::kMicrosecond);

void BM_RemoveA1MVertexGeometryIntoTheUndoHistory(benchmark::State &cState)
{
    GridScene cScene(999); // 1000 × 1000 = 1 M vertices
    const auto BlockTotal = [] {
        int64_t iTotal = 0;
        for (const Block *p = Block::Head(); p; p = p->Next())
            iTotal += p->Size();
        return iTotal;
    };
    int64_t iBlockTotal = 0, iBlockTotalBefore = 0;
    int iFiles = 0;
    for (auto _ : cState)
    {
        cState.PauseTiming();
        QTemporaryDir cHistory;
        OperationBuffer cUndo(cHistory.filePath(QStringLiteral("undo.tmp")));
        XGeometry *pGeometry = cScene.m_pGeometry ? cScene.m_pGeometry : cScene.Add(999);
        iBlockTotalBefore = BlockTotal();
        cState.ResumeTiming();
        {
            Operations::XDeleteGeometryOperation cRecord;
            cRecord.MarkForDeletion(pGeometry);
            cRecord.ExecuteAndInvert();
            cUndo.Store(&cRecord, false);
        }
        cScene.m_pGeometry = nullptr;
        cState.PauseTiming();
        iBlockTotal = BlockTotal();
        // The removal's own files; levels keep files of their own there ("tmp<level id>f.tmp" …).
        static const QRegularExpression s_cLevelFile(QStringLiteral("^tmp\\d+(f|fi|v|vi)\\.tmp$"));
        iFiles = 0;
        for (const QString &sFile : QDir(cScene.m_cTemporary.path()).entryList({QStringLiteral("tmp*.tmp")}, QDir::Files))
            iFiles += s_cLevelFile.match(sFile).hasMatch() ? 0 : 1;
        for (const QString &sFile : QDir(cScene.m_cTemporary.path()).entryList(QDir::Files))
            QFile::remove(cScene.m_cTemporary.filePath(sFile));
        cState.ResumeTiming();
    }
    cState.counters["block MB before"] = double(iBlockTotalBefore) / 1048576.0;
    cState.counters["block MB after"] = double(iBlockTotal) / 1048576.0;
    cState.counters["files"] = double(iFiles);
}
BENCHMARK(BM_RemoveA1MVertexGeometryIntoTheUndoHistory)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
