// Global settings of the three readers: the "GlobalSettings" record at open, the settings
// blocks of the version-5 format (time, fog and light, shadow planes, default camera, switcher)
// and the producer camera and camera switcher nodes handed to the camera settings.
#include "SettingsFixture.h"

#include "fileio/KPqxGlobalLightSettings.h"
#include "geometry/KPqxGlobalCameraSettings.h"
#include "geometry/KPqxGlobalTimeSettings.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxNode.h"
#include "system/KTime.h"

#include <algorithm>
#include <optional>

namespace pqxsdk_2012_0::test {
namespace {

// Writes settings records as fixture files, lets the readers of versions 7, 6 and 5 apply them to
// a scene and compares the scene's settings objects with expected values. Most tests are tables
// run over cReaderVersions: ReadInto makes a scene, the test's lambda prepares it and calls one
// step, and the returned scene is checked, with conditions on the version where the readers
// differ. The producer camera tests mostly fill the reader's name and id tables by hand before the
// hand-over. The custom frame rate is static state of KTime and outlives a test, so it is reset
// around its use; times are in ticks, cSecond to the second.
constexpr int64_t cSecond = 46186158000ll;

/// The binary fixture of each reader.
constexpr int cReaderVersions[] = {7100, 6100, 5800};

// Serves three suites through the aliases below, which give each group of tests its own name with
// the same set-up.
class SettingsBlocks : public SettingsFixture
{
protected:
    // The custom rate would otherwise leak into the next test. Setting 0.0 brings mode 14 back to
    // 12.5 frames, as the rate table relies on.
    ~SettingsBlocks() override { KTime::SetCustomFrameRate(0.0); }

    /// Reads the fixture with the reader of its version through the step and gives the scene.
    template <typename Step>
    KPqxScene *ReadInto(const PqxFixtureFile &pFixture, Step pStep)
    {
        // Created through mManager and handed out as a plain pointer; the callers do not destroy
        // it.
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        // The reader's type depends on the fixture's version, hence the generic lambda. Its
        // trailing return type makes it not callable with a reader the step does not accept,
        // instead of failing to compile inside the body; the step of the legacy test takes only
        // KPqxReaderNative5. The step has to return void, as the body returns nothing.
        WithReader(pFixture, true, [&](auto &pReader) -> decltype(pStep(pReader, lScene)) { pStep(pReader, lScene); });
        return lScene;
    }

