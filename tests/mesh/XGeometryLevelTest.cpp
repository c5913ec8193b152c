// Stepping the active level, the subdivide check and the removal of the finest level.

#include "GeometryOperationFixture.h"

#include "MeshUnlocker.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/SubdivisionProblemCheck.h"

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;
using namespace kalvex::test::geometryops;

namespace {

/// Refuses every unlock: the level stays locked elsewhere.
class RefusingUnlocker : public MeshUnlocker
{
public:
    // A level locked with this object as its unlocker stays locked, because the attempt to free it
    // gets false. LevelLockedElsewhereRefusesSilently uses that to play the part of another
    // holder.
    bool Unlock(Mesh *) override { return false; }
};

/// Two quads that share the two consecutive edges 1-2 and 2-3: vertex 2 is interior and
/// used by exactly these faces.
PlainMesh FoldedPair()
{
    PlainMesh cMesh;
    cMesh.m_aPositions = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0), Vector(2, 2, 0)};
    // Face 0 has the edges 0-1, 1-2, 2-3 and 3-0, face 1 has 1-4, 4-3, 3-2 and 2-1. The shared
    // edges run in opposite directions, so the winding is consistent. Vertex 2 sits at corner 2 of
    // face 0 and corner 3 of face 1; tests below rely on these positions.
    cMesh.m_aFaces = {{0, 1, 2, 3}, {1, 4, 3, 2}};
    return cMesh;
}

// Counts occurrences of the text anywhere in the log, not whole lines. Callers end the text with
// "\n" so that a geometry whose name merely starts with "Body" is not counted.
int CountLines(const QString &sLog, const QString &sLine)
{
    return int(sLog.count(sLine));
}

class XGeometryLevels : public ::testing::Test
{
protected:
    /// The 2 × 1 strip subdivided until it has iLevels levels; the finest is active.
    XGeometry *Subdivided(unsigned iLevels)
    {
        // Each successful subdivision adds one level and makes it active, so the next pass refines
        // the level just made. With iLevels at 1 the loop does not run and the strip keeps its
        // single level.
        XGeometry *pGeometry = m_cFixture.Make(QuadStrip(2, 1));
        while (pGeometry->LevelCount() < iLevels)
            EXPECT_TRUE(pGeometry->SubdivideActiveLevel());
        // Building the levels logs and shows status texts of its own. Both records are emptied
        // here so that tests can count exact lines and calls from their own steps.
        m_cFixture.m_cLog.Clear();
        m_cFixture.m_cServices.m_cApplication.m_aStatus.clear();
        return pGeometry;
    }
    const RecordingApplication::StatusCall &LastStatus() const
    {
        // Needs at least one recorded status call, since back() on an empty vector is undefined.
        // Call it after an operation that shows a status, or assert first that the list is not
        // empty.
        return m_cFixture.m_cServices.m_cApplication.m_aStatus.back();
    }

    GeometryOperationFixture m_cFixture;
};

} // namespace

TEST_F(XGeometryLevels, StepWithoutExecutionChangesNothing)
{
    XGeometry *pGeometry = Subdivided(2);
    XSubdivisionLevel *pActive = pGeometry->GetActiveLevel();
    for (int iDirection : {1, 0, -1})
    {
        // With false as the second argument StepLevel answers true and moves nothing, even for
        // direction 0 and for a step up from the finest level. The answer therefore does not tell
        // whether there is a level to step to.
        EXPECT_TRUE(pGeometry->StepLevel(iDirection, false));
        EXPECT_EQ(pGeometry->GetActiveLevel(), pActive);
    }
    EXPECT_TRUE(m_cFixture.m_cLog.Text().isEmpty());
    EXPECT_TRUE(m_cFixture.m_cServices.m_cApplication.m_aStatus.empty());
}

