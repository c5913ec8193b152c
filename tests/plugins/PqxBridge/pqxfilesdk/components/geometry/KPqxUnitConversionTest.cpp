// Converting whole scenes between length units: top-level nodes and their animation, the pivot
// repair (with the world placement of every node as the check), the deeper nodes, limits,
// clusters, lights, cameras and poses, and the conversion through one root node.
#include "animation/KFCurve.h"
#include "geometry/KPqxSystemUnit.h"

#include "SceneConversionFixture.h"

#include <array>
#include <cmath>
#include <limits>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_unit_conversion_test {

// Converts small scenes from metres to another unit and compares nodes, curves, limits, skin
// clusters, lights, cameras and poses with hand-computed results. The constructor stores metres as
// the scene's unit before each test body, so a conversion to centimetres means a factor of 100
// throughout. Most tests build a scene with helpers of the SceneConversion fixture, call
// ConvertScene once or more, and then read back both what must change and what must stay. The
// central rule is that a factor put on a top-level node reaches its descendants by inheritance, so
// deeper nodes are changed only where that inheritance does not apply.
class PqxUnitConversion : public SceneConversion
{
protected:
    PqxUnitConversion() { Settings().SetSystemUnit(KPqxSystemUnit::m); }

    // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place, which absorbs the
    // rounding of the factor. A failure is reported at a line in here, not at the caller's.
    static void ExpectVector(const pqxDouble3 &pActual, double x, double y, double z)
    {
        EXPECT_DOUBLE_EQ(pActual[0], x);
        EXPECT_DOUBLE_EQ(pActual[1], y);
        EXPECT_DOUBLE_EQ(pActual[2], z);
    }
};

TEST_F(PqxUnitConversion, TopLevelNodesAndTheirCurvesTakeTheFactor)
{
    KPqxNode *lTop = AddNode("top");
    KPqxNode *lDeep = AddNode("deep", lTop);
    KPqxNode *lRrs = AddNode("rrs", lDeep);
    for (KPqxNode *lNode : {lTop, lDeep, lRrs}) {
        lNode->LclTranslation.Set(pqxDouble3{{1, 2, 3}});
        lNode->LclScaling.Set(pqxDouble3{{1, 2, 0.5}});
    }
    // Inherit type 2 keeps the parent's scaling from reaching this node. Its own scaling must
    // therefore take the factor, while its translation is measured in the parent's already scaled
    // space and must not.
    lRrs->SetTransformationInheritType(2);
    KPqxAnimCurveNode *lTopT = Animate(lTop->LclTranslation, "take", {1, 2, 3});
    KPqxAnimCurveNode *lTopS = Animate(lTop->LclScaling, "take", {1, 2, 0.5f});
    KPqxAnimCurveNode *lTopS2 = Animate(lTop->LclScaling, "second take", {2});
    KPqxAnimCurveNode *lDeepT = Animate(lDeep->LclTranslation, "take", {1, 2, 3});
    KPqxAnimCurveNode *lRrsT = Animate(lRrs->LclTranslation, "take", {1, 2, 3});
    KPqxAnimCurveNode *lRrsS = Animate(lRrs->LclScaling, "take", {1, 2, 0.5f});

    KPqxSystemUnit::cm.ConvertScene(mScene);

    ExpectVector(lTop->LclTranslation.Get(), 100, 200, 300);
    ExpectVector(lTop->LclScaling.Get(), 100, 200, 50);
    // The deep node keeps its values because the top node's scaling already enlarges it; scaling
    // it as well would apply the factor twice.
    ExpectVector(lDeep->LclTranslation.Get(), 1, 2, 3);
    ExpectVector(lDeep->LclScaling.Get(), 1, 2, 0.5);
    ExpectVector(lRrs->LclTranslation.Get(), 1, 2, 3);
    ExpectVector(lRrs->LclScaling.Get(), 100, 200, 50);
    // Before the conversion the channel held the keys 2 and 12, so a factor of 100 gives 200 and
    // 1200. The untouched curves below show the same spacing of 10, as in 1 and 11.
    EXPECT_EQ(Keys(lTopT->GetChannelCurve(1)), (std::vector<float>{200, 1200}));
    EXPECT_EQ(Keys(lTopS->GetChannelCurve(2)), (std::vector<float>{50, 1050}));
    EXPECT_EQ(lTopS->GetChannelValue(2, 0.0f), 50.0f);
    // The curve node of the second stack, with its one curve, is scaled too.
    EXPECT_EQ(Keys(lTopS2->GetChannelCurve(0)), (std::vector<float>{200, 1200}));
    // Channel 1 has no curve in this stack, yet its stored value of 2 has to become 200, or the
    // second take would play with the old size on that axis.
    EXPECT_EQ(lTopS2->GetChannelValue(1, 0.0f), 200.0f);
    EXPECT_EQ(Keys(lDeepT->GetChannelCurve(0)), (std::vector<float>{1, 11}));
    EXPECT_EQ(Keys(lRrsT->GetChannelCurve(0)), (std::vector<float>{1, 11}));
    EXPECT_EQ(Keys(lRrsS->GetChannelCurve(0)), (std::vector<float>{100, 1100}));
    EXPECT_EQ(Settings().GetSystemUnit(), KPqxSystemUnit::cm);
    // The conversion records the unit it started from as the original one.
    EXPECT_EQ(Settings().GetOriginalSystemUnit(), KPqxSystemUnit::m);
}

