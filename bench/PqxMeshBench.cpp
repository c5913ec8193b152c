// The interchange SDK's mesh on a 1000 × 1000 quadrilateral grid (1 M polygons, 4 M polygon
// vertices): building it with BeginPolygon and AddPolygon (UV indices by polygon vertex, a
// material index by polygon) beside pushing the same indices into std::vector arrays and beside
// OpenMesh's add_face, in the same run; the bad-polygon search over the grid per polygon; and
// reading all 4 M polygon-vertex normals beside a memcpy of the same bytes.
// Printed: ms of each side, ns per polygon, and the ratios.
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "core/manager/KPqxSdkManager.h"

#include <OpenMesh/Core/Mesh/PolyMesh_ArrayKernelT.hh>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace pqxsdk_2012_0;

constexpr int s_iGridSide = 1000;
constexpr int s_iGridPolygons = s_iGridSide * s_iGridSide;
constexpr int s_iGridCorners = 4 * s_iGridPolygons;

// The wall time of one call of the work. Results leave through its captures, so what they own is
// freed by the caller after the clock has stopped.
template <typename Work>
double MillisecondsOf(Work &&cWork)
{
    const auto tStart = std::chrono::steady_clock::now();
    cWork();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart).count();
}

/// The control points of the four corners of quadrilateral (x, y).
void GridQuad(int x, int y, int (&aCorners)[4])
{
    // A row has 1001 points, one more than it has quads. Quad (2, 1) starts at 1001 + 2 = 1003 and
    // gives 1003, 1004, 2005, 2004: a walk around the quad, not row by row.
    const int iCorner = y * (s_iGridSide + 1) + x;
    aCorners[0] = iCorner;
    aCorners[1] = iCorner + 1;
    aCorners[2] = iCorner + s_iGridSide + 2;
    aCorners[3] = iCorner + s_iGridSide + 1;
}

/// The grid in a new mesh: materials by polygon, UV indices by polygon vertex.
KPqxMesh *BuildSdkGrid(KPqxSdkManager *pManager)
{
    KPqxMesh *pMesh = KPqxMesh::Create(pManager, "grid");
    // Only the number of control points is given, 1001 × 1001 = 1,002,001; their positions are not
    // written here.
    pMesh->InitControlPoints((s_iGridSide + 1) * (s_iGridSide + 1));
    // Both mappings are chosen before the first polygon, because the loop hands over one material
    // index per polygon and one UV index per corner.
    pMesh->InitMaterialIndices(KPqxLayerElement::eBY_POLYGON);
    pMesh->InitTextureUVIndices(KPqxLayerElement::eBY_POLYGON_VERTEX);
    int iUV = 0;
    for (int y = 0; y < s_iGridSide; ++y)
        for (int x = 0; x < s_iGridSide; ++x) {
            int aCorners[4];
            GridQuad(x, y, aCorners);
            pMesh->BeginPolygon((x + y) & 1);
            // No two corners share a UV index: quad (0, 0) gets 0 to 3, quad (1, 0) gets 4 to 7,
            // and the last corner gets 3,999,999.
            for (int iCorner : aCorners)
                pMesh->AddPolygon(iCorner, iUV++);
            pMesh->EndPolygon();
        }
    return pMesh;
}

/// The same records and indices pushed into plain vectors.
struct VectorGrid
{
    std::vector<KPqxMeshPolygon> aPolygons;
    std::vector<int> aVertices, aUVIndices, aMaterials;
};

// Expects empty vectors, since the polygon starts come from their size. Nothing is reserved, so
// growth is part of the measured cost.
void BuildVectorGrid(VectorGrid &cGrid)
{
    int iUV = 0;
    for (int y = 0; y < s_iGridSide; ++y)
        for (int x = 0; x < s_iGridSide; ++x) {
            int aCorners[4];
            GridQuad(x, y, aCorners);
            // The polygon starts where the vertices pushed so far end, and its size counts up from
            // 0 to 4 as the corners follow; the third polygon starts at 8.
            cGrid.aPolygons.push_back(KPqxMeshPolygon{int(cGrid.aVertices.size()), 0, -1});
            cGrid.aMaterials.push_back((x + y) & 1);
            for (int iCorner : aCorners) {
                cGrid.aVertices.push_back(iCorner);
                cGrid.aUVIndices.push_back(iUV++);
                ++cGrid.aPolygons.back().mSize;
            }
        }
}

