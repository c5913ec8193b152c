// File textures, videos and thumbnail objects of the three native readers, the textures of
// version-5 geometry blocks and the version-5 "Media" section with its clips and their users.
// Embedded content is extracted into the media folder beside the fixture file.
#include "ShadingFixture.h"

#include "core/documents/KPqxThumbnails.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "system/KPqxXRefManager.h"
#include "scene/KPqxVideo.h"

#include <filesystem>
#include <fstream>

namespace pqxsdk_2012_0::test {
namespace {

// The file is read in binary so that bytes such as the zero inside "frames\0data" arrive
// unchanged. A file that cannot be opened gives an empty string, which then fails the comparison
// with the expected content.
std::string Contents(const std::string &pPath)
{
    std::ifstream lIn(pPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(lIn), {});
}

/// Records read into fresh objects by the reader's routine of the object's kind.
class VersionRecords : public VersionedShadingFixture
{
protected:
    /// Every record of the type, given a fresh object made by the callable and read; the
    /// results in order.
    template <typename T>
    std::vector<bool> ReadEach(const char *pType, bool pBinary, const std::function<T *()> &pMake,
                               std::vector<T *> &outObjects)
    {
        std::vector<bool> lResults;
        // The callable is generic because the reader's type depends on the version under test. The
        // object's pointer type then selects the Read overload, so one loop serves textures,
        // videos and thumbnails.
        ReadEachRecord(pType, pBinary, [&](auto &pReader, int) {
            // Object and result are appended together, so index i means record i in both lists.
            outObjects.push_back(pMake());
            lResults.push_back(Read(pReader, outObjects.back()));
        });
        return lResults;
    }

