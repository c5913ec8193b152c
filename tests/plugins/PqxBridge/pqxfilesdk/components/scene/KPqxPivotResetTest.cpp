// Converting a node's animation between its pivot sets: which converter slots get which matrix,
// and what else the conversion asks for, with Eigen as the oracle of the matrices.
#include "animation/KPqxAnimCurveFilters.h"
#include "animation/KPqxAnimCurves.h"
#include "scene/KPqxPivotConversionPlan.h"

#include "../../ManagedObjects.h"
#include "../core/math/KPqxMathOracle.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_pivot_reset_test {

using Plan = KPqxPivotConversionPlan;

class PqxPivotReset : public ManagedObjects
{
};

KPqxPivotConversionSet Active()
{
    KPqxPivotConversionSet lSet;
    lSet.mActive = true;
    return lSet;
}

Eigen::Matrix3d EulerRows(const KPqxVector4 &pAngles)
{
    return Rx(pAngles[0]) * Ry(pAngles[1]) * Rz(pAngles[2]);
}

std::set<int> SlotsSet(const Plan &pPlan)
{
    std::set<int> lSlots;
    for (int i = 0; i < Plan::eSlotCount; ++i)
        if (pPlan.mSlotSet[i])
            lSlots.insert(i);
    return lSlots;
}

void ExpectTranslation(const KPqxAffineMatrix &pMatrix, double x, double y, double z)
{
    EXPECT_TRUE(Near(pMatrix, Eigen::Matrix3d::Identity()));
    EXPECT_DOUBLE_EQ(pMatrix.Get(3, 0), x);
    EXPECT_DOUBLE_EQ(pMatrix.Get(3, 1), y);
    EXPECT_DOUBLE_EQ(pMatrix.Get(3, 2), z);
}

TEST_F(PqxPivotReset, TheSlotsTheOrdersAndWhatCountsAsAChange)
{
    struct Row
    {
        const char *mCase;
        KPqxPivotConversionSet mFrom, mTo;
        bool mRotationActive;
        std::set<int> mSlots;
        bool mChanged, mOrderChange;
        int mSourceOrder, mDestinationOrder, mUnrollMode;
    };
    const KPqxVector4 lPre(10, 20, 30, 0), lPost(-5, 40, 15, 0);
    KPqxPivotConversionSet lPivot = Active(), lTiny = Active(), lSmall = Active(), lAsleep;
    lPivot.mRotationPivot = KPqxVector4(1, 2, 3, 0);
    lTiny.mRotationPivot = KPqxVector4(0, 1e-7, 0, 0);
    lSmall.mRotationPivot = KPqxVector4(0, 2e-6, 0, 0);
    lAsleep.mRotationPivot = KPqxVector4(1, 2, 3, 0);
    KPqxPivotConversionSet lTurned = Active(), lLimits = Active(), lOrdered = Active(), lQuaternion = Active();
    lTurned.mPreRotation = lPre;
    lTurned.mPostRotation = lPost;
    lLimits = lTurned;
    lLimits.mRotationSpaceForLimitOnly = true;
    lLimits.mRotationOrder = 3;
    lOrdered.mRotationOrder = 2;
    lQuaternion.mQuaternionInterpolation = 3;
    KPqxPivotConversionSet lScaled = Active(), lOffset = Active();
    lScaled.mScalingOffset = KPqxVector4(0, 0, 4, 0);
    lScaled.mScalingPivot = KPqxVector4(5, 0, 0, 0);
    lOffset.mRotationOffset = KPqxVector4(7, 8, 9, 0);

    const Row lRows[] = {
        {"all defaults", Active(), Active(), true, {}, false, false, 0, 0, 0},
        {"a rotation pivot", lPivot, Active(), true, {Plan::eRotationPivot}, true, false, 0, 0, 0},
        {"a pivot of an inactive set", lAsleep, Active(), true, {}, false, false, 0, 0, 0},
        {"a pivot difference of 1e-7", lTiny, Active(), true, {}, false, false, 0, 0, 0},
        {"a pivot difference of 2e-6", lSmall, Active(), true, {Plan::eRotationPivot}, true, false, 0, 0, 0},
        {"equal pre- and post-rotations", lTurned, lTurned, true, {Plan::ePreRotation, Plan::eInversePostRotation},
         false, false, 0, 0, 0},
        {"pre- and post-rotations to none", lTurned, Active(), true,
         {Plan::eRelativePreRotation, Plan::eRelativePostRotation}, true, false, 0, 0, 0},
        {"rotations without \"RotationActive\"", lTurned, Active(), false, {}, false, false, 0, 0, 0},
        {"rotations for limits only", lLimits, Active(), true, {}, false, false, 0, 0, 0},
        {"another rotation order", lOrdered, Active(), true, {}, true, true, 4, 0, 0},
        {"equal quaternion interpolation", lQuaternion, lQuaternion, true, {}, false, false, 0, 0, 3},
        {"another quaternion interpolation", lQuaternion, Active(), true, {}, true, true, 0, 0, 0},
        {"scaling offset and pivot", lScaled, Active(), true, {Plan::eScalingOffset, Plan::eScalingPivot}, true,
         false, 0, 0, 0},
        {"a rotation offset only corrects", lOffset, Active(), true, {}, false, false, 0, 0, 0},
    };
    for (const Row &r : lRows) {
        SCOPED_TRACE(r.mCase);
        const Plan lPlan = KPqxPlanPivotConversion(r.mFrom, r.mTo, r.mRotationActive, 30.0, false);
        EXPECT_EQ(SlotsSet(lPlan), r.mSlots);
        EXPECT_EQ(lPlan.mChanged, r.mChanged);
        EXPECT_EQ(lPlan.mOrderChange, r.mOrderChange);
        EXPECT_EQ(lPlan.mSourceOrder, r.mSourceOrder);
        EXPECT_EQ(lPlan.mDestinationOrder, r.mDestinationOrder);
        EXPECT_EQ(lPlan.mUnrollMode, r.mUnrollMode);
        for (int i = 0; i < Plan::eSlotCount; ++i) {
            if (!lPlan.mSlotSet[i]) {
                EXPECT_EQ(lPlan.mSlots[i].Compare(KPqxAffineMatrix(), 0.0), 0) << "slot " << i;
            }
        }
        // The options and the period never depend on the sets.
        EXPECT_EQ(lPlan.mPeriod.Get(), 46186158000ll / 30);
        EXPECT_TRUE(lPlan.mOptions[0] && lPlan.mOptions[1] && !lPlan.mOptions[2] && !lPlan.mOptions[3]);
    }
}

