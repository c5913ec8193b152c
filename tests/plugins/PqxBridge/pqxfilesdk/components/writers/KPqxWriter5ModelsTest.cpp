// The version-5 writer's model blocks and camera switcher section, read back from its files.
#include "Writer5Fixture.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/memory/KPqxMemory.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxSceneCameras.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxLimits.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"
#include "writers/KPqxWriterPqx5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer5_models {

// Holds the write-and-read-back path most tests here share: a test builds a scene, WriteModels
// turns its body into a parsed tree, and the test looks up fields by name in that tree. Animate
// and TakeLayer prepare scenes whose properties have curves before the write.
class PqxWriter5Models : public Writer5Fixture
{
protected:
    /// The scene's body written into a binary memory file, marked before version 6 as own
    /// files and pose scenes are unless told otherwise, read back.
    PqxFileTree WriteModels(KPqxScene *pScene, bool pBeforeVersion6 = true)
    {
        // Declared before the file because the file is given the raw writer pointer. Locals are
        // destroyed in reverse order, so the file goes first and never outlives the writer it
        // points to.
        Owned<KPqxWriterPqx5> lWriter(KPqxNew<KPqxWriterPqx5>(*mManager, mExporter, 0));
        KPqxFile lFile;
        EXPECT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, lWriter.get(), true, false));
        // Set between opening the file and writing the body, since the writer consults the mark
        // while it writes: with false the model blocks gain a Properties section.
        lFile.SetBeforeVersion6(pBeforeVersion6);
        EXPECT_TRUE(lWriter->WriteBody(pScene, &lFile, 0)) << lWriter->GetLastErrorString();
        return CloseAndReadMemory(lFile);
    }
    /// The first layer of a stack "Take" of the scene, made when missing.
    static KPqxAnimLayer *TakeLayer(KPqxScene &pScene)
    {
        // Creating a stack only when none exists lets repeated calls share one take, so a camera's
        // roll and field of view end up keyed on the same layer.
        if (!pScene.RootProperty.GetSrcObject<KPqxAnimStack>())
            pScene.CreateAnimStack("Take");
        // Relies on a new stack already having a layer as member 0; nothing here adds one.
        return KPqxCast<KPqxAnimLayer>(pScene.RootProperty.GetSrcObject<KPqxAnimStack>()->GetMember(0));
    }
    /// A curve on the single-value property in the scene's take, with a key when asked.
    static void Animate(KPqxScene &pScene, const KPqxProperty &pProperty, bool pKeyed = true)
    {
        // The true argument asks for the curve to be created when the property has none. A failed
        // ASSERT in this helper returns from the helper only, so the calling test carries on.
        KPqxAnimCurve *lCurve = pProperty.GetCurve<KPqxAnimCurve>(TakeLayer(pScene), true);
        ASSERT_NE(lCurve, nullptr) << pProperty.GetName().BufferConst();
        // With pKeyed false the curve exists but stays empty, which separates having a curve from
        // being animated.
        if (pKeyed)
            lCurve->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 1.0f));
    }
};

TEST_F(PqxWriter5Models, BlocksFollowThePreOrderAndNameTheirChildren)
{
    // B sits under A while C is a second top-level node, so the expected order tells the
    // traversals apart: pre-order gives A, B, C, whereas level by level would give A, C, B.
    KPqxScene *lScene = NewScene();
    KPqxNode *lA = PqxSceneAddNode(*lScene, nullptr, "A");
    KPqxNode *lB = PqxSceneAddNode(*lScene, lA, "B");
    KPqxNode *lC = PqxSceneAddNode(*lScene, nullptr, "C");
    lA->SetShadingMode(0);
    lB->Visibility.Set(0.0);
    lB->SetShadingMode(3);
    lC->SetCullingMode(static_cast<EPqxCullingMode>(7));
    const PqxFileTree lTree = WriteModels(lScene);
    std::vector<std::string> lBlocks;
    for (const PqxFileNode *lModel : lTree.Root().Children("Model"))
        lBlocks.push_back(lModel->mValues.at(0).AsText());
    // The blocks are direct children of the tree's root, so B has its own block beside A's, and
    // the hierarchy shows only in A's Children field. Comparing the whole list also catches an
    // extra or repeated block.
    EXPECT_EQ(lBlocks, (std::vector<std::string>{"Model::A", "Model::B", "Model::C"})) << lTree.Print();
    const PqxFileNode *lModelA = ModelOf(lTree, "A");
    const PqxFileNode *lModelB = ModelOf(lTree, "B");
    const PqxFileNode *lModelC = ModelOf(lTree, "C");
    ASSERT_TRUE(lModelA && lModelB && lModelC);
    EXPECT_EQ(TextsOf(lModelA->Find("Children")), std::vector<std::string>{"Model::B"});
    EXPECT_EQ(lModelB->Find("Children"), nullptr);
    EXPECT_EQ(lModelC->Find("Children"), nullptr);
    EXPECT_EQ(lModelA->Find("Version")->mValues.at(0).AsInteger(), 194);
    EXPECT_EQ(lModelA->Find("Hidden"), nullptr);
    EXPECT_EQ(TextsOf(lModelB->Find("Hidden")), std::vector<std::string>{"True"});
    EXPECT_EQ(lModelA->Find("Shading"), nullptr) << "shading mode 0 has no field";
    ASSERT_NE(lModelB->Find("Shading"), nullptr);
    // The shading field holds a character code read as an integer, so mode 3 is compared with 'Y',
    // which is 89 in ASCII.
    EXPECT_EQ(lModelB->Find("Shading")->mValues.at(0).AsInteger(), 'Y');
    EXPECT_EQ(TextsOf(lModelC->Find("Culling")), std::vector<std::string>{"CullingOff"});
    lScene->Destroy();
}

