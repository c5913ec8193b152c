// Editing a curve's keys: the single-field setters, the tangent setters, whole-curve changes,
// moving keys, the candidate key and key insertion that keeps the curve's shape.
#include "KFCurveEvaluateFixture.h"

#include <functional>

namespace pqxsdk_2012_0::test {

namespace {

// Adds nothing to KFCurveKeys but a suite name of its own, so these tests are listed apart from
// the others that use the same fixture.
class KFCurveEdit : public KFCurveKeys
{
};

/// Keys at 0, 1, 3 and 4 s with values 0, 10, 2 and 6, every key with the flags.
KFCurve &FourKeys(KFCurve &pCurve, uint32_t pFlags)
{
    // The segments last 1, 2 and 1 s and rise by 10, -8 and 4, so their slopes are 10, -4 and 4.
    // Unequal lengths let a tangent that forgets the segment length show up. Many numbers expected
    // below follow from these keys.
    SetCurveKeys(pCurve, {{0.0, 0.0f, CurveAttribute(pFlags)},
                          {1.0, 10.0f, CurveAttribute(pFlags)},
                          {3.0, 2.0f, CurveAttribute(pFlags)},
                          {4.0, 6.0f, CurveAttribute(pFlags)}});
    return pCurve;
}

/// The derivative at t from the values a millisecond either side.
double ForwardSlope(KFCurve &pCurve, double t)
{
    // The two samples are t and 1 ms after it, so this is the slope to the right of t. Curvature
    // within that millisecond and float rounding divided by 1e-3 both add error, so callers need a
    // wide tolerance.
    return (double(pCurve.Evaluate(Seconds(t + 1e-3))) - double(pCurve.Evaluate(Seconds(t)))) / 1e-3;
}

} // namespace

// Each row applies a setter twice to a key whose record is shared with another curve: first with
// the value already stored, which must do nothing, then with a new one, which must notify once and
// leave the other curve as it was.
TEST_F(KFCurveEdit, SingleFieldSettersNotifyOnlyChangesAndUnshareTheRecord)
{
    struct Case
    {
        const char *mName;
        std::function<void(KFCurve &)> mSame, mChange;
        uint32_t mFlags;
    };
    // NaN compares unequal to everything, itself included, so storing it must count as a change.
    const float lNaN = std::nanf("");
    // The same-value calls rely on the key built in the loop: 1 s, value 5, user tangent mode
    // 0x400, derivative 2, weights of one third and no velocity. One third becomes 3333 steps of
    // 1/9999, the number already stored, so writing it again is no change.
    const std::vector<Case> lCases = {
        {"tangent mode", [](KFCurve &c) { c.SetKeyTangentMode(0, 0x400); },
         [](KFCurve &c) { c.SetKeyTangentMode(0, 0x100); }, KFCurveEvent::eAttributeChanged},
        {"weighted mode", [](KFCurve &c) { c.SetKeyWeightedMode(0, 0); },
         [](KFCurve &c) { c.SetKeyWeightedMode(0, 0x1000000); }, KFCurveEvent::eAttributeChanged},
        {"velocity mode", [](KFCurve &c) { c.SetKeyVelocityMode(0, 0); },
         [](KFCurve &c) { c.SetKeyVelocityMode(0, 0x20000000); }, KFCurveEvent::eAttributeChanged},
        {"data 0", [](KFCurve &c) { c.SetKeyDataFloat(0, 0, 2.0f); }, [](KFCurve &c) { c.SetKeyDataFloat(0, 0, 3.0f); },
         KFCurveEvent::eAttributeChanged},
        {"data 0 not a number", [](KFCurve &c) { c.SetKeyDataFloat(0, 1, 0.0f); },
         [lNaN](KFCurve &c) { c.SetKeyDataFloat(0, 1, lNaN); }, KFCurveEvent::eAttributeChanged},
        {"right weight", [](KFCurve &c) { c.SetKeyDataFloat(0, 2, 1.0f / 3.0f); },
         [](KFCurve &c) { c.SetKeyDataFloat(0, 2, 0.5f); }, KFCurveEvent::eAttributeChanged},
        {"velocity", [](KFCurve &c) { c.SetKeyDataFloat(0, 5, 0.0f); },
         [](KFCurve &c) { c.SetKeyDataFloat(0, 5, 0.25f); }, KFCurveEvent::eAttributeChanged},
        {"raw word", [](KFCurve &c) { c.SetKeyDataRaw(0, 0, 2.0f); }, [](KFCurve &c) { c.SetKeyDataRaw(0, 3, 1.0f); },
         KFCurveEvent::eAttributeChanged},
        {"value", [](KFCurve &c) { c.SetKeyValue(0, 5.0f); }, [](KFCurve &c) { c.SetKeyValue(0, 6.0f); },
         KFCurveEvent::eValueChanged},
        {"add to value", [](KFCurve &c) { c.AddToKeyValue(0, 0.0f); }, [](KFCurve &c) { c.AddToKeyValue(0, 1.0f); },
         KFCurveEvent::eValueChanged},
        {"multiply value", [](KFCurve &c) { c.MultiplyKeyValue(0, 1.0f); },
         [](KFCurve &c) { c.MultiplyKeyValue(0, 2.0f); }, KFCurveEvent::eValueChanged},
        {"time", [](KFCurve &c) { c.SetKeyTimeRaw(0, Seconds(1.0)); },
         [](KFCurve &c) { c.SetKeyTimeRaw(0, Seconds(0.5)); }, KFCurveEvent::eTimeChanged},
        {"add to time", [](KFCurve &c) { c.AddToKeyTime(0, KTime(0)); },
         [](KFCurve &c) { c.AddToKeyTime(0, KTime(-5)); }, KFCurveEvent::eTimeChanged},
    };
    for (const Case &lCase : lCases) {
        KFCurve *lSource = MakeCurve();
        SetCurveKeys(*lSource, {{1.0, 5.0f, CurveAttribute(kCubicUser, 2.0f)}});
        KFCurve *lCurve = MakeCurve();
        // Adding the key from the source curve makes both curves point at one record, which is the
        // starting point the checks for unsharing need.
        lCurve->AddKeyFromCurve(Seconds(1.0), *lSource, 0);
        // A recognisable cache time is planted so that a setter that resets the cache would be
        // noticed.
        lCurve->SetCache(Seconds(7.0), 1.5f);
        ASSERT_EQ(lCurve->GetKeyAttribute(0), lSource->GetKeyAttribute(0));
        // This is a copy by value: a pointer would follow a wrong write into the shared record and
        // the comparison would still pass.
        const KFCurveKeyAttribute lBefore = *lSource->GetKeyAttribute(0);
        lCurve->AddCallback(RecordCurveDelivery, nullptr);
        // Clears what building the curves may have recorded, so the counts below belong to the
        // setters alone.
        CurveDeliveries().clear();
        lCase.mSame(*lCurve);
        EXPECT_TRUE(CurveDeliveries().empty()) << lCase.mName;
        EXPECT_EQ(lCurve->GetKeyAttribute(0), lSource->GetKeyAttribute(0)) << lCase.mName;
        lCase.mChange(*lCurve);
        ASSERT_EQ(CurveDeliveries().size(), 1u) << lCase.mName;
        EXPECT_EQ(CurveDeliveries()[0].mEvent.mFlags, lCase.mFlags) << lCase.mName;
        EXPECT_EQ(CurveDeliveries()[0].mEvent.mFirstKey, 0) << lCase.mName;
        EXPECT_TRUE(lSource->GetKeyAttribute(0)->IsEqual(lBefore)) << lCase.mName;
        // Only attribute changes need a record of their own. Time and value are stored in the
        // key's slot, so those setters may leave the record shared.
        if (lCase.mFlags == KFCurveEvent::eAttributeChanged) {
            EXPECT_NE(lCurve->GetKeyAttribute(0), lSource->GetKeyAttribute(0)) << lCase.mName;
        }
        EXPECT_EQ(lCurve->GetCacheTime().Get(), Seconds(7.0).Get()) << lCase.mName;
        EXPECT_EQ(lCurve->GetModificationDepth(), 0);
    }
}

TEST_F(KFCurveEdit, FullAndTcbSettersReplaceTheDescription)
{
    // The keys start out weighted so that the exact flags 0x208 below also prove that the TCB
    // setter drops the old weight bits.
    KFCurve &lCurve = FourKeys(*MakeCurve(), kCubicUser | kBothWeighted);
    lCurve.SetKeyTcb(1, Seconds(1.5), 4.0f, 0.25f, -0.5f, 0.75f);
    const KFCurveKeyAttribute &lTcb = *lCurve.GetKeyAttribute(1);
    EXPECT_EQ(lTcb.mFlags, 0x208u);
    EXPECT_EQ(lTcb.mData[0], 0.25f);
    EXPECT_EQ(lTcb.mData[1], -0.5f);
    // The third parameter takes the place where other cubic keys keep their packed weights, so on
    // a TCB key it is read as a float, not as fixed-point steps.
    EXPECT_EQ(lTcb.GetRawData(2), 0.75f);
    EXPECT_EQ(lTcb.mWords[1], 0u);
    EXPECT_EQ(lCurve.GetKeyTime(1).Get(), Seconds(1.5).Get());
    EXPECT_EQ(lCurve.GetKeyValue(1), 4.0f);
    lCurve.SetKeyFull(2, Seconds(3.0), 1.0f, 0x8, 0x100, 7.0f, 8.0f, 0x1000000, 0.5f, 0.25f, 0.0f, 0.0f);
    // Mode 0x100 was passed in, and with the second argument true it reads back with 0x2000 set as
    // well, as in the default attribute.
    EXPECT_EQ(lCurve.GetKeyTangentMode(2, true), 0x2100u);
    EXPECT_EQ(lCurve.GetKeyDataFloat(2, 0), 7.0f);
    // 0.5 times 9999 is 4999.5, and the stored step is cut to 4999, not rounded up.
    EXPECT_EQ(lCurve.GetKeyAttribute(2)->GetFixed(2), 4999);
    EXPECT_EQ(lCurve.GetKeyValue(2), 1.0f);
}

// The left derivative of a key is stored with the key before it, so a setter for one side may
// touch two records. Whether the other side follows depends on the tangent mode and on which
// setter is called.
TEST_F(KFCurveEdit, DerivativesAutoValuesAndBezierValuesRoundTrip)
{
    // A cubic user key takes the left derivative on its right side as well.
    KFCurve &lUser = FourKeys(*MakeCurve(), kCubicUser);
    lUser.SetKeyLeftDerivative(2, -3.5f);
    EXPECT_FLOAT_EQ(lUser.GetKeyLeftDerivative(2), -3.5f);
    // Without the break bit the left setter writes both sides, but the right setter further down
    // writes only its own.
    EXPECT_FLOAT_EQ(lUser.GetKeyRightDerivative(2), -3.5f);
    lUser.SetKeyRightDerivative(2, 1.0f);
    EXPECT_FLOAT_EQ(lUser.GetKeyLeftDerivative(2), -3.5f) << "the right setter leaves the left side";
    // A user-break key keeps its sides apart.
    lUser.SetKeyTangentMode(1, 0xC00);
    lUser.SetKeyLeftDerivative(1, 2.0f);
    EXPECT_FLOAT_EQ(lUser.GetKeyRightDerivative(1), 0.0f);
    lUser.SetKeyRightBezierValue(1, 12.0f);
    EXPECT_NEAR(lUser.GetKeyRightBezierValue(1), 12.0f, 1e-5);
    lUser.SetKeyLeftBezierValue(3, 5.0f);
    EXPECT_NEAR(lUser.GetKeyLeftBezierValue(3), 5.0f, 1e-5);
    lUser.OffsetKeyRightDerivative(1, 0.5f);
    lUser.OffsetKeyLeftDerivative(1, 0.25f);
    // The left derivative was set to 2 and offset by 0.25. The right offset just before must not
    // leak into it.
    EXPECT_NEAR(lUser.GetKeyLeftDerivative(1), 2.25f, 1e-6);

    // On auto keys the derivative is stored as the auto value that gives it.
    KFCurve &lAuto = FourKeys(*MakeCurve(), kCubicAuto | 0x800);
    // The values include a negative and a steep slope. Keys 1 and 2 are the two ends of one
    // segment, and the break bit keeps the setting of one end from changing the key's other side.
    for (const float lDerivative : {-6.0f, 0.5f, 3.0f, 9.0f}) {
        lAuto.SetKeyRightDerivative(1, lDerivative);
        lAuto.SetKeyLeftDerivative(2, lDerivative);
        EXPECT_NEAR(lAuto.GetKeyRightDerivative(1), lDerivative, 1e-5) << lDerivative;
        EXPECT_NEAR(lAuto.GetKeyLeftDerivative(2), lDerivative, 1e-5) << lDerivative;
    }
    lAuto.SetKeyRightBezierValue(1, 9.0f);
    EXPECT_NEAR(lAuto.GetKeyRightBezierValue(1), 9.0f, 1e-4);
    lAuto.SetKeyLeftAuto(2, 40.0f);
    EXPECT_NEAR(lAuto.GetKeyLeftAuto(2), 40.0f, 1e-6);
    // A user key given an auto value stores its derivative.
    lUser.SetKeyRightAuto(2, 100.0f);
    // The right segment of key 2 runs from value 2 at 3 s to 6 at 4 s, so its slope is 4. The user
    // key keeps that derivative, not the number 100.
    EXPECT_NEAR(lUser.GetKeyRightDerivative(2), 4.0f, 1e-5) << "auto 100 on the right: the right slope";
    // Not cubic: nothing.
    KFCurve *lLinear = MakeCurve({0, 1, 2});
    lLinear->SetKeyRightDerivative(0, 9.0f);
    // The keys are linear, so the call leaves the stored derivative at 0 rather than keeping it
    // for a later switch to cubic.
    EXPECT_EQ(lLinear->GetKeyDataFloat(0, 0), 0.0f);
}

TEST_F(KFCurveEdit, WeightSettersCompensateTheSlopeAndRefuseTcbKeys)
{
    KFCurve &lCurve = FourKeys(*MakeCurve(), kCubicUser);
    lCurve.SetKeyRightDerivative(1, 2.0f);
    lCurve.SetKeyRightWeight(1, 0.005f, true);
    // 0.005 times 9999 is 49.995, which is cut to 49. At small weights that cut is a visible part
    // of the handle length.
    EXPECT_EQ(lCurve.GetKeyAttribute(1)->GetFixed(2), 49);
    EXPECT_TRUE(lCurve.IsKeyRightWeighted(1));
    // With compensation on, the derivative grows by 49.995 / 49 to about 2.04, so derivative times
    // stored weight stays at 2 times 0.005 and the handle keeps its height.
    EXPECT_NEAR(lCurve.GetKeyRightDerivative(1), 2.0 * 49.995 / 49.0, 1e-5);
    EXPECT_NEAR(lCurve.GetKeyRightDerivative(1) * 49.0 / 9999.0, 2.0 * 0.005, 1e-7);
    lCurve.SetKeyRightWeight(1, 1.5f, true);
    // Weights above the range are limited: 1.5 ends as 9899 steps, about 0.99.
    EXPECT_EQ(lCurve.GetKeyAttribute(1)->GetFixed(2), 9899);
    lCurve.SetKeyLeftWeight(2, 0.25f);
    EXPECT_TRUE(lCurve.IsKeyLeftWeighted(2));
    EXPECT_NEAR(lCurve.GetKeyLeftWeight(2), 0.25f, 1e-4);
    lCurve.SetKeyLeftVelocityActive(2, true);
    lCurve.SetKeyLeftVelocity(2, 0.5f);
    EXPECT_NEAR(lCurve.GetKeyLeftVelocity(2), 0.5f, 1e-4);

    // TCB keys hold their bias where the weights go: both sides refuse them.
    lCurve.SetKeyTcb(0, Seconds(0.0), 0.0f, 0.0f, 0.0f, 0.5f);
    // The right side of key 0 and the left side of key 1 are both stored in this record. The four
    // setters below would each overwrite the bias, so the record must come out unchanged.
    const KFCurveKeyAttribute lTcb = *lCurve.GetKeyAttribute(0);
    lCurve.SetKeyRightWeight(0, 0.2f);
    lCurve.SetKeyLeftWeight(1, 0.2f, true);
    lCurve.SetKeyRightVelocity(0, 0.2f);
    lCurve.SetKeyLeftVelocity(1, 0.2f);
    EXPECT_TRUE(lCurve.GetKeyAttribute(0)->IsEqual(lTcb));
    // The last key has no right side.
    lCurve.SetKeyRightWeight(3, 0.2f);
    // No segment follows the last key, so there is nothing for a right weight to shape.
    EXPECT_FALSE(lCurve.IsKeyRightWeighted(3));
}

TEST_F(KFCurveEdit, WholeCurveChangesKeepTheSlopes)
{
    // Linear user-break keys become cubic: every changed key keeps its slopes on both sides.
    KFCurve &lLinear = FourKeys(*MakeCurve(), 0xC04);
    // The slopes are read before the change because they can't be recovered once the interpolation
    // is different.
    std::vector<float> lLeft, lRight;
    for (int i = 0; i < 4; ++i) {
        lLeft.push_back(lLinear.GetKeyLeftDerivative(i));
        lRight.push_back(lLinear.GetKeyRightDerivative(i));
    }
    // False means all keys and not only the selected ones. The break bit in the flags is what lets
    // key 1 keep differing slopes on its two sides after the change.
    lLinear.SetAllKeysInterpolation(false, 0x8);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lLinear.GetKeyInterpolation(i), 0x8u);
        EXPECT_NEAR(lLinear.GetKeyLeftDerivative(i), lLeft[i], 1e-5) << i;
        EXPECT_NEAR(lLinear.GetKeyRightDerivative(i), lRight[i], 1e-5) << i;
    }

    // User keys with derivatives auto can express become auto with the same derivatives.
    KFCurve &lUser = FourKeys(*MakeCurve(), kCubicUser | 0x800);
    // Each row is the left and right derivative of one key. They were chosen within what auto
    // tangents can express; others could not survive the conversion.
    const float lSlopes[4][2] = {{0, 8}, {6, 1}, {-2, 0.5f}, {3, 0}};
    for (int i = 0; i < 4; ++i) {
        lUser.SetKeyLeftDerivative(i, lSlopes[i][0]);
        lUser.SetKeyRightDerivative(i, lSlopes[i][1]);
    }
    lLeft.clear();
    lRight.clear();
    for (int i = 0; i < 4; ++i) {
        // The expected values are read back from the curve rather than taken from the table, as
        // the curve is the source of what must be kept.
        lLeft.push_back(lUser.GetKeyLeftDerivative(i));
        lRight.push_back(lUser.GetKeyRightDerivative(i));
    }
    lUser.SetAllKeysTangentMode(false, 0x900);
    // Only the inner keys are compared, the ones with a segment on both sides.
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(lUser.GetKeyTangentMode(i), 0x900u);
        EXPECT_NEAR(lUser.GetKeyLeftDerivative(i), lLeft[i], 1e-4) << i;
        EXPECT_NEAR(lUser.GetKeyRightDerivative(i), lRight[i], 1e-4) << i;
    }
    // Changes to the whole curve reset the evaluation cache to infinite time, unlike the
    // single-field setters, which leave it alone.
    EXPECT_EQ(lUser.GetCacheTime().Get(), KTime::kInfinite);
}

