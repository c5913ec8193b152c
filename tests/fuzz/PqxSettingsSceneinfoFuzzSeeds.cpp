// Writes the seed corpus of the settings and scene information target into the folder given as
// the argument: scene information with a thumbnail, the settings blocks of the version-5 format
// (in a "Version5" block and at the top level), a camera switcher and a global-settings record,
// for each reader's version in both encodings, each after both mode bytes.
#include "support/pqx/PqxFixtureFile.h"

#include "PqxSeedFiles.h"

#include <vector>

using namespace pqxsdk_2012_0::test;

namespace {

// Appends the records directly to the field it is given, so the same set can sit under different
// parents; Content adds it twice.
void SettingsBlocks(PqxFixtureField &pParent)
{
    pParent.Field("AmbientRenderSettings").Field("AmbientLightColor").Double(0.1).Double(0.2).Double(0.3).Double(1);
    PqxFixtureField &lFog = pParent.Field("FogOptions");
    lFog.Field("FlogEnable").Int(1);
    lFog.Field("FogStart").Double(5);
    lFog.Field("FogEnd").Double(50);
    lFog.Field("FogColor").Double(0.5).Double(0.5).Double(0.5).Double(1);
    PqxFixtureField &lShadows = pParent.Field("ShadowPlanes");
    // The count says two, but a single plane record follows, so a reader meets a count larger than
    // the data behind it.
    lShadows.Field("Count").Int(2);
    lShadows.Field("Plane").Double(0).Double(0).Double(0).Double(0).Double(1).Double(0).Bool(true);
    lShadows.Field("UseShadow").Int(1);
    lShadows.Field("ShadowIntensity").Double(50);
    PqxFixtureField &lSettings = pParent.Field("Settings");
    lSettings.Field("FrameRate").String("12.5");
    lSettings.Field("TimeFormat").Int(1);
    // The value does not fit in 32 bits, hence the long long literal and a Long field where the
    // neighbours use Int.
    lSettings.Field("TimeLineStopTime").Long(46186158000ll);
    lSettings.Field("TimeMarker").String("Marker::M1").Field("Time").Long(5);
    lSettings.Field("ReferenceTimeIndex").Int(0);
    lSettings.Field("Camera").String("Model::Producer Top").Field("Version").Int(1);
    PqxFixtureField &lRenderer = pParent.Field("RendererSetting");
    lRenderer.Field("DefaultCamera").String("Model::Producer Front");
    lRenderer.Field("DefaultViewingMode").Int(1);
}

// Builds the same records for each version and switches layout at 7000 in two places, the
// thumbnail data and the global properties: 5800 and 6100 take the older form, 7100 the newer.
PqxFixtureFile Content(int pVersion)
{
    PqxFixtureFile lFile(pVersion);
    PqxFixtureField &lInfo = lFile.Field("SceneInfo").String("SceneInfo::GlobalInfo");
    lInfo.Field("Type").String("UserData");
    lInfo.Field("Version").Int(100);
    PqxFixtureField &lThumbnail = lInfo.Field("Thumbnail");
    lThumbnail.Field("Format").Int(1);
    lThumbnail.Field("Size").Int(64);
    // The newer form holds 64 bytes, matching the size field above. The older one holds three
    // integers, fewer than that size, and 300 and -1 lie outside the range of an unsigned byte.
    if (pVersion >= 7000)
        lThumbnail.Field("ImageData").Bytes(std::vector<int8_t>(64, 7));
    else
        lThumbnail.Field("ImageData").Int(1).Int(300).Int(-1);
    lInfo.Field("MetaData").Field("Title").String("title");
    PqxFixtureField &lTop = lFile.Field("Thumbnail");
    lTop.Field("Size").Int(-1);
    lFile.Field("Switcher").Field("CameraIndexName").String("Model::A").String("Model::B");
    SettingsBlocks(lFile.Field("Version5"));
    SettingsBlocks(lFile.Field("Legacy"));
    PqxFixtureField &lGlobal = lFile.Field("GlobalSettings");
    lGlobal.Field("Version").Int(1000);
    // The newer record has four strings before the integer and the older one three, so the value
    // sits one place later in the newer layout.
    if (pVersion >= 7000)
        lGlobal.Field("Properties70").Field("P").String("TimeMode").String("enum").String("").String("").Int(11);
    else
        lGlobal.Field("Properties60").Field("Property").String("TimeMode").String("enum").String("").Int(11);
    return lFile;
}

} // namespace

// Three versions, two encodings and two mode bytes give twelve seeds, numbered in loop order:
// version 6100 as text with mode 1 is 4 + 2 + 1, so seed7.settings.
int main(int argc, char **argv)
{
    std::vector<std::vector<unsigned char>> lSeeds;
    for (const int lVersion : {5800, 6100, 7100}) {
        const PqxFixtureFile lFile = Content(lVersion);
        for (const std::vector<unsigned char> &lBytes : {lFile.Binary(), lFile.Text()}) {
            // Files are written only after the loops, so a failed encoding ends the run before any
            // seed reaches the folder.
            if (lBytes.empty())
                return 1;
            // The target takes bit 0 of this byte as the container mode, so each file is tried
            // with the mode both off and on, whatever its version.
            for (const unsigned char lMode : {0, 1}) {
                std::vector<unsigned char> lSeed{lMode};
                lSeed.insert(lSeed.end(), lBytes.begin(), lBytes.end());
                lSeeds.push_back(std::move(lSeed));
            }
        }
    }
    return fuzz::WritePqxSeedFiles(argc, argv, lSeeds, ".settings");
}
