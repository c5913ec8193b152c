// The projection of a mesh's vertices onto a triangle mesh for a weight table: 10,000 vertices
// of a 100 x 100 grid above 20,000 triangles of a 101 x 101 grid, each vertex's line tested
// against the triangles in order until the first hit. Printed without a reference: the
// projection tests every triangle for every vertex, so its time grows with their product.
#include "PqxSdkBench.h"

#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "system/KPqxIndexWeightTable.h"

#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

/// An n x n grid of points in the plane z, spacing 1 / (n - 1), as triangles or quads.
KPqxMesh *WeightedMapBenchGrid(KPqxSdkManager *pManager, int n, double z, bool pTriangles)
{
    KPqxMesh *lMesh = KPqxMesh::Create(pManager, "grid");
    lMesh->InitControlPoints(n * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            lMesh->SetControlPointAt(KPqxVector4(i / double(n - 1), j / double(n - 1), z), j * n + i);
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const int a = j * n + i, b = a + 1, c = a + n + 1, d = a + n;
            for (const std::vector<int> &lPolygon : pTriangles ? std::vector<std::vector<int>>{{a, b, c}, {a, c, d}}
                                                               : std::vector<std::vector<int>>{{a, b, c, d}}) {
                lMesh->BeginPolygon();
                for (int v : lPolygon)
                    lMesh->AddPolygon(v);
                lMesh->EndPolygon();
            }
        }
    return lMesh;
}

} // namespace

static void BM_WeightedMapProjection(benchmark::State &cState)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxMesh *lSource = WeightedMapBenchGrid(lManager, 101, 0.0, true);
    KPqxMesh *lDestination = WeightedMapBenchGrid(lManager, 100, 1.0, false);
    lDestination->InitNormals();
    KPqxLayerElementArrayTemplate<KPqxVector4> *lNormals = nullptr;
    lDestination->GetNormals(&lNormals);
    for (int i = 0; i < lNormals->GetCount(); ++i)
        lNormals->SetAt(i, KPqxVector4(0, 0, 1, 0));
    double lSeconds = 0.0;
    for (auto _ : cState) {
        KPqxIndexWeightTable lTable(lSource->GetControlPointsCount(), lDestination->GetControlPointsCount());
        const Clock::time_point t0 = Clock::now();
        const bool lDone = KPqxGeometryConverter(lManager).ComputeWeightTable(lSource, lDestination, &lTable, false);
        lSeconds += Since(t0);
        benchmark::DoNotOptimize(lDone);
    }
    cState.counters["ms"] = lSeconds * 1000.0 / double(cState.iterations());
    cState.counters["triangles"] = lSource->GetPolygonCount();
    cState.counters["vertices"] = lDestination->GetControlPointsCount();
    lManager->Destroy();
}
BENCHMARK(BM_WeightedMapProjection)->Unit(benchmark::kMillisecond)->Iterations(1);
