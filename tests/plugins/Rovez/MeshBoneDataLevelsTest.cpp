// Carrying joint weights between the levels of a flat 2 × 2 grid subdivided without smoothing,
// so that every finer vertex lies where the bilinear map of its source face puts it.
#include "RovezScene.h"

#include "Rovez/SkeletonReference.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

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
