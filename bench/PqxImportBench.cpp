// The interchange mesh import: `MeshImporter::BuildMesh` of a 1000 × 1000 quad grid (1 M quads)
// and of 250 000 separate hexagons (1 M triangles in fans), from SDK meshes with one normal per
// control point that agree with the winding, each the median of five runs after an unmeasured
// one (their median page faults printed beside them); the import spreads its vertex and face
// loops over the program's threads as it does in use, the floor runs on one. The "OneThread"
// rows run both on one thread, on the core the run starts on: OpenMP gets one thread and the
// threads the SDK starts share that core, so the ratio shows the work done. The floor, measured in
// the same run: a plain loop that copies the same positions, normals and face indices (and,
// for the fans, the fake-triangle marks) from plain arrays into a mesh made by
// `Kernel::CreateMesh` with the same setters. The ratio is import time over floor time; the
// winding check, the SDK's test whether the file's normals agree with the polygons' winding that
// decides whether they are rebuilt, is timed alone beside them.
#include "BenchSupport.h"

#include "PqxBridge/Importers/MeshImporter.h"
#include "PqxBridge/Importers/PqxImportData.h"

#include "Block.h"
#include "Kernel.h"
#include "Mesh.h"
#include "support/ServiceFixture.h"
#include "support/pqx/PqxTestScenes.h"

#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxLayerElement.h"
#include "geometry/KPqxMesh.h"

#include <omp.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

using kalvex::bench::QuietLog;
using kalvex::bench::SecondsSince;

