// The version-6 writer's shading and media objects: combined material properties, layered and
// file textures, thumbnails, videos with their embedded media, and containers.
#include "Writer6Fixture.h"

#include "core/documents/KPqxThumbnails.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTextures.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxVideo.h"
#include "support/pqx/PqxFileTree.h"
#include "writers/KPqxWriterPqx7Options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer6_media {

namespace {

// The stream is a temporary that closes at the end of the statement, so the file is complete on
// disk before a writer is asked to embed it. Binary mode keeps the bytes exactly as given, which
// the later comparisons of embedded content rely on.
void Media6WriteFile(const std::string &pPath, const char *pText)
{
    std::ofstream(pPath, std::ios::binary) << pText;
}

/// The property line of the name in the block's property block, or null.
const PqxFileNode *Media6Property(const PqxFileNode *pBlock, const std::string &pName)
{
    // A null block gives null instead of a crash, so a test can pass in the result of a failed
    // lookup. The name is the first value of a property line; a line without values is skipped
    // before that value is read.
    const PqxFileNode *lProperties = pBlock ? pBlock->Find("Properties60") : nullptr;
    if (lProperties)
        for (const PqxFileNode *lLine : lProperties->Children("Property"))
            if (!lLine->mValues.empty() && lLine->mValues[0].AsText() == pName)
                return lLine;
    return nullptr;
}

/// The numbers after the name, type and flags of a property line.
std::vector<double> Media6PropertyValues(const PqxFileNode *pLine)
{
    // Values 0 to 2 are the name, type and flags, so the numbers start at index 3: a "Diffuse"
    // line ending in 0.5, 0.25, 0 gives {0.5, 0.25, 0}. A null line, or one with three values or
    // fewer, gives an empty vector, which then fails a comparison with expected numbers.
    std::vector<double> lValues;
    if (pLine)
        for (size_t i = 3; i < pLine->mValues.size(); ++i)
            lValues.push_back(pLine->mValues[i].AsReal());
    return lValues;
}

} // namespace

// Fixture with one scene per test. A test fills the scene, Whole6 writes it and parses the file
// again, and Object6 picks single blocks out of the tree. Assertions on the scene objects after
// Whole6 show what the write left changed in memory.
class PqxWriter6Media : public Writer6Fixture
{
protected:
    PqxWriter6Media()
        : mScene(NewScene())
    {
    }
    // This body runs before the base fixture is torn down, so the scene goes while whatever the
    // base holds still exists.
    ~PqxWriter6Media() override { mScene->Destroy(); }

    /// The scene written whole into a file of the mode, read back; the writer's error and
    /// warnings in the members.
    PqxFileTree Whole6(int pMode)
    {
        // The counter gives each call a file of its own, media0.pqx, then media1.pqx, so a test
        // that writes in both modes does not overwrite its earlier output.
        const std::string lPath = Path("media" + std::to_string(mFiles++) + ".pqx");
        const Owned<Pqx6TestWriter> lWriter = NewWriter6(pMode);
        // EXPECT is used instead of ASSERT because gtest's ASSERT macros return without a value
        // and cannot stand in a function that returns a tree.
        EXPECT_TRUE(lWriter->FileCreate(lPath.c_str())) << lWriter->GetLastErrorString();
        lWriter->Write(mScene);
        // Error and warnings are copied out here because the writer is local and is gone once the
        // function returns. They are taken before FileClose, so they describe the write itself.
        mErrorId = lWriter->GetLastErrorID();
        mErrorText = lWriter->GetLastErrorString();
        lWriter->GetWarnings(mWarnings);
        EXPECT_TRUE(lWriter->FileClose());
        PqxFileTree lTree;
        EXPECT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        return lTree;
    }
    // Searches the "Objects" section for a field of the type whose first value is the full
    // prefixed name, such as "Material::phong". The first match wins, and a file without the
    // section gives null. Callers keep the tree in a local while they use the node.
    static const PqxFileNode *Object6(const PqxFileTree &pTree, const char *pType, const std::string &pName)
    {
        const PqxFileNode *lObjects = pTree.Find("Objects");
        if (lObjects)
            for (const PqxFileNode *lObject : lObjects->Children(pType))
                if (!lObject->mValues.empty() && lObject->mValues[0].AsText() == pName)
                    return lObject;
        return nullptr;
    }
    // Changes the fixture's shared settings, so the option stays set for later writes of the same
    // test. The tests call it before Whole6 makes its writer.
    void Embedding6(bool pOn) { mSettings->SetBoolProp(KPqxPqx7Option("EMBEDDED").BufferConst(), pOn); }

