// The node's pivot sets: the write rule (through the SDK's memory handlers), the transform
// cache, the two sync operations with the properties, and the local transform the evaluator
// builds from them (against Eigen).
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxObjectPropertyChanged.h"
#include "core/properties/KPqxPropertyPage.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNodeMirrorCache.h"
#include "system/KPqxChangeSignal.h"

#include "../../ManagedObjects.h"
#include "../core/math/KPqxMathOracle.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_node_pivots_test {

// Drives the case in which a setter is handed a NaN, which must count as a value and not as the
// zero default.
constexpr double cNaN = std::numeric_limits<double>::quiet_NaN();
// The two sets a node has, numbered 0 and 1. Tests that need a set outside this range cast 2 or -1
// to the enum.
constexpr EPqxPivotSet cSets[] = {ePqxSourcePivot, ePqxDestinationPivot};

// Gives the tests a scene and a view of the SDK's memory use. Counts(), from the base, records the
// size of each block asked for and can make requests of one size fail. A test notes the length of
// that record, acts, and passes the number to AllocatedSince to see what the action cost.
class PqxNodePivots : public ManagedObjects
{
protected:
    PqxNodePivots()
        : mScene(KPqxScene::Create(mManager, "scene"))
    {
    }

    /// A node of the scene without parent.
    KPqxNode *Node(const char *pName = "node") { return KPqxNode::Create(mScene, pName); }
    /// Two nodes in the same state ("plain" and "cached"), filled from the seed when asked.
    std::pair<KPqxNode *, KPqxNode *> MirrorPair(unsigned pSeed, bool pFill);

    /// The sizes of the blocks asked for since the mark.
    std::vector<size_t> AllocatedSince(size_t pMark) const
    {
        // The mark is an index into the size record, so the result is its tail in the order of the
        // requests. Take the mark after creating the node, or the node's own blocks are counted
        // too.
        const std::vector<size_t> &lSizes = Counts().mSizes;
        return std::vector<size_t>(lSizes.begin() + long(pMark), lSizes.end());
    }

    KPqxScene *mScene;
};

/// Every getter of the set answers the defaults.
void ExpectDefaults(const KPqxNode &pNode, EPqxPivotSet pSet, const std::string &pWhere)
{
    SCOPED_TRACE(pWhere + " set " + std::to_string(int(pSet)));
    // Eight of the nine vectors default to (0, 0, 0, 1). The geometric scaling is checked apart
    // because its neutral value is 1 on each axis.
    for (const KPqxVector4 &v :
         {pNode.GetRotationOffset(pSet), pNode.GetRotationPivot(pSet), pNode.GetPreRotation(pSet),
          pNode.GetPostRotation(pSet), pNode.GetScalingOffset(pSet), pNode.GetScalingPivot(pSet),
          pNode.GetGeometricTranslation(pSet), pNode.GetGeometricRotation(pSet)})
        EXPECT_TRUE(v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 1);
    const KPqxVector4 lScaling = pNode.GetGeometricScaling(pSet);
    EXPECT_TRUE(lScaling[0] == 1 && lScaling[1] == 1 && lScaling[2] == 1 && lScaling[3] == 1);
    // Starts from a value other than the expected one, so a getter that leaves its output
    // unwritten fails. The pivot state below is prepared in the same way.
    EPqxRotationOrder lOrder = ePqxSphericXYZ;
    pNode.GetRotationOrder(pSet, lOrder);
    EXPECT_EQ(lOrder, ePqxEulerXYZ);
    EXPECT_FALSE(pNode.GetRotationSpaceForLimitOnly(pSet));
    EXPECT_EQ(pNode.GetQuaternionInterpolation(pSet), ePqxQuatInterpOff);
    EXPECT_FALSE(pNode.GetUseQuaternionForInterpolation(pSet));
    EPqxPivotState lState = ePqxPivotActive;
    pNode.GetPivotState(pSet, lState);
    EXPECT_EQ(lState, ePqxPivotReference);
}

TEST_F(PqxNodePivots, ANewNodeReadsTheDefaultsWithoutAllocating)
{
    KPqxNode *lNode = Node();
    const size_t lMark = Counts().mSizes.size();
    for (EPqxPivotSet lSet : cSets)
        ExpectDefaults(*lNode, lSet, "new node");
    ExpectDefaults(*lNode, EPqxPivotSet(2), "a set the node does not have");
    // Reading must not create the record of a set. The strings that ExpectDefaults builds do not
    // pass through the SDK's memory handlers and so do not count.
    EXPECT_TRUE(AllocatedSince(lMark).empty());
}

