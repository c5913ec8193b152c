// The version-7 writer's texture, thumbnail and material blocks: the fields an instanced
// object leaves to the object it instances, the layered texture's layout per export version,
// and the combined colour properties a material carries only while it is written.
#include "WriterFixture.h"

#include "core/documents/KPqxThumbnails.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTextures.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxSceneSnapshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer7_shading {

namespace {

/// The "P" line of the property in the block's property block, or null.
const PqxFileNode *ShadingTestProperty(const PqxFileNode *pBlock, const std::string &pName)
{
    // A null block and a block without properties both give null, so the result of a failed block
    // lookup can be passed straight in. The property's name is the first value of its line.
    if (const PqxFileNode *lProperties = pBlock ? pBlock->Find("Properties70") : nullptr)
        for (const PqxFileNode *lLine : lProperties->Children("P"))
            if (!lLine->mValues.empty() && lLine->mValues[0].AsText() == pName)
                return lLine;
    return nullptr;
}

// Reads the values from pFirst onwards as numbers. Property lines are read with 4, which skips the
// name, the type and two further leading values. A null field gives an empty list, so a missing
// field fails a comparison instead of crashing.
std::vector<double> ShadingTestNumbers(const PqxFileNode *pField, size_t pFirst = 0)
{
    std::vector<double> lValues;
    if (pField)
        for (size_t i = pFirst; i < pField->mValues.size(); ++i)
            lValues.push_back(pField->mValues[i].AsReal());
    return lValues;
}

// Reads every value as text, with the same empty result for a null field, so one comparison checks
// both that the field exists and that it has exactly the expected values.
std::vector<std::string> ShadingTestTexts(const PqxFileNode *pField)
{
    std::vector<std::string> lTexts;
    if (pField)
        for (const PqxFileValue &lValue : pField->mValues)
            lTexts.push_back(lValue.AsText());
    return lTexts;
}

} // namespace

// Keeps one scene for the length of a test. WriteBlock calls a single block writer on a prepared
// state, which suits instances whose source has to be listed by hand; WriteWhole goes through a
// file and is needed where the text, the export version or the complete object section matters.
class PqxWriter7Shading : public WriterFixture
{
protected:
    PqxWriter7Shading()
        : mScene(NewScene())
    {
    }
    // The derived destructor runs before the fixture's own, so the scene is gone before anything
    // the fixture holds. It destroys whatever mScene points to at that time, which is why a test
    // may replace the scene but must not leave the pointer dangling.
    ~PqxWriter7Shading() override { mScene->Destroy(); }

    /// One block written alone into a memory file as the objects section would, with the objects
    /// the instanced ones come from listed in the document references.
    PqxFileTree WriteBlock(const std::function<bool(KPqxWriterPqx7 &)> &pWrite,
                           std::initializer_list<KPqxObject *> pInstanced = {}, const char *pVersion = "PQX201200")
    {
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(1, pVersion);
        KPqxWriterPqx7State &lState = lWriter->GetState();
        lState.mIOSettings = mSettings;
        lState.mDocument = mScene;
        lState.mScene = mScene;
        // The list is new for each call, so references given for one block cannot carry over into
        // the next.
        lState.mDocumentReferences = std::make_unique<KPqxDocumentReferenceList>();
        // A header names the reference of the object an instance comes from.
        for (KPqxObject *lObject : pInstanced)
            lState.mDocumentReferences->push_back({lObject->GetReferencedObject(), "Reference_1"});
        PqxFileTree lTree = WriteInto(*lWriter, true, [&] {
            lState.mFile->FieldWriteBegin("Objects");
            lState.mFile->FieldWriteBlockBegin();
            // A block writer that returns false fails the test here, so this helper is for blocks
            // that are expected to succeed.
            EXPECT_TRUE(pWrite(*lWriter));
            lState.mFile->FieldWriteBlockEnd();
            lState.mFile->FieldWriteEnd();
        });
        lState.mScene = nullptr;
        lState.mDocument = nullptr;
        return lTree;
    }