// Without keys, the whole-curve calls act on the default value instead: 3 is scaled to 6, offset
// to 7 and set to -1. With the flag for selected keys only, the default is left alone.
TEST_F(KFCurveEdit, ValuesScaleAndOffset)
{
    KFCurve *lEmpty = MakeCurve();
    lEmpty->SetDefaultValue(3.0f);
    lEmpty->ScaleAllKeysValue(false, 2.0f);
    EXPECT_EQ(lEmpty->GetDefaultValue(), 6.0f);
    lEmpty->ScaleAllKeysValue(true, 2.0f);
    EXPECT_EQ(lEmpty->GetDefaultValue(), 6.0f);
    lEmpty->OffsetKeys(false, KTime(10), 1.0f);
    EXPECT_EQ(lEmpty->GetDefaultValue(), 7.0f);
    lEmpty->SetAllKeysValue(false, -1.0f);
    EXPECT_EQ(lEmpty->GetDefaultValue(), -1.0f);

    KFCurve &lCurve = FourKeys(*MakeCurve(), kCubicUser);
    lCurve.SetDefaultValue(1.0f);
    lCurve.SetKeyRightDerivative(1, 2.0f);
    // Scaling by 3 has to reach the default value (1 to 3), the key values (10 to 30) and the
    // derivatives (2 to 6), or the curve would change shape as it grows.
    lCurve.ScaleAllKeysValueAndTangents(false, 3.0f);
    EXPECT_EQ(lCurve.GetDefaultValue(), 3.0f);
    EXPECT_EQ(lCurve.GetKeyValue(1), 30.0f);
    EXPECT_FLOAT_EQ(lCurve.GetKeyRightDerivative(1), 6.0f);
    lCurve.SetKeySelected(2, true);
    lCurve.SetAllKeysValue(true, 0.5f);
    EXPECT_EQ(lCurve.GetKeyValue(2), 0.5f);
    EXPECT_EQ(lCurve.GetKeyValue(1), 30.0f);
    lCurve.ScaleAllKeysValue(true, 4.0f);
    // The selected key went from 6 to 0.5 by the set and then to 2 by the scale, while the default
    // value stays at 3.
    EXPECT_EQ(lCurve.GetKeyValue(2), 2.0f);
    EXPECT_EQ(lCurve.GetDefaultValue(), 3.0f);

    // Every key moves; a selected key that would pass its neighbour is re-added beyond it.
    lCurve.OffsetKeys(false, Seconds(1.0), 1.0f);
    EXPECT_EQ(lCurve.GetKeyTime(0).Get(), Seconds(1.0).Get());
    EXPECT_EQ(lCurve.GetKeyValue(0), 1.0f);
    // After the move of all keys by 1 s and 1.0, they lie at 1, 2, 4 and 5 s, and the last value
    // is 6 times 3 plus 1, that is 19.
    const float lLast = lCurve.GetKeyValue(3);
    // Key 2 moves from 4 s to 5.5 s and so passes the key at 5 s. The two swap indices, and the
    // moved one takes its value, 3 plus 0.25, and its selection along.
    lCurve.OffsetKeys(true, Seconds(1.5), 0.25f);
    ASSERT_EQ(lCurve.GetKeyCount(), 4);
    EXPECT_EQ(lCurve.GetKeyTime(2).Get(), Seconds(5.0).Get());
    EXPECT_EQ(lCurve.GetKeyValue(2), lLast);
    EXPECT_EQ(lCurve.GetKeyTime(3).Get(), Seconds(5.5).Get());
    EXPECT_EQ(lCurve.GetKeyValue(3), 3.25f);
    EXPECT_TRUE(lCurve.IsKeySelected(3));
}

