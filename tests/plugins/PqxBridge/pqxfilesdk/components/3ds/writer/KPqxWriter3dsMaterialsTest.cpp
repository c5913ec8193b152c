// The 3DS writer's materials: the short file name rule, the colour rules by class, the names
// of textured groups, the texture choice, the placement of the maps, and the texture files
// copied beside the output file with their messages.
#include "Writer3dsFixture.h"

#include "3ds/writer/KPqxShortFileNames3ds.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTexture.h"
#include "core/math/KPqxMatrix.h"
#include "core/values/KPqxDataType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pqx_3ds_writer_materials_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;
namespace fs = std::filesystem;

/// Colours come back through bytes.
constexpr float cByteStep = 1.0f / 255.0f;

// The function edits the name in place and also returns a flag, and the two are checked separately
// because they need not agree. "woodplanks_dark.png" keeps 8 characters and its extension and
// becomes "woodplan.png" with false, while "longname.tar.gz" and "ab.cdefghijklm" come back with
// their text unchanged and still give false. A caller can't take false to mean that the text has
// changed.
TEST(Pqx3dsShortNames, LongNamesKeepAHeadAndTheirExtension)
{
    struct ShortCase
    {
        const char *mName;
        const char *mShort;
        bool mKept;
    };
    const ShortCase lCases[] = {
        {"woodplanks_dark.png", "woodplan.png", false}, {"texture1.png", "texture1.png", true},
        {"abcdefghijklm", "abcdefgh", false},           {"ab.cdefghijklm", "ab.cdefghijklm", false},
        {"longname.tar.gz", "longname.tar.gz", false},  {"a.png", "a.png", true},
    };
    for (const ShortCase &lCase : lCases) {
        KString lName(lCase.mName);
        // This call must come before the comparison of the text, since it is what rewrites lName.
        EXPECT_EQ(KPqxShorten3dsFileName(lName), lCase.mKept) << lCase.mName;
        EXPECT_STREQ(lName.BufferConst(), lCase.mShort) << lCase.mName;
    }
}

class Pqx3dsWriterMaterials : public Writer3dsFixture
{
protected:
    /// A quad of one material of the node; the material's record after the write.
    const Tk3dsMaterial *WriteWith(KPqxSurfaceMaterial *pMaterial)
    {
        // The checks here are EXPECT and not ASSERT because an ASSERT returns without a value and
        // can't be used in a function that returns one. A failed write or lookup therefore still
        // reaches the return, and the caller has to test the pointer before reading it. The
        // material's name must be short enough to be stored whole, or the lookup by the full name
        // finds nothing.
        AddQuad("quad")->AddMaterial(pMaterial);
        EXPECT_TRUE(WriteScene()) << mErrorText;
        Load(mFile);
        const Tk3dsMaterial *lRecord = mFile.Material(pMaterial->GetName());
        EXPECT_NE(lRecord, nullptr) << pMaterial->GetName();
        return lRecord;
    }
    /// A source file of the name and content in the scratch folder's "src".
    std::string Source(const std::string &pName, const std::string &pContent = "pixels")
    {
        fs::create_directories(mFolder / "src");
        const fs::path lPath = mFolder / "src" / pName;
        // The unnamed stream is destroyed at the end of the statement, so the content is on disk
        // before the path is handed out. A second call with the same name replaces the content.
        std::ofstream(lPath, std::ios::binary) << pContent;
        return lPath.string();
    }
    KPqxFileTexture *FileTexture(const char *pName, const std::string &pPath)
    {
        // The path is stored as given, with no check that a file exists. Tests rely on this to set
        // an empty path, a missing file or a folder.
        KPqxFileTexture *lTexture = KPqxFileTexture::Create(mScene, pName);
        lTexture->SetFileName(pPath.c_str());
        return lTexture;
    }
    /// A quad with a Phong and the textures in layer 0, all same; layer 1 holds the second
    /// texture's element when there are two, so that a group takes both.
    KPqxNode *AddTexturedQuad(const char *pName, const std::vector<KPqxTexture *> &pTextures)
    {
        // Callers pass at least one texture, as layer 0's texture element is used below without a
        // test. The node's material is named after the quad plus "paint", which is the name a
        // group falls back to when no texture is usable.
        KPqxNode *lNode = AddQuad(pName);
        KPqxMesh &lMesh = *lNode->GetMesh();
        SetUVs(lMesh, KPqxLayerElement::eBY_VERTICE, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        lNode->AddMaterial(KPqxSurfacePhong::Create(mScene, (std::string(pName) + "paint").c_str()));
        for (KPqxTexture *lTexture : pTextures)
            lMesh.AddTexture(lTexture, 0, KPqxLayerElement::eDIFFUSE_TEXTURES);
        KPqxLayerElementTexture *lFirst = lMesh.GetLayer(0)->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES);
        lFirst->SetMappingMode(KPqxLayerElement::eALL_SAME);
        lFirst->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
        // Adding several textures to layer 0 can leave several indices behind. The array is
        // emptied and given the single entry 0, so that the whole mesh uses texture 0 in this
        // layer however many were added.
        lFirst->GetIndexArray().Clear();
        lFirst->GetIndexArray().Add(0);
        if (pTextures.size() > 1) {
            lMesh.CreateLayer();
            lMesh.AddTexture(pTextures[1], 1, KPqxLayerElement::eDIFFUSE_TEXTURES);
            KPqxLayerElementTexture *lSecond = lMesh.GetLayer(1)->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES);
            lSecond->SetMappingMode(KPqxLayerElement::eALL_SAME);
            lSecond->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
            lSecond->GetIndexArray().Clear();
            // Layer 1 refers to texture 1, not 0. These index values are the numbers that show up
            // in the built names: 0 here and 1 there give "T0T1".
            lSecond->GetIndexArray().Add(1);
        }
        return lNode;
    }

    // Kept in the fixture and not in the helper, so that the record WriteWith returns can still be
    // read in the test body. Tests that write several materials load into it too.
    Loaded3dsFile mFile;
};

