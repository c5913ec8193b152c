// The key operations of curve-node trees (adding, removing, finding keys, key spans, default
// values, appending), the evaluation-state snapshot, and the composition of layer values.
#include "animation/KFCurve.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KFCurveNode.h"
#include "core/math/KPqxMatrix.h"

#include "KFCurveNodeFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

using PqxCurveNodeKeys = KFCurveNodes;

// Raw tick counts, so that they can be compared directly with KTime::Get(). The key queries answer
// with them when a tree has no keys.
constexpr int64_t kInfinite = KTime::kInfinite;
constexpr int64_t kMinusInfinite = KTime::kMinusInfinite;

// Each case starts from keys 0, 1, 2 at steps 0, 1, 2. A quarter step past step 1 misses with
// tolerance 0 but reaches the key with 0.5. An exact hit needs no tolerance, and step 5 is too far
// behind the last key even for 0.5.
TEST_F(PqxCurveNodeKeys, RemovesTheKeyAtATimeByTheTolerance)
{
    struct
    {
        int64_t mTime;
        double mTolerance;
        std::vector<float> mLeft;
    } const lCases[] = {
        {CurveTime(1).Get() + CurveTime(1).Get() / 4, 0.0, {0, 1, 2}},
        {CurveTime(1).Get() + CurveTime(1).Get() / 4, 0.5, {0, 2}},
        {CurveTime(1).Get(), 0.0, {0, 2}},
        {CurveTime(5).Get(), 0.5, {0, 1, 2}},
    };
    for (const auto &lCase : lCases) {
        KFCurveNode *lNode = Own(KFCurveNodeCreate("v", KFCurveNodeTypeNumber));
        lNode->SetCurve(Keyed({0, 1, 2}));
        // Marked valid beforehand; otherwise a reset by the removal could not be told from the
        // starting state.
        lNode->SetCacheState(KFCurveNode::eCacheValid);
        const bool lRemoved = lNode->KeyRemove(KTime(lCase.mTime), nullptr, lCase.mTolerance);
        std::vector<float> lLeft;
        for (int i = 0; i < lNode->GetCurve()->GetKeyCount(); ++i)
            lLeft.push_back(lNode->GetCurve()->GetKeyValue(i));
        EXPECT_EQ(lLeft, lCase.mLeft);
        // Two values left mean that one key went away, and only then may the call return true.
        EXPECT_EQ(lRemoved, lCase.mLeft.size() == 2);
        EXPECT_EQ(lNode->GetCacheState() == KFCurveNode::eCacheValid, !lRemoved) << "a removal resets the caches";
    }
}

// The answer is 0 if none of the selected curves has a matching key, 1 if some do and 2 if all do.
// A null mask selects all curves.
TEST_F(PqxCurveNodeKeys, IsKeyCountsTheSelectedCurvesWithAKeyInTheValueRange)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclTranslation, "T");
    lNode->GetChild(0)->SetCurve(Keyed({1, 2}));
    lNode->GetChild(1)->SetCurve(Keyed({3, 4}));
    // A curve without keys still counts as one lacking a key, which turns the first answer from 2
    // into 1.
    lNode->GetChild(2)->SetCurve(KFCurve::Create());
    const uint8_t lNone[] = {0, 0, 0};
    const uint8_t lXOnly[] = {1, 0, 0};
    EXPECT_EQ(lNode->IsKey(CurveTime(1)), 1);
    // With nothing selected there is no curve that lacks a key, so the answer is 2 and not 0.
    EXPECT_EQ(lNode->IsKey(CurveTime(1), nullptr, lNone), 2) << "no curve looked at";
    EXPECT_EQ(lNode->IsKey(CurveTime(1), nullptr, lXOnly), 2);
    // The last two arguments bound the key's value: X holds 2 at step 1, below the lower bound of
    // 2.5.
    EXPECT_EQ(lNode->IsKey(CurveTime(1), nullptr, lXOnly, 0.0, 2.5, 5.0), 0) << "the value lies outside";
    // Now all three curves have a key at step 1. Its value of 9 lies above the 5.0 used two lines
    // on, which brings the answer back to 1.
    lNode->GetChild(2)->GetCurve()->AddKey(CurveTime(1), LinearKey(CurveTime(1), 9));
    EXPECT_EQ(lNode->IsKey(CurveTime(1)), 2);
    EXPECT_EQ(lNode->IsKey(CurveTime(1), nullptr, nullptr, 0.0, 0.0, 5.0), 1);
    EXPECT_EQ(lNode->IsKey(CurveTime(7)), 0);
}