TEST_F(PqxPivotReset, TheSlotMatricesAndTheCorrection)
{
    KPqxPivotConversionSet lFrom = Active(), lTo = Active();
    lFrom.mRotationPivot = KPqxVector4(1, 2, 3, 0);
    lTo.mRotationPivot = KPqxVector4(0.5, 0, 0, 0);
    lFrom.mScalingPivot = KPqxVector4(0, 4, 0, 0);
    lFrom.mScalingOffset = KPqxVector4(0, 0, -2, 0);
    lFrom.mRotationOffset = KPqxVector4(7, 8, 9, 0);
    lTo.mRotationOffset = KPqxVector4(1, 1, 1, 0);
    lFrom.mPreRotation = KPqxVector4(10, 20, 30, 0);
    lTo.mPreRotation = KPqxVector4(0, 45, 0, 0);
    lFrom.mPostRotation = KPqxVector4(-5, 40, 15, 0);
    lTo.mPostRotation = KPqxVector4(90, 0, 0, 0);
    const Plan lPlan = KPqxPlanPivotConversion(lFrom, lTo, true, 25.0, true);

    ExpectTranslation(lPlan.mSlots[Plan::eRotationPivot], 0.5, 2, 3);
    ExpectTranslation(lPlan.mSlots[Plan::eScalingPivot], 0, 4, 0);
    ExpectTranslation(lPlan.mSlots[Plan::eScalingOffset], 0, 0, -2);
    // Rows: the source pre-rotation, then back out of the destination's; the destination
    // post-rotation, then back out of the source's.
    const Eigen::Matrix3d lPre = EulerRows(lFrom.mPreRotation) * EulerRows(lTo.mPreRotation).transpose();
    const Eigen::Matrix3d lPost = EulerRows(lTo.mPostRotation) * EulerRows(lFrom.mPostRotation).transpose();
    EXPECT_TRUE(Near(lPlan.mSlots[Plan::eRelativePreRotation], lPre));
    EXPECT_TRUE(Near(lPlan.mSlots[Plan::eRelativePostRotation], lPost));
    EXPECT_FALSE(lPlan.mSlotSet[Plan::ePreRotation] || lPlan.mSlotSet[Plan::eInversePostRotation]);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(lPlan.mCorrection[i], (KPqxVector4(6, 7, 8, 0))[i]) << i;
    EXPECT_EQ(lPlan.mPeriod.Get(), 46186158000ll / 25);
    EXPECT_TRUE(lPlan.mOptions[2]) << "the caller's key reduction";

    // Agreeing rotations fill the slots the offset term reads.
    const Plan lSame = KPqxPlanPivotConversion(lFrom, lFrom, true, 30.0, false);
    EXPECT_TRUE(Near(lSame.mSlots[Plan::ePreRotation], EulerRows(lFrom.mPreRotation)));
    EXPECT_TRUE(Near(lSame.mSlots[Plan::eInversePostRotation], EulerRows(lFrom.mPostRotation).transpose()));

    // A frame rate that is no positive number leaves the period at 0.
    for (double lRate : {0.0, -30.0, std::nan("")})
        EXPECT_EQ(KPqxPlanPivotConversion(lFrom, lTo, true, lRate, false).mPeriod.Get(), 0) << lRate;
}