// Since left sides are stored with the previous key, moving key 1 past key 2 affects the records
// around both the old and the new place. Each of the derivatives 1 to 5 is different, so a side
// that ends up at the wrong key is easy to tell.
TEST_F(KFCurveEdit, MovingAKeyOntoItsSuccessorKeepsTheTangents)
{
    KFCurve &lCurve = FourKeys(*MakeCurve(), kCubicUser | 0x800);
    lCurve.SetKeyLeftDerivative(1, 1.0f);
    lCurve.SetKeyRightDerivative(1, 2.0f);
    lCurve.SetKeyLeftDerivative(2, 3.0f);
    lCurve.SetKeyRightDerivative(2, 4.0f);
    lCurve.SetKeyLeftDerivative(3, 5.0f);
    const int lIndex = lCurve.SetKeyTime(1, Seconds(3.0));
    // The caller must go on with the returned index, because the moved key is no longer at index
    // 1.
    ASSERT_EQ(lIndex, 2);
    ASSERT_EQ(lCurve.GetKeyCount(), 4);
    // The time 3 s is taken, and two keys can't share a time, so the moved key is placed 1e-5 s
    // after its old successor.
    EXPECT_NEAR(lCurve.GetKeyTime(2).ToSeconds(), 3.0 + 1e-5, 1e-9);
    EXPECT_EQ(lCurve.GetKeyValue(2), 10.0f);
    EXPECT_FLOAT_EQ(lCurve.GetKeyLeftDerivative(2), 1.0f);
    EXPECT_FLOAT_EQ(lCurve.GetKeyRightDerivative(2), 2.0f);
    EXPECT_FLOAT_EQ(lCurve.GetKeyLeftDerivative(1), 3.0f) << "the old successor";
    EXPECT_FLOAT_EQ(lCurve.GetKeyLeftDerivative(3), 5.0f) << "the new successor";
    // A move that stays between the neighbours only stores the time.
    EXPECT_EQ(lCurve.SetKeyTime(1, Seconds(2.0)), 1);
    EXPECT_EQ(lCurve.GetKeyTime(1).Get(), Seconds(2.0).Get());
}