TEST_F(XGeometryLevels, StepPastTheEndsOnlyShowsDone)
{
    // One level is lowest and highest at once, so both directions run past an end.
    XGeometry *pGeometry = m_cFixture.Make(QuadStrip(2, 1));
    XSubdivisionLevel *pLowest = pGeometry->GetLowestLevel();
    m_cFixture.m_cLog.Clear();
    for (int iDirection : {1, -1})
    {
        // Emptied for each direction, so that the size of 1 below means one status per step and
        // not a sum over both.
        m_cFixture.m_cServices.m_cApplication.m_aStatus.clear();
        EXPECT_TRUE(pGeometry->StepLevel(iDirection, true));
        EXPECT_EQ(pGeometry->GetActiveLevel(), pLowest);
        EXPECT_EQ(pGeometry->LevelCount(), 1u);
        ASSERT_EQ(m_cFixture.m_cServices.m_cApplication.m_aStatus.size(), 1u);
        EXPECT_EQ(LastStatus().m_sText, QStringLiteral("done"));
        EXPECT_EQ(LastStatus().m_iType, 0);
    }
    // The bare word covers both "Level up" and "Level down": a step that goes nowhere must not be
    // logged as a move.
    EXPECT_FALSE(m_cFixture.m_cLog.Text().contains(QStringLiteral("Level")));
}

TEST_F(XGeometryLevels, StepsMoveTheActiveLevelAndLog)
{
    // Three levels are numbered 0 to 2 and level 2 is active, so the step down lands on level 1
    // and the step up returns to level 2.
    XGeometry *pGeometry = Subdivided(3);
    XSubdivisionLevel *pLevel1 = pGeometry->GetLevel(1);
    XSubdivisionLevel *pLevel2 = pGeometry->GetLevel(2);
    ASSERT_EQ(pGeometry->GetActiveLevel(), pLevel2);

    EXPECT_TRUE(pGeometry->StepLevel(-1, true));
    EXPECT_EQ(pGeometry->GetActiveLevel(), pLevel1);
    EXPECT_EQ(CountLines(m_cFixture.m_cLog.Text(), QStringLiteral("Level down on Body\n")), 1);
    EXPECT_EQ(LastStatus().m_sText, QStringLiteral("done"));

    // Without this the "Level down" line of the first step would still be in the log and fail the
    // check for its absence after the step up.
    m_cFixture.m_cLog.Clear();
    EXPECT_TRUE(pGeometry->StepLevel(1, true));
    EXPECT_EQ(pGeometry->GetActiveLevel(), pLevel2);
    EXPECT_EQ(CountLines(m_cFixture.m_cLog.Text(), QStringLiteral("Level up on Body\n")), 1);
    EXPECT_FALSE(m_cFixture.m_cLog.Text().contains(QStringLiteral("Level down")));
    // A step must leave neither of the two levels it moves between locked, or later operations on
    // them would be refused.
    EXPECT_FALSE(pLevel1->IsLocked());
    EXPECT_FALSE(pLevel2->IsLocked());
    EXPECT_EQ(pGeometry->LevelCount(), 3u);
}

TEST_F(XGeometryLevels, ChangeActiveLevelStepsOneLevelAtATime)
{
    // Levels 0 to 3 with 3 active: the way to the lowest is 3 to 2, 2 to 1 and 1 to 0, hence three
    // log lines, and three again on the way back up.
    XGeometry *pGeometry = Subdivided(4);
    XGeometry *pOther = m_cFixture.Make(QuadStrip(1, 1), QStringLiteral("Other"));
    XSubdivisionLevel *pLowest = pGeometry->GetLowestLevel();
    XSubdivisionLevel *pHighest = pGeometry->GetLevel(3);

    EXPECT_TRUE(pGeometry->ChangeActiveLevel(pLowest));
    EXPECT_EQ(pGeometry->GetActiveLevel(), pLowest);
    EXPECT_EQ(CountLines(m_cFixture.m_cLog.Text(), QStringLiteral("Level down on Body\n")), 3);

    m_cFixture.m_cLog.Clear();
    EXPECT_TRUE(pGeometry->ChangeActiveLevel(pHighest));
    EXPECT_EQ(pGeometry->GetActiveLevel(), pHighest);
    EXPECT_EQ(CountLines(m_cFixture.m_cLog.Text(), QStringLiteral("Level up on Body\n")), 3);

    m_cFixture.m_cLog.Clear();
    // The level that is already active counts as reached and gives true without a step. Null and a
    // level of another geometry give false, and the active level stays where it is.
    EXPECT_TRUE(pGeometry->ChangeActiveLevel(pHighest));
    EXPECT_FALSE(pGeometry->ChangeActiveLevel(nullptr));
    EXPECT_FALSE(pGeometry->ChangeActiveLevel(pOther->GetLowestLevel()));
    EXPECT_TRUE(m_cFixture.m_cLog.Text().isEmpty());
    EXPECT_EQ(pGeometry->GetActiveLevel(), pHighest);
}

