// Collecting the faces of a dab, headless on the shared vertex buffers: shared corners on quad
// levels, tile borders and badly formed UVs, wrapping, border strips on open edges by the number
// of expanded corners, the whole tile marked by the undo switch, the paint buffer's tiles, and a
// dab abandoned whole when a buffer cannot grow.
#include "PaintSceneFixture.h"

#include "support/MemoryLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace kalvex;

namespace {

/// The brush with its own collection, reachable by the test.
class CollectingBrush : public Pigmentstroke
{
public:
    using Pigmentstroke::AddBorderStrips;
};

struct CollectFixture : test::PaintSceneFixture
{
    explicit CollectFixture(unsigned n = 8, bool bTriangles = false) : test::PaintSceneFixture(n, bTriangles)
    {
        m_cPool.m_aTiles.push_back(&m_cTile);
        m_cPool.m_pBuffer = &m_cBuffer;
        m_cBuffer.m_aTiles.push_back(&m_cBufferTile);
        m_pCollector = std::make_unique<CollectingBrush>();
        m_pCollector->m_pActiveTexture = &m_cPool;
        m_pCollector->m_pMesh = m_pLevel;
        m_pCollector->m_pCurrentLevel = m_pLevel;
        m_pCollector->m_aVertexEntries.assign(m_pLevel->VertexCount(), Pigmentstroke::s_iNoEntry);
        m_pLevel->ClearFaceTempStates();
    }
    ~CollectFixture() { m_pCollector->m_pMesh = nullptr; }
    /// The index list of the one tile; empty when nothing touched it.
    std::vector<unsigned> Indices() const
    {
        std::vector<unsigned> aIndices;
        if (!m_pCollector->m_aTiles.empty())
            for (uint32_t i = 0; i < m_pCollector->m_aTiles[0]->m_aIndices.ItemCount(); ++i)
                aIndices.push_back(m_pCollector->m_aTiles[0]->m_aIndices[i]);
        return aIndices;
    }
    void SetFaceTCs(unsigned iFace, std::initializer_list<TC> aTCs)
    {
        unsigned k = 0;
        for (const TC &t : aTCs)
            m_pLevel->QuadVertexTC(iFace, k++) = t;
    }

    test::VersionedTile m_cTile;
    test::VersionedTile m_cBufferTile;
    test::RecordingPool m_cBuffer;
    std::unique_ptr<CollectingBrush> m_pCollector;
};

} // namespace

TEST(PigmentstrokeCollect, NeighbouringQuadsShareCornersAndTrianglesDoNot)
{
    {
        CollectFixture f;
        for (unsigned iFace : {27u, 28u, 35u, 36u})
            f.m_pCollector->Operator(f.m_pLevel, iFace);
        f.m_pCollector->Operator(f.m_pLevel, 27u); // visited already
        EXPECT_EQ(f.m_pCollector->m_iCollectedVertices, 9u);
        EXPECT_EQ(f.Indices().size(), 16u);
        EXPECT_EQ(f.m_pCollector->m_aTilePositions.ItemCount(), 9u);
        const Vector &p = f.m_pCollector->m_aTilePositions[0];
        EXPECT_FLOAT_EQ(p.x, 3.0f / 8.0f);
        EXPECT_FLOAT_EQ(p.y, 1.0f - 3.0f / 8.0f);
        EXPECT_FLOAT_EQ(p.z, 0.5f);
        EXPECT_EQ(f.m_cTile.m_aCalls.count(QStringLiteral("begin")), 1) << "one record, one undoable operation";
        EXPECT_TRUE(f.m_cBuffer.m_aDirtyPoints.size() == 9u) << "the buffer's UV area follows every corner";
    }
    {
        CollectFixture f(8, true);
        for (unsigned iQuad : {27u, 28u, 35u, 36u})
            for (unsigned iHalf : {0u, 1u})
                f.m_pCollector->Operator(f.m_pLevel, 2 * iQuad + iHalf);
        EXPECT_EQ(f.m_pCollector->m_iCollectedVertices, 24u);
        EXPECT_EQ(f.Indices().size(), 24u);
    }
}