// The gap closes from 2 s to 3 s, and the follower's left side moves to a record that may use
// another tangent mode. Its slope has to be worked out before the removal and stored again in the
// form the new record uses, as auto values and plain derivatives are not interchangeable.
TEST_F(KFCurveEdit, RemovingAKeyKeepsTheFollowersLeftTangent)
{
    // Neighbours of differing modes: the follower's left slope survives the gap closing.
    const uint32_t lModes[][3] = {{kCubicAuto, kCubicUser, kCubicAuto},
                                  {kCubicUser, kCubicAuto, kCubicUser | 0x800},
                                  {kCubicUser | 0x800, kCubicUser, kCubicAuto | 0x800},
                                  {kCubicAuto | 0x800, kCubicAuto, kCubicUser}};
    // The three entries are the modes of the key before the gap, the removed key or keys, and the
    // follower.
    for (const auto &lMode : lModes) {
        KFCurve *lCurve = MakeCurve();
        SetCurveKeys(*lCurve, {{0.0, 0.0f, CurveAttribute(lMode[0], 1.0f, 2.0f)},
                               {1.0, 10.0f, CurveAttribute(lMode[1], 20.0f, -30.0f)},
                               {3.0, 2.0f, CurveAttribute(lMode[2], 4.0f, 0.0f)},
                               {4.0, 6.0f, CurveAttribute(kCubicUser)}});
        const float lBefore = lCurve->GetKeyLeftDerivative(2);
        ASSERT_TRUE(lCurve->RemoveKey(1));
        EXPECT_NEAR(lCurve->GetKeyLeftDerivative(1), lBefore, 1e-5) << std::hex << lMode[0] << " " << lMode[2];
        KFCurve *lRange = MakeCurve();
        SetCurveKeys(*lRange, {{0.0, 0.0f, CurveAttribute(lMode[0], 1.0f, 2.0f)},
                               {1.0, 10.0f, CurveAttribute(lMode[1], 20.0f, -30.0f)},
                               {2.0, 4.0f, CurveAttribute(lMode[1], 2.0f, 3.0f)},
                               {3.0, 2.0f, CurveAttribute(lMode[2], 4.0f, 0.0f)},
                               {4.0, 6.0f, CurveAttribute(kCubicUser)}});
        // Both ends of the removed range count, so taking out 1 to 2 brings the follower from
        // index 3 to index 1.
        const float lRangeBefore = lRange->GetKeyLeftDerivative(3);
        ASSERT_TRUE(lRange->RemoveKeys(1, 2));
        EXPECT_NEAR(lRange->GetKeyLeftDerivative(1), lRangeBefore, 1e-5) << std::hex << lMode[0] << " " << lMode[2];
    }
}

