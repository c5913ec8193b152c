// Texture coordinates of finer levels: the transfer from the level below, the smoothing of the
// UV layout in both border modes, the control values handed up the chain, the rebuild after
// an import, the switches, the refusals and the shortages.

#include "LevelFixture.h"
#include "foundation/MemoryAccount.h"

#include "Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

using kalvex::TC;
using kalvex::Topology;
using kalvex::Vector;
using kalvex::detail::SubdivisionSettings;
using namespace kalvex::test;

namespace {

using CornerUV = std::function<TC(unsigned iFace, unsigned iCorner, unsigned iVertex)>;

/// Texture coordinates on level 0: with bPerCorner one coordinate per face corner (index
/// sides × face + corner, every face its own island), otherwise one per vertex (index =
/// vertex). The value comes from fValue; with one per vertex the first corner met decides.
void AddUVs(XSubdivisionLevel &cLevel, bool bPerCorner, const CornerUV &fValue)
{
    const unsigned n = cLevel.SideCount();
    cLevel.SetTCCount(bPerCorner ? n * cLevel.FaceCount() : cLevel.VertexCount());
    cLevel.AddFaceComponent(Topology::compTCI);
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        for (unsigned k = 0; k < n; ++k)
        {
            const unsigned v = n == 4 ? cLevel.QuadIndex(f, k) : cLevel.TriangleIndex(f, k);
            const unsigned t = bPerCorner ? n * f + k : v;
            cLevel.VertexTC(t) = fValue(f, k, v);
            if (n == 4)
                cLevel.SetQuadTCI(f, k, t);
            else
                cLevel.SetTriangleTCI(f, k, t);
        }
}

/// The coordinate of each vertex from its position.
CornerUV FromPosition(const XSubdivisionLevel &cLevel, const std::function<TC(const Vector &)> &fMap)
{
    return [&cLevel, fMap](unsigned, unsigned, unsigned v) { return fMap(cLevel.VertexPosition(v)); };
}

/// A fixed, irregular value per vertex.
TC Scattered(unsigned v)
{
    return TC(0.5f + 0.4f * std::sin(1.7f * float(v) + 0.3f), 0.5f + 0.4f * std::cos(2.3f * float(v)));
}

/// Sets an environment variable for the lifetime of the object.
struct ScopedVariable
{
    ScopedVariable(const char *pName, bool bSet) : m_pName(pName)
    {
        if (bSet)
            qputenv(pName, "1");
        else
            qunsetenv(pName);
    }
    ~ScopedVariable() { qunsetenv(m_pName); }
    const char *m_pName;
};

const char *const s_pSmoothBorders = "KALVEX2009_SUBDIVIDE_SMOOTH_UV";

/// The faces that use each coordinate index of a level.
std::vector<std::set<unsigned>> FacesPerCoordinate(const XSubdivisionLevel &cLevel)
{
    std::vector<std::set<unsigned>> aFaces(cLevel.TCCount());
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
            aFaces.at(cLevel.QuadTCI(f, k)).insert(f);
    return aFaces;
}

bool HasLine(const LevelFixture &cFixture, const QString &sLine)
{
    return cFixture.m_cServices.m_cApplication.m_aLog.contains(sLine);
}

/// Subdivides the highest level of the fixture's chain with the given switches.
XSubdivisionLevel *Next(XSubdivisionLevel *pLevel, bool bUVs, bool bSmoothUVs, bool bSmoothPositions = false)
{
    pLevel->Subdivide(bUVs, bSmoothPositions, bSmoothUVs);
    return pLevel->NextLevel(false);
}

PlainMesh OnePolygon(unsigned n)
{
    PlainMesh m;
    m.m_aFaces.push_back({});
    for (unsigned k = 0; k < n; ++k)
    {
        m.m_aPositions.push_back(Vector(std::cos(6.2831853f * float(k) / float(n)), std::sin(6.2831853f * float(k) / float(n)), 0));
        m.m_aFaces[0].push_back(k);
    }
    return m;
}

} // namespace