    /// The document written whole into a file of the variant and export version; its text in
    /// `mText` for a text file.
    PqxFileTree WriteWhole(KPqxDocument *pDocument, int pVariant = 1, const char *pVersion = "PQX201200")
    {
        // The counter gives each write its own file, so a tree can never be read from the output
        // of an earlier write in the same test.
        const std::string lPath = Path("shading" + std::to_string(mFiles++) + ".pqx");
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(pVariant, pVersion);
        EXPECT_TRUE(WriteDocument(*lWriter, pDocument, lPath));
        PqxFileTree lTree;
        EXPECT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        // The file is read a second time as raw bytes, because the parsed tree does not keep the
        // order of all fields. mText holds the last write only and must be used before the next
        // one.
        std::ifstream lFile(lPath, std::ios::binary);
        std::stringstream lContent;
        lContent << lFile.rdbuf();
        mText = lContent.str();
        return lTree;
    }

    // Sets every name and the cropping to fixed values. The rows for instanced textures repeat the
    // cropping 1, 2, 3, 4 to start out equal to this source, so a change here has to be made there
    // too.
    KPqxFileTexture *NewFileTexture(const char *pName)
    {
        KPqxFileTexture *lTexture = KPqxFileTexture::Create(mScene, pName);
        lTexture->SetFileName("/images/wood.png");
        lTexture->SetRelativeFileName("images/wood.png");
        lTexture->SetMediaName("wood");
        lTexture->SetCropping(1, 2, 3, 4);
        return lTexture;
    }

    KPqxScene *mScene;
    std::string mText;
    int mFiles = 0;
};

TEST_F(PqxWriter7Shading, AFileTextureWritesEveryFieldInOrder)
{
    NewFileTexture("wood")->SetDefaultAlpha(0.5);
    // Variant 0 gives a text file, which the order check at the end needs in order to search for
    // field names.
    const PqxFileTree lTree = WriteWhole(mScene, 0);
    const PqxFileNode *lBlock = FirstObjectBlock(lTree, "Texture");
    ASSERT_NE(lBlock, nullptr) << lTree.Print();
    EXPECT_EQ(lBlock->Find("Type")->mValues.at(0).AsText(), "TextureVideoClip");
    EXPECT_EQ(lBlock->Find("Version")->mValues.at(0).AsInteger(), 202);
    EXPECT_EQ(lBlock->Find("TextureName")->mValues.at(0).AsText(), "Texture::wood");
    // The media name was set as plain "wood" and is written with the prefix of a video object.
    EXPECT_EQ(lBlock->Find("Media")->mValues.at(0).AsText(), "Video::wood");
    EXPECT_EQ(lBlock->Find("FileName")->mValues.at(0).AsText(), "/images/wood.png");
    // The writer stores the file's place relative to the written file's folder.
    EXPECT_TRUE(lBlock->Find("RelativeFilename")->mValues.at(0).AsText().ends_with("images/wood.png"));
    EXPECT_EQ(ShadingTestNumbers(lBlock->Find("ModelUVTranslation")).size(), 2u);
    EXPECT_EQ(ShadingTestNumbers(lBlock->Find("ModelUVScaling")).size(), 2u);
    EXPECT_EQ(lBlock->Find("Texture_Alpha_Source")->mValues.at(0).AsText(), "None");
    // The texture was created without keeping its pointer, so it is fetched back through the
    // scene's root. The expected cropping is then what the object reports, not a second copy of
    // the numbers.
    const KPqxFileTexture *lTexture = static_cast<KPqxFileTexture *>(
        mScene->RootProperty.GetSrcObjectOfClass(KPqxFileTexture::ClassId, 0));
    EXPECT_EQ(ShadingTestNumbers(lBlock->Find("Cropping")),
              (std::vector<double>{double(lTexture->GetCropping0()), double(lTexture->GetCropping1()),
                                   double(lTexture->GetCropping2()), double(lTexture->GetCropping3())}));

    // The text keeps the fields in their order; the tree sorts fields without a block.
    const size_t lStart = mText.find("Texture: ");
    ASSERT_NE(lStart, std::string::npos);
    // The search position only moves forward, so a field written too early is not found any more
    // and is reported. A missing field leaves the position alone, and the remaining ones are still
    // checked.
    size_t lAt = lStart;
    for (const char *lField : {"Type:", "Version:", "TextureName:", "Properties70:", "Media:", "FileName:",
                               "RelativeFilename:", "ModelUVTranslation:", "ModelUVScaling:",
                               "Texture_Alpha_Source:", "Cropping:"}) {
        // The search is case-sensitive, which keeps "FileName:" from matching inside
        // "RelativeFilename:" with its small n.
        const size_t lNext = mText.find(lField, lAt);
        EXPECT_NE(lNext, std::string::npos) << lField << " after " << mText.substr(lStart, lAt - lStart);
        if (lNext != std::string::npos)
            lAt = lNext;
    }
}

