// The commands of the 3D view that work on the scene's geometries, each driven through the
// event handler's dispatcher on real scenes, levels and undo buffers: which geometries a
// command means, face selection, freezing, hiding, locking, deleting and the level commands.
#include "InterfaceFixture.h"
#include "MeshFreezer.h"
#include "MeshSelector.h"
#include "Preferences.h"
#include "brush/Operations/DeleteFaceOperation.h"
#include "brush/Operations/HideFaceOperation.h"
#include "brush/Operations/LockObjectOperation.h"
#include "brush/Operations/XDeleteGeometryOperation.h"
#include "interaction/functions/TargetGeometries.h"
#include "objectmodel/LayerPanelServices.h"
#include "objectmodel/OperationBuffer.h"
#include "render/XCamera.h"
#include "scene/SceneTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kalvex::test::command_blocks {

using GUI::FunctionEvent;

// One recorded call of the selector. The faces are copied, so the record stays valid after the
// caller's store is gone; the mesh pointer is not owned and serves to tell levels apart.
struct SelectCall
{
    Mesh *m_pMesh;
    bool m_bSelect;
    std::vector<unsigned> m_aFaces;
    // False on the first call of a command and true on those after it, which ties the calls
    // together as one change.
    bool m_bKeep;
};
// A static inside a function is built on first use, independent of the order in which other
// statics are built. The list outlives each test, so the fixture empties it.
std::vector<SelectCall> &SelectCalls()
{
    static std::vector<SelectCall> s_aCalls;
    return s_aCalls;
}

/// Records each call and applies it, so later commands see the selection.
class CommandTestSelector : public MeshSelector
{
public:
    static ClassDesc s_cMyClass;
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    static Node *CreateInstances(unsigned iCount) { return CreateInstancesOf<CommandTestSelector>(iCount); }
    void Select(Mesh *pMesh, bool bSelect, const Store<unsigned int> &aFaces, bool bKeep) override
    {
        // Recorded before the selection is applied, so the entry holds exactly what the command
        // passed.
        SelectCalls().push_back({pMesh, bSelect, {aFaces.begin(), aFaces.end()}, bKeep});
        pMesh->SetFacesSelected(aFaces, bSelect);
    }
};
// Describes the class as derived from MeshSelector, with CreateInstances as its factory. The
// commands reach this recorder without a test creating it by hand.
ClassDesc CommandTestSelector::s_cMyClass(MeshSelector::StaticClass(), MeshSelector::StaticClass(), "CommandTestSelector",
                                          "CommandTestSelector", &CommandTestSelector::CreateInstances, 1000, 0);

// One recorded call of the freezer, with the amounts copied in vertex order: index i is the amount
// for vertex i.
struct FreezeCall
{
    Mesh *m_pMesh;
    std::vector<float> m_aValues;
    // False for the first level a command freezes and true for the next, so that the second call
    // adds to the first.
    bool m_bExtend;
};
// Shared by all tests in the same way as the list of select calls, and emptied by the same
// constructor.
std::vector<FreezeCall> &FreezeCalls()
{
    static std::vector<FreezeCall> s_aCalls;
    return s_aCalls;
}

// Records without applying: the vertices keep their own freeze amounts, so tests have to read the
// result from the recorded call.
class CommandTestFreezer : public MeshFreezer
{
public:
    static ClassDesc s_cMyClass;
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    static Node *CreateInstances(unsigned iCount) { return CreateInstancesOf<CommandTestFreezer>(iCount); }
    void Freeze(Mesh *pMesh, Store<float> aValues, bool bExtend) override
    {
        FreezeCalls().push_back({pMesh, {aValues.begin(), aValues.end()}, bExtend});
    }
};
ClassDesc CommandTestFreezer::s_cMyClass(MeshFreezer::StaticClass(), MeshFreezer::StaticClass(), "CommandTestFreezer",
                                         "CommandTestFreezer", &CommandTestFreezer::CreateInstances, 1000, 0);

// Marks the faces on the level directly and not through the selector, so preparing a test leaves
// the list of select calls empty.
void SelectFaces(XSubdivisionLevel &cLevel, std::initializer_list<unsigned> aFaces)
{
    for (unsigned f : aFaces)
        cLevel.SetFaceSelected(f, true, true, false);
}

// Goes through the faces by index, so the result is in ascending order and can be compared with a
// literal list.
std::vector<unsigned> SelectedFaces(const XSubdivisionLevel &cLevel)
{
    std::vector<unsigned> aFaces;
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        if (cLevel.IsFaceSelected(f))
            aFaces.push_back(f);
    return aFaces;
}