TEST(XSubdivisionLevelUV, OneQuadAndOneTriangleTakeTheValuesAtTheirPlaceInTheParent)
{
    // The parent's coordinates are the (u, v) of its corners, so each child corner carries
    // its own (u, v) from the table.
    struct Case
    {
        const char *m_pName;
        PlainMesh m_cMesh;
        std::vector<TC> m_aCorners;
        unsigned m_iCoordinates;
        std::vector<std::vector<TC>> m_aChildren;
    };
    const float h = 0.5f, t = 1.0f / 3.0f;
    PlainMesh cTriangle;
    cTriangle.m_aPositions = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)};
    cTriangle.m_aFaces = {{0, 1, 2}};
    const Case aCases[] = {
        {"quad", Grid(1, 1), {TC(0, 0), TC(1, 0), TC(1, 1), TC(0, 1)}, 9, // 4 corners, 4 edge midpoints, 1 centre
         {{TC(0, 0), TC(h, 0), TC(h, h), TC(0, h)},
          {TC(h, 0), TC(1, 0), TC(1, h), TC(h, h)},
          {TC(0, h), TC(h, h), TC(h, 1), TC(0, 1)},
          {TC(h, h), TC(1, h), TC(1, 1), TC(h, 1)}}},
        {"triangle", cTriangle, {TC(0, 0), TC(1, 0), TC(0, 1)}, 7, // 3 corners, 3 edge midpoints, 1 centre
         {{TC(0, 0), TC(h, 0), TC(t, t), TC(0, h)}, {TC(h, 0), TC(1, 0), TC(h, h), TC(t, t)}, {TC(0, h), TC(t, t), TC(h, h), TC(0, 1)}}},
    };
    for (const Case &c : aCases)
    {
        LevelFixture cFixture;
        XSubdivisionLevel *pBase = cFixture.Base(c.m_cMesh);
        AddUVs(*pBase, true, [&](unsigned, unsigned k, unsigned) { return c.m_aCorners[k]; });
        XSubdivisionLevel *pNext = Next(pBase, true, false, true);
        ASSERT_TRUE(pNext->HasTC()) << c.m_pName;
        EXPECT_EQ(pNext->TCCount(), c.m_iCoordinates) << c.m_pName;
        EXPECT_EQ(pNext->m_iRecordedTCCount, c.m_iCoordinates) << c.m_pName;
        EXPECT_TRUE(HasLine(cFixture, QStringLiteral(" Updated texture coordinates (%1 new item)\n").arg(c.m_iCoordinates)))
            << c.m_pName;
        for (unsigned i = 0; i < c.m_aChildren.size(); ++i)
            for (unsigned k = 0; k < 4; ++k)
            {
                const TC cValue = pNext->QuadVertexTC(i, k);
                EXPECT_NEAR(cValue.u, c.m_aChildren[i][k].u, 1e-7f) << c.m_pName << " child " << i << " corner " << k;
                EXPECT_NEAR(cValue.v, c.m_aChildren[i][k].v, 1e-7f) << c.m_pName << " child " << i << " corner " << k;
            }
        // Smoothing is off by default: no control values.
        EXPECT_EQ(pNext->m_aCalculatedTCs.ItemCount(), 0u) << c.m_pName;
    }
}

