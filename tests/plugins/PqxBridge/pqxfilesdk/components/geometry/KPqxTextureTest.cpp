// Textures: the property table of a file texture and its plain members, both mapping
// conversions and the texture-use conversion, the placement setters, the file names with the
// video clip that follows them, the comparison and the copy; and the procedural texture's blob.
#include "geometry/KPqxTexture.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/values/KPqxBlob.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxTextures.h"
#include "scene/KPqxVideo.h"

#include "../../ManagedObjects.h"
#include "../scene/PropertyTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_texture_test {

// The properties a new file texture must show, one per row: name, type, default value, a flag
// column and, for enumerations, the names separated by semicolons. The mapping names stand one
// place off the indices that SetMappingType writes: "UV" is at position 1 but is written as 0, and
// "Spherical" is at 5 but is written as 4. An index can therefore not be looked up in this list.
const char *const s_sFileTextureTable = R"(TextureTypeUse|Enum|0|-|Color;Spherical Reflection Map;Sphere Map;Shadow Map;Light Map;Bump Map (NormalMap)
Texture alpha|Number|1|A|
CurrentMappingType|Enum|0|-|None;UV;Z;X;Y;Spherical;Cylindrical;Environment;Projection;Box;Face
WrapModeU|Enum|0|-|Repeat;Clamp
WrapModeV|Enum|0|-|Repeat;Clamp
UVSwap|Bool|0|-|
PremultiplyAlpha|Bool|1|-|
Translation|Vector|0,0,0|A|
Rotation|Vector|0,0,0|A|
Scaling|Vector|1,1,1|A|
TextureRotationPivot|Vector|0,0,0|-|
TextureScalingPivot|Vector|0,0,0|-|
CurrentTextureBlendMode|Enum|1|-|Translucent;Additive;Modulate;Modulate2
UVSet|KString|default|-|
UseMaterial|Bool|0|-|
UseMipMap|Bool|0|-|)";

using T = KPqxTexture;

// Fixture for the texture tests. File creates the file texture that most checks use, and the
// static check covers the state that the property table cannot show.
class PqxTexture : public ManagedObjects
{
protected:
    KPqxFileTexture *File(const char *pName) { return KPqxFileTexture::Create(mManager, pName); }
    // These values are plain members and not properties, so ExpectPropertyTable does not see them.
    // They are checked apart, for file textures and for plain ones alike.
    static void ExpectPlainMembersReset(const KPqxTexture *pTexture)
    {
        EXPECT_EQ(pTexture->GetMappingType(), T::eUV);
        EXPECT_EQ(pTexture->GetPlanarMappingNormal(), T::ePlanarNormalX);
        EXPECT_EQ(pTexture->GetAlphaSource(), T::eAlphaNone);
        for (int v : {pTexture->GetCropping0(), pTexture->GetCropping1(), pTexture->GetCropping2(),
                      pTexture->GetCropping3()})
            EXPECT_EQ(v, 0);
        EXPECT_EQ(pTexture->GetModelUVScaling(), KPqxVector2(1.0, 1.0));
        EXPECT_EQ(pTexture->GetModelUVTranslation(), KPqxVector2(0.0, 0.0));
    }
};

TEST_F(PqxTexture, ANewFileTextureReadsItsDefaults)
{
    // The second pass makes sure that creating one texture leaves nothing behind that changes the
    // defaults or the enumeration names of the next.
    for (const char *lName : {"first", "second"}) {
        SCOPED_TRACE(lName);
        KPqxFileTexture *lTexture = File(lName);
        ASSERT_NE(lTexture, nullptr);
        ExpectPropertyTable(lTexture, s_sFileTextureTable);
        ExpectPlainMembersReset(lTexture);
        EXPECT_EQ(lTexture->GetMaterialUse(), 1);
        EXPECT_EQ(lTexture->GetTextureType(), "TextureVideoClip");
        EXPECT_EQ(lTexture->GetTextureUse(), T::eStandard);
        EXPECT_STREQ(lTexture->GetFileName(), "");
    }
    KPqxTexture *lPlain = KPqxTexture::Create(mManager, "plain");
    ASSERT_NE(lPlain, nullptr);
    // A plain texture has 14 properties against the sixteen rows expected of a file texture.
    EXPECT_EQ(lPlain->GetPropertyCount(), 14);
    ExpectPlainMembersReset(lPlain);
}