TEST(PigmentstrokeCollect, FacesAcrossATileBorderOrWithoutFiniteUVsAreSkippedWithTheMessage)
{
    const QString sMessage = QStringLiteral("Kalvex cannot paint all of this model because its texture coordinates are "
                                            "badly formed. UV shells cannot extend over a texture tile border.");
    const float fInfinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        TC m_aTCs[4];
        bool m_bPainted;
        float m_aWrappedU[4];
    };
    const Case aCases[] = {
        {{TC(0.2f, 0.1f), TC(1.0f, 0.1f), TC(1.0f, 0.5f), TC(0.2f, 0.5f)}, true, {0.2f, 1.0f, 1.0f, 0.2f}},
        {{TC(0.2f, 0.1f), TC(1.1f, 0.1f), TC(1.1f, 0.5f), TC(0.2f, 0.5f)}, false, {}},
        {{TC(0.2f, 0.1f), TC(0.9f, 0.1f), TC(1.3f, 0.5f), TC(-0.2f, 0.5f)}, true, {0.2f, 0.9f, 0.3f, 0.8f}},
        {{TC(1.2f, 0.1f), TC(2.0f, 0.1f), TC(2.0f, 0.5f), TC(1.2f, 0.5f)}, true, {0.2f, 1.0f, 1.0f, 0.2f}},
        {{TC(0.2f, 0.1f), TC(0.4f, 0.1f), TC(fInfinity, 0.5f), TC(0.2f, 0.5f)}, false, {}},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.m_aTCs[1].u << " " << c.m_aTCs[2].u);
        CollectFixture f(1);
        f.SetFaceTCs(0, {c.m_aTCs[0], c.m_aTCs[1], c.m_aTCs[2], c.m_aTCs[3]});
        f.m_cServices.m_cInterface.m_aHUDMessages.clear();
        f.m_pCollector->Operator(f.m_pLevel, 0);
        ASSERT_EQ(f.Indices().size(), c.m_bPainted ? 4u : 0u);
        const bool bMessage = !f.m_cServices.m_cInterface.m_aHUDMessages.empty() &&
                              f.m_cServices.m_cInterface.m_aHUDMessages[0].m_aTexts[0] == sMessage;
        EXPECT_EQ(bMessage, !c.m_bPainted);
        if (c.m_bPainted)
        {
            for (unsigned k = 0; k < 4; ++k)
                EXPECT_NEAR(f.m_pCollector->m_aTexCoordinates[k].u, c.m_aWrappedU[k], 1e-6f) << k;
        }
    }
}

TEST(PigmentstrokeCollect, OpenBorderEdgesGetStrips)
{
    // One quad, and its two triangles, every corner on the open border and expanded.
    for (bool bTriangles : {false, true})
    {
        SCOPED_TRACE(bTriangles ? "triangles" : "quads");
        CollectFixture f(1, bTriangles);
        f.m_pLevel->CreateExpandedTCs();
        ASSERT_TRUE(f.m_pLevel->HasExpandedTCs());
        // Each corner's expanded coordinate a little away from the shell's middle.
        for (unsigned t = 0; t < f.m_pLevel->TCCount(); ++t)
        {
            const TC &c = f.m_pLevel->VertexTC(t);
            f.m_pLevel->ExpandedTC(t) = TC(c.u + (c.u - 0.5f) * 0.02f, c.v + (c.v - 0.5f) * 0.02f);
        }
        const unsigned iFaces = f.m_pLevel->FaceCount();
        for (unsigned iFace = 0; iFace < iFaces; ++iFace)
            f.m_pCollector->Operator(f.m_pLevel, iFace);
        // Quad: 4 corners and 4 strips of 4 over 8 slots. Triangles: 3 corners each and two
        // open edges of 2 triangles over 6 slots each; the diagonal is shared and gets none.
        EXPECT_EQ(f.Indices().size(), bTriangles ? 2u * (3u + 2u * 6u) : 4u + 4u * 4u);
        EXPECT_EQ(f.m_pCollector->m_iCollectedVertices, bTriangles ? 2u * (3u + 6u) : 4u + 8u);
        // Expanded slots lie outside the shell, their world positions beyond the quad.
        bool bOutside = false;
        for (uint32_t i = 0; i < f.m_pCollector->m_aWorldPositions.ItemCount(); ++i)
        {
            const Vector &p = f.m_pCollector->m_aWorldPositions[i];
            bOutside = bOutside || p.x < 0.0f || p.x > 1.0f || p.y < 0.0f || p.y > 1.0f;
        }
        EXPECT_TRUE(bOutside);
    }
}

