/*
 * Checks how selection sets are written and read, copied, hidden and shown, filled from the
 * selected faces, activated, and cleared of levels that go away. Most tests build a scene through
 * SceneFixture, add generated grids, act through the scene or a set and then look at the levels,
 * the recorded undo stores or the calls a selector received. RecordingSelector stands in for the
 * selector and writes its calls into the list behind SelectorCalls. That list and the redraw
 * counter outlive a test, so they are emptied before the step that is measured.
 */
#include "MeshSelector.h"
#include "foundation/TransformationHooks.h"
#include "mesh/GeometryTestSupport.h"
#include "scene/SceneOperationsSupport.h"
#include "scene/SceneTestSupport.h"
#include "scene/SelectionSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Keeps the stored order and does not sort, so a comparison with the result also checks the order:
// {9, 2, 14} does not match {2, 9, 14}.
std::vector<unsigned> Faces(const SelectionSet::MeshInfo &cInfo)
{
    return std::vector<unsigned>(cInfo.m_aFaces.Items(), cInfo.m_aFaces.Items() + cInfo.m_aFaces.ItemCount());
}

// Adds behind the faces the info already has, in the order of the list.
void AddFaces(SelectionSet::MeshInfo &cInfo, std::initializer_list<unsigned> aFaces)
{
    for (unsigned f : aFaces)
        cInfo.m_aFaces.Add(f);
}

/// What the selector was asked: mesh, select flag, faces, keep flag.
struct SelectCall
{
    Mesh *m_pMesh;
    bool m_bSelect;
    std::vector<unsigned> m_aFaces;
    bool m_bKeep;
};
// The list is made at the first call and then shared by the whole process, so calls from earlier
// tests stay in it until someone clears it.
std::vector<SelectCall> &SelectorCalls()
{
    static std::vector<SelectCall> s_aCalls;
    return s_aCalls;
}

class RecordingSelector : public MeshSelector
{
public:
    static ClassDesc s_cMyClass;
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    static Node *CreateInstances(unsigned iCount) { return CreateInstancesOf<RecordingSelector>(iCount); }
    // Only records: no face of the mesh gets selected, so a test that activates a set has to look
    // at the recorded calls and not at the faces. The faces are copied because the store belongs
    // to the caller.
    void Select(Mesh *pMesh, bool bSelect, const Store<unsigned int> &aFaces, bool bKeep) override
    {
        SelectorCalls().push_back({pMesh, bSelect, {aFaces.Items(), aFaces.Items() + aFaces.ItemCount()}, bKeep});
    }
};
// Above every other selector of the process.
ClassDesc RecordingSelector::s_cMyClass(MeshSelector::StaticClass(), MeshSelector::StaticClass(), "SceneTestSelector",
                                        "SceneTestSelector", &RecordingSelector::CreateInstances, 1000, 0);

// Counted by a hook lambda that captures nothing, so the counter has to live outside the test
// body.
int s_iRedraws = 0;

} // namespace

TEST(SelectionSet, WrittenSetReadsBackItsMeshesInOrder)
{
    SceneFixture f;
    XGeometry *pGeometry = f.AddGeometry(Grid(2, 2), 2);
    XSubdivisionLevel *pLow = SceneFixture::Level(*pGeometry, 0);
    XSubdivisionLevel *pHigh = SceneFixture::Level(*pGeometry, 1);
    SelectionSet cSet(QStringLiteral("Eyes"));
    // The finer level goes in first and its faces are unsorted, so a reader that ordered by level
    // or by face index would fail. Level 0 of this grid has the faces 0 to 3, so 9 and 14 can only
    // belong to the finer level.
    AddFaces(*cSet.AddMesh(pHigh), {9, 2, 14});
    AddFaces(*cSet.AddMesh(pLow), {3});

    MemoryStream cStream;
    cSet.Serialize(cStream);
    // Writing leaves the position at the end; without the rewind the read would start behind the
    // record.
    cStream.Rewind();
    SelectionSet cRead;
    cRead.Serialize(cStream);
    ASSERT_EQ(cRead.MeshInfos().size(), 2);
    // The meshes are compared by address: reading has to find the very levels of the scene that is
    // current, which is why the fixture must outlive the read.
    EXPECT_EQ(cRead.MeshInfos()[0]->m_pMesh, pHigh);
    EXPECT_EQ(Faces(*cRead.MeshInfos()[0]), (std::vector<unsigned>{9, 2, 14}));
    EXPECT_EQ(cRead.MeshInfos()[1]->m_pMesh, pLow);
    EXPECT_EQ(Faces(*cRead.MeshInfos()[1]), (std::vector<unsigned>{3}));
    EXPECT_EQ(cRead.Name(), QStringLiteral("Eyes"));

    // An empty set: its tree node, then the count 0 and nothing else.
    SelectionSet cEmpty(QStringLiteral("Empty"));
    // The qualified call writes the base part alone, which gives the expected prefix without
    // spelling out its bytes here.
    const QByteArray aTreeNode = Written([&](Stream &s) { cEmpty.TreeNode::Serialize(s); });
    EXPECT_EQ(Written([&](Stream &s) { cEmpty.Serialize(s); }), aTreeNode + Bytes(int32_t(0)));
}

