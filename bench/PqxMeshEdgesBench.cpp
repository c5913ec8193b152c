// The interchange SDK mesh's edge, normal and tangent operations on dense meshes, each beside a
// reference in the same run: building the edges of a 1000 x 1000 quad grid beside the same
// corner pairs de-duplicated with std::unordered_map and beside OpenMesh building the grid;
// the connectivity tables and every corner's edge look-up with the lookup tables built; the
// control-point normals beside the same accumulation written with Eigen; and the tangents of
// 1 M triangles.
#include "PqxSdkBench.h"

#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

#include <Eigen/Dense>
#include <OpenMesh/Core/Mesh/PolyMesh_ArrayKernelT.hh>

#include <cstdint>
#include <unordered_map>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Report;
using pqxbench::Since;

namespace {

// Times SDK mesh operations with a stopwatch that is reset around each measured step, so set-up
// between steps stays out of the figures. The quad grid and its SDK manager are built on first use
// and shared by the benchmarks, while the tangent benchmark adds a triangle mesh of its own to the
// same manager. Each benchmark sums seconds over its loop and turns the sums into counters
// afterwards. Reference code reads the same SDK mesh or builds an equal grid, so both sides handle
// the same connectivity.
constexpr int kGrid = 1000;

/// A grid of side x side quadrilaterals (or two triangles per cell) in a slightly wavy plane.
KPqxMesh *MakeGrid(KPqxSdkManager *pManager, int pSide, bool pTriangles)
{
    // The mesh is created through the manager, and the shared grid relies on destroying that
    // manager for its clean-up, so callers do not delete the result.
    KPqxMesh *lMesh = KPqxMesh::Create(pManager, "grid");
    // A row has one more point than cells: 1000 cells need 1001 points a row and 1,002,001 in all.
    // Point (x, y) sits at y * lRow + x, and the loops below rely on that numbering.
    const int lRow = pSide + 1;
    lMesh->InitControlPoints(lRow * lRow);
    KPqxVector4 *lPoints = lMesh->GetControlPoints();
    for (int y = 0; y <= pSide; ++y)
        for (int x = 0; x <= pSide; ++x)
            lPoints[y * lRow + x] = KPqxVector4(x, y, 0.01 * ((x * 7 + y * 3) % 5), 1.0);
    for (int y = 0; y < pSide; ++y)
        for (int x = 0; x < pSide; ++x) {
            // The cell's lowest corner. With 1000 cells a side, cell (0, 0) becomes the quad 0, 1,
            // 1002, 1001, which runs counterclockwise seen from +z.
            const int c = y * lRow + x;
            if (pTriangles) {
                // Both triangles keep the quad's turning direction and share the diagonal from c
                // to c + lRow + 1, so their normals point to the same side.
                const int lFirst[3] = {c, c + 1, c + lRow + 1};
                const int lSecond[3] = {c, c + lRow + 1, c + lRow};
                for (const int *lTriangle : {lFirst, lSecond}) {
                    lMesh->BeginPolygon();
                    for (int k = 0; k < 3; ++k)
                        lMesh->AddPolygon(lTriangle[k]);
                }
            } else {
                lMesh->BeginPolygon();
                for (int lPoint : {c, c + 1, c + lRow + 1, c + lRow})
                    lMesh->AddPolygon(lPoint);
            }
        }
    return lMesh;
}

struct Grid
{
    // Declared before mQuads because members are initialised in declaration order and MakeGrid
    // needs the manager.
    KPqxSdkManager *mManager = KPqxSdkManager::Create();
    KPqxMesh *mQuads = MakeGrid(mManager, kGrid, false);
    ~Grid() { mManager->Destroy(); }
};

Grid &TheGrid()
{
    // Built on the first call and kept until the program exits. The benchmarks call this before
    // their timed loops, so the building is not measured.
    static Grid sGrid;
    return sGrid;
}

/// The same first-occurrence numbering with a hash map of corner pairs.
int HashEdges(const KPqxMesh &pMesh, std::vector<int> &outEdges)
{
    std::unordered_map<uint64_t, int> lSeen;
    // There can be no more edges than corners, so this reserve spares the map any rehash while it
    // fills.
    lSeen.reserve(size_t(pMesh.GetPolygonVertexCount()));
    outEdges.clear();
    const int *lVertices = pMesh.GetPolygonVertices();
    for (int p = 0; p < pMesh.GetPolygonCount(); ++p) {
        const int lFirst = pMesh.GetPolygonVertexStart(p), lSize = pMesh.GetPolygonSize(p);
        for (int k = 0; k < lSize; ++k) {
            // The modulo closes the polygon: in a quad, corner 3 is paired with corner 0.
            const uint32_t a = uint32_t(lVertices[lFirst + k]), b = uint32_t(lVertices[lFirst + (k + 1) % lSize]);
            // The smaller index goes into the upper half, so both directions of an edge give one
            // key: 1 to 1002 and 1002 to 1 both become 1 << 32 | 1002.
            const uint64_t lKey = a < b ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a);
            // Only the first polygon to reach an edge inserts it. The edge is then recorded as the
            // corner it starts from, and its number is the list's size before the push.
            if (lSeen.emplace(lKey, int(outEdges.size())).second)
                outEdges.push_back(lFirst + k);
        }
    }
    return int(outEdges.size());
}

