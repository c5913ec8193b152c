// The version-5 writer's node attribute fields in its model blocks, read back from its files.
#include "Writer5Fixture.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraStereo.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxMarker.h"
#include "scene/KPqxNull.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxOpticalReference.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer5_attributes {

// Writes a one-node scene with the version-5 writer, reads the file back and checks which fields
// the node's model block holds. WriteSubject does the round trip: it builds a fresh scene, lets a
// test's function make the attribute, writes, destroys the scene and returns the block found in
// mTree. The tests then look up fields by path, mostly from tables of inputs and expected texts or
// numbers. Each call replaces mTree, so a block returned earlier must not be used after the next
// call. The camera test also writes two scenes by itself and keeps those trees in locals.
class PqxWriter5Attributes : public Writer5Fixture
{
protected:
    /// A node "subject" below the root holding the attribute the function makes (none for
    /// null), written and read back; its model block.
    const PqxFileNode *WriteSubject(const std::function<KPqxNodeAttribute *(KPqxScene &)> &pMake)
    {
        KPqxScene *lScene = NewScene();
        // The node is in the scene before the function runs, so a function can reach it as the
        // root's child 0; the IK effector test depends on this order.
        KPqxNode *lNode = PqxSceneAddNode(*lScene, nullptr, "subject");
        // An empty std::function throws when called, so it is tested first. A function that
        // returns null also leaves the node without an attribute.
        if (KPqxNodeAttribute *lAttribute = pMake ? pMake(*lScene) : nullptr)
            lNode->SetNodeAttribute(lAttribute);
        // The tree is kept in the member, not in a local, because the returned block points into
        // it and must outlive this call.
        mTree = WriteBody5(lScene);
        lScene->Destroy();
        return ModelOf(mTree, "subject");
    }
    // Owns the block that WriteSubject last returned; its Print() output also serves as the
    // failure message.
    PqxFileTree mTree;
};

TEST_F(PqxWriter5Attributes, TheAttributeKindAndTheModelOptionChooseTheFields)
{
    // One scene to write and the fields its model block must hold; an empty list stands for a
    // field expected to give no texts.
    struct Row
    {
        const char *mCase;
        // The value given to the "Model" option before the write.
        bool mModels;
        std::function<KPqxNodeAttribute *(KPqxScene &)> mMake;
        std::vector<std::string> mTypes;   // the "Type" fields' texts in order
        std::vector<std::string> mFlags;   // "TypeFlags"
        double mNullSize;                  // "Properties/Size" of null fields, 0 for none
        bool mGeometry;
    };
    // A single triangle is enough, since only the presence of the geometry fields is checked and
    // not their contents.
    const auto lMesh = [](KPqxScene &pScene) -> KPqxNodeAttribute * {
        return PqxMeshFromPolygons(&pScene, {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(0, 1, 0)},
                                   {{0, 1, 2}});
    };
    const auto lCamera = [](KPqxScene &pScene) -> KPqxNodeAttribute * { return KPqxCamera::Create(&pScene, "cam"); };
    const auto lStereo = [](KPqxScene &pScene) -> KPqxNodeAttribute * {
        return KPqxCameraStereo::Create(&pScene, "stereo");
    };
    const auto lCurve = [](KPqxScene &pScene) -> KPqxNodeAttribute * { return KPqxNurbsCurve::Create(&pScene, "curve"); };
    // With models off, the mesh and the NURBS curve fall back to the fields of a plain null at
    // size 100, the same as a node with no attribute, while a camera keeps its own. With models
    // on, the mesh has GeometryVersion but no "Type", and the curve has neither. The camera's two
    // "Type" entries are the kind and then the projection, read here as the text "0".
    const Row cRows[] = {
        {"no attribute", true, nullptr, {"Null"}, {"Null"}, 100, false},
        {"a null of size 40", true,
         [](KPqxScene &pScene) -> KPqxNodeAttribute * {
             KPqxNull *lNull = KPqxNull::Create(&pScene, "null");
             // Differs from the 100 expected when there is no null attribute, so the row shows
             // that the size is taken from the attribute.
             lNull->Size.Set(40.0);
             return lNull;
         },
         {"Null"}, {"Null"}, 40, false},
        {"a mesh with models", true, lMesh, {}, {}, 0, true},
        {"a mesh without models", false, lMesh, {"Null"}, {"Null"}, 100, false},
        {"a camera without models", false, lCamera, {"Camera", "0"}, {"Camera"}, 0, false},
        {"a stereo camera with models", true, lStereo, {}, {}, 0, false},
        {"a NURBS curve with models", true, lCurve, {}, {}, 0, false},
        {"a NURBS curve without models", false, lCurve, {"Null"}, {"Null"}, 100, false},
        {"an optical reference", true,
         [](KPqxScene &pScene) -> KPqxNodeAttribute * { return KPqxOpticalReference::Create(&pScene, "optical"); },
         {"Optical"}, {"Marker"}, 0, false},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // Set in every row, so that no row runs with the value left by the one before it.
        SetPqxOption("Model", lRow.mModels);
        const PqxFileNode *lModel = WriteSubject(lRow.mMake);
        ASSERT_NE(lModel, nullptr) << mTree.Print();
        std::vector<std::string> lTypes;
        // "Type" can occur more than once in a block, as it does for a camera, so all of them are
        // collected in file order.
        for (const PqxFileNode *lType : lModel->Children("Type"))
            lTypes.push_back(lType->mValues.at(0).AsText());
        EXPECT_EQ(lTypes, lRow.mTypes);
        EXPECT_EQ(TextsOf(lModel->Find("TypeFlags")), lRow.mFlags);
        // A 0 skips these checks; it does not demand that the size field be absent.
        if (lRow.mNullSize > 0) {
            ASSERT_NE(lModel->Find("Properties/Size"), nullptr);
            EXPECT_EQ(lModel->Find("Properties/Version")->mValues.at(0).AsInteger(), 100);
            EXPECT_EQ(lModel->Find("Properties/Size")->mValues.at(0).AsReal(), lRow.mNullSize);
        }
        EXPECT_EQ(lModel->Find("GeometryVersion") != nullptr, lRow.mGeometry);
    }
}

