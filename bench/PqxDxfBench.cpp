// The SDK's DXF reader on two generated files, each opened and read into a scene end to end
// beside Debian's assimp reading the same file without post-processing: one polyface POLYLINE
// of 250,000 points and 250,000 triangles, and 200,000 3DFACEs on one layer read with welding
// on (their corners on a shared grid, so that most of them weld). Times, peak resident memory
// and "read/assimp" (each reading runs in a child process of its own, whose peak memory is its
// own). Each time is the fastest iteration's (the machine is shared).
#include "PqxAssimpReadBench.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "dxf/KPqxReaderDxf.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

using namespace pqxsdk_2012_0;
using pqxbench::ChildFigures;
using pqxbench::MeasureInChild;

namespace {

constexpr int cDxfBenchPoints = 250000;
constexpr int cDxfBenchFaces = 200000;

void WriteDxfPolyface(FILE *pFile)
{
    // 500 × 500 points; two triangles per grid square until the face count is reached.
    const int n = 500;
    std::fprintf(pFile, "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n8\n0\n66\n1\n70\n64\n71\n%d\n72\n%d\n", cDxfBenchPoints,
                 cDxfBenchPoints);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            std::fprintf(pFile, "0\nVERTEX\n8\n0\n10\n%f\n20\n%f\n30\n%f\n70\n192\n", i * 0.01, j * 0.01,
                         0.001 * ((i * 7 + j * 3) % 11));
    int lFaces = 0;
    for (int j = 0; j + 1 < n && lFaces < cDxfBenchPoints; ++j)
        for (int i = 0; i + 1 < n && lFaces < cDxfBenchPoints; ++i) {
            const int a = j * n + i + 1, b = a + 1, c = a + n + 1, d = a + n;
            std::fprintf(pFile, "0\nVERTEX\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n70\n128\n71\n%d\n72\n%d\n73\n%d\n", a, b, c);
            std::fprintf(pFile, "0\nVERTEX\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n70\n128\n71\n%d\n72\n%d\n73\n%d\n", a, c, d);
            lFaces += 2;
        }
    std::fprintf(pFile, "0\nSEQEND\n8\n0\n0\nENDSEC\n0\nEOF\n");
}

void WriteDxfFaces(FILE *pFile)
{
    // Quads of a 500-wide grid, row by row, on layer "grid".
    const int n = 500;
    std::fprintf(pFile, "0\nSECTION\n2\nENTITIES\n");
    for (int k = 0; k < cDxfBenchFaces; ++k) {
        const double x = (k % n) * 0.01, y = (k / n) * 0.01;
        std::fprintf(pFile,
                     "0\n3DFACE\n8\ngrid\n10\n%f\n20\n%f\n30\n0.0\n11\n%f\n21\n%f\n31\n0.0\n12\n%f\n22\n%f\n32\n0.0\n"
                     "13\n%f\n23\n%f\n33\n0.0\n",
                     x, y, x + 0.01, y, x + 0.01, y + 0.01, x, y + 0.01);
    }
    std::fprintf(pFile, "0\nENDSEC\n0\nEOF\n");
}

bool ReadWithDxfReader(const std::string &pPath, int pPolygons)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
    bool lRead = false;
    {
        KPqxReaderDxf lReader(*lManager, 2);
        lRead = lReader.FileOpen(pPath.c_str()) && lReader.Read(lScene);
        lReader.FileClose();
    }
    // The reading counts only when the mesh came out whole (below the reference node).
    KPqxNode *lParent = lScene->GetRootNode()->GetChildCount() == 1 ? lScene->GetRootNode()->GetChild(0) : nullptr;
    KPqxNode *lNode = lParent && lParent->GetChildCount() == 1 ? lParent->GetChild(0) : nullptr;
    const KPqxMesh *lMesh = lNode ? lNode->GetMesh() : nullptr;
    lRead = lRead && lMesh && lMesh->GetPolygonCount() == pPolygons;
    lManager->Destroy();
    return lRead;
}

void RunDxfBench(benchmark::State &cState, const char *pName, const std::function<void(FILE *)> &pWrite, int pPolygons)
{
    const std::string lPath = (std::filesystem::temp_directory_path() /
                               ("pqx_dxf_bench_" + std::string(pName) + std::to_string(::getpid()) + ".dxf"))
                                  .string();
    if (FILE *lFile = std::fopen(lPath.c_str(), "wb")) {
        pWrite(lFile);
        std::fclose(lFile);
    }
    ChildFigures lOurs, lAssimp;
    for (auto _ : cState) {
        pqxbench::KeepBest(lOurs, MeasureInChild([&] { return ReadWithDxfReader(lPath, pPolygons); }));
        pqxbench::KeepBest(lAssimp, pqxbench::MeasureAssimpRead(lPath));
    }
    std::filesystem::remove(lPath);
    if (lOurs.mSeconds < 0.0) {
        cState.SkipWithError("the file does not read");
        return;
    }
    pqxbench::SetReadCounters(cState, lOurs, lAssimp);
}

void BM_DxfReadPolyface(benchmark::State &cState)
{
    RunDxfBench(cState, "polyface", WriteDxfPolyface, cDxfBenchPoints);
}
BENCHMARK(BM_DxfReadPolyface)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_DxfReadWeldedFaces(benchmark::State &cState)
{
    RunDxfBench(cState, "faces", WriteDxfFaces, cDxfBenchFaces);
}
BENCHMARK(BM_DxfReadWeldedFaces)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