/// The controller over a current scene with the recording services; commands run through
/// the controller's own dispatcher.
class CommandBlocks : public ControllerEnvironment
{
protected:
    CommandBlocks()
    {
        // The lists are static and may still hold calls of an earlier test; they are emptied
        // before the interface is made, so anything found later belongs to this test.
        SelectCalls().clear();
        FreezeCalls().clear();
        Make();
    }
    // The scene is a member of this class and would be destroyed before the interface held by the
    // base. Resetting the interface here lets it go while the scene still exists.
    ~CommandBlocks() override { m_pInterface.reset(); }

    // Sends one event of one kind. Functions that act on press or on release only need the kind
    // passed explicitly, and a full click takes two calls.
    void Run(const char *pName, FunctionEvent eKind = FunctionEvent::Menu)
    {
        m_pInterface->Events().Dispatch(eKind, QString::fromLatin1(pName));
    }
    XGeometry *Add(const PlainMesh &cMesh, unsigned iLevels = 1) { return m_cScene.AddGeometry(cMesh, iLevels); }
    XScene &Scene() { return *m_cScene.m_pScene; }
    // Reduces the recorded status entries to text and type, oldest first. Type 0 is an ordinary
    // message and type 2 a red one.
    std::vector<std::pair<QString, int>> Status() const
    {
        std::vector<std::pair<QString, int>> aStatus;
        for (const auto &c : m_cScene.m_cServices.m_cApplication.m_aStatus)
            aStatus.emplace_back(c.m_sText, c.m_iType);
        return aStatus;
    }
    // Not a plain query: going through the targets can make the geometry under the cursor the
    // active one, so calling it may change what later commands work on.
    std::vector<XGeometry *> Targets()
    {
        std::vector<XGeometry *> aTargets;
        GUI::ForEachTarget(*m_pInterface, Scene(), [&](XGeometry &g) { aTargets.push_back(&g); });
        return aTargets;
    }
    /// A hit under the cursor on the face of the geometry's lowest level.
    void PutCursorOver(XGeometry &cGeometry, unsigned iFace = 0)
    {
        // The hit point is the same whichever face is passed; only the level and the face index
        // tell hits apart.
        m_pInterface->CursorHits().AddHit(cGeometry.GetLowestLevel(), iFace, Vector(0.5f, 0.5f, 0.0f), Vector(0, 0, 1), 1.0f, 0);
    }

    SceneFixture m_cScene;
};

TEST_F(CommandBlocks, TargetsFollowFaceSelectionThenObjectsThenActiveAndCursor)
{
    XGeometry *pA = Add(Grid(2, 2));
    XGeometry *pB = Add(Grid(2, 2));

    // Faces selected on B outweigh A's object selection.
    m_pInterface->SelectGeometry(pA, true, false);
    SelectFaces(*pB->GetLowestLevel(), {1});
    EXPECT_EQ(Targets(), (std::vector<XGeometry *>{pB}));
    // Takes the face selection away again, so that the next rule, the object selection, gets to
    // decide.
    pB->GetLowestLevel()->SetFaceSelected(1, false, true, false);

    // Without faces, the selected objects.
    EXPECT_EQ(Targets(), (std::vector<XGeometry *>{pA}));

    // Without either: the active one and the one under the cursor, which becomes active.
    m_pInterface->SelectGeometry(nullptr, false, false);
    // A is active when the targets are asked for, yet only B comes back: the geometry under the
    // cursor takes over the active place before the list is made.
    m_pInterface->SetActiveGeometry(pA);
    PutCursorOver(*pB);
    EXPECT_EQ(Targets(), (std::vector<XGeometry *>{pB}));
    EXPECT_EQ(m_pInterface->ActiveGeometry(), pB);
}

TEST_F(CommandBlocks, TheOnlyGeometryIsAlwaysATarget)
{
    XGeometry *pOnly = Add(Grid(1, 1));
    // Nothing is selected, active or under the cursor, so being the only geometry is the one
    // reason left for it to be a target.
    m_pInterface->SetActiveGeometry(nullptr);
    EXPECT_EQ(Targets(), (std::vector<XGeometry *>{pOnly}));
}

TEST_F(CommandBlocks, SubdivideReadsTheObjectSelectionAsItGoes)
{
    XGeometry *pA = Add(Grid(2, 2));
    XGeometry *pB = Add(Grid(2, 2));
    m_pInterface->SelectGeometry(pA, true, false);
    m_pInterface->SelectGeometry(pB, true, false);
    // With no active geometry the object selection alone decides about the targets.
    m_pInterface->SetActiveGeometry(nullptr);

    Run("Subdivide faces", FunctionEvent::Press); // acts on release only
    EXPECT_EQ(pA->LevelCount(), 1u);
    Run("Subdivide faces", FunctionEvent::Release);
    EXPECT_EQ(pA->LevelCount(), 2u);
    // B was selected as well but gains no level: the selection is consulted again for each
    // geometry while the command runs, so what happens to it during A's subdivision decides about
    // B.
    EXPECT_EQ(pB->LevelCount(), 1u);
}

