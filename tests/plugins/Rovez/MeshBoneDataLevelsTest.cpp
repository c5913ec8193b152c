// Carrying joint weights between the levels of a flat 2 × 2 grid subdivided without smoothing,
// so that every finer vertex lies where the bilinear map of its source face puts it.
#include "RovezScene.h"

#include "Rovez/SkeletonReference.h"
#include "subdivision/XSubdivisionLevel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Turns the smoothing after a transfer off for its lifetime.
struct NoSmoothing
{
    NoSmoothing() { MeshBoneData::s_bSmoothTransfers = false; }
    ~NoSmoothing() { MeshBoneData::s_bSmoothTransfers = true; }
    NoSmoothing(const NoSmoothing &) = delete;
    NoSmoothing &operator=(const NoSmoothing &) = delete;
};

struct Levels
{
    Levels()
    {
        m_pGeometry = m_cScene.AddGeometry(Vector(), Vector(), Vector(1, 1, 1), Grid(2, 2));
        m_pBase = dynamic_cast<MeshBoneData *>(m_pGeometry->LowestLevel()->ChildByClass(MeshBoneData::StaticClass(), true));
        if (!m_pBase)
        {
            ADD_FAILURE() << "no weights";
            return;
        }
        // Joint 3 on the middle vertex alone; elsewhere joints 1 and 2 by x, with vertex 0's
        // weights adding up to 1.5.
        for (unsigned v = 0; v < 9; ++v)
        {
            const float x = float(v % 3);
            m_pBase->m_aVertexData[v] = v == 4 ? Record({{3, 1.0f}}) : Record({{1, x / 2.0f}, {2, 1.0f - x / 2.0f}});
        }
        m_pBase->m_aVertexData[0] = Record({{1, 1.0f}, {2, 0.5f}});
        m_pBase->m_aParentWeights = {MeshBoneData::ParentWeights{1, {0, 1, 2, 0, 1, 2, 0, 1, 2}}, MeshBoneData::ParentWeights{2, {}}};
        SubdivisionLevel *pLevel = m_pGeometry->LowestLevel();
        for (int i = 0; i < 2; ++i)
            pLevel = pLevel->Subdivide(false, false, false);
    }
    SubdivisionLevel *Level(unsigned i) const { return m_pGeometry->Level(i); }
    MeshBoneData *Weights(unsigned i) const
    {
        return dynamic_cast<MeshBoneData *>(Level(i)->ChildByClass(MeshBoneData::StaticClass(), true));
    }

    SceneFixture m_cScene;
    XGeometry *m_pGeometry = nullptr;
    MeshBoneData *m_pBase = nullptr;
};

/// The base grid's value at (x, y): bilinear over the face holding the point.
float BaseBilinear(const std::array<float, 9> &aValues, const Vector &p)
{
    const int fx = std::min(int(p.x), 1), fy = std::min(int(p.y), 1);
    const float m = p.x - float(fx), o = p.y - float(fy);
    const auto At = [&](int i, int j) { return aValues[size_t(3 * j + i)]; };
    return (1 - o) * ((1 - m) * At(fx, fy) + m * At(fx + 1, fy)) + o * ((1 - m) * At(fx, fy + 1) + m * At(fx + 1, fy + 1));
}

} // namespace

