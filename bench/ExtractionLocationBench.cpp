// Target locations of map extraction: FillUsingUV at 1 M random texture coordinates on a
// 512 × 512 quad grid (UV = position), beside a plain loop that solves the same inverse
// bilinear map and interpolates the same position and normal, on 100 k pentagon fans, and
// refined on the limit surface two levels up; the limit surface itself (position and normal
// at 1 M random points of a 40 k-quad level with vertices of valence 3) beside OpenSubdiv's
// patch table evaluating the same points, and the build times of both. 1 and 2 threads,
// evaluations per second per thread, allocations per fill, the machine's cores.
#include "Bakeworks/TargetLocation.h"
#include "MeshRenderer/LimitSurfaceSmoother.h"

#include "mesh/XGeometry.h"
#include "mesh/XMesh.h"
#include "plugins/Bakeworks/TargetMeshes.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/AllocationHook.h"
#include "support/ServiceFixture.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"

#ifdef KALVEX_HAVE_OPENSUBDIV
#include <opensubdiv/far/patchMap.h>
#include <opensubdiv/far/patchTableFactory.h>
#include <opensubdiv/far/stencilTableFactory.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>
#endif

#include <benchmark/benchmark.h>

#include <omp.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace kalvex;

namespace {

// Each benchmark gives Run a function that evaluates one Sample, and Run spreads the samples over
// OpenMP threads and turns the elapsed time and allocation count into counters. Meshes, samples
// and tables are function-local statics, built on first use before the timed loop starts and then
// shared by the 1 and 2 thread runs. The generators have fixed seeds, so compared methods see the
// same points. Every evaluation returns one position component plus one normal component, which
// keeps both results in use.
constexpr unsigned s_iGrid = 512;
constexpr unsigned s_iSamples = 1000000;
constexpr unsigned s_iPentagons = 100000;

// The meaning of the fields depends on the benchmark. For FillUsingUV, u and v are texture
// coordinates; for the limit surface and patch table they are parameters within the face, from 0
// to 1. The face is a triangle index on the pentagon mesh and a quad index elsewhere.
struct Sample
{
    unsigned m_iFace;
    float u, v;
};

/// The grid: vertex (x, y) at (x, y, 0) with the normal (0, 0, 1) and the texture coordinate
/// (x, y); side links as a layout's walk needs them.
XMesh &Grid()
{
    static std::unique_ptr<XMesh> s_pGrid = [] {
        // A side of 512 quads has 513 vertices, so the grid holds 263,169 of them.
        const unsigned iVertices = (s_iGrid + 1) * (s_iGrid + 1);
        auto pMesh = std::make_unique<XMesh>(s_iGrid * s_iGrid, iVertices, 0u, iVertices, true);
        pMesh->AddFaceComponent(Topology::compTCI);
        test::SetGridVertices(*pMesh, s_iGrid, 1.0f, true);
        test::SetGridQuads(*pMesh, s_iGrid, true);
        return pMesh;
    }();
    return *s_pGrid;
}

const std::vector<Sample> &GridSamples()
{
    static const std::vector<Sample> s_aSamples = [] {
        std::mt19937 cRandom(11);
        std::uniform_real_distribution<float> cCoordinate(0.0f, float(s_iGrid));
        std::vector<Sample> aSamples(s_iSamples);
        for (Sample &c : aSamples)
        {
            c.u = cCoordinate(cRandom);
            c.v = cCoordinate(cRandom);
            // The cell is the integer part of the coordinates: (3.7, 2.2) gives x = 3, y = 2 and
            // face 2 * 512 + 3 = 1027. The clamp is needed because a float distribution can round
            // up to its upper bound; a u of 512 would otherwise name the first quad of the next
            // row, and a v of 512 a face beyond the last.
            const unsigned x = std::min(unsigned(c.u), s_iGrid - 1), y = std::min(unsigned(c.v), s_iGrid - 1);
            c.m_iFace = y * s_iGrid + x;
        }
        return aSamples;
    }();
    return s_aSamples;
}

/// 100 k separate pentagons in a row of cells, textured by their positions; the samples lie
/// inside them (a random blend of the corners) and name a random triangle of the fan.
XMesh &Pentagons()
{
    static std::unique_ptr<XMesh> s_pMesh = [] {
        std::vector<Vector> aPositions;
        test::PolygonList aPolygons;
        for (unsigned i = 0; i < s_iPentagons; ++i)
        {
            // Cells are laid out 1000 to a row, so pentagon 2345 sits in the cell at (345, 2). The
            // radius of 0.4 around the cell's centre keeps neighbours apart in position and in
            // texture space, so a texture point belongs to one pentagon at most.
            const float x = float(i % 1000), y = float(i / 1000);
            for (unsigned j = 0; j < 5; ++j)
            {
                const float a = 6.2831853f * float(j) / 5.0f;
                aPositions.push_back(Vector(x + 0.5f + 0.4f * std::sin(a), y + 0.5f + 0.4f * std::cos(a), 0.0f));
            }
            aPolygons.push_back(test::Polygon(5, 5 * i));
        }
        auto pMesh = std::make_unique<XMesh>(3 * s_iPentagons, unsigned(aPositions.size()), 0u, unsigned(aPositions.size()),
                                             false);
        pMesh->AddFaceComponent(Topology::compTCI);
        for (unsigned i = 0; i < s_iPentagons; ++i)
            for (unsigned k = 0; k < 3; ++k)
            {
                const unsigned f = 3 * i + k;
                // A fan around the pentagon's first corner: for i = 2 and k = 1, triangle 7 gets
                // the corners 10, 12 and 13. The samples rely on this numbering, with triangles
                // from 3 * i and vertices from 5 * i. Vertices and texture coordinates share their
                // indices, since no corner is split by a seam.
                const unsigned aCorners[3] = {5 * i, 5 * i + k + 1, 5 * i + k + 2};
                for (unsigned c = 0; c < 3; ++c)
                {
                    pMesh->SetTriangleIndex(f, c, aCorners[c]);
                    pMesh->SetTriangleTCI(f, c, aCorners[c]);
                }
                pMesh->SetFakeTriangle(f, k > 0);
            }
        for (unsigned v = 0; v < aPositions.size(); ++v)
        {
            pMesh->SetVertexPosition(v, aPositions[v]);
            pMesh->SetVertexNormal(v, Vector(0.0f, 0.0f, 1.0f));
            pMesh->VertexTC(v) = TC(aPositions[v].x, aPositions[v].y);
        }
        return pMesh;
    }();
    return *s_pMesh;
}

const std::vector<Sample> &PentagonSamples()
{
    static const std::vector<Sample> s_aSamples = [] {
        XMesh &cMesh = Pentagons();
        std::mt19937 cRandom(12);
        std::uniform_int_distribution<unsigned> cPentagon(0, s_iPentagons - 1);
        std::uniform_real_distribution<float> cWeight(0.0f, 1.0f);
        std::vector<Sample> aSamples(s_iSamples);
        for (unsigned i = 0; i < s_iSamples; ++i)
        {
            // Dividing by the sum of the weights makes them add up to 1, which puts the point
            // inside the convex pentagon. The triangle is chosen by i % 3 without regard to the
            // point, so it often does not contain it: sample 7 on pentagon 10 names triangle 31
            // wherever the blend falls. That exercises the fill across the whole fan rather than
            // within one triangle.
            const unsigned p = cPentagon(cRandom);
            float fSum = 0.0f, u = 0.0f, v = 0.0f;
            for (unsigned j = 0; j < 5; ++j)
            {
                const float w = cWeight(cRandom);
                const TC &t = cMesh.VertexTC(5 * p + j);
                u += w * t.u;
                v += w * t.v;
                fSum += w;
            }
            aSamples[i] = {3 * p + i % 3, u / fSum, v / fSum};
        }
        return aSamples;
    }();
    return s_aSamples;
}

/// The floor: the inverse of the quad's bilinear texture map solved in closed form, then the
/// bilinear position and the normalised bilinear normal at the result.
Vector PlainInverseBilinear(const XMesh &cMesh, const Sample &c, Vector &outNormal)
{
    // With e the edge from corner 0 to 1, f the edge from 0 to 3, g the deviation from a
    // parallelogram and h the sample relative to corner 0, the map reads h = e * s + f * t + g * s
    // * t. Crossing h - f * t with e + g * t eliminates s and leaves k2 * t² + k1 * t + k0 = 0.
    const TC &t0 = cMesh.QuadVertexTC(c.m_iFace, 0), &t1 = cMesh.QuadVertexTC(c.m_iFace, 1);
    const TC &t2 = cMesh.QuadVertexTC(c.m_iFace, 2), &t3 = cMesh.QuadVertexTC(c.m_iFace, 3);
    const float ex = t1.u - t0.u, ey = t1.v - t0.v, fx = t3.u - t0.u, fy = t3.v - t0.v;
    const float gx = t0.u - t1.u + t2.u - t3.u, gy = t0.v - t1.v + t2.v - t3.v;
    const float hx = c.u - t0.u, hy = c.v - t0.v;
    const float k2 = gx * fy - gy * fx;
    const float k1 = ex * fy - ey * fx + hx * gy - hy * gx;
    const float k0 = hx * ey - hy * ex;
    float s, t;
    // For a parallelogram g is zero, so k2 vanishes and the equation is linear; the quadratic
    // formula would divide by zero. With e = (1, 0), f = (0, 1) and h = (0.7, 0.2), k1 = 1 and k0
    // = -0.2 give t = 0.2 and s = 0.7. The unit cells of Grid all come this way. s is taken from
    // the u equation alone, so ex + gx * t must not be zero.
    if (std::fabs(k2) < 1e-6f)
    {
        t = -k0 / k1;
        s = (hx - fx * t) / (ex + gx * t);
    }
    else
    {
        const float w = std::sqrt(std::max(0.0f, k1 * k1 - 4.0f * k0 * k2));
        t = (-k1 - w) / (2.0f * k2);
        s = (hx - fx * t) / (ex + gx * t);
    }
    // Corners run round the quad, so the edge opposite 0 to 1 has to be taken from 3 to 2 for s to
    // grow in the same direction on both. Positions and normals must use the same corner order as
    // the texture coordinates above, or s and t would refer to another point.
    auto Blend = [&](const Vector &p0, const Vector &p1, const Vector &p2, const Vector &p3) {
        const Vector a = p0 + (p1 - p0) * s, b = p3 + (p2 - p3) * s;
        return a + (b - a) * t;
    };
    outNormal = Blend(cMesh.QuadVertexNormal(c.m_iFace, 0), cMesh.QuadVertexNormal(c.m_iFace, 1),
                      cMesh.QuadVertexNormal(c.m_iFace, 2), cMesh.QuadVertexNormal(c.m_iFace, 3))
                    .Normalize();
    return Blend(cMesh.QuadVertexPosition(c.m_iFace, 0), cMesh.QuadVertexPosition(c.m_iFace, 1),
                 cMesh.QuadVertexPosition(c.m_iFace, 2), cMesh.QuadVertexPosition(c.m_iFace, 3));
}

/// Runs the fill over every sample on the state's thread count and sets the figures.
template <class Fill>
void Run(benchmark::State &cState, const std::vector<Sample> &aSamples, Fill fFill)
{
    // The benchmark's Arg is the number of OpenMP threads, not of benchmark threads.
    const int iThreads = int(cState.range(0));
    double fChecksum = 0.0;
    std::size_t iAllocations = 0;
    for (auto _ : cState)
    {
        // The count is read before and after the parallel loop, so the difference covers whatever
        // is allocated meanwhile, not the fills alone. The reduction gives each thread its own
        // partial sum, which avoids a race and a shared cache line in the hot loop.
        const std::size_t iBefore = test::AllocationCount();
        double fSum = 0.0;
#pragma omp parallel for num_threads(iThreads) schedule(static) reduction(+ : fSum)
        for (int i = 0; i < int(aSamples.size()); ++i)
            fSum += double(fFill(aSamples[size_t(i)]));
        iAllocations += test::AllocationCount() - iBefore;
        fChecksum += fSum;
    }
    benchmark::DoNotOptimize(fChecksum);
    const double fFills = double(aSamples.size()) * double(cState.iterations());
    // The rate is divided by the thread count, so perfect scaling leaves the figure unchanged from
    // 1 to 2 threads, and a drop shows what the threads cost each other.
    cState.counters["fills/s per thread"] =
        benchmark::Counter(fFills / double(iThreads), benchmark::Counter::kIsRate);
    cState.counters["allocations per fill"] = double(iAllocations) / fFills;
    cState.counters["cores"] = double(std::thread::hardware_concurrency());
}

void FillUsingUVOnQuads(benchmark::State &cState)
{
    XMesh &cMesh = Grid();
    Run(cState, GridSamples(), [&](const Sample &c) {
        // A fresh location is made for each sample, so its construction is part of the measured
        // cost. The null pointer stands where FillUsingUVOnTheLimitSurface passes its smoother.
        TargetLocation cLocation;
        cLocation.FillUsingUV(&cMesh, c.m_iFace, c.u, c.v, nullptr, 1.0f);
        return cLocation.LocalPosition().x + cLocation.LocalNormal().z;
    });
}
// Real time matters here: by default the library goes by the CPU time of the main thread, which
// would leave out the OpenMP workers and distort the rate with 2 threads.
BENCHMARK(FillUsingUVOnQuads)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void PlainInverseBilinearOnQuads(benchmark::State &cState)
{
    XMesh &cMesh = Grid();
    // The samples and the returned sum match those of FillUsingUVOnQuads, so the two times can be
    // compared directly.
    Run(cState, GridSamples(), [&](const Sample &c) {
        Vector cNormal;
        const Vector cPosition = PlainInverseBilinear(cMesh, c, cNormal);
        return cPosition.x + cNormal.z;
    });
}
BENCHMARK(PlainInverseBilinearOnQuads)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void FillUsingUVOnPentagons(benchmark::State &cState)
{
    XMesh &cMesh = Pentagons();
    Run(cState, PentagonSamples(), [&](const Sample &c) {
        TargetLocation cLocation;
        cLocation.FillUsingUV(&cMesh, c.m_iFace, c.u, c.v, nullptr, 1.0f);
        return cLocation.LocalPosition().x + cLocation.LocalNormal().z;
    });
}
BENCHMARK(FillUsingUVOnPentagons)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A bumpy 64 × 64 grid with a curved UV layout subdivided twice, and its top level's smoother.
struct SmoothedGrid
{
    SmoothedGrid()
    {
        test::PlainMesh m = test::Grid(64, 64);
        // The bumps give the surface curvature, and the sine offsets below bend the texture layout
        // so that its quads are not all parallelograms, unlike those of Grid.
        for (Vector &p : m.m_aPositions)
            p.z = 0.3f * std::sin(0.3f * p.x) * std::cos(0.2f * p.y);
        m_pGeometry = new XGeometry();
        // The level is released from its unique_ptr because the geometry takes it over in
        // AddLevel; the destructor deletes the geometry alone.
        m_pBase = test::MakeLevel(m).release();
        std::vector<TC> aTCs;
        for (const Vector &p : m.m_aPositions)
            aTCs.push_back(TC(p.x / 64.0f + 0.01f * std::sin(0.2f * p.y), p.y / 64.0f + 0.01f * std::sin(0.15f * p.x)));
        test::SetVertexTCs(*m_pBase, aTCs, true);
        m_pGeometry->AddLevel(m_pBase, false);
        // The highest level is asked for anew on each pass, so the second pass subdivides the
        // result of the first.
        for (int i = 0; i < 2; ++i)
            m_pGeometry->GetHighestLevel()->MapNextLevel(true);
        m_pSmoother = dynamic_cast<LimitSurfaceSmoother *>(
            m_pGeometry->GetHighestLevel()->ChildByClass(SurfaceSmoother::StaticClass(), true));
        std::mt19937 cRandom(13);
        std::uniform_real_distribution<float> cUnit(0.0f, 1.0f);
        m_aSamples.resize(s_iSamples / 4);
        for (Sample &c : m_aSamples)
        {
            // The sample is drawn from the box between the texture coordinates of opposite corners
            // 0 and 2. As the layout is curved, a point near the edge of that box may lie slightly
            // outside the quad it names.
            c.m_iFace = unsigned(cRandom() % m_pBase->FaceCount());
            const TC &t0 = m_pBase->QuadVertexTC(c.m_iFace, 0), &t2 = m_pBase->QuadVertexTC(c.m_iFace, 2);
            c.u = t0.u + (t2.u - t0.u) * cUnit(cRandom);
            c.v = t0.v + (t2.v - t0.v) * cUnit(cRandom);
        }
    }
    ~SmoothedGrid() { delete m_pGeometry; }

