// The COLLADA writer's cameras and lights: optics by projection and aperture mode, the film
// back in centimetres, light types with colour, cone and intensity, one element per attribute
// however many nodes hold it, the scene's ambient light, and focal-length curves as
// field-of-view curves.
#include "ColladaWrittenTreeFixture.h"

#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurves.h"
#include "collada/DaeBuild.h"
#include "collada/DaeNavigation.h"
#include "collada/DaeUnits.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxLight.h"
#include "system/KPqxColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace pqx_collada_writer_camera_light_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// The value is passed by address together with its type tag, so the variable's type has to match
// the tag: a double here, an int for the enum version below.
void CamTestSet(KPqxProperty &pProperty, double pValue)
{
    pProperty.Set(&pValue, ePqxDouble);
}

void CamTestSetEnum(KPqxProperty &pProperty, int pValue)
{
    pProperty.Set(&pValue, ePqxEnum);
}

/// A node of the name holding the attribute.
KPqxNode *CamTestNode(KPqxScene *pScene, const char *pName, KPqxNodeAttribute *pAttribute)
{
    // Creating the node and hanging it into the tree are separate steps. Here it goes directly
    // under the root, which is where WrittenNode looks for it.
    KPqxNode *lNode = KPqxNode::Create(pScene, pName);
    pScene->GetRootNode()->AddChild(lNode);
    lNode->SetNodeAttribute(pAttribute);
    return lNode;
}

class PqxColladaWriterCameraLight : public ColladaWrittenTreeFixture
{
protected:
    // Null means that no element with this id was written, which some tests expect, so callers
    // check the result before using it.
    xmlNode *Item(const char *pLibrary, const char *pId) const
    {
        return DaeFindChildByAttribute(Library(pLibrary), "id", pId);
    }
    /// The written node of the name in the visual scene.
    xmlNode *WrittenNode(const char *pName) const
    {
        // Only direct children of the visual scene are searched, by name and not by id.
        const xmlNode *lScene = DaeFindChild(Library("library_visual_scenes"), "visual_scene");
        return DaeFindChildByAttribute(lScene, "name", pName);
    }
};

