// The version-6 writer's blocks that describe the document: the thumbnail block, the scene
// information with its metadata, the global settings, generic nodes, selection nodes and sets,
// plain collections and nested documents.
#include "Writer6Fixture.h"

#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxCollection.h"
#include "core/documents/KPqxCollections.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxThumbnails.h"
#include "geometry/KPqxSelectionSet.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0::test::writer6_scene_objects {

// Each test gets a scene of its own, made before its body runs and destroyed after it. Objects
// created with that scene as owner are not released one by one in the tests, and their pointers
// must not be used once the fixture is gone.
class PqxWriter6SceneObjects : public Writer6Fixture
{
protected:
    PqxWriter6SceneObjects() : mScene(NewScene()) {}
    ~PqxWriter6SceneObjects() override { mScene->Destroy(); }

    /// The object block of the type and prefixed name in "Objects", or null.
    static const PqxFileNode *Block6(const PqxFileTree &pTree, const char *pType, const std::string &pName)
    {
        // The lookup goes by block type first and then by the block's first value, which holds the
        // prefixed name, such as "Collection::bag". Blocks without any value are passed over
        // before that value is read, and a tree without "Objects" gives null, so callers must
        // check the result.
        if (const PqxFileNode *lObjects = pTree.Find("Objects"))
            for (const PqxFileNode *lBlock : lObjects->Children(pType))
                if (!lBlock->mValues.empty() && lBlock->mValues[0].AsText() == pName)
                    return lBlock;
        return nullptr;
    }

    // Makes a thumbnail owned by the document with a repeatable image. Byte i holds i * 31 cut to
    // eight bits: byte 5 is 155, byte 9 is 279 - 256 = 23. The factor is odd, so all 256 byte
    // values turn up, those above 127 too. When the size leaves the thumbnail without an image
    // buffer, the fill is skipped and the thumbnail comes back empty.
    static KPqxThumbnail *Thumbnail6(KPqxDocument *pOwner, int pSize)
    {
        KPqxThumbnail *lThumbnail = KPqxThumbnail::Create(pOwner, "look");
        lThumbnail->SetDataFormat(0);
        lThumbnail->SetSize(pSize);
        if (uint8_t *lImage = lThumbnail->GetThumbnailImage())
            for (int i = 0; i < lThumbnail->GetSizeInBytes(); ++i)
                lImage[i] = uint8_t(i * 31);
        return lThumbnail;
    }

    KPqxScene *mScene;
};

TEST_F(PqxWriter6SceneObjects, AThumbnailWritesItsImageOneIntegerAByteAndNothingWithoutImage)
{
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    KPqxThumbnail *lEmpty = Thumbnail6(mScene, KPqxThumbnail::eNotSet);
    // A thumbnail without an image is no error: the writer reports success and leaves the file as
    // it was.
    const PqxFileTree lNothing = WriteInto6(*lWriter, true, [&] { EXPECT_TRUE(lWriter->WriteThumbnail(lEmpty)); });
    // A run whose callback writes nothing serves as the yardstick. Nodes that the helper itself
    // may leave at the root then count the same on both sides, so equal counts mean the thumbnail
    // added nothing.
    const PqxFileTree lBlank = WriteInto6(*lWriter, true, [] {});
    EXPECT_EQ(lNothing.Root().mChildren.size(), lBlank.Root().mChildren.size()) << lNothing.Print();
    EXPECT_EQ(lNothing.Find("Thumbnail"), nullptr);
    EXPECT_EQ(lNothing.Find("Properties60"), nullptr) << "not even its properties";

    KPqxThumbnail *lLook = Thumbnail6(mScene, KPqxThumbnail::e64x64);
    const PqxFileTree lTree = WriteInto6(*lWriter, true, [&] { EXPECT_TRUE(lWriter->WriteThumbnail(lLook)); });
    const PqxFileNode *lBlock = lTree.Find("Thumbnail");
    ASSERT_NE(lBlock, nullptr) << lTree.Print();
    EXPECT_TRUE(lBlock->mValues.empty());
    EXPECT_NE(lBlock->Find("Properties60"), nullptr);
    EXPECT_EQ(Pqx6FieldValues(lBlock->Find("Version")), std::vector<double>{100});
    EXPECT_EQ(Pqx6FieldValues(lBlock->Find("Format")), std::vector<double>{0});
    EXPECT_EQ(Pqx6FieldValues(lBlock->Find("Size")), std::vector<double>{64});
    EXPECT_EQ(Pqx6FieldValues(lBlock->Find("ImageEncoding")), std::vector<double>{0});
    const std::vector<double> lImage = Pqx6FieldValues(lBlock->Find("ImageData"));
    // 64 * 64 pixels of three bytes each make 12288 values, one integer for each byte. The size
    // must be right before the loop below uses these indices on the image.
    ASSERT_EQ(lImage.size(), 12288u);
    // ASSERT ends the test at the first wrong byte, so a shifted image does not print thousands of
    // failures.
    for (size_t i = 0; i < lImage.size(); ++i)
        ASSERT_EQ(lImage[i], double(lLook->GetThumbnailImage()[i])) << i;
    // Guards the sign of the bytes: the pattern holds values such as 155, which would come back as
    // -101 if they were written as signed chars.
    EXPECT_TRUE(std::all_of(lImage.begin(), lImage.end(), [](double v) { return v >= 0 && v <= 255; }));
}