TEST_F(PqxWriter7Shading, AnInstancedFileTextureWritesOnlyWhatDiffers)
{
    KPqxFileTexture *lSource = NewFileTexture("wood");
    // A row starts from an instance equal to its source, applies mChange and lists the fields that
    // must and must not be written. A null mChange leaves the two equal.
    struct Row
    {
        const char *mCase;
        std::function<void(KPqxFileTexture &)> mChange;
        std::vector<std::string> mPresent;
        std::vector<std::string> mAbsent;
    };
    // Each field is decided separately: the second row changes the full file name but not the
    // relative one, so only FileName is written. In the third, one cropping value going from 4 to
    // 9 is enough to write the field.
    const Row cRows[] = {
        {"same file names",
         nullptr,
         {"Version"},
         {"Type", "FileName", "RelativeFilename", "Media", "ModelUVTranslation", "Texture_Alpha_Source", "Cropping"}},
        {"another file and alpha source",
         [](KPqxFileTexture &t) {
             t.SetFileName("/images/oak.png");
             t.SetAlphaSource(KPqxTexture::eAlphaBlack);
         },
         {"Version", "FileName", "Texture_Alpha_Source"},
         {"Type", "RelativeFilename", "Cropping"}},
        {"other cropping", [](KPqxFileTexture &t) { t.SetCropping(1, 2, 3, 9); }, {"Cropping"}, {"FileName"}},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        auto *lInstance = static_cast<KPqxFileTexture *>(lSource->Clone(1));
        ASSERT_EQ(lInstance->GetReferencedObject(), lSource);
        // The names and the cropping are brought to the source's values explicitly, so that every
        // row begins from equality and a written field can only come from the row's own change.
        lInstance->SetFileName(lSource->GetFileName());
        lInstance->SetRelativeFileName(lSource->GetRelativeFileName());
        lInstance->SetMediaName(lSource->GetMediaName().BufferConst());
        lInstance->SetCropping(1, 2, 3, 4);
        // Calling an empty function object would throw, so the row without a change has to be
        // skipped here.
        if (lRow.mChange)
            lRow.mChange(*lInstance);
        // The instance is passed along so that its source is listed in the document references,
        // which the block's header needs.
        const PqxFileTree lTree = WriteBlock(
            [&](KPqxWriterPqx7 &w) { return w.WriteFileTextureBlock(lInstance, "Texture"); }, {lInstance});
        const PqxFileNode *lBlock = FirstObjectBlock(lTree, "Texture");
        ASSERT_NE(lBlock, nullptr) << lTree.Print();
        for (const std::string &lField : lRow.mPresent)
            EXPECT_NE(lBlock->Find(lField), nullptr) << lField;
        for (const std::string &lField : lRow.mAbsent)
            EXPECT_EQ(lBlock->Find(lField), nullptr) << lField;
        lInstance->Destroy();
    }
}

TEST_F(PqxWriter7Shading, AlphaSourcesHaveTheirNames)
{
    KPqxFileTexture *lTexture = NewFileTexture("wood");
    // The last row uses 5, a value that has no name among the others, and expects it to be written
    // as "None" like 0.
    const std::pair<int, const char *> cRows[] = {{0, "None"}, {1, "RGB_Intensity"}, {2, "Alpha_Black"}, {5, "None"}};
    for (const auto &[lSource, lName] : cRows) {
        lTexture->SetAlphaSource(KPqxTexture::EAlphaSource(lSource));
        const PqxFileTree lTree =
            WriteBlock([&](KPqxWriterPqx7 &w) { return w.WriteFileTextureBlock(lTexture, "Texture"); });
        // The texture is no instance, so the field is expected for each value, "None" included.
        // Comparing the whole list also catches a second value.
        EXPECT_EQ(ShadingTestTexts(lTree.Find("Objects/Texture/Texture_Alpha_Source")),
                  std::vector<std::string>{lName})
            << lSource;
    }
}

