// Shapes by blend shape and channel, their deform percent and its curves, and the legacy shape
// and curve names.
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPatch.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_shape_channels_test {

class PqxShapeChannels : public ManagedObjects
{
protected:
    void SetUp() override
    {
        mScene = KPqxScene::Create(mManager, "scene");
        ASSERT_TRUE(mScene->CreateAnimStack("Take"));
        mStack = mScene->RootProperty.GetSrcObject<KPqxAnimStack>();
        ASSERT_NE(mStack, nullptr);
        mLayer = KPqxCast<KPqxAnimLayer>(mStack->GetMember(0));
        ASSERT_NE(mLayer, nullptr);
    }
    /// A geometry in the scene on a node, with a skin first and a blend shape second.
    template <typename Geometry>
    Geometry *MakeGeometry(const char *pName)
    {
        auto *lGeometry = Geometry::Create(mScene, pName);
        KPqxNode *lNode = KPqxNode::Create(mScene, "node");
        mScene->GetRootNode()->AddChild(lNode);
        lNode->SetNodeAttribute(lGeometry);
        lGeometry->AddDeformer(KPqxSkin::Create(mScene, "skin"));
        return lGeometry;
    }
    /// A shape in a channel of its own of the geometry's first blend shape.
    KPqxShape *AddNamedShape(KPqxGeometry *pGeometry, const char *pName)
    {
        KPqxShape *lShape = KPqxShape::Create(mScene, pName);
        EXPECT_GE(pGeometry->AddShape(lShape, pName), 0);
        return lShape;
    }
    static KPqxBlendShapeChannel *ChannelOf(KPqxShape *pShape) { return pShape->GetBlendShapeChannel(); }

    KPqxScene *mScene = nullptr;
    KPqxAnimStack *mStack = nullptr;
    KPqxAnimLayer *mLayer = nullptr;
};

TEST_F(PqxShapeChannels, BlendShapeIndicesCountBlendShapesOnly)
{
    KPqxMesh *lMesh = MakeGeometry<KPqxMesh>("mesh");
    KPqxShape *lFirst = AddNamedShape(lMesh, "first");
    EXPECT_EQ(lMesh->GetShapeCount(0, 0), 1);
    EXPECT_EQ(lMesh->GetShape(0, 0, 0), lFirst);
    KPqxShape *lSecond = KPqxShape::Create(mScene, "second");
    ASSERT_TRUE(lMesh->AddShape(0, 0, lSecond, 50.0));
    EXPECT_EQ(lMesh->GetShapeCount(0, 0), 2);
    EXPECT_EQ(static_cast<const KPqxMesh *>(lMesh)->GetShape(0, 0, 1), lSecond);
    EXPECT_EQ(lMesh->GetLastErrorID(), -1);

    struct Case
    {
        int mBlendShape;
        int mChannel;
    };
    for (const Case &lCase : {Case{1, 0}, Case{0, 1}, Case{-1, 0}, Case{0, -1}}) {
        SCOPED_TRACE(lCase.mBlendShape * 10 + lCase.mChannel);
        lMesh->GetError().SetLastErrorID(-1);
        EXPECT_EQ(lMesh->GetShapeCount(lCase.mBlendShape, lCase.mChannel), -1);
        EXPECT_EQ(lMesh->GetLastErrorID(), KPqxGeometry::eParameterOutOfRange);
    }
    lMesh->GetError().SetLastErrorID(-1);
    EXPECT_EQ(lMesh->GetShape(0, 0, 2), nullptr);
    EXPECT_EQ(lMesh->GetLastErrorID(), KPqxGeometry::eParameterOutOfRange);
    EXPECT_FALSE(lMesh->AddShape(0, 0, nullptr));
    EXPECT_EQ(lMesh->GetLastErrorID(), KPqxGeometry::eParameterIsNull);
    EXPECT_EQ(lMesh->GetShapeChannel(0, 0, nullptr), nullptr);
    EXPECT_EQ(lMesh->GetLastErrorID(), KPqxGeometry::eNoShapeCurveFound);
    EXPECT_EQ(lMesh->GetShapeChannel(0, mLayer, false), nullptr);
    EXPECT_EQ(lMesh->GetShapeChannel(0, nullptr, false), nullptr);
    EXPECT_EQ(lMesh->GetLastErrorID(), KPqxGeometry::eNoShapeCurveFound);
    EXPECT_EQ(lMesh->GetShapeChannel(9, mLayer, false), nullptr);
    EXPECT_EQ(lMesh->GetLastErrorID(), KPqxGeometry::eParameterOutOfRange);
}

TEST_F(PqxShapeChannels, DeformPercentByChannelIndexAndName)
{
    KPqxMesh *lMesh = MakeGeometry<KPqxMesh>("mesh");
    KPqxShape *lFirst = AddNamedShape(lMesh, "smile");
    KPqxShape *lSecond = AddNamedShape(lMesh, "frown");
    // Two shapes of one name: the setter changes the first, the getter reads the last.
    lSecond->SetName("smile");
    lMesh->SetShapeDeformPercent(1, 30.0);
    lMesh->SetShapeDeformPercent("smile", 70.0);
    EXPECT_EQ(ChannelOf(lFirst)->DeformPercent.Get(), 70.0);
    EXPECT_EQ(lMesh->GetShapeDeformPercent("smile"), 30.0);
    EXPECT_EQ(lMesh->GetShapeDeformPercent(0), 70.0);
    EXPECT_EQ(lMesh->GetShapeDeformPercent(5), 0.0);
    EXPECT_EQ(lMesh->GetShapeDeformPercent(nullptr), 0.0);
    EXPECT_EQ(lMesh->GetShapeDeformPercent("none"), 0.0);
    lMesh->SetShapeDeformPercent(nullptr, 1.0);
    lMesh->SetShapeDeformPercent(5, 1.0);

    lMesh->SetDeformPercent(0, 1, 12.5);
    EXPECT_EQ(lMesh->GetDeformPercent(0, 1), 12.5);
    EXPECT_EQ(ChannelOf(lSecond)->DeformPercent.Get(), 12.5);
    lMesh->SetDeformPercent(0, 7, 1.0);
    EXPECT_EQ(lMesh->GetDeformPercent(0, 7), 0.0);
    KPqxGeometry::SetChannelDeformPercent(nullptr, 1.0);
    EXPECT_EQ(KPqxGeometry::GetChannelDeformPercent(nullptr), 0.0);
}

TEST_F(PqxShapeChannels, ShapeChannelsMakeAndFindTheDeformPercentCurve)
{
    KPqxMesh *lMesh = MakeGeometry<KPqxMesh>("mesh");
    KPqxShape *lShape = AddNamedShape(lMesh, "smile");
    KPqxAnimCurve *lCurve = lMesh->GetShapeChannel(0, mLayer, true);
    ASSERT_NE(lCurve, nullptr);
    KPqxAnimCurveNode *lCurveNode = ChannelOf(lShape)->DeformPercent.GetCurveNode(mLayer);
    ASSERT_NE(lCurveNode, nullptr);
    EXPECT_STREQ(lCurveNode->GetName(), "DeformPercent");
    EXPECT_EQ(lMesh->GetShapeChannel(0, mLayer, false), lCurve);
    EXPECT_EQ(lMesh->GetShapeChannel("smile", mLayer), lCurve);
    EXPECT_EQ(lMesh->GetShapeChannel(0, 0, mLayer), lCurve);
    EXPECT_EQ(ChannelOf(lShape)->DeformPercent.GetCurve<KPqxAnimCurve>(mLayer), lCurve);
    EXPECT_STREQ(lCurveNode->GetChannelName(0).BufferConst(), "DeformPercent");
    EXPECT_EQ(lCurveNode->GetChannelCurve(0), lCurve);
    EXPECT_EQ(lCurveNode->GetChannelsCount(), 1);
    EXPECT_EQ(ChannelOf(lShape)->DeformPercent.GetCurve<KPqxAnimCurve>(mLayer, true), lCurve) << "no second curve";
    EXPECT_EQ(lCurveNode->GetCurveCount(0), 1);

    lMesh->GetError().SetLastErrorID(-1);
    EXPECT_EQ(lMesh->GetShapeChannel("frown", mLayer), nullptr);
    EXPECT_EQ(lMesh->GetLastErrorID(), KPqxGeometry::eNoShapeCurveFound);
    lMesh->GetError().SetLastErrorID(-1);
    EXPECT_EQ(lMesh->GetShapeChannel(static_cast<const char *>(nullptr), mLayer), nullptr);
    EXPECT_EQ(lMesh->GetLastErrorID(), KPqxGeometry::eNoShapeCurveFound);
}

TEST_F(PqxShapeChannels, ShapeCurvesOfAStackTakeTheNamedStackElseTheFirst)
{
    KPqxMesh *lMesh = MakeGeometry<KPqxMesh>("mesh");
    AddNamedShape(lMesh, "smile");
    ASSERT_TRUE(mScene->CreateAnimStack("Second"));
    auto *lSecond = mScene->RootProperty.FindSrcObject<KPqxAnimStack>("Second");
    ASSERT_NE(lSecond, nullptr);
    auto *lSecondLayer = KPqxCast<KPqxAnimLayer>(lSecond->GetMember(0));

    // The curve is made in the named stack's first layer, else in the first stack's, and
    // answered as the curve of keys it evaluates.
    EXPECT_EQ(lMesh->GetShapeKFCurve(0, false, "Second"), nullptr) << "nothing made without create";
    KFCurve *lInSecond = lMesh->GetShapeKFCurve(0, true, "Second");
    ASSERT_NE(lInSecond, nullptr);
    ASSERT_NE(lMesh->GetShapeChannel(0, lSecondLayer), nullptr);
    EXPECT_EQ(lMesh->GetShapeChannel(0, lSecondLayer)->GetKFCurve(), lInSecond);
    EXPECT_EQ(lMesh->GetShapeChannel(0, mLayer), nullptr);
    KFCurve *lInFirst = lMesh->GetShapeKFCurve(0, true, "missing");
    ASSERT_NE(lMesh->GetShapeChannel(0, mLayer), nullptr);
    EXPECT_EQ(lMesh->GetShapeChannel(0, mLayer)->GetKFCurve(), lInFirst);
    EXPECT_NE(lInFirst, lInSecond);
    EXPECT_EQ(lMesh->GetShapeKFCurve(0, false), lInFirst) << "the first stack without a name";

    lMesh->GetError().SetLastErrorID(-1);
    EXPECT_EQ(lMesh->GetShapeKFCurve(3, true), nullptr);
    EXPECT_EQ(lMesh->GetLastErrorID(), KPqxGeometry::eParameterOutOfRange);

    // Without a scene there is no stack to look in.
    KPqxMesh *lLoose = KPqxMesh::Create(mManager, "loose");
    KPqxShape *lShape = KPqxShape::Create(mManager, "shape");
    ASSERT_GE(lLoose->AddShape(lShape, "shape"), 0);
    EXPECT_EQ(lLoose->GetShapeKFCurve(0, true), nullptr);
}

TEST_F(PqxShapeChannels, LegacyCurveNames)
{
    KPqxPatch *lPatch = MakeGeometry<KPqxPatch>("patch");
    EXPECT_EQ(lPatch->GetLegacyCurveName(0), KString("Shape 01 (Shape)"));
    EXPECT_EQ(lPatch->GetLegacyCurveName(11), KString("Shape 12 (Shape)"));
    EXPECT_TRUE(lPatch->GetLegacyCurveName(-1).IsEmpty());

    struct Case
    {
        const char *mName;
        const char *mLegacy;
    };
    const Case lCases[] = {
        {"smile", "smile (Shape)"},
        {"smile \t", "smile (Shape)"},
        {"smile (Shape)", "smile (Shape)"},
        {"", " (Shape)"},
        {nullptr, " (Shape)"},
    };
    for (const Case &lCase : lCases)
        EXPECT_EQ(KPqxGeometry::AddLegacyCurveSuffix(lCase.mName), KString(lCase.mLegacy))
            << (lCase.mName ? lCase.mName : "null");
}

TEST_F(PqxShapeChannels, PreparedLegacyNamesAreRestored)
{
    struct Case
    {
        bool mMesh;
        const char *mLegacyShape;
        const char *mLegacyCurve;
    };
    for (const Case &lCase : {Case{true, "smile", "smile (Shape)"}, Case{false, "Shape 01", "Shape 01 (Shape)"}}) {
        SCOPED_TRACE(lCase.mMesh);
        KPqxGeometry *lGeometry = lCase.mMesh ? static_cast<KPqxGeometry *>(MakeGeometry<KPqxMesh>("mesh"))
                                              : MakeGeometry<KPqxPatch>("patch");
        KPqxShape *lShape = AddNamedShape(lGeometry, "smile");
        KPqxShape *lStill = AddNamedShape(lGeometry, "blink");
        KPqxAnimCurveNode *lCurveNode = lGeometry->FindProperty("smile").GetCurveNode(mLayer, true);
        ASSERT_NE(lCurveNode, nullptr);
        lCurveNode->SetName("smile curve");

        lGeometry->PrepareLegacyShapeNames("");
        EXPECT_STREQ(lShape->GetName(), "smile");
        lGeometry->PrepareLegacyShapeNames("Take");
        EXPECT_STREQ(lShape->GetName(), lCase.mLegacyShape);
        EXPECT_STREQ(lCurveNode->GetName(), "smile");
        lGeometry->RestoreLegacyShapeNames("Take");
        EXPECT_STREQ(lShape->GetName(), "smile");
        EXPECT_STREQ(lStill->GetName(), "blink");
        EXPECT_STREQ(lCurveNode->GetName(), lCase.mLegacyCurve);
        lGeometry->ClearLegacyShapeNames();
        // With the lists freed nothing is restored.
        lShape->SetName("other");
        lGeometry->RestoreLegacyShapeNames("Take");
        EXPECT_STREQ(lShape->GetName(), "other");
    }
}

TEST_F(PqxShapeChannels, LegacyShapeAnimationMovesToTheShapesProperty)
{
    KPqxPatch *lPatch = MakeGeometry<KPqxPatch>("patch");
    AddNamedShape(lPatch, "smile");
    KPqxAnimCurveNode *lTarget = lPatch->FindProperty("smile").GetCurveNode(mLayer, true);
    ASSERT_NE(lTarget, nullptr);
    KPqxAnimCurve *lOwn = lTarget->CreateCurve(0);
    lPatch->CreateShapeProperty("Shape 01 (Shape)");
    KPqxAnimCurveNode *lLegacy = lPatch->FindProperty("Shape 01 (Shape)").GetCurveNode(mLayer, true);
    ASSERT_NE(lLegacy, nullptr);
    KPqxAnimCurve *lMoved = lLegacy->CreateCurve(0);

    lPatch->ConvertLegacyShapeAnimation(mLayer);
    EXPECT_EQ(lTarget->GetCurve(0, 0), lOwn);
    EXPECT_EQ(lTarget->GetCurve(0, 1), lMoved);
    EXPECT_EQ(lTarget->GetCurveCount(0), 2);
    EXPECT_TRUE(IsListed(lMoved)) << "the curve outlives the legacy curve node";
    EXPECT_EQ(lMoved->RootProperty.GetDstPropertyCount(), 1) << "driving the shape's channel only";
    EXPECT_EQ(lPatch->FindProperty("Shape 01 (Shape)").GetCurveNode(mLayer), nullptr);
}

TEST_F(PqxShapeChannels, LegacyShapeAnimationThatCannotMoveStays)
{
    // A mesh keeps its legacy animation as it is.
    KPqxMesh *lMesh = MakeGeometry<KPqxMesh>("mesh");
    AddNamedShape(lMesh, "smile");
    lMesh->FindProperty("smile").GetCurveNode(mLayer, true);
    lMesh->CreateShapeProperty("smile (Shape)");
    KPqxAnimCurveNode *lMeshLegacy = lMesh->FindProperty("smile (Shape)").GetCurveNode(mLayer, true);
    lMeshLegacy->CreateCurve(0);
    lMesh->ConvertLegacyShapeAnimation(mLayer);
    EXPECT_EQ(lMesh->FindProperty("smile (Shape)").GetCurveNode(mLayer), lMeshLegacy);

    // Channels that do not match: the curves and their curve node stay.
    KPqxPatch *lPatch = MakeGeometry<KPqxPatch>("patch");
    AddNamedShape(lPatch, "smile");
    lPatch->FindProperty("smile").GetCurveNode(mLayer, true);
    KPqxProperty lVector = KPqxProperty::CreateOnObject(lPatch, DTVector, "smile (Shape)");
    lVector.ModifyFlag(KPqxProperty::eAnimatable, true);
    KPqxAnimCurveNode *lLegacy = lVector.GetCurveNode(mLayer, true);
    ASSERT_NE(lLegacy, nullptr);
    ASSERT_EQ(lLegacy->GetChannelsCount(), 3);
    KPqxAnimCurve *lCurve = lLegacy->CreateCurve(1);
    lPatch->ConvertLegacyShapeAnimation(mLayer);
    EXPECT_EQ(lVector.GetCurveNode(mLayer), lLegacy);
    EXPECT_EQ(lLegacy->GetCurve(1, 0), lCurve);
}

} // namespace pqx_shape_channels_test
