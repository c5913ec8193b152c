/*
 * Tests pairs of subdivision levels, a base mesh and the level one Subdivide makes from it, for
 * how vertex positions pass between them. A test edits one level, sometimes with stroke numbers on
 * the vertices, then triggers a conversion, ApplyChanges or LevelDownFaces and compares both
 * levels with saved or separately computed positions. ApplyChanges(false) carries a coarse edit up
 * and ApplyChanges(true) carries strokes down. Edits and stroke marks must be in place before the
 * call, since they decide what it carries.
 */
#include "LevelComparison.h"
#include "LevelFixture.h"

#include <gtest/gtest.h>

using kalvex::Vector;
using namespace kalvex::test;

TEST(XSubdivisionLevel, RelativeThenAbsoluteRestoresEveryPositionExactly)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(RandomMesh(41, true, false));
    pBase->Subdivide(false, true, false);
    XSubdivisionLevel *pNext = pBase->NextLevel(false);
    pNext->VertexPosition(30) += Vector(0.25f, -0.5f, 0.125f);
    // The conversions rewrite positions in place, so the absolute values have to be copied out
    // first. In float arithmetic (a - b) + b can differ from a in the last bit, which is why the
    // copy covers the whole level and not just the edited vertex.
    std::vector<Vector> aBefore;
    for (unsigned v = 0; v < pNext->VertexCount(); ++v)
        aBefore.push_back(pNext->VertexPosition(v));
    pNext->ConvertToRelative();
    EXPECT_FALSE(pNext->m_bAbsolute);
    EXPECT_EQ(pNext->VertexPosition(30), aBefore[30] - pNext->m_aCCPositions[30]);
    pNext->ConvertToAbsolute();
    for (unsigned v = 0; v < pNext->VertexCount(); ++v)
        ASSERT_EQ(pNext->VertexPosition(v), aBefore[v]) << v;
    // Level 0 has no CC positions and stays as it is.
    const Vector cBase = pBase->VertexPosition(3);
    pBase->ConvertToRelative();
    EXPECT_EQ(pBase->VertexPosition(3), cBase);
}

TEST(XSubdivisionLevel, CarryingUpKeepsTheDetailOfTheLevelAbove)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(Cube());
    pBase->Subdivide(false, true, false);
    XSubdivisionLevel *pNext = pBase->NextLevel(false);
    const Vector cOffset(0.1f, 0.2f, -0.3f);
    // The cube's corners keep indices 0 to 7 on the finer level, so 12 exists only there and its
    // detail has no counterpart below.
    const unsigned v = 12; // an edge point
    pNext->VertexPosition(v) += cOffset;

    // The coarse edit comes after the fine one, so that ApplyChanges(false) meets detail it could
    // lose.
    pBase->VertexPosition(0) += Vector(-1, 0, 0);
    pBase->ApplyChanges(false);
    // The offset rides on the new CC position, which follows the moved corner.
    const PlainMesh cMoved = [&] {
        PlainMesh m = Cube();
        m.m_aPositions[0] += Vector(-1, 0, 0);
        return m;
    }();
    // The expectation comes from refining the moved cube as a plain mesh. Vertex 12 must be that
    // result plus the offset, while vertex 0 had no detail and must match the result alone.
    const PlainLevel cExpected = RefinePlain(cMoved);
    ExpectNear(pNext->VertexPosition(v), cExpected.m_aPositions[v] + cOffset, 1e-6f, "detail vertex");
    ExpectNear(pNext->VertexPosition(0), cExpected.m_aPositions[0], 1e-6f, "moved corner");
    EXPECT_TRUE(pNext->m_bAbsolute);
}