TEST_F(XGeometryLevels, LevelLockedElsewhereRefusesSilently)
{
    XGeometry *pGeometry = Subdivided(2);
    XSubdivisionLevel *pLevel1 = pGeometry->GetActiveLevel();
    // Stepping down first leaves a finer level above the active one. The refused step up below can
    // then not be mistaken for a step past the end, which would answer true.
    ASSERT_TRUE(pGeometry->StepLevel(-1, true));
    XSubdivisionLevel *pLowest = pGeometry->GetActiveLevel();
    m_cFixture.m_cServices.m_cApplication.m_aStatus.clear();
    m_cFixture.m_cLog.Clear();

    RefusingUnlocker cUnlocker;
    ASSERT_TRUE(pLowest->Lock(&cUnlocker));
    EXPECT_FALSE(pGeometry->StepLevel(1, true));
    EXPECT_FALSE(pGeometry->SubdivideActiveLevel());
    EXPECT_EQ(pGeometry->GetActiveLevel(), pLowest);
    // The finer level must still be the same object: a refused subdivision may neither replace nor
    // drop it.
    EXPECT_EQ(pLowest->NextLevel(false), pLevel1);
    EXPECT_TRUE(m_cFixture.m_cLog.Text().isEmpty());
    EXPECT_TRUE(m_cFixture.m_cServices.m_cApplication.m_aStatus.empty());
    EXPECT_TRUE(m_cFixture.m_cServices.m_cApplication.m_aMessageBoxes.empty());
    // cUnlocker is a local and dies at the end of this body, while the fixture is torn down
    // afterwards. Resetting the pointer keeps the level from referring to a destroyed object.
    pLowest->m_pUnlocker = nullptr;
}

TEST_F(XGeometryLevels, LowestLevelThatIsNotFullIsRefused)
{
    // An imported polygon mesh of which only part is present: 2 of its 3 fan triangles.
    struct Case
    {
        bool bSubdivide;
        const char *pText;
    };
    // Both operations run the same fullness check but word the refusal differently, so each case
    // pairs the call with its own text.
    const Case aCases[] = {{false, "ERROR: Cannot change level on this mesh as it is not full"},
                           {true, "ERROR: Cannot subdivide this mesh as it is not full"}};
    for (const Case &c : aCases)
    {
        PlainMesh cMesh;
        cMesh.m_aPositions = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0)};
        cMesh.m_aFaces = {{0, 1, 2}, {0, 2, 3}};
        XGeometry *pGeometry = m_cFixture.Make(cMesh);
        XSubdivisionLevel *pLowest = pGeometry->GetLowestLevel();
        pLowest->m_iGenericFaceCount = 1;
        // Two faces are present against three recorded, and this mismatch makes the level count as
        // not full.
        pLowest->m_iRecordedFaceCount = 3;
        pGeometry->GetLevel(1); // an empty finer level, so that there is a level to step to
        m_cFixture.m_cServices.m_cApplication.m_aStatus.clear();

        EXPECT_FALSE(c.bSubdivide ? pGeometry->SubdivideActiveLevel() : pGeometry->StepLevel(1, true)) << c.pText;
        ASSERT_FALSE(m_cFixture.m_cServices.m_cApplication.m_aStatus.empty());
        EXPECT_EQ(LastStatus().m_sText, QString::fromLatin1(c.pText));
        // Type 2 goes with the error text, whereas the "done" status is shown with type 0.
        EXPECT_EQ(LastStatus().m_iType, 2);
        EXPECT_EQ(pGeometry->GetActiveLevel(), pLowest);
        EXPECT_EQ(pGeometry->LevelCount(), 2u);
        // The empty level made above has to stay empty: the refusal comes before anything is
        // written into the finer level.
        EXPECT_EQ(pGeometry->GetLevel(1)->FaceCount(), 0u);
        EXPECT_FALSE(pLowest->IsLocked());
    }
}

