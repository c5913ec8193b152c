// Media a native file embeds, written back below the media folder: the version-7 "Embedding"
// section with its consumers, the precomputed file of a stereo camera and the template files of
// a container; names that would leave the media folder, and links planted inside it.
#include "EmbeddingFixture.h"

#include "readers/KPqxNativeReadSteps.h"
#include "scene/KPqxCameraStereo.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxNode.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxMesh.h"
#include "system/KPqxXRefManager.h"
#include "system/KPqxTempFileName.h"

#include <filesystem>

namespace pqxsdk_2012_0::test::embedding {
namespace {

namespace fs = std::filesystem;

// Builds small native files in memory, writes them into a scratch folder, runs a reader over them
// and compares the files and property values it leaves behind. The embedding tests share one
// growing mFixture: AddFile and AddConsumer append to its "Embedding" block, then ReadSection or a
// reader opened by hand consumes it, and Media and WrittenFiles look at the outcome. The stereo
// and container tests build a fixture of their own with a single record and call the step for that
// record directly. Loops that compare written files delete the media folder before each pass,
// because output of an earlier pass would otherwise count for the next one.
class PqxEmbedding : public EmbeddingFixture
{
protected:
    /// A "File" block of the "Embedding" section.
    PqxFixtureField &AddFile(const std::string &pStored)
    {
        // The section is made on first use, so all files of a fixture end up in one "Embedding"
        // block.
        if (!mEmbedding)
            mEmbedding = &mFixture.Field("Embedding");
        PqxFixtureField &lFile = mEmbedding->Field("File");
        lFile.Field("Filename").String(pStored);
        return lFile;
    }
    // The count is passed on to AddBlobContent unchanged. Tests that expect the bytes to be
    // written back leave the default; the failure test passes -1, or 10 for only three bytes.
    PqxFixtureField &AddFile(const std::string &pStored, const std::string &pBytes, int pCount = -2)
    {
        PqxFixtureField &lFile = AddFile(pStored);
        AddBlobContent(lFile, pBytes, pCount);
        return lFile;
    }
    static void AddConsumer(PqxFixtureField &pFile, int64_t pId, const char *pProperty, int pIndex)
    {
        PqxFixtureField *lConsumers = nullptr;
        // An existing "Consumers" block is looked up first, so a second call for the same file
        // adds to it instead of opening another. GetChildren gives a const view of the children;
        // casting that away is valid because pFile itself is not const.
        for (const PqxFixtureField &lChild : pFile.GetChildren())
            if (lChild.GetName() == "Consumers")
                lConsumers = const_cast<PqxFixtureField *>(&lChild);
        if (!lConsumers)
            lConsumers = &pFile.Field("Consumers");
        // The order of the three values is the format: object id, property name, then the index of
        // the part to replace in that property.
        lConsumers->Field("Consumer").Long(pId).String(pProperty).Int(pIndex);
    }

    /// Reads the section of the fixture, written as scene.pqx, with the scene's root node as
    /// object 0.
    Owned<KPqxReaderNative7> ReadSection(bool pBinary = true)
    {
        // ReadEmbedding is called directly and not through Read, so the scene has to be put into
        // the reader's data by hand for consumers of object 0 to be found. The media-folder test
        // leaves this out, as its file has no consumers.
        Owned<KPqxReaderNative7> lReader = Open<KPqxReaderNative7>(mFixture, pBinary);
        lReader->GetData()->mScene = mScene;
        // True is expected even when single files fail: the tests for refused names, bad counts
        // and links also go through here and check the damage file by file.
        EXPECT_TRUE(lReader->ReadEmbedding(mScene));
        return lReader;
    }

    // Holds just for reads without a folder option or preset; with option "D" the same file would
    // be in D/scene.pqm.
    std::string Media(const std::string &pName) const { return mFolder.File("scene.pqm/" + pName); }