TEST_F(CommandBlocks, SelectPickedFlipsEveryHitAsOneChange)
{
    XGeometry *pGeometry = Add(Grid(3, 1));
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    // Face 1 starts selected and faces 0 and 2 do not, so one command has to switch in both
    // directions.
    SelectFaces(*pLevel, {1});
    // The hits get the distances 1, 2 and 3, which gives them a definite order from near to far.
    for (unsigned f : {0u, 1u, 2u})
        m_pInterface->CursorHits().AddHit(pLevel, f, Vector(0.5f, 0.5f, 0.0f), Vector(0, 0, 1), 1.0f + float(f), 0);

    Run("Select picked");

    ASSERT_EQ(SelectCalls().size(), 3u);
    std::vector<std::pair<bool, bool>> aFlags;
    for (const SelectCall &c : SelectCalls())
        aFlags.emplace_back(c.m_bSelect, c.m_bKeep);
    // Per hit, the select flag followed by the keep flag. Face 0 was off and is switched on,
    // opening the change with keep off; face 1 was on and is switched off; face 2 is switched on,
    // both with keep on.
    EXPECT_EQ(aFlags, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {true, true}}));
    EXPECT_EQ(SelectedFaces(*pLevel), (std::vector<unsigned>{0, 2}));
}

TEST_F(CommandBlocks, SelectInvertUsesEachLevelsOwnFaces)
{
    XGeometry *pGeometry = Add(Grid(2, 1), 2);
    XSubdivisionLevel *pHigh = pGeometry->GetHighestLevel();
    SelectFaces(*pHigh, {0, 5});

    Run("Select invert");

    // Two calls per level, lowest level first: one selects the faces that were off, the next
    // deselects those that were on.
    ASSERT_EQ(SelectCalls().size(), 4u);
    EXPECT_EQ(SelectCalls()[0].m_pMesh, pGeometry->GetLowestLevel());
    EXPECT_FALSE(SelectCalls()[0].m_bKeep);
    EXPECT_TRUE(SelectCalls()[1].m_bKeep);
    EXPECT_EQ(SelectCalls()[2].m_pMesh, pHigh);
    // Faces 0 and 5 of this level were on, so all but two are to be selected. The count comes from
    // this level's own faces, not from those of the lowest.
    EXPECT_EQ(SelectCalls()[2].m_aFaces.size(), pHigh->FaceCount() - 2);
    EXPECT_TRUE(SelectCalls()[2].m_bKeep);
    // The faces to deselect are those selected before the command. Reading them after the first
    // call of the pair would give every face of the level.
    EXPECT_EQ(SelectCalls()[3].m_aFaces, (std::vector<unsigned>{0, 5}));
    EXPECT_FALSE(SelectCalls()[3].m_bSelect);
}

TEST_F(CommandBlocks, GrowAddsEdgeNeighboursAndBorderAddsTheOuterRing)
{
    XGeometry *pGrid = Add(Grid(3, 3));
    XSubdivisionLevel *pLevel = pGrid->GetLowestLevel();
    // Face 4 is the middle of the 3 × 3 grid. Its edge neighbours are 1, 3, 5 and 7; the corners
    // 0, 2, 6 and 8 touch it only at a vertex and stay out.
    SelectFaces(*pLevel, {4});
    Run("Grow selection");
    EXPECT_EQ(SelectedFaces(*pLevel), (std::vector<unsigned>{1, 3, 4, 5, 7}));

    // Clears the whole cross left by growing, so the border command starts from an empty
    // selection.
    pLevel->SetFaceSelected(4, false, true, false);
    for (unsigned f : {1u, 3u, 5u, 7u})
        pLevel->SetFaceSelected(f, false, true, false);
    Run("Select border edge");
    // Every face except the middle one has an edge on the outside of the grid.
    EXPECT_EQ(SelectedFaces(*pLevel), (std::vector<unsigned>{0, 1, 2, 3, 5, 6, 7, 8}));
}

TEST_F(CommandBlocks, BorderSelectionOnAClosedMeshSelectsNothing)
{
    Add(Cube());
    Run("Select border edge");
    // In a closed mesh each edge is shared by two faces, so there is no border. The selector is
    // still called once, with an empty list.
    ASSERT_EQ(SelectCalls().size(), 1u);
    EXPECT_TRUE(SelectCalls()[0].m_aFaces.empty());
}

TEST_F(CommandBlocks, InvertFreezeTurnsEachAmountAround)
{
    XGeometry *pGeometry = Add(Grid(1, 1));
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    pLevel->VertexData(0).SetFreeze(1.0f);
    pLevel->VertexData(1).SetFreeze(0.0f);
    // An amount between the two ends: inverted, 64 / 127 becomes 63 / 127, about 0.496.
    pLevel->VertexData(2).SetFreeze(64.0f / 127.0f);

    Run("Invert freeze");

    ASSERT_EQ(FreezeCalls().size(), 1u);
    EXPECT_FALSE(FreezeCalls()[0].m_bExtend);
    EXPECT_FLOAT_EQ(FreezeCalls()[0].m_aValues[0], 0.0f);
    EXPECT_FLOAT_EQ(FreezeCalls()[0].m_aValues[1], 1.0f);
    EXPECT_NEAR(FreezeCalls()[0].m_aValues[2], 1.0f - 64.0f / 127.0f, 1e-6f);
}