TEST_F(PqxColladaWriterCameraLight, CamerasWriteTheirOpticsByProjectionAndApertureMode)
{
    struct CameraCase
    {
        const char *mName;
        int mProjection;
        int mAperture;
        const char *mElement;
        std::vector<std::string> mChildren;
        // The expected texts come from a function because one case needs an angle that its camera
        // computes. They cover only the leading entries of mChildren, paired by index, so the
        // angle or magnification elements have to come first in that list.
        std::function<std::vector<std::string>(const KPqxCamera &)> mTexts;
    };
    // Wraps fixed texts in the same function type. The inner lambda keeps its own copy of the
    // list, since the parameter is gone by the time the case is checked.
    const auto lFixed = [](std::vector<std::string> pTexts) {
        return [pTexts](const KPqxCamera &) { return pTexts; };
    };
    // Mode 0 writes both angles, 1 only xfov, 2 only yfov, and 3 an xfov computed from the focal
    // length. Mode 5 is unknown: it gives a warning and no angle, but the rest of the camera is
    // still written. With orthographic projection the zoom is written as xmag.
    const CameraCase lCases[] = {
        {"both", 0, 0, "perspective", {"xfov", "yfov", "aspect_ratio", "znear", "zfar"},
         lFixed({"40.000000", "30.000000"})},
        {"wide", 0, 1, "perspective", {"xfov", "aspect_ratio", "znear", "zfar"}, lFixed({"50.000000"})},
        {"tall", 0, 2, "perspective", {"yfov", "aspect_ratio", "znear", "zfar"}, lFixed({"50.000000"})},
        {"lens", 0, 3, "perspective", {"xfov", "aspect_ratio", "znear", "zfar"},
         [](const KPqxCamera &c) {
             return std::vector<std::string>{DaeNumberText(c.ComputeFieldOfView(35.0)).BufferConst()};
         }},
        {"odd", 0, 5, "perspective", {"aspect_ratio", "znear", "zfar"}, lFixed({})},
        {"flat", 1, 0, "orthographic", {"xmag", "aspect_ratio", "znear", "zfar"}, lFixed({"12.000000"})},
    };
    std::vector<KPqxCamera *> lCameras;
    for (const CameraCase &lCase : lCases) {
        KPqxCamera *lCamera = KPqxCamera::Create(mScene, lCase.mName);
        CamTestSetEnum(lCamera->CameraProjectionType, lCase.mProjection);
        CamTestSetEnum(lCamera->ApertureMode, lCase.mAperture);
        // All five values differ, so the written number shows which property it was taken from: 50
        // can only be FieldOfView, 12 only OrthoZoom.
        CamTestSet(lCamera->FieldOfViewX, 40.0);
        CamTestSet(lCamera->FieldOfViewY, 30.0);
        CamTestSet(lCamera->FieldOfView, 50.0);
        CamTestSet(lCamera->FocalLength, 35.0);
        CamTestSet(lCamera->OrthoZoom, 12.0);
        lCamera->SetNearPlane(2.0);
        lCamera->SetFarPlane(500.0);
        // The aperture is set in inches. Its width over its height, 1.0 / 0.5, is also the aspect
        // ratio of 2 checked below.
        lCamera->SetApertureWidth(1.0);
        lCamera->SetApertureHeight(0.5);
        // The node's name differs from the camera's, so a url or id built from the wrong one
        // fails.
        CamTestNode(mScene, (std::string(lCase.mName) + "Node").c_str(), lCamera);
        lCameras.push_back(lCamera);
    }
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());
    // Not checked against the schema: aperture mode 0 writes both angles and the aspect ratio,
    // of which the schema takes two.
    EXPECT_EQ(WriteMessages(), std::vector<std::string>{"Warning: unknown camera aperture mode for camera: odd"});

    // lCameras was filled in the order of lCases, so one index serves both.
    for (size_t c = 0; c < std::size(lCases); ++c) {
        const CameraCase &lCase = lCases[c];
        SCOPED_TRACE(lCase.mName);
        const xmlNode *lCamera = Item("library_cameras", lCase.mName);
        ASSERT_NE(lCamera, nullptr);
        EXPECT_EQ(DaeWrittenAttribute(lCamera, "name"), lCase.mName);
        const xmlNode *lOptics = DaeFindChild(lCamera, "optics");
        const xmlNode *lProjection = DaeFindChild(DaeFindChild(lOptics, "technique_common"), lCase.mElement);
        ASSERT_NE(lProjection, nullptr);
        EXPECT_EQ(DaeWrittenChildNames(lProjection), lCase.mChildren);
        const std::vector<std::string> lTexts = lCase.mTexts(*lCameras[c]);
        for (size_t t = 0; t < lTexts.size(); ++t) {
            const xmlNode *lValue = DaeFindChild(lProjection, lCase.mChildren[t].c_str());
            EXPECT_EQ(DaeWrittenText(lValue), lTexts[t]);
            // These elements carry their own name as sid, the handle by which an animation channel
            // addresses them.
            EXPECT_EQ(DaeWrittenAttribute(lValue, "sid"), lCase.mChildren[t]);
        }
        EXPECT_EQ(DaeWrittenText(DaeFindChild(lProjection, "aspect_ratio")), "2.000000");
        // The aspect ratio has no sid; a missing attribute reads as an empty string.
        EXPECT_EQ(DaeWrittenAttribute(DaeFindChild(lProjection, "aspect_ratio"), "sid"), "");
        EXPECT_EQ(DaeWrittenText(DaeFindChild(lProjection, "znear")), "2.000000");
        EXPECT_EQ(DaeWrittenAttribute(DaeFindChild(lProjection, "zfar"), "sid"), "zfar");
        const xmlNode *lFilm = DaeFindTechnique(lOptics, "FCOLLADA");
        EXPECT_EQ(DaeWrittenChildNames(lFilm),
                  (std::vector<std::string>{"vertical_aperture", "horizontal_aperture", "lens_squeeze"}));
        // The height of 0.5 inches and the width of 1 inch come out 0.00001 below the exact 1.27
        // and 2.54 centimetres, and the texts pin that result.
        EXPECT_EQ(DaeWrittenText(DaeFindChild(lFilm, "vertical_aperture")), "1.269990");
        EXPECT_EQ(DaeWrittenText(DaeFindChild(lFilm, "horizontal_aperture")), "2.539990");
        const xmlNode *lInstance = DaeFindChild(WrittenNode((std::string(lCase.mName) + "Node").c_str()), "instance_camera");
        EXPECT_EQ(DaeWrittenAttribute(lInstance, "url"), std::string("#") + lCase.mName);
    }
    // The same conversion by itself: 0.945 * 2.54 is 2.4003, and the function returns 2.40029. The
    // comparison is exact, so a plain multiplication would fail it.
    EXPECT_EQ(DaeInchesToCentimeters(0.945), 2.40029);
}