TEST_F(PqxWriter7Shading, LayeredTexturesCarryAlphasFrom2012AndProceduralTexturesTheirVersion)
{
    KPqxLayeredTexture *lLayered = KPqxLayeredTexture::Create(mScene, "stack");
    // Two layer records are set up first and then filled by index, with values that differ so a
    // swapped order would show.
    lLayered->SetLayerRecordCount(2);
    lLayered->SetTextureBlendMode(0, 5);
    lLayered->SetTextureBlendMode(1, 12);
    lLayered->SetTextureAlpha(0, 1.0);
    lLayered->SetTextureAlpha(1, 0.5);
    // The same scene is written for both export versions. The version alone turns the layout
    // number from 101 to 100 and removes the alphas, while the blend modes stay.
    for (const auto &[lVersion, lLayout] : {std::pair{"PQX201200", 101}, std::pair{"PQX201100", 100}}) {
        SCOPED_TRACE(lVersion);
        const PqxFileTree lTree = WriteWhole(mScene, 1, lVersion);
        const PqxFileNode *lBlock = FirstObjectBlock(lTree, "LayeredTexture");
        ASSERT_NE(lBlock, nullptr) << lTree.Print();
        EXPECT_EQ(lBlock->Find("LayeredTexture")->mValues.at(0).AsInteger(), lLayout);
        EXPECT_EQ(ShadingTestNumbers(lBlock->Find("BlendModes")), (std::vector<double>{5, 12}));
        if (lLayout == 101)
            EXPECT_EQ(ShadingTestNumbers(lBlock->Find("Alphas")), (std::vector<double>{1.0, 0.5}));
        else
            EXPECT_EQ(lBlock->Find("Alphas"), nullptr);
    }

    KPqxProceduralTexture *lProcedural = KPqxProceduralTexture::Create(mScene, "noise");
    const double cGrain = 0.25;
    // The value is handed over by address together with its type, so the variable has to be a
    // double to match ePqxDouble.
    KPqxProperty::CreateOnObject(lProcedural, DTNumber, "Grain").Set(&cGrain, ePqxDouble);
    const PqxFileTree lTree = WriteWhole(mScene);
    const PqxFileNode *lBlock = FirstObjectBlock(lTree, "ProceduralTexture");
    ASSERT_NE(lBlock, nullptr) << lTree.Print();
    EXPECT_EQ(lBlock->Find("ProceduralTexture")->mValues.at(0).AsInteger(), 100);
    EXPECT_EQ(ShadingTestNumbers(ShadingTestProperty(lBlock, "Grain"), 4), (std::vector<double>{0.25}));
}