TEST_F(PqxWriter5Models, LimitsWriteWhatDiffersFromTheirNeutralValues)
{
    // One limits case: mSet prepares the node, then the names in mPresent must exist under Limits
    // and those in mAbsent must not.
    struct Row
    {
        const char *mCase;
        std::function<void(KPqxNode &)> mSet;
        std::vector<std::string> mPresent;
        std::vector<std::string> mAbsent;
    };
    const double lNaN = std::numeric_limits<double>::quiet_NaN();
    const Row cRows[] = {
        {"nothing switched on", [](KPqxNode &) {}, {"TAuto", "RAuto", "SAuto"}, {"TEnable", "REnable", "SEnable"}},
        {"scaling at its defaults",
         [](KPqxNode &pNode) {
             // For scaling the neutral bound is 1, not 0. Both bounds are 1 here, so even with the
             // minimum switched on for three axes only the group's SAuto and SEnable are expected.
             KPqxNodeLimits &lLimits = pNode.GetLimits();
             lLimits.SetScalingLimitActive(true);
             lLimits.GetScalingLimits().SetMinActive(true, true, true);
             lLimits.GetScalingLimits().SetMin(KPqxVector4(1, 1, 1));
             lLimits.GetScalingLimits().SetMax(KPqxVector4(1, 1, 1));
         },
         {"SAuto", "SEnable"},
         {"SXDefault", "SYDefault", "SZDefault", "SXMin", "SYMin", "SZMin", "SXMax", "SYMax", "SZMax"}},
        {"a rotation axis along z",
         [](KPqxNode &pNode) {
             // Only z differs from zero in the post rotation (0, 0, 1), so RZAxis is written and
             // the x and y axis fields are left out.
             pNode.GetLimits().SetRotationLimitActive(true);
             pNode.SetPostRotation(ePqxSourcePivot, KPqxVector4(0, 0, 1));
         },
         {"REnable", "RZAxis"},
         {"RXAxis", "RYAxis", "RType", "RClampType", "AxisLen"}},
        {"a translation minimum that is no number",
         [lNaN](KPqxNode &pNode) {
             // NaN is unequal to everything, yet greater-than and less-than tests on it are false.
             // A writer that tested the distance from zero against a tolerance could drop the
             // field, so this row demands TXMin while the zero y and z stay absent.
             pNode.GetLimits().SetTranslationLimitActive(true);
             pNode.GetLimits().GetTranslationLimits().SetMin(KPqxVector4(lNaN, 0, 0));
         },
         {"TEnable", "TXMin"},
         {"TYMin", "TZMin"}},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        KPqxScene *lScene = NewScene();
        lRow.mSet(*PqxSceneAddNode(*lScene, nullptr, "limited"));
        const PqxFileTree lTree = WriteModels(lScene);
        const PqxFileNode *lModel = ModelOf(lTree, "limited");
        ASSERT_NE(lModel, nullptr) << lTree.Print();
        const PqxFileNode *lLimits = lModel->Find("Limits");
        ASSERT_NE(lLimits, nullptr);
        for (const std::string &lName : lRow.mPresent)
            EXPECT_NE(lLimits->Find(lName), nullptr) << lName << "\n" << lTree.Print();
        for (const std::string &lName : lRow.mAbsent)
            EXPECT_EQ(lLimits->Find(lName), nullptr) << lName;
        // Only the rotation row has this field. Its presence is already required by mPresent, so
        // the condition just limits the value check to the row it fits.
        if (const PqxFileNode *lAxis = lLimits->Find("RZAxis")) {
            EXPECT_EQ(lAxis->mValues.at(0).AsReal(), 1.0);
        }
        if (const PqxFileNode *lMin = lLimits->Find("TXMin")) {
            // NaN does not equal itself, so an equality check would fail even on a correct round
            // trip.
            EXPECT_TRUE(std::isnan(lMin->mValues.at(0).AsReal()));
        }
        lScene->Destroy();
    }
}

