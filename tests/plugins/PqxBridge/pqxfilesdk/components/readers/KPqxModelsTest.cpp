// Model records of the three native readers: the shared fields, the version-5 groups (hidden,
// children, targets, legacy limits and pivots, channels), the rotation space of character
// links, the legacy model section and the inherit-type fix-up.
#include "ObjectsFixture.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "animation/KPqxPropertyCurveNodeName.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxScenePasses.h"
#include "geometry/KPqxNodeAttribute.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxCharacterLink.h"
#include "scene/KPqxNode.h"
#include "geometry/KPqxSkeleton.h"

#include <functional>

namespace pqxsdk_2012_0::test {
namespace {

void ExpectXyz(const KPqxVector4 &pValue, double x, double y, double z)
{
    EXPECT_DOUBLE_EQ(pValue[0], x);
    EXPECT_DOUBLE_EQ(pValue[1], y);
    EXPECT_DOUBLE_EQ(pValue[2], z);
}

/// One "Model" record per case in the "Objects" block of a file, read by the reader of the
/// version into a fresh node.
class ModelRecords : public ObjectsFixture
{
protected:
    explicit ModelRecords(int pVersion)
        : ObjectsFixture(pVersion)
    {
    }

    /// Each record read by the callable into a fresh node, in order, in both encodings.
    template <typename Reader>
    void ReadEach(const std::function<void(Reader &, KPqxNode *)> &pRead,
                  const std::function<void(int, KPqxNode *)> &pCheck, bool pBinaryOnly = false)
    {
        for (const bool lBinary : cObjectEncodings) {
            if (pBinaryOnly && !lBinary)
                continue;
            SCOPED_TRACE(lBinary ? "binary" : "text");
            auto lReader = Open<Reader>(lBinary);
            KPqxFile &lFile = *FileOf(*lReader);
            ASSERT_TRUE(lFile.FieldReadBegin("Objects"));
            ASSERT_TRUE(lFile.FieldReadBlockBegin());
            for (int i = 0; lFile.FieldReadBegin("Model"); ++i) {
                SCOPED_TRACE(i);
                KPqxNode *lNode = KPqxNode::Create(mManager, "M");
                ASSERT_TRUE(lFile.FieldReadBlockBegin());
                pRead(*lReader, lNode);
                lFile.FieldReadBlockEnd();
                lFile.FieldReadEnd();
                pCheck(i, lNode);
            }
        }
    }
};

class PqxModels7 : public ModelRecords
{
protected:
    PqxModels7()
        : ModelRecords(7100)
    {
    }
};

/// A record with only the given fields (no "Version" unless given) and a block in any case.
PqxFixtureField &Bare(PqxFixtureField &pObjects)
{
    PqxFixtureField &lRecord = pObjects.Field("Model").String("Model::M");
    lRecord.Field("Comment").String("");
    return lRecord;
}

TEST_F(PqxModels7, FieldsOfTheRecord)
{
    struct Row
    {
        std::function<void(PqxFixtureField &)> mFill;
        std::function<void(KPqxNode *)> mCheck;
    };
    const Row cRows[] = {
        {[](PqxFixtureField &r) { r.Field("Version").Int(231); },
         [](KPqxNode *n) { EXPECT_TRUE(n->IsFromOldRecord()); }},
        {[](PqxFixtureField &) {}, [](KPqxNode *n) { EXPECT_TRUE(n->IsFromOldRecord()); }},
        {[](PqxFixtureField &r) { r.Field("Version").Int(232); },
         [](KPqxNode *n) { EXPECT_FALSE(n->IsFromOldRecord()); }},
        {[](PqxFixtureField &r) { r.Field("Shading").Char('Y'); },
         [](KPqxNode *n) { EXPECT_EQ(n->GetShadingMode(), 3); }},
        {[](PqxFixtureField &r) { r.Field("Shading").Char('W'); },
         [](KPqxNode *n) { EXPECT_EQ(n->GetShadingMode(), 1); }},
        {[](PqxFixtureField &r) { r.Field("Shading").Char('X'); },
         [](KPqxNode *n) { EXPECT_EQ(n->GetShadingMode(), 0); }},
        {[](PqxFixtureField &r) { r.Field("Culling").String("CullingOnCW"); },
         [](KPqxNode *n) { EXPECT_EQ(n->GetCullingMode(), eCullingOnCW); }},
        {[](PqxFixtureField &r) { r.Field("Culling").String("CullingOnCCW"); },
         [](KPqxNode *n) { EXPECT_EQ(n->GetCullingMode(), eCullingOnCCW); }},
        {[](PqxFixtureField &r) { r.Field("Culling").String("cullingoncw"); },
         [](KPqxNode *n) { EXPECT_EQ(n->GetCullingMode(), eCullingOff); }},
        {[](PqxFixtureField &r) { r.Field("PostTargetRotation").Double(1).Double(2).Double(3); },
         [](KPqxNode *n) {
             const KPqxVector4 lPost = n->GetPostTargetRotation();
             ExpectXyz(lPost, 1, 2, 3);
             EXPECT_EQ(lPost[3], 0.0);
             const KPqxVector4 lUp = n->GetUpTargetRotation();
             ExpectXyz(lUp, 0, 0, 0);
             EXPECT_EQ(lUp[3], 0.0);
         }},
        {[](PqxFixtureField &) {},
         [](KPqxNode *n) {
             EXPECT_TRUE(n->GetMultiLayer());
             EXPECT_EQ(n->GetMultiTake(), 0);
         }},
        {[](PqxFixtureField &r) {
             r.Field("MultiLayer").Bool(false);
             r.Field("MultiTake").Int(2);
         },
         [](KPqxNode *n) {
             EXPECT_FALSE(n->GetMultiLayer());
             EXPECT_EQ(n->GetMultiTake(), 2);
         }},
        {[](PqxFixtureField &r) {
             r.Field("Hidden").String("True");
             r.Field("Properties70").Field("P").String("Visibility").String("Visibility").String("").String("A").Double(
                 0.25);
         },
         [](KPqxNode *n) { EXPECT_DOUBLE_EQ(n->GetVisibilityValue(), 0.25); }},
        {[](PqxFixtureField &r) {
             PqxFixtureField &lProperties = r.Field("Properties70");
             lProperties.Field("P").String("RotationPivot").String("Vector3D").String("Vector").String("").Double(
                 1).Double(2).Double(3);
             lProperties.Field("P").String("TranslationMinX").String("bool").String("").String("").Int(1);
             lProperties.Field("P").String("TranslationMin").String("Vector3D").String("Vector").String("").Double(
                 -1).Double(-2).Double(-3);
         },
         [](KPqxNode *n) {
             ExpectXyz(n->GetRotationPivot(ePqxSourcePivot), 1, 2, 3);
             bool x = false, y = true, z = true;
             n->GetLimits().GetTranslationLimits().GetMinActive(x, y, z);
             EXPECT_TRUE(x);
             EXPECT_FALSE(y);
             ExpectXyz(n->GetLimits().GetTranslationLimits().GetMin(), -1, -2, -3);
         }},
    };
    for (const Row &lRow : cRows)
        lRow.mFill(Bare(*mObjects));
    ReadEach<KPqxReaderNative7>(
        [](KPqxReaderNative7 &r, KPqxNode *n) {
            n->SetShadingMode(4);
            r.ReadModel(n);
        },
        [&](int i, KPqxNode *n) { cRows[i].mCheck(n); });
}

TEST_F(PqxModels7, GenericNodeReadsItsProperties)
{
    PqxFixtureField &lRecord = mObjects->Field("GenericNode").String("GenericNode::G");
    lRecord.Field("Version").Int(100);
    lRecord.Field("Properties70").Field("P").String("Weight").String("double").String("Number").String("U").Double(2);
    auto lReader = Open<KPqxReaderNative7>(true);
    KPqxFile &lFile = *FileOf(*lReader);
    ASSERT_TRUE(lFile.FieldReadBegin("Objects") && lFile.FieldReadBlockBegin());
    ASSERT_TRUE(lFile.FieldReadBegin("GenericNode") && lFile.FieldReadBlockBegin());
    KPqxGenericNode *lNode = KPqxGenericNode::Create(mManager, "G");
    EXPECT_TRUE(lReader->ReadGenericNode(lNode));
    EXPECT_DOUBLE_EQ(Number(lNode, "Weight"), 2.0);
}

class PqxModels6 : public ModelRecords
{
protected:
    PqxModels6()
        : ModelRecords(6100)
    {
    }
};

TEST_F(PqxModels6, SharedFieldsAndTheAttributeCopy)
{
    PqxFixtureField &lFirst = Bare(*mObjects);
    lFirst.Field("Version").Int(231);
    lFirst.Field("Shading").Char('T');
    lFirst.Field("Culling").String("CullingOnCCW");
    lFirst.Field("UpTargetRotation").Double(4).Double(5).Double(6);
    PqxFixtureField &lProperties = lFirst.Field("Properties60");
    lProperties.Field("Property").String("FocalLength").String("Number").String("").Double(55.0);
    lProperties.Field("Property").String("FieldOfView").String("Number").String("").Double(12.0);
    ReadEach<KPqxReaderNative6>(
        [&](KPqxReaderNative6 &r, KPqxNode *n) {
            // The attribute the hand-off would attach; its values come from the node's block.
            n->SetNodeAttribute(KPqxCamera::Create(mManager, "camera"));
            KPqxProperty::CreateOnObject(n, DTNumber, "FocalLength");
            r.ReadModel(n, "Camera", nullptr);
        },
        [](int, KPqxNode *n) {
            EXPECT_TRUE(n->IsFromOldRecord());
            EXPECT_EQ(n->GetShadingMode(), 4);
            EXPECT_EQ(n->GetCullingMode(), eCullingOnCCW);
            ExpectXyz(n->GetUpTargetRotation(), 4, 5, 6);
            KPqxCamera *lCamera = n->GetCamera();
            ASSERT_NE(lCamera, nullptr);
            EXPECT_DOUBLE_EQ(lCamera->FindProperty("FocalLength").Get<double>(ePqxDouble), 55.0);
        });
}

class PqxModels5 : public ModelRecords
{
protected:
    PqxModels5()
        : ModelRecords(5800)
    {
    }
};

TEST_F(PqxModels5, HiddenChildrenAndTargets)
{
    Bare(*mObjects).Field("Hidden").String("true");
    Bare(*mObjects).Field("Hidden").String("Bogus");
    Bare(*mObjects).Field("Children").String("Model::A").String("Model::B").String("").String("Model::C");
    PqxFixtureField &lTargets = Bare(*mObjects);
    lTargets.Field("LookAtModel").String("Model::T");
    lTargets.Field("UpVectorModel").String("Model::U");
    lTargets.Field("PostTargetRotation").Double(7).Double(8).Double(9);
    std::vector<KPqxNode *> lNodes;
    ReadEach<KPqxReaderNative5>(
        [&](KPqxReaderNative5 &r, KPqxNode *n) {
            r.ReadModel(n);
            lNodes.push_back(n);
            if (lNodes.size() == 4) {
                EXPECT_EQ(r.mLookAtNames.GetCount(), 1);
                EXPECT_EQ(r.mLookAtNames.Find("T"), n);
                EXPECT_EQ(r.mUpVectorNames.Find("U"), n);
            }
        },
        [](int i, KPqxNode *n) {
            switch (i) {
            case 0:
                EXPECT_DOUBLE_EQ(n->GetVisibilityValue(), 0.0);
                EXPECT_FALSE(n->Show.Get());
                break;
            case 1:
                EXPECT_DOUBLE_EQ(n->GetVisibilityValue(), 1.0);
                EXPECT_TRUE(n->Show.Get());
                break;
            case 2:
                ASSERT_EQ(n->GetAddedNameCount(), 2);
                EXPECT_STREQ(n->GetAddedName(0), "A");
                EXPECT_STREQ(n->GetAddedName(1), "B");
                break;
            default:
                ExpectXyz(n->GetPostTargetRotation(), 7, 8, 9);
                break;
            }
        },
        true);
}

TEST_F(PqxModels5, ChannelDefaultsSetThePropertiesTheyName)
{
    PqxFixtureField &lRecord = Bare(*mObjects);
    PqxFixtureField &lTranslation = lRecord.Field("Channel").String("T");
    lTranslation.Field("Channel").String("X").Field("Default").Double(1);
    lTranslation.Field("Channel").String("Y").Field("Default").Double(2);
    lTranslation.Field("Channel").String("Z").Field("Default").Double(3);
    lRecord.Field("Channel").String("Visibility").Field("Default").Double(0.5);
    PqxFixtureField &lRotation = lRecord.Field("Channel").String("R");
    for (const char *lName : {"X", "Y", "Z", "W", "V"})
        lRotation.Field("Channel").String(lName).Field("Default").Double(9);
    ReadEach<KPqxReaderNative5>([](KPqxReaderNative5 &r, KPqxNode *n) { r.ReadModel(n); },
                                [](int, KPqxNode *n) {
                                    ExpectXyz(n->FindProperty("Lcl Translation").Get<KPqxVector4>(ePqxDouble3), 1, 2,
                                              3);
                                    EXPECT_DOUBLE_EQ(n->GetVisibilityValue(), 0.5);
                                    ExpectXyz(n->FindProperty("Lcl Rotation").Get<KPqxVector4>(ePqxDouble3), 0, 0, 0);
                                },
                                true);
}

TEST_F(PqxModels5, TakeModeCopiesKeyedCurvesIntoTheLayersCurveNode)
{
    auto lReader = Make<KPqxReaderNative5>();
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    KPqxAnimStack *lStack = KPqxAnimStack::Create(lScene, "take");
    KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(lScene, "layer");
    lStack->AddMember(lLayer);
    lReader->mAnimLayer = lLayer;
    KPqxNode *lNode = KPqxNode::Create(mManager, "N");
    lScene->GetRootNode()->AddChild(lNode);

    KFCurveNode *lChannels = KFCurveNodeCreate("temp", static_cast<KFCurveNodeType *>(nullptr));
    KFCurveNode *lTranslation = KFCurveNodeCreate("T", static_cast<KFCurveNodeType *>(nullptr));
    lChannels->AddChild(lTranslation);
    const std::pair<const char *, float> cAxes[] = {{"X", 1.0f}, {"Y", 2.0f}, {"Z", 3.0f}};
    for (const auto &[lName, lValue] : cAxes) {
        KFCurveNode *lAxis = KFCurveNodeCreate(lName, static_cast<KFCurveNodeType *>(nullptr));
        KFCurve *lCurve = KFCurve::Create();
        lCurve->SetDefaultValue(lValue);
        lCurve->AppendKeyFast(KTime(100), lValue * 10.0f);
        lAxis->SetCurve(lCurve);
        lTranslation->AddChild(lAxis);
    }
    KPqxProperty lProperty = lNode->FindProperty("Lcl Translation");
    lReader->ApplyChannelToProperty(lChannels, lProperty, false);
    KFCurveNodeDestroy(lChannels);

    ExpectXyz(lProperty.Get<KPqxVector4>(ePqxDouble3), 1, 2, 3);
    KPqxAnimCurveNode *lCurveNode = lProperty.GetCurveNode(lLayer, false);
    ASSERT_NE(lCurveNode, nullptr);
    for (int i = 0; i < 3; ++i) {
        KPqxAnimCurve *lCurve = lCurveNode->GetCurve(i);
        ASSERT_NE(lCurve, nullptr) << i;
        ASSERT_NE(lCurve->GetKFCurve(), nullptr);
        EXPECT_EQ(lCurve->GetKFCurve()->GetKeyCount(), 1) << i;
    }
}

TEST(PqxPropertyCurveNodeName, ShortNamesForTheLocalTransform)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxNode *lNode = KPqxNode::Create(lManager, "N");
    const std::pair<const char *, const char *> cRows[] = {
        {"Lcl Translation", "T"}, {"Lcl Rotation", "R"}, {"Lcl Scaling", "S"}, {"Visibility", "Visibility"}};
    for (const auto &[lProperty, lName] : cRows)
        EXPECT_STREQ(KPqxPropertyCurveNodeName(lNode->FindProperty(lProperty)).BufferConst(), lName);
    lManager->Destroy();
}

class PqxLegacyModels5 : public ObjectsFixture
{
protected:
    PqxLegacyModels5()
        : ObjectsFixture(5000)
    {
    }

