// The sculpt-layer adjuster: turning a vertex's layer offsets, the neighbours and normals of
// the vertex frames, and layer offsets expressed in those frames and back.
#include "RovezScene.h"
#include "RovezTestSupport.h"

#include "Base.h"
#include "LayerMeshData.h"
#include "Rovez/LayerAdjuster.h"
#include "support/ExpectError.h"
#include "support/MemoryLimit.h"

#include <Eigen/LU>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A geometry of the mesh in a scene, with one sculpt layer holding an offset on every vertex
/// the function gives one (nothing where it gives the zero vector).
struct LayeredLevel
{
    template <class F>
    LayeredLevel(const PlainMesh &cMesh, F fOffset, const Vector &cScale = Vector(1, 1, 1))
    {
        m_pGeometry = m_cScene.AddGeometry(Vector(), Vector(), cScale, cMesh);
        m_pLevel = m_pGeometry->LowestLevel();
        m_pLayer = m_pLevel->AddLayer();
        if (!m_pLayer)
            return;
        for (unsigned v = 0; v < m_pLevel->VertexCount(); ++v)
            if (const Vector o = fOffset(v); o.LengthSquare() > 0.0f)
                m_pLayer->SetVertexDelta(m_pLayer->LayerVertexIndex(v, true), v, o, false);
        m_pLayer->FinishChanges();
    }
    Vector Offset(unsigned v) const
    {
        const unsigned k = m_pLayer->LayerVertexIndex(v, false);
        return k == LayerAdjuster::UIntPair::NONE ? Vector() : m_pLayer->VertexDelta(k);
    }

    SceneFixture m_cScene;
    XGeometry *m_pGeometry = nullptr;
    SubdivisionLevel *m_pLevel = nullptr;
    LayerMeshData *m_pLayer = nullptr;
};

Matrix TurnAboutZ(float fAngle)
{
    Matrix m = Identity();
    m(0, 0) = std::cos(fAngle);
    m(0, 1) = std::sin(fAngle);
    m(1, 0) = -std::sin(fAngle);
    m(1, 1) = std::cos(fAngle);
    return m;
}

} // namespace

TEST(LayerAdjuster, TransformVertexTurnsTheOffsetsAVertexHas)
{
    // Offsets on the even vertices only.
    LayeredLevel c(Grid(2, 1), [](unsigned v) { return v % 2 ? Vector() : Vector(1, 0, 0.5f); });
    ASSERT_NE(c.m_pLayer, nullptr);
    const LayerAdjuster cAdjuster(c.m_pLevel);
    ASSERT_FALSE(cAdjuster.IsEmpty());
    const Matrix cTurn = TurnAboutZ(1.5707964f);
    const Vector cPosition = c.m_pLevel->VertexPosition(0);
    cAdjuster.TransformVertex(0, cTurn);
    ExpectNear(c.Offset(0), cTurn.TransformDirection(Vector(1, 0, 0.5f)), 1e-6f);
    // The vertex moves with its offset.
    ExpectNear(c.m_pLevel->VertexPosition(0), cPosition + c.Offset(0) - Vector(1, 0, 0.5f), 1e-6f);
    cAdjuster.TransformVertex(1, cTurn);
    EXPECT_EQ(c.m_pLayer->LayerVertexIndex(1, false), LayerAdjuster::UIntPair::NONE) << "no offset is made";
    cAdjuster.TransformVertex(2, Identity());
    EXPECT_EQ(c.Offset(2), Vector(1, 0, 0.5f));
    // A matrix that is not finite leaves the offset.
    Matrix cBroken = Identity();
    cBroken(0, 0) = std::numeric_limits<float>::quiet_NaN();
    cAdjuster.TransformVertex(2, cBroken);
    EXPECT_EQ(c.Offset(2), Vector(1, 0, 0.5f));

    // A level of no geometry has no layers.
    auto pAlone = MakeLevel(Grid(1, 1));
    const LayerAdjuster cNone(pAlone.get());
    EXPECT_TRUE(cNone.IsEmpty());
    cNone.TransformVertex(0, cTurn);
}