TEST_F(PqxCurveNodeKeys, KeyTimesAndSpansOverTheTreeAndItsLayers)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclTranslation, "T");
    lNode->CreateCurves();
    KTime lStart, lStop;
    // Without keys the interval comes back inverted, start at plus and stop at minus infinity, so
    // a caller has to expect start > stop.
    lNode->GetAnimationInterval(lStart, lStop);
    EXPECT_EQ(lStart.Get(), kInfinite);
    EXPECT_EQ(lStop.Get(), kMinusInfinite);
    KTime lWide(5), lNarrow(7);
    // With no keys the call reports false and leaves the given times as they were, even though 5
    // and 7 are passed.
    EXPECT_FALSE(lNode->ExtendAnimationInterval(lWide, lNarrow));
    EXPECT_EQ(lWide.Get(), 5);
    // First and last key times use the opposite signs from the interval above: without keys they
    // span all time.
    EXPECT_EQ(lNode->GetFirstKeyTime().Get(), kMinusInfinite);
    EXPECT_EQ(lNode->GetLastKeyTime().Get(), kInfinite);
    // When there is no earlier key the given time itself is returned, not an infinity.
    EXPECT_EQ(lNode->GetPrevKeyTime(CurveTime(3)).Get(), CurveTime(3).Get());

    // Keys now lie at step 2 on X, step 4 on Y and, on layer 1 only, step 9 on Z. The queries
    // below show which of them look beyond layer 0.
    lNode->GetChild(0)->GetCurve()->AddKey(CurveTime(2), LinearKey(CurveTime(2), 1));
    lNode->GetChild(1)->GetCurve()->AddKey(CurveTime(4), LinearKey(CurveTime(4), 1));
    KFCurveNode *lLayer = lNode->CreateLayer(1, false);
    ASSERT_NE(lLayer, nullptr);
    lLayer->GetChild(2)->GetCurve()->AddKey(CurveTime(9), LinearKey(CurveTime(9), 1));
    EXPECT_EQ(lNode->GetPrevKeyTime(CurveTime(2)).Get(), CurveTime(2).Get()) << "before the first key";
    EXPECT_EQ(lNode->GetPrevKeyTime(CurveTime(3)).Get(), CurveTime(2).Get());
    EXPECT_EQ(lNode->GetNextKeyTime(CurveTime(2)).Get(), CurveTime(4).Get());
    // Nothing follows step 4 on layer 0, so the time comes back unchanged. The flag in the next
    // call includes the layers and finds step 9.
    EXPECT_EQ(lNode->GetNextKeyTime(CurveTime(4)).Get(), CurveTime(4).Get());
    EXPECT_EQ(lNode->GetNextKeyTime(CurveTime(4), nullptr, true).Get(), CurveTime(9).Get());
    EXPECT_EQ(lNode->GetLastKeyTime().Get(), CurveTime(4).Get());
    EXPECT_EQ(lNode->GetLastKeyTime(nullptr, true).Get(), CurveTime(9).Get());
    EXPECT_EQ(lNode->GetChannelKeyCount(2), 1);
    // The interval covers the layers without being asked, unlike GetLastKeyTime, which needs its
    // flag.
    lNode->GetAnimationInterval(lStart, lStop);
    EXPECT_EQ(lStart.Get(), CurveTime(2).Get());
    EXPECT_EQ(lStop.Get(), CurveTime(9).Get());
    // Both ends start inside the key range at step 3, so each has to move outwards, to 2 and to 9.
    lWide = CurveTime(3);
    lNarrow = CurveTime(3);
    EXPECT_TRUE(lNode->ExtendAnimationInterval(lWide, lNarrow));
    EXPECT_EQ(lWide.Get(), CurveTime(2).Get());
    EXPECT_EQ(lNarrow.Get(), CurveTime(9).Get());
    // Both bounds are exclusive: X's key lies exactly on step 2 and survives.
    lNode->KeyRemoveBetween(CurveTime(2), CurveTime(4));
    EXPECT_EQ(lNode->GetChild(0)->GetCurve()->GetKeyCount(), 1) << "the bounds stay";
}

