// The evaluator's node transforms against Eigen products of elementary matrices, its cache of
// states and values, the inherit types and the look-at target.
#include "KPqxAnimEvaluatorFixture.h"

#include "core/math/KPqxRotationOrder.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "system/KPqxChangeSignal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace pqx_anim_evaluator_test {

namespace {

class PqxAnimEvaluator : public EvaluatorScene
{
};

/// One node's random values as the oracle sees them.
struct RandomNode
{
    KPqxNode *mNode;
    KPqxVector4 t, r, s;
    KPqxVector4 mRotationOffset, mRotationPivot, mScalingOffset, mScalingPivot, mPre, mPost;
    bool mHasPre, mHasPost, mActive;
    int mOrder, mInherit;
};

KPqxVector4 Zero()
{
    return KPqxVector4(0, 0, 0, 0);
}

/// The local rotation Rl of the node's angles.
Eigen::Matrix3d LocalRotation(const RandomNode &n)
{
    if (!n.mActive)
        return OrderedTurn(n.r, 0);
    Eigen::Matrix3d m = OrderedTurn(n.r, n.mOrder);
    if (n.mHasPost)
        m = OrderedTurn(n.mPost, 0).transpose() * m;
    if (n.mHasPre)
        m = m * OrderedTurn(n.mPre, 0);
    return m;
}

/// Scaling about the scaling pivot, the scaling offset, the rotation about the rotation pivot,
/// the rotation offset, then the translation.
Eigen::Matrix4d LocalChain(const RandomNode &n)
{
    auto Minus = [](const KPqxVector4 &v) { return KPqxVector4(-v[0], -v[1], -v[2], 0); };
    return RowTranslation(Minus(n.mScalingPivot)) * RowScaling(n.s) * RowTranslation(n.mScalingPivot) *
           RowTranslation(n.mScalingOffset) * RowTranslation(Minus(n.mRotationPivot)) * Widened(LocalRotation(n)) *
           RowTranslation(n.mRotationPivot) * RowTranslation(n.mRotationOffset) * RowTranslation(n.t);
}

/// The global transform of a node with that local chain under a parent's global transform
/// whose rotation is the one given; the rest of the parent's 3x3 part is its scale.
Eigen::Matrix4d GlobalUnderRotation(const RandomNode &n, const Eigen::Matrix4d &pParent,
                                    const Eigen::Matrix3d &pParentRotation)
{
    const Eigen::Matrix3d lRotation = LocalRotation(n);
    const Eigen::Matrix3d lScaling = Eigen::Vector3d(n.s[0], n.s[1], n.s[2]).asDiagonal();
    const Eigen::Matrix3d lParentScale = pParent.topLeftCorner<3, 3>() * pParentRotation.transpose();
    Eigen::Matrix3d lGlobalScale = lScaling;
    if (n.mInherit == 0)
        lGlobalScale = lScaling * lParentScale;
    else if (n.mInherit == 1)
        lGlobalScale = lScaling * lRotation * lParentScale * lRotation.transpose();
    Eigen::Matrix4d lGlobal = Widened(lGlobalScale * lRotation * pParentRotation);
    lGlobal.row(3) = LocalChain(n).row(3) * pParent;
    return lGlobal;
}

/// The same under the parent's rotation with its scaling taken off the rows.
Eigen::Matrix4d GlobalUnder(const RandomNode &n, const Eigen::Matrix4d &pParent)
{
    KPqxAffineMatrix lParent;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            lParent.At(i, j) = pParent(i, j);
    return GlobalUnderRotation(n, pParent, OrderedTurn(lParent.GetR(), 0));
}

/// The parent's rotation as its transform decomposes: the rows divided by the signed row lengths
/// (a row of length 0 kept), X Y Z angles read from them (about X alone within 1e-6 of a pole),
/// and the turn of those angles.
Eigen::Matrix3d DecomposedRotation(const Eigen::Matrix4d &pGlobal)
{
    Eigen::Matrix3d n = pGlobal.topLeftCorner<3, 3>();
    const double lSign = n.determinant() < 0.0 ? -1.0 : 1.0;
    for (int r = 0; r < 3; ++r)
        if (const double lLength = n.row(r).norm(); lLength != 0.0)
            n.row(r) /= lSign * lLength;
    constexpr double cDegrees = 180.0 / M_PI;
    KPqxVector4 a;
    if (n(0, 2) >= 0.999999)
        a = KPqxVector4(std::atan2(-n(2, 1), -n(2, 0)) * cDegrees, -90.0, 0.0, 0.0);
    else if (n(0, 2) <= -0.999999)
        a = KPqxVector4(std::atan2(n(1, 0), n(1, 1)) * cDegrees, 90.0, 0.0, 0.0);
    else
        a = KPqxVector4(std::atan2(n(1, 2), n(2, 2)) * cDegrees, -std::asin(n(0, 2)) * cDegrees,
                        std::atan2(n(0, 1), n(0, 0)) * cDegrees, 0.0);
    return OrderedTurn(a, 0);
}

/// `GlobalUnder` with the parent's rotation decomposed as above.
Eigen::Matrix4d GlobalUnderDecomposed(const RandomNode &n, const Eigen::Matrix4d &pParent)
{
    return GlobalUnderRotation(n, pParent, DecomposedRotation(pParent));
}

} // namespace

TEST_F(PqxAnimEvaluator, StaticNodesMatchTheProductsOfTheirElementaryMatrices)
{
    std::mt19937 lRandom(2271);
    std::uniform_real_distribution<double> lValue(-5.0, 5.0), lAngle(-180.0, 180.0), lScale(0.5, 2.0);
    auto Vector = [&](std::uniform_real_distribution<double> &d) { return KPqxVector4(d(lRandom), d(lRandom), d(lRandom), 0); };
    auto Coin = [&] { return bool(lRandom() & 1); };
    std::vector<std::vector<RandomNode>> lChains;
    int lCount = 0;
    while (lCount < 2000) {
        std::vector<RandomNode> lChain;
        const int lDepth = 1 + int(lRandom() % 4);
        for (int d = 0; d < lDepth; ++d, ++lCount) {
            RandomNode n{};
            n.mNode = AddNode("node", d ? lChain.back().mNode : nullptr);
            n.t = Vector(lValue);
            n.r = Vector(lAngle);
            n.s = Vector(lScale);
            const int lFlags = int(lRandom() % 16);
            n.mRotationOffset = lFlags & 1 ? Vector(lValue) : Zero();
            n.mRotationPivot = lFlags & 2 ? Vector(lValue) : Zero();
            n.mScalingOffset = lFlags & 4 ? Vector(lValue) : Zero();
            n.mScalingPivot = lFlags & 8 ? Vector(lValue) : Zero();
            n.mHasPre = Coin();
            n.mHasPost = Coin();
            n.mPre = n.mHasPre ? Vector(lAngle) : Zero();
            n.mPost = n.mHasPost ? Vector(lAngle) : Zero();
            n.mActive = Coin();
            n.mOrder = int(lRandom() % 6);
            n.mInherit = int(lRandom() % 3);
            KPqxNode &lNode = *n.mNode;
            lNode.LclTranslation.Set(pqxDouble3{{n.t[0], n.t[1], n.t[2]}});
            lNode.LclRotation.Set(pqxDouble3{{n.r[0], n.r[1], n.r[2]}});
            lNode.LclScaling.Set(pqxDouble3{{n.s[0], n.s[1], n.s[2]}});
            lNode.SetRotationOffset(ePqxSourcePivot, n.mRotationOffset);
            lNode.SetRotationPivot(ePqxSourcePivot, n.mRotationPivot);
            lNode.SetScalingOffset(ePqxSourcePivot, n.mScalingOffset);
            lNode.SetScalingPivot(ePqxSourcePivot, n.mScalingPivot);
            lNode.SetPreRotation(ePqxSourcePivot, n.mPre);
            lNode.SetPostRotation(ePqxSourcePivot, n.mPost);
            lNode.SetRotationOrder(ePqxSourcePivot, EPqxRotationOrder(n.mOrder));
            lNode.SetRotationActive(n.mActive);
            lNode.SetTransformationInheritType(n.mInherit);
            lChain.push_back(n);
        }
        lChains.push_back(lChain);
    }
    for (const std::vector<RandomNode> &lChain : lChains) {
        Eigen::Matrix4d lParent = Eigen::Matrix4d::Identity();
        for (size_t d = 0; d < lChain.size(); ++d) {
            const RandomNode &n = lChain[d];
            SCOPED_TRACE(testing::Message() << "depth " << d << " order " << n.mOrder << " inherit " << n.mInherit
                                            << " active " << n.mActive);
            const Eigen::Matrix4d lGlobal = ToEigen(n.mNode->EvaluateGlobalTransform());
            const Eigen::Matrix4d lExpected = d ? GlobalUnder(n, lParent) : LocalChain(n);
            ASSERT_LE(Distance(lGlobal, lExpected), 1e-9) << lGlobal << "\n\n" << lExpected;
            if (d && n.mInherit == 1) {
                ASSERT_LE(Distance(lGlobal, LocalChain(n) * lParent), 1e-9) << "RSrs is the plain product";
            }
            const Eigen::Matrix4d lLocal = ToEigen(n.mNode->EvaluateLocalTransform());
            ASSERT_LE(Distance(lLocal * lParent, lGlobal), 1e-9) << "local · parent global = global";
            lParent = lExpected;
        }
    }
}

