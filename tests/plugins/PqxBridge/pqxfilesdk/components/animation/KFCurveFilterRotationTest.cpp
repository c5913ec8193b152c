// The unroll filter and the gimbal killer of the curve library on rotation nodes and curve
// arrays: continuity, the path check, inserted keys and every refusal.
#include "FilterRefusalTable.h"
#include "KFCurveNodeFixture.h"
#include "animation/KFCurveFilterGimbleKiller.h"
#include "animation/KFCurveFilterUnroll.h"
#include "animation/KFCurveKeyAttribute.h"

#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

KTime RotationFilterSeconds(double pSeconds)
{
    KTime lTime;
    lTime.SetSeconds(pSeconds);
    return lTime;
}

/// Linear keys at whole seconds.
KFCurve *RotationFilterCurve(const std::vector<float> &pValues)
{
    // The curve is returned without an owner. Rotation gives each one to a channel of its node
    // through ReplaceCurve.
    KFCurve *lCurve = KFCurve::Create();
    for (size_t i = 0; i < pValues.size(); ++i) {
        KFCurveKeyRecord lKey;
        const KTime lTime = RotationFilterSeconds(double(i));
        lKey.Set(lTime, pValues[i], KFCurveKeyAttribute::eInterpolationLinear, 0, 0, 0, 0, 0.3333f, 0.3333f, 0, 0);
        lCurve->AddKey(lTime, lKey);
    }
    return lCurve;
}

std::vector<float> RotationFilterValues(const KFCurve *pCurve)
{
    std::vector<float> lValues;
    for (int i = 0; i < pCurve->GetKeyCount(); ++i)
        lValues.push_back(pCurve->GetKeyValue(i));
    return lValues;
}

// The fixture also serves the gimbal killer's tests under an alias. Google Test names a suite
// after the word given to TEST_F, so the two groups are reported apart although they share one
// class.
class PqxUnrollFilter : public KFCurveNodes
{
protected:
    KFCurveNode *Rotation(const std::vector<float> &x, const std::vector<float> &y, const std::vector<float> &z)
    {
        KFCurveNode *lNode = Channels(KFCurveNodeTypeLclRotation);
        lNode->GetChild(0)->ReplaceCurve(RotationFilterCurve(x));
        lNode->GetChild(1)->ReplaceCurve(RotationFilterCurve(y));
        lNode->GetChild(2)->ReplaceCurve(RotationFilterCurve(z));
        return lNode;
    }
    // Only the first channel is read, because it is the one with a turn in these tests.
    static std::vector<float> X(const KFCurveNode *pNode) { return RotationFilterValues(pNode->GetChild(0)->GetCurve()); }
};

using PqxGimbalKiller = PqxUnrollFilter;

TEST_F(PqxUnrollFilter, TriplesFollowTheKeyBefore)
{
    // In the first row -170 lies 340 below 170, so a full turn is added and 190 is only 20 away.
    // Then -160 becomes 200, measured from the new 190 and not from the old -170. With order 12
    // the same keys stay as they are.
    struct
    {
        int mOrder;
        bool mPathCheck;
        std::vector<float> mExpected;
    } const lRows[] = {{0, false, {170, 190, 200}},
                       {12, false, {170, -170, -160}},
                       // A precision no step reaches keeps the first reference, (0, 0, 0).
                       {0, true, {170, -170, -160}}};
    for (const auto &r : lRows) {
        SCOPED_TRACE(r.mOrder);
        KFCurveNode *lNode = Rotation({170, -170, -160}, {0, 0, 0}, {0, 0, 0});
        lNode->SetRotationOrder(r.mOrder);
        KFCurveFilterUnroll lUnroll;
        EXPECT_EQ(lUnroll.GetPrecision(), 0.25);
        EXPECT_FALSE(lUnroll.GetCheckPathQuality());
        lUnroll.SetCheckPathQuality(r.mPathCheck);
        // The precision of 1e9 goes to all three rows. The first row unrolls in spite of it, while
        // the third, with the path check on, does not.
        lUnroll.SetPrecision(1e9);
        EXPECT_TRUE(lUnroll.Apply(*lNode, false));
        EXPECT_EQ(X(lNode), r.mExpected);
        // The order was set on the node only, so the filter must have taken it over from the node
        // during Apply.
        EXPECT_EQ(lUnroll.GetRotationOrder(), r.mOrder);
    }

    // A lone key has no key before it to follow, so 350 stays, although it is more than half a
    // turn, and the filter still answers true.
    KFCurveNode *lSingle = Rotation({350}, {10}, {-400});
    KFCurveFilterUnroll lUnroll;
    EXPECT_TRUE(lUnroll.Apply(*lSingle, false));
    EXPECT_EQ(X(lSingle), std::vector<float>{350});

    // The array form works through a temporary node that leaves the curves with their owner.
    KFCurveNode *lOwner = Rotation({170, -170, -160}, {0, 0, 0}, {0, 0, 0});
    // The result is read back through lOwner, which works only if its channels still hold these
    // curves after the array call.
    KFCurve *lCurves[3] = {lOwner->GetChild(0)->GetCurve(), lOwner->GetChild(1)->GetCurve(),
                           lOwner->GetChild(2)->GetCurve()};
    EXPECT_TRUE(lUnroll.Apply(lCurves, 3));
    EXPECT_EQ(X(lOwner), (std::vector<float>{170, 190, 200}));
}