namespace {

constexpr int s_iImportRuns = 5;

// The C library's allocation settings are left as the program leaves them: the figures include
// the fresh pages an import pays, as a user's import does.
struct ImportEnvironment
{
    QuietLog m_cQuiet;
    kalvex::test::ServiceFixture m_cServices;
    pqxsdk_2012_0::KPqxSdkManager *m_pManager = pqxsdk_2012_0::KPqxSdkManager::Create();
};

ImportEnvironment &Environment()
{
    static ImportEnvironment s_cEnvironment;
    return s_cEnvironment;
}

/// An SDK mesh and the plain arrays the floor copies from: positions and normals as doubles,
/// three or four corner indices per face, and a fake mark per face.
struct ImportSource
{
    pqxsdk_2012_0::KPqxMesh *m_pMesh = nullptr;
    std::vector<double> m_aPositions, m_aNormals;
    std::vector<unsigned> m_aCorners;
    std::vector<unsigned char> m_aFake;
    bool m_bQuads = false;
};

/// The points and polygons as an SDK mesh with per-point normals (0, 0, 1), and the floor's arrays.
ImportSource MakeImportSource(const std::vector<pqxsdk_2012_0::KPqxVector4> &aPoints, const std::vector<int> &aCorners,
                              int iSides)
{
    using pqxsdk_2012_0::KPqxLayerElement;
    ImportSource cSource;
    cSource.m_bQuads = iSides == 4;
    auto *pMesh = pqxsdk_2012_0::KPqxMesh::Create(Environment().m_pManager, "grid");
    pMesh->InitControlPoints(int(aPoints.size()));
    for (size_t i = 0; i < aPoints.size(); ++i)
        pMesh->SetControlPointAt(aPoints[i], int(i));
    pMesh->ReservePolygons(int(aCorners.size()) / iSides, int(aCorners.size()));
    for (size_t p = 0; p < aCorners.size(); p += size_t(iSides))
        pMesh->AppendPolygonVertices(aCorners.data() + p, iSides);
    pqxsdk_2012_0::test::PqxAddNormals(pMesh, 0, KPqxLayerElement::eBY_VERTICE, KPqxLayerElement::eDIRECT,
                                       std::vector<pqxsdk_2012_0::KPqxVector4>(aPoints.size(),
                                                                               pqxsdk_2012_0::KPqxVector4(0, 0, 1)));
    cSource.m_pMesh = pMesh;
    for (const pqxsdk_2012_0::KPqxVector4 &cPoint : aPoints)
        for (int k = 0; k < 3; ++k)
        {
            cSource.m_aPositions.push_back(cPoint[k]);
            cSource.m_aNormals.push_back(k == 2 ? 1.0 : 0.0);
        }
    for (size_t p = 0; p < aCorners.size(); p += size_t(iSides))
    {
        if (cSource.m_bQuads)
        {
            cSource.m_aCorners.insert(cSource.m_aCorners.end(), aCorners.begin() + long(p), aCorners.begin() + long(p) + 4);
            cSource.m_aFake.push_back(0);
            continue;
        }
        for (int j = 2; j < iSides; ++j)
        {
            for (const int c : {0, j - 1, j})
                cSource.m_aCorners.push_back(unsigned(aCorners[p + size_t(c)]));
            cSource.m_aFake.push_back(j > 2 ? 1 : 0);
        }
    }
    return cSource;
}

ImportSource &QuadGrid()
{
    static ImportSource s_cSource = [] {
        constexpr int iSide = 1000, iRow = iSide + 1;
        std::vector<pqxsdk_2012_0::KPqxVector4> aPoints;
        for (int y = 0; y <= iSide; ++y)
            for (int x = 0; x <= iSide; ++x)
                aPoints.emplace_back(double(x) * 0.1, double(y) * 0.1, 0.0);
        std::vector<int> aCorners;
        for (int y = 0; y < iSide; ++y)
            for (int x = 0; x < iSide; ++x)
            {
                const int v = y * iRow + x;
                aCorners.insert(aCorners.end(), {v, v + 1, v + 1 + iRow, v + iRow});
            }
        return MakeImportSource(aPoints, aCorners, 4);
    }();
    return s_cSource;
}

ImportSource &Hexagons()
{
    static ImportSource s_cSource = [] {
        constexpr int iCount = 250000;
        const double aX[6] = {1.0, 0.5, -0.5, -1.0, -0.5, 0.5}, aY[6] = {0.0, 0.87, 0.87, 0.0, -0.87, -0.87};
        std::vector<pqxsdk_2012_0::KPqxVector4> aPoints;
        std::vector<int> aCorners;
        for (int h = 0; h < iCount; ++h)
            for (int k = 0; k < 6; ++k)
            {
                aCorners.push_back(int(aPoints.size()));
                aPoints.emplace_back(aX[k] + 3.0 * double(h % 500), aY[k] + 2.0 * double(h / 500), 0.0);
            }
        return MakeImportSource(aPoints, aCorners, 6);
    }();
    return s_cSource;
}

/// The plain copy into a new mesh, with the importer's setters.
kalvex::Mesh *FloorCopy(const ImportSource &cSource)
{
    kalvex::Mesh *pMesh =
        kalvex::Kernel()->CreateMesh(cSource.m_bQuads ? kalvex::Topology::typeQuad : kalvex::Topology::typeTriangle);
    const unsigned iSides = cSource.m_bQuads ? 4 : 3;
    const unsigned iFaces = unsigned(cSource.m_aCorners.size()) / iSides;
    const unsigned iVertices = unsigned(cSource.m_aPositions.size() / 3);
    pMesh->SetFaceCount(iFaces);
    pMesh->SetVertexCount(iVertices);
    const double *p = cSource.m_aPositions.data(), *n = cSource.m_aNormals.data();
    for (unsigned k = 0; k < iVertices; ++k)
    {
        pMesh->SetVertexPosition(k, kalvex::Vector(float(p[3 * k]), float(p[3 * k + 1]), float(p[3 * k + 2])));
        pMesh->SetVertexNormal(k, kalvex::Vector(float(n[3 * k]), float(n[3 * k + 1]), float(n[3 * k + 2])));
    }
    const unsigned *c = cSource.m_aCorners.data();
    for (unsigned f = 0; f < iFaces; ++f)
        for (unsigned k = 0; k < iSides; ++k)
        {
            if (cSource.m_bQuads)
                pMesh->SetQuadIndex(f, k, c[4 * f + k]);
            else
                pMesh->SetTriangleIndex(f, k, c[3 * f + k]);
        }
    if (!cSource.m_bQuads)
        for (unsigned f = 0; f < iFaces; ++f)
            if (cSource.m_aFake[f])
                pMesh->SetFakeTriangle(f, true);
    return pMesh;
}

/// The minor page faults of the process so far.
long ImportPageFaults()
{
    rusage cUsage{};
    getrusage(RUSAGE_SELF, &cUsage);
    return cUsage.ru_minflt;
}

struct ImportTiming
{
    double m_fSeconds = 0;
    /// The median page faults of a timed run: 0 when it ran on memory already mapped.
    long m_iFaults = 0;
};

/// The median seconds of the runs of the call (after one unmeasured run), whose mesh is deleted
/// outside the timing. The framework keeps a freed large block only for arrays that overwrite
/// it and makes the others afresh, so the kept blocks go back to the C library after every run,
/// which hands their memory, still mapped, to the next run.
template <class MakeMesh>
ImportTiming MedianImportSeconds(MakeMesh fMake)
{
    std::unique_ptr<kalvex::Node>(fMake()).reset();
    kalvex::Block::ReleaseKeptBlocks();
    std::vector<double> aSeconds;
    std::vector<long> aFaults;
    for (int r = 0; r < s_iImportRuns; ++r)
    {
        const long iFaults = ImportPageFaults();
        const auto t0 = std::chrono::steady_clock::now();
        std::unique_ptr<kalvex::Node> pMesh(fMake());
        aSeconds.push_back(SecondsSince(t0));
        aFaults.push_back(ImportPageFaults() - iFaults);
        benchmark::DoNotOptimize(pMesh.get());
        pMesh.reset();
        kalvex::Block::ReleaseKeptBlocks();
    }
    std::sort(aSeconds.begin(), aSeconds.end());
    std::sort(aFaults.begin(), aFaults.end());
    return {aSeconds[aSeconds.size() / 2], aFaults[aFaults.size() / 2]};
}

/// While alive, the calling thread and the threads it starts run on the core it is on, and
/// OpenMP loops it starts on one thread.
class OneImportCore
{
public:
    OneImportCore()
        : m_iThreads(omp_get_max_threads())
    {
        pthread_getaffinity_np(pthread_self(), sizeof(m_cAllowed), &m_cAllowed);
        cpu_set_t cOne;
        CPU_ZERO(&cOne);
        CPU_SET(std::max(0, sched_getcpu()), &cOne);
        pthread_setaffinity_np(pthread_self(), sizeof(cOne), &cOne);
        omp_set_num_threads(1);
    }
    ~OneImportCore()
    {
        omp_set_num_threads(m_iThreads);
        pthread_setaffinity_np(pthread_self(), sizeof(m_cAllowed), &m_cAllowed);
    }
    OneImportCore(const OneImportCore &) = delete;
    OneImportCore &operator=(const OneImportCore &) = delete;

private:
    int m_iThreads;
    cpu_set_t m_cAllowed{};
};

void RunImportAgainstFloor(benchmark::State &cState, ImportSource &cSource, bool bOneThread = false)
{
    Environment();
    std::optional<OneImportCore> oOneCore;
    if (bOneThread)
        oOneCore.emplace();
    for (auto _ : cState)
    {
        const ImportTiming cImport = MedianImportSeconds([&] {
            kalvex::PqxImportData cData;
            kalvex::MeshImporter cImporter;
            return cImporter.BuildMesh(cSource.m_pMesh, cData);
        });
        const ImportTiming cFloor = MedianImportSeconds([&] { return FloorCopy(cSource); });
        cState.counters["import_ms"] = cImport.m_fSeconds * 1e3;
        cState.counters["floor_ms"] = cFloor.m_fSeconds * 1e3;
        cState.counters["ratio"] = cImport.m_fSeconds / cFloor.m_fSeconds;
        // The SDK's test whether the file's normals follow the winding, on its own: it searches
        // the corners for the polygons of its first points, which the import's face pass lists
        // for it instead.
        const ImportTiming cCheck = MedianImportSeconds([&] {
            benchmark::DoNotOptimize(cSource.m_pMesh->CheckNormalsCounterClockwise());
            return nullptr;
        });
        cState.counters["winding_check_ms"] = cCheck.m_fSeconds * 1e3;
        // Page faults of a run, each a fresh page of 4 KB or 2 MB the system cleared.
        cState.counters["import_faults"] = double(cImport.m_iFaults);
        cState.counters["floor_faults"] = double(cFloor.m_iFaults);
    }
}

void BM_PqxImportQuadGrid(benchmark::State &cState)
{
    RunImportAgainstFloor(cState, QuadGrid());
}

void BM_PqxImportHexagons(benchmark::State &cState)
{
    RunImportAgainstFloor(cState, Hexagons());
}

void BM_PqxImportQuadGridOneThread(benchmark::State &cState)
{
    RunImportAgainstFloor(cState, QuadGrid(), true);
}

void BM_PqxImportHexagonsOneThread(benchmark::State &cState)
{
    RunImportAgainstFloor(cState, Hexagons(), true);
}

} // namespace

BENCHMARK(BM_PqxImportQuadGrid)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PqxImportHexagons)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PqxImportQuadGridOneThread)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PqxImportHexagonsOneThread)->Iterations(1)->Unit(benchmark::kMillisecond);
