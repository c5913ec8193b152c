// Writing the native container beside the plain operations it competes with, measured in the
// same run: 256 MiB of double arrays in 1 MiB values to a memory file beside memcpy and to a file
// in a RAM-backed folder beside fwrite; the same data deflated at levels 1 and 3 beside zlib's
// compress2, packed and strided (pairs out of triples); big-endian raw arrays beside memcpy; and
// int and double values as text beside std::to_chars into a buffer. Each ratio is the plain time
// over the SDK time, so 1 means as fast and higher is faster.
#include "PqxSdkBench.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

constexpr size_t kMiB = size_t(1) << 20;
constexpr size_t kTotal = 256 * kMiB;
constexpr int kDoublesPerValue = int(kMiB / sizeof(double));

std::string ContainerBenchFile(const char *pName)
{
    const char *lFolder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(lFolder) + "/pqx_container_bench_" + std::to_string(getpid()) + "_" + pName;
}

void ContainerBenchRatio(benchmark::State &pState, const char *pName, double pSdk, double pPlain, size_t pBytes)
{
    const double lIterations = double(pState.iterations());
    pState.counters["sdk_MiB_s"] = double(pBytes) * lIterations / double(kMiB) / pSdk;
    pState.counters["plain_MiB_s"] = double(pBytes) * lIterations / double(kMiB) / pPlain;
    pState.counters[pName] = pPlain / pSdk;
}

/// Writes the doubles as 1 MiB array values, each in a field of its own; a stride of 24 bytes
/// takes pairs out of triples.
void ContainerBenchWrite(KPqxFile &pFile, const std::vector<double> &pValues, bool pStrided)
{
    const size_t lPerValue = pStrided ? size_t(kDoublesPerValue) / 2 * 3 : size_t(kDoublesPerValue);
    for (size_t lAt = 0; lAt + lPerValue <= pValues.size(); lAt += lPerValue) {
        pFile.FieldWriteBegin("Vertices");
        if (pStrided)
            pFile.FieldWriteDoubleArray(kDoublesPerValue / 2, pValues.data() + lAt, 2, 24);
        else
            pFile.FieldWriteDoubleArray(kDoublesPerValue, pValues.data() + lAt);
        pFile.FieldWriteEnd();
    }
}

void BM_PqxContainerMemoryWrite(benchmark::State &pState)
{
    const bool lBigEndian = pState.range(0) != 0;
    const std::vector<double> lValues = pqxbench::SmoothDoubles(kTotal / sizeof(double));
    // Both write into blocks of their own that are in memory already.
    std::vector<unsigned char> lCopy(kTotal, 1);
    std::vector<unsigned char> lBlock(kTotal + kMiB, 1);
    double lSdk = 0, lPlain = 0;
    for (auto _ : pState) {
        auto t0 = Clock::now();
        KPqxFile lFile;
        lFile.SetVersion7(true);
        lFile.ProjectCreateMemory(lBlock.data(), lBlock.size(), nullptr, true, false);
        lFile.SetBigEndian(lBigEndian);
        ContainerBenchWrite(lFile, lValues, false);
        size_t lSize = 0;
        benchmark::DoNotOptimize(lFile.GetMemory(lSize));
        lSdk += Since(t0);
        lFile.ProjectCloseSection();
        t0 = Clock::now();
        for (size_t lAt = 0; lAt < kTotal; lAt += kMiB)
            std::memcpy(lCopy.data() + lAt, reinterpret_cast<const unsigned char *>(lValues.data()) + lAt, kMiB);
        benchmark::DoNotOptimize(lCopy.data());
        lPlain += Since(t0);
    }
    ContainerBenchRatio(pState, "memcpy/sdk", lSdk, lPlain, kTotal);
}
BENCHMARK(BM_PqxContainerMemoryWrite)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_PqxContainerDiskWrite(benchmark::State &pState)
{
    const std::vector<double> lValues = pqxbench::SmoothDoubles(kTotal / sizeof(double));
    const std::string lPath = ContainerBenchFile("disk.pqx");
    const std::string lPlainPath = ContainerBenchFile("plain.bin");
    double lSdk = 0, lPlain = 0;
    for (auto _ : pState) {
        auto t0 = Clock::now();
        {
            KPqxFile lFile;
            lFile.SetVersion7(true);
            lFile.ProjectCreate(lPath.c_str(), nullptr, true, false);
            ContainerBenchWrite(lFile, lValues, false);
            lFile.ProjectClose();
        }
        lSdk += Since(t0);
        t0 = Clock::now();
        FILE *lOut = std::fopen(lPlainPath.c_str(), "wb");
        for (size_t lAt = 0; lOut && lAt < kTotal; lAt += kMiB)
            std::fwrite(reinterpret_cast<const unsigned char *>(lValues.data()) + lAt, 1, kMiB, lOut);
        if (lOut)
            std::fclose(lOut);
        lPlain += Since(t0);
        std::remove(lPath.c_str());
        std::remove(lPlainPath.c_str());
    }
    ContainerBenchRatio(pState, "fwrite/sdk", lSdk, lPlain, kTotal);
}
BENCHMARK(BM_PqxContainerDiskWrite)->Iterations(2)->Unit(benchmark::kMillisecond);