TEST_F(PqxAnimEvaluator, ChildrenAskedInAnyOrderComposeWithTheirOwnParent)
{
    // Parents with scaled and turned transforms, two of them with the same 3x3 part but
    // different positions; their children are asked for one parent after another, then
    // interleaved, then again after one parent turned: each child composes with its own
    // parent's transform as it stands.
    std::mt19937 lRandom(3311);
    std::uniform_real_distribution<double> lValue(-5.0, 5.0), lAngle(-180.0, 180.0), lScale(0.5, 2.0);
    auto Vector = [&](std::uniform_real_distribution<double> &d) { return KPqxVector4(d(lRandom), d(lRandom), d(lRandom), 0); };
    auto Plain = [&](KPqxNode *pParent) {
        RandomNode n{};
        n.mNode = AddNode("node", pParent);
        n.t = Vector(lValue);
        n.r = Vector(lAngle);
        n.s = Vector(lScale);
        n.mInherit = int(lRandom() % 3);
        n.mNode->LclTranslation.Set(pqxDouble3{{n.t[0], n.t[1], n.t[2]}});
        n.mNode->LclRotation.Set(pqxDouble3{{n.r[0], n.r[1], n.r[2]}});
        n.mNode->LclScaling.Set(pqxDouble3{{n.s[0], n.s[1], n.s[2]}});
        n.mNode->SetTransformationInheritType(n.mInherit);
        return n;
    };
    std::vector<RandomNode> lParents;
    for (int p = 0; p < 4; ++p)
        lParents.push_back(Plain(nullptr));
    lParents[1].r = lParents[0].r;
    lParents[1].s = lParents[0].s;
    lParents[1].mNode->LclRotation.Set(pqxDouble3{{lParents[1].r[0], lParents[1].r[1], lParents[1].r[2]}});
    lParents[1].mNode->LclScaling.Set(pqxDouble3{{lParents[1].s[0], lParents[1].s[1], lParents[1].s[2]}});
    std::vector<RandomNode> lChildren;
    for (int c = 0; c < 12; ++c)
        lChildren.push_back(Plain(lParents[size_t(c / 3)].mNode));
    auto Check = [&](const std::vector<int> &pOrder, const char *pPass) {
        for (const int c : pOrder) {
            const RandomNode &n = lChildren[size_t(c)];
            const Eigen::Matrix4d lExpected = GlobalUnder(n, LocalChain(lParents[size_t(c / 3)]));
            const Eigen::Matrix4d lGlobal = ToEigen(n.mNode->EvaluateGlobalTransform());
            ASSERT_LE(Distance(lGlobal, lExpected), 1e-9) << pPass << " child " << c << "\n" << lGlobal << "\n\n" << lExpected;
        }
    };
    Check({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "in order");
    mEvaluator->ResetCache();
    Check({0, 3, 6, 9, 1, 4, 7, 10, 2, 5, 8, 11}, "interleaved");
    Check({11, 8, 5, 2, 10, 7, 4, 1, 9, 6, 3, 0}, "current");
    lParents[0].r = Vector(lAngle);
    lParents[0].mNode->LclRotation.Set(pqxDouble3{{lParents[0].r[0], lParents[0].r[1], lParents[0].r[2]}});
    Check({3, 0, 4, 1, 5, 2, 9, 6, 10, 7, 11, 8}, "after a turn");
}

TEST_F(PqxAnimEvaluator, AParentsScalingReachesAChildByTheInheritType)
{
    KPqxNode *lParent = AddNode("parent");
    KPqxNode *lChild = AddNode("child", lParent);
    lParent->LclScaling.Set(pqxDouble3{{2.0, 3.0, 4.0}});
    lParent->LclRotation.Set(pqxDouble3{{0.0, 0.0, 90.0}});
    lChild->LclTranslation.Set(pqxDouble3{{1.0, 0.0, 0.0}});
    lChild->SetTransformationInheritType(ePqxInheritRrs);
    const KPqxAffineMatrix &lGlobal = lChild->EvaluateGlobalTransform();
    // "Rrs": the rows keep the child's unit scaling, turned by the parent; the position is
    // still the parent's transform of the child's translation.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(Eigen::Vector3d(lGlobal.Get(i, 0), lGlobal.Get(i, 1), lGlobal.Get(i, 2)).norm(), 1.0, 1e-12) << i;
    EXPECT_NEAR(lGlobal.Get(3, 0), 0.0, 1e-12);
    EXPECT_NEAR(lGlobal.Get(3, 1), 2.0, 1e-12);
    // "RrSs": the parent's scaling applies along the child's own axes, with no shear.
    lChild->SetTransformationInheritType(ePqxInheritRrSs);
    lChild->LclRotation.Set(pqxDouble3{{0.0, 0.0, 45.0}});
    const Eigen::Matrix4d lSeparate = ToEigen(lChild->EvaluateGlobalTransform());
    const Eigen::Matrix3d lExpected = Eigen::Vector3d(2, 3, 4).asDiagonal() * RowRotation(2, 135.0);
    EXPECT_LE((lSeparate.topLeftCorner<3, 3>() - lExpected).cwiseAbs().maxCoeff(), 1e-12);
}

TEST_F(PqxAnimEvaluator, AChildComposesWithItsParentsDecomposedRotationToTheLastBits)
{
    // Chains of every inherit type whose angles often sit on or near a pole (about Y, alone or
    // under parents that add nothing), whose scalings are uneven, mirrored or zero, so that
    // parents are sheared, mirrored, flat or in gimbal lock: each child composes with its
    // parent's rotation as the parent's transform decomposes, within 1e-12 of its size, in a
    // first pass in order and again after a reset, backwards.
    std::mt19937 lRandom(5113);
    std::uniform_real_distribution<double> lValue(-5.0, 5.0), lAngle(-180.0, 180.0), lScale(0.5, 2.0);
    // On the poles about Y and within 1e-5° of them (read as on them), a half turn or none
    // about the others.
    const double cPoles[] = {90.0, -90.0, 90.0 - 1e-5, -90.0 + 1e-5, 0.0, 180.0, 0.0, -180.0};
    auto Angle = [&](int pAxis) {
        const unsigned lPick = lRandom() % 12;
        if (lPick < 4)
            return cPoles[lPick + (pAxis == 1 ? 0 : 4)];
        return lAngle(lRandom);
    };
    auto Scale = [&] {
        const unsigned lPick = lRandom() % 8;
        return lPick == 0 ? 0.0 : lPick == 1 ? -lScale(lRandom) : lScale(lRandom);
    };
    std::vector<std::vector<RandomNode>> lChains;
    for (int c = 0; c < 400; ++c) {
        std::vector<RandomNode> lChain;
        const int lDepth = 2 + int(lRandom() % 3);
        const bool lStill = lRandom() % 4 == 0;
        for (int d = 0; d < lDepth; ++d) {
            RandomNode n{};
            n.mNode = AddNode("node", d ? lChain.back().mNode : nullptr);
            n.t = KPqxVector4(lValue(lRandom), lValue(lRandom), lValue(lRandom), 0);
            // A chain standing still below its root keeps the root's pole.
            n.r = d && lStill ? Zero() : KPqxVector4(Angle(0), Angle(1), Angle(2), 0);
            n.s = KPqxVector4(Scale(), Scale(), Scale(), 0);
            n.mInherit = int(lRandom() % 3);
            n.mNode->LclTranslation.Set(pqxDouble3{{n.t[0], n.t[1], n.t[2]}});
            n.mNode->LclRotation.Set(pqxDouble3{{n.r[0], n.r[1], n.r[2]}});
            n.mNode->LclScaling.Set(pqxDouble3{{n.s[0], n.s[1], n.s[2]}});
            n.mNode->SetTransformationInheritType(n.mInherit);
            lChain.push_back(n);
        }
        lChains.push_back(lChain);
    }
    auto Check = [&](const RandomNode &n, const RandomNode *pParent) {
        const Eigen::Matrix4d lGlobal = ToEigen(n.mNode->EvaluateGlobalTransform());
        const Eigen::Matrix4d lExpected =
            pParent ? GlobalUnderDecomposed(n, ToEigen(pParent->mNode->EvaluateGlobalTransform())) : LocalChain(n);
        const double lSize = std::max(1.0, lExpected.cwiseAbs().maxCoeff());
        return Distance(lGlobal, lExpected) <= 1e-12 * lSize;
    };
    for (const std::vector<RandomNode> &lChain : lChains)
        for (size_t d = 0; d < lChain.size(); ++d)
            ASSERT_TRUE(Check(lChain[d], d ? &lChain[d - 1] : nullptr))
                << "first pass, depth " << d << " inherit " << lChain[d].mInherit << "\n"
                << ToEigen(lChain[d].mNode->EvaluateGlobalTransform());
    mEvaluator->ResetCache();
    for (auto c = lChains.rbegin(); c != lChains.rend(); ++c)
        for (size_t d = c->size(); d-- > 0;)
            ASSERT_TRUE(Check((*c)[d], d ? &(*c)[d - 1] : nullptr)) << "after a reset, depth " << d;
}

TEST_F(PqxAnimEvaluator, TheCacheComputesAStateOncePerTimeUntilItIsInvalidated)
{
    KPqxNode *lParent = AddNode("parent");
    KPqxNode *lChild = AddNode("child", lParent);
    KPqxNode *lOther = AddNode("other");
    lParent->LclTranslation.Set(pqxDouble3{{10.0, 0.0, 0.0}});
    lChild->LclTranslation.Set(pqxDouble3{{1.0, 0.0, 0.0}});
    auto Evaluations = [&] { return mEvaluator->GetNodeEvaluationCount(); };
    auto X = [&](KPqxNode *pNode, KTime pTime = KTime()) {
        return mEvaluator->GetNodeGlobalTransform(pNode, pTime).Get(3, 0);
    };

    const int lStart = Evaluations();
    EXPECT_EQ(X(lChild), 11.0);
    EXPECT_EQ(Evaluations(), lStart + 2) << "the child's query fills the parent's state";
    EXPECT_EQ(X(lParent), 10.0);
    EXPECT_EQ(X(lChild), 11.0);
    EXPECT_EQ(X(lOther), 0.0);
    EXPECT_EQ(Evaluations(), lStart + 3) << "the parent's state is reused";

    mEvaluator->InvalidateNode(lChild);
    EXPECT_EQ(X(lChild), 11.0);
    EXPECT_EQ(Evaluations(), lStart + 4);
    // A property written through the node invalidates it, and the child follows its parent.
    lParent->LclTranslation.Set(pqxDouble3{{20.0, 0.0, 0.0}});
    EXPECT_EQ(X(lChild), 21.0);
    EXPECT_EQ(Evaluations(), lStart + 6);

    // A new time marks everything: only what is asked for is computed again.
    EXPECT_EQ(X(lChild, KTime(5)), 21.0);
    EXPECT_EQ(Evaluations(), lStart + 8);
    EXPECT_EQ(X(lChild, KTime(5)), 21.0);
    EXPECT_EQ(X(lOther, KTime(5)), 0.0);
    EXPECT_EQ(Evaluations(), lStart + 9);
    // A forced query computes again whatever the cache holds.
    mEvaluator->GetNodeGlobalTransform(lOther, KTime(5), 0, false, true);
    EXPECT_EQ(Evaluations(), lStart + 10);
}

TEST_F(PqxAnimEvaluator, EveryLocalValueWrittenOrDroppedBetweenQueriesIsRead)
{
    // Each query reads the local values as they stand, whatever the node's page went through
    // between two writes of them: other properties made and written, a local value dropped
    // without a word.
    KPqxNode *lNode = AddNode("node");
    const auto lGlobal = [&] { return mEvaluator->GetNodeGlobalTransform(lNode, KTime()); };
    const auto lNear = [](const KPqxVector4 &a, double x, double y, double z) {
        return std::abs(a[0] - x) < 1e-9 && std::abs(a[1] - y) < 1e-9 && std::abs(a[2] - z) < 1e-9;
    };
    EXPECT_TRUE(lNear(lGlobal().GetT(), 0, 0, 0));
    lNode->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    EXPECT_TRUE(lNear(lGlobal().GetT(), 1, 2, 3));

    lNode->LclRotation.Set(pqxDouble3{{0.0, 0.0, 90.0}});
    for (const char *lName : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
        KPqxProperty lExtra = KPqxProperty::CreateOnObject(lNode, DTNumber, lName);
        const double lOne = 1.0;
        lExtra.Set(&lOne, ePqxDouble);
    }
    lNode->LclScaling.Set(pqxDouble3{{2.0, 2.0, 2.0}});
    EXPECT_TRUE(lNear(lGlobal().GetR(), 0, 0, 90));
    EXPECT_TRUE(lNear(lGlobal().GetS(), 2, 2, 2));

    // The rotation goes back to the class's value unannounced; the next write of another local
    // value makes the node computed again, from the rotation the class holds.
    ASSERT_TRUE(lNode->LclRotation.SetValueInheritance(1));
    lNode->LclTranslation.Set(pqxDouble3{{4.0, 5.0, 6.0}});
    EXPECT_TRUE(lNear(lGlobal().GetR(), 0, 0, 0));
    EXPECT_TRUE(lNear(lGlobal().GetT(), 4, 5, 6));
    EXPECT_TRUE(lNear(lGlobal().GetS(), 2, 2, 2));

    // Written again: a new record of the node's own, read by the next query.
    lNode->LclRotation.Set(pqxDouble3{{0.0, 30.0, 0.0}});
    lNode->InheritType.Set(ePqxInheritRrs);
    EXPECT_TRUE(lNear(lGlobal().GetR(), 0, 30, 0));
}

TEST_F(PqxAnimEvaluator, ALargeCacheAnswersEveryStateAfterAResetAsBefore)
{
    // Enough nodes for the cache's later blocks, which come from reused regions: after a
    // reset every state is made afresh there, whatever the region held. Each odd node is the
    // child of the one before, so that states hold parts of their own.
    constexpr int cCount = 5000;
    std::vector<KPqxNode *> lNodes;
    for (int i = 0; i < cCount; ++i) {
        lNodes.push_back(AddNode("n", i % 2 ? lNodes.back() : nullptr));
        lNodes.back()->LclTranslation.Set(pqxDouble3{{double(i), 0.0, 0.0}});
    }
    auto Expected = [](int i) { return i % 2 ? double(2 * i - 1) : double(i); };
    auto Pass = [&](bool pForce) {
        int lWrong = 0;
        for (int i = 0; i < cCount; ++i)
            lWrong += mEvaluator->GetNodeGlobalTransform(lNodes[i], KTime(), 0, false, pForce).Get(3, 0) != Expected(i);
        return lWrong;
    };
    for (int lRound = 0; lRound < 2; ++lRound) {
        const int lStart = mEvaluator->GetNodeEvaluationCount();
        EXPECT_EQ(Pass(false), 0);
        EXPECT_EQ(Pass(true), 0);
        EXPECT_EQ(Pass(false), 0);
        EXPECT_EQ(mEvaluator->GetNodeEvaluationCount(), lStart + 2 * cCount) << "round " << lRound;
        // A value written between forced passes is what the next one reads.
        lNodes[cCount - 1]->LclTranslation.Set(pqxDouble3{{-1.0, 0.0, 0.0}});
        EXPECT_EQ(mEvaluator->GetNodeGlobalTransform(lNodes[cCount - 1], KTime(), 0, false, true).Get(3, 0),
                  double(cCount - 3));
        lNodes[cCount - 1]->LclTranslation.Set(pqxDouble3{{double(cCount - 1), 0.0, 0.0}});
        mEvaluator->ResetCache();
    }
}

TEST_F(PqxAnimEvaluator, ANodeWhoseRotationStandsStillFollowsItsPivotData)
{
    // At each new time the rotation is the same: every change of what turns it into a matrix
    // must still reach the transform, bit for bit as a fresh computation gives it.
    const std::pair<const char *, std::function<void(KPqxNode &)>> cChanges[] = {
        {"pre-rotation", [](KPqxNode &n) { n.SetPreRotation(ePqxSourcePivot, KPqxVector4(30.0, 0.0, 0.0)); }},
        {"post-rotation", [](KPqxNode &n) { n.SetPostRotation(ePqxSourcePivot, KPqxVector4(0.0, 20.0, 0.0)); }},
        {"rotation order", [](KPqxNode &n) { n.SetRotationOrder(ePqxSourcePivot, ePqxEulerZYX); }},
        {"rotation inactive", [](KPqxNode &n) { n.SetRotationActive(false); }},
        {"rotation active", [](KPqxNode &n) { n.SetRotationActive(true); }},
        {"limit-only space", [](KPqxNode &n) { n.SetRotationSpaceForLimitOnly(ePqxSourcePivot, true); }},
    };
    KPqxNode *lNode = AddNode("node");
    lNode->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    lNode->LclRotation.Set(pqxDouble3{{10.0, 40.0, -25.0}});
    lNode->SetRotationActive(true);
    int64_t lTime = 0;
    for (const auto &[lName, lChange] : cChanges) {
        SCOPED_TRACE(lName);
        const KPqxAffineMatrix lBefore = mEvaluator->GetNodeGlobalTransform(lNode, KTime(++lTime));
        lChange(*lNode);
        const KPqxAffineMatrix lAfter = mEvaluator->GetNodeGlobalTransform(lNode, KTime(++lTime));
        mEvaluator->ResetCache();
        const KPqxAffineMatrix lFresh = mEvaluator->GetNodeGlobalTransform(lNode, KTime(lTime));
        EXPECT_EQ(std::memcmp(lAfter.Buffer(), lFresh.Buffer(), sizeof(double) * 16), 0);
        EXPECT_FALSE(lAfter == lBefore);
    }
}

TEST_F(PqxAnimEvaluator, TheFirstLayersChannelsAreReadAgainOnceTheyChange)
{
    AddStack();
    KPqxNode *lNode = AddNode("node");
    lNode->LclTranslation.Set(pqxDouble3{{7.0, 8.0, 9.0}});
    KPqxAnimCurveNode *lCurveNode = Animate(mFirst, lNode->LclTranslation, KPqxVector4(1, 2, 3));
    ASSERT_NE(lCurveNode, nullptr);
    KPqxAnimCurve *lCurve = nullptr;
    struct Step
    {
        const char *mWhat;
        std::function<void()> mChange;
        double x, y, z;
    };
    const Step lSteps[] = {
        {"the channels' values", [] {}, 1, 2, 3},
        {"a channel's value written", [&] { lCurveNode->SetChannelValue(1, 5.0); }, 1, 5, 3},
        {"a curve on the first channel",
         [&] {
             lCurve = lCurveNode->CreateCurve(0);
             ASSERT_NE(lCurve, nullptr);
             lCurve->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 0.0f));
             lCurve->AddKey(KTime(100), KPqxAnimCurveKey(KTime(100), 10.0f));
         },
         5, 5, 3},
        {"a key of the curve moved", [&] { lCurve->SetKey(1, KPqxAnimCurveKey(KTime(100), 20.0f)); }, 10, 5, 3},
        {"the curve taken off its channel", [&] { ASSERT_TRUE(lCurveNode->DisconnectFromChannel(lCurve, 0)); }, 1, 5,
         3},
        {"a curve on the last channel",
         [&] {
             ASSERT_TRUE(lCurveNode->ConnectToChannel(lCurve, 2));
         },
         1, 5, 10},
        {"the curve node destroyed", [&] { lCurveNode->Destroy(); }, 7, 8, 9},
    };
    // A change of the curves leaves the node's state as it is until the time moves: each step
    // asks once before its change and once after it, at another time.
    for (const Step &lStep : lSteps) {
        mEvaluator->GetNodeLocalTranslation(lNode, KTime(49));
        lStep.mChange();
        const KPqxVector4 &t = mEvaluator->GetNodeLocalTranslation(lNode, KTime(50));
        EXPECT_EQ(t[0], lStep.x) << lStep.mWhat;
        EXPECT_EQ(t[1], lStep.y) << lStep.mWhat;
        EXPECT_EQ(t[2], lStep.z) << lStep.mWhat;
    }
}

