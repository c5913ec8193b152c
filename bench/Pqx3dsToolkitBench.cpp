// A 3DS mesh file of 50 meshes of 20,000 vertices and 40,000 faces each (about 28 MB), made and
// saved by the 3DS toolkit, opened and loaded into a database from the page cache beside `fread`
// of the whole file into memory, one after the other in each iteration. Loading reads the chunk
// headers only, so it should take at most a tenth of the read: "fread/load" is the read's time
// over the load's (10 or more meets that), in the fastest iteration of each, and "mean
// fread/load" the same for the mean times.
// Beside it, every mesh of the same file got and released from a loaded database and `fread` of
// the file, in each iteration: "get/fread" is the gets' bytes per second over the read's (0.3 or
// more meets that), and "peak/largest" the growth of the resident-set high-water mark during
// the gets over the largest mesh's arrays (3 or less meets that).
#include "PqxSdkBench.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsObjects.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsStrings.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

constexpr int kMeshes = 50;
constexpr uint16_t kVertices = 20000;
constexpr uint16_t kFaces = 40000;

/// One named mesh object with its points and faces, below MDATA.
void Add3dsMesh(Tk3dsChunk *pMdata, int pIndex)
{
    Tk3dsChunk *lObject = nullptr;
    auto *lName = static_cast<Tk3dsNameRecord *>(Tk3dsInitChunkWithData(&lObject, NAMED_OBJECT));
    lName->mName = Tk3dsStrDup(("Mesh" + std::to_string(pIndex)).c_str());
    Tk3dsInsertChildChunk(pMdata, lObject);
    Tk3dsChunk *lMesh = nullptr;
    Tk3dsInitChunkAs(&lMesh, N_TRI_OBJECT);
    Tk3dsInsertChildChunk(lObject, lMesh);
    Tk3dsChunk *lPoints = nullptr;
    auto *lPointArray = static_cast<Tk3dsPointArrayRecord *>(Tk3dsInitChunkWithData(&lPoints, POINT_ARRAY));
    lPointArray->mCount = kVertices;
    lPointArray->mPoints = static_cast<Tk3dsPoint *>(KPqxMemCalloc(kVertices, sizeof(Tk3dsPoint)));
    for (uint16_t i = 0; i < kVertices; ++i)
        lPointArray->mPoints[i] = {float(i % 200), float(i / 200), float(pIndex)};
    Tk3dsAddChildChunk(lMesh, lPoints);
    Tk3dsChunk *lFaces = nullptr;
    auto *lFaceArray = static_cast<Tk3dsFaceArrayRecord *>(Tk3dsInitChunkWithData(&lFaces, FACE_ARRAY));
    lFaceArray->mCount = kFaces;
    lFaceArray->mFaces = static_cast<Tk3dsFace *>(KPqxMemCalloc(kFaces, sizeof(Tk3dsFace)));
    for (uint16_t i = 0; i < kFaces; ++i)
        lFaceArray->mFaces[i] = {uint16_t(i / 2 % 19800), uint16_t(i / 2 % 19800 + 1), uint16_t(i / 2 % 19800 + 200), 7};
    Tk3dsAddChildChunk(lMesh, lFaces);
}

/// Writes the mesh file with the toolkit; its path, empty when it failed.
std::string Write3dsFile()
{
    std::error_code lError;
    const std::filesystem::path lPath =
        std::filesystem::temp_directory_path(lError) / ("pqx-3ds-" + std::to_string(getpid()) + ".3ds");
    Tk3dsClearErrors();
    Tk3dsDatabase *lDatabase = nullptr;
    Tk3dsInitDatabase(&lDatabase);
    Tk3dsNewDatabase(lDatabase, kTk3dsMeshFile);
    Tk3dsChunk *lMdata = nullptr;
    Tk3dsFindChunk(lDatabase->mTop, MDATA, &lMdata);
    for (int i = 0; i < kMeshes && lMdata; ++i)
        Add3dsMesh(lMdata, i);
    if (Tk3dsFile *lFile = Tk3dsOpenFile(lPath.c_str(), "wb"))
        Tk3dsSaveDatabase(lFile, lDatabase);
    Tk3dsReleaseDatabase(&lDatabase);
    Tk3dsCloseAllFiles();
    const bool lWritten = !Tk3dsErrorPending();
    Tk3dsClearErrors();
    return lWritten && !lError ? lPath.string() : std::string();
}