TEST_F(PqxWriter5Models, LookAtTargetsAndTheirRotations)
{
    KPqxScene *lScene = NewScene();
    KPqxNode *lTarget = PqxSceneAddNode(*lScene, nullptr, "target");
    KPqxNode *lUp = PqxSceneAddNode(*lScene, nullptr, "up");
    KPqxNode *lLooking = PqxSceneAddNode(*lScene, nullptr, "looking");
    lLooking->SetTarget(lTarget);
    lLooking->SetTargetUp(lUp);
    lLooking->SetPostTargetRotation(KPqxVector4(0, 90, 0));
    // 1e-7 is non-zero but below the 1e-6 tolerance, so the field is dropped as a whole. The 90
    // degree rotation above passes it and is written with all three components, zeros included.
    lLooking->SetUpTargetRotation(KPqxVector4(1e-7, 0, 0));
    const PqxFileTree lTree = WriteModels(lScene);
    const PqxFileNode *lModel = ModelOf(lTree, "looking");
    ASSERT_NE(lModel, nullptr) << lTree.Print();
    EXPECT_EQ(TextsOf(lModel->Find("LookAtModel")), std::vector<std::string>{"Model::target"});
    EXPECT_EQ(TextsOf(lModel->Find("PostTargetRotation")), (std::vector<std::string>{"0", "90", "0"}));
    EXPECT_EQ(lModel->Find("UpTargetRotation"), nullptr) << "a rotation within 1e-6 of zero is left out";
    EXPECT_EQ(TextsOf(lModel->Find("UpVectorModel")), std::vector<std::string>{"Model::up"});
    lScene->Destroy();
}

TEST_F(PqxWriter5Models, AnimatedListsNameTheKeyedChannelsOfTheNodesKind)
{
    const std::vector<std::string> lTransform = {"mTranslationProperty", "mRotationProperty", "mScalingProperty"};
    const std::vector<std::string> lTransformNames = {"Lcl Translation", "Lcl Rotation", "Lcl Scaling"};
    // In mAdded the first string is expected in AnimatedProperty and the second in Animated, at
    // the same position in both lists.
    struct Row
    {
        const char *mCase;
        std::function<void(KPqxScene &, KPqxNode &)> mSet;
        std::vector<std::pair<std::string, std::string>> mAdded;
    };
    const Row cRows[] = {
        {"a plain node", [](KPqxScene &, KPqxNode &) {}, {}},
        {"a light with a keyed intensity",
         [](KPqxScene &pScene, KPqxNode &pNode) {
             KPqxLight *lLight = KPqxLight::Create(&pScene, "light");
             pNode.SetNodeAttribute(lLight);
             Animate(pScene, lLight->Intensity);
         },
         {{"mIntensity", "Intensity"}}},
        {"a camera with a keyed roll and field of view",
         [](KPqxScene &pScene, KPqxNode &pNode) {
             KPqxCamera *lCamera = KPqxCamera::Create(&pScene, "camera");
             pNode.SetNodeAttribute(lCamera);
             Animate(pScene, lCamera->Roll);
             Animate(pScene, lCamera->FieldOfView);
         },
         {{"mRollProperty", "Roll"}, {"mApertureProperty", "FieldOfView"}}},
        {"a camera whose curve has no key",
         [](KPqxScene &pScene, KPqxNode &pNode) {
             KPqxCamera *lCamera = KPqxCamera::Create(&pScene, "camera");
             pNode.SetNodeAttribute(lCamera);
             // Asks for a curve without a key; the row expects no addition, so a curve alone does
             // not make the roll count as animated.
             Animate(pScene, lCamera->Roll, false);
         },
         {}},
        {"a switcher with a keyed camera index",
         [](KPqxScene &pScene, KPqxNode &pNode) {
             KPqxCameraSwitcher *lSwitcher = KPqxCameraSwitcher::Create(&pScene, "switcher");
             pNode.SetNodeAttribute(lSwitcher);
             Animate(pScene, lSwitcher->CameraIndex);
         },
         {{"mCameraIndexProperty", "Camera Index"}}},
        {"a user property",
         [](KPqxScene &, KPqxNode &pNode) {
             // No curve is made for this property, yet it is expected in both lists, unlike the
             // unkeyed camera roll. The listed name is "Weight", without the part in parentheses.
             KPqxProperty lWeight = KPqxProperty::CreateOnObject(&pNode, DTNumber, "Weight (Number)", "Heavy");
             lWeight.ModifyFlag(KPqxProperty::eUser, true);
             lWeight.SetMinLimit(0.0);
         },
         {{"Weight", "Weight"}}},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        KPqxScene *lScene = NewScene();
        KPqxNode *lNode = PqxSceneAddNode(*lScene, nullptr, "animated");
        lRow.mSet(*lScene, *lNode);
        const PqxFileTree lTree = WriteModels(lScene);
        const PqxFileNode *lModel = ModelOf(lTree, "animated");
        ASSERT_NE(lModel, nullptr) << lTree.Print();
        // Starts from the three transform channels in every row: they are listed even for the
        // plain node, which has no keys. Additions must follow them in order, since whole lists
        // are compared.
        std::vector<std::string> lMembers = lTransform, lNames = lTransformNames;
        for (const auto &lAdded : lRow.mAdded) {
            lMembers.push_back(lAdded.first);
            lNames.push_back(lAdded.second);
        }
        EXPECT_EQ(TextsOf(lModel->Find("AnimatedProperty")), lMembers);
        EXPECT_EQ(TextsOf(lModel->Find("Animated")), lNames);
        lScene->Destroy();
    }
}