TEST_F(PqxUnrollFilter, RefusalsLeaveTheCurvesAlone)
{
    KFCurveNode *lRotation = Rotation({170, -170}, {0, 0}, {0, 0});
    KFCurveNode *lTranslation = Channels(KFCurveNodeTypeLclTranslation);
    lTranslation->CreateCurves();
    KFCurveNode *lMissing = Rotation({170, -170}, {0, 0}, {0, 0});
    // The node keeps its rotation type and three channels but the second has no curve. That gives
    // the same refusal as a node of the wrong type.
    lMissing->GetChild(1)->SetCurve(nullptr, true);
    KFCurveNode *lEmpty = Channels(KFCurveNodeTypeLclRotation);
    // These channels do have curves, only without keys, so the node passes as a rotation and is
    // refused later with number 0.
    lEmpty->CreateCurves();
    KFCurve *lPair[2] = {lRotation->GetChild(0)->GetCurve(), lRotation->GetChild(1)->GetCurve()};
    KFCurveFilterUnroll lUnroll;
    // Each row holds a call with the error number and text it must leave. The last lambda reads X
    // again: had the filter run, its second key would be 190 instead of -170.
    ExpectFilterRefusals(lUnroll, {
        {"one curve", [&] { return lUnroll.Apply(*lPair[0]); }, 2, "Unroll Filter, Works only on rotation CurveNodes."},
        {"two curves", [&] { return lUnroll.Apply(lPair, 2); }, 2, "Unroll Filter, Works only on rotation CurveNodes."},
        {"translation", [&] { return lUnroll.Apply(*lTranslation, false); }, 2,
         "Unroll Filter, Works only on rotation CurveNodes."},
        {"channel without curve", [&] { return lUnroll.Apply(*lMissing, false); }, 2,
         "Unroll Filter, Works only on rotation CurveNodes."},
        {"no key", [&] { return lUnroll.Apply(*lEmpty, false); }, 0, "Unroll Filter, No key to be filtered."}}, [&] { EXPECT_EQ(X(lRotation), (std::vector<float>{170, -170})); });
}

