// The mesh selector that runs the framework's selections as undoable selection steps.
#include "MaskdabFixture.h"

#include "Maskdab/CustomSelector.h"
#include "MeshSelector.h"
#include "scene/SceneTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using CustomSelectorTest = MaskdabFixture;

Store<unsigned int> Faces(std::initializer_list<unsigned> aFaces)
{
    Store<unsigned int> a;
    for (unsigned f : aFaces)
        a.Add(f);
    return a;
}

} // namespace

TEST_F(CustomSelectorTest, IsThePreferredSelector)
{
    const std::unique_ptr<MeshSelector> pSelector(MeshSelector::CreateInstance());
    ASSERT_NE(pSelector, nullptr);
    EXPECT_EQ(pSelector->RuntimeClass(), CustomSelector::StaticClass());
    EXPECT_EQ(CustomSelector::StaticClass()->DisplayName(), QStringLiteral("Custom Mesh Selector"));
}

// Selecting faces 3 and 5 is one step; its undo deselects both, face 3 too although it was
// selected before. Every call fires the selection gate.
TEST_F(CustomSelectorTest, SelectIsOneStepThatUndoesTheListedFaces)
{
    XSubdivisionLevel *pLevel = Active(Add(Grid(3, 3)));
    SelectFaces(*pLevel, {3});
    std::vector<std::string> aHeard;
    GateListener cGates(aHeard);
    ClearUndo();
    CustomSelector cSelector;
    cSelector.Select(pLevel, true, Faces({3, 5}), false);
    EXPECT_EQ(SelectedFaces(*pLevel), (FaceSet{3, 5}));
    EXPECT_EQ(aHeard, std::vector<std::string>({"selection"}));
    Undo();
    EXPECT_TRUE(SelectedFaces(*pLevel).empty());
    EXPECT_TRUE(NothingToUndo());
    Redo();
    EXPECT_EQ(SelectedFaces(*pLevel), (FaceSet{3, 5}));

    // Deselecting nothing still records a step, which changes nothing.
    ClearUndo();
    cSelector.Select(pLevel, false, Faces({}), false);
    EXPECT_FALSE(NothingToUndo());
    Undo();
    EXPECT_EQ(SelectedFaces(*pLevel), (FaceSet{3, 5}));
    EXPECT_TRUE(NothingToUndo());
}

// Three meshes, the later calls joined to the first: one undo step reverts all three.
TEST_F(CustomSelectorTest, JoinedCallsAreOneStep)
{
    XSubdivisionLevel *aLevels[] = {Active(Add(Grid(2, 2))), Active(Add(Grid(2, 2))), Active(Add(Grid(2, 2)))};
    ClearUndo();
    CustomSelector cSelector;
    bool bKeep = false;
    for (XSubdivisionLevel *pLevel : aLevels)
    {
        cSelector.Select(pLevel, true, Faces({1, 2}), bKeep);
        bKeep = true;
    }
    for (XSubdivisionLevel *pLevel : aLevels)
        EXPECT_EQ(SelectedFaces(*pLevel), (FaceSet{1, 2}));
    Undo();
    for (XSubdivisionLevel *pLevel : aLevels)
        EXPECT_TRUE(SelectedFaces(*pLevel).empty());
    EXPECT_TRUE(NothingToUndo());
}

// Face numbers past the mesh are left out and logged; a level that is not the active one is
// undone on that level.
TEST_F(CustomSelectorTest, OutOfRangeFacesAreSkippedAndOtherLevelsKeepTheirStep)
{
    XGeometry *pGeometry = Add(Grid(2, 2), 2);
    XSubdivisionLevel *pLevel0 = SceneFixture::Level(*pGeometry, 0);
    XSubdivisionLevel *pLevel1 = SceneFixture::Level(*pGeometry, 1);
    pGeometry->SetActiveLevel(pLevel1);
    ClearUndo();
    LogCapture cLog;
    CustomSelector cSelector;
    cSelector.Select(pLevel0, true, Faces({2, 4, 4000}), false);
    EXPECT_EQ(SelectedFaces(*pLevel0), (FaceSet{2}));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("2 face numbers beyond the mesh's 4 faces"))) << cLog.Text().toStdString();
    SelectFaces(*pLevel1, {2});
    Undo();
    EXPECT_TRUE(SelectedFaces(*pLevel0).empty());
    EXPECT_EQ(SelectedFaces(*pLevel1), (FaceSet{2}));
}
