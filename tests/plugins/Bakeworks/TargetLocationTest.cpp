#include "Bakeworks/TargetLocation.h"

#include "TargetMeshes.h"
#include "support/AllocationHook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace kalvex;
using namespace kalvex::test;

namespace {

constexpr double s_dTwoPi = 6.283185307179586;

/// p0 + s·(p1 − p0) + t·(p3 − p0) + s·t·(p0 − p1 + p2 − p3): (0, 0) at p0, (1, 0) at p1,
/// (1, 1) at p2, (0, 1) at p3.
Vector Bilinear(const Vector &p0, const Vector &p1, const Vector &p2, const Vector &p3, float s, float t)
{
    return p0 * ((1 - s) * (1 - t)) + p1 * (s * (1 - t)) + p2 * (s * t) + p3 * ((1 - s) * t);
}

/// Two unit quads side by side in z = 0, UVs = (x, y): quad 0 spans x 0..1, quad 1 x 1..2,
/// quad 1's corner order turned by iTurn places (its corner k is the plain order's k + iTurn).
std::unique_ptr<XMesh> TwoQuads(unsigned iTurn)
{
    PlainMesh m = Grid(2, 1);
    std::vector<uint32_t> aTurned(4);
    for (unsigned k = 0; k < 4; ++k)
        aTurned[k] = m.m_aFaces[1][(k + iTurn) % 4];
    m.m_aFaces[1] = aTurned;
    return PlanarQuads(m);
}

/// Corner j of a regular polygon of c corners as the mapping uses it: (sin jα, cos jα, 0).
Vector RegularCorner(unsigned j, unsigned c)
{
    const double a = s_dTwoPi * double(j) / double(c);
    return Vector(float(std::sin(a)), float(std::cos(a)), 0.0f);
}

/// An irregular convex polygon of c corners in texture space (radius varying with the angle,
/// moved off the origin).
TC IrregularCorner(unsigned j, unsigned c)
{
    const double a = s_dTwoPi * double(j) / double(c) + 0.1;
    const double r = 0.3 + 0.05 * std::cos(2.0 * a);
    return TC(float(0.5 + 1.3 * r * std::cos(a)), float(0.4 + r * std::sin(a)));
}

/// One polygon of c corners as a fan, positioned at the regular polygon and textured with the
/// irregular one: where the texture coordinates land on the regular polygon can then be read
/// from the filled position.
std::unique_ptr<XMesh> RegularFan(unsigned c)
{
    std::vector<Vector> aPositions;
    std::vector<TC> aTCs;
    for (unsigned j = 0; j < c; ++j)
    {
        aPositions.push_back(RegularCorner(j, c));
        aTCs.push_back(IrregularCorner(j, c));
    }
    return FanMesh(aPositions, {Polygon(c)}, aTCs);
}

} // namespace

TEST(TargetLocation, ConstructionCopyAndFill)
{
    const TargetLocation cEmpty;
    EXPECT_EQ(cEmpty.Mesh(), nullptr);
    EXPECT_EQ(cEmpty.m_iUVFace, -1);
    const Base cZero = cEmpty.TangentBase();
    EXPECT_FALSE(cZero != Base());

    auto pMesh = PlanarQuads(Grid(2, 1));
    const TargetLocation cAtVertex(pMesh.get(), 4, 1);
    EXPECT_EQ(cAtVertex.Mesh(), pMesh.get());
    EXPECT_EQ(cAtVertex.FaceIndex(), 1u);
    ExpectNear(cAtVertex.LocalPosition(), Vector(1, 1, 0), 0.0f, "the vertex's position");
    EXPECT_EQ(cAtVertex.m_iUVFace, -1);

    TargetLocation cSource;
    cSource.Fill(pMesh.get(), 1, 0.25f, 0.5f, 0.75f);
    EXPECT_EQ(cSource.m_fWeight, 0.75f);
    ExpectNear(cSource.FaceCoordinates(), Vector(0.25f, 0.5f, 0.5f), 0.0f, "face coordinates");
    ExpectNear(cSource.LocalPosition(), Vector(1.25f, 0.5f, 0.0f), 1e-6f, "interpolated position");
    for (unsigned i = 0; i < 16; ++i)
        cSource.m_aLayoutWords[i] = 1000 + i;
    cSource.m_iUVFace = 7;
    cSource.m_aUVFaceCoordinates[0] = 0.125f;
    cSource.m_aUVFaceCoordinates[1] = 0.625f;
    cSource.m_iLocationIndex = 42;
    cSource.m_cTangentBase = Base(Vector(1, 2, 3), Vector(4, 5, 6), Vector(7, 8, 9));

    auto ExpectSame = [&](const TargetLocation &c) {
        EXPECT_EQ(c.Mesh(), cSource.Mesh());
        EXPECT_EQ(c.FaceIndex(), cSource.FaceIndex());
        EXPECT_EQ(c.m_fWeight, cSource.m_fWeight);
        EXPECT_EQ(std::memcmp(c.m_aLayoutWords, cSource.m_aLayoutWords, sizeof(c.m_aLayoutWords)), 0);
        EXPECT_EQ(c.m_iUVFace, 7);
        EXPECT_EQ(c.m_aUVFaceCoordinates[0], 0.125f);
        EXPECT_EQ(c.m_aUVFaceCoordinates[1], 0.625f);
        EXPECT_EQ(c.m_iLocationIndex, 42u);
        EXPECT_FALSE(c.TangentBase() != cSource.m_cTangentBase);
        ExpectNear(c.LocalPosition(), cSource.LocalPosition(), 0.0f, "copied position");
    };
    const TargetLocation cCopy(cSource);
    ExpectSame(cCopy);
    TargetLocation cAssigned;
    cAssigned = cSource;
    ExpectSame(cAssigned);
}

