// The locators of map extraction: the subdivision locator on a 65,536-quad target with its
// level-2 source (1 M quads), 4 M locations, beside a plain loop of the same quad index table
// arithmetic; the same on a 65,536-triangle target (its first level made by the triangle
// step); 1 and 2 threads, locations per second per thread, the machine's cores.
// The ambient-occlusion component at 64 rays per texel over a displaced triangle grid: its
// rays per second beside a bare loop of the picker over the same rays and beside Embree's
// occlusion test on them (one thread each).
// The ray caster over a plane of texel locations above the same grid, in texel order (rays
// side by side) and shuffled, 1 and 2 threads: locations per second per thread beside a bare
// loop of the picker over the caster's segments and beside Embree's nearest-hit query on them.
#include "Bakeworks/Mapper.h"
#include "Bakeworks/RayCaster.h"
#include "Bakeworks/SubdivisionLocator.h"
#include "Bakeworks/TargetLocation.h"
#include "Occlusionbaker/AOBakerComponent.h"
#include "Occlusionbaker/HemisphereRays.h"

#include "Picker.h"
#include "app/PluginLoader.h"
#include "SurfacePoint.h"
#include "plugins/Rayforest/EmbreeScene.h"

#include "Store.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestMeshes.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace kalvex;

namespace {

constexpr unsigned s_iTargetCells = 256;  // 65,536 quads
constexpr unsigned s_iLocations = 262144; // run 16 times: 4 M locations
constexpr int s_iPasses = 16;

/// An n × n grid level of quads (vertex positions on the grid, no side links: the locator
/// reads face counts and corners only).
std::unique_ptr<XSubdivisionLevel> QuadLevel(unsigned n)
{
    auto pLevel = std::make_unique<XSubdivisionLevel>(n * n, (n + 1) * (n + 1), 0u, 0u, true);
    test::SetGridVertices(*pLevel, n, 1.0f, false);
    test::SetGridCorners(*pLevel, n, false);
    return pLevel;
}

/// n × n cells of two triangles each.
std::unique_ptr<XSubdivisionLevel> TriangleLevel(unsigned n)
{
    auto pLevel = std::make_unique<XSubdivisionLevel>(2 * n * n, (n + 1) * (n + 1), 0u, 0u, false);
    test::SetGridVertices(*pLevel, n, 1.0f, false);
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x)
        {
            const unsigned f = 2 * (y * n + x), v = y * (n + 1) + x;
            const unsigned aCorners[2][3] = {{v, v + 1, v + n + 2}, {v, v + n + 2, v + n + 1}};
            for (unsigned t = 0; t < 2; ++t)
                for (unsigned k = 0; k < 3; ++k)
                    pLevel->SetTriangleIndex(f + t, k, aCorners[t][k]);
        }
    return pLevel;
}

class ListedExtraction : public Mapper
{
public:
    int TargetContainerCount() const override { return 1; }
    int TargetMeshCountInContainer(int) const override { return 1; }
    SubdivisionLevel *TargetMesh(int, int) const override { return m_pTarget; }
    int CurrentContainer() const override { return 0; }
    unsigned SourceCount() const override { return 1; }
    SubdivisionLevel *Source(unsigned) const override { return m_pSource; }
    SubdivisionLevel *m_pTarget = nullptr;
    SubdivisionLevel *m_pSource = nullptr;
};

struct Pair
{
    Pair(std::unique_ptr<XSubdivisionLevel> pTarget, std::unique_ptr<XSubdivisionLevel> pSource)
        : m_pTarget(std::move(pTarget)), m_pSource(std::move(pSource))
    {
        m_cExtraction.m_pTarget = m_pTarget.get();
        m_cExtraction.m_pSource = m_pSource.get();
        m_cLocator.m_pOwner = &m_cExtraction;
        m_cLocator.Prepare();
        std::mt19937 cRandom(3);
        std::uniform_real_distribution<float> cUnit(0.0f, 1.0f);
        m_aLocations.resize(s_iLocations);
        for (TargetLocation &c : m_aLocations)
        {
            const unsigned f = unsigned(cRandom() % m_pTarget->FaceCount());
            float u = cUnit(cRandom), v = cUnit(cRandom);
            if (m_pTarget->Type() == Topology::typeTriangle && u + v > 1.0f)
            {
                u = 1.0f - u;
                v = 1.0f - v;
            }
            c.Fill(m_pTarget.get(), f, u, v, 1.0f);
        }
    }
    std::unique_ptr<XSubdivisionLevel> m_pTarget, m_pSource;
    ListedExtraction m_cExtraction;
    SubdivisionLocator m_cLocator;
    std::vector<TargetLocation> m_aLocations;
};