    PqxFixtureFile mFixture{7100};
    // Not owned: points into the tree of mFixture and is null until the first AddFile. Whoever
    // assigns a new mFixture must set it back to null, or the next AddFile would write through a
    // pointer into the replaced tree.
    PqxFixtureField *mEmbedding = nullptr;
};

// Runs one embedded file through the three ways to choose a folder. The option names a parent,
// below which scene.pqm is still made, while a preset folder is used as it is and wins over the
// option: with "D" and "P" both given, the file lands in P/a.png.
TEST_F(PqxEmbedding, TheMediaFolderIsBesideTheFileInTheOptionsFolderOrThePresetOne)
{
    struct Row
    {
        const char *mCase;
        const char *mOption; ///< relative to the scratch folder
        const char *mPreset;
        const char *mExpected; ///< the written file, relative to the scratch folder
    };
    const Row cRows[] = {
        {"no option", "", nullptr, "scene.pqm/a.png"},
        {"option D", "D", nullptr, "D/scene.pqm/a.png"},
        {"preset folder", "D", "P", "P/a.png"},
    };
    AddFile("a.png", "xyz");
    for (const bool lBinary : {true, false})
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(std::string(lRow.mCase) + (lBinary ? " binary" : " text"));
            // All three candidates are cleared, since a file left by the row before would show up
            // in WrittenFiles.
            for (const char *lFolder : {"scene.pqm", "D", "P"})
                fs::remove_all(mFolder.File(lFolder));
            // Only the option's folder is made beforehand; P and the scene.pqm folders are left
            // for the reader to create.
            fs::create_directories(mFolder.File("D"));
            // The settings object is shared by all rows, so a row without an option has to write
            // an empty string. Otherwise the first text row would still see "D" from the last
            // binary row.
            mSettings->SetStringProp(KPqxNativeReadSteps::cMediaFolderKey,
                                     *lRow.mOption ? mFolder.File(lRow.mOption).c_str() : "");
            // Opened by hand because the preset folder has to be set between opening the file and
            // reading the section.
            Owned<KPqxReaderNative7> lReader = Open<KPqxReaderNative7>(mFixture, lBinary);
            if (lRow.mPreset)
                lReader->SetEmbeddingExtractionFolder(mFolder.File(lRow.mPreset).c_str());
            ASSERT_TRUE(lReader->ReadEmbedding(mScene));
            EXPECT_EQ(Bytes(mFolder.File(lRow.mExpected)), "xyz");
            // Comparing the whole set also proves that no second copy went to one of the folders
            // that lost.
            EXPECT_EQ(WrittenFiles(), std::set<std::string>{lRow.mExpected});
            // -1 is the id of a reader without an error.
            EXPECT_EQ(lReader->GetLastErrorID(), -1);
        }
}

TEST_F(PqxEmbedding, WithoutAMediaFolderTheSectionStopsAndTheReadCompletes)
{
    // Every candidate is a plain file, so no folder can be made there.
    fs::create_directories(mFolder.File("D"));
    // An empty plain file takes the place of each folder the reader may try: below the option's
    // folder, beside the scene file and in the private temporary folder. A directory cannot be
    // created under a name that a file already has.
    Plant(mFolder.File("D/scene.pqm"), "");
    Plant(mFolder.File("scene.pqm"), "");
    Plant(std::string(KPqxGetPrivateTempFolder().BufferConst()) + "/scene.pqm", "");
    mSettings->SetStringProp(KPqxNativeReadSteps::cMediaFolderKey, mFolder.File("D").c_str());
    AddFile("a.png", "xyz");
    AddFile("b.png", "uvw");
    const std::string lPath = Write(mFixture, true, "scene.pqx");
    // A full Read is used here instead of ReadSection, because the point is that a failed section
    // does not fail the read around it.
    Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
    EXPECT_TRUE(lReader->Read(mScene)) << "the rest of the read goes on";
    // The failure is still reported in two places: the reader holds the general error, and the
    // file object behind it holds code 11 with the text.
    EXPECT_EQ(lReader->GetLastErrorID(), KPqxReader::eUnidentifiedError);
    EXPECT_EQ(FileOf(*lReader)->GetLastErrorID(), 11);
    EXPECT_STREQ(FileOf(*lReader)->GetLastErrorString(), "Unable to create .pqm folder to extract embedded files.");
    // Just the two planted files in the scratch folder remain, so neither a.png nor b.png was
    // written. The third planted file lies outside that folder and is not listed.
    EXPECT_EQ(WrittenFiles(), (std::set<std::string>{"D/scene.pqm", "scene.pqm"}));
}

TEST_F(PqxEmbedding, StoredNamesLandInsideTheMediaFolder)
{
    struct Row
    {
        const char *mStored;
        const char *mTarget; ///< below the media folder; empty: skipped
    };
    // Absolute names, names with a drive or server and names that climb out keep just their last
    // part: "C:\dir\z.png" gives z.png. Other relative names keep their folders, with "." and
    // doubled slashes dropped and backslashes taken as separators, so "./d//e.png" gives d/e.png.
    // A name that is empty or ends in a slash or ".." names no file and is skipped.
    const Row cRows[] = {
        {"textures/wood.png", "textures/wood.png"},
        {"/abs/x.png", "x.png"},
        {"a/../../y.png", "y.png"},
        {"C:\\dir\\z.png", "z.png"},
        {"\\\\server\\share\\w.png", "w.png"},
        {"./d//e.png", "d/e.png"},
        {"sub\\f.png", "sub/f.png"},
        {"", ""},
        {"folder/", ""},
        {"dir/..", ""},
    };
    // Text files carry no control characters.
    const Row cBinaryRows[] = {{"bad\x01name.png", ""}, {"tab\tname.png", ""}};
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        fs::remove_all(mFolder.File("scene.pqm"));
        // The fixture is rebuilt for each form because the binary pass adds rows that the text
        // pass must not contain.
        mFixture = PqxFixtureFile(7100);
        mEmbedding = nullptr;
        std::set<std::string> lExpected;
        for (const Row &lRow : cRows) {
            // The content repeats the stored name, so a file that landed at the target of another
            // row is noticed when the bytes are compared.
            AddFile(lRow.mStored, std::string("content of ") + lRow.mStored);
            if (*lRow.mTarget)
                lExpected.insert(std::string("scene.pqm/") + lRow.mTarget);
        }
        // These names are not entered in lExpected: each must be skipped without leaving a file
        // under any changed name.
        if (lBinary)
            for (const Row &lRow : cBinaryRows)
                AddFile(lRow.mStored, "control");
        ReadSection(lBinary);
        EXPECT_EQ(WrittenFiles(), lExpected);
        for (const Row &lRow : cRows)
            if (*lRow.mTarget) {
                EXPECT_EQ(Bytes(Media(lRow.mTarget)), std::string("content of ") + lRow.mStored) << lRow.mStored;
            }
    }
}