// One open quad with some of its corners expanded: which edges get strips, by the number of
// expanded corners.
TEST(PigmentstrokeCollect, StripsFollowTheNumberOfExpandedCorners)
{
    struct Case
    {
        std::vector<unsigned> m_aExpanded;
        unsigned m_iIndices;
        unsigned m_iEntries;
        const char *m_pWhat;
    };
    const Case aCases[] = {
        // Two fans of (plain, expanded, other end, other end) over the corner's two slots.
        {{2}, 4 + 2 * 4, 4 + 2, "one: a fan on each edge at the corner"},
        {{0, 1}, 4 + 4, 4 + 4, "two neighbours: the edge between them"},
        {{0, 2}, 4, 4, "two across: no edge has both ends expanded"},
        {{3, 0, 1}, 4 + 2 * 4, 4 + 6, "three: the two edges at the middle one, corner 0"},
        {{0, 1, 2, 3}, 4 + 4 * 4, 4 + 8, "four: every edge"},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        CollectFixture f(1);
        f.m_pLevel->CreateExpandedTCs();
        for (unsigned k = 0; k < 4; ++k)
        {
            const unsigned t = f.m_pLevel->QuadTCI(0, k);
            const TC &cTC = f.m_pLevel->VertexTC(t);
            const bool bExpanded = std::find(c.m_aExpanded.begin(), c.m_aExpanded.end(), k) != c.m_aExpanded.end();
            f.m_pLevel->ExpandedTC(t) = bExpanded ? TC(cTC.u + (cTC.u - 0.5f) * 0.02f, cTC.v + (cTC.v - 0.5f) * 0.02f) : cTC;
        }
        f.m_pCollector->Operator(f.m_pLevel, 0);
        EXPECT_EQ(f.Indices().size(), c.m_iIndices);
        EXPECT_EQ(f.m_pCollector->m_iCollectedVertices, c.m_iEntries);
    }
}

TEST(PigmentstrokeCollect, WithThePaintBufferTheDabGoesIntoTheBuffersTile)
{
    CollectFixture f;
    f.m_pCollector->m_bPaintBuffer = true;
    f.m_pCollector->Operator(f.m_pLevel, 27u);
    ASSERT_EQ(f.m_pCollector->m_aTiles.size(), 1u);
    EXPECT_EQ(f.m_pCollector->m_aTiles[0]->m_pPaint, &f.m_cBufferTile);
    EXPECT_EQ(f.m_pCollector->m_aTiles[0]->m_pLayerTile, &f.m_cTile) << "undo steps the layer's tile";
    EXPECT_EQ(f.m_cBuffer.m_aDirtyPoints.size(), 4u);
}

// With KALVEX_PAINT_UNDO_HACK the first touch of a tile marks all of it dirty, corner to
// corner (the test tile is 16 × 16), before the face's own corners.
TEST(PigmentstrokeCollect, TheUndoHackMarksTheWholeTileAtTheFirstTouch)
{
    Pigmentstroke::ForgetSwitches();
    qputenv("KALVEX_PAINT_UNDO_HACK", "1");
    {
        CollectFixture f;
        f.m_pCollector->Operator(f.m_pLevel, 27u);
        f.m_pCollector->Operator(f.m_pLevel, 28u);
        const QStringList &aCalls = f.m_cTile.m_aCalls;
        ASSERT_GE(aCalls.size(), 3);
        EXPECT_EQ(aCalls.mid(0, 3), (QStringList{QStringLiteral("begin"), QStringLiteral("dirty 0 0"), QStringLiteral("dirty 16 16")}));
        EXPECT_EQ(aCalls.count(QStringLiteral("dirty 16 16")), 1) << "once per tile and stroke";
    }
    qunsetenv("KALVEX_PAINT_UNDO_HACK");
    Pigmentstroke::ForgetSwitches();
}

TEST(PigmentstrokeCollect, ABufferThatCannotGrowAbandonsTheWholeDab)
{
    CollectFixture f;
    f.m_pCollector->Operator(f.m_pLevel, 27u);
    ASSERT_EQ(f.Indices().size(), 4u);
    {
        // The buffers are full at their first growth: nothing more may be accepted.
        const uint32_t iCapacity = f.m_pCollector->m_aWorldPositions.Capacity();
        for (unsigned iFace = 28; f.m_pCollector->m_iCollectedVertices < iCapacity && iFace < 64; ++iFace)
            f.m_pCollector->Operator(f.m_pLevel, iFace);
        const test::MemoryLimitAbove cLimit(0);
        bool bRaised = false;
        try
        {
            for (unsigned iFace = 0; iFace < 64; ++iFace)
                f.m_pCollector->Operator(f.m_pLevel, iFace);
        }
        catch (Error *pError)
        {
            bRaised = pError == &Error::s_cBadAlloc;
        }
        EXPECT_TRUE(bRaised);
    }
    EXPECT_EQ(f.m_pCollector->m_iCollectedVertices, 0u);
    for (Store<Vector> *pBuffer : {&f.m_pCollector->m_aWorldPositions, &f.m_pCollector->m_aTilePositions})
        EXPECT_EQ(pBuffer->ItemCount(), 0u);
    EXPECT_TRUE(f.Indices().empty()) << "no index may name an entry the buffers lost";
}