// ----- the converter -----

/// 4x4 matrices in the row convention: a point is a row, transforms apply left to right.
Eigen::Matrix4d RowTranslation(const KPqxVector4 &v)
{
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    m.block<1, 3>(3, 0) = Eigen::RowVector3d(v[0], v[1], v[2]);
    return m;
}
Eigen::Matrix4d RowTurn(const KPqxVector4 &pAngles)
{
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    m.block<3, 3>(0, 0) = EulerRows(pAngles);
    return m;
}
Eigen::Matrix4d RowScaling(const KPqxVector4 &v)
{
    return Eigen::Vector4d(v[0], v[1], v[2], 1).asDiagonal();
}

/// The node's local transform with its pivot set: scaled about the scaling pivot, moved by the
/// scaling offset, turned about the rotation pivot between post- and pre-rotation, moved by the
/// rotation offset and the translation.
Eigen::Matrix4d LocalWithPivots(const KPqxPivotConversionSet &p, const KPqxVector4 &t, const KPqxVector4 &r,
                                const KPqxVector4 &s)
{
    const auto Minus = [](const KPqxVector4 &v) { return KPqxVector4(-v[0], -v[1], -v[2], 0); };
    return RowTranslation(Minus(p.mScalingPivot)) * RowScaling(s) * RowTranslation(p.mScalingPivot) *
           RowTranslation(p.mScalingOffset) * RowTranslation(Minus(p.mRotationPivot)) *
           RowTurn(p.mPostRotation).transpose() * RowTurn(r) * RowTurn(p.mPreRotation) *
           RowTranslation(p.mRotationPivot) * RowTranslation(p.mRotationOffset) * RowTranslation(t);
}

KPqxAnimCurveNode *Channels(KPqxSdkManager *pManager, const char *pName, const KPqxVector4 &pValues)
{
    KPqxAnimCurveNode *lNode = KPqxAnimCurveNode::Create(pManager, pName);
    const char *const lNames[] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i)
        lNode->AddChannel(lNames[i], pValues[i]);
    return lNode;
}

KPqxVector4 ValuesOf(const KPqxAnimCurveNode &pNode)
{
    return KPqxVector4(pNode.GetChannel(0).Get<double>(ePqxDouble), pNode.GetChannel(1).Get<double>(ePqxDouble),
                       pNode.GetChannel(2).Get<double>(ePqxDouble), 0);
}

