// Converting a node's animation between its pivot sets: which converter slots get which matrix,
// and what else the conversion asks for, with Eigen as the oracle of the matrices.
#include "animation/KPqxAnimCurveFilters.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPivotConversionPlan.h"
#include "scene/KPqxPoses.h"

#include "../../ManagedObjects.h"
#include "../core/math/KPqxMathOracle.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_pivot_reset_test {

using Plan = KPqxPivotConversionPlan;

/// A scene of the manager, and nodes made in it.
class PqxPivotReset : public ManagedObjects
{
protected:
    // The base class is constructed first, so mManager can be used to make the scene. GoogleTest
    // builds a new fixture for each test, and with it comes a new scene, so nodes and stacks do
    // not carry over from one test to the next.
    PqxPivotReset()
        : mScene(KPqxScene::Create(mManager, "scene"))
    {
    }

    // Without a parent the node goes under the scene's root, so the conversions that tests start
    // at the root node reach it.
    KPqxNode *AddNode(const char *pName, KPqxNode *pParent = nullptr)
    {
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        (pParent ? pParent : mScene->GetRootNode())->AddChild(lNode);
        return lNode;
    }

    KPqxScene *mScene;
};

// The flag decides whether the plan takes the set's pivots into account. A set built without this
// helper keeps its pivots but has them ignored, as the lAsleep row shows.
KPqxPivotConversionSet Active()
{
    KPqxPivotConversionSet lSet;
    lSet.mActive = true;
    return lSet;
}

// In the row convention a point stands on the left, so it is turned about X first, then Y, then Z.
// The transpose of the result is the inverse turn, which callers use to undo a rotation.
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
    // mSlots names exactly the slots the plan must fill. mChanged says that values need
    // converting, and mOrderChange that this holds even where no slot is filled.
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
    // The two small pivots lie on either side of the tolerance: 1e-7 counts as no difference, 2e-6
    // fills the slot.
    lTiny.mRotationPivot = KPqxVector4(0, 1e-7, 0, 0);
    lSmall.mRotationPivot = KPqxVector4(0, 2e-6, 0, 0);
    lAsleep.mRotationPivot = KPqxVector4(1, 2, 3, 0);
    KPqxPivotConversionSet lTurned = Active(), lLimits = Active(), lOrdered = Active(), lQuaternion = Active();
    lTurned.mPreRotation = lPre;
    lTurned.mPostRotation = lPost;
    // The set for limits only holds the same rotations as lTurned, and order 3 besides. The plan
    // must pass over all of it: its row expects no slot, no change and source order 0.
    lLimits = lTurned;
    lLimits.mRotationSpaceForLimitOnly = true;
    lLimits.mRotationOrder = 3;
    lOrdered.mRotationOrder = 2;
    lQuaternion.mQuaternionInterpolation = 3;
    KPqxPivotConversionSet lScaled = Active(), lOffset = Active();
    lScaled.mScalingOffset = KPqxVector4(0, 0, 4, 0);
    lScaled.mScalingPivot = KPqxVector4(5, 0, 0, 0);
    lOffset.mRotationOffset = KPqxVector4(7, 8, 9, 0);

    // Equal rotations on both sides still fill the plain pre-rotation and inverse post-rotation
    // slots but do not count as a change; differing ones fill the two relative slots and do. The
    // set's order 2 is expected as source order 4, so the plan numbers the orders differently from
    // the set. Unequal quaternion interpolation counts as an order change, while an equal one
    // passes its value 3 on as the unroll mode.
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
        // A slot that is not set must hold the exact identity, at tolerance 0, so using it without
        // asking mSlotSet changes nothing.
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

    // Each translation slot holds source minus destination: (1, 2, 3) - (0.5, 0, 0) gives (0.5, 2,
    // 3). The two scaling vectors have a destination of zero and come through as they are.
    ExpectTranslation(lPlan.mSlots[Plan::eRotationPivot], 0.5, 2, 3);
    ExpectTranslation(lPlan.mSlots[Plan::eScalingPivot], 0, 4, 0);
    ExpectTranslation(lPlan.mSlots[Plan::eScalingOffset], 0, 0, -2);
    // Rows: the source pre-rotation, then back out of the destination's; the destination
    // post-rotation, then back out of the source's.
    const Eigen::Matrix3d lPre = EulerRows(lFrom.mPreRotation) * EulerRows(lTo.mPreRotation).transpose();
    const Eigen::Matrix3d lPost = EulerRows(lTo.mPostRotation) * EulerRows(lFrom.mPostRotation).transpose();
    EXPECT_TRUE(Near(lPlan.mSlots[Plan::eRelativePreRotation], lPre));
    EXPECT_TRUE(Near(lPlan.mSlots[Plan::eRelativePostRotation], lPost));
    // Differing rotations go into the relative slots alone, and the plain pair stays unset.
    EXPECT_FALSE(lPlan.mSlotSet[Plan::ePreRotation] || lPlan.mSlotSet[Plan::eInversePostRotation]);
    // The correction is the difference of the rotation offsets, (7, 8, 9) - (1, 1, 1) = (6, 7, 8).
    // The differing pivots leave no trace in it.
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(lPlan.mCorrection[i], (KPqxVector4(6, 7, 8, 0))[i]) << i;
    EXPECT_EQ(lPlan.mPeriod.Get(), 46186158000ll / 25);
    EXPECT_TRUE(lPlan.mOptions[2]) << "the caller's key reduction";

    // Agreeing rotations fill the slots the offset term reads.
    const Plan lSame = KPqxPlanPivotConversion(lFrom, lFrom, true, 30.0, false);
    // With the same set on both sides the pre-rotation appears as it is and the post-rotation
    // inverted, the same way LocalWithPivots below applies the two.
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
    // With the translation in the last row, a row point (x, y, z, 1) times the matrix gets it
    // added.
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
    // The fourth entry is a fixed 1, as the vectors passed in carry 0 there. Using that 0 would
    // set a point's fourth coordinate to 0, and the translations after the scaling would have no
    // effect.
    return Eigen::Vector4d(v[0], v[1], v[2], 1).asDiagonal();
}