    // A template over the reader, since the routines have the same names in each reader class used
    // here.
    template <typename Reader>
    static bool Read(Reader &pReader, KPqxFileTexture *pTexture)
    {
        return pReader.ReadTexture(pTexture);
    }
    template <typename Reader>
    static bool Read(Reader &pReader, KPqxVideo *pVideo)
    {
        return pReader.ReadVideo(pVideo);
    }
    template <typename Reader>
    static bool Read(Reader &pReader, KPqxThumbnail *pThumbnail)
    {
        return pReader.ReadThumbnail(pThumbnail);
    }
};

using PqxTextures = VersionRecords;

TEST_P(PqxTextures, RecordFields)
{
    struct Row
    {
        // Each row fills one record and checks the object read from it. The two are matched by
        // position alone.
        std::function<void(PqxFixtureField &)> mFill;
        std::function<void(KPqxFileTexture &)> mCheck;
    };
    const Row cRows[] = {
        {[](PqxFixtureField &r) { r.Field("TextureName").String("Texture::Wood"); },
         [](KPqxFileTexture &t) { EXPECT_STREQ(t.GetName(), "Wood"); }},
        {[](PqxFixtureField &) {}, [](KPqxFileTexture &t) { EXPECT_STREQ(t.GetName(), "T"); }},
        {[](PqxFixtureField &r) {
             r.Field("FileName").String("/maps/wood.png");
             r.Field("RelativeFilename").String("maps/wood.png");
         },
         [](KPqxFileTexture &t) {
             EXPECT_STREQ(t.GetFileName(), "/maps/wood.png");
             EXPECT_STREQ(t.GetRelativeFileName(), "maps/wood.png");
         }},
        {[](PqxFixtureField &r) {
             // Empty names in the file do not overwrite: the names preset on the texture before
             // the read are expected back.
             r.Field("FileName").String("");
             r.Field("RelativeFilename").String("");
         },
         [](KPqxFileTexture &t) {
             EXPECT_STREQ(t.GetFileName(), "/keep.png");
             EXPECT_STREQ(t.GetRelativeFileName(), "keep.png");
         }},
        {[](PqxFixtureField &r) { r.Field("Media").String("Video::Clip1"); },
         [](KPqxFileTexture &t) { EXPECT_STREQ(t.GetMediaName().BufferConst(), "Clip1"); }},
        {[](PqxFixtureField &r) {
             r.Field("ModelUVTranslation").Double(0.25).Double(0.5);
             r.Field("ModelUVScaling").Double(2).Double(3);
         },
         [](KPqxFileTexture &t) {
             EXPECT_DOUBLE_EQ(t.GetModelUVTranslation()[0], 0.25);
             EXPECT_DOUBLE_EQ(t.GetModelUVTranslation()[1], 0.5);
             EXPECT_DOUBLE_EQ(t.GetModelUVScaling()[0], 2.0);
             EXPECT_DOUBLE_EQ(t.GetModelUVScaling()[1], 3.0);
         }},
        {[](PqxFixtureField &r) { r.Field("Texture_Alpha_Source").String("Alpha_Black"); },
         [](KPqxFileTexture &t) { EXPECT_EQ(t.GetAlphaSource(), KPqxTexture::eAlphaBlack); }},
        {[](PqxFixtureField &r) { r.Field("Texture_Alpha_Source").String("RGB_Intensity"); },
         [](KPqxFileTexture &t) { EXPECT_EQ(t.GetAlphaSource(), KPqxTexture::eRGBIntensity); }},
        {[](PqxFixtureField &r) { r.Field("Texture_Alpha_Source").String("none"); },
         [](KPqxFileTexture &t) { EXPECT_EQ(t.GetAlphaSource(), KPqxTexture::eAlphaNone); }},
        {[](PqxFixtureField &r) { r.Field("Cropping").Int(1).Int(2).Int(3).Int(4); },
         [](KPqxFileTexture &t) {
             // The four values differ, so two sides mixed up by the reader would show.
             EXPECT_EQ(t.GetCropping0(), 1);
             EXPECT_EQ(t.GetCropping1(), 2);
             EXPECT_EQ(t.GetCropping2(), 3);
             EXPECT_EQ(t.GetCropping3(), 4);
         }},
        {[&](PqxFixtureField &r) { AddNumber(Properties(r), "Weight", 2.0); },
         [](KPqxFileTexture &t) { EXPECT_DOUBLE_EQ(Number(&t, "Weight"), 2.0); }},
    };
    // All rows are written before the first read, so each encoding reads the same complete set of
    // records.
    for (const Row &lRow : cRows)
        lRow.mFill(Object("Texture", "T"));
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        std::vector<KPqxFileTexture *> lTextures;
        const std::vector<bool> lResults = ReadEach<KPqxFileTexture>(
            "Texture", lBinary,
            [&] {
                // The presets show what a record leaves alone. File names without a usable field
                // must keep "/keep.png" and "keep.png", and the alpha source must move away from
                // eRGBIntensity for "Alpha_Black" and "none".
                KPqxFileTexture *lTexture = KPqxFileTexture::Create(mManager, "T");
                lTexture->SetFileName("/keep.png");
                lTexture->SetRelativeFileName("keep.png");
                lTexture->SetAlphaSource(KPqxTexture::eRGBIntensity);
                return lTexture;
            },
            lTextures);
        // This has to stop the test on a mismatch, because cRows and lResults are indexed by the
        // same number below.
        ASSERT_EQ(lTextures.size(), std::size(cRows));
        for (size_t i = 0; i < lTextures.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(lResults[i]);
            cRows[i].mCheck(*lTextures[i]);
        }
    }
}

// PqxTextures, PqxVideos and PqxThumbnails are aliases of one class but separate suites to
// GoogleTest. Each needs an instantiation of its own, or its tests would not run for any version.
INSTANTIATE_TEST_SUITE_P(Versions, PqxTextures, testing::Values(7100, 6100));

/// Version-5 textures: the geometry block fields of the older layout (a text file of section
/// version 3000) and records of the later one.
class PqxTextures5 : public ShadingFixture
{
protected:
    // This version serves the records of the later layout. The tests of the older layout build
    // their own PqxFixtureFile with section version 3000.
    PqxTextures5()
        : ShadingFixture(5800)
    {
    }
};

TEST_F(PqxTextures5, OlderLayoutFields)
{
    struct Row
    {
        std::function<void(PqxFixtureField &)> mFill;
        std::function<void(KPqxFileTexture &)> mCheck;
    };
    // A vector, as the loops below add more rows. Missing components are filled in: Translation 1,
    // 2 becomes (1, 2, 0, 0), but Scaling 2, 3 becomes (2, 3, 1, 0), because a scale of 0 would
    // flatten the third axis. TextureAlpha is clamped to the range 0 to 1, so 1.5 gives 1 and -2
    // gives 0. MaterialMode works the other way round from UseMaterial: 0 means true and 1 means
    // false.
    std::vector<Row> lRows = {
        {[](PqxFixtureField &r) { r.Field("Translation").Double(1).Double(2); },
         [](KPqxFileTexture &t) { EXPECT_EQ(t.GetTranslationVector(), KPqxVector4(1, 2, 0, 0)); }},
        {[](PqxFixtureField &r) { r.Field("Rotation").Double(10).Double(20).Double(30); },
         [](KPqxFileTexture &t) { EXPECT_EQ(t.GetRotationVector(), KPqxVector4(10, 20, 30, 0)); }},
        {[](PqxFixtureField &r) { r.Field("Scaling").Double(2).Double(3); },
         [](KPqxFileTexture &t) { EXPECT_EQ(t.GetScaleVector(), KPqxVector4(2, 3, 1, 0)); }},
        {[](PqxFixtureField &r) { r.Field("TextureAlpha").Double(1.5); },
         [](KPqxFileTexture &t) { EXPECT_DOUBLE_EQ(t.GetDefaultAlpha(), 1.0); }},
        {[](PqxFixtureField &r) { r.Field("TextureAlpha").Double(-2); },
         [](KPqxFileTexture &t) { EXPECT_DOUBLE_EQ(t.GetDefaultAlpha(), 0.0); }},
        {[](PqxFixtureField &r) { r.Field("Media").String("Video::Clip"); },
         [](KPqxFileTexture &t) {
             EXPECT_STREQ(t.GetMediaName().BufferConst(), "Clip");
             // Absent keywords and numbers store their defaults.
             EXPECT_EQ(t.GetMappingType(), KPqxTexture::eNone);
             // The texture was given other values for mapping, alpha source, use and blend mode
             // before the read, so these checks prove that the defaults were really written.
             EXPECT_EQ(t.GetAlphaSource(), KPqxTexture::eAlphaNone);
             EXPECT_EQ(t.GetTextureUse(), KPqxTexture::eStandard);
             EXPECT_FALSE(t.GetSwapUV());
             EXPECT_EQ(t.GetBlendMode(), 0);
             EXPECT_EQ(t.GetWrapModeU(), 0);
         }},
        {[](PqxFixtureField &r) { r.Field("SwapUV").Int(1); }, [](KPqxFileTexture &t) { EXPECT_TRUE(t.GetSwapUV()); }},
        {[](PqxFixtureField &r) { r.Field("MaterialMode").Int(0); },
         [](KPqxFileTexture &t) { EXPECT_TRUE(t.UseMaterial.Get()); }},
        {[](PqxFixtureField &r) { r.Field("MaterialMode").Int(1); },
         [](KPqxFileTexture &t) { EXPECT_FALSE(t.UseMaterial.Get()); }},
        {[](PqxFixtureField &r) {
             r.Field("WrapU").Int(1);
             r.Field("WrapV").Int(0);
         },
         [](KPqxFileTexture &t) {
             EXPECT_EQ(t.GetWrapModeU(), 1);
             EXPECT_EQ(t.GetWrapModeV(), 0);
         }},
        {[](PqxFixtureField &r) {
             r.Field("ModelUVTranslation").Double(0.25).Double(0.5);
             r.Field("Texture_Alpha_Source").String("Alpha_Black");
             r.Field("Cropping").Int(1).Int(2).Int(3).Int(4);
         },
         [](KPqxFileTexture &t) {
             EXPECT_DOUBLE_EQ(t.GetModelUVTranslation()[1], 0.5);
             EXPECT_EQ(t.GetAlphaSource(), KPqxTexture::eAlphaBlack);
             EXPECT_EQ(t.GetCropping2(), 3);
         }},
    };
    // The position of a keyword is its expected enum value, so the order matters. The last entry,
    // "uv", is no keyword: the comparison respects case, and an unknown word gives 0, the value of
    // "None".
    const char *cMappings[] = {"None", "Planar", "Spherical", "Cylindrical", "Box", "Face", "UV", "Environment", "uv"};
    // The lambdas run long after the loop has ended, so they capture by value. A reference to i
    // would refer to a variable that no longer exists.
    for (int i = 0; i < int(std::size(cMappings)); ++i)
        lRows.push_back(
            {[=](PqxFixtureField &r) { r.Field("Texture_Mapping_Type").String(cMappings[i]); },
             [=](KPqxFileTexture &t) { EXPECT_EQ(int(t.GetMappingType()), i == 8 ? 0 : i) << cMappings[i]; }});
    // X, Y and Z stand for the values 0 to 2. "W" is unknown and falls back to 0, the same as X.
    const char *cNormals[] = {"X", "Y", "Z", "W"};
    for (int i = 0; i < int(std::size(cNormals)); ++i)
        lRows.push_back(
            {[=](PqxFixtureField &r) {
                 r.Field("Texture_Mapping_Type").String("Planar");
                 r.Field("Texture_Planar_Mapping_Normal").String(cNormals[i]);
             },
             [=](KPqxFileTexture &t) { EXPECT_EQ(int(t.GetPlanarMappingNormal()), i == 3 ? 0 : i) << cNormals[i]; }});
    // "Bump" is only the beginning of the keyword "BumpNormalMap". It gives 0, which shows that
    // whole words are compared.
    const char *cUses[] = {"Standard",           "ShadowMap",     "LightMap", "SphericalReflexionMap",
                           "SphereReflexionMap", "BumpNormalMap", "Bump"};
    for (int i = 0; i < int(std::size(cUses)); ++i)
        lRows.push_back({[=](PqxFixtureField &r) { r.Field("TextureUse").String(cUses[i]); },
                         [=](KPqxFileTexture &t) { EXPECT_EQ(int(t.GetTextureUse()), i == 6 ? 0 : i) << cUses[i]; }});
    for (int lMode = 0; lMode < 4; ++lMode)
        lRows.push_back({[=](PqxFixtureField &r) { r.Field("BlendMode").Int(lMode); },
                         [=](KPqxFileTexture &t) { EXPECT_EQ(t.GetBlendMode(), lMode); }});

    PqxFixtureFile lFile(3000);
    PqxFixtureField &lGeometry = lFile.Field("Geometry");
    // Each texture carries its row number in its name, T0, T1 and so on, which the read loop uses
    // to confirm that field i was really matched with row i.
    for (size_t i = 0; i < lRows.size(); ++i)
        lRows[i].mFill(lGeometry.Field("Texture").String(std::string("Texture::T").append(std::to_string(i))));
    auto lReader = OpenOlderLayout(lFile);
    KPqxFile &lIn = *FileOf(*lReader);
    // ReadTexture is called here without the mesh reader around it, so the test has to enter the
    // geometry block itself.
    ASSERT_TRUE(lIn.FieldReadBegin("Geometry") && lIn.FieldReadBlockBegin());
    for (size_t i = 0; i < lRows.size(); ++i) {
        SCOPED_TRACE(i);
        KPqxFileTexture *lTexture = KPqxFileTexture::Create(mManager, "");
        // These values differ from the defaults on purpose. With a default preset, a field the
        // reader never touched would look the same as one it had reset.
        lTexture->SetMappingType(KPqxTexture::ePlanar);
        lTexture->SetAlphaSource(KPqxTexture::eRGBIntensity);
        lTexture->SetTextureUse(KPqxTexture::eLightMap);
        lTexture->SetBlendMode(2);
        // Each call moves on to the next "Texture" field, and FieldReadEnd has to close that field
        // before the next one is asked for.
        ASSERT_TRUE(lIn.FieldReadBegin("Texture"));
        EXPECT_TRUE(lReader->ReadTexture(lTexture));
        lIn.FieldReadEnd();
        // The texture was created without a name, so the name can only come from the string of the
        // field, less its "Texture::" prefix.
        EXPECT_EQ(std::string(lTexture->GetName()), std::string("T").append(std::to_string(i)));
        lRows[i].mCheck(*lTexture);
    }
}

TEST_F(PqxTextures5, GeometryTexturesInFieldOrder)
{
    PqxFixtureFile lFile(3000);
    PqxFixtureField &lGeometry = lFile.Field("Geometry");
    for (const char *lName : {"Texture::A", "Texture::B", "Texture::C"})
        lGeometry.Field("Texture").String(lName).Field("TextureAlpha").Double(0.5);
    for (const bool lOption : {true, false}) {
        SCOPED_TRACE(lOption);
        // The option is set before the reader is opened, and each value gets a new reader, so no
        // textures are left over from the round before.
        SetPqxOption("Texture", lOption);
        auto lReader = OpenOlderLayout(lFile);
        KPqxFile &lIn = *FileOf(*lReader);
        ASSERT_TRUE(lIn.FieldReadBegin("Geometry") && lIn.FieldReadBlockBegin());
        KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
        // With the option off the answer is still true. Only the empty list shows that the
        // textures were passed over.
        EXPECT_TRUE(lReader->ReadGeometryTextures(lMesh));
        std::vector<std::string> lNames;
        for (int i = 0; i < lReader->mGeometryTextures.GetCount(); ++i)
            lNames.emplace_back(lReader->mGeometryTextures[i]->GetName());
        EXPECT_EQ(lNames, lOption ? std::vector<std::string>({"A", "B", "C"}) : std::vector<std::string>());
    }
}

TEST_F(PqxTextures5, LaterLayoutStoresEmptyNames)
{
    // This record has none of the name fields. Unlike in versions 6 and 7, where a missing
    // TextureName leaves the name alone, the texture's name and media name are emptied here.
    Record("Texture", {"Texture::T", ""}, {}, false).Field("ModelUVScaling").Double(2).Double(3);
    PqxFixtureField &lNamed = Record("Texture", {"Texture::U", ""}, {}, false);
    // The TextureName field wins over the name in the record's own header, so the texture is
    // called "Named" and not "U".
    lNamed.Field("TextureName").String("Texture::Named");
    lNamed.Field("Media").String("Video::Clip");
    lNamed.Field("FileName").String("/a.png");
    auto lReader = Open<KPqxReaderNative5>(true);
    std::vector<KPqxFileTexture *> lTextures;
    ForEachRecord(*lReader, "Texture", [&](int) {
        lTextures.push_back(KPqxFileTexture::Create(mManager, "N"));
        // The four presets end differently for the first record: the object name and the media
        // name become empty and the alpha source falls back to eAlphaNone, but the file name
        // stays, as a missing FileName field does not clear it.
        lTextures.back()->SetMediaName("M");
        lTextures.back()->SetFileName("/keep.png");
        lTextures.back()->SetAlphaSource(KPqxTexture::eAlphaBlack);
        EXPECT_TRUE(lReader->ReadTexture(lTextures.back()));
    });
    ASSERT_EQ(lTextures.size(), 2u);
    EXPECT_STREQ(lTextures[0]->GetName(), "");
    EXPECT_STREQ(lTextures[0]->GetMediaName().BufferConst(), "");
    EXPECT_STREQ(lTextures[0]->GetFileName(), "/keep.png");
    EXPECT_EQ(lTextures[0]->GetAlphaSource(), KPqxTexture::eAlphaNone);
    EXPECT_DOUBLE_EQ(lTextures[0]->GetModelUVScaling()[1], 3.0);
    EXPECT_STREQ(lTextures[1]->GetName(), "Named");
    EXPECT_STREQ(lTextures[1]->GetMediaName().BufferConst(), "Clip");
    EXPECT_STREQ(lTextures[1]->GetFileName(), "/a.png");
}

using PqxVideos = VersionRecords;

TEST_P(PqxVideos, FileNamesMipMapsAndOriginals)
{
    // 0: "Path" property with another "Filename"; 1: no file name; 2 and 3: versions 100 and
    // 101 with original settings (read by version 6 only).
    {
        PqxFixtureField &lRecord = Object("Video", "V");
        // The "Path" property is expected to win over this field, so the two name different files.
        lRecord.Field("Filename").String("/elsewhere.avi");
        lRecord.Field("RelativeFilename").String("clip.avi");
        lRecord.Field("UseMipMap").Int(1);
        AddText(Properties(lRecord), "Path", "/media/clip.avi");
    }
    // Without any file name the read answers false.
    Object("Video", "Empty").Field("UseMipMap").Int(0);
    for (const int lVersion : {100, 101}) {
        PqxFixtureField &lRecord = Object("Video", "Old");
        lRecord.Field("Version").Int(lVersion);
        lRecord.Field("OriginalFormat").Int(1);
        lRecord.Field("OriginalFilename").String("/original.mov");
        AddText(Properties(lRecord), "Path", "/media/old.avi");
    }
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        std::vector<KPqxVideo *> lVideos;
        const std::vector<bool> lResults = ReadEach<KPqxVideo>(
            "Video", lBinary,
            [&] {
                // These presets let version 6 show which records it leaves alone: there,
                // "/before.mov" must survive in the record of version 100.
                KPqxVideo *lVideo = KPqxVideo::Create(mManager, "V");
                lVideo->SetOriginalFormat(false);
                lVideo->SetOriginalFilename("/before.mov");
                return lVideo;
            },
            lVideos);
        ASSERT_EQ(lVideos.size(), 4u);
        EXPECT_TRUE(lResults[0]);
        EXPECT_STREQ(lVideos[0]->GetFileName().BufferConst(), "/media/clip.avi");
        EXPECT_STREQ(lVideos[0]->GetRelativeFileName(), "clip.avi");
        EXPECT_TRUE(lVideos[0]->GetUseMipMap());
        EXPECT_FALSE(lResults[1]);
        EXPECT_FALSE(lVideos[1]->GetUseMipMap());
        // Version 7 ignores the original fields in the file. It marks the video as original and
        // uses the file name just read, so record 2 gives "/media/old.avi" and not
        // "/original.mov".
        if (Is7()) {
            EXPECT_TRUE(lVideos[0]->GetOriginalFormat());
            EXPECT_STREQ(lVideos[0]->GetOriginalFilename(), "/media/clip.avi");
            EXPECT_STREQ(lVideos[2]->GetOriginalFilename(), "/media/old.avi");
        } else {
            // Version 6 reads the original settings only from record version 101 on: record 2,
            // with 100, keeps its presets and record 3, with 101, takes both fields.
            EXPECT_FALSE(lVideos[0]->GetOriginalFormat());
            EXPECT_FALSE(lVideos[2]->GetOriginalFormat());
            EXPECT_STREQ(lVideos[2]->GetOriginalFilename(), "/before.mov");
            EXPECT_TRUE(lVideos[3]->GetOriginalFormat());
            EXPECT_STREQ(lVideos[3]->GetOriginalFilename(), "/original.mov");
        }
    }
}