    KPqxScene *mScene;
    int mFiles = 0;
    // Starts at -1, which is also the value the video test expects after a write without error.
    int mErrorId = -1;
    std::string mErrorText;
    KString mWarnings;
};

using PqxWriter6Shading = PqxWriter6Media;

// The alias gives the shading tests a suite name of their own on the same fixture class. This test
// covers three things: the values computed for a combined property, the material's state after the
// write, and what an instance leaves out.
TEST_F(PqxWriter6Shading, MaterialsCarryTheirCombinedPropertiesOnlyWhileTheyAreWritten)
{
    // Colour and factor are stored apart here and expected multiplied in the file: (1, 0.5, 0)
    // times 0.5 gives the Diffuse of (0.5, 0.25, 0) checked below.
    KPqxSurfacePhong *lPhong = KPqxSurfacePhong::Create(mScene, "phong");
    lPhong->DiffuseColor.Set(pqxDouble3{{1.0, 0.5, 0.0}});
    lPhong->DiffuseFactor.Set(0.5);
    lPhong->ReflectionColor.Set(pqxDouble3{{1.0, 1.0, 1.0}});
    lPhong->ReflectionFactor.Set(0.5);
    lPhong->ShadingModel.Set(KString("Phong"));
    KPqxSurfaceLambert *lLambert = KPqxSurfaceLambert::Create(mScene, "lambert");
    lLambert->TransparentColor.Set(pqxDouble3{{0.2, 0.4, 0.6}});
    lLambert->TransparencyFactor.Set(0.5);
    // A property of a combined name the material had gets its own value back.
    const double lOwn = 7.0;
    // The value 7 is far from the 0.8 the writer computes for Opacity, so the file and the
    // material can be told apart: the block must hold the computed number and the material must
    // hold 7 again afterwards.
    KPqxProperty::CreateOnObject(lLambert, DTNumber, "Opacity").Set(&lOwn, ePqxDouble);
    auto *lInstance = static_cast<KPqxSurfacePhong *>(lPhong->Clone(1, mScene));
    lInstance->SetName("instance");

    const PqxFileTree lTree = Whole6(0);
    const PqxFileNode *lPhongBlock = Object6(lTree, "Material", "Material::phong");
    ASSERT_NE(lPhongBlock, nullptr) << lTree.Print();
    EXPECT_EQ(Pqx6FieldValues(lPhongBlock->Find("Version")), std::vector<double>{102});
    // The property was set to "Phong"; the file is expected to hold it in lower case.
    EXPECT_EQ(Pqx6FieldTexts(lPhongBlock->Find("ShadingModel")), std::vector<std::string>{"phong"});
    EXPECT_EQ(Media6PropertyValues(Media6Property(lPhongBlock, "Diffuse")), (std::vector<double>{0.5, 0.25, 0}));
    // With a white reflection colour, 0.25 is 0.5 times 0.5, so a writer that applied the factor a
    // single time and got 0.5 would fail here.
    EXPECT_EQ(Media6PropertyValues(Media6Property(lPhongBlock, "Reflectivity")), std::vector<double>{0.25});
    EXPECT_FALSE(lPhong->FindProperty("Diffuse").IsValid()) << "made for the write only";
    const PqxFileNode *lLambertBlock = Object6(lTree, "Material", "Material::lambert");
    ASSERT_NE(lLambertBlock, nullptr);
    const std::vector<double> lOpacity = Media6PropertyValues(Media6Property(lLambertBlock, "Opacity"));
    ASSERT_EQ(lOpacity.size(), 1u);
    // The mean of 0.2, 0.4 and 0.6 is 0.4, times the factor 0.5 is 0.2, and 1 minus that is 0.8.
    // These decimals have no exact binary form, hence the tolerance.
    EXPECT_NEAR(lOpacity[0], 0.8, 1e-12);
    EXPECT_EQ(Media6Property(lLambertBlock, "Specular"), nullptr) << "a Lambert has no specular";
    EXPECT_EQ(lLambert->FindProperty("Opacity").Get<double>(ePqxDouble), 7.0);

    // The instance follows its material, without the fields and combinations it shares.
    const std::vector<const PqxFileNode *> lMaterials = lTree.Find("Objects")->Children("Material");
    // Names are gathered in file order so that positions can be compared. The blocks found above
    // prove that "Objects" exists, so the section is read without a null check.
    std::vector<std::string> lOrder;
    for (const PqxFileNode *lMaterial : lMaterials)
        lOrder.push_back(lMaterial->mValues.at(0).AsText());
    // A missing instance would make the second search return end() and still satisfy this
    // comparison; the ASSERT_NE on the instance's block just below rules that out.
    EXPECT_LT(std::find(lOrder.begin(), lOrder.end(), "Material::phong"),
              std::find(lOrder.begin(), lOrder.end(), "Material::instance"));
    const PqxFileNode *lInstanceBlock = Object6(lTree, "Material", "Material::instance");
    ASSERT_NE(lInstanceBlock, nullptr);
    EXPECT_EQ(lInstanceBlock->Find("ShadingModel"), nullptr);
    EXPECT_EQ(Media6Property(lInstanceBlock, "Diffuse"), nullptr);
}