TEST_F(PqxUnitConversion, ACurveNodeWithFewerChannelsScalesThoseItHas)
{
    KPqxNode *lTop = AddNode("top");
    // The curve node has two channels where a translation normally has three, so the conversion
    // must go by the node's channel count and not assume x, y and z.
    KPqxAnimCurveNode *lShort = AddShortCurveNode(lTop->LclTranslation, "take", {1.0, 2.0});
    KPqxSystemUnit::cm.ConvertScene(mScene);
    ASSERT_EQ(lShort->GetChannelsCount(), 2);
    EXPECT_EQ(lShort->GetChannelValue(0, 0.0f), 100.0f);
    EXPECT_EQ(lShort->GetChannelValue(1, 0.0f), 200.0f);
    // The key ends at 200 while the channel's own value ends at 100: they are separate numbers,
    // and each has to be scaled.
    EXPECT_EQ(Keys(lShort->GetChannelCurve(0)), (std::vector<float>{200}));
}

// A curve keeps its shape: user tangents scale with the values, and a curve without keys
// scales its default value.
TEST_F(PqxUnitConversion, CurvesScaleTheirTangentsAndTheirDefaultValue)
{
    KPqxNode *lTop = AddNode("top");
    KPqxAnimCurveNode *lCurves = Animate(lTop->LclTranslation, "take", {1, 2, 3});
    KFCurve *lUser = lCurves->GetChannelCurve(0)->GetKFCurve();
    lUser->SetKeyInterpolation(0, KFCurveKeyAttribute::eInterpolationCubic);
    lUser->SetKeyTangentMode(0, KFCurveKeyAttribute::eTangentUser);
    // The slope is value over time and time does not change, so 0.25 has to become 25. Scaling
    // only the keys would flatten the curve between them.
    lUser->SetKeyRightDerivative(0, 0.25f);
    KFCurve *lEmpty = lCurves->GetChannelCurve(1)->GetKFCurve();
    lEmpty->ClearKeys();
    // With no keys left the default value is all this curve holds, so 1.5 must become 150 although
    // there is no key to visit.
    lEmpty->SetDefaultValue(1.5f);
    KPqxSystemUnit::cm.ConvertScene(mScene);
    EXPECT_EQ(Keys(lCurves->GetChannelCurve(0)), (std::vector<float>{100, 1100}));
    EXPECT_FLOAT_EQ(lUser->GetKeyRightDerivative(0), 25.0f);
    EXPECT_EQ(lEmpty->GetKeyCount(), 0);
    EXPECT_FLOAT_EQ(lEmpty->GetDefaultValue(), 150.0f);
}

TEST_F(PqxUnitConversion, TheFlagsAndTheMultiplier)
{
    KPqxNode *lTop = AddNode("top");
    KPqxNode *lRrs = AddNode("rrs", AddNode("deep", lTop));
    lRrs->SetTransformationInheritType(2);
    KPqxCamera *lCamera = AddCamera("camera", lTop);
    lCamera->SetNearPlane(2.0);
    lCamera->SetFarPlane(300.0);
    KPqxUnitConversionFlags lFlags;
    lFlags.ScaleRrsNodes = false;
    lFlags.ScaleCameraClipPlanes = false;

    // The two flags hold back the rrs node's scaling and the clip planes, while the top node still
    // goes from 1 to 100.
    KPqxSystemUnit::cm.ConvertScene(mScene, lFlags);
    ExpectVector(lTop->LclScaling.Get(), 100, 100, 100);
    ExpectVector(lRrs->LclScaling.Get(), 1, 1, 1);
    EXPECT_EQ(lCamera->GetNearPlane(), 2.0);
    EXPECT_EQ(lCamera->GetFarPlane(), 300.0);

    // Centimetres to a doubled millimetre: the top level's scaling is doubled first.
    KPqxSystemUnit(0.1, 2.0).ConvertScene(mScene);
    // One centimetre is ten units of 0.1, so the factor is 10, and the multiplier of 2 makes it 20
    // for scaling: 100 becomes 2000 on the top node and 1 becomes 20 on the rrs node. This call
    // uses the default flags, so both groups held back before now take part.
    ExpectVector(lTop->LclScaling.Get(), 2000, 2000, 2000);
    ExpectVector(lRrs->LclScaling.Get(), 20, 20, 20);
    // Clip planes take the factor of 10 without the multiplier: 2 becomes 20 and 300 becomes 3000.
    EXPECT_DOUBLE_EQ(lCamera->GetNearPlane(), 20.0);
    EXPECT_DOUBLE_EQ(lCamera->GetFarPlane(), 3000.0);
}