TEST(XSubdivisionLevelUV, CornersShareACoordinateUnlessASeamBelowSeparatesThem)
{
    // Two quads side by side, vertices 0 1 2 / 3 4 5; the shared edge is 1–4. With a seam,
    // the right quad uses its own indices (6, 7) for the values of vertices 1 and 4.
    for (bool bSeam : {false, true})
    {
        LevelFixture cFixture;
        XSubdivisionLevel *pBase = cFixture.Base(Grid(2, 1));
        AddUVs(*pBase, false, FromPosition(*pBase, [](const Vector &p) { return TC(p.x / 2, p.y); }));
        if (bSeam)
        {
            pBase->SetTCCount(8);
            pBase->VertexTC(6) = pBase->VertexTC(1);
            pBase->VertexTC(7) = pBase->VertexTC(4);
            for (unsigned k = 0; k < 4; ++k)
                if (pBase->QuadTCI(1, k) == 1 || pBase->QuadTCI(1, k) == 4)
                    pBase->SetQuadTCI(1, k, pBase->QuadTCI(1, k) == 1 ? 6 : 7);
        }
        XSubdivisionLevel *pNext = Next(pBase, true, false);
        // 6 vertices, 2 centres, 7 edges = 15; the seam doubles the edge point and its two ends.
        EXPECT_EQ(pNext->TCCount(), bSeam ? 18u : 15u) << bSeam;
        // The edge point on 1–4 seen from each quad: left child 1 corner 2, right child 0 corner 3.
        EXPECT_EQ(pNext->QuadTCI(1, 2) != pNext->QuadTCI(4, 3), bSeam) << bSeam;
        EXPECT_EQ(pNext->QuadVertexTC(1, 2), pNext->QuadVertexTC(4, 3)) << bSeam;
        // Coordinates used by children of both quads: the edge point and its two ends, or none.
        unsigned iAcross = 0;
        for (const auto &aFaces : FacesPerCoordinate(*pNext))
            iAcross += !aFaces.empty() && *aFaces.begin() / 4 != *aFaces.rbegin() / 4;
        EXPECT_EQ(iAcross, bSeam ? 0u : 3u) << bSeam;
    }

    // A cube whose six faces each map onto the whole unit square: every corner value meets
    // the same value from other islands at its vertex, and still no coordinate crosses over.
    LevelFixture cFixture;
    XSubdivisionLevel *pLevel = cFixture.Base(Cube());
    const TC aSquare[4] = {TC(0, 0), TC(1, 0), TC(1, 1), TC(0, 1)};
    AddUVs(*pLevel, true, [&](unsigned, unsigned k, unsigned) { return aSquare[k]; });
    for (unsigned L = 1; L <= 2; ++L)
    {
        pLevel = Next(pLevel, true, false);
        const unsigned iPerIsland = (1u << L) + 1; // corners per side of one island
        EXPECT_EQ(pLevel->TCCount(), 6 * iPerIsland * iPerIsland) << "level " << L;
        const auto aFaces = FacesPerCoordinate(*pLevel);
        for (unsigned t = 0; t < aFaces.size(); ++t)
        {
            ASSERT_FALSE(aFaces[t].empty()) << "level " << L << " coordinate " << t;
            EXPECT_EQ(*aFaces[t].begin() >> (2 * L), *aFaces[t].rbegin() >> (2 * L)) << "level " << L << " coordinate " << t;
        }
    }
}

TEST(XSubdivisionLevelUV, PolygonsTakeCornersMidpointsAndTheirMeanAndShareMatchingEdges)
{
    {
        LevelFixture cFixture;
        XSubdivisionLevel *pBase = cFixture.Base(OnePolygon(5));
        AddUVs(*pBase, false, [](unsigned, unsigned, unsigned v) { return Scattered(v); });
        XSubdivisionLevel *pNext = Next(pBase, true, false);
        ASSERT_TRUE(pBase->IsPolygonLevel());
        ASSERT_EQ(pNext->FaceCount(), 5u);
        EXPECT_EQ(pNext->TCCount(), 11u); // 5 corners, 1 centre, 5 edges
        EXPECT_EQ(pNext->m_iRecordedTCCount, 11u);
        TC cSum;
        for (unsigned v = 0; v < 5; ++v)
            cSum += Scattered(v);
        for (unsigned k = 0; k < 5; ++k)
        {
            const TC cMidpoint = (Scattered(k) + Scattered((k + 1) % 5)) / 2.0f;
            EXPECT_EQ(pNext->QuadVertexTC(k, 0), Scattered(k)) << k;
            EXPECT_NEAR(pNext->QuadVertexTC(k, 1).u, cMidpoint.u, 1e-7f) << k;
            EXPECT_NEAR(pNext->QuadVertexTC(k, 1).v, cMidpoint.v, 1e-7f) << k;
            EXPECT_NEAR(pNext->QuadVertexTC(k, 2).u, cSum.u / 5, 1e-6f) << k;
            EXPECT_NEAR(pNext->QuadVertexTC(k, 2).v, cSum.v / 5, 1e-6f) << k;
            EXPECT_EQ(pNext->QuadTCI(k, 1), pNext->QuadTCI((k + 1) % 5, 3)) << k;
        }
    }
    // Two pentagons on the side 0–1 (the second runs it the other way), one index per vertex.
    LevelFixture cFixture;
    PlainMesh cTwo = OnePolygon(5);
    cTwo.m_aPositions.push_back(Vector(1.5f, -1, 0));
    cTwo.m_aPositions.push_back(Vector(2.5f, -0.5f, 0));
    cTwo.m_aPositions.push_back(Vector(2.5f, 0.5f, 0));
    cTwo.m_aFaces.push_back({1, 0, 5, 6, 7});
    XSubdivisionLevel *pBase = cFixture.Base(cTwo);
    AddUVs(*pBase, false, [](unsigned, unsigned, unsigned v) { return Scattered(v); });
    XSubdivisionLevel *pNext = Next(pBase, true, false);
    ASSERT_EQ(pNext->FaceCount(), 10u);
    EXPECT_EQ(pNext->TCCount(), 19u); // 8 vertices, 2 centres, 5 + 5 − 1 edges
    EXPECT_EQ(pNext->QuadTCI(0, 1), pNext->QuadTCI(5, 1)); // side 0 of each pentagon
}

