/*
 * Checks how face visibility, mapping and selection pass between a coarse subdivision level and
 * the next finer one, and how they are cleared or restored within one level. The tests build small
 * meshes through a LevelFixture, change per-face state on the base, and then run the operation
 * under test. Where parent and child faces are compared, Subdivide runs first and NextLevel(false)
 * then fetches the finer level. The expected values rest on child order: a face's children lie
 * next to each other, one per corner, in the order of the parents.
 */
#include "LevelFixture.h"

#include "MeshRenderer.h"
#include "Vertex.h"

#include <gtest/gtest.h>

#include <vector>

using kalvex::Vector;
using namespace kalvex::test;

namespace {

// Counts its notifications, so that a renderer told twice can be distinguished from one told once.
class ChangeCountingRenderer : public kalvex::MeshRenderer
{
public:
    void OnMeshChange() override { ++m_iChanges; }
    int m_iChanges = 0;
};

/// A pentagon beside a quad, held as fans: the pentagon is faces 0 to 2, the quad 3 and 4.
PlainMesh PentagonAndQuad()
{
    PlainMesh m;
    m.m_aPositions = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(1.5f, 1, 0), Vector(0.5f, 2, 0), Vector(-0.5f, 1, 0),
                      Vector(2, 0, 0), Vector(2.5f, 1, 0)};
    // The polygons share the edge from vertex 1 to vertex 2. Five corners give three fan triangles
    // and four give two, so the base level has five faces although only two polygons are listed.
    m.m_aFaces = {{0, 1, 2, 3, 4}, {1, 5, 6, 2}};
    return m;
}

} // namespace

TEST(XSubdivisionLevel, MapFacesHandsEachChildItsParentsVisibility)
{
    {
        LevelFixture cFixture;
        XSubdivisionLevel *pBase = cFixture.Base(Grid(2, 2));
        pBase->SetFaceVisible(1, false);
        pBase->Subdivide(false, true, false);
        XSubdivisionLevel *pNext = pBase->NextLevel(false);
        // Quad f owns children 4f to 4f + 3. With quad 1 hidden, children 4 to 7 must be hidden: 5
        // / 4 is 1, while 8 / 4 is 2 and stays visible.
        for (unsigned i = 0; i < 16; ++i)
            EXPECT_EQ(pNext->IsFaceVisible(i), i / 4 != 1) << i;
        EXPECT_EQ(pNext->m_iHiddenFaceCount, 4u);
    }
    {
        LevelFixture cFixture;
        XSubdivisionLevel *pBase = cFixture.Base(TwoTriangles());
        pBase->SetFaceVisible(0, false);
        pBase->Subdivide(false, true, false);
        XSubdivisionLevel *pNext = pBase->NextLevel(false);
        // A triangle has three children, one per corner, so the divisor is 3 and hiding triangle 0
        // hides children 0 to 2.
        for (unsigned i = 0; i < 6; ++i)
            EXPECT_EQ(pNext->IsFaceVisible(i), i / 3 != 0) << i;
        EXPECT_EQ(pNext->m_iHiddenFaceCount, 3u);
    }
    // Hiding one fan triangle leaves two visible, so all five children stay visible; hiding all
    // three hides all five.
    for (unsigned iHidden : {1u, 3u})
    {
        // The pentagon's children are visible while any of its fan triangles is.
        LevelFixture cFixture;
        XSubdivisionLevel *pBase = cFixture.Base(PentagonAndQuad());
        for (unsigned f = 0; f < iHidden; ++f)
            pBase->SetFaceVisible(f, false);
        pBase->Subdivide(false, true, false);
        XSubdivisionLevel *pNext = pBase->NextLevel(false);
        ASSERT_EQ(pNext->FaceCount(), 9u); // 5 + 4 children
        for (unsigned i = 0; i < 5; ++i)
            EXPECT_EQ(pNext->IsFaceVisible(i), iHidden < 3) << i;
        // The loop above looks at the pentagon's children only. This count covers the quad's four
        // as well: if one of them were hidden, it would exceed 0 or 5.
        EXPECT_EQ(pNext->m_iHiddenFaceCount, iHidden < 3 ? 0u : 5u);
    }
}