TEST_F(PqxColladaWriterCameraLight, ACameraHeldByTwoNodesIsWrittenOnce)
{
    KPqxCamera *lCamera = KPqxCamera::Create(mScene, "shared");
    // Mode 1 writes a single angle, which keeps the document valid for the schema check; mode 0
    // would write two beside the aspect ratio.
    CamTestSetEnum(lCamera->ApertureMode, 1);
    CamTestNode(mScene, "left", lCamera);
    KPqxNode *lRight = KPqxNode::Create(mScene, "right");
    mScene->GetRootNode()->AddChild(lRight);
    // The second node gets the same camera object, not a copy. The light below is shared in the
    // same way.
    lRight->SetNodeAttribute(lCamera);
    KPqxLight *lLight = KPqxLight::Create(mScene, "lamp");
    CamTestNode(mScene, "lampA", lLight);
    KPqxNode *lLampB = KPqxNode::Create(mScene, "lampB");
    mScene->GetRootNode()->AddChild(lLampB);
    lLampB->SetNodeAttribute(lLight);
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());
    ExpectValidColladaSchema(mText);

    // The lists hold every child of the library, so a second element for the second node would
    // show up here.
    EXPECT_EQ(DaeWrittenChildNames(Library("library_cameras")), std::vector<std::string>{"camera"});
    EXPECT_EQ(DaeWrittenChildNames(Library("library_lights")), std::vector<std::string>{"light"});
    for (const char *lNode : {"left", "right"})
        EXPECT_EQ(DaeWrittenAttribute(DaeFindChild(WrittenNode(lNode), "instance_camera"), "url"), "#shared") << lNode;
    // Sharing is expressed by reference: both nodes keep an instance of their own pointing to the
    // one element.
    for (const char *lNode : {"lampA", "lampB"})
        EXPECT_EQ(DaeWrittenAttribute(DaeFindChild(WrittenNode(lNode), "instance_light"), "url"), "#lamp") << lNode;
}

TEST_F(PqxColladaWriterCameraLight, LightsWriteTheirTypeColourConeAndIntensity)
{
    // A null mElement marks a type the writer does not know, for which nothing may be written.
    struct LightCase
    {
        const char *mName;
        int mType;
        const char *mElement;
        std::vector<std::string> mChildren;
    };
    const LightCase lCases[] = {
        {"spotLight", 2, "spot", {"color", "falloff_angle"}},
        {"pointLight", 0, "point", {"color"}},
        {"sunLight", 1, "directional", {"color"}},
        {"strangeLight", 7, nullptr, {}},
    };
    for (const LightCase &lCase : lCases) {
        KPqxLight *lLight = KPqxLight::Create(mScene, lCase.mName);
        lLight->LightType.Set(lCase.mType);
        lLight->Color.Set(pqxDouble3{{1.0, 0.5, 0.25}});
        // The cone angle is set on every light, yet only the spot light may write it as
        // falloff_angle.
        lLight->ConeAngle.Set(45.0);
        lLight->Intensity.Set(100.0);
        CamTestNode(mScene, (std::string(lCase.mName) + "Node").c_str(), lLight);
    }
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());
    ExpectValidColladaSchema(mText);
    EXPECT_EQ(WriteMessages(), std::vector<std::string>{"ERROR: Unknown light type: 7"});

    for (const LightCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        const xmlNode *lLight = Item("library_lights", lCase.mName);
        const xmlNode *lInstance = DaeFindChild(WrittenNode((std::string(lCase.mName) + "Node").c_str()), "instance_light");
        // An unknown type is reported but does not stop the write. Both the library element and
        // the node's instance have to be missing, since an instance alone would refer to an id
        // that does not exist.
        if (!lCase.mElement) {
            EXPECT_EQ(lLight, nullptr);
            EXPECT_EQ(lInstance, nullptr);
            continue;
        }
        ASSERT_NE(lLight, nullptr);
        EXPECT_EQ(DaeWrittenAttribute(lInstance, "url"), std::string("#") + lCase.mName);
        EXPECT_EQ(DaeWrittenChildNames(lLight), (std::vector<std::string>{"technique_common", "technique"}));
        const xmlNode *lType = DaeFindChild(DaeFindChild(lLight, "technique_common"), lCase.mElement);
        ASSERT_NE(lType, nullptr);
        EXPECT_EQ(DaeWrittenChildNames(lType), lCase.mChildren);
        EXPECT_EQ(DaeWrittenText(DaeFindChild(lType, "color")), "1.000000 0.500000 0.250000");
        EXPECT_EQ(DaeWrittenAttribute(DaeFindChild(lType, "color"), "sid"), "color");
        // The intensity stands in a technique of its own beside technique_common, written as a
        // factor: 100 percent becomes 1.
        const xmlNode *lIntensity = DaeFindChild(DaeFindTechnique(lLight, "TAVRIN"), "intensity");
        EXPECT_EQ(DaeWrittenText(lIntensity), "1.000000");
        EXPECT_EQ(DaeWrittenAttribute(lIntensity, "sid"), "intensity");
    }
    // The sid of the cone is "angle" and not the element's name, so a channel that animates it has
    // to target "angle".
    const xmlNode *lCone = DaeFindChild(DaeFindChild(DaeFindChild(Item("library_lights", "spotLight"), "technique_common"),
                                                     "spot"),
                                        "falloff_angle");
    EXPECT_EQ(DaeWrittenText(lCone), "45.000000");
    EXPECT_EQ(DaeWrittenAttribute(lCone, "sid"), "angle");
}