TEST_F(PqxEmbedding, ContentsAreWrittenByteForByteAndTheLaterOfOnePathWins)
{
    std::string lBinaryBytes;
    // 7 is odd, so i * 7 runs through all 256 byte values before it repeats. The 3000 bytes
    // therefore contain zeros, quotes and line breaks, which a text form has to carry through
    // unharmed.
    for (int i = 0; i < 3000; ++i)
        lBinaryBytes += char(i * 7);
    AddFile("big.bin", lBinaryBytes);
    // Both entries name the same path; the order of these two calls decides that "second" is what
    // remains.
    AddFile("twice.png", "first");
    AddFile("twice.png", "second");
    AddFile("empty.png", "");
    PqxFixtureField &lChunks = AddFile("chunks.png");
    // The count is 6, but the chunks hold 3 + 2 + 3 = 8 bytes. After "abc" and "de" one byte is
    // left to take, so only "f" comes from the last chunk and "gh" is dropped.
    PqxFixtureField &lContent = lChunks.Field("Content").Int(6);
    lContent.Field("BinaryData").Raw("abc").Raw("de");
    lContent.Field("BinaryData").Raw("fgh");
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        fs::remove_all(mFolder.File("scene.pqm"));
        ReadSection(lBinary);
        EXPECT_EQ(Bytes(Media("big.bin")), lBinaryBytes);
        EXPECT_EQ(Bytes(Media("twice.png")), "second");
        // Checked before the bytes, so that an empty result in the next check cannot stand for a
        // file that was never made.
        EXPECT_TRUE(fs::is_regular_file(Media("empty.png")));
        EXPECT_EQ(Bytes(Media("empty.png")), "");
        EXPECT_EQ(Bytes(Media("chunks.png")), "abcdef") << "the count ends the content";
    }
}

// Pairs a file whose content cannot be read with a good one behind it. The bad file must leave
// nothing on disk, not even a part, yet its consumer is renamed all the same and the good file is
// still extracted.
TEST_F(PqxEmbedding, AFailedContentLeavesNoFileAndStillUpdatesItsConsumers)
{
    KPqxProperty lName = KPqxProperty::CreateOnObject(mScene->GetRootNode(), DTKString, "FileName");
    const KString lOld("old.png");
    // The content is "abc": a count of 10 asks for more bytes than there are, and -1 is no usable
    // length.
    for (const int lCount : {-1, 10}) {
        SCOPED_TRACE(lCount);
        fs::remove_all(mFolder.File("scene.pqm"));
        // The value is put back for each count; otherwise the second pass would start with
        // "lost.png" from the first and the last check would prove nothing.
        lName.Set(&lOld, ePqxString);
        mFixture = PqxFixtureFile(7100);
        mEmbedding = nullptr;
        AddConsumer(AddFile("lost.png", "abc", lCount), 0, "FileName", 0);
        AddFile("kept.png", "def");
        ReadSection();
        EXPECT_FALSE(fs::exists(Media("lost.png")));
        EXPECT_EQ(Bytes(Media("kept.png")), "def") << "the next file is read";
        EXPECT_EQ(lName.Get<KString>(ePqxString), KString("lost.png"));
    }
}