void BuildEdges(benchmark::State &cState)
{
    KPqxMesh &lMesh = *TheGrid().mQuads;
    double lSdk = 0.0, lHash = 0.0, lOracle = 0.0;
    std::vector<int> lEdges;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        lMesh.BuildEdges();
        lSdk += Since(t0);
        t0 = Clock::now();
        benchmark::DoNotOptimize(HashEdges(lMesh, lEdges));
        lHash += Since(t0);
        // The OpenMesh figure covers adding the points and faces as well as destroying the mesh,
        // because the inner block ends before the clock is read.
        t0 = Clock::now();
        {
            OpenMesh::PolyMesh_ArrayKernelT<> lOpenMesh;
            const int lRow = kGrid + 1;
            std::vector<OpenMesh::VertexHandle> lVertices;
            lVertices.reserve(size_t(lRow * lRow));
            for (int i = 0; i < lRow * lRow; ++i)
                lVertices.push_back(lOpenMesh.add_vertex(OpenMesh::Vec3f(float(i % lRow), float(i / lRow), 0.0f)));
            std::vector<OpenMesh::VertexHandle> lFace(4);
            for (int y = 0; y < kGrid; ++y)
                for (int x = 0; x < kGrid; ++x) {
                    const int c = y * lRow + x;
                    lFace = {lVertices[size_t(c)], lVertices[size_t(c + 1)], lVertices[size_t(c + lRow + 1)],
                             lVertices[size_t(c + lRow)]};
                    lOpenMesh.add_face(lFace);
                }
            benchmark::DoNotOptimize(lOpenMesh.n_edges());
        }
        lOracle += Since(t0);
    }
    // Checks that the SDK and the hash map found equally many edges. For this grid that is 2 *
    // 1000 * 1001 = 2,002,000.
    if (lMesh.GetEdgeCount() != int(lEdges.size()))
        cState.SkipWithError("edge counts differ");
    Report(cState, "BuildEdges ms", lSdk, "unordered_map ms", lHash);
    cState.counters["OpenMesh grid ms"] = lOracle * 1000.0 / double(cState.iterations());
    // Both sums cover the same iterations, so the count cancels out; below 1 the SDK is faster.
    cState.counters["sdk/OpenMesh"] = lSdk / lOracle;
}

void Connectivity(benchmark::State &cState)
{
    KPqxMesh &lMesh = *TheGrid().mQuads;
    // Edges are built here rather than left over from the other benchmark, so this one also works
    // when it is run alone.
    lMesh.BuildEdges();
    const double lCorners = lMesh.GetPolygonVertexCount();
    double lTables = 0.0, lLookups = 0.0;
    KPqxMeshIndexTable lPolygons, lEdges;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        lMesh.ComputeEdgeConnectivity(lPolygons, lEdges);
        lTables += Since(t0);
        // Runs between the two timed spans: the look-up figure excludes the cost of building its
        // tables.
        lMesh.BuildEdgeLookup();
        t0 = Clock::now();
        int64_t lSum = 0;
        // The fixed 4 holds because the shared grid has only quads, and it makes the number of
        // look-ups equal lCorners. The sum keeps the compiler from dropping them.
        for (int p = 0; p < lMesh.GetPolygonCount(); ++p)
            for (int k = 0; k < 4; ++k)
                lSum += lMesh.GetEdgeIndexForPolygon(p, k);
        benchmark::DoNotOptimize(lSum);
        lLookups += Since(t0);
        // Dropped so that each iteration builds the lookup tables anew.
        lMesh.ClearEdgeLookup();
    }
    const double n = double(cState.iterations());
    cState.counters["ComputeEdgeConnectivity ns/corner"] = lTables * 1e9 / (n * lCorners);
    cState.counters["GetEdgeIndexForPolygon ns/corner"] = lLookups * 1e9 / (n * lCorners);
}