// The value and slope at 2.2 s are measured first, and the key inserted there must reproduce both.
// The shape is compared only outside the split segment from 1 to 3 s.
TEST_F(KFCurveEdit, InsertKeyKeepsTheValueAndTheSlope)
{
    struct Case
    {
        const char *mName;
        uint32_t mFlags;
        // False for TCB keys, whose tangents are computed from the neighbouring keys: a new
        // neighbour bends the segments next to the split one.
        bool mShapeOutsideKept;
    };
    const Case lCases[] = {{"cubic auto", kCubicAuto, true},
                           {"cubic user", kCubicUser, true},
                           {"weighted", kCubicUser | kBothWeighted, true},
                           {"TCB", 0x208, false}};
    for (const Case &lCase : lCases) {
        KFCurve &lCurve = FourKeys(*MakeCurve(), lCase.mFlags);
        // Strongly unequal weights, 0.6 and 0.1, set the weighted row clearly apart from the plain
        // cubic one.
        if (lCase.mFlags & kBothWeighted) {
            lCurve.SetKeyRightDerivative(1, 4.0f);
            lCurve.SetKeyRightWeight(1, 0.6f);
            lCurve.SetKeyLeftWeight(2, 0.1f);
        }
        std::vector<double> lBefore;
        // The 200 samples run from -0.5 to 4.5 s, half a second past each end, so extrapolation is
        // covered too.
        for (int k = 0; k < 200; ++k)
            lBefore.push_back(lCurve.Evaluate(Seconds(-0.5 + 5.0 * k / 199.0)));
        const double t = 2.2;
        const double lValue = lCurve.Evaluate(Seconds(t));
        // Taken before the insertion, which replaces the tangents around this time.
        const double lSlope = lCurve.EvaluateLeftDerivative(Seconds(t));
        EXPECT_EQ(lCurve.InsertKey(Seconds(t)), 2) << lCase.mName;
        ASSERT_EQ(lCurve.GetKeyCount(), 5) << lCase.mName;
        EXPECT_NEAR(lCurve.Evaluate(Seconds(t)), lValue, 1e-5) << lCase.mName;
        EXPECT_NEAR(lCurve.GetKeyLeftDerivative(2), lSlope, 1e-4) << lCase.mName;
        EXPECT_NEAR(lCurve.GetKeyRightDerivative(2), lSlope, 1e-4) << lCase.mName;
        EXPECT_NEAR(ForwardSlope(lCurve, t), lSlope, 2e-2) << lCase.mName;
        for (int k = 0; k < 200; ++k) {
            const double lTime = -0.5 + 5.0 * k / 199.0;
            if (lCase.mShapeOutsideKept && (lTime <= 1.0 || lTime >= 3.0)) {
                EXPECT_NEAR(lCurve.Evaluate(Seconds(lTime)), lBefore[k], 1e-4) << lCase.mName << " at " << lTime;
            }
        }
        // Insertion must leave no candidate key pending.
        EXPECT_FALSE(lCurve.IsCandidate());
    }
    // After the last key: the evaluated value with the default description.
    KFCurve &lCurve = FourKeys(*MakeCurve(), kCubicUser);
    const float lAfter = lCurve.Evaluate(Seconds(6.0));
    EXPECT_EQ(lCurve.InsertKey(Seconds(6.0)), 4);
    // There is no segment to split after the last key, so the evaluated value is stored as it is
    // and compared exactly.
    EXPECT_EQ(lCurve.GetKeyValue(4), lAfter);
    EXPECT_EQ(lCurve.GetKeyAttribute(4)->mFlags, 0x2108u);
    EXPECT_EQ(lCurve.GetKeyAttribute(4)->GetFixed(2), 3333);
    EXPECT_EQ(lCurve.GetKeyAttribute(4)->GetFixed(3), 3333);
}