TEST_F(PqxEmbedding, LinksInsideTheMediaFolderAreNotFollowed)
{
    // The folder "outside" lies beside the media folder, inside the same scratch folder, so the
    // test can watch it.
    Plant(mFolder.File("outside/victim.png"), "keep");
    // The media folder has to exist before links can be planted in it, which also means the reader
    // finds it already there.
    fs::create_directories(mFolder.File("scene.pqm"));
    fs::create_directory_symlink(mFolder.File("outside"), Media("linked"));
    fs::create_symlink(mFolder.File("outside/victim.png"), Media("file.png"));
    // Three ways out are tried: over an existing file behind a linked folder, to a new file behind
    // that folder, and through a link that is itself the target.
    AddFile("linked/victim.png", "evil");
    AddFile("linked/new.png", "evil");
    AddFile("file.png", "evil");
    ReadSection();
    EXPECT_EQ(Bytes(mFolder.File("outside/victim.png")), "keep");
    EXPECT_FALSE(fs::exists(mFolder.File("outside/new.png")));
    // The link must still be a link, so it was neither written through nor replaced by a plain
    // file.
    EXPECT_TRUE(fs::is_symlink(Media("file.png")));
}

TEST_F(PqxEmbedding, ConsumersTakeTheStoredNameAtTheirIndex)
{
    struct Row
    {
        const char *mCase;
        int64_t mId;
        const char *mProperty;
        const char *mValue;
        int mIndex;
        const char *mStored;
        const char *mExpected;
    };
    // The value is a list of names separated by "|", and the index counts its parts. Index 1 of
    // "a.png|b.png" with "c.png" gives "a.png|c.png"; index 5 finds no part and an empty value has
    // no part 0, so both stay as they are.
    const Row cRows[] = {
        {"root node, index 0", 0, "FileName", "old.png", 0, "new.png", "new.png"},
        {"empty value has no part 0", 0, "FileName", "", 0, "new.png", ""},
        {"second reference", 0, "Refs", "a.png|b.png", 1, "c.png", "a.png|c.png"},
        {"the same name", 0, "Refs", "a.png|b.png", 0, "a.png", "a.png|b.png"},
        {"index beyond the parts", 0, "Refs", "a.png|b.png", 5, "c.png", "a.png|b.png"},
        {"registered object", 42, "Refs", "a.png|b.png", 0, "c.png", "c.png|b.png"},
        {"unknown object", 43, "Refs", "a.png|b.png", 0, "c.png", "a.png|b.png"},
        {"unknown property", 0, "Nothing", "a.png", 0, "c.png", ""},
    };
    KPqxNode *lOther = KPqxNode::Create(mManager, "other");
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // Row 43 also takes lOther as its target, although only 42 is registered. It thereby shows
        // that an unknown id does not change the registered object.
        KPqxObject *lTarget = lRow.mId == 0 ? static_cast<KPqxObject *>(mScene->GetRootNode()) : lOther;
        KPqxProperty lProperty = lTarget->FindProperty(lRow.mProperty);
        // The objects outlive the rows, so the property is created the first time and found again
        // later. "Nothing" is never created, because that row is about a property that does not
        // exist.
        if (!lProperty.IsValid() && std::string(lRow.mProperty) != "Nothing")
            lProperty = KPqxProperty::CreateOnObject(lTarget, DTKString, lRow.mProperty);
        const KString lValue(lRow.mValue);
        // The value left by the row before is overwritten, so every row starts from its own text.
        if (lProperty.IsValid())
            lProperty.Set(&lValue, ePqxString);
        mFixture = PqxFixtureFile(7100);
        mEmbedding = nullptr;
        // The file gets no content here: the update of a consumer does not depend on bytes having
        // been written.
        AddConsumer(AddFile(lRow.mStored), lRow.mId, lRow.mProperty, lRow.mIndex);
        // ReadSection is not used, as the id 42 has to be registered between opening and reading.
        Owned<KPqxReaderNative7> lReader = Open<KPqxReaderNative7>(mFixture, true);
        lReader->GetData()->mScene = mScene;
        lReader->RegisterObjectId(42, lOther);
        ASSERT_TRUE(lReader->ReadEmbedding(mScene));
        if (lProperty.IsValid()) {
            EXPECT_EQ(lProperty.Get<KString>(ePqxString), KString(lRow.mExpected));
        } else {
            // The reader must not create a property just because a consumer names it.
            EXPECT_FALSE(lTarget->FindProperty(lRow.mProperty).IsValid());
        }
    }
}

