// A 1,000 x 1,000 quad mesh (1,002,001 control points, 4,000,000 polygon-vertex indices,
// normals by polygon vertex, one UV set by index to direct, one all-same material) read by
// `ReadMesh` from files in memory, beside building the same mesh through the SDK from
// std::vectors in the same run: "sdk/plain" is the version-7 binary read over the direct build.
// Also printed: copying the arrays' bytes with memcpy, and the same mesh read from a version-6
// binary file and a version-7 text file ("v6/v7" and "text/v7" are their times over the
// version-7 binary read).
#include "PqxMemoryFile.h"
#include "PqxMeshFile.h"
#include "PqxSdkBench.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxFileHeaderInfo.h"
#include "fileio/KPqxIO.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::MeshArrays;
using pqxbench::Since;

namespace {

// Compares reading a mesh from in-memory files with building it directly from the arrays those
// files were written from. The files are made once before the loop, and each iteration then runs
// the binary version-7 read, the direct build, the version-6 read, the text read and a plain
// memory copy in turn. Each helper creates a mesh, times only the work on it, destroys it and
// returns the seconds for the caller to add up. A read also reports whether the mesh came out
// complete, and one incomplete mesh stops the benchmark.
constexpr int kSide = 1000;

const MeshArrays &Arrays()
{
    // Filled on the first call, which comes before the timed loop, and shared from then on, so the
    // files and the direct build use identical data.
    static const MeshArrays cArrays = pqxbench::MakeMeshArrays(kSide);
    return cArrays;
}

/// The mesh read from the file by the reader of the version; the seconds of `ReadMesh` alone.
template <typename Reader>
double ReadOnce(KPqxSdkManager &pManager, KPqxImporter &pImporter, const std::vector<unsigned char> &pBytes,
                bool pVersion7, bool &outSound)
{
    KPqxFile lFile;
    lFile.SetVersion7Mode(pVersion7);
    // Cleared first, so the early return below counts as a failed read.
    outSound = false;
    if (!pqxbench::OpenMemorySection(lFile, pBytes, "Geometry"))
        return 0.0;
    Reader lReader(pManager, pImporter, 0);
    // The two readers keep their file pointer in different places, hence the compile-time choice,
    // which is repeated when the pointer is cleared.
    if constexpr (std::is_same_v<Reader, KPqxReaderNative7>)
        lReader.GetData()->mFile = &lFile;
    else
        lReader.mFile = &lFile;
    KPqxMesh *lMesh = KPqxMesh::Create(&pManager, "mesh");
    const Clock::time_point t0 = Clock::now();
    lReader.ReadMesh(lMesh);
    const double lSeconds = Since(t0);
    const KPqxLayer *lLayer = lMesh->GetLayer(0);
    // Runs after the clock has stopped. It expects 1,000,000 polygons and 4,000,000 normals, but
    // for UVs and materials only that they are present. The layer is tested before it is used, so
    // a mesh without one gives false.
    outSound = lMesh->GetPolygonCount() == kSide * kSide && lLayer && lLayer->GetNormals() &&
               lLayer->GetNormals()->GetDirectArray().GetCount() == 4 * kSide * kSide && lLayer->GetUVs() &&
               lLayer->GetMaterials();
    // The reader only borrows lFile, so the pointer is taken back before both go out of scope.
    if constexpr (std::is_same_v<Reader, KPqxReaderNative7>)
        lReader.GetData()->mFile = nullptr;
    else
        lReader.mFile = nullptr;
    lMesh->Destroy();
    return lSeconds;
}

/// The same mesh built through the SDK from the vectors; its seconds.
double BuildOnce(KPqxSdkManager &pManager)
{
    const MeshArrays &a = Arrays();
    KPqxMesh *lMesh = KPqxMesh::Create(&pManager, "mesh");
    const Clock::time_point t0 = Clock::now();
    // Three doubles make a point: 3,006,003 values give 1,002,001 points.
    const int lPoints = int(a.mVertices.size() / 3);
    lMesh->SetControlPointCount(lPoints);
    KPqxVector4 *lOut = lMesh->GetControlPoints();
    for (int i = 0; i < lPoints; ++i)
        lOut[i] = KPqxVector4(a.mVertices[size_t(i) * 3], a.mVertices[size_t(i) * 3 + 1],
                              a.mVertices[size_t(i) * 3 + 2], 0.0);
    lMesh->BeginPolygon(-1, -1, -1, true);
    for (size_t i = 0; i < a.mPolygonVertices.size(); ++i) {
        const int32_t v = a.mPolygonVertices[i];
        // A negative index marks a polygon's last corner and holds its bitwise complement. The
        // first quad is stored as 0, 1, 1002, -1002, and ~(-1002) gives back 1001.
        lMesh->AddPolygon(v < 0 ? ~v : v, -1);
        // The next polygon is opened only while indices remain; otherwise an empty one would be
        // left after the last quad.
        if (v < 0 && i + 1 < a.mPolygonVertices.size())
            lMesh->BeginPolygon(-1, -1, -1, true);
    }
    KPqxLayer *lLayer = lMesh->GetLayer(0);
    KPqxLayerElementNormal *lNormals = KPqxLayerElementNormal::Create(lMesh, "");
    lNormals->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
    const int lNormalCount = int(a.mNormals.size() / 3);
    // Sized first, then written through the locked pointer, which saves a call per element.
    lNormals->GetDirectArray().Resize(lNormalCount);
    KPqxVector4 *lNormalItems = lNormals->GetDirectArray().GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE);
    for (int i = 0; i < lNormalCount; ++i)
        lNormalItems[i] = KPqxVector4(a.mNormals[size_t(i) * 3], a.mNormals[size_t(i) * 3 + 1],
                                      a.mNormals[size_t(i) * 3 + 2], 0.0);
    // Release takes the address of a void pointer, so the typed pointer is copied into one first.
    // lBuffer is reused for the other arrays below.
    void *lBuffer = lNormalItems;
    lNormals->GetDirectArray().Release(&lBuffer);
    lLayer->SetNormals(lNormals);
    KPqxLayerElementUV *lUVs = KPqxLayerElementUV::Create(lMesh, "");
    lUVs->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
    lUVs->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    const int lUVCount = int(a.mUVs.size() / 2);
    lUVs->GetDirectArray().Resize(lUVCount);
    KPqxVector2 *lUVItems = lUVs->GetDirectArray().GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE);
    // Relies on KPqxVector2 being just two doubles in a row, the layout of the UV array.
    std::memcpy(static_cast<void *>(lUVItems), a.mUVs.data(), a.mUVs.size() * sizeof(double));
    lBuffer = lUVItems;
    lUVs->GetDirectArray().Release(&lBuffer);
    lUVs->GetIndexArray().Resize(int(a.mUVIndices.size()));
    int *lIndexItems = lUVs->GetIndexArray().GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE);
    std::memcpy(lIndexItems, a.mUVIndices.data(), a.mUVIndices.size() * sizeof(int32_t));
    lBuffer = lIndexItems;
    lUVs->GetIndexArray().Release(&lBuffer);
    lLayer->SetUVs(lUVs);
    KPqxLayerElementMaterial *lMaterials = KPqxLayerElementMaterial::Create(lMesh, "");
    lMaterials->SetMappingMode(KPqxLayerElement::eALL_SAME);
    lMaterials->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    // One index serves the whole mesh under the all-same mapping, matching the single 0 that the
    // files store.
    lMaterials->GetIndexArray().Add(0);
    lLayer->SetMaterials(lMaterials);
    // Read before Destroy, so freeing the mesh is not part of the build time, just as in ReadOnce.
    const double lSeconds = Since(t0);
    lMesh->Destroy();
    return lSeconds;
}