using OracleMesh = OpenMesh::PolyMesh_ArrayKernelT<>;

void BuildOpenMeshGrid(OracleMesh &cMesh)
{
    std::vector<OracleMesh::VertexHandle> aVertices;
    aVertices.reserve(size_t(s_iGridSide + 1) * (s_iGridSide + 1));
    // The points are added row by row, so that the handle at y * 1001 + x is the point GridQuad
    // means by that number.
    for (int y = 0; y <= s_iGridSide; ++y)
        for (int x = 0; x <= s_iGridSide; ++x)
            aVertices.push_back(cMesh.add_vertex(OracleMesh::Point(float(x), float(y), 0.0f)));
    std::vector<OracleMesh::VertexHandle> aFace(4);
    for (int y = 0; y < s_iGridSide; ++y)
        for (int x = 0; x < s_iGridSide; ++x) {
            int aCorners[4];
            GridQuad(x, y, aCorners);
            for (int i = 0; i < 4; ++i)
                aFace[i] = aVertices[aCorners[i]];
            // add_face also links half-edges, which the index vectors do without. It needs
            // neighbours to run along a shared edge in opposite directions: quad (0, 0) goes from
            // 1 to 1002, quad (1, 0) from 1002 to 1.
            cMesh.add_face(aFace);
        }
}