TEST_F(PqxAnimEvaluator, AChildComposesWithItsParentsTransformAsItStandsAtEachTime)
{
    // The parent turns until time 100 and moves until time 1000, the child grows until time
    // 250: at each time the child's transforms are those a cache that never saw an earlier
    // time computes, bit for bit.
    AddStack();
    KPqxNode *lParent = AddNode("parent");
    KPqxNode *lChild = AddNode("child", lParent);
    lParent->LclScaling.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    lChild->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    lChild->LclRotation.Set(pqxDouble3{{10.0, 20.0, 30.0}});
    auto AnimateX = [&](KPqxProperty &pProperty, KTime pEnd, float pValue) {
        KPqxAnimCurve *lCurve = Animate(mFirst, pProperty, KPqxVector4(0, 0, 0))->CreateCurve(0);
        ASSERT_NE(lCurve, nullptr);
        lCurve->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 0.0f));
        lCurve->AddKey(pEnd, KPqxAnimCurveKey(pEnd, pValue));
    };
    AnimateX(lParent->LclRotation, KTime(100), 90.0f);
    AnimateX(lParent->LclTranslation, KTime(1000), 50.0f);
    KPqxAnimCurve *lGrowth = Animate(mFirst, lChild->LclScaling, KPqxVector4(1, 1, 1))->CreateCurve(0);
    ASSERT_NE(lGrowth, nullptr);
    lGrowth->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 1.0f));
    lGrowth->AddKey(KTime(250), KPqxAnimCurveKey(KTime(250), 3.0f));
    for (int64_t lTime : {10, 20, 200, 210, 300, 400, 30, 30}) {
        const KPqxAffineMatrix lGlobal = mEvaluator->GetNodeGlobalTransform(lChild, KTime(lTime));
        const KPqxAffineMatrix lLocal = mEvaluator->GetNodeLocalTransform(lChild, KTime(lTime));
        mEvaluator->ResetCache();
        const KPqxAffineMatrix &lFreshGlobal = mEvaluator->GetNodeGlobalTransform(lChild, KTime(lTime));
        const KPqxAffineMatrix &lFreshLocal = mEvaluator->GetNodeLocalTransform(lChild, KTime(lTime));
        EXPECT_EQ(std::memcmp(lGlobal.Buffer(), lFreshGlobal.Buffer(), 16 * sizeof(double)), 0) << lTime;
        EXPECT_EQ(std::memcmp(lLocal.Buffer(), lFreshLocal.Buffer(), 16 * sizeof(double)), 0) << lTime;
    }
}

