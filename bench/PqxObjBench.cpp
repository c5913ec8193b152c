// The SDK's OBJ reader on a generated 1000 × 1000 quad grid (1,002,001 vertices with UVs and
// normals, 1,000,000 faces, about 90 MB of text), opened and read into a scene end to end,
// beside Debian's assimp reading the same file without post-processing: times, peak resident
// memory and "read/assimp" and "MiB/assimp" (each reading runs in a child process of its own,
// whose peak memory is its own). Each time is the fastest iteration's (the machine is shared).
#include "PqxAssimpReadBench.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxMesh.h"
#include "obj/KPqxReaderObj.h"
#include "scene/KPqxNode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace pqxsdk_2012_0;
using pqxbench::ChildFigures;
using pqxbench::MeasureInChild;

namespace {

constexpr int cObjBenchGrid = 1000;

void WriteObjGrid(const std::string &pPath)
{
    FILE *lFile = std::fopen(pPath.c_str(), "wb");
    if (!lFile)
        return;
    const int n = cObjBenchGrid + 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            std::fprintf(lFile, "v %.6f %.6f %.6f\n", i * 0.01, j * 0.01, 0.001 * ((i * 7 + j * 3) % 11));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            std::fprintf(lFile, "vt %.6f %.6f\n", double(i) / cObjBenchGrid, double(j) / cObjBenchGrid);
    for (int k = 0; k < n * n; ++k)
        std::fprintf(lFile, "vn 0.000000 0.000000 1.000000\n");
    std::fprintf(lFile, "g grid\n");
    for (int j = 0; j < cObjBenchGrid; ++j)
        for (int i = 0; i < cObjBenchGrid; ++i) {
            const int a = j * n + i + 1, b = a + 1, c = a + n + 1, d = a + n;
            std::fprintf(lFile, "f %d/%d/%d %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, c, c, c, d, d, d);
        }
    std::fclose(lFile);
}

bool ReadWithObjReader(const std::string &pPath)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
    bool lRead = false;
    {
        KPqxReaderObj lReader(*lManager, 2);
        lRead = lReader.FileOpen(pPath.c_str()) && lReader.Read(lScene);
        lReader.FileClose();
    }
    // The reading counts only when the mesh came out whole (below the reference node).
    KPqxNode *lParent = lScene->GetRootNode()->GetChildCount() == 1 ? lScene->GetRootNode()->GetChild(0) : nullptr;
    KPqxNode *lNode = lParent && lParent->GetChildCount() == 1 ? lParent->GetChild(0) : nullptr;
    const KPqxMesh *lMesh = lNode ? lNode->GetMesh() : nullptr;
    lRead = lRead && lMesh && lMesh->GetPolygonCount() == cObjBenchGrid * cObjBenchGrid;
    lManager->Destroy();
    return lRead;
}

void BM_ObjReadMillionQuads(benchmark::State &cState)
{
    const std::string lPath =
        (std::filesystem::temp_directory_path() / ("pqx_obj_bench_" + std::to_string(::getpid()) + ".obj")).string();
    WriteObjGrid(lPath);
    ChildFigures lOurs, lAssimp;
    for (auto _ : cState) {
        pqxbench::KeepBest(lOurs, MeasureInChild([&] { return ReadWithObjReader(lPath); }));
        pqxbench::KeepBest(lAssimp, pqxbench::MeasureAssimpRead(lPath));
    }
    std::filesystem::remove(lPath);
    if (lOurs.mSeconds < 0.0) {
        cState.SkipWithError("the file does not read");
        return;
    }
    pqxbench::SetReadCounters(cState, lOurs, lAssimp);
    if (lAssimp.mSeconds > 0.0)
        cState.counters["MiB/assimp"] = lOurs.mPeakMiB / lAssimp.mPeakMiB;
}
BENCHMARK(BM_ObjReadMillionQuads)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
