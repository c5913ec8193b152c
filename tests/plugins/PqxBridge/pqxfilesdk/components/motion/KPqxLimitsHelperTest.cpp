// The limits helper: active and enabled states by kind, the pivots it sets on the node, and
// the bone it computes from a node and its parent.
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxMatrix.h"
#include "scene/KPqxLimits.h"
#include "scene/KPqxLimitsHelper.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <array>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_limits_helper_test {

// Fills the array element by element, since LclTranslation.Set in the tests below is given a
// pqxDouble3, not a KPqxVector4.
pqxDouble3 LimitsTriple(double x, double y, double z)
{
    pqxDouble3 lValue;
    lValue[0] = x;
    lValue[1] = y;
    lValue[2] = z;
    return lValue;
}

// Fixture with the chain root → parent → node, built anew for each test. The node needs its
// parent, because ComputeFromNode on a node without one computes nothing.
class PqxLimitsHelper : public ManagedObjects
{
protected:
    PqxLimitsHelper()
        : mScene(KPqxScene::Create(mManager, "scene"))
        , mParent(KPqxNode::Create(mScene, "parent"))
        , mNode(KPqxNode::Create(mScene, "node"))
    {
        mScene->GetRootNode()->AddChild(mParent);
        mParent->AddChild(mNode);
    }

    /// The first row of the XYZ Euler matrix: where the angles turn the X axis.
    static KPqxVector4 TurnedX(const KPqxVector4 &pAngles)
    {
        KPqxMatrix lMatrix;
        lMatrix.SetEulerXYZ(pAngles);
        // As a row vector, (1, 0, 0) times the matrix is its first row. Comparing this direction
        // avoids comparing angles, where different Euler triples can turn X the same way.
        return KPqxVector4(lMatrix[0][0], lMatrix[0][1], lMatrix[0][2]);
    }

    KPqxScene *mScene;
    KPqxNode *mParent;
    KPqxNode *mNode;
};

TEST_F(PqxLimitsHelper, StatesValuesAndPivotsByKind)
{
    KPqxNodeLimits &lLimits = mNode->GetLimits();
    KPqxLimitsHelper lHelper(lLimits);
    // Length 1 is the state of a helper that has computed nothing; the end of the next test relies
    // on it to recognise a skipped computation.
    EXPECT_EQ(lHelper.GetLength(), 1.0);
    // The order must match the kinds 0, 1, 2 (translation, rotation, scaling), because the loop
    // below uses one index for the helper and for this array. The pointers refer to the node's own
    // limits, so they show what the helper writes.
    const KPqxLimits *cLimits[] = {&lLimits.GetTranslationLimits(), &lLimits.GetRotationLimits(),
                                   &lLimits.GetScalingLimits()};
    // Rotation limits switched on make the rotation space serve the limits only; the others
    // leave it.
    lHelper.SetLimitActive(KPqxLimitsHelper::eTranslation, false);
    lHelper.SetLimitActive(KPqxLimitsHelper::eScaling, false);
    // Checked before rotation is touched: once rotation limits are switched on, the flag is true
    // and could no longer show that the other kinds leave it alone.
    EXPECT_FALSE(mNode->GetRotationSpaceForLimitOnly(ePqxSourcePivot));
    lHelper.SetLimitActive(KPqxLimitsHelper::eRotation, false);
    EXPECT_TRUE(mNode->GetRotationSpaceForLimitOnly(ePqxSourcePivot));
    for (int lKind = 0; lKind < 3; ++lKind) {
        SCOPED_TRACE(lKind);
        // The second argument is the state to leave: false switches the limit on, true switches it
        // off.
        lHelper.SetLimitActive(lKind, false);
        EXPECT_TRUE(lHelper.GetLimitActive(lKind));
        lHelper.SetLimitActive(lKind, true);
        EXPECT_FALSE(lHelper.GetLimitActive(lKind)) << "the flag switches off";

        lHelper.SetMinMaxEnabled(lKind, true);
        bool x, y, z;
        cLimits[lKind]->GetMinActive(x, y, z);
        EXPECT_TRUE(x && y && z);
        cLimits[lKind]->GetMaxActive(x, y, z);
        EXPECT_TRUE(x && y && z);
        lHelper.SetMinMaxEnabled(lKind, false);
        EXPECT_FALSE(cLimits[lKind]->GetAnyMinMaxActive());

        // Three different components, with opposite signs for the two bounds, so that a swapped
        // axis or a swapped min and max fails the comparison.
        lHelper.SetLimitMin(lKind, KPqxVector4(-1, -2, -3));
        lHelper.SetLimitMax(lKind, KPqxVector4(1, 2, 3));
        EXPECT_EQ(lHelper.GetMin(lKind), KPqxVector4(-1, -2, -3));
        EXPECT_EQ(lHelper.GetMax(lKind), KPqxVector4(1, 2, 3));
    }
    // Translation and scaling values are both bounds; a rotation value is the pre-rotation.
    lHelper.SetLimitValue(KPqxLimitsHelper::eTranslation, KPqxVector4(4, 5, 6));
    EXPECT_EQ(lHelper.GetMin(0), KPqxVector4(4, 5, 6));
    EXPECT_EQ(lHelper.GetMax(0), KPqxVector4(4, 5, 6));
    lHelper.SetLimitValue(KPqxLimitsHelper::eScaling, KPqxVector4(2, 2, 2));
    EXPECT_EQ(lHelper.GetMax(2), KPqxVector4(2, 2, 2));
    lHelper.SetLimitValue(KPqxLimitsHelper::eRotation, KPqxVector4(10, 20, 30));
    EXPECT_EQ(mNode->GetPreRotation(ePqxSourcePivot), KPqxVector4(10, 20, 30));
    // Kind 1 still has the maximum (1, 2, 3) from the loop, so a rotation value written to the
    // bounds would show here as (10, 20, 30).
    EXPECT_EQ(lHelper.GetMax(1), KPqxVector4(1, 2, 3)) << "the rotation bounds stay";
    lHelper.SetPostRotation(KPqxVector4(-5, 0, 5));
    EXPECT_EQ(lHelper.GetOwnerPostRotation(), KPqxVector4(-5, 0, 5));

    EPqxRotationOrder lOrder;
    // As with SetLimitActive, the argument is the state to leave: false gives the spheric order,
    // true the Euler order.
    lHelper.SetRotationOrderSpheric(false);
    mNode->GetRotationOrder(ePqxSourcePivot, lOrder);
    EXPECT_EQ(lOrder, ePqxSphericXYZ);
    lHelper.SetRotationOrderSpheric(true);
    mNode->GetRotationOrder(ePqxSourcePivot, lOrder);
    EXPECT_EQ(lOrder, ePqxEulerXYZ);

    lHelper.SetLength(2.5);
    EXPECT_EQ(lHelper.GetLength(), 2.5);
}