TEST(XSubdivisionLevelUV, AnAffineLayoutStaysAffineThroughTwoLevelsInBothModes)
{
    const auto Affine = [](const Vector &p) { return TC(0.1f + 0.07f * p.x + 0.02f * p.y, 0.3f - 0.015f * p.x + 0.05f * p.y); };
    for (bool bSmoothBorders : {false, true})
    {
        ScopedVariable cMode(s_pSmoothBorders, bSmoothBorders);
        LevelFixture cFixture;
        XSubdivisionLevel *pLevel = cFixture.Base(Grid(4, 3));
        AddUVs(*pLevel, false, FromPosition(*pLevel, Affine));
        for (unsigned L = 1; L <= 2; ++L)
        {
            // Linear positions put every new vertex exactly on the grid.
            pLevel = Next(pLevel, true, true);
            ASSERT_TRUE(pLevel->HasTC());
            EXPECT_TRUE(HasLine(cFixture, QStringLiteral(" Calculating CC UVs on level %1\n").arg(L)));
            for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
                for (unsigned k = 0; k < 4; ++k)
                {
                    const TC cExpected = Affine(pLevel->QuadVertexPosition(f, k));
                    const TC cValue = pLevel->QuadVertexTC(f, k);
                    ASSERT_NEAR(cValue.u, cExpected.u, 1e-6f) << bSmoothBorders << " level " << L << " face " << f << " corner " << k;
                    ASSERT_NEAR(cValue.v, cExpected.v, 1e-6f) << bSmoothBorders << " level " << L << " face " << f << " corner " << k;
                }
        }
    }
}

TEST(XSubdivisionLevelUV, BordersAreHeldOrCreasedAndSingleFaceCornersAndBorderEdgesAreKept)
{
    // A 3 × 3 grid (vertex (x, y) = 4y + x) with irregular coordinates; vertex 1 sits on the
    // bottom border between vertices 0 and 2, with the value (0, 0).
    for (bool bSmoothBorders : {false, true})
    {
        ScopedVariable cMode(s_pSmoothBorders, bSmoothBorders);
        LevelFixture cFixture;
        XSubdivisionLevel *pBase = cFixture.Base(Grid(3, 3));
        AddUVs(*pBase, false, [](unsigned, unsigned, unsigned v) { return v == 1 ? TC(0, 0) : Scattered(v); });
        XSubdivisionLevel *pNext = Next(pBase, true, true);
        const TC W0 = Scattered(0), W2 = Scattered(2);
        // Parent 0 = (0, 1, 5, 4): child 0 corner 0 is vertex 0, child 0 corner 1 the edge
        // point on 0–1, child 1 corner 1 vertex 1.
        EXPECT_EQ(pNext->QuadVertexTC(0, 0), W0) << bSmoothBorders;
        const TC cMidpoint = pNext->QuadVertexTC(0, 1);
        EXPECT_NEAR(cMidpoint.u, W0.u / 2, 1e-7f) << bSmoothBorders;
        EXPECT_NEAR(cMidpoint.v, W0.v / 2, 1e-7f) << bSmoothBorders;
        const TC cBorder = pNext->QuadVertexTC(1, 1);
        if (!bSmoothBorders)
            EXPECT_EQ(cBorder, TC(0, 0));
        else
        {
            // 3/4 × (0, 0) + 1/8 of each border neighbour.
            EXPECT_NEAR(cBorder.u, (W0.u + W2.u) / 8, 1e-7f);
            EXPECT_NEAR(cBorder.v, (W0.v + W2.v) / 8, 1e-7f);
        }
    }
}