TEST_F(PqxWriter5Models, UserPropertiesCarryTheirFiniteLimits)
{
    KPqxScene *lScene = NewScene();
    KPqxNode *lNode = PqxSceneAddNode(*lScene, nullptr, "user");
    KPqxProperty lWeight = KPqxProperty::CreateOnObject(lNode, DTNumber, "Weight (Number)", "Heavy");
    lWeight.ModifyFlag(KPqxProperty::eUser, true);
    lWeight.SetMinLimit(0.0);
    // Infinity is set explicitly, so the missing Max shows that the value is filtered out. The
    // minimum of 0 is finite and must be written, not taken for an unset limit.
    lWeight.SetMaxLimit(std::numeric_limits<double>::infinity());
    const PqxFileTree lTree = WriteModels(lScene);
    // Folds a missing model and a missing UserProperty block into one null, so the assertion below
    // can print the tree instead of crashing.
    const PqxFileNode *lBlock = ModelOf(lTree, "user") ? ModelOf(lTree, "user")->Find("UserProperty") : nullptr;
    ASSERT_NE(lBlock, nullptr) << lTree.Print();
    EXPECT_EQ(TextsOf(lBlock->Find("Name")), std::vector<std::string>{"Weight"});
    EXPECT_EQ(TextsOf(lBlock->Find("Type")), std::vector<std::string>{"Number"});
    EXPECT_EQ(TextsOf(lBlock->Find("Label")), std::vector<std::string>{"Heavy"});
    EXPECT_EQ(TextsOf(lBlock->Find("Min")), std::vector<std::string>{"0"});
    EXPECT_EQ(lBlock->Find("Max"), nullptr) << "an infinite limit is left out";
    lScene->Destroy();
}

TEST_F(PqxWriter5Models, PropertiesOnlyInFilesNotMarkedBeforeVersion6)
{
    KPqxScene *lScene = NewScene();
    KPqxNode *lNode = PqxSceneAddNode(*lScene, nullptr, "props");
    lNode->SetNodeAttribute(KPqxCamera::Create(lScene, "cam"));
    // The tree is a temporary, so the node pointer is valid only within this statement. The same
    // scene is then written again with only the mark changed.
    EXPECT_EQ(ModelOf(WriteModels(lScene, true), "props")->Find("Properties"), nullptr);
    const PqxFileTree lTree = WriteModels(lScene, false);
    const PqxFileNode *lProperties = ModelOf(lTree, "props")->Find("Properties");
    ASSERT_NE(lProperties, nullptr) << lTree.Print();
    EXPECT_EQ(lProperties->Find("Version")->mValues.at(0).AsInteger(), 100);
    // Each field is looked up on the node first and then on its camera. Fields that match neither,
    // such as Version, are skipped.
    for (const PqxFileNode &lField : lProperties->mChildren) {
        const KPqxProperty lOwn = lNode->FindProperty(lField.mName.c_str());
        const KPqxProperty lCamera = lNode->GetNodeAttribute()->FindProperty(lField.mName.c_str());
        if (lOwn.IsValid() || lCamera.IsValid()) {
            EXPECT_FALSE((lOwn.IsValid() ? lOwn : lCamera).GetFlag(KPqxProperty::eAnimatable)) << lField.mName;
        }
    }
    EXPECT_EQ(lProperties->Find("Lcl Translation"), nullptr) << "animatable properties are channels";
    lScene->Destroy();
}

