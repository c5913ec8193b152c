// 256 MiB written by the cache library's file layer as FOR4 groups of 1 MiB chunks begun with
// unknown size (each size patched when its chunk ends) beside fwrite of the same bytes, in the
// same run, on a RAM-backed folder; throughput, their ratio and the stream positionings per MiB.
#include "PqxSdkBench.h"

#include "iff/VLIB/vlibChunk.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

constexpr size_t kIffBenchChunk = size_t(1) << 20;
constexpr int kIffBenchChunks = 256;
constexpr int kIffBenchChunksPerGroup = 16;

// The process id in the name keeps two runs at the same time out of each other's folder; the
// caller creates the folder and removes it.
std::string PqxIffBenchFolder()
{
    // Where /dev/shm is not a directory the system's temporary folder serves, which may lie on a
    // disk whose speed then enters the figures.
    const std::filesystem::path lShm("/dev/shm");
    const std::filesystem::path lBase = std::filesystem::is_directory(lShm) ? lShm : std::filesystem::temp_directory_path();
    return (lBase / ("pqx_iff_bench_" + std::to_string(getpid()))).string();
}

bool PqxIffWriteGroups(const std::string &pPath, const std::vector<char> &pChunk)
{
    VlibFile *lFile = vlibOpen(pPath.c_str(), "w");
    if (!lFile)
        return false;
    bool lFine = true;
    for (int i = 0; lFine && i < kIffBenchChunks; ++i) {
        // A group starts at every sixteenth chunk, so the 256 chunks fall into 16 groups. At i = 0
        // no group is open yet and only the begin runs; at 16, 32 and so on the group before is
        // ended first.
        if (i % kIffBenchChunksPerGroup == 0)
            lFine = (i == 0 || vlibEndGroup(lFile) == 0) && vlibBeginGroup(lFile, vxIffTagOf("FOR4"), vxIffTagOf("BNCH")) == 0;
        lFine = lFine && vlibBeginChunk(lFile, vxIffTagOf("DATA"), -1) == 0 &&
                vlibWriteChunkData(lFile, pChunk.data(), int64_t(pChunk.size())) == int64_t(pChunk.size()) &&
                vlibEndChunk(lFile) == 0;
    }
    // The loop ends a group only when it opens the next, so the last one is still open here.
    lFine = lFine && vlibEndGroup(lFile) == 0;
    // vlibClose stands first so that the file is closed even after a failed write; the result is
    // then still false.
    return vlibClose(lFile) == 0 && lFine;
}

bool PqxIffPlainWrite(const std::string &pPath, const std::vector<char> &pChunk)
{
    std::FILE *lFile = std::fopen(pPath.c_str(), "wb");
    bool lFine = lFile != nullptr;
    for (int i = 0; lFine && i < kIffBenchChunks; ++i)
        lFine = std::fwrite(pChunk.data(), 1, pChunk.size(), lFile) == pChunk.size();
    // fclose writes out what the C library still buffers, so its failure counts as a failed write
    // and its time belongs to the measured span.
    return lFile && std::fclose(lFile) == 0 && lFine;
}

void IffChunkWrite(benchmark::State &cState)
{
    const std::string lFolder = PqxIffBenchFolder();
    std::filesystem::create_directories(lFolder);
    std::vector<char> lChunk(kIffBenchChunk);
    for (size_t i = 0; i < lChunk.size(); ++i)
        lChunk[i] = char(i * 31);
    double lLayer = 0.0, lPlain = 0.0;
    uint64_t lPositionings = 0;
    for (auto _ : cState) {
        const uint64_t lBefore = vlibStreamPositionings();
        Clock::time_point t0 = Clock::now();
        if (!PqxIffWriteGroups(lFolder + "/groups.iff", lChunk))
            cState.SkipWithError("the chunk writes failed");
        lLayer += Since(t0);
        lPositionings += vlibStreamPositionings() - lBefore;

        t0 = Clock::now();
        if (!PqxIffPlainWrite(lFolder + "/plain.bin", lChunk))
            cState.SkipWithError("the plain writes failed");
        lPlain += Since(t0);
    }
    std::filesystem::remove_all(lFolder);
    // Megabytes of 10^6 bytes, although the chunks are MiB: an iteration writes 256 × 1,048,576
    // bytes, about 268.4 MB, on each side.
    const double lMegabytes = double(cState.iterations()) * double(kIffBenchChunk) * kIffBenchChunks / 1e6;
    cState.counters["chunk writes MB/s"] = lMegabytes / lLayer;
    cState.counters["fwrite MB/s"] = lMegabytes / lPlain;
    // Both sides write the same amount, so the inverse ratio of the times is the ratio of the
    // throughputs: 2.5 s for the layer and 2.0 s for fwrite give 0.8.
    cState.counters["chunks/fwrite"] = lPlain / lLayer;
    cState.counters["positionings per MiB"] = double(lPositionings) / double(cState.iterations() * kIffBenchChunks);
}
BENCHMARK(IffChunkWrite)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