// Runs a complete Read over a model, a skin, a mesh and a stereo camera and checks that the
// embedded file, the property that refers to it and the reference manager agree with each other.
TEST_F(PqxEmbedding, AWholeReadPointsTheObjectsAtTheExtractedFilesTheManagerResolves)
{
    PqxFixtureField &lDefinitions = mFixture.Field("Definitions");
    lDefinitions.Field("ObjectType").String("Model").Field("Count").Int(1);
    lDefinitions.Field("ObjectType").String("Deformer").Field("Count").Int(1);
    lDefinitions.Field("ObjectType").String("Geometry").Field("Count").Int(1);
    lDefinitions.Field("ObjectType").String("NodeAttribute").Field("Count").Int(1);
    PqxFixtureField &lObjects = mFixture.Field("Objects");
    PqxFixtureField &lModel = lObjects.Field("Model").Long(7).String("Model::Cube").String("Null");
    lModel.Field("Version").Int(232);
    // Only part 1, "old.png", is to be replaced; "a.png" stays and exists nowhere on disk, which
    // the last check relies on.
    lModel.Field("Properties70").Field("P").String("Path").String("KString").String("").String("U").String("a.png|old.png");
    PqxFixtureField &lSkin = lObjects.Field("Deformer").Long(8).String("Deformer::Skin").String("Skin");
    lSkin.Field("Version").Int(101);
    lSkin.Field("Link_DeformAcuracy").Double(20);
    lSkin.Field("SkinningType").String("Linear");
    PqxFixtureField &lMesh = lObjects.Field("Geometry").Long(9).String("Geometry::Body").String("Mesh");
    lMesh.Field("Vertices").Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0});
    lMesh.Field("PolygonVertexIndex").Ints({0, 1, -3});
    // One link to "Model::Cube" with the indexes 0 and 2; it must come back as one cluster with
    // two control points.
    lMesh.Field("Link").String("Model::Cube").Field("Indexes").Int(0).Int(2);
    PqxFixtureField &lStereo = lObjects.Field("NodeAttribute").Long(10).String("NodeAttribute::Stereo").String("CameraStereo");
    PqxFixtureField &lStereoProperties = lStereo.Field("Properties70");
    lStereoProperties.Field("P").String("PrecompFileName").String("KString").String("").String("").String("/far/pre.bin");
    lStereoProperties.Field("P").String("RelativePrecompFileName").String("KString").String("").String("").String("pre.bin");
    lStereo.Field("PrecompFileContent").Raw("stereo bytes");
    // Id 7 is the model above, and index 1 picks the second name of its "Path".
    AddConsumer(AddFile("tex/new.png", "pixels"), 7, "Path", 1);
    const std::string lPath = Write(mFixture, true, "scene.pqx");
    Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
    ASSERT_TRUE(lReader->Read(mScene)) << lReader->GetLastErrorString();
    KPqxNode *lCube = nullptr;
    KPqxSkin *lReadSkin = nullptr;
    KPqxMesh *lBody = nullptr;
    // The loop keeps the last match of each kind. The checks for accuracy 20 and linear skinning
    // below show that the kept skin carries the values of record 8.
    for (int i = 0; i < mScene->GetSrcObjectCount(); ++i) {
        KPqxObject *lObject = mScene->GetSrcObject(i);
        if (std::string(lObject->GetName()) == "Cube" && KPqxCast<KPqxNode>(lObject))
            lCube = KPqxCast<KPqxNode>(lObject);
        if (KPqxSkin *lFound = KPqxCast<KPqxSkin>(lObject))
            lReadSkin = lFound;
        if (KPqxMesh *lFound = KPqxCast<KPqxMesh>(lObject))
            lBody = lFound;
    }
    // The mesh's "Link" field made a skin of its own with one cluster.
    ASSERT_NE(lBody, nullptr);
    ASSERT_EQ(lBody->GetDeformerCount(KPqxDeformer::eSkin), 1);
    KPqxSkin *lLinkSkin = KPqxCast<KPqxSkin>(lBody->GetDeformer(0, KPqxDeformer::eSkin));
    ASSERT_EQ(lLinkSkin->GetClusterCount(), 1);
    EXPECT_EQ(lLinkSkin->GetCluster(0)->GetLinkName(), KString("Model::Cube"));
    EXPECT_EQ(lLinkSkin->GetCluster(0)->GetControlPointIndicesCount(), 2);
    ASSERT_NE(lCube, nullptr);
    ASSERT_NE(lReadSkin, nullptr);
    EXPECT_EQ(lReadSkin->GetDeformAccuracy(), 20.0);
    EXPECT_EQ(lReadSkin->GetSkinningType(), KPqxSkin::eLinear);
    const KPqxProperty lProperty = lCube->FindProperty("Path");
    ASSERT_TRUE(lProperty.IsValid());
    EXPECT_EQ(lProperty.Get<KString>(ePqxString), KString("a.png|tex/new.png"));
    EXPECT_EQ(Bytes(Media("tex/new.png")), "pixels");
    EXPECT_EQ(Bytes(Media("pre.bin")), "stereo bytes") << "the stereo camera's precomputed file";
    // GetUrl gives the stored, relative text of the part, while GetResolvedUrl has to find a file
    // on disk for it and gives the full path.
    EXPECT_EQ(KPqxXRefManager::GetUrl(lProperty, 1), KString("tex/new.png"));
    KString lResolved;
    ASSERT_TRUE(mManager->GetXRefManager()->GetResolvedUrl(lProperty, 1, lResolved));
    // Compared as paths and not as strings, so a doubled separator makes no difference.
    EXPECT_EQ(fs::path(lResolved.BufferConst()), fs::path(Media("tex/new.png")));
    EXPECT_FALSE(mManager->GetXRefManager()->GetResolvedUrl(lProperty, 0, lResolved)) << "a.png is nowhere";
}