TEST_F(CommandBlocks, FreezeSelectedFreezesTheMarkedVerticesOfEveryLevelAndDeselects)
{
    XGeometry *pGeometry = Add(Grid(2, 1), 2);
    // A second geometry without selected faces, so the first is the target because of its
    // selection and not because it is the only one.
    Add(Grid(1, 1));
    XSubdivisionLevel *pHigh = pGeometry->GetHighestLevel();
    SelectFaces(*pHigh, {0});

    Run("Freeze selected");

    ASSERT_EQ(FreezeCalls().size(), 2u); // both levels of the one target
    EXPECT_FALSE(FreezeCalls()[0].m_bExtend);
    EXPECT_TRUE(FreezeCalls()[1].m_bExtend);
    ASSERT_EQ(FreezeCalls()[1].m_pMesh, pHigh);
    // One selected quad marks its four corners, so exactly four amounts are 1.
    EXPECT_EQ(std::count(FreezeCalls()[1].m_aValues.begin(), FreezeCalls()[1].m_aValues.end(), 1.0f), 4);
    // The command also clears the face selection it worked from.
    EXPECT_FALSE(XScene::HasSelectedFaces());
}

TEST_F(CommandBlocks, ScenesWithoutGeometryOnlyLog)
{
    for (const char *pName : {"Freeze selected", "Invert freeze", "Unfreeze all"})
        Run(pName);
    EXPECT_TRUE(FreezeCalls().empty());
}