TEST_F(PqxCurveNodeKeys, AddsDefaultKeysAndDefaultValuesDepthFirst)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclTranslation, "T");
    lNode->CreateCurves();
    // The trailing 99 is surplus. Three curves take three values, and the returned pointer stands
    // at the first one not used, so a caller can pass the rest on to another node.
    const double lValues[] = {1, 2, 3, 99};
    EXPECT_EQ(lNode->KeyAdd(CurveTime(1), lValues), lValues + 3);
    for (int i = 0; i < 3; ++i) {
        const KFCurve *lCurve = lNode->GetChild(i)->GetCurve();
        ASSERT_EQ(lCurve->GetKeyCount(), 1);
        EXPECT_EQ(lCurve->GetKeyValue(0), float(i + 1));
        // Only the low 16 bits of the flags are compared.
        EXPECT_EQ(lCurve->GetKeyAttribute(0)->mFlags & 0xFFFF, 0x2108u);
        // Multiplying by 0x10001 puts the same number into the upper and the lower 16 bits of the
        // word, one weight in each half.
        EXPECT_EQ(lCurve->GetKeyAttribute(0)->mWords[0], 3333u * 0x10001u) << "both weights 3333";
    }
    EXPECT_EQ(lNode->SetDefaultValues(lValues), lValues + 3);
    double lRead[3] = {};
    EXPECT_EQ(lNode->GetDefaultValues(lRead), lRead + 3);
    EXPECT_EQ(std::vector<double>(lRead, lRead + 3), (std::vector<double>{1, 2, 3}));

    // Appending refuses a time before a curve's last key, curve by curve.
    lNode->GetChild(1)->GetCurve()->AddKey(CurveTime(5), LinearKey(CurveTime(5), 0));
    const double lNext[] = {7, 8, 9};
    // X and Z take their values, 7 and 9. Y keeps its two keys, and its refusal does not shift the
    // values of the curves after it.
    lNode->AppendKeys(CurveTime(3), lNext);
    EXPECT_EQ(lNode->GetChild(0)->GetCurve()->GetKeyCount(), 2);
    EXPECT_EQ(lNode->GetChild(1)->GetCurve()->GetKeyCount(), 2);
    EXPECT_EQ(lNode->GetChild(2)->GetCurve()->GetKeyValue(1), 9.0f);
}

TEST_F(PqxCurveNodeKeys, AppendingWithUnrollKeepsRotationsContinuous)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclRotation, "R");
    lNode->CreateCurves();
    // Only Z crosses the half turn: 170 followed by -170 is a step of 340 degrees as written but
    // of 20 as a rotation.
    const double lFirst[] = {10, 20, 170};
    lNode->AppendKeys(CurveTime(0), lFirst, true);
    const double lNext[] = {10, 20, -170};
    EXPECT_EQ(lNode->AppendKeys(CurveTime(1), lNext, true), lNext + 3);
    // -170 + 360 = 190, the equivalent angle nearest to the previous 170.
    EXPECT_NEAR(lNode->GetChild(2)->GetCurve()->GetKeyValue(1), 190.0f, 1e-4);
    EXPECT_NEAR(lNode->GetChild(0)->GetCurve()->GetKeyValue(1), 10.0f, 1e-4);
    // Without unrolling the value is stored as given, even though the previous key holds 190.
    lNode->AppendKeys(CurveTime(2), lNext, false);
    EXPECT_EQ(lNode->GetChild(2)->GetCurve()->GetKeyValue(2), -170.0f);
}

TEST_F(PqxCurveNodeKeys, HasOnlyInterpolationNeedsAKeyAndEveryKeyOfTheKind)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclTranslation, "T");
    lNode->CreateCurves();
    // A tree without keys has no interpolation at all, so the answer is false rather than
    // trivially true.
    EXPECT_FALSE(lNode->HasOnlyInterpolation(KFCurveKeyAttribute::eInterpolationConstant, true));
    KFCurve *lX = lNode->GetChild(0)->GetCurve();
    lX->AddKey(CurveTime(0), LinearKey(CurveTime(0), 1));
    // One constant key on X is enough; the empty curves of Y and Z do not count against it.
    lX->SetKeyInterpolation(0, KFCurveKeyAttribute::eInterpolationConstant);
    EXPECT_TRUE(lNode->HasOnlyInterpolation(KFCurveKeyAttribute::eInterpolationConstant, true));
    KFCurveNode *lLayer = lNode->CreateLayer(1, false);
    // This key stays linear. The last argument decides whether the layers are looked at, so only
    // the call with true notices it.
    lLayer->GetChild(0)->GetCurve()->AddKey(CurveTime(0), LinearKey(CurveTime(0), 1));
    EXPECT_TRUE(lNode->HasOnlyInterpolation(KFCurveKeyAttribute::eInterpolationConstant, false));
    EXPECT_FALSE(lNode->HasOnlyInterpolation(KFCurveKeyAttribute::eInterpolationConstant, true));
}