// The third argument is the tangent mode and the fourth the shape. The test goes through an empty
// curve, an existing key, a new key between others and a new first key.
TEST_F(KFCurveEdit, AddKeyAtCandidateByShape)
{
    KFCurve *lCurve = MakeCurve();
    int lIndex = -1;
    // No candidate has been set on this curve, so there is nothing to add and the call fails.
    EXPECT_FALSE(lCurve->AddKeyAtCandidate(&lIndex, 0x8, 0x400, 0));
    // Without keys: one key with the shape's TCB parameters or break bit.
    struct EmptyCase
    {
        uint32_t mMode, mShape, mFlags;
        float mData0, mData1;
    };
    // The same shape bit acts by mode. 0x100000 sets the first parameter to 1 on a TCB key, but on
    // an auto key it adds the break bit 0x800 and the auto value 100, giving 0x2908. The user mode
    // row gets no extra bits.
    const EmptyCase lEmpty[] = {{0x200, 0, 0x208, 0.0f, 0.0f},
                                {0x200, 0x100000, 0x208, 1.0f, 0.0f},
                                {0x200, 0x200000, 0x208, 0.0f, -1.0f},
                                {0x100, 0x100000, 0x2908, 100.0f, 0.0f},
                                {0x100, 0, 0x2108, 0.0f, 0.0f},
                                {0x400, 0x200000, 0x408, 0.0f, 0.0f}};
    for (const EmptyCase &lCase : lEmpty) {
        KFCurve *lFresh = MakeCurve();
        EXPECT_TRUE(lFresh->SetCandidate(Seconds(2.0), 4.0f));
        EXPECT_TRUE(lFresh->IsCandidate());
        EXPECT_EQ(lFresh->GetCandidateValue(), 4.0f);
        ASSERT_TRUE(lFresh->AddKeyAtCandidate(&lIndex, 0x8, lCase.mMode, lCase.mShape));
        ASSERT_EQ(lFresh->GetKeyCount(), 1);
        EXPECT_EQ(lFresh->GetKeyAttribute(0)->mFlags, lCase.mFlags) << std::hex << lCase.mMode << " " << lCase.mShape;
        EXPECT_EQ(lFresh->GetKeyDataFloat(0, 0), lCase.mData0);
        EXPECT_EQ(lFresh->GetKeyDataFloat(0, 1), lCase.mData1);
        EXPECT_EQ(lFresh->GetKeyValue(0), 4.0f);
    }
    // On an existing key the split shape refuses; the others set the key.
    KFCurve &lKeys = FourKeys(*MakeCurve(), kCubicUser);
    lKeys.SetCandidate(Seconds(1.0), 7.0f);
    EXPECT_FALSE(lKeys.AddKeyAtCandidate(&lIndex, 0x8, 0x400, 0x400000));
    // The refusal must come before anything is written, so the key still has 10 and not the
    // candidate's 7.
    EXPECT_EQ(lKeys.GetKeyValue(1), 10.0f);
    lKeys.SetCandidate(Seconds(1.0), 7.0f);
    ASSERT_TRUE(lKeys.AddKeyAtCandidate(&lIndex, 0x8, 0x400, 0x100000));
    EXPECT_EQ(lIndex, 1);
    // The candidate's time is that of key 1, so the key is changed in place and none is added.
    EXPECT_EQ(lKeys.GetKeyCount(), 4);
    EXPECT_EQ(lKeys.GetKeyValue(1), 7.0f);
    EXPECT_EQ(lKeys.GetKeyLeftDerivative(1), 0.0f);
    EXPECT_EQ(lKeys.GetKeyRightDerivative(1), 0.0f);
    // A new auto key between keys, flattened: break bit and auto values 100.
    KFCurve &lAuto = FourKeys(*MakeCurve(), kCubicAuto);
    lAuto.SetCandidate(Seconds(2.0), 5.0f);
    ASSERT_TRUE(lAuto.AddKeyAtCandidate(&lIndex, 0x8, 0x100, 0x200000));
    // 2 s lies between the keys at 1 and 3 s, so the new key is the third.
    EXPECT_EQ(lIndex, 2);
    EXPECT_EQ(lAuto.GetKeyTangentMode(2), 0x900u);
    EXPECT_NEAR(lAuto.GetKeyRightAuto(2), 100.0f, 1e-4);
    EXPECT_NEAR(lAuto.GetKeyLeftAuto(2), 100.0f, 1e-4);
    // A new first key: the old first key keeps its slope and the curve after it stays.
    KFCurve &lFirst = FourKeys(*MakeCurve(), kCubicAuto);
    // An auto slope depends on the neighbours, and the old first key is about to get one on its
    // left. Its slope is noted now because it must be stored so that the new neighbour doesn't
    // alter it.
    const float lSlope = lFirst.GetKeyRightDerivative(0);
    const float lAtHalf = lFirst.Evaluate(Seconds(0.5));
    lFirst.SetCandidate(Seconds(-1.0), 3.0f);
    ASSERT_TRUE(lFirst.AddKeyAtCandidate(&lIndex, 0x8, 0x100, 0));
    EXPECT_EQ(lIndex, 0);
    EXPECT_NEAR(lFirst.GetKeyRightDerivative(1), lSlope, 1e-4);
    EXPECT_NEAR(lFirst.Evaluate(Seconds(0.5)), lAtHalf, 1e-4);
}

// The split divides the segment's Bézier curve in two so that both halves together trace the old
// one. The expected weights are computed here independently, by de Casteljau's construction.
TEST_F(KFCurveEdit, SplitShapeSubdividesTheWeightedSegment)
{
    KFCurve &lCurve = FourKeys(*MakeCurve(), kCubicUser | kBothWeighted);
    lCurve.SetKeyRightDerivative(1, 3.0f);
    lCurve.SetKeyRightWeight(1, 0.6f);
    lCurve.SetKeyLeftDerivative(2, -2.0f);
    lCurve.SetKeyLeftWeight(2, 0.15f);
    // The weights are read back because the stored ones are cut to steps: 0.6 becomes 5999 / 9999.
    const double wr = lCurve.GetKeyRightWeight(1), wl = lCurve.GetKeyLeftWeight(2);
    // The segment runs from 1 to 3 s, so 1.5 s is a quarter of the way through.
    const double t = 1.5, s = 0.25;
    std::vector<double> lBefore;
    for (int k = 0; k <= 40; ++k)
        lBefore.push_back(lCurve.Evaluate(Seconds(1.0 + 2.0 * k / 40.0)));
    // The candidate takes the curve's own value at that time. With another value the split could
    // not keep the shape.
    lCurve.SetCandidate(Seconds(t), lCurve.Evaluate(Seconds(t)));
    int lIndex = -1;
    ASSERT_TRUE(lCurve.AddKeyAtCandidate(&lIndex, 0x8, 0x400, 0x400000));
    ASSERT_EQ(lIndex, 2);
    // The oracle: bisection for X(u) = s, then de Casteljau of (0, wr, 1 − wl, 1) at u.
    double lLow = 0.0, lHigh = 1.0;
    // Bisection works because the control times 0, wr, 1 - wl and 1 never decrease, so X grows
    // with u. 200 halvings go well past the precision of a double.
    for (int k = 0; k < 200; ++k) {
        const double m = 0.5 * (lLow + lHigh);
        (BezierOracle(0.0, wr, 1.0 - wl, 1.0, m) < s ? lLow : lHigh) = m;
    }
    const double u = 0.5 * (lLow + lHigh);
    auto lerp = [u](double a, double b) { return a + (b - a) * u; };
    // The three first-level points give the outer handles of the halves, and the two second-level
    // points give the handles beside the new key.
    const double p01 = lerp(0, wr), p12 = lerp(wr, 1 - wl), p23 = lerp(1 - wl, 1);
    const double p012 = lerp(p01, p12), p123 = lerp(p12, p23);
    const double lStep = 1.0 / 9999.0;
    // Weights are fractions of their own segment. The first half now spans only s of the old
    // length and the second 1 - s, so each handle length is divided by that. The tolerance adds
    // one storage step.
    EXPECT_NEAR(lCurve.GetKeyRightWeight(1), p01 / s, 1e-4 + lStep);
    EXPECT_NEAR(lCurve.GetKeyLeftWeight(2), (s - p012) / s, 1e-4 + lStep);
    EXPECT_NEAR(lCurve.GetKeyRightWeight(2), (p123 - s) / (1 - s), 1e-4 + lStep);
    EXPECT_NEAR(lCurve.GetKeyLeftWeight(3), (1 - p23) / (1 - s), 1e-4 + lStep);
    EXPECT_TRUE(lCurve.IsKeyLeftWeighted(2));
    EXPECT_TRUE(lCurve.IsKeyRightWeighted(2));
    // The segment keeps its shape (to the weights' fixed-point steps).
    for (int k = 0; k <= 40; ++k)
        EXPECT_NEAR(lCurve.Evaluate(Seconds(1.0 + 2.0 * k / 40.0)), lBefore[k], 2e-3) << k;
}

