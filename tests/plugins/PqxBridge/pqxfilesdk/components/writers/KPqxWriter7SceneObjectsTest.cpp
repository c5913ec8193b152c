// The version-7 writer's document-level blocks and scene object blocks, read back through the
// container: the scene information with its thumbnail, the global settings, the blocks of
// generic nodes, plugs, selections, collections, poses, references, containers, videos and
// characters, and what embedding their files does.
#include "WriterFixture.h"

#include "core/documents/KPqxCollection.h"
#include "core/documents/KPqxCollections.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxThumbnails.h"
#include "core/math/KPqxMatrix.h"
#include "geometry/KPqxAxisSystem.h"
#include "geometry/KPqxSelectionSet.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxPoses.h"
#include "scene/KPqxVideo.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer7_scene_objects {

namespace {

/// The block of "Objects" whose object name (second value) is the one given, or null.
const PqxFileNode *SceneObjectBlock(const PqxFileTree &pTree, const std::string &pName)
{
    // A tree without an Objects block gives null as well. Blocks with fewer than two values are
    // skipped before the second is read, and the first match wins. The comparison is exact, so
    // callers pass the prefix too, as in "Video::first".
    if (const PqxFileNode *lObjects = pTree.Find("Objects"))
        for (const PqxFileNode &lBlock : lObjects->mChildren)
            if (lBlock.mValues.size() > 1 && lBlock.mValues[1].AsText() == pName)
                return &lBlock;
    return nullptr;
}

/// The same for the object's own name, whatever its name-space prefix.
const PqxFileNode *SceneObjectBlockNamed(const PqxFileTree &pTree, const std::string &pName)
{
    // The separator is part of the suffix, so that looking for "box" does not match a block called
    // "Container::toolbox".
    const std::string lSuffix = "::" + pName;
    if (const PqxFileNode *lObjects = pTree.Find("Objects"))
        for (const PqxFileNode &lBlock : lObjects->mChildren) {
            // A block with fewer than two values counts as having an empty name, which spares the
            // comparison below a range check of its own.
            const std::string lName = lBlock.mValues.size() > 1 ? lBlock.mValues[1].AsText() : "";
            // For "rest" the suffix "::rest" has 6 characters; "Pose::rest" has 10, so the
            // comparison starts at 4 and matches. The size check comes first because the
            // subtraction is unsigned and would wrap for a name shorter than the suffix.
            if (lName == pName ||
                (lName.size() > lSuffix.size() &&
                 lName.compare(lName.size() - lSuffix.size(), lSuffix.size(), lSuffix) == 0))
                return &lBlock;
        }
    return nullptr;
}

// Gives the first value of a field as text, where the field may be a path such as
// "MetaData/Title". A null block, an absent field and a field without values all give "-", so a
// table row can demand absence and a written empty string still reads differently.
std::string SceneObjectText(const PqxFileNode *pBlock, const std::string &pField)
{
    const PqxFileNode *lField = pBlock ? pBlock->Find(pField) : nullptr;
    return lField && !lField->mValues.empty() ? lField->mValues[0].AsText() : "-";
}

// Binary mode keeps the bytes as given, which matters where a test compares embedded content with
// them. The stream is a temporary, so it is flushed and closed at the end of the statement and the
// file is complete before the caller starts a write.
void SceneObjectWriteFile(const std::string &pPath, const std::string &pBytes)
{
    std::ofstream(pPath, std::ios::binary) << pBytes;
}

} // namespace

// Offers two routes to a readable tree. WriteAndRead runs the fixture's full round trip and suits
// tests that look only at the result; WriteBodyOnly drives a writer the caller owns, so the error
// it raised can still be asked of it afterwards.
class PqxWriter7SceneObjects : public WriterFixture
{
protected:
    // Variant 1 is what most object tests use; those on the scene information and the global
    // settings pass 0.
    PqxFileTree WriteAndRead(KPqxDocument *pDocument, int pVariant = 1)
    {
        return WriteAndReadBack(pDocument, pVariant);
    }

