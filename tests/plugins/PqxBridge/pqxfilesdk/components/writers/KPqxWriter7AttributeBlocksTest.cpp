// The version-7 writer's contents of the simple node attribute kinds, read back through the
// container: the type flags of nulls, skeletons and markers, the camera fields, the stereo
// camera with its eyes and precomputed file, the camera switcher and the light.
#include "WriterFixture.h"

#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraStereo.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxMarker.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNull.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer7_attribute_blocks {

namespace {

/// The values of the field as texts; a single "-" entry when the field is absent.
std::vector<std::string> AttributeValuesOf(const PqxFileNode &pRoot, const std::string &pPath)
{
    const PqxFileNode *lField = pRoot.Find(pPath);
    // A missing field gives {"-"} while a field that is present without values gives an empty
    // list, so the two cases never compare equal in the tests.
    if (!lField)
        return {"-"};
    std::vector<std::string> lTexts;
    for (const PqxFileValue &lValue : lField->mValues)
        lTexts.push_back(lValue.AsText());
    return lTexts;
}

} // namespace

// Calls the writer's attribute content step on its own, without writing a whole document. One
// scene and one writer serve all the writes of a test, so settings changed and attributes made
// between two writes are seen by the later one.
class PqxWriter7AttributeBlocks : public WriterFixture
{
protected:
    PqxWriter7AttributeBlocks()
        : mScene(NewScene())
        , mWriter(NewWriter(1))
    {
        // WriteAttributeContent is called directly here, with no document write before it, so the
        // scene it works for is put into the writer's state by hand.
        mWriter->GetState().mScene = mScene;
        mWriter->GetState().mDocument = mScene;
    }
    ~PqxWriter7AttributeBlocks() override { mScene->Destroy(); }

    /// The attribute's content alone, read back.
    PqxFileTree ContentOf(KPqxNodeAttribute *pAttribute)
    {
        return WriteInto(*mWriter, true, [&] { EXPECT_TRUE(mWriter->WriteAttributeContent(pAttribute)); });
    }

    template <typename Attribute>
    Attribute *Held(const char *pName)
    {
        // Gives the attribute a node of its own, named after it with "Node" added, so "cam" sits
        // on "camNode". Tests that need an attribute no node holds call Create themselves.
        Attribute *lAttribute = Attribute::Create(mScene, pName);
        PqxSceneAddNode(*mScene, nullptr, (std::string(pName) + "Node").c_str())->SetNodeAttribute(lAttribute);
        return lAttribute;
    }

    KPqxScene *mScene;
    Owned<KPqxWriterPqx7> mWriter;
};

TEST_F(PqxWriter7AttributeBlocks, TypeFlagsFollowTheKind)
{
    const auto lSkeleton = [&](const char *pName, KPqxSkeleton::EType pType) {
        KPqxSkeleton *lSkeleton = Held<KPqxSkeleton>(pName);
        lSkeleton->SetSkeletonType(pType);
        return lSkeleton;
    };
    // The root and the effector share the same three flags, while a limb has "Skeleton" alone.
    // Content without any attribute still gets the "Null" flag, but a marker that no node holds
    // gets no TypeFlags field at all, hence the "-".
    const struct
    {
        const char *mCase;
        KPqxNodeAttribute *mAttribute;
        std::vector<std::string> mFlags;
    } cCases[] = {
        {"no attribute", nullptr, {"Null"}},
        {"null", Held<KPqxNull>("null"), {"Null"}},
        {"skeleton root", lSkeleton("root", KPqxSkeleton::eRoot), {"Null", "Skeleton", "Root"}},
        {"skeleton limb", lSkeleton("limb", KPqxSkeleton::eLimb), {"Skeleton"}},
        {"skeleton effector", lSkeleton("effector", KPqxSkeleton::eEffector), {"Null", "Skeleton", "Root"}},
        {"marker", Held<KPqxMarker>("marker"), {"Marker"}},
        {"marker without node", KPqxMarker::Create(mScene, "loose"), {"-"}},
        {"light", Held<KPqxLight>("lamp"), {"Light"}},
    };
    for (const auto &lCase : cCases) {
        SCOPED_TRACE(lCase.mCase);
        const PqxFileTree lTree = ContentOf(lCase.mAttribute);
        EXPECT_EQ(AttributeValuesOf(lTree.Root(), "TypeFlags"), lCase.mFlags);
    }
    EXPECT_EQ(AttributeValuesOf(ContentOf(Held<KPqxLight>("lamp2")).Root(), "GeometryVersion"),
              std::vector<std::string>{"124"});
}

