#include "Offsetforge/ConstantTangentGenerator.h"
#include "Offsetforge/QuadArea.h"
#include "OffsetforgeFixture.h"

#include "Kernel.h"
#include "support/ExpectError.h"
#include "support/MemoryLimit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

std::vector<Vector> Positions(const Mesh &cMesh)
{
    std::vector<Vector> a;
    for (unsigned i = 0; i < cMesh.VertexCount(); ++i)
        a.push_back(cMesh.VertexPosition(i));
    return a;
}

void ExpectNear(const Vector &a, const Vector &b, const char *pWhat)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << pWhat;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << pWhat;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << pWhat;
}

TEST(QuadArea, AreasAndDistances)
{
    // The planar 2 × 3 rectangle.
    EXPECT_FLOAT_EQ(QuadArea(Vector(0, 0, 0), Vector(2, 0, 0), Vector(2, 3, 0), Vector(0, 3, 0)), 6.0f);
    // Folded along p1–p3: split along p0–p2 it is two right triangles of area 0.5 each
    // (sum 1), along p1–p3 two triangles of area √2 / 2 · √(1.5) … choose the smaller.
    const Vector p0(0, 0, 0), p1(1, 0, 0), p2(1, 1, 1), p3(0, 1, 0);
    const float fAlong02 = TriangleArea(p0, p1, p2) + TriangleArea(p0, p2, p3);
    const float fAlong13 = TriangleArea(p0, p1, p3) + TriangleArea(p1, p3, p2);
    EXPECT_NE(fAlong02, fAlong13);
    EXPECT_FLOAT_EQ(QuadArea(p0, p1, p2, p3), std::min(fAlong02, fAlong13));
    // Collinear points: no perpendicular, the fallback axis is y.
    EXPECT_FLOAT_EQ(PointLineDistance(Vector(5, 2.5f, 0), Vector(1, 0.5f, 0), Vector(3, 1.5f, 0)), 2.0f);
    EXPECT_FLOAT_EQ(PointLineDistance(Vector(1, 3, 0), Vector(0, 0, 0), Vector(2, 0, 0)), 3.0f);
}

TEST(StrongSmooth, WeightingSchemesOnSmallGrids)
{
    struct Case
    {
        const char *m_pName;
        PlainMesh m_cMesh;
        int m_iSteps, m_iType;
        float m_fStrength;
        int m_iLock;
        float m_fVolume, m_fLockWeight, m_fEdgeWeight;
        unsigned m_iVertex;
        Vector m_vExpected;
    };
    PlainMesh cFar = Tent();
    cFar.m_aPositions[5] = Vector(3, 1, 0);
    const Case aCases[] = {
        // Neighbours 1, 3, 5, 7 each counted twice: mean (1, 1, 0), half way.
        {"uniform, interior", Tent(), 1, 0, 0.5f, 1, 1, 1, 1, 4, Vector(1, 1, 0.5f)},
        // Vertex 1: border neighbours 0 and 2 once, inner 4 twice: (0 + 2 + 2 · (1, 1, 1)) / 4.
        {"uniform, border", Tent(), 1, 0, 1.0f, 0, 1, 1, 1, 1, Vector(1, 0.5f, 0.5f)},
        {"strength 0", Tent(), 3, 0, 0.0f, 0, 1, 1, 1, 4, Vector(1, 1, 1)},
        // Vertex 5 at distance √5 is farther than the others (√2).
        {"farthest", cFar, 1, 3, 0.5f, 1, 1, 1, 1, 4, Vector(2, 1, 0.5f)},
        // Every face weighs 1: the move is s · Σ (centre − p) = 0.25 · (0, 0, 4 · −0.75).
        {"face area, volume factor 0", Tent(), 1, 1, 0.25f, 1, 0, 1, 1, 4, Vector(1, 1, 0.25f)},
        // The border comes first; with equal distances the neighbours' mean.
        {"ordered", Tent(), 1, 2, 1.0f, 1, 1, 1, 1, 4, Vector(1, 1, 0)},
        // Every neighbour is done before the centre: lock weight 0 leaves no weight, no move.
        {"ordered, no weight", Tent(), 2, 2, 1.0f, 1, 1, 0, 1, 4, Vector(1, 1, 1)},
        // A single quad with its border held: nothing moves.
        {"single quad locked", Grid(1, 1), 4, 0, 1.0f, 1, 1, 1, 1, 2, Vector(0, 1, 0)},
        {"unknown type", Tent(), 2, 7, 1.0f, 0, 1, 1, 1, 4, Vector(1, 1, 1)},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        OffsetforgeFixture f;
        XGeometry *pGeometry = f.AddGeometry(c.m_cMesh);
        RecordedProgress cProgress;
        Mesh &cMesh = *pGeometry->GetLowestLevel();
        f.Smoothing(c.m_iSteps, c.m_iType, c.m_fStrength, c.m_iLock, c.m_fVolume, c.m_fLockWeight, c.m_fEdgeWeight);
        f.m_cNode.StrongSmooth(cMesh);
        ExpectNear(cMesh.VertexPosition(c.m_iVertex), c.m_vExpected, c.m_pName);
        EXPECT_EQ(RecordedProgress::Title(), QStringLiteral("smoothing..."));
        EXPECT_EQ(cProgress.m_cBar.maximum(), c.m_iSteps);
        EXPECT_EQ(detail::s_cProgressState.m_iCount, c.m_iType <= 3 ? unsigned(c.m_iSteps) : 0u);
        EXPECT_TRUE(cProgress.m_cBar.IsFinished());
    }
}