TEST(XSubdivisionLevel, UnmapFacesHidesUnmapsAndDeselectsEverything)
{
    // Large levels clear their faces on several threads, with and without selected faces.
    struct Case
    {
        unsigned m_iWidth, m_iHeight;
        std::vector<unsigned> m_aSelected;
    };
    // The large grid has 200 × 100 = 20000 faces, and its selected faces include the first and the
    // last, so a range cut short at either end would leave a selection behind.
    for (const Case &c : {Case{2, 1, {1}}, Case{200, 100, {}}, Case{200, 100, {0, 7531, 19999}}})
    {
        LevelFixture cFixture;
        XSubdivisionLevel *pLevel = cFixture.Base(Grid(c.m_iWidth, c.m_iHeight));
        for (unsigned f : c.m_aSelected)
            pLevel->SetFaceSelected(f, true, true, false);
        EXPECT_TRUE(pLevel->UnmapFaces());
        const unsigned iFaces = c.m_iWidth * c.m_iHeight;
        // Leftovers are added into one number so that a failure prints a single line instead of
        // thousands. A face adds at most 1, even if it is still visible, mapped and selected at
        // once.
        unsigned iLeft = 0;
        for (unsigned f = 0; f < iFaces; ++f)
            iLeft += pLevel->IsFaceVisible(f) || pLevel->IsFaceMapped(f) || pLevel->IsFaceSelected(f);
        // Selection is also held on vertices, so clean faces alone would not prove that everything
        // was deselected.
        for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
            iLeft += pLevel->VertexData(v).IsSelected();
        EXPECT_EQ(iLeft, 0u) << iFaces << " faces";
        EXPECT_EQ(pLevel->m_iHiddenFaceCount, iFaces);
    }

    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(Grid(2, 1));
    pBase->SetFaceSelected(1, true, false, false);
    // Building the level may already have started a progress display, so the test compares against
    // this value rather than against zero.
    const int iStarts = cFixture.m_cServices.m_cApplication.m_iProgressStarts;
    EXPECT_TRUE(pBase->UnmapFaces());
    EXPECT_EQ(cFixture.m_cServices.m_cApplication.m_iProgressStarts, iStarts + 1);
    EXPECT_EQ(cFixture.m_cServices.m_cApplication.m_sProgressText, QStringLiteral("unmapping..."));
    // Must stop the test on failure, because last() needs a list that is not empty.
    ASSERT_FALSE(cFixture.m_cServices.m_cApplication.m_aLog.isEmpty());
    EXPECT_EQ(cFixture.m_cServices.m_cApplication.m_aLog.last(), QStringLiteral("Unmapping level 0\n"));

    // Without faces it returns at once: no progress, no line.
    XSubdivisionLevel cEmpty;
    EXPECT_TRUE(cEmpty.UnmapFaces());
    EXPECT_EQ(cFixture.m_cServices.m_cApplication.m_iProgressStarts, iStarts + 1);
}

TEST(XSubdivisionLevel, RemapFacesTakesVisibilityFromTheChildren)
{
    {
        LevelFixture cFixture;
        XSubdivisionLevel *pBase = cFixture.Base(Grid(2, 1));
        pBase->Subdivide(false, true, false); // base now unmapped and hidden
        XSubdivisionLevel *pNext = pBase->NextLevel(false);
        // Child 2 belongs to quad 0 (2 / 4 = 0). One visible child is enough to show its parent,
        // while quad 1, whose children 4 to 7 are all hidden, must stay hidden.
        for (unsigned i = 0; i < 8; ++i)
            pNext->SetFaceVisible(i, i == 2); // one child of quad 0, none of quad 1
        EXPECT_TRUE(pBase->RemapFaces(false, true));
        EXPECT_TRUE(pBase->IsFaceVisible(0));
        EXPECT_FALSE(pBase->IsFaceVisible(1));
        // Mapping does not depend on visibility: quad 1 is mapped again although it stays hidden.
        EXPECT_TRUE(pBase->IsFaceMapped(0) && pBase->IsFaceMapped(1));
        EXPECT_EQ(pBase->m_iHiddenFaceCount, 1u);
        // With whenEmpty, a level that has faces is left alone.
        pBase->m_iHiddenFaceCount = 7;
        // A level of two faces can never count seven hidden ones, so finding the 7 again proves
        // that nothing was recounted.
        EXPECT_TRUE(pBase->RemapFaces(true, true));
        EXPECT_EQ(pBase->m_iHiddenFaceCount, 7u);
    }
    {
        LevelFixture cFixture;
        XSubdivisionLevel *pBase = cFixture.Base(PentagonAndQuad());
        pBase->Subdivide(false, true, false);
        XSubdivisionLevel *pNext = pBase->NextLevel(false);
        for (unsigned i = 0; i < 9; ++i)
            pNext->SetFaceVisible(i, i == 4); // the last of the pentagon's five
        EXPECT_TRUE(pBase->RemapFaces(false, true));
        // Children belong to the whole polygon, not to single fan triangles, so one visible child
        // brings back all three triangles. The quad's children 5 to 8 are hidden, which leaves
        // faces 3 and 4 as the two hidden ones.
        for (unsigned f = 0; f < 3; ++f)
            EXPECT_TRUE(pBase->IsFaceVisible(f)) << f;
        EXPECT_FALSE(pBase->IsFaceVisible(3));
        EXPECT_FALSE(pBase->IsFaceVisible(4));
        EXPECT_EQ(pBase->m_iHiddenFaceCount, 2u);
    }
    {
        // Nothing to remap from: a next level without faces.
        LevelFixture cFixture;
        XSubdivisionLevel *pBase = cFixture.Base(Grid(1, 1));
        pBase->NextLevel(true);
        // Hidden beforehand so that a remap which wrongly showed the face would be noticed; the
        // call still reports success.
        pBase->SetFaceVisible(0, false);
        EXPECT_TRUE(pBase->RemapFaces(false, true));
        EXPECT_FALSE(pBase->IsFaceVisible(0));
    }
}