TEST_F(PqxUnitConversion, NothingButTheSettingsWithoutADifference)
{
    KPqxNode *lTop = AddNode("top");
    lTop->LclTranslation.Set(pqxDouble3{{1, 2, 3}});
    // Inch is set only to be overwritten: even when source and target units are equal, the
    // conversion stores the current unit, metres, as the original one.
    Settings().SetOriginalSystemUnit(KPqxSystemUnit::Inch);
    KPqxSystemUnit::m.ConvertScene(mScene);
    ExpectVector(lTop->LclTranslation.Get(), 1, 2, 3);
    EXPECT_EQ(Settings().GetOriginalSystemUnit(), KPqxSystemUnit::m);
    EXPECT_EQ(Settings().GetSystemUnit(), KPqxSystemUnit::m);

    // A unit of no usable size, stored or asked for, changes nothing at all.
    for (double lScale : {0.0, -100.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        SCOPED_TRACE(lScale);
        // First the requested unit is the unusable one. Neither the node nor the stored unit may
        // change, because a factor built from zero, infinity or NaN would ruin each value it
        // touched.
        KPqxSystemUnit(lScale).ConvertScene(mScene);
        ExpectVector(lTop->LclTranslation.Get(), 1, 2, 3);
        EXPECT_EQ(Settings().GetSystemUnit(), KPqxSystemUnit::m);
        // Now the scene's own unit is the unusable one, written straight to the property, and the
        // target is a normal one.
        Settings().UnitScaleFactor.Set(lScale);
        KPqxSystemUnit::cm.ConvertScene(mScene);
        ExpectVector(lTop->LclTranslation.Get(), 1, 2, 3);
        // Metres are put back for the next round, whose first half expects to find them.
        Settings().SetSystemUnit(KPqxSystemUnit::m);
    }
    KPqxSystemUnit::cm.ConvertScene(nullptr);
}

TEST_F(PqxUnitConversion, LimitsClustersLightsCamerasAndPoses)
{
    KPqxNode *lTop = AddNode("top");
    KPqxNode *lDeep = AddNode("deep", lTop);
    // Both nodes get the same limits, so any difference afterwards comes from their depth alone.
    for (KPqxNode *lNode : {lTop, lDeep}) {
        lNode->GetLimits().GetTranslationLimits().SetMin(KPqxVector4(-1, -2, -3, 0));
        lNode->GetLimits().GetScalingLimits().SetMax(KPqxVector4(2, 3, 4, 0));
        lNode->GetLimits().GetRotationLimits().SetMax(KPqxVector4(10, 20, 30, 0));
    }
    KPqxCluster *lCluster = AddSkinnedMesh("mesh", lDeep);
    // The matrix combines translation, rotation and uneven scaling, so a conversion that handled
    // only one of these parts would not match.
    const KPqxAffineMatrix lBind(KPqxVector4(1, 2, 3), KPqxVector4(10, 20, 30), KPqxVector4(1, 2, 1));
    lCluster->SetTransformMatrix(lBind);
    lCluster->SetTransformLinkMatrix(lBind);
    lCluster->SetTransformAssociateModelMatrix(lBind);

    KPqxLight *lNone = AddLight("none", 0, lTop);
    KPqxLight *lQuadratic = AddLight("quadratic", 2, lTop);
    KPqxAnimCurveNode *lNoneCurve = Animate(lNone->Intensity, "take", {50});
    KPqxAnimCurveNode *lQuadraticCurve = Animate(lQuadratic->Intensity, "take", {0.5f});
    // The property is set apart from its curve so that the two can be told apart: below, the curve
    // is converted while this 3 stays.
    lQuadratic->Intensity.Set(3.0);
    // Read before the conversion, since the expected value is this one times 10000.
    const float lChannel = lQuadraticCurve->GetChannelValue(0, 0.0f);
    // The extra light properties are plain user properties, found by name. They hold lengths, so
    // they take the factor itself and not its square: 1.5 becomes 150.
    KPqxProperty lRadius = KPqxProperty::CreateOnObject(lQuadratic, DTNumber, "disc_radius", "");
    const double lOne = 1.5;
    lRadius.Set(&lOne, ePqxDouble);
    KPqxProperty lAxis = KPqxProperty::CreateOnObject(lQuadratic, DTVector, "cylinder_axis", "");
    const pqxDouble3 lAxisValue{{0, 1, 2}};
    lAxis.Set(&lAxisValue, ePqxDouble3);
    KPqxCamera *lCamera = AddCamera("camera", lDeep);
    lCamera->SetNearPlane(2.0);

    KPqxPose *lPose = KPqxPose::Create(mScene, "bind");
    lPose->SetIsBindPose(true);
    lPose->Add(lTop, lBind, true, true);
    lPose->Add(lDeep, lBind, true, true);
    lPose->Add(lCamera->GetNode(), lBind, false, true);

    KPqxSystemUnit::cm.ConvertScene(mScene);

    // Limits scale where their channel did: on the top level only.
    EXPECT_EQ(lTop->GetLimits().GetTranslationLimits().GetMin()[1], -200.0);
    EXPECT_EQ(lTop->GetLimits().GetScalingLimits().GetMax()[2], 400.0);
    EXPECT_EQ(lTop->GetLimits().GetRotationLimits().GetMax()[2], 30.0);
    EXPECT_EQ(lDeep->GetLimits().GetTranslationLimits().GetMin()[1], -2.0);
    EXPECT_EQ(lDeep->GetLimits().GetScalingLimits().GetMax()[2], 4.0);

    // Multiplying on the right scales the first three columns and leaves the fourth alone. In the
    // SDK's layout the translation lies in the bottom row, so it is scaled along with the axes:
    // (1, 2, 3) becomes (100, 200, 300).
    const Eigen::Matrix4d lScaled = ToEigen(lBind) * Eigen::Vector4d(100, 100, 100, 1).asDiagonal();
    KPqxAffineMatrix lMatrix;
    EXPECT_TRUE(NearMatrix(ToEigen(lCluster->GetTransformMatrix(lMatrix)), lScaled, 1e-12));
    EXPECT_TRUE(NearMatrix(ToEigen(lCluster->GetTransformLinkMatrix(lMatrix)), lScaled, 1e-12));
    EXPECT_TRUE(NearMatrix(ToEigen(lCluster->GetTransformAssociateModelMatrix(lMatrix)), lScaled, 1e-12));

    // A light without decay is equally bright at any distance, so its keys stay at 50 and 60.
    EXPECT_EQ(Keys(lNoneCurve->GetChannelCurve(0)), (std::vector<float>{50, 60}));
    // With quadratic decay the light falls off with the square of the distance. Distances grow by
    // 100, so the intensity needs 100 * 100 = 10000: the keys 0.5 and 10.5 become 5000 and 105000.
    EXPECT_EQ(Keys(lQuadraticCurve->GetChannelCurve(0)), (std::vector<float>{5000, 105000}));
    EXPECT_EQ(lQuadraticCurve->GetChannelValue(0, 0.0f), lChannel * 10000.0f);
    EXPECT_EQ(lQuadratic->Intensity.Get(), 3.0);
    EXPECT_EQ(lRadius.Get<double>(ePqxDouble), 150.0);
    ExpectVector(lAxis.Get<pqxDouble3>(ePqxDouble3), 0, 100, 200);
    // Clip planes are lengths without a parent to inherit from, so they are converted even though
    // the camera sits below a deeper node.
    EXPECT_EQ(lCamera->GetNearPlane(), 200.0);

    // A local entry of a top-level node becomes a global one; one deeper down stays local.
    ASSERT_EQ(lPose->GetCount(), 3);
    const int lTopEntry = lPose->Find(lTop), lDeepEntry = lPose->Find(lDeep), lCameraEntry = lPose->Find(lCamera->GetNode());
    EXPECT_FALSE(lPose->IsLocalMatrix(lTopEntry));
    EXPECT_TRUE(NearMatrix(ToEigen(lPose->GetMatrix(lTopEntry)), lScaled, 1e-12));
    EXPECT_TRUE(lPose->IsLocalMatrix(lDeepEntry));
    // A tolerance of 0.0 demands the very same numbers, which shows that the local entry was not
    // touched.
    EXPECT_TRUE(NearMatrix(ToEigen(lPose->GetMatrix(lDeepEntry)), ToEigen(lBind), 0.0));
    // This entry was added as a global matrix, so it takes the factor whatever the depth of its
    // node.
    EXPECT_TRUE(NearMatrix(ToEigen(lPose->GetMatrix(lCameraEntry)), lScaled, 1e-12));
}

TEST_F(PqxUnitConversion, EveryNodeKeepsItsWorldPlacementScaled)
{
    const std::vector<KPqxNode *> lNodes = AddRandomHierarchy(5);
    KPqxNode *lTop = lNodes[0];
    // These values are kept to show afterwards that the pivot repair left them alone.
    const KPqxVector4 lPre = lTop->GetPreRotation(ePqxSourcePivot), lPost = lTop->GetPostRotation(ePqxSourcePivot);
    const KPqxVector4 lScalingPivot = lTop->GetScalingPivot(ePqxSourcePivot);
    const KPqxVector4 lDestination = lTop->GetRotationPivot(ePqxDestinationPivot);
    // The matrices must be taken before the conversion, which changes the nodes in place.
    const std::vector<Eigen::Matrix4d> lBefore = GlobalMatrices(lNodes);

    KPqxSystemUnit::cm.ConvertScene(mScene);

    const Eigen::Matrix4d lScaling = Eigen::Vector4d(100, 100, 100, 1).asDiagonal();
    const std::vector<Eigen::Matrix4d> lAfter = GlobalMatrices(lNodes);
    for (size_t i = 0; i < lNodes.size(); ++i) {
        // Scaling about a pivot p by s shifts the origin by p - s * p. With p = 1, raising s from
        // 1 to 100 turns a shift of 0 into -99, so the offsets must make up the difference for
        // this product to hold.
        const Eigen::Matrix4d lExpected = lBefore[i] * lScaling;
        // The tolerance is relative to the largest expected entry, since the rounding error grows
        // with the size of the placements.
        EXPECT_LE((lAfter[i] - lExpected).cwiseAbs().maxCoeff(), 1e-6 * lExpected.cwiseAbs().maxCoeff())
            << lNodes[i]->GetName() << "\n" << lAfter[i] << "\n" << lExpected;
    }
    // The repair writes the rotation pivot and offset and the scaling offset of the source set.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lTop->GetPreRotation(ePqxSourcePivot)[i], lPre[i]);
        EXPECT_EQ(lTop->GetPostRotation(ePqxSourcePivot)[i], lPost[i]);
        EXPECT_EQ(lTop->GetScalingPivot(ePqxSourcePivot)[i], lScalingPivot[i]);
        EXPECT_EQ(lTop->GetRotationPivot(ePqxDestinationPivot)[i], lDestination[i]);
    }
}

