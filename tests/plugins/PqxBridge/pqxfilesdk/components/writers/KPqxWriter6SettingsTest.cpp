// The version-6 writer's settings blocks in its "Version5" section: ambient light, fog and
// shadow planes, the time settings with their markers and the renderer settings.
#include "Writer6Fixture.h"

#include "fileio/KPqxGlobalLightSettings.h"
#include "geometry/KPqxGlobalCameraSettings.h"
#include "geometry/KPqxGlobalTimeSettings.h"
#include "scene/KPqxGlobalSettings.h"
#include "system/KTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer6_settings {

namespace {

/// The values of a field as numbers.
std::vector<double> Settings6Numbers(const PqxFileNode *pField)
{
    // A null field gives an empty list, so a field missing from the file shows up as a failed
    // comparison and not as a crash.
    std::vector<double> lValues;
    if (pField)
        for (const PqxFileValue &lValue : pField->mValues)
            lValues.push_back(lValue.AsReal());
    return lValues;
}

/// Whether the text holds the fields, each as "name:", in this order from the position on.
bool Settings6InOrder(const std::string &pText, size_t pFrom, const std::vector<std::string> &pNames)
{
    // Each search starts behind the name found last, so a name listed twice needs two places in
    // the text. A start of npos, from a block that was not found, makes the first search fail and
    // gives false.
    for (const std::string &lName : pNames) {
        pFrom = pText.find(lName + ":", pFrom);
        if (pFrom == std::string::npos)
            return false;
        pFrom += lName.size();
    }
    return true;
}

} // namespace

// Unlike a fixture that keeps a scene as a member, this one hands a new scene to the caller, and
// each test destroys what it asked for.
class PqxWriter6Settings : public Writer6Fixture
{
protected:
    /// A scene with its ambient colour, fog, time settings, markers "In" and "Out", timeline
    /// span and viewing mode set, and the planes asked for.
    KPqxScene *NewSettingsScene6(int pPlanes)
    {
        KPqxScene *lScene = NewScene();
        KPqxGlobalSettings &lGlobal = *lScene->GetGlobalSettings();
        lGlobal.SetAmbientColor(KPqxColor(0.25, 0.5, 0.75));
        lGlobal.SetTimeMode(6);
        KTimeSpan lSpan;
        lSpan.mStart = Seconds6(1);
        lSpan.mStop = Seconds6(5);
        lGlobal.SetTimelineDefaultTimeSpan(lSpan);
        KPqxGlobalLightSettings &lLight = *lScene->GetGlobalLightSettings();
        lLight.SetFogEnable(true);
        lLight.SetFogMode(2);
        lLight.SetFogDensity(0.5);
        // Start and end get clearly different values, so a writer that swapped them would be
        // caught.
        lLight.SetFogEnd(100.0);
        lLight.SetFogStart(1.0);
        // The alpha of 0.5 is there to be dropped: the test of the fog block expects 1.0 in its
        // place.
        lLight.SetFogColor(KPqxColor(0.2, 0.4, 0.6, 0.5));
        // With 0 the scene has no shadow plane at all, which decides whether the "ShadowPlanes"
        // block is written.
        for (int i = 0; i < pPlanes; ++i) {
            KPqxShadowPlane lPlane;
            lPlane.mOrigin = KPqxVector4(1, 2, 3, 0);
            lPlane.mNormal = KPqxVector4(0, 0, 1, 0);
            // The plane is switched off while shadows as a whole are switched on below, so the two
            // flags cannot be mistaken for one another in the file.
            lPlane.mEnable = false;
            lLight.AddShadowPlane(lPlane);
        }
        // These two are set even when no plane was added. The block must still stay out of the
        // file then, so its presence follows the planes and not this switch.
        lLight.SetShadowEnable(true);
        lLight.SetShadowIntensity(75.0);
        KPqxGlobalTimeSettings &lTime = *lScene->GetGlobalTimeSettings();
        lTime.SetTimeProtocol(0);
        lTime.SetSnapOnFrameMode(1);
        // The two markers differ in name, time and loop flag, so values that ended up on the wrong
        // marker show.
        lTime.AddTimeMarker({KString("In"), Seconds6(1), true});
        lTime.AddTimeMarker({KString("Out"), Seconds6(2), false});
        lTime.SetReferenceTimeIndex(1);
        lScene->GetGlobalCameraSettings()->SetDefaultViewingMode(2);
        return lScene;
    }

