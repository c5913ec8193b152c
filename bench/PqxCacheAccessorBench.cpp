// The cache accessor on a RAM-backed folder: every frame of a cache with one FloatVectorArray
// channel of 100,000 points over 200 frames read through readChannelData (direct path), one-file
// and per-frame, beside fread of the same files in the same run (rate in MB a second of the
// data bytes and the ratio); and the scan of a per-frame cache of 10,000 files for an irregular
// channel beside a std::filesystem::directory_iterator walk over its folder.
#include "PqxSdkBench.h"

#include "vxCache/vxCacheDescription.h"
#include "vxCache/vxCacheFileAccessor.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

constexpr uint32_t kAccessorBenchPoints = 100000;
constexpr int kAccessorBenchFrames = 200;

std::string AccessorBenchFolder(const char *pWhat)
{
    const std::filesystem::path lShm("/dev/shm");
    const std::filesystem::path lBase = std::filesystem::is_directory(lShm) ? lShm : std::filesystem::temp_directory_path();
    return (lBase / ("pqx_accessor_bench_" + std::string(pWhat) + std::to_string(getpid()))).string() + "/";
}

vxUtil::WString AccessorBenchText(const std::string &pText)
{
    return vxUtil::WString(pText.c_str(), vxUtil::EncodingUtf8);
}

/// Writes the cache; false when a step fails.
bool AccessorBenchWrite(const std::string &pFolder, int pType, int pFrames, uint32_t pPoints, int pSampling)
{
    std::filesystem::create_directories(pFolder);
    auto *lAccessor = new vxCacheFileAccessor;
    auto *lIO = new vxCacheFileIffIO(vxCacheFileIO::ModeWrite);
    lAccessor->setDataFileIO(lIO);
    lAccessor->setDirectory(AccessorBenchText(pFolder));
    lAccessor->setBaseName(AccessorBenchText("bench"));
    lAccessor->setCacheType(pType);
    bool lFine = pType != 1 || (lIO->open(lAccessor->oneFileName()) && lIO->writeHeader(AccessorBenchText("0.1"), 0, 0));
    int lIndex = 0;
    lFine = lFine && lAccessor->addChannel(AccessorBenchText("points"), AccessorBenchText("positions"), 6, lIndex);
    std::vector<float> lPoints(size_t(pPoints) * 3);
    for (size_t i = 0; i < lPoints.size(); ++i)
        lPoints[i] = float(i) * 0.25f;
    for (int lFrame = 0; lFine && lFrame < pFrames; ++lFrame)
        lFine = lAccessor->beginFrame(lFrame * 250) && lAccessor->addChannelData(0, lFrame * 250, lPoints.data(), pPoints) &&
                lAccessor->endFrame();
    if (pType == 1)
        lIO->close();
    lFine = lFine && lAccessor->setChannelSamplingType(0, pSampling) && lAccessor->writeDescription();
    lAccessor->release();
    return lFine;
}

vxCacheFileAccessor *AccessorBenchOpen(const std::string &pFolder)
{
    auto *lAccessor = new vxCacheFileAccessor;
    auto *lIO = new vxCacheFileIffIO(vxCacheFileIO::ModeRead);
    lAccessor->setDataFileIO(lIO);
    if (!lAccessor->openForRead(AccessorBenchText("bench"), AccessorBenchText(pFolder)) ||
        (lAccessor->cacheType() == 1 && !lIO->open(lAccessor->oneFileName()))) {
        lAccessor->release();
        return nullptr;
    }
    return lAccessor;
}

bool AccessorBenchFread(const std::string &pPath, std::vector<char> &pBuffer)
{
    std::FILE *lFile = std::fopen(pPath.c_str(), "rb");
    if (!lFile)
        return false;
    size_t lGot = 0;
    for (size_t lRead; (lRead = std::fread(pBuffer.data(), 1, pBuffer.size(), lFile)) > 0;)
        lGot += lRead;
    std::fclose(lFile);
    return lGot > 0;
}

void CacheAccessorRead(benchmark::State &cState)
{
    const int lType = int(cState.range(0));
    const std::string lFolder = AccessorBenchFolder(lType == 1 ? "one" : "perframe");
    if (!AccessorBenchWrite(lFolder, lType, kAccessorBenchFrames, kAccessorBenchPoints, 0)) {
        cState.SkipWithError("the cache could not be written");
        std::filesystem::remove_all(lFolder);
        return;
    }
    std::vector<float> lPoints(size_t(kAccessorBenchPoints) * 3);
    std::vector<char> lBuffer(size_t(kAccessorBenchPoints) * 12);
    double lAccessorTime = 0.0, lFreadTime = 0.0;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        vxCacheFileAccessor *lAccessor = AccessorBenchOpen(lFolder);
        for (int lFrame = 0; lAccessor && lFrame < kAccessorBenchFrames; ++lFrame) {
            void *lData = lPoints.data();
            uint32_t lCount = 0;
            if (!lAccessor->readChannelData(0, lFrame * 250, kAccessorBenchPoints, lData, lCount))
                cState.SkipWithError("a frame could not be read");
        }
        if (lAccessor)
            lAccessor->release();
        else
            cState.SkipWithError("the cache could not be opened");
        lAccessorTime += Since(t0);

        t0 = Clock::now();
        if (lType == 1) {
            AccessorBenchFread(lFolder + "bench.mc", lBuffer);
        } else {
            for (int lFrame = 0; lFrame < kAccessorBenchFrames; ++lFrame)
                AccessorBenchFread(lFolder + "benchFrame" + std::to_string(lFrame) + ".mc", lBuffer);
        }
        lFreadTime += Since(t0);
    }
    std::filesystem::remove_all(lFolder);
    const double lMegabytes =
        double(cState.iterations()) * kAccessorBenchFrames * double(kAccessorBenchPoints) * 12.0 / 1e6;
    cState.counters["accessor MB/s"] = lMegabytes / lAccessorTime;
    cState.counters["fread MB/s"] = lMegabytes / lFreadTime;
    cState.counters["accessor/fread rate"] = lFreadTime / lAccessorTime;
}
BENCHMARK(CacheAccessorRead)->Arg(1)->Arg(2)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void CacheAccessorScan(benchmark::State &cState)
{
    const std::string lFolder = AccessorBenchFolder("scan");
    if (!AccessorBenchWrite(lFolder, 2, 10000, 1, 1)) {
        cState.SkipWithError("the cache could not be written");
        std::filesystem::remove_all(lFolder);
        return;
    }
    double lScanTime = 0.0, lWalkTime = 0.0;
    size_t lEntries = 0;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        vxCacheFileAccessor *lAccessor = AccessorBenchOpen(lFolder);
        if (!lAccessor || lAccessor->channelSampleCount(0) != 10000)
            cState.SkipWithError("the scan did not find every file");
        if (lAccessor)
            lAccessor->release();
        lScanTime += Since(t0);

        t0 = Clock::now();
        for (const auto &lEntry : std::filesystem::directory_iterator(lFolder))
            lEntries += lEntry.path().filename().native().size() > 0 ? 1 : 0;
        lWalkTime += Since(t0);
    }
    benchmark::DoNotOptimize(lEntries);
    std::filesystem::remove_all(lFolder);
    pqxbench::Report(cState, "accessor scan ms", lScanTime, "directory_iterator ms", lWalkTime);
}
BENCHMARK(CacheAccessorScan)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