TEST_F(PqxWriter6Shading, TexturesAndThumbnailsWriteWhatDiffersFromWhatTheyInstance)
{
    // The three blend modes differ from one another, so a writer that swapped or dropped a layer
    // would not produce 5, 2, 12.
    KPqxLayeredTexture *lLayered = KPqxLayeredTexture::Create(mScene, "stack");
    lLayered->SetLayerRecordCount(3);
    lLayered->SetTextureBlendMode(0, 5);
    lLayered->SetTextureBlendMode(1, 2);
    lLayered->SetTextureBlendMode(2, 12);
    KPqxFileTexture *lTexture = KPqxFileTexture::Create(mScene, "wood");
    lTexture->SetFileName("/textures/wood.png");
    auto *lCopy = static_cast<KPqxFileTexture *>(lTexture->Clone(1, mScene));
    lCopy->SetName("copy");
    KPqxThumbnail *lThumbnail = KPqxThumbnail::Create(mScene, "look");
    lThumbnail->SetDataFormat(0);
    lThumbnail->SetSize(KPqxThumbnail::e64x64);
    // One marked byte at index 1 shows that the pixels arrive at their place. 200 is above 127, so
    // a byte written as signed would come back as -56.
    lThumbnail->GetThumbnailImage()[1] = 200;
    // Format, size and pixel are set again on the clone, so it equals its source whatever Clone
    // carries over. That equality is what makes the writer drop ImageData from its block.
    auto *lSame = static_cast<KPqxThumbnail *>(lThumbnail->Clone(1, mScene));
    lSame->SetName("same");
    lSame->SetDataFormat(0);
    lSame->SetSize(KPqxThumbnail::e64x64);
    lSame->GetThumbnailImage()[1] = 200;
    // Has neither size nor image set, and is the third thumbnail that the count of two at the end
    // leaves out.
    KPqxThumbnail::Create(mScene, "unset");

    const PqxFileTree lTree = Whole6(1);
    const PqxFileNode *lStack = Object6(lTree, "LayeredTexture", "LayeredTexture::stack");
    ASSERT_NE(lStack, nullptr) << lTree.Print();
    EXPECT_EQ(Pqx6FieldValues(lStack->Find("LayeredTexture")), std::vector<double>{100});
    EXPECT_EQ(Pqx6FieldValues(lStack->Find("BlendModes")), (std::vector<double>{5, 2, 12}));

    const PqxFileNode *lWood = Object6(lTree, "Texture", "Texture::wood");
    ASSERT_NE(lWood, nullptr);
    EXPECT_EQ(Pqx6FieldTexts(lWood->Find("Type")), std::vector<std::string>{"TextureVideoClip"});
    EXPECT_EQ(Pqx6FieldValues(lWood->Find("Version")), std::vector<double>{202});
    EXPECT_EQ(Pqx6FieldTexts(lWood->Find("FileName")), std::vector<std::string>{"/textures/wood.png"});
    // Presence is all that is checked for these fields; their values are free to change without
    // breaking this test.
    for (const char *lField : {"TextureName", "Media", "RelativeFilename", "ModelUVTranslation", "ModelUVScaling",
                               "Texture_Alpha_Source", "Cropping", "Properties60"})
        EXPECT_NE(lWood->Find(lField), nullptr) << lField;
    EXPECT_EQ(lWood->Find("Cropping")->mValues.size(), 4u);
    const PqxFileNode *lCopyBlock = Object6(lTree, "Texture", "Texture::copy");
    ASSERT_NE(lCopyBlock, nullptr);
    EXPECT_EQ(lCopyBlock->Find("FileName"), nullptr) << "equal to the texture it instances";
    EXPECT_EQ(lCopyBlock->Find("Type"), nullptr);
    // The instance drops fields equal to its source's, but Version is expected in its block all
    // the same.
    EXPECT_NE(lCopyBlock->Find("Version"), nullptr);

    // Thumbnails are listed in plain documents; here the list is written on its own.
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    // WriteObjectList is called directly here, without a whole Write before it, so the test fills
    // the writer's reference table itself. The entry pairs the source thumbnail with the name
    // "look".
    lWriter->mReferenceTable = KPqxNew<std::vector<KPqxWriterPqx6::ReferenceEntry>>();
    lWriter->mReferenceTable->push_back({lThumbnail, "look"});
    // The surrounding "Objects" block is written by hand because Object6 searches inside that
    // section. The begin and end calls must stay paired in this nesting for the result to parse.
    const PqxFileTree lThumbnails = WriteInto6(*lWriter, true, [&] {
        lWriter->mFile->FieldWriteBegin("Objects");
        lWriter->mFile->FieldWriteBlockBegin();
        lWriter->WriteObjectList(KPqxWriterPqx6::eThumbnails, mScene);
        lWriter->mFile->FieldWriteBlockEnd();
        lWriter->mFile->FieldWriteEnd();
    });
    const PqxFileNode *lLook = Object6(lThumbnails, "Thumbnail", lThumbnail->GetNameWithPrefix().BufferConst());
    ASSERT_NE(lLook, nullptr) << lThumbnail->GetNameWithPrefix().BufferConst();
    EXPECT_EQ(Pqx6FieldValues(lLook->Find("Size")), std::vector<double>{64});
    EXPECT_EQ(Pqx6FieldValues(lLook->Find("Format")), std::vector<double>{0});
    EXPECT_EQ(Pqx6FieldValues(lLook->Find("ImageEncoding")), std::vector<double>{0});
    const std::vector<double> lImage = Pqx6FieldValues(lLook->Find("ImageData"));
    // 64 by 64 pixels at 3 bytes each make 12288. The size is asserted first so that reading index
    // 1 below is valid.
    ASSERT_EQ(lImage.size(), 12288u) << "one integer a byte";
    EXPECT_EQ(lImage[1], 200.0);
    const PqxFileNode *lSameBlock = Object6(lThumbnails, "Thumbnail", lSame->GetNameWithPrefix().BufferConst());
    ASSERT_NE(lSameBlock, nullptr);
    EXPECT_EQ(lSameBlock->Find("ImageData"), nullptr);
    EXPECT_NE(lSameBlock->Find("Version"), nullptr);
    EXPECT_EQ(lThumbnails.Find("Objects")->Count("Thumbnail"), 2) << "one without image has no block";
}