    static void ExpectColor(const KPqxColor &pColor, double pRed, double pGreen, double pBlue, double pAlpha)
    {
        EXPECT_DOUBLE_EQ(pColor.mRed, pRed);
        EXPECT_DOUBLE_EQ(pColor.mGreen, pGreen);
        EXPECT_DOUBLE_EQ(pColor.mBlue, pBlue);
        EXPECT_DOUBLE_EQ(pColor.mAlpha, pAlpha);
    }
};

using PqxGlobalSettingsOpen = SettingsBlocks;
using PqxSettingsBlocks = SettingsBlocks;
using PqxProducerCameras = SettingsBlocks;

/// The block of a "GlobalSettings" record with time mode 11 and unit scale 2.5.
void GlobalSettingsRecord(PqxFixtureField &pRecord, int pVersion)
{
    // Writes the same two values in either layout, so that the rows of a table differ only in
    // where the record is and how it is opened.
    pRecord.Field("Version").Int(1000);
    // The layouts differ in more than their names: a "P" has four strings before its value, a
    // "Property" only three. With the wrong number the value would be at another position.
    if (pVersion >= 7000) {
        PqxFixtureField &lProperties = pRecord.Field("Properties70");
        lProperties.Field("P").String("TimeMode").String("enum").String("").String("").Int(11);
        lProperties.Field("P").String("UnitScaleFactor").String("double").String("Number").String("").Double(2.5);
    } else {
        PqxFixtureField &lProperties = pRecord.Field("Properties60");
        lProperties.Field("Property").String("TimeMode").String("enum").String("").Int(11);
        lProperties.Field("Property").String("UnitScaleFactor").String("double").String("").Double(2.5);
    }
}

// Opens files with the settings record in different places and asks the reader for frame rate and
// axis information without reading a scene.
TEST_F(PqxGlobalSettingsOpen, TheRecordAnswersFrameRateAndAxisInformation)
{
    struct Row
    {
        const char *mCase;
        int mVersion;
        bool mBinary;
        bool mInObjects;
        // With 1 the record is read while the file is opened; with 0 it is left unread and the
        // answers are those of a reader that has seen no settings.
        unsigned mFlags;
        /// -1: `GetFrameRate` answers false.
        int mMode;
        double mScale;
    };
    // Version 7.0 and 6 find the record inside "Objects", version 7.1 only at the top level. A 7.1
    // file with the record in "Objects" therefore answers the defaults, mode 6 and scale 1.0, just
    // like one opened with flag 0. Version 6 without the record gives no frame rate at all.
    const Row cRows[] = {
        {"7.0 in Objects", 7000, false, true, 1, 11, 2.5},
        {"7.1 at the top", 7100, true, false, 1, 11, 2.5},
        {"7.1 text", 7100, false, false, 1, 11, 2.5},
        {"7.1 in Objects is not looked at", 7100, true, true, 1, 6, 1.0},
        {"6 in Objects", 6100, true, true, 1, 11, 2.5},
        {"7.1 unread", 7100, true, false, 0, 6, 1.0},
        {"6 unread", 6100, true, true, 0, -1, 1.0},
    };
    int lFiles = 0;
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        PqxFixtureFile lFixture(lRow.mVersion);
        GlobalSettingsRecord(lRow.mInObjects ? lFixture.Field("Objects").Field("GlobalSettings")
                                             : lFixture.Field("GlobalSettings"),
                             lRow.mVersion);
        const std::string lPath = Write(lFixture, lRow.mBinary, FileName("open", ++lFiles));
        // Generic, as the two readers are different types. A failed ASSERT leaves only this
        // lambda, so the next row still runs.
        const auto lCheck = [&](auto &pReader) {
            ASSERT_TRUE(pReader.FileOpen(lPath.c_str(), lRow.mFlags)) << pReader.GetLastErrorString();
            // -5 is no expected mode, so a call that answers true without setting the mode is
            // noticed.
            int lMode = -5;
            EXPECT_EQ(pReader.GetFrameRate(lMode), lRow.mMode >= 0);
            if (lRow.mMode >= 0) {
                EXPECT_EQ(lMode, lRow.mMode);
            }
            KPqxAxisSystem lAxis;
            // Starts at a scale that no row expects, for the same reason: 1.0 has to come from the
            // reader.
            KPqxSystemUnit lUnit(7.0);
            // Axis information is answered even when the record was not read, unlike the frame
            // rate of version 6.
            ASSERT_TRUE(pReader.GetAxisInfo(&lAxis, &lUnit));
            EXPECT_DOUBLE_EQ(lUnit.GetScaleFactor(), lRow.mScale);
            EXPECT_EQ(FileOf(pReader)->GetCurrentSectionIndex(), -1) << "the section is closed again";
        };
        if (lRow.mVersion >= 7000)
            lCheck(*Make<KPqxReaderNative7>());
        else
            lCheck(*Make<KPqxReaderNative6>());
    }
}

// Covers how the frame rate text, the numeric code and the scene's earlier mode lead to one time
// mode, and when a rate becomes the custom one.
TEST_F(PqxSettingsBlocks, TimeModesFromRateTextsAndCodes)
{
    struct Row
    {
        const char *mCase;
        // Optional, because an absent field and a zero are different cases: code 0 gives mode 6,
        // no code at all gives mode 3.
        std::optional<const char *> mFrameRate;
        std::optional<int> mTimeMode;
        /// The scene's global-settings mode before the read.
        int mSceneMode;
        int mMode;
        /// The custom rate after the read.
        double mCustomRate;
    };
    // A usable text decides by itself; "0.0" passes the decision on to the code, where 1 gives
    // mode 11. A rate without a mode of its own ends at mode 14, and it becomes the custom rate
    // only if it is at least 1 and divides a second into whole ticks. 46186158000 / 40 =
    // 1154653950 exactly, so 40 is taken; dividing by 7 leaves a remainder of 3, so the rate stays
    // 12.5.
    const Row cRows[] = {
        {"PAL", "PAL", std::nullopt, 6, 10, 12.5},
        {"0.0 and code 1", "0.0", 1, 6, 11, 12.5},
        {"code 3", std::nullopt, 3, 6, 6, 12.5},
        {"code 0", std::nullopt, 0, 6, 6, 12.5},
        {"no code, the scene at 6", std::nullopt, std::nullopt, 6, 3, 12.5},
        {"12.5", "12.5", std::nullopt, 6, 14, 12.5},
        {"24 fps", "24 fps", std::nullopt, 6, 11, 12.5},
        {"40 sets the custom rate", "40", std::nullopt, 6, 14, 40.0},
        {"7 is not a whole number of ticks", "7", std::nullopt, 6, 14, 12.5},
        {"0.5 is below 1", "0.5", std::nullopt, 6, 14, 12.5},
    };
    for (const int lVersion : cReaderVersions)
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(std::to_string(lVersion) + " " + lRow.mCase);
            // Needed for each row: the 40 of one row would otherwise still be the rate of mode 14
            // in the rows after it.
            KTime::SetCustomFrameRate(0.0);
            PqxFixtureFile lFixture(lVersion);
            PqxFixtureField &lSettings = lFixture.Field("Settings");
            // Keeps the block from being empty in the row that has neither a rate nor a code.
            lSettings.Field("SnapOnFrames").Int(0);
            if (lRow.mFrameRate)
                lSettings.Field("FrameRate").String(*lRow.mFrameRate);
            if (lRow.mTimeMode)
                lSettings.Field("TimeMode").Int(*lRow.mTimeMode);
            KPqxScene *lScene = ReadInto(lFixture, [&](auto &pReader, KPqxScene *pScene) {
                // Set before the read, because with no code in the file the result depends on the
                // mode the scene already has.
                pScene->GetGlobalSettings()->SetTimeMode(lRow.mSceneMode);
                pReader.ReadTimeSettings(pScene);
            });
            // The step has to keep both settings objects in agreement, so the same mode is
            // expected in each.
            EXPECT_EQ(lScene->GetGlobalTimeSettings()->GetTimeMode(), lRow.mMode);
            EXPECT_EQ(lScene->GetGlobalSettings()->GetTimeMode(), lRow.mMode);
            EXPECT_EQ(KTime::GetFrameRate(14), lRow.mCustomRate);
        }
    // 12.5 frames a second is a whole number of ticks a frame.
    KTime::SetCustomFrameRate(0.0);
    EXPECT_EQ(KTime::GetTimeModeFromFrameRate("12.5"), 14);
    EXPECT_EQ(KTime::GetTimeModeText(14), "12.5");
    // The integer division cuts 12.5 to 12; the next line divides as double and shows that
    // 3694892640 ticks are exactly one frame.
    EXPECT_EQ(cSecond / 3694892640ll, 12);
    EXPECT_EQ(double(cSecond) / KTime::GetFrameRate(14), 3694892640.0);
}

