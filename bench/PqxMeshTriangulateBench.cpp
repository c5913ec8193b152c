// Mesh triangulation by table and through the polygon triangulation, beside two references in
// the same run: the object copy of the source, which every run starts with, and OpenMesh's
// triangulate of the same polygons in a PolyMesh (no layer data). Inputs: a 1000 x 1000 quad
// grid with normals by control point, an index-to-direct UV set by polygon vertex and direct
// materials by polygon; the same grid with every fourth quad a hexagon; 100,000 concave
// octagons. One thread; five runs, medians of each step; the peak resident size is printed.
#include "PqxSdkBench.h"

#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/KPqxGeometryConverter.h"

#include <OpenMesh/Core/Mesh/PolyMesh_ArrayKernelT.hh>

#include <sys/resource.h>

#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

// Measures how long it takes to split polygon meshes into triangles. A generator fills plain point
// and index lists, from which both the SDK source mesh and the OpenMesh mesh are made, so the
// contenders get the same polygons. One run function serves all inputs: it builds the source once,
// then in each iteration copies it, triangulates it in two ways and triangulates a new OpenMesh
// mesh, storing the seconds of each step. Results are destroyed between the timed spans, and
// medians are reported at the end.
struct MeshInput
{
    std::vector<KPqxVector4> mPoints;
    std::vector<std::vector<int>> mPolygons;
};

/// The quad grid; with hexagons, every fourth quad gains a point in the middle of its lower and
/// upper side.
MeshInput TriangulateBenchGrid(int pSize, bool pHexagons)
{
    MeshInput lInput;
    const int lRow = pSize + 1;
    for (int j = 0; j <= pSize; ++j)
        for (int i = 0; i <= pSize; ++i)
            lInput.mPoints.emplace_back(double(i), double(j), 0.0);
    for (int j = 0; j < pSize; ++j)
        for (int i = 0; i < pSize; ++i) {
            const int a = j * lRow + i, b = a + 1, c = a + lRow + 1, d = a + lRow;
            // Picks cells 3, 7, 11 and so on. With 1000 cells a row, a multiple of 4, these are
            // the same columns in every row: 250,000 hexagons in all.
            if (pHexagons && (j * pSize + i) % 4 == 3) {
                // The two extra points are appended behind the grid points and used by this
                // hexagon alone. Cell 3 of the first row becomes 3, 1002001, 4, 1005, 1002002,
                // 1004.
                const int lLow = int(lInput.mPoints.size());
                lInput.mPoints.emplace_back(i + 0.5, j, 0.0);
                lInput.mPoints.emplace_back(i + 0.5, j + 1.0, 0.0);
                lInput.mPolygons.push_back({a, lLow, b, c, lLow + 1, d});
            } else {
                lInput.mPolygons.push_back({a, b, c, d});
            }
        }
    return lInput;
}

/// L-shaped octagons side by side, each with points of its own.
MeshInput TriangulateBenchOctagons(int pCount)
{
    // A bracket shape open to the right, whose corners (1, 0.5) and (1, 1.5) turn inward. A plain
    // fan from the first corner would turn the triangle (0, 0), (1, 1.5), (2, 1.5) over.
    static const double sShape[8][2] = {{0, 0}, {2, 0}, {2, 0.5}, {1, 0.5}, {1, 1.5}, {2, 1.5}, {2, 2}, {0, 2}};
    MeshInput lInput;
    for (int k = 0; k < pCount; ++k) {
        std::vector<int> lPolygon;
        for (const auto &p : sShape) {
            lPolygon.push_back(int(lInput.mPoints.size()));
            // Shapes are 2 wide and set 3 apart, 1000 to a row, so they do not touch: number 1001
            // is shifted by (3, 3).
            lInput.mPoints.emplace_back(p[0] + 3.0 * (k % 1000), p[1] + 3.0 * (k / 1000), 0.0);
        }
        lInput.mPolygons.push_back(lPolygon);
    }
    return lInput;
}

KPqxMesh *TriangulateBenchMesh(KPqxSdkManager *pManager, const MeshInput &pInput)
{
    KPqxMesh *lMesh = KPqxMesh::Create(pManager, "bench");
    lMesh->InitControlPoints(int(pInput.mPoints.size()));
    for (size_t i = 0; i < pInput.mPoints.size(); ++i)
        lMesh->SetControlPointAt(pInput.mPoints[i], int(i));
    // The total number of corners, needed below because the UV index array holds one entry per
    // corner.
    int lCorners = 0;
    for (const std::vector<int> &lPolygon : pInput.mPolygons) {
        lMesh->AppendPolygonVertices(lPolygon.data(), int(lPolygon.size()));
        lCorners += int(lPolygon.size());
    }
    // CreateLayer returns the new layer's index, which GetLayer turns into the layer.
    KPqxLayer *lLayer = lMesh->GetLayer(lMesh->CreateLayer());
    auto *lNormals = KPqxLayerElementNormal::Create(lMesh, "");
    lNormals->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
    // By control point, so the array needs one normal for each.
    lNormals->GetDirectArray().Resize(lMesh->GetControlPointsCount());
    lLayer->SetNormals(lNormals);
    auto *lUVs = KPqxLayerElementUV::Create(lMesh, "uv");
    lUVs->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
    lUVs->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    // There are as many UVs as control points, which keeps each index copied below in range.
    lUVs->GetDirectArray().Resize(lMesh->GetControlPointsCount());
    KPqxLayerElementArrayTemplate<int> &lUVIndices = lUVs->GetIndexArray();
    lUVIndices.Resize(lCorners);
    if (int *lIndices = lUVIndices.GetLocked(KPqxLayerElementArray::eLOCK_WRITE)) {
        // Each corner uses its control point's number as its UV index, so corners that share a
        // point share a UV.
        for (int i = 0; i < lCorners; ++i)
            lIndices[i] = lMesh->GetPolygonVertices()[i];
        // Release wants the address of a void pointer, hence the copy.
        void *lBuffer = lIndices;
        lUVIndices.Release(&lBuffer);
    }
    lLayer->SetUVs(lUVs);
    auto *lMaterials = KPqxLayerElementMaterial::Create(lMesh, "");
    lMaterials->SetMappingMode(KPqxLayerElement::eBY_POLYGON);
    // One material entry per polygon; the size is right only because the polygons have been added
    // already.
    lMaterials->GetDirectArray().Resize(lMesh->GetPolygonCount());
    lLayer->SetMaterials(lMaterials);
    return lMesh;
}