/// The node's local transform with its pivot set: scaled about the scaling pivot, moved by the
/// scaling offset, turned about the rotation pivot between post- and pre-rotation, moved by the
/// rotation offset and the translation.
Eigen::Matrix4d LocalWithPivots(const KPqxPivotConversionSet &p, const KPqxVector4 &t, const KPqxVector4 &r,
                                const KPqxVector4 &s)
{
    const auto Minus = [](const KPqxVector4 &v) { return KPqxVector4(-v[0], -v[1], -v[2], 0); };
    // Read this from left to right, as a point passes through it. Each pivot is subtracted before
    // its scaling or turn and added back after, so with a rotation pivot P alone a point p becomes
    // (p - P) * R + P. The post-rotation enters as its inverse and the pre-rotation as it is.
    return RowTranslation(Minus(p.mScalingPivot)) * RowScaling(s) * RowTranslation(p.mScalingPivot) *
           RowTranslation(p.mScalingOffset) * RowTranslation(Minus(p.mRotationPivot)) *
           RowTurn(p.mPostRotation).transpose() * RowTurn(r) * RowTurn(p.mPreRotation) *
           RowTranslation(p.mRotationPivot) * RowTranslation(p.mRotationOffset) * RowTranslation(t);
}

// The channels hold values without any curve, so the converter works on single values here and no
// time is involved. X, Y and Z are added in the order in which ValuesOf reads them back by index.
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
        // Names the one vector a row sets; null stands for the row that gathers the vectors of all
        // the others.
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
        // The destination is an active set of defaults, so a correct result is a plain scaling,
        // turn and translation.
        const Plan lPlan = KPqxPlanPivotConversion(lFrom, Active(), true, 30.0, false);
        KPqxAnimCurveFilterMatrixConverter lConverter;
        for (int i = 0; i < Plan::eSlotCount; ++i)
            if (lPlan.mSlotSet[i])
                lConverter.SetSourceMatrix(i, lPlan.mSlots[i]);
        lConverter.SetSourceRotationOrder(lPlan.mSourceOrder);
        lConverter.SetDestinationRotationOrder(lPlan.mDestinationOrder);
        // An order change alone fills no slot, so the plan's flag is passed on as force. In these
        // rows the orders agree and it is false.
        lConverter.SetForceApply(lPlan.mOrderChange);

        KPqxAnimCurveNode *lTranslation = Channels(mManager, "T", lT), *lRotation = Channels(mManager, "R", lR),
                          *lScaling = Channels(mManager, "S", lS);
        // In the rotation offset row no slot is set, so the converter has to report no change. The
        // correction below then does all the work: (1, -2, 0.5) + (-4, 0, 2) = (-3, -2, 2.5).
        EXPECT_EQ(lConverter.ApplyToTransformCurveNodes(lTranslation, lRotation, lScaling), lPlan.mChanged);
        KPqxVector4 lNewT = ValuesOf(*lTranslation);
        for (int i = 0; i < 3; ++i)
            lNewT[i] += lPlan.mCorrection[i];
        // Matrices are compared and not the three rotation values, because different Euler angles
        // can describe the same turn.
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
    // One node can play all three parts because the call must not write to it. With identity slots
    // and equal orders there is nothing to convert.
    EXPECT_FALSE(lConverter.ApplyToTransformCurveNodes(lT, lT, lT));
    EXPECT_STREQ(lConverter.GetLastErrorString(), "MatrixConverter, No key were changed by filter.");
    EXPECT_EQ(ValuesOf(*lT)[1], 2.0);
    // A slot within 1e-6 of the identity stays the identity.
    KPqxAffineMatrix lNearly;
    lNearly.At(3, 0) = 1e-7;
    lConverter.SetSourceMatrix(KPqxAnimCurveFilterMatrixConverter::RotationPivot, lNearly);
    EXPECT_TRUE(lConverter.GetSourceSet().IsIdentity(KPqxAnimCurveFilterMatrixConverter::RotationPivot));
    EXPECT_FALSE(lConverter.ApplyToTransformCurveNodes(lT, lT, lT));
    // Force does not make up for the missing rotation node. The message read next is the one left
    // by the unforced call before.
    lConverter.SetForceApply(true);
    EXPECT_FALSE(lConverter.ApplyToTransformCurveNodes(lT, nullptr, lT));
    EXPECT_STREQ(lConverter.GetLastErrorString(), "MatrixConverter, No key were changed by filter.")
        << "a missing node leaves no message of its own";
}