TEST(LayerAdjuster, NeighboursAreThePreviousAndNextCornerOfTheFirstFace)
{
    struct Row
    {
        PlainMesh m_cMesh;
        std::vector<std::pair<uint32_t, uint32_t>> m_aPairs;
    };
    constexpr uint32_t N = LayerAdjuster::UIntPair::NONE;
    PlainMesh cLoose = Grid(1, 1);
    cLoose.m_aPositions.emplace_back(5.0f, 5.0f, 0.0f); // used by no face
    const Row aRows[] = {
        // Quads (0 1 4 3) then (1 2 5 4): corner c takes corners c − 1 and c + 1.
        {Grid(2, 1), {{3, 1}, {0, 4}, {1, 5}, {4, 0}, {1, 3}, {2, 4}}},
        // Triangles (0 1 3), (0 3 2): corner 0 → (2, 1), 1 → (0, 2), 2 → (1, 0).
        {TriangleGrid(1, 1), {{3, 1}, {0, 3}, {3, 0}, {1, 0}}},
        {cLoose, {{2, 1}, {0, 3}, {3, 0}, {1, 2}, {N, N}}},
    };
    for (const Row &r : aRows)
    {
        SCOPED_TRACE(r.m_aPairs.size());
        LayeredLevel c(r.m_cMesh, [](unsigned) { return Vector(); });
        LayerAdjuster cAdjuster(c.m_pLevel);
        cAdjuster.BuildVertexAdjacency();
        ASSERT_EQ(cAdjuster.Adjacency().ItemCount(), r.m_aPairs.size());
        for (size_t v = 0; v < r.m_aPairs.size(); ++v)
        {
            EXPECT_EQ(cAdjuster.Adjacency()[uint32_t(v)].first, r.m_aPairs[v].first) << "vertex " << v;
            EXPECT_EQ(cAdjuster.Adjacency()[uint32_t(v)].second, r.m_aPairs[v].second) << "vertex " << v;
        }
    }
}

TEST(LayerAdjuster, NormalsAverageSplitPolygonsAndFollowTheScale)
{
    {
        // A bent pentagon, stored as three triangles: every corner gets the mean of the three.
        PlainMesh cPentagon;
        for (unsigned i = 0; i < 5; ++i)
        {
            const float a = 6.2831853f * float(i) / 5.0f;
            cPentagon.m_aPositions.emplace_back(std::cos(a), std::sin(a), i == 2 ? 0.8f : 0.0f);
        }
        cPentagon.m_aFaces.push_back({0, 1, 2, 3, 4});
        cPentagon.m_aPositions.emplace_back(9.0f, 9.0f, 9.0f); // used by no face
        LayeredLevel c(cPentagon, [](unsigned) { return Vector(); });
        ASSERT_EQ(c.m_pLevel->FaceCount(), 3u);
        ASSERT_TRUE(c.m_pLevel->IsFakeTriangle(1) && c.m_pLevel->IsFakeTriangle(2));
        Vector cMean = c.m_pLevel->FaceNormal(0) + c.m_pLevel->FaceNormal(1) + c.m_pLevel->FaceNormal(2);
        cMean.Normalize();
        LayerAdjuster cAdjuster(c.m_pLevel);
        cAdjuster.BuildFloatNormals();
        for (unsigned v = 0; v < 5; ++v)
            ExpectNear(cAdjuster.Normals()[v], cMean, 1e-6f);
        EXPECT_EQ(cAdjuster.Normals()[5], Vector(0, 1, 0)) << "no face: the zero sum";
    }

    // A tilted quad under a placement scaled (2, 1, 1): x weighs a quarter before normalising.
    // (One scene at a time: each level's scene is the current one while it lives.)
    PlainMesh cQuad = Grid(1, 1);
    for (Vector &p : cQuad.m_aPositions)
        p.z = 0.5f * p.x;
    Vector n;
    {
        LayeredLevel cPlain(cQuad, [](unsigned) { return Vector(); });
        LayerAdjuster cA(cPlain.m_pLevel);
        cA.BuildFloatNormals();
        n = cA.Normals()[0];
    }
    ASSERT_GT(std::fabs(n.x), 0.1f);
    LayeredLevel cScaled(cQuad, [](unsigned) { return Vector(); }, Vector(2, 1, 1));
    LayerAdjuster cB(cScaled.m_pLevel);
    cB.BuildFloatNormals();
    Vector cExpected(0.25f * n.x, n.y, n.z);
    cExpected.Normalize();
    ExpectNear(cB.Normals()[0], cExpected, 1e-6f);
}