TEST_F(PqxGimbalKiller, InsertsKeysAlongTheShortestRotation)
{
    KFCurveNode *lNode = Rotation({0, 0}, {0, 0}, {0, 170});
    KFCurveFilterGimbleKiller lGimbal;
    EXPECT_TRUE(lGimbal.GetKeySync());
    ASSERT_TRUE(lGimbal.Apply(*lNode, false));
    const KFCurve *z = lNode->GetChild(2)->GetCurve();
    // This is an assert because the checks below read keys by index and would go past the end of a
    // shorter curve.
    ASSERT_GT(z->GetKeyCount(), 3);
    // The first inserted key is at 1/16 s. Its value of 7.555 differs from the 10.625 that a
    // straight line from 0 to 170 would have there, so the channel is not simply interpolated.
    EXPECT_NEAR(z->GetKeyTime(1).ToSeconds(), 0.0625, 1e-9);
    EXPECT_NEAR(z->GetKeyValue(1), 7.555, 0.01);
    EXPECT_EQ(z->GetKeyTime(z->GetKeyCount() - 1), RotationFilterSeconds(1));
    EXPECT_FLOAT_EQ(z->GetKeyValue(z->GetKeyCount() - 1), 170);
    for (int i = 1; i < z->GetKeyCount(); ++i) {
        SCOPED_TRACE(i);
        // The squared changes of all three channels are summed at the same index, which relies on
        // the channels having their keys at the same places.
        double lStep = 0;
        for (int c = 0; c < 3; ++c) {
            const KFCurve *lCurve = lNode->GetChild(c)->GetCurve();
            const double d = lCurve->GetKeyValue(i) - lCurve->GetKeyValue(i - 1);
            lStep += d * d;
        }
        const double lGap = (z->GetKeyTime(i) - z->GetKeyTime(i - 1)).ToSeconds();
        // A sum of 75 is a step of about 8.66 degrees over the three channels; the first step
        // gives 7.555 squared, about 57. A larger step passes only if the keys are already closer
        // than 1/1200 s, or at the last key, which comes from the source.
        EXPECT_TRUE(lStep < 75.0 || lGap < 1.0 / 1200 || i == z->GetKeyCount() - 1) << lStep << " " << lGap;
        // The source keys were linear. From the second key on, the written ones are cubic, the
        // last source key included.
        EXPECT_EQ(z->GetKeyInterpolation(i), KFCurveKeyAttribute::eInterpolationCubic);
        EXPECT_EQ(z->GetKeyTangentMode(i, true), 0x2100u);
        EXPECT_EQ(z->GetKeyDataFloat(i, 0), 0.0f);
        EXPECT_EQ(z->GetKeyDataFloat(i, 1), 0.0f);
    }

    // The cap on inserted keys: the source keys are written as they are past it.
    KFCurveNode *lCapped = Rotation({0, 0}, {0, 0}, {0, 170});
    // Two source keys and the three permitted insertions make the five keys expected below.
    lGimbal.SetMaxInsertedKeys(3);
    ASSERT_TRUE(lGimbal.Apply(*lCapped, false));
    EXPECT_EQ(lCapped->GetChild(2)->GetCurve()->GetKeyCount(), 5);
}

TEST_F(PqxGimbalKiller, RefusalsLeaveTheCurvesAlone)
{
    KFCurveNode *lRotation = Rotation({0, 0}, {0, 0}, {0, 170});
    KFCurveNode *lTranslation = Channels(KFCurveNodeTypeLclTranslation);
    lTranslation->CreateCurves();
    // The node has the rotation type but only two channels, so the number of children is the
    // reason for its refusal.
    KFCurveNode *lTwo = Own(KFCurveNodeCreate("R", KFCurveNodeTypeLclRotation, KFCurveNode::eLayerRotation));
    lTwo->AddChild(KFCurveNodeCreate("X", KFCurveNodeTypeLclRotation));
    lTwo->AddChild(KFCurveNodeCreate("Y", KFCurveNodeTypeLclRotation));
    KFCurveNode *lEmpty = Channels(KFCurveNodeTypeLclRotation);
    lEmpty->CreateCurves();
    KFCurve *lPair[2] = {lRotation->GetChild(0)->GetCurve(), lRotation->GetChild(1)->GetCurve()};
    KFCurveFilterGimbleKiller lGimbal;
    // Number 2 appears with three different texts, so the number alone does not tell these
    // refusals apart. The last lambda compares the whole list of Z, so an inserted key would show
    // as well as a changed value.
    ExpectFilterRefusals(lGimbal, {
        {"two children", [&] { return lGimbal.Apply(*lTwo, false); }, 2,
         "Gimble Killer. ioCurveNode does not have 3 childs."},
        {"translation", [&] { return lGimbal.Apply(*lTranslation, false); }, 3, "Gimble Killer. Not a Rotation node!"},
        {"no key", [&] { return lGimbal.Apply(*lEmpty, false); }, 0, "No key"},
        {"two curves", [&] { return lGimbal.Apply(lPair, 2); }, 2, "Need 3 KFCurve to apply a gimble killer filter."},
        {"one curve", [&] { return lGimbal.Apply(*lPair[0]); }, 2, "Not 3 curve"}}, [&] { EXPECT_EQ(RotationFilterValues(lRotation->GetChild(2)->GetCurve()), (std::vector<float>{0, 170})); });
}

} // namespace
} // namespace pqxsdk_2012_0::test
