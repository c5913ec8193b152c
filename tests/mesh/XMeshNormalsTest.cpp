#include "mesh/XMesh.h"

#include "support/TestMeshes.h"
#include "support/LogCapture.h"
#include "MeshTestSupport.h"
#include "support/ServiceFixture.h"
#include "foundation/XGroupNode.h"
#include "foundation/XTransformation.h"
#include "mesh/FaceRangeNormals.h"
#include "mesh/KernelScratch.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kalvex::test {
namespace {

// A concrete mesh of the positions and polygons: quads, or fans of triangles.
std::unique_ptr<XMesh> MakeMesh(const std::vector<Vector> &aPositions, const PolygonList &aPolygons, bool bQuads)
{
    auto pMesh = std::make_unique<XMesh>(0u, unsigned(aPositions.size()), 0u, 0u, bQuads);
    BuildFans(*pMesh, aPolygons);
    for (unsigned v = 0; v < aPositions.size(); ++v)
        pMesh->SetVertexPosition(v, aPositions[v]);
    return pMesh;
}

Vector UnitNormal(const Vector &p0, const Vector &p1, const Vector &p2)
{
    Vector n = (p1 - p0) & (p2 - p0);
    return n.Normalize();
}

// The stored form of a unit vector, trunc(component × 32767).
std::vector<int> Stored(Vector n)
{
    n.Normalize();
    return {int(n.x * 32767.0f), int(n.y * 32767.0f), int(n.z * 32767.0f)};
}

std::vector<int> NormalOf(const XMesh &cMesh, unsigned v)
{
    const int16_t *p = cMesh.VertexNormalArray(v);
    return {p[0], p[1], p[2]};
}

void ExpectNormal(const XMesh &cMesh, unsigned v, const std::vector<int> &aExpected, const char *pCase)
{
    const std::vector<int> aActual = NormalOf(cMesh, v);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_NEAR(aActual[i], aExpected[i], 1) << pCase << ": vertex " << v << " component " << i;
}

TEST(XMeshNormals, FaceNormalsAddUpPerVertex)
{
    ServiceFixture cServices;
    const std::vector<Vector> aSquare{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

    // A flat unit quad: (0, 0, 1) at every corner.
    {
        auto pMesh = MakeMesh(aSquare, {{0, 1, 2, 3}}, true);
        pMesh->RecalculateNormals(false);
        for (unsigned v = 0; v < 4; ++v)
            EXPECT_EQ(NormalOf(*pMesh, v), (std::vector<int>{0, 0, 32767})) << "vertex " << v;
        EXPECT_TRUE(pMesh->m_bNormalsValid);
    }

    // A vertex no face uses gets (0, 1, 0); a degenerate quad adds (0, 1, 0) to its corners,
    // so corner 0, shared with the flat quad, gets normalize((0, 0, 1) + (0, 1, 0)).
    {
        std::vector<Vector> aPositions = aSquare;
        aPositions.insert(aPositions.end(), {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {9, 9, 9}});
        auto pMesh = MakeMesh(aPositions, {{0, 1, 2, 3}, {0, 4, 5, 6}}, true);
        pMesh->RecalculateNormals(false);
        ExpectNormal(*pMesh, 7, {0, 32767, 0}, "unused vertex");
        ExpectNormal(*pMesh, 5, {0, 32767, 0}, "degenerate face");
        ExpectNormal(*pMesh, 0, Stored(Vector(0, 1, 1)), "flat plus degenerate");
        ExpectNormal(*pMesh, 1, {0, 0, 32767}, "flat only");
    }

    // A pentagon as one ordinary and two fake triangles, not flat, beside a triangle of its
    // own: each fan triangle adds the mean of the three fan normals to its corners, so vertex
    // 0 (in all three) takes it three times, vertex 1 (in the first only) once.
    {
        const std::vector<Vector> aPositions{{0, 0, 0}, {1, 0, 0.2f}, {1.5f, 1, 0}, {0.5f, 1.8f, 0.4f},
                                             {-0.5f, 1, 0}, {0.5f, -1, 1}};
        auto pMesh = MakeMesh(aPositions, {Polygon(5), {1, 0, 5}}, false);
        pMesh->RecalculateNormals(false);
        const Vector n0 = UnitNormal(aPositions[0], aPositions[1], aPositions[2]);
        const Vector n1 = UnitNormal(aPositions[0], aPositions[2], aPositions[3]);
        const Vector n2 = UnitNormal(aPositions[0], aPositions[3], aPositions[4]);
        const Vector cMean = (n0 + n1 + n2) / 3.0f;
        const Vector cOwn = UnitNormal(aPositions[1], aPositions[0], aPositions[5]);
        ExpectNormal(*pMesh, 0, Stored(cMean * 3.0f + cOwn), "pentagon corner 0");
        ExpectNormal(*pMesh, 1, Stored(cMean + cOwn), "pentagon corner 1");
        ExpectNormal(*pMesh, 2, Stored(cMean * 2.0f), "pentagon corner 2");
        ExpectNormal(*pMesh, 5, Stored(cOwn), "lone triangle");
    }
}

TEST(XMeshNormals, UnevenObjectScaleTiltsTheNormal)
{
    ServiceFixture cServices;
    // Unit normal (0.7071, 0.7071, 0): (P2 − P0) × (P3 − P1) = (2, 2, 0).
    auto pMesh = MakeMesh({{0, 0, 0}, {0, 0, 1}, {1, -1, 1}, {1, -1, 0}}, {{0, 1, 2, 3}}, true).release();
    auto *pTransformation = new XTransformation;
    auto *pGroup = new XGroupNode;
    pTransformation->AddChild(pGroup);
    pGroup->AddChild(pMesh);
    pTransformation->SetScale(Vector(2, 1, 1));

    pMesh->RecalculateNormals(false);
    // normalize((0.25 × 0.7071, 0.7071, 0)) = (0.2425, 0.9701, 0).
    for (unsigned v = 0; v < 4; ++v)
        ExpectNormal(*pMesh, v, {int(0.24253563f * 32767.0f), int(0.97014250f * 32767.0f), 0}, "scaled by (2, 1, 1)");
    // A flattened axis (scale 0) is left unscaled instead of giving infinite normals.
    pTransformation->SetScale(Vector(0, 1, 1));
    pMesh->RecalculateNormals(false);
    for (unsigned v = 0; v < 4; ++v)
        ExpectNormal(*pMesh, v, {int(0.70710678f * 32767.0f), int(0.70710678f * 32767.0f), 0}, "scaled by (0, 1, 1)");
    delete pTransformation; // with its group node and the mesh
}

TEST(XMeshNormals, ResultDoesNotDependOnTheThreadCount)
{
    ServiceFixture cServices;
    // A bumpy 40 × 30 grid of quads.
    std::vector<Vector> aPositions;
    PolygonList aQuads;
    for (unsigned y = 0; y <= 30; ++y)
        for (unsigned x = 0; x <= 40; ++x)
            aPositions.emplace_back(float(x), float(y), std::sin(0.7f * float(x)) * std::cos(0.3f * float(y * x)));
    for (unsigned y = 0; y < 30; ++y)
        for (unsigned x = 0; x < 40; ++x)
        {
            const unsigned v = y * 41 + x;
            aQuads.push_back({v, v + 1, v + 42, v + 41});
        }
    auto pMesh = MakeMesh(aPositions, aQuads, true);

    const int iThreadsBefore = omp_get_max_threads();
    std::vector<std::vector<uint64_t>> aRuns;
    for (int iThreads : {1, 2, 8})
    {
        omp_set_num_threads(iThreads);
        for (unsigned v = 0; v < pMesh->VertexCount(); ++v)
            pMesh->SetVertexNormal(v, Vector(0, 0, 0));
        pMesh->RecalculateNormals(true);
        std::vector<uint64_t> aNormals;
        for (unsigned v = 0; v < pMesh->VertexCount(); ++v)
            aNormals.push_back(pMesh->VertexNormalValue(v));
        aRuns.push_back(aNormals);
    }
    omp_set_num_threads(iThreadsBefore);
    EXPECT_EQ(aRuns[0], aRuns[1]);
    EXPECT_EQ(aRuns[0], aRuns[2]);

    // Two progress runs: 1200 faces / 16 steps, then 1271 vertices / 16 steps.
    EXPECT_EQ(cServices.m_cApplication.m_sProgressText, QStringLiteral("calculating normals (2)..."));
    EXPECT_EQ(cServices.m_cApplication.m_iProgressTotal, 1271 / 16);
}

// n × n bumpy quads.
std::unique_ptr<XMesh> BumpyGrid(unsigned n)
{
    auto pMesh = std::make_unique<XMesh>(n * n, (n + 1) * (n + 1), 0u, 0u, true);
    SetGridQuads(*pMesh, n, false);
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
            pMesh->SetVertexPosition(y * (n + 1) + x,
                                     Vector(float(x), float(y), std::sin(0.7f * float(x)) * std::cos(0.3f * float(y * x))));
    return pMesh;
}

std::vector<uint64_t> NormalsWithThreads(XMesh &cMesh, int iThreads)
{
    const int iThreadsBefore = omp_get_max_threads();
    omp_set_num_threads(iThreads);
    for (unsigned v = 0; v < cMesh.VertexCount(); ++v)
        cMesh.SetVertexNormal(v, Vector(0, 0, 0));
    cMesh.RecalculateNormals(true);
    omp_set_num_threads(iThreadsBefore);
    std::vector<uint64_t> aNormals;
    for (unsigned v = 0; v < cMesh.VertexCount(); ++v)
        aNormals.push_back(cMesh.VertexNormalValue(v));
    return aNormals;
}

// The n × n bumpy grid with its faces in the order fGeometric gives (the face at each place),
// a face with a repeated vertex, a face of one vertex and a last vertex that no face uses.
std::unique_ptr<XMesh> OrderedGrid(unsigned n, const std::function<unsigned(unsigned)> &fGeometric)
{
    auto pGrid = BumpyGrid(n);
    const unsigned F = n * n;
    auto pMesh = std::make_unique<XMesh>(F, pGrid->VertexCount() + 1, 0u, 0u, true);
    for (unsigned v = 0; v < pGrid->VertexCount(); ++v)
        pMesh->SetVertexPosition(v, pGrid->VertexPosition(v));
    pMesh->SetVertexPosition(pGrid->VertexCount(), Vector(1, 2, 3));
    for (unsigned f = 0; f < F; ++f)
        for (unsigned k = 0; k < 4; ++k)
            pMesh->SetQuadIndex(f, k, pGrid->QuadIndex(fGeometric(f), k));
    pMesh->SetQuadIndex(F / 2, 1, pMesh->QuadIndex(F / 2, 0));
    for (unsigned k = 1; k < 4; ++k)
        pMesh->SetQuadIndex(F / 3, k, pMesh->QuadIndex(F / 3, 0));
    return pMesh;
}

TEST(XMeshNormals, MeshesOfSeveralSlabsGiveTheSerialNormalsInAnyFaceOrder)
{
    ServiceFixture cServices;
    // 1030 × 1030 quads: 4.2 M corners, more than one slab of the parallel pass, summed over
    // face ranges laid out as the pass lays them out.
    const unsigned n = 1030, F = n * n;
    const unsigned iRanges = std::clamp((F + detail::FaceRangeNormals::s_iRangeFaces - 1) / detail::FaceRangeNormals::s_iRangeFaces,
                                        1u, detail::FaceRangeNormals::s_iMostRanges);
    const unsigned iRangeFaces = (F + iRanges - 1) / iRanges;
    std::vector<unsigned> aShuffled(F);
    std::iota(aShuffled.begin(), aShuffled.end(), 0u);
    std::shuffle(aShuffled.begin(), aShuffled.end(), std::mt19937(7));
    const struct
    {
        const char *m_pCase;
        std::function<unsigned(unsigned)> m_fGeometric;
        bool m_bFaceRanges; ///< false: too scattered, another pass takes over
    } aCases[] = {
        {"rows in order", [](unsigned f) { return f; }, true},
        // Each range starts where the next one ends: ranges race for the vertices they share.
        {"each range reversed",
         [&](unsigned f) {
             const unsigned iBegin = f / iRangeFaces * iRangeFaces, iEnd = std::min(F, iBegin + iRangeFaces);
             return iEnd - 1 - (f - iBegin);
         },
         true},
        {"scattered", [&](unsigned f) { return aShuffled[f]; }, false},
    };
    for (const auto &cCase : aCases)
    {
        auto pMesh = OrderedGrid(n, cCase.m_fGeometric);
        const std::vector<uint64_t> aSerial = NormalsWithThreads(*pMesh, 1);
        EXPECT_TRUE(NormalsWithThreads(*pMesh, 3) == aSerial) << cCase.m_pCase;
        EXPECT_TRUE(NormalsWithThreads(*pMesh, 8) == aSerial) << cCase.m_pCase;
        EXPECT_EQ(NormalOf(*pMesh, pMesh->VertexCount() - 1), (std::vector<int>{0, 32767, 0})) << cCase.m_pCase;

        // Whether the face ranges took it: their pass answers false, before it writes a
        // normal, for a face order it would have to defer too much of.
        std::vector<uint32_t> aIndices(4 * size_t(F));
        for (unsigned f = 0; f < F; ++f)
            for (unsigned k = 0; k < 4; ++k)
                aIndices[4 * size_t(f) + k] = pMesh->QuadIndex(f, k);
        for (unsigned v = 0; v < pMesh->VertexCount(); ++v)
            pMesh->SetVertexNormal(v, Vector(0, 0, 0));
        const int iThreadsBefore = omp_get_max_threads();
        omp_set_num_threads(8);
        const bool bTaken =
            detail::FaceRangeNormals::Compute(aIndices.data(), F, pMesh->VertexArray(), pMesh->VertexCount(), Vector(1, 1, 1));
        omp_set_num_threads(iThreadsBefore);
        EXPECT_EQ(bTaken, cCase.m_bFaceRanges) << cCase.m_pCase;
        if (!bTaken)
        {
            EXPECT_EQ(pMesh->VertexNormalValue(0), 0u) << cCase.m_pCase;
        }

        // Records holding their positions and zeros only take the sums themselves: the same
        // normals, and their stroke and state words zero again.
        for (unsigned v = 0; v < pMesh->VertexCount(); ++v)
            pMesh->SetVertexNormal(v, Vector(0, 0, 0));
        omp_set_num_threads(8);
        const bool bFreshTaken = detail::FaceRangeNormals::Compute(aIndices.data(), F, pMesh->VertexArray(),
                                                                   pMesh->VertexCount(), Vector(1, 1, 1), true);
        omp_set_num_threads(iThreadsBefore);
        EXPECT_EQ(bFreshTaken, cCase.m_bFaceRanges) << cCase.m_pCase;
        unsigned iDiffering = 0, iDirty = 0;
        for (unsigned v = 0; v < pMesh->VertexCount(); ++v)
        {
            iDiffering += bFreshTaken && pMesh->VertexNormalValue(v) != aSerial[v] ? 1 : 0;
            iDirty += pMesh->VertexStrokeID(v) != 0 || pMesh->VertexData(v).m_iState != 0 ? 1 : 0;
        }
        EXPECT_EQ(iDiffering, 0u) << cCase.m_pCase;
        EXPECT_EQ(iDirty, 0u) << cCase.m_pCase;
    }
}

// The bumpy n × n grid as quads, or as two fan triangles per quad (no adjacency: the normals
// do not read it).
std::unique_ptr<XMesh> BumpySurface(unsigned n, bool bQuads)
{
    auto pGrid = BumpyGrid(n);
    if (bQuads)
        return pGrid;
    auto pMesh = std::make_unique<XMesh>(2 * n * n, pGrid->VertexCount(), 0u, 0u, false);
    for (unsigned v = 0; v < pGrid->VertexCount(); ++v)
        pMesh->SetVertexPosition(v, pGrid->VertexPosition(v));
    for (unsigned q = 0; q < n * n; ++q)
        for (unsigned t = 0; t < 2; ++t)
        {
            pMesh->SetTriangleIndex(2 * q + t, 0, pGrid->QuadIndex(q, 0));
            pMesh->SetTriangleIndex(2 * q + t, 1, pGrid->QuadIndex(q, t + 1));
            pMesh->SetTriangleIndex(2 * q + t, 2, pGrid->QuadIndex(q, t + 2));
            pMesh->SetFakeTriangle(2 * q + t, t == 1);
        }
    return pMesh;
}

TEST(XMeshNormals, FreshRecordsHoldTheSerialSumsAndGetTheTableNormals)
{
    ServiceFixture cServices;
    // 450 × 450 quads: 203,401 vertices, whose sums would fill a large block. Fresh records
    // hold the sums, so the pass needs no memory (the limit refuses the table), and end with
    // the normals of the table pass and zero marks and states; a small mesh takes the table.
    const int iThreadsBefore = omp_get_max_threads();
    omp_set_num_threads(1);
    for (const bool bQuads : {true, false})
    {
        const char *pCase = bQuads ? "quads" : "fans";
        auto pFresh = BumpySurface(450, bQuads), pTable = BumpySurface(450, bQuads);
        {
            MemoryLimitAbove cLimit(0);
            pFresh->RecalculateFreshNormals();
        }
        pTable->RecalculateNormals(true);
        EXPECT_TRUE(pFresh->m_bNormalsValid) << pCase;
        unsigned iDiffering = 0, iDirty = 0;
        for (unsigned v = 0; v < pFresh->VertexCount(); ++v)
        {
            iDiffering += pFresh->VertexNormalValue(v) != pTable->VertexNormalValue(v) ? 1 : 0;
            iDirty += pFresh->VertexStrokeID(v) != 0 || pFresh->VertexData(v).m_iState != 0 ? 1 : 0;
        }
        EXPECT_EQ(iDiffering, 0u) << pCase;
        EXPECT_EQ(iDirty, 0u) << pCase;
    }
    auto pSmall = BumpySurface(40, true);
    {
        MemoryLimitAbove cLimit(0);
        pSmall->RecalculateFreshNormals();
    }
    EXPECT_FALSE(pSmall->m_bNormalsValid);
    omp_set_num_threads(iThreadsBefore);
}

TEST(XMeshNormals, NormalsFollowCornersChangedSinceTheLastCall)
{
    // The grouping of the corners is kept from one call to the next; after the corners change
    // (same counts) the normals must not come from the grouping of the old corners. Renumbered
    // vertices keep their corners' order, so each keeps its normal bit for bit.
    ServiceFixture cServices;
    auto pMesh = BumpyGrid(130); // 67 600 corners: the parallel pass, several buckets
    const uint32_t V = pMesh->VertexCount();
    std::vector<uint32_t> aSwapInBucket(V), aSwapAcross(V), aReversed(V);
    for (uint32_t v = 0; v < V; ++v)
        aSwapInBucket[v] = aSwapAcross[v] = v, aReversed[v] = V - 1 - v;
    std::swap(aSwapInBucket[0], aSwapInBucket[1]);
    std::swap(aSwapAcross[0], aSwapAcross[V - 1]);
    const std::pair<const char *, const std::vector<uint32_t> *> aCases[] = {
        {"two vertices of one bucket swapped", &aSwapInBucket},
        {"the first and the last vertex swapped", &aSwapAcross},
        {"every vertex renumbered", &aReversed},
    };
    std::vector<uint64_t> aBefore = NormalsWithThreads(*pMesh, 4);
    for (const auto &[pCase, pNew] : aCases)
    {
        const std::vector<uint32_t> &aNew = *pNew;
        std::vector<Vector> aPositions(V);
        for (uint32_t v = 0; v < V; ++v)
            aPositions[aNew[v]] = pMesh->VertexPosition(v);
        for (uint32_t v = 0; v < V; ++v)
            pMesh->SetVertexPosition(v, aPositions[v]);
        for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
            for (unsigned k = 0; k < 4; ++k)
                pMesh->SetQuadIndex(f, k, aNew[pMesh->QuadIndex(f, k)]);
        const std::vector<uint64_t> aAfter = NormalsWithThreads(*pMesh, 4);
        std::vector<uint64_t> aExpected(V);
        for (uint32_t v = 0; v < V; ++v)
            aExpected[aNew[v]] = aBefore[v];
        EXPECT_TRUE(aAfter == aExpected) << pCase;
        aBefore = aAfter;
    }
}

TEST(XMeshNormals, LargeMeshesTakeKeptScratchThatGoesWithTheMesh)
{
    ServiceFixture cServices;
    // 130 × 130 bumpy quads: enough corners for the parallel pass.
    auto pLarge = BumpyGrid(130);
    auto pSmall = MakeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}}, true);

    const int iThreadsBefore = omp_get_max_threads();
    std::vector<uint64_t> aRuns[2];
    for (int i = 0; i < 2; ++i)
    {
        omp_set_num_threads(i == 0 ? 1 : 4);
        pLarge->RecalculateNormals(true);
        pSmall->RecalculateNormals(true);
        for (unsigned v = 0; v < pLarge->VertexCount(); ++v)
            aRuns[i].push_back(pLarge->VertexNormalValue(v));
    }
    omp_set_num_threads(iThreadsBefore);
    EXPECT_EQ(aRuns[0], aRuns[1]);
    // Kept after the parallel pass; a mesh it did not serve leaves it; its mesh takes it along.
    EXPECT_TRUE(detail::KernelScratchLease::IsHeld());
    pSmall.reset();
    EXPECT_TRUE(detail::KernelScratchLease::IsHeld());
    pLarge.reset();
    EXPECT_FALSE(detail::KernelScratchLease::IsHeld());
}