double TriangulateBenchPeakRss()
{
    rusage lUsage{};
    getrusage(RUSAGE_SELF, &lUsage);
    // Linux gives ru_maxrss in kilobytes, so 2,097,152 becomes 2048. It is the peak of the whole
    // process and does not fall again, so benchmarks run earlier in the same process count too.
    return double(lUsage.ru_maxrss) / 1024.0;
}

void TriangulateBenchRun(benchmark::State &cState, const MeshInput &pInput)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    // Built outside the loop: the copy and both SDK triangulations start from this one mesh in
    // every iteration.
    KPqxMesh *lSource = TriangulateBenchMesh(lManager, pInput);
    KPqxGeometryConverter lConverter(lManager);
    std::vector<double> lCopies, lTables, lCuts, lOpenMeshes;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        // The baseline: a full copy of the source, layers included, against which the two
        // triangulation times are set.
        KPqxMesh *lCopied = KPqxMesh::Create(lManager, "");
        lCopied->Copy(*lSource);
        lCopies.push_back(Since(t0));
        lCopied->Destroy();

        t0 = Clock::now();
        KPqxMesh *lByTable = lConverter.BuildTriangulatedMeshByTable(*lSource);
        lTables.push_back(Since(t0));
        cState.counters["triangles"] = double(lByTable->GetPolygonCount());
        // Freed after the time was taken, so one step's result neither adds to its own figure nor
        // stays in memory during the next step.
        lByTable->Destroy();

        bool lStatus = false;
        t0 = Clock::now();
        KPqxMesh *lTriangulated = lConverter.BuildTriangulatedMesh(*lSource, lStatus);
        lCuts.push_back(Since(t0));
        lTriangulated->Destroy();

        // Rebuilt in every iteration because triangulate changes the mesh in place, and a second
        // call would find only triangles. The clock starts after the building, so only the
        // splitting is measured.
        OpenMesh::PolyMesh_ArrayKernelT<> lPolyMesh;
        std::vector<OpenMesh::VertexHandle> lVertices;
        lVertices.reserve(pInput.mPoints.size());
        for (const KPqxVector4 &p : pInput.mPoints)
            lVertices.push_back(lPolyMesh.add_vertex(OpenMesh::Vec3f(float(p[0]), float(p[1]), float(p[2]))));
        std::vector<OpenMesh::VertexHandle> lFace;
        for (const std::vector<int> &lPolygon : pInput.mPolygons) {
            lFace.clear();
            for (const int v : lPolygon)
                lFace.push_back(lVertices[size_t(v)]);
            lPolyMesh.add_face(lFace);
        }
        t0 = Clock::now();
        lPolyMesh.triangulate();
        lOpenMeshes.push_back(Since(t0));
        benchmark::DoNotOptimize(lPolyMesh.n_faces());
    }
    // With medians, a single slow iteration does not shift the figures.
    const double lCopy = pqxbench::Median(lCopies), lTable = pqxbench::Median(lTables);
    const double lCut = pqxbench::Median(lCuts), lOpenMesh = pqxbench::Median(lOpenMeshes);
    cState.counters["copy_ms"] = 1000.0 * lCopy;
    cState.counters["table_ms"] = 1000.0 * lTable;
    cState.counters["triangulator_ms"] = 1000.0 * lCut;
    cState.counters["openmesh_ms"] = 1000.0 * lOpenMesh;
    // Tells how many copies' worth of time the triangulation takes: 30 ms beside a 20 ms copy
    // gives 1.5.
    cState.counters["table/copy"] = lTable / lCopy;
    cState.counters["triangulator/copy"] = lCut / lCopy;
    cState.counters["peak_rss_mb"] = TriangulateBenchPeakRss();
    lManager->Destroy();
}

void BM_TriangulateQuadGrid(benchmark::State &cState)
{
    // The input is a temporary that lives until the call returns, so the reference stays valid for
    // the whole run, and making it is not timed.
    TriangulateBenchRun(cState, TriangulateBenchGrid(1000, false));
}
// Five iterations, an odd number, so the median is one of the measured times.
BENCHMARK(BM_TriangulateQuadGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TriangulateGridWithHexagons(benchmark::State &cState)
{
    TriangulateBenchRun(cState, TriangulateBenchGrid(1000, true));
}
BENCHMARK(BM_TriangulateGridWithHexagons)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TriangulateConcaveOctagons(benchmark::State &cState)
{
    // 100,000 octagons fill 100 rows and have 800,000 points, none of them shared. A simple
    // octagon splits into 6 triangles, so 600,000 are expected.
    TriangulateBenchRun(cState, TriangulateBenchOctagons(100000));
}
BENCHMARK(BM_TriangulateConcaveOctagons)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