TEST(XSubdivisionLevel, CarryingDownCopiesExactlyTheStrokedVerticesThatMoved)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(Grid(3, 3)); // 16 vertices below
    pBase->Subdivide(false, true, false);
    XSubdivisionLevel *pNext = pBase->NextLevel(false);
    // Mark and counter bound the strokes still to be carried down: 3 is included and 6 is not, so
    // strokes 3, 4 and 5 qualify.
    pNext->m_iAppliedStrokeMark = 3;
    pNext->m_iStrokeCounter = 6;
    pBase->m_iAppliedStrokeMark = 2;
    pBase->m_iStrokeCounter = 2;
    struct Move
    {
        unsigned m_iVertex;
        float m_fDistance;
        uint32_t m_iStroke;
        bool m_bCopied;
    };
    // A row that must not be copied breaks just one condition, so a failure points at the rule
    // concerned.
    const Move aMoves[] = {
        {5, 0.5f, 3, true},       // at the mark
        {6, 0.5f, 5, true},       // just below the counter
        {9, 0.000001f, 4, false}, // shorter than 0.00001
        {10, 0.5f, 2, false},     // stroke below the mark
        {1, 0.5f, 6, false},      // stroke at the counter
        {20, 0.5f, 4, false},     // a new vertex: not on the level below
    };
    std::vector<Vector> aBelow;
    for (unsigned v = 0; v < pBase->VertexCount(); ++v)
        aBelow.push_back(pBase->VertexPosition(v));
    for (const Move &m : aMoves)
    {
        pNext->VertexPosition(m.m_iVertex) += Vector(0, 0, m.m_fDistance);
        pNext->SetVertexStrokeID(m.m_iVertex, m.m_iStroke);
    }
    pNext->ApplyChanges(true);
    for (const Move &m : aMoves)
    {
        // Vertex 20 would index past the 16 vertices below. Its row is covered only by the count
        // of 2 checked after the loop.
        if (m.m_iVertex >= pBase->VertexCount())
            continue;
        if (m.m_bCopied)
        {
            EXPECT_EQ(pBase->VertexPosition(m.m_iVertex), pNext->VertexPosition(m.m_iVertex)) << m.m_iVertex;
            EXPECT_EQ(pBase->VertexStrokeID(m.m_iVertex), 2u) << m.m_iVertex; // the lower level's mark
        }
        else
            EXPECT_EQ(pBase->VertexPosition(m.m_iVertex), aBelow[m.m_iVertex]) << m.m_iVertex;
    }
    EXPECT_EQ(pBase->m_iAppliedDownCount, 2);
    // With the mark at 6, strokes 3 to 5 lie below it and no longer qualify for another carry
    // down.
    EXPECT_EQ(pNext->m_iAppliedStrokeMark, 6);
    // The copied vertices were stamped 2. A counter left at 2 would exclude them from the lower
    // level's own range; at 3 the range 2 <= stroke < 3 takes them in.
    EXPECT_EQ(pBase->m_iStrokeCounter, 3u); // it equalled its mark
}

TEST(XSubdivisionLevel, LevelDownFacesHandsTheWorkToTheLevelBelow)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(Cube());
    pBase->Subdivide(false, true, false);
    XSubdivisionLevel *pNext = pBase->NextLevel(false);
    ASSERT_EQ(pBase->m_iHiddenFaceCount, 6u);
    pNext->m_iStrokeCounter = 9;
    // Vertex 4 is a cube corner and so exists on both levels, and stroke 7 is below the counter of
    // 9, which lets the edit go down.
    pNext->SetVertexStrokeID(4, 7);
    pNext->VertexPosition(4) += Vector(0, 0, 0.5f);

    EXPECT_TRUE(pNext->LevelDownFaces());
    for (unsigned f = 0; f < 6; ++f)
    {
        EXPECT_TRUE(pBase->IsFaceVisible(f)) << f;
        EXPECT_TRUE(pBase->IsFaceMapped(f)) << f;
        EXPECT_FALSE(pBase->IsFaceSelected(f)) << f;
    }
    EXPECT_EQ(pBase->m_iHiddenFaceCount, 0u);
    // The stroke went down; this level is unmapped and its stroke marks reset.
    EXPECT_EQ(pBase->VertexPosition(4), pNext->VertexPosition(4));
    EXPECT_EQ(pNext->m_iHiddenFaceCount, pNext->FaceCount());
    EXPECT_FALSE(pNext->IsFaceMapped(0));
    // Stroke numbering restarts, so the vertex numbers must be cleared too: a leftover 7 would
    // count as a fresh stroke once the counter passed 7 again. 0 stays below the mark of 1.
    EXPECT_EQ(pNext->m_iStrokeCounter, 1u);
    EXPECT_EQ(pNext->m_iAppliedStrokeMark, 1);
    EXPECT_EQ(pNext->VertexStrokeID(4), 0u);
    EXPECT_FALSE(pBase->LevelDownFaces()); // nothing below level 0
}