// ----- whole runs -----

/// The node's global matrix in the row convention, evaluated anew.
/// At the no-time value the evaluator reads the static values alone, whatever the stacks hold.
Eigen::Matrix4d GlobalOf(KPqxNode &pNode, KTime pTime = KTime())
{
    // The result is copied element by element into a matrix of its own, so the tests can keep a
    // value from before a reset and compare it with one evaluated later.
    const KPqxAffineMatrix &lGlobal = pNode.EvaluateGlobalTransform(pTime, KPqxNode::eSourcePivot, false, true);
    Eigen::Matrix4d m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m(r, c) = lGlobal.Get(r, c);
    return m;
}

KPqxVector4 Vector(const KPqxNode::VectorProperty &pProperty)
{
    const pqxDouble3 v = pProperty.Get();
    return KPqxVector4(v[0], v[1], v[2], 0);
}

// Writes the six vectors into the source side and marks it active, since the pivots of an inactive
// side are not converted. The rotation order, the interpolation and the limits-only flag in pSet
// are not carried over.
void SetSet(KPqxNode &pNode, const KPqxPivotConversionSet &pSet)
{
    const EPqxPivotSet s = ePqxSourcePivot;
    pNode.SetRotationOffset(s, pSet.mRotationOffset);
    pNode.SetRotationPivot(s, pSet.mRotationPivot);
    pNode.SetPreRotation(s, pSet.mPreRotation);
    pNode.SetPostRotation(s, pSet.mPostRotation);
    pNode.SetScalingOffset(s, pSet.mScalingOffset);
    pNode.SetScalingPivot(s, pSet.mScalingPivot);
    pNode.SetPivotState(s, ePqxPivotActive);
}

/// Both sets hold their defaults (pre- and post-rotation aside where asked to keep them).
void ExpectDefaultSets(const KPqxNode &pNode, bool pKeepRotations = false)
{
    for (EPqxPivotSet lSet : {ePqxSourcePivot, ePqxDestinationPivot}) {
        SCOPED_TRACE(lSet);
        // The fourth component is replaced by 0 before the comparison, because the tests write
        // these vectors with 0 or 1 there and only the first three matter here.
        for (const KPqxVector4 *v : {&pNode.GetRotationOffset(lSet), &pNode.GetRotationPivot(lSet),
                                     &pNode.GetScalingOffset(lSet), &pNode.GetScalingPivot(lSet)})
            EXPECT_EQ(KPqxVector4((*v)[0], (*v)[1], (*v)[2], 0), KPqxVector4(0, 0, 0, 0));
        if (!pKeepRotations) {
            EXPECT_EQ(pNode.GetPreRotation(lSet)[0] + pNode.GetPreRotation(lSet)[1], 0.0);
            EXPECT_EQ(pNode.GetPostRotation(lSet)[1] + pNode.GetPostRotation(lSet)[2], 0.0);
        }
        EXPECT_EQ(pNode.GetGeometricTranslation(lSet)[0], 0.0);
        EXPECT_EQ(pNode.GetGeometricScaling(lSet)[1], 1.0);
        EPqxRotationOrder lOrder;
        pNode.GetRotationOrder(lSet, lOrder);
        EXPECT_EQ(lOrder, ePqxEulerXYZ);
    }
}