    // Being a member, the fixture is ready before the constructor's body makes the geometry and
    // still exists while the destructor's body deletes it.
    test::ServiceFixture m_cServices;
    XGeometry *m_pGeometry;
    XSubdivisionLevel *m_pBase;
    LimitSurfaceSmoother *m_pSmoother;
    std::vector<Sample> m_aSamples;
};

void FillUsingUVOnTheLimitSurface(benchmark::State &cState)
{
    static SmoothedGrid s_cGrid;
    Run(cState, s_cGrid.m_aSamples, [&](const Sample &c) {
        TargetLocation cLocation;
        // The mesh and face belong to the base level, while the smoother comes from the level two
        // subdivisions above, so the fill has to relate the two.
        cLocation.FillUsingUV(s_cGrid.m_pBase, c.m_iFace, c.u, c.v, s_cGrid.m_pSmoother, 1.0f);
        return cLocation.LocalPosition().x + cLocation.LocalNormal().z;
    });
}
BENCHMARK(FillUsingUVOnTheLimitSurface)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A closed cube of 6 × 82 × 82 = 40,344 quads, bulged into a rounded box: its 8 corners have
/// valence 3.
test::PlainMesh CubeGrid(unsigned n)
{
    test::PlainMesh m;
    std::map<std::array<int, 3>, uint32_t> aIndex;
    // Vertices are looked up by their integer lattice point, so quads on adjoining sides share
    // those along the cube's edges. Without this the six sides would be separate open sheets with
    // no corners of valence 3. For n = 82 the closed surface has 40,344 + 2 = 40,346 vertices.
    auto Vertex = [&](int x, int y, int z) {
        const std::array<int, 3> k = {x, y, z};
        auto it = aIndex.find(k);
        if (it != aIndex.end())
            return it->second;
        const float h = float(n) / 2.0f;
        Vector p(float(x) - h, float(y) - h, float(z) - h);
        // After scaling to the range -1 to 1, the bulge depends on the distance from the centre. A
        // corner at length 1.732 keeps its place with a factor of 1, while the middle of a side at
        // length 1 moves out by 1 + 0.2 * (1 - 0.577) = 1.085.
        p = p * (1.0f / h);
        p = p * (1.0f + 0.2f * (1.0f - p.Length() / 1.7320508f));
        m.m_aPositions.push_back(p);
        aIndex.emplace(k, uint32_t(m.m_aPositions.size() - 1));
        return uint32_t(m.m_aPositions.size() - 1);
    };
    const int N = int(n);
    for (int a = 0; a < N; ++a)
        for (int b = 0; b < N; ++b)
        {
            // Each side's quads run counter-clockwise seen from outside.
            m.m_aFaces.push_back({Vertex(a, b, 0), Vertex(a, b + 1, 0), Vertex(a + 1, b + 1, 0), Vertex(a + 1, b, 0)});
            // Opposite sides list their corners in opposite senses, since outside lies the other
            // way: the side at 0 steps along b first and this one along a first. Changing the
            // order of one side would turn its normals inwards and break the consistent winding
            // across the shared edges.
            m.m_aFaces.push_back({Vertex(a, b, N), Vertex(a + 1, b, N), Vertex(a + 1, b + 1, N), Vertex(a, b + 1, N)});
            m.m_aFaces.push_back({Vertex(a, 0, b), Vertex(a + 1, 0, b), Vertex(a + 1, 0, b + 1), Vertex(a, 0, b + 1)});
            m.m_aFaces.push_back({Vertex(a, N, b), Vertex(a, N, b + 1), Vertex(a + 1, N, b + 1), Vertex(a + 1, N, b)});
            m.m_aFaces.push_back({Vertex(0, a, b), Vertex(0, a, b + 1), Vertex(0, a + 1, b + 1), Vertex(0, a + 1, b)});
            m.m_aFaces.push_back({Vertex(N, a, b), Vertex(N, a + 1, b), Vertex(N, a + 1, b + 1), Vertex(N, a, b + 1)});
        }
    return m;
}

struct LimitPoints
{
    LimitPoints()
    {
        m_cMesh = CubeGrid(82);
        m_pLevel = test::MakeLevel(m_cMesh);
        // The clock covers making the smoother and attaching it to the level; generating the cube
        // and the level itself is left out.
        const auto t0 = std::chrono::steady_clock::now();
        m_pSmoother = new LimitSurfaceSmoother();
        m_pLevel->AddChild(m_pSmoother);
        m_fBuildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::mt19937 cRandom(17);
        std::uniform_real_distribution<float> cUnit(0.0f, 1.0f);
        m_aSamples.resize(s_iSamples);
        for (Sample &c : m_aSamples)
            c = {unsigned(cRandom() % m_pLevel->FaceCount()), cUnit(cRandom), cUnit(cRandom)};
    }