TEST_F(PqxNodePivots, TheWriteRuleStoresOnlyWhatDiffersFromTheDefaults)
{
    // A set is stored in two stages: a record, and a block of its own for each vector that was
    // written. The first non-default vector therefore costs a record and then a vector, in that
    // order.
    const size_t cRecord = sizeof(KPqxNodePivot), cVector = sizeof(KPqxVector4);
    struct Case
    {
        const char *mName;
        std::function<void(KPqxNode &)> mWrite;
        // The exact sizes requested by the write, in order; empty means that nothing was stored.
        std::vector<size_t> mBlocks;
        std::function<void(const KPqxNode &)> mCheck;
    };
    // The limit space flag departs from the rule: writing false creates a record although false is
    // also the default. Writing "no quaternion", equally a default, creates nothing.
    const Case lCases[] = {
        {"default rotation offset in set 1", [](KPqxNode &n) { n.SetRotationOffset(ePqxDestinationPivot, {0, 0, 0}); },
         {}, [](const KPqxNode &n) { ExpectDefaults(n, ePqxDestinationPivot, "after"); }},
        {"tiny rotation offset in set 1",
         [](KPqxNode &n) { n.SetRotationOffset(ePqxDestinationPivot, {0, 0, 1e-300}); },
         {cRecord, cVector},
         [](const KPqxNode &n) {
             // The comparison with the default is exact. With a tolerance, 1e-300 would pass for
             // zero, no block would be made and this would read 0.
             EXPECT_EQ(n.GetRotationOffset(ePqxDestinationPivot)[2], 1e-300);
             ExpectDefaults(n, ePqxSourcePivot, "the other set");
         }},
        {"default geometric scaling in set 0",
         [](KPqxNode &n) { n.SetGeometricScaling(ePqxSourcePivot, {1, 1, 1}); }, {}, nullptr},
        {"zero geometric scaling in set 0", [](KPqxNode &n) { n.SetGeometricScaling(ePqxSourcePivot, {0, 0, 0}); },
         {cRecord, cVector}, [](const KPqxNode &n) { EXPECT_EQ(n.GetGeometricScaling(ePqxSourcePivot)[0], 0.0); }},
        {"rotation order 0 in set 0", [](KPqxNode &n) { n.SetRotationOrder(ePqxSourcePivot, ePqxEulerXYZ); }, {},
         [](const KPqxNode &n) { EXPECT_EQ(n.GetTransformCache().mRotationOrderCode, 0); }},
        {"rotation order 5 in set 0", [](KPqxNode &n) { n.SetRotationOrder(ePqxSourcePivot, ePqxEulerZYX); },
         {cRecord},
         [](const KPqxNode &n) {
             // The order sits in the record itself, which is why this case lists one block and no
             // vector.
             EPqxRotationOrder lOrder;
             n.GetRotationOrder(ePqxSourcePivot, lOrder);
             EXPECT_EQ(lOrder, ePqxEulerZYX);
             // Twice the order's number, so 5 gives 10. The same write to set 1 leaves the code at
             // 0, because the cache follows set 0.
             EXPECT_EQ(n.GetTransformCache().mRotationOrderCode, 10);
         }},
        {"rotation order 5 in set 1", [](KPqxNode &n) { n.SetRotationOrder(ePqxDestinationPivot, ePqxEulerZYX); },
         {cRecord}, [](const KPqxNode &n) { EXPECT_EQ(n.GetTransformCache().mRotationOrderCode, 0); }},
        {"limit space false in set 1",
         [](KPqxNode &n) { n.SetRotationSpaceForLimitOnly(ePqxDestinationPivot, false); }, {cRecord}, nullptr},
        {"no quaternion in set 1",
         [](KPqxNode &n) { n.SetUseQuaternionForInterpolation(ePqxDestinationPivot, false); }, {}, nullptr},
        {"quaternion in set 1", [](KPqxNode &n) { n.SetUseQuaternionForInterpolation(ePqxDestinationPivot, true); },
         {cRecord},
         [](const KPqxNode &n) {
             // The boolean setter has no mode of its own to pass on; true is stored as the classic
             // mode.
             EXPECT_EQ(n.GetQuaternionInterpolation(ePqxDestinationPivot), ePqxQuatInterpClassic);
         }},
        {"a set the node does not have",
         [](KPqxNode &n) {
             // Numbers on both sides of the valid range are tried. Such a write must neither
             // allocate nor end up in one of the two real sets, which the check reads afterwards.
             n.SetRotationOffset(EPqxPivotSet(2), {1, 2, 3});
             n.SetRotationOrder(EPqxPivotSet(-1), ePqxEulerZYX);
             n.SetRotationSpaceForLimitOnly(EPqxPivotSet(2), true);
             n.SetPivotState(EPqxPivotSet(2), ePqxPivotActive);
         },
         {},
         [](const KPqxNode &n) {
             ExpectDefaults(n, ePqxSourcePivot, "after");
             ExpectDefaults(n, ePqxDestinationPivot, "after");
         }},
    };
    for (const Case &c : lCases) {
        SCOPED_TRACE(c.mName);
        KPqxNode *lNode = Node();
        const size_t lMark = Counts().mSizes.size();
        c.mWrite(*lNode);
        EXPECT_EQ(AllocatedSince(lMark), c.mBlocks);
        if (c.mCheck)
            c.mCheck(*lNode);
    }
}

TEST_F(PqxNodePivots, StatesInterpolationAndAFailedVector)
{
    KPqxNode *lNode = Node();
    KPqxNode *lOther = Node("other");
    lNode->SetPivotState(ePqxDestinationPivot, ePqxPivotActive);
    lNode->SetPivotState(ePqxDestinationPivot, ePqxPivotReference);
    EXPECT_EQ(lNode->GetPivotState(ePqxDestinationPivot), ePqxPivotActive) << "only a reset returns to reference";
    EXPECT_EQ(lNode->GetPivotState(ePqxSourcePivot), ePqxPivotReference);
    EXPECT_EQ(lOther->GetPivotState(ePqxDestinationPivot), ePqxPivotReference)
        << "a set without a record answers its own node's state";
    // This write creates the record of a set that so far had only a state, and the state must
    // survive the change.
    lNode->SetRotationPivot(ePqxDestinationPivot, {1, 2, 3});
    EXPECT_EQ(lNode->GetPivotState(ePqxDestinationPivot), ePqxPivotActive);

    // Modes 0 to 4 are tried; the boolean getter reports true for each one except 0.
    for (int lMode = 0; lMode <= 4; ++lMode) {
        lNode->SetQuaternionInterpolation(ePqxDestinationPivot, EPqxQuaternionInterpolation(lMode));
        EXPECT_EQ(lNode->GetUseQuaternionForInterpolation(ePqxDestinationPivot), lMode != 0) << lMode;
    }
    EXPECT_EQ(lNode->QuaternionInterpolate.Get(), 0) << "set 1 has no property";
    lNode->SetQuaternionInterpolation(ePqxSourcePivot, ePqxQuatInterpSlerp);
    EXPECT_EQ(lNode->QuaternionInterpolate.Get(), 3);
    EXPECT_EQ(lNode->GetQuaternionInterpolation(ePqxSourcePivot), ePqxQuatInterpSlerp);

    // A vector that cannot be allocated keeps reading its default, and the cache agrees.
    Counts().mFailSize = sizeof(KPqxVector4);
    // The record can still be allocated, but the vector's block is refused, so the set is left
    // with a record that lacks this vector.
    lOther->SetRotationPivot(ePqxSourcePivot, {4, 5, 6});
    Counts().mFailSize = 0;
    EXPECT_EQ(lOther->GetRotationPivot(ePqxSourcePivot)[0], 0.0);
    // If the bit were set regardless, the evaluator would apply a pivot that the getter says is
    // not there.
    EXPECT_EQ(lOther->GetTransformCache().mFlags & KPqxNodeTransformCache::eRotationPivotBit, 0u);
    // The same write succeeds once memory is available again, so a failed attempt does not leave
    // the set unusable.
    lOther->SetRotationPivot(ePqxSourcePivot, {4, 5, 6});
    EXPECT_EQ(lOther->GetRotationPivot(ePqxSourcePivot)[0], 4.0);
}