void BM_PqxMeshBuildGrid(benchmark::State &cState)
{
    KPqxSdkManager *pManager = KPqxSdkManager::Create();
    // A start far above any real time lets the first iteration set the minimum; the fastest
    // iteration is kept, being the one least disturbed by other load.
    double fSdk = 1e30, fVectors = 1e30, fOpenMesh = 1e30;
    for (auto _ : cState) {
        KPqxMesh *pMesh = nullptr;
        fSdk = std::min(fSdk, MillisecondsOf([&] { pMesh = BuildSdkGrid(pManager); }));
        benchmark::DoNotOptimize(pMesh->GetPolygonVertices());
        // Destroyed outside the timing and before the other sides run; the vectors likewise go out
        // of scope before the OpenMesh grid is built.
        pMesh->Destroy();
        {
            VectorGrid cGrid;
            fVectors = std::min(fVectors, MillisecondsOf([&] { BuildVectorGrid(cGrid); }));
            benchmark::DoNotOptimize(cGrid.aVertices.data());
        }
        OracleMesh cOracle;
        fOpenMesh = std::min(fOpenMesh, MillisecondsOf([&] { BuildOpenMeshGrid(cOracle); }));
        benchmark::DoNotOptimize(cOracle.n_faces());
    }
    pManager->Destroy();
    cState.counters["polygon_vertices"] = double(s_iGridCorners);
    cState.counters["sdk_ms"] = fSdk;
    cState.counters["vectors_ms"] = fVectors;
    cState.counters["openmesh_ms"] = fOpenMesh;
    cState.counters["sdk_to_vectors_ratio"] = fSdk / fVectors;
    cState.counters["sdk_to_openmesh_ratio"] = fSdk / fOpenMesh;
}
BENCHMARK(BM_PqxMeshBuildGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PqxMeshBadPolygons(benchmark::State &cState)
{
    KPqxSdkManager *pManager = KPqxSdkManager::Create();
    KPqxMesh *pMesh = BuildSdkGrid(pManager);
    double fSearch = 1e30;
    bool bBad = true;
    for (auto _ : cState)
        fSearch = std::min(fSearch, MillisecondsOf([&] { bBad = pMesh->HasBadPolygons(); }));
    benchmark::DoNotOptimize(bBad);
    pManager->Destroy();
    cState.counters["search_ms"] = fSearch;
    // Milliseconds times 1e6 are nanoseconds: a search of 5 ms is 5e6 ns over 1,000,000 polygons,
    // 5 ns each.
    cState.counters["ns_per_polygon"] = fSearch * 1e6 / s_iGridPolygons;
}
BENCHMARK(BM_PqxMeshBadPolygons)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PqxMeshVertexNormals(benchmark::State &cState)
{
    KPqxSdkManager *pManager = KPqxSdkManager::Create();
    KPqxMesh *pMesh = BuildSdkGrid(pManager);
    KPqxLayerElementNormal *pNormals = KPqxLayerElementNormal::Create(pMesh, "");
    pNormals->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
    pNormals->GetDirectArray().SetCount(s_iGridCorners);
    if (KPqxVector4 *pItems = pNormals->GetDirectArray().GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE)) {
        for (int i = 0; i < s_iGridCorners; ++i)
            pItems[i] = KPqxVector4(0, 0, 1, double(i & 7));
        // Release takes the address of a void pointer, so the typed pointer is first copied into
        // one.
        void *pBuffer = pItems;
        pNormals->GetDirectArray().Release(&pBuffer);
    }
    pMesh->GetLayer(0)->SetNormals(pNormals);

    const size_t iBytes = size_t(s_iGridCorners) * sizeof(KPqxVector4);
    std::vector<KPqxVector4> aSource(s_iGridCorners, KPqxVector4(0, 0, 1, 0)), aTarget(s_iGridCorners);
    // A read into a new array touches its pages for the first time, one into an array that already
    // holds the values reuses them: each is set beside a copy into memory of the same kind.
    double fReadNew = 1e30, fReadReused = 1e30, fCopyNew = 1e30, fCopyWarm = 1e30;
    bool bRead = true;
    KPqxArray<KPqxVector4> aReused;
    for (auto _ : cState) {
        KPqxArray<KPqxVector4> aNew;
        // The call stands before bRead in the conjunction, so the read runs even after an earlier
        // failure; the other way round, the timing could cover no read at all.
        fReadNew = std::min(fReadNew, MillisecondsOf([&] { bRead = pMesh->GetPolygonVertexNormals(aNew) && bRead; }));
        benchmark::DoNotOptimize(aNew.GetArray());
        // An untimed read fills the array first, so that the timed one finds it at full size in
        // the first iteration too.
        bRead = pMesh->GetPolygonVertexNormals(aReused) && bRead;
        fReadReused = std::min(fReadReused,
                               MillisecondsOf([&] { bRead = pMesh->GetPolygonVertexNormals(aReused) && bRead; }));
        benchmark::DoNotOptimize(aReused.GetArray());
        std::unique_ptr<char[]> pNew;
        fCopyNew = std::min(fCopyNew, MillisecondsOf([&] {
                                // new char[] leaves the bytes unwritten, so memcpy is the first to
                                // touch them; std::make_unique would zero them beforehand. pNew
                                // lives outside the lambda, which keeps the freeing untimed.
                                pNew.reset(new char[iBytes]);
                                std::memcpy(pNew.get(), aSource.data(), iBytes);
                            }));
        benchmark::DoNotOptimize(pNew.get());
        fCopyWarm = std::min(fCopyWarm, MillisecondsOf([&] { std::memcpy(aTarget.data(), aSource.data(), iBytes); }));
        benchmark::DoNotOptimize(aTarget.data());
    }
    pManager->Destroy();
    // 1 only when every read of every iteration reported success; with 0 the read times do not
    // stand for complete reads.
    cState.counters["read_ok"] = bRead ? 1.0 : 0.0;
    cState.counters["read_new_ms"] = fReadNew;
    cState.counters["read_reused_ms"] = fReadReused;
    cState.counters["memcpy_new_ms"] = fCopyNew;
    cState.counters["memcpy_warm_ms"] = fCopyWarm;
    cState.counters["read_new_to_memcpy_new_ratio"] = fReadNew / fCopyNew;
    cState.counters["read_reused_to_memcpy_warm_ratio"] = fReadReused / fCopyWarm;
}
BENCHMARK(BM_PqxMeshVertexNormals)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
