// Renaming a scene's objects for XML ids, class by class, and the unique-name renamer.
#include "plugins/PqxBridge/pqxfilesdk/ManagedObjects.h"

#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxMemory.h"
#include "scene/KPqxNode.h"
#include "geometry/KPqxMaterials.h"
#include "system/KPqxNameHandler.h"
#include "system/KPqxRenamer.h"
#include "system/KPqxSceneRenamer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqx_scene_renamer_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// Gives a scene's objects names that are valid for a mode and unique within their class, and
// checks the renamer that numbers repeats. The fixture makes one scene, and AddNode hangs nodes
// into it in a known order, because the first holder of a name keeps it and later ones are
// numbered. The scene renamer changes the objects in place, while the unique-name renamer works on
// name handlers and remembers the names it has seen.
class PqxSceneRenamer : public ManagedObjects
{
protected:
    PqxSceneRenamer() : mScene(KPqxScene::Create(mManager, "scene")) {}

    // Without a parent the node goes under the scene's root, so that a walk of the scene reaches
    // it.
    KPqxNode *AddNode(const char *pName, KPqxNode *pParent = nullptr)
    {
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        (pParent ? pParent : mScene->GetRootNode())->AddChild(lNode);
        return lNode;
    }

    KPqxScene *mScene;
};

TEST_F(PqxSceneRenamer, XmlIdModeRenamesEachClassOnItsOwn)
{
    struct NodeCase
    {
        const char *mName;
        const char *mRenamed;
    };
    // An XML id may not contain a colon or begin with a digit, hence a_b and _1box. The second box
    // becomes box_ncl1_1; for the third, number 2 is already a node's name, so it gets 3. The
    // ending _NSclash is cut first, and only then is the name compared: x is free, y is taken.
    const NodeCase lCases[] = {
        {"a:b", "a_b"},           {"1box", "_1box"},          {"box", "box"},
        {"box", "box_ncl1_1"},    {"box_ncl1_2", "box_ncl1_2"}, {"box", "box_ncl1_3"},
        {"x_NSclash", "x"},       {"y", "y"},                 {"y_NSclash", "y_ncl1_1"},
    };
    std::vector<KPqxNode *> lNodes;
    for (const NodeCase &lCase : lCases)
        lNodes.push_back(AddNode(lCase.mName, lNodes.empty() ? nullptr : lNodes.back()));
    KPqxSurfaceMaterial *lMaterial = KPqxSurfaceMaterial::Create(mScene, "box");

    KPqxSceneRenamer lRenamer(mScene);
    EXPECT_TRUE(lRenamer.RenameFor(KPqxSceneRenamer::eXmlIdMode));
    for (size_t i = 0; i < lNodes.size(); ++i) {
        SCOPED_TRACE(lCases[i].mName);
        EXPECT_STREQ(lNodes[i]->GetName(), lCases[i].mRenamed);
        // The initial name has to follow, or the object would keep the old name beside the new
        // one.
        EXPECT_STREQ(lNodes[i]->GetInitialName(), lCases[i].mRenamed);
    }
    EXPECT_STREQ(lMaterial->GetName(), "box");
    // An unknown mode and a missing scene are both reported as false.
    EXPECT_FALSE(lRenamer.RenameFor(4));
    EXPECT_FALSE(KPqxSceneRenamer(nullptr).RenameFor(KPqxSceneRenamer::eXmlIdMode));
}

TEST_F(PqxSceneRenamer, PlainTextModeReplacesControlCharactersAndNumbersRepeats)
{
    // Tab, line breaks and the delete character each become one underscore, while spaces and UTF-8
    // bytes stay. Repeats are counted on the cleaned names: "a\tb" has already become a_b, so the
    // node really called a_b turns into a_b1.
    const char *const lCases[][2] = {
        {"a\tb", "a_b"}, {"line\nbreak\r", "line_break_"}, {"del\x7f", "del_"}, {"my box", "my box"},
        {"box", "box"},  {"box", "box1"},                   {"a_b", "a_b1"},   {"caf\xc3\xa9", "caf\xc3\xa9"},
    };
    std::vector<KPqxNode *> lNodes;
    for (const auto &lCase : lCases)
        lNodes.push_back(AddNode(lCase[0], lNodes.empty() ? nullptr : lNodes.front()));
    KPqxSurfaceMaterial *lMaterial = KPqxSurfaceMaterial::Create(mScene, "box");

    EXPECT_TRUE(KPqxSceneRenamer(mScene).RenameFor(KPqxSceneRenamer::ePlainTextMode));
    for (size_t i = 0; i < lNodes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(lNodes[i]->GetName(), lCases[i][1]);
        EXPECT_STREQ(lNodes[i]->GetInitialName(), lCases[i][1]);
    }
    // Each class is made unique on its own.
    EXPECT_STREQ(lMaterial->GetName(), "box");
}

TEST_F(PqxSceneRenamer, UniqueNamesCountPerNameCaseSensitively)
{
    KPqxUniqueNameRenamer lRenamer;
    const char *const lNames[][2] = {{"a", "a"}, {"a", "a1"}, {"A", "A"}, {"a", "a2"}};
    for (int i = 0; i < 4; ++i) {
        KPqxNameHandler lName(lNames[i][0]);
        // The result says whether the name was changed, so it has to be true exactly where the two
        // columns differ.
        EXPECT_EQ(lRenamer.RenameObject(lName), std::string(lNames[i][0]) != lNames[i][1]);
        EXPECT_STREQ(lName.GetCurrentName(), lNames[i][1]);
    }
    // A name made before is seen: "a1" itself becomes "a11".
    KPqxRenamer *lCopy = lRenamer.Clone();
    KPqxNameHandler lTaken("a1");
    EXPECT_TRUE(lCopy->RenameObject(lTaken));
    EXPECT_STREQ(lTaken.GetCurrentName(), "a11");
    // The clone starts with the names seen so far and adds one of its own. The original does not
    // grow, so the two no longer share their entries.
    EXPECT_EQ(lCopy->GetEntries().size(), lRenamer.GetEntries().size() + 1);
    // The caller owns the clone and has to delete it.
    KPqxDelete(lCopy);
    lRenamer.Clear();
    KPqxNameHandler lAgain("a");
    // After Clear the name a is free again and is kept as it is.
    EXPECT_FALSE(lRenamer.RenameObject(lAgain));
}

} // namespace pqx_scene_renamer_test