TEST_F(PqxNodePivots, SetZeroSettersKeepTheCacheInStep)
{
    using C = KPqxNodeTransformCache;
    // One row names a setter and the place in the cache where its value arrives. Offsets and
    // pivots are kept as vectors with a bit in mFlags, pre- and post-rotation as matrices with a
    // bit in mRotationFlags; of mVector and mMatrix, the one that does not apply is null.
    struct Case
    {
        const char *mName;
        void (KPqxNode::*mSet)(EPqxPivotSet, KPqxVector4);
        uint32_t C::*mFlags;
        uint32_t mBit;
        KPqxVector4 C::*mVector;
        KPqxMatrix C::*mMatrix;
    };
    const Case lCases[] = {
        {"rotation offset", &KPqxNode::SetRotationOffset, &C::mFlags, C::eRotationOffsetBit, &C::mRotationOffset,
         nullptr},
        {"rotation pivot", &KPqxNode::SetRotationPivot, &C::mFlags, C::eRotationPivotBit, &C::mRotationPivot, nullptr},
        {"scaling offset", &KPqxNode::SetScalingOffset, &C::mFlags, C::eScalingOffsetBit, &C::mScalingOffset, nullptr},
        {"scaling pivot", &KPqxNode::SetScalingPivot, &C::mFlags, C::eScalingPivotBit, &C::mScalingPivot, nullptr},
        {"pre-rotation", &KPqxNode::SetPreRotation, &C::mRotationFlags, C::ePreRotationBit, nullptr, &C::mPreRotation},
        {"post-rotation", &KPqxNode::SetPostRotation, &C::mRotationFlags, C::ePostRotationBit, nullptr,
         &C::mPostRotation},
    };
    for (const Case &c : lCases) {
        SCOPED_TRACE(c.mName);
        KPqxNode *lNode = Node();
        // A reference, not a copy, so the checks below see what each later setter does to the
        // cache.
        const C &lCache = lNode->GetTransformCache();
        (lNode->*c.mSet)(ePqxSourcePivot, {10, 20, 30});
        // Equality rather than a bit test: a setter that also raised a neighbouring bit in the
        // same word would fail here.
        EXPECT_EQ(lCache.*c.mFlags, c.mBit);
        if (c.mVector) {
            EXPECT_EQ((lCache.*c.mVector)[1], 20.0);
        } else {
            // The cache holds the finished matrix, not the angles, with X turning first for row
            // vectors.
            EXPECT_TRUE(Near(lCache.*c.mMatrix, Rx(10) * Ry(20) * Rz(30)));
        }
        (lNode->*c.mSet)(ePqxSourcePivot, {0, 0, 0});
        EXPECT_EQ(lCache.*c.mFlags, 0u);
        // Clearing the bit is not enough for the rotations; their matrix must return to the
        // identity as well.
        if (c.mMatrix) {
            EXPECT_TRUE(Near(lCache.*c.mMatrix, Eigen::Matrix3d::Identity()));
        }
        EXPECT_EQ(lNode->GetTransformCache().mFlags | lCache.mRotationFlags, 0u);
        (lNode->*c.mSet)(ePqxSourcePivot, {0, cNaN, 0});
        EXPECT_EQ(lCache.*c.mFlags, c.mBit) << "a NaN counts as non-zero";
        (lNode->*c.mSet)(ePqxSourcePivot, {0, 0, 0});

        (lNode->*c.mSet)(ePqxDestinationPivot, {1, 2, 3});
        EXPECT_EQ(lCache.mFlags | lCache.mRotationFlags, 0u) << "set 1 leaves the cache";
        // The explicit update loads whichever set it is given, so set 1 can be brought into the
        // cache. The call for set 0 that follows must remove it again, since the cached bits
        // describe one set at a time.
        lNode->UpdateTransformCache(ePqxDestinationPivot);
        EXPECT_EQ(lCache.*c.mFlags, c.mBit);
        lNode->UpdateTransformCache(ePqxSourcePivot);
        EXPECT_EQ(lCache.mFlags | lCache.mRotationFlags, 0u);
    }

    // Clearing a pre-rotation that was set stores the zero.
    KPqxNode *lNode = Node();
    lNode->SetPreRotation(ePqxSourcePivot, {0, 45, 0});
    // A default value is dropped only while nothing is stored. Once the vector exists the zero has
    // to be written, or the getter would go on answering 45.
    lNode->SetPreRotation(ePqxSourcePivot, {0, 0, 0});
    EXPECT_EQ(lNode->GetTransformCache().mRotationFlags, 0u);
    EXPECT_EQ(lNode->GetPreRotation(ePqxSourcePivot)[1], 0.0);
    lNode->SetRotationSpaceForLimitOnly(ePqxSourcePivot, true);
    EXPECT_TRUE(lNode->GetTransformCache().mRotationSpaceForLimitOnly);
    // The cache points at the node's own limits instead of copying them, so later changes to the
    // limits need no update here.
    EXPECT_EQ(lNode->GetTransformCache().mRotationLimits, &lNode->GetLimits().GetRotationLimits());
}

/// Random values for every pivot vector of the set, a rotation order and the flags.
void FillSet(KPqxNode &pNode, EPqxPivotSet pSet, std::mt19937 &pRandom)
{
    std::uniform_real_distribution<double> lValue(-50, 50);
    // The braces make the three draws run from left to right, so equal generators fill two nodes
    // alike. MirrorPair depends on that.
    for (int lSlot = 0; lSlot < KPqxNodePivot::eVectorCount; ++lSlot)
        pNode.SetPivotVector(pSet, lSlot, {lValue(pRandom), lValue(pRandom), lValue(pRandom)});
    // Draws 0 to 6, one more than the six orders Ordered can build, so nodes filled here are used
    // for storing and comparing and not for checking transforms.
    pNode.SetRotationOrder(pSet, EPqxRotationOrder(pRandom() % 7));
    pNode.SetRotationSpaceForLimitOnly(pSet, true);
    // Adding 1 gives modes 1 to 4 and leaves out 0, so the interpolation differs from its default
    // in every filled set.
    pNode.SetQuaternionInterpolation(pSet, EPqxQuaternionInterpolation(1 + pRandom() % 4));
}

/// Random flags and bounds for the three limits.
void FillLimits(KPqxNodeLimits &pLimits, std::mt19937 &pRandom)
{
    std::uniform_real_distribution<double> lValue(-5, 5);
    // The rotation channel is not switched on here. A caller that wants it active does so itself,
    // as the round trip test does with SetRotationActive.
    pLimits.SetTranslationLimitActive(true);
    pLimits.SetScalingLimitActive(true);
    for (KPqxLimits *l : {&pLimits.GetTranslationLimits(), &pLimits.GetRotationLimits(), &pLimits.GetScalingLimits()}) {
        l->SetMinActive(pRandom() % 2, pRandom() % 2, pRandom() % 2);
        // The last argument is fixed, so each limit has at least its Z maximum in use. Minimum and
        // maximum are drawn independently and may cross, which does not matter where they are
        // merely stored and read back.
        l->SetMaxActive(pRandom() % 2, pRandom() % 2, true);
        l->SetMin({lValue(pRandom), lValue(pRandom), lValue(pRandom)});
        l->SetMax({lValue(pRandom), lValue(pRandom), lValue(pRandom)});
    }
}