/// Level (1 or 3) and layout (0 packed, 1 strided); compress2 gets the bytes the file stores.
void BM_PqxContainerDeflate(benchmark::State &pState)
{
    const int lLevel = int(pState.range(0));
    const bool lStrided = pState.range(1) != 0;
    // Strided, the triples hold half as much again as the pairs stored.
    const std::vector<double> lValues =
        pqxbench::SmoothDoubles(kTotal / sizeof(double) * (lStrided ? 3 : 2) / 2);
    std::vector<double> lStored;
    if (lStrided) {
        for (size_t i = 0; i + 2 < lValues.size(); i += 3)
            lStored.insert(lStored.end(), {lValues[i], lValues[i + 1]});
    }
    const std::vector<double> &lPlainInput = lStrided ? lStored : lValues;
    const size_t lBytes = lPlainInput.size() * sizeof(double);
    std::vector<unsigned char> lOut(compressBound(uLong(kMiB)));
    double lSdk = 0, lPlain = 0;
    for (auto _ : pState) {
        auto t0 = Clock::now();
        KPqxFile lFile;
        lFile.SetVersion7(true);
        lFile.SetCompression(true);
        lFile.SetCompressionLevel(lLevel);
        lFile.ProjectCreateMemory(nullptr, 0, nullptr, true, false);
        ContainerBenchWrite(lFile, lValues, lStrided);
        lSdk += Since(t0);
        lFile.ProjectCloseSection();
        t0 = Clock::now();
        for (size_t lAt = 0; lAt + kMiB <= lBytes; lAt += kMiB) {
            uLongf lSize = uLongf(lOut.size());
            compress2(lOut.data(), &lSize, reinterpret_cast<const Bytef *>(lPlainInput.data()) + lAt, uLong(kMiB), lLevel);
            benchmark::DoNotOptimize(lSize);
        }
        lPlain += Since(t0);
    }
    ContainerBenchRatio(pState, "compress2/sdk", lSdk, lPlain, lBytes);
}
BENCHMARK(BM_PqxContainerDeflate)
    ->Args({1, 0})
    ->Args({3, 0})
    ->Args({1, 1})
    ->Args({3, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

/// 50 MiB of text: int values (0) or double values (1), against std::to_chars of the same numbers.
void BM_PqxContainerTextValues(benchmark::State &pState)
{
    const bool lDoubles = pState.range(0) != 0;
    const size_t lCount = lDoubles ? 3000000 : 7000000;
    const std::vector<double> lValues = pqxbench::SmoothDoubles(lCount);
    // Both write into buffers that are in memory already.
    std::vector<char> lBuffer(64 * kMiB, 1);
    std::vector<char> lBlock(96 * kMiB, 1);
    double lSdk = 0, lPlain = 0;
    size_t lTextBytes = 0;
    for (auto _ : pState) {
        auto t0 = Clock::now();
        KPqxFile lFile;
        lFile.SetVersion7(true);
        lFile.ProjectCreateMemory(lBlock.data(), lBlock.size(), nullptr, false, false);
        for (size_t i = 0; i < lCount; i += 100) {
            lFile.FieldWriteBegin("V");
            for (size_t j = i; j < i + 100 && j < lCount; ++j) {
                if (lDoubles)
                    lFile.FieldWriteDouble(lValues[j]);
                else
                    lFile.FieldWriteInt(int(lValues[j] * 1000.0));
            }
            lFile.FieldWriteEnd();
        }
        size_t lSize = 0;
        benchmark::DoNotOptimize(lFile.GetMemory(lSize));
        lSdk += Since(t0);
        lTextBytes = size_t(lFile.GetStreamPosition());
        lFile.ProjectCloseSection();
        t0 = Clock::now();
        char *lAt = lBuffer.data();
        char *const lEnd = lBuffer.data() + lBuffer.size();
        for (size_t j = 0; j < lCount; ++j) {
            const auto lResult = lDoubles ? std::to_chars(lAt, lEnd, lValues[j], std::chars_format::general, 15)
                                          : std::to_chars(lAt, lEnd, int(lValues[j] * 1000.0));
            lAt = lResult.ptr;
            if (lAt < lEnd)
                *lAt++ = ',';
        }
        benchmark::DoNotOptimize(lAt);
        lPlain += Since(t0);
    }
    ContainerBenchRatio(pState, "to_chars/sdk", lSdk, lPlain, lTextBytes);
}
BENCHMARK(BM_PqxContainerTextValues)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