    /// The whole body written into a binary memory file, whatever error the write raises.
    static PqxFileTree WriteBodyOnly(KPqxWriterPqx7 &pWriter, KPqxDocument *pDocument)
    {
        KPqxFile lFile;
        lFile.SetVersion7(true);
        EXPECT_TRUE(lFile.ProjectCreateMemoryDirect(nullptr, 0, &pWriter, 7200, true, false));
        // An embedding failure does not turn this result false: the test with unreadable media
        // goes through here, expects true and then finds the error on the writer. A caller that
        // cares about errors must therefore ask the writer for its last one.
        EXPECT_TRUE(pWriter.WriteBody(pDocument, &lFile));
        return CloseAndReadMemory(lFile);
    }

};

TEST_F(PqxWriter7SceneObjects, SceneInformationSitsInTheHeaderAndInLaterDocuments)
{
    KPqxScene *lScene = NewScene();
    KPqxDocumentInfo *lInfo = lScene->GetDocumentInfo();
    ASSERT_NE(lInfo, nullptr);
    lInfo->mTitle = "T";
    // The second scene is created inside the first, so it is written as Document[1] of the same
    // file. The two titles differ to show which information landed where.
    KPqxScene *lSub = KPqxScene::Create(lScene, "sub");
    ASSERT_NE(lSub->GetDocumentInfo(), nullptr);
    lSub->GetDocumentInfo()->mTitle = "inner";
    {
        const PqxFileTree lTree = WriteAndRead(lScene, 0);
        const PqxFileNode *lSceneInfo = lTree.Find("PQXHeaderExtension/SceneInfo");
        ASSERT_NE(lSceneInfo, nullptr);
        // The block line has the prefixed object name first and its type second; the count is
        // asserted so that both can be indexed.
        ASSERT_EQ(lSceneInfo->mValues.size(), 2u);
        EXPECT_EQ(lSceneInfo->mValues[0].AsText(), "SceneInfo::GlobalInfo");
        EXPECT_EQ(lSceneInfo->mValues[1].AsText(), "UserData");
        EXPECT_EQ(SceneObjectText(lSceneInfo, "Type"), "UserData");
        EXPECT_EQ(SceneObjectText(lSceneInfo, "Version"), "100");
        // The document information has no thumbnail attached yet, so the block has to be missing
        // altogether and not merely empty.
        EXPECT_EQ(lSceneInfo->Find("Thumbnail"), nullptr);
        EXPECT_EQ(SceneObjectText(lSceneInfo, "MetaData/Version"), "100");
        EXPECT_EQ(SceneObjectText(lSceneInfo, "MetaData/Title"), "T");
        // Texts that were never set are still written, each with one empty value. The field is
        // asserted first because a missing one would be a null pointer in the line after it.
        for (const char *lText : {"Subject", "Author", "Keywords", "Revision", "Comment"}) {
            const PqxFileNode *lField = lSceneInfo->Find(std::string("MetaData/") + lText);
            ASSERT_NE(lField, nullptr) << lText;
            EXPECT_EQ(lField->mValues.at(0).AsText(), "") << lText;
        }
        EXPECT_NE(lSceneInfo->Find("Properties70"), nullptr);
        EXPECT_EQ(lTree.Find("Documents/Document[0]/SceneInfo"), nullptr) << "the first document has it in the header";
        EXPECT_EQ(SceneObjectText(lTree.Find("Documents/Document[1]/SceneInfo"), "MetaData/Title"), "inner");
    }
    KPqxThumbnail *lThumbnail = KPqxThumbnail::Create(lScene, "thumb");
    // Attaching the thumbnail and choosing a format is not enough to get a block: the first write
    // below happens before any size is set and must leave it out. SetSize therefore has to stay
    // after that write.
    lInfo->SetSceneThumbnail(lThumbnail);
    lThumbnail->SetDataFormat(0);
    EXPECT_EQ(WriteAndRead(lScene, 0).Find("PQXHeaderExtension/SceneInfo/Thumbnail"), nullptr) << "size code 0";
    lThumbnail->SetSize(KPqxThumbnail::e64x64);
    const PqxFileTree lTree = WriteAndRead(lScene, 0);
    const PqxFileNode *lBlock = lTree.Find("PQXHeaderExtension/SceneInfo/Thumbnail");
    ASSERT_NE(lBlock, nullptr);
    EXPECT_EQ(SceneObjectText(lBlock, "Version"), "100");
    EXPECT_EQ(SceneObjectText(lBlock, "Format"), "0");
    EXPECT_EQ(SceneObjectText(lBlock, "Size"), "64");
    EXPECT_EQ(SceneObjectText(lBlock, "ImageEncoding"), "0");
    ASSERT_NE(lBlock->Find("ImageData"), nullptr);
    ASSERT_EQ(lBlock->Find("ImageData")->mValues.size(), 1u);
    // The image is one array value with 64 x 64 pixels at 3 bytes each, which makes 12288 entries.
    EXPECT_EQ(lBlock->Find("ImageData")->mValues[0].mArray.size(), 64u * 64u * 3u);
    lInfo->SetSceneThumbnail(nullptr);
    lScene->Destroy();
}