TEST(TargetLocation, QuadUVFindsTheFacePointAndRecordsTheUVFace)
{
    auto pMesh = PlanarQuads(Grid(1, 1));
    TargetLocation c;
    c.FillUsingUV(pMesh.get(), 0, 0.25f, 0.75f, nullptr, 0.5f);
    EXPECT_EQ(c.Mesh(), pMesh.get());
    EXPECT_EQ(c.FaceIndex(), 0u);
    ExpectNear(c.FaceCoordinates(), Vector(0.25f, 0.75f, 0.5f), 1e-6f, "face coordinates");
    EXPECT_EQ(c.m_iUVFace, 0);
    EXPECT_NEAR(c.m_aUVFaceCoordinates[0], 0.25f, 1e-6f);
    EXPECT_NEAR(c.m_aUVFaceCoordinates[1], 0.75f, 1e-6f);
    EXPECT_EQ(c.m_fWeight, 0.5f);
}

TEST(TargetLocation, QuadUVInvertsTheBilinearMapOfConvexAndMildlyNonConvexQuads)
{
    // Each shape: the unit square's corners moved by up to the given amount; 0.45 makes
    // some quads non-convex (a corner pushed past the diagonal).
    struct Shape
    {
        unsigned m_iSeed;
        float m_fJitter;
    };
    const Shape aShapes[] = {{1, 0.0f}, {2, 0.1f}, {3, 0.2f}, {4, 0.3f}, {5, 0.45f}, {6, 0.45f}};
    for (const Shape &cShape : aShapes)
    {
        std::mt19937 cRandom(cShape.m_iSeed);
        std::uniform_real_distribution<float> cJitter(-cShape.m_fJitter, cShape.m_fJitter);
        std::uniform_real_distribution<float> cUnit(0.02f, 0.98f);
        PlainMesh m = Grid(1, 1);
        auto pMesh = MakeXMesh(m);
        std::vector<TC> aTCs;
        for (const Vector &p : m.m_aPositions)
            aTCs.push_back(TC(p.x * 0.5f + 0.2f + cJitter(cRandom) * 0.5f, p.y * 0.5f + 0.1f + cJitter(cRandom) * 0.5f));
        SetVertexTCs(*pMesh, aTCs);
        const Vector t0(aTCs[0].u, aTCs[0].v, 0), t1(aTCs[1].u, aTCs[1].v, 0), t2(aTCs[3].u, aTCs[3].v, 0),
            t3(aTCs[2].u, aTCs[2].v, 0);
        for (int i = 0; i < 200; ++i)
        {
            const Vector cUV = Bilinear(t0, t1, t2, t3, cUnit(cRandom), cUnit(cRandom));
            TargetLocation c;
            c.FillUsingUV(pMesh.get(), 0, cUV.x, cUV.y, nullptr, 1.0f);
            const Vector cBack = Bilinear(t0, t1, t2, t3, c.m_aUVFaceCoordinates[0], c.m_aUVFaceCoordinates[1]);
            ASSERT_NEAR(cBack.x, cUV.x, 1e-5f) << "seed " << cShape.m_iSeed << " point " << i;
            ASSERT_NEAR(cBack.y, cUV.y, 1e-5f) << "seed " << cShape.m_iSeed << " point " << i;
        }
    }
}

