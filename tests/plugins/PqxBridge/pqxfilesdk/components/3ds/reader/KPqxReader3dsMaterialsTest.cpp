// The 3DS reader's materials and textures: the Phong properties of the material records, the
// texture names with their clash suffixes, where texture files are looked for, alpha and
// material use, placement with and without rotation, wrap modes, and the lookups confined to
// the scene being read.
#include "Reader3dsFixture.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxNode.h"
#include "system/KPqxFilePaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <unistd.h>
#include <vector>

namespace pqx_3ds_reader_materials_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// The look-ups walk the scene's own lists by name and do not ask the reader, so they can check
// independently what the reader created and what it called it.
class Pqx3dsReaderMaterials : public Pqx3dsReaderFixture
{
protected:
    KPqxSurfacePhong *Material(const char *pName) const
    {
        // The first match wins, so a second material of the same name would never be found; each
        // test here gives its materials distinct names. Null means no match, and the Phong test
        // asserts on it before it reads any property.
        for (int i = 0; i < mScene->GetMaterialCount(); ++i)
            if (std::string(mScene->GetMaterial(i)->GetName()) == pName)
                return KPqxCast<KPqxSurfacePhong>(mScene->GetMaterial(i));
        return nullptr;
    }
    // Unlike Material(), this takes the scene as a parameter, because some tests read into a
    // second scene of the same manager and must tell equally named textures apart.
    KPqxFileTexture *Texture(KPqxScene *pScene, const std::string &pName) const
    {
        for (int i = 0; i < pScene->GetTextureCount(); ++i)
            if (pScene->GetTexture(i)->GetName() == pName)
                return KPqxCast<KPqxFileTexture>(pScene->GetTexture(i));
        return nullptr;
    }
    // The names come in the order of the scene's list, so comparing two results checks the order
    // and the number of the textures as well as their names.
    std::vector<std::string> TextureNames(KPqxScene *pScene) const
    {
        std::vector<std::string> lNames;
        for (int i = 0; i < pScene->GetTextureCount(); ++i)
            lNames.emplace_back(pScene->GetTexture(i)->GetName());
        return lNames;
    }
    /// Six materials M0 to M5; M3 and M5 map "wood.png" first and "bump.png" second.
    std::string WriteWoodFile(const std::string &pName = "wood.3ds")
    {
        return Write3ds(pName, [](Tk3dsDatabase *pDatabase) {
            // The mapped materials sit at indices 3 and 5, with unmapped ones between them. A
            // suffix taken from the material's index therefore differs from a running count of
            // textures or clashes: the second "wood.png" must end in "-5", not "-1".
            for (int j = 0; j < 6; ++j) {
                std::string lName = "M";
                lName += std::to_string(j);
                Tk3dsMaterial *lMaterial = New3dsMaterial(lName.c_str());
                if (j == 3 || j == 5) {
                    Set3dsMap(lMaterial->mMaps[kTk3dsTextureMap], "wood.png");
                    Set3dsMap(lMaterial->mMaps[kTk3dsTexture2Map], "bump.png");
                }
                Put3dsMaterial(pDatabase, lMaterial);
            }
        });
    }
};