TEST_F(PqxColladaWriterCameraLight, TheSceneAmbientColourBecomesALightOfItsOwn)
{
    // The scene is written before a colour is set, so this pass shows that the default ambient
    // colour is black and adds no light.
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());
    EXPECT_EQ(Item("library_lights", "SceneAmbient"), nullptr) << "a black ambient colour writes nothing";

    mScene->GetGlobalSettings()->SetAmbientColor(KPqxColor(0.2, 0.2, 0.2));
    // The same scene is written again, and the only change is the colour, so the new light can
    // come from nothing else.
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());
    ExpectValidColladaSchema(mText);
    const xmlNode *lLight = Item("library_lights", "SceneAmbient");
    ASSERT_NE(lLight, nullptr);
    EXPECT_EQ(DaeWrittenAttribute(lLight, "name"), "SceneAmbient");
    EXPECT_EQ(DaeWrittenChildNames(lLight), std::vector<std::string>{"technique_common"});
    const xmlNode *lColor = DaeFindChild(DaeFindChild(DaeFindChild(lLight, "technique_common"), "ambient"), "color");
    EXPECT_EQ(DaeWrittenText(lColor), "0.200000 0.200000 0.200000");
    // Without a sid the ambient colour offers no target to an animation channel.
    EXPECT_EQ(DaeWrittenAttribute(lColor, "sid"), "");

    const xmlNode *lScene = DaeFindChild(Library("library_visual_scenes"), "visual_scene");
    // The scene has no nodes of its own, so the single node found here was added by the writer to
    // carry the light's instance.
    EXPECT_EQ(DaeWrittenChildNames(lScene), (std::vector<std::string>{"node", "extra"}));
    const xmlNode *lCarrier = DaeFindChild(lScene, "node");
    // In libxml2 a null properties pointer means no attributes at all: the carrier has neither id
    // nor name.
    EXPECT_EQ(lCarrier->properties, nullptr);
    EXPECT_EQ(DaeWrittenAttribute(DaeFindChild(lCarrier, "instance_light"), "url"), "#SceneAmbient");
}

