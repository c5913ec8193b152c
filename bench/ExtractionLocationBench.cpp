// Target locations of map extraction: FillUsingUV at 1 M random texture coordinates on a
// 512 × 512 quad grid (UV = position), beside a plain loop that solves the same inverse
// bilinear map and interpolates the same position and normal, and on 100 k pentagon fans;
// 1 and 2 threads, fills per second per thread, allocations per fill, the machine's cores.
#include "Bakeworks/TargetLocation.h"

#include "mesh/XMesh.h"
#include "plugins/Bakeworks/AllocationCount.h"
#include "support/TestMeshes.h"

#include <benchmark/benchmark.h>

#include <omp.h>

#include <cmath>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace kalvex;

namespace {

constexpr unsigned s_iGrid = 512;
constexpr unsigned s_iSamples = 1000000;
constexpr unsigned s_iPentagons = 100000;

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
    const TC &t0 = cMesh.QuadVertexTC(c.m_iFace, 0), &t1 = cMesh.QuadVertexTC(c.m_iFace, 1);
    const TC &t2 = cMesh.QuadVertexTC(c.m_iFace, 2), &t3 = cMesh.QuadVertexTC(c.m_iFace, 3);
    const float ex = t1.u - t0.u, ey = t1.v - t0.v, fx = t3.u - t0.u, fy = t3.v - t0.v;
    const float gx = t0.u - t1.u + t2.u - t3.u, gy = t0.v - t1.v + t2.v - t3.v;
    const float hx = c.u - t0.u, hy = c.v - t0.v;
    const float k2 = gx * fy - gy * fx;
    const float k1 = ex * fy - ey * fx + hx * gy - hy * gx;
    const float k0 = hx * ey - hy * ex;
    float s, t;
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
    const int iThreads = int(cState.range(0));
    double fChecksum = 0.0;
    std::size_t iAllocations = 0;
    for (auto _ : cState)
    {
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
    cState.counters["fills/s per thread"] =
        benchmark::Counter(fFills / double(iThreads), benchmark::Counter::kIsRate);
    cState.counters["allocations per fill"] = double(iAllocations) / fFills;
    cState.counters["cores"] = double(std::thread::hardware_concurrency());
}

void FillUsingUVOnQuads(benchmark::State &cState)
{
    XMesh &cMesh = Grid();
    Run(cState, GridSamples(), [&](const Sample &c) {
        TargetLocation cLocation;
        cLocation.FillUsingUV(&cMesh, c.m_iFace, c.u, c.v, nullptr, 1.0f);
        return cLocation.LocalPosition().x + cLocation.LocalNormal().z;
    });
}
BENCHMARK(FillUsingUVOnQuads)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void PlainInverseBilinearOnQuads(benchmark::State &cState)
{
    XMesh &cMesh = Grid();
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

} // namespace