// Reads two markers together with the format, the snap mode and the time line, and checks the
// reference index against the number of markers.
TEST_F(PqxSettingsBlocks, TimeLineMarkersFormatAndSnap)
{
    struct Row
    {
        const char *mCase;
        int mReferenceIndex;
        bool mStop;
        int mExpectedIndex;
    };
    // With two markers, index 1 is the last valid one. Index 5 points past the end and is stored
    // as -1, meaning no reference.
    const Row cRows[] = {{"index 1", 1, false, 1}, {"index 5", 5, true, -1}};
    for (const int lVersion : cReaderVersions)
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(std::to_string(lVersion) + " " + lRow.mCase);
            PqxFixtureFile lFixture(lVersion);
            PqxFixtureField &lSettings = lFixture.Field("Settings");
            lSettings.Field("FrameRate").String("30");
            lSettings.Field("TimeFormat").Int(0);
            lSettings.Field("SnapOnFrames").Int(2);
            if (lRow.mStop)
                lSettings.Field("TimeLineStopTime").Long(99);
            // The "Marker::" prefix belongs to the file and must not appear in the marker's name.
            PqxFixtureField &lFirst = lSettings.Field("TimeMarker").String("Marker::M1");
            lFirst.Field("Time").Long(7);
            lFirst.Field("Loop").Int(1);
            // Has no "Loop" field, so the flag is expected to be false and not carried over from
            // the first marker.
            lSettings.Field("TimeMarker").String("Marker::M2").Field("Time").Long(8);
            lSettings.Field("ReferenceTimeIndex").Int(lRow.mReferenceIndex);
            KPqxScene *lScene = ReadInto(lFixture, [&](auto &pReader, KPqxScene *pScene) {
                pReader.ReadTimeSettings(pScene);
            });
            KPqxGlobalTimeSettings *lTime = lScene->GetGlobalTimeSettings();
            ASSERT_EQ(lTime->GetTimeMarkerCount(), 2);
            EXPECT_EQ(lTime->GetTimeMarker(0)->mName, "M1");
            EXPECT_EQ(lTime->GetTimeMarker(0)->mTime.Get(), 7);
            EXPECT_TRUE(lTime->GetTimeMarker(0)->mLoop);
            EXPECT_EQ(lTime->GetTimeMarker(1)->mName, "M2");
            EXPECT_FALSE(lTime->GetTimeMarker(1)->mLoop);
            EXPECT_EQ(lTime->GetReferenceTimeIndex(), lRow.mExpectedIndex);
            EXPECT_EQ(lTime->GetTimeProtocol(), 0);
            EXPECT_EQ(lTime->GetSnapOnFrameMode(), 2);
            // Versions 6 and 7 read the time line, 0 to one second when absent; version 5 none.
            KTimeSpan lSpan;
            lTime->GetTimelineDefaultTimeSpan(lSpan);
            KTimeSpan lGlobalSpan;
            lScene->GetGlobalSettings()->GetTimelineDefaultTimeSpan(lGlobalSpan);
            // The stop time 99 counts only if the row writes it and the version reads the time
            // line. Version 5 ignores it and stays at one second.
            const int64_t lStop = lRow.mStop && lVersion >= 6000 ? 99 : cSecond;
            EXPECT_EQ(lSpan.mStart.Get(), 0);
            EXPECT_EQ(lSpan.mStop.Get(), lStop);
            // The time line is kept in the time settings and in the global settings, so both must
            // show the same stop.
            EXPECT_EQ(lGlobalSpan.mStop.Get(), lStop);
        }
}