    test::PlainMesh m_cMesh;
    std::unique_ptr<XSubdivisionLevel> m_pLevel;
    LimitSurfaceSmoother *m_pSmoother;
    double m_fBuildSeconds;
    std::vector<Sample> m_aSamples;
};

// Both the smoother and the patch table benchmarks draw on this one object, which gives them the
// same cube and the same samples.
LimitPoints &SharedLimitPoints()
{
    static LimitPoints s_cPoints;
    return s_cPoints;
}

void LimitSurfacePositionAndNormal(benchmark::State &cState)
{
    LimitPoints &c = SharedLimitPoints();
    Run(cState, c.m_aSamples, [&](const Sample &s) {
        // Position and normal are two separate calls for the same point, whereas the patch table
        // gets both from one basis evaluation.
        return c.m_pSmoother->SmoothPosition(s.m_iFace, s.u, s.v).x + c.m_pSmoother->SmoothNormal(s.m_iFace, s.u, s.v).z;
    });
    cState.counters["build ms"] = c.m_fBuildSeconds * 1000.0;
}
BENCHMARK(LimitSurfacePositionAndNormal)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KALVEX_HAVE_OPENSUBDIV
// The interface that OpenSubdiv's stencil code expects of a value type: each result is cleared,
// then gathers its weighted control points.
struct OsdVertex
{
    float v[3];
    void Clear(void * = nullptr) { v[0] = v[1] = v[2] = 0.0f; }
    void AddWithWeight(const OsdVertex &c, float w)
    {
        for (int i = 0; i < 3; ++i)
            v[i] += w * c.v[i];
    }
};

/// OpenSubdiv's adaptive patch table of the same level (Gregory end caps), its points, and the
/// time its set-up took.
struct OsdPatches
{
    OsdPatches()
    {
        using namespace OpenSubdiv;
        const test::PlainMesh &m = SharedLimitPoints().m_cMesh;
        const auto t0 = std::chrono::steady_clock::now();
        // Every face of the cube is a quad, so all sizes are 4 and the corners form one flat list
        // of 4 * 40,344 = 161,376 indices. The descriptor only points into these vectors, so they
        // must stay alive and unresized until Create returns.
        std::vector<int> aSizes(m.m_aFaces.size(), 4), aCorners;
        for (const auto &aFace : m.m_aFaces)
            aCorners.insert(aCorners.end(), aFace.begin(), aFace.end());
        Far::TopologyDescriptor cDescriptor;
        cDescriptor.numVertices = int(m.m_aPositions.size());
        cDescriptor.numFaces = int(aSizes.size());
        cDescriptor.numVertsPerFace = aSizes.data();
        cDescriptor.vertIndicesPerFace = aCorners.data();
        Sdc::Options cOptions;
        cOptions.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_AND_CORNER);
        using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
        std::unique_ptr<Far::TopologyRefiner> pRefiner(
            Factory::Create(cDescriptor, Factory::Options(Sdc::SCHEME_CATMARK, cOptions)));
        // Adaptive refinement goes on only around irregular features, here the 8 corners of
        // valence 3, to at most level 10; regular regions are covered by larger patches.
        pRefiner->RefineAdaptive(Far::TopologyRefiner::AdaptiveOptions(10));
        Far::StencilTableFactory::Options cStencilOptions;
        cStencilOptions.generateOffsets = true;
        cStencilOptions.generateIntermediateLevels = true; // adaptive patches use every level's points
        std::unique_ptr<const Far::StencilTable> pStencils(Far::StencilTableFactory::Create(*pRefiner, cStencilOptions));
        m_pTable.reset(Far::PatchTableFactory::Create(*pRefiner, Far::PatchTableFactory::Options()));
        // Irregular patches may need extra control points that are not vertices of any refined
        // level. Their stencils are appended so that the single UpdateValues call below computes
        // them too; the combined table is built from the old one before reset frees it.
        if (const Far::StencilTable *pLocal = m_pTable->GetLocalPointStencilTable())
            pStencils.reset(Far::StencilTableFactory::AppendLocalPointStencilTable(*pRefiner, pStencils.get(), pLocal));
        m_pMap = std::make_unique<Far::PatchMap>(*m_pTable);
        m_fBuildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const int iCoarse = int(m.m_aPositions.size());
        // The patch table's indices assume this layout: coarse vertices first, then the refined
        // vertices of all levels, then the local points.
        m_aPoints.resize(size_t(pRefiner->GetNumVerticesTotal() + m_pTable->GetNumLocalPoints()));
        for (int i = 0; i < iCoarse; ++i)
            m_aPoints[size_t(i)] = {{m.m_aPositions[size_t(i)].x, m.m_aPositions[size_t(i)].y, m.m_aPositions[size_t(i)].z}};
        // Source and destination share one array. That works because the stencils read only coarse
        // points, and writing starts just behind them. This evaluation falls outside the build
        // time measured above.
        pStencils->UpdateValues(m_aPoints.data(), m_aPoints.data() + iCoarse);
    }

