// Unsubdivision: the coarser level rebuilt beneath a full quad level 0, checked on grids,
// the cube and a round trip through subdivision, and the refusals with everything put back.
#include "SymmetryFixtures.h"

#include <gtest/gtest.h>

#include <QtCore/QFileInfo>

#include <algorithm>
#include <functional>
#include <set>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A quad as its corners starting at the smallest, orientation kept.
std::vector<uint32_t> CanonicalQuad(std::vector<uint32_t> aCorners)
{
    // Moves the smallest corner to the front without reversing the winding: {4, 3, 0, 1} becomes
    // {0, 1, 4, 3}. Quads listed from different starting corners then compare equal, while a
    // flipped quad stays different.
    std::rotate(aCorners.begin(), std::min_element(aCorners.begin(), aCorners.end()), aCorners.end());
    return aCorners;
}

// The set makes comparisons independent of face order. Equal quads collapse into one entry, so a
// comparison of sets alone does not prove the face count. Four corners are read per face, so the
// level must hold quads.
std::set<std::vector<uint32_t>> QuadSet(const XSubdivisionLevel &cLevel)
{
    std::set<std::vector<uint32_t>> aQuads;
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        aQuads.insert(CanonicalQuad({cLevel.QuadIndex(f, 0), cLevel.QuadIndex(f, 1), cLevel.QuadIndex(f, 2), cLevel.QuadIndex(f, 3)}));
    return aQuads;
}

/// Level 0 of a new geometry made from level 1 of the mesh's subdivision.
XSubdivisionLevel *SubdividedBase(SymmetryGeometry &cTarget, const PlainMesh &cMesh)
{
    // The source lives only for this call. The target gets a level 0 built from the plain mesh,
    // with no coarser level beneath it, so Unsubdivide has to work the coarser level out from the
    // faces alone.
    SymmetryGeometry cSource;
    cSource.Build(cMesh, 2);
    return cTarget.Build(PlainFromLevel(*cSource.Level(1)), 1);
}

} // namespace

