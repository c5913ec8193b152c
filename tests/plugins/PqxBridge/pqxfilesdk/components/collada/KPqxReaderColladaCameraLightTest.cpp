// The COLLADA camera and light readers: optics onto the camera's projection, field of view,
// planes, aspect and film, light types and parameters onto lights and the ambient colour, and
// the instances of both on nodes.
#include "DaeNodeReadingFixture.h"

#include "scene/KPqxCamera.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxLight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace pqx_collada_reader_camera_light_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// Feeds small COLLADA texts and one fixture document to the reader, then checks the cameras,
// lights and ambient colour that come out. A test reads through ReadCameraOptics or the base
// fixture, compares the whole message list, and fetches the result by the COLLADA id of its node
// with CameraOf or LightOf. Both give null for a missing node as well as for an attribute of
// another type, so null is how a test sees that nothing was attached. Number, Enum and Vector turn
// properties into plain values that a case table can hold. Tests read several documents in a row
// and expect messages and scene to belong to the latest read alone.
class PqxColladaReaderCameraLight : public DaeNodeReadingFixture
{
protected:
    /// A camera "c" of the optics content instanced by node "n".
    bool ReadCameraOptics(const std::string &pOptics, const std::string &pNodeExtra = "")
    {
        // pOptics is the whole content of the camera element, so callers write the optics element
        // themselves and can leave it out. pNodeExtra goes ahead of the instance, where a node's
        // transforms such as lookat belong.
        return ReadNodes("<node id=\"n\">" + pNodeExtra + "<instance_camera url=\"#c\"/></node>",
                         "<library_cameras><camera id=\"c\" name=\"cam\">" + pOptics + "</camera></library_cameras>");
    }
    KPqxCamera *CameraOf(const char *pNode = "n") const
    {
        KPqxNode *lNode = FindByColladaId(pNode);
        return lNode ? KPqxCast<KPqxCamera>(lNode->GetNodeAttribute()) : nullptr;
    }
    KPqxLight *LightOf(const char *pNode = "n") const
    {
        KPqxNode *lNode = FindByColladaId(pNode);
        return lNode ? KPqxCast<KPqxLight>(lNode->GetNodeAttribute()) : nullptr;
    }
    template <typename T>
    int CountOf() const
    {
        // Counts scene members rather than node attributes, so an object that was created but
        // attached to no node is counted too.
        int lCount = 0;
        for (int i = 0; i < mScene->GetMemberCount(); ++i)
            lCount += KPqxCast<T>(mScene->GetMember(i)) ? 1 : 0;
        return lCount;
    }
    static double Number(const KPqxProperty &pProperty) { return pProperty.Get<double>(ePqxDouble); }
    static int Enum(const KPqxProperty &pProperty) { return pProperty.Get<int>(ePqxEnum); }
    static pqxDouble3 Vector(const KPqxProperty &pProperty) { return pProperty.Get<pqxDouble3>(ePqxDouble3); }
};

