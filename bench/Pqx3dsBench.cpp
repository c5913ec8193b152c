// The SDK's 3DS reader on a generated sphere of 65,535 vertices with texture vertices and
// 65,535 faces in eight smoothing groups and two materials (the largest mesh the format
// holds), written with the chunk toolkit, opened and read into a scene end to end, beside
// Debian's assimp reading the same file without post-processing: times, peak resident memory
// and "read/assimp" (each reading runs in a child process of its own). Each time is the
// fastest iteration's (the machine is shared). Beside it, the keyframer: reading ten nodes of
// 10,000 keys a track beside the bare TCB key writing of the same curves ("read/bare"), and
// writing ten nodes animated over 10,000 frames beside the bare evaluation of as many curves at
// every frame ("write/bare"); the aim is 1.5 or less for both.
#include "PqxAssimpReadBench.h"

#include "3ds/reader/KPqxReader3ds.h"
#include "3ds/Tk3dsMotions.h"
#include "3ds/Tk3dsStrings.h"
#include "3ds/writer/KPqxWriter3ds.h"
#include "PqxSdkBench.h"
#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxIOSettings.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"
#include "system/KTime.h"
#include "support/pqx/Pqx3dsFixtureFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

constexpr int cKeyframerNodes = 10;
constexpr uint32_t cKeyframerKeys = 10000;

/// Ten object nodes whose position, rotation and scale tracks hold a key on each of 10,000 frames.
void PutBenchKeyframes3ds(Tk3dsDatabase *pDatabase)
{
    for (int n = 0; n < cKeyframerNodes; ++n) {
        Tk3dsObjectMotion *lMotion = nullptr;
        Tk3dsInitObjectMotion(&lMotion, cKeyframerKeys, cKeyframerKeys, cKeyframerKeys, 0, 0);
        Tk3dsCopyFixedName(lMotion->mName, kTk3dsMotionNameSize, ("NODE" + std::to_string(n)).c_str());
        auto *lPositions = static_cast<Tk3dsPoint *>(lMotion->mPosition.mValues);
        auto *lRotations = static_cast<Tk3dsRotation *>(lMotion->mRotation.mValues);
        auto *lScales = static_cast<Tk3dsPoint *>(lMotion->mScale.mValues);
        for (uint32_t k = 0; k < cKeyframerKeys; ++k) {
            for (Tk3dsTrack *lTrack : {&lMotion->mPosition, &lMotion->mRotation, &lMotion->mScale})
                lTrack->mKeys[k].mFrame = k;
            lPositions[k] = {float(std::sin(k * 0.01)), float(k) * 0.01f, float(n)};
            lRotations[k] = {0.01f, 0.0f, 0.0f, 1.0f};
            lScales[k] = {1.0f, 1.0f + float(k % 7) * 0.01f, 1.0f};
        }
        Tk3dsPutObjectMotion(pDatabase, lMotion);
        Tk3dsReleaseObjectMotion(&lMotion);
    }
}

/// The key writing the reader does for those tracks, on bare curves: nine curves a node, each
/// sized once and filled with TCB keys in one bracket. The curves need the curve library, which
/// lives as long as a manager does; the keys written are counted so that a loop that wrote
/// none is not taken for a fast one.
int64_t WriteBareKeyframes3ds()
{
    int64_t lWritten = 0;
    for (int c = 0; c < cKeyframerNodes * 9; ++c) {
        KFCurve *lCurve = KFCurve::Create();
        lCurve->ReserveKeys(int(cKeyframerKeys));
        lCurve->BeginKeyModify();
        for (uint32_t k = 0; k < cKeyframerKeys; ++k) {
            KTime lTime;
            lTime.SetTime(0, 0, 0, int(k), 0, 6);
            const int lIndex = lCurve->AppendKeyFast(lTime, float(k) * 0.01f);
            lCurve->SetKeyTcb(lIndex, lTime, float(k) * 0.01f, 0.0f, 0.0f, 0.0f);
        }
        lCurve->EndKeyModify();
        lWritten += lCurve->GetKeyCount();
        KFCurve::Destroy(lCurve);
    }
    return lWritten;
}