void BM_PqxReadMesh(benchmark::State &pState)
{
    const std::vector<unsigned char> lBinary7 = pqxbench::MeshFile(Arrays(), 7100, true);
    const std::vector<unsigned char> lBinary6 = pqxbench::MeshFile(Arrays(), 6100, true);
    const std::vector<unsigned char> lText7 = pqxbench::MeshFile(Arrays(), 7100, false);
    if (lBinary7.empty() || lBinary6.empty() || lText7.empty()) {
        pState.SkipWithError("no file");
        return;
    }
    const MeshArrays &a = Arrays();
    // The vector zero-fills its memory here, so the timed copies write to pages that have already
    // been touched.
    std::vector<unsigned char> lCopy(a.Bytes());
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    double lRead7 = 0.0, lRead6 = 0.0, lReadText = 0.0, lBuild = 0.0, lMemcpy = 0.0;
    for (auto _ : pState) {
        bool lSound7 = false, lSound6 = false, lSoundText = false;
        // Reader type, file bytes and version flag have to agree in each call: the version-6 bytes
        // go with KPqxReaderNative6 and false.
        lRead7 += ReadOnce<KPqxReaderNative7>(*lManager, *lImporter, lBinary7, true, lSound7);
        lBuild += BuildOnce(*lManager);
        lRead6 += ReadOnce<KPqxReaderNative6>(*lManager, *lImporter, lBinary6, false, lSound6);
        lReadText += ReadOnce<KPqxReaderNative7>(*lManager, *lImporter, lText7, true, lSoundText);
        const Clock::time_point t0 = Clock::now();
        size_t lAt = 0;
        // Appends one array at the running offset. The five calls add up to exactly a.Bytes(), so
        // the copy fills lCopy without overrunning it.
        const auto lPut = [&](const void *pData, size_t pSize) {
            std::memcpy(lCopy.data() + lAt, pData, pSize);
            lAt += pSize;
        };
        lPut(a.mVertices.data(), a.mVertices.size() * 8);
        lPut(a.mPolygonVertices.data(), a.mPolygonVertices.size() * 4);
        lPut(a.mNormals.data(), a.mNormals.size() * 8);
        lPut(a.mUVs.data(), a.mUVs.size() * 8);
        lPut(a.mUVIndices.data(), a.mUVIndices.size() * 4);
        benchmark::DoNotOptimize(lCopy.data());
        lMemcpy += Since(t0);
        // Tested once all steps have run. A failed read adds too little time or none, so the run
        // is marked as an error instead of passing for a fast one.
        if (!lSound7 || !lSound6 || !lSoundText) {
            pState.SkipWithError("mesh not read");
            break;
        }
    }
    lImporter->Destroy();
    lManager->Destroy();
    const double n = double(pState.iterations());
    pqxbench::Report(pState, "read_v7_ms", lRead7, "build_ms", lBuild);
    pState.counters["memcpy_ms"] = 1000.0 * lMemcpy / n;
    // For this mesh 168,080,040 bytes, shown as about 168 MB.
    pState.counters["array_MB"] = double(a.Bytes()) / 1e6;
    pState.counters["read_v6_ms"] = 1000.0 * lRead6 / n;
    // A ratio of sums over the same iterations, so no division by n is needed.
    pState.counters["v6/v7"] = lRead6 / lRead7;
    pState.counters["read_text_ms"] = 1000.0 * lReadText / n;
    pState.counters["text/v7"] = lReadText / lRead7;
}
// Three fixed iterations, since each one reads the mesh three times and builds it once.
BENCHMARK(BM_PqxReadMesh)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