TEST_F(PqxWriter6Media, VideosStoreTheirNamesAndEmbedTheirMediaOnceInBinaryFilesOnly)
{
    // The media file sits in the folder that Path also gives to Whole6's output, so the relative
    // name "media.png" leads to this same file. Both videos therefore describe one file, which the
    // embed-once check needs.
    const std::string lMedia = Path("media.png");
    Media6WriteFile(lMedia, "PIXELS");
    KPqxVideo *lFirst = KPqxVideo::Create(mScene, "first");
    KPqxVideo *lSecond = KPqxVideo::Create(mScene, "second");
    ASSERT_TRUE(lFirst->SetFileName(lMedia.c_str()));
    ASSERT_TRUE(lSecond->SetRelativeFileName("media.png")) << "no file name, only a relative one";
    Embedding6(true);
    // The text pass comes first and already fills in the second video's file name, which it keeps.
    // The binary pass thus starts with both videos naming the same full path.
    for (const int lMode : {0, 1}) {
        SCOPED_TRACE(lMode);
        const PqxFileTree lTree = Whole6(lMode);
        const PqxFileNode *lBlock = Object6(lTree, "Video", "Video::first");
        ASSERT_NE(lBlock, nullptr) << lTree.Print();
        EXPECT_EQ(Pqx6FieldTexts(lBlock->Find("Filename")), std::vector<std::string>{lMedia});
        EXPECT_EQ(Pqx6FieldTexts(lBlock->Find("RelativeFilename")), std::vector<std::string>{"media.png"});
        EXPECT_NE(lBlock->Find("UseMipMap"), nullptr);
        // Comparing two booleans checks both directions: the four fields must be present in the
        // binary file and absent from the text file.
        for (const char *lField : {"Content", "Version", "OriginalFormat", "OriginalFilename"})
            EXPECT_EQ(lBlock->Find(lField) != nullptr, lMode == 1) << lField;
        const PqxFileNode *lAgain = Object6(lTree, "Video", "Video::second");
        ASSERT_NE(lAgain, nullptr);
        EXPECT_EQ(Pqx6FieldTexts(lAgain->Find("Filename")), std::vector<std::string>{lMedia})
            << "resolved against the output folder";
        EXPECT_EQ(std::string(lSecond->GetFileName().BufferConst()), lMedia) << "and kept";
        if (lMode == 1) {
            // The first video written carries the bytes. The second still gets a Content field,
            // but one without a value.
            EXPECT_EQ(lBlock->Find("Content")->mValues.at(0).mText, "PIXELS");
            ASSERT_NE(lAgain->Find("Content"), nullptr);
            EXPECT_TRUE(lAgain->Find("Content")->mValues.empty()) << "the bytes are in the file once";
        }
        EXPECT_EQ(mErrorId, -1);
    }

    // Now the first video points to a file that does not exist while the second keeps the real
    // one, so a failure followed by a success is tested in one list.
    ASSERT_TRUE(lFirst->SetFileName(Path("missing.png").c_str()));
    // A failed write keeps no file: the videos are written into memory.
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    const PqxFileTree lTree = WriteInto6(*lWriter, true, [&] {
        lWriter->mFile->FieldWriteBegin("Objects");
        lWriter->mFile->FieldWriteBlockBegin();
        lWriter->WriteObjectList(KPqxWriterPqx6::eVideos, mScene);
        lWriter->mFile->FieldWriteBlockEnd();
        lWriter->mFile->FieldWriteEnd();
    });
    // A media file that cannot be found is reported through the out-of-memory error for embedding.
    // The exact text is compared, so rewording the message breaks this test.
    EXPECT_EQ(lWriter->GetLastErrorID(), KPqxWriter::eOutOfMemoryForEmbedding);
    EXPECT_STREQ(lWriter->GetLastErrorString(), "Out of memory resources for embedding textures");
    const PqxFileNode *lBroken = Object6(lTree, "Video", "Video::first");
    ASSERT_NE(lBroken, nullptr) << "the block is complete";
    EXPECT_NE(lBroken->Find("Filename"), nullptr);
    ASSERT_NE(lBroken->Find("Content"), nullptr);
    EXPECT_TRUE(lBroken->Find("Content")->mValues.empty());
    // With nothing embedded by the first video, the second is the one that carries the bytes this
    // time.
    EXPECT_EQ(Object6(lTree, "Video", "Video::second")->Find("Content")->mValues.at(0).mText, "PIXELS")
        << "the next video is written";
}