    /// The legacy section's records read by `ReadModelSection` from the main section.
    template <typename Check>
    void ReadSection(Check pCheck)
    {
        auto lReader = Open<KPqxReaderNative5>(false);
        KPqxFile &lFile = *FileOf(*lReader);
        lReader->DetectPreVersion6Layout(false);
        ASSERT_TRUE(lFile.IsBeforeVersion6());
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        EXPECT_TRUE(lReader->ReadModelSection(lScene));
        pCheck(*lReader);
    }

    PqxFixtureField &Model(const char *pName) { return mFixture.Field("Model").String(pName); }
};

using PqxLegacyModelSection = PqxLegacyModels5;

TEST_F(PqxLegacyModelSection, EveryModelFieldGivesANode)
{
    Model("Model::A").Field("Version").Int(232);
    Model("Model::B").Field("Culling").String("CullingOnCW");
    Model("Model::C");
    Model("").Field("Version").Int(100);
    ReadSection([](KPqxReaderNative5 &r) {
        EXPECT_EQ(r.mObjectTable.GetCount(), 4);
        EXPECT_EQ(r.mNodeMap.size(), 3u);
        EXPECT_NE(r.mObjectTable.Find("C"), nullptr);
        EXPECT_EQ(r.mNodeMap.Find("C"), nullptr);
        auto *lB = static_cast<KPqxNode *>(r.mNodeMap.Find("B"));
        ASSERT_NE(lB, nullptr);
        EXPECT_EQ(lB->GetCullingMode(), eCullingOnCW);
        EXPECT_NE(r.mNodeMap.Find(""), nullptr);
    });
}

TEST_F(PqxLegacyModelSection, LimitsBlock)
{
    PqxFixtureField &lLimits = Model("Model::A").Field("Limits");
    lLimits.Field("RType").Int(0);
    lLimits.Field("TXDefault").Double(1);
    lLimits.Field("TYDefault").Double(2);
    lLimits.Field("TZDefault").Double(3);
    lLimits.Field("RAuto").Int(0);
    lLimits.Field("TEnable").Int(1);
    lLimits.Field("RXAxis").Double(10);
    lLimits.Field("RYDefault").Double(5);
    Model("Model::B").Field("Limits").Field("RClampType").Int(1);
    ReadSection([](KPqxReaderNative5 &r) {
        auto *lA = static_cast<KPqxNode *>(r.mNodeMap.Find("A"));
        auto *lB = static_cast<KPqxNode *>(r.mNodeMap.Find("B"));
        ASSERT_TRUE(lA && lB);
        EPqxRotationOrder lOrder = ePqxEulerXYZ;
        lA->GetRotationOrder(ePqxSourcePivot, lOrder);
        EXPECT_EQ(lOrder, ePqxSphericXYZ);
        lB->GetRotationOrder(ePqxSourcePivot, lOrder);
        EXPECT_EQ(lOrder, ePqxEulerXYZ);
        const KPqxNodeLimits &lLimitsA = lA->GetLimits();
        ExpectXyz(lLimitsA.GetTranslationLimits().GetMin(), 1, 2, 3);
        ExpectXyz(lLimitsA.GetTranslationLimits().GetMax(), 1, 2, 3);
        ExpectXyz(lLimitsA.GetScalingLimits().GetMin(), 1, 1, 1);
        ExpectXyz(lLimitsA.GetScalingLimits().GetMax(), 1, 1, 1);
        EXPECT_TRUE(lLimitsA.GetRotationLimitActive());
        EXPECT_FALSE(lLimitsA.GetTranslationLimitActive());
        EXPECT_TRUE(lA->GetRotationSpaceForLimitOnly(ePqxSourcePivot));
        EXPECT_FALSE(lB->GetRotationSpaceForLimitOnly(ePqxSourcePivot));
        EXPECT_FALSE(lB->GetLimits().GetRotationLimitActive());
        bool x = false, y = false, z = false;
        lLimitsA.GetTranslationLimits().GetMinActive(x, y, z);
        EXPECT_TRUE(x && y && z);
        lLimitsA.GetTranslationLimits().GetMaxActive(x, y, z);
        EXPECT_TRUE(x && y && z);
        lLimitsA.GetRotationLimits().GetMinActive(x, y, z);
        EXPECT_FALSE(x || y || z);
        ExpectXyz(lA->GetPostRotation(ePqxSourcePivot), 10, 0, 0);
        ExpectXyz(lA->GetPreRotation(ePqxSourcePivot), 0, 5, 0);
    });
}

TEST_F(PqxLegacyModelSection, PivotsBlock)
{
    PqxFixtureField &lFile = Model("Model::A").Field("Pivots").Field("File");
    lFile.Field("PivotEnabled").Int(1);
    lFile.Field("RotationPivot").Double(1).Double(2).Double(3);
    lFile.Field("ScalingPivot").Double(4).Double(5);
    PqxFixtureField &lPackage = Model("Model::B").Field("Pivots").Field("Package");
    lPackage.Field("PivotEnabled").Int(0);
    lPackage.Field("PreRotation").Double(9).Double(8).Double(7);
    ReadSection([](KPqxReaderNative5 &r) {
        auto *lA = static_cast<KPqxNode *>(r.mNodeMap.Find("A"));
        auto *lB = static_cast<KPqxNode *>(r.mNodeMap.Find("B"));
        ASSERT_TRUE(lA && lB);
        EXPECT_EQ(lA->GetPivotState(ePqxDestinationPivot), ePqxPivotActive);
        EXPECT_EQ(lA->GetPivotState(ePqxSourcePivot), ePqxPivotReference);
        ExpectXyz(lA->GetRotationPivot(ePqxDestinationPivot), 1, 2, 3);
        ExpectXyz(lA->GetScalingPivot(ePqxDestinationPivot), 4, 5, 0);
        ExpectXyz(lA->GetRotationPivot(ePqxSourcePivot), 0, 0, 0);
        EXPECT_EQ(lB->GetPivotState(ePqxSourcePivot), ePqxPivotReference);
        ExpectXyz(lB->GetPreRotation(ePqxSourcePivot), 9, 8, 7);
    });
}

TEST_F(PqxLegacyModelSection, FixUpDoesNotRunForTheLegacyLayoutAndRunsOnFlaggedSkeletons)
{
    KPqxSdkManager &lManager = *mManager;
    struct Row
    {
        bool mFlag;
        bool mSkeletonParent;
        int mInherit;
        int mExpected;
    };
    const Row cRows[] = {{true, false, 2, 1}, {true, true, 2, 2}, {false, false, 2, 2}, {true, false, 0, 0}};
    for (const Row &lRow : cRows) {
        KPqxScene *lScene = KPqxScene::Create(&lManager, "scene");
        KPqxNode *lParent = KPqxNode::Create(&lManager, "P");
        KPqxNode *lChild = KPqxNode::Create(&lManager, "C");
        lScene->GetRootNode()->AddChild(lParent);
        lParent->AddChild(lChild);
        if (lRow.mSkeletonParent)
            lParent->SetNodeAttribute(KPqxSkeleton::Create(&lManager, "ps"));
        lChild->SetNodeAttribute(KPqxSkeleton::Create(&lManager, "cs"));
        lChild->SetLegacyModel(lRow.mFlag);
        lChild->SetInheritType(lRow.mInherit);
        FixSkeletonInheritType(lScene->GetRootNode());
        EXPECT_EQ(lChild->GetInheritType(), lRow.mExpected);
    }
}

TEST_F(PqxModels7, RotationSpaceOfACharacterLink)
{
    PqxFixtureField &lSpace = Bare(*mObjects).Field("ROTATIONSPACE");
    lSpace.Field("MIN").Double(1).Double(2).Double(3);
    lSpace.Field("PRE").Double(4).Double(5).Double(6);
    lSpace.Field("ORDER").Int(3);
    lSpace.Field("YMAXENABLE").Int(1);
    Bare(*mObjects).Field("NAME").String("x");
    KPqxCharacterLink lLink;
    ReadEach<KPqxReaderNative7>([&](KPqxReaderNative7 &r, KPqxNode *) { r.ReadRotationSpace(lLink); },
                                [&](int i, KPqxNode *) {
                                    EXPECT_EQ(lLink.mHasRotationSpace, i == 0);
                                    ExpectXyz(lLink.mRotationLimits.GetMin(), 1, 2, 3);
                                    ExpectXyz(lLink.mRotationLimits.GetMax(), 1, 2, 3);
                                    ExpectXyz(lLink.mPreRotation, 4, 5, 6);
                                    EXPECT_EQ(lLink.mRotationOrder, 3);
                                    EXPECT_DOUBLE_EQ(lLink.mAxisLength, 0.0);
                                    bool x = true, y = false, z = true;
                                    lLink.mRotationLimits.GetMaxActive(x, y, z);
                                    EXPECT_FALSE(x);
                                    EXPECT_TRUE(y);
                                    EXPECT_FALSE(z);
                                });
}

} // namespace
} // namespace pqxsdk_2012_0::test
