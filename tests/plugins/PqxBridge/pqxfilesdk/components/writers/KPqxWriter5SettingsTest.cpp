// The version-5 writer's scene settings sections and gobo manager, read back from its files.
#include "Writer5Fixture.h"

#include "fileio/KPqxGlobalLightSettings.h"
#include "geometry/KPqxGlobalCameraSettings.h"
#include "geometry/KPqxGlobalTimeSettings.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxLight.h"
#include "support/pqx/PqxTestScenes.h"
#include "system/KTime.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0::test::writer5_settings {

using Numbers = std::vector<double>;
using Texts = std::vector<std::string>;

// Sets global lights, cameras, time and gobo data on a scene, writes its body with WriteBody5 and
// checks the fields of the parsed tree. One scene lives in the fixture from construction to
// destruction; a test that wants a new one must destroy the old one and store the replacement in
// mScene. Most checks go through the tree, while the section's comment lines are looked up in the
// raw body text. Gobo results are first gathered into name lists, so that a whole row is compared
// at once.
class PqxWriter5Settings : public Writer5Fixture
{
protected:
    PqxWriter5Settings() : mScene(NewScene()) {}
    ~PqxWriter5Settings() override { mScene->Destroy(); }

    /// A light on a node of the name with the gobo file and its three draw flags.
    void AddGoboLight(const char *pName, const char *pFile, bool pGround = false)
    {
        // The light is named "ALight" when its node is "A", so an expected "Model::A" shows that
        // the link is made by the node's name and not by the light's.
        KPqxLight *lLight = KPqxLight::Create(mScene, (std::string(pName) + "Light").c_str());
        lLight->FileName.Set(pFile);
        // Only this flag is varied; the other two keep the values a new light has.
        lLight->DrawGroundProjection.Set(pGround);
        PqxSceneAddNode(*mScene, nullptr, pName)->SetNodeAttribute(lLight);
    }
    /// The gobo names of the "Gobo" blocks and the (light, gobo) pairs of "LightGobo".
    std::pair<Texts, std::vector<Texts>> GobosOf(const PqxFileTree &pTree)
    {
        std::pair<Texts, std::vector<Texts>> lResult;
        const PqxFileNode *lManager = pTree.Find("GoboManager");
        EXPECT_NE(lManager, nullptr) << pTree.Print();
        // A tree without a manager records a failure and gives empty lists, so the caller's
        // comparisons still run without a null pointer.
        if (!lManager)
            return lResult;
        // The fixed fields are checked here for every gobo, so the tests only compare names.
        for (const PqxFileNode *lGobo : lManager->Children("Gobo")) {
            EXPECT_EQ(NumbersOf(lGobo->Find("Version")), Numbers{250});
            EXPECT_EQ(NumbersOf(lGobo->Find("DrawComponent")).size(), 3u);
            lResult.first.push_back(TextsOf(lGobo->Find("GoboName")).at(0));
        }
        for (const PqxFileNode *lUse : lManager->Children("LightGobo"))
            lResult.second.push_back(TextsOf(lUse));
        return lResult;
    }

    // Owned by the fixture. The destructor destroys whatever scene is stored here last.
    KPqxScene *mScene;
};

TEST_F(PqxWriter5Settings, LightsSharingAGoboFileAndFlagsShareItsName)
{
    struct Row
    {
        const char *mCase;
        std::vector<std::pair<const char *, const char *>> mLights;
        Texts mGobos;
        std::vector<Texts> mUses;
    };
    // The number in a gobo's name is the index of the first light using it, not a count of gobos.
    // With files x, y, x, z, light C shares gobo-0 with A, and D gets gobo-3 because it is the
    // fourth light; gobo-2 never appears. The blocks are listed newest first, the uses in the
    // order of the lights.
    const Row cRows[] = {
        {"no gobo file", {{"A", ""}}, {}, {}},
        {"three lights of one file",
         {{"A", "/g/x.tga"}, {"B", "/g/x.tga"}, {"C", "/g/x.tga"}},
         {"gobo-0"},
         {{"Model::A", "gobo-0"}, {"Model::B", "gobo-0"}, {"Model::C", "gobo-0"}}},
        {"two files and a fourth light",
         {{"A", "/g/x.tga"}, {"B", "/g/y.tga"}, {"C", "/g/x.tga"}, {"D", "/g/z.tga"}},
         {"gobo-3", "gobo-1", "gobo-0"},
         {{"Model::A", "gobo-0"}, {"Model::B", "gobo-1"}, {"Model::C", "gobo-0"}, {"Model::D", "gobo-3"}}},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // Each row starts with an empty scene, otherwise lights of the row before would be written
        // too and would shift the numbers.
        mScene->Destroy();
        mScene = NewScene();
        for (const auto &[lName, lFile] : lRow.mLights)
            AddGoboLight(lName, lFile);
        const auto [lGobos, lUses] = GobosOf(WriteBody5(mScene));
        EXPECT_EQ(lGobos, lRow.mGobos);
        EXPECT_EQ(lUses, lRow.mUses);
    }
    mScene->Destroy();
    mScene = NewScene();
    AddGoboLight("A", "/g/x.tga");
    // Same file as A but with the ground projection on. Sharing needs equal flags as well as an
    // equal file, so B gets its own gobo, numbered 1.
    AddGoboLight("B", "/g/x.tga", true);
    const auto [lGobos, lUses] = GobosOf(WriteBody5(mScene));
    EXPECT_EQ(lGobos, (Texts{"gobo-1", "gobo-0"})) << "other draw flags make another gobo";
}