Pair &Quads()
{
    static Pair s_cPair(QuadLevel(s_iTargetCells), QuadLevel(4 * s_iTargetCells));
    return s_cPair;
}

Pair &Triangles()
{
    // 2·181² = 65,522 triangles → 3 × that first-level quads, then one more level.
    static Pair s_cPair(TriangleLevel(181), [] {
        auto pSource = std::make_unique<XSubdivisionLevel>(4 * 3 * 2 * 181 * 181, 4u, 0u, 0u, true);
        for (unsigned f = 0; f < pSource->FaceCount(); ++f)
            for (unsigned k = 0; k < 4; ++k)
                pSource->SetQuadIndex(f, k, k);
        return pSource;
    }());
    return s_cPair;
}

template <class Locate>
void Run(benchmark::State &cState, Pair &cPair, Locate fLocate)
{
    const int iThreads = int(cState.range(0));
    size_t iFound = 0;
    for (auto _ : cState)
    {
        size_t iHits = 0;
#pragma omp parallel for num_threads(iThreads) schedule(static) reduction(+ : iHits)
        for (int i = 0; i < s_iPasses * int(s_iLocations); ++i)
        {
            SurfacePoint cPoint;
            iHits += fLocate(cPair.m_aLocations[size_t(i) % s_iLocations], cPoint) ? 1 : 0;
        }
        iFound += iHits;
    }
    benchmark::DoNotOptimize(iFound);
    const double fLocations = double(s_iPasses) * double(s_iLocations) * double(cState.iterations());
    cState.counters["locations/s per thread"] = benchmark::Counter(fLocations / double(iThreads), benchmark::Counter::kIsRate);
    cState.counters["found"] = double(iFound) / fLocations;
    cState.counters["cores"] = double(std::thread::hardware_concurrency());
}

void SubdivisionLocatorOnQuads(benchmark::State &cState)
{
    Pair &c = Quads();
    Run(cState, c, [&](const TargetLocation &t, SurfacePoint &p) { return c.m_cLocator.LocateSurfacePoint(p, t); });
}
BENCHMARK(SubdivisionLocatorOnQuads)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void PlainQuadIndexLoop(benchmark::State &cState)
{
    Pair &c = Quads();
    const Store<unsigned int> &aTable = SubdivisionLevel::QuadIndexTable(2);
    Run(cState, c, [&](const TargetLocation &t, SurfacePoint &p) {
        const float u = t.FaceCoordinates().x, v = t.FaceCoordinates().y;
        const unsigned iColumn = std::min(3u, unsigned(4.0f * u)), iRow = std::min(3u, unsigned(4.0f * v));
        p.Fill(c.m_pSource.get(), 16 * t.FaceIndex() + aTable[iColumn + 4 * iRow], 4.0f * u - float(iColumn),
               4.0f * v - float(iRow));
        return p.Mesh() != nullptr;
    });
}
BENCHMARK(PlainQuadIndexLoop)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void SubdivisionLocatorOnTriangles(benchmark::State &cState)
{
    Pair &c = Triangles();
    Run(cState, c, [&](const TargetLocation &t, SurfacePoint &p) { return c.m_cLocator.LocateSurfacePoint(p, t); });
}
BENCHMARK(SubdivisionLocatorOnTriangles)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