TEST_F(Pqx3dsWriterMaterials, PhongColoursAreScaledByTheirFactors)
{
    KPqxSurfacePhong *lPhong = KPqxSurfacePhong::Create(mScene, "phong");
    lPhong->DiffuseColor.Set(pqxDouble3{{1.0, 0.5, 0.0}});
    lPhong->DiffuseFactor.Set(0.5);
    lPhong->AmbientColor.Set(pqxDouble3{{1.0, 0.5, 0.0}});
    lPhong->AmbientFactor.Set(0.5);
    // With a factor of 1 the specular colour has to come back as it was set, while the diffuse and
    // ambient colours are halved.
    lPhong->SpecularColor.Set(pqxDouble3{{0.2, 0.4, 0.6}});
    lPhong->SpecularFactor.Set(1.0);
    lPhong->ShininessExponent.Set(1024.0);
    lPhong->EmissiveColor.Set(pqxDouble3{{0.3, 0.6, 0.9}});
    lPhong->EmissiveFactor.Set(0.5);
    // A white transparent colour leaves the expected transparency at the factor, 0.25, whether or
    // not the colour takes part in the product.
    lPhong->TransparentColor.Set(pqxDouble3{{1.0, 1.0, 1.0}});
    lPhong->TransparencyFactor.Set(0.25);
    const Tk3dsMaterial *lRecord = WriteWith(lPhong);
    ASSERT_NE(lRecord, nullptr);
    // Colours are stored in bytes.
    EXPECT_NEAR(lRecord->mDiffuse.mRed, 0.5f, cByteStep);
    // 0.5 * 0.5 = 0.25 is 63.75 in bytes, so it can only come back as 63 / 255 = 0.247 or 64 / 255
    // = 0.251. Both lie within one byte step, whichever way the value is rounded.
    EXPECT_NEAR(lRecord->mDiffuse.mGreen, 0.25f, cByteStep);
    EXPECT_NEAR(lRecord->mDiffuse.mBlue, 0.0f, cByteStep);
    EXPECT_NEAR(lRecord->mAmbient.mGreen, 0.25f, cByteStep);
    EXPECT_NEAR(lRecord->mSpecular.mBlue, 0.6f, cByteStep);
    EXPECT_FLOAT_EQ(lRecord->mShinStrength, 0.75f);
    // The exponent 1024 is 2 to the power 10, and 10 / 10 = 1.
    EXPECT_FLOAT_EQ(lRecord->mShininess, 1.0f);
    // Mean of (0.3, 0.6, 0.9) times 0.5.
    EXPECT_NEAR(lRecord->mSelfIllumPct, 0.3f, 1e-6);
    EXPECT_NEAR(lRecord->mTransparency, 0.25f, 1e-6);
    EXPECT_EQ(lRecord->mShading, 3);
    EXPECT_TRUE(lRecord->mTwoSided);
}