// Checks that fog start and end are brought into order, and which settings object receives the
// ambient colour in which version.
TEST_F(PqxSettingsBlocks, FogAndAmbientLight)
{
    struct Row
    {
        const char *mCase;
        std::vector<std::pair<const char *, double>> mFog;
        double mStart, mEnd;
    };
    // Start is kept at or above 0 and end never below start. 5000 alone meets the default end of
    // 1000 and is lowered to it; 50 with an end of 10 raises the end to 50; -1 becomes 0 and
    // leaves 20 alone.
    const Row cRows[] = {
        {"start beyond the default end", {{"FogStart", 5000}}, 1000, 1000},
        {"end before the start", {{"FogStart", 50}, {"FogEnd", 10}}, 50, 50},
        {"negative start", {{"FogStart", -1}, {"FogEnd", 20}}, 0, 20},
    };
    for (const int lVersion : cReaderVersions)
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(std::to_string(lVersion) + " " + lRow.mCase);
            PqxFixtureFile lFixture(lVersion);
            PqxFixtureField &lFog = lFixture.Field("FogOptions");
            // The readers look for the key in this spelling, and the check of GetFogEnable depends
            // on it.
            lFog.Field("FlogEnable").Int(1);
            lFog.Field("FogMode").Int(2);
            lFog.Field("FogDensity").Double(0.25);
            // The fields are written in the order of the row, start before end; a field not listed
            // stays out of the block so that its default applies.
            for (const auto &[lName, lValue] : lRow.mFog)
                lFog.Field(lName).Double(lValue);
            PqxFixtureField &lAmbient = lFixture.Field("AmbientRenderSettings").Field("AmbientLightColor");
            lAmbient.Double(0.1).Double(0.2).Double(0.3).Double(0.4);
            KPqxScene *lScene = ReadInto(lFixture, [&](auto &pReader, KPqxScene *pScene) {
                pReader.ReadFogOptions(pScene);
                pReader.ReadAmbientRenderSettings(pScene);
            });
            KPqxGlobalLightSettings *lLight = lScene->GetGlobalLightSettings();
            EXPECT_TRUE(lLight->GetFogEnable());
            EXPECT_EQ(lLight->GetFogMode(), 2);
            EXPECT_DOUBLE_EQ(lLight->GetFogDensity(), 0.25);
            EXPECT_DOUBLE_EQ(lLight->GetFogStart(), lRow.mStart);
            EXPECT_DOUBLE_EQ(lLight->GetFogEnd(), lRow.mEnd);
            // The block has no colour, so this is the default.
            ExpectColor(lLight->GetFogColor(), 0, 0, 0, 1);
            // Versions 5 and 6 set the light's ambient colour; every version the global one.
            if (lVersion < 7000)
                ExpectColor(lLight->GetAmbientColor(), 0.1, 0.2, 0.3, 0.4);
            else
                ExpectColor(lLight->GetAmbientColor(), 0.4, 0.4, 0.4, 0.0);
            // The global colour takes red, green and blue from the file but always has alpha 1.0,
            // while the light settings of versions 5 and 6 keep the stored 0.4.
            ExpectColor(lScene->GetGlobalSettings()->GetAmbientColor(), 0.1, 0.2, 0.3, 1.0);
        }
}

// The planes of the block replace those the scene had, and the stated count is not taken at its
// word.
TEST_F(PqxSettingsBlocks, ShadowPlanes)
{
    struct Row
    {
        const char *mCase;
        int mCount;
        int mPlanes;
        double mIntensity;
        int mExpectedPlanes;
        bool mShadows;
        double mExpectedIntensity;
    };
    // Count 0 ends the step early: the shadow flag and intensity in the block have no effect.
    // Otherwise the number of "Plane" fields decides, so a count of 2 with one field gives one
    // plane, and the huge count gives two without room being made for more. An intensity of 500 is
    // limited to 300.
    const Row cRows[] = {
        {"count 0", 0, 1, 10, 0, false, 0},
        {"count 2, one plane", 2, 1, 500, 1, true, 300},
        {"a huge count, two planes", 2147483647, 2, 20, 2, true, 20},
    };
    for (const int lVersion : cReaderVersions)
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(std::to_string(lVersion) + " " + lRow.mCase);
            PqxFixtureFile lFixture(lVersion);
            PqxFixtureField &lShadows = lFixture.Field("ShadowPlanes");
            lShadows.Field("Count").Int(lRow.mCount);
            // Each plane has its own x origin, 1 + i, and only the first is disabled, so the
            // checks below can tell that plane 0 is the first field of the block.
            for (int i = 0; i < lRow.mPlanes; ++i)
                lShadows.Field("Plane").Double(1 + i).Double(2).Double(3).Double(0).Double(0).Double(1).Bool(i != 0);
            lShadows.Field("UseShadow").Int(1);
            lShadows.Field("ShadowIntensity").Double(lRow.mIntensity);
            KPqxScene *lScene = ReadInto(lFixture, [&](auto &pReader, KPqxScene *pScene) {
                // Without a plane in the scene beforehand, the row with count 0 could not show
                // that old planes are removed.
                pScene->GetGlobalLightSettings()->AddShadowPlane(KPqxShadowPlane());
                pReader.ReadShadowPlanes(pScene);
            });
            KPqxGlobalLightSettings *lLight = lScene->GetGlobalLightSettings();
            ASSERT_EQ(lLight->GetShadowPlaneCount(), lRow.mExpectedPlanes) << "the planes before are removed";
            EXPECT_EQ(lLight->GetShadowEnable(), lRow.mShadows);
            EXPECT_DOUBLE_EQ(lLight->GetShadowIntensity(), lRow.mExpectedIntensity);
            if (lRow.mExpectedPlanes > 0) {
                const KPqxShadowPlane *lPlane = lLight->GetShadowPlane(0);
                // The file gives three numbers for the origin and three for the normal; the fourth
                // component is expected to be 0.
                EXPECT_EQ(lPlane->mOrigin, KPqxVector4(1, 2, 3, 0));
                EXPECT_EQ(lPlane->mNormal, KPqxVector4(0, 0, 1, 0));
                EXPECT_FALSE(lPlane->mEnable);
            }
        }
}

