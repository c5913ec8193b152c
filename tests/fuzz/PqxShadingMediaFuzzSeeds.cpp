// Writes the seed corpus of the shading-and-media target into the folder given as the argument:
// for versions 7, 6 and 5 in both encodings, files whose top block holds material, layered
// texture, binding table and operator, texture, video (with embedded content) and thumbnail
// records, the same records in an "Objects" section declared by "Definitions" (so that the
// native read target reads them through its dispatch), and an older-layout version-5 file with
// a geometry block of materials and textures and a "Media" section of clips. Each seed starts
// with the byte that chooses the version's reader of the native read target (bit 2 also sets
// the version-7 container mode of this target).
#include "support/pqx/PqxFixtureFile.h"

#include "PqxSeedFiles.h"

#include <string>
#include <vector>

using namespace pqxsdk_2012_0::test;

namespace {

/// The records of every kind this target reads, in the layout of the version.
void AddRecords(PqxFixtureField &pBlock, int pVersion)
{
    const bool lVersion7 = pVersion >= 7000;
    int64_t lId = 100;
    const auto lRecord = [&](const char *pType, const std::string &pName, const char *pSubType) -> PqxFixtureField & {
        PqxFixtureField &lField = pBlock.Field(pType);
        if (lVersion7)
            lField.Long(lId++);
        lField.String(std::string(pType) + "::" + pName).String(pSubType);
        return lField;
    };
    const auto lProperty = [&](PqxFixtureField &pRecord, const char *pName, double pValue) {
        if (lVersion7)
            pRecord.Field("Properties70")
                .Field("P")
                .String(pName)
                .String("double")
                .String("Number")
                .String("")
                .Double(pValue);
        else
            pRecord.Field("Properties60").Field("Property").String(pName).String("double").String("").Double(pValue);
    };

    PqxFixtureField &lOld = lRecord("Material", "Old", "Phong");
    lOld.Field("Version").Int(101);
    lOld.Field("MultiLayer").Int(2);
    lProperty(lOld, "Opacity", 0.25);
    PqxFixtureField &lToon = lRecord("Material", "Toon", "");
    lToon.Field("Version").Int(102);
    lToon.Field("ShadingModel").String("Toon");

    PqxFixtureField &lLayered = lRecord("LayeredTexture", "L", "");
    lLayered.Field("Version").Int(100);
    lLayered.Field("BlendModes").Int(1).Int(30).Int(-1);
    lLayered.Field("Alphas").Double(0.5).Double(2);

    for (const char *lType : {"BindingTable", "BindingOperator"}) {
        PqxFixtureField &lTable = lRecord(lType, "B", "");
        lTable.Field("Version").Int(100);
        lTable.Field("Entry").String("a").String("int").String("b").String("float");
        lTable.Field("Entry").String("c");
        PqxFixtureField &lFile = lTable.Field("File");
        lFile.Field("Filename").String("../desc.xml");
        lFile.Field("RelativeFilename").String("desc.xml");
        lFile.Field("Content").Raw("<description/>");
    }

    PqxFixtureField &lTexture = lRecord("Texture", "Wood", "");
    lTexture.Field("TextureName").String("Texture::Wood");
    lTexture.Field("FileName").String("/maps/wood.png");
    lTexture.Field("RelativeFilename").String("maps/wood.png");
    lTexture.Field("Media").String("Video::Clip");
    lTexture.Field("ModelUVTranslation").Double(0.25).Double(0.5);
    lTexture.Field("ModelUVScaling").Double(2).Double(3);
    lTexture.Field("Texture_Alpha_Source").String("Alpha_Black");
    lTexture.Field("Cropping").Int(1).Int(2).Int(3).Int(4);

    PqxFixtureField &lVideo = lRecord("Video", "Clip", "Clip");
    lVideo.Field("Version").Int(101);
    lVideo.Field("UseMipMap").Int(1);
    lVideo.Field("OriginalFormat").Int(1);
    lVideo.Field("OriginalFilename").String("/original.mov");
    lVideo.Field("Filename").String("/media/clip.avi");
    lVideo.Field("RelativeFilename").String("a/b/clip.avi");
    lVideo.Field("Content").Raw(std::string("frame\0data", 10));
    if (lVersion7)
        lVideo.Field("Properties70")
            .Field("P")
            .String("Path")
            .String("KString")
            .String("XRefUrl")
            .String("")
            .String("/media/clip.avi");
    else
        lVideo.Field("Properties60")
            .Field("Property")
            .String("Path")
            .String("KString")
            .String("")
            .String("/media/clip.avi");

    PqxFixtureField &lThumbnail = lRecord("Thumbnail", "T", "");
    lThumbnail.Field("Version").Int(100);
    lThumbnail.Field("Format").Int(1);
    lThumbnail.Field("Size").Int(64);
    lThumbnail.Field("ImageEncoding").Int(0);
    PqxFixtureField &lData = lThumbnail.Field("ImageData");
    if (lVersion7)
        lData.Bytes(std::vector<int8_t>(100, 7));
    else
        for (int i = 0; i < 16; ++i)
            lData.Int(i);
}

PqxFixtureFile RecordsFile(int pVersion)
{
    PqxFixtureFile lFile(pVersion);
    PqxFixtureField &lDefinitions = lFile.Field("Definitions");
    lDefinitions.Field("Version").Int(100);
    for (const char *lType :
         {"Material", "LayeredTexture", "BindingTable", "BindingOperator", "Texture", "Video", "Thumbnail"})
        lDefinitions.Field("ObjectType").String(lType).Field("Count").Int(1);
    AddRecords(lFile.Field("Objects"), pVersion);
    // The same records at the top level, where this target reads them.
    PqxFixtureField lTop("Top");
    AddRecords(lTop, pVersion);
    for (const PqxFixtureField &lChild : lTop.GetChildren())
        lFile.Field(lChild.GetName()) = lChild;
    return lFile;
}

/// An older-layout version-5 file: geometry materials and textures and a media section.
PqxFixtureFile OlderLayoutFile()
{
    PqxFixtureFile lFile(3000);
    PqxFixtureField &lGeometry = lFile.Field("Geometry");
    PqxFixtureField &lRed = lGeometry.Field("Material").String("Material::Red");
    lRed.Field("ShadingModel").String("Blinn");
    lRed.Field("Diffuse").Double(1).Double(0).Double(0);
    lRed.Field("Shininess").Double(12.8);
    lRed.Field("Reflectivity").Double(0.5);
    lRed.Field("Alpha").Double(0.25);
    PqxFixtureField &lWood = lGeometry.Field("Texture").String("Texture::Wood");
    lWood.Field("Media").String("Video::Clip1");
    lWood.Field("Translation").Double(1).Double(2);
    lWood.Field("Scaling").Double(2).Double(3);
    lWood.Field("TextureAlpha").Double(1.5);
    lWood.Field("Texture_Mapping_Type").String("Planar");
    lWood.Field("Texture_Planar_Mapping_Normal").String("Z");
    lWood.Field("TextureUse").String("SphereReflexionMap");
    lWood.Field("SwapUV").Int(1);
    lWood.Field("WrapU").Int(1);
    lWood.Field("BlendMode").Int(3);
    PqxFixtureField &lVideos = lFile.Field("Media").Field("Video");
    for (const char *lName : {"Video::Clip1", "Video::Clip1", "Video::Still"}) {
        PqxFixtureField &lClip = lVideos.Field("Video").String(lName);
        lClip.Field("Type").String(std::string(lName) == "Video::Still" ? "Still" : "Clip");
        lClip.Field("Filename").String("/media/clip1.avi");
        lClip.Field("RelativeFilename").String("clip1.avi");
    }
    PqxFixtureField &lEmbedded = lVideos.Field("Video").String("Video::Embedded");
    lEmbedded.Field("Type").String("Clip");
    lEmbedded.Field("Filename").String("/far/emb.avi");
    lEmbedded.Field("Content").Raw("abc");
    return lFile;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::vector<unsigned char>> lSeeds;
    // The first byte chooses the version's reader.
    if (!fuzz::AddSeedsInBothEncodings(lSeeds, {{5800, 0}, {6100, 1}, {7100, 6}}, RecordsFile))
        return 1;
    if (!fuzz::AddPrefixedSeed(lSeeds, 0, OlderLayoutFile().Text()))
        return 1;
    return fuzz::WritePqxSeedFiles(argc, argv, lSeeds, ".shading");
}