TEST_F(PqxColladaReaderCameraLight, OpticsSetProjectionFieldOfViewPlanesAspectAndFilm)
{
    // Made through the manager and never looked up in the scene, this camera serves only as the
    // source of default values. A case whose document leaves a property alone expects the value
    // read here, so the table need not repeat the SDK's defaults.
    KPqxCamera *lDefault = KPqxCamera::Create(mManager, "default");
    const double lDefaultFov = Number(lDefault->FieldOfView);
    const double lDefaultWidth = Number(lDefault->AspectWidth);
    struct CameraCase
    {
        const char *mLabel;
        std::string mCommon;
        // 0 for perspective, 1 for orthographic. An unknown type such as frustum falls back to 0
        // and still has its yfov read.
        int mProjection;
        // Follows from which angles are given: 1 for xfov alone, 2 for yfov alone, 0 for both, and
        // the default when there is none.
        int mApertureMode;
        // With one angle this is that angle unchanged. With both, 40 and 30, the single
        // FieldOfView property stays at its default.
        double mFieldOfView;
        // Compared as a complete list in order, so an empty one demands a read without any
        // message.
        std::vector<std::string> mMessages;
    };
    const int lDefaultMode = Enum(lDefault->ApertureMode);
    const CameraCase lCases[] = {
        {"yfov only", "<perspective><yfov sid=\"y\">40</yfov></perspective>", 0, 2, 40.0, {}},
        {"xfov only", "<perspective><xfov>35</xfov></perspective>", 0, 1, 35.0, {}},
        {"both angles", "<perspective><xfov>40</xfov><yfov>30</yfov></perspective>", 0, 0, lDefaultFov, {}},
        {"orthographic", "<orthographic><xmag>10</xmag><ymag>8</ymag></orthographic>", 1, lDefaultMode, lDefaultFov, {}},
        {"frustum", "<frustum><yfov>20</yfov><focus>1</focus></frustum>", 0, 2, 20.0,
         {"Warning: Unknown camera type: frustum. Camera type will be set to Perspective.",
          "Warning: Unrecognized camera parameter: focus"}},
        {"a bad aspect ratio", "<perspective><aspect_ratio>0</aspect_ratio></perspective>", 0, lDefaultMode, lDefaultFov,
         {"Warning: Invalid aspect_ratio value; ignored."}},
    };
    for (const CameraCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mLabel);
        ASSERT_TRUE(ReadCameraOptics("<optics><technique_common>" + lCase.mCommon + "</technique_common></optics>"));
        EXPECT_EQ(Messages(), lCase.mMessages);
        KPqxCamera *lCamera = CameraOf();
        ASSERT_NE(lCamera, nullptr);
        EXPECT_EQ(Enum(lCamera->CameraProjectionType), lCase.mProjection);
        EXPECT_EQ(Enum(lCamera->ApertureMode), lCase.mApertureMode);
        EXPECT_DOUBLE_EQ(Number(lCamera->FieldOfView), lCase.mFieldOfView);
        // None of these documents has a lookat, so the interest and the focus distance must come
        // out the same whatever the optics say.
        EXPECT_EQ(Vector(lCamera->InterestPosition), (pqxDouble3{{0.0, 0.0, -1.0}}));
        EXPECT_DOUBLE_EQ(Number(lCamera->FocusDistance), 5.0);
        // The zoom follows ymag: the case gives xmag 10 and ymag 8, and 8 is expected.
        if (lCase.mProjection == 1) {
            EXPECT_DOUBLE_EQ(Number(lCamera->OrthoZoom), 8.0);
        }
    }

    // The far plane of 100 comes before the near plane of 200 on purpose, so that the near plane
    // is set when a smaller far plane is already in place. The technique has an arbitrary profile
    // name and its film parameters must still be read, with only the unknown bend reported.
    ASSERT_TRUE(ReadCameraOptics("<optics><technique_common><perspective><aspect_ratio>1.5</aspect_ratio>"
                                 "<zfar>100</zfar><znear>200</znear></perspective></technique_common>"
                                 "<technique profile=\"any\"><vertical_aperture>0.5</vertical_aperture>"
                                 "<lens_squeeze>2</lens_squeeze><bend/></technique></optics>"));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Warning: Unrecognized camera technique parameter: bend"});
    KPqxCamera *lCamera = CameraOf();
    ASSERT_NE(lCamera, nullptr);
    EXPECT_DOUBLE_EQ(Number(lCamera->AspectWidth), lDefaultWidth);
    // The ratio changes the height and leaves the width alone: a width of 300 with the ratio 1.5
    // would give a height of 200.
    EXPECT_NEAR(Number(lCamera->AspectHeight), lDefaultWidth / 1.5, 1e-9);
    EXPECT_EQ(Enum(lCamera->AspectRatioMode), 0);
    EXPECT_DOUBLE_EQ(lCamera->GetNearPlane(), 200.0);
    EXPECT_GE(lCamera->GetFarPlane(), 200.0) << "a near plane beyond the far one drags it along";
    EXPECT_DOUBLE_EQ(lCamera->GetApertureHeight(), 0.5);
    EXPECT_DOUBLE_EQ(lCamera->GetSqueezeRatio(), 2.0);
    lDefault->Destroy();
}