TEST_F(PqxWriter5Attributes, MarkersWriteTheirKindLookAndColourChannels)
{
    // Kind number and expected "Type" text. The null for 7 means that no "Type" is written, yet
    // all the other marker fields are still expected for it.
    const std::pair<int, const char *> cKinds[] = {
        {0, "Marker"}, {1, "OpticalMarker"}, {2, "FKEffector"}, {3, "IKEffector"}, {7, nullptr}};
    for (const auto &[lKind, lName] : cKinds) {
        SCOPED_TRACE(lKind);
        const PqxFileNode *lModel = WriteSubject([lKind](KPqxScene &pScene) -> KPqxNodeAttribute * {
            KPqxMarker *lMarker = KPqxMarker::Create(&pScene, "marker");
            // The cast lets the table pass in a number such as 7 that has no name there.
            lMarker->SetType(KPqxMarker::EMarkerType(lKind));
            // Three different values, so a swapped or repeated channel would show in both the
            // colour property and the channel defaults.
            lMarker->SetColor(KPqxColor(0.25, 0.5, 0.75));
            lMarker->Size.Set(12.0);
            return lMarker;
        });
        ASSERT_NE(lModel, nullptr);
        if (lName) {
            EXPECT_EQ(TextsOf(lModel->Find("Type")), std::vector<std::string>{lName});
        } else {
            EXPECT_EQ(lModel->Find("Type"), nullptr);
        }
        EXPECT_EQ(TextsOf(lModel->Find("TypeFlags")), std::vector<std::string>{"Marker"});
        // Look and ShowLabel are not set above, so they are checked for presence only.
        for (const char *lField : {"Properties/Look", "Properties/Size", "Properties/Color", "Properties/ShowLabel"}) {
            EXPECT_NE(lModel->Find(lField), nullptr) << lField;
        }
        EXPECT_EQ(NumbersOf(lModel->Find("Properties/Color")), (std::vector<double>{0.25, 0.5, 0.75}));
        EXPECT_EQ(NumbersOf(lModel->Find("Properties/Size")), std::vector<double>{12.0});
        EXPECT_EQ(TextsOf(lModel->Find("Channel")), std::vector<std::string>{"Color"});
        // The outer "Channel" is the colour and holds one nested "Channel" per component, so index
        // 0 is red with 0.25, 1 is green and 2 is blue.
        EXPECT_EQ(NumbersOf(lModel->Find("Channel/Channel[0]/Default")), std::vector<double>{0.25});
        EXPECT_EQ(NumbersOf(lModel->Find("Channel/Channel[1]/Default")), std::vector<double>{0.5});
        EXPECT_EQ(NumbersOf(lModel->Find("Channel/Channel[2]/Default")), std::vector<double>{0.75});
        // Required for kind 3 and required to be absent for the other four kinds.
        EXPECT_EQ(lModel->Find("IKReachTranslation") != nullptr, lKind == 3);
    }
}