// The two halves differ in the source: without keys in the interval the fill writes its constant
// default value, and with keys they are copied after a shift in time.
TEST_F(KFCurveEdit, ReplaceKeysCopiesTheRangeOrHoldsTheDefault)
{
    // An empty source interval with fill: the source's default value over the interval.
    KFCurve &lTarget = FourKeys(*MakeCurve(), kCubicUser);
    KFCurve *lEmpty = MakeCurve();
    lEmpty->SetDefaultValue(-4.0f);
    const float lOutside = lTarget.Evaluate(Seconds(0.5));
    lTarget.ReplaceKeys(*lEmpty, Seconds(1.5), Seconds(3.5), true, true, KTime(0));
    // Both borders are sampled, since the held value must start and stop exactly there. The
    // target's own key at 3 s falls inside and must not show through.
    for (const double t : {1.5, 2.0, 2.75, 3.5})
        EXPECT_NEAR(lTarget.Evaluate(Seconds(t)), -4.0f, 1e-5) << t;
    EXPECT_NEAR(lTarget.Evaluate(Seconds(0.5)), lOutside, 1e-3);
    EXPECT_EQ(lTarget.GetModificationDepth(), 0);

    // With keys: copied with the offset; the border keys with the user bit keep this curve's
    // slopes at the borders.
    KFCurve &lCurve = FourKeys(*MakeCurve(), kCubicUser);
    KFCurve *lSource = MakeCurve();
    SetCurveKeys(*lSource, {{0.0, 1.0f, CurveAttribute(kCubicUser, 5.0f, 5.0f)},
                            {0.5, 3.0f, CurveAttribute(kCubicUser, 5.0f, 5.0f)},
                            {1.0, 1.0f, CurveAttribute(kCubicUser, 5.0f, 5.0f)}});
    // Read from the target before it is changed; the source's own border slopes are 5 and would be
    // used if nothing corrected them.
    const float lStartSlope = lCurve.EvaluateLeftDerivative(Seconds(2.0));
    const float lStopSlope = lCurve.EvaluateRightDerivative(Seconds(3.0));
    lCurve.ReplaceKeys(*lSource, Seconds(0.0), Seconds(1.0), true, false, Seconds(2.0));
    // The shift by 2 s puts the source keys at 2, 2.5 and 3 s. Four keys, less the one at 3 s,
    // plus three make six.
    ASSERT_EQ(lCurve.GetKeyCount(), 6) << "the key at 3 s is replaced";
    EXPECT_EQ(lCurve.GetKeyTime(2).Get(), Seconds(2.0).Get());
    EXPECT_EQ(lCurve.GetKeyValue(3), 3.0f);
    EXPECT_EQ(lCurve.GetKeyTime(4).Get(), Seconds(3.0).Get());
    EXPECT_NEAR(lCurve.GetKeyLeftDerivative(2), lStartSlope, 1e-5);
    EXPECT_NEAR(lCurve.GetKeyRightDerivative(4), lStopSlope, 1e-5);
    EXPECT_EQ(lCurve.GetKeyValue(5), 6.0f);
}