TEST(TargetLocation, UVOutsideTheFaceWalksAcrossItsBorders)
{
    // The quad's own map extrapolates (1.5, 0.5); the walk then finds the right neighbour.
    auto pStrip = PlanarQuads(Grid(15, 1));
    TargetLocation c;
    c.FillUsingUV(pStrip.get(), 0, 1.5f, 0.5f, nullptr, 0.5f);
    EXPECT_EQ(c.m_iUVFace, 0);
    EXPECT_NEAR(c.m_aUVFaceCoordinates[0], 1.5f, 1e-6f);
    EXPECT_EQ(c.FaceIndex(), 1u);
    ExpectNear(c.FaceCoordinates(), Vector(0.5f, 0.5f, 0.5f), 1e-6f, "in the neighbour");
    EXPECT_EQ(c.m_fWeight, 1.0f) << "a crossing sets the weight to 1";

    // Ten crossings at most: 13.5 quads to the right stops in quad 10, 3.5 beyond it.
    c.FillUsingUV(pStrip.get(), 0, 13.5f, 0.5f, nullptr, 1.0f);
    EXPECT_EQ(c.FaceIndex(), 10u);
    EXPECT_NEAR(c.FaceCoordinates().x, 3.5f, 1e-5f);
}

TEST(TargetLocation, BorderCrossingsTable)
{
    struct Case
    {
        const char *m_pName;
        PlainMesh m_cMesh;
        Vector m_cUV;
        unsigned m_iFace;      ///< expected face
        Vector m_cCoordinates; ///< expected face coordinates
        float m_fWeight;       ///< expected weight (0.5 when nothing moved)
    };
    PlainMesh cRightAndTop = Grid(2, 2);
    cRightAndTop.m_aFaces.pop_back(); // quads 0, 1 (right of 0) and 2 (above 0)
    const Case aCases[] = {
        {"same orientation on the right", Grid(2, 1), Vector(1.2f, 0.5f, 0), 1, Vector(0.2f, 0.5f, 0.5f), 1.0f},
        {"no neighbour", Grid(1, 1), Vector(1.2f, 0.5f, 0), 0, Vector(1.2f, 0.5f, 0.5f), 0.5f},
        {"on the border is inside", Grid(2, 1), Vector(1.0f, 0.5f, 0), 0, Vector(1.0f, 0.5f, 0.5f), 0.5f},
        // Quad 0 has neighbours on both sides; the top wins, and quad 2 has none on its right.
        {"equally beyond right and top crosses the top", cRightAndTop, Vector(1.2f, 1.2f, 0), 2,
         Vector(1.2f, 0.2f, 0.5f), 1.0f},
        {"beyond the top", Grid(1, 2), Vector(0.3f, 1.6f, 0), 1, Vector(0.3f, 0.6f, 0.5f), 1.0f},
    };
    for (const Case &cCase : aCases)
    {
        auto pMesh = PlanarQuads(cCase.m_cMesh);
        TargetLocation c;
        c.FillUsingUV(pMesh.get(), 0, cCase.m_cUV.x, cCase.m_cUV.y, nullptr, 0.5f);
        EXPECT_EQ(c.FaceIndex(), cCase.m_iFace) << cCase.m_pName;
        ExpectNear(c.FaceCoordinates(), cCase.m_cCoordinates, 1e-6f, cCase.m_pName);
        EXPECT_EQ(c.m_fWeight, cCase.m_fWeight) << cCase.m_pName;
    }

    // The neighbour's corner order turned by 0 to 3 places: its coordinates differ, the point
    // on the continued surface does not.
    for (unsigned iTurn = 0; iTurn < 4; ++iTurn)
    {
        auto pMesh = TwoQuads(iTurn);
        TargetLocation c;
        c.FillUsingUV(pMesh.get(), 0, 1.2f, 0.3f, nullptr, 0.5f);
        EXPECT_EQ(c.FaceIndex(), 1u) << "turn " << iTurn;
        ExpectNear(c.LocalPosition(), Vector(1.2f, 0.3f, 0.0f), 1e-6f, "the same point");
        EXPECT_GE(c.FaceCoordinates().x, 0.0f);
        EXPECT_LE(c.FaceCoordinates().x, 1.0f);
        EXPECT_GE(c.FaceCoordinates().y, 0.0f);
        EXPECT_LE(c.FaceCoordinates().y, 1.0f);
    }

    // Triangle meshes do not walk.
    auto pTriangles = MakeXMesh(TwoTriangles());
    SetVertexTCs(*pTriangles, PlanarTCs(TwoTriangles().m_aPositions));
    TargetLocation c;
    c.FillUsingUV(pTriangles.get(), 0, -0.5f, 0.25f, nullptr, 0.5f);
    EXPECT_EQ(c.FaceIndex(), 0u);
    ExpectNear(c.FaceCoordinates(), Vector(-0.5f, 0.25f, 0.5f), 1e-6f, "extrapolated, not walked");
}