TEST_F(CommandBlocks, HideSelectedIsOneUndoStep)
{
    XGeometry *pGeometry = Add(Grid(2, 2));
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    // Two faces that lie diagonally across the grid, hidden by one command; the single undo below
    // has to bring back both.
    SelectFaces(*pLevel, {0, 3});

    Run("Hide selected", FunctionEvent::Press);
    EXPECT_EQ(VisibleFaces(*pLevel), (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(pLevel->m_aFaceVisibility.ItemCount(), 0u);
    EXPECT_EQ(Status(), (std::vector<std::pair<QString, int>>{{"hiding...", 0}, {"done", 0}}));

    m_pInterface->UndoFrom(m_pInterface->UndoBuffer());
    EXPECT_EQ(VisibleFaces(*pLevel), (std::vector<bool>(4, true)));
}

TEST_F(CommandBlocks, HideKindsAndTargets)
{
    XGeometry *pActive = Add(Grid(2, 1));
    XGeometry *pOther = Add(Grid(2, 1), 2);
    // The active geometry is set in the scene as well as in the interface, so both agree on what
    // to isolate.
    Scene().SetActiveGeometry(pActive);
    m_pInterface->SetActiveGeometry(pActive);

    Run("Isolate");
    EXPECT_EQ(VisibleFaces(*pActive->GetLowestLevel()), (std::vector<bool>{true, true}));
    EXPECT_EQ(VisibleFaces(*pOther->GetLowestLevel()), (std::vector<bool>{false, false}));

    Run("Unhide all", FunctionEvent::Press); // shows on release only
    // A press leaves the faces hidden, which also keeps them hidden for the next command to show.
    EXPECT_EQ(VisibleFaces(*pOther->GetLowestLevel()), (std::vector<bool>{false, false}));

    // With no selection: every hidden face of the target's current level, the others stay.
    m_pInterface->SelectGeometry(pOther, true, false);
    Run("Unhide selected", FunctionEvent::Release);
    // Compares the current level and not the lowest, because the command shows the faces of the
    // current level only.
    EXPECT_EQ(VisibleFaces(*pOther->GetActiveLevel()), std::vector<bool>(pOther->GetActiveLevel()->FaceCount(), true));
}

TEST_F(CommandBlocks, LockingTwiceGivesEveryStateBack)
{
    XGeometry *pA = Add(Grid(1, 1));
    XGeometry *pB = Add(Grid(1, 1));
    // The two start in opposite states, so inverting has to lock one and unlock the other in the
    // same run.
    pB->SetLocked(true);

    Run("Invert locked");
    EXPECT_EQ(std::make_pair(pA->Locked(), pB->Locked()), std::make_pair(true, false));

    // Each run swaps the stored state with that of the object. A is locked and the store holds
    // false: the first run unlocks A and stores true, the second locks it again.
    Operations::LockObjectOperation cOperation;
    cOperation.AddObject(XScene::GeometryID(pA), false);
    cOperation.ExecuteAndInvert();
    cOperation.ExecuteAndInvert();
    EXPECT_TRUE(pA->Locked());

    Run("Unlock all");
    EXPECT_EQ(std::make_pair(pA->Locked(), pB->Locked()), std::make_pair(false, false));
}

TEST_F(CommandBlocks, LockSelectedGivesALockedGeometryUnderTheCursorTheOppositeState)
{
    XGeometry *pGeometry = Add(Grid(1, 1));
    // With a second geometry in the scene, the first is found through the cursor and not as the
    // only one.
    Add(Grid(1, 1));
    pGeometry->SetLocked(true);
    PutCursorOver(*pGeometry);
    Run("Lock selected");
    // The geometry was locked before, so the command unlocks it in spite of its name.
    EXPECT_FALSE(pGeometry->Locked());
}

TEST_F(CommandBlocks, DeleteFacesByWhatIsSelected)
{
    // Part of a geometry of one level: just those faces, as an undo step.
    XGeometry *pPartial = Add(Grid(2, 2));
    SelectFaces(*pPartial->GetLowestLevel(), {1, 2});
    Run("Delete faces");
    // Two of the four faces are gone, and the geometry itself stays.
    EXPECT_EQ(pPartial->GetLowestLevel()->FaceCount(), 2u);
    EXPECT_FALSE(XScene::HasSelectedFaces());
    EXPECT_FALSE(m_pInterface->UndoBuffer()->IsEmpty());

    // Part of a subdivided geometry: nothing, and a red status.
    XGeometry *pSubdivided = Add(Grid(2, 1), 2);
    // Taken before the command, to show that refusing the deletion leaves the number of faces as
    // it was.
    const unsigned iFaces = pSubdivided->GetActiveLevel()->FaceCount();
    SelectFaces(*pSubdivided->GetActiveLevel(), {0});
    Run("Delete faces");
    // Stops the test if the geometry has left the scene, because the lines below go on using its
    // pointer.
    ASSERT_EQ(Scene().GeometryIndex(pSubdivided), 1);
    EXPECT_EQ(pSubdivided->GetActiveLevel()->FaceCount(), iFaces);
    const auto aStatus = Status();
    // Searches the whole list, since the command also writes texts for its start and end and the
    // red one need not be the last.
    EXPECT_NE(std::find(aStatus.begin(), aStatus.end(), std::make_pair(QString("Faces cannot be deleted from a subdivided object."), 2)),
              aStatus.end());
    // The refused command leaves the face selected; without this line the next deletion would take
    // this geometry as a target again.
    pSubdivided->GetActiveLevel()->SetFaceSelected(0, false, true, false);

    // Every face of the current level: the whole geometry.
    XGeometry *pWhole = Add(Grid(1, 1));
    // The 1 × 1 grid has a single face, so selecting it selects the entire level.
    SelectFaces(*pWhole->GetLowestLevel(), {0});
    Run("Delete faces");
    // Three geometries become two. The one removed was the last, so the indices of the others do
    // not move; its pointer is not used again.
    EXPECT_EQ(Scene().GeometryCount(), 2u);
    EXPECT_EQ(Scene().GeometryIndex(pPartial), 0);
    EXPECT_EQ(Scene().GeometryIndex(pSubdivided), 1);
}

/// The faces of the level as sorted corner lists, sorted: the same faces in any order.
std::vector<std::vector<unsigned>> FaceCorners(const XSubdivisionLevel &cLevel)
{
    std::vector<std::vector<unsigned>> aFaces;
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
    {
        std::vector<unsigned> aCorners;
        for (unsigned k = 0; k < cLevel.SideCount(); ++k)
            aCorners.push_back(cLevel.QuadIndex(f, k));
        // Sorting drops the starting corner and the winding: (4, 1, 0, 3) and (0, 1, 4, 3) both
        // become (0, 1, 3, 4).
        std::sort(aCorners.begin(), aCorners.end());
        aFaces.push_back(aCorners);
    }
    std::sort(aFaces.begin(), aFaces.end());
    return aFaces;
}

TEST_F(CommandBlocks, UndoAndRedoOfAPartialDeletionMoveTheSameFaces)
{
    // As many faces left as deleted, and fewer.
    const struct
    {
        unsigned m_iX, m_iY;
        std::initializer_list<unsigned> m_aSelected;
    } aCases[] = {{2, 2, {1, 2}}, {3, 2, {0, 4}}, {2, 1, {1}}};
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.m_iX << 'x' << c.m_iY);
        XGeometry *pGeometry = Add(Grid(c.m_iX, c.m_iY));
        XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
        const auto aBefore = FaceCorners(*pLevel);
        SelectFaces(*pLevel, c.m_aSelected);
        Run("Delete faces");
        const auto aAfter = FaceCorners(*pLevel);
        // For the three cases this leaves 4 − 2 = 2, 6 − 2 = 4 and 2 − 1 = 1 faces. Going on with
        // another count would make the undo checks meaningless.
        ASSERT_EQ(aAfter.size(), aBefore.size() - c.m_aSelected.size());

        m_pInterface->UndoFrom(m_pInterface->UndoBuffer());
        EXPECT_EQ(FaceCorners(*pLevel), aBefore);
        // Restored faces have to be visible too, not merely present with the right corners.
        EXPECT_EQ(VisibleFaces(*pLevel), std::vector<bool>(aBefore.size(), true));
        // The same function does undo and redo; the buffer it is given decides the direction.
        m_pInterface->UndoFrom(m_pInterface->RedoBuffer());
        EXPECT_EQ(FaceCorners(*pLevel), aAfter);
        // A second undo works only if the redo has put its step back into the undo buffer.
        m_pInterface->UndoFrom(m_pInterface->UndoBuffer());
        EXPECT_EQ(FaceCorners(*pLevel), aBefore);
    }
}