// One stored name goes to two places with different rules: the global settings take any name, the
// camera settings only one they know.
TEST_F(PqxSettingsBlocks, DefaultCameraNames)
{
    struct Row
    {
        const char *mValue;
        const char *mGlobal;
        const char *mCameras;
    };
    // The camera settings know only producer names and the scene's nodes.
    const Row cRows[] = {
        {"Model::Producer Top", "Producer Top", "Producer Top"},
        {"Model::Model::Producer Top", "Producer Top", "Producer Top"},
        {"Model::Cam1", "Cam1", "Producer Perspective"},
        {"Camera Switcher", "Camera Switcher", "Camera Switcher"},
    };
    for (const int lVersion : cReaderVersions)
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(std::to_string(lVersion) + " " + lRow.mValue);
            PqxFixtureFile lFixture(lVersion);
            PqxFixtureField &lRenderer = lFixture.Field("RendererSetting");
            lRenderer.Field("DefaultCamera").String(lRow.mValue);
            lRenderer.Field("DefaultViewingMode").Int(3);
            int lError = 0;
            KPqxScene *lScene = ReadInto(lFixture, [&](auto &pReader, KPqxScene *pScene) {
                pReader.ReadRendererSetting(pScene);
                // Taken inside the step, because ReadInto gives back only the scene and not the
                // reader.
                lError = pReader.GetLastErrorID();
            });
            EXPECT_EQ(lError, -1) << "a refused name is no error of the reader";
            EXPECT_EQ(lScene->GetGlobalSettings()->GetDefaultCamera(), lRow.mGlobal);
            // Version 7 leaves the camera settings' default camera alone.
            EXPECT_EQ(lScene->GetGlobalCameraSettings()->GetDefaultCamera(),
                      lVersion >= 7000 ? "Producer Perspective" : lRow.mCameras);
            EXPECT_EQ(lScene->GetGlobalCameraSettings()->GetDefaultViewingMode(), 3);
        }
    // The helper of version 5 returns the name with its prefix, unlike those of 6 and 7. The
    // version-5 read above still ends with the bare name, so the prefix is removed elsewhere on
    // that path.
    EXPECT_EQ(KPqxReaderNative5::GetProducerCameraName("Model::Producer Bottom"), "Model::Producer Bottom");
    EXPECT_EQ(KPqxReaderNative6::GetProducerCameraName("Model::Producer Bottom"), "Producer Bottom");
    EXPECT_EQ(KPqxReaderNative7::GetProducerCameraName("Model::Camera Switcher"), "Camera Switcher");
    EXPECT_EQ(KPqxReaderNative7::GetProducerCameraName("Producer Top"), "Producer Top");
}

// Reads the layout before version 6, where the renderer block and the settings stand at the top
// level. Unlike the single steps above, this one leaves the scene's global settings untouched.
TEST_F(PqxSettingsBlocks, TheLegacyLayoutSetsOnlyTheCameraSettings)
{
    PqxFixtureFile lFixture(5800);
    lFixture.Field("RendererSetting").Field("DefaultCamera").String("Model::Producer Top");
    PqxFixtureField &lSettings = lFixture.Field("Settings");
    // As in the rate table, "0.0" leaves the decision to the code below it, and code 2 gives mode
    // 10.
    lSettings.Field("FrameRate").String("0.0");
    lSettings.Field("TimeMode").Int(2);
    lSettings.Field("TimeLineStopTime").Long(99);
    // This camera inside "Settings" must not become the default camera; the name in
    // "RendererSetting" is the one that counts.
    lSettings.Field("Camera").String("Model::Producer Bottom").Field("Version").Int(1);
    // Names the reader's type instead of auto, because ReadLegacyGlobalSettings is called on the
    // version-5 reader alone.
    KPqxScene *lScene = ReadInto(lFixture, [&](KPqxReaderNative5 &pReader, KPqxScene *pScene) {
        // Starts from another mode, so the 10 checked below must come from the file.
        pScene->GetGlobalTimeSettings()->SetTimeMode(9);
        pReader.ReadLegacyGlobalSettings(pScene);
    });
    EXPECT_EQ(lScene->GetGlobalCameraSettings()->GetDefaultCamera(), "Producer Top");
    EXPECT_EQ(lScene->GetGlobalSettings()->GetDefaultCamera(), "Producer Perspective");
    EXPECT_EQ(lScene->GetGlobalTimeSettings()->GetTimeMode(), 10);
    EXPECT_EQ(lScene->GetGlobalSettings()->GetTimeMode(), 6) << "the global settings keep their mode";
}