using PqxCurveNodeState = KFCurveNodes;

// Changes the state that a snapshot covers (defaults, candidates, caches and layers) after saving
// it, then checks that restoring brings it back.
TEST_F(PqxCurveNodeState, RestoreBringsBackEveryChildAndRemovesNewLayers)
{
    KFCurveNode *lNode = Own(KFCurveNodeCreate("six", KFCurveNodeTypeNumber));
    for (int i = 0; i < 6; ++i) {
        KFCurveNode *lChild = KFCurveNodeCreate(std::to_string(i).c_str(), KFCurveNodeTypeNumber);
        lChild->SetCurve(Keyed({float(i)}));
        lChild->GetCurve()->SetDefaultValue(float(i));
        // Default, candidate value and candidate time depend on the child's index, so records
        // restored to the wrong child are noticed: child 3 has 3, 30 and step 3.
        lChild->GetCurve()->SetCandidate(CurveTime(i), float(10 * i));
        lNode->AddChild(lChild);
    }
    // This layer exists before the snapshot and so has to survive the restore.
    ASSERT_NE(lNode->CreateLayer(2, false), nullptr);
    const double lCache[] = {1, 2, 3, 4};
    lNode->SetCacheValues(lCache);
    lNode->SetCacheTime(CurveTime(3));
    lNode->SetCacheState(KFCurveNode::eCacheValid);
    lNode->SetCandidateState(KFCurveNode::eCandidateSet);

    KFCurveNodeState *lSnapshot = KFCurveNodeStateCreate();
    ASSERT_NE(lSnapshot, nullptr);
    lNode->SaveState(lSnapshot);
    lNode->SaveState(lSnapshot); // saving again replaces the records

    for (int i = 0; i < 6; ++i) {
        lNode->GetChild(i)->GetCurve()->SetDefaultValue(-1.0f);
        lNode->GetChild(i)->GetCurve()->SetCandidate(CurveTime(20), -5.0f);
    }
    const double lOther[] = {9, 9, 9, 9};
    lNode->SetCacheValues(lOther);
    lNode->SetCacheState(KFCurveNode::eCacheInvalid);
    lNode->SetCandidateState(KFCurveNode::eCandidateEvaluated);
    // Ids 1 and 5 fall on either side of the saved layer 2, so removal is tested both ahead of it
    // and behind it in the chain.
    lNode->InsertLayer(1);
    lNode->InsertLayer(5);
    ASSERT_NE(lNode->FindLayer(5), nullptr);

    // The flag asks for layers added since the snapshot to be removed.
    lNode->RestoreState(lSnapshot, true);
    // Destroyed before the checks, so the restored values must live in the nodes and not in the
    // snapshot.
    KFCurveNodeStateDestroy(lSnapshot);
    EXPECT_EQ(lNode->FindLayer(1), nullptr);
    EXPECT_EQ(lNode->FindLayer(5), nullptr);
    EXPECT_NE(lNode->FindLayer(2), nullptr);
    EXPECT_EQ(lNode->GetCacheState(), KFCurveNode::eCacheValid);
    EXPECT_EQ(lNode->GetCandidateState(), KFCurveNode::eCandidateSet);
    EXPECT_EQ(lNode->GetCacheTime().Get(), CurveTime(3).Get());
    EXPECT_EQ(std::vector<double>(lNode->GetCacheValues(), lNode->GetCacheValues() + 4),
              std::vector<double>(lCache, lCache + 4));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const KFCurve *lCurve = lNode->GetChild(i)->GetCurve();
        EXPECT_EQ(lCurve->GetDefaultValue(), float(i));
        EXPECT_EQ(lCurve->GetCandidateValue(), float(10 * i));
        EXPECT_EQ(lCurve->GetCandidateTime().Get(), CurveTime(i).Get());
    }
}

using PqxLayerComposition = KFCurveNodes;

/// Euler angles (degrees) of two triples name the same rotation.
void ExpectSameRotation(const double *a, const double *b)
{
    // Different triples can name one rotation, for instance (180, 180, 180) and (0, 0, 0), so the
    // matrices are compared instead of the angles. Only the 3x3 rotation part matters.
    KPqxMatrix lA, lB;
    KPqxMatrix::SetEulerXYZ(lA, a[0], a[1], a[2]);
    KPqxMatrix::SetEulerXYZ(lB, b[0], b[1], b[2]);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(lA[r][c], lB[r][c], 1e-9);
}