TEST(XSubdivisionLevelUV, InteriorCoordinatesOfAnyValenceUseTheRegularWeights)
{
    // Smooth-borders mode writes the control values: the pole of a fan of n quads ends at
    // (mean of 3·ring i + outer i + 3·ring (i + 1) + 9 × its own value) / 16. 200 faces would
    // overflow a byte counter.
    ScopedVariable cMode(s_pSmoothBorders, true);
    for (unsigned n : {3u, 4u, 5u, 200u})
    {
        LevelFixture cFixture;
        XSubdivisionLevel *pBase = cFixture.Base(QuadFan(n));
        AddUVs(*pBase, false, [](unsigned, unsigned, unsigned v) { return Scattered(v); });
        XSubdivisionLevel *pNext = Next(pBase, true, true);
        double u = 0, v = 0;
        for (unsigned i = 0; i < n; ++i)
        {
            const TC a = Scattered(1 + i), b = Scattered(1 + n + i), c = Scattered(1 + (i + 1) % n);
            u += 3.0 * a.u + b.u + 3.0 * c.u;
            v += 3.0 * a.v + b.v + 3.0 * c.v;
        }
        const TC cPole = pNext->QuadVertexTC(0, 0);
        EXPECT_NEAR(cPole.u, (u / n + 9.0 * Scattered(0).u) / 16.0, 1e-6) << n;
        EXPECT_NEAR(cPole.v, (v / n + 9.0 * Scattered(0).v) / 16.0, 1e-6) << n;
    }

    // The polygon rule at a pole of 200 triangles (a quad beside them makes it a polygon
    // level): Σ ((m − 2)·W + W of the next corner + centre) / m² with m = 200.
    ScopedVariable cDefault(s_pSmoothBorders, false);
    PlainMesh cMixed = TriangleFan(200);
    cMixed.m_aFaces.push_back({1, 201, 202, 2});
    cMixed.m_aPositions.push_back(Vector(2, -0.5f, 0));
    cMixed.m_aPositions.push_back(Vector(2, 0.5f, 0));
    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(cMixed);
    AddUVs(*pBase, false, [](unsigned, unsigned, unsigned v) { return Scattered(v); });
    XSubdivisionLevel *pNext = Next(pBase, true, true);
    ASSERT_TRUE(pBase->IsPolygonLevel());
    const double m = 200;
    double u = 0, v = 0;
    for (unsigned i = 0; i < 200; ++i)
    {
        const TC a = Scattered(0), b = Scattered(1 + i), c = Scattered(1 + (i + 1) % 200);
        u += ((m - 2) * a.u + b.u + (a.u + b.u + c.u) / 3) / (m * m);
        v += ((m - 2) * a.v + b.v + (a.v + b.v + c.v) / 3) / (m * m);
    }
    EXPECT_NEAR(pNext->VertexTC(0).u, u, 1e-5);
    EXPECT_NEAR(pNext->VertexTC(0).v, v, 1e-5);
    // The polygon route keeps no control values on either level.
    EXPECT_EQ(pBase->m_aCalculatedTCs.ItemCount(), 0u);
    EXPECT_EQ(pNext->m_aCalculatedTCs.ItemCount(), 0u);
}