TEST(StrongSmooth, LockingFollowsTheBorderOnly)
{
    // A closed cube has no border: lock 1 holds nothing, so its corners move.
    OffsetforgeFixture f;
    Mesh &cCube = *f.AddGeometry(Cube())->GetLowestLevel();
    const std::vector<Vector> aBefore = Positions(cCube);
    f.Smoothing(1, 0, 1.0f, 1);
    f.m_cNode.StrongSmooth(cCube);
    for (unsigned i = 0; i < cCube.VertexCount(); ++i)
        EXPECT_NE(cCube.VertexPosition(i), aBefore[i]) << i;

    // Without a border the ordered scheme reaches no vertex: it ends and moves nothing.
    Mesh &cOther = *f.AddGeometry(Cube())->GetLowestLevel();
    f.Smoothing(3, 2, 1.0f, 0);
    f.m_cNode.StrongSmooth(cOther);
    EXPECT_EQ(Positions(cOther), Positions(*f.AddGeometry(Cube())->GetLowestLevel()));
}

TEST(StrongSmooth, ScatterDrawsThreeNumbersPerFreeVertexInTheBox)
{
    OffsetforgeFixture f;
    PlainMesh cMesh = Grid(2, 2);
    cMesh.m_aPositions[4].z = 2.0f; // box 0…2 in x, y and z
    Mesh &cLevel = *f.AddGeometry(cMesh)->GetLowestLevel();
    const std::vector<Vector> aBefore = Positions(cLevel);
    RecordedProgress cProgress;
    std::srand(7);
    const float r1 = float(std::rand()), r2 = float(std::rand()), r3 = float(std::rand());
    std::srand(7);
    f.Smoothing(0, 0, 1.0f, 1, 1, 1, 1, true);
    f.m_cNode.StrongSmooth(cLevel);
    const float q = 2.0f / float(RAND_MAX);
    ExpectNear(cLevel.VertexPosition(4), Vector(r3 * q, r2 * q, r1 * q), "x from r3, y from r2, z from r1");
    for (unsigned i = 0; i < cLevel.VertexCount(); ++i)
    {
        if (i != 4)
        {
            EXPECT_EQ(cLevel.VertexPosition(i), aBefore[i]) << "border vertex " << i << " is held";
        }
    }
    EXPECT_EQ(RecordedProgress::Title(), QStringLiteral("smoothing..."));
    EXPECT_EQ(detail::s_cProgressState.m_iCount, 0u) << "started and ended, nothing added";
    EXPECT_TRUE(cProgress.m_cBar.IsFinished());
}

TEST(StrongSmooth, ARefusedWorkingArrayChangesNoPosition)
{
    OffsetforgeFixture f;
    Mesh &cLevel = *f.AddGeometry(Grid(20, 20))->GetLowestLevel(); // 441 vertices
    const std::vector<Vector> aBefore = Positions(cLevel);
    // The scatter would move every vertex; the targets (441 × 12 bytes) do not fit.
    f.Smoothing(5, 0, 1.0f, 0, 1, 1, 1, true);
    {
        MemoryLimitAbove cLimit(1000);
        ExpectOutOfMemory([&] { f.m_cNode.StrongSmooth(cLevel); });
    }
    EXPECT_EQ(Positions(cLevel), aBefore);
}

TEST(ConstantTangentGenerator, OneFrameForEveryFace)
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("ConstantTangentGenerator"));
    ASSERT_EQ(pClass, ConstantTangentGenerator::StaticClass());
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("constanttangentgenerator"));
    EXPECT_EQ(pClass->Version(), -1);
    EXPECT_TRUE(pClass->IsDerivedFrom(TangentGenerator::StaticClass()));
    EXPECT_NE(Kernel()->PreferredDescendant(TangentGenerator::StaticClass()), pClass);

    const ConstantTangentGenerator cZero;
    EXPECT_EQ(cZero.m_cBase.AsString().split(QLatin1Char(' ')).size(), 36);

    ConstantTangentGenerator cGenerator(Vector(2, 0, 0), Vector(0, 0, 3));
    const Base cFrame = cGenerator.LocalBase(9, 2);
    EXPECT_EQ(cFrame.X, Vector(2, 0, 0));
    EXPECT_EQ(cFrame.Y, Vector(0, -1, 0)) << "normalise(t × b)";
    EXPECT_EQ(cFrame.Z, Vector(0, 0, 3));
    cGenerator.SetNormalization(true);
    EXPECT_EQ(cGenerator.LocalBase(0, 0).X, Vector(2, 0, 0));
    const Vector v(0.5f, -1.25f, 4.0f);
    for (unsigned iFace : {0u, 7u, 100000u})
        ExpectNear(cGenerator.ConvertToObject(iFace, cGenerator.ConvertToTangent(iFace, v)), v, "round trip");
    ExpectNear(cGenerator.ConvertToObject(3, Vector(1, 1, 1)), Vector(2, -1, 3), "x · X + y · Y + z · Z");

    // Dependent axes give no coordinates: the vector comes back unchanged.
    ConstantTangentGenerator cFlat(Vector(1, 0, 0), Vector(2, 0, 0));
    EXPECT_EQ(cFlat.ConvertToTangent(0, v), v);
}

} // namespace