TEST(XSubdivisionLevelUnsubdivide, FourByFourGridBecomesTwoByTwo)
{
    SymmetryGeometry cGeometry;
    XSubdivisionLevel *pFine = cGeometry.Build(Grid(4, 4), 1);
    // The perimeter of a 4 × 4 grid: 4 · 4 = 16 edges with one face. The coarser 2 × 2 grid must
    // come out with 4 · 2 = 8.
    ASSERT_EQ(pFine->m_iOpenEdgeCount, 16u);
    // Taken before the call, because the new level's file prefix is checked against this name
    // further down.
    const QString sFineBase = pFine->TempFileBase();
    RecordingApplication &cApp = cGeometry.m_cServices.m_cApplication;

    ASSERT_TRUE(pFine->Unsubdivide());

    XSubdivisionLevel *pCoarse = cGeometry.m_pGeometry->GetLowestLevel();
    // The new level takes over as the lowest and active one, and the links between the two levels
    // must agree in both directions.
    ASSERT_NE(pCoarse, pFine);
    EXPECT_EQ(pFine->LevelBelow(), pCoarse);
    EXPECT_EQ(pCoarse->NextLevel(false), pFine);
    EXPECT_EQ(cGeometry.m_pGeometry->GetActiveLevel(), pCoarse);
    EXPECT_EQ(cGeometry.m_pGeometry->LevelCount(), 2u);
    EXPECT_FALSE(cGeometry.m_pGeometry->Locked());
    EXPECT_TRUE(cApp.m_aProgressTitles.contains(QStringLiteral("unsubdividing...")));
    EXPECT_EQ(cApp.m_iProgressStarts, cApp.m_iProgressEnds);

    // The even grid positions, in ascending order of their old numbers y·5 + x.
    ASSERT_EQ(pCoarse->FaceCount(), 4u);
    ASSERT_EQ(pCoarse->VertexCount(), 9u);
    // For v = 5 the expected position is (2 · 2, 2 · 1) = (4, 2), which was vertex 2 · 5 + 4 = 14
    // of the fine grid.
    for (unsigned v = 0; v < 9; ++v)
        EXPECT_EQ(pCoarse->VertexPosition(v), Vector(float(2 * (v % 3)), float(2 * (v / 3)), 0.0f)) << "vertex " << v;
    // Corners in the new numbering, three vertices to a row, each quad starting at its smallest
    // corner as QuadSet delivers it.
    const std::set<std::vector<uint32_t>> aExpected = {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}};
    EXPECT_EQ(QuadSet(*pCoarse), aExpected);
    EXPECT_EQ(pCoarse->m_iOpenEdgeCount, 8u);
    EXPECT_EQ(pCoarse->m_iRecordedFaceCount, 4u);
    EXPECT_EQ(pCoarse->m_iRecordedVertexCount, 9u);
    EXPECT_EQ(pCoarse->m_iRecordedTCCount, 0u);
    EXPECT_EQ(pCoarse->m_iStrokeCounter, 1u);
    EXPECT_EQ(pCoarse->m_iAppliedStrokeMark, 1);
    EXPECT_TRUE(pCoarse->m_bAbsolute);
    EXPECT_EQ(pCoarse->m_aSymmetry.ItemCount(), 0u);
    EXPECT_EQ(pCoarse->m_iHiddenFaceCount, 0u);
    const QFileInfo cFineFiles(sFineBase);
    // Same directory as the fine level's files, with an underscore before the file name: a base of
    // "dir/name" gives "dir/_name".
    EXPECT_EQ(pCoarse->TempFilePrefix(), cFineFiles.path() + QStringLiteral("/_") + cFineFiles.fileName());
    // The neighbours are worked out again from the face list, so the stored adjacency is compared
    // with an independent result, slot 4 · f + k for edge k of face f.
    const std::vector<uint32_t> aAdjacency = BruteForceAdjacency(PlainFromLevel(*pCoarse).m_aFaces, 4);
    for (unsigned f = 0; f < 4; ++f)
    {
        EXPECT_TRUE(pCoarse->IsFaceVisible(f));
        EXPECT_FALSE(pCoarse->IsFaceSelected(f));
        for (unsigned k = 0; k < 4; ++k)
            EXPECT_EQ(pCoarse->QuadAdjacency(f, k), aAdjacency[4 * f + k]);
    }

    // The former level: hidden, selected, every face active again, CC positions sized.
    EXPECT_EQ(pFine->m_iHiddenFaceCount, 16u);
    for (unsigned f = 0; f < 16; ++f)
    {
        EXPECT_FALSE(pFine->IsFaceVisible(f));
        EXPECT_TRUE(pFine->IsFaceSelected(f));
        EXPECT_TRUE(pFine->IsFaceActive(f));
    }
    EXPECT_EQ(pFine->m_aCCPositions.ItemCount(), pFine->VertexCount());
}