TEST_F(PqxTexture, DefiningThePropertiesAgainKeepsSixUseNamesAndTheValues)
{
    KPqxFileTexture *lTexture = File("again");
    const int lCount = lTexture->GetPropertyCount();
    // Both values are moved off their defaults, eStandard and 1, so that a second definition that
    // reset them would be noticed.
    lTexture->SetTextureUse(T::eLightMap);
    lTexture->SetMaterialUse(0);
    EXPECT_TRUE(lTexture->ConstructProperties(false));
    EXPECT_EQ(lTexture->GetPropertyCount(), lCount);
    // Defining the enumerations again must not append their names a second time, which would give
    // 12 here and 22 for the mapping types.
    EXPECT_EQ(lTexture->TextureTypeUse.GetEnumCount(), 6);
    EXPECT_EQ(lTexture->CurrentMappingType.GetEnumCount(), 11);
    EXPECT_EQ(lTexture->GetTextureUse(), T::eLightMap);
    EXPECT_EQ(lTexture->GetMaterialUse(), 0);
}

TEST_F(PqxTexture, MappingMembersWriteTheirIndex)
{
    struct Case
    {
        T::EMappingType mType;
        // Zero in the rows that are not planar, where it has no influence on the index. The setter
        // stores it all the same, as the last check of the loop confirms.
        int mNormal;
        int mIndex;
    };
    // UV is written as 0 and Planar X as 2, as files store them.
    const Case lCases[] = {{T::ePlanar, T::ePlanarNormalX, 2}, {T::ePlanar, T::ePlanarNormalY, 3},
                           {T::ePlanar, T::ePlanarNormalZ, 1}, {T::eSpherical, 0, 4},
                           {T::eCylindrical, 0, 5},            {T::eBox, 0, 8},
                           {T::eFace, 0, 9},                   {T::eUV, 0, 0},
                           {T::eEnvironment, 0, 6},            {T::eNone, 0, 10}};
    for (const Case &c : lCases) {
        SCOPED_TRACE(c.mIndex);
        KPqxFileTexture *lTexture = File("mapped");
        // A new texture already holds index 0, so it is moved to 7 first. Otherwise the eUV row,
        // which expects 0, would pass without any write.
        lTexture->CurrentMappingType.Set(7);
        // The normal goes in before the type, so that SetMappingType already finds it: planar with
        // normal Y is written as 3 at once.
        lTexture->SetPlanarMappingNormal(static_cast<T::EPlanarMappingNormal>(c.mNormal));
        lTexture->SetMappingType(c.mType);
        EXPECT_EQ(lTexture->CurrentMappingType.Get(), c.mIndex);
        // Writing the index notifies the texture, which turns the index back into a type. That way
        // back has to end at the type just set.
        EXPECT_EQ(lTexture->GetMappingType(), c.mType) << "the notification keeps the type";
        EXPECT_EQ(lTexture->GetPlanarMappingNormal(), c.mNormal);
        lTexture->Destroy();
    }

    KPqxFileTexture *lTexture = File("planar");
    lTexture->SetPlanarMappingNormal(T::ePlanarNormalY);
    EXPECT_EQ(lTexture->CurrentMappingType.Get(), 0) << "no write while not planar";
    // The normal Y stored earlier takes effect only now, when the type becomes planar, and gives
    // index 3.
    lTexture->SetMappingType(T::ePlanar);
    EXPECT_EQ(lTexture->CurrentMappingType.Get(), 3);
    lTexture->SetPlanarMappingNormal(T::ePlanarNormalZ);
    EXPECT_EQ(lTexture->CurrentMappingType.Get(), 1);
    lTexture->SetPlanarMappingNormal(static_cast<T::EPlanarMappingNormal>(5));
    EXPECT_EQ(lTexture->CurrentMappingType.Get(), 1) << "an unknown normal writes nothing";
    // The member takes the value 5 although the property keeps 1 from normal Z, so the two no
    // longer describe the same normal.
    EXPECT_EQ(lTexture->GetPlanarMappingNormal(), 5);
    EXPECT_EQ(lTexture->GetMappingType(), T::ePlanar);
    lTexture->SetMappingType(static_cast<T::EMappingType>(42));
    // A type without an index of its own is written as 10, the index of None, and the type then
    // reads back as eNone instead of 42.
    EXPECT_EQ(lTexture->CurrentMappingType.Get(), 10);
    EXPECT_EQ(lTexture->GetMappingType(), T::eNone);
}