TEST_F(PqxWriter6Media, ContainersEmbedTheirTemplateInBinaryFiles)
{
    const std::string lTemplate = Path("rig.xml");
    Media6WriteFile(lTemplate, "<template/>");
    KPqxContainer *lContainer = KPqxContainer::Create(mScene, "rig");
    lContainer->TemplatePath.Set(KString(lTemplate.c_str()));
    // The second container names a template that was not created; it is there to raise the
    // embedding warning checked at the end.
    KPqxContainer::Create(mScene, "missing")->TemplatePath.Set(KString(Path("none.xml").c_str()));
    Embedding6(true);
    for (const int lMode : {0, 1}) {
        SCOPED_TRACE(lMode);
        // Cleared for each mode, so the text searched below cannot come from an earlier pass.
        mWarnings = "";
        const PqxFileTree lTree = Whole6(lMode);
        const PqxFileNode *lBlock = Object6(lTree, "Container", "Container::rig");
        ASSERT_NE(lBlock, nullptr) << lTree.Print();
        EXPECT_EQ(Pqx6FieldValues(lBlock->Find("Version")), std::vector<double>{100});
        EXPECT_EQ(lBlock->Count("Content"), lMode == 1 ? 1 : 0);
        if (lMode == 1) {
            EXPECT_EQ(lBlock->Find("Content")->mValues.at(0).mText, "<template/>");
            // Just the start of the message is matched, which leaves the rest of its wording open.
            EXPECT_NE(std::string(mWarnings.BufferConst()).find("Could not embed "), std::string::npos);
        }
    }
}