TEST_F(PqxWriter7SceneObjects, GlobalSettingsFollowTheHeaderWithAFreshAxisSystem)
{
    KPqxScene *lScene = NewScene();
    KPqxGlobalSettings *lSettings = lScene->GetGlobalSettings();
    ASSERT_NE(lSettings, nullptr);
    // This call gives the settings a known axis system before the properties are changed one by
    // one, so the stored system and the properties disagree when the write starts.
    lSettings->SetAxisSystem(KPqxAxisSystem::FromComponents(1, 1, 2, 1, 0, 1));
    // The up axis changed behind the cache's back; the write brings the cache in line.
    lSettings->UpAxis.Set(2);
    lSettings->FrontAxis.Set(1);
    // The write has to come before RestoreDefaults below, as it is the write that refreshes what
    // the defaults are taken from.
    const PqxFileTree lTree = WriteAndRead(lScene, 0);
    // The names come in file order, and the size assertion guards the two lookups by index that
    // follow.
    const std::vector<std::string> lTop = lTree.Root().BlockNames();
    ASSERT_GE(lTop.size(), 2u);
    EXPECT_EQ(lTop[0], "PQXHeaderExtension");
    EXPECT_EQ(lTop[1], "GlobalSettings");
    EXPECT_EQ(SceneObjectText(lTree.Find("GlobalSettings"), "Version"), "1000");
    EXPECT_NE(lTree.Find("GlobalSettings/Properties70"), nullptr);
    // Restoring the defaults makes the cache visible from outside. Had the write left it stale,
    // the up axis would go back to the one given to SetAxisSystem instead of the 2 set directly on
    // the property.
    lSettings->RestoreDefaults();
    EXPECT_EQ(lSettings->UpAxis.Get(), 2) << "the defaults come from the refreshed cache";
    lScene->Destroy();
}

TEST_F(PqxWriter7SceneObjects, EachSceneObjectHasItsBlockAndVersion)
{
    KPqxScene *lScene = NewScene();
    KPqxGenericNode::Create(lScene, "generic");
    lScene->CreateControlSetPlug("plug");
    KPqxSelectionNode::Create(lScene, "picked");
    KPqxSelectionSet::Create(lScene, "chosen");
    KPqxCollection::Create(lScene, "bag");
    KPqxDisplayLayer::Create(lScene, "layer");
    // The two poses differ only in this flag, which is what decides between the "BindPose" and
    // "RestPose" type texts expected below.
    KPqxPose::Create(lScene, "bind")->SetIsBindPose(true);
    KPqxPose::Create(lScene, "rest")->SetIsBindPose(false);
    KPqxReference::Create(lScene, "ref");
    const PqxFileTree lTree = WriteAndRead(lScene);
    // Each row names an object, the block it must be written as and the fields to compare. A "-"
    // demands that a field is absent: the selection node keeps its 100 in a field called like its
    // block and has no Version. Object and block names need not agree, as a selection set appears
    // as a Collection.
    const struct
    {
        const char *mObject;
        const char *mBlock;
        std::vector<std::pair<const char *, const char *>> mFields;
    } cCases[] = {
        {"generic", "GenericNode", {{"Version", "100"}}},
        {"plug", "ControlSetPlug", {{"MultiLayer", "0"}}},
        {"picked", "SelectionNode", {{"SelectionNode", "100"}, {"Version", "-"}}},
        {"chosen", "Collection", {{"Version", "100"}}},
        {"bind", "Pose", {{"Type", "BindPose"}, {"Version", "100"}}},
        {"rest", "Pose", {{"Type", "RestPose"}, {"Version", "100"}}},
        {"ref", "SceneReference", {{"Version", "100"}}},
    };
    for (const auto &lCase : cCases) {
        SCOPED_TRACE(lCase.mObject);
        // The lookup ignores the prefix because it differs between the object classes, and the
        // table lists only the plain names. The assertion stops the test before a null block is
        // used and prints the whole tree.
        const PqxFileNode *lBlock = SceneObjectBlockNamed(lTree, lCase.mObject);
        ASSERT_NE(lBlock, nullptr) << lTree.Print();
        EXPECT_EQ(lBlock->mName, lCase.mBlock);
        for (const auto &lField : lCase.mFields)
            EXPECT_EQ(SceneObjectText(lBlock, lField.first), lField.second) << lField.first;
    }
    EXPECT_EQ(SceneObjectBlockNamed(lTree, "bag"), nullptr) << "a scene writes no plain collections";
    lScene->Destroy();

    // A plain document writes its plain collections, and a display layer is not one of them.
    KPqxDocument *lDocument = KPqxDocument::Create(mManager, "plain");
    // The names are the same as in the scene above, so the kind of document is what makes the
    // difference between a collection that is left out and one that is written.
    KPqxCollection::Create(lDocument, "bag");
    KPqxDisplayLayer::Create(lDocument, "layer");
    const PqxFileTree lPlain = WriteAndRead(lDocument);
    const PqxFileNode *lBag = SceneObjectBlockNamed(lPlain, "bag");
    ASSERT_NE(lBag, nullptr);
    EXPECT_EQ(lBag->mName, "Collection");
    EXPECT_EQ(SceneObjectText(lBag, "Version"), "100");
    const PqxFileNode *lLayer = SceneObjectBlockNamed(lPlain, "layer");
    // The layer may be missing or be written under another block name; either is accepted as long
    // as it does not come out as a Collection.
    EXPECT_TRUE(!lLayer || lLayer->mName != "Collection") << "a display layer is not a plain collection";
    lDocument->Destroy();
}