TEST_P(PqxVideos, EmbeddedContentAndReferencedVideos)
{
    {
        PqxFixtureField &lRecord = Object("Video", "V");
        lRecord.Field("RelativeFilename").String("clips/clip.avi");
        // The length is given because the content holds a zero byte: 6 letters, the zero and 4
        // letters make 11 bytes. Without it the string would end after "frames".
        lRecord.Field("Content").Raw(std::string("frames\0data", 11));
        AddText(Properties(lRecord), "Path", "/gone/clips/clip.avi");
    }
    {
        PqxFixtureField &lRecord = Object("Video", "R");
        // The flag is set in the file so that the check at the end can show it is not read for a
        // video that refers to another one.
        lRecord.Field("UseMipMap").Int(1);
        AddNumber(Properties(lRecord), "Weight", 2.0);
    }
    {
        // Content without bytes extracts nothing; the names read stay.
        PqxFixtureField &lRecord = Object("Video", "Empty");
        lRecord.Field("RelativeFilename").String("empty.avi");
        lRecord.Field("Content").Raw("");
        AddText(Properties(lRecord), "Path", "/gone/empty.avi");
    }
    std::vector<KPqxVideo *> lVideos;
    KPqxVideo *lLibrary = KPqxVideo::Create(mManager, "library");
    // Objects are made in record order, so the count picks record 1, "R", for the clone that
    // refers to the library video. The other records get plain videos.
    int lMade = 0;
    const std::vector<bool> lResults = ReadEach<KPqxVideo>(
        "Video", true,
        [&] {
            return lMade++ == 1 ? KPqxCast<KPqxVideo>(lLibrary->Clone(1, nullptr)) : KPqxVideo::Create(mManager, "V");
        },
        lVideos);
    ASSERT_EQ(lVideos.size(), 3u);
    EXPECT_TRUE(lResults[2]);
    EXPECT_STREQ(lVideos[2]->GetFileName().BufferConst(), "/gone/empty.avi");
    EXPECT_STREQ(lVideos[2]->GetRelativeFileName(), "empty.avi");
    // The folder carries the name of the fixture file, here the first one written in binary. With
    // no bytes to store, no empty file may be left in it.
    EXPECT_FALSE(std::filesystem::exists(mFolder.File("objects1b.pqm") + "/empty.avi"));
    const std::string lExtracted = mFolder.File("objects1b.pqm") + "/clip.avi";
    EXPECT_TRUE(lResults[0]);
    // The path from the file, "/gone/clips/clip.avi", is replaced by that of the extracted copy.
    // Only the last part of the name is kept, so the "clips" folder appears in neither the full
    // nor the relative name.
    EXPECT_EQ(std::string(lVideos[0]->GetFileName().BufferConst()), lExtracted);
    EXPECT_STREQ(lVideos[0]->GetRelativeFileName(), "objects1b.pqm/clip.avi");
    EXPECT_EQ(Contents(lExtracted), std::string("frames\0data", 11));
    // A video taking its values from another video reads its property block alone.
    ASSERT_NE(lVideos[1], nullptr);
    // The two checks after this one mean something only if the clone really refers to the library
    // video, so the test stops here otherwise.
    ASSERT_EQ(lVideos[1]->GetReferencedObject(), lLibrary);
    EXPECT_DOUBLE_EQ(Number(lVideos[1], "Weight"), 2.0);
    EXPECT_FALSE(lVideos[1]->GetUseMipMap());
}