/// The file opened and loaded into a database; its seconds, negative on failure. The meshes
/// are counted after the time is taken.
double Load3dsFile(const std::string &pPath, size_t &outMeshes)
{
    const Clock::time_point t0 = Clock::now();
    Tk3dsDatabase *lDatabase = nullptr;
    Tk3dsInitDatabase(&lDatabase);
    if (Tk3dsFile *lFile = Tk3dsOpenFile(pPath.c_str(), "rb"))
        Tk3dsLoadDatabase(lFile, lDatabase);
    const double lSeconds = Since(t0);
    outMeshes = 0;
    while (Tk3dsGetNamedObjectByIndex(lDatabase, N_TRI_OBJECT, uint32_t(outMeshes)))
        ++outMeshes;
    Tk3dsReleaseDatabase(&lDatabase);
    Tk3dsCloseAllFiles();
    const bool lLoaded = !Tk3dsErrorPending();
    Tk3dsClearErrors();
    return lLoaded ? lSeconds : -1.0;
}

double Fread3dsFile(const std::string &pPath, std::vector<unsigned char> &pBuffer)
{
    const Clock::time_point t0 = Clock::now();
    FILE *lFile = std::fopen(pPath.c_str(), "rb");
    const size_t lRead = lFile ? std::fread(pBuffer.data(), 1, pBuffer.size(), lFile) : 0;
    if (lFile)
        std::fclose(lFile);
    benchmark::DoNotOptimize(pBuffer.data());
    const double lSeconds = Since(t0);
    return lRead == pBuffer.size() ? lSeconds : -1.0;
}

void BM_Pqx3dsLoadDatabase(benchmark::State &pState)
{
    const std::string lPath = Write3dsFile();
    std::error_code lError;
    const size_t lSize = lPath.empty() ? 0 : size_t(std::filesystem::file_size(lPath, lError));
    std::vector<unsigned char> lBuffer(lSize);
    size_t lMeshes = 0;
    if (lPath.empty() || lError || Fread3dsFile(lPath, lBuffer) < 0.0 || Load3dsFile(lPath, lMeshes) < 0.0 ||
        lMeshes != kMeshes) {
        pState.SkipWithError("no file");
        return;
    }
    double lLoad = 1e30, lFread = 1e30, lLoadSum = 0.0, lFreadSum = 0.0;
    for (auto _ : pState) {
        const double lLoadSeconds = Load3dsFile(lPath, lMeshes);
        const double lFreadSeconds = Fread3dsFile(lPath, lBuffer);
        if (lLoadSeconds < 0.0 || lFreadSeconds < 0.0 || lMeshes != kMeshes) {
            pState.SkipWithError("not read");
            break;
        }
        lLoad = std::min(lLoad, lLoadSeconds);
        lFread = std::min(lFread, lFreadSeconds);
        lLoadSum += lLoadSeconds;
        lFreadSum += lFreadSeconds;
    }
    std::filesystem::remove(lPath, lError);
    pState.counters["file_MB"] = double(lSize) / 1e6;
    pState.counters["load_ms"] = lLoad * 1e3;
    pState.counters["fread_ms"] = lFread * 1e3;
    pState.counters["fread/load"] = lFread / lLoad;
    pState.counters["mean fread/load"] = lFreadSum / lLoadSum;
}
BENCHMARK(BM_Pqx3dsLoadDatabase)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A kibibyte line of /proc/self/status ("VmHWM", "VmRSS") in bytes; 0 when missing.
double Pqx3dsStatusBytes(const std::string &pKey)
{
    std::ifstream lStatus("/proc/self/status");
    for (std::string lLine; std::getline(lStatus, lLine);) {
        if (lLine.rfind(pKey + ":", 0) == 0)
            return std::stod(lLine.substr(pKey.size() + 1)) * 1024.0;
    }
    return 0.0;
}