TEST_F(PqxAnimEvaluator, AQueryAnswersFromTheCacheOnlyWhileItsStateIsCurrent)
{
    // Between two queries of a node's state at one time, each row does something that may or
    // may not leave the state current; the second query, plain and with the hint of the first,
    // computes it again exactly as often as the row says and answers the value then.
    KPqxNode *lNode = AddNode("node");
    KPqxNode *lOther = AddNode("other");
    lNode->LclTranslation.Set(pqxDouble3{{1.0, 0.0, 0.0}});
    double lX = 1.0;
    auto Move = [&](KPqxNode *pNode, double pX) {
        pNode->LclTranslation.Set(pqxDouble3{{pX, 0.0, 0.0}});
        if (pNode == lNode)
            lX = pX;
    };
    struct Row
    {
        const char *mName;
        std::function<void()> mChange;
        int mComputations;
    };
    KPqxAnimEvaluator *lEvaluator = mEvaluator;
    const Row cRows[] = {
        {"nothing", [] {}, 0},
        {"the node invalidated", [&] { lEvaluator->InvalidateNode(lNode); }, 1},
        {"another node invalidated", [&] { lEvaluator->InvalidateNode(lOther); }, 0},
        {"the node invalidated through the cache", [&] { lEvaluator->SetCacheTime(KTime())->InvalidateNode(lNode); }, 1},
        {"the cache at another time and back", [&] { lEvaluator->SetCacheTime(KTime(5)); }, 1},
        {"another node asked for at another time",
         [&] { lEvaluator->GetNodeGlobalTransform(lOther, KTime(5)); }, 1},
        {"the node's value written", [&] { Move(lNode, lX + 1.0); }, 1},
        {"another node's value written", [&] { Move(lOther, 3.0); }, 0},
        {"the cache reset", [&] { lEvaluator->ResetCache(); }, 1},
        {"the other pivot set asked for", [&] { lEvaluator->GetNodeGlobalTransform(lNode, KTime(), 1); }, 1},
        {"the target flag asked for", [&] { lEvaluator->GetNodeGlobalTransform(lNode, KTime(), 0, true); }, 1},
        {"a forced query", [&] { lEvaluator->GetNodeGlobalTransform(lNode, KTime(), 0, false, true); }, 0},
    };
    for (const bool lHinted : {false, true})
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(std::string(lRow.mName) + (lHinted ? ", hinted" : ""));
            int lHint = -1;
            auto Query = [&] {
                return lHinted ? lEvaluator->GetNodeGlobalTransformFast(lNode, lHint, KTime()).Get(3, 0)
                               : lEvaluator->GetNodeGlobalTransform(lNode, KTime()).Get(3, 0);
            };
            EXPECT_EQ(Query(), lX);
            EXPECT_EQ(Query(), lX);
            const int lHintBefore = lHint;
            lRow.mChange();
            const int lBefore = lEvaluator->GetNodeEvaluationCount();
            EXPECT_EQ(Query(), lX);
            EXPECT_EQ(lEvaluator->GetNodeEvaluationCount() - lBefore, lRow.mComputations);
            EXPECT_EQ(Query(), lX);
            EXPECT_EQ(lEvaluator->GetNodeEvaluationCount() - lBefore, lRow.mComputations);
            // A hint names the node's entry afterwards, whichever way the query went.
            int lFound = -1;
            EXPECT_EQ(lEvaluator->GetNodeGlobalTransformFast(lNode, lFound, KTime()).Get(3, 0), lX);
            if (lHinted) {
                EXPECT_EQ(lHint, lFound);
                if (lRow.mComputations == 0) {
                    EXPECT_EQ(lHint, lHintBefore);
                }
            }
        }

    // A second evaluator keeps a state of its own (the node's block holds the first one's):
    // it computes once, answers from its cache after, and leaves the first one's state current.
    KPqxAnimEvaluator *lSecond = KPqxAnimEvalClassic::Create(mManager, "second");
    EXPECT_EQ(mEvaluator->GetNodeGlobalTransform(lNode, KTime()).Get(3, 0), lX);
    const int lFirstCount = mEvaluator->GetNodeEvaluationCount();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lSecond->GetNodeGlobalTransform(lNode, KTime()).Get(3, 0), lX);
        EXPECT_EQ(lSecond->GetNodeEvaluationCount(), 1);
        EXPECT_EQ(mEvaluator->GetNodeGlobalTransform(lNode, KTime()).Get(3, 0), lX);
        EXPECT_EQ(mEvaluator->GetNodeEvaluationCount(), lFirstCount);
    }
    // Once the first one is reset the second may take the node's room; the first then
    // computes its state again in its own memory.
    mEvaluator->ResetCache();
    lSecond->ResetCache();
    EXPECT_EQ(lSecond->GetNodeGlobalTransform(lNode, KTime(2)).Get(3, 0), lX);
    EXPECT_EQ(mEvaluator->GetNodeGlobalTransform(lNode, KTime(2)).Get(3, 0), lX);
    EXPECT_EQ(mEvaluator->GetNodeEvaluationCount(), lFirstCount + 1);
    Move(lNode, lX + 1.0);
    EXPECT_EQ(lSecond->GetNodeGlobalTransform(lNode, KTime(2)).Get(3, 0), lX);
    EXPECT_EQ(mEvaluator->GetNodeGlobalTransform(lNode, KTime(2)).Get(3, 0), lX);
    lSecond->Destroy();
    EXPECT_EQ(mEvaluator->GetNodeGlobalTransform(lNode, KTime(2)).Get(3, 0), lX);
}