// Runs the block once with a switcher held by the camera settings and once without. The step fills
// an existing switcher but does not create one.
TEST_F(PqxSettingsBlocks, TheSwitcherBlockFillsTheHeldSwitcher)
{
    for (const int lVersion : cReaderVersions)
        for (const bool lHeld : {true, false}) {
            SCOPED_TRACE(std::to_string(lVersion) + (lHeld ? " held" : " none"));
            PqxFixtureFile lFixture(lVersion);
            PqxFixtureField &lSwitcher = lFixture.Field("Switcher");
            lSwitcher.Field("CameraId").Int(2);
            // One field carries all the names; their order gives the index of each camera, and the
            // "Model::" prefix is to be dropped.
            lSwitcher.Field("CameraIndexName").String("Model::A").String("Model::B");
            KPqxScene *lScene = ReadInto(lFixture, [&](auto &pReader, KPqxScene *pScene) {
                if (lHeld) {
                    KPqxNode *lNode = KPqxNode::Create(mManager, "Camera Switcher");
                    KPqxCameraSwitcher *lAttribute = KPqxCameraSwitcher::Create(mManager, "");
                    // An earlier name, so the count of 2 shows that the list is replaced and not
                    // extended.
                    lAttribute->AddCameraName("old");
                    lNode->SetNodeAttribute(lAttribute);
                    pScene->GetGlobalCameraSettings()->SetCameraSwitcher(lAttribute);
                }
                pReader.ReadSwitcher(pScene);
            });
            KPqxCameraSwitcher *lRead = lScene->GetGlobalCameraSettings()->GetCameraSwitcher();
            ASSERT_EQ(lRead != nullptr, lHeld);
            if (!lRead)
                continue;
            EXPECT_EQ(lRead->GetCameraIndex(), 2);
            ASSERT_EQ(lRead->GetCameraNameCount(), 2);
            EXPECT_STREQ(lRead->GetCameraName(0), "A");
            EXPECT_STREQ(lRead->GetCameraName(1), "B");
        }
}

// Uses complete reads to show that the "Global_Settings" option decides whether the blocks are
// applied, in each layout they can have.
TEST_F(PqxSettingsBlocks, TheReadTakesTheBlocksOnlyWithTheOption)
{
    struct Row
    {
        const char *mCase;
        int mVersion;
        /// The blocks in a "Version5" block; else at the top level (the layout before 6).
        bool mInVersion5;
    };
    const Row cRows[] = {
        {"7", 7100, true}, {"6", 6100, true}, {"5 later layout", 5800, true}, {"5 legacy", 5800, false}};
    int lFiles = 0;
    for (const Row &lRow : cRows)
        for (const bool lOption : {true, false}) {
            SCOPED_TRACE(std::string(lRow.mCase).append(lOption ? " on" : " off"));
            PqxFixtureFile lFixture(lRow.mVersion);
            // A version-5 file with definitions has the later layout.
            if (lRow.mVersion < 6000 && lRow.mInVersion5)
                lFixture.Field("Definitions").Field("Version").Int(100);
            PqxFixtureField &lFog = lRow.mInVersion5 ? lFixture.Field("Version5").Field("FogOptions")
                                                     : lFixture.Field("FogOptions");
            lFog.Field("FlogEnable").Int(1);
            lFog.Field("FogStart").Double(4);
            // Set before the reader is made and the file opened, so the option holds for the whole
            // read.
            SetPqxOption("Global_Settings", lOption);
            const std::string lPath = Write(lFixture, true, FileName("option", ++lFiles));
            KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
            // 9 is neither the value in the file nor the default. Finding 0.3 with the option off
            // proves that the read cleared the scene instead of leaving it as it was.
            lScene->GetGlobalLightSettings()->SetFogStart(9);
            const auto lRead = [&](auto &pReader) {
                ASSERT_TRUE(pReader.FileOpen(lPath.c_str())) << pReader.GetLastErrorString();
                ASSERT_TRUE(pReader.Read(lScene)) << pReader.GetLastErrorString();
            };
            if (lRow.mVersion >= 7000)
                lRead(*Make<KPqxReaderNative7>());
            else if (lRow.mVersion >= 6000)
                lRead(*Make<KPqxReaderNative6>());
            else
                lRead(*Make<KPqxReaderNative5>());
            KPqxGlobalLightSettings *lLight = lScene->GetGlobalLightSettings();
            EXPECT_EQ(lLight->GetFogEnable(), lOption);
            // Clearing the scene restores the light defaults: 0.3 unless the block is read.
            EXPECT_DOUBLE_EQ(lLight->GetFogStart(), lOption ? 4.0 : 0.3);
        }
}