// Offsets in the vertex frames and back: unchanged when nothing moved, turned with the surface
// when it turned; the frame coordinates are those Eigen's solve of the same frame gives.
TEST(LayerAdjuster, RelativeThenAbsoluteReturnsOrTurnsTheOffsets)
{
    const auto fOffset = [](unsigned v) { return Vector(0.1f * float(v % 3), 0.2f, -0.05f * float(v % 5) + 0.01f); };
    for (const bool bTurn : {false, true})
    {
        SCOPED_TRACE(bTurn ? "turned in between" : "unmoved");
        LayeredLevel c(Cylinder(8, 3), fOffset);
        ASSERT_NE(c.m_pLayer, nullptr);
        LayerAdjuster cAdjuster(c.m_pLevel);
        cAdjuster.ConvertToRelative();
        EXPECT_EQ(cAdjuster.Normals().ItemCount(), 0u) << "the normals are released";

        // Vertex 9's coordinates solve o = x·n + y·t + z·b of its frame.
        LayerAdjuster cProbe(c.m_pLevel);
        cProbe.BuildFloatNormals();
        const LayerAdjuster::UIntPair p = cAdjuster.Adjacency()[9];
        const Vector P = c.m_pLevel->VertexPosition(9);
        Vector t = c.m_pLevel->VertexPosition(p.first) - P, b = c.m_pLevel->VertexPosition(p.second) - P;
        const Vector nrm = cProbe.Normals()[9];
        t.MakeOrthogonal(nrm);
        t.Normalize();
        b.Normalize();
        Eigen::Matrix3f cFrame;
        cFrame.col(0) = ToEigen(nrm);
        cFrame.col(1) = ToEigen(t);
        cFrame.col(2) = ToEigen(b);
        const Eigen::Vector3f cSolved = cFrame.fullPivLu().solve(ToEigen(fOffset(9)));
        ExpectNear(c.Offset(9), cSolved, 1e-5f);

        // Turning the whole mesh a quarter about y.
        const auto Turn = [&](const Vector &v) { return bTurn ? Vector(v.z, v.y, -v.x) : v; };
        for (unsigned v = 0; v < c.m_pLevel->VertexCount(); ++v)
            c.m_pLevel->SetVertexPosition(v, Turn(c.m_pLevel->VertexPosition(v)));
        c.m_pLevel->RecalculateNormals(false);
        cAdjuster.ConvertToAbsolute();
        EXPECT_EQ(cAdjuster.Adjacency().ItemCount(), 0u);
        for (unsigned v = 0; v < c.m_pLevel->VertexCount(); ++v)
        {
            SCOPED_TRACE(v);
            ExpectNear(c.Offset(v), Turn(fOffset(v)), 1e-5f);
        }
    }
}

TEST(LayerAdjuster, ConversionsRefuseLevelsWithoutGeometryOrWithoutTheRelativeStep)
{
    auto pAlone = MakeLevel(Grid(1, 1));
    LayerAdjuster cNone(pAlone.get());
    ExpectError([&] { cNone.ConvertToRelative(); }, QStringLiteral("Invalid mesh data"), "LayerAdjuster::ConvertToRelative");
    ExpectError([&] { cNone.ConvertToAbsolute(); }, QStringLiteral("Invalid mesh data"), "LayerAdjuster::ConvertToAbsolute");

    LayeredLevel c(Grid(2, 2), [](unsigned) { return Vector(0, 0, 0.5f); });
    LayerAdjuster cAdjuster(c.m_pLevel);
    ExpectError([&] { cAdjuster.ConvertToAbsolute(); }, QStringLiteral("Invalid state"), "LayerAdjuster::ConvertToAbsolute");
    for (unsigned v = 0; v < c.m_pLevel->VertexCount(); ++v)
        EXPECT_EQ(c.Offset(v), Vector(0, 0, 0.5f));

    // Stores that cannot grow: the build that failed says so, and no offset changes.
    MemoryLimitAbove cLimit(0);
    ExpectError([&] { cAdjuster.BuildVertexAdjacency(); }, QStringLiteral("Out of memory"), "LayerAdjuster::BuildVertexAdjacency");
    LayerAdjuster cFresh(c.m_pLevel);
    ExpectError([&] { cFresh.ConvertToRelative(); }, QStringLiteral("Out of memory"), "LayerAdjuster::BuildFloatNormals");
    for (unsigned v = 0; v < c.m_pLevel->VertexCount(); ++v)
        EXPECT_EQ(c.Offset(v), Vector(0, 0, 0.5f));
}

// A vertex whose neighbour lies on it has no frame: its offset stays through both steps, while
// the others go there and back.
TEST(LayerAdjuster, AVertexWithoutAFrameKeepsItsOffset)
{
    PlainMesh cMesh = Grid(2, 1);
    LayeredLevel c(cMesh, [](unsigned) { return Vector(0.25f, 0, 0.5f); });
    LayerAdjuster cAdjuster(c.m_pLevel);
    cAdjuster.BuildVertexAdjacency();
    const uint32_t iNeighbour = cAdjuster.Adjacency()[0].first;
    const Vector cKept = c.m_pLevel->VertexPosition(iNeighbour);
    c.m_pLevel->SetVertexPosition(0, cKept);
    cAdjuster.ConvertToRelative();
    EXPECT_EQ(c.Offset(0), Vector(0.25f, 0, 0.5f));
    cAdjuster.ConvertToAbsolute();
    for (unsigned v = 0; v < c.m_pLevel->VertexCount(); ++v)
    {
        SCOPED_TRACE(v);
        ExpectNear(c.Offset(v), Vector(0.25f, 0, 0.5f), 1e-5f);
        EXPECT_TRUE(std::isfinite(c.Offset(v).x));
    }
}