TEST(TargetLocation, TriangleUVGivesTheEdgeWeights)
{
    auto pMesh = MakeXMesh(TwoTriangles());
    SetVertexTCs(*pMesh, {TC(0, 0), TC(1, 0), TC(0, 1), TC(1, 1)});
    TargetLocation c;
    c.FillUsingUV(pMesh.get(), 0, 0.2f, 0.3f, nullptr, 1.0f);
    EXPECT_EQ(c.FaceIndex(), 0u);
    ExpectNear(c.FaceCoordinates(), Vector(0.2f, 0.3f, 0.5f), 1e-6f, "edge weights");
    EXPECT_EQ(c.m_iUVFace, -1);

    // A first triangle marked fake belongs to no polygon: nothing is filled.
    pMesh->SetFakeTriangle(0, true);
    pMesh->SetFakeTriangle(1, true);
    TargetLocation cNone;
    cNone.FillUsingUV(pMesh.get(), 1, 0.2f, 0.3f, nullptr, 1.0f);
    EXPECT_EQ(cNone.Mesh(), nullptr);
}

TEST(TargetLocation, BadInputFillsNothing)
{
    auto pQuads = PlanarQuads(Grid(1, 1));
    auto pBare = MakeXMesh(Grid(1, 1)); // no texture coordinates
    TargetLocation c;
    c.FillUsingUV(nullptr, 0, 0.5f, 0.5f, nullptr, 1.0f);
    c.FillUsingUV(pQuads.get(), 1, 0.5f, 0.5f, nullptr, 1.0f);
    c.FillUsingUV(pBare.get(), 0, 0.5f, 0.5f, nullptr, 1.0f);
    c.FillNSided(pQuads.get(), 0, Vector(0.5f, 0.5f, 0.0f), 1.0f);
    EXPECT_EQ(c.Mesh(), nullptr);
    EXPECT_EQ(c.m_iUVFace, -1);
}

TEST(TargetLocation, PolygonUVsLandWhereTheRegularPolygonHoldsThem)
{
    // The fan's positions are the regular polygon, its texture coordinates an irregular one:
    // the filled position is the mapped point, and it must lie in the triangle that is filled.
    for (unsigned c : {5u, 6u, 20u})
    {
        auto pMesh = RegularFan(c);
        std::vector<Vector> P(c), R(c);
        Vector cCentre;
        for (unsigned j = 0; j < c; ++j)
        {
            const TC t = IrregularCorner(j, c);
            P[j] = Vector(t.u, t.v, 0.0f);
            R[j] = RegularCorner(j, c);
            cCentre += P[j];
        }
        cCentre = cCentre / float(c);

        struct Probe
        {
            Vector m_cUV;
            Vector m_cOnRegular;
        };
        std::vector<Probe> aProbes = {{cCentre, Vector(0, 0, 0)}};
        for (unsigned j = 0; j < c; ++j)
        {
            const unsigned n = (j + 1) % c, p = (j + c - 1) % c;
            aProbes.push_back({P[j], R[j]});
            aProbes.push_back({(P[j] + P[n]) * 0.5f, (R[j] + R[n]) * 0.5f});
            // A point inside sub-quad j (corner, next midpoint, centre, previous midpoint).
            const float s = 0.3f, t = 0.6f;
            aProbes.push_back({Bilinear(P[j], (P[j] + P[n]) * 0.5f, cCentre, (P[j] + P[p]) * 0.5f, s, t),
                               Bilinear(R[j], (R[j] + R[n]) * 0.5f, Vector(0, 0, 0), (R[j] + R[p]) * 0.5f, s, t)});
        }
        for (size_t i = 0; i < aProbes.size(); ++i)
        {
            // Any triangle of the fan may be named: the polygon's other triangles are fake.
            TargetLocation cLocation;
            cLocation.FillUsingUV(pMesh.get(), unsigned(i % (c - 2)), aProbes[i].m_cUV.x, aProbes[i].m_cUV.y, nullptr,
                                  1.0f);
            ASSERT_EQ(cLocation.Mesh(), pMesh.get()) << c << " corners, probe " << i;
            EXPECT_NEAR(cLocation.LocalPosition().x, aProbes[i].m_cOnRegular.x, 1e-5f) << c << " corners, probe " << i;
            EXPECT_NEAR(cLocation.LocalPosition().y, aProbes[i].m_cOnRegular.y, 1e-5f) << c << " corners, probe " << i;
            const Vector ab = cLocation.FaceCoordinates();
            EXPECT_GE(std::min({ab.x, ab.y, 1.0f - ab.x - ab.y}), -1e-5f) << c << " corners, probe " << i;
            EXPECT_EQ(cLocation.m_iUVFace, -1);
        }
    }
}