// Every instanced object of a whole write is listed in the document references; a pose block
// written without its reference listed stands for a header that cannot be written.
TEST_F(PqxWriter7SceneObjects, APoseWhoseHeaderFailsIsLeftOutAndTheNextIsWritten)
{
    KPqxScene *lScene = NewScene();
    KPqxPose *lTemplate = KPqxPose::Create(lScene, "template");
    // Cloning with this mode gives a pose that refers to its template. Its header has to name that
    // template's reference, which makes it the one that can fail here, while "after" is an
    // ordinary pose and needs none.
    auto *lInstance = static_cast<KPqxPose *>(lTemplate->Clone(1, lScene));
    ASSERT_NE(lInstance, nullptr);
    lInstance->SetName("instance");
    KPqxPose *lAfter = KPqxPose::Create(lScene, "after");
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    // WritePoseBlock is called directly and not as a step of a whole write, so the state it works
    // on is filled by hand: the settings, the document, the scene and the list of references.
    KPqxWriterPqx7State &lState = lWriter->GetState();
    lState.mIOSettings = mSettings;
    lState.mDocument = lScene;
    lState.mScene = lScene;
    // The list exists but stays empty. The template's reference cannot be found in it, and that is
    // what makes the header of the instance fail.
    lState.mDocumentReferences = std::make_unique<KPqxDocumentReferenceList>();
    // The Objects field and its block are opened by hand and closed in reverse order, so the pose
    // blocks end up where SceneObjectBlock looks for them.
    const PqxFileTree lTree = WriteInto(*lWriter, true, [&] {
        lState.mFile->FieldWriteBegin("Objects");
        lState.mFile->FieldWriteBlockBegin();
        // The failing pose goes first on purpose. Only then does the next call show that a refused
        // header leaves the file in a state where another block can be written.
        EXPECT_FALSE(lWriter->WritePoseBlock(lInstance, "Pose"));
        EXPECT_TRUE(lWriter->WritePoseBlock(lAfter, "Pose"));
        lState.mFile->FieldWriteBlockEnd();
        lState.mFile->FieldWriteEnd();
    });
    // The writer lives until the end of the test while the scene is destroyed a few lines below,
    // so its state must not keep pointing at the scene.
    lState.mScene = nullptr;
    lState.mDocument = nullptr;
    EXPECT_EQ(SceneObjectBlock(lTree, "Pose::instance"), nullptr);
    EXPECT_NE(SceneObjectBlock(lTree, "Pose::after"), nullptr) << lTree.Print();
    // A refused pose is reported twice: as false to the caller, and as a warning that names the
    // object, so that the loss can be traced in a whole write.
    KString lWarnings;
    lWriter->GetWarnings(lWarnings);
    EXPECT_NE(std::string(lWarnings.BufferConst()).find("Pose::instance"), std::string::npos) << lWarnings;
    lInstance->Destroy();
    lScene->Destroy();
}

