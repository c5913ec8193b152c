// The SDK's streams beside the plain operations they compete with, measured in the same run in
// a RAM-backed folder: disk streams beside std::fstream, the memory file beside memcpy, the
// cipher stream beside nettle's Twofish and memcpy, the CRC beside zlib's crc32. Each ratio is
// the plain time over the SDK time, so 1 means as fast and higher is faster.
#include "PqxSdkBench.h"

#include "fileio/KPqxCipherStream.h"
#include "fileio/KPqxCrcStream.h"
#include "fileio/KPqxStream.h"

#include <benchmark/benchmark.h>
#include <nettle/twofish.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

constexpr size_t kMiB = size_t(1) << 20;

// The file goes to the RAM-backed /dev/shm when that folder is writable, else to /tmp, where the
// figures may include real storage. The process id keeps two runs at the same time apart, and
// pName keeps the benchmarks of one process apart.
std::string StreamBenchFile(const char *pName)
{
    const char *lFolder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(lFolder) + "/pqx_stream_bench_" + std::to_string(getpid()) + "_" + pName;
}

// A linear congruential generator with a fixed seed, so every run gets the same bytes. The first
// step turns 12345 into 87628868 modulo 2^32, whose top byte is 5.
std::vector<unsigned char> StreamBenchBytes(size_t pSize)
{
    std::vector<unsigned char> lBytes(pSize);
    uint32_t lState = 12345;
    for (auto &lByte : lBytes) {
        lState = lState * 1664525u + 1013904223u;
        // The top eight bits are taken because the low bits of such a generator repeat quickly;
        // the lowest one just alternates.
        lByte = static_cast<unsigned char>(lState >> 24);
    }
    return lBytes;
}

// pSdk and pPlain are times summed over all iterations while pBytes is the amount of one
// iteration, so the rates multiply by the iteration count: 256 MiB in each of 2 iterations over
// 0.5 s in all gives 1024 MiB/s. The ratio needs no such scaling, since both sums cover the same
// iterations. Call it after the timing loop.
void StreamBenchRatio(benchmark::State &pState, const char *pName, double pSdk, double pPlain, size_t pBytes)
{
    const double lIterations = double(pState.iterations());
    pState.counters["sdk_MiB_s"] = double(pBytes) * lIterations / kMiB / pSdk;
    pState.counters["plain_MiB_s"] = double(pBytes) * lIterations / kMiB / pPlain;
    pState.counters[pName] = pPlain / pSdk;
}

// Four phases per iteration share one path: SDK write, SDK read, plain write, plain read. Each
// read depends on the write before it having left the full 256 MiB in the file, so the phases
// can't be reordered freely.
void BM_PqxDiskStreamPieces(benchmark::State &pState)
{
    const size_t lTotal = 256 * kMiB;
    const auto lPiece = StreamBenchBytes(kMiB);
    std::vector<unsigned char> lBack(kMiB);
    const std::string lPath = StreamBenchFile("disk");
    double lSdkWrite = 0, lSdkRead = 0, lPlainWrite = 0, lPlainRead = 0;
    for (auto _ : pState) {
        auto t0 = Clock::now();
        {
            // The inner block makes the stream's destructor run before the clock is read, so work
            // put off until Close or destruction counts as writing time.
            KPqxStream lStream;
            lStream.Open(lPath.c_str(), "wb");
            for (size_t lDone = 0; lDone < lTotal; lDone += kMiB)
                lStream.Write(lPiece.data(), kMiB);
            lStream.Close();
        }
        lSdkWrite += Since(t0);
        t0 = Clock::now();
        {
            KPqxStream lStream;
            lStream.Open(lPath.c_str(), "rb");
            for (size_t lDone = 0; lDone < lTotal; lDone += kMiB)
                benchmark::DoNotOptimize(lStream.Read(lBack.data(), kMiB));
        }
        lSdkRead += Since(t0);
        t0 = Clock::now();
        {
            // std::ofstream truncates the existing file by default, and its destructor flushes and
            // closes it at the end of the block, still inside the timed span.
            std::ofstream lOut(lPath, std::ios::binary);
            for (size_t lDone = 0; lDone < lTotal; lDone += kMiB)
                lOut.write(reinterpret_cast<const char *>(lPiece.data()), kMiB);
        }
        lPlainWrite += Since(t0);
        t0 = Clock::now();
        {
            std::ifstream lIn(lPath, std::ios::binary);
            for (size_t lDone = 0; lDone < lTotal; lDone += kMiB)
                lIn.read(reinterpret_cast<char *>(lBack.data()), kMiB);
        }
        lPlainRead += Since(t0);
    }
    // Removed once after the loop, so every write but the first finds a file already at this path.
    std::remove(lPath.c_str());
    // The two MiB/s counters hold the write rates; reading is reported as a ratio alone.
    StreamBenchRatio(pState, "vs_fstream_write", lSdkWrite, lPlainWrite, lTotal);
    pState.counters["vs_fstream_read"] = lPlainRead / lSdkRead;
}
// The fixed count stops the library from choosing its own number of iterations; each one already
// moves 4 * 256 MiB = 1 GiB.
BENCHMARK(BM_PqxDiskStreamPieces)->Unit(benchmark::kMillisecond)->Iterations(2);