TEST_F(PqxWriter7Shading, ThumbnailObjectsWriteTheirImageUnlessTheyShareIt)
{
    KPqxDocument *lDocument = KPqxDocument::Create(mManager, "library");
    KPqxThumbnail *lThumbnail = KPqxThumbnail::Create(lDocument, "look");
    lThumbnail->SetDataFormat(0);
    lThumbnail->SetSize(KPqxThumbnail::e64x64);
    // One byte differs from its neighbours in purpose: finding 9 in the first array entry below
    // shows that the image written is this object's own.
    lThumbnail->GetThumbnailImage()[0] = 9;
    // This thumbnail never gets a size, so it must not be written. The count of 1 below rests on
    // it being in the same document.
    KPqxThumbnail::Create(lDocument, "unset");
    PqxFileTree lTree = WriteWhole(lDocument);
    const PqxFileNode *lObjects = lTree.Find("Objects");
    ASSERT_NE(lObjects, nullptr);
    ASSERT_EQ(lObjects->Count("Thumbnail"), 1) << "size code 0 writes nothing";
    const PqxFileNode *lBlock = lObjects->Find("Thumbnail");
    EXPECT_EQ(lBlock->mValues.at(1).AsText(), lThumbnail->GetNameWithPrefix().BufferConst());
    EXPECT_EQ(lBlock->Find("Version")->mValues.at(0).AsInteger(), 100);
    EXPECT_EQ(lBlock->Find("Format")->mValues.at(0).AsInteger(), 0);
    EXPECT_EQ(lBlock->Find("Size")->mValues.at(0).AsInteger(), 64);
    EXPECT_EQ(lBlock->Find("ImageEncoding")->mValues.at(0).AsInteger(), 0);
    const PqxFileNode *lImage = lBlock->Find("ImageData");
    ASSERT_NE(lImage, nullptr);
    // 64 x 64 pixels with 3 bytes each make 12288 entries in a single array value.
    ASSERT_EQ(lImage->mValues.at(0).mArray.size(), 12288u);
    EXPECT_EQ(lImage->mValues.at(0).mArray[0], 9.0);

    // The clone is given the format, the size and the image bytes of its source, so nothing about
    // the image differs. The custom width does differ, which leaves a property for the block to
    // carry.
    auto *lInstance = static_cast<KPqxThumbnail *>(lThumbnail->Clone(1));
    lInstance->SetDataFormat(0);
    lInstance->SetSize(KPqxThumbnail::e64x64);
    lInstance->SetThumbnailImage(lThumbnail->GetThumbnailImage());
    lInstance->CustomWidth.Set(3);
    lTree = WriteBlock([&](KPqxWriterPqx7 &w) { return w.WriteThumbnailObjectBlock(lInstance, "Thumbnail"); },
                       {lInstance});
    lBlock = lTree.Find("Objects/Thumbnail");
    ASSERT_NE(lBlock, nullptr) << lTree.Print();
    // The complete list of fields is compared, so format, size, encoding and image data must all
    // be gone and not just the large array.
    std::vector<std::string> lFields;
    for (const PqxFileNode &lField : lBlock->mChildren)
        lFields.push_back(lField.mName);
    EXPECT_EQ(lFields, (std::vector<std::string>{"Version", "Properties70"}));
    // Changing one byte of the instance's image makes it differ from the source, so the instance
    // has bytes of its own, and that single difference brings the image data back.
    lInstance->GetThumbnailImage()[1] = 1;
    lTree = WriteBlock([&](KPqxWriterPqx7 &w) { return w.WriteThumbnailObjectBlock(lInstance, "Thumbnail"); },
                       {lInstance});
    EXPECT_NE(lTree.Find("Objects/Thumbnail/ImageData"), nullptr) << "other bytes are written";
    lInstance->Destroy();
    lDocument->Destroy();
}