TEST_F(PqxWriter7SceneObjects, AContainerEmbedsItsTemplateAndTheFilesItExtends)
{
    // The three files hold different bytes, so the checks below can tell both which file a Content
    // field came from and in which order they were embedded.
    const std::string lTemplate = Path("box.xml");
    const std::string lFirst = Path("first.xml");
    const std::string lSecond = Path("second.xml");
    SceneObjectWriteFile(lTemplate, "<templates/>");
    SceneObjectWriteFile(lFirst, "first");
    SceneObjectWriteFile(lSecond, "second");
    KPqxScene *lScene = NewScene();
    KPqxContainer *lContainer = KPqxContainer::Create(lScene, "box");
    lContainer->TemplatePath.Set(KString(lTemplate.c_str()));
    // Setting the path has to leave the container with a template object, since the extending
    // files are added to that object and not to the container.
    ASSERT_NE(lContainer->GetContainerTemplate(), nullptr);
    lContainer->GetContainerTemplate()->AddExtendTemplatePath(lFirst.c_str());
    lContainer->GetContainerTemplate()->AddExtendTemplatePath(lSecond.c_str());

    // Embedding has not been switched on yet, so the container is written without a single Content
    // field. The same scene is written again after the setting changes, which makes the setting
    // the sole difference.
    EXPECT_EQ(SceneObjectBlock(WriteAndRead(lScene), "Container::box")->Count("Content"), 0);
    mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|EMBEDDED", true);
    const PqxFileTree lTree = WriteAndRead(lScene);
    const PqxFileNode *lBlock = SceneObjectBlock(lTree, "Container::box");
    ASSERT_NE(lBlock, nullptr);
    EXPECT_EQ(SceneObjectText(lBlock, "Version"), "100");
    // The template's own file comes first and the extending files follow in the order they were
    // added.
    const std::vector<const PqxFileNode *> lContents = lBlock->Children("Content");
    ASSERT_EQ(lContents.size(), 3u);
    EXPECT_EQ(lContents[0]->mValues.at(0).AsText(), "<templates/>");
    EXPECT_EQ(lContents[1]->mValues.at(0).AsText(), "first");
    EXPECT_EQ(lContents[2]->mValues.at(0).AsText(), "second");

    // A template that names a folder leaves its field empty and a warning; the write goes on.
    lContainer->TemplatePath.Set(KString(mFolder.File("").c_str()));
    const PqxFileTree lFolder = WriteAndRead(lScene);
    const std::vector<const PqxFileNode *> lAfter = SceneObjectBlock(lFolder, "Container::box")->Children("Content");
    // The count stays at three because the unreadable template still gets its field, only without
    // a value. A reader that goes by position therefore finds the extending files where they were
    // before.
    ASSERT_EQ(lAfter.size(), 3u);
    EXPECT_TRUE(lAfter[0]->mValues.empty());
    EXPECT_NE(std::string(mWrittenWarnings.BufferConst()).find("Could not embed "), std::string::npos);
    lScene->Destroy();
}