TEST(XSubdivisionLevelUV, ControlValuesPassUpTheChainAndAreReleasedOnceRead)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(Grid(3, 3));
    AddUVs(*pBase, false, [](unsigned, unsigned, unsigned v) { return Scattered(v); });
    XSubdivisionLevel *pLevel1 = Next(pBase, true, true);
    EXPECT_EQ(pLevel1->m_aCalculatedTCs.ItemCount(), pLevel1->TCCount());
    EXPECT_EQ(pBase->m_aCalculatedTCs.ItemCount(), 0u);
    // The default mode writes limit positions, so the kept control values differ from them.
    kalvex::Store<TC> aControl;
    ASSERT_TRUE(pLevel1->m_aCalculatedTCs.Copy(aControl));

    XSubdivisionLevel *pLevel2 = Next(pLevel1, true, true);
    EXPECT_EQ(pLevel1->m_aCalculatedTCs.ItemCount(), 0u);
    EXPECT_EQ(pLevel2->m_aCalculatedTCs.ItemCount(), pLevel2->TCCount());
    std::vector<TC> aFromControl(pLevel2->TCCount());
    for (unsigned t = 0; t < aFromControl.size(); ++t)
        aFromControl[t] = pLevel2->VertexTC(t);

    // With level 1's control values back, level 2 comes out the same; with them released,
    // level 2 starts from level 1's own (limit) values and comes out otherwise.
    ASSERT_TRUE(aControl.Copy(pLevel1->m_aCalculatedTCs));
    ASSERT_TRUE(pLevel2->CalculateCCUVs());
    bool bSame = true;
    for (unsigned t = 0; t < aFromControl.size(); ++t)
        bSame = bSame && pLevel2->VertexTC(t) == aFromControl[t];
    EXPECT_TRUE(bSame);
    ASSERT_TRUE(pLevel2->CalculateCCUVs());
    bool bDiffers = false;
    for (unsigned t = 0; t < aFromControl.size(); ++t)
        bDiffers = bDiffers || std::fabs(pLevel2->VertexTC(t).u - aFromControl[t].u) > 1e-5f;
    EXPECT_TRUE(bDiffers);
    EXPECT_EQ(pLevel1->m_aCalculatedTCs.ItemCount(), 0u);
}

