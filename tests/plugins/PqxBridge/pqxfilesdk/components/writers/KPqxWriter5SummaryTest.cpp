// The version-5 writer's summary header and its media section, read back from its own files.
#include "WriterFixture.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxThumbnails.h"
#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxFileTexture.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxCamera.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"
#include "writers/KPqxWriterPqx5.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer5_summary {

// Writes whole files to disk and reads them back in two ways: the summary from the extended
// section 0, and the media list from the file's body. WriteOwnFile runs the full sequence of
// create, write and close and returns the warnings, which some tests compare word for word. The
// export options live in settings shared through the fixture, so a test that changes them puts
// them back before it ends. The summary and media tests use this one fixture under two alias
// names.
class PqxWriter5Files : public WriterFixture
{
protected:
    /// Writes the scene into an own file of the mode through `Write`; the writer's warnings.
    std::string WriteOwnFile(KPqxScene *pScene, const std::string &pPath, int pMode = 1)
    {
        Owned<KPqxWriterPqx5> lWriter(KPqxNew<KPqxWriterPqx5>(*mManager, mExporter, 0));
        // Mode 1 writes a binary file and 0 a text file. It is set before the file is created.
        lWriter->SetFileMode(pMode);
        EXPECT_TRUE(lWriter->FileCreate(pPath.c_str())) << lWriter->GetLastErrorString();
        EXPECT_TRUE(lWriter->Write(pScene)) << lWriter->GetLastErrorString();
        EXPECT_TRUE(lWriter->FileClose()) << lWriter->GetLastErrorString();
        KString lWarnings;
        // Collected after closing, so warnings from the whole run are included.
        lWriter->GetWarnings(lWarnings);
        return lWarnings.BufferConst();
    }
    PqxFileTree ReadSummary(const std::string &pPath)
    {
        PqxFileTree lTree;
        // Section 0 holds the summary. Only that section is parsed, without a password being
        // given.
        EXPECT_TRUE(lTree.ReadExtendedSection(pPath, 0)) << lTree.GetError();
        return lTree;
    }
    static int64_t IntOf(const PqxFileNode *pField)
    {
        // A missing or empty field gives -1, so it can't pass for an expected 0.
        return pField && !pField->mValues.empty() ? pField->mValues[0].AsInteger() : -1;
    }
    static std::string TextOf(const PqxFileNode *pField)
    {
        return pField && !pField->mValues.empty() ? pField->mValues[0].AsText() : "<none>";
    }
    /// A 64 x 64 RGB thumbnail of the scene.
    KPqxThumbnail *NewThumbnail(KPqxScene &pScene)
    {
        KPqxThumbnail *lThumbnail = KPqxThumbnail::Create(&pScene, "thumb");
        // Format and size are set before the buffer is made, because GetSizeInBytes depends on
        // them: 64 x 64 x 3 = 12288 bytes.
        lThumbnail->SetDataFormat(0);
        lThumbnail->SetSize(KPqxThumbnail::e64x64);
        std::vector<unsigned char> lPixels(size_t(lThumbnail->GetSizeInBytes()), 200);
        // The pixels are in a local buffer that ends with this function, while the writer reads
        // the image later, so the thumbnail has to keep its own copy.
        lThumbnail->SetThumbnailImage(lPixels.data());
        return lThumbnail;
    }
    void SetTemplateOption(bool pValue) { mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Template", pValue); }
    bool GetTemplateOption() const { return mSettings->GetBoolProp("Export|AdvOptGrp|Pqx|Template", false); }
};

using PqxWriter5Summary = PqxWriter5Files;
using PqxWriter5Media = PqxWriter5Files;

TEST_F(PqxWriter5Summary, CountsTemplateAndPasswordFollowTheScene)
{
    KPqxScene *lScene = NewScene();
    KPqxNode *lA = PqxSceneAddNode(*lScene, nullptr, "A");
    PqxSceneAddNode(*lScene, lA, "B");
    PqxSceneAddNode(*lScene, nullptr, "C");
    // The character is expected in two counts below, as a character and as a constraint.
    lScene->CreateCharacter("hero");
    // Without document information the summary leaves out its scene information block.
    lScene->SetDocumentInfo(nullptr);
    struct Row
    {
        const char *mCase;
        const char *mMarkName;
        // Set to the opposite of what the scene calls for, so each row shows that the writer
        // overwrites the option, once to false and once to true.
        bool mOptionBefore;
        int mTemplate;
    };
    const Row cRows[] = {
        {"no mark, option set before", nullptr, true, 0},
        {"a node marked as template", "scene:~pqxexport~", false, 1},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // The new name stays on the node, so the row without a mark has to come first.
        if (lRow.mMarkName)
            lA->SetName(lRow.mMarkName);
        SetTemplateOption(lRow.mOptionBefore);
        const std::string lPath = Path("summary.pqx");
        WriteOwnFile(lScene, lPath);
        const PqxFileTree lTree = ReadSummary(lPath);
        const PqxFileNode *lSummary = lTree.Find("Summary");
        ASSERT_NE(lSummary, nullptr) << lTree.Print();
        EXPECT_EQ(IntOf(lSummary->Find("Version")), 101);
        EXPECT_EQ(IntOf(lSummary->Find("Template")), lRow.mTemplate);
        EXPECT_EQ(GetTemplateOption(), lRow.mTemplate == 1) << "the option follows the scene";
        EXPECT_EQ(IntOf(lSummary->Find("PasswordProtection")), 0);
        const PqxFileNode *lCount = lSummary->Find("ContentCount");
        ASSERT_NE(lCount, nullptr);
        EXPECT_EQ(lCount->Find("Version")->mValues.at(0).mType, 'S') << "the content version is a string";
        EXPECT_EQ(TextOf(lCount->Find("Version")), "100");
        // A, B and C are counted, and the child counts like the others. The scene's root node is
        // not included.
        EXPECT_EQ(IntOf(lCount->Find("Model")), 3);
        EXPECT_EQ(IntOf(lCount->Find("Device")), 0);
        EXPECT_EQ(IntOf(lCount->Find("Character")), 1);
        EXPECT_EQ(IntOf(lCount->Find("Actor")), 0);
        EXPECT_EQ(IntOf(lCount->Find("Constraint")), 1);
        EXPECT_EQ(IntOf(lCount->Find("Media")), 0);
        EXPECT_EQ(lSummary->Find("SceneInfo"), nullptr) << "no document information";
    }
    // The last row leaves the option on, so it is switched off for later users of the settings.
    SetTemplateOption(false);
    lScene->Destroy();
}

TEST_F(PqxWriter5Summary, APasswordIsClaimedOnlyWhenTheFileHoldsIt)
{
    mSettings->SetStringProp("Export|AdvOptGrp|Pqx|Password", "secret");
    // The password text alone isn't the whole setup; the enable option is set along with it.
    mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Password_Enable", true);
    KPqxScene *lScene = NewScene();
    const std::string lPath = Path("protected.pqx");
    WriteOwnFile(lScene, lPath);
    // The summary can be read without the password, so a reader can learn that the file is
    // protected.
    EXPECT_EQ(IntOf(ReadSummary(lPath).Find("Summary/PasswordProtection")), 1);
    const std::string lText = Path("protected_text.pqx");
    // In text mode the options are unchanged, but the password is dropped with a warning and the
    // write still succeeds.
    EXPECT_EQ(WriteOwnFile(lScene, lText, 0), "Password ignored: text files cannot be password protected\n");
    PqxFileTree lTree;
    EXPECT_FALSE(lTree.ReadExtendedSection(lText, 0)) << "a text file has no summary section";
    mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Password_Enable", false);
    mSettings->SetStringProp("Export|AdvOptGrp|Pqx|Password", "");
    lScene->Destroy();
}

TEST_F(PqxWriter5Summary, SceneInformationAndSelectedTakesAreListed)
{
    KPqxScene *lScene = NewScene();
    KPqxDocumentInfo *lInfo = KPqxDocumentInfo::Create(lScene, "info");
    lInfo->mTitle = "Title text";
    lInfo->SetSceneThumbnail(NewThumbnail(*lScene));
    lScene->SetDocumentInfo(lInfo);
    struct Take
    {
        const char *mName;
        bool mSelected;
        const char *mComment;
    };
    // Only "Walk" and "Jump" should be listed: "Run" isn't selected, and "Default" is left out
    // although it is.
    for (const Take &lTake : {Take{"Default", true, ""}, Take{"Walk", true, "slow"}, Take{"Run", false, ""},
                              Take{"Jump", true, ""}}) {
        ASSERT_TRUE(lScene->CreateAnimStack(lTake.mName));
        KPqxTakeInfo lTakeInfo;
        lTakeInfo.name = lTake.mName;
        lTakeInfo.select = lTake.mSelected;
        lTakeInfo.description = lTake.mComment;
        lTakeInfo.localTimeSpan = KTimeSpan{KTime(0), KTime(100)};
        // One take with a thumbnail and one without let the test check both the presence and the
        // absence of the block.
        if (std::string(lTake.mName) == "Walk")
            lTakeInfo.SetTakeThumbnail(NewThumbnail(*lScene));
        ASSERT_TRUE(lScene->SetTakeInfo(lTakeInfo));
    }
    lScene->ActiveAnimStackName.Set(KString("Walk"));
    const std::string lPath = Path("takes.pqx");
    WriteOwnFile(lScene, lPath);
    const PqxFileTree lTree = ReadSummary(lPath);
    const PqxFileNode *lSceneInfo = lTree.Find("Summary/SceneInfo");
    ASSERT_NE(lSceneInfo, nullptr) << lTree.Print();
    EXPECT_EQ(TextOf(lSceneInfo), "SceneInfo::GlobalInfo");
    EXPECT_EQ(TextOf(lSceneInfo->Find("Type")), "UserData");
    EXPECT_EQ(TextOf(lSceneInfo->Find("MetaData/Title")), "Title text");
    EXPECT_EQ(TextOf(lSceneInfo->Find("MetaData/Author")), "") << "empty texts are written too";
    const PqxFileNode *lImage = lSceneInfo->Find("Thumbnail/ImageData");
    ASSERT_NE(lImage, nullptr);
    EXPECT_EQ(lImage->mValues.size(), 12288u) << "one integer a byte of a 64 x 64 RGB image";
    EXPECT_EQ(lImage->mValues.front().AsInteger(), 200);
    const PqxFileNode *lTakes = lTree.Find("Summary/Takes");
    ASSERT_NE(lTakes, nullptr);
    EXPECT_EQ(IntOf(lTakes->Find("Version")), 101);
    EXPECT_EQ(TextOf(lTakes->Find("Current")), "Walk");
    std::vector<std::string> lNames;
    for (const PqxFileNode *lTake : lTakes->Children("Take"))
        lNames.push_back(TextOf(lTake));
    // The order of creation is kept, so the first take is "Walk" and "Take[1]" is "Jump".
    EXPECT_EQ(lNames, (std::vector<std::string>{"Walk", "Jump"}));
    const PqxFileNode *lWalk = lTakes->Find("Take");
    EXPECT_EQ(TextOf(lWalk->Find("Comments")), "slow");
    EXPECT_NE(lWalk->Find("LocalTime"), nullptr);
    EXPECT_NE(lWalk->Find("ReferenceTime"), nullptr);
    EXPECT_NE(lWalk->Find("Thumbnail"), nullptr);
    const PqxFileNode *lJump = lTakes->Find("Take[1]");
    EXPECT_EQ(lJump->Find("Comments"), nullptr) << "an empty comment is left out";
    EXPECT_EQ(lJump->Find("Thumbnail"), nullptr);
    lScene->Destroy();
}

TEST_F(PqxWriter5Summary, AThumbnailOfSizeZeroIsLeftOut)
{
    KPqxScene *lScene = NewScene();
    KPqxDocumentInfo *lInfo = KPqxDocumentInfo::Create(lScene, "info");
    KPqxThumbnail *lThumbnail = NewThumbnail(*lScene);
    // The size is cleared after the image was set, so the thumbnail exists but has no dimensions.
    // Only its block is left out; the scene information around it stays.
    lThumbnail->SetSize(KPqxThumbnail::eNotSet);
    lInfo->SetSceneThumbnail(lThumbnail);
    lScene->SetDocumentInfo(lInfo);
    const std::string lPath = Path("nothumb.pqx");
    WriteOwnFile(lScene, lPath);
    const PqxFileTree lTree = ReadSummary(lPath);
    ASSERT_NE(lTree.Find("Summary/SceneInfo"), nullptr) << lTree.Print();
    EXPECT_EQ(lTree.Find("Summary/SceneInfo/Thumbnail"), nullptr);
    lScene->Destroy();
}

TEST_F(PqxWriter5Summary, ANestedBodyHasNoSummary)
{
    KPqxScene *lScene = NewScene();
    Owned<KPqxWriterPqx5> lWriter(KPqxNew<KPqxWriterPqx5>(*mManager, mExporter, 0));
    const std::string lPath = Path("nested.pqx");
    KPqxFile lFile;
    // The test creates the file itself and calls WriteBody directly, as for a body inside another
    // file. Write, which the other tests go through, is not used.
    ASSERT_TRUE(lFile.ProjectCreate(lPath.c_str(), lWriter.get(), true, false));
    EXPECT_TRUE(lWriter->WriteBody(lScene, &lFile, 0));
    EXPECT_TRUE(lFile.ProjectClose());
    PqxFileTree lTree;
    EXPECT_FALSE(lTree.ReadExtendedSection(lPath, 0));
    lScene->Destroy();
}

TEST_F(PqxWriter5Media, MediaNamesAreUniquePerFile)
{
    KPqxScene *lScene = NewScene();
    struct Row
    {
        const char *mFile;
        bool mCamera;
        const char *mMediaName;
    };
    // Names are unique per file path, not per object: both textures and the camera using
    // /img/wood.tif share "wood", while /other/wood.tif and /e/wood.png become "wood1" and
    // "wood2". Texture names lose the extension, but the camera's sky.jpg keeps it. The empty path
    // gets no name and no entry.
    const Row cRows[] = {
        {"/img/wood.tif", false, "wood"},  {"/img/wood.tif", false, "wood"},  {"/other/wood.tif", false, "wood1"},
        {"/e/wood.png", false, "wood2"},   {"/img/wood.tif", true, "wood"},   {"/bg/sky.jpg", true, "sky.jpg"},
        {"", false, ""},
    };
    // Textures and cameras are kept apart in the order of the rows, so two counters are enough to
    // find a row's object again.
    std::vector<KPqxFileTexture *> lTextures;
    std::vector<KPqxCamera *> lCameras;
    for (const Row &lRow : cRows) {
        if (lRow.mCamera) {
            KPqxCamera *lCamera = KPqxCamera::Create(lScene, "cam");
            lCamera->SetBackgroundFileName(lRow.mFile);
            lCameras.push_back(lCamera);
        } else {
            KPqxFileTexture *lTexture = KPqxFileTexture::Create(lScene, "tex");
            lTexture->SetFileName(lRow.mFile);
            lTextures.push_back(lTexture);
        }
    }
    const std::string lPath = Path("media.pqx");
    WriteOwnFile(lScene, lPath);
    size_t lTexture = 0, lCamera = 0;
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mFile);
        // The media names are read from the scene objects after writing, since the writer stores
        // them there.
        const std::string lName = lRow.mCamera ? lCameras[lCamera++]->GetBackgroundMediaName()
                                               : lTextures[lTexture++]->GetMediaName().BufferConst();
        EXPECT_EQ(lName, lRow.mMediaName);
    }
    PqxFileTree lTree;
    ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
    const PqxFileNode *lVideos = lTree.Find("Media/Video");
    ASSERT_NE(lVideos, nullptr) << lTree.Print();
    std::vector<std::string> lEntries;
    for (const PqxFileNode *lEntry : lVideos->Children("Video")) {
        // Joining name and path checks in one comparison that they belong together and that the
        // order is right.
        lEntries.push_back(TextOf(lEntry) + " " + TextOf(lEntry->Find("Filename")));
        EXPECT_EQ(TextOf(lEntry->Find("Type")), "Clip");
        EXPECT_NE(lEntry->Find("RelativeFilename"), nullptr);
        EXPECT_EQ(lEntry->Find("Content"), nullptr) << "nothing embedded unless asked";
    }
    EXPECT_EQ(lEntries, (std::vector<std::string>{"wood /img/wood.tif", "wood1 /other/wood.tif",
                                                  "wood2 /e/wood.png", "sky.jpg /bg/sky.jpg"}));
    // Four distinct files, although seven objects were created.
    EXPECT_EQ(IntOf(ReadSummary(lPath).Find("Summary/ContentCount/Media")), 4);
    lScene->Destroy();
}