TEST_F(PqxWriter5Models, DefaultChannelsComeFromATemporaryTree)
{
    KPqxScene *lScene = NewScene();
    KPqxNode *lNode = PqxSceneAddNode(*lScene, nullptr, "channels");
    lNode->SetNodeAttribute(KPqxLight::Create(lScene, "light"));
    // Counted after the scene is complete and before the write, so any difference afterwards comes
    // from the writer.
    const int lMembers = lScene->GetMemberCount();
    const PqxFileTree lTree = WriteModels(lScene);
    EXPECT_EQ(lScene->GetMemberCount(), lMembers) << "the temporary curve nodes are gone";
    const std::vector<const PqxFileNode *> lChannels = ModelOf(lTree, "channels")->Children("Channel");
    // Three is a lower bound: the first two channels are checked by index, and at least one more
    // is expected with a light attached.
    ASSERT_GE(lChannels.size(), 3u) << lTree.Print();
    EXPECT_EQ(TextsOf(lChannels[0]), std::vector<std::string>{"Transform"});
    std::vector<std::string> lTransform;
    for (const PqxFileNode *lChild : lChannels[0]->Children("Channel"))
        lTransform.push_back(TextsOf(lChild).at(0));
    EXPECT_EQ(lTransform, (std::vector<std::string>{"T", "R", "S"}));
    EXPECT_EQ(TextsOf(lChannels[1]), std::vector<std::string>{"Visibility"});
    lScene->Destroy();
}

TEST_F(PqxWriter5Models, TheSwitcherSectionListsTheCameras)
{
    KPqxScene *lScene = NewScene();
    EXPECT_EQ(WriteModels(lScene).Find("Switcher"), nullptr) << "no camera, no section";
    for (const char *lName : {"front", "side"})
        PqxSceneAddNode(*lScene, nullptr, lName)->SetNodeAttribute(KPqxCamera::Create(lScene, lName));
    PqxFileTree lTree = WriteModels(lScene);
    const PqxFileNode *lSection = lTree.Find("Switcher");
    ASSERT_NE(lSection, nullptr) << lTree.Print();
    EXPECT_EQ(TextsOf(lSection->Find("CameraIndexName")), (std::vector<std::string>{"Model::front", "Model::side"}));
    EXPECT_EQ(lSection->Find("Version"), nullptr) << "no switcher, no model body";
    KPqxCameraSwitcher *lSwitcher = KPqxCameraSwitcher::Create(lScene, "switcher");
    PqxSceneAddNode(*lScene, nullptr, "switch")->SetNodeAttribute(lSwitcher);
    lScene->GetGlobalCameraSettings()->SetCameraSwitcher(lSwitcher);
    // Replaces the tree lSection points into, so that pointer must not be used from here on.
    lTree = WriteModels(lScene);
    ASSERT_NE(lTree.Find("Switcher/Version"), nullptr) << lTree.Print();
    EXPECT_EQ(lTree.Find("Switcher/Version")->mValues.at(0).AsInteger(), 194);
    // Drops the settings' reference before the scene is destroyed along with the switcher.
    lScene->GetGlobalCameraSettings()->SetCameraSwitcher(nullptr);
    lScene->Destroy();
}

TEST_F(PqxWriter5Models, DeepChainsAreWrittenWithoutRecursion)
{
    KPqxScene *lScene = NewScene();
    // One call per level would need 100000 nested frames; at only 100 bytes each that is about 10
    // MB, more than many default stacks hold.
    KPqxNode *lLast = PqxSceneAddDeepChain(*lScene, 100000);
    Owned<KPqxWriterPqx5> lWriter(KPqxNew<KPqxWriterPqx5>(*mManager, mExporter, 0));
    KPqxFile lFile;
    ASSERT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, lWriter.get(), true, false));
    lFile.SetBeforeVersion6(true);
    // Success is the whole check: the file is closed without being parsed.
    EXPECT_TRUE(lWriter->WriteBody(lScene, &lFile, 0));
    lFile.ProjectClose();
    // The chain is taken down from its last node before the scene is destroyed, so Destroy does
    // not have to deal with that depth.
    PqxSceneDestroyDeepChain(lLast);
    lScene->Destroy();
}

} // namespace pqxsdk_2012_0::test::writer5_models