TEST_F(PqxWriter7SceneObjects, VideosStoreTheirNamesAndEmbedEachMediaFileOnce)
{
    const std::string lMedia = Path("media.png");
    SceneObjectWriteFile(lMedia, "PIXELS");
    KPqxScene *lScene = NewScene();
    KPqxVideo *lFirst = KPqxVideo::Create(lScene, "first");
    KPqxVideo *lSecond = KPqxVideo::Create(lScene, "second");
    // Both videos name the same file, which is the condition for the bytes being stored once. The
    // first one written carries them.
    ASSERT_TRUE(lFirst->SetFileName(lMedia.c_str()));
    ASSERT_TRUE(lSecond->SetFileName(lMedia.c_str()));
    lFirst->SetUseMipMap(true);
    mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|EMBEDDED", true);
    const PqxFileTree lTree = WriteAndRead(lScene);
    // The relative name is read from the video object after the write, not from the file; the test
    // itself sets only the full name, and that one must be unchanged.
    EXPECT_EQ(std::string(lFirst->GetRelativeFileName()), "media.png");
    EXPECT_EQ(std::string(lFirst->GetFileName().BufferConst()), lMedia);
    const PqxFileNode *lBlock = SceneObjectBlock(lTree, "Video::first");
    ASSERT_NE(lBlock, nullptr);
    EXPECT_EQ(SceneObjectText(lBlock, "Filename"), lMedia);
    EXPECT_EQ(SceneObjectText(lBlock, "RelativeFilename"), "media.png");
    EXPECT_EQ(SceneObjectText(lBlock, "UseMipMap"), "1");
    EXPECT_EQ(SceneObjectText(lBlock, "Content"), "PIXELS");
    const PqxFileNode *lAgain = SceneObjectBlock(lTree, "Video::second");
    ASSERT_NE(lAgain, nullptr);
    // The second video keeps its Content field but without a value, so an empty field here differs
    // from a video written without embedding support. The assertion comes first because the next
    // line uses the field unchecked.
    ASSERT_NE(lAgain->Find("Content"), nullptr);
    EXPECT_TRUE(lAgain->Find("Content")->mValues.empty()) << "the bytes are in the file once";
    lScene->Destroy();
}

TEST_F(PqxWriter7SceneObjects, AMediaFileThatCannotBeEmbeddedRaisesError7AndTheNextVideoIsWritten)
{
    const std::string lMedia = Path("present.png");
    SceneObjectWriteFile(lMedia, "PIXELS");
    mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|EMBEDDED", true);
    // Two kinds of unusable media are tried, a path with no file behind it and a path that is a
    // folder. Both must end in the same error code and text.
    for (const std::string &lBad : {Path("missing.png"), mFolder.File("")}) {
        SCOPED_TRACE(lBad);
        // Scene and writer are new in each pass, so an error left by the missing file cannot be
        // mistaken for one raised by the folder.
        KPqxScene *lScene = NewScene();
        KPqxVideo *lBroken = KPqxVideo::Create(lScene, "broken");
        ASSERT_TRUE(lBroken->SetFileName(lBad.c_str()));
        // The usable video is created after the broken one, so its embedded bytes show that
        // writing went on past the failure.
        ASSERT_TRUE(KPqxVideo::Create(lScene, "fine")->SetFileName(lMedia.c_str()));
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
        const PqxFileTree lTree = WriteBodyOnly(*lWriter, lScene);
        EXPECT_EQ(lWriter->GetLastErrorID(), KPqxWriter::eOutOfMemoryForEmbedding);
        EXPECT_STREQ(lWriter->GetLastErrorString(), "Out of memory resources for embedding textures");
        const PqxFileNode *lBlock = SceneObjectBlock(lTree, "Video::broken");
        ASSERT_NE(lBlock, nullptr) << "the block is closed normally";
        // The failed video still has a Content field, only with no value in it.
        EXPECT_TRUE(lBlock->Find("Content")->mValues.empty());
        EXPECT_EQ(SceneObjectText(SceneObjectBlock(lTree, "Video::fine"), "Content"), "PIXELS");
        // The connections are a section of their own beside the objects, so finding them shows
        // that the body was carried on beyond the videos.
        EXPECT_NE(lTree.Find("Connections"), nullptr);
        lScene->Destroy();
    }
}

TEST_F(PqxWriter7SceneObjects, AnInstancedVideoWritesOnlyItsProperties)
{
    KPqxScene *lScene = NewScene();
    KPqxVideo *lTemplate = KPqxVideo::Create(lScene, "template");
    auto *lInstance = static_cast<KPqxVideo *>(lTemplate->Clone(1, lScene));
    ASSERT_NE(lInstance, nullptr);
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    // The content writer is called on its own, outside a whole write, so the scene and the
    // document it works for are set here.
    lWriter->GetState().mScene = lScene;
    lWriter->GetState().mDocument = lScene;
    // No block is opened around the call, so whatever it writes lands directly under the root, and
    // that is where the checks look.
    const PqxFileTree lTree =
        WriteInto(*lWriter, true, [&] { EXPECT_TRUE(lWriter->WriteVideoContent(*lInstance, "clip.png", false)); });
    // The type and the file name are left to the template the instance comes from, even though a
    // relative name is passed in. Writing them would repeat what a reader can take from the
    // template.
    EXPECT_EQ(lTree.Root().Find("Type"), nullptr);
    EXPECT_EQ(lTree.Root().Find("Filename"), nullptr);
    lInstance->Destroy();
    lScene->Destroy();
}

