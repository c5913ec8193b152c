// The SDK's 3DS reader on a generated sphere of 65,535 vertices with texture vertices and
// 65,535 faces in eight smoothing groups and two materials (the largest mesh the format
// holds), written with the chunk toolkit, opened and read into a scene end to end, beside
// Debian's assimp reading the same file without post-processing: times, peak resident memory
// and "read/assimp" (each reading runs in a child process of its own). Each time is the
// fastest iteration's (the machine is shared).
#include "PqxAssimpReadBench.h"

#include "3ds/reader/KPqxReader3ds.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"
#include "support/pqx/Pqx3dsFixtureFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <unistd.h>

using namespace pqxsdk_2012_0;

namespace {

constexpr int cSphereRings = 255, cSphereSegments = 257; // 65,535 vertices
constexpr int cSphereFaces = 65535;

void PutBenchSphere3ds(Tk3dsDatabase *pDatabase)
{
    for (const char *lName : {"MAT0", "MAT1"}) {
        Tk3dsMaterial *lMaterial = test::New3dsMaterial(lName);
        Tk3dsPutMaterial(pDatabase, lMaterial);
        Tk3dsReleaseMaterial(&lMaterial);
    }
    Tk3dsMesh *lMesh = nullptr;
    Tk3dsInitMesh(&lMesh, cSphereRings * cSphereSegments, cSphereFaces,
                  kTk3dsMeshVertices | kTk3dsMeshTexVerts | kTk3dsMeshFaces | kTk3dsMeshSmoothGroups);
    Tk3dsCopyFixedName(lMesh->mName, kTk3dsObjectNameSize, "SPHERE");
    for (int r = 0; r < cSphereRings; ++r)
        for (int s = 0; s < cSphereSegments; ++s) {
            const double lTheta = std::numbers::pi * (r + 0.5) / cSphereRings;
            const double lPhi = 2.0 * std::numbers::pi * s / cSphereSegments;
            const int v = r * cSphereSegments + s;
            lMesh->mVertices[v] = {float(std::sin(lTheta) * std::cos(lPhi)), float(std::sin(lTheta) * std::sin(lPhi)),
                                   float(std::cos(lTheta))};
            lMesh->mTexVerts[v] = {float(s) / cSphereSegments, float(r) / cSphereRings};
        }
    // Two triangles per quad between neighbouring rings, the segments closing round, from the
    // top down until the faces are full (the upper half of the bands); each band is in one of
    // eight smoothing groups, so every ring border splits.
    int f = 0;
    for (int r = 0; r + 1 < cSphereRings && f < cSphereFaces; ++r)
        for (int s = 0; s < cSphereSegments && f < cSphereFaces; ++s) {
            const auto a = uint16_t(r * cSphereSegments + s);
            const auto b = uint16_t(r * cSphereSegments + (s + 1) % cSphereSegments);
            const auto c = uint16_t(b + cSphereSegments), d = uint16_t(a + cSphereSegments);
            for (const Tk3dsFace &lFace : {Tk3dsFace{a, b, c, 0}, Tk3dsFace{a, c, d, 0}}) {
                if (f == cSphereFaces)
                    break;
                lMesh->mSmoothGroups[f] = 1u << (r % 8);
                lMesh->mFaces[f++] = lFace;
            }
        }
    lMesh->mMatGroupCount = 2;
    Tk3dsAllocMeshArrays(lMesh, kTk3dsMeshMatGroups);
    for (uint16_t g = 0; g < 2; ++g) {
        const int lFirst = g == 0 ? 0 : cSphereFaces / 2, lEnd = g == 0 ? cSphereFaces / 2 : cSphereFaces;
        Tk3dsCopyFixedName(lMesh->mMatGroups[g].mMaterialName, kTk3dsMatGroupNameSize, g == 0 ? "MAT0" : "MAT1");
        Tk3dsAllocMatGroupFaces(lMesh, g, uint16_t(lEnd - lFirst));
        lMesh->mMatGroups[g].mFaceCount = uint16_t(lEnd - lFirst);
        for (int k = lFirst; k < lEnd; ++k)
            lMesh->mMatGroups[g].mFaces[k - lFirst] = uint16_t(k);
    }
    Tk3dsPutMesh(pDatabase, lMesh);
    Tk3dsReleaseMesh(&lMesh);
}

bool ReadWith3dsReader(const std::string &pPath)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
    bool lRead = false;
    {
        KPqxReader3ds lReader(*lManager, 3);
        lRead = lReader.FileOpen(pPath.c_str()) && lReader.Read(lScene);
        lReader.FileClose();
    }
    // The reading counts only when the mesh came out whole.
    const KPqxNode *lNode = lScene->GetRootNode()->FindChild("SPHERE");
    const KPqxMesh *lMesh = lNode ? lNode->GetMesh() : nullptr;
    lRead = lRead && lMesh && lMesh->GetPolygonCount() == cSphereFaces;
    lManager->Destroy();
    return lRead;
}

void BM_3dsReadSphere(benchmark::State &cState)
{
    const std::string lPath =
        (std::filesystem::temp_directory_path() / ("pqx_3ds_bench_" + std::to_string(::getpid()) + ".3ds")).string();
    if (!test::Write3dsFixtureFile(lPath, PutBenchSphere3ds)) {
        cState.SkipWithError("the file cannot be written");
        return;
    }
    pqxbench::MeasureReadsBesideAssimp(cState, lPath, [&] { return ReadWith3dsReader(lPath); });
}
BENCHMARK(BM_3dsReadSphere)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