TEST_F(PqxColladaWriterCameraLight, AFocalLengthCurveBecomesAFieldOfViewCurve)
{
    KPqxCamera *lCamera = KPqxCamera::Create(mScene, "lens");
    CamTestSetEnum(lCamera->ApertureMode, 3);
    // The angle is narrowed to float because curves store their key values as floats, so the
    // comparisons are made at the same precision.
    const auto lFov = [&](double f) { return float(lCamera->ComputeFieldOfView(f)); };
    struct CurveCase
    {
        const char *mWhat;
        std::vector<std::pair<double, float>> mKeys;
        bool mCubic;
    };
    // The last case puts both keys at time 0. No time lies between them, so no slope can be
    // derived from that segment.
    const CurveCase lCases[] = {
        {"two linear keys", {{0.0, 35.0f}, {1.0, 50.0f}}, false},
        {"cubic keys with their own tangents", {{0.0, 35.0f}, {0.5, 50.0f}, {2.0, 40.0f}}, true},
        {"two keys at one time", {{0.0, 35.0f}, {0.0, 50.0f}}, true},
    };
    for (const CurveCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mWhat);
        KPqxAnimCurve *lFocal = KPqxAnimCurve::Create(mScene, "focal");
        KPqxAnimCurve *lField = KPqxAnimCurve::Create(mScene, "field");
        // The default value of the curve has to be converted as well, which is checked right after
        // the conversion.
        lFocal->GetKFCurve()->SetDefaultValue(35.0f);
        for (const auto &[lSeconds, lValue] : lCase.mKeys) {
            KTime lTime;
            lTime.SetSeconds(lSeconds);
            lFocal->SetKeyFull(lFocal->AddKeyAtTime(lTime), lTime, lValue, lCase.mCubic ? 8u : 4u,
                               lCase.mCubic ? 0x400u : 0u, 2.0f, -1.0f, 0u, 0.5f, 0.5f, 0.0f, 0.0f);
        }
        // The conversion is called directly, without writing a document. It gets the target curve
        // first, then the source, then the camera that supplies the optics.
        mWriter->ConvertFocalLengthCurve(*lField, *lFocal, *lCamera);
        EXPECT_FLOAT_EQ(lField->GetKFCurve()->GetDefaultValue(), lFov(35.0));
        ASSERT_EQ(lField->GetKeyCount(), lFocal->GetKeyCount());
        // A reference curve with the same times and converted values but no slopes set by hand. It
        // shows which slopes a key has when the conversion does not carry any over.
        KPqxAnimCurve *lPlain = KPqxAnimCurve::Create(mScene, "plain");
        for (int i = 0; i < lFocal->GetKeyCount(); ++i) {
            EXPECT_EQ(lField->GetKeyTime(i), lFocal->GetKeyTime(i));
            EXPECT_FLOAT_EQ(lField->GetKeyValue(i), lFov(lFocal->GetKeyValue(i)));
            const int p = lPlain->AddKeyAtTime(lFocal->GetKeyTime(i));
            lPlain->SetKeyValue(p, lField->GetKeyValue(i));
        }
        for (int i = 0; i < lFocal->GetKeyCount(); ++i) {
            // A slope is converted only where a cubic segment of non-zero length follows the key.
            // For keys at the same time h would be 0 and the quotient below undefined.
            const bool lSegmentAfter = lCase.mCubic && i + 1 < lFocal->GetKeyCount() &&
                                       lFocal->GetKeyTime(i + 1) != lFocal->GetKeyTime(i);
            const bool lSegmentBefore = lCase.mCubic && i > 0 && lFocal->GetKeyTime(i - 1) != lFocal->GetKeyTime(i);
            const double d = lFocal->GetKeyValue(i);
            if (lSegmentAfter) {
                // The angle is not proportional to the focal length, so a slope cannot simply be
                // scaled. The end of the tangent is converted and the slope taken through it. For
                // example, an interval of 0.5 seconds and a weight of one half give h = 0.25, and
                // slope 2 from 35 reaches 35.5, so the expected slope is (fov(35.5) - fov(35)) /
                // 0.25.
                const double h = (lFocal->GetKeyTime(i + 1) - lFocal->GetKeyTime(i)).ToSeconds() * lFocal->GetKeyRightWeight(i);
                EXPECT_NEAR(lField->GetKeyRightDerivative(i),
                            (lFov(d + h * lFocal->GetKeyRightDerivative(i)) - lFov(d)) / h, 1e-3)
                    << i;
            } else if (!lCase.mCubic || i + 1 < lFocal->GetKeyCount()) {
                // Without a segment to convert, the slope has to match the reference curve. The
                // right side of the last cubic key is left unchecked.
                EXPECT_FLOAT_EQ(lField->GetKeyRightDerivative(i), lPlain->GetKeyRightDerivative(i)) << i;
            }
            if (lSegmentBefore) {
                // The mirrored calculation for the segment before the key: the tangent ends h
                // seconds earlier, so its value is reached by subtracting. The left side of the
                // first cubic key is left unchecked below.
                const double h = (lFocal->GetKeyTime(i) - lFocal->GetKeyTime(i - 1)).ToSeconds() * lFocal->GetKeyLeftWeight(i);
                EXPECT_NEAR(lField->GetKeyLeftDerivative(i),
                            (lFov(d) - lFov(d - h * lFocal->GetKeyLeftDerivative(i))) / h, 1e-3)
                    << i;
            } else if (!lCase.mCubic || i > 0) {
                EXPECT_FLOAT_EQ(lField->GetKeyLeftDerivative(i), lPlain->GetKeyLeftDerivative(i)) << i;
            }
        }
        // All three curves were created in the scene, so they are destroyed before the next case
        // creates curves of the same names.
        for (KPqxAnimCurve *lCurve : {lFocal, lField, lPlain})
            lCurve->Destroy();
    }
}

} // namespace pqx_collada_writer_camera_light_test