TEST_F(Pqx3dsWriterMaterials, ShininessIsTheExponentsTenthPowerOfTwo)
{
    // The expected value is log2(exponent) / 10, held between 0 and 1. 4 gives 2 / 10 = 0.2 and 1
    // gives 0. 4096 would give 1.2 and is cut to 1. For 0 the logarithm has no finite value, and 0
    // is expected.
    const std::pair<double, float> lCases[] = {{1024.0, 1.0f}, {1.0, 0.0f}, {4.0, 0.2f}, {4096.0, 1.0f}, {0.0, 0.0f}};
    for (size_t i = 0; i < std::size(lCases); ++i) {
        // All cases go into one scene and one write, so each material needs a name of its own to
        // be found again in the file.
        KPqxSurfacePhong *lPhong = KPqxSurfacePhong::Create(mScene, ("shiny" + std::to_string(i)).c_str());
        lPhong->ShininessExponent.Set(lCases[i].first);
        AddQuad(("q" + std::to_string(i)).c_str())->AddMaterial(lPhong);
    }
    ASSERT_TRUE(WriteScene()) << mErrorText;
    Load(mFile);
    for (size_t i = 0; i < std::size(lCases); ++i) {
        const Tk3dsMaterial *lRecord = mFile.Material("shiny" + std::to_string(i));
        ASSERT_NE(lRecord, nullptr) << i;
        EXPECT_NEAR(lRecord->mShininess, lCases[i].second, 1e-6) << lCases[i].first;
    }
}

TEST_F(Pqx3dsWriterMaterials, LambertAndOtherClassesGiveWhatTheyHold)
{
    Tk3dsMaterial *lDefaults = nullptr;
    // The initial record supplies the expected values for whatever a material class does not hold,
    // so the test repeats no default numbers. It is released at the end of the test.
    Tk3dsInitMaterial(&lDefaults);
    KPqxSurfaceLambert *lLambert = KPqxSurfaceLambert::Create(mScene, "lambert");
    lLambert->DiffuseColor.Set(pqxDouble3{{0.5, 0.5, 0.5}});
    // A plain surface material with a few properties of its own.
    KPqxSurfaceMaterial *lOther = KPqxSurfaceMaterial::Create(mScene, "other");
    const pqxDouble3 lSpecular{{0.1, 0.2, 0.3}}, lDiffuse{{0.4, 0.5, 0.6}};
    // The properties are created under the same names a Phong has, and the record below shows that
    // they are found by name on a plain surface material. No factor is created for the specular or
    // the diffuse colour.
    KPqxProperty::CreateOnObject(lOther, DTVector, "SpecularColor").Set(&lSpecular, ePqxDouble3);
    KPqxProperty::CreateOnObject(lOther, DTVector, "DiffuseColor").Set(&lDiffuse, ePqxDouble3);
    const double lFactor = 0.4;
    // The factor is given without any transparent colour, and 0.4 must still arrive as the
    // transparency.
    KPqxProperty::CreateOnObject(lOther, DTNumber, "TransparencyFactor").Set(&lFactor, ePqxDouble);
    AddQuad("a")->AddMaterial(lLambert);
    AddQuad("b")->AddMaterial(lOther);
    ASSERT_TRUE(WriteScene()) << mErrorText;
    Load(mFile);
    const Tk3dsMaterial *lLambertRecord = mFile.Material("lambert");
    const Tk3dsMaterial *lOtherRecord = mFile.Material("other");
    ASSERT_TRUE(lLambertRecord && lOtherRecord);
    EXPECT_NEAR(lLambertRecord->mDiffuse.mRed, 0.5f, cByteStep);
    // A Lambert has no specular colour, exponent or strength, so these fields must stay at the
    // initial values and not turn to zero.
    EXPECT_FLOAT_EQ(lLambertRecord->mSpecular.mRed, lDefaults->mSpecular.mRed);
    EXPECT_FLOAT_EQ(lLambertRecord->mShininess, lDefaults->mShininess);
    EXPECT_FLOAT_EQ(lLambertRecord->mShinStrength, lDefaults->mShinStrength);
    // A missing factor counts 1; the transparency is the factor alone.
    EXPECT_NEAR(lOtherRecord->mSpecular.mGreen, 0.2f, cByteStep);
    EXPECT_NEAR(lOtherRecord->mDiffuse.mBlue, 0.6f, cByteStep);
    EXPECT_NEAR(lOtherRecord->mTransparency, 0.4f, 1e-6);
    EXPECT_FLOAT_EQ(lOtherRecord->mShininess, lDefaults->mShininess);
    EXPECT_EQ(lOtherRecord->mShading, 3);
    Tk3dsReleaseMaterial(&lDefaults);
}