/// The nine vectors of the set, read through the getters, in slot order.
std::vector<KPqxVector4> Vectors(const KPqxNode &n, EPqxPivotSet pSet)
{
    // The order of this list is relied upon elsewhere: the round trip test finds the scaling pivot
    // by its position, 5.
    return {n.GetRotationOffset(pSet),       n.GetRotationPivot(pSet),      n.GetPreRotation(pSet),
            n.GetPostRotation(pSet),         n.GetScalingOffset(pSet),      n.GetScalingPivot(pSet),
            n.GetGeometricTranslation(pSet), n.GetGeometricRotation(pSet), n.GetGeometricScaling(pSet)};
}

/// What a set holds, as one comparable record (the state left out).
struct SetValues
{
    // Nine vectors of four numbers one after another, 36 in all, so component k of slot s is at 4
    // * s + k.
    std::vector<double> mVectors;
    EPqxRotationOrder mOrder;
    bool mLimitSpace;
    EPqxQuaternionInterpolation mInterpolation;

    bool operator==(const SetValues &) const = default;
};

SetValues ValuesOf(const KPqxNode &n, EPqxPivotSet pSet)
{
    // The order is handed out through a reference parameter, so the record is zeroed first and
    // then filled member by member.
    SetValues v{};
    for (const KPqxVector4 &lVector : Vectors(n, pSet))
        v.mVectors.insert(v.mVectors.end(), {lVector[0], lVector[1], lVector[2], lVector[3]});
    n.GetRotationOrder(pSet, v.mOrder);
    v.mLimitSpace = n.GetRotationSpaceForLimitOnly(pSet);
    v.mInterpolation = n.GetQuaternionInterpolation(pSet);
    return v;
}

/// Flags and bounds of the three limits.
std::vector<double> LimitValues(const KPqxNodeLimits &pLimits)
{
    std::vector<double> lValues;
    for (const KPqxLimits *l :
         {&pLimits.GetTranslationLimits(), &pLimits.GetRotationLimits(), &pLimits.GetScalingLimits()}) {
        // The flag word holds the channel's active state and the switches of the single bounds.
        // With three minimum and maximum pairs behind it, one limit gives 7 numbers and the three
        // give 21.
        lValues.push_back(double(l->GetData()->mFlags));
        for (int k = 0; k < 3; ++k)
            lValues.insert(lValues.end(), {l->GetMin()[k], l->GetMax()[k]});
    }
    return lValues;
}

TEST_F(PqxNodePivots, PropertiesRoundTripSetZeroAndTheLimits)
{
    std::mt19937 lRandom(211);
    KPqxNode *lNode = Node();
    FillSet(*lNode, ePqxSourcePivot, lRandom);
    // Set 1 is filled too, so that its reset by the way back from the properties can be seen; it
    // has no properties of its own to return from.
    FillSet(*lNode, ePqxDestinationPivot, lRandom);
    FillLimits(lNode->GetLimits(), lRandom);
    lNode->SetRotationActive(true);
    // Both snapshots are taken before the first sync, as the reference for the whole round trip.
    const SetValues lSet0 = ValuesOf(*lNode, ePqxSourcePivot);
    const std::vector<double> lLimits = LimitValues(lNode->GetLimits());

    std::vector<std::string> lWritten;
    // Notes the name of each changed property, which turns the order of the writes into something
    // that can be compared.
    auto lRecord = [&lWritten](const KPqxObjectPropertyChanged &e) {
        lWritten.push_back(e.mProperty.GetName().BufferConst());
    };
    using Listener = KPqxFunctionListener<KPqxObjectPropertyChanged, decltype(lRecord)>;
    ASSERT_TRUE(lNode->Emitter.Attach(KPqxNew<Listener>(lRecord)));
    // Called without an argument, the sync writes the mirroring properties even where the value
    // stays the same, so flags that remain false are reported too.
    lNode->UpdatePropertiesFromPivotsAndLimits();
    std::vector<std::string> lExpected = {"RotationOffset",       "RotationPivot",     "PreRotation",
                                          "PostRotation",         "ScalingOffset",     "ScalingPivot",
                                          "GeometricTranslation", "GeometricRotation", "GeometricScaling",
                                          "RotationOrder",        "RotationSpaceForLimitOnly", "QuaternionInterpolate"};
    // Three channels with nine properties each give 27 names, which with the twelve above makes
    // 39. Within a channel the single axis flags come before the vector they belong to.
    for (const char *lChannel : {"Translation", "Rotation", "Scaling"})
        for (const char *lSuffix : {"Active", "MinX", "MinY", "MinZ", "Min", "MaxX", "MaxY", "MaxZ", "Max"})
            lExpected.push_back(std::string(lChannel) + lSuffix);
    EXPECT_EQ(lWritten, lExpected);
    EXPECT_TRUE(lNode->RotationActive.Get());
    EXPECT_EQ(lNode->RotationOrder.Get(), int(lSet0.mOrder));

    lNode->UpdatePivotsAndLimitsFromProperties();
    EXPECT_TRUE(ValuesOf(*lNode, ePqxSourcePivot) == lSet0);
    EXPECT_EQ(LimitValues(lNode->GetLimits()), lLimits);
    KPqxNode *lFresh = Node("fresh");
    // A new node serves as the measure of "default", so the comparison covers vectors, order, flag
    // and interpolation at once.
    EXPECT_TRUE(ValuesOf(*lNode, ePqxDestinationPivot) == ValuesOf(*lFresh, ePqxDestinationPivot)) << "set 1 reset";
    EXPECT_EQ(lNode->GetTransformCache().mRotationOrderCode, 2 * int(lSet0.mOrder));
    // Slot 5 times four components is index 20, the X value of the scaling pivot.
    EXPECT_EQ(lNode->GetTransformCache().mScalingPivot[0], lSet0.mVectors[5 * 4]);
}

