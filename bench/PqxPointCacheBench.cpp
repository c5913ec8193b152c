// A point cache of 100,000 points x 100 samples written and read through the SDK's cache object
// (double frames, each value converted between double and float once) beside fwrite and fread
// of the same float bytes, in the same run; throughput in MB of file data a second.
#include "PqxSdkBench.h"

#include "core/manager/KPqxSdkManager.h"
#include "scene/KPqxCache.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

// Times a point cache as four separate passes per iteration: the SDK writes 100 frames, fwrite
// writes the same values as raw floats, then each file is read back in the same order. The cache
// object is created once and reopened for each pass, first for writing and then for reading, so
// the write pass has to come first. Both files live in a temporary folder named after the process
// id, which is removed once the loop is over.
constexpr int kPoints = 100000;
constexpr int kSamples = 100;

void PointCacheThroughput(benchmark::State &cState)
{
    const std::string lFolder = std::filesystem::temp_directory_path().string() + "/pqx_point_cache_bench_"
                              + std::to_string(getpid());
    std::filesystem::create_directories(lFolder);
    const std::string lSdkPath = lFolder + "/sdk.pc2";
    const std::string lPlainPath = lFolder + "/plain.bin";
    std::vector<double> lFrame(size_t(kPoints) * 3);
    // The values are quarters from 0 to 249.75, which a float holds exactly, so the conversion to
    // lFloats loses nothing.
    for (size_t i = 0; i < lFrame.size(); ++i)
        lFrame[i] = double(i % 1000) * 0.25;
    std::vector<float> lFloats(lFrame.size());
    for (size_t i = 0; i < lFrame.size(); ++i)
        lFloats[i] = float(lFrame[i]);
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxCache *lCache = KPqxCache::Create(lManager, "cache");
    lCache->SetCacheFileFormat(KPqxCache::ePC2);
    lCache->SetCacheFileName("sdk.pc2", lSdkPath.c_str());
    double lSdkWrite = 0.0, lSdkRead = 0.0, lPlainWrite = 0.0, lPlainRead = 0.0;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        if (!lCache->OpenFileForWrite(0.0, 30.0, kSamples, kPoints))
            cState.SkipWithError("no point cache written");
        for (int i = 0; i < kSamples; ++i)
            lCache->Write(i, lFrame.data());
        // Closing is part of the timed pass, as on the plain side, where fclose still has to hand
        // over what stdio buffered.
        lCache->CloseFile();
        lSdkWrite += Since(t0);

        t0 = Clock::now();
        std::FILE *lFile = std::fopen(lPlainPath.c_str(), "wb");
        for (int i = 0; i < kSamples; ++i)
            std::fwrite(lFloats.data(), sizeof(float), lFloats.size(), lFile);
        std::fclose(lFile);
        lPlainWrite += Since(t0);

        t0 = Clock::now();
        if (!lCache->OpenFileForRead())
            cState.SkipWithError("no point cache read");
        // This reads back into the frame that the next iteration writes again.
        for (int i = 0; i < kSamples; ++i)
            lCache->Read(i, lFrame.data(), kPoints);
        lCache->CloseFile();
        lSdkRead += Since(t0);

        t0 = Clock::now();
        lFile = std::fopen(lPlainPath.c_str(), "rb");
        for (int i = 0; i < kSamples; ++i)
            if (std::fread(lFloats.data(), sizeof(float), lFloats.size(), lFile) != lFloats.size())
                cState.SkipWithError("short plain read");
        std::fclose(lFile);
        lPlainRead += Since(t0);
        benchmark::DoNotOptimize(lFrame.data());
        benchmark::DoNotOptimize(lFloats.data());
    }
    lManager->Destroy();
    std::filesystem::remove_all(lFolder);
    // A point takes 12 bytes, three floats of 4. Three iterations of 100 samples of 100,000 points
    // make 360 MB for each pass.
    const double lMegabytes = double(cState.iterations()) * kSamples * kPoints * 12.0 / 1e6;
    cState.counters["sdk write MB/s"] = lMegabytes / lSdkWrite;
    cState.counters["fwrite MB/s"] = lMegabytes / lPlainWrite;
    cState.counters["sdk read MB/s"] = lMegabytes / lSdkRead;
    cState.counters["fread MB/s"] = lMegabytes / lPlainRead;
    // These are the plain time over the SDK's, so 1 means as fast and higher is faster.
    cState.counters["write sdk/plain"] = lPlainWrite / lSdkWrite;
    cState.counters["read sdk/plain"] = lPlainRead / lSdkRead;
}
BENCHMARK(PointCacheThroughput)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