TEST(XMeshNormals, AllocationFailureLogsAndKeepsTheNormals)
{
    ServiceFixture cServices;
    auto pMesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}}, true);
    for (unsigned v = 0; v < 4; ++v)
        pMesh->SetVertexNormal(v, Vector(1, 0, 0));
    LogCapture cLog;
    {
        MemoryLimitAbove cLimit(0);
        pMesh->RecalculateNormals(true);
    }
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Calculate normals failed.\n")));
    for (unsigned v = 0; v < 4; ++v)
        EXPECT_EQ(NormalOf(*pMesh, v), (std::vector<int>{32767, 0, 0}));
    EXPECT_FALSE(pMesh->m_bNormalsValid);
}

TEST(XMeshNormals, ScaledNormalsAreNormalisedAgainWhateverTheThreadCount)
{
    ServiceFixture cServices;
    auto pMesh = BumpyGrid(90); // 8281 vertices, several chunks of the loop
    const Vector cFactors(0.25f, 1.0f, 4.0f);
    const int iThreadsBefore = omp_get_max_threads();
    std::vector<std::vector<uint64_t>> aRuns;
    Vector cBefore, cAfter;
    for (int iThreads : {1, 8})
    {
        pMesh->RecalculateNormals(true);
        cBefore = pMesh->VertexNormal(1234);
        omp_set_num_threads(iThreads);
        pMesh->ScaleNormals(cFactors);
        omp_set_num_threads(iThreadsBefore);
        cAfter = pMesh->VertexNormal(1234);
        std::vector<uint64_t> aNormals;
        for (unsigned v = 0; v < pMesh->VertexCount(); ++v)
            aNormals.push_back(pMesh->VertexNormalValue(v));
        aRuns.push_back(aNormals);
    }
    EXPECT_EQ(aRuns[0], aRuns[1]);
    EXPECT_NEAR((cAfter - (cBefore * cFactors).Normalized()).Length(), 0.0f, 1e-3f);
    EXPECT_NEAR(cAfter.Length(), 1.0f, 1e-3f);
}

} // namespace
} // namespace kalvex::test