TEST_F(CommandBlocks, FocusAimsAtThePickOrTheSelectionAndFramesIt)
{
    XGeometry *pWide = Add(Grid(4, 1));
    XGeometry *pSmall = Add(Grid(1, 1));
    Scene().CreateDefaultCameras();
    auto *pCamera = dynamic_cast<XCamera *>(Scene().ActiveCamera());
    ASSERT_NE(pCamera, nullptr);
    Preferences &cPreferences = *Kernel()->Preferences();
    cPreferences.zoomwhilefocus.SetValue(true, 0);
    // A distance of size / tan(FOV / 2) makes a length of that size fill half the view, measured
    // from the centre.
    const float fTangent = std::tan(pCamera->FOV() / 2.0f);
    // Checks aim, distance and redraw request, then ends the redraw frame. Clearing the request
    // matters: the next call then proves that its own command asked for a redraw.
    auto ExpectFocus = [&](const Vector &cPoint, float fDistance) {
        EXPECT_NEAR((pCamera->Aim() - cPoint).Length(), 0.0f, 1e-4f);
        EXPECT_NEAR((pCamera->Position() - cPoint).Length(), fDistance, 1e-3f * fDistance);
        EXPECT_TRUE(pCamera->IsRedrawPending());
        pCamera->EndRedrawFrame();
    };

    // Over empty space only the log line; over a surface point the pick at the brush's
    // framing distance, never nearer than the near plane.
    const Vector cStart = pCamera->Position();
    Run("Focus on mouse");
    EXPECT_NEAR((pCamera->Position() - cStart).Length(), 0.0f, 1e-6f);
    // A point inside face 3 of the wide grid, which spans x from 3 to 4.
    const Vector cPoint(3.5f, 0.5f, 0.0f);
    m_pInterface->CursorHits().AddHit(pWide->GetLowestLevel(), 3, cPoint, Vector(0, 0, 1), 1.0f, 0);
    // Drops any redraw still pending from the setup, so the check after the command sees only a
    // new one.
    pCamera->EndRedrawFrame();
    Run("Focus on mouse");
    // The brush size is scaled by 100 / smartfocus: at a setting of 50 the framed size is twice
    // the brush size. The near plane distance is the lower limit.
    const float fSize = std::max(pCamera->Near(), m_pInterface->BrushSize() * 100.0f / cPreferences.smartfocus.Value());
    ExpectFocus(cPoint, fSize / fTangent);

    // The geometries with selected faces, else all; the largest extent frames them.
    SelectFaces(*pSmall->GetLowestLevel(), {0});
    Run("Focus on selection");
    // The small grid spans 0 to 1 in x and y, so its centre is (0.5, 0.5, 0) and its largest
    // extent is 1.
    ExpectFocus(Vector(0.5f, 0.5f, 0.0f), 1.0f / fTangent);
    // Without selected faces the next focus falls back to all geometries.
    pSmall->GetLowestLevel()->SetFaceSelected(0, false, true, false);

    // Without zooming the camera keeps its distance to the aim.
    cPreferences.zoomwhilefocus.SetValue(false, 0);
    // Has to be read before the command, which moves both the position and the aim.
    const float fKept = (pCamera->Position() - pCamera->Aim()).Length();
    Run("Focus on selection");
    // Both grids together span 0 to 4 in x and 0 to 1 in y, which puts the centre at (2, 0.5, 0).
    ExpectFocus(Vector(2.0f, 0.5f, 0.0f), fKept);
}

