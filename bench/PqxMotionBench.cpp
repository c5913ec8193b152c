// Importing a motion-capture file: 01_03.bvh of Debian's assimp-testmodels (4511 frames, 31
// joints) read into a fresh scene by the BVH reader with the import curve filters off and with
// their defaults (unroll and constant key reduction), side by side in the same iteration with
// libassimp importing the same file with no post-processing, and the ratios. Times are the best
// of the iterations. Beside it the gimbal killer over animation curves and the curve library's
// own gimbal killer filter three rotation curves of 100,000 keys with a gimbal flip every 50
// keys, and the ratio of the two.
#include "animation/KFCurve.h"
#include "animation/KFCurveFilterGimbleKiller.h"
#include "animation/KFCurveSettings.h"
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxBuiltInFormats.h"
#include "fileio/KPqxFormatOptions.h"
#include "fileio/KPqxImporter.h"
#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxAnimCurveFilterGimbleKiller.h"
#include "readers/KPqxReader.h"

#include <benchmark/benchmark.h>

#ifdef KALVEX_HAVE_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

using namespace pqxsdk_2012_0;

namespace {

const char *const cMotionFile = "/usr/share/assimp/models/BVH/01_03.bvh";

/// Seconds of one whole import (options scan and read) into a fresh scene; negative on failure.
double ImportBvh(bool pFilters)
{
    const int lRotationFilter = GetRotationFilterMode();
    const bool lReduce = GetConstantKeyReductionOnImport();
    SetRotationFilterMode(pFilters ? 2 : 0);
    SetConstantKeyReductionOnImport(pFilters);
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    lImporter->SetIOSettings(lSettings);
    BvhImportOptionsFiller(*lSettings, nullptr);
    KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
    KPqxReader *lReader = cPqxUnregisteredReaders[0].mCreate(*lManager, *lImporter, 0, 0);
    const auto t0 = std::chrono::steady_clock::now();
    const bool lRead = lReader->FileOpen(cMotionFile) && lReader->GetReadOptions(true) && lReader->Read(lScene);
    const double lSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    KPqxDelete(lReader);
    lManager->Destroy();
    SetRotationFilterMode(lRotationFilter);
    SetConstantKeyReductionOnImport(lReduce);
    return lRead ? lSeconds : -1.0;
}

void BvhImport(benchmark::State &state)
{
    double lPlain = 1e9, lFiltered = 1e9;
#ifdef KALVEX_HAVE_ASSIMP
    double lAssimp = 1e9;
#endif
    for (auto _ : state) {
        const double lOff = ImportBvh(false), lOn = ImportBvh(true);
        if (lOff < 0 || lOn < 0) {
            state.SkipWithError("the BVH reader could not read the file");
            return;
        }
        lPlain = std::min(lPlain, lOff);
        lFiltered = std::min(lFiltered, lOn);
#ifdef KALVEX_HAVE_ASSIMP
        const auto t0 = std::chrono::steady_clock::now();
        Assimp::Importer lImporter;
        const aiScene *lScene = lImporter.ReadFile(cMotionFile, 0);
        lAssimp = std::min(lAssimp, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (!lScene) {
            state.SkipWithError("assimp could not read the file");
            return;
        }
#endif
    }
    state.counters["unfiltered ms"] = lPlain * 1000.0;
    state.counters["filtered ms"] = lFiltered * 1000.0;
#ifdef KALVEX_HAVE_ASSIMP
    state.counters["assimp ms"] = lAssimp * 1000.0;
    state.counters["unfiltered/assimp"] = lPlain / lAssimp;
    state.counters["filtered/assimp"] = lFiltered / lAssimp;
#endif
}

constexpr int cGimbalKeys = 100000;

/// Key k of the rotation curves: a slow turn about Z and a wobble, every 50th key written as
/// its flipped equivalent (x + 180, 180 - y, z + 180).
void GimbalBenchKey(int k, float pValues[3])
{
    double x = 20.0 * std::sin(k * 0.01), y = 10.0 * std::cos(k * 0.013), z = 0.5 * k;
    if (k % 50 == 49) {
        x += 180.0;
        y = 180.0 - y;
        z += 180.0;
    }
    pValues[0] = float(x);
    pValues[1] = float(y);
    pValues[2] = float(z);
}

void FillGimbalBenchCurves(KFCurve *const pCurves[3])
{
    for (int c = 0; c < 3; ++c) {
        pCurves[c]->ReserveKeys(cGimbalKeys);
        pCurves[c]->BeginKeyModify();
    }
    for (int k = 0; k < cGimbalKeys; ++k) {
        float lValues[3];
        GimbalBenchKey(k, lValues);
        KTime lTime;
        lTime.SetSeconds(k / 30.0);
        for (int c = 0; c < 3; ++c)
            pCurves[c]->SetKeyFull(pCurves[c]->AppendKeyFast(lTime, lValues[c]), lTime, lValues[c], 4, 0, 0, 0, 0,
                                   1.0f / 3, 1.0f / 3, 0, 0);
    }
    for (int c = 0; c < 3; ++c)
        pCurves[c]->EndKeyModify();
}

void GimbalKiller(benchmark::State &state)
{
    double lSdk = 1e9, lLibrary = 1e9;
    for (auto _ : state) {
        KPqxSdkManager *lManager = KPqxSdkManager::Create();
        KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
        KPqxAnimCurve *lCurves[3];
        KFCurve *lKeys[3], *lLibraryCurves[3];
        for (int c = 0; c < 3; ++c) {
            lCurves[c] = KPqxScene::CreateAnimCurve(lScene, "rotation");
            lKeys[c] = lCurves[c]->GetKFCurve();
            lLibraryCurves[c] = KFCurve::Create();
        }
        FillGimbalBenchCurves(lKeys);
        FillGimbalBenchCurves(lLibraryCurves);
        auto t0 = std::chrono::steady_clock::now();
        KPqxAnimCurveFilterGimbleKiller lFilter;
        const bool lFiltered = lFilter.ApplyToCurveArray(lCurves, 3);
        lSdk = std::min(lSdk, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        t0 = std::chrono::steady_clock::now();
        KFCurveFilterGimbleKiller lLibraryFilter;
        const bool lLibraryFiltered = lLibraryFilter.Apply(lLibraryCurves, 3);
        lLibrary = std::min(lLibrary, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        for (KFCurve *lCurve : lLibraryCurves)
            KFCurve::Destroy(lCurve);
        lManager->Destroy();
        if (!lFiltered || !lLibraryFiltered) {
            state.SkipWithError("a gimbal killer refused the curves");
            return;
        }
    }
    state.counters["animation curves ms"] = lSdk * 1000.0;
    state.counters["curve library ms"] = lLibrary * 1000.0;
    state.counters["animation curves/curve library"] = lSdk / lLibrary;
}

} // namespace

BENCHMARK(BvhImport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(GimbalKiller)->Unit(benchmark::kMillisecond)->Iterations(5);