TEST_F(PqxColladaReaderCameraLight, CamerasWithoutOpticsAreReportedAtEachInstance)
{
    ASSERT_TRUE(ReadNodes("<node id=\"a\"><instance_camera url=\"#c\"/></node><node id=\"b\"><instance_camera url=\"#c\"/></node>",
                          "<library_cameras><camera id=\"c\"/></library_cameras>"));
    // Two instances, yet the expected list holds the error once.
    EXPECT_EQ(Messages(), std::vector<std::string>{"ERROR: No <optics> element found for camera element with ID \"c\"."});
    EXPECT_EQ(CameraOf("a"), nullptr);
    EXPECT_EQ(CameraOf("b"), nullptr);
    // The cameras exist in the scene although neither node carries one, which is why they are
    // counted there and not through CameraOf.
    EXPECT_EQ(CountOf<KPqxCamera>(), 2) << "each instance read the camera again";
}

TEST_F(PqxColladaReaderCameraLight, CameraInstancesTurnTheirNodes)
{
    ASSERT_TRUE(ReadCameraOptics("<optics><technique_common><perspective><yfov>40</yfov></perspective>"
                                 "</technique_common></optics>"));
    KPqxNode *lNode = FindByColladaId("n");
    ASSERT_NE(CameraOf(), nullptr);
    // The reader puts the turn into the post-rotation, which leaves the node's own rotation free
    // for what the document says. The rotation-active flag is expected along with it.
    EXPECT_EQ(lNode->GetPostRotation(ePqxSourcePivot), KPqxVector4(0.0, -90.0, 0.0));
    EXPECT_TRUE(lNode->GetRotationActive());

    // The nine lookat numbers are the eye (0, 0, 10), the point looked at (0, 0, 0) and the up
    // direction (0, 1, 0). The eye becomes the position, the target the interest, and their
    // distance of 10 the focus distance, in place of the 5 expected without a lookat.
    ASSERT_TRUE(ReadCameraOptics("<optics><technique_common><perspective><yfov>40</yfov></perspective>"
                                 "</technique_common></optics>",
                                 "<lookat>0 0 10 0 0 0 0 1 0</lookat>"));
    KPqxCamera *lCamera = CameraOf();
    ASSERT_NE(lCamera, nullptr);
    EXPECT_EQ(Vector(lCamera->Position), (pqxDouble3{{0.0, 0.0, 10.0}}));
    EXPECT_EQ(Vector(lCamera->InterestPosition), (pqxDouble3{{0.0, 0.0, 0.0}}));
    EXPECT_DOUBLE_EQ(Number(lCamera->FocusDistance), 10.0);
}