TEST_F(Pqx3dsWriterMaterials, TexturedGroupsAreNamedAfterMeshMaterialAndTextures)
{
    const std::string lWood = Source("wood.png"), lRock = Source("rock.png");
    // The number at the front of a built name counts the meshes of the scene from 1, including
    // those without textures. This quad is number 1, so the next ones start with "2.", "3." and
    // "4.". Adding or moving a quad here changes the expected names below.
    AddQuad("plain")->AddMaterial(KPqxSurfacePhong::Create(mScene, "untexturedmaterial"));
    AddTexturedQuad("one", {FileTexture("wood", lWood)});
    AddTexturedQuad("two", {FileTexture("wood", lWood), FileTexture("rock", lRock)});
    // A texture of another mapping is dropped, and so is one without file.
    KPqxFileTexture *lSpherical = FileTexture("ball", lRock);
    lSpherical->SetMappingType(KPqxTexture::eSpherical);
    // The spherical texture is number 0 in layer 0 and wood is number 1 in layer 1. Once the first
    // is dropped, wood keeps its number, hence "Tex1", but moves up into the first map slot.
    AddTexturedQuad("dropped", {lSpherical, FileTexture("wood", lWood)});
    AddTexturedQuad("nofile", {FileTexture("empty", "")});
    ASSERT_TRUE(WriteScene()) << mErrorText;
    Load(mFile);
    const auto lGroupName = [this](const char *pMesh) {
        const Tk3dsMesh *lMesh = mFile.Mesh(pMesh);
        // A missing mesh or a group count other than one gives an empty string, which makes the
        // comparison fail with a message where reading the first group could crash.
        return lMesh && lMesh->mMatGroupCount == 1 ? std::string(lMesh->mMatGroups[0].mMaterialName) : "";
    };
    // A material's own name is cut to 15 characters: "untexturedmaterial" ends after "mater".
    EXPECT_EQ(lGroupName("plain"), "untexturedmater");
    EXPECT_EQ(lGroupName("one"), "2.Mat0Tex0");
    EXPECT_EQ(lGroupName("two"), "3.Mat0T0T1");
    EXPECT_EQ(lGroupName("dropped"), "4.Mat0Tex1");
    EXPECT_EQ(lGroupName("nofile"), "nofilepaint");
    const Tk3dsMaterial *lTwo = mFile.Material("3.Mat0T0T1");
    ASSERT_NE(lTwo, nullptr);
    EXPECT_STREQ(lTwo->mMaps[kTk3dsTextureMap].mName, "wood.png");
    EXPECT_STREQ(lTwo->mMaps[kTk3dsTexture2Map].mName, "rock.png");
    const Tk3dsMaterial *lDropped = mFile.Material("4.Mat0Tex1");
    ASSERT_NE(lDropped, nullptr);
    EXPECT_STREQ(lDropped->mMaps[kTk3dsTextureMap].mName, "wood.png");
    EXPECT_STREQ(lDropped->mMaps[kTk3dsTexture2Map].mName, "");
    EXPECT_TRUE(fs::is_regular_file(mFolder / "wood.png"));
    EXPECT_TRUE(fs::is_regular_file(mFolder / "rock.png"));
    // Several textures share the source wood.png, and its copy is already in place when the later
    // ones are written. Meeting the same source again must not count as a name clash, and the
    // dropped textures must not cause a message either.
    EXPECT_TRUE(mWarnings.empty()) << mWarnings;
}

