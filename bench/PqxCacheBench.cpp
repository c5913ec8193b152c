// A 256 MiB file copied by the cache library's local file transport (one 4096-byte buffer)
// beside a plain read/write loop with a 1 MiB buffer, as cat copies, in the same run, on a
// RAM-backed folder; throughput in MB a second and the ratio of the two.
#include "PqxSdkBench.h"

#include "iff/VLIB/vxLocalFileTransport.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

constexpr size_t kFileBytes = size_t(256) << 20;

/// /dev/shm when there is one, else the temporary folder.
std::string PqxCacheBenchFolder()
{
    const std::filesystem::path lShm("/dev/shm");
    const std::filesystem::path lBase = std::filesystem::is_directory(lShm) ? lShm : std::filesystem::temp_directory_path();
    return (lBase / ("pqx_cache_bench_" + std::to_string(getpid()))).string();
}

bool PqxPlainCopy(const std::string &pFrom, const std::string &pTo)
{
    const int lIn = ::open(pFrom.c_str(), O_RDONLY);
    const int lOut = ::open(pTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char> lBuffer(size_t(1) << 20);
    bool lFine = lIn >= 0 && lOut >= 0;
    for (ssize_t lRead; lFine && (lRead = ::read(lIn, lBuffer.data(), lBuffer.size())) > 0;)
        lFine = ::write(lOut, lBuffer.data(), size_t(lRead)) == lRead;
    if (lIn >= 0)
        ::close(lIn);
    if (lOut >= 0)
        lFine = ::close(lOut) == 0 && lFine;
    return lFine;
}

void CacheFileCopy(benchmark::State &cState)
{
    const std::string lFolder = PqxCacheBenchFolder();
    std::filesystem::create_directories(lFolder);
    const std::string lSource = lFolder + "/source.bin";
    {
        std::vector<char> lChunk(size_t(1) << 20);
        for (size_t i = 0; i < lChunk.size(); ++i)
            lChunk[i] = char(i * 31);
        std::FILE *lFile = std::fopen(lSource.c_str(), "wb");
        for (size_t lWritten = 0; lWritten < kFileBytes; lWritten += lChunk.size())
            std::fwrite(lChunk.data(), 1, lChunk.size(), lFile);
        std::fclose(lFile);
    }
    double lTransport = 0.0, lPlain = 0.0;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        LocalFileTransport lFrom(lSource.c_str()), lTo((lFolder + "/transport.bin").c_str());
        if (lFrom.copyTo(lTo).code() != 0)
            cState.SkipWithError("the transport's copy failed");
        lTransport += Since(t0);

        t0 = Clock::now();
        if (!PqxPlainCopy(lSource, lFolder + "/plain.bin"))
            cState.SkipWithError("the plain copy failed");
        lPlain += Since(t0);
    }
    std::filesystem::remove_all(lFolder);
    const double lMegabytes = double(cState.iterations()) * double(kFileBytes) / 1e6;
    cState.counters["transport copy MB/s"] = lMegabytes / lTransport;
    cState.counters["read/write 1 MiB MB/s"] = lMegabytes / lPlain;
    cState.counters["transport/plain"] = lPlain / lTransport;
}
BENCHMARK(CacheFileCopy)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