TEST_F(PqxPivotReset, AResetKeepsTheGlobalMatricesOfAChainOfNodesWithPivots)
{
    const KPqxVector4 lT(1, -2, 0.5, 0), lR(30, -20, 75, 0), lS(2, 0.5, 1.5, 0);
    KPqxPivotConversionSet lAll = Active();
    lAll.mRotationPivot = KPqxVector4(1, 2, 3, 0);
    lAll.mRotationOffset = KPqxVector4(-4, 0, 2, 0);
    lAll.mScalingPivot = KPqxVector4(0, 3, -1, 0);
    lAll.mScalingOffset = KPqxVector4(2, 2, 0, 0);
    lAll.mPreRotation = KPqxVector4(10, 0, -35, 0);
    lAll.mPostRotation = KPqxVector4(0, 60, 5, 0);
    struct Row
    {
        const char *mCase;
        KPqxVector4 KPqxPivotConversionSet::*mVector;
        bool mRotationActive;
    };
    const Row lRows[] = {
        {"rotation pivot", &KPqxPivotConversionSet::mRotationPivot, false},
        {"rotation offset", &KPqxPivotConversionSet::mRotationOffset, false},
        {"scaling pivot", &KPqxPivotConversionSet::mScalingPivot, false},
        {"pre-rotation with \"RotationActive\"", &KPqxPivotConversionSet::mPreRotation, true},
        {"everything", nullptr, true},
    };
    for (const Row &r : lRows) {
        SCOPED_TRACE(r.mCase);
        KPqxPivotConversionSet lSet = Active();
        if (r.mVector)
            lSet.*r.mVector = lAll.*r.mVector;
        else
            lSet = lAll;
        // A parent and a child with the same set and local values; the child takes the
        // parent's scaling and rotation as one matrix ("RSrs"), so that its global transform is
        // the product of the two local ones.
        KPqxNode *lParent = AddNode("parent");
        KPqxNode *lChild = AddNode("child", lParent);
        lChild->SetTransformationInheritType(ePqxInheritRSrs);
        Eigen::Matrix4d lExpected = Eigen::Matrix4d::Identity();
        // The parent has to come first: in the row convention each node's matrix goes to the left
        // of the product so far, so after both rounds lExpected is child * parent.
        for (KPqxNode *lNode : {lParent, lChild}) {
            lNode->LclTranslation.Set(pqxDouble3{{lT[0], lT[1], lT[2]}});
            lNode->LclRotation.Set(pqxDouble3{{lR[0], lR[1], lR[2]}});
            lNode->LclScaling.Set(pqxDouble3{{lS[0], lS[1], lS[2]}});
            SetSet(*lNode, lSet);
            lNode->SetRotationActive(r.mRotationActive);
            // Without "RotationActive" the pre- and post-rotation have no effect on the node, so
            // the expected matrix leaves them out.
            KPqxPivotConversionSet lSeen = lSet;
            if (!r.mRotationActive)
                lSeen.mPreRotation = lSeen.mPostRotation = KPqxVector4(0, 0, 0, 0);
            lExpected = LocalWithPivots(lSeen, lT, lR, lS) * lExpected;
        }
        // Asserted before the reset, so that a failure after it points to the conversion and not
        // to the expected matrix.
        ASSERT_LE((GlobalOf(*lChild) - lExpected).cwiseAbs().maxCoeff(), 1e-9) << "the pivots as evaluated before";

        // The scene has no animation stack in this test, so the static values are what gets
        // converted. The call on the parent handles the child as well, and both are checked below.
        lParent->ResetPivotsAndConvertAnimation(30.0, false, true, false);
        for (KPqxNode *lNode : {lParent, lChild})
            ExpectDefaultSets(*lNode);
        EXPECT_LE((GlobalOf(*lChild) - lExpected).cwiseAbs().maxCoeff(), 1e-9)
            << "after\n" << GlobalOf(*lChild) << "\nexpected\n" << lExpected;
        // Takes the child along, so the next row starts with an empty scene again.
        lParent->Destroy(true);
    }
}

TEST_F(PqxPivotReset, DefaultPivotsChangeNothingAndMakeNoCurveNodes)
{
    // With a stack present, curve nodes could be made. GetCurveNode is asked with false below so
    // that the question itself creates none.
    ASSERT_TRUE(mScene->CreateAnimStack("take"));
    KPqxNode *lNode = AddNode("plain");
    lNode->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    const Eigen::Matrix4d lBefore = GlobalOf(*lNode);
    mScene->GetRootNode()->ResetPivotsAndConvertAnimation(30.0, false, true, false);
    EXPECT_EQ(lNode->LclTranslation.GetCurveNode(false, nullptr), nullptr);
    EXPECT_EQ(lNode->LclRotation.GetCurveNode(false, nullptr), nullptr);
    // Compared exactly: default pivots must not cause even a rounding difference.
    EXPECT_EQ(GlobalOf(*lNode), lBefore);
    EXPECT_EQ(lNode->GetPivotState(ePqxSourcePivot), ePqxPivotActive);

    // Sets without records still bring properties that say otherwise back to their values.
    KPqxNode *lStale = AddNode("stale");
    lStale->RotationPivot.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    lStale->RotationOrder.Set(3);
    lStale->QuaternionInterpolate.Set(2);
    lStale->TranslationMaxY.Set(true);
    mScene->GetRootNode()->ResetPivotsAndConvertAnimation(30.0, false, true, false);
    EXPECT_EQ(lStale->RotationPivot.Get(), (pqxDouble3{{0.0, 0.0, 0.0}}));
    EXPECT_EQ(lStale->RotationOrder.Get(), 0);
    EXPECT_EQ(lStale->QuaternionInterpolate.Get(), 0);
    EXPECT_FALSE(lStale->TranslationMaxY.Get());
}

/// A mesh with three control points on the node.
KPqxMesh *AddMesh(KPqxScene *pScene, KPqxNode &pNode)
{
    KPqxMesh *lMesh = KPqxMesh::Create(pScene, "mesh");
    pNode.SetNodeAttribute(lMesh);
    lMesh->InitControlPoints(3);
    const KPqxVector4 lPoints[] = {{1, 0, 0, 1}, {0, 2, 0, 1}, {0.5, -1, 3, 1}};
    for (int i = 0; i < 3; ++i)
        lMesh->SetControlPointAt(lPoints[i], i);
    return lMesh;
}