TEST_F(Pqx3dsReaderMaterials, PhongPropertiesOfTheRecords)
{
    struct MaterialRow
    {
        const char *mName;
        // These four are written into the record as they stand; the two doubles below are what the
        // material must hold after reading.
        float mShininess, mStrength, mSelfIllumination, mTransparency;
        double mExponent, mSpecularFactor;
    };
    // The exponents fit 2^(20 * shininess) with a ceiling of 1024: 0.3 gives 2^6 = 64, 0.5 gives
    // 2^10 = 1024, 0.9 would give 2^18 and stays at 1024, and 0 gives 1. The specular factors are
    // the strength times 4/3: 0.75 gives 1.0, 0.3 gives 0.4 and 0.15 gives 0.2.
    const MaterialRow cRows[] = {
        {"SHINY30", 0.3f, 0.75f, 0.0f, 0.0f, 64.0, 1.0},
        {"SHINY50", 0.5f, 0.3f, 0.5f, 0.4f, 1024.0, 0.4},
        {"SHINY90", 0.9f, 0.0f, 0.25f, 1.0f, 1024.0, 0.0},
        {"DULL", 0.0f, 0.15f, 0.0f, 0.1f, 1.0, 0.2},
    };
    const std::string lPath = Write3ds("materials.3ds", [&](Tk3dsDatabase *pDatabase) {
        for (const MaterialRow &lRow : cRows) {
            Tk3dsMaterial *lMaterial = New3dsMaterial(lRow.mName);
            lMaterial->mAmbient = {0.1f, 0.2f, 0.3f};
            lMaterial->mDiffuse = {0.4f, 0.5f, 0.6f};
            lMaterial->mSpecular = {0.7f, 0.8f, 0.9f};
            lMaterial->mShininess = lRow.mShininess;
            lMaterial->mShinStrength = lRow.mStrength;
            lMaterial->mSelfIllumPct = lRow.mSelfIllumination;
            lMaterial->mTransparency = lRow.mTransparency;
            Put3dsMaterial(pDatabase, lMaterial);
        }
    });
    ASSERT_TRUE(Read3ds(lPath));
    ASSERT_EQ(mScene->GetMaterialCount(), 4);
    // An untouched material supplies the default emissive values, so the test need not spell them
    // out. It is created on the manager, not in the scene, and destroyed at the end.
    KPqxSurfacePhong *lDefaults = KPqxSurfacePhong::Create(mManager, "defaults");
    const auto ExpectColor = [](const pqxDouble3 &pColor, double r, double g, double b) {
        EXPECT_NEAR(pColor[0], r, 0.01);
        EXPECT_NEAR(pColor[1], g, 0.01);
        EXPECT_NEAR(pColor[2], b, 0.01);
    };
    for (const MaterialRow &lRow : cRows) {
        SCOPED_TRACE(lRow.mName);
        KPqxSurfacePhong *lMaterial = Material(lRow.mName);
        ASSERT_NE(lMaterial, nullptr);
        ExpectColor(lMaterial->AmbientColor.Get(), 0.1, 0.2, 0.3);
        ExpectColor(lMaterial->DiffuseColor.Get(), 0.4, 0.5, 0.6);
        ExpectColor(lMaterial->SpecularColor.Get(), 0.7, 0.8, 0.9);
        EXPECT_EQ(lMaterial->AmbientFactor.Get(), 1.0);
        EXPECT_EQ(lMaterial->DiffuseFactor.Get(), 1.0);
        // The tolerance is relative because the exponent grows out of a float power: a rounding
        // error in 0.3f or 0.5f is magnified with the result, so 1024 is allowed about 0.1 and 1
        // only 0.0001.
        EXPECT_NEAR(lMaterial->ShininessExponent.Get(), lRow.mExponent, lRow.mExponent * 1e-4);
        EXPECT_NEAR(lMaterial->SpecularFactor.Get(), lRow.mSpecularFactor, 1e-4);
        // A record without self-illumination must leave both emissive properties at their
        // defaults. Otherwise the diffuse colour becomes the emissive colour and the percentage
        // its factor: SHINY50 gives (0.4, 0.5, 0.6) with factor 0.5.
        if (lRow.mSelfIllumination == 0.0f) {
            EXPECT_EQ(lMaterial->EmissiveColor.Get(), lDefaults->EmissiveColor.Get());
            EXPECT_EQ(lMaterial->EmissiveFactor.Get(), lDefaults->EmissiveFactor.Get());
        } else {
            ExpectColor(lMaterial->EmissiveColor.Get(), 0.4, 0.5, 0.6);
            EXPECT_NEAR(lMaterial->EmissiveFactor.Get(), lRow.mSelfIllumination, 1e-4);
        }
        // The transparency arrives unchanged as the factor, and the colour it scales is white in
        // every row, even in SHINY30 where the factor is 0.
        EXPECT_NEAR(lMaterial->TransparencyFactor.Get(), lRow.mTransparency, 1e-4);
        ExpectColor(lMaterial->TransparentColor.Get(), 1.0, 1.0, 1.0);
    }
    lDefaults->Destroy();
    EXPECT_EQ(mScene->GetTextureCount(), 0);
}