TEST_F(PqxWriter7AttributeBlocks, ACameraWritesItsViewOnlyWhenANodeHoldsIt)
{
    // One list serves both halves of the test: none of these fields may appear for the loose
    // camera, and each must appear exactly once for the held one.
    const std::vector<std::string> cCameraFields = {"AudioColor", "CameraOrthoZoom", "GeometryVersion",
                                                     "LookAt",     "Position",        "ShowAudio",
                                                     "ShowInfoOnMoving", "TypeFlags", "Up"};
    const PqxFileTree lLoose = ContentOf(KPqxCamera::Create(mScene, "loose"));
    for (const std::string &lField : cCameraFields)
        EXPECT_EQ(lLoose.Root().Find(lField), nullptr) << lField;

    KPqxCamera *lCamera = Held<KPqxCamera>("cam");
    // Set takes an untyped address together with a type tag, so the variable's type has to match
    // the tag: pqxDouble3 with ePqxDouble3, double with ePqxDouble, bool with ePqxBool.
    const pqxDouble3 lPosition{{1.0, 2.0, 3.0}};
    lCamera->Position.Set(&lPosition, ePqxDouble3);
    const double lZoom = 2.5;
    lCamera->OrthoZoom.Set(&lZoom, ePqxDouble);
    const bool lShowAudio = true;
    lCamera->ShowAudio.Set(&lShowAudio, ePqxBool);
    const PqxFileTree lTree = ContentOf(lCamera);
    for (const std::string &lField : cCameraFields)
        EXPECT_EQ(lTree.Root().Count(lField), 1) << lField;
    // Values are compared as texts, so 1.0 is expected as "1", 2.5 as "2.5" and true as "1".
    EXPECT_EQ(AttributeValuesOf(lTree.Root(), "Position"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(AttributeValuesOf(lTree.Root(), "CameraOrthoZoom"), std::vector<std::string>{"2.5"});
    EXPECT_EQ(AttributeValuesOf(lTree.Root(), "ShowAudio"), std::vector<std::string>{"1"});
    EXPECT_EQ(AttributeValuesOf(lTree.Root(), "GeometryVersion"), std::vector<std::string>{"124"});
}

TEST_F(PqxWriter7AttributeBlocks, AStereoCameraWritesBothEyesAndEmbedsItsFileOnlyWhenAsked)
{
    KPqxCameraStereo *lStereo = Held<KPqxCameraStereo>("rig");
    // The eyes are cameras held by nodes of their own, because a camera without a node writes none
    // of its view fields and the counts below would not be reached.
    ASSERT_TRUE(lStereo->SetLeftCamera(Held<KPqxCamera>("left")));
    ASSERT_TRUE(lStereo->SetRightCamera(Held<KPqxCamera>("right")));
    const std::string lPrecomp = Path("rig.precomp");
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before the writer opens it.
    std::ofstream(lPrecomp, std::ios::binary) << "PRECOMP";
    lStereo->PrecompFileName.Set(KString(lPrecomp.c_str()));

    const PqxFileTree lPlain = ContentOf(lStereo);
    EXPECT_EQ(AttributeValuesOf(lPlain.Root(), "Version"), std::vector<std::string>{"100"});
    EXPECT_EQ(lPlain.Root().Find("PrecompFileContent"), nullptr);
    EXPECT_EQ(lPlain.Root().Count("TypeFlags"), 3) << "the rig's and each eye's";
    // The rig adds a TypeFlags field but no Position, so three flags stand beside two positions,
    // one for each eye.
    EXPECT_EQ(lPlain.Root().Count("Position"), 2);

    // The writer already exists when the option changes, so this also shows that the option is
    // looked at when the content is written and not just when the writer is made.
    mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|EMBEDDED", true);
    const PqxFileTree lEmbedded = ContentOf(lStereo);
    EXPECT_EQ(AttributeValuesOf(lEmbedded.Root(), "PrecompFileContent"), std::vector<std::string>{"PRECOMP"});

    // A name that is no regular file leaves the field empty, with a warning.
    lStereo->PrecompFileName.Set(KString(mFolder.File("").c_str()));
    const PqxFileTree lFolder = ContentOf(lStereo);
    // The field must exist and be empty, which differs from the plain write above, where it is
    // missing altogether. The assertion also guards the dereference that follows.
    ASSERT_NE(lFolder.Root().Find("PrecompFileContent"), nullptr);
    EXPECT_TRUE(lFolder.Root().Find("PrecompFileContent")->mValues.empty());
    KString lWarnings;
    mWriter->GetWarnings(lWarnings);
    EXPECT_NE(std::string(lWarnings.BufferConst()).find("Could not embed "), std::string::npos) << lWarnings;
}

TEST_F(PqxWriter7AttributeBlocks, ASwitcherNamesItsCameras)
{
    KPqxCameraSwitcher *lSwitcher = Held<KPqxCameraSwitcher>("switch");
    // A switcher without cameras still writes its CameraIndexName field, with no values in it.
    const PqxFileTree lEmpty = ContentOf(lSwitcher);
    ASSERT_NE(lEmpty.Root().Find("CameraIndexName"), nullptr);
    EXPECT_TRUE(lEmpty.Root().Find("CameraIndexName")->mValues.empty());

    lSwitcher->AddCameraName("persp");
    lSwitcher->AddCameraName("top");
    lSwitcher->SetCameraIndex(2);
    const PqxFileTree lTree = ContentOf(lSwitcher);
    // The camera names go to CameraIndexName in the order they were added, whereas CameraName
    // holds a plain 100. Name is the fixed text "Model::Camera Switcher", although the attribute
    // itself is called "switch".
    const struct
    {
        const char *mField;
        std::vector<std::string> mValues;
    } cFields[] = {
        {"Version", {"101"}},
        {"Name", {"Model::Camera Switcher"}},
        {"CameraId", {"2"}},
        {"CameraName", {"100"}},
        {"CameraIndexName", {"persp", "top"}},
    };
    for (const auto &lField : cFields)
        EXPECT_EQ(AttributeValuesOf(lTree.Root(), lField.mField), lField.mValues) << lField.mField;
}

} // namespace pqxsdk_2012_0::test::writer7_attribute_blocks