TEST(XSubdivisionLevelUnsubdivide, LevelsOfManyFacesAndTheCube)
{
    struct Case
    {
        const char *m_pName;
        // Building is deferred to the loop, so that each case fills a geometry of its own.
        std::function<XSubdivisionLevel *(SymmetryGeometry &)> m_fBuild;
        unsigned m_iFaces, m_iVertices;
    };
    // Four fine faces make one coarse face: 256 / 4 = 64 with 9 · 9 = 81 vertices for the grid,
    // and 24 / 4 = 6 with the 8 original corners for the cube.
    const Case aCases[] = {
        // 256 faces: face numbers reach 255, which is a face like any other.
        {"16 × 16 grid", [](SymmetryGeometry &g) { return g.Build(Grid(16, 16), 1); }, 64, 81},
        {"level 1 of the cube", [](SymmetryGeometry &g) { return SubdividedBase(g, Cube()); }, 6, 8},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        SymmetryGeometry cGeometry;
        XSubdivisionLevel *pFine = c.m_fBuild(cGeometry);
        ASSERT_TRUE(pFine->Unsubdivide());
        const XSubdivisionLevel *pCoarse = pFine->LevelBelow();
        ASSERT_NE(pCoarse, nullptr);
        EXPECT_EQ(pCoarse->FaceCount(), c.m_iFaces);
        EXPECT_EQ(pCoarse->VertexCount(), c.m_iVertices);
    }

    // The cube's corners have three faces each on level 1: they keep their positions.
    SymmetryGeometry cGeometry;
    XSubdivisionLevel *pFine = SubdividedBase(cGeometry, Cube());
    std::vector<Vector> aCorners;
    // Counts the faces around each vertex. On level 1 of a cube the edge and face points have
    // four, so a count of three singles out the original corners.
    std::vector<unsigned> aFaceCounts(pFine->VertexCount(), 0);
    for (unsigned f = 0; f < pFine->FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
            ++aFaceCounts[pFine->QuadIndex(f, k)];
    // Collected in ascending fine vertex number. The comparison after the call goes index by
    // index, so it also requires the coarse vertices to keep that order.
    for (unsigned v = 0; v < pFine->VertexCount(); ++v)
        if (aFaceCounts[v] == 3)
            aCorners.push_back(pFine->VertexPosition(v));
    ASSERT_EQ(aCorners.size(), 8u);
    ASSERT_TRUE(pFine->Unsubdivide());
    for (unsigned v = 0; v < 8; ++v)
        EXPECT_EQ(pFine->LevelBelow()->VertexPosition(v), aCorners[v]) << "vertex " << v;
}

TEST(XSubdivisionLevelUnsubdivide, SubdividedAffineGridComesBack)
{
    PlainMesh cBase = Grid(3, 2);
    // Shears and tilts the grid so that no axis is special: (1, 1, 0) goes to (3.5, -0.2, 0.3).
    // The vertices stay much further apart than the matching tolerance of 1e-4, so a position
    // identifies one vertex.
    for (Vector &p : cBase.m_aPositions)
        p = Vector(2.0f * p.x + 0.5f * p.y + 1.0f, 0.3f * p.x + 1.5f * p.y - 2.0f, 0.1f * p.x + 0.2f * p.y);
    SymmetryGeometry cGeometry;
    XSubdivisionLevel *pFine = SubdividedBase(cGeometry, cBase);
    ASSERT_TRUE(pFine->Unsubdivide());
    const XSubdivisionLevel *pCoarse = pFine->LevelBelow();

    ASSERT_EQ(pCoarse->VertexCount(), cBase.m_aPositions.size());
    // Maps each coarse vertex to the base vertex at the same position, since the rebuilt level
    // need not number its vertices as the base mesh did.
    std::vector<uint32_t> aBaseVertex;
    for (unsigned v = 0; v < pCoarse->VertexCount(); ++v)
    {
        // ~0u stands for no match. It has to be ruled out before the number is used to compare
        // faces.
        unsigned iMatch = ~0u;
        for (unsigned u = 0; u < cBase.m_aPositions.size(); ++u)
            if (Near(pCoarse->VertexPosition(v), cBase.m_aPositions[u], 1e-4f))
                iMatch = u;
        ASSERT_NE(iMatch, ~0u) << "vertex " << v;
        aBaseVertex.push_back(iMatch);
    }
    std::set<std::vector<uint32_t>> aCoarseQuads, aBaseQuads;
    // Renumbering can move the smallest corner to another place in the quad, so the translated
    // quads are brought into canonical form again.
    for (const auto &cQuad : QuadSet(*pCoarse))
        aCoarseQuads.insert(CanonicalQuad({aBaseVertex[cQuad[0]], aBaseVertex[cQuad[1]], aBaseVertex[cQuad[2]], aBaseVertex[cQuad[3]]}));
    for (const auto &aFace : cBase.m_aFaces)
        aBaseQuads.insert(CanonicalQuad(aFace));
    EXPECT_EQ(aCoarseQuads, aBaseQuads);

    // The former level is the subdivision of the new one again: on an affine grid its CC
    // positions are its own positions.
    ASSERT_EQ(pFine->m_aCCPositions.ItemCount(), pFine->VertexCount());
    for (unsigned v = 0; v < pFine->VertexCount(); ++v)
        EXPECT_TRUE(Near(pFine->m_aCCPositions[v], pFine->VertexPosition(v), 1e-4f)) << "vertex " << v;
}

// Goes through the geometry instead of the level. The four faces of the 2 × 2 grid fold into a
// single one.
TEST(XSubdivisionLevelUnsubdivide, GeometryLogsTheRequest)
{
    SymmetryGeometry cGeometry;
    cGeometry.Build(Grid(2, 2), 1);
    EXPECT_TRUE(cGeometry.m_pGeometry->Unsubdivide());
    EXPECT_TRUE(cGeometry.m_cServices.m_cApplication.m_aLog.contains(QStringLiteral("Unsubdivide Body\n")));
    EXPECT_EQ(cGeometry.m_pGeometry->GetLowestLevel()->FaceCount(), 1u);
}

TEST(XSubdivisionLevelUnsubdivide, RefusalsPutEverythingBack)
{
    struct Case
    {
        const char *m_pName;
        PlainMesh m_cMesh;
        unsigned m_iLevels;
        // Runs after the mesh is built, so a case can change the active level or the recorded
        // counts before it returns the level to ask.
        std::function<XSubdivisionLevel *(SymmetryGeometry &)> m_fPrepare; ///< the level asked
        bool m_bLevelMessages;
        const char *m_pLog;
        // Null means that no status message may appear. The log line is expected even then, as the
        // case with level messages off shows.
        const char *m_pStatus;
    };
    const char *pNotFull = " Not full, not lowest or active level";
    const char *pOnlyFull = "Only the full lowest level can be unsubdivided!";
    const char *pCannot = "This mesh cannot be unsundivided!";
    auto fLowest = [](SymmetryGeometry &g) { return g.Level(0); };
    // Several meshes pass the earlier conditions to reach a later refusal. 6 · 3 = 18 faces leave
    // a remainder of 2 when divided by 4, whereas 3 · 4 = 12 divide evenly, but three columns
    // cannot be paired into 2 × 2 blocks.
    const Case aCases[] = {
        {"18 faces", Grid(6, 3), 1, fLowest, true, " Facecount is not a multiple of 4.", pCannot},
        {"18 faces, level messages off", Grid(6, 3), 1, fLowest, false, " Facecount is not a multiple of 4.", nullptr},
        {"triangles", TwoTriangles(), 1, fLowest, true, " Not a quadric mesh", pCannot},
        {"a level above level 0", Grid(2, 2), 2,
         [](SymmetryGeometry &g) {
             // Level 1 is made active, so the refusal comes from its not being the lowest level.
             g.m_pGeometry->SetActiveLevel(g.Level(1));
             return g.Level(1);
         },
         true, pNotFull, pOnlyFull},
        {"a partial level", Grid(4, 4), 1,
         [](SymmetryGeometry &g) {
             // Raises the recorded face count by 4 while the faces stay as built, which makes the
             // level count as partial.
             g.Level(0)->m_iRecordedFaceCount += 4;
             return g.Level(0);
         },
         true, pNotFull, pOnlyFull},
        {"a level that is not active", Grid(4, 4), 2,
         [](SymmetryGeometry &g) {
             // The opposite of the case with level 1: the level asked is the lowest, but another
             // one is active.
             g.m_pGeometry->SetActiveLevel(g.Level(1));
             return g.Level(0);
         },
         true, pNotFull, pOnlyFull},
        {"a vertex with 8 faces", QuadFan(8), 1, fLowest, true, " Mesh contains extraordinary vertices",
         "This mesh contains extraordinary vertices!"},
        {"a closed level whose vertices all have 4 faces", TorusGrid(4, 4), 1, fLowest, true, " Not a subdivided mesh", pCannot},
        {"a level that is no subdivision", Grid(3, 4), 1, fLowest, true, " Not a subdivided mesh", pCannot},
        {"a level without faces", PlainMesh(), 1, fLowest, true, pNotFull, pOnlyFull},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        SymmetryGeometry cGeometry;
        cGeometry.Build(c.m_cMesh, c.m_iLevels);
        XSubdivisionLevel *pLevel = c.m_fPrepare(cGeometry);
        // Set through a static function, not on the geometry, so each case states its own value
        // before the call.
        detail::SubdivisionSettings::SetLevelMessages(c.m_bLevelMessages);
        // One face without its active bit, which must stay so.
        const bool bHasFaces = pLevel->FaceCount() != 0;
        // The empty mesh has no face 0 to switch off.
        if (bHasFaces)
            pLevel->SetFaceActive(0, false);
        // Read after the preparation, because some cases change the active level themselves.
        const XSubdivisionLevel *pActive = cGeometry.m_pGeometry->GetActiveLevel();
        // The triangle mesh gets an empty set, as QuadSet reads four corners per face.
        const std::set<std::vector<uint32_t>> aQuads = pLevel->Type() == Topology::typeQuad ? QuadSet(*pLevel) : std::set<std::vector<uint32_t>>();
        RecordingApplication &cApp = cGeometry.m_cServices.m_cApplication;

        EXPECT_FALSE(pLevel->Unsubdivide());

        EXPECT_TRUE(cApp.m_aLog.contains(QString::fromUtf8(c.m_pLog))) << cApp.m_aLog.join('|').toStdString();
        if (c.m_pStatus)
        {
            ASSERT_EQ(cApp.m_aStatus.size(), 1u);
            EXPECT_EQ(cApp.m_aStatus[0].m_sText, QString::fromUtf8(c.m_pStatus));
            EXPECT_EQ(cApp.m_aStatus[0].m_iType, 2);
        }
        else
        {
            EXPECT_TRUE(cApp.m_aStatus.empty());
        }
        // No half-built coarser level may remain, neither in the count nor linked beneath level 0.
        EXPECT_EQ(cGeometry.m_pGeometry->LevelCount(), c.m_iLevels);
        EXPECT_EQ(cGeometry.m_pGeometry->GetLowestLevel(), cGeometry.Level(0));
        EXPECT_EQ(cGeometry.Level(0)->LevelBelow(), nullptr);
        EXPECT_EQ(cGeometry.m_pGeometry->GetActiveLevel(), pActive);
        EXPECT_FALSE(cGeometry.m_pGeometry->Locked());
        EXPECT_EQ(cApp.m_iProgressStarts, cApp.m_iProgressEnds);
        EXPECT_TRUE(!bHasFaces || !pLevel->IsFaceActive(0));
        // Starts at 1 because face 0 was switched off on purpose. A refusal that simply activated
        // every face would fail the check on face 0 above.
        for (unsigned f = 1; f < pLevel->FaceCount(); ++f)
            EXPECT_TRUE(pLevel->IsFaceActive(f)) << "face " << f;
        if (pLevel->Type() == Topology::typeQuad)
        {
            EXPECT_EQ(QuadSet(*pLevel), aQuads);
        }
    }
}

TEST(XSubdivisionLevelUnsubdivide, LevelWithoutGeometryIsRefused)
{
    // Supplies the application that records the log, although the level belongs to no geometry.
    // Declared first, it is destroyed after the level.
    SymmetryGeometry cServices;
    // The same grid unsubdivides when it sits in a geometry, so the missing geometry is what
    // causes the refusal here.
    std::unique_ptr<XSubdivisionLevel> pLevel = MakeLevel(Grid(4, 4));
    EXPECT_FALSE(pLevel->Unsubdivide());
    EXPECT_TRUE(cServices.m_cServices.m_cApplication.m_aLog.contains(QStringLiteral(" Not full, not lowest or active level")));
    EXPECT_EQ(pLevel->LevelBelow(), nullptr);
}
