// A 1,400 x 1,400 quad mesh (1.96 M quads, about 329 MB of arrays) read from a version-7 binary
// file on disk, from the file's opening to its close, beside `fread` of the same file into
// freshly mapped memory, both from the page cache (each is run once before it is timed), one after
// the other in each iteration: the figures are MB/s of the file's bytes in the fastest iteration of each (the
// machine is shared: the slower ones measure its other work), "sdk/fread" is the read's speed
// over `fread`'s (1 is as fast), and "mean sdk/fread" the same for the mean times.
#include "PqxMeshFile.h"
#include "PqxSdkBench.h"

#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "readers/KPqxReaderNative7.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

constexpr int kSide = 1400;

/// Writes the mesh file into the system's temporary folder; its path, empty when it failed.
std::string WriteMeshFile()
{
    const std::vector<unsigned char> lBytes =
        pqxbench::MeshFile(pqxbench::MakeMeshArrays(kSide), 7100, true);
    std::error_code lError;
    const std::filesystem::path lPath =
        std::filesystem::temp_directory_path(lError) / ("pqx-mesh-read-" + std::to_string(getpid()) + ".bin");
    FILE *lFile = lBytes.empty() || lError ? nullptr : std::fopen(lPath.c_str(), "wb");
    if (!lFile)
        return {};
    const bool lWritten = std::fwrite(lBytes.data(), 1, lBytes.size(), lFile) == lBytes.size();
    if (std::fclose(lFile) != 0 || !lWritten) {
        std::filesystem::remove(lPath, lError);
        return {};
    }
    return lPath.string();
}

/// The mesh read from the file, its seconds (open to close); false when it was not read whole.
bool ReadMeshFile(KPqxSdkManager &pManager, KPqxImporter &pImporter, const std::string &pPath, double &outSeconds)
{
    KPqxMesh *lMesh = KPqxMesh::Create(&pManager, "mesh");
    const Clock::time_point t0 = Clock::now();
    bool lRead = false;
    {
        KPqxFile lFile;
        lFile.SetVersion7Mode(true);
        if (lFile.ProjectOpen(pPath.c_str(), nullptr, false, true) && lFile.FieldReadBegin("Geometry") &&
            lFile.FieldReadBlockBegin()) {
            KPqxReaderNative7 lReader(pManager, pImporter, 0);
            lReader.GetData()->mFile = &lFile;
            lRead = lReader.ReadMesh(lMesh);
            lReader.GetData()->mFile = nullptr;
            lFile.FieldReadBlockEnd();
            lFile.FieldReadEnd();
        }
        lRead = lFile.ProjectClose() && lRead;
    }
    outSeconds = Since(t0);
    const KPqxLayer *lLayer = lMesh->GetLayer(0);
    lRead = lRead && lMesh->GetPolygonCount() == kSide * kSide && lLayer && lLayer->GetNormals() &&
            lLayer->GetNormals()->GetDirectArray().GetCount() == 4 * kSide * kSide && lLayer->GetUVs() &&
            lLayer->GetMaterials();
    lMesh->Destroy();
    return lRead;
}

/// The file read whole with `fread` into memory just mapped (fresh pages, as a first read into
/// new memory meets them, whatever blocks the heap kept from benchmarks run before); its seconds,
/// or a negative number when it was not read whole.
double FreadFile(const std::string &pPath, size_t pSize)
{
    const Clock::time_point t0 = Clock::now();
    FILE *lFile = std::fopen(pPath.c_str(), "rb");
    void *lBuffer = mmap(nullptr, pSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const bool lMapped = lBuffer != MAP_FAILED;
    const size_t lRead = lFile && lMapped ? std::fread(lBuffer, 1, pSize, lFile) : 0;
    if (lFile)
        std::fclose(lFile);
    benchmark::DoNotOptimize(lBuffer);
    const double lSeconds = Since(t0);
    if (lMapped)
        munmap(lBuffer, pSize);
    return lRead == pSize ? lSeconds : -1.0;
}

void BM_PqxReadMeshFile(benchmark::State &pState)
{
    const std::string lPath = WriteMeshFile();
    std::error_code lError;
    const size_t lSize = lPath.empty() ? 0 : size_t(std::filesystem::file_size(lPath, lError));
    if (lPath.empty() || lError || FreadFile(lPath, lSize) < 0.0) {
        pState.SkipWithError("no file");
        return;
    }
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    // Both are done once before they are timed: the first run into memory the process never
    // had also waits for the machine to give it pages at all.
    double lSeconds = 0.0;
    if (!ReadMeshFile(*lManager, *lImporter, lPath, lSeconds))
        pState.SkipWithError("mesh not read");
    double lRead = 1e30, lFread = 1e30, lReadSum = 0.0, lFreadSum = 0.0;
    for (auto _ : pState) {
        if (!ReadMeshFile(*lManager, *lImporter, lPath, lSeconds)) {
            pState.SkipWithError("mesh not read");
            break;
        }
        lRead = std::min(lRead, lSeconds);
        lReadSum += lSeconds;
        lSeconds = FreadFile(lPath, lSize);
        if (lSeconds < 0.0) {
            pState.SkipWithError("file not read");
            break;
        }
        lFread = std::min(lFread, lSeconds);
        lFreadSum += lSeconds;
    }
    lImporter->Destroy();
    lManager->Destroy();
    std::filesystem::remove(lPath, lError);
    const double lBytes = double(lSize);
    pState.counters["file_MB"] = double(lSize) / 1e6;
    pState.counters["sdk_MB/s"] = lBytes / 1e6 / lRead;
    pState.counters["fread_MB/s"] = lBytes / 1e6 / lFread;
    pState.counters["sdk/fread"] = lFread / lRead;
    pState.counters["mean sdk/fread"] = lFreadSum / lReadSum;
}
BENCHMARK(BM_PqxReadMeshFile)->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