// Here the cost per call dominates: 16 * 2^20 = 16,777,216 writes of four bytes make just 64 MiB
// of data.
void BM_PqxDiskStreamRecordHeaders(benchmark::State &pState)
{
    const size_t lCount = 16u << 20;
    const uint32_t lHeader = 0x01020304u;
    const std::string lPath = StreamBenchFile("headers");
    double lSdk = 0, lPlain = 0;
    for (auto _ : pState) {
        auto t0 = Clock::now();
        {
            KPqxStream lStream;
            lStream.Open(lPath.c_str(), "wb");
            for (size_t i = 0; i < lCount; ++i)
                lStream.Write(&lHeader, 4);
            lStream.Close();
        }
        lSdk += Since(t0);
        t0 = Clock::now();
        {
            std::ofstream lOut(lPath, std::ios::binary);
            for (size_t i = 0; i < lCount; ++i)
                lOut.write(reinterpret_cast<const char *>(&lHeader), 4);
        }
        lPlain += Since(t0);
    }
    std::remove(lPath.c_str());
    StreamBenchRatio(pState, "vs_fstream", lSdk, lPlain, lCount * 4);
}
BENCHMARK(BM_PqxDiskStreamRecordHeaders)->Unit(benchmark::kMillisecond)->Iterations(2);

// The buffer is allocated and zeroed before the loop, so neither side pays for the first touch of
// its memory. The writes fill it exactly to its end, 256 pieces of 1 MiB.
void BM_PqxMemoryFilePieces(benchmark::State &pState)
{
    const size_t lTotal = 256 * kMiB;
    const auto lPiece = StreamBenchBytes(kMiB);
    std::vector<unsigned char> lBack(kMiB);
    std::vector<unsigned char> lTarget(lTotal);
    double lSdk = 0, lPlain = 0;
    for (auto _ : pState) {
        auto t0 = Clock::now();
        {
            KPqxStream lStream;
            lStream.OpenMemory(lTarget.data(), lTarget.size(), false);
            for (size_t lDone = 0; lDone < lTotal; lDone += kMiB)
                lStream.Write(lPiece.data(), kMiB);
            // The writes leave the position at the end of the buffer; without the rewind the reads
            // would find nothing left.
            lStream.SetPosition(0);
            for (size_t lDone = 0; lDone < lTotal; lDone += kMiB)
                benchmark::DoNotOptimize(lStream.Read(lBack.data(), kMiB));
        }
        lSdk += Since(t0);
        t0 = Clock::now();
        // The same two passes in the same 1 MiB pieces as the stream made, so the difference is
        // the stream's own overhead.
        for (size_t lDone = 0; lDone < lTotal; lDone += kMiB)
            std::memcpy(lTarget.data() + lDone, lPiece.data(), kMiB);
        for (size_t lDone = 0; lDone < lTotal; lDone += kMiB)
            std::memcpy(lBack.data(), lTarget.data() + lDone, kMiB);
        // Keeps the compiler from dropping the copies as unused.
        benchmark::DoNotOptimize(lBack.data());
        lPlain += Since(t0);
    }
    // Each byte is moved twice, once in and once out, hence 512 MiB per iteration.
    StreamBenchRatio(pState, "vs_memcpy", lSdk, lPlain, 2 * lTotal);
}
BENCHMARK(BM_PqxMemoryFilePieces)->Unit(benchmark::kMillisecond)->Iterations(3);