TEST_F(PqxTexture, WritingTheMappingIndexSetsTheMembers)
{
    struct Case
    {
        int mIndex;
        T::EMappingType mType;
        T::EPlanarMappingNormal mNormal;
    };
    // Every index starts from normal Y; those not planar keep it. 7 ("Environment") and 10 give None.
    const Case lCases[] = {
        {0, T::eUV, T::ePlanarNormalY},         {1, T::ePlanar, T::ePlanarNormalZ},
        {2, T::ePlanar, T::ePlanarNormalX},     {3, T::ePlanar, T::ePlanarNormalY},
        {4, T::eSpherical, T::ePlanarNormalY},  {5, T::eCylindrical, T::ePlanarNormalY},
        {6, T::eEnvironment, T::ePlanarNormalY}, {7, T::eNone, T::ePlanarNormalY},
        {8, T::eBox, T::ePlanarNormalY},        {9, T::eFace, T::ePlanarNormalY},
        {10, T::eNone, T::ePlanarNormalY}};
    KPqxFileTexture *lTexture = File("indexed");
    for (const Case &c : lCases) {
        SCOPED_TRACE(c.mIndex);
        // The type is set to spherical first, because a normal set while the type is planar would
        // write the index as well. Both members are restored in each round, since the planar rows
        // 1 and 2 leave normal Z or X behind.
        lTexture->SetMappingType(T::eSpherical);
        lTexture->SetPlanarMappingNormal(T::ePlanarNormalY);
        EXPECT_TRUE(lTexture->CurrentMappingType.Set(c.mIndex));
        EXPECT_EQ(lTexture->GetMappingType(), c.mType);
        EXPECT_EQ(lTexture->GetPlanarMappingNormal(), c.mNormal);
        // Back through the member: the same index, except 7, whose None is written as 10.
        lTexture->SetMappingType(lTexture->GetMappingType());
        // Both 7 and 10 mean None when read, but None has a single index when written. Going back
        // through the member therefore turns 7 into 10, while the other indices return unchanged.
        EXPECT_EQ(lTexture->CurrentMappingType.Get(), c.mIndex == 7 ? 10 : c.mIndex);
    }
}

TEST_F(PqxTexture, TextureUseConvertsBothWays)
{
    struct Case
    {
        // Held as an int so that the last row can carry 9, which is written as index 0 and reads
        // back as eStandard.
        int mCode;
        int mIndex;
        T::ETextureUse mReadBack;
    };
    const Case lCases[] = {{T::eStandard, 0, T::eStandard},
                           {T::eShadowMap, 3, T::eShadowMap},
                           {T::eLightMap, 4, T::eLightMap},
                           {T::eSphericalReflexionMap, 1, T::eSphericalReflexionMap},
                           {T::eSphereReflexionMap, 2, T::eSphereReflexionMap},
                           {T::eBumpNormalMap, 5, T::eBumpNormalMap},
                           {9, 0, T::eStandard}};
    KPqxFileTexture *lTexture = File("use");
    for (const Case &c : lCases) {
        SCOPED_TRACE(c.mCode);
        // Starting from the shadow map, index 3, makes a missing write visible in the rows that
        // expect 0.
        lTexture->SetTextureUse(T::eShadowMap);
        lTexture->SetTextureUse(static_cast<T::ETextureUse>(c.mCode));
        EXPECT_EQ(lTexture->TextureTypeUse.Get(), c.mIndex);
        EXPECT_EQ(lTexture->GetTextureUse(), c.mReadBack);
    }
    // The enumeration has six names, so 17 lies beyond them. Reading falls back to eStandard
    // instead of handing on the number.
    lTexture->TextureTypeUse.Set(17);
    EXPECT_EQ(lTexture->GetTextureUse(), T::eStandard) << "an unknown index";
}