TEST_F(Pqx3dsReaderMaterials, TextureNamesAndFileNames)
{
    const std::string lPath = WriteWoodFile();
    ASSERT_TRUE(Read3ds(lPath));
    // M3 comes first and keeps the plain names. M5 clashes on both maps: its first map gets "-5"
    // from the material's index, its second "-5.2", so the two suffixes of one material differ as
    // well.
    EXPECT_EQ(TextureNames(mScene), (std::vector<std::string>{"wood.png", "bump.png", "wood.png-5", "bump.png-5.2"}));
    const std::string lFolder = mFolder.string();
    // The suffix belongs to the texture's name only. Both textures must still point to the same
    // file, or the renamed one would look for an image that does not exist under that name.
    for (const char *lName : {"wood.png", "wood.png-5"})
        EXPECT_EQ(std::string(Texture(mScene, lName)->GetFileName()), lFolder + "/wood.png") << lName;
    for (const char *lName : {"bump.png", "bump.png-5.2"})
        EXPECT_EQ(std::string(Texture(mScene, lName)->GetFileName()), lFolder + "/bump.png") << lName;
    EXPECT_EQ(mMessages, "");

    // A file named without folder is read from the current folder; so are its textures.
    const std::filesystem::path lWasCurrent = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it has to be restored before any
    // assertion can leave the test. That is why the result of the read is kept in lRead and
    // asserted only after the folder has been put back.
    std::filesystem::current_path(mFolder);
    KPqxScene *lBare = KPqxScene::Create(mManager, "bare");
    KPqxReader3ds lReader(*mManager, 3);
    const bool lRead = Read3ds(lReader, "wood.3ds", lBare);
    // The folder is asked for while it is still current. Its spelling may differ from mFolder, for
    // instance when a symbolic link has been resolved, so the expected file name is built from
    // this string.
    const KString lCurrent = KPqxGetCurrentDirectory();
    std::filesystem::current_path(lWasCurrent);
    ASSERT_TRUE(lRead);
    ASSERT_NE(Texture(lBare, "wood.png"), nullptr);
    EXPECT_EQ(std::string(Texture(lBare, "wood.png")->GetFileName()), std::string(lCurrent.BufferConst()) + "/wood.png");

    // With the Texture option off, or without a first map, no texture is made.
    mSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Quadrel_3ds|Texture", false);
    // Emptying the scene first makes the counts below those of the new read alone; the six
    // materials must still arrive although their maps are ignored.
    mScene->Clear();
    ASSERT_TRUE(Read3ds(lPath));
    EXPECT_EQ(mScene->GetTextureCount(), 0);
    EXPECT_EQ(mScene->GetMaterialCount(), 6);
    // The option goes back on before the next case. Left off, it would explain the missing texture
    // by itself, and the file with only a second map would prove nothing.
    mSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Quadrel_3ds|Texture", true);
    const std::string lSecondOnly = Write3ds("second.3ds", [](Tk3dsDatabase *pDatabase) {
        Tk3dsMaterial *lMaterial = New3dsMaterial("SECOND");
        Set3dsMap(lMaterial->mMaps[kTk3dsTexture2Map], "bump.png");
        Put3dsMaterial(pDatabase, lMaterial);
    });
    mScene->Clear();
    ASSERT_TRUE(Read3ds(lSecondOnly));
    EXPECT_EQ(mScene->GetTextureCount(), 0);
}

// Both scenes live in one manager, and the first is filled before the second is read. If the
// search for clashes covered the whole manager, the second scene's textures would meet those of
// the first and be given suffixes.
TEST_F(Pqx3dsReaderMaterials, TwoScenesOfOneManagerGetTheSameNames)
{
    const std::string lPath = WriteWoodFile();
    KPqxScene *lSecond = KPqxScene::Create(mManager, "second");
    KPqxReader3ds lFirstReader(*mManager, 3);
    KPqxReader3ds lSecondReader(*mManager, 3);
    ASSERT_TRUE(Read3ds(lFirstReader, lPath, mScene));
    ASSERT_TRUE(Read3ds(lSecondReader, lPath, lSecond));
    EXPECT_EQ(TextureNames(lSecond), TextureNames(mScene));
    // The two scenes now hold textures of equal names, so only comparing the pointers shows which
    // scene the reader searched.
    EXPECT_EQ(lSecondReader.FindTextureByName("wood.png"), Texture(lSecond, "wood.png"));
    EXPECT_NE(lSecondReader.FindTextureByName("wood.png"), Texture(mScene, "wood.png"));
    ASSERT_NE(lSecondReader.FindMaterialByName("M3"), nullptr);
    EXPECT_EQ(lSecondReader.FindMaterialByName("M3")->GetScene(), lSecond);
    // The file stops at M5, so an unknown name must give null and not some neighbouring material.
    EXPECT_EQ(lSecondReader.FindMaterialByName("M9"), nullptr);
    EXPECT_EQ(lSecondReader.FindNodeByName(lSecond->GetRootNode()->GetName()), lSecond->GetRootNode());
}

