// Candidates of curve nodes: wanted values held in the object layer's cache, turned into layer
// values and keyed so that the chain gives the wanted value.
#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxQuaternion.h"

#include "KFCurveNodeFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

using PqxCurveNodeCandidates = KFCurveNodes;

// Channel 0 has a key and channels 1 and 2 have none, so one call shows both treatments. The
// wanted 5 stays in the cache while 6 and 7 become the default values of their curves.
TEST_F(PqxCurveNodeCandidates, KeylessChannelsShowTheCandidateAtOnceKeyedOnesOnlyCacheIt)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclTranslation, "T");
    lNode->CreateCurves();
    lNode->GetChild(0)->GetCurve()->AddKey(CurveTime(0), LinearKey(CurveTime(0), 1));
    const double lWanted[] = {5, 6, 7};
    // The returned pointer lies just past the values read, one for each of the three channels.
    EXPECT_EQ(lNode->SetCandidate(CurveTime(1), lWanted), lWanted + 3);
    EXPECT_EQ(lNode->GetCandidateState(), KFCurveNode::eCandidateSet);
    EXPECT_EQ(lNode->GetCacheState(), KFCurveNode::eCacheValid);
    EXPECT_EQ(lNode->GetCacheTime().Get(), CurveTime(1).Get());
    EXPECT_EQ(std::vector<double>(lNode->GetCacheValues(), lNode->GetCacheValues() + 3),
              std::vector<double>(lWanted, lWanted + 3));
    EXPECT_EQ(lNode->GetChild(0)->GetCurve()->GetDefaultValue(), 0.0f) << "keyed: only cached";
    EXPECT_EQ(lNode->GetChild(0)->GetCurve()->GetKeyValue(0), 1.0f);
    EXPECT_EQ(lNode->GetChild(1)->GetCurve()->GetDefaultValue(), 6.0f);
    EXPECT_EQ(lNode->GetChild(2)->GetCurve()->GetDefaultValue(), 7.0f);
}

// Having nothing to key counts as success: the call returns true, adds no key and still moves the
// candidate state on to evaluated.
TEST_F(PqxCurveNodeCandidates, KeyingWithoutACandidateMakesNoKeyAndResetsTheCaches)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclTranslation, "T");
    lNode->CreateCurves();
    lNode->SetCacheState(KFCurveNode::eCacheInvalid);
    EXPECT_TRUE(lNode->KeyCandidate(nullptr, 0, nullptr, false, 4, 0, 0, true));
    EXPECT_EQ(lNode->GetKeyCount(true), 0);
    EXPECT_EQ(lNode->GetCacheState(), KFCurveNode::eCacheInvalid);
    EXPECT_EQ(lNode->GetCandidateState(), KFCurveNode::eCandidateEvaluated);
}

// The base holds 1, 2, 3 and the layer adds to it, so to reach 20, -4, 0.5 the keys made on layer
// 1 have to hold 19, -6 and -2.5, not the wanted values themselves.
TEST_F(PqxCurveNodeCandidates, ACandidateKeyedOnAnAdditiveLayerGivesTheWantedValue)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclTranslation, "T");
    lNode->CreateCurves();
    for (int i = 0; i < 3; ++i)
        lNode->GetChild(i)->GetCurve()->AddKey(CurveTime(0), LinearKey(CurveTime(0), float(i + 1)));
    lNode->InsertLayer(1);
    KFCurveNode *lLayer = lNode->FindLayer(1);
    // The layer is dereferenced right after this, so a failed lookup has to end the test here.
    ASSERT_NE(lLayer, nullptr);
    lLayer->GetChild(0)->GetCurve()->AddKey(CurveTime(0), LinearKey(CurveTime(0), 10));

    const double lWanted[] = {20, -4, 0.5};
    lNode->SetCandidate(CurveTime(2), lWanted, 1);
    EXPECT_TRUE(lNode->KeyCandidate(nullptr, 1, nullptr, false, 4, 0, 0, true));
    // This channel of the layer had no key before, so the one counted is the key just made.
    EXPECT_EQ(lLayer->GetChild(1)->GetCurve()->GetKeyCount(), 1);
    double lGot[8] = {};
    lNode->Evaluate(lGot, CurveTime(2));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(lGot[i], lWanted[i], 1e-5) << i;
    EXPECT_EQ(lNode->GetCacheState(), KFCurveNode::eCacheInvalid) << "caches reset after keying";
}