std::vector<Eigen::RowVector4d> PointsOf(const KPqxMesh &pMesh)
{
    std::vector<Eigen::RowVector4d> lPoints;
    for (int i = 0; i < pMesh.GetControlPointsCount(); ++i) {
        const KPqxVector4 &p = pMesh.GetControlPoints()[i];
        // The fourth coordinate is set to 1 whatever the point holds, so that translations in the
        // last row take effect.
        lPoints.emplace_back(p[0], p[1], p[2], 1.0);
    }
    return lPoints;
}

TEST_F(PqxPivotReset, InEveryStackTheGeometryMovesOnceAndTheCorrectionCountsOnce)
{
    // Three stacks; the first holds a keyed X translation curve.
    for (const char *lName : {"one", "two", "three"})
        ASSERT_TRUE(mScene->CreateAnimStack(lName));
    KPqxNode *lNode = AddNode("mesh node");
    KPqxMesh *lMesh = AddMesh(mScene, *lNode);
    // The static X equals the first key's 1.0, so at time 0 the curve and the values at rest
    // agree, and the other stacks start from the same number.
    lNode->LclTranslation.Set(pqxDouble3{{1.0, 0.0, 0.0}});
    lNode->LclRotation.Set(pqxDouble3{{0.0, 0.0, 30.0}});
    KPqxPivotConversionSet lSet = Active();
    lSet.mRotationPivot = KPqxVector4(0, 1, 0, 0);
    lSet.mRotationOffset = KPqxVector4(2, 0, 0, 0);
    SetSet(*lNode, lSet);
    lNode->SetGeometricTranslation(ePqxSourcePivot, KPqxVector4(0, 0, 5, 1));
    lNode->SetGeometricRotation(ePqxSourcePivot, KPqxVector4(90, 0, 0, 1));
    lNode->SetGeometricScaling(ePqxSourcePivot, KPqxVector4(2, 2, 2, 1));
    KPqxAnimCurveNode *lFirst = lNode->LclTranslation.GetCurveNode(true, "one");
    ASSERT_NE(lFirst, nullptr);
    KPqxAnimCurve *lX = lFirst->CreateCurve(0);
    ASSERT_NE(lX, nullptr);
    KTime lSecond;
    lSecond.SetSeconds(1.0);
    // Two keys one second apart become 31 at 30 frames per second, both ends included.
    lX->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 1.0f));
    lX->AddKey(lSecond, KPqxAnimCurveKey(lSecond, 4.0f));

    // The points as the node placed them: the geometric transform (scaled, turned about X,
    // moved), then the node's own.
    const Eigen::Matrix4d lGeometric = RowScaling(KPqxVector4(2, 2, 2, 0)) * RowTurn(KPqxVector4(90, 0, 0, 0)) *
                                       RowTranslation(KPqxVector4(0, 0, 5, 0));
    // At the first key: the keys of the first stack take the correction on their own.
    const KTime lStatic(0);
    const Eigen::Matrix4d lGlobal = GlobalOf(*lNode, lStatic);
    std::vector<Eigen::RowVector4d> lPlaced;
    for (const Eigen::RowVector4d &p : PointsOf(*lMesh))
        lPlaced.push_back(p * lGeometric * lGlobal);

    mScene->GetRootNode()->ResetPivotsAndConvertAnimation(30.0, false, true, false);

    ExpectDefaultSets(*lNode);
    KPqxAffineMatrix lPivot;
    // An identity pivot on the mesh shows that the move went into its points and is not still
    // waiting to be applied.
    EXPECT_EQ(lMesh->GetPivot(lPivot).Compare(KPqxAffineMatrix(), 0.0), 0);
    EXPECT_LE((GlobalOf(*lNode, lStatic) - lGlobal).cwiseAbs().maxCoeff(), 1e-9);
    const std::vector<Eigen::RowVector4d> lPoints = PointsOf(*lMesh);
    // The node's matrix is unchanged, so the geometric transform must now be in the points: (1, 0,
    // 0) is scaled to (2, 0, 0), stays there in the turn about X and moves to (2, 0, 5). Moving
    // the points again for each of the three stacks would miss this.
    for (size_t i = 0; i < lPoints.size(); ++i)
        EXPECT_LE((lPoints[i] * GlobalOf(*lNode, lStatic) - lPlaced[i]).cwiseAbs().maxCoeff(), 1e-9) << "point " << i;
    // The rotation offset (2, 0, 0) reaches the first stack's curve once, now sampled at the
    // frame rate; every stack holds the converted values.
    EXPECT_EQ(lX->GetKeyCount(), 31);
    // The pivot (0, 1, 0) turned by 30 degrees about Z moves the keys by 0.5 as well.
    EXPECT_NEAR(lX->Evaluate(KTime(0)), 3.5f, 1e-5);
    // The last key gets the same shift as the first, as the rotation stays at 30 degrees: 4 + 0.5
    // + 2 = 6.5.
    EXPECT_NEAR(lX->Evaluate(lSecond), 6.5f, 1e-5);
    // The other stacks hold the values at rest converted, without the correction: X as the
    // first key, Y and Z as the channels of the first stack.
    KPqxVector4 lConverted = Vector(lNode->LclTranslation);
    lConverted[0] = lX->Evaluate(KTime(0));
    for (const char *lName : {"two", "three"}) {
        KPqxAnimCurveNode *lOther = lNode->LclTranslation.GetCurveNode(false, lName);
        ASSERT_NE(lOther, nullptr) << lName;
        // For X this is 3.5 - 2 = 1.5, the resting 1 with the pivot's 0.5 added.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(lOther->GetChannel(i).Get<double>(ePqxDouble), lConverted[i] - (i == 0 ? 2.0 : 0.0), 1e-9)
                << lName << " " << i;
    }
}