/// The corner cross products summed per control point with Eigen, then normalised.
void EigenNormals(const KPqxMesh &pMesh, std::vector<Eigen::Vector3d> &outNormals)
{
    const int n = pMesh.GetControlPointsCount();
    outNormals.assign(size_t(n), Eigen::Vector3d::Zero());
    const KPqxVector4 *lPoints = pMesh.GetControlPoints();
    const int *lVertices = pMesh.GetPolygonVertices();
    // Views the first three doubles of a point in place; the fourth component takes no part.
    auto P = [&](int c) { return Eigen::Map<const Eigen::Vector3d>(lPoints[c].Buffer()); };
    for (int p = 0; p < pMesh.GetPolygonCount(); ++p) {
        const int *lRun = lVertices + pMesh.GetPolygonVertexStart(p);
        const int lSize = pMesh.GetPolygonSize(p);
        for (int k = 0; k < lSize; ++k) {
            const Eigen::Vector3d lAt = P(lRun[k]);
            // Adding lSize before the modulo keeps the index from going negative: for corner 0 of
            // a quad it gives 3.
            const Eigen::Vector3d A = P(lRun[(k + lSize - 1) % lSize]) - lAt;
            const Eigen::Vector3d B = P(lRun[(k + 1) % lSize]) - lAt;
            // Next cross previous points up for a counterclockwise corner: (1, 0, 0) x (0, 1, 0) =
            // (0, 0, 1). The length is left as it is, so larger corners weigh more in the sum.
            outNormals[size_t(lRun[k])] += B.cross(A);
        }
    }
    for (Eigen::Vector3d &lNormal : outNormals)
        lNormal.normalize();
}

void ControlPointNormals(benchmark::State &cState)
{
    KPqxMesh &lMesh = *TheGrid().mQuads;
    double lSdk = 0.0, lEigen = 0.0;
    std::vector<Eigen::Vector3d> lNormals;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        lMesh.ComputeControlPointNormals(false);
        lSdk += Since(t0);
        t0 = Clock::now();
        EigenNormals(lMesh, lNormals);
        benchmark::DoNotOptimize(lNormals.data());
        lEigen += Since(t0);
    }
    Report(cState, "ComputeControlPointNormals ms", lSdk, "Eigen ms", lEigen);
}

void Tangents(benchmark::State &cState)
{
    KPqxSdkManager *lManager = TheGrid().mManager;
    // 707 x 707 cells of two triangles: about 1 M triangles.
    static KPqxMesh *sTriangles = [&] {
        KPqxMesh *lMesh = MakeGrid(lManager, 707, true);
        lMesh->ComputeControlPointNormals(false);
        auto *lUVs = KPqxLayerElementUV::Create(lMesh, "map");
        lMesh->GetLayer(0)->SetUVs(lUVs);
        // One UV per control point, added in point order. Dividing by 707 spreads the coordinates
        // over 0 to 1.
        lUVs->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
        const KPqxVector4 *lPoints = lMesh->GetControlPoints();
        for (int i = 0; i < lMesh->GetControlPointsCount(); ++i)
            lUVs->GetDirectArray().Add(KPqxVector2(lPoints[i][0] / 707.0, lPoints[i][1] / 707.0));
        return lMesh;
    }();
    const double lCorners = sTriangles->GetPolygonVertexCount();
    double lSdk = 0.0;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        benchmark::DoNotOptimize(sTriangles->GenerateTangentsForLayer(0));
        lSdk += Since(t0);
    }
    // 707 * 707 * 2 gives 999,698 triangles and 2,999,094 corners.
    cState.counters["triangles"] = double(sTriangles->GetPolygonCount());
    cState.counters["GenerateTangents ns/corner"] = lSdk * 1e9 / (double(cState.iterations()) * lCorners);
}

} // namespace

// The iteration counts are fixed because a single pass handles millions of corners.
BENCHMARK(BuildEdges)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Connectivity)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ControlPointNormals)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Tangents)->Unit(benchmark::kMillisecond)->Iterations(3);