TEST_F(PqxTexture, PlacementSettersFillTheirProperties)
{
    KPqxFileTexture *lTexture = File("placed");
    lTexture->SetCropping(1, 2, 3, 4);
    // The second and third arguments change places on the way to the numbered getters: 1, 2, 3, 4
    // reads back as 1, 3, 2, 4. Code that passes the getters' values on to SetCropping has to
    // respect that.
    EXPECT_EQ((std::vector<int>{lTexture->GetCropping0(), lTexture->GetCropping1(), lTexture->GetCropping2(),
                                lTexture->GetCropping3()}),
              (std::vector<int>{1, 3, 2, 4}));

    // The short setters fill the third component themselves, with 0.0 for a translation and 1.0
    // for a scaling.
    lTexture->SetTranslation(0.25, 0.5);
    EXPECT_EQ(lTexture->Translation.Get(), (pqxDouble3{{0.25, 0.5, 0.0}}));
    lTexture->SetScale(2.0, 3.0);
    EXPECT_EQ(lTexture->Scaling.Get(), (pqxDouble3{{2.0, 3.0, 1.0}}));
    lTexture->SetRotation(10.0, 20.0, 30.0);
    EXPECT_EQ(lTexture->GetRotationW(), 30.0);
    EXPECT_EQ(lTexture->GetScaleV(), 3.0);
    EXPECT_EQ(lTexture->GetTranslationU(), 0.25);

    // The properties hold three components, so the 9.0 in fourth place is dropped and the getter
    // answers 1.0 there, as it does for translation and rotation.
    lTexture->SetScaleVector(KPqxVector4(4.0, 5.0, 6.0, 9.0));
    const KPqxVector4 lScale = lTexture->GetScaleVector();
    EXPECT_EQ((std::vector<double>{lScale[0], lScale[1], lScale[2], lScale[3]}),
              (std::vector<double>{4.0, 5.0, 6.0, 1.0}));
    EXPECT_EQ(lTexture->GetTranslationVector()[3], 1.0);
    EXPECT_EQ(lTexture->GetRotationVector()[3], 1.0);

    // The recorder is attached only now, so the earlier setters do not appear in its list.
    WrittenProperties lWritten(lTexture);
    lTexture->SetWrapMode(1, 0);
    // WrapModeV is listed too, although it already was 0: the setter writes both modes without
    // comparing them first.
    EXPECT_EQ(lWritten.mNames, (std::vector<std::string>{"WrapModeU", "WrapModeV"}));
    EXPECT_EQ(lTexture->GetWrapModeU(), 1);
    EXPECT_EQ(lTexture->GetWrapModeV(), 0);
    lTexture->SetBlendMode(7);
    EXPECT_EQ(lTexture->GetBlendMode(), 7) << "the mode is passed unchecked";
}