TEST_F(PqxLimitsHelper, BoneFromTheNodeAndItsParent)
{
    struct Row
    {
        // The direction is the translation divided by its length, as in (3, 4, 0) / 5 = (0.6, 0.8,
        // 0): where the computed rotation must turn the X axis.
        const char *mCase;
        std::array<double, 3> mTranslation;
        double mLength;
        std::array<double, 3> mDirection;
    };
    // The last row is the degenerate case: the bone is antiparallel to X, so their cross product
    // is zero and gives no rotation axis.
    const Row cRows[] = {
        {"along X", {2, 0, 0}, 2.0, {1, 0, 0}},
        {"a slanted bone", {3, 4, 0}, 5.0, {0.6, 0.8, 0}},
        {"against X", {0, 0, -1}, 1.0, {0, 0, -1}},
        {"opposite X", {-7, 0, 0}, 7.0, {-1, 0, 0}},
    };
    // The parent's own offset must not enter the bone. For the slanted row the length stays 5, not
    // the 13.6 of (13, 4, 0).
    mParent->LclTranslation.Set(LimitsTriple(10.0, 0.0, 0.0));
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // Active rotation limits keep the pivots as they are, so they must be off for each row to
        // get its rotation computed.
        mNode->GetLimits().SetRotationLimitActive(false);
        mNode->LclTranslation.Set(LimitsTriple(lRow.mTranslation[0], lRow.mTranslation[1], lRow.mTranslation[2]));
        KPqxLimitsHelper lHelper(mNode->GetLimits());
        lHelper.ComputeFromNode(*mNode);
        EXPECT_NEAR(lHelper.GetLength(), lRow.mLength, 1e-12);
        const KPqxVector4 lTurned = TurnedX(lHelper.GetOwnerPostRotation());
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(lTurned[i], lRow.mDirection[size_t(i)], 1e-9);
        // Both pivots get the very same angles, hence the exact comparison.
        EXPECT_EQ(mNode->GetPreRotation(ePqxSourcePivot), lHelper.GetOwnerPostRotation());
        EXPECT_EQ(lHelper.GetMin(KPqxLimitsHelper::eTranslation),
                  KPqxVector4(lRow.mTranslation[0], lRow.mTranslation[1], lRow.mTranslation[2]));
    }

    // A bone of no length: spheric order; active rotation limits keep the pivots.
    mNode->LclTranslation.Set(LimitsTriple(0.0, 0.0, 0.0));
    KPqxLimitsHelper lHelper(mNode->GetLimits());
    lHelper.ComputeFromNode(*mNode);
    EXPECT_EQ(lHelper.GetLength(), 0.0);
    EPqxRotationOrder lOrder;
    mNode->GetRotationOrder(ePqxSourcePivot, lOrder);
    EXPECT_EQ(lOrder, ePqxSphericXYZ);
    mNode->LclTranslation.Set(LimitsTriple(0.0, 3.0, 0.0));
    // A marker value: a bone along Y would need other angles, so finding (1, 2, 3) afterwards
    // shows the pivot was kept while the length still went from 0 to 3.
    mNode->SetPostRotation(ePqxSourcePivot, KPqxVector4(1, 2, 3));
    lHelper.SetLimitActive(KPqxLimitsHelper::eRotation, false);
    lHelper.ComputeFromNode(*mNode);
    EXPECT_EQ(lHelper.GetLength(), 3.0);
    EXPECT_EQ(lHelper.GetOwnerPostRotation(), KPqxVector4(1, 2, 3));

    // All three active, or no parent: nothing is computed.
    for (int lKind = 0; lKind < 3; ++lKind)
        lHelper.SetLimitActive(lKind, false);
    // A new helper starts at length 1 while the bone is 3 long, so a computation that ran in spite
    // of the three active limits would be seen.
    KPqxLimitsHelper lUntouched(mNode->GetLimits());
    lUntouched.ComputeFromNode(*mNode);
    EXPECT_EQ(lUntouched.GetLength(), 1.0);
    KPqxLimitsHelper lRoot(mScene->GetRootNode()->GetLimits());
    lRoot.ComputeFromNode(*mScene->GetRootNode());
    EXPECT_EQ(lRoot.GetLength(), 1.0);
}

} // namespace pqx_limits_helper_test
