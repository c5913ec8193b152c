// The cache accessor on a RAM-backed folder: every frame of a cache with one FloatVectorArray
// channel of 100,000 points over 200 frames read through readChannelData (direct path), one-file
// and per-frame, beside fread of the same files in the same run (rate in MB a second of the
// data bytes and the ratio); and the scan of a per-frame cache of 10,000 files for an irregular
// channel beside a std::filesystem::directory_iterator walk over its folder. The per-frame cache
// is also read in order through the buffered path without a thread and with the read-ahead
// thread, beside fread; and the same data goes point cache -> cache -> point cache beside fread
// plus fwrite of the same bytes.
#include "PqxSdkBench.h"

#include "vxCache/KPqxCacheConversions.h"
#include "vxCache/KPqxPointCacheFile.h"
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

/// Opens the cache and reads every frame in order: mode 0 the direct path, 1 the buffered path on
/// the caller's thread, 2 the buffered path with the read-ahead thread; false when a step fails.
bool AccessorBenchReadAll(const std::string &pFolder, int pMode, std::vector<float> &pPoints)
{
    vxCacheFileAccessor *lAccessor = AccessorBenchOpen(pFolder);
    if (!lAccessor)
        return false;
    bool lFine = true;
    if (pMode == 1)
        lFine = lAccessor->setBufferedRead(true);
    if (pMode == 2)
        lFine = lAccessor->startMultiThreadRead(false);
    for (int lFrame = 0; lFine && lFrame < kAccessorBenchFrames; ++lFrame) {
        void *lData = pPoints.data();
        uint32_t lCount = 0;
        lFine = lAccessor->readChannelData(0, lFrame * 250, kAccessorBenchPoints, lData, lCount);
    }
    lAccessor->stopMultiThreadRead();
    lAccessor->waitForMultiThreadRead();
    lAccessor->release();
    return lFine;
}

/// fread of the cache's data files, whole.
void AccessorBenchFreadAll(const std::string &pFolder, int pType, std::vector<char> &pBuffer)
{
    if (pType == 1) {
        AccessorBenchFread(pFolder + "bench.mc", pBuffer);
        return;
    }
    for (int lFrame = 0; lFrame < kAccessorBenchFrames; ++lFrame)
        AccessorBenchFread(pFolder + "benchFrame" + std::to_string(lFrame) + ".mc", pBuffer);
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
        if (!AccessorBenchReadAll(lFolder, 0, lPoints))
            cState.SkipWithError("the cache could not be read");
        lAccessorTime += Since(t0);

        t0 = Clock::now();
        AccessorBenchFreadAll(lFolder, lType, lBuffer);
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

/// Every frame of the per-frame cache in order: 0 the direct path, 1 the buffered path on the
/// caller's thread, 2 the buffered path with the read-ahead thread.
void CacheAccessorReadAhead(benchmark::State &cState)
{
    const int lMode = int(cState.range(0));
    const std::string lFolder = AccessorBenchFolder("readahead");
    if (!AccessorBenchWrite(lFolder, 2, kAccessorBenchFrames, kAccessorBenchPoints, 0)) {
        cState.SkipWithError("the cache could not be written");
        std::filesystem::remove_all(lFolder);
        return;
    }
    std::vector<float> lPoints(size_t(kAccessorBenchPoints) * 3);
    std::vector<char> lBuffer(size_t(kAccessorBenchPoints) * 12);
    double lAccessorTime = 0.0, lFreadTime = 0.0;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        if (!AccessorBenchReadAll(lFolder, lMode, lPoints))
            cState.SkipWithError("the cache could not be read");
        lAccessorTime += Since(t0);

        t0 = Clock::now();
        AccessorBenchFreadAll(lFolder, 2, lBuffer);
        lFreadTime += Since(t0);
    }
    std::filesystem::remove_all(lFolder);
    const double lMegabytes =
        double(cState.iterations()) * kAccessorBenchFrames * double(kAccessorBenchPoints) * 12.0 / 1e6;
    cState.counters["accessor MB/s"] = lMegabytes / lAccessorTime;
    cState.counters["fread MB/s"] = lMegabytes / lFreadTime;
    cState.counters["accessor/fread rate"] = lFreadTime / lAccessorTime;
}
// Twenty passes: one pass lasts tens of milliseconds, and on a loaded machine a single pass in
// which the read-ahead thread waits for a processor would otherwise decide the figure.
BENCHMARK(CacheAccessorReadAhead)->Arg(0)->Arg(1)->Arg(2)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Point cache -> per-frame cache -> point cache, beside fread of the point cache and fwrite of
/// the same bytes.
void CachePointCacheRoundTrip(benchmark::State &cState)
{
    const std::string lFolder = AccessorBenchFolder("pc2");
    std::filesystem::create_directories(lFolder);
    const std::string lSource = lFolder + "source.pc2";
    const std::string lBack = lFolder + "back.pc2";
    {
        KPqxPointCacheFile lFile;
        std::vector<float> lPoints(size_t(kAccessorBenchPoints) * 3);
        for (size_t i = 0; i < lPoints.size(); ++i)
            lPoints[i] = float(i) * 0.25f;
        bool lFine = lFile.Open(lSource.c_str(), true) &&
                     lFile.WriteHeader(int(kAccessorBenchPoints), kAccessorBenchFrames, 0.0f, 1.0f);
        for (int lFrame = 0; lFine && lFrame < kAccessorBenchFrames; ++lFrame)
            lFine = lFile.WriteFrame(lFrame, lPoints.data());
        if (!lFine || !lFile.Close()) {
            cState.SkipWithError("the point cache could not be written");
            std::filesystem::remove_all(lFolder);
            return;
        }
    }
    const size_t lBytes = size_t(kAccessorBenchFrames) * kAccessorBenchPoints * 12 + 32;
    std::vector<char> lBuffer(lBytes);
    double lConvertTime = 0.0, lCopyTime = 0.0;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        if (!KPqxConvertPc2ToCache(lSource.c_str(), lFolder.c_str(), "round", 1, 250) ||
            !KPqxConvertCacheToPc2(lBack.c_str(), lFolder.c_str(), "round", 0, 250))
            cState.SkipWithError("a conversion failed");
        lConvertTime += Since(t0);

        t0 = Clock::now();
        AccessorBenchFread(lSource, lBuffer);
        if (std::FILE *lOut = std::fopen((lFolder + "copy.pc2").c_str(), "wb")) {
            std::fwrite(lBuffer.data(), 1, lBuffer.size(), lOut);
            std::fclose(lOut);
        }
        lCopyTime += Since(t0);
    }
    std::filesystem::remove_all(lFolder);
    const double lMegabytes = double(cState.iterations()) * double(lBytes) / 1e6;
    cState.counters["round trip MB/s"] = lMegabytes / lConvertTime;
    cState.counters["fread+fwrite MB/s"] = lMegabytes / lCopyTime;
    cState.counters["round trip/copy rate"] = lCopyTime / lConvertTime;
}
BENCHMARK(CachePointCacheRoundTrip)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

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