// Layer 2 exists and layer 1 does not. Asking for layer 1 returns null yet still fills the values
// with 1, the factor that leaves a scaling unchanged.
TEST_F(PqxCurveNodeCandidates, LayerCandidateValuesOfAnUnknownLayerAreNeutral)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclScaling, "S");
    lNode->CreateCurves();
    lNode->InsertLayer(2);
    // The 7s make a buffer that was left untouched distinguishable from one filled with neutral
    // values.
    double lValues[8] = {7, 7, 7};
    KTime lTime;
    EXPECT_EQ(lNode->GetLayerCandidateValues(lValues, lTime, 1), nullptr);
    EXPECT_EQ(std::vector<double>(lValues, lValues + 3), (std::vector<double>{1, 1, 1}));

    const double lWanted[] = {2, 3, 4};
    lNode->GetChild(0)->GetCurve()->AddKey(CurveTime(0), LinearKey(CurveTime(0), 1));
    lNode->SetCandidate(CurveTime(1), lWanted, 2);
    EXPECT_NE(lNode->GetLayerCandidateValues(lValues, lTime, 2), nullptr);
    EXPECT_EQ(lTime.Get(), CurveTime(1).Get());
    // The base has 1 on this channel, so the layer's factor for a wanted 2 is 2 / 1 = 2.
    EXPECT_NEAR(lValues[0], 2.0, 1e-6);
    // Asking for the layer's values has moved the state on: the candidate now counts as turned
    // into layer values.
    EXPECT_EQ(lNode->GetCandidateState(), KFCurveNode::eCandidateInLayer);
}

// The candidate is given as three angles although the node has four channels, so keying has to
// convert it and write x, y, z and w.
TEST_F(PqxCurveNodeCandidates, QuaternionNodesKeyTheWantedAnglesThroughTheirQuaternion)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclRotation, "R");
    lNode->SetLayerType(KFCurveNode::eLayerQuaternion);
    ASSERT_EQ(lNode->GetChildCount(), 4);
    lNode->CreateCurves();
    // With w at 1 and the other channels at 0, the node starts from the identity quaternion
    // instead of one of zero length.
    lNode->GetChild(3)->GetCurve()->SetDefaultValue(1.0f);
    lNode->GetChild(0)->GetCurve()->AddKey(CurveTime(0), LinearKey(CurveTime(0), 0));
    const double lWanted[] = {30, 0, 0};
    lNode->SetCandidate(CurveTime(1), lWanted, 0);
    EXPECT_TRUE(lNode->KeyCandidate(nullptr, 0, nullptr, false, 4, 0, 0, true));
    KPqxMatrix lMatrix;
    KPqxMatrix::SetEulerXYZ(lMatrix, 30, 0, 0);
    // For 30 degrees about X the quaternion has w = cos 15° ≈ 0.966 and an x of magnitude sin 15°
    // ≈ 0.259; y and z are 0.
    KPqxQuaternion lExpected;
    lExpected.SetFromMatrix(lMatrix);
    for (int i = 0; i < 4; ++i) {
        const KFCurve *lCurve = lNode->GetChild(i)->GetCurve();
        // The candidate's time lies after the key at 0, so its key is the last one. A curve
        // without keys gives -1 here, which the assertion stops before it is used as an index.
        const int lLast = lCurve->GetKeyCount() - 1;
        ASSERT_GE(lLast, 0) << i;
        EXPECT_NEAR(lCurve->GetKeyValue(lLast), lExpected[i], 1e-5) << i;
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