TEST_F(PqxWriter6Media, BindingTablesFillTheirRelativeNameAndEmbedTheFilesTheyDescribe)
{
    const std::string lFirst = Path("a.xml");
    const std::string lSecond = Path("b.xml");
    Media6WriteFile(lFirst, "<a/>");
    Media6WriteFile(lSecond, "<b/>");
    KPqxBindingTable *lTable = KPqxBindingTable::Create(mScene, "table");
    // Two entries with different sources show that order is kept. The type set with true comes out
    // second, after the source, and the one set with false comes out last, after the destination.
    for (const char *lSource : {"colour", "gloss"}) {
        KPqxBindingTableEntry &lEntry = lTable->AddNewEntry();
        lEntry.SetSource(lSource);
        lEntry.SetEntryType("FbxPropertyEntry", true);
        lEntry.SetDestination("out");
        lEntry.SetEntryType("FbxSemanticEntry", false);
    }
    // One write of the same table. mAbsolute may list several paths joined by "|", and mEmbedded
    // holds the expected content of each File block in that order; an empty item stands for a
    // block without children.
    struct Row
    {
        const char *mCase;
        int mMode;
        std::string mAbsolute;
        bool mSkipped;
        std::vector<std::string> mEmbedded;
    };
    const Row cRows[] = {
        {"text", 0, lFirst, false, {}},
        {"binary, two files", 1, lFirst + "|" + lSecond, false, {"<a/>", "<b/>"}},
        {"binary, a missing file", 1, Path("none.xml"), false, {""}},
        {"binary, skipped", 1, lFirst, true, {}},
    };
    Embedding6(true);
    // The settings may not have this option yet, so it is added when the lookup finds nothing. Its
    // child properties form the list of properties whose files are not embedded.
    KPqxProperty lSkipped = mSettings->GetProperty(KPqxPqx7Option("Embedded_Skipped_Properties").BufferConst());
    if (!lSkipped.IsValid())
        lSkipped = mSettings->AddOption(mSettings->GetProperty("Export|AdvOptGrp|Pqx"), "Embedded_Skipped_Properties", DTKString);
    ASSERT_TRUE(lSkipped.IsValid());
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // The table and settings are shared by the rows, so the skip list is emptied first and
        // refilled for the row that needs it.
        lSkipped.DestroyChildren();
        if (lRow.mSkipped) {
            KPqxProperty lChild = KPqxProperty::Create(lSkipped, DTKString, "#0", "", false);
            // A skipped property is named by its full hierarchical name, not by the path it holds.
            const KString lName = lTable->DescAbsoluteURL.GetHierarchicalName();
            lChild.Set(&lName, ePqxString);
        }
        lTable->DescAbsoluteURL.Set(KString(lRow.mAbsolute.c_str()));
        // Reset for each row; otherwise the name filled by an earlier write would satisfy the
        // check after this one.
        lTable->DescRelativeURL.Set(KString(""));
        const PqxFileTree lTree = Whole6(lRow.mMode);
        const PqxFileNode *lBlock = Object6(lTree, "BindingTable", "BindingTable::table");
        ASSERT_NE(lBlock, nullptr) << lTree.Print();
        EXPECT_FALSE(lTable->DescRelativeURL.Get().IsEmpty()) << "the relative name is filled and kept";
        const std::vector<const PqxFileNode *> lEntries = lBlock->Children("Entry");
        ASSERT_EQ(lEntries.size(), 2u);
        EXPECT_EQ(Pqx6FieldTexts(lEntries[1]),
                  (std::vector<std::string>{"gloss", "FbxPropertyEntry", "out", "FbxSemanticEntry"}));
        const std::vector<const PqxFileNode *> lFiles = lBlock->Children("File");
        ASSERT_EQ(lFiles.size(), lRow.mEmbedded.size());
        // Embedding adds one Version for the whole table, not one per file: the row with two files
        // expects 2, as does the row whose single File block is empty.
        EXPECT_EQ(lBlock->Count("Version"), lFiles.empty() ? 1 : 2);
        for (size_t i = 0; i < lFiles.size(); ++i) {
            if (lRow.mEmbedded[i].empty()) {
                EXPECT_TRUE(lFiles[i]->mChildren.empty()) << "an unresolved reference has an empty block";
                continue;
            }
            EXPECT_EQ(Pqx6FieldTexts(lFiles[i]->Find("Filename")), std::vector<std::string>{i ? lSecond : lFirst});
            EXPECT_EQ(Pqx6FieldTexts(lFiles[i]->Find("RelativeFilename")),
                      std::vector<std::string>{i ? "b.xml" : "a.xml"});
            ASSERT_NE(lFiles[i]->Find("Content"), nullptr);
            EXPECT_EQ(lFiles[i]->Find("Content")->mValues.at(0).mText, lRow.mEmbedded[i]);
        }
    }
    // The last row used a.xml and skipped embedding, so the relative name is filled even when no
    // file content is written.
    EXPECT_EQ(std::string(lTable->DescRelativeURL.Get().BufferConst()), "a.xml");
}

} // namespace pqxsdk_2012_0::test::writer6_media