    /// The scene written as a text file through `Write`, read back; the text in `mWrittenText`.
    PqxFileTree WriteSettings6(KPqxScene *pScene)
    {
        return WriteWhole6(pScene, 0);
    }
};

TEST_F(PqxWriter6Settings, AmbientLightFogAndShadowPlanesAreWrittenInTheirBlocks)
{
    // The same scene is written without and with a shadow plane. Comparing both results shows that
    // the plane adds its block and heading and leaves the other blocks and their order alone.
    for (int lPlanes : {0, 1}) {
        SCOPED_TRACE(lPlanes);
        KPqxScene *lScene = NewSettingsScene6(lPlanes);
        const PqxFileTree lTree = WriteSettings6(lScene);
        // The scene can go at this point because the checks below read the parsed tree and the
        // kept text, not the scene.
        lScene->Destroy();
        const PqxFileNode *lVersion5 = lTree.Find("Version5");
        ASSERT_NE(lVersion5, nullptr) << lTree.Print();
        const std::vector<std::string> lBlocks = lVersion5->BlockNames();
        // The shadow block belongs between the fog and the time settings. The whole list is
        // compared, so an extra, missing or moved block fails.
        const std::vector<std::string> lExpected =
            lPlanes == 0 ? std::vector<std::string>{"AmbientRenderSettings", "FogOptions", "Settings", "RendererSetting"}
                         : std::vector<std::string>{"AmbientRenderSettings", "FogOptions", "ShadowPlanes", "Settings",
                                                    "RendererSetting"};
        EXPECT_EQ(lBlocks, lExpected);

        EXPECT_EQ(lVersion5->Find("AmbientRenderSettings/Version")->mValues.at(0).AsInteger(), 101);
        // The scene's colour was built from three components, and the file carries a fourth, 1.0.
        EXPECT_EQ(Settings6Numbers(lVersion5->Find("AmbientRenderSettings/AmbientLightColor")),
                  (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
        const PqxFileNode &lFog = *lVersion5->Find("FogOptions");
        // The first key is spelled "FlogEnable" in the file, and the lookups need exactly that
        // spelling. The start comes before the end here, although the scene sets them the other
        // way round.
        EXPECT_TRUE(Settings6InOrder(mWrittenText, mWrittenText.find("FogOptions:"),
                                     {"FlogEnable", "FogMode", "FogDensity", "FogStart", "FogEnd", "FogColor"}));
        EXPECT_EQ(Settings6Numbers(lFog.Find("FlogEnable")), std::vector<double>{1});
        EXPECT_EQ(Settings6Numbers(lFog.Find("FogMode")), std::vector<double>{2});
        EXPECT_EQ(Settings6Numbers(lFog.Find("FogDensity")), std::vector<double>{0.5});
        EXPECT_EQ(Settings6Numbers(lFog.Find("FogStart")), std::vector<double>{1.0});
        EXPECT_EQ(Settings6Numbers(lFog.Find("FogEnd")), std::vector<double>{100.0});
        EXPECT_EQ(Settings6Numbers(lFog.Find("FogColor")), (std::vector<double>{0.2, 0.4, 0.6, 1.0}))
            << "the fog is written opaque";

        // Both sides are truth values: the heading must be there with one plane and must be gone
        // with none.
        EXPECT_EQ(mWrittenText.find(";Shadow Planes Section \n") != std::string::npos, lPlanes == 1);
        // The takes section before uses a line of the same dashes.
        EXPECT_EQ(mWrittenText.find(";" + std::string(52, '-') + "\n", mWrittenText.find("Version5:")) !=
                      std::string::npos,
                  lPlanes == 1);
        // Without planes there is no block to look into, so the rest applies to the second pass
        // alone.
        if (lPlanes == 0)
            continue;
        const PqxFileNode &lShadows = *lVersion5->Find("ShadowPlanes");
        EXPECT_EQ(Settings6Numbers(lShadows.Find("Version")), std::vector<double>{108});
        EXPECT_EQ(Settings6Numbers(lShadows.Find("Count")), std::vector<double>{1});
        ASSERT_EQ(lShadows.Count("Plane"), 1);
        // The seven numbers are the origin's x, y, z (1, 2, 3), the normal's x, y, z (0, 0, 1) and
        // the plane's enable flag (0). The fourth component of either vector is not written.
        EXPECT_EQ(Settings6Numbers(lShadows.Find("Plane")), (std::vector<double>{1, 2, 3, 0, 0, 1, 0}));
        // This is the switch for shadows as a whole, which is 1 although the plane's own flag
        // above is 0.
        EXPECT_EQ(Settings6Numbers(lShadows.Find("UseShadow")), std::vector<double>{1});
        EXPECT_EQ(Settings6Numbers(lShadows.Find("ShadowIntensity")), std::vector<double>{75.0});
    }
}

TEST_F(PqxWriter6Settings, TimeAndRendererSettingsCarryTheRateMarkersSpanAndCamera)
{
    KPqxScene *lScene = NewSettingsScene6(0);
    // The name is fetched while the scene exists, because it is compared only after the scene has
    // been destroyed.
    const KString lCamera = lScene->GetGlobalSettings()->GetDefaultCamera();
    const PqxFileTree lTree = WriteSettings6(lScene);
    lScene->Destroy();
    const PqxFileNode *lSettings = lTree.Find("Version5/Settings");
    ASSERT_NE(lSettings, nullptr) << lTree.Print();
    // "TimeMarker" stands twice to demand both markers before the timeline span. From
    // "RendererSetting" on, the names belong to the next block, so this also fixes the order of
    // the two blocks.
    EXPECT_TRUE(Settings6InOrder(mWrittenText, mWrittenText.find("Settings:"),
                                 {"FrameRate", "TimeFormat", "SnapOnFrames", "ReferenceTimeIndex", "TimeMarker",
                                  "TimeMarker", "TimeLineStartTime", "TimeLineStopTime", "RendererSetting",
                                  "DefaultCamera", "DefaultViewingMode"}));
    // The scene was given only a time mode, 6. The file carries the frame rate as text, not as a
    // number.
    EXPECT_EQ(lSettings->Find("FrameRate")->mValues.at(0).AsText(), "30");
    EXPECT_EQ(Settings6Numbers(lSettings->Find("TimeFormat")), std::vector<double>{0});
    EXPECT_EQ(Settings6Numbers(lSettings->Find("SnapOnFrames")), std::vector<double>{1});
    EXPECT_EQ(Settings6Numbers(lSettings->Find("ReferenceTimeIndex")), std::vector<double>{1});
    // The markers are expected in the order in which they were added to the scene.
    const std::vector<const PqxFileNode *> lMarkers = lSettings->Children("TimeMarker");
    ASSERT_EQ(lMarkers.size(), 2u);
    EXPECT_EQ(lMarkers[0]->mValues.at(0).AsText(), "In");
    // Times are stored as the raw integer of the time value, so they are compared as integers,
    // without any rounding.
    EXPECT_EQ(lMarkers[0]->Find("Time")->mValues.at(0).AsInteger(), Seconds6(1).Get());
    EXPECT_EQ(lMarkers[0]->Find("Loop")->mValues.at(0).AsInteger(), 1);
    EXPECT_EQ(lMarkers[1]->mValues.at(0).AsText(), "Out");
    EXPECT_EQ(lMarkers[1]->Find("Time")->mValues.at(0).AsInteger(), Seconds6(2).Get());
    EXPECT_EQ(lMarkers[1]->Find("Loop")->mValues.at(0).AsInteger(), 0);
    // The span comes from the timeline default set on the global settings, 1 s to 5 s. Its end
    // lies beyond the last marker at 2 s, so the two sources cannot be confused.
    EXPECT_EQ(lSettings->Find("TimeLineStartTime")->mValues.at(0).AsInteger(), Seconds6(1).Get());
    EXPECT_EQ(lSettings->Find("TimeLineStopTime")->mValues.at(0).AsInteger(), Seconds6(5).Get());

    const PqxFileNode *lRenderer = lTree.Find("Version5/RendererSetting");
    ASSERT_NE(lRenderer, nullptr);
    EXPECT_EQ(lRenderer->Find("DefaultCamera")->mValues.at(0).AsText(), lCamera.BufferConst());
    EXPECT_EQ(Settings6Numbers(lRenderer->Find("DefaultViewingMode")), std::vector<double>{2});
}

} // namespace pqxsdk_2012_0::test::writer6_settings