TEST_F(Pqx3dsWriterMaterials, BuiltNamesTooLongForTheFieldGetShortOnes)
{
    // Textures 999 and 1000 of the first mesh: "0.Mat0T999T1000" has 15 characters.
    const std::string lWood = Source("wood.png");
    std::vector<KPqxTexture *> lTextures;
    // The upper bound is included: 1001 textures are needed for number 1000 to exist. They can all
    // share one file, because only their numbers matter here.
    for (int t = 0; t <= 1000; ++t)
        lTextures.push_back(FileTexture("many", lWood));
    KPqxNode *lNode = AddTexturedQuad("many", lTextures);
    KPqxWriter3ds lWriter(*mManager, 9);
    // The writer is driven directly and not through a scene write, so the mesh count is still at
    // its start and the names begin with "0.".
    ASSERT_TRUE(lWriter.FileCreate((mFolder / "x.3ds").string().c_str()));
    std::vector<std::string> lNames;
    // The same pair is written twice to show that each long name takes a new number, M1 and then
    // M2, with no reuse for an equal pair. The pair 5 and 6 gives "0.Mat0T5T6", which is short
    // enough to stay.
    for (const auto &[lFirst, lSecond] : {std::pair{999, 1000}, std::pair{999, 1000}, std::pair{5, 6}}) {
        Tk3dsMaterial *lRecord = lWriter.WriteMaterial(*lNode, *lNode->GetMesh(), 0, lFirst, lSecond);
        ASSERT_NE(lRecord, nullptr);
        // The name is copied before the release, since the record returned by WriteMaterial
        // belongs to the caller and is gone after the next line.
        lNames.emplace_back(lRecord->mName);
        Tk3dsReleaseMaterial(&lRecord);
    }
    EXPECT_EQ(lNames, (std::vector<std::string>{"M1", "M2", "0.Mat0T5T6"}));
}