TEST_F(PqxWriter7SceneObjects, ACharacterHasItsFlagsAndSixteenLinkFields)
{
    KPqxScene *lScene = NewScene();
    KPqxCharacter::Create(lScene, "hero");
    const PqxFileTree lTree = WriteAndRead(lScene);
    const PqxFileNode *lBlock = SceneObjectBlockNamed(lTree, "hero");
    ASSERT_NE(lBlock, nullptr);
    // A character is stored in a Constraint block, so looking for it by a block name of
    // "Character" would find nothing; the object name is the way to reach it.
    EXPECT_EQ(lBlock->mName, "Constraint");
    EXPECT_EQ(SceneObjectText(lBlock, "MultiLayer"), "0");
    // These are the values of a character nobody has changed: characterized, with both locks off.
    EXPECT_EQ(SceneObjectText(lBlock, "CHARACTERIZE"), "1");
    EXPECT_EQ(SceneObjectText(lBlock, "LOCK_XFORM"), "0");
    EXPECT_EQ(SceneObjectText(lBlock, "LOCK_PICK"), "0");
    // BlockNames leaves out the flags checked above, which are plain fields without a block of
    // their own. The property block does have one and is removed, so that the link fields alone
    // remain.
    std::vector<std::string> lLinks = lBlock->BlockNames();
    lLinks.erase(std::remove(lLinks.begin(), lLinks.end(), "Properties70"), lLinks.end());
    // The comparison covers order and count as well as names. No link has been set on this
    // character, so all sixteen fields are written even when they have nothing to refer to.
    EXPECT_EQ(lLinks, (std::vector<std::string>{"REFERENCE", "LEFT_FLOOR", "RIGHT_FLOOR", "LEFT_HANDFLOOR",
                                                "RIGHT_HANDFLOOR", "BASE", "AUXILIARY", "SPINE", "NECK", "ROLL",
                                                "SPECIAL", "LEFTHAND", "RIGHTHAND", "LEFTFOOT", "RIGHTFOOT",
                                                "PROPS"}));
    lScene->Destroy();
}

// In a whole write the selection set lists its members, the pose its entries and the
// character's group field its link.
TEST_F(PqxWriter7SceneObjects, AWholeWriteFillsMembersPoseEntriesAndCharacterLinks)
{
    KPqxScene *lScene = NewScene();
    // One node serves as the member of the set, the entry of the pose and the target of the link,
    // so every count expected below is 1.
    KPqxNode *lArm = PqxSceneAddNode(*lScene, nullptr, "Arm");
    KPqxSelectionSet::Create(lScene, "set")->AddMember(lArm);
    KPqxPose *lPose = KPqxPose::Create(lScene, "rest");
    lPose->Add(lArm, KPqxMatrix(), true, false);
    KPqxCharacter *lCharacter = KPqxCharacter::Create(lScene, "hero");
    KPqxCharacterLink lLink;
    lLink.mNode = lArm;
    lLink.mName = "Hips";
    // The id of the first entry in the first group decides where the link goes: it must turn up in
    // the BASE field, not in REFERENCE, which comes first in the file.
    ASSERT_TRUE(lCharacter->SetCharacterLink(KPqxCharacter::GetGroupNodeId(0, 0), lLink));
    const PqxFileTree lTree = WriteAndRead(lScene);
    EXPECT_EQ(SceneObjectText(SceneObjectBlockNamed(lTree, "set"), "NbMembers"), "1") << lTree.Print();
    EXPECT_EQ(SceneObjectText(SceneObjectBlockNamed(lTree, "rest"), "NbPoseNodes"), "1");
    const PqxFileNode *lHero = SceneObjectBlockNamed(lTree, "hero");
    ASSERT_NE(lHero, nullptr);
    const PqxFileNode *lBase = lHero->Find("BASE");
    ASSERT_NE(lBase, nullptr);
    // LINK is nested inside the group's field, so it is looked up from there and not from the
    // character's block.
    EXPECT_NE(lBase->Find("LINK"), nullptr) << lTree.Print();
    lScene->Destroy();
}

} // namespace pqxsdk_2012_0::test::writer7_scene_objects