TEST(XSubdivisionLevelUV, RecreateUVsRebuildsTheLevelsBelowFirstAndNothingWithoutCoordinates)
{
    LevelFixture cReference;
    XSubdivisionLevel *pWith = cReference.Base(Grid(2, 2));
    AddUVs(*pWith, false, [](unsigned, unsigned, unsigned v) { return Scattered(v); });
    XSubdivisionLevel *pWith2 = Next(Next(pWith, true, false), true, false);

    // The same chain made without coordinates, then rebuilt from the top.
    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(Grid(2, 2));
    AddUVs(*pBase, false, [](unsigned, unsigned, unsigned v) { return Scattered(v); });
    XSubdivisionLevel *pLevel1 = Next(pBase, false, false);
    XSubdivisionLevel *pLevel2 = Next(pLevel1, false, false);
    ASSERT_FALSE(pLevel1->HasTC());
    ASSERT_FALSE(pLevel2->FaceComponents() & Topology::compTCI);
    cFixture.m_cServices.m_cApplication.m_aLog.clear();
    pLevel2->RecreateUVs(false);
    EXPECT_EQ(cFixture.m_cServices.m_cApplication.m_aLog.count(QStringLiteral("Recreating UVs\n")), 2);
    ASSERT_TRUE(pLevel1->HasTC());
    ASSERT_TRUE(pLevel2->HasTC());
    ASSERT_EQ(pLevel2->TCCount(), pWith2->TCCount());
    EXPECT_EQ(pLevel2->m_iRecordedTCCount, pWith2->TCCount());
    for (unsigned f = 0; f < pLevel2->FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
        {
            EXPECT_EQ(pLevel2->QuadTCI(f, k), pWith2->QuadTCI(f, k));
            EXPECT_EQ(pLevel2->QuadVertexTC(f, k), pWith2->QuadVertexTC(f, k));
        }
    // A level that has coordinates is left alone.
    cFixture.m_cServices.m_cApplication.m_aLog.clear();
    pLevel2->RecreateUVs(true);
    EXPECT_TRUE(cFixture.m_cServices.m_cApplication.m_aLog.isEmpty());

    // No coordinates anywhere below: nothing changes, apart from the released storage.
    for (bool bRelease : {false, true})
    {
        LevelFixture cBare;
        XSubdivisionLevel *pBare = cBare.Base(Grid(2, 2));
        XSubdivisionLevel *pBare2 = Next(Next(pBare, true, false), true, false);
        pBare2->SetTCCount(5); // storage without indices: no coordinates
        pBare2->RemoveFaceComponent(Topology::compTCI);
        pBare2->RecreateUVs(bRelease);
        EXPECT_FALSE(pBare2->FaceComponents() & Topology::compTCI) << bRelease;
        EXPECT_FALSE(pBare2->LevelBelow()->HasTC()) << bRelease;
        EXPECT_EQ(pBare2->TCCount(), bRelease ? 0u : 5u) << bRelease;
    }
}

TEST(XSubdivisionLevelUV, TheSwitchesDecideWhetherNewLevelsGetCoordinatesAndAreSmoothed)
{
    struct Case
    {
        const char *m_pName;
        PlainMesh m_cMesh;
        bool m_bCreate, m_bSmooth;
    };
    PlainMesh cTriangle;
    cTriangle.m_aPositions = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)};
    cTriangle.m_aFaces = {{0, 1, 2}};
    const Case aCases[] = {{"quads, creation off", Grid(2, 2), false, true},
                           {"triangle, creation off", cTriangle, false, false},
                           {"quads, created", Grid(2, 2), true, false},
                           {"quads, created and smoothed", Grid(2, 2), true, true}};
    for (const Case &c : aCases)
    {
        LevelFixture cFixture;
        XSubdivisionLevel *pBase = cFixture.Base(c.m_cMesh);
        AddUVs(*pBase, false, [](unsigned, unsigned, unsigned v) { return Scattered(v); });
        XSubdivisionLevel *pNext = Next(pBase, c.m_bCreate, c.m_bSmooth);
        EXPECT_EQ((pNext->FaceComponents() & Topology::compTCI) != 0, c.m_bCreate) << c.m_pName;
        EXPECT_EQ(pNext->HasTC(), c.m_bCreate) << c.m_pName;
        EXPECT_EQ(HasLine(cFixture, QStringLiteral(" Calculating CC UVs on level 1\n")), c.m_bCreate && c.m_bSmooth) << c.m_pName;
        // Back at the defaults after the call.
        EXPECT_TRUE(kalvex::SubdivisionLevel::UVCreation()) << c.m_pName;
        EXPECT_FALSE(SubdivisionSettings::SmoothUVs()) << c.m_pName;
        EXPECT_TRUE(SubdivisionSettings::SmoothPositions()) << c.m_pName;
    }

    // The process-wide switch alone, for levels made without `Subdivide`.
    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(Grid(1, 1));
    AddUVs(*pBase, false, [](unsigned, unsigned, unsigned v) { return Scattered(v); });
    kalvex::SubdivisionLevel::SetUVCreation(false);
    const bool bMapped = pBase->MapNextLevel(true);
    kalvex::SubdivisionLevel::SetUVCreation(true);
    ASSERT_TRUE(bMapped);
    EXPECT_FALSE(pBase->NextLevel(false)->FaceComponents() & Topology::compTCI);

    // A failing `Subdivide` restores the three switches too.
    pBase->NextLevel(false)->m_bHasTShape = true;
    try
    {
        pBase->NextLevel(false)->Subdivide(true, false, true);
        ADD_FAILURE() << "no error";
    }
    catch (kalvex::Error *pError)
    {
        pError->Discard();
    }
    EXPECT_TRUE(kalvex::SubdivisionLevel::UVCreation());
    EXPECT_FALSE(SubdivisionSettings::SmoothUVs());
    EXPECT_TRUE(SubdivisionSettings::SmoothPositions());
}

TEST(XSubdivisionLevelUV, TheTransferRefusesWithoutChangingAnything)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(Grid(2, 1));
    AddUVs(*pBase, false, [](unsigned, unsigned, unsigned v) { return Scattered(v); });
    XSubdivisionLevel *pNext = Next(pBase, true, false);
    const unsigned iCount = pNext->TCCount();
    struct Case
    {
        const char *m_pName;
        std::function<void()> m_fBreak, m_fRepair;
        unsigned m_iFirst;
    };
    const Case aCases[] = {
        {"first beyond the faces", [] {}, [] {}, pNext->FaceCount() + 1},
        {"created count differs", [&] { pNext->m_iRecordedTCCount = iCount + 1; }, [&] { pNext->m_iRecordedTCCount = iCount; }, 0},
        // 9 faces from face 0 on, the 2 quads below have 8 children.
        {"more new faces than children", [&] { pNext->SetFaceCount(9); }, [&] { pNext->SetFaceCount(8); }, 0},
    };
    for (const Case &c : aCases)
    {
        c.m_fBreak();
        pNext->SetQuadTCI(0, 0, XSubdivisionLevel::s_iUnassignedTC);
        EXPECT_FALSE(pNext->UpdateTextureCoordinates(c.m_iFirst)) << c.m_pName;
        EXPECT_EQ(pNext->QuadTCI(0, 0), XSubdivisionLevel::s_iUnassignedTC) << c.m_pName;
        EXPECT_EQ(pNext->TCCount(), iCount) << c.m_pName;
        pNext->SetQuadTCI(0, 0, 0);
        c.m_fRepair();
    }
}