TEST_F(PqxAnimEvaluator, HintsAreTakenOnlyWhenTheyNameTheNodesEntry)
{
    KPqxNode *lFirst = AddNode("first");
    KPqxNode *lSecond = AddNode("second");
    lFirst->LclTranslation.Set(pqxDouble3{{1.0, 0.0, 0.0}});
    lSecond->LclTranslation.Set(pqxDouble3{{2.0, 0.0, 0.0}});
    int lHintFirst = -1, lHintSecond = -1;
    EXPECT_EQ(mEvaluator->GetNodeGlobalTransformFast(lFirst, lHintFirst, KTime()).Get(3, 0), 1.0);
    EXPECT_EQ(mEvaluator->GetNodeGlobalTransformFast(lSecond, lHintSecond, KTime()).Get(3, 0), 2.0);
    EXPECT_GE(lHintFirst, 0);
    EXPECT_NE(lHintFirst, lHintSecond);
    // The hint of another node, one kept across a reset and one past the end are searched.
    int lWrong = lHintFirst;
    EXPECT_EQ(mEvaluator->GetNodeLocalTranslationFast(lSecond, lWrong, KTime())[0], 2.0);
    EXPECT_EQ(lWrong, lHintSecond);
    mEvaluator->ResetCache();
    int lStale = lHintSecond;
    EXPECT_EQ(mEvaluator->GetNodeGlobalTransformFast(lFirst, lStale, KTime()).Get(3, 0), 1.0);
    int lPast = 1000;
    EXPECT_EQ(mEvaluator->GetNodeGlobalTransformFast(lSecond, lPast, KTime()).Get(3, 0), 2.0);
    EXPECT_LT(lPast, 2);
    // A null node answers the identity.
    int lNone = -1;
    EXPECT_TRUE(mEvaluator->GetNodeGlobalTransformFast(nullptr, lNone, KTime()) == KPqxAffineMatrix());
}