namespace {

constexpr unsigned s_iOcclusionCells = 708; // 2·708² ≈ 1 M triangles
constexpr unsigned s_iOcclusionTexels = 16384;

/// The triangle grid raised by a wave of bumps, its texels spread over it (normal up), its
/// component prepared at 64 rays per texel, and the same triangles in an Embree scene.
struct OcclusionScene
{
    OcclusionScene()
    {
        QTemporaryDir cFolder;
        QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/Rayforest.kvp"), cFolder.filePath(QStringLiteral("Rayforest.kvp")));
        detail::LoadPluginsFrom({cFolder.path() + QLatin1Char('/')});
        const unsigned n = s_iOcclusionCells;
        m_pSource = TriangleLevel(n);
        test::PickFaceList cList;
        cList.m_bQuads = false;
        for (unsigned v = 0; v < m_pSource->VertexCount(); ++v)
        {
            Vector p = m_pSource->VertexPosition(v);
            p.z = 3.0f * std::sin(0.05f * p.x) * std::cos(0.07f * p.y);
            m_pSource->SetVertexPosition(v, p);
            cList.m_aPositions.push_back(p);
        }
        for (unsigned f = 0; f < m_pSource->FaceCount(); ++f)
            for (unsigned k = 0; k < 3; ++k)
                cList.m_aCorners.push_back(m_pSource->TriangleIndex(f, k));
        m_pEmbree = std::make_unique<test::EmbreeScene>(cList, "threads=1");
        m_pEmbree->Commit();
        m_cExtraction.m_pTarget = m_pSource.get();
        m_cExtraction.m_pSource = m_pSource.get();
        m_cComponent.m_pExtraction = &m_cExtraction;
        m_cComponent.m_iQuality.SetValue(1, Attribute::tfSilent);
        m_cComponent.Prepare();
        m_pPicker = dynamic_cast<Picker *>(m_pSource->ChildByClass(Picker::StaticClass(), 0u));
        std::mt19937 cRandom(5);
        for (unsigned i = 0; i < s_iOcclusionTexels; ++i)
        {
            TargetLocation cTarget;
            cTarget.m_aLayoutWords[0] = i;
            SurfacePoint cPoint;
            cPoint.Fill(m_pSource.get(), unsigned(cRandom() % m_pSource->FaceCount()), 0.3f, 0.3f);
            m_aTexels.push_back({cTarget, cPoint});
        }
        // The component's rays, for the bare loops: its start offset and length are the box's.
        const float fSize = m_pSource->BoundingBox().Size();
        const std::vector<Vector> aRays = hemisphere::CosineRays(64);
        for (const auto &[cTarget, cPoint] : m_aTexels)
        {
            const Vector N = cPoint.LocalNormal(), cStart = cPoint.LocalPosition() + N * (0.001f * fSize);
            Vector U, V;
            hemisphere::TurnedFrame(N, cTarget.m_aLayoutWords[0], U, V);
            for (const Vector &d : aRays)
                m_aSegments.push_back({cStart, cStart + (U * d.x + V * d.y + N * d.z) * fSize});
        }
    }
    std::unique_ptr<XSubdivisionLevel> m_pSource;
    ListedExtraction m_cExtraction;
    AOBakerComponent m_cComponent;
    Picker *m_pPicker = nullptr;
    std::unique_ptr<test::EmbreeScene> m_pEmbree;
    std::vector<std::pair<TargetLocation, SurfacePoint>> m_aTexels;
    std::vector<std::pair<Vector, Vector>> m_aSegments;
};

OcclusionScene &Occlusion()
{
    static OcclusionScene s_cScene;
    return s_cScene;
}

void OcclusionComponent(benchmark::State &cState)
{
    OcclusionScene &c = Occlusion();
    for (auto _ : cState)
        for (const auto &[cTarget, cPoint] : c.m_aTexels)
            benchmark::DoNotOptimize(c.m_cComponent.ProcessSurfacePoint(cTarget, cPoint));
    cState.counters["rays/s"] = benchmark::Counter(double(c.m_aSegments.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(OcclusionComponent)->Unit(benchmark::kMillisecond)->UseRealTime();

void OcclusionBarePickLoop(benchmark::State &cState)
{
    OcclusionScene &c = Occlusion();
    for (auto _ : cState)
        for (const auto &[cFrom, cTo] : c.m_aSegments)
        {
            SurfacePoint cHit;
            benchmark::DoNotOptimize(c.m_pPicker->Pick(cFrom, cTo, true, cHit, 0.0f));
        }
    cState.counters["rays/s"] = benchmark::Counter(double(c.m_aSegments.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(OcclusionBarePickLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void OcclusionEmbree(benchmark::State &cState)
{
    OcclusionScene &c = Occlusion();
    for (auto _ : cState)
        for (const auto &[cFrom, cTo] : c.m_aSegments)
            benchmark::DoNotOptimize(c.m_pEmbree->Occluded(cFrom, cTo));
    cState.counters["rays/s"] = benchmark::Counter(double(c.m_aSegments.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(OcclusionEmbree)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

namespace {

constexpr unsigned s_iPlaneCells = 256; // 65,536 quads of 8 × 8 texels: 4 M locations
constexpr unsigned s_iTexelsPerSide = 8;

/// A quad plane 10 units above the bumps (normal up) spread over the occlusion scene's grid,
/// a ray caster from it to that grid (search distance 15: every segment reaches the bumps),
/// its texel locations in texel order and shuffled, and the segments the caster casts.
struct RayScene
{
    RayScene() : m_cOcclusion(Occlusion())
    {
        const unsigned n = s_iPlaneCells;
        m_pPlane = QuadLevel(n);
        const float fStep = float(s_iOcclusionCells) / float(n);
        for (unsigned v = 0; v < m_pPlane->VertexCount(); ++v)
        {
            Vector p = m_pPlane->VertexPosition(v) * fStep;
            p.z = 10.0f;
            m_pPlane->SetVertexPosition(v, p);
            m_pPlane->SetVertexNormal(v, Vector(0.0f, 0.0f, 1.0f));
        }
        m_cExtraction.m_pTarget = m_pPlane.get();
        m_cExtraction.m_pSource = m_cOcclusion.m_pSource.get();
        m_cCaster.m_pOwner = &m_cExtraction;
        m_cCaster.m_fRayRange.SetValue(15.0f, 0);
        m_cCaster.Prepare();
        const unsigned t = s_iTexelsPerSide;
        for (unsigned f = 0; f < m_pPlane->FaceCount(); ++f)
            for (unsigned k = 0; k < t * t; ++k)
            {
                TargetLocation c;
                c.Fill(m_pPlane.get(), f, (float(k % t) + 0.5f) / float(t), (float(k / t) + 0.5f) / float(t), 1.0f);
                m_aCoherent.push_back(c);
            }
        m_aRandom = m_aCoherent;
        std::shuffle(m_aRandom.begin(), m_aRandom.end(), std::mt19937(7));
        for (const std::vector<TargetLocation> *p : {&m_aCoherent, &m_aRandom})
        {
            auto &aSegments = m_aSegments[p == &m_aRandom];
            for (const TargetLocation &c : *p)
            {
                const Vector P = c.LocalPosition(), N = c.LocalNormal();
                aSegments.push_back({P + N * m_cCaster.m_fClipA.Value(), P + N * m_cCaster.m_fClipB.Value()});
            }
        }
    }
    OcclusionScene &m_cOcclusion;
    std::unique_ptr<XSubdivisionLevel> m_pPlane;
    ListedExtraction m_cExtraction;
    RayCaster m_cCaster;
    std::vector<TargetLocation> m_aCoherent, m_aRandom;
    std::vector<std::pair<Vector, Vector>> m_aSegments[2]; ///< coherent, random
};

RayScene &Rays()
{
    static RayScene s_cScene;
    return s_cScene;
}

/// Runs fCast(i) for every location i on range(0) threads; range(1) picks the shuffled order.
template <class Cast>
void CastAll(benchmark::State &cState, size_t iCount, Cast fCast)
{
    const int iThreads = int(cState.range(0));
    size_t iFound = 0;
    for (auto _ : cState)
    {
        size_t iHits = 0;
#pragma omp parallel for num_threads(iThreads) schedule(static) reduction(+ : iHits)
        for (int i = 0; i < int(iCount); ++i)
            iHits += fCast(size_t(i)) ? 1 : 0;
        iFound += iHits;
    }
    const double fLocations = double(iCount) * double(cState.iterations());
    cState.counters["locations/s per thread"] = benchmark::Counter(fLocations / double(iThreads), benchmark::Counter::kIsRate);
    cState.counters["found"] = double(iFound) / fLocations;
}

void RayCasterLocate(benchmark::State &cState)
{
    RayScene &c = Rays();
    const std::vector<TargetLocation> &a = cState.range(1) ? c.m_aRandom : c.m_aCoherent;
    CastAll(cState, a.size(), [&](size_t i) {
        SurfacePoint cPoint;
        return c.m_cCaster.LocateSurfacePoint(cPoint, a[i]);
    });
}
BENCHMARK(RayCasterLocate)->ArgsProduct({{1, 2}, {0, 1}})->ArgNames({"threads", "random"})->Unit(benchmark::kMillisecond)->UseRealTime();

void RayBarePickLoop(benchmark::State &cState)
{
    RayScene &c = Rays();
    const auto &a = c.m_aSegments[cState.range(1)];
    Picker *pPicker = c.m_cCaster.Pickers().front();
    const float fCentre = c.m_cCaster.m_fCentre;
    CastAll(cState, a.size(), [&](size_t i) {
        SurfacePoint cHit;
        return pPicker->Pick(a[i].first, a[i].second, true, cHit, fCentre) && cHit.Mesh();
    });
}
BENCHMARK(RayBarePickLoop)->ArgsProduct({{1, 2}, {0, 1}})->ArgNames({"threads", "random"})->Unit(benchmark::kMillisecond)->UseRealTime();

void RayEmbree(benchmark::State &cState)
{
    RayScene &c = Rays();
    const auto &a = c.m_aSegments[cState.range(1)];
    CastAll(cState, a.size(), [&](size_t i) { return c.m_cOcclusion.m_pEmbree->Intersect(a[i].first, a[i].second).m_bHit; });
}
BENCHMARK(RayEmbree)->ArgsProduct({{1, 2}, {0, 1}})->ArgNames({"threads", "random"})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