/// A node of the name holding a new attribute of the class, connected below the scene's root
/// and entered in the reader's table.
template <typename Attribute>
KPqxNode *ReadNode(KPqxSdkManager *pManager, KPqxScene *pScene, KPqxNameTable &pTable, const char *pName)
{
    // Stands in for what a read would have done. Both the connection to the root and the table
    // entry are needed, as the tests check that a node handed over is gone from each of them.
    KPqxNode *lNode = KPqxNode::Create(pManager, pName);
    lNode->SetNodeAttribute(Attribute::Create(pManager, ""));
    pScene->GetRootNode()->AddChild(lNode);
    pTable.Add(pName, lNode);
    return lNode;
}

// Calls the hand-over on tables filled by hand. A node leaves the scene if it has both a producer
// name and a camera, or if it is a switcher followed by a later one.
TEST_F(PqxProducerCameras, ProducerNodesLeaveAndTheLastSwitcherStays)
{
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    Owned<KPqxReaderNative6> lReader = Make<KPqxReaderNative6>();
    KPqxNode *lFront = ReadNode<KPqxCamera>(mManager, lScene, lReader->mObjectTable, "Producer Front");
    // An unusual roll marks this camera, so it can be recognised in the camera settings after its
    // node has gone.
    const double lRoll = 33.0;
    lFront->GetCamera()->Roll.Set(&lRoll, ePqxDouble);
    // The map uses the prefixed name from the file while the table uses the bare one, so removing
    // a node means clearing it under both.
    lReader->mObjectNameMap.Insert("Model::Producer Front", lFront);
    // A camera of another name, and a producer name without a camera, stay.
    KPqxNode *lOther = ReadNode<KPqxCamera>(mManager, lScene, lReader->mObjectTable, "Front");
    KPqxNode *lNoCamera = KPqxNode::Create(mManager, "Producer Top");
    lScene->GetRootNode()->AddChild(lNoCamera);
    lReader->mObjectTable.Add("Producer Top", lNoCamera);
    // Two switchers are entered; the later one is to be kept, so the order of these two calls
    // matters.
    KPqxNode *lFirst = ReadNode<KPqxCameraSwitcher>(mManager, lScene, lReader->mObjectTable, "Camera Switcher");
    KPqxNode *lLast = ReadNode<KPqxCameraSwitcher>(mManager, lScene, lReader->mObjectTable, "Camera Switcher 2");
    lReader->mObjectNameMap.Insert("Model::Camera Switcher", lFirst);

    lReader->MoveProducerCameras(lScene);

    KPqxNameTable &lTable = lReader->mObjectTable;
    EXPECT_EQ(lTable.Find("Producer Front"), nullptr);
    EXPECT_EQ(lTable.Find("Camera Switcher"), nullptr);
    EXPECT_EQ(lTable.Find("Front"), lOther);
    EXPECT_EQ(lTable.Find("Camera Switcher 2"), lLast);
    EXPECT_EQ(lReader->mObjectNameMap.Find("Model::Producer Front"), nullptr);
    EXPECT_EQ(lReader->mObjectNameMap.Find("Model::Camera Switcher"), nullptr);
    KPqxGlobalCameraSettings *lCameras = lScene->GetGlobalCameraSettings();
    // The producer's values have to arrive in the camera settings, not just its node disappear
    // from the scene.
    EXPECT_DOUBLE_EQ(lCameras->GetCameraProducerFront()->Roll.Get<double>(ePqxDouble), 33.0);
    // The settings and the node share one attribute: the switcher held is the very one on the last
    // node, which stays in the scene.
    EXPECT_EQ(lCameras->GetCameraSwitcher(), lLast->GetCameraSwitcher());
    // The last switcher's node, the others of other names, are still the scene's.
    EXPECT_EQ(lLast->GetParent(), lScene->GetRootNode());
    EXPECT_EQ(lNoCamera->GetParent(), lScene->GetRootNode());
    for (int i = 0; i < lScene->GetRootNode()->GetChildCount(); ++i)
        EXPECT_STRNE(lScene->GetRootNode()->GetChild(i)->GetName(), "Producer Front");
    // Five nodes were added below the root. The front producer and the first switcher left, which
    // leaves "Front", "Producer Top" and the second switcher.
    EXPECT_EQ(lScene->GetRootNode()->GetChildCount(), 3);
}