TEST_F(PqxPivotReset, TheMotionWritersResetAlsoSwitchesTheLimitsOffWithoutStalePivots)
{
    KPqxNode *lNode = AddNode("joint");
    KPqxNode *lChild = AddNode("tip", lNode);
    lNode->LclRotation.Set(pqxDouble3{{0.0, 45.0, 0.0}});
    KPqxPivotConversionSet lSet = Active();
    lSet.mRotationPivot = KPqxVector4(0, 0, 2, 0);
    SetSet(*lNode, lSet);
    // The limits exist twice, as properties and in the limits object. The values are set as
    // properties here and carried over by the update call, so both copies are filled before the
    // reset and both have to be checked after it.
    for (KPqxNode *n : {lNode, lChild}) {
        n->TranslationActive.Set(true);
        n->TranslationMaxX.Set(true);
        n->TranslationMax.Set(pqxDouble3{{10.0, 0.0, 0.0}});
        n->ScalingMin.Set(pqxDouble3{{0.5, 0.5, 0.5}});
        n->UpdatePivotsAndLimitsFromProperties();
    }
    ASSERT_TRUE(lNode->GetLimits().GetTranslationLimitActive());
    const Eigen::Matrix4d lBefore = GlobalOf(*lChild);

    // The last argument, true here and false in the tests above, adds the reset of the limits.
    lNode->ResetPivotsAndConvertAnimation(30.0, false, true, true);

    for (KPqxNode *n : {lNode, lChild}) {
        ExpectDefaultSets(*n);
        EXPECT_FALSE(n->GetLimits().GetTranslationLimitActive());
        EXPECT_FALSE(n->GetLimits().GetTranslationLimits().GetAnyMinMaxActive());
        EXPECT_FALSE(n->TranslationActive.Get());
        EXPECT_FALSE(n->TranslationMaxX.Get());
        EXPECT_EQ(n->ScalingMin.Get()[0], 1.0);
        EXPECT_EQ(n->RotationPivot.Get()[2], 0.0) << "the properties hold the reset set";
    }
    EXPECT_LE((GlobalOf(*lChild) - lBefore).cwiseAbs().maxCoeff(), 1e-9);
}

TEST_F(PqxPivotReset, ChangedOnlyWritesLeaveMatchingPropertiesAlone)
{
    KPqxNode *lNode = AddNode("node");
    lNode->SetRotationPivot(ePqxSourcePivot, KPqxVector4(1, 2, 3, 1));
    lNode->UpdatePropertiesFromPivotsAndLimits();
    // The first update brings the properties in line, so the count taken here is the mark against
    // which the next, changed-only update is measured.
    const uint32_t lSynced = lNode->GetChangeCount();
    lNode->UpdatePropertiesFromPivotsAndLimits(true);
    EXPECT_EQ(lNode->GetChangeCount(), lSynced) << "nothing differs, nothing is written";
    // Now one pivot vector and one limit differ, and both must reach their properties while the
    // matching rotation pivot keeps its value.
    lNode->SetScalingOffset(ePqxSourcePivot, KPqxVector4(0, 0, 4, 1));
    lNode->GetLimits().SetTranslationLimitActive(true);
    lNode->UpdatePropertiesFromPivotsAndLimits(true);
    EXPECT_GT(lNode->GetChangeCount(), lSynced);
    EXPECT_EQ(lNode->ScalingOffset.Get()[2], 4.0);
    EXPECT_TRUE(lNode->TranslationActive.Get());
    EXPECT_EQ(lNode->RotationPivot.Get()[1], 2.0);
}