TEST_F(PqxWriter7Shading, MaterialsCarryTheirCombinedColoursOnlyWhileWritten)
{
    // mMake builds the material, and mCombined lists the combined names expected in file order. A
    // row whose mChecked is null has no values to compare.
    struct Row
    {
        const char *mCase;
        std::function<KPqxSurfaceMaterial *(KPqxScene &)> mMake;
        std::vector<std::string> mCombined;
        const char *mChecked; // a combined property and its values, or null
        std::vector<double> mValues;
    };
    const Row cRows[] = {
        {"phong diffuse",
         [](KPqxScene &s) {
             // Each component is multiplied by the factor: 1.0 x 0.5 = 0.5, 0.5 x 0.5 = 0.25 and
             // 0.0 stays 0.0. A phong material gets seven combined properties, a lambert one four,
             // and a plain surface material none.
             KPqxSurfacePhong *m = KPqxSurfacePhong::Create(&s, "paint");
             m->DiffuseColor.Set(pqxDouble3{{1.0, 0.5, 0.0}});
             m->DiffuseFactor.Set(0.5);
             return m;
         },
         {"Emissive", "Ambient", "Diffuse", "Specular", "Shininess", "Opacity", "Reflectivity"},
         "Diffuse",
         {0.5, 0.25, 0.0}},
        {"lambert opacity",
         [](KPqxScene &s) {
             // The mean of 0.2, 0.4 and 0.6 is 0.4; times the factor 0.5 that is 0.2, and 1 - 0.2
             // gives the expected opacity of 0.8 as a single number.
             KPqxSurfaceLambert *m = KPqxSurfaceLambert::Create(&s, "matte");
             m->TransparentColor.Set(pqxDouble3{{0.2, 0.4, 0.6}});
             m->TransparencyFactor.Set(0.5);
             return m;
         },
         {"Emissive", "Ambient", "Diffuse", "Opacity"},
         "Opacity",
         {0.8}},
        {"phong reflectivity",
         [](KPqxScene &s) {
             // The expected 0.25 is the factor 0.5 applied twice to a colour of 1.0; one
             // multiplication would give 0.5.
             KPqxSurfacePhong *m = KPqxSurfacePhong::Create(&s, "mirror");
             m->ReflectionColor.Set(pqxDouble3{{1.0, 1.0, 1.0}});
             m->ReflectionFactor.Set(0.5);
             return m;
         },
         {"Emissive", "Ambient", "Diffuse", "Specular", "Shininess", "Opacity", "Reflectivity"},
         "Reflectivity",
         {0.25}},
        {"plain surface material",
         [](KPqxScene &s) { return KPqxSurfaceMaterial::Create(&s, "plain"); },
         {},
         nullptr,
         {}},
    };
    const std::vector<std::string> cAll = {"Emissive", "Ambient",  "Diffuse",     "Specular",
                                           "Shininess", "Opacity", "Reflectivity"};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // A new scene for each row makes its material the first and only one in the file, which
        // FirstObjectBlock relies on. The member is replaced at once, so the destructor finds a
        // live scene.
        mScene->Destroy();
        mScene = NewScene();
        KPqxSurfaceMaterial *lMaterial = lRow.mMake(*mScene);
        // The name is set with a capital letter and must come out as "phong". It is the same for
        // every row, so the combined properties depend on the material's class and not on this
        // text.
        lMaterial->ShadingModel.Set(KString("Phong"));
        lMaterial->MultiLayer.Set(true);
        // Taken after the material is complete and before the write, so any later difference comes
        // from the write itself.
        const PqxSceneSnapshot lBefore(*mScene);
        const PqxFileTree lTree = WriteWhole(mScene);
        const PqxFileNode *lBlock = FirstObjectBlock(lTree, "Material");
        ASSERT_NE(lBlock, nullptr) << lTree.Print();
        EXPECT_EQ(lBlock->Find("Version")->mValues.at(0).AsInteger(), 102);
        EXPECT_EQ(lBlock->Find("ShadingModel")->mValues.at(0).AsText(), "phong");
        EXPECT_EQ(lBlock->Find("MultiLayer")->mValues.at(0).AsInteger(), 1);
        // Names are gathered in file order and repeated if a line is repeated, so the comparison
        // catches a missing, extra, doubled or misplaced combined property.
        std::vector<std::string> lCombined;
        for (const PqxFileNode *lLine : lBlock->Find("Properties70")->Children("P"))
            for (const std::string &lName : cAll)
                if (lLine->mValues.at(0).AsText() == lName)
                    lCombined.push_back(lName);
        EXPECT_EQ(lCombined, lRow.mCombined);
        if (lRow.mChecked) {
            const PqxFileNode *lLine = ShadingTestProperty(lBlock, lRow.mChecked);
            ASSERT_NE(lLine, nullptr);
            // Three expected values mean a vector property and one means a number; the type name
            // is the second value of the property line.
            const KPqxDataType &lType = lRow.mValues.size() == 3 ? DTVector : DTNumber;
            EXPECT_EQ(lLine->mValues.at(1).AsText(), lType.GetFileTypeName().BufferConst());
            const std::vector<double> lValues = ShadingTestNumbers(lLine, 4);
            ASSERT_EQ(lValues.size(), lRow.mValues.size());
            for (size_t i = 0; i < lValues.size(); ++i)
                EXPECT_DOUBLE_EQ(lValues[i], lRow.mValues[i]) << i;
        }
        // The combined properties exist on the material only during the write. If one stayed
        // behind, the next write would meet it as a property of the material's own.
        for (const std::string &lName : cAll)
            EXPECT_FALSE(lMaterial->FindProperty(lName.c_str()).IsValid()) << lName << " is gone after the write";
        EXPECT_EQ(PqxSceneSnapshot(*mScene), lBefore) << lBefore.Describe(PqxSceneSnapshot(*mScene));
    }
}