TEST_P(PqxVideos, MediaFolderFollowsTheImportOption)
{
    PqxFixtureField &lRecord = Object("Video", "V");
    lRecord.Field("Content").Raw("frames");
    AddText(Properties(lRecord), "Path", "/gone/clip.avi");
    const std::string lUserFolder = mFolder.File("user");
    // The folder is made beforehand, so the read has to add just the subfolder named after the
    // fixture file.
    std::filesystem::create_directory(lUserFolder);
    const char *cOption = "Import|IncludeGrp|EmbedTexture|EmbededMediaFolder";
    for (const std::string &lOption : {std::string(), lUserFolder}) {
        SCOPED_TRACE(lOption);
        mSettings->SetStringProp(cOption, KString(lOption.c_str()));
        // The default "unset" tells a stored empty string from a property that does not exist.
        // Without this check a wrong option path would pass unnoticed in the first round.
        ASSERT_EQ(std::string(mSettings->GetStringProp(cOption, KString("unset"))), lOption);
        KPqxVideo *lVideo = KPqxVideo::Create(mManager, "V");
        ReadEachRecord("Video", true, [&](auto &pReader, int) {
            // A read gives the file the manager's file-reference manager, which places the folder.
            FileOf(pReader)->SetXRefManager(mManager->GetXRefManager());
            EXPECT_TRUE(pReader.ReadVideo(lVideo));
            // The manager is taken away again right after the read, so the file holds no pointer
            // to it beyond this call.
            FileOf(pReader)->SetXRefManager(nullptr);
        });
        // The name has to be built after the read, since mFiles is the number of the fixture file
        // used in this round and each round has its own.
        const std::string lFile = std::string("objects").append(std::to_string(mFiles)).append("b.pqm/clip.avi");
        // An empty option puts the media folder beside the fixture file. A user folder does not
        // replace the media folder but contains it, so the content of different files stays apart.
        const std::string lExpected = lOption.empty() ? mFolder.File(lFile) : lUserFolder + "/" + lFile;
        EXPECT_EQ(std::string(lVideo->GetFileName().BufferConst()), lExpected);
        EXPECT_EQ(Contents(lExpected), "frames");
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, PqxVideos, testing::Values(7100, 6100));

using PqxThumbnails = VersionRecords;

TEST_P(PqxThumbnails, PixelBytesAndSize)
{
    // The bytes run from 1 to 100. None of them is zero, so they can be told from the zeros that
    // fill the rest of the image, and all fit into int8_t.
    std::vector<int8_t> lBytes(100);
    for (size_t i = 0; i < lBytes.size(); ++i)
        lBytes[i] = int8_t(i + 1);
    {
        PqxFixtureField &lRecord = Object("Thumbnail", "T");
        lRecord.Field("Version").Int(100);
        lRecord.Field("Format").Int(1);
        lRecord.Field("Size").Int(64);
        lRecord.Field("ImageEncoding").Int(0);
        PqxFixtureField &lData = lRecord.Field("ImageData");
        // Version 7 takes the pixels as one block of bytes, version 6 as a hundred separate
        // integers. Both must give the same image.
        if (Is7())
            lData.Bytes(lBytes);
        else
            for (const int8_t lByte : lBytes)
                lData.Int(lByte);
    }
    // A size of 0 describes no image, and the read is expected to answer false.
    Object("Thumbnail", "Zero").Field("Size").Int(0);
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        std::vector<KPqxThumbnail *> lThumbnails;
        const std::vector<bool> lResults = ReadEach<KPqxThumbnail>(
            "Thumbnail", lBinary, [&] { return KPqxThumbnail::Create(mManager, "T"); }, lThumbnails);
        ASSERT_EQ(lThumbnails.size(), 2u);
        EXPECT_TRUE(lResults[0]);
        // Size 64 means 64 by 64 pixels of 4 bytes, which is 16384. The test must stop if this
        // differs, because the checks below read that many bytes through the raw pointer.
        ASSERT_EQ(lThumbnails[0]->GetSizeInBytes(), 16384);
        const uint8_t *lPixels = lThumbnails[0]->GetThumbnailImage();
        ASSERT_NE(lPixels, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(lPixels, lPixels + 100), std::vector<uint8_t>(lBytes.begin(), lBytes.end()));
        // The file gives just 100 bytes. The remaining 16384 - 100 = 16284 must be zero rather
        // than whatever the memory held before.
        EXPECT_EQ(std::count(lPixels + 100, lPixels + 16384, 0), 16284);
        EXPECT_FALSE(lResults[1]);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, PqxThumbnails, testing::Values(7100, 6100));

/// The "Media" section of an older-layout version-5 file (text, section version 3000) and the
/// clips' users in a scene.
class PqxMediaSection5 : public ShadingFixture
{
protected:
    // Here the fixture's own file has the older layout, so the tests fill mFixture directly and
    // pass it to OpenOlderLayout.
    PqxMediaSection5()
        : ShadingFixture(3000)
    {
    }

    PqxFixtureField &Clip(PqxFixtureField &pVideos, const char *pName, const char *pType = "Clip")
    {
        // The name goes into the field itself and the type into its block. Callers add the file
        // name or content to the clip returned.
        PqxFixtureField &lClip = pVideos.Field("Video").String(pName);
        lClip.Field("Type").String(pType);
        return lClip;
    }

    std::string Touch(const std::string &pName)
    {
        const std::string lPath = mFolder.File(pName);
        // The stream is a temporary that closes at the end of the statement, so the file exists on
        // disk before a reader looks for it.
        std::ofstream(lPath) << "x";
        return lPath;
    }
};

TEST_F(PqxMediaSection5, ClipFileNameResolution)
{
    const std::string lExisting = Touch("exists.avi");
    Touch("relative.avi");
    // The reader is opened first because relative names are looked up in the folder of the file it
    // reads.
    auto lReader = OpenOlderLayout(mFixture);
    struct Row
    {
        std::string mFileName;
        std::string mRelativeName;
        std::string mExpected;
    };
    // In order: a full name that exists is used; if it is missing, an existing relative file takes
    // its place; if both are missing, the full name comes back unchanged; two empty names give an
    // empty one. With a relative name alone, the path in the file's folder is returned even though
    // nothing is there.
    const Row cRows[] = {
        {lExisting, "", lExisting},
        {"/nowhere/missing.avi", "relative.avi", mFolder.File("relative.avi")},
        {"/nowhere/missing.avi", "gone.avi", "/nowhere/missing.avi"},
        {"", "", ""},
        {"", "gone.avi", mFolder.File("gone.avi")},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mFileName + " | " + lRow.mRelativeName);
        EXPECT_EQ(std::string(lReader->ResolveClipFileName(lRow.mFileName.c_str(), lRow.mRelativeName.c_str())),
                  lRow.mExpected);
    }
}