    std::unique_ptr<OpenSubdiv::Far::PatchTable> m_pTable;
    std::unique_ptr<OpenSubdiv::Far::PatchMap> m_pMap;
    std::vector<OsdVertex> m_aPoints;
    double m_fBuildSeconds;
};

void OpenSubdivPatchTablePositionAndNormal(benchmark::State &cState)
{
    // The constructor calls SharedLimitPoints, so the cube is complete before the patches and is
    // destroyed after them.
    static OsdPatches s_cPatches;
    LimitPoints &c = SharedLimitPoints();
    Run(cState, c.m_aSamples, [&](const Sample &s) {
        // The patch map is searched by parametric face index, which equals the mesh's face index
        // only because all faces are quads.
        const auto *pHandle = s_cPatches.m_pMap->FindPatch(int(s.m_iFace), s.u, s.v);
        // The largest patch type, the Gregory quad, has 20 control points; a regular one has 16
        // and leaves the rest of the arrays unused.
        float aW[20], aWu[20], aWv[20];
        s_cPatches.m_pTable->EvaluateBasis(*pHandle, s.u, s.v, aW, aWu, aWv);
        const auto aCVs = s_cPatches.m_pTable->GetPatchVertices(*pHandle);
        Vector P, Du, Dv;
        for (int i = 0; i < aCVs.size(); ++i)
        {
            const float *p = s_cPatches.m_aPoints[size_t(aCVs[i])].v;
            const Vector q(p[0], p[1], p[2]);
            P += q * aW[i];
            Du += q * aWu[i];
            Dv += q * aWv[i];
        }
        // The normal comes from the cross product of the two tangents, written & here; normalising
        // removes the scale of the parameters.
        return P.x + (Du & Dv).Normalize().z;
    });
    cState.counters["build ms"] = s_cPatches.m_fBuildSeconds * 1000.0;
}
BENCHMARK(OpenSubdivPatchTablePositionAndNormal)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