TEST_F(PqxWriter7Shading, APropertyOfACombinedNameGetsItsOwnValueBack)
{
    KPqxSurfacePhong *lMaterial = KPqxSurfacePhong::Create(mScene, "paint");
    lMaterial->DiffuseColor.Set(pqxDouble3{{1.0, 0.5, 0.0}});
    lMaterial->DiffuseFactor.Set(0.5);
    // The material gets a property under a name the writer itself needs. Its nines are far from
    // the computed colour, so the file and the object can each be shown to hold the right one.
    KPqxProperty lOwn = KPqxProperty::CreateOnObject(lMaterial, DTVector, "Diffuse");
    const pqxDouble3 cNines{{9.0, 9.0, 9.0}};
    lOwn.Set(&cNines, ePqxDouble3);
    // The flag and the limits are changed too, so the snapshot comparison covers more than the
    // value.
    lOwn.ModifyFlag(2, true);
    lOwn.SetLimits(-10.0, 10.0);
    const PqxSceneSnapshot lBefore(*mScene);
    const PqxFileTree lTree = WriteWhole(mScene);
    // The file must have the colour multiplied by its factor, 0.5, 0.25, 0.0, and not the nines of
    // the existing property.
    EXPECT_EQ(ShadingTestNumbers(ShadingTestProperty(FirstObjectBlock(lTree, "Material"), "Diffuse"), 4),
              (std::vector<double>{0.5, 0.25, 0.0}));
    EXPECT_EQ(PqxSceneSnapshot(*mScene), lBefore) << lBefore.Describe(PqxSceneSnapshot(*mScene));
    // The value is also read directly, so this expectation does not depend on what a snapshot
    // takes in.
    EXPECT_EQ(lMaterial->FindProperty("Diffuse").Get<pqxDouble3>(ePqxDouble3), cNines);
}

TEST_F(PqxWriter7Shading, AnInstancedMaterialLeavesEqualColoursToItsSource)
{
    KPqxSurfacePhong *lSource = KPqxSurfacePhong::Create(mScene, "paint");
    lSource->DiffuseColor.Set(pqxDouble3{{1.0, 0.5, 0.0}});
    lSource->DiffuseFactor.Set(0.5);
    lSource->ShadingModel.Set(KString("Phong"));
    // The clone is made after the source is set up, so both start with equal colours, factors and
    // shading model. The ambient factor changed next is their one difference.
    auto *lInstance = static_cast<KPqxSurfacePhong *>(lSource->Clone(1));
    lInstance->AmbientFactor.Set(0.25);
    const PqxFileTree lTree =
        WriteBlock([&](KPqxWriterPqx7 &w) { return w.WriteMaterialBlock(lInstance, "Material"); }, {lInstance});
    const PqxFileNode *lBlock = FirstObjectBlock(lTree, "Material");
    ASSERT_NE(lBlock, nullptr) << lTree.Print();
    // The comparison is made on the combined result: the instance's diffuse colour gives the same
    // product as the source's, so the line is left out, while Ambient is written because its
    // factor was changed.
    EXPECT_EQ(ShadingTestProperty(lBlock, "Diffuse"), nullptr);
    EXPECT_NE(ShadingTestProperty(lBlock, "Ambient"), nullptr) << "a factor that differs is written";
    EXPECT_EQ(lBlock->Find("ShadingModel"), nullptr) << "the same shading model";
    EXPECT_NE(lBlock->Find("Version"), nullptr);
    // The temporary properties are removed from an instance as well, and also when its block is
    // written alone instead of in a whole document.
    EXPECT_FALSE(lInstance->FindProperty("Ambient").IsValid());
    lInstance->Destroy();
}

} // namespace pqxsdk_2012_0::test::writer7_shading