TEST(MeshBoneDataLevels, QuadSourceInterpolatesScalesAndCarriesParentWeights)
{
    Levels c;
    ASSERT_NE(c.m_pBase, nullptr);
    ASSERT_EQ(c.m_pGeometry->LevelCount(), 3u);
    const QVector<MeshBoneData::VertexData> aSource = c.m_pBase->m_aVertexData;
    MeshBoneData *pTop = nullptr;
    {
        NoSmoothing cHook;
        pTop = c.Weights(2);
    }
    ASSERT_NE(pTop, nullptr);
    // The expectation: each joint's share of the normalised source weights, and the sums,
    // bilinear over the base face of each vertex.
    std::array<std::array<float, 9>, 4> aShares{};
    std::array<float, 9> aSums{};
    for (unsigned v = 0; v < 9; ++v)
    {
        aSums[v] = 0.0f;
        for (int s = 0; s < 4; ++s)
            aSums[v] += aSource[v].m_aWeights[s];
        for (int j = 1; j <= 3; ++j)
            aShares[size_t(j)][v] = aSource[v].Weight(uint8_t(j)) / aSums[v];
    }
    const SubdivisionLevel *pLevel = c.Level(2);
    ASSERT_EQ(pTop->VertexCount(), 81u);
    for (unsigned t = 0; t < pTop->VertexCount(); ++t)
    {
        SCOPED_TRACE(t);
        const Vector &p = pLevel->VertexPosition(t);
        const float fSum = BaseBilinear(aSums, p);
        for (int j = 1; j <= 3; ++j)
            EXPECT_NEAR(pTop->m_aVertexData[t].Weight(uint8_t(j)), BaseBilinear(aShares[size_t(j)], p) * fSum, 1e-5f)
                << "joint " << j;
    }
    // Vertex 0 keeps its index: 1.0 and 0.5 come through as they were; the source is untouched.
    ExpectRecord(pTop->m_aVertexData[0], Record({{1, 1.0f}, {2, 0.5f}}));
    for (unsigned v = 0; v < 9; ++v)
        EXPECT_EQ(std::memcmp(&c.m_pBase->m_aVertexData[v], &aSource[v], sizeof(MeshBoneData::VertexData)), 0) << v;
    // Parent weights: the array carried bilinearly (it is x), the empty one stays empty.
    ASSERT_EQ(pTop->m_aParentWeights.size(), 2);
    ASSERT_EQ(pTop->m_aParentWeights[0].m_aWeights.size(), 81);
    for (unsigned t = 0; t < 81; ++t)
        EXPECT_NEAR(pTop->m_aParentWeights[0].m_aWeights[t], pLevel->VertexPosition(t).x, 1e-5f) << t;
    EXPECT_EQ(pTop->m_aParentWeights[1].m_iBone, 2);
    EXPECT_TRUE(pTop->m_aParentWeights[1].m_aWeights.isEmpty());
}

TEST(MeshBoneDataLevels, SmoothingFollowsAndCoarserLevelsCopy)
{
    Levels c;
    ASSERT_NE(c.m_pBase, nullptr);
    QVector<MeshBoneData::VertexData> aUnsmoothed;
    {
        NoSmoothing cHook;
        aUnsmoothed = c.Weights(1)->m_aVertexData;
    }
    c.Level(1)->DeleteChildByClass(MeshBoneData::StaticClass());
    const QVector<MeshBoneData::VertexData> aSmoothed = c.Weights(1)->m_aVertexData;
    // Ten passes over the interpolated weights, then the sums above 1 scaled back: vertex 0's
    // 1.5 was carried, so compare the shares.
    QVector<MeshBoneData::VertexData> aExpected = aUnsmoothed;
    for (auto &r : aExpected)
        MeshBoneData::Normalize(r.m_aWeights[0], r.m_aWeights[1], r.m_aWeights[2], r.m_aWeights[3]);
    MeshBoneData::SmoothWeights(10, c.Level(1), aExpected);
    ASSERT_EQ(aSmoothed.size(), aExpected.size());
    for (qsizetype t = 1; t < aSmoothed.size(); ++t)
    {
        SCOPED_TRACE(t);
        for (int j = 1; j <= 3; ++j)
        {
            float fSum = 0.0f;
            for (const float w : aSmoothed[t].m_aWeights)
                fSum += w;
            EXPECT_NEAR(aSmoothed[t].Weight(uint8_t(j)) / fSum, aExpected[t].Weight(uint8_t(j)), 1e-5f) << "joint " << j;
        }
    }

    // A coarser level copies the first records of the level changed last.
    ReferenceOf(c.m_pGeometry)->SetLastModifiedLevelIndex(1);
    c.m_pGeometry->LowestLevel()->DeleteChildByClass(MeshBoneData::StaticClass());
    const MeshBoneData *pBase = c.Weights(0);
    ASSERT_NE(pBase, nullptr);
    for (unsigned v = 0; v < 9; ++v)
        ExpectRecord(pBase->m_aVertexData[v], aSmoothed[v]);
}