TEST_F(PqxWriter5Attributes, AnIKEffectorLeavesOutTheReachItsCurveCarries)
{
    const PqxFileNode *lModel = WriteSubject([](KPqxScene &pScene) -> KPqxNodeAttribute * {
        KPqxMarker *lMarker = KPqxMarker::Create(&pScene, "effector");
        lMarker->SetType(KPqxMarker::IKEffector);
        // The rotation gets a plain value and no curve, as the counterpart to the animated
        // translation.
        lMarker->SetIKReachRotation(30.0);
        // The reach property of the node, as the node carries its attribute's channels.
        pScene.CreateAnimStack("Take");
        // The stack has to exist before this lookup; its first member is used as the layer that
        // holds the curve.
        auto *lLayer = KPqxCast<KPqxAnimLayer>(pScene.RootProperty.GetSrcObject<KPqxAnimStack>()->GetMember(0));
        // This is "subject", which WriteSubject has already added; the marker is attached to it
        // only after this function returns.
        KPqxNode *lNode = pScene.GetRootNode()->GetChild(0);
        KPqxProperty lReach = KPqxProperty::CreateOnObject(lNode, DTIKReachTranslation, "IK Reach Translation");
        // The flag is set before the curve is requested; the true passed to GetCurve asks for the
        // curve to be created.
        lReach.ModifyFlag(KPqxProperty::eAnimatable, true);
        KPqxAnimCurve *lCurve = lReach.GetCurve<KPqxAnimCurve>(lLayer, true);
        if (lCurve)
            lCurve->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 1.0f));
        return lMarker;
    });
    ASSERT_NE(lModel, nullptr) << mTree.Print();
    // The marker test finds this field on an IK effector without a curve, so its absence here
    // comes from the animated property on the node.
    EXPECT_EQ(lModel->Find("IKReachTranslation"), nullptr);
    EXPECT_EQ(NumbersOf(lModel->Find("IKReachRotation")), std::vector<double>{30.0});
}

TEST_F(PqxWriter5Attributes, SkeletonsWriteARootLimbOrLimbNodeByType)
{
    // A skeleton type with the texts expected for it, and whether its block carries a limb length
    // and a colour.
    struct Row
    {
        int mType;
        std::vector<std::string> mTypeText;
        std::vector<std::string> mFlags;
        bool mLength;
        bool mColor;
    };
    // Types 0 and 3 give the same root fields. Only type 1 writes the length, types 1 and 2 write
    // the colour, and 9 writes none of the checked fields.
    const Row cRows[] = {
        {0, {"Root"}, {"Null", "Skeleton", "Root"}, false, false},
        {3, {"Root"}, {"Null", "Skeleton", "Root"}, false, false},
        {1, {"Limb"}, {"Skeleton"}, true, true},
        {2, {"LimbNode"}, {"Skeleton"}, false, true},
        {9, {}, {}, false, false},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mType);
        const PqxFileNode *lModel = WriteSubject([&lRow](KPqxScene &pScene) -> KPqxNodeAttribute * {
            KPqxSkeleton *lSkeleton = KPqxSkeleton::Create(&pScene, "bone");
            lSkeleton->SetSkeletonType(KPqxSkeleton::EType(lRow.mType));
            // Size, length and colour are set for every type, so a field missing from the file is
            // due to the type and not to an unset value. Type 2, for instance, has a length of 2.5
            // here but must not write it.
            lSkeleton->Size.Set(7.0);
            lSkeleton->LimbLength.Set(2.5);
            lSkeleton->SetLimbNodeColor(KPqxColor(0.1, 0.2, 0.3));
            return lSkeleton;
        });
        ASSERT_NE(lModel, nullptr);
        EXPECT_EQ(TextsOf(lModel->Find("Type")), lRow.mTypeText);
        EXPECT_EQ(TextsOf(lModel->Find("TypeFlags")), lRow.mFlags);
        EXPECT_EQ(NumbersOf(lModel->Find("LimbLength")), lRow.mLength ? std::vector<double>{2.5} : std::vector<double>{});
        // The size goes with the type text: every row that names a type expects 7, and the row for
        // 9 expects nothing.
        EXPECT_EQ(NumbersOf(lModel->Find("Properties/Size")),
                  lRow.mTypeText.empty() ? std::vector<double>{} : std::vector<double>{7.0});
        // The doubles are compared exactly, so 0.1, 0.2 and 0.3 must come back from the file
        // unchanged.
        EXPECT_EQ(NumbersOf(lModel->Find("Properties/Color")),
                  lRow.mColor ? (std::vector<double>{0.1, 0.2, 0.3}) : std::vector<double>{});
    }
}