// Version 7 finds objects by id, so a removed node also has to vanish from the id maps; otherwise
// a later lookup would give a node that is no longer part of the scene.
TEST_F(PqxProducerCameras, Version7NodesLeaveTheIdMaps)
{
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
    KPqxNameTable &lTable = lReader->GetData()->mObjectTable;
    KPqxNode *lLeft = ReadNode<KPqxCamera>(mManager, lScene, lTable, "Producer Left");
    KPqxNode *lFirst = ReadNode<KPqxCameraSwitcher>(mManager, lScene, lTable, "Camera Switcher A");
    KPqxNode *lLast = ReadNode<KPqxCameraSwitcher>(mManager, lScene, lTable, "Camera Switcher B");
    lReader->RegisterObjectId(11, lLeft);
    lReader->RegisterObjectId(12, lFirst);
    lReader->RegisterObjectId(13, lLast);

    lReader->MoveProducerCameras(lScene);

    // Of the three entries only the last switcher remains.
    EXPECT_EQ(lTable.GetCount(), 1);
    EXPECT_EQ(lReader->GetObjectById(11), nullptr);
    EXPECT_EQ(lReader->GetObjectById(12), nullptr);
    EXPECT_EQ(lReader->GetObjectById(13), lLast);
    // The map from object to id is checked as well as the lookup by id, because the two have to
    // shrink together.
    EXPECT_EQ(lReader->GetData()->mIdsByObject.size(), 1u);
    EXPECT_EQ(lScene->GetGlobalCameraSettings()->GetCameraSwitcher(), lLast->GetCameraSwitcher());
    EXPECT_EQ(lScene->GetRootNode()->GetChildCount(), 1);
}

// Goes through a complete version-6 read instead of prepared tables, and shows that the hand-over
// does not depend on the option that controls the settings blocks.
TEST_F(PqxProducerCameras, AVersion6ReadHandsThemOverAlsoWithoutTheSettingsOption)
{
    PqxFixtureFile lFixture(6100);
    PqxFixtureField &lDefinitions = lFixture.Field("Definitions");
    lDefinitions.Field("Version").Int(100);
    lDefinitions.Field("ObjectType").String("Model").Field("Count").Int(3);
    PqxFixtureField &lObjects = lFixture.Field("Objects");
    PqxFixtureField &lFront = lObjects.Field("Model").String("Model::Producer Front").String("Camera");
    lFront.Field("Properties60").Field("Property").String("Roll").String("double").String("").Double(33.0);
    lObjects.Field("Model").String("Model::Camera Switcher").String("CameraSwitcher").Field("CameraId").Int(1);
    lObjects.Field("Model").String("Model::Cube").String("Null").Field("Version").Int(232);
    PqxFixtureField &lConnections = lFixture.Field("Connections");
    // All three models are connected to the scene, so each starts as a child of the root and any
    // that is absent later was taken out by the read.
    for (const char *lName : {"Model::Producer Front", "Model::Camera Switcher", "Model::Cube"})
        lConnections.Field("Connect").String("OO").String(lName).String("Model::Scene");
    // The fog flag is the control: it follows the option, while the cameras are expected to be
    // handed over both times.
    lFixture.Field("Version5").Field("FogOptions").Field("FlogEnable").Int(1);
    for (const bool lOption : {true, false}) {
        SCOPED_TRACE(lOption ? "on" : "off");
        SetPqxOption("Global_Settings", lOption);
        // The option is part of the file name, so each pass has a file of its own.
        const std::string lPath = Write(lFixture, true, FileName("producers", int(lOption)));
        Owned<KPqxReaderNative6> lReader = Make<KPqxReaderNative6>();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        ASSERT_TRUE(lReader->Read(lScene)) << lReader->GetLastErrorString();
        EXPECT_EQ(lScene->GetGlobalLightSettings()->GetFogEnable(), lOption);
        std::vector<std::string> lChildren;
        for (int i = 0; i < lScene->GetRootNode()->GetChildCount(); ++i)
            lChildren.emplace_back(lScene->GetRootNode()->GetChild(i)->GetName());
        // Sorted so that the comparison depends on which nodes are left and not on their order.
        std::sort(lChildren.begin(), lChildren.end());
        EXPECT_EQ(lChildren, (std::vector<std::string>{"Camera Switcher", "Cube"}));
        KPqxGlobalCameraSettings *lCameras = lScene->GetGlobalCameraSettings();
        ASSERT_NE(lCameras->GetCameraProducerFront(), nullptr);
        EXPECT_DOUBLE_EQ(lCameras->GetCameraProducerFront()->Roll.Get<double>(ePqxDouble), 33.0);
        ASSERT_NE(lCameras->GetCameraSwitcher(), nullptr);
        // The switcher held by the settings is still attached to its node, which is also in the
        // list of children above.
        EXPECT_STREQ(lCameras->GetCameraSwitcher()->GetNode(0)->GetName(), "Camera Switcher");
        EXPECT_EQ(lReader->mObjectNameMap.Find("Model::Producer Front"), nullptr);
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