TEST_F(PqxAnimEvaluator, APlainQueryTakesTheEntryAfterItsLastOneOnlyWhenItIsTheNodes)
{
    // Queries without a hint first try the entry after the one they answered last. Each row
    // asks every node in an order of its own, through the scene's evaluator and a second one
    // (whose states lie in its own memory, where the entry of a node that ended keeps its
    // address) in turn, each at a time of its own: every answer must be the node's at that
    // evaluator's time and pivot set, each state is computed as often as the row says, and a
    // second pass computes nothing.
    AddStack();
    mEvaluator->SetContext(mStack);
    KPqxAnimEvaluator *lSecond = KPqxAnimEvalClassic::Create(mManager, "second");
    lSecond->SetContext(mStack);
    KPqxAnimEvaluator *const lEvaluators[] = {mEvaluator, lSecond};
    constexpr int cCount = 12;
    constexpr double cOffset = 0.5;
    struct Slot
    {
        KPqxNode *mNode;
        KPqxAnimCurve *mCurve;
        double mY;
    };
    std::vector<Slot> lSlots;
    // Chains of three: X animated in the first layer, Y a value of each node's own, and the
    // destination pivot set moving each by cOffset more.
    auto Make = [&](KPqxNode *pParent, double pY) {
        KPqxNode *lNode = AddNode("n", pParent);
        lNode->LclTranslation.Set(pqxDouble3{{0.0, pY, 0.0}});
        lNode->SetRotationOffset(ePqxDestinationPivot, KPqxVector4(cOffset, 0, 0, 1));
        KPqxAnimCurveNode *lCurveNode = mFirst->CreateCurveNode(lNode->LclTranslation);
        KPqxAnimCurve *lCurve = lCurveNode ? lCurveNode->CreateCurve(0) : nullptr;
        EXPECT_NE(lCurve, nullptr);
        if (lCurve) {
            lCurve->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 0.0f));
            lCurve->AddKey(KTime::kTicksPerSecond, KPqxAnimCurveKey(KTime(KTime::kTicksPerSecond), 1.0f + float(pY)));
        }
        return Slot{lNode, lCurve, pY};
    };
    for (int i = 0; i < cCount; ++i)
        lSlots.push_back(Make(i % 3 ? lSlots.back().mNode : nullptr, double(i)));
    auto SlotOf = [&](const KPqxNode *pNode) -> const Slot * {
        for (const Slot &lSlot : lSlots)
            if (lSlot.mNode == pNode)
                return &lSlot;
        return nullptr;
    };
    // The global translation: the local ones added up the chain (no rotation, no scaling).
    auto Expected = [&](int i, KTime pTime, int pPivotSet) {
        double lX = 0, lY = 0;
        for (KPqxNode *p = lSlots[size_t(i)].mNode; p && p != mScene->GetRootNode(); p = p->GetParent()) {
            const Slot *lSlot = SlotOf(p);
            lX += double(lSlot->mCurve->Evaluate(pTime)) + (pPivotSet ? cOffset : 0.0);
            lY += lSlot->mY;
        }
        return std::pair<double, double>(lX, lY);
    };

    std::vector<int> lInOrder(cCount), lBackwards(cCount), lEvensFirst, lChildrenFirst, lTwice;
    for (int i = 0; i < cCount; ++i) {
        lInOrder[size_t(i)] = i;
        lBackwards[size_t(i)] = cCount - 1 - i;
        lTwice.insert(lTwice.end(), {i, i});
        lChildrenFirst.push_back(i - i % 3 + 2 - i % 3);
    }
    for (int lStart : {0, 1})
        for (int i = lStart; i < cCount; i += 2)
            lEvensFirst.push_back(i);
    struct Row
    {
        const char *mName;
        const std::vector<int> &mOrder;
        bool mNewTime;
        int mPivotSet;
        std::function<void()> mChange;
        /// Computations of the first pass by each evaluator; -1: not counted.
        int mComputations;
    };
    auto ResetBoth = [&] {
        for (KPqxAnimEvaluator *lEvaluator : lEvaluators)
            lEvaluator->ResetCache();
    };
    const Row cRows[] = {
        {"in order", lInOrder, true, 0, [] {}, cCount},
        {"in order again", lInOrder, false, 0, [] {}, 0},
        {"backwards", lBackwards, true, 0, [] {}, cCount},
        {"children first", lChildrenFirst, true, 0, [] {}, cCount},
        {"the other pivot set", lInOrder, false, 1, [] {}, cCount},
        {"the first pivot set again, every other node first", lEvensFirst, false, 0, [] {}, cCount},
        {"the other pivot set again", lInOrder, false, 1, [] {}, cCount},
        {"a last child invalidated",
         lInOrder, false, 1, [&] { for (KPqxAnimEvaluator *e : lEvaluators) e->InvalidateNode(lSlots[8].mNode); }, 1},
        {"each twice", lTwice, true, 0, [] {}, cCount},
        {"a middle node ended, another made in its place", lInOrder, false, 0,
         [&] {
             lSlots[4].mNode->Destroy();
             lSlots[4] = Make(lSlots[3].mNode, 100.0);
             lSlots[4].mNode->AddChild(lSlots[5].mNode);
         },
         -1},
        {"the caches reset", lInOrder, false, 0, ResetBoth, cCount},
        {"the caches reset, backwards", lBackwards, true, 0, ResetBoth, cCount},
    };
    int lStep = 0;
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mName);
        if (lRow.mNewTime)
            ++lStep;
        lRow.mChange();
        // The second evaluator half a step on.
        const KTime lTimes[] = {KTime(KTime::kTicksPerSecond / 16 * lStep),
                                KTime(KTime::kTicksPerSecond / 16 * lStep + KTime::kTicksPerSecond / 32)};
        int lBefore[2], lWrong[2] = {0, 0};
        for (int e = 0; e < 2; ++e)
            lBefore[e] = lEvaluators[e]->GetNodeEvaluationCount();
        for (int lPass = 0; lPass < 2; ++lPass) {
            for (int i : lRow.mOrder)
                for (int e = 0; e < 2; ++e) {
                    const auto [lX, lY] = Expected(i, lTimes[e], lRow.mPivotSet);
                    KPqxNode *lNode = lSlots[size_t(i)].mNode;
                    const KPqxAffineMatrix &m =
                        lEvaluators[e]->GetNodeGlobalTransform(lNode, lTimes[e], lRow.mPivotSet);
                    lWrong[e] += std::abs(m.Get(3, 0) - lX) > 1e-12 || std::abs(m.Get(3, 1) - lY) > 1e-12;
                    if (lPass == 1) {
                        const KPqxVector4 &t = lEvaluators[e]->GetNodeLocalTranslation(lNode, lTimes[e], lRow.mPivotSet);
                        lWrong[e] += t[1] != lSlots[size_t(i)].mY;
                    }
                }
            for (int e = 0; e < 2; ++e) {
                SCOPED_TRACE(e ? "second evaluator" : "scene's evaluator");
                EXPECT_EQ(lWrong[e], 0) << "pass " << lPass;
                const int lComputed = lEvaluators[e]->GetNodeEvaluationCount() - lBefore[e];
                if (lPass == 0 && lRow.mComputations >= 0) {
                    EXPECT_EQ(lComputed, lRow.mComputations);
                }
                lBefore[e] += lComputed;
                if (lPass == 1) {
                    EXPECT_EQ(lComputed, 0);
                }
            }
        }
    }

    // A node of no scene after a node of the scene, so that the cursor names its entry once
    // the other one is asked again; it ends, and one made at its address (nodes are pooled),
    // written without notification, is asked next. The second evaluator's entry still names
    // the address; the object serial count (and the signal its making moved) tell it from
    // the new node's, which is computed afresh.
    KPqxNode *lBefore = lSlots[0].mNode;
    KPqxNode *lOld = KPqxNode::Create(mManager, "old");
    lOld->LclTranslation.Set(pqxDouble3{{0.0, 7.0, 0.0}});
    const KTime lTime(KTime::kTicksPerSecond / 16 * lStep);
    for (KPqxAnimEvaluator *lEvaluator : lEvaluators) {
        lEvaluator->ResetCache();
        lEvaluator->GetNodeGlobalTransform(lBefore, lTime);
        EXPECT_EQ(lEvaluator->GetNodeGlobalTransform(lOld, lTime).Get(3, 1), 7.0);
        lEvaluator->GetNodeGlobalTransform(lBefore, lTime);
    }
    lOld->Destroy();
    KPqxNode *lNew = KPqxNode::Create(mManager, "new");
    if (lNew != lOld)
        GTEST_SKIP() << "the new node lies elsewhere";
    const pqxDouble3 lMoved{{0.0, 9.0, 0.0}};
    ASSERT_TRUE(lNew->LclTranslation.GetHandle().Set(&lMoved, ePqxDouble3, false));
    for (KPqxAnimEvaluator *lEvaluator : lEvaluators) {
        SCOPED_TRACE(lEvaluator == lSecond ? "second evaluator" : "scene's evaluator");
        const int lComputed = lEvaluator->GetNodeEvaluationCount();
        EXPECT_EQ(lEvaluator->GetNodeGlobalTransform(lNew, lTime).Get(3, 1), 9.0);
        EXPECT_EQ(lEvaluator->GetNodeEvaluationCount(), lComputed + 1);
    }
    lNew->Destroy();
    lSecond->Destroy();
}