TEST_F(PqxUnitConversion, ThroughOneRootNode)
{
    KPqxNode *lRoot = AddNode("Root");
    KPqxNode *lInner = AddNode("inner", lRoot);
    lInner->LclTranslation.Set(pqxDouble3{{1, 2, 3}});
    KPqxCamera *lCamera = AddCamera("camera", lInner);
    lCamera->SetFarPlane(10.0);

    // The root's name does not qualify here, so the call changes neither the scaling nor the
    // stored unit.
    KPqxSystemUnit::cm.ConvertScene(mScene, lRoot);
    ExpectVector(lRoot->LclScaling.Get(), 1, 1, 1);
    EXPECT_EQ(Settings().GetSystemUnit(), KPqxSystemUnit::m);

    // Text in front of Pqx_Root does not prevent the match.
    lRoot->SetName("my Pqx_Root");
    Settings().SetOriginalSystemUnit(KPqxSystemUnit::Foot);
    KPqxSystemUnit::cm.ConvertScene(mScene, lRoot);
    ExpectVector(lRoot->LclScaling.Get(), 100, 100, 100);
    // The root's scaling carries the whole conversion, so its child keeps its translation although
    // the scene's unit changes.
    ExpectVector(lInner->LclTranslation.Get(), 1, 2, 3);
    // Scaling the root does not reach the clip planes, so they are converted on the camera itself:
    // 10 becomes 1000.
    EXPECT_EQ(lCamera->GetFarPlane(), 1000.0);
    EXPECT_EQ(Settings().GetSystemUnit(), KPqxSystemUnit::cm);
    // Unlike the conversion of the whole scene, this one leaves the original unit as it was.
    EXPECT_EQ(Settings().GetOriginalSystemUnit(), KPqxSystemUnit::Foot);
}

} // namespace pqx_unit_conversion_test