TEST_F(PqxPivotReset, TheConvertedValuesKeepTheLocalTransformOfEachPivot)
{
    const KPqxVector4 lT(1, -2, 0.5, 0), lR(30, -20, 75, 0), lS(2, 0.5, 1.5, 0);
    struct Row
    {
        const char *mCase;
        KPqxVector4 KPqxPivotConversionSet::*mVector;
        KPqxVector4 mValue;
    };
    const Row lRows[] = {
        {"rotation pivot", &KPqxPivotConversionSet::mRotationPivot, KPqxVector4(1, 2, 3, 0)},
        {"rotation offset", &KPqxPivotConversionSet::mRotationOffset, KPqxVector4(-4, 0, 2, 0)},
        {"scaling pivot", &KPqxPivotConversionSet::mScalingPivot, KPqxVector4(0, 3, -1, 0)},
        {"scaling offset", &KPqxPivotConversionSet::mScalingOffset, KPqxVector4(2, 2, 0, 0)},
        {"pre-rotation", &KPqxPivotConversionSet::mPreRotation, KPqxVector4(10, 0, -35, 0)},
        {"post-rotation", &KPqxPivotConversionSet::mPostRotation, KPqxVector4(0, 60, 5, 0)},
        {"everything", nullptr, KPqxVector4()},
    };
    for (const Row &r : lRows) {
        SCOPED_TRACE(r.mCase);
        KPqxPivotConversionSet lFrom = Active();
        if (r.mVector) {
            lFrom.*r.mVector = r.mValue;
        } else {
            for (const Row &lEach : lRows)
                if (lEach.mVector)
                    lFrom.*lEach.mVector = lEach.mValue;
        }
        const Plan lPlan = KPqxPlanPivotConversion(lFrom, Active(), true, 30.0, false);
        KPqxAnimCurveFilterMatrixConverter lConverter;
        for (int i = 0; i < Plan::eSlotCount; ++i)
            if (lPlan.mSlotSet[i])
                lConverter.SetSourceMatrix(i, lPlan.mSlots[i]);
        lConverter.SetSourceRotationOrder(lPlan.mSourceOrder);
        lConverter.SetDestinationRotationOrder(lPlan.mDestinationOrder);
        lConverter.SetForceApply(lPlan.mOrderChange);

        KPqxAnimCurveNode *lTranslation = Channels(mManager, "T", lT), *lRotation = Channels(mManager, "R", lR),
                          *lScaling = Channels(mManager, "S", lS);
        EXPECT_EQ(lConverter.ApplyToTransformCurveNodes(lTranslation, lRotation, lScaling), lPlan.mChanged);
        KPqxVector4 lNewT = ValuesOf(*lTranslation);
        for (int i = 0; i < 3; ++i)
            lNewT[i] += lPlan.mCorrection[i];
        const Eigen::Matrix4d lPlain = RowScaling(ValuesOf(*lScaling)) * RowTurn(ValuesOf(*lRotation)) *
                                       RowTranslation(lNewT);
        const Eigen::Matrix4d lExpected = LocalWithPivots(lFrom, lT, lR, lS);
        EXPECT_LE((lPlain - lExpected).cwiseAbs().maxCoeff(), 1e-9) << "plain\n" << lPlain << "\nexpected\n"
                                                                     << lExpected;
    }
}

TEST_F(PqxPivotReset, TheConverterLeavesAnUnchangedTransformWithItsMessage)
{
    KPqxAnimCurveFilterMatrixConverter lConverter;
    KPqxAnimCurveNode *lT = Channels(mManager, "T", KPqxVector4(1, 2, 3, 0));
    EXPECT_FALSE(lConverter.ApplyToTransformCurveNodes(lT, lT, lT));
    EXPECT_STREQ(lConverter.GetLastErrorString(), "MatrixConverter, No key were changed by filter.");
    EXPECT_EQ(ValuesOf(*lT)[1], 2.0);
    // A slot within 1e-6 of the identity stays the identity.
    KPqxAffineMatrix lNearly;
    lNearly.At(3, 0) = 1e-7;
    lConverter.SetSourceMatrix(KPqxAnimCurveFilterMatrixConverter::eRotationPivot, lNearly);
    EXPECT_TRUE(lConverter.IsSourceIdentity(KPqxAnimCurveFilterMatrixConverter::eRotationPivot));
    EXPECT_FALSE(lConverter.ApplyToTransformCurveNodes(lT, lT, lT));
    lConverter.SetForceApply(true);
    EXPECT_FALSE(lConverter.ApplyToTransformCurveNodes(lT, nullptr, lT));
    EXPECT_STREQ(lConverter.GetLastErrorString(), "MatrixConverter, Missing curve.");
}

} // namespace pqx_pivot_reset_test