TEST(SelectionSet, OldRecordsNameLevelsByIdentifierAndDropFacesTheyDoNotHave)
{
    SceneFixture f;
    XGeometry *pGeometry = f.AddGeometry(Grid(2, 2));
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    SelectionSet cNamed(QStringLiteral("Old"));

    // Version 340: [count][level id][faces] per mesh, the tree node last.
    MemoryStream cStream(340);
    // Two mesh records follow. The first one names the level by the identifier the scene gives it.
    const int32_t aHead[] = {2, f.m_pScene->LevelID(pLevel)};
    cStream.Write(aHead, sizeof(aHead));
    Store<unsigned int> aFaces("faces");
    // The grid has four faces, so 4 is the first index past the end. The 0 behind it shows that
    // reading goes on after a dropped face.
    for (unsigned iFace : {1u, 3u, 4u, 0u})
        aFaces.Add(iFace);
    cStream << aFaces;
    // The scene holds a single level, so an identifier 7 higher belongs to none.
    const int32_t iMissingLevel = f.m_pScene->LevelID(pLevel) + 7;
    cStream << iMissingLevel << aFaces;
    cNamed.TreeNode::Serialize(cStream);
    cStream.Rewind();

    SelectionSet cRead;
    cRead.Serialize(cStream);
    ASSERT_EQ(cRead.MeshInfos().size(), 2);
    EXPECT_EQ(cRead.MeshInfos()[0]->m_pMesh, pLevel);
    // From {1, 3, 4, 0} only the 4 is dropped; the rest keep their order.
    EXPECT_EQ(Faces(*cRead.MeshInfos()[0]), (std::vector<unsigned>{1, 3, 0}));
    // An unresolved level keeps its faces under a null mesh, which every operation skips.
    EXPECT_EQ(cRead.MeshInfos()[1]->m_pMesh, nullptr);
    // Without a level there is no face count to check against, so the 4 stays in the list here.
    EXPECT_EQ(Faces(*cRead.MeshInfos()[1]), (std::vector<unsigned>{1, 3, 4, 0}));
    EXPECT_EQ(cRead.Name(), QStringLiteral("Old"));
    // The position has reached the last byte, so the tree node at the end was read whole and
    // nothing is left over.
    EXPECT_EQ(cStream.m_iPosition, uint64_t(cStream.m_aBytes.size()));
}

TEST(SelectionSet, CopiesShareTheirMeshInfos)
{
    SelectionSet cSet(QStringLiteral("Shared"));
    // An info without a mesh is enough to compare, so this test needs no scene.
    cSet.AddMesh(nullptr);
    cSet.SetActive(true);
    SelectionSet cCopy(cSet);
    SelectionSet cAssigned;
    cAssigned = cSet;
    for (const SelectionSet *pCopy : {&cCopy, &cAssigned})
    {
        ASSERT_EQ(pCopy->MeshInfos().size(), 1);
        // The entries themselves are compared and not their contents: a copy refers to the same
        // info, so faces added through one set show up in the others.
        EXPECT_EQ(pCopy->MeshInfos()[0], cSet.MeshInfos()[0]);
        EXPECT_TRUE(pCopy->Active());
        EXPECT_EQ(pCopy->Name(), QStringLiteral("Shared"));
    }
}

