/*
 * Checks how a scene compares the topology of two levels and how it selects or deselects all faces
 * as one undoable step. The selection tests build geometries from small grids, call SelectAllFaces
 * and then compare one flag per face, while the undo records are captured by the fixture's
 * interface services and replayed or compared byte by byte. Hidden faces, faces selected
 * beforehand and indices outside the level are mixed in, because a record must undo just what its
 * own step changed.
 */
#include "mesh/GeometryTestSupport.h"
#include "scene/SceneOperationsSupport.h"
#include "scene/SceneTestSupport.h"
#include "scene/SelectionSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Puts the flags in face order, so one comparison covers the whole level and a face changed by
// mistake shows up as well as a missing one.
std::vector<bool> SelectedFaces(const XSubdivisionLevel &cLevel)
{
    std::vector<bool> aSelected;
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        aSelected.push_back(cLevel.IsFaceSelected(f));
    return aSelected;
}

} // namespace

TEST(XSceneFaces, SameTopologyComparesCountsTypesAndCorners)
{
    const PlainMesh cQuads = Grid(2, 2);
    PlainMesh cPolygons;
    // 1.2566 is about 2π/5, so the five points go once round the unit circle counter-clockwise and
    // form a convex pentagon.
    for (int i = 0; i < 5; ++i)
        cPolygons.m_aPositions.push_back(Vector(std::cos(1.2566f * float(i)), std::sin(1.2566f * float(i)), 0.0f));
    cPolygons.m_aFaces = {Polygon(5)};
    struct Case
    {
        const char *m_pName;
        std::function<void(XSubdivisionLevel &)> m_fChange;
        bool m_bSame;
    };
    // The second case points corner 2 of the last quad at the first quad's corner 0. Face count
    // and face types stay equal, so only a comparison of the corners can tell the levels apart.
    const Case aQuadCases[] = {
        {"equal", [](XSubdivisionLevel &) {}, true},
        {"one vertex index", [](XSubdivisionLevel &l) { l.SetQuadIndex(3, 2, l.QuadIndex(0, 0)); }, false},
    };
    for (const Case &c : aQuadCases)
    {
        // Both levels are made anew for each case, so a change to pB does not reach the next one.
        auto pA = MakeLevel(cQuads), pB = MakeLevel(cQuads);
        c.m_fChange(*pB);
        EXPECT_EQ(XScene::SameTopology(pA.get(), pB.get()), c.m_bSame) << c.m_pName;
    }
    // A pentagon as three fan triangles: the later two carry the fake-triangle flag.
    auto pA = MakeLevel(cPolygons), pB = MakeLevel(cPolygons);
    ASSERT_EQ(pA->FaceCount(), 3u);
    EXPECT_TRUE(XScene::SameTopology(pA.get(), pB.get()));
    // Clearing one flag leaves the count of three and all corners alone, so the flag by itself
    // must make the levels differ.
    pB->SetFakeTriangle(1, false);
    EXPECT_FALSE(XScene::SameTopology(pA.get(), pB.get()));
    // A missing level matches nothing, not even another missing level.
    EXPECT_FALSE(XScene::SameTopology(pA.get(), nullptr));
    EXPECT_FALSE(XScene::SameTopology(nullptr, nullptr));
    // The temporary quad level lives until the end of the full expression, so the raw pointer
    // stays valid during the call.
    EXPECT_FALSE(XScene::SameTopology(pA.get(), MakeLevel(cQuads).get()));
}