/// Every property that mirrors set 0 or the limits, read as numbers, in a fixed order.
std::vector<double> MirroredValues(const KPqxNode &n)
{
    // Collects 15 vectors, 22 flags and the two mode numbers, which makes 69 values. A new
    // mirroring property has to be added here, or the tests that compare node pairs will not
    // notice a difference in it.
    std::vector<double> lValues;
    for (const KPqxNode::VectorProperty *p :
         {&n.RotationOffset, &n.RotationPivot, &n.PreRotation, &n.PostRotation, &n.ScalingOffset, &n.ScalingPivot,
          &n.GeometricTranslation, &n.GeometricRotation, &n.GeometricScaling, &n.TranslationMin, &n.TranslationMax,
          &n.RotationMin, &n.RotationMax, &n.ScalingMin, &n.ScalingMax}) {
        const pqxDouble3 v = p->Get();
        lValues.insert(lValues.end(), {v[0], v[1], v[2]});
    }
    for (const KPqxNode::BoolProperty *p :
         {&n.RotationSpaceForLimitOnly, &n.TranslationActive, &n.TranslationMinX, &n.TranslationMinY,
          &n.TranslationMinZ, &n.TranslationMaxX, &n.TranslationMaxY, &n.TranslationMaxZ, &n.RotationActive,
          &n.RotationMinX, &n.RotationMinY, &n.RotationMinZ, &n.RotationMaxX, &n.RotationMaxY, &n.RotationMaxZ,
          &n.ScalingActive, &n.ScalingMinX, &n.ScalingMinY, &n.ScalingMinZ, &n.ScalingMaxX, &n.ScalingMaxY,
          &n.ScalingMaxZ})
        lValues.push_back(p->Get() ? 1.0 : 0.0);
    lValues.push_back(n.RotationOrder.Get());
    lValues.push_back(n.QuaternionInterpolate.Get());
    return lValues;
}

/// A node state drawn from the generator: set 0 and the limits or not, and some mirroring
/// properties given values of their own (sometimes more than a handful), which the update
/// then keeps or replaces.
void FillMirrorCase(KPqxNode &pNode, std::mt19937 pRandom)
{
    std::uniform_real_distribution<double> lValue(-3, 3);
    if (pRandom() % 2)
        FillSet(pNode, ePqxSourcePivot, pRandom);
    if (pRandom() % 2)
        FillLimits(pNode.GetLimits(), pRandom);
    // About one node in four gets twelve writes of its own and the others none to three, so both a
    // few and many own values occur. The same property may be hit more than once.
    const int lOwn = int(pRandom() % 4 == 0 ? 12 : pRandom() % 4);
    KPqxNode::VectorProperty *lVectors[] = {&pNode.RotationOffset, &pNode.ScalingMax, &pNode.PreRotation,
                                            &pNode.TranslationMin, &pNode.GeometricScaling, &pNode.RotationMax};
    KPqxNode::BoolProperty *lFlags[] = {&pNode.TranslationActive, &pNode.ScalingMaxZ, &pNode.RotationMinX};
    for (int i = 0; i < lOwn; ++i) {
        // About a third of the writes go to a flag, the rest to a vector. The vectors use 0 and 1
        // for some components, so that a written value can also agree with what the update wants
        // to store.
        if (pRandom() % 3 == 0)
            lFlags[pRandom() % 3]->Set(pRandom() % 2 == 0);
        else
            lVectors[pRandom() % 6]->Set(pqxDouble3{{lValue(pRandom), 0.0, pRandom() % 2 ? 1.0 : 0.0}});
    }
    if (pRandom() % 5 == 0)
        pNode.RotationOrder.Set(int(pRandom() % 6));
}

std::pair<KPqxNode *, KPqxNode *> PqxNodePivots::MirrorPair(unsigned pSeed, bool pFill)
{
    KPqxNode *lPlain = Node("plain");
    KPqxNode *lCached = Node("cached");
    if (pFill) {
        // Each node gets a fresh generator from the same seed. Sharing one generator would give
        // the second node other draws and the pair would not start equal.
        FillMirrorCase(*lPlain, std::mt19937(pSeed));
        FillMirrorCase(*lCached, std::mt19937(pSeed));
    }
    return {lPlain, lCached};
}

TEST_F(PqxNodePivots, TheCachedChangedOnlyUpdateWritesWhatThePlainOneWrites)
{
    // Pairs of nodes in the same state: one brought up to date on its own, the other through a
    // cache shared by the whole run. Both must notify the same properties and end equal.
    std::mt19937 lRandom(4711);
    // Lives across all 60 cases on purpose: anything it wrongly kept from an earlier node would
    // change what a later one writes.
    KPqxNodeMirrorCache lCache;
    for (int lCase = 0; lCase < 60; ++lCase) {
        SCOPED_TRACE("case " + std::to_string(lCase));
        const auto [lPlain, lCached] = MirrorPair(unsigned(lRandom()), true);
        // The comparison of the two updates means nothing unless both nodes start equal, so the
        // case stops here if they do not.
        ASSERT_EQ(MirroredValues(*lPlain), MirroredValues(*lCached));
        std::vector<std::string> lWritten[2];
        for (int k = 0; k < 2; ++k) {
            // The index is captured by value because it changes with the loop, the lists by
            // reference because they are filled later.
            auto lRecord = [&lWritten, k](const KPqxObjectPropertyChanged &e) {
                lWritten[k].push_back(e.mProperty.GetName().BufferConst());
            };
            using Listener = KPqxFunctionListener<KPqxObjectPropertyChanged, decltype(lRecord)>;
            ASSERT_TRUE((k ? lCached : lPlain)->Emitter.Attach(KPqxNew<Listener>(lRecord)));
        }
        // The argument true asks for changed values only. The overload taking the cache has no
        // such switch and must behave the same way, down to the order of the notices.
        lPlain->UpdatePropertiesFromPivotsAndLimits(true);
        lCached->UpdatePropertiesFromPivotsAndLimits(lCache);
        EXPECT_EQ(lWritten[1], lWritten[0]);
        EXPECT_EQ(MirroredValues(*lCached), MirroredValues(*lPlain));
        // A second pass finds nothing left to write on either.
        lWritten[0].clear();
        lWritten[1].clear();
        lPlain->UpdatePropertiesFromPivotsAndLimits(true);
        lCached->UpdatePropertiesFromPivotsAndLimits(lCache);
        EXPECT_TRUE(lWritten[0].empty());
        EXPECT_TRUE(lWritten[1].empty());
    }
}

