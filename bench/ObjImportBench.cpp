// Importing a dense OBJ file: a generated 1000 × 1000 quad grid (1 002 001 vertices, 1 000 000
// faces, about 55 MB) and the same grid cut into 2 000 000 triangles, through the whole import
// (scan, level creation, fill) on 1 and on 8 threads (the fill of a large file of one mesh
// takes chunks of lines on every thread); side by side in the same iteration with Debian's
// assimp reading the same file with no post-processing, and the ratios. Times are the best of
// the iterations; peak memory is the growth of the resident size over the import (Linux: the
// peak is reset before each), printed beside what the reader should need: the levels'
// memory, 4 bytes per "v" line and the line buffer. The levels' memory is printed twice: as
// registered (their items' bytes) and as taken from the system, where every large block
// fills whole 2 MB pages.
#include "BenchSupport.h"
#include "Block.h"
#include "foundation/MemoryAccount.h"
#include "scene/ObjImporter.h"
#include "subdivision/XSubdivisionLevel.h"

#include <benchmark/benchmark.h>

#ifdef KALVEX_HAVE_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#endif

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <malloc.h>
#include <omp.h>

#include <chrono>
#include <cstdio>

using kalvex::bench::PeakGrowth;

namespace {

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

/// Bytes that the listed blocks take from the system: a large block lies on whole 2 MB pages
/// (`Block::AllocateLargeBlock`), a small one takes its own size from the heap.
uint64_t PagedBlockBytes()
{
    const int64_t iPage = kalvex::Block::s_iLargeBlockBytes;
    uint64_t iTotal = 0;
    for (const kalvex::Block *pBlock = kalvex::Block::Head(); pBlock; pBlock = pBlock->Next())
    {
        const int64_t iSize = pBlock->Size();
        iTotal += uint64_t(kalvex::Block::IsLargeBlock(iSize) ? (iSize + iPage - 1) / iPage * iPage : iSize);
    }
    return iTotal;
}

/// The (n + 1)² grid vertices with a little relief, then n² quads or 2n² triangles.
QString WriteGrid(unsigned n, bool bTriangles)
{
    const QString sFile = QDir::temp().filePath(QStringLiteral("kalvex-objbench-%1-%2.obj").arg(n).arg(bTriangles ? "tri" : "quad"));
    if (QFileInfo::exists(sFile))
        return sFile;
    std::FILE *pFile = std::fopen(sFile.toLocal8Bit().constData(), "wb");
    std::fprintf(pFile, "# generated grid\ng grid\n");
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
            std::fprintf(pFile, "v %.4f %.4f %.5f\n", x * 0.013, y * 0.017, ((x * 7 + y * 3) % 11) * 0.001);
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x)
        {
            const unsigned a = y * (n + 1) + x + 1, b = a + 1, c = a + n + 2, d = a + n + 1;
            if (bTriangles)
                std::fprintf(pFile, "f %u %u %u\nf %u %u %u\n", a, b, c, a, c, d);
            else
                std::fprintf(pFile, "f %u %u %u %u\n", a, b, c, d);
        }
    std::fclose(pFile);
    return sFile;
}

void Import(benchmark::State &state, bool bTriangles)
{
    const kalvex::bench::QuietLog cQuiet;
    // The argument's thread count for the library's parallel loops and the fill.
    const int iThreads = omp_get_max_threads();
    omp_set_num_threads(int(state.range(0)));
    const QString sFile = WriteGrid(1000, bTriangles);
    double fSeconds = 1e9, fPeak = 0, fLevels = 0, fTarget = 0, fPagedTarget = 0;
    unsigned iFaces = 0;
#ifdef KALVEX_HAVE_ASSIMP
    double fAssimp = 1e9, fAssimpPeak = 0;
#endif
    for (auto _ : state)
    {
        {
            // Freed heap goes back first, so that the peak shows what this import touches.
            malloc_trim(0);
            PeakGrowth cPeak;
            cPeak.Start();
            const uint64_t iBefore = kalvex::detail::RegisteredMemoryTotal();
            const uint64_t iPagedBefore = PagedBlockBytes();
            const auto t0 = std::chrono::steady_clock::now();
            QList<XSubdivisionLevel *> aLevels = ObjImporter(sFile).Import(0);
            fSeconds = std::min(fSeconds, Seconds(t0));
            fPeak = std::max(fPeak, cPeak.Growth());
            const double fMB = 1024.0 * 1024.0, fListAndBuffer = 4.0 * 1002001 + 65536;
            fLevels = double(kalvex::detail::RegisteredMemoryTotal() - iBefore) / fMB;
            fTarget = fLevels + fListAndBuffer / fMB;
            fPagedTarget = (double(PagedBlockBytes() - iPagedBefore) + fListAndBuffer) / fMB;
            iFaces = aLevels.isEmpty() ? 0 : aLevels[0]->FaceCount();
            qDeleteAll(aLevels);
        }
#ifdef KALVEX_HAVE_ASSIMP
        {
            malloc_trim(0);
            PeakGrowth cPeak;
            cPeak.Start();
            const auto t0 = std::chrono::steady_clock::now();
            Assimp::Importer cImporter;
            const aiScene *pScene = cImporter.ReadFile(sFile.toStdString(), 0);
            fAssimp = std::min(fAssimp, Seconds(t0));
            fAssimpPeak = std::max(fAssimpPeak, cPeak.Growth());
            if (!pScene)
                state.SkipWithError("assimp could not read the file");
        }
#endif
    }
    omp_set_num_threads(iThreads);
    state.counters["threads"] = double(state.range(0));
    state.counters["faces"] = iFaces;
    state.counters["MB"] = double(QFileInfo(sFile).size()) / (1024.0 * 1024.0);
    state.counters["import ms"] = fSeconds * 1000.0;
    state.counters["s per M faces"] = fSeconds / (iFaces / 1e6);
    state.counters["peak MB"] = fPeak;
    state.counters["levels MB"] = fLevels;
    state.counters["levels+list+buffer MB"] = fTarget;
    state.counters["paged levels+list+buffer MB"] = fPagedTarget;
#ifdef KALVEX_HAVE_ASSIMP
    state.counters["assimp ms"] = fAssimp * 1000.0;
    state.counters["assimp peak MB"] = fAssimpPeak;
    state.counters["import/assimp"] = fSeconds / fAssimp;
    state.counters["target import/assimp"] = 0.25;
    state.counters["peak/assimp peak"] = fPeak / fAssimpPeak;
#endif
}

void BM_ObjImportQuadGrid(benchmark::State &state) { Import(state, false); }
void BM_ObjImportTriangles(benchmark::State &state) { Import(state, true); }

} // namespace

BENCHMARK(BM_ObjImportQuadGrid)->Arg(1)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ObjImportTriangles)->Arg(1)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