TEST_F(PqxColladaReaderCameraLight, LightTypesAndParametersMakeLightsOrAmbientColour)
{
    struct LightCase
    {
        const char *mLabel;
        std::string mLight;
        // 0 for point, 1 for directional, 2 for spot, and -1 when no light may come out, in which
        // case mPostRotation is not looked at.
        int mType;
        KPqxVector4 mPostRotation;
        std::vector<std::string> mMessages;
    };
    // The types with a direction, directional and spot, turn their node by -90 degrees about X,
    // while a point light leaves it unturned. In the unknown type case a valid point element comes
    // first, and the area element after it still costs the node its light.
    const LightCase lCases[] = {
        {"directional", "<technique_common><directional><color>1 0 0</color></directional></technique_common>", 1,
         KPqxVector4(-90.0, 0.0, 0.0), {}},
        {"spot",
         "<technique_common><spot><color>0 1 0</color><falloff_angle>45</falloff_angle></spot></technique_common>"
         "<technique profile=\"TAVRIN\"><intensity>1.2</intensity><glow/></technique>",
         2, KPqxVector4(-90.0, 0.0, 0.0),
         {"Warning: Unsupported light parameter (TAVRIN technique): <glow> on light element \"l\""}},
        {"point", "<technique_common><point><color>0 0 1</color><constant_attenuation>1</constant_attenuation></point>"
                  "</technique_common>",
         0, KPqxVector4(0.0, 0.0, 0.0), {"Warning: Unsupported light attribute <constant_attenuation> on light \"l\""}},
        {"unknown type", "<technique_common><point/><area/></technique_common>", -1, KPqxVector4(),
         {"Warning: Unknown light type: area"}},
        {"no technique", "", -1, KPqxVector4(), {"ERROR: No <technique_common> element found for light element \"l\"."}},
    };
    for (const LightCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mLabel);
        ASSERT_TRUE(ReadNodes("<node id=\"n\"><instance_light url=\"#l\"/></node>",
                              "<library_lights><light id=\"l\" name=\"lamp\">" + lCase.mLight + "</light></library_lights>"));
        EXPECT_EQ(Messages(), lCase.mMessages);
        KPqxLight *lLight = LightOf();
        // The checks further down dereference the light, so cases without one end here.
        if (lCase.mType < 0) {
            EXPECT_EQ(lLight, nullptr);
            continue;
        }
        ASSERT_NE(lLight, nullptr);
        EXPECT_STREQ(lLight->GetName(), "lamp");
        EXPECT_EQ(Enum(lLight->LightType), lCase.mType);
        EXPECT_EQ(FindByColladaId("n")->GetPostRotation(ePqxSourcePivot), lCase.mPostRotation);
        if (lCase.mType == 2) {
            // The falloff angle arrives unchanged, neither halved nor doubled.
            EXPECT_DOUBLE_EQ(Number(lLight->ConeAngle), 45.0);
            // Intensity is held in percent: the 1.2 of the document becomes 120.
            EXPECT_DOUBLE_EQ(Number(lLight->Intensity), 120.0);
            EXPECT_EQ(Vector(lLight->Color), (pqxDouble3{{0.0, 1.0, 0.0}}));
        }
    }

    // Ambient lights make no light: their colours add to the scene's ambient colour.
    ASSERT_TRUE(ReadNodes("<node id=\"a\"><instance_light url=\"#a1\"/></node><node id=\"b\"><instance_light url=\"#a2\"/></node>"));
    // The same nodes are read without a light library first, to learn the ambient colour the scene
    // has without these lights. It is kept by value, so the next read cannot change it.
    const KPqxColor lBefore = mScene->GetGlobalSettings()->GetAmbientColor();
    ASSERT_TRUE(ReadNodes("<node id=\"a\"><instance_light url=\"#a1\"/></node><node id=\"b\"><instance_light url=\"#a2\"/></node>",
                          "<library_lights><light id=\"a1\"><technique_common><ambient><color>0.1 0.1 0.1</color>"
                          "</ambient></technique_common></light><light id=\"a2\"><technique_common><ambient>"
                          "<color>0.2 0.2 0.2</color></ambient></technique_common></light></library_lights>"));
    const KPqxColor lAfter = mScene->GetGlobalSettings()->GetAmbientColor();
    // 0.1 and 0.2 must add up to 0.3; a reader that let the last light win would give 0.2.
    // Comparing the difference keeps the test independent of the scene's starting colour, and the
    // tolerance absorbs rounding.
    EXPECT_NEAR(lAfter.mRed - lBefore.mRed, 0.3, 1e-12);
    EXPECT_NEAR(lAfter.mBlue - lBefore.mBlue, 0.3, 1e-12);
    EXPECT_EQ(LightOf("a"), nullptr);
    // Counted over the whole scene, so a light object left without a node would show up as well.
    EXPECT_EQ(CountOf<KPqxLight>(), 0);
}

TEST_F(PqxColladaReaderCameraLight, TheShadingFixtureReadsWithItsCamerasAndLights)
{
    ASSERT_TRUE(ReadFixtureFile("shading_cameras_lights.dae"));
    KPqxCamera *lEye = CameraOf("viewer");
    ASSERT_NE(lEye, nullptr);
    EXPECT_DOUBLE_EQ(Number(lEye->FocusDistance), std::sqrt(104.0));
    EXPECT_EQ(Enum(CameraOf("planner")->CameraProjectionType), 1);
    // The further instances of a node land on child nodes of their own.
    KPqxNode *lLights = FindByColladaId("lights");
    // The first light stays on the node itself, so the single child stands for one further light.
    ASSERT_NE(LightOf("lights"), nullptr);
    ASSERT_EQ(lLights->GetChildCount(), 1);
    KPqxLight *lSpot = KPqxCast<KPqxLight>(lLights->GetChild(0)->GetNodeAttribute());
    ASSERT_NE(lSpot, nullptr);
    EXPECT_DOUBLE_EQ(Number(lSpot->Intensity), 120.0);
    EXPECT_EQ(FindByColladaId("planner")->GetChildCount(), 0) << "the ambient light makes no node";
}

} // namespace pqx_collada_reader_camera_light_test