TEST_F(CommandBlocks, LevelCommandsReportTheLevelAndKeepHistoryWhenNothingChanged)
{
    XGeometry *pGeometry = Add(Grid(1, 1));
    m_pInterface->SetActiveGeometry(pGeometry);
    // An empty step serves as a marker: whether the undo buffer is still filled later tells if a
    // command kept the history or dropped it.
    Operations::HideFaceOperation cStep;
    ASSERT_TRUE(m_pInterface->StoreOperation(&cStep, m_pInterface->UndoBuffer(), true, false, true));

    pGeometry->SetLocked(true);
    Run("Subdivide faces");
    EXPECT_EQ(pGeometry->LevelCount(), 1u);
    EXPECT_EQ(Status().back(), std::make_pair(QString("Cannot subdivide locked object!"), 2));
    // The refused subdivision changed nothing, so the marker step is still there.
    EXPECT_FALSE(m_pInterface->UndoBuffer()->IsEmpty());
    ASSERT_FALSE(m_cWidgets.m_aHUD.empty());
    EXPECT_FALSE(m_cWidgets.m_aHUD.back().m_sHtml.contains("(new)"));

    pGeometry->SetLocked(false);
    Run("Subdivide faces");
    EXPECT_EQ(pGeometry->LevelCount(), 2u);
    // Levels are shown counting from 0, so the second one appears as 1.
    EXPECT_TRUE(m_cWidgets.m_aHUD.back().m_sHtml.contains("1 (new)"));
    unsigned iVisible = 0;
    // The polygon number sums the visible faces of all levels, not just those of the current one.
    for (XSubdivisionLevel *p = pGeometry->GetLowestLevel(); p; p = p->NextLevel(false))
        iVisible += p->FaceCount() - p->m_iHiddenFaceCount;
    EXPECT_TRUE(m_cWidgets.m_aHUD.back().m_sHtml.contains(QStringLiteral("Polygons: %1").arg(iVisible)));
    // A real subdivision empties the history, unlike the refused one above.
    EXPECT_TRUE(m_pInterface->UndoBuffer()->IsEmpty());

    // The geometry already stands on its highest level, so no level is added and the text explains
    // how to get one.
    Run("Level up faces");
    EXPECT_TRUE(m_cWidgets.m_aHUD.back().m_sHtml.contains("1 (highest)"));
    EXPECT_TRUE(m_cWidgets.m_aHUD.back().m_sHtml.contains("To add a level"));
}

// A level added or removed is no step of the undo history: the scene stays modified until it
// is saved. Stepping between levels that exist changes no content.
TEST_F(CommandBlocks, AddingOrRemovingALevelLeavesTheSceneModified)
{
    XGeometry *pGeometry = Add(Grid(1, 1));
    m_pInterface->SetActiveGeometry(pGeometry);
    struct Case
    {
        const char *pCommand;
        unsigned iLevels; ///< after the command
        bool bModified;
    };
    // The cases run in this order on one geometry and build on each other: 1 level becomes 2,
    // stepping down keeps 2, deleting the highest leaves 1, and stepping up from the only level
    // keeps 1.
    const Case aCases[] = {{"Subdivide faces", 2, true}, {"Level down faces", 2, false}, {"Delete highest level", 1, true},
                           {"Level up faces", 1, false}};
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.pCommand);
        // Scene and interface each hold their own modified flag. Both are cleared before every
        // command, so a change left by the previous case cannot hide a wrong result.
        Kernel()->Scene()->SetDirty(false);
        m_pInterface->SetSceneChanged(false);
        Run(c.pCommand);
        EXPECT_EQ(pGeometry->LevelCount(), c.iLevels);
        EXPECT_EQ(Kernel()->Scene()->Dirty(), c.bModified);
        EXPECT_EQ(m_pInterface->IsSceneChanged(), c.bModified);
    }
}

TEST_F(CommandBlocks, ObjectToLayerNeedsAnActiveAndAnotherSelectedObject)
{
    XGeometry *pGeometry = Add(Grid(1, 1));
    m_pInterface->SetActiveGeometry(pGeometry);
    // The active object is also the only selected one, so there is no second object to take as a
    // source and the command has to refuse.
    m_pInterface->SelectGeometry(pGeometry, true, false);
    Run("Object To Layer");
    EXPECT_EQ(Status().back(), std::make_pair(QString("ERROR: This operation needs an active and a selected object!"), 2));
}

TEST_F(CommandBlocks, RepairStampsEveryVertexWithItsLevelsVersion)
{
    XGeometry *pGeometry = Add(Grid(1, 1));
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    // The level's counter is 7 while vertex 2 carries 3; after the repair the vertex has to carry
    // 7 as well.
    pLevel->m_iStrokeCounter = 7;
    pLevel->SetVertexStrokeID(2, 3);
    const int iVersion = pLevel->m_iMeshVersion;
    Run("Repair KVX");
    EXPECT_EQ(pLevel->VertexStrokeID(2), 7u);
    // The mesh version goes up by exactly one for the whole repair, not once per vertex.
    EXPECT_EQ(pLevel->m_iMeshVersion, iVersion + 1);
}