TEST_F(Pqx3dsWriterMaterials, MapsTakeStrengthTilingScalesAndPlacement)
{
    const std::string lWood = Source("wood.png"), lRock = Source("rock.png");
    KPqxFileTexture *lFirst = FileTexture("wood", lWood);
    KPqxFileTexture *lSecond = FileTexture("rock", lRock);
    // The second map's strength is expected at half this alpha, 0.8 / 2 = 0.4. The first texture
    // has no alpha set and gives 1.
    lSecond->SetDefaultAlpha(0.8);
    lSecond->SetBlendMode(1);
    // Changing the wrap mode in U alone is enough to turn the tiling from 1 into 2.
    lSecond->WrapModeU.Set(1);
    AddTexturedQuad("plain", {lFirst, lSecond});
    KPqxFileTexture *lTurned = FileTexture("turned", lWood);
    lTurned->SetTranslation(0.25, 0.5);
    lTurned->SetScale(2.0, 4.0);
    lTurned->SetRotation(0.0, 0.0, 90.0);
    AddTexturedQuad("turned", {lTurned});
    ASSERT_TRUE(WriteScene()) << mErrorText;
    Load(mFile);
    const Tk3dsMaterial *lPlain = mFile.Material("1.Mat0T0T1");
    ASSERT_NE(lPlain, nullptr);
    const Tk3dsMap &lMap1 = lPlain->mMaps[kTk3dsTextureMap], &lMap2 = lPlain->mMaps[kTk3dsTexture2Map];
    EXPECT_FLOAT_EQ(lMap1.mPercent, 1.0f);
    EXPECT_NEAR(lMap2.mPercent, 0.4f, 1e-6);
    EXPECT_EQ(lMap1.mTiling, 1);
    EXPECT_EQ(lMap2.mTiling, 2);
    // Textures without placement must give neutral values. With translation 0 and scale 1 the rule
    // traced further down gives -(0 - 0.5) / 1 = 0.5 on both axes, and the offsets are 0.5 - 0.5 =
    // 0.
    for (const Tk3dsMap *lMap : {&lMap1, &lMap2}) {
        EXPECT_FLOAT_EQ(lMap->mUOffset, 0.0f);
        EXPECT_FLOAT_EQ(lMap->mVOffset, 0.0f);
        EXPECT_FLOAT_EQ(lMap->mRotation, 0.0f);
        EXPECT_FLOAT_EQ(lMap->mUScale, 1.0f);
    }
    const Tk3dsMaterial *lTurnedRecord = mFile.Material("2.Mat0Tex0");
    ASSERT_NE(lTurnedRecord, nullptr);
    const Tk3dsMap &lMap = lTurnedRecord->mMaps[kTk3dsTextureMap];
    EXPECT_FLOAT_EQ(lMap.mUScale, 2.0f);
    EXPECT_FLOAT_EQ(lMap.mVScale, 4.0f);
    // The rotation is stored with its sign reversed, while the scales are stored as set.
    EXPECT_FLOAT_EQ(lMap.mRotation, -90.0f);
    // v = (-(0.25 - 0.5) / 2, -(0.5 - 0.5) / 4) = (0.125, 0) turned by -90 degrees about Z.
    KPqxMatrix lTurn;
    lTurn.SetEulerXYZ(KPqxVector4(0.0, 0.0, -90.0, 0.0));
    // Only row 0 of the matrix is needed because the second part of v is 0. The expected values
    // are built from KPqxMatrix itself, so its own sense of rotation applies. The cosine of -90
    // degrees is 0, which leaves about -0.5 for U.
    EXPECT_NEAR(lMap.mUOffset, 0.125 * lTurn[0][0] - 0.5, 1e-6);
    EXPECT_NEAR(lMap.mVOffset, 0.5 - 0.125 * lTurn[0][1], 1e-6);
}

TEST_F(Pqx3dsWriterMaterials, LongAndClashingFileNamesGetShortOnesWithAMessage)
{
    const std::string lDark = Source("woodplanks_dark.png", "dark");
    fs::create_directories(mFolder / "other");
    // The second source has the same file name but another folder and other content. Both shorten
    // to "woodplan.png", which forces the clash.
    const std::string lLight = (mFolder / "other" / "woodplanks_dark.png").string();
    std::ofstream(lLight, std::ios::binary) << "light";
    // Two quads without textures push the textured ones to numbers 3 and 4.
    AddQuad("first");
    AddQuad("second");
    AddTexturedQuad("third", {FileTexture("dark", lDark)});
    AddTexturedQuad("fourth", {FileTexture("light", lLight)});
    // No expectation names this record. Writing the first source again must simply not fail or
    // disturb the two copies checked at the end.
    AddTexturedQuad("fifth", {FileTexture("again", lDark)});
    ASSERT_TRUE(WriteScene()) << mErrorText;
    Load(mFile);
    const Tk3dsMaterial *lThird = mFile.Material("3.Mat0Tex0");
    const Tk3dsMaterial *lFourth = mFile.Material("4.Mat0Tex0");
    ASSERT_TRUE(lThird && lFourth);
    EXPECT_STREQ(lThird->mMaps[kTk3dsTextureMap].mName, "woodplan.png");
    // On a clash the head is cut to 6 characters to make room for "~1", so the name still has 8
    // characters before its extension.
    EXPECT_STREQ(lFourth->mMaps[kTk3dsTextureMap].mName, "woodpl~1.png");
    const std::string lFirstMessage = "Texture filename: \"woodplanks_dark.png\" is too long.\nTexture filename "
                                      "changed to: \"woodplan.png\" in material \"3.Mat0Tex0\" by \"" +
                                      lDark + "\" in order to function properly.\n\n";
    // Position 0 means that this is the very first message. It carries the long name, the short
    // name, the material and the full source path.
    EXPECT_EQ(mWarnings.find(lFirstMessage), 0u) << mWarnings;
    EXPECT_NE(mWarnings.find("\"woodpl~1.png\" in material \"4.Mat0Tex0\""), std::string::npos) << mWarnings;
    const auto lText = [](const fs::path &pPath) {
        std::ifstream lFile(pPath, std::ios::binary);
        std::ostringstream lOut;
        lOut << lFile.rdbuf();
        return lOut.str();
    };
    // The contents show which source ended up under which name. The names alone would not reveal
    // two swapped copies, or a second copy written over the first.
    EXPECT_EQ(lText(mFolder / "woodplan.png"), "dark");
    EXPECT_EQ(lText(mFolder / "woodpl~1.png"), "light");
}