TEST_F(PqxWriter6SceneObjects, SceneInformationCarriesItsMetadataAndThumbnail)
{
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(0);
    // Without a document info the call still succeeds, and no "SceneInfo" block may appear.
    const PqxFileTree lNone = WriteInto6(*lWriter, false, [&] { EXPECT_TRUE(lWriter->WriteSceneInfo(nullptr)); });
    EXPECT_EQ(lNone.Find("SceneInfo"), nullptr);

    KPqxDocumentInfo *lInfo = KPqxDocumentInfo::Create(mScene, "info");
    lInfo->mTitle = "Chair";
    lInfo->mAuthor = "Ada";
    // The quotes inside the text must come back unchanged from both the text and the binary form.
    lInfo->mComment = "oak, \"waxed\"";
    lInfo->SetSceneThumbnail(Thumbnail6(mScene, KPqxThumbnail::e64x64));
    mScene->SetDocumentInfo(lInfo);
    // One writer and one info object serve both passes, so the first write must leave nothing
    // behind that changes the second.
    for (const bool lBinary : {false, true}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        const PqxFileTree lTree = WriteInto6(*lWriter, lBinary, [&] { lWriter->WriteSceneInfo(lInfo); });
        const PqxFileNode *lBlock = lTree.Find("SceneInfo");
        ASSERT_NE(lBlock, nullptr) << lTree.Print();
        EXPECT_EQ(Pqx6FieldTexts(lBlock), (std::vector<std::string>{"SceneInfo::GlobalInfo", "UserData"}));
        // Only nested blocks are named here, in file order. "Type" and "Version" are plain fields
        // of the same block, so they are missing from this list and are looked up separately.
        EXPECT_EQ(lBlock->BlockNames(), (std::vector<std::string>{"Thumbnail", "MetaData", "Properties60"}));
        EXPECT_EQ(Pqx6FieldTexts(lBlock->Find("Type")), std::vector<std::string>{"UserData"});
        EXPECT_EQ(Pqx6FieldValues(lBlock->Find("Version")), std::vector<double>{100});
        EXPECT_EQ(Pqx6FieldValues(lBlock->Find("Thumbnail")->Find("ImageData")).size(), 12288u);
        const PqxFileNode *lMeta = lBlock->Find("MetaData");
        EXPECT_EQ(Pqx6FieldValues(lMeta->Find("Version")), std::vector<double>{100});
        // Three of these texts are never set on the info. Their fields must still be written, each
        // with one empty string, because a missing field would not compare equal to {""}.
        const std::pair<const char *, const char *> cTexts[] = {{"Title", "Chair"}, {"Subject", ""},
                                                                {"Author", "Ada"},  {"Keywords", ""},
                                                                {"Revision", ""},   {"Comment", "oak, \"waxed\""}};
        for (const auto &[lField, lText] : cTexts)
            EXPECT_EQ(Pqx6FieldTexts(lMeta->Find(lField)), std::vector<std::string>{lText}) << lField;
    }
    // Without a thumbnail the block has none.
    lInfo->SetSceneThumbnail(nullptr);
    // The same info object is written again after its thumbnail was detached, so a block that
    // still appeared here would come from stale state.
    const PqxFileTree lBare = WriteInto6(*lWriter, true, [&] { lWriter->WriteSceneInfo(lInfo); });
    ASSERT_NE(lBare.Find("SceneInfo"), nullptr);
    EXPECT_EQ(lBare.Find("SceneInfo")->Find("Thumbnail"), nullptr);
}