TEST(XSubdivisionLevel, ShowFacesFromAndResetStrokeIds)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(Grid(3, 1));
    pBase->UnmapFaces();
    // Selected after UnmapFaces, which would have cleared it, so that ShowFacesFrom has a
    // selection to remove.
    pBase->SetFaceSelected(2, true, false, false);
    EXPECT_TRUE(pBase->ShowFacesFrom(1));
    EXPECT_FALSE(pBase->IsFaceVisible(0));
    for (unsigned f = 1; f < 3; ++f)
        EXPECT_TRUE(pBase->IsFaceVisible(f) && pBase->IsFaceMapped(f) && !pBase->IsFaceSelected(f)) << f;
    EXPECT_EQ(pBase->m_iHiddenFaceCount, 0u);
    EXPECT_TRUE(pBase->m_bNormalsValid);

    // The three values differ from what the reset leaves behind (1, 1 and 0), so a field it
    // skipped would show.
    pBase->m_iStrokeCounter = 5;
    pBase->m_iAppliedStrokeMark = 4;
    pBase->SetVertexStrokeID(2, 3);
    pBase->ResetStrokeIds(); // no face ids on this level: faces left alone
    EXPECT_EQ(pBase->m_iStrokeCounter, 1u);
    EXPECT_EQ(pBase->m_iAppliedStrokeMark, 1);
    EXPECT_EQ(pBase->VertexStrokeID(2), 0u);
}

TEST(XSubdivisionLevel, MapVerticesReadsTheChildCornersAndLeavesUnusedVerticesOut)
{
    LevelFixture cFixture;
    PlainMesh cMesh = Grid(2, 1);
    cMesh.m_aPositions.push_back(Vector(5, 5, 5)); // vertex 6: no face
    XSubdivisionLevel *pBase = cFixture.Base(cMesh);
    pBase->Subdivide(false, true, false);
    XSubdivisionLevel *pNext = pBase->NextLevel(false);
    kalvex::Store<unsigned int> aConversion;
    // One entry per base vertex: six from the grid and the loose one.
    aConversion.SetItemCount(7);
    pNext->MapVertices(4, aConversion);
    for (unsigned F = 0; F < 2; ++F)
    {
        // A parent quad covers 16 index slots, four children of four corners. Its corner k is
        // corner k of child 0, 1, 3 and 2 in turn, hence 0, 4 + 1, 12 + 2 and 8 + 3. For quad 1
        // and k = 2 the slot is 16 + 14 = 30, which is corner 2 of child 7.
        static constexpr unsigned s_aSlot[4] = {0, 5, 14, 11};
        for (unsigned k = 0; k < 4; ++k)
        {
            const unsigned iSlot = 16 * F + s_aSlot[k];
            EXPECT_EQ(aConversion[pBase->QuadIndex(F, k)], pNext->QuadIndex(iSlot / 4, iSlot % 4));
        }
    }
    // All bits set marks a vertex that no face uses, so it cannot be mistaken for a vertex index.
    EXPECT_EQ(aConversion[6], 0xFFFFFFFFu);
}

TEST(XSubdivisionLevel, SelectAndHideFacesDeselectsTheRestFirst)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(Grid(5, 2)); // ten faces
    // With every face selected at the start, the eight unlisted ones can only end up deselected if
    // the call clears them.
    for (unsigned f = 0; f < 10; ++f)
        pBase->SetFaceSelected(f, true, false, false);
    kalvex::Store<unsigned int> aFaces;
    aFaces.Add(3);
    aFaces.Add(7);
    pBase->SelectAndHideFaces(aFaces);
    for (unsigned f = 0; f < 10; ++f)
    {
        const bool bListed = f == 3 || f == 7;
        EXPECT_EQ(pBase->IsFaceSelected(f), bListed) << f;
        EXPECT_EQ(pBase->IsFaceVisible(f), !bListed) << f;
    }
    // An empty list stands for the whole level: the eight faces left out before are now selected
    // and hidden too.
    pBase->SelectAndHideFaces(kalvex::Store<unsigned int>());
    for (unsigned f = 0; f < 10; ++f)
        EXPECT_TRUE(pBase->IsFaceSelected(f) && !pBase->IsFaceVisible(f)) << f;
}

TEST(XSubdivisionLevel, UpdateRenderersTellsEachRendererOnce)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(Grid(1, 1));
    ChangeCountingRenderer cFirst, cSecond;
    pBase->m_aRenderers.Add(&cFirst);
    pBase->m_aRenderers.Add(&cSecond);
    pBase->UpdateRenderers();
    EXPECT_EQ(cFirst.m_iChanges, 1);
    EXPECT_EQ(cSecond.m_iChanges, 1);
    EXPECT_EQ(cFixture.m_cServices.m_cApplication.m_sProgressText, QStringLiteral("Updating renderers..."));
    // The progress total is the number of renderers.
    EXPECT_EQ(cFixture.m_cServices.m_cApplication.m_iProgressTotal, 2);
    // The list holds the addresses of locals that are destroyed before the fixture, so they are
    // taken out while they still exist.
    pBase->m_aRenderers.Clear();
}