namespace {

/// A level 0 of one polygon (corners on the unit circle) in a scene, with weights and a
/// parent-weight array; the triangle form is told apart from a polygon level.
struct PolygonLevels
{
    PolygonLevels(unsigned n, bool bTriangleLevel, const std::function<MeshBoneData::VertexData(unsigned)> &fWeights)
    {
        PlainMesh m;
        std::vector<uint32_t> aFace;
        for (unsigned i = 0; i < n; ++i)
        {
            const float a = 6.2831853f * float(i) / float(n);
            m.m_aPositions.emplace_back(std::cos(a), std::sin(a), 0.0f);
            aFace.push_back(i);
        }
        m.m_aFaces.push_back(aFace);
        m_pGeometry = m_cScene.AddGeometry(Vector(), Vector(), Vector(1, 1, 1), m);
        if (bTriangleLevel)
            dynamic_cast<XSubdivisionLevel *>(m_pGeometry->LowestLevel())->m_iGenericFaceCount = 0;
        m_pBase = dynamic_cast<MeshBoneData *>(m_pGeometry->LowestLevel()->ChildByClass(MeshBoneData::StaticClass(), true));
        if (!m_pBase)
            return;
        QVector<float> aParent;
        for (unsigned v = 0; v < n; ++v)
        {
            m_pBase->m_aVertexData[v] = fWeights(v);
            aParent.append(float(v));
        }
        m_pBase->m_aParentWeights = {MeshBoneData::ParentWeights{1, aParent}};
        SubdivisionLevel *pLevel = m_pGeometry->LowestLevel();
        for (int i = 0; i < 2; ++i)
            pLevel = pLevel->Subdivide(false, false, false);
    }
    SceneFixture m_cScene;
    XGeometry *m_pGeometry = nullptr;
    MeshBoneData *m_pBase = nullptr;
};

/// What a level-1 vertex of a polygon level 0 is: a corner, the middle of an edge or the middle
/// of the face; fCorner gives the value at a corner, and the expectation is the mean over the
/// corners the vertex stands for.
float ExpectedAt(const Vector &p, unsigned n, const std::function<float(unsigned)> &fCorner)
{
    const auto Corner = [&](unsigned i) {
        const float a = 6.2831853f * float(i % n) / float(n);
        return Vector(std::cos(a), std::sin(a), 0.0f);
    };
    for (unsigned i = 0; i < n; ++i)
    {
        if ((p - Corner(i)).Length() < 1e-4f)
            return fCorner(i);
        if ((p - (Corner(i) + Corner(i + 1)) * 0.5f).Length() < 1e-4f)
            return 0.5f * (fCorner(i) + fCorner((i + 1) % n));
    }
    float fSum = 0.0f;
    for (unsigned i = 0; i < n; ++i)
        fSum += fCorner(i);
    return fSum / float(n);
}

} // namespace