TEST_F(PqxTexture, FileNamesPassToTheClipOnlyWhenTheyDiffer)
{
    KPqxFileTexture *lTexture = File("named");
    // The cast is needed because the elements of a braced list must share one type, and a bare
    // nullptr does not have the type of the string.
    for (const char *lBad : {"", static_cast<const char *>(nullptr)}) {
        EXPECT_FALSE(lTexture->SetFileName(lBad));
        EXPECT_FALSE(lTexture->SetRelativeFileName(lBad));
    }
    EXPECT_STREQ(lTexture->GetFileName(), "");
    EXPECT_STREQ(lTexture->GetRelativeFileName(), "");

    KPqxVideo *lClip = KPqxVideo::Create(mManager, "clip");
    // Connecting the clip as a source of the texture is what makes names travel between the two
    // from here on.
    ASSERT_TRUE(lTexture->RootProperty.ConnectSrcObject(lClip));
    // Records writes on the clip, not on the texture, so the counts below tell how often the clip
    // was renamed.
    WrittenProperties lWritten(lClip);
    // A name is stored as given: the texture resolves nothing.
    EXPECT_TRUE(lTexture->SetFileName("../maps/brick.png"));
    EXPECT_STREQ(lTexture->GetFileName(), "../maps/brick.png");
    EXPECT_EQ(lClip->GetFileName(), "../maps/brick.png");
    // The clip's change is reported back to the texture. The exchange has to stop there, since the
    // texture already holds the same name, and so "Path" is written exactly once.
    EXPECT_EQ(lWritten.mNames, std::vector<std::string>{"Path"}) << "one rename, no echo";
    EXPECT_TRUE(lTexture->SetFileName("../maps/brick.png"));
    EXPECT_EQ(lWritten.mNames.size(), 1u) << "the clip already holds the name";
    // An empty name is refused before it reaches the clip, which keeps the former one.
    EXPECT_FALSE(lTexture->SetFileName(""));
    EXPECT_EQ(lClip->GetFileName(), "../maps/brick.png");

    lClip->SetFileName("/maps/wood.png");
    EXPECT_STREQ(lTexture->GetFileName(), "/maps/wood.png");
    // The second entry is the clip's own change. A texture that passed the received name back
    // would add a third.
    EXPECT_EQ(lWritten.mNames.size(), 2u);

    // Relative names travel both ways in the same manner, separately from the full names.
    EXPECT_TRUE(lTexture->SetRelativeFileName("maps/brick.png"));
    EXPECT_STREQ(lClip->GetRelativeFileName(), "maps/brick.png");
    lClip->SetRelativeFileName("maps/wood.png");
    EXPECT_STREQ(lTexture->GetRelativeFileName(), "maps/wood.png");
    EXPECT_FALSE(lTexture->SetRelativeFileName(""));
    EXPECT_STREQ(lClip->GetRelativeFileName(), "maps/wood.png");
}