TEST_F(XGeometryLevels, FacesSharingTwoEdgesBlockTheSubdivision)
{
    XGeometry *pGeometry = m_cFixture.Make(FoldedPair());
    // Reset so that the check below shows the flag being set by the call itself. It is set even
    // though the subdivision is refused.
    m_cFixture.m_cServices.m_cInterface.SetSceneChanged(false);
    EXPECT_FALSE(pGeometry->SubdivideActiveLevel());

    EXPECT_TRUE(m_cFixture.m_cServices.m_cInterface.IsSceneChanged());
    const RecordingDialogs &cDialogs = m_cFixture.m_cServices.m_cDialogs;
    EXPECT_EQ(cDialogs.m_iBadGeometryShows, 1);
    EXPECT_EQ(cDialogs.m_sBadGeometryTitle, QStringLiteral("Subdivision error"));
    // The number counts problem vertices, not shared edges: the pair shares two edges but has one
    // interior vertex between them, so the text says 1.
    EXPECT_EQ(cDialogs.m_sBadGeometryText, QStringLiteral("<h4>Two or more faces share more than one edge.</h4> \n"
                                                          "<h4>This model cannot be subdivided until this is corrected.</h4> \n"
                                                          "<h4>Number of occurrences: 1"));
    EXPECT_EQ(pGeometry->LevelCount(), 1u);
    EXPECT_FALSE(pGeometry->GetLowestLevel()->IsLocked());
    // Vertex 2, last used by face 1 at its corner 3.
    ASSERT_EQ(pGeometry->m_aProblemVertices.ItemCount(), 1u);
    // The three lists run in parallel: entry i of each describes the same problem as vertex, face
    // and corner.
    EXPECT_EQ(pGeometry->m_aProblemVertices[0], 2u);
    EXPECT_EQ(pGeometry->m_aProblemFaces[0], 1u);
    EXPECT_EQ(pGeometry->m_aProblemCorners[0], 3u);
    EXPECT_FALSE(m_cFixture.m_cLog.Text().contains(QStringLiteral("Subdivide")));

    // A check of a clean mesh empties all three lists again.
    XGeometry *pStrip = m_cFixture.Make(QuadStrip(2, 1), QStringLiteral("Strip"));
    // Set by hand so that the check can be seen to clear it. The level examined belongs to pStrip,
    // yet the results go into the lists of pGeometry, the object the check is called on.
    pGeometry->m_bProblemHighlight = true;
    EXPECT_FALSE(pGeometry->FindSubdivisionProblems(*pStrip->GetLowestLevel()));
    EXPECT_EQ(pGeometry->m_aProblemVertices.ItemCount(), 0u);
    EXPECT_EQ(pGeometry->m_aProblemFaces.ItemCount(), 0u);
    EXPECT_EQ(pGeometry->m_aProblemCorners.ItemCount(), 0u);
    EXPECT_FALSE(pGeometry->m_bProblemHighlight);
}

TEST_F(XGeometryLevels, SubdivisionMakesTheNewLevelActive)
{
    XGeometry *pGeometry = m_cFixture.Make(QuadStrip(2, 1));
    m_cFixture.m_cServices.m_cInterface.SetSceneChanged(false);
    EXPECT_TRUE(pGeometry->SubdivideActiveLevel());
    EXPECT_TRUE(m_cFixture.m_cServices.m_cInterface.IsSceneChanged());
    EXPECT_EQ(pGeometry->m_aProblemVertices.ItemCount(), 0u);
    ASSERT_EQ(pGeometry->LevelCount(), 2u);
    EXPECT_EQ(pGeometry->GetActiveLevel(), pGeometry->GetLevel(1));
    EXPECT_EQ(pGeometry->GetLevel(1)->FaceCount(), 8u); // 2 quads × 4
    EXPECT_EQ(m_cFixture.m_cLog.Text().count(QStringLiteral("Subdivide Body\n")), 1);
    EXPECT_EQ(LastStatus().m_sText, QStringLiteral("done"));
    EXPECT_FALSE(pGeometry->GetLowestLevel()->IsLocked());
}