// Level 0 of one triangle (the triangle rule) or one pentagon (the polygon rule) to level 1:
// corners keep their weights, edge points get the mean of their ends and the face point the
// mean of all corners. A triangle level that says it holds polygons (as one read from a file
// of triangles does) is subdivided as triangles and follows the triangle rule.
TEST(MeshBoneDataLevels, TriangleAndPolygonSources)
{
    for (const auto &[n, bTriangleLevel] : {std::pair{3u, true}, std::pair{3u, false}, std::pair{5u, false}})
    {
        SCOPED_TRACE(testing::Message() << n << (bTriangleLevel ? " triangle level" : " polygon level"));
        PolygonLevels c(n, bTriangleLevel, [](unsigned v) { return Record({{int(v) + 1, 1.0f}}); });
        ASSERT_NE(c.m_pBase, nullptr);
        ASSERT_EQ(c.m_pGeometry->LowestLevel()->IsNSided(), !bTriangleLevel);
        MeshBoneData *pFirst = nullptr;
        {
            NoSmoothing cHook;
            pFirst = dynamic_cast<MeshBoneData *>(c.m_pGeometry->Level(1)->ChildByClass(MeshBoneData::StaticClass(), true));
        }
        ASSERT_NE(pFirst, nullptr);
        EXPECT_EQ(ReferenceOf(c.m_pGeometry)->LastModifiedLevelIndex(), 1);
        const SubdivisionLevel *pLevel = c.m_pGeometry->Level(1);
        for (unsigned t = 0; t < pFirst->VertexCount(); ++t)
        {
            SCOPED_TRACE(t);
            const Vector &p = pLevel->VertexPosition(t);
            const MeshBoneData::VertexData &r = pFirst->m_aVertexData[t];
            int iJoints = 0, iExpectedJoints = 0;
            for (unsigned j = 1; j <= n; ++j)
            {
                const float fExpected = ExpectedAt(p, n, [&](unsigned i) { return i + 1 == j ? 1.0f : 0.0f; });
                const float fActual = r.Weight(uint8_t(j));
                iJoints += fActual > 0.0f;
                iExpectedJoints += fExpected > 0.0f;
                // The pentagon's face point would hold five joints of 0.2: four remain, joint
                // 1 (the heaviest at corner 0) among them.
                if (fActual > 0.0f || fExpected == 0.0f || j == 1)
                {
                    EXPECT_NEAR(fActual, fExpected, 1e-5f) << "joint " << j;
                }
            }
            EXPECT_EQ(iJoints, std::min(iExpectedJoints, 4));
            EXPECT_NEAR(pFirst->m_aParentWeights[0].m_aWeights[t],
                        ExpectedAt(p, n, [](unsigned i) { return float(i); }), 1e-5f);
        }
    }
}

// A 17-gon, which the subdivision takes as its fan's triangles: the weights follow the level
// made, so corners keep theirs and every new vertex gets real weights adding up to 1.
TEST(MeshBoneDataLevels, APolygonSubdividedAsTrianglesFollowsTheTriangleRule)
{
    PolygonLevels c(17, false, [](unsigned v) { return Record({{int(v % 4) + 1, 1.0f}}); });
    ASSERT_NE(c.m_pBase, nullptr);
    NoSmoothing cHook;
    const auto *pFirst = dynamic_cast<MeshBoneData *>(c.m_pGeometry->Level(1)->ChildByClass(MeshBoneData::StaticClass(), true));
    ASSERT_NE(pFirst, nullptr);
    for (unsigned t = 0; t < pFirst->VertexCount(); ++t)
    {
        SCOPED_TRACE(t);
        const MeshBoneData::VertexData &r = pFirst->m_aVertexData[t];
        EXPECT_NEAR(r.m_aWeights[0] + r.m_aWeights[1] + r.m_aWeights[2] + r.m_aWeights[3], 1.0f, 1e-5f);
        if (t < 17)
        {
            EXPECT_EQ(r.Weight(uint8_t(t % 4 + 1)), 1.0f);
        }
    }
}

TEST(MeshBoneDataLevels, TriangleCornersAreCompacted)
{
    struct Row
    {
        const char *m_pName;
        MeshBoneData::VertexData m_cSource, m_cExpected;
    };
    MeshBoneData::VertexData cJointZero;
    const Row aRows[] = {
        {"a lone joint of 0.75 leaves 0.25 to joint 0", Record({{1, 0.75f}}), Record({{1, 0.75f}, {0, 0.25f}})},
        {"weights below 1e-5 leave joint 0 with 1", Record({{1, 2e-6f}}), cJointZero},
    };
    for (const Row &r : aRows)
    {
        SCOPED_TRACE(r.m_pName);
        PolygonLevels c(3, true, [&](unsigned) { return r.m_cSource; });
        ASSERT_NE(c.m_pBase, nullptr);
        NoSmoothing cHook;
        const auto *pFirst = dynamic_cast<MeshBoneData *>(c.m_pGeometry->Level(1)->ChildByClass(MeshBoneData::StaticClass(), true));
        ASSERT_NE(pFirst, nullptr);
        for (unsigned t = 0; t < pFirst->VertexCount(); ++t)
            for (int i = 0; i < 4; ++i)
            {
                // The face point's third is 0.333333: its values are within 1e-5.
                EXPECT_EQ(pFirst->m_aVertexData[t].m_aBones[i], r.m_cExpected.m_aBones[i]) << t << " slot " << i;
                EXPECT_NEAR(pFirst->m_aVertexData[t].m_aWeights[i], r.m_cExpected.m_aWeights[i], 1e-5f) << t << " slot " << i;
            }
    }
}