TEST_F(PqxPivotReset, AResetKeepsTheRotationsOfASetForLimitsOnly)
{
    KPqxNode *lNode = AddNode("limits only");
    KPqxNode *lOther = AddNode("plain", lNode);
    for (KPqxNode *n : {lNode, lOther}) {
        n->SetPreRotation(ePqxDestinationPivot, KPqxVector4(10, 0, 0, 1));
        n->SetPostRotation(ePqxDestinationPivot, KPqxVector4(0, 20, 0, 1));
        n->SetRotationPivot(ePqxDestinationPivot, KPqxVector4(1, 1, 1, 1));
    }
    // Only the upper node is flagged. Both nodes hold the same values and share one recursive
    // call, so the child shows that without the flag the rotations are cleared. The flag covers
    // the rotations alone: the flagged node's rotation pivot still goes back to 0.
    lNode->SetRotationSpaceForLimitOnly(ePqxDestinationPivot, true);
    lNode->ResetPivotSetRecursive(ePqxDestinationPivot);
    EXPECT_EQ(lNode->GetPreRotation(ePqxDestinationPivot)[0], 10.0);
    EXPECT_EQ(lNode->GetPostRotation(ePqxDestinationPivot)[1], 20.0);
    EXPECT_EQ(lNode->GetRotationPivot(ePqxDestinationPivot)[0], 0.0);
    EXPECT_EQ(lOther->GetPreRotation(ePqxDestinationPivot)[0], 0.0);
    EXPECT_EQ(lOther->GetPostRotation(ePqxDestinationPivot)[1], 0.0);
}

TEST_F(PqxPivotReset, TheLimitResetReachesTheWholeSubtree)
{
    KPqxNode *lTop = AddNode("top");
    // The middle node has no limits of its own, so the walk must not stop at a node with nothing
    // to reset.
    KPqxNode *lLeaf = AddNode("leaf", AddNode("middle", lTop));
    lLeaf->RotationActive.Set(true);
    lLeaf->RotationMinY.Set(true);
    lLeaf->RotationMin.Set(pqxDouble3{{0.0, -30.0, 0.0}});
    lLeaf->ScalingActive.Set(true);
    lLeaf->ScalingMaxZ.Set(true);
    lLeaf->UpdatePivotsAndLimitsFromProperties();
    ASSERT_TRUE(lLeaf->GetLimits().GetRotationLimitActive());
    KPqxNode::ResetLimitsRecursive(lTop);
    EXPECT_FALSE(lLeaf->GetLimits().GetRotationLimitActive());
    EXPECT_FALSE(lLeaf->GetLimits().GetRotationLimits().GetAnyMinMaxActive());
    EXPECT_FALSE(lLeaf->GetLimits().GetScalingLimitActive());
    EXPECT_EQ(lLeaf->RotationMin.Get()[1], 0.0);
    // Scaling limits go back to 1, the neutral scaling, where the rotation limits go back to 0.
    EXPECT_EQ(lLeaf->ScalingMax.Get()[2], 1.0);
    // A null start is accepted: the call only has to return.
    KPqxNode::ResetLimitsRecursive(nullptr);
}

TEST_F(PqxPivotReset, FoldingMovesThePivotsIntoTheOffsetsClustersAndBindPose)
{
    KPqxNode *lNode = AddNode("skinned");
    KPqxNode *lChild = AddNode("child", lNode);
    const EPqxPivotSet s = ePqxSourcePivot;
    lNode->SetRotationOffset(s, KPqxVector4(1, 0, 0, 1));
    lNode->SetRotationPivot(s, KPqxVector4(0, 2, 0, 1));
    lNode->SetScalingOffset(s, KPqxVector4(0, 0, 3, 1));
    lNode->SetScalingPivot(s, KPqxVector4(4, 0, 0, 1));
    lNode->SetGeometricTranslation(s, KPqxVector4(0, 0, 1, 1));
    lChild->SetRotationOffset(s, KPqxVector4(0, 0, 0, 1));
    // A cluster linked to the node, and the node's own skin with a cluster.
    KPqxCluster *lLinked = KPqxCluster::Create(mScene, "linked");
    // This cluster is in no skin and knows the node only as its link, so the folding has to reach
    // it from the node.
    lLinked->SetLink(lNode);
    KPqxMesh *lMesh = AddMesh(mScene, *lNode);
    KPqxSkin *lSkin = KPqxSkin::Create(mScene, "skin");
    lMesh->AddDeformer(lSkin);
    KPqxCluster *lOwn = KPqxCluster::Create(mScene, "own");
    // The second cluster has two ties: it belongs to the skin of the node's mesh and is linked to
    // the child. Its transform matrix therefore moves by the node's b and its link matrix by the
    // child's new rotation offset, both (0, -2, 3).
    lOwn->SetLink(lChild);
    lSkin->AddCluster(lOwn);
    KPqxPose *lBind = KPqxPose::Create(mScene, "bind");
    lBind->SetIsBindPose(true);
    KPqxMatrix lBound;
    // The 7 along X is no part of any pivot, so the expected (7, -2, 3) shows that the entry was
    // moved by b and not overwritten.
    lBound.At(3, 0) = 7;
    lBind->Add(lNode, lBound, true, true);
    lBind->Add(lChild, KPqxMatrix(), false, true);

    mScene->GetRootNode()->FoldPivotsIntoOffsets(KPqxVector4(0, 0, 0, 0));

    // b = scaling offset − rotation pivot = (0, −2, 3).
    const auto Expect = [](const KPqxVector4 &pActual, double x, double y, double z, const char *pWhat) {
        EXPECT_EQ(pActual[0], x) << pWhat;
        EXPECT_EQ(pActual[1], y) << pWhat;
        EXPECT_EQ(pActual[2], z) << pWhat;
    };
    // Subtracting the scaling pivot equals adding b and then subtracting the pivot + b. The node's
    // transform thus becomes a move by b followed by one with scaling pivot + b, rotation offset +
    // rotation pivot, and neither rotation pivot nor scaling offset. What lies below the node, its
    // geometry and its children, has to take that leading move: the geometric translation becomes
    // (0, 0, 1) + (0, -2, 3) = (0, -2, 4).
    Expect(lNode->GetRotationOffset(s), 1, 2, 0, "rotation offset + rotation pivot");
    Expect(lNode->GetRotationPivot(s), 0, 0, 0, "rotation pivot");
    Expect(lNode->GetScalingPivot(s), 4, -2, 3, "scaling pivot + b");
    Expect(lNode->GetScalingOffset(s), 0, 0, 0, "scaling offset");
    Expect(lNode->GetGeometricTranslation(s), 0, -2, 4, "geometric translation + b");
    Expect(lChild->GetRotationOffset(s), 0, -2, 3, "the child's offset takes b");
    KPqxAffineMatrix lLink, lTransform;
    lLinked->GetTransformLinkMatrix(lLink);
    Expect(lLink.GetT(), 1, 2, 0, "the link matrix moved by the new rotation offset");
    lOwn->GetTransformMatrix(lTransform);
    Expect(lTransform.GetT(), 0, -2, 3, "the skin's cluster moved by b");
    lOwn->GetTransformLinkMatrix(lLink);
    Expect(lLink.GetT(), 0, -2, 3, "the child's own link matrix moved by its offset");
    const int lEntry = lBind->Find(lNode);
    ASSERT_EQ(lEntry, 1) << "the entry is replaced at the end";
    EXPECT_EQ(lBind->GetMatrix(lEntry).Get(3, 0), 7.0);
    EXPECT_EQ(lBind->GetMatrix(lEntry).Get(3, 1), -2.0);
    EXPECT_EQ(lBind->GetMatrix(lEntry).Get(3, 2), 3.0);
    EXPECT_FALSE(lBind->IsLocalMatrix(lEntry));
}