TEST_F(PqxTexture, ComparisonLeavesOutTrailingNumbersAndSomeSettings)
{
    struct Case
    {
        const char *mWhat;
        const char *mFirst;
        const char *mSecond;
        // Applied to the second texture only. It is null in the rows where the object names alone
        // decide, and the lambdas capture nothing, so they convert to this plain function pointer.
        void (*mChange)(KPqxFileTexture *);
        bool mEqual;
    };
    // Trailing digits and blanks are cut from the names before they are compared: "brick 12"
    // becomes "brick", and " 12 3" and "7" both become empty and so count as equal. "bricks" keeps
    // its last letter and differs. The rows expecting true after a change name the settings that
    // the comparison passes over.
    const Case lCases[] = {
        {"trailing number", "brick", "brick 12", nullptr, true},
        {"trailing digit", "wood 2", "wood", nullptr, true},
        {"digits and blanks only", " 12 3", "7", nullptr, true},
        {"other stem", "brick", "bricks", nullptr, false},
        {"wrap mode", "a", "a", [](KPqxFileTexture *t) { t->SetWrapMode(1, 1); }, true},
        {"blend mode", "a", "a", [](KPqxFileTexture *t) { t->SetBlendMode(3); }, true},
        {"UV set", "a", "a", [](KPqxFileTexture *t) { t->UVSet.Set(KString("map2")); }, true},
        {"relative name", "a", "a", [](KPqxFileTexture *t) { t->SetRelativeFileName("other.png"); }, true},
        {"use mipmap", "a", "a", [](KPqxFileTexture *t) { t->UseMipMap.Set(true); }, true},
        {"third translation", "a", "a", [](KPqxFileTexture *t) { t->SetTranslationVector(KPqxVector4(0, 0, 5)); }, true},
        {"cropping", "a", "a", [](KPqxFileTexture *t) { t->SetCropping(0, 0, 0, 1); }, false},
        {"planar normal", "a", "a", [](KPqxFileTexture *t) { t->SetPlanarMappingNormal(T::ePlanarNormalZ); }, false},
        {"model UV scaling", "a", "a", [](KPqxFileTexture *t) { t->SetModelUVScaling(KPqxVector2(1.0, 2.0)); }, false},
        {"model UV translation", "a", "a", [](KPqxFileTexture *t) { t->SetModelUVTranslation(KPqxVector2(0.5, 0.0)); }, false},
        {"alpha source", "a", "a", [](KPqxFileTexture *t) { t->SetAlphaSource(T::eAlphaBlack); }, false},
        {"rotation", "a", "a", [](KPqxFileTexture *t) { t->SetRotation(0.0, 0.0, 1.0); }, false},
        {"default alpha", "a", "a", [](KPqxFileTexture *t) { t->SetDefaultAlpha(0.5); }, false},
        {"swap", "a", "a", [](KPqxFileTexture *t) { t->SetSwapUV(true); }, false},
        {"use", "a", "a", [](KPqxFileTexture *t) { t->SetTextureUse(T::eBumpNormalMap); }, false},
        {"material use", "a", "a", [](KPqxFileTexture *t) { t->SetMaterialUse(0); }, false},
        {"file name", "a", "a", [](KPqxFileTexture *t) { t->SetFileName("other.png"); }, false},
        {"media name", "a", "a", [](KPqxFileTexture *t) { t->SetMediaName("clip 2"); }, false},
    };
    for (const Case &c : lCases) {
        SCOPED_TRACE(c.mWhat);
        KPqxFileTexture *lFirst = File(c.mFirst);
        KPqxFileTexture *lSecond = File(c.mSecond);
        // Both textures get the same file and media name, so that the object names and the row's
        // own change are the only differences left.
        for (KPqxFileTexture *t : {lFirst, lSecond}) {
            t->SetFileName("brick.png");
            t->SetMediaName("clip");
        }
        if (c.mChange)
            c.mChange(lSecond);
        EXPECT_EQ(lFirst->IsEqual(*lSecond), c.mEqual);
        // The texture's own comparison leaves the file texture's members out.
        const KPqxTexture &lBase = *lSecond;
        // The argument's static type picks the comparison, so the base reference leads to the
        // texture's own one. It does not know these three settings and answers true where the file
        // texture answers false. The rows are found by their text, so renaming one in the table
        // means changing it here as well.
        const bool lFileOnly = !std::strcmp(c.mWhat, "material use") || !std::strcmp(c.mWhat, "file name") ||
                               !std::strcmp(c.mWhat, "media name");
        EXPECT_EQ(lFirst->IsEqual(lBase), c.mEqual || lFileOnly);
        lFirst->Destroy();
        lSecond->Destroy();
    }
}