TEST(TargetLocation, NSidedPositionsLandInTheFanTriangleThatHoldsThem)
{
    for (unsigned c : {5u, 20u})
    {
        // A planar convex polygon tilted out of the coordinate planes.
        std::vector<Vector> aPositions;
        const Vector cX = Vector(1.0f, 0.2f, 0.3f).Normalized();
        const Vector cY = (Vector(0.0f, 0.0f, 1.0f) & cX).Normalized();
        Vector cCentre;
        for (unsigned j = 0; j < c; ++j)
        {
            const TC t = IrregularCorner(j, c);
            aPositions.push_back(cX * (t.u * 3.0f) + cY * (t.v * 3.0f) + Vector(1, 2, 3));
            cCentre += aPositions.back();
        }
        cCentre = cCentre / float(c);
        auto pMesh = FanMesh(aPositions, {Polygon(c)}, std::vector<TC>(c));
        std::vector<Vector> aProbes = {cCentre};
        for (const Vector &p : aPositions)
            aProbes.push_back(p + (cCentre - p) * 0.05f);
        for (size_t i = 0; i < aProbes.size(); ++i)
        {
            TargetLocation cLocation;
            cLocation.FillNSided(pMesh.get(), 0, aProbes[i], 0.25f);
            ASSERT_EQ(cLocation.Mesh(), pMesh.get()) << c << " corners, probe " << i;
            ExpectNear(cLocation.LocalPosition(), aProbes[i], 1e-4f, "the position itself");
            const Vector ab = cLocation.FaceCoordinates();
            EXPECT_GE(std::min({ab.x, ab.y, 1.0f - ab.x - ab.y}), -1e-5f) << c << " corners, probe " << i;
            EXPECT_EQ(cLocation.m_fWeight, 0.25f);
        }

        // Only a polygon's first triangle starts a search.
        TargetLocation cNone;
        cNone.FillNSided(pMesh.get(), 1, cCentre, 1.0f);
        EXPECT_EQ(cNone.Mesh(), nullptr);
    }
}

TEST(TargetLocation, FillsAllocateNothing)
{
    if (!AllocationHookAvailable())
        GTEST_SKIP() << "the allocation functions belong to the sanitizer's run time";
    auto pQuads = PlanarQuads(Grid(8, 8));
    auto pTriangles = MakeXMesh(TwoTriangles());
    SetVertexTCs(*pTriangles, PlanarTCs(TwoTriangles().m_aPositions));
    auto pPentagon = RegularFan(5);
    std::mt19937 cRandom(7);
    std::uniform_real_distribution<float> cUnit(-0.2f, 1.2f);

    TargetLocation c;
    const std::size_t iBefore = AllocationCount();
    for (int i = 0; i < 100000; ++i)
    {
        const float u = cUnit(cRandom), v = cUnit(cRandom);
        switch (i % 3)
        {
        case 0:
            c.FillUsingUV(pQuads.get(), unsigned(i % 64), u * 8.0f, v * 8.0f, nullptr, 1.0f);
            break;
        case 1:
            c.FillUsingUV(pTriangles.get(), unsigned(i % 2), u, v, nullptr, 1.0f);
            break;
        default:
            c.FillUsingUV(pPentagon.get(), unsigned(i % 3), u, v, nullptr, 1.0f);
            break;
        }
    }
    EXPECT_EQ(AllocationCount() - iBefore, 0u);
}