TEST_F(PqxLayerComposition, ComposeAndInvertByLayerType)
{
    // mA is the value accumulated so far and mV that of the layer put on top. Multiplying gives 3
    // * 2 = 6, with an inverse of 1 / 2. Quaternions keep w last, so {0, 0, 0, 1} changes nothing;
    // for unit length (0.36 + 0.64 = 1) the inverse just negates x, y and z.
    struct
    {
        const char *mWhat;
        int mLayerType;
        std::vector<double> mA, mV, mComposed, mInverseOfV;
    } const lCases[] = {
        {"additive", KFCurveNode::eLayerAdditive, {1, 2, 3}, {3, -1, 0.5}, {4, 1, 3.5}, {-3, 1, -0.5}},
        {"multiplicative", KFCurveNode::eLayerMultiplicative, {3, 1, 2}, {2, 4, 0.5}, {6, 4, 1}, {0.5, 0.25, 2}},
        {"quaternion", KFCurveNode::eLayerQuaternion, {0, 0, 0, 1}, {0.6, 0, 0, 0.8}, {0.6, 0, 0, 0.8},
         {-0.6, 0, 0, 0.8}},
    };
    for (const auto &lCase : lCases) {
        SCOPED_TRACE(lCase.mWhat);
        KFCurveNode *lNode = Channels(KFCurveNodeTypeLclTranslation, "T");
        // Set explicitly, so that the layer type and not the translation type of the node decides
        // the arithmetic.
        lNode->SetLayerType(lCase.mLayerType);
        // Sized by the case, because quaternions need four numbers and the other types three.
        std::vector<double> lOut(lCase.mA.size());
        lNode->ComposeLayerValue(lOut.data(), lCase.mA.data(), lCase.mV.data());
        for (size_t i = 0; i < lOut.size(); ++i)
            EXPECT_NEAR(lOut[i], lCase.mComposed[i], 1e-12);
        lNode->InvertLayerValue(lOut.data(), lCase.mV.data());
        for (size_t i = 0; i < lOut.size(); ++i)
            EXPECT_NEAR(lOut[i], lCase.mInverseOfV[i], 1e-12);
    }
}

TEST_F(PqxLayerComposition, EulerLayersComposeAsRotationMatrices)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclRotation, "R");
    ASSERT_EQ(lNode->GetLayerType(), KFCurveNode::eLayerRotation);
    // Turns about two different axes do not commute, so a composition in the wrong order would
    // give another matrix.
    const double lBase[] = {0, 0, 90}, lLayer[] = {90, 0, 0};
    double lOut[3];
    lNode->ComposeLayerValue(lOut, lBase, lLayer);
    KPqxMatrix lBaseMatrix, lLayerMatrix;
    KPqxMatrix::SetEulerXYZ(lBaseMatrix, 0, 0, 90);
    KPqxMatrix::SetEulerXYZ(lLayerMatrix, 90, 0, 0);
    double lExpected[3];
    // The layer's matrix is the left factor and the accumulated one the right.
    KPqxMatrix::GetEulerAnglesXYZ(lExpected, KPqxMatrix::Product(lLayerMatrix, lBaseMatrix));
    ExpectSameRotation(lOut, lExpected);

    // Random round trips: composing with the inverse gives the identity back.
    std::mt19937 lRandom(238);
    std::uniform_real_distribution<double> lAngle(-170.0, 170.0);
    for (int k = 0; k < 50; ++k) {
        // The middle angle is halved to stay within 85 degrees of zero, away from 90, where XYZ
        // Euler angles become ambiguous.
        const double lValue[] = {lAngle(lRandom), lAngle(lRandom) / 2, lAngle(lRandom)};
        const double lAccumulated[] = {lAngle(lRandom), lAngle(lRandom) / 2, lAngle(lRandom)};
        double lInverse[3], lComposed[3], lBack[3];
        lNode->InvertLayerValue(lInverse, lValue);
        lNode->ComposeLayerValue(lComposed, lAccumulated, lValue);
        lNode->ComposeLayerValue(lBack, lComposed, lInverse);
        // R(V⁻¹)·R(V)·R(A) = R(A)... composed the other way: R(V⁻¹)·(R(V)·R(A)).
        ExpectSameRotation(lBack, lAccumulated);
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