TEST_F(PqxNodePivots, TheCachedUpdateOfNodesWithoutListenersCountsWhatThePlainOneCounts)
{
    // Without listeners the cached update gives its notices together: the nodes' change counts
    // and the change signal still rise once a write, as the plain update makes them, the page
    // holds nothing back afterwards and the values end equal. The first pair is fresh (the
    // limit a class page holds apart from a node's defaults is written), the others random.
    std::mt19937 lRandom(815);
    KPqxNodeMirrorCache lCache;
    for (int lCase = 0; lCase < 60; ++lCase) {
        SCOPED_TRACE("case " + std::to_string(lCase));
        const auto [lPlain, lCached] = MirrorPair(unsigned(lRandom()), lCase > 0);
        for (int lPass = 0; lPass < 2; ++lPass) {
            // The counts are compared as differences, so it does not matter where the two nodes
            // started.
            const uint32_t lPlainCount = lPlain->GetChangeCount();
            const uint32_t lCachedCount = lCached->GetChangeCount();
            // The signal is shared by the whole process, so three readings enclose the two
            // updates. Any other change between them would be added to one side and break the
            // comparison.
            const uint64_t lSignal0 = KPqxGetChangeSignal();
            lPlain->UpdatePropertiesFromPivotsAndLimits(true);
            const uint64_t lSignal1 = KPqxGetChangeSignal();
            lCached->UpdatePropertiesFromPivotsAndLimits(lCache);
            const uint64_t lSignal2 = KPqxGetChangeSignal();
            EXPECT_EQ(lCached->GetChangeCount() - lCachedCount, lPlain->GetChangeCount() - lPlainCount);
            EXPECT_EQ(lSignal2 - lSignal1, lSignal1 - lSignal0);
            if (lCase == 0 && lPass == 0) {
                EXPECT_GT(lSignal1 - lSignal0, 0u) << "a fresh node writes a limit";
            }
            // The first pass has brought the properties up to date, so the second must leave the
            // signal where it is.
            if (lPass == 1) {
                EXPECT_EQ(lSignal2, lSignal1) << "nothing is left to write";
            }
            EXPECT_FALSE(lCached->RootProperty.GetHandle().GetPage()->HoldsValueNotices());
            EXPECT_EQ(MirroredValues(*lCached), MirroredValues(*lPlain));
        }
    }
}

TEST_F(PqxNodePivots, ReadingAnAllDefaultNodeTouchesNoSetButKeepsItsLimits)
{
    std::mt19937 lRandom(7);
    KPqxNode *lNode = Node();
    FillSet(*lNode, ePqxDestinationPivot, lRandom);
    const SetValues lSet1 = ValuesOf(*lNode, ePqxDestinationPivot);
    // Taken after set 1 was filled, so its record is not counted and any record found later
    // belongs to an unwanted set.
    const size_t lMark = Counts().mSizes.size();
    // Three limit properties are given values while the pivot properties stay at their defaults,
    // so the sync has limits to read but no pivots.
    lNode->TranslationActive.Set(true);
    lNode->TranslationMaxY.Set(true);
    lNode->TranslationMax.Set(pqxDouble3{{0, 4, 0}});
    lNode->UpdatePivotsAndLimitsFromProperties();
    EXPECT_TRUE(ValuesOf(*lNode, ePqxDestinationPivot) == lSet1) << "set 1 is cleared only with pivots";
    KPqxNode *lFresh = Node("fresh");
    EXPECT_TRUE(ValuesOf(*lNode, ePqxSourcePivot) == ValuesOf(*lFresh, ePqxSourcePivot));
    EXPECT_TRUE(lNode->GetLimits().GetTranslationLimitActive());
    // Exactly two bits: the active channel and the Y maximum. A bound that was never switched on
    // must not appear.
    EXPECT_EQ(lNode->GetLimits().GetTranslationLimits().GetData()->mFlags,
              uint32_t(KPqxLimits::eActive | KPqxLimits::eMaxY));
    EXPECT_EQ(lNode->GetLimits().GetTranslationLimits().GetMax()[1], 4.0);
    // The range also covers the fresh node, which must not have made a record either. Blocks of
    // other sizes are allowed.
    for (size_t lSize : AllocatedSince(lMark))
        EXPECT_NE(lSize, sizeof(KPqxNodePivot)) << "no record for set 0";
}

TEST_F(PqxNodePivots, AQuaternionModeReachesTheRotationCurveOfEveryStack)
{
    KPqxNode *lNode = Node();
    std::vector<KPqxAnimCurveNode *> lCurveNodes;
    for (const char *lName : {"first", "second"}) {
        ASSERT_TRUE(mScene->CreateAnimStack(lName));
        KPqxAnimStack *lStack = mScene->RootProperty.FindSrcObject<KPqxAnimStack>(lName);
        ASSERT_NE(lStack, nullptr);
        // The layer comes with the stack; asking for index 0 gives the one CreateAnimStack made.
        KPqxAnimLayer *lLayer = lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0);
        ASSERT_NE(lLayer, nullptr);
        lCurveNodes.push_back(lLayer->CreateCurveNode(lNode->LclRotation));
        ASSERT_NE(lCurveNodes.back(), nullptr);
    }
    // The property is written first and handed on by the sync, which has to visit the rotation
    // curve node in each stack and not just in the first.
    lNode->QuaternionInterpolate.Set(ePqxQuatInterpSquad);
    lNode->UpdatePivotsAndLimitsFromProperties();
    for (const KPqxAnimCurveNode *lCurveNode : lCurveNodes)
        EXPECT_EQ(lCurveNode->GetQuaternionInterpolation(), int(ePqxQuatInterpSquad));
    EXPECT_EQ(lNode->GetQuaternionInterpolation(ePqxSourcePivot), ePqxQuatInterpSquad);
    // Modes run from 0 to 4, so 5 is refused and the stored mode stays.
    EXPECT_FALSE(lCurveNodes[0]->SetQuaternionInterpolation(5));
    EXPECT_EQ(lCurveNodes[0]->GetQuaternionInterpolation(), int(ePqxQuatInterpSquad));
}

// ----- the local transform -----

using Matrix4 = Eigen::Matrix4d;

/// Row-vector matrices: a translation, a scaling and a rotation.
Matrix4 Translation(const KPqxVector4 &v, double pSign = 1.0)
{
    // For row vectors the translation sits in the last row. A sign of -1 gives the inverse, which
    // Expected uses to move to a pivot before turning or scaling.
    Matrix4 m = Matrix4::Identity();
    for (int i = 0; i < 3; ++i)
        m(3, i) = pSign * v[i];
    return m;
}

Matrix4 Scaling(const KPqxVector4 &s)
{
    Matrix4 m = Matrix4::Identity();
    for (int i = 0; i < 3; ++i)
        m(i, i) = s[i];
    return m;
}