TEST(PqxReplaceUrl, TheIndexedPartIsReplacedAndEmptyPartsDropped)
{
    struct Row
    {
        const char *mValue;
        int mIndex;
        const char *mName;
        const char *mExpected;
    };
    // Empty parts are removed before the index counts: "a||b" becomes a and b, so index 1 hits b
    // and gives "a|c". An index of 5 or -1 matches no part and leaves the value alone.
    const Row cRows[] = {
        {"a||b", 1, "c", "a|c"},    {"a.png|b.png", 1, "c.png", "a.png|c.png"}, {"a|b", 5, "c", "a|b"},
        {"", 0, "x", ""},           {"|a|", 0, "x", "x"},                       {"a", -1, "x", "a"},
    };
    for (const Row &lRow : cRows)
        EXPECT_EQ(KPqxReaderNative7::ReplaceUrl(lRow.mValue, lRow.mIndex, lRow.mName), KString(lRow.mExpected))
            << lRow.mValue << " " << lRow.mIndex;
}

TEST_F(PqxEmbedding, AStereoCameraExtractsItsPrecomputedFileUnderItsNames)
{
    struct Row
    {
        const char *mCase;
        const char *mName;
        const char *mRelative;
        bool mContent;
        bool mExtracted;
    };
    // Extraction needs the content and both names; if one is absent nothing is written, but the
    // step still returns true. In the first row the file lands directly in the media folder,
    // without the "precomp" folder of the relative name.
    const Row cRows[] = {
        {"both names", "/far/away/precomp.bin", "precomp/precomp.bin", true, true},
        {"no relative name", "/far/away/precomp.bin", "", true, false},
        {"no file name", "", "precomp.bin", true, false},
        {"no content", "/far/away/precomp.bin", "precomp.bin", false, false},
    };
    for (const int lVersion : {7, 6})
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(std::string(lRow.mCase) + " version " + std::to_string(lVersion));
            fs::remove_all(mFolder.File("scene.pqm"));
            PqxFixtureFile lFixture(ContainerVersion(lVersion));
            PqxFixtureField &lRecord = lFixture.Field("Camera");
            lRecord.Field("Version").Int(100);
            if (lRow.mContent)
                lRecord.Field("PrecompFileContent").Raw("stereo bytes");
            KPqxCameraStereo *lCamera = KPqxCameraStereo::Create(mManager, "stereo");
            // The names are set on the camera directly, since the record holds only the version
            // and the content.
            lCamera->PrecompFileName.Set(KString(lRow.mName));
            lCamera->RelativePrecompFileName.Set(KString(lRow.mRelative));
            if (lVersion == 7) {
                EXPECT_TRUE(Open<KPqxReaderNative7>(lFixture, true, "Camera")->ReadStereoPrecompContent(lCamera));
            } else {
                EXPECT_TRUE(Open<KPqxReaderNative6>(lFixture, true, "Camera")->ReadStereoPrecompContent(lCamera));
            }
            EXPECT_EQ(WrittenFiles(), lRow.mExtracted ? std::set<std::string>{"scene.pqm/precomp.bin"}
                                                      : std::set<std::string>{});
            if (lRow.mExtracted) {
                EXPECT_EQ(Bytes(Media("precomp.bin")), "stereo bytes");
            }
            EXPECT_EQ(lCamera->PrecompFileName.Get(), KString(lRow.mName)) << "the names stay";
            EXPECT_EQ(lCamera->RelativePrecompFileName.Get(), KString(lRow.mRelative));
            lCamera->Destroy();
        }
}