TEST_F(XGeometryLevels, LevelAboveTheLowestSkipsTheChecks)
{
    // The lowest level would fail the check; level 1 is subdivided all the same.
    XGeometry *pGeometry = m_cFixture.Make(FoldedPair());
    // Builds level 1 directly on the level. SubdivideActiveLevel would refuse here, because it
    // runs the problem check on the lowest level.
    ASSERT_TRUE(pGeometry->GetLowestLevel()->MapNextLevel(true));
    pGeometry->SetActiveLevel(pGeometry->GetLevel(1));
    EXPECT_TRUE(pGeometry->SubdivideActiveLevel());
    EXPECT_EQ(m_cFixture.m_cServices.m_cDialogs.m_iBadGeometryShows, 0);
    EXPECT_EQ(pGeometry->LevelCount(), 3u);
    EXPECT_EQ(pGeometry->GetActiveLevel(), pGeometry->GetLevel(2));
}

TEST(SubdivisionProblemCheck, FindsInteriorVerticesOfValenceTwo)
{
    GeometryOperationFixture cFixture;
    struct Case
    {
        const char *pName;
        PlainMesh cMesh;
        std::vector<unsigned> aVertices;
    };
    PlainMesh cTriangles;
    // Position 3 is used by neither triangle. The expected result 0, 1, 2 leaves it out, so an
    // unused vertex must not be reported.
    cTriangles.m_aPositions = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0)};
    // Triangles 0-1-2 and 2-1-0 share all three edges: no border, each vertex of valence 2.
    cTriangles.m_aFaces = {{0, 1, 2}, {2, 1, 0}};
    // The folded pair beside a grid of 40 000 quads: counted on the threads.
    PlainMesh cLarge = QuadStrip(200, 200);
    // Offset of the appended pair: its indices 0 to 4 become o to o + 4, and its problem vertex 2
    // is expected as o + 2.
    const uint32_t o = uint32_t(cLarge.m_aPositions.size());
    // The loop binds to a member of the returned temporary, which keeps the whole PlainMesh alive
    // until the loop ends.
    for (const Vector &P : FoldedPair().m_aPositions)
        cLarge.m_aPositions.push_back(P + Vector(0, 0, 1));
    for (const std::vector<uint32_t> &aFace : FoldedPair().m_aFaces)
        cLarge.m_aFaces.push_back({aFace[0] + o, aFace[1] + o, aFace[2] + o, aFace[3] + o});
    const Case aCases[] = {{"strip", QuadStrip(2, 1), {}},
                           {"grid", QuadStrip(3, 3), {}},
                           {"large grid", QuadStrip(200, 200), {}},
                           {"folded quads", FoldedPair(), {2}},
                           {"folded quads beside a large grid", cLarge, {o + 2}},
                           {"double-sided triangle", cTriangles, {0, 1, 2}}};
    for (const Case &c : aCases)
    {
        std::unique_ptr<XSubdivisionLevel> pLevel(NewLevel(c.cMesh));
        Store<unsigned int> aVertices, aFaces, aCorners;
        EXPECT_EQ(detail::FindSubdivisionProblems(*pLevel, aVertices, aFaces, aCorners), !c.aVertices.empty()) << c.pName;
        // Compares order as well as content, so the vertices must come out ascending, also when
        // the counting is spread over threads.
        EXPECT_EQ(std::vector<unsigned>(aVertices.begin(), aVertices.end()), c.aVertices) << c.pName;
        EXPECT_EQ(aFaces.ItemCount(), aVertices.ItemCount());
        EXPECT_EQ(aCorners.ItemCount(), aVertices.ItemCount());
    }
}

// Adds nothing to the base fixture; it groups the removal tests under a suite name of their own.
class XGeometryRemoveLevel : public XGeometryLevels
{
};