TEST(XSceneFaces, SelectAllFacesIsOneUndoStepThatEndsEverySetsActiveFlag)
{
    SceneFixture f;
    FaceOperationFactory cFactory;
    XGeometry *pPartly = f.AddGeometry(Grid(3, 1));
    XGeometry *pWhole = f.AddGeometry(Grid(2, 1));
    XSubdivisionLevel *pPartlyLevel = pPartly->GetLowestLevel();
    XSubdivisionLevel *pWholeLevel = pWhole->GetLowestLevel();
    // The flag and the level's count of hidden faces are set together, so the level is consistent
    // before the selection reads it.
    pPartlyLevel->SetFaceVisible(0, false);
    ++pPartlyLevel->m_iHiddenFaceCount;
    // Face 2 is selected in advance to tell undo apart from a plain deselection: selecting all
    // gives {0, 1, 1}, and undo must return to {0, 0, 1} and not to all zeros.
    pPartlyLevel->SetFaceSelected(2, true, false, false);
    SelectionSet *pSet = f.m_pScene->FindOrCreateSelectionSet(QStringLiteral("Set"), true);
    pSet->SetActive(true);
    EXPECT_TRUE(XScene::HasSelectedFaces());
    std::vector<std::string> aHeard;
    // Listening starts after the setup, so the single "selection" heard below comes from
    // SelectAllFaces, although it changes two geometries.
    GateListener cListener(aHeard);

    f.m_pScene->SelectAllFaces(true);
    ASSERT_EQ(f.m_cServices.m_cInterface.m_aStores.size(), 1u);
    EXPECT_TRUE(f.m_cServices.m_cInterface.m_aStores[0].m_bClearOther);
    EXPECT_TRUE(f.m_cServices.m_cInterface.m_aStores[0].m_bStored);
    EXPECT_FALSE(pSet->Active());
    EXPECT_EQ(aHeard, (std::vector<std::string>{"selection"}));
    // The hidden face stays as it was.
    EXPECT_EQ(SelectedFaces(*pPartlyLevel), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(SelectedFaces(*pWholeLevel), (std::vector<bool>{true, true}));
    // The last level processed is wholly selected: its geometry becomes the active one.
    EXPECT_EQ(f.m_cServices.m_cInterface.ActiveGeometry(), pWhole);

    // Undo deselects exactly the faces it selected.
    Undo(f.m_cServices.m_cInterface);
    EXPECT_EQ(SelectedFaces(*pPartlyLevel), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(SelectedFaces(*pWholeLevel), (std::vector<bool>{false, false}));
}

TEST(XSceneFaces, SelectAllRecordKeepsEveryFaceIndexInItsOrder)
{
    // [target][entry count], per entry [level id][face count][faces]. However the record holds
    // its faces, it writes back exactly the list it read: runs, gaps, repeats, a descending
    // step and indices the level does not have, which replaying skips.
    SceneFixture f;
    FaceOperationFactory cFactory;
    XGeometry *pGeometry = f.AddGeometry(Grid(3, 2));
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    const int32_t iLevel = f.m_pScene->LevelID(pLevel);
    // Without the repeats and the indices -1, 70000 and 70001, the list names faces 0, 1, 2, 5, 4
    // and 3, which are all six faces of the 3 × 2 grid.
    const std::vector<int32_t> aFaces = {0, 1, 2, 5, 4, 4, -1, 0, 70000, 70001, 3};
    MemoryStream cRecord;
    cRecord << true << int32_t(2) << iLevel << int32_t(aFaces.size());
    cRecord.Write(aFaces.data(), aFaces.size() * sizeof(int32_t));
    // The second entry names the same level with no faces. It must survive the round trip too,
    // neither dropped nor merged with the first.
    cRecord << iLevel << int32_t(0);
    cRecord.Rewind();

    // Built with the opposite target, so a true target after reading can only come from the
    // record.
    Operations::SelectAllOperation cOperation(false);
    cOperation.Serialize(cRecord);
    EXPECT_TRUE(cOperation.Target());
    // Writing is checked before executing, since executing turns the target round and the bytes
    // would then differ in their first field.
    EXPECT_EQ(Written([&](Stream &s) { cOperation.Serialize(s); }), cRecord.m_aBytes);
    cOperation.ExecuteAndInvert();
    EXPECT_EQ(SelectedFaces(*pLevel), (std::vector<bool>{true, true, true, true, true, true}));
    EXPECT_FALSE(cOperation.Target());

    // Selecting a whole level records every face; the stored record (executed, so its target
    // is the undo's) lists them one by one.
    f.m_pScene->SelectAllFaces(false);
    // Dropping what the deselection stored leaves the next selection's record at index 0.
    f.m_cServices.m_cInterface.m_aStores.clear();
    f.m_pScene->SelectAllFaces(true);
    ASSERT_EQ(f.m_cServices.m_cInterface.m_aStores.size(), 1u);
    const QByteArray aFull = Bytes(false) + Bytes(int32_t(1)) + Bytes(iLevel) + Bytes(int32_t(6)) + Bytes(int32_t(0)) + Bytes(int32_t(1)) +
                             Bytes(int32_t(2)) + Bytes(int32_t(3)) + Bytes(int32_t(4)) + Bytes(int32_t(5));
    // Searches for the entry instead of comparing the whole record, so bytes around it do not
    // matter.
    EXPECT_TRUE(f.m_cServices.m_cInterface.m_aStores[0].m_aRecord.contains(aFull))
        << f.m_cServices.m_cInterface.m_aStores[0].m_aRecord.toHex().toStdString();
}

TEST(XSceneFaces, SelectingWhatIsAllSelectedRecordsNothing)
{
    SceneFixture f;
    FaceOperationFactory cFactory;
    XGeometry *pGeometry = f.AddGeometry(Grid(2, 1));
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    for (unsigned i = 0; i < pLevel->FaceCount(); ++i)
        pLevel->SetFaceSelected(i, true, false, false);
    f.m_pScene->SelectAllFaces(true);
    // If the selection had recorded faces that were already selected, this undo would deselect
    // them.
    Undo(f.m_cServices.m_cInterface);
    EXPECT_EQ(SelectedFaces(*pLevel), (std::vector<bool>{true, true}));
    f.m_pScene->SelectAllFaces(false);
    EXPECT_EQ(SelectedFaces(*pLevel), (std::vector<bool>{false, false}));
    EXPECT_FALSE(XScene::HasSelectedFaces());
}