// Unlike the test before, the names come from the model's own property block, and ReadModel
// creates the camera from the type text. Both forms must read the names, so the text pass fails to
// write for no other reason than its form.
TEST_F(PqxEmbedding, AVersion6StereoModelExtractsItsContentOnlyFromBinaryFiles)
{
    PqxFixtureFile lFixture(6100);
    PqxFixtureField &lModel = lFixture.Field("Model");
    lModel.Field("Version").Int(232);
    PqxFixtureField &lProperties = lModel.Field("Properties60");
    lProperties.Field("Property").String("PrecompFileName").String("KString").String("").String("/far/pre.bin");
    lProperties.Field("Property").String("RelativePrecompFileName").String("KString").String("").String("pre.bin");
    lModel.Field("PrecompFileContent").Raw("stereo bytes");
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        fs::remove_all(mFolder.File("scene.pqm"));
        KPqxNode *lNode = KPqxNode::Create(mManager, "cam");
        Open<KPqxReaderNative6>(lFixture, lBinary, "Model")->ReadModel(lNode, KString("CameraStereo"), nullptr);
        KPqxCameraStereo *lCamera = KPqxCast<KPqxCameraStereo>(lNode->GetNodeAttribute());
        ASSERT_NE(lCamera, nullptr);
        EXPECT_EQ(lCamera->PrecompFileName.Get(), KString("/far/pre.bin"));
        EXPECT_EQ(WrittenFiles(), lBinary ? std::set<std::string>{"scene.pqm/pre.bin"} : std::set<std::string>{});
        lNode->Destroy();
    }
}

using PqxContainers = PqxEmbedding;

const char cTemplateXml[] = "<templates><template name=\"basic\"><extends template=\"extra.part\"/>"
                            "<extends template=\"%s\"/></template></templates>";

/// The template file's XML listing "extra.part" and the second name.
std::string TemplateXml(const char *pSecond)
{
    // snprintf cuts longer text without notice. With "more.deep.third" the XML has 126 characters,
    // well within the buffer.
    char lText[256];
    std::snprintf(lText, sizeof lText, cTemplateXml, pSecond);
    return lText;
}

TEST_F(PqxContainers, TemplatesAreExtractedBelowTheTemplatesFolder)
{
    for (const int lVersion : {7, 6})
        for (const bool lBinary : {true, false}) {
            SCOPED_TRACE(std::to_string(lVersion) + (lBinary ? " binary" : " text"));
            fs::remove_all(mFolder.File("scene.pqm"));
            PqxFixtureFile lFixture(ContainerVersion(lVersion));
            PqxFixtureField &lRecord = lFixture.Field("Container");
            lRecord.Field("Version").Int(100);
            const std::string lXml = TemplateXml("more.deep.third");
            // The order of the contents matters: first the XML, then one content for each template
            // it lists, in the order of the list. "PART" thus belongs to extra.part and "THIRD" to
            // more.deep.third.
            lRecord.Field("Content").Raw(lXml);
            lRecord.Field("Content").Raw("PART");
            lRecord.Field("Content").Raw("THIRD");
            KPqxContainer *lContainer = KPqxContainer::Create(mManager, "container");
            // Each dot in the name becomes a folder and the last part the file name, so
            // lib.shader.basic is written to templates/lib/shader/basic.template.
            lContainer->GetContainerTemplate()->ContainerTemplateName.Set(KString("lib.shader.basic"));
            bool lResult = false;
            if (lVersion == 7)
                lResult = Open<KPqxReaderNative7>(lFixture, lBinary, "Container")->ReadContainer(lContainer);
            else
                lResult = Open<KPqxReaderNative6>(lFixture, lBinary, "Container")->ReadContainer(lContainer);
            EXPECT_TRUE(lResult);
            EXPECT_EQ(Bytes(Media("templates/lib/shader/basic.template")), lXml);
            EXPECT_EQ(Bytes(Media("templates/extra/part.template")), "PART");
            EXPECT_EQ(Bytes(Media("templates/more/deep/third.template")), "THIRD");
            EXPECT_EQ(fs::path(lContainer->GetContainerTemplate()->ContainerTemplatePath.Get().BufferConst()),
                      fs::path(Media("templates/lib/shader/basic.template")));
            // The three files checked above are all there is.
            EXPECT_EQ(WrittenFiles().size(), 3u);
            lContainer->Destroy();
        }
}