TEST_F(PqxMediaSection5, ClipsReachTexturesCamerasAndLights)
{
    const std::string lClipFile = Touch("clip1.avi");
    // The clips lie two levels down: "Media" holds a "Video" block, and each clip is again a field
    // called "Video" inside it.
    PqxFixtureField &lVideos = mFixture.Field("Media").Field("Video");
    Clip(lVideos, "Video::Clip1").Field("Filename").String(lClipFile);
    // A second clip of the same name is left out, as is a clip of another type and one
    // without a file.
    Clip(lVideos, "Video::Clip1").Field("Filename").String("/other.avi");
    Clip(lVideos, "Video::Still", "Still").Field("Filename").String(lClipFile);
    Clip(lVideos, "Video::NoFile");
    PqxFixtureField &lEmbeddedClip = Clip(lVideos, "Video::Embedded");
    // No such file exists, so the texture can get a usable file only from the embedded content.
    lEmbeddedClip.Field("Filename").String("/far/away/emb.avi");
    lEmbeddedClip.Field("Content").Raw("abc");

    auto lReader = OpenOlderLayout(mFixture);
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    KPqxFileTexture *lByMedia = KPqxFileTexture::Create(mManager, "a");
    lByMedia->SetMediaName("Clip1");
    KPqxFileTexture *lWithRelative = KPqxFileTexture::Create(mManager, "b");
    lWithRelative->SetMediaName("Clip1");
    // This name is set before the read to show that a relative name already present is not
    // replaced.
    lWithRelative->SetRelativeFileName("kept.avi");
    KPqxFileTexture *lOther = KPqxFileTexture::Create(mManager, "c");
    lOther->SetMediaName("NoFile");
    // The clip "NoFile" is not kept, so this texture finds no match and must keep its own file
    // name.
    lOther->SetFileName("/own.avi");
    KPqxFileTexture *lEmbedded = KPqxFileTexture::Create(mManager, "d");
    lEmbedded->SetMediaName("Embedded");
    KPqxCamera *lCamera = KPqxCamera::Create(mManager, "camera");
    lCamera->SetBackgroundMediaName("Clip1");
    KPqxLight *lLight = KPqxLight::Create(mManager, "light");
    // The light's FileName holds a clip name until ReadMedia replaces it with the path of that
    // clip.
    lLight->FileName.Set(KString("Clip1"));
    KPqxLight *lUnlit = KPqxLight::Create(mManager, "unlit");
    lUnlit->FileName.Set(KString("Still"));
    // The users are connected to the scene before ReadMedia, because the scene is all that call is
    // given to find them by.
    for (KPqxObject *lObject :
         std::initializer_list<KPqxObject *>{lByMedia, lWithRelative, lOther, lEmbedded, lCamera, lLight, lUnlit})
        lScene->GetRootProperty().ConnectSrcObject(lObject);

    EXPECT_TRUE(lReader->ReadMedia(lScene));
    EXPECT_EQ(lReader->FindClipName("Clip1"), 0);
    // -1 means that no clip of the name was kept. Clips left out take no number, so "Embedded",
    // the fifth in the file, gets index 1 right after "Clip1".
    EXPECT_EQ(lReader->FindClipName("Still"), -1);
    EXPECT_EQ(lReader->FindClipName("NoFile"), -1);
    EXPECT_EQ(lReader->FindClipName("Embedded"), 1);
    EXPECT_EQ(std::string(lByMedia->GetFileName()), lClipFile);
    // The texture had no relative name, so it gets one made from the clip's file, relative to the
    // folder of the fixture file.
    EXPECT_STREQ(lByMedia->GetRelativeFileName(), "clip1.avi");
    EXPECT_EQ(std::string(lWithRelative->GetFileName()), lClipFile);
    EXPECT_STREQ(lWithRelative->GetRelativeFileName(), "kept.avi");
    EXPECT_STREQ(lOther->GetFileName(), "/own.avi");
    // As with videos, the content goes into a folder named after the file that was read, and the
    // texture points to the extracted copy instead of "/far/away/emb.avi".
    const std::string lExtracted = mFolder.File("older1.pqm") + "/emb.avi";
    EXPECT_EQ(std::string(lEmbedded->GetFileName()), lExtracted);
    EXPECT_EQ(Contents(lExtracted), "abc");
    EXPECT_EQ(std::string(lCamera->GetBackgroundFileName()), lClipFile);
    EXPECT_EQ(std::string(lLight->FileName.Get()), lClipFile);
    // "Still" has another type and was not kept as a clip, so the light's value stays as it was
    // instead of being emptied.
    EXPECT_STREQ(lUnlit->FileName.Get().BufferConst(), "Still");
}

} // namespace
} // namespace pqxsdk_2012_0::test