void BM_3dsReadKeyframes(benchmark::State &cState)
{
    const std::string lPath =
        (std::filesystem::temp_directory_path() / ("pqx_3ds_kf_bench_" + std::to_string(::getpid()) + ".3ds")).string();
    if (!test::Write3dsFixtureFile(lPath, PutBenchKeyframes3ds)) {
        cState.SkipWithError("the file cannot be written");
        return;
    }
    double lRead = 1e300, lBare = 1e300;
    for (auto _ : cState) {
        KPqxSdkManager *lManager = KPqxSdkManager::Create();
        KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
        KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
        lSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Quadrel_3ds|Filter", false);
        const auto t0 = pqxbench::Clock::now();
        {
            KPqxReader3ds lReader(*lManager, 3);
            lReader.SetIOSettings(lSettings);
            if (!lReader.FileOpen(lPath.c_str()) || !lReader.Read(lScene))
                cState.SkipWithError("the 3DS reader failed");
            lReader.FileClose();
        }
        lRead = std::min(lRead, pqxbench::Since(t0));
        const auto t1 = pqxbench::Clock::now();
        const int64_t lBareKeys = WriteBareKeyframes3ds();
        lBare = std::min(lBare, pqxbench::Since(t1));
        lSettings->Destroy();
        lManager->Destroy();
        if (lBareKeys != int64_t(cKeyframerNodes) * 9 * cKeyframerKeys)
            cState.SkipWithError("the bare loop wrote no keys");
    }
    cState.counters["read ms"] = lRead * 1000.0;
    cState.counters["bare SetKeyTCB ms"] = lBare * 1000.0;
    cState.counters["read/bare"] = lRead / lBare;
    std::filesystem::remove(lPath);
}
BENCHMARK(BM_3dsReadKeyframes)->Iterations(5)->Unit(benchmark::kMillisecond);

/// Ten dummy nodes moving, turning and scaling over 10,000 frames, each channel a curve of two keys.
KPqxScene *BenchKeyframerScene3ds(KPqxSdkManager &pManager)
{
    KPqxScene *lScene = KPqxScene::Create(&pManager, "bench");
    KPqxAnimStack *lStack = KPqxAnimStack::Create(lScene, "Take 001");
    KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(lScene, "Base Layer");
    lStack->AddMember(lLayer);
    for (int n = 0; n < cKeyframerNodes; ++n) {
        KPqxNode *lNode = KPqxNode::Create(lScene, ("node" + std::to_string(n)).c_str());
        lScene->GetRootNode()->AddChild(lNode);
        for (KPqxProperty *lProperty : {static_cast<KPqxProperty *>(&lNode->LclTranslation),
                                        static_cast<KPqxProperty *>(&lNode->LclRotation),
                                        static_cast<KPqxProperty *>(&lNode->LclScaling)}) {
            lProperty->GetCurveNode(lLayer, true);
            for (const char *lChannel : {"X", "Y", "Z"}) {
                KPqxAnimCurve *lCurve = lProperty->GetCurve(lLayer, lProperty->GetName().BufferConst(), lChannel, true);
                for (int lFrame : {0, int(cKeyframerKeys)}) {
                    KTime lTime;
                    lTime.SetTime(0, 0, 0, lFrame, 0, 6);
                    lCurve->SetKeyValue(lCurve->AddKeyAtTime(lTime), 1.0f + float(lFrame) * 0.001f);
                }
            }
        }
    }
    return lScene;
}

void BM_3dsWriteKeyframes(benchmark::State &cState)
{
    const std::string lPath =
        (std::filesystem::temp_directory_path() / ("pqx_3ds_kfw_bench_" + std::to_string(::getpid()) + ".3ds")).string();
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxScene *lScene = BenchKeyframerScene3ds(*lManager);
    // The bare loop samples the same number of curves of two keys at every frame.
    KFCurve *lBareCurve = KFCurve::Create();
    for (int lFrame : {0, int(cKeyframerKeys)}) {
        KTime lTime;
        lTime.SetTime(0, 0, 0, lFrame, 0, 6);
        lBareCurve->AppendKeyFast(lTime, 1.0f + float(lFrame) * 0.001f);
    }
    if (lBareCurve->GetKeyCount() != 2)
        cState.SkipWithError("the bare curve has no keys");
    double lWrite = 1e300, lBare = 1e300;
    float lSum = 0.0f;
    for (auto _ : cState) {
        // The file of the previous iteration goes first: dropping its cached pages is no part of
        // the writing measured.
        std::filesystem::remove(lPath);
        const auto t0 = pqxbench::Clock::now();
        KPqxWriter3ds lWriter(*lManager, 9);
        if (!lWriter.FileCreate(lPath.c_str()) || !lWriter.Write(lScene))
            cState.SkipWithError("the 3DS writer failed");
        lWrite = std::min(lWrite, pqxbench::Since(t0));
        const auto t1 = pqxbench::Clock::now();
        for (int c = 0; c < cKeyframerNodes * 9; ++c) {
            int lHint = 0;
            for (uint32_t f = 0; f <= cKeyframerKeys; ++f) {
                KTime lTime;
                lTime.SetTime(0, 0, 0, int(f), 0, 6);
                lSum += lBareCurve->Evaluate(lTime, &lHint);
            }
        }
        lBare = std::min(lBare, pqxbench::Since(t1));
    }
    benchmark::DoNotOptimize(lSum);
    cState.counters["write ms"] = lWrite * 1000.0;
    cState.counters["bare Evaluate ms"] = lBare * 1000.0;
    cState.counters["write/bare"] = lWrite / lBare;
    KFCurve::Destroy(lBareCurve);
    lManager->Destroy();
    std::filesystem::remove(lPath);
}
BENCHMARK(BM_3dsWriteKeyframes)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