Matrix4 Rotation(const Eigen::Matrix3d &r)
{
    Matrix4 m = Matrix4::Identity();
    m.topLeftCorner<3, 3>() = r;
    return m;
}

/// The rotation of the angles in the order (0 to 5): the first letter's axis turns first.
Eigen::Matrix3d Ordered(const KPqxVector4 &a, int pOrder)
{
    // The row is the order's number and its entries are axes, 0 for X to 2 for Z. Angles are
    // picked by axis and not by position: order 3 gives Y(a[1]) * X(a[0]) * Z(a[2]), and for row
    // vectors the leftmost factor acts first.
    static const int cAxes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
    const int *lAxes = cAxes[pOrder];
    return RowRotation(lAxes[0], a[lAxes[0]]) * RowRotation(lAxes[1], a[lAxes[1]]) *
           RowRotation(lAxes[2], a[lAxes[2]]);
}

/// Sp⁻¹·S·Sp·So·Rp⁻¹·R·Rp·Ro·T for row vectors, with the set's offsets and pivots.
Matrix4 Expected(const KPqxNode &n, EPqxPivotSet pSet, const KPqxVector4 &t, const Eigen::Matrix3d &r,
                 const KPqxVector4 &s)
{
    // Read from left to right as a point passes through. With a scaling pivot at x = 1 and a scale
    // of 2, the point x = 1 goes to 0, stays 0 and returns to 1. The vectors come from the
    // getters, so the result follows whatever the set holds at the time of the call.
    return Translation(n.GetScalingPivot(pSet), -1) * Scaling(s) * Translation(n.GetScalingPivot(pSet)) *
           Translation(n.GetScalingOffset(pSet)) * Translation(n.GetRotationPivot(pSet), -1) * Rotation(r) *
           Translation(n.GetRotationPivot(pSet)) * Translation(n.GetRotationOffset(pSet)) * Translation(t);
}