TEST(SelectionSet, HidingAndShowingFacesAreUndoneStepByStep)
{
    SceneFixture f;
    FaceOperationFactory cFactory;
    XGeometry *pGeometry = f.AddGeometry(Grid(2, 2));
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    auto *pSet = f.m_pScene->FindOrCreateSelectionSet(QStringLiteral("Side"), false);
    AddFaces(*pSet->AddMesh(pLevel), {1, 2});
    // Hiding and showing must pass over this entry without a mesh; it adds nothing to the hidden
    // count.
    pSet->AddMesh(nullptr);
    // One flag for each of the four faces: with 1 and 2 hidden, the flags are true, false, false,
    // true.
    const std::vector<bool> aAll(4, true), aTwoHidden{true, false, false, true};

    pSet->SetVisible(false);
    EXPECT_EQ(VisibleFaces(*pLevel), aTwoHidden);
    EXPECT_EQ(pLevel->m_iHiddenFaceCount, 2u);
    EXPECT_FALSE(pSet->Visible());
    pSet->SetVisible(true);
    EXPECT_EQ(VisibleFaces(*pLevel), aAll);
    EXPECT_TRUE(pSet->Visible());
    // Each SetVisible call leaves one store, so each can be undone on its own.
    ASSERT_EQ(f.m_cServices.m_cInterface.m_aStores.size(), 2u);
    EXPECT_TRUE(f.m_cServices.m_cInterface.m_aStores[0].m_bClearOther);

    // Undo runs backwards: the first takes back the showing, which hides two faces again, and the
    // second takes back the hiding. The hidden count goes 2, 0, 2, 0 over the whole test.
    Undo(f.m_cServices.m_cInterface);
    EXPECT_EQ(VisibleFaces(*pLevel), aTwoHidden);
    EXPECT_EQ(pLevel->m_iHiddenFaceCount, 2u);
    Undo(f.m_cServices.m_cInterface);
    EXPECT_EQ(VisibleFaces(*pLevel), aAll);
    EXPECT_EQ(pLevel->m_iHiddenFaceCount, 0u);
}