TEST_F(PqxAnimEvaluator, ANodeMadeWhereADestroyedOneWasStartsAfresh)
{
    // A node of the scene, and one of no scene, whose making and destruction change no
    // connection: the hint kept from the old node must not answer for the new one.
    for (const bool lInScene : {true, false}) {
        SCOPED_TRACE(lInScene ? "in the scene" : "in no scene");
        auto lMake = [&](const char *pName) { return lInScene ? AddNode(pName) : KPqxNode::Create(mManager, pName); };
        KPqxNode *lOld = lMake("old");
        lOld->LclTranslation.Set(pqxDouble3{{1.0, 0.0, 0.0}});
        int lHint = -1;
        EXPECT_EQ(mEvaluator->GetNodeGlobalTransformFast(lOld, lHint, KTime()).Get(3, 0), 1.0);
        EXPECT_EQ(mEvaluator->GetNodeGlobalTransformFast(lOld, lHint, KTime()).Get(3, 0), 1.0);
        lOld->Destroy();
        // Nodes are pooled: the next one takes the freed place.
        KPqxNode *lNew = lMake("new");
        if (lNew != lOld)
            GTEST_SKIP() << "the new node lies elsewhere";
        const pqxDouble3 lMoved{{2.0, 0.0, 0.0}};
        // Written without notification, so that only the serial tells the nodes apart.
        ASSERT_TRUE(lNew->LclTranslation.GetHandle().Set(&lMoved, ePqxDouble3, false));
        EXPECT_EQ(mEvaluator->GetNodeGlobalTransformFast(lNew, lHint, KTime()).Get(3, 0), 2.0);
        lNew->Destroy();
    }
}

TEST_F(PqxAnimEvaluator, ANodeMadeWhereADestroyedOneWasStartsAfreshForTheCursor)
{
    // Nodes of no scene, the new one written without notification: the query by the cursor,
    // which names the old entry once the node before it is asked again, and then the one by
    // the old hint must tell the new node from the old one (the key's stamp, the change signal
    // plus the object serial count, moved with its making).
    KPqxNode *lBefore = KPqxNode::Create(mManager, "before");
    KPqxNode *lOld = KPqxNode::Create(mManager, "old");
    lOld->LclTranslation.Set(pqxDouble3{{1.0, 0.0, 0.0}});
    int lHint = -1;
    for (int i = 0; i < 2; ++i) {
        mEvaluator->GetNodeGlobalTransform(lBefore, KTime());
        EXPECT_EQ(mEvaluator->GetNodeGlobalTransform(lOld, KTime()).Get(3, 0), 1.0);
        EXPECT_EQ(mEvaluator->GetNodeGlobalTransformFast(lOld, lHint, KTime()).Get(3, 0), 1.0);
    }
    const uint64_t lStamp = KPqxGetChangeSignal() + KPqxGetObjectSerialCount();
    lOld->Destroy();
    KPqxNode *lNew = KPqxNode::Create(mManager, "new");
    if (lNew != lOld) {
        lNew->Destroy();
        lBefore->Destroy();
        GTEST_SKIP() << "the new node lies elsewhere";
    }
    EXPECT_GT(KPqxGetChangeSignal() + KPqxGetObjectSerialCount(), lStamp);
    const pqxDouble3 lMoved{{2.0, 0.0, 0.0}};
    ASSERT_TRUE(lNew->LclTranslation.GetHandle().Set(&lMoved, ePqxDouble3, false));
    mEvaluator->GetNodeGlobalTransform(lBefore, KTime());
    const int lComputed = mEvaluator->GetNodeEvaluationCount();
    EXPECT_EQ(mEvaluator->GetNodeGlobalTransform(lNew, KTime()).Get(3, 0), 2.0);
    EXPECT_EQ(mEvaluator->GetNodeEvaluationCount(), lComputed + 1);
    EXPECT_EQ(mEvaluator->GetNodeGlobalTransformFast(lNew, lHint, KTime()).Get(3, 0), 2.0);
    EXPECT_EQ(mEvaluator->GetNodeEvaluationCount(), lComputed + 1);
    lNew->Destroy();
    lBefore->Destroy();
}

TEST_F(PqxAnimEvaluator, ThePivotSetAskedForIsTheOneEvaluated)
{
    KPqxNode *lNode = AddNode("node");
    lNode->SetRotationOffset(ePqxDestinationPivot, KPqxVector4(5, 0, 0, 1));
    EXPECT_EQ(lNode->EvaluateGlobalTransform(KTime(), KPqxNode::eSourcePivot).Get(3, 0), 0.0);
    EXPECT_EQ(lNode->EvaluateGlobalTransform(KTime(), KPqxNode::eDestinationPivot).Get(3, 0), 5.0);
    EXPECT_EQ(lNode->EvaluateGlobalTransform(KTime(), KPqxNode::eSourcePivot).Get(3, 0), 0.0);
}

TEST_F(PqxAnimEvaluator, ContextAndTimeSpan)
{
    EXPECT_EQ(mEvaluator->ValidateTime(KTime(500)), KTime(0)) << "no context stack";
    AddStack();
    mStack->SetLocalTimeSpan(KTimeSpan{KTime(10), KTime(100)});
    EXPECT_EQ(mEvaluator->GetContext(), mStack) << "the scene's first stack";
    struct TimeCase
    {
        KTime mIn, mOut;
    };
    const TimeCase lCases[] = {{KTime(5), KTime(10)}, {KTime(50), KTime(50)}, {KTime(500), KTime(100)}};
    for (const TimeCase &c : lCases)
        EXPECT_EQ(mEvaluator->ValidateTime(c.mIn), c.mOut) << c.mIn.Get();

    KPqxNode *lNode = AddNode("node");
    mEvaluator->GetNodeGlobalTransform(lNode, KTime());
    const int lResets = mEvaluator->GetCacheResetCount();
    const int lEvaluations = mEvaluator->GetNodeEvaluationCount();
    ASSERT_TRUE(mScene->CreateAnimStack("other"));
    mEvaluator->SetContext(mScene->RootProperty.GetSrcObject<KPqxAnimStack>(1));
    EXPECT_EQ(mEvaluator->GetCacheResetCount(), lResets + 1);
    mEvaluator->GetNodeGlobalTransform(lNode, KTime());
    EXPECT_EQ(mEvaluator->GetNodeEvaluationCount(), lEvaluations + 1) << "computed again after the reset";
}

TEST_F(PqxAnimEvaluator, EachHandleOfAPropertyHasItsOwnValueEntry)
{
    KPqxNode *lNode = AddNode("node");
    lNode->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    const KPqxProperty lOne = lNode->LclTranslation;
    const KPqxProperty lTwo = lNode->LclTranslation;
    KPqxAnimCurveNode *lFirst = mEvaluator->GetPropertyValue(lOne, KTime());
    KPqxAnimCurveNode *lSecond = mEvaluator->GetPropertyValue(lTwo, KTime());
    ASSERT_TRUE(lFirst && lSecond);
    EXPECT_NE(lFirst, lSecond);
    EXPECT_EQ(mEvaluator->GetPropertyValue(lOne, KTime()), lFirst);
    EXPECT_EQ(lSecond->GetChannelValue(2, 0.0f), 3.0f);
    // A handle naming another property since finds a fresh entry with that property's value.
    KPqxProperty lReused = lNode->LclTranslation;
    mEvaluator->GetPropertyValue(lReused, KTime());
    lReused = lNode->LclScaling;
    KPqxAnimCurveNode *lScaling = mEvaluator->GetPropertyValue(lReused, KTime());
    ASSERT_NE(lScaling, nullptr);
    EXPECT_EQ(lScaling->GetChannelValue(0, 0.0f), 1.0f);
    // The holders are the evaluator's: a reset ends them.
    const int lObjects = mManager->GetObjectCount();
    mEvaluator->ResetCache();
    EXPECT_EQ(mManager->GetObjectCount(), lObjects - 4);
}