TEST_F(PqxWriter5Media, ASceneWithoutMediaHasAnEmptyList)
{
    KPqxScene *lScene = NewScene();
    const std::string lPath = Path("nomedia.pqx");
    WriteOwnFile(lScene, lPath);
    PqxFileTree lTree;
    ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
    const PqxFileNode *lVideos = lTree.Find("Media/Video");
    // The list itself is still written when there is nothing to put into it, and only its children
    // are missing.
    ASSERT_NE(lVideos, nullptr) << lTree.Print();
    EXPECT_TRUE(lVideos->mChildren.empty());
    EXPECT_EQ(IntOf(ReadSummary(lPath).Find("Summary/ContentCount/Media")), 0);
    lScene->Destroy();
}

TEST_F(PqxWriter5Media, OnlyBinaryFilesEmbedAndOnlyRegularFiles)
{
    const std::string lImage = Path("pixels.png");
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the writer reads them.
    std::ofstream(lImage, std::ios::binary) << "PIXELS";
    const std::string lFolder = Path("folder.png");
    // A folder with an image's name: the path exists, but there are no file contents to embed.
    std::filesystem::create_directories(lFolder);
    mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|EMBEDDED", true);
    KPqxScene *lScene = NewScene();
    KPqxFileTexture::Create(lScene, "image")->SetFileName(lImage.c_str());
    KPqxFileTexture::Create(lScene, "folder")->SetFileName(lFolder.c_str());
    // Both modes run with embedding switched on, so any difference comes from the file mode alone.
    for (const int lMode : {1, 0}) {
        SCOPED_TRACE(lMode);
        const std::string lPath = Path(lMode ? "embedded.pqx" : "embedded_text.pqx");
        const std::string lWarnings = WriteOwnFile(lScene, lPath, lMode);
        PqxFileTree lTree;
        ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        const PqxFileNode *lEntry = lTree.Find("Media/Video/Video");
        const PqxFileNode *lFolderEntry = lTree.Find("Media/Video/Video[1]");
        ASSERT_NE(lEntry, nullptr) << lTree.Print();
        ASSERT_NE(lFolderEntry, nullptr);
        EXPECT_EQ(lEntry->Find("Content") != nullptr, lMode == 1);
        EXPECT_EQ(lEntry->Find("OriginalFilename") != nullptr, lMode == 1);
        EXPECT_EQ(lEntry->Find("Version") != nullptr, lMode == 1);
        if (lMode == 0) {
            // In text mode nothing is read for embedding, so not even the folder causes a warning.
            EXPECT_EQ(lWarnings, "");
            continue;
        }
        EXPECT_EQ(TextOf(lEntry->Find("Content")), "PIXELS");
        EXPECT_EQ(IntOf(lEntry->Find("OriginalFormat")), 1);
        EXPECT_EQ(TextOf(lEntry->Find("OriginalFilename")), lImage);
        ASSERT_NE(lFolderEntry->Find("Content"), nullptr);
        // The field is present but has no value, so a folder differs from text mode, where the
        // field is missing.
        EXPECT_TRUE(lFolderEntry->Find("Content")->mValues.empty()) << "a folder is not embedded";
        // The exact text also shows that the regular file caused no warning. The failed embedding
        // doesn't make the write fail, as WriteOwnFile expects success.
        EXPECT_EQ(lWarnings, "Could not embed " + lFolder + "\n");
    }
    mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|EMBEDDED", false);
    lScene->Destroy();
}

} // namespace pqxsdk_2012_0::test::writer5_summary