TEST_F(CommandBlocks, LogLinesAndStatusTexts)
{
    struct Case
    {
        const char *m_pName;
        // The commands that show faces are sent a release, because a press does nothing for them.
        FunctionEvent m_eKind;
        const char *m_pLog;
        const char *m_pBefore; ///< null: no status texts
        const char *m_pAfter;
    };
    // Each expected log text includes its line break, so the match has to reach the end of the
    // logged line.
    const Case aCases[] = {
        {"Hide selected", FunctionEvent::Press, "Hide selected faces\n", "hiding...", "done"},
        {"Hide unselected", FunctionEvent::Press, "Hide unselected faces\n", "hiding...", "done"},
        {"Isolate", FunctionEvent::Press, "Isolate active object\n", "Isolating...", "done"},
        {"Hide all", FunctionEvent::Press, "Hide all\n", "hiding...", "done"},
        {"Hide curves", FunctionEvent::Press, "Hide curves\n", "hiding...", "done"},
        {"Unhide all", FunctionEvent::Release, "Unhide all\n", "unhiding...", "done"},
        {"Unhide selected", FunctionEvent::Release, "Unhide selected\n", "unhiding...", "done"},
        {"Lock selected", FunctionEvent::Press, "Lock objects\n", "locking", "done"},
        {"Invert locked", FunctionEvent::Press, "Invert locked\n", "locking", "done"},
        {"Unlock all", FunctionEvent::Press, "Unlock all\n", "unlocking", "done"},
        {"Delete faces", FunctionEvent::Press, "Delete selected faces\n", "deleting...", "done."},
        {"Freeze selected", FunctionEvent::Press, "Freeze selected\n", nullptr, nullptr},
        {"Invert freeze", FunctionEvent::Press, "Invert freeze\n", nullptr, nullptr},
        {"Unfreeze all", FunctionEvent::Press, "Unfreeze all\n", nullptr, nullptr},
        {"Select invert", FunctionEvent::Press, "Select invert faces\n", nullptr, nullptr},
        {"Deselect all", FunctionEvent::Press, "Deselect all faces\n", nullptr, nullptr},
        {"Set symmetry", FunctionEvent::Press, "Set symmetry\n", nullptr, nullptr},
        {"Focus on mouse", FunctionEvent::Press, "Camera focus on mouse\n", nullptr, nullptr},
        {"Focus on selection", FunctionEvent::Press, "Camera focus on selection\n", nullptr, nullptr},
        {"Delete highest level", FunctionEvent::Press, "Removing highest level\n", nullptr, nullptr},
    };
    // One grid serves the whole table, and what a command does to it stays for the cases after it;
    // hiding everything comes before the commands that show faces again.
    Add(Grid(2, 2));
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        // Emptied for each case, so that the first and last entries read below belong to this
        // command.
        m_cScene.m_cServices.m_cApplication.m_aStatus.clear();
        // Created anew in every round, so a line logged by an earlier command cannot satisfy the
        // check.
        LogCapture cLog;
        Run(c.m_pName, c.m_eKind);
        EXPECT_TRUE(cLog.Text().contains(QString::fromLatin1(c.m_pLog))) << cLog.Text().toStdString();
        if (c.m_pBefore)
        {
            const auto aStatus = Status();
            // At least two entries are needed; with a single one, front and back would be the same
            // text.
            ASSERT_GE(aStatus.size(), 2u);
            EXPECT_EQ(aStatus.front(), std::make_pair(QString::fromLatin1(c.m_pBefore), 0));
            EXPECT_EQ(aStatus.back(), std::make_pair(QString::fromLatin1(c.m_pAfter), 0));
        }
    }
}

TEST(CommandOperations, TypeNumbersAndEmptyStores)
{
    Operations::HideFaceOperation cHide;
    Operations::DeleteFaceOperation cDelete;
    Operations::LockObjectOperation cLock;
    Operations::Operation cBase;
    EXPECT_EQ(cHide.TypeCode(), 10);
    EXPECT_EQ(cDelete.TypeCode(), 11);
    EXPECT_EQ(cLock.TypeCode(), 15);
    EXPECT_EQ(cBase.TypeCode(), 0);
    // Item counts cannot be negative, so a sum of zero means that each of the three stores is
    // empty.
    EXPECT_EQ(cHide.LevelIDs().ItemCount() + cDelete.LevelIDs().ItemCount() + cLock.States().ItemCount(), 0u);
    // Made through the class description and not with new, so this also shows that the class can
    // be created by the kernel; the pointer takes ownership of the instance.
    std::unique_ptr<Node> pMade(Kernel()->CreateClassInstance(Operations::XDeleteGeometryOperation::StaticClass()));
    ASSERT_NE(pMade, nullptr);
    // The name has to be that of the requested class itself, not that of a base it derives from.
    EXPECT_EQ(pMade->RuntimeClass()->Name(), QStringLiteral("XDeleteGeometryOperation"));
}

} // namespace kalvex::test::command_blocks