TEST_F(XGeometryRemoveLevel, RemovesTheFinestLevelAndItsLayerData)
{
    XGeometry *pGeometry = Subdivided(3);
    Layer3D *pLayer = pGeometry->CreateSculptLayer(nullptr, nullptr);
    ASSERT_TRUE(pLayer);
    // Walks the layer's linked list of per-level data; one entry per level is expected, so the
    // count follows the level count.
    const auto CountData = [](const Layer3D &cLayer) {
        unsigned n = 0;
        for (const LayerLevel *p = cLayer.m_pLevelData; p; p = p->m_pNext)
            ++n;
        return n;
    };
    // A child layer holds data for every level too.
    Layer3D *pChild = pGeometry->CreateSculptLayer(pLayer, nullptr);
    ASSERT_TRUE(pChild);
    pGeometry->ReparentLayer(pChild, pLayer);
    ASSERT_EQ(pLayer->m_pFirstChild, pChild);
    ASSERT_EQ(CountData(*pLayer), 3u);
    ASSERT_EQ(CountData(*pChild), 3u);
    XSubdivisionLevel *pLevel1 = pGeometry->GetLevel(1);
    // The active level cannot be removed, so the finest has to be left first. Removing it then
    // takes the list from 3 levels to 2.
    ASSERT_TRUE(pGeometry->StepLevel(-1, true));
    ASSERT_EQ(pGeometry->GetActiveLevel(), pLevel1);

    EXPECT_TRUE(pGeometry->RemoveHighestLevel());
    EXPECT_EQ(pGeometry->LevelCount(), 2u);
    EXPECT_EQ(pLevel1->NextLevel(false), nullptr);
    EXPECT_EQ(pGeometry->GetHighestLevel(), pLevel1);
    EXPECT_EQ(CountData(*pLayer), 2u);
    EXPECT_TRUE(pLayer->FindLayerLevel(pLevel1));
    EXPECT_EQ(CountData(*pChild), 2u) << "child layers drop their data for the removed level too";

    m_cFixture.m_cServices.m_cInterface.SetMouseButtonHeld(true);
    // Level 1 is now both the finest and the active level, so this second call is refused. The
    // button is marked as held beforehand to show that the refusal with a message box also
    // releases it.
    EXPECT_FALSE(pGeometry->RemoveHighestLevel());
    EXPECT_EQ(pGeometry->LevelCount(), 2u);
    const auto &aBoxes = m_cFixture.m_cServices.m_cApplication.m_aMessageBoxes;
    ASSERT_EQ(aBoxes.size(), 1u);
    EXPECT_EQ(aBoxes[0].m_eType, Kernel::mtCritical);
    EXPECT_EQ(aBoxes[0].m_sText, QStringLiteral("You cannot remove the active level!"));
    EXPECT_FALSE(m_cFixture.m_cServices.m_cInterface.IsMouseButtonHeld());
}

TEST_F(XGeometryRemoveLevel, HiddenFacesOnTheFinestLevelKeepIt)
{
    XGeometry *pGeometry = m_cFixture.Make(QuadStrip(2, 1));
    XSubdivisionLevel *pFinest = m_cFixture.Stack(*pGeometry, QuadStrip(2, 1));
    // The stacked level is finest but not active, so the refusal below comes from the hidden face
    // and not from the rule about the active level.
    ASSERT_EQ(pGeometry->GetActiveLevel(), pGeometry->GetLowestLevel());
    // Mapped but without the visible bit, which is what counts as hidden. One such face is enough
    // to keep the level.
    pFinest->FaceState(1) = Topology::stateActive | Topology::stateMapped;

    m_cFixture.m_cServices.m_cInterface.SetMouseButtonHeld(true);
    EXPECT_FALSE(pGeometry->RemoveHighestLevel());
    EXPECT_EQ(pGeometry->LevelCount(), 2u);
    const auto &aBoxes = m_cFixture.m_cServices.m_cApplication.m_aMessageBoxes;
    ASSERT_EQ(aBoxes.size(), 1u);
    EXPECT_EQ(aBoxes[0].m_sText, QStringLiteral("Error: The highest level cannot be deleted because one or more of its "
                                                "faces are hidden.\nPlease unhide these faces, step down, and try again."));
    EXPECT_FALSE(m_cFixture.m_cServices.m_cInterface.IsMouseButtonHeld());

    // Faces that are merely unmapped (not shown on this level) are no obstacle.
    pFinest->FaceState(1) = Topology::stateActive;
    EXPECT_TRUE(pGeometry->RemoveHighestLevel());
    EXPECT_EQ(pGeometry->LevelCount(), 1u);
}

TEST_F(XGeometryRemoveLevel, GeometryWithoutLevelsAnswersFalse)
{
    XGeometry *pGeometry = m_cFixture.Empty(QStringLiteral("Empty"));
    // Unlike the two refusals above, having nothing to remove is answered with false alone and no
    // message box.
    EXPECT_FALSE(pGeometry->RemoveHighestLevel());
    EXPECT_TRUE(m_cFixture.m_cServices.m_cApplication.m_aMessageBoxes.empty());
}