TEST(XSubdivisionLevelUV, AShortageLeavesTheLevelWithoutCoordinates)
{
    // Rebuilding level 1 of one quad: 16 corner indices × 4 bytes = 64; the transfer's scratch
    // of 16 × (1 + 4) = 80 bytes (whether each corner held a coordinate, the corner it shares
    // with) brings that to 144; the final array adds 9 × 8 = 72 (216). Released storage
    // (9 × 8 = 72) adds to the headroom; kept storage needs no final growth.
    struct Case
    {
        const char *m_pName;
        uint64_t m_iHeadroom;
        bool m_bRelease;
    };
    const Case aCases[] = {{"indices", 0, false}, {"the transfer's scratch", 100, false}, {"the final array", 112, true}};
    for (const Case &c : aCases)
    {
        LevelFixture cFixture;
        XSubdivisionLevel *pBase = cFixture.Base(Grid(1, 1));
        AddUVs(*pBase, false, [](unsigned, unsigned, unsigned v) { return Scattered(v); });
        XSubdivisionLevel *pNext = Next(pBase, true, false);
        pNext->RemoveFaceComponent(Topology::compTCI);
        cFixture.m_cServices.m_cApplication.m_aLog.clear();
        kalvex::detail::SetMemoryLimit(kalvex::detail::RegisteredMemoryTotal() + c.m_iHeadroom);
        pNext->RecreateUVs(c.m_bRelease);
        kalvex::detail::SetMemoryLimit(~uint64_t(0));
        EXPECT_FALSE(pNext->FaceComponents() & Topology::compTCI) << c.m_pName;
        EXPECT_EQ(pNext->TCCount(), 0u) << c.m_pName;
        EXPECT_EQ(pNext->m_iRecordedTCCount, 0u) << c.m_pName;
        EXPECT_TRUE(HasLine(cFixture, QStringLiteral(" Cannot allocate texture coordinate array.\n"))) << c.m_pName;
        // With memory again, the coordinates come back.
        pNext->RecreateUVs(true);
        EXPECT_EQ(pNext->TCCount(), 9u) << c.m_pName;
    }

    // During level creation the shortage fails the creation as a whole: the level goes.
    // Headrooms are tried upwards until the coordinates are the first thing to run short.
    bool bFound = false;
    for (uint64_t iHeadroom = 0; iHeadroom < 16384 && !bFound; iHeadroom += 16)
    {
        LevelFixture cFixture;
        XSubdivisionLevel *pBase = cFixture.Base(Grid(2, 2));
        AddUVs(*pBase, false, [](unsigned, unsigned, unsigned v) { return Scattered(v); });
        ASSERT_NE(pBase->NextLevel(true), nullptr);
        cFixture.m_cServices.m_cApplication.m_aLog.clear();
        kalvex::detail::SetMemoryLimit(kalvex::detail::RegisteredMemoryTotal() + iHeadroom);
        const bool bMapped = pBase->MapNextLevel(true);
        kalvex::detail::SetMemoryLimit(~uint64_t(0));
        ASSERT_FALSE(bMapped) << "the coordinates never ran short, headroom " << iHeadroom;
        bFound = HasLine(cFixture, QStringLiteral(" Cannot allocate texture coordinate array.\n"));
        if (!bFound)
            continue;
        EXPECT_EQ(pBase->NextLevel(false), nullptr) << iHeadroom;
        ASSERT_EQ(cFixture.m_cServices.m_cApplication.m_aMessageBoxes.size(), 1u) << iHeadroom;
        EXPECT_EQ(cFixture.m_cServices.m_cApplication.m_aMessageBoxes[0].m_sText,
                  QStringLiteral("Not enough memory to complete this operation."));
    }
    EXPECT_TRUE(bFound);
}