/// Lets the high-water mark start again from the resident set.
void Pqx3dsResetHighWaterMark()
{
    std::ofstream lClear("/proc/self/clear_refs");
    lClear << "5";
}

/// Every mesh got and released from a loaded database; the seconds of the gets, negative on
/// failure. peak is the high-water mark's growth over the resident set at the start.
double Get3dsMeshes(const std::string &pPath, size_t &outMeshes, double &outPeak)
{
    Tk3dsDatabase *lDatabase = nullptr;
    Tk3dsInitDatabase(&lDatabase);
    if (Tk3dsFile *lFile = Tk3dsOpenFile(pPath.c_str(), "rb"))
        Tk3dsLoadDatabase(lFile, lDatabase);
    const uint32_t lCount = Tk3dsCountMeshes(lDatabase);
    const double lResident = Pqx3dsStatusBytes("VmRSS");
    Pqx3dsResetHighWaterMark();
    const Clock::time_point t0 = Clock::now();
    outMeshes = 0;
    for (uint32_t i = 0; i < lCount && !Tk3dsErrorPending(); ++i) {
        Tk3dsMesh *lMesh = nullptr;
        Tk3dsGetMeshByIndex(lDatabase, i, &lMesh);
        if (lMesh && lMesh->mVertexCount == kVertices && lMesh->mFaceCount == kFaces)
            ++outMeshes;
        benchmark::DoNotOptimize(lMesh);
        Tk3dsReleaseMesh(&lMesh);
    }
    const double lSeconds = Since(t0);
    outPeak = Pqx3dsStatusBytes("VmHWM") - lResident;
    Tk3dsReleaseDatabase(&lDatabase);
    Tk3dsCloseAllFiles();
    const bool lGot = !Tk3dsErrorPending();
    Tk3dsClearErrors();
    return lGot ? lSeconds : -1.0;
}

void BM_Pqx3dsGetMeshes(benchmark::State &pState)
{
    const std::string lPath = Write3dsFile();
    std::error_code lError;
    const size_t lSize = lPath.empty() ? 0 : size_t(std::filesystem::file_size(lPath, lError));
    std::vector<unsigned char> lBuffer(lSize);
    size_t lMeshes = 0;
    double lPeak = 0.0;
    if (lPath.empty() || lError || Fread3dsFile(lPath, lBuffer) < 0.0) {
        pState.SkipWithError("no file");
        return;
    }
    double lGet = 1e30, lFread = 1e30, lGetSum = 0.0, lFreadSum = 0.0, lPeakMax = 0.0;
    for (auto _ : pState) {
        const double lGetSeconds = Get3dsMeshes(lPath, lMeshes, lPeak);
        const double lFreadSeconds = Fread3dsFile(lPath, lBuffer);
        if (lGetSeconds < 0.0 || lFreadSeconds < 0.0 || lMeshes != kMeshes) {
            pState.SkipWithError("not got");
            break;
        }
        lGet = std::min(lGet, lGetSeconds);
        lFread = std::min(lFread, lFreadSeconds);
        lGetSum += lGetSeconds;
        lFreadSum += lFreadSeconds;
        lPeakMax = std::max(lPeakMax, lPeak);
    }
    std::filesystem::remove(lPath, lError);
    const double lLargest = double(kVertices) * sizeof(Tk3dsPoint) + double(kFaces) * sizeof(Tk3dsFace);
    pState.counters["file_MB"] = double(lSize) / 1e6;
    pState.counters["get_ms"] = lGet * 1e3;
    pState.counters["fread_ms"] = lFread * 1e3;
    pState.counters["get/fread"] = lFread / lGet;
    pState.counters["mean get/fread"] = lFreadSum / lGetSum;
    pState.counters["peak_MB"] = lPeakMax / 1e6;
    pState.counters["largest_mesh_MB"] = lLargest / 1e6;
    pState.counters["peak/largest"] = lPeakMax / lLargest;
}
BENCHMARK(BM_Pqx3dsGetMeshes)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
