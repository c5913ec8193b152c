// Importing a motion-capture file: 01_03.bvh of Debian's assimp-testmodels (4511 frames, 31
// joints) read into a fresh scene by the BVH reader with the import curve filters off and with
// their defaults (unroll and constant key reduction), side by side in the same iteration with
// libassimp importing the same file with no post-processing, and the ratios. Times are the best
// of the iterations.
#include "animation/KFCurveSettings.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxBuiltInFormats.h"
#include "fileio/KPqxFormatOptions.h"
#include "fileio/KPqxImporter.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxReader.h"

#include <benchmark/benchmark.h>

#ifdef KALVEX_HAVE_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#endif

#include <algorithm>
#include <chrono>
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

} // namespace

BENCHMARK(BvhImport)->Unit(benchmark::kMillisecond)->Iterations(5);