TEST_F(PqxWriter5Settings, AmbientFogShadowAndRendererBlocksHoldTheLightingSettings)
{
    KPqxGlobalLightSettings &lLight = *mScene->GetGlobalLightSettings();
    lLight.SetFogEnable(true);
    // The alpha of 0.5 is there to be ignored: the file must hold 1.0 in its place.
    lLight.SetFogColor(KPqxColor(0.2, 0.4, 0.6, 0.5));
    mScene->GetGlobalSettings()->SetAmbientColor(KPqxColor(0.1, 0.2, 0.3));
    PqxFileTree lTree = WriteBody5(mScene);
    EXPECT_EQ(NumbersOf(lTree.Find("AmbientRenderSettings/Version")), Numbers{101}) << lTree.Print();
    EXPECT_EQ(NumbersOf(lTree.Find("AmbientRenderSettings/AmbientLightColor")), (Numbers{0.1, 0.2, 0.3, 1.0}));
    // The field is spelled "FlogEnable" in the file, so the lookup has to use the same spelling.
    EXPECT_EQ(NumbersOf(lTree.Find("FogOptions/FlogEnable")), Numbers{1});
    EXPECT_EQ(NumbersOf(lTree.Find("FogOptions/FogColor")), (Numbers{0.2, 0.4, 0.6, 1.0})) << "the fog is opaque";
    for (const char *lField : {"FogOptions/FogMode", "FogOptions/FogDensity", "FogOptions/FogStart", "FogOptions/FogEnd",
                               "RendererSetting/DefaultCamera", "RendererSetting/DefaultViewingMode"})
        EXPECT_NE(lTree.Find(lField), nullptr) << lField;
    // Without planes the whole section is left out, not written with a count of 0.
    EXPECT_EQ(lTree.Find("ShadowPlanes"), nullptr) << "no shadow plane";

    KPqxShadowPlane lPlane;
    lPlane.mOrigin = KPqxVector4(1, 2, 3, 0);
    lLight.AddShadowPlane(lPlane);
    // The same object is changed and added again. The settings hold two separate values, as the
    // first plane below still ends in 1 and the second in 0.
    lPlane.mEnable = false;
    lLight.AddShadowPlane(lPlane);
    lLight.SetShadowEnable(true);
    lLight.SetShadowIntensity(80.0);
    // This body is written with false as the second argument, and its raw text in mBodyText is
    // searched at the end of the test.
    lTree = WriteBody5(mScene, false);
    const PqxFileNode *lPlanes = lTree.Find("ShadowPlanes");
    ASSERT_NE(lPlanes, nullptr);
    EXPECT_EQ(NumbersOf(lPlanes->Find("Version")), Numbers{108});
    EXPECT_EQ(NumbersOf(lPlanes->Find("Count")), Numbers{2});
    ASSERT_EQ(lPlanes->Count("Plane"), 2);
    // A plane is stored as seven numbers, beginning with the origin 1, 2, 3 and ending with the
    // enable flag. The remaining ones come from a new plane's own values.
    EXPECT_EQ(NumbersOf(lPlanes->Find("Plane[0]")), (Numbers{1, 2, 3, 0, 1, 0, 1}));
    EXPECT_EQ(NumbersOf(lPlanes->Find("Plane[1]")), (Numbers{1, 2, 3, 0, 1, 0, 0}));
    EXPECT_EQ(NumbersOf(lPlanes->Find("UseShadow")), Numbers{1});
    EXPECT_EQ(NumbersOf(lPlanes->Find("ShadowIntensity")), Numbers{80});
    // The section's heading lines start with a semicolon and are looked for in the raw text: the
    // heading, a rule of 52 dashes, then the version, in this order.
    EXPECT_TRUE(InTextOrder({"ShadowPlanes:", ";Shadow Planes Section \n", ";" + std::string(52, '-') + "\n",
                             "Version: 108"}))
        << mBodyText;
}