TEST_F(PqxTexture, ACopyIsEqualToItsSource)
{
    KPqxFileTexture *lSource = File("source");
    lSource->SetCropping(1, 2, 3, 4);
    lSource->SetAlphaSource(T::eRGBIntensity);
    lSource->SetMappingType(T::ePlanar);
    // Set after the type became planar, so this call writes index 3 itself, the value expected of
    // the target.
    lSource->SetPlanarMappingNormal(T::ePlanarNormalY);
    lSource->SetModelUVScaling(KPqxVector2(2.0, 2.0));
    lSource->SetModelUVTranslation(KPqxVector2(0.5, 0.25));
    lSource->SetTranslation(0.1, 0.2);
    lSource->SetMaterialUse(0);
    lSource->SetFileName("/maps/brick.png");
    lSource->SetRelativeFileName("maps/brick.png");
    lSource->SetMediaName("clip");

    KPqxFileTexture *lTarget = File("target");
    lTarget->Copy(*lSource);
    // The two were created under names with different stems, which the comparison counts as a
    // difference. Equality thus also requires the copy to bring the name along.
    EXPECT_TRUE(lTarget->IsEqual(*lSource));
    // The source's third cropping argument, which GetCropping1 answers because of the changed
    // order.
    EXPECT_EQ(lTarget->GetCropping1(), 3);
    EXPECT_EQ(lTarget->GetMappingType(), T::ePlanar);
    EXPECT_EQ(lTarget->GetPlanarMappingNormal(), T::ePlanarNormalY);
    EXPECT_EQ(lTarget->CurrentMappingType.Get(), 3);
    // Checked on its own because the comparison ignores the relative name, so equality above says
    // nothing about it.
    EXPECT_STREQ(lTarget->GetRelativeFileName(), "maps/brick.png");

    KPqxTexture *lPlainSource = KPqxTexture::Create(mManager, "plain");
    lPlainSource->SetCropping(5, 6, 7, 8);
    KPqxTexture *lPlainTarget = KPqxTexture::Create(mManager, "plain 2");
    lPlainTarget->Copy(*lPlainSource);
    EXPECT_TRUE(lPlainTarget->IsEqual(*lPlainSource));

    // Between classes nothing moves.
    lPlainTarget->Copy(*lSource);
    // The file texture has a first cropping value of 1 and planar mapping. The plain target keeps
    // its 5 and its UV mapping, so the copy had no effect at all.
    EXPECT_EQ(lPlainTarget->GetCropping0(), 5);
    EXPECT_EQ(lPlainTarget->GetMappingType(), T::eUV);
}

TEST_F(PqxTexture, ProceduralBlobsCompareByteForByteAndShareOnCopy)
{
    KPqxProceduralTexture *lFirst = KPqxProceduralTexture::Create(mManager, "noise");
    KPqxProceduralTexture *lSecond = KPqxProceduralTexture::Create(mManager, "noise 2");
    ASSERT_NE(lFirst, nullptr);
    EXPECT_EQ(lFirst->GetBlob().Size(), 0);
    EXPECT_STREQ(lFirst->BlobProp.GetPropertyDataType().GetName().BufferConst(), "Blob");
    // Both blobs are empty, and "noise" and "noise 2" differ only by the trailing number, so
    // nothing remains to tell the two apart.
    EXPECT_TRUE(lFirst->IsEqual(*lSecond));

    const char lBytes[] = "octaves=4;seed=17";
    KPqxBlob lBlob;
    // The size includes the terminating zero: 17 characters and one more byte make 18.
    lBlob.Assign(lBytes, sizeof lBytes);
    lFirst->SetBlob(lBlob);
    // The blob is filled anew before the edit, so that the change does not depend on what lFirst's
    // blob may share with it.
    lBlob.Assign(lBytes, sizeof lBytes);
    // Offset 8 is the digit after "octaves=", so 4 becomes 9. The size stays the same and a single
    // byte decides the comparison.
    static_cast<char *>(lBlob.Modify())[8] = '9';
    lSecond->SetBlob(lBlob);
    EXPECT_FALSE(lFirst->IsEqual(*lSecond));
    lBlob.Assign(lBytes, sizeof lBytes);
    // The same bytes from a separate assignment: equality goes by content and does not need a
    // common buffer.
    lSecond->SetBlob(lBlob);
    EXPECT_TRUE(lFirst->IsEqual(*lSecond));

    KPqxProceduralTexture *lCopy = KPqxProceduralTexture::Create(mManager, "copy");
    lCopy->Copy(*lFirst);
    // The addresses are compared here, since equal content alone would not show that the copy
    // shares the buffer.
    EXPECT_EQ(lCopy->GetBlob().Access(), lFirst->GetBlob().Access()) << "one buffer";
    EXPECT_TRUE(lCopy->IsEqual(*lFirst));

    lFirst->Reset();
    // Reset drops only the first texture's hold on the buffer. The copy still reads all 18 bytes.
    EXPECT_EQ(lFirst->GetBlob().Size(), 0);
    EXPECT_EQ(lCopy->GetBlob().Size(), static_cast<int>(sizeof lBytes)) << "the copy keeps its share";
}

} // namespace pqx_texture_test