::testing::AssertionResult Near(const KPqxAffineMatrix &pActual, const Matrix4 &pExpected, double pTolerance)
{
    // Keeps the largest deviation among the 16 entries, so a failure tells how far off the result
    // is and not merely that it differs.
    double lWorst = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            lWorst = std::max(lWorst, std::abs(pActual.Get(r, c) - pExpected(r, c)));
    if (lWorst <= pTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "off by " << lWorst << ", expected\n" << pExpected;
}

struct LocalValues
{
    KPqxVector4 mT, mR, mS;
};

LocalValues SetRandomLocal(KPqxNode &n, std::mt19937 &pRandom)
{
    // Scales start at 0.2, which keeps the matrices away from collapsing an axis. The Z scale is
    // negated, so mirrored nodes are covered in every case.
    std::uniform_real_distribution<double> lValue(-10, 10), lAngle(-180, 180), lScale(0.2, 3);
    LocalValues v{{lValue(pRandom), lValue(pRandom), lValue(pRandom)},
                  {lAngle(pRandom), lAngle(pRandom), lAngle(pRandom)},
                  {lScale(pRandom), lScale(pRandom), -lScale(pRandom)}};
    // The same numbers go into the properties and back to the caller, who builds the expected
    // matrix from them without reading the node.
    n.LclTranslation.Set(pqxDouble3{{v.mT[0], v.mT[1], v.mT[2]}});
    n.LclRotation.Set(pqxDouble3{{v.mR[0], v.mR[1], v.mR[2]}});
    n.LclScaling.Set(pqxDouble3{{v.mS[0], v.mS[1], v.mS[2]}});
    return v;
}

void SetRandomPivots(KPqxNode &n, EPqxPivotSet pSet, std::mt19937 &pRandom)
{
    std::uniform_real_distribution<double> lValue(-10, 10), lAngle(-180, 180);
    auto V = [&] { return KPqxVector4(lValue(pRandom), lValue(pRandom), lValue(pRandom)); };
    n.SetRotationOffset(pSet, V());
    n.SetRotationPivot(pSet, V());
    n.SetScalingOffset(pSet, V());
    n.SetScalingPivot(pSet, V());
    n.SetPreRotation(pSet, {lAngle(pRandom), lAngle(pRandom), lAngle(pRandom)});
    n.SetPostRotation(pSet, {lAngle(pRandom), lAngle(pRandom), lAngle(pRandom)});
    // Orders stay within 0 to 5, the range Ordered can index. The limit space flag and the
    // geometric vectors are left at their defaults, since Expected has no terms for them.
    n.SetRotationOrder(pSet, EPqxRotationOrder(pRandom() % 6));
}

TEST_F(PqxNodePivots, TheLocalTransformComposesOffsetsAndPivots)
{
    std::mt19937 lRandom(2011);
    for (int i = 0; i < 200; ++i) {
        KPqxNode *lNode = Node();
        const LocalValues v = SetRandomLocal(*lNode, lRandom);
        // Only some of the terms on a part of the nodes, so that the skipped ones are tried too.
        if (i % 4 != 0)
            SetRandomPivots(*lNode, ePqxSourcePivot, lRandom);
        // Remainder 0 leaves out the pivots altogether, 1 uses them all, 2 drops the scaling pivot
        // and 3 the rotation pivot, with 50 nodes for each. Writing zeros over a stored vector
        // clears its cache bit, which is how the term comes to be skipped.
        if (i % 4 == 2)
            lNode->SetScalingPivot(ePqxSourcePivot, {0, 0, 0});
        if (i % 4 == 3)
            lNode->SetRotationPivot(ePqxSourcePivot, {0, 0, 0});
        const Eigen::Matrix3d lXyz = Rx(v.mR[0]) * Ry(v.mR[1]) * Rz(v.mR[2]);
        EXPECT_TRUE(Near(lNode->EvaluateLocalTransform(), Expected(*lNode, ePqxSourcePivot, v.mT, lXyz, v.mS), 1e-9))
            << "node " << i << ": order and pre/post-rotation are ignored without rotation limits";
    }
}

TEST_F(PqxNodePivots, ActiveRotationLimitsTurnInTheRotationOrderBetweenPostAndPreRotation)
{
    std::mt19937 lRandom(2012);
    for (int lOrder = 0; lOrder < 6; ++lOrder) {
        SCOPED_TRACE(lOrder);
        KPqxNode *lNode = Node();
        const LocalValues v = SetRandomLocal(*lNode, lRandom);
        SetRandomPivots(*lNode, ePqxSourcePivot, lRandom);
        // Overrides the order drawn just before, so that each of the six is met once.
        lNode->SetRotationOrder(ePqxSourcePivot, EPqxRotationOrder(lOrder));
        // Switches the channel on without any bound, so nothing is clamped; what changes is the
        // way the rotation is built.
        lNode->SetRotationActive(true);
        const KPqxVector4 &a = lNode->GetPreRotation(ePqxSourcePivot), &b = lNode->GetPostRotation(ePqxSourcePivot);
        const Eigen::Matrix3d lPre = Rx(a[0]) * Ry(a[1]) * Rz(a[2]), lPost = Rx(b[0]) * Ry(b[1]) * Rz(b[2]);
        // The transpose is the inverse of a rotation. For row vectors the inverse post-rotation
        // acts first, then the angles in their order, then the pre-rotation.
        const Eigen::Matrix3d lR = lPost.transpose() * Ordered(v.mR, lOrder) * lPre;
        EXPECT_TRUE(Near(lNode->EvaluateLocalTransform(), Expected(*lNode, ePqxSourcePivot, v.mT, lR, v.mS), 1e-9));

        // With this flag the active limits no longer affect how the matrix is built, and it falls
        // back to plain XYZ without pre- and post-rotation.
        lNode->SetRotationSpaceForLimitOnly(ePqxSourcePivot, true);
        const Eigen::Matrix3d lXyz = Rx(v.mR[0]) * Ry(v.mR[1]) * Rz(v.mR[2]);
        EXPECT_TRUE(Near(lNode->EvaluateLocalTransform(), Expected(*lNode, ePqxSourcePivot, v.mT, lXyz, v.mS), 1e-9))
            << "limits confined to their own space";
    }
}

TEST_F(PqxNodePivots, LimitsClampWhileTheirChannelIsActive)
{
    KPqxNode *lNode = Node();
    lNode->LclTranslation.Set(pqxDouble3{{5, -5, 0}});
    lNode->LclScaling.Set(pqxDouble3{{0.1, 1, 1}});
    KPqxLimits &lTranslation = lNode->GetLimits().GetTranslationLimits();
    // The X maximum is in use, but the channel as a whole is still off, so the 5 is not held to 1
    // yet.
    lTranslation.SetMaxActive(true, false, false);
    lTranslation.SetMax({1, 0, 0});
    KPqxLimits &lScaling = lNode->GetLimits().GetScalingLimits();
    lScaling.SetMinActive(true, false, false);
    lScaling.SetMin({0.5, 0, 0});
    EXPECT_EQ(lNode->EvaluateLocalTranslation()[0], 5.0);
    EXPECT_EQ(lNode->EvaluateLocalTransform().Get(3, 0), 5.0);
    // The bounds were set on the limits and the switch is thrown through the property, with no
    // sync in between; the evaluator must still see both together.
    lNode->TranslationActive.Set(true);
    EXPECT_EQ(lNode->EvaluateLocalTranslation()[0], 1.0) << "a property set invalidates the result";
    // Y lies below zero but has no active bound, so it passes through unchanged.
    EXPECT_EQ(lNode->EvaluateLocalTranslation()[1], -5.0);
    EXPECT_EQ(lNode->EvaluateLocalTransform().Get(3, 0), 1.0);
    // The channels are independent: translation is clamped here, while the scale of 0.1 waits for
    // its own switch and then rises to 0.5.
    EXPECT_EQ(lNode->EvaluateLocalTransform().Get(0, 0), 0.1);
    lNode->ScalingActive.Set(true);
    EXPECT_EQ(lNode->EvaluateLocalScaling()[0], 0.5);
    lNode->TranslationActive.Set(false);
    // Clamping acts on the evaluated result and leaves the property alone, so the 5 is back as
    // soon as the channel is off.
    EXPECT_EQ(lNode->EvaluateLocalTranslation()[0], 5.0);
}

TEST_F(PqxNodePivots, EvaluatingInSetOneLeavesTheCacheOnSetZero)
{
    std::mt19937 lRandom(2013);
    KPqxNode *lNode = Node();
    const LocalValues v = SetRandomLocal(*lNode, lRandom);
    SetRandomPivots(*lNode, ePqxSourcePivot, lRandom);
    SetRandomPivots(*lNode, ePqxDestinationPivot, lRandom);
    lNode->SetInheritType(ePqxInheritRrs);
    // Planted to disagree with the node's own inherit type, so that the evaluator's write to this
    // field becomes visible.
    lNode->GetTransformCache().mInheritType = ePqxInheritRrSs;
    // A copy by value, because the evaluation works on the very object the getter refers to.
    const KPqxNodeTransformCache lBefore = lNode->GetTransformCache();
    const Eigen::Matrix3d lXyz = Rx(v.mR[0]) * Ry(v.mR[1]) * Rz(v.mR[2]);

    const KPqxAffineMatrix lSet1 = lNode->EvaluateLocalTransform(KTime(), KPqxNode::eDestinationPivot);
    // Rotation limits are off, so the order and the pre- and post-rotation of set 1 have no effect
    // and plain XYZ is expected.
    EXPECT_TRUE(Near(lSet1, Expected(*lNode, ePqxDestinationPivot, v.mT, lXyz, v.mS), 1e-9));
    const KPqxNodeTransformCache &lAfter = lNode->GetTransformCache();
    EXPECT_EQ(lAfter.mInheritType, ePqxInheritRrs) << "the evaluator writes the inherit type";
    EXPECT_EQ(lAfter.mFlags, lBefore.mFlags);
    // The set 1 values differ from these, so the cache must not be left holding them after the
    // evaluation.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(lAfter.mRotationPivot[k], lBefore.mRotationPivot[k]);
        EXPECT_EQ(lAfter.mScalingOffset[k], lBefore.mScalingOffset[k]);
    }
    EXPECT_EQ(lAfter.mRotationOrderCode, lBefore.mRotationOrderCode);
    EXPECT_TRUE(Near(lNode->EvaluateLocalTransform(), Expected(*lNode, ePqxSourcePivot, v.mT, lXyz, v.mS), 1e-9))
        << "the same time in set 0 is evaluated anew";

    // A pivot written after an evaluation shows in the next one.
    lNode->SetRotationOffset(ePqxSourcePivot, {100, 0, 0});
    // Expected reads the new offset through the getter, so the matrix kept from the evaluation
    // above would miss it and fail. No call to invalidate anything is needed after the setter.
    EXPECT_TRUE(Near(lNode->EvaluateLocalTransform(), Expected(*lNode, ePqxSourcePivot, v.mT, lXyz, v.mS), 1e-9));
}

} // namespace pqx_node_pivots_test