TEST_F(Pqx3dsReaderMaterials, AlphaPlacementAndWrapOfTheMaps)
{
    struct MapRow
    {
        const char *mMap;
        // The record's values for the map. The fields from mTranslationU on are what the texture
        // must show after reading.
        float mPercent, mUScale, mVScale, mUOffset, mVOffset, mAngle;
        int32_t mTiling;
        double mTranslationU, mTranslationV, mScaleU, mScaleV;
        int mWrap;
    };
    // The rotated rows: (-us (uo + 0.5), -vs (0.5 - vo)) turned by -angle, plus 0.5.
    const double lCos = std::cos(-30.0 * std::numbers::pi / 180.0);
    const double lSin = std::sin(-30.0 * std::numbers::pi / 180.0);
    // The scaled and shifted corner for "turn.png", with scale 1 and offset 0 on both axes: -1 *
    // (0 + 0.5) and -1 * (0.5 - 0). Turned by -30 degrees and moved back by 0.5, it gives about
    // (-0.183, 0.317).
    const double x = -0.5, y = -0.5;
    // Without rotation the same formula holds: "half.png" has U -2 * (0.25 + 0.5) + 0.5 = -1. In
    // "vshift.png" 0.375 is (1 - 1/4) / 2, which gives V 0.5. "zero.png" shows that a scale of 0
    // is read as 1. Tiling 1 expects wrap mode 0, tilings 2 and 3 expect 1.
    const MapRow cRows[] = {
        {"plain.png", 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1, 0.0, 0.0, 1.0, 1.0, 0},
        {"half.png", 0.5f, 2.0f, 1.0f, 0.25f, 0.0f, 0.0f, 2, -1.0, 0.0, 2.0, 1.0, 1},
        {"vshift.png", 1.0f, 1.0f, 4.0f, 0.0f, 0.5f, 0.0f, 3, 0.0, -4.0 * (0.375 - 0.5), 1.0, 4.0, 1},
        {"zero.png", 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1, 0.0, 0.0, 1.0, 1.0, 0},
        {"turn.png", 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 30.0f, 1, x * lCos - y * lSin + 0.5, x * lSin + y * lCos + 0.5, 1.0,
         1.0, 0},
    };
    const std::string lPath = Write3ds("maps.3ds", [&](Tk3dsDatabase *pDatabase) {
        for (const MapRow &lRow : cRows) {
            Tk3dsMaterial *lMaterial = New3dsMaterial(lRow.mMap);
            for (int lSlot : {int(kTk3dsTextureMap), int(kTk3dsTexture2Map)}) {
                Tk3dsMap &lMap = lMaterial->mMaps[lSlot];
                // The prefix tells the two slots apart and keeps every name in the file unique, so
                // no clash suffix gets in the way of the look-up by name.
                Set3dsMap(lMap, (lSlot == kTk3dsTextureMap ? std::string("a") : std::string("b")).append(lRow.mMap).c_str());
                lMap.mPercent = lRow.mPercent;
                lMap.mUScale = lRow.mUScale;
                lMap.mVScale = lRow.mVScale;
                lMap.mUOffset = lRow.mUOffset;
                lMap.mVOffset = lRow.mVOffset;
                lMap.mRotation = lRow.mAngle;
                lMap.mTiling = lRow.mTiling;
            }
            Put3dsMaterial(pDatabase, lMaterial);
        }
    });
    ASSERT_TRUE(Read3ds(lPath));
    KPqxFileTexture *lDefaults = KPqxFileTexture::Create(mManager, "defaults");
    for (const MapRow &lRow : cRows) {
        for (const char *lPrefix : {"a", "b"}) {
            const std::string lName = std::string(lPrefix) + lRow.mMap;
            SCOPED_TRACE(lName);
            KPqxFileTexture *lTexture = Texture(mScene, lName);
            ASSERT_NE(lTexture, nullptr);
            EXPECT_NEAR(lTexture->GetDefaultAlpha(), lRow.mPercent, 1e-4);
            EXPECT_EQ(lTexture->CurrentTextureBlendMode.Get(), 0);
            EXPECT_NEAR(lTexture->GetTranslationU(), lRow.mTranslationU, 1e-5);
            EXPECT_NEAR(lTexture->GetTranslationV(), lRow.mTranslationV, 1e-5);
            // The angle changes its sign on the way in, matching the turn by -angle in the
            // expected translations.
            EXPECT_NEAR(lTexture->GetRotationW(), -lRow.mAngle, 1e-9);
            EXPECT_EQ(lTexture->GetRotationU(), 0.0);
            EXPECT_EQ(lTexture->GetScaleU(), lRow.mScaleU);
            EXPECT_EQ(lTexture->GetScaleV(), lRow.mScaleV);
            EXPECT_EQ(lTexture->Scaling.Get()[2], 1.0);
            EXPECT_EQ(lTexture->GetWrapModeU(), lRow.mWrap);
            EXPECT_EQ(lTexture->GetWrapModeV(), lRow.mWrap);
            // Only the first map's texture takes the material use from its percentage.
            const bool lFirst = lPrefix[0] == 'a';
            // In these rows only "ahalf.png", with 0.5, expects the material to be used. The
            // second map's texture must keep the default even at 0.5, hence the comparison with an
            // untouched texture.
            EXPECT_EQ(lTexture->UseMaterial.Get(), lFirst ? lRow.mPercent < 1.0f : lDefaults->UseMaterial.Get());
        }
    }
    lDefaults->Destroy();
}

} // namespace pqx_3ds_reader_materials_test