// All three contenders do a round trip from lClear through lStore into lBack: encrypt and decrypt
// for the SDK and nettle, two copies for memcpy. Each overwrites what the one before left in the
// shared buffers.
void BM_PqxCipherStream(benchmark::State &pState)
{
    const size_t lTotal = 64 * kMiB;
    const unsigned char lKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const auto lClear = StreamBenchBytes(lTotal);
    std::vector<unsigned char> lStore(lTotal);
    std::vector<unsigned char> lBack(lTotal);
    double lSdk = 0, lNettle = 0, lMemcpy = 0;
    for (auto _ : pState) {
        auto t0 = Clock::now();
        {
            KPqxStream lPlain;
            lPlain.OpenMemory(lStore.data(), lStore.size(), false);
            // Declared after the stream it wraps, so it is destroyed first and never outlives
            // lPlain.
            KPqxCipherStream lCipher(lKey, 0, &lPlain, eKPqxStreamWriting, false);
            for (size_t lDone = 0; lDone < lTotal; lDone += kMiB)
                lCipher.Write(lClear.data() + lDone, kMiB);
            lCipher.Close();
        }
        {
            KPqxStream lPlain;
            // A new stream over the same buffer reads back what the writing block stored there, so
            // that block must come first.
            lPlain.OpenMemory(lStore.data(), lStore.size(), false);
            KPqxCipherStream lCipher(lKey, 0, &lPlain, eKPqxStreamReading, false);
            for (size_t lDone = 0; lDone < lTotal; lDone += kMiB)
                lCipher.Read(lBack.data() + lDone, kMiB);
        }
        lSdk += Since(t0);
        t0 = Clock::now();
        twofish_ctx lContext;
        // Setting the key is timed too, as the cipher stream's construction is on the SDK side.
        twofish128_set_key(&lContext, lKey);
        // Nettle takes the destination before the source and wants a length that is a multiple of
        // the 16-byte block; 64 MiB is 4,194,304 blocks.
        twofish_encrypt(&lContext, lTotal, lStore.data(), lClear.data());
        twofish_decrypt(&lContext, lTotal, lBack.data(), lStore.data());
        benchmark::DoNotOptimize(lBack.data());
        lNettle += Since(t0);
        t0 = Clock::now();
        std::memcpy(lStore.data(), lClear.data(), lTotal);
        std::memcpy(lBack.data(), lStore.data(), lTotal);
        benchmark::DoNotOptimize(lBack.data());
        lMemcpy += Since(t0);
    }
    // The plain rate is nettle's; memcpy appears as a ratio alone.
    StreamBenchRatio(pState, "vs_nettle", lSdk, lNettle, 2 * lTotal);
    pState.counters["vs_memcpy"] = lMemcpy / lSdk;
}
BENCHMARK(BM_PqxCipherStream)->Unit(benchmark::kMillisecond)->Iterations(2);

// The register folded from one-byte reads, each through the stream chain, as a plain reading of
// the file check would do it: what the block reads of Checksum gain.
uint32_t ChecksumByteByByte(KPqxCrcStream &pCrc, size_t pSize)
{
    // Starts from the beginning wherever earlier reads left the stream.
    pCrc.SetPosition(0);
    uint32_t lRegister = 0xFFFFFFFFu;
    unsigned char lByte = 0;
    // Ends after pSize bytes or at the first read that doesn't yield one byte, so a short stream
    // gives the register over the bytes it had. The table index is the register's top byte
    // combined with the data byte and stays within 0 to 255: a first byte of 5 gives 0xFF ^ 0x05 =
    // 250. No final inversion is applied.
    for (size_t i = 0; i < pSize && pCrc.Read(&lByte, 1) == 1; ++i)
        lRegister = (lRegister << 8) ^ pCrc.TableEntry(static_cast<int>((lRegister >> 24) ^ lByte));
    return lRegister;
}

// The checksums are kept alive for the compiler but not compared with each other; the benchmark
// measures time alone.
void BM_PqxComputeCrc(benchmark::State &pState)
{
    const size_t lTotal = 256 * kMiB;
    const size_t lByteTotal = 32 * kMiB;
    auto lBytes = StreamBenchBytes(lTotal);
    double lSdk = 0, lZlib = 0, lByteByByte = 0;
    for (auto _ : pState) {
        auto t0 = Clock::now();
        KPqxStream lPlain;
        lPlain.OpenMemory(lBytes.data(), lBytes.size(), false);
        KPqxCrcStream lCrc(0, &lPlain, eKPqxStreamReading, false);
        benchmark::DoNotOptimize(lCrc.Checksum());
        lSdk += Since(t0);
        t0 = Clock::now();
        benchmark::DoNotOptimize(crc32(0L, lBytes.data(), static_cast<uInt>(lTotal)));
        lZlib += Since(t0);
        // The small streams are set up before the clock starts, so this part times just the byte
        // loop, while the block-read time above includes building its streams.
        KPqxStream lSmallPlain;
        lSmallPlain.OpenMemory(lBytes.data(), lByteTotal, false);
        KPqxCrcStream lSmallCrc(0, &lSmallPlain, eKPqxStreamReading, false);
        t0 = Clock::now();
        benchmark::DoNotOptimize(ChecksumByteByByte(lSmallCrc, lByteTotal));
        lByteByByte += Since(t0);
    }
    StreamBenchRatio(pState, "vs_zlib", lSdk, lZlib, lTotal);
    // One-byte reads over the first 32 MiB, as a rate beside the block reads' rate.
    pState.counters["byte_reads_MiB_s"] = double(lByteTotal) * double(pState.iterations()) / kMiB / lByteByByte;
}
BENCHMARK(BM_PqxComputeCrc)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