TEST_F(PqxWriter5Attributes, SwitchersAndLightsWriteTheirFixedAndOwnFields)
{
    const PqxFileNode *lSwitcher = WriteSubject(
        [](KPqxScene &pScene) -> KPqxNodeAttribute * { return KPqxCameraSwitcher::Create(&pScene, "switcher"); });
    ASSERT_NE(lSwitcher, nullptr) << mTree.Print();
    EXPECT_EQ(TextsOf(lSwitcher->Find("AnimationMode")), std::vector<std::string>{"Global"});
    EXPECT_EQ(TextsOf(lSwitcher->Find("Name")), std::vector<std::string>{"Camera Switcher"});
    EXPECT_EQ(NumbersOf(lSwitcher->Find("Version[1]")), std::vector<double>{100}) << "after the model's own";
    EXPECT_NE(lSwitcher->Find("CameraId"), nullptr);
    EXPECT_EQ(NumbersOf(lSwitcher->Find("CameraName")), std::vector<double>{100});

    // This call replaces mTree, so every check on lSwitcher has to stand above it.
    const PqxFileNode *lLight = WriteSubject([](KPqxScene &pScene) -> KPqxNodeAttribute * {
        KPqxLight *lMade = KPqxLight::Create(&pScene, "light");
        lMade->LightType.Set(2);
        lMade->Intensity.Set(80.0);
        lMade->ConeAngle.Set(45.0);
        lMade->Color.Set(pqxDouble3{{1.0, 0.5, 0.0}});
        return lMade;
    });
    ASSERT_NE(lLight, nullptr);
    EXPECT_EQ(TextsOf(lLight->Find("Type")), std::vector<std::string>{"Light"});
    EXPECT_EQ(TextsOf(lLight->Find("TypeFlags")), std::vector<std::string>{"Light"});
    // Neither version number is set on the light above; both are supplied by the writer.
    EXPECT_EQ(NumbersOf(lLight->Find("GeometryVersion")), std::vector<double>{123});
    EXPECT_EQ(NumbersOf(lLight->Find("LightTypeVersion")), std::vector<double>{202});
    EXPECT_EQ(NumbersOf(lLight->Find("LightType")), std::vector<double>{2});
    EXPECT_NE(lLight->Find("CastLight"), nullptr);
    EXPECT_EQ(NumbersOf(lLight->Find("Color")), (std::vector<double>{1.0, 0.5, 0.0}));
    EXPECT_EQ(NumbersOf(lLight->Find("Intensity")), std::vector<double>{80.0});
    EXPECT_EQ(NumbersOf(lLight->Find("ConeAngle")), std::vector<double>{45.0});
    EXPECT_NE(lLight->Find("Fog"), nullptr);
}