TEST_F(PqxWriter5Settings, ViewerCamerasAreStoredHiddenWithoutTouchingTheirNodes)
{
    KPqxGlobalCameraSettings &lCameras = *mScene->GetGlobalCameraSettings();
    // The cameras have to be created before the top camera and its node can be asked for.
    ASSERT_TRUE(lCameras.CreateProducerCameras());
    KPqxNode *lTopNode = lCameras.GetCameraProducerTop()->GetNode();
    ASSERT_NE(lTopNode, nullptr);
    // A shading mode set by hand and the visibility values read below are compared again after
    // writing. A writer that changed the node to store it as hidden, and didn't put it back, would
    // be noticed.
    lTopNode->SetShadingMode(3);
    const double lVisibility = lTopNode->Visibility.Get();
    const bool lShown = lTopNode->Show.Get();
    const PqxFileTree lTree = WriteBody5(mScene);
    const PqxFileNode *lSettings = lTree.Find("Settings");
    ASSERT_NE(lSettings, nullptr) << lTree.Print();
    Texts lNames;
    for (const PqxFileNode *lCamera : lSettings->Children("Camera")) {
        lNames.push_back(lCamera->mValues.at(0).AsText());
        EXPECT_EQ(TextsOf(lCamera->Find("Hidden")), Texts{"True"});
        // The shading is stored as a character and read back as its code, 87 for 'W'. The top
        // camera gets it too, although its node is set to mode 3.
        EXPECT_EQ(NumbersOf(lCamera->Find("Shading")), Numbers{'W'});
        EXPECT_EQ(TextsOf(lCamera->Find("TypeFlags")), Texts{"Camera"});
        for (const PqxFileNode *lType : lCamera->Children("Type")) {
            // A value type of 'S' marks a string. An object type text under the same field name
            // would be one, so it must not appear here.
            EXPECT_TRUE(lType->mValues.at(0).mType != 'S') << "only the projection is a \"Type\"";
        }
        EXPECT_NE(lCamera->Find("CameraAndLens"), nullptr);
    }
    // Seven cameras in a fixed order, the perspective one first.
    EXPECT_EQ(lNames, (Texts{"Producer Perspective", "Producer Top", "Producer Front", "Producer Right",
                             "Producer Left", "Producer Back", "Producer Bottom"}));
    EXPECT_EQ(lTopNode->GetShadingMode(), 3) << "the node keeps its shading";
    EXPECT_EQ(lTopNode->Visibility.Get(), lVisibility);
    EXPECT_EQ(lTopNode->Show.Get(), lShown);
}

TEST_F(PqxWriter5Settings, TheTimeModeIsStoredByItsCodeAndRateText)
{
    const struct
    {
        int mMode, mCode;
        const char *mRate;
    } cRows[] = {{6, 3, "30"}, {10, 2, "25"}, {1, 8, "120"}, {8, 4, "29.97 drop"},
                 {11, 1, "24"}, {5, 3, "48"},  {0, 3, ""}};
    for (const auto &lRow : cRows) {
        SCOPED_TRACE(lRow.mMode);
        EXPECT_EQ(KTime::GetFileCodeFromTimeMode(lRow.mMode), lRow.mCode);
        EXPECT_STREQ(KTime::GetTimeModeText(lRow.mMode).BufferConst(), lRow.mRate);
    }
    // Mode 10 is the second row above, so the file must hold code 2 and rate "25".
    mScene->GetGlobalSettings()->SetTimeMode(10);
    KPqxGlobalTimeSettings &lTime = *mScene->GetGlobalTimeSettings();
    KPqxTimeMarker lMarker;
    lMarker.mName = "In";
    lMarker.mTime = KTime(KTime::kTicksPerSecond);
    lTime.AddTimeMarker(lMarker);
    // The marker object is used again, so "Out" keeps the time of one second from "In" and differs
    // only in name and loop flag.
    lMarker.mName = "Out";
    lMarker.mLoop = true;
    lTime.AddTimeMarker(lMarker);
    const PqxFileTree lTree = WriteBody5(mScene);
    const PqxFileNode *lSettings = lTree.Find("Settings");
    ASSERT_NE(lSettings, nullptr);
    // This test never creates the producer cameras, so the settings hold no camera blocks.
    EXPECT_EQ(lSettings->Count("Camera"), 0) << "no viewer cameras";
    EXPECT_EQ(NumbersOf(lSettings->Find("TimeMode")), Numbers{2});
    EXPECT_EQ(TextsOf(lSettings->Find("FrameRate")), Texts{"25"});
    for (const char *lField : {"TimeFormat", "SnapOnFrames", "ReferenceTimeIndex"}) {
        EXPECT_NE(lSettings->Find(lField), nullptr) << lField;
    }
    ASSERT_EQ(lSettings->Count("TimeMarker"), 2);
    EXPECT_EQ(TextsOf(lSettings->Find("TimeMarker[0]")), Texts{"In"});
    EXPECT_EQ(NumbersOf(lSettings->Find("TimeMarker[1]/Loop")), Numbers{1});
    EXPECT_NE(lSettings->Find("TimeMarker[0]/Time"), nullptr);
}

} // namespace pqxsdk_2012_0::test::writer5_settings