TEST_F(Pqx3dsWriterMaterials, CopyProblemsAreReportedAndTheMapNameStays)
{
    const std::string lMissing = (mFolder / "src" / "missing.png").string();
    AddTexturedQuad("missing", {FileTexture("missing", lMissing)});
    // A folder with a texture's name does exist on disk, but it is not a regular file and has to
    // be reported just like a missing one.
    fs::create_directories(mFolder / "src" / "folder.png");
    AddTexturedQuad("folder", {FileTexture("folder", (mFolder / "src" / "folder.png").string())});
    ASSERT_TRUE(WriteScene()) << mErrorText;
    EXPECT_NE(mWarnings.find("Unable to locate texture file \"" + lMissing + "\".\n"), std::string::npos)
        << mWarnings;
    EXPECT_NE(mWarnings.find("Unable to locate texture file \"" + (mFolder / "src" / "folder.png").string() + "\".\n"),
              std::string::npos)
        << mWarnings;
    Load(mFile);
    ASSERT_NE(mFile.Material("1.Mat0Tex0"), nullptr);
    // The record names the texture even though nothing was copied. A missing source costs a
    // message, not the map or the write.
    EXPECT_STREQ(mFile.Material("1.Mat0Tex0")->mMaps[kTk3dsTextureMap].mName, "missing.png");

    // An output folder that is gone by the time the texture is copied.
    const std::string lWood = Source("wood.png");
    const fs::path lGone = mFolder / "gone";
    fs::create_directories(lGone);
    KPqxWriter3ds lWriter(*mManager, 9);
    ASSERT_TRUE(lWriter.FileCreate((lGone / "x.3ds").string().c_str()));
    // The folder has to exist for FileCreate and is removed only afterwards, so that the copy is
    // the step that fails. The source exists, so the message is about writing and not about
    // locating.
    fs::remove_all(lGone);
    EXPECT_FALSE(lWriter.CopyTextureFile(lWood.c_str()));
    KString lWarnings;
    lWriter.GetWarnings(lWarnings);
    EXPECT_EQ(std::string(lWarnings.BufferConst()),
              "Error writing texture file \"" + (lGone / "wood.png").string() + "\".\n");
    // A file already there is kept as it is.
    std::ofstream(mFolder / "kept.png", std::ios::binary) << "mine";
    KPqxWriter3ds lSecond(*mManager, 9);
    ASSERT_TRUE(lSecond.FileCreate((mFolder / "y.3ds").string().c_str()));
    // The source has the same name but different content, so "mine" in the target proves that
    // nothing was overwritten. The call returns true even though it copied nothing.
    EXPECT_TRUE(lSecond.CopyTextureFile(Source("kept.png", "theirs").c_str()));
    std::ifstream lKept(mFolder / "kept.png");
    std::string lContent;
    lKept >> lContent;
    EXPECT_EQ(lContent, "mine");
}

} // namespace pqx_3ds_writer_materials_test