TEST_F(PqxWriter5Attributes, CamerasNameTheirFormatsAndPackTheirDisplayFlags)
{
    struct Row
    {
        int mFormat;
        int mAperture;
        const char *mFormatName;
        const char *mApertureName;
    };
    // Formats and apertures are numbered separately: "Custom" is 9 among the formats but 0 among
    // the apertures.
    const Row cRows[] = {{5, 11, "HD", "Imax"}, {9, 0, "Custom", "Custom"}, {1, 3, "D1 NTSC", "35mm Academy"}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mFormatName);
        const PqxFileNode *lModel = WriteSubject([&lRow](KPqxScene &pScene) -> KPqxNodeAttribute * {
            KPqxCamera *lCamera = KPqxCamera::Create(&pScene, "cam");
            lCamera->SetFormat(KPqxCamera::ECameraFormat(lRow.mFormat));
            lCamera->SetApertureFormat(KPqxCamera::EFilmFormat(lRow.mAperture));
            return lCamera;
        });
        ASSERT_NE(lModel, nullptr);
        EXPECT_EQ(TextsOf(lModel->Find("FormatName")), std::vector<std::string>{lRow.mFormatName});
        EXPECT_EQ(TextsOf(lModel->Find("ApertureFormat")), std::vector<std::string>{lRow.mApertureName});
    }

    // Built by hand because this write passes false to WriteBody5, which WriteSubject does not do,
    // and because several camera properties are set first.
    KPqxScene *lScene = NewScene();
    KPqxCamera *lCamera = KPqxCamera::Create(lScene, "lens");
    PqxSceneAddNode(*lScene, nullptr, "shot")->SetNodeAttribute(lCamera);
    for (KPqxProperty *lFlag : {&lCamera->FitImage, &lCamera->Crop, &lCamera->Center, &lCamera->KeepRatio}) {
        // The flags are told apart by address: FitImage and Crop are switched on, Center and
        // KeepRatio explicitly off.
        const bool lOn = lFlag == &lCamera->FitImage || lFlag == &lCamera->Crop;
        lFlag->Set(&lOn, ePqxBool);
    }
    const double lTreshold = 0.25;
    lCamera->BackgroundAlphaTreshold.Set(&lTreshold, ePqxDouble);
    // Not 0, the projection the first test finds on an unchanged camera, so the second "Type"
    // shows that the property is read.
    const int lProjection = 1;
    lCamera->CameraProjectionType.Set(&lProjection, ePqxInt);
    const PqxFileTree lTree = WriteBody5(lScene, false);
    const PqxFileNode *lModel = ModelOf(lTree, "shot");
    ASSERT_NE(lModel, nullptr) << lTree.Print();
    // 9 is 8 + 1: two bits for the two flags that are on, and nothing added by the two that are
    // off.
    EXPECT_EQ(NumbersOf(lModel->Find("DisplayMode")), std::vector<double>{9});
    EXPECT_EQ(NumbersOf(lModel->Find("BackgroundTreshold")), std::vector<double>{0.25});
    EXPECT_EQ(lModel->Find("Media"), nullptr) << "no background media";
    EXPECT_EQ(TextsOf(lModel->Find("Name")), std::vector<std::string>{"Model::shot"});
    EXPECT_EQ(NumbersOf(lModel->Find("Version[1]")), std::vector<double>{220});
    // Stops the test unless both exist, since the next two lines dereference them by index.
    ASSERT_EQ(lModel->Count("Type"), 2);
    EXPECT_EQ(lModel->Find("Type[0]")->mValues.at(0).AsText(), "Camera");
    EXPECT_EQ(lModel->Find("Type[1]")->mValues.at(0).AsInteger(), 1);
    // The string leads the camera fields; the projection follows the roll and turntable.
    EXPECT_TRUE(InTextOrder({"Type: \"Camera\"", "TypeFlags:", "Roll:", "TurnTable:", "Type: 1", "FormatName:"}))
        << mBodyText;
    EXPECT_TRUE(InTextOrder({"CameraAndLens:", "DepthOfField:", "Antialiasing:", "OverSampling:",
                             "UseOverSamplingTime:"}))
        << mBodyText;
    EXPECT_EQ(lModel->Find("CameraAndLens/DepthOfField")->mValues.size(), 4u);
    lScene->Destroy();

    KPqxScene *lBacked = NewScene();
    KPqxCamera *lBackedCamera = KPqxCamera::Create(lBacked, "backed");
    PqxSceneAddNode(*lBacked, nullptr, "plate")->SetNodeAttribute(lBackedCamera);
    // Only the last part of the path, "sky.jpg", is expected as the media name.
    lBackedCamera->SetBackgroundFileName("/tmp/h258-plates/sky.jpg");
    const PqxFileTree lBackedTree = WriteBody5(lBacked);
    const PqxFileNode *lPlate = ModelOf(lBackedTree, "plate");
    ASSERT_NE(lPlate, nullptr);
    EXPECT_EQ(TextsOf(lPlate->Find("Media")), std::vector<std::string>{"sky.jpg"}) << "the media section's name";
    lBacked->Destroy();
}

} // namespace pqxsdk_2012_0::test::writer5_attributes