TEST_F(PqxWriter6SceneObjects, EachKindOfDocumentObjectHasItsBlock)
{
    KPqxNode *lLeg = PqxSceneAddNode(*mScene, nullptr, "Leg");
    KPqxGenericNode *lGeneric = KPqxGenericNode::Create(mScene, "generic");
    KPqxSelectionNode *lPicked = KPqxSelectionNode::Create(mScene, "picked");
    lPicked->SetSelectionObject(lLeg);
    // One index keeps the array from being empty, as the row for the selection node below expects
    // a "VertexIndexArray" field.
    lPicked->mVertexIndexArray.Add(3);
    KPqxSelectionSet *lSet = KPqxSelectionSet::Create(mScene, "chosen");
    lSet->AddMember(lLeg);
    lSet->AddMember(lPicked);
    KPqxDocument *lLibrary = KPqxDocument::Create(mScene, "Lib");
    // The whole scene is written as text, since the end of this test looks at the raw characters
    // and not only at the parsed tree.
    const PqxFileTree lTree = WriteWhole6(mScene, 0);

    const PqxFileNode *lSettings = lTree.Find("Objects") ? lTree.Find("Objects")->Find("GlobalSettings") : nullptr;
    ASSERT_NE(lSettings, nullptr) << lTree.Print();
    EXPECT_EQ(Pqx6FieldValues(lSettings->Find("Version")), std::vector<double>{1000});
    EXPECT_NE(lSettings->Find("Properties60"), nullptr);

    // One expected block: where it is found, which field carries its version, and which fields
    // must and must not be there. The name is a std::string, so each row keeps its own copy and
    // does not depend on the buffer that BufferConst() points into.
    struct Row
    {
        const char *mType;
        std::string mName;
        const char *mVersionField;
        std::vector<const char *> mFields;
        std::vector<const char *> mAbsent;
    };
    // The selection node is the odd one out: its version sits in a field called "SelectionNode",
    // and a "Version" field must be absent. The selection set is written under the type
    // "Collection" but keeps its own prefix in the name.
    const Row cRows[] = {
        {"GenericNode", lGeneric->GetNameWithPrefix().BufferConst(), "Version", {"Properties60"}, {}},
        {"SelectionNode", "SelectionNode::picked", "SelectionNode", {"Properties60", "Node", "VertexIndexArray"},
         {"Version"}},
        {"Collection", "SelectionSet::chosen", "Version", {"Properties60", "NbMembers", "Member"}, {}},
        {"Document", lLibrary->GetNameWithPrefix().BufferConst(), "Version", {"Properties60"}, {}},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mName);
        const PqxFileNode *lBlock = Block6(lTree, lRow.mType, lRow.mName);
        ASSERT_NE(lBlock, nullptr) << lTree.Print();
        EXPECT_EQ(Pqx6FieldValues(lBlock->Find(lRow.mVersionField)), std::vector<double>{100});
        for (const char *lField : lRow.mFields)
            EXPECT_NE(lBlock->Find(lField), nullptr) << lField;
        for (const char *lField : lRow.mAbsent)
            EXPECT_EQ(lBlock->Find(lField), nullptr) << lField;
    }
    // One "Member" for the node and one for the selection node, so members of both kinds are
    // written.
    EXPECT_EQ(Block6(lTree, "Collection", "SelectionSet::chosen")->Count("Member"), 2);
    // The selection node's block opens with its version under the block's own name.
    const std::string lText = mWrittenText;
    // The quoted name is part of the search because the version field inside the block starts with
    // the same word, and only the header is followed by the name.
    const size_t lHeader = lText.find("SelectionNode: \"SelectionNode::picked\"");
    ASSERT_NE(lHeader, std::string::npos) << lText;
    // Steps past the opening brace and any white space to the first field of the block.
    const size_t lFirst = lText.find_first_not_of(" \t\n", lText.find('{', lHeader) + 1);
    // "SelectionNode: 100" is 18 characters long: 13 for the word, 2 for the colon and space, 3
    // for the number. The count must change along with the text.
    EXPECT_EQ(lText.compare(lFirst, 18, "SelectionNode: 100"), 0) << lText.substr(lFirst, 40);
}

TEST_F(PqxWriter6SceneObjects, ThePlainCollectionListSkipsSetsLayersAndStacks)
{
    // Four objects of different collection kinds go into one scene, and only the first may come
    // out of the call below. A writer that accepted every kind of collection would give more than
    // the one block asserted.
    KPqxCollection::Create(mScene, "bag");
    KPqxSelectionSet::Create(mScene, "chosen");
    KPqxDisplayLayer::Create(mScene, "layer");
    KPqxAnimStack::Create(mScene, "walk");
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    const PqxFileTree lTree = WriteInto6(*lWriter, true, [&] { EXPECT_TRUE(lWriter->WriteCollections(mScene)); });
    const std::vector<const PqxFileNode *> lBlocks = lTree.Root().Children("Collection");
    ASSERT_EQ(lBlocks.size(), 1u) << lTree.Print();
    EXPECT_EQ(lBlocks[0]->mValues.at(0).AsText(), "Collection::bag");
    EXPECT_EQ(Pqx6FieldValues(lBlocks[0]->Find("Version")), std::vector<double>{100});
    EXPECT_NE(lBlocks[0]->Find("Properties60"), nullptr);
    // This differs from the selection set in the test above, whose "Collection" block does carry
    // "NbMembers". The type name alone therefore does not tell whether a member list follows.
    EXPECT_EQ(lBlocks[0]->Find("NbMembers"), nullptr) << "no members list";
}

} // namespace pqxsdk_2012_0::test::writer6_scene_objects