// Both variants copy the source like a plain replacement and then change the values: by an offset
// inside and after the range, or by a factor that goes from one end to the other.
TEST_F(KFCurveEdit, ReplaceKeysWithOffsetsReflectionsAndScales)
{
    struct OffsetCase
    {
        float mInside, mAfter;
        bool mReflectInside, mReflectAfter;
        // Without reflection the result is value plus offset; with it, offset minus value. So 3
        // inside with offset 2 gives -1, and 6 after the range with offset 10 gives 4. The tiny
        // 5e-8 is lost in a float near 3.
        float mCopied, mAfterValue;
    };
    // Source key values 1 and 3 at 0 and 1 s; the target's key after the range has 6.
    const OffsetCase lOffsets[] = {{0.0f, 0.0f, false, false, 3.0f, 6.0f},
                                   {2.0f, 0.0f, false, false, 5.0f, 6.0f},
                                   {0.0f, -1.0f, false, false, 3.0f, 5.0f},
                                   {2.0f, 0.0f, true, false, -1.0f, 6.0f},
                                   {0.0f, 10.0f, false, true, 3.0f, 4.0f},
                                   {5e-8f, 0.0f, false, false, 3.0f, 6.0f}};
    for (const OffsetCase &lCase : lOffsets) {
        KFCurve &lCurve = FourKeys(*MakeCurve(), kCubicUser);
        KFCurve *lSource = MakeCurve();
        SetCurveKeys(*lSource, {{0.0, 1.0f, CurveAttribute(kCubicUser | 0x800, 2.0f, 2.0f)},
                                {1.0, 3.0f, CurveAttribute(kCubicUser | 0x800, 2.0f, 2.0f)}});
        lCurve.ReplaceKeysOffsetValues(*lSource, Seconds(0.0), Seconds(1.0), lCase.mInside, lCase.mAfter,
                                       lCase.mReflectInside, lCase.mReflectAfter, true, false, Seconds(2.0));
        // The source lands on 2 and 3 s and replaces the key there, so index 3 is the copied 3 and
        // index 4 the target's own key after the range.
        ASSERT_EQ(lCurve.GetKeyCount(), 5);
        EXPECT_FLOAT_EQ(lCurve.GetKeyValue(3), lCase.mCopied) << lCase.mInside << " " << lCase.mReflectInside;
        EXPECT_FLOAT_EQ(lCurve.GetKeyValue(4), lCase.mAfterValue) << lCase.mAfter << " " << lCase.mReflectAfter;
        if (lCase.mReflectInside) {
            // Mirrored values turn rises into falls, so the stored user derivatives must change
            // sign with them.
            EXPECT_FLOAT_EQ(lCurve.GetKeyRawData(2, 0), -2.0f) << "user derivatives negated";
        }
    }
    struct ScaleCase
    {
        float mAtStart, mAtStop;
        // In the last row this is 0 and the interval has no length. Only the first key is copied,
        // and it takes the factor for the start: 1 times 3.
        double mStop;
        float mFirst, mLast;
    };
    const ScaleCase lScales[] = {{1.0f, 1.0f, 1.0, 1.0f, 3.0f},
                                 {2.0f, 4.0f, 1.0, 2.0f, 12.0f},
                                 {0.5f, 0.0f, 1.0, 0.5f, 0.0f},
                                 {3.0f, 9.0f, 0.0, 3.0f, 3.0f}};
    for (const ScaleCase &lCase : lScales) {
        KFCurve &lCurve = FourKeys(*MakeCurve(), kCubicUser);
        KFCurve *lSource = MakeCurve();
        SetCurveKeys(*lSource, {{0.0, 1.0f, CurveAttribute(kCubicUser)}, {1.0, 3.0f, CurveAttribute(kCubicUser)}});
        lCurve.ReplaceKeysScaled(*lSource, Seconds(0.0), Seconds(lCase.mStop), lCase.mAtStart, lCase.mAtStop, true,
                                 false, Seconds(1.5));
        EXPECT_FLOAT_EQ(lCurve.GetKeyValue(2), lCase.mFirst) << lCase.mAtStart << " " << lCase.mAtStop;
        // With an interval of no length, index 3 is the target's own key, so there is no last
        // copied value to compare.
        if (lCase.mStop > 0.0) {
            EXPECT_FLOAT_EQ(lCurve.GetKeyValue(3), lCase.mLast) << lCase.mAtStart << " " << lCase.mAtStop;
        }
        // A factor spread over an interval of no length must not end in a division by zero.
        EXPECT_TRUE(std::isfinite(lCurve.GetKeyValue(2)));
    }
}

TEST_F(KFCurveEdit, InsertCurveAtAppendsOrMerges)
{
    KFCurve *lSource = MakeCurve();
    SetCurveKeys(*lSource, {{0.0, 1.0f, CurveAttribute(kCubicUser, 2.0f, 2.0f)},
                            {1.0, 3.0f, CurveAttribute(kCubicUser, 2.0f, 2.0f)}});
    // Past the end: appended, the first one with the given left side.
    KFCurve &lAppend = FourKeys(*MakeCurve(), kCubicUser);
    // The source keys go to 5 and 6 s, past the last key at 4 s, and so become indices 4 and 5.
    // The numbers after the time are the left derivative and weight for the first of them.
    KFCurveInsertCurveAt(lAppend, *lSource, Seconds(5.0), -1.5f, 0.25f, true);
    ASSERT_EQ(lAppend.GetKeyCount(), 6);
    EXPECT_EQ(lAppend.GetKeyTime(4).Get(), Seconds(5.0).Get());
    EXPECT_EQ(lAppend.GetKeyValue(5), 3.0f);
    EXPECT_FLOAT_EQ(lAppend.GetKeyLeftDerivative(4), -1.5f);
    EXPECT_TRUE(lAppend.IsKeyLeftWeighted(4));
    EXPECT_NEAR(lAppend.GetKeyLeftWeight(4), 0.25f, 1e-4);
    // Inside: merged, the key after the merged ones keeps its left side.
    KFCurve &lMerge = FourKeys(*MakeCurve(), kCubicUser);
    lMerge.SetKeyLeftDerivative(2, 7.0f);
    // A candidate is left pending on purpose, to check at the end that the insertion drops it.
    lMerge.SetCandidate(Seconds(9.0), 1.0f);
    KFCurveTangentInfo lLeft;
    lLeft.mDerivative = 0.5f;
    lMerge.InsertCurveAt(*lSource, Seconds(1.25), lLeft);
    // The merged keys fall at 1.25 and 2.25 s, between those at 1 and 3 s, so the target's key at
    // 3 s moves from index 2 to index 4.
    ASSERT_EQ(lMerge.GetKeyCount(), 6);
    EXPECT_EQ(lMerge.GetKeyTime(2).Get(), Seconds(1.25).Get());
    EXPECT_FLOAT_EQ(lMerge.GetKeyLeftDerivative(2), 0.5f);
    EXPECT_FLOAT_EQ(lMerge.GetKeyLeftDerivative(3), 2.0f);
    // This left side was stored with the key at 1 s, which now comes before a merged key, so it
    // has to move to the last merged one.
    EXPECT_FLOAT_EQ(lMerge.GetKeyLeftDerivative(4), 7.0f);
    EXPECT_FALSE(lMerge.IsCandidate());
}

TEST_F(KFCurveEdit, FindKeysInValueRangeAppends)
{
    KFCurve &lCurve = FourKeys(*MakeCurve(), kCubicUser);
    KPqxArray<int> lFound;
    // A value already in the array shows that results are added behind it and nothing is cleared.
    lFound.Add(99);
    // The index range reaches beyond both ends and is cut to the four keys. The value limits are
    // inclusive: 2 and 6 both match, while 0 and 10 do not.
    lCurve.FindKeysInValueRange(lFound, -5, 10, 2.0f, 6.0f);
    ASSERT_EQ(lFound.GetCount(), 3);
    EXPECT_EQ(lFound[0], 99);
    EXPECT_EQ(lFound[1], 2);
    EXPECT_EQ(lFound[2], 3);
    lCurve.FindKeysInValueRange(lFound, 0, 1, 20.0f, 30.0f);
    // A search without a match leaves the array as it was.
    EXPECT_EQ(lFound.GetCount(), 3);
}

} // namespace pqxsdk_2012_0::test