TEST_F(PqxAnimEvaluator, ALookAtTurnsTheXAxisToTheTarget)
{
    KPqxNode *lNode = AddNode("node");
    KPqxNode *lTarget = AddNode("target");
    KPqxNode *lUp = AddNode("up");
    lNode->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    lNode->LclScaling.Set(pqxDouble3{{2.0, 2.0, 2.0}});
    lTarget->LclTranslation.Set(pqxDouble3{{4.0, -2.0, 3.0}});
    lUp->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 10.0}});
    ASSERT_TRUE(lNode->SetTarget(lTarget));
    const Eigen::Vector3d x = Eigen::Vector3d(3, -4, 0).normalized();
    struct Case
    {
        const char *mWhat;
        KPqxNode *mUp;
        Eigen::Vector3d mUpDirection;
        KPqxVector4 mPostTarget;
    };
    const Case lCases[] = {
        {"world up", nullptr, Eigen::Vector3d::UnitY(), KPqxVector4(0, 0, 0, 0)},
        {"up node", lUp, Eigen::Vector3d::UnitZ(), KPqxVector4(0, 0, 0, 0)},
        {"post-target rotation", lUp, Eigen::Vector3d::UnitZ(), KPqxVector4(0, 90, 0, 0)},
    };
    for (const Case &c : lCases) {
        SCOPED_TRACE(c.mWhat);
        lNode->SetTargetUp(c.mUp);
        lNode->SetPostTargetRotation(c.mPostTarget);
        mEvaluator->InvalidateNode(lNode);
        const Eigen::Vector3d z = x.cross(c.mUpDirection).normalized();
        Eigen::Matrix3d lBasis;
        lBasis << x.transpose(), z.cross(x).normalized().transpose(), z.transpose();
        const Eigen::Matrix3d lExpected = 2.0 * OrderedTurn(c.mPostTarget, 0) * lBasis;
        const Eigen::Matrix4d lGlobal = ToEigen(lNode->EvaluateGlobalTransform(KTime(), KPqxNode::eSourcePivot, true));
        EXPECT_LE((lGlobal.topLeftCorner<3, 3>() - lExpected).cwiseAbs().maxCoeff(), 1e-12) << lGlobal;
        EXPECT_LE((lGlobal.block<1, 3>(3, 0) - Eigen::RowVector3d(1, 2, 3)).cwiseAbs().maxCoeff(), 1e-12);
    }
    // Without the target flag the node's own rotation stands.
    EXPECT_EQ(lNode->EvaluateGlobalTransform(KTime(), KPqxNode::eSourcePivot, false).Get(0, 0), 2.0);
    // A target at the node's own position leaves no direction: the rows are zero.
    lTarget->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    lNode->SetPostTargetRotation(KPqxVector4(0, 0, 0, 0));
    const Eigen::Matrix4d lDegenerate = ToEigen(lNode->EvaluateGlobalTransform(KTime(), KPqxNode::eSourcePivot, true));
    const double lLargest = lDegenerate.topLeftCorner<3, 3>().cwiseAbs().maxCoeff();
    EXPECT_EQ(lLargest, 0.0);
}

TEST_F(PqxAnimEvaluator, AFirstPassOverNodesInTheirOrderSkipsTheDestroyedOnes)
{
    // A first pass takes the nodes in the order they were made, and the cache reads ahead of
    // those listed after each: a node destroyed meanwhile is never read, also while a batch
    // removal still lists it.
    constexpr int cCount = 40;
    std::vector<KPqxNode *> lNodes;
    for (int i = 0; i < cCount; ++i) {
        lNodes.push_back(AddNode("n", i ? lNodes[0] : nullptr));
        lNodes.back()->LclTranslation.Set(pqxDouble3{{double(i), 0.0, 0.0}});
    }
    auto Pass = [&] {
        int lWrong = 0;
        for (int i = 0; i < cCount; ++i)
            if (lNodes[i])
                lWrong += mEvaluator->GetNodeGlobalTransform(lNodes[i], KTime(), 0, false, false).Get(3, 0) != double(i);
        return lWrong;
    };
    auto DestroyEvery = [&](int pFirst, int pStep) {
        for (int i = pFirst; i < cCount; i += pStep)
            if (lNodes[i]) {
                lNodes[i]->Destroy();
                lNodes[i] = nullptr;
            }
    };
    mManager->BeginObjectBatchRemoval();
    DestroyEvery(3, 3);
    EXPECT_EQ(Pass(), 0);
    mManager->EndObjectBatchRemoval();
    DestroyEvery(5, 4);
    mEvaluator->ResetCache();
    EXPECT_EQ(Pass(), 0);
}

TEST_F(PqxAnimEvaluator, AStateEndsWithWhicheverOfItsNodeAndItsEvaluatorEndsFirst)
{
    // A node keeps the state of one evaluator of its manager in its own block. Each step ends
    // a node or an evaluator while both evaluators hold the nodes' states, then every node
    // left is asked again through both, in order and with hints, so that passes and their
    // read-ahead meet entries whose node ended.
    constexpr int cCount = 24;
    std::vector<KPqxNode *> lNodes;
    for (int i = 0; i < cCount; ++i) {
        lNodes.push_back(AddNode("n", i % 3 ? lNodes.back() : nullptr));
        lNodes.back()->LclTranslation.Set(pqxDouble3{{1.0, double(i), 0.0}});
    }
    // Each node moves by 1 along X under its parents (a child left without one moves by 1).
    auto Expected = [&](int i) {
        double lX = 1.0;
        for (KPqxNode *p = lNodes[i]->GetParent(); p && p != mScene->GetRootNode(); p = p->GetParent())
            lX += 1.0;
        return lX;
    };
    KPqxAnimEvaluator *lSecond = KPqxAnimEvalClassic::Create(mManager, "second");
    std::vector<int> lHints(cCount, -1);
    auto Wrong = [&](KPqxAnimEvaluator *pEvaluator) {
        int lWrong = 0;
        for (int lRound = 0; lRound < 2; ++lRound)
            for (int i = 0; i < cCount; ++i)
                if (lNodes[i])
                    lWrong += pEvaluator->GetNodeGlobalTransformFast(lNodes[i], lHints[i], KTime()).Get(3, 0) !=
                                  Expected(i) ||
                              pEvaluator->GetNodeLocalTranslation(lNodes[i], KTime())[1] != double(i);
        return lWrong;
    };
    // The second evaluator asks first for the first half, the scene's for the rest.
    for (int i = 0; i < cCount; ++i)
        (i < cCount / 2 ? lSecond : mEvaluator)->GetNodeGlobalTransform(lNodes[i], KTime());
    EXPECT_EQ(Wrong(mEvaluator), 0);
    EXPECT_EQ(Wrong(lSecond), 0);
    // Nodes of either half end, children and parents; one made at a freed address starts afresh.
    for (int i : {2, 3, 13, 15}) {
        lNodes[i]->Destroy();
        lNodes[i] = nullptr;
    }
    KPqxNode *lMade = AddNode("made", lNodes[1]);
    lMade->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 0.0}});
    lNodes[2] = lMade;
    EXPECT_EQ(Wrong(mEvaluator), 0);
    EXPECT_EQ(Wrong(lSecond), 0);
    // The second evaluator ends before the nodes it holds states of; the scene's takes their
    // room once reset, and a third evaluator's states end with their nodes.
    lSecond->Destroy();
    EXPECT_EQ(Wrong(mEvaluator), 0);
    mEvaluator->ResetCache();
    EXPECT_EQ(Wrong(mEvaluator), 0);
    KPqxAnimEvaluator *lThird = KPqxAnimEvalClassic::Create(mManager, "third");
    EXPECT_EQ(Wrong(lThird), 0);
    mEvaluator->ResetCache();
    EXPECT_EQ(Wrong(lThird), 0);
    for (int i = 0; i < cCount; i += 2)
        if (lNodes[i]) {
            lNodes[i]->Destroy();
            lNodes[i] = nullptr;
        }
    EXPECT_EQ(Wrong(lThird), 0);
    EXPECT_EQ(Wrong(mEvaluator), 0);
    lThird->Destroy();
    EXPECT_EQ(Wrong(mEvaluator), 0);
}

TEST_F(PqxAnimEvaluator, ANodeOfAnotherManagerKeepsNoStateOfThisOne)
{
    // A node of another manager lends its block to no evaluator of this one: the manager may
    // end first, and the evaluator's later passes and reset touch nothing of it.
    KPqxSdkManager *lOther = KPqxSdkManager::Create();
    KPqxNode *lForeign = KPqxNode::Create(lOther, "foreign");
    lForeign->LclTranslation.Set(pqxDouble3{{4.0, 0.0, 0.0}});
    KPqxNode *lOwn = AddNode("own");
    lOwn->LclTranslation.Set(pqxDouble3{{5.0, 0.0, 0.0}});
    EXPECT_EQ(mEvaluator->GetNodeGlobalTransform(lForeign, KTime()).Get(3, 0), 4.0);
    EXPECT_EQ(mEvaluator->GetNodeGlobalTransform(lOwn, KTime()).Get(3, 0), 5.0);
    lOther->Destroy();
    EXPECT_EQ(mEvaluator->GetNodeGlobalTransform(lOwn, KTime()).Get(3, 0), 5.0);
    mEvaluator->ResetCache();
    EXPECT_EQ(mEvaluator->GetNodeGlobalTransform(lOwn, KTime()).Get(3, 0), 5.0);
}

} // namespace pqx_anim_evaluator_test