TEST_F(PqxPivotReset, TheFirstStackConversionAlsoReadsTheParentsPivot)
{
    // The converted values land in a curve node of this stack, which is where they are read below.
    ASSERT_TRUE(mScene->CreateAnimStack("take"));
    KPqxNode *lParent = AddNode("parent");
    KPqxNode *lNode = AddNode("node", lParent);
    lParent->SetRotationPivot(ePqxSourcePivot, KPqxVector4(0, 0, 1, 1));
    lParent->SetPostRotation(ePqxSourcePivot, KPqxVector4(0, 0, 90, 1));
    lParent->SetPivotState(ePqxSourcePivot, ePqxPivotActive);
    lNode->SetRotationPivot(ePqxSourcePivot, KPqxVector4(3, 0, 0, 1));
    lNode->SetRotationOffset(ePqxSourcePivot, KPqxVector4(0, 1, 0, 1));
    lNode->SetPivotState(ePqxSourcePivot, ePqxPivotActive);
    lNode->LclScaling.Set(pqxDouble3{{2.0, 1.0, 1.0}});
    KPqxMesh *lMesh = AddMesh(mScene, *lNode);

    // Called on the parent, yet the values checked below are the child's, so the conversion has to
    // go down the tree.
    lParent->ConvertPivotAnimationInFirstStack(true, 30.0, false);

    // The node's correction: its pivot (3, 0, 0) and offset (0, 1, 0), less the parent's pivot
    // (0, 0, 1) turned back by the parent's post-rotation (a turn about Z leaves it).
    KPqxAnimCurveNode *lTranslation = lNode->LclTranslation.GetCurveNode(false, nullptr);
    ASSERT_NE(lTranslation, nullptr);
    EXPECT_NEAR(lTranslation->GetChannel(0).Get<double>(ePqxDouble), 3.0, 1e-12);
    EXPECT_NEAR(lTranslation->GetChannel(1).Get<double>(ePqxDouble), 1.0, 1e-12);
    EXPECT_NEAR(lTranslation->GetChannel(2).Get<double>(ePqxDouble), -1.0, 1e-12);
    EXPECT_EQ(Vector(lNode->LclTranslation)[0], 0.0) << "the properties stay";
    // The geometry's pivot moves back by the pivot divided by the scaling (3 / 2), not applied.
    KPqxAffineMatrix lPivot;
    EXPECT_NEAR(lMesh->GetPivot(lPivot).Get(3, 0), -1.5, 1e-12);
    // Here the mesh keeps the move as a pivot beside its points, unlike the full reset tested
    // above, which moves the points.
    EXPECT_EQ(lMesh->GetControlPoints()[0][0], 1.0);
}

} // namespace pqx_pivot_reset_test