TEST(SelectionSet, HideAllListsEveryLevelAndUnhideAllOnlyActiveLevelsWithHiddenFaces)
{
    SceneFixture f;
    FaceOperationFactory cFactory;
    XGeometry *pTwoLevels = f.AddGeometry(Grid(2, 1), 2);
    XGeometry *pUntouched = f.AddGeometry(Grid(1, 1));
    auto *pCamera = new XCamera();
    f.m_pScene->AddCamera(pCamera);
    f.m_pScene->SetActiveCamera(pCamera);
    s_iRedraws = 0;
    // The hook is shared by the process, so the installed one is kept here and put back at the end
    // of the test.
    const auto pInstalledRedraw = detail::s_cTransformationHooks.m_pRedrawActiveCamera;
    detail::s_cTransformationHooks.m_pRedrawActiveCamera = [](int) { ++s_iRedraws; };

    f.m_pScene->HideFaces(true, nullptr);
    // Taken right after the call, since later operations put further stores behind this one.
    const QByteArray aHideAll = f.m_cServices.m_cInterface.m_aStores.back().m_aRecord;
    EXPECT_EQ(HiddenLevelIDs(aHideAll),
              (std::vector<int32_t>{f.m_pScene->LevelID(SceneFixture::Level(*pTwoLevels, 0)),
                                    f.m_pScene->LevelID(SceneFixture::Level(*pTwoLevels, 1)),
                                    f.m_pScene->LevelID(pUntouched->GetLowestLevel())}));
    for (XGeometry *pGeometry : {pTwoLevels, pUntouched})
        for (XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
        {
            EXPECT_EQ(pLevel->m_iHiddenFaceCount, pLevel->FaceCount());
            // The hidden count and the face states carry the result; the visibility store stays
            // empty, both here and after the partial unhiding below.
            EXPECT_EQ(pLevel->m_aFaceVisibility.ItemCount(), 0u);
        }
    EXPECT_FALSE(pTwoLevels->Visible());
    // Once by the executed record, once by the scene for its active camera.
    EXPECT_EQ(s_iRedraws, 2);

    // Unhide all: bring back the untouched geometry first, then hide the other one again.
    Undo(f.m_cServices.m_cInterface);
    // With a geometry given, only its levels are hidden, so the untouched one stays visible for
    // the next step.
    f.m_pScene->HideFaces(true, pTwoLevels);
    XSubdivisionLevel *pActive = pTwoLevels->GetActiveLevel();
    ASSERT_NE(pActive, nullptr);
    // Every face has to start hidden; only then does a final count of 1 mean that all but one came
    // back.
    ASSERT_EQ(pActive->m_iHiddenFaceCount, pActive->FaceCount());
    // Face 0 hidden, active, not mapped; face 1 hidden and not active.
    pActive->FaceState(0) &= static_cast<unsigned char>(~Topology::stateMapped);
    pActive->FaceState(1) &= static_cast<unsigned char>(~Topology::stateActive);
    f.m_pScene->HideFaces(false, nullptr);
    // Only one identifier is listed: the other level of this geometry has hidden faces but is not
    // the active one, and the untouched geometry has none hidden since the undo.
    EXPECT_EQ(HiddenLevelIDs(f.m_cServices.m_cInterface.m_aStores.back().m_aRecord),
              (std::vector<int32_t>{f.m_pScene->LevelID(pActive)}));
    EXPECT_TRUE(pActive->IsFaceVisible(0));
    // Unhiding also sets the mapped bit that was cleared above.
    EXPECT_TRUE(pActive->IsFaceMapped(0));
    EXPECT_FALSE(pActive->IsFaceVisible(1));
    // Face 1 is the one left over, because it is not active.
    EXPECT_EQ(pActive->m_iHiddenFaceCount, 1u);
    EXPECT_EQ(pActive->m_aFaceVisibility.ItemCount(), 0u);
    detail::s_cTransformationHooks.m_pRedrawActiveCamera = pInstalledRedraw;
}

TEST(SelectionSet, FindOrCreateCollectsTheSelectedFacesLevelByLevel)
{
    SceneFixture f;
    XGeometry *pGeometry = f.AddGeometry(Grid(2, 1), 2);
    XSubdivisionLevel *pLow = SceneFixture::Level(*pGeometry, 0);
    XSubdivisionLevel *pHigh = SceneFixture::Level(*pGeometry, 1);
    // Selected in falling order and before the coarse level, so the ascending, coarse-to-fine
    // result below cannot come from the order of selecting.
    for (unsigned iFace : {5u, 2u})
        pHigh->SetFaceSelected(iFace, true, false, false);
    pLow->SetFaceSelected(1, true, false, false);

    SelectionSet *pSet = f.m_pScene->FindOrCreateSelectionSet(QStringLiteral("Picked"), true);
    ASSERT_NE(pSet, nullptr);
    EXPECT_EQ(pSet->Parent(), f.m_pScene);
    ASSERT_EQ(pSet->MeshInfos().size(), 2);
    EXPECT_EQ(pSet->MeshInfos()[0]->m_pMesh, pLow);
    EXPECT_EQ(Faces(*pSet->MeshInfos()[0]), (std::vector<unsigned>{1}));
    EXPECT_EQ(pSet->MeshInfos()[1]->m_pMesh, pHigh);
    EXPECT_EQ(Faces(*pSet->MeshInfos()[1]), (std::vector<unsigned>{2, 5}));

    // A further face is selected before asking for the same name again. The existing set comes
    // back as it was: face 0 does not join {2, 5}.
    pHigh->SetFaceSelected(0, true, false, false);
    EXPECT_EQ(f.m_pScene->FindOrCreateSelectionSet(QStringLiteral("Picked"), true), pSet);
    EXPECT_EQ(Faces(*pSet->MeshInfos()[1]), (std::vector<unsigned>{2, 5}));
    EXPECT_EQ(f.m_pScene->SelectionSet(0), pSet);
    // The second request made no second set.
    EXPECT_EQ(f.m_pScene->SelectionSet(1), nullptr);
}

TEST(SelectionSet, ActivatingSelectsEachMeshAndLeavesOnlyThisSetActive)
{
    SceneFixture f;
    XGeometry *pGeometry = f.AddGeometry(Grid(2, 1), 2);
    SelectionSet *pOther = f.m_pScene->FindOrCreateSelectionSet(QStringLiteral("Other"), false);
    // Made active beforehand, so that its loss of the flag can be seen at the end.
    pOther->SetActive(true);
    SelectionSet *pSet = f.m_pScene->FindOrCreateSelectionSet(QStringLiteral("Both"), false);
    AddFaces(*pSet->AddMesh(SceneFixture::Level(*pGeometry, 0)), {0});
    pSet->AddMesh(nullptr);
    AddFaces(*pSet->AddMesh(SceneFixture::Level(*pGeometry, 1)), {3, 1});

    SelectorCalls().clear();
    f.m_pScene->ActivateSelectionSet(pSet);
    // Three entries give two calls, because the one without a mesh is skipped.
    ASSERT_EQ(SelectorCalls().size(), 2u);
    EXPECT_EQ(SelectorCalls()[0].m_pMesh, SceneFixture::Level(*pGeometry, 0));
    EXPECT_TRUE(SelectorCalls()[0].m_bSelect);
    // The first call does not keep the earlier selection and the second one does; otherwise the
    // second mesh would drop what the first had just selected.
    EXPECT_FALSE(SelectorCalls()[0].m_bKeep);
    EXPECT_EQ(SelectorCalls()[1].m_aFaces, (std::vector<unsigned>{3, 1}));
    EXPECT_TRUE(SelectorCalls()[1].m_bKeep);
    EXPECT_TRUE(pSet->Active());
    EXPECT_FALSE(pOther->Active());
}

TEST(SelectionSet, ASetLosingItsOnlyMeshIsDeleted)
{
    SceneFixture f;
    XGeometry *pGeometry = f.AddGeometry(Grid(2, 1), 2);
    XSubdivisionLevel *pLow = SceneFixture::Level(*pGeometry, 0);
    XSubdivisionLevel *pHigh = SceneFixture::Level(*pGeometry, 1);
    SelectionSet *pOnly = f.m_pScene->FindOrCreateSelectionSet(QStringLiteral("Only"), false);
    pOnly->AddMesh(pHigh);
    SelectionSet *pBoth = f.m_pScene->FindOrCreateSelectionSet(QStringLiteral("Both"), false);
    pBoth->AddMesh(pHigh);
    pBoth->AddMesh(pLow);

    // Through the scene services, as the level code calls it when a level goes away.
    detail::SceneServices::Current().RemoveFromSelectionSets(pHigh);
    // The test does not touch pOnly after the removal, as the set is gone. That one set is left is
    // seen from the scene: pBoth at index 0 and null at index 1.
    EXPECT_EQ(f.m_pScene->SelectionSet(0), pBoth);
    EXPECT_EQ(f.m_pScene->SelectionSet(1), nullptr);
    ASSERT_EQ(pBoth->MeshInfos().size(), 1);
    EXPECT_EQ(pBoth->MeshInfos()[0]->m_pMesh, pLow);
}

TEST(SelectionSet, ADestroyedLevelLeavesEverySet)
{
    SceneFixture f;
    XGeometry *pGeometry = f.AddGeometry(Grid(2, 1), 1);
    XSubdivisionLevel *pKept = SceneFixture::Level(*pGeometry, 0);
    // Owned by the test and not by a geometry of the scene, so it can be destroyed alone while the
    // scene is still current.
    auto pLoose = MakeLevel(Grid(1, 1));
    SelectionSet *pBoth = f.m_pScene->FindOrCreateSelectionSet(QStringLiteral("Both"), false);
    pBoth->AddMesh(pLoose.get());
    pBoth->AddMesh(pKept);
    SelectionSet *pOnly = f.m_pScene->FindOrCreateSelectionSet(QStringLiteral("Only"), false);
    pOnly->AddMesh(pLoose.get());

    // The mesh's destructor asks the scene to forget it; no set may keep the freed address.
    pLoose.reset();
    EXPECT_EQ(f.m_pScene->SelectionSet(0), pBoth);
    EXPECT_EQ(f.m_pScene->SelectionSet(1), nullptr);
    // The destroyed level was the first entry, so the kept one has moved up to index 0.
    ASSERT_EQ(pBoth->MeshInfos().size(), 1);
    EXPECT_EQ(pBoth->MeshInfos()[0]->m_pMesh, pKept);
}