// No "Embedding" section was read before the container here, so the template step itself has to
// work out the media folder from the option.
TEST_F(PqxContainers, TemplatesFollowTheMediaFolderOptionWhenTheyComeFirst)
{
    fs::create_directories(mFolder.File("D"));
    mSettings->SetStringProp(KPqxNativeReadSteps::cMediaFolderKey, mFolder.File("D").c_str());
    PqxFixtureFile lFixture(7100);
    PqxFixtureField &lRecord = lFixture.Field("Container");
    // The XML lists no further template, so this one content is all the record needs.
    lRecord.Field("Content").Raw("<templates/>");
    KPqxContainer *lContainer = KPqxContainer::Create(mManager, "container");
    lContainer->GetContainerTemplate()->ContainerTemplateName.Set(KString("lib.a"));
    EXPECT_TRUE(Open<KPqxReaderNative7>(lFixture, true, "Container")->ReadContainer(lContainer));
    EXPECT_EQ(WrittenFiles(), std::set<std::string>{"D/scene.pqm/templates/lib/a.template"});
    lContainer->Destroy();
}

TEST_F(PqxContainers, TheRecordsTemplateNameAndRefusedNames)
{
    struct Row
    {
        const char *mCase;
        const char *mName;       ///< in the record's property block; null: none
        bool mContent;
        const char *mSecond;     ///< the second template the XML lists
        bool mResult;
        std::set<std::string> mFiles;
    };
    // A refused container name stops the step before anything is written. A refused listed name is
    // met later: lib.a and extra.part are already on disk and stay there, although the step
    // answers false. Having no content at all is no failure.
    const Row cRows[] = {
        {"no content", "lib.a", false, "x.y", true, {}},
        {"name from the record", "lib.a", true, "x.y", true,
         {"scene.pqm/templates/lib/a.template", "scene.pqm/templates/extra/part.template",
          "scene.pqm/templates/x/y.template"}},
        {"climbing name", "x/../../etc.passwd", true, "x.y", false, {}},
        {"empty part", "lib..a", true, "x.y", false, {}},
        {"backslash", "lib.a\\b", true, "x.y", false, {}},
        {"no name", "", true, "x.y", false, {}},
        {"refused listed name", "lib.a", true, "up./etc", false,
         {"scene.pqm/templates/lib/a.template", "scene.pqm/templates/extra/part.template"}},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        fs::remove_all(mFolder.File("scene.pqm"));
        PqxFixtureFile lFixture(7100);
        PqxFixtureField &lRecord = lFixture.Field("Container");
        lRecord.Field("Version").Int(100);
        // The name comes from the record here and is not set on the container, so it has to be
        // read before the contents can be placed.
        lRecord.Field("Properties70")
            .Field("P")
            .String("containerTemplateName")
            .String("KString")
            .String("")
            .String("")
            .String(lRow.mName);
        if (lRow.mContent) {
            lRecord.Field("Content").Raw(TemplateXml(lRow.mSecond));
            lRecord.Field("Content").Raw("PART");
            lRecord.Field("Content").Raw("SECOND");
        }
        KPqxContainer *lContainer = KPqxContainer::Create(mManager, "container");
        EXPECT_EQ(Open<KPqxReaderNative7>(lFixture, true, "Container")->ReadContainer(lContainer), lRow.mResult);
        EXPECT_EQ(WrittenFiles(), lRow.mFiles);
        lContainer->Destroy();
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test::embedding