// From a triangle level 0 straight to level 2: real weights through level 1's quads, and no
// parent value left at the not-computed mark.
TEST(MeshBoneDataLevels, TriangleSourceReachesLevelTwo)
{
    PolygonLevels c(3, true, [](unsigned v) { return Record({{int(v) + 1, 1.0f}}); });
    ASSERT_NE(c.m_pBase, nullptr);
    const auto *pTop = dynamic_cast<MeshBoneData *>(c.m_pGeometry->Level(2)->ChildByClass(MeshBoneData::StaticClass(), true));
    ASSERT_NE(pTop, nullptr);
    EXPECT_EQ(ReferenceOf(c.m_pGeometry)->LastModifiedLevelIndex(), 2);
    for (unsigned t = 0; t < pTop->VertexCount(); ++t)
    {
        SCOPED_TRACE(t);
        EXPECT_EQ(pTop->m_aVertexData[t].Weight(0), 0.0f) << "computed, not reset";
        EXPECT_LT(pTop->m_aParentWeights[0].m_aWeights[t], 4.98f);
    }
}

// Five joints on one source quad: each new vertex takes them by falling weight at the source
// corner with its own corner's number, and keeps the first four above 1e-6. The middle vertex
// is first reached as corner 2 of the first new face; at source corner 2 only joint 5 weighs
// anything, so the others follow in reverse table order and joint 1 is the one left out.
TEST(MeshBoneDataLevels, MoreThanFourJointsOnAQuad)
{
    SceneFixture s;
    XGeometry *pGeometry = s.AddGeometry(Vector(), Vector(), Vector(1, 1, 1), Grid(1, 1));
    auto *pBase = dynamic_cast<MeshBoneData *>(pGeometry->LowestLevel()->ChildByClass(MeshBoneData::StaticClass(), true));
    ASSERT_NE(pBase, nullptr);
    pBase->m_aVertexData = {Record({{1, 0.4f}, {2, 0.3f}, {3, 0.2f}, {4, 0.1f}}), Record({{5, 1.0f}}), Record({{5, 1.0f}}),
                            Record({{5, 1.0f}})};
    ASSERT_NE(pGeometry->LowestLevel()->Subdivide(false, false, false), nullptr);
    NoSmoothing cHook;
    const auto *pFirst = dynamic_cast<MeshBoneData *>(pGeometry->Level(1)->ChildByClass(MeshBoneData::StaticClass(), true));
    ASSERT_NE(pFirst, nullptr);
    ExpectRecord(pFirst->m_aVertexData[0], Record({{1, 0.4f}, {2, 0.3f}, {3, 0.2f}, {4, 0.1f}}));
    const SubdivisionLevel *pLevel = pGeometry->Level(1);
    unsigned iMiddle = 0;
    for (unsigned t = 0; t < pLevel->VertexCount(); ++t)
        if ((pLevel->VertexPosition(t) - Vector(0.5f, 0.5f, 0)).Length() < 1e-5f)
            iMiddle = t;
    ASSERT_NE(iMiddle, 0u);
    ExpectRecord(pFirst->m_aVertexData[iMiddle], Record({{5, 0.75f}, {4, 0.025f}, {3, 0.05f}, {2, 0.075f}}));
}
