// The time shift-and-scale filter: which settings leave a curve alone and with what message,
// keys shifted and then scaled, truncation to whole ticks, and its name and defaults.
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "geometryconversion/KPqxAnimCurveFilterTSS.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_time_shift_scale_test {

// Builds small curves key by key, runs the time filter over them and compares the resulting key
// times as raw tick counts, so a difference of one tick fails. The fixture supplies the curves and
// reads the times back; the tests then cover single curves with the recorded error, an array of
// curves, and the filter's settings by themselves. The tick count below is even, so the cases that
// halve it expect exact whole ticks.
constexpr int64_t cSecond = 46186158000;

class PqxTimeShiftScaleFilter : public ManagedObjects
{
protected:
    KPqxAnimCurve *CurveWithKeys(std::initializer_list<int64_t> pTimes)
    {
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        KPqxAnimCurve *lCurve = KPqxAnimCurve::Create(lScene, "curve");
        // Values count up 1, 2, 3 in list order; the tests here compare times only, so the values
        // merely fill the keys.
        float lValue = 1.0f;
        for (int64_t lTime : pTimes)
            lCurve->AddKey(KTime(lTime), KPqxAnimCurveKey(KTime(lTime), lValue++));
        return lCurve;
    }
    static std::vector<int64_t> KeyTimes(const KPqxAnimCurve *pCurve)
    {
        std::vector<int64_t> lTimes;
        for (int i = 0; i < pCurve->GetKeyCount(); ++i)
            lTimes.push_back(pCurve->GetKeyTime(i).Get());
        return lTimes;
    }
};

TEST_F(PqxTimeShiftScaleFilter, SettingsMoveKeysOrLeaveTheCurveWithTheirMessage)
{
    // The rows below are aggregate-initialised, so the order of these fields must match the order
    // of the values in each row.
    struct Case
    {
        const char *mName;
        int64_t mShift;
        double mScale;
        std::vector<int64_t> mKeys;
        std::vector<int64_t> mExpected;
        int mError; // -1: none recorded
        const char *mText;
    };
    const char *const cUnchanged = "TimeShiftAndScaleFilter, No key were changed by filter.";
    const char *const cNoKey = "TimeShiftAndScaleFilter, No key to be filtered.";
    // Shifting comes before scaling: with a shift of one second and a scale of 0.5, the key at one
    // second goes to two and then back to one, where the reverse order would give one and a half.
    // A scale below zero is ignored while the shift still applies. In the saturated row both keys
    // end on the same time and still count as two.
    const std::vector<Case> lCases = {
        {"nothing to do", 0, 1.0, {0, cSecond}, {0, cSecond}, 1, cUnchanged},
        {"negative scale alone", 0, -2.0, {0, cSecond}, {0, cSecond}, 1, cUnchanged},
        {"negative scale shifts only", 5 * cSecond, -2.0, {0, cSecond}, {5 * cSecond, 6 * cSecond}, -1, ""},
        {"no keys", cSecond, 1.0, {}, {}, 0, cNoKey},
        {"one second", cSecond, 1.0, {0, cSecond}, {cSecond, 2 * cSecond}, -1, ""},
        {"shift, then half", cSecond, 0.5, {0, cSecond}, {cSecond / 2, cSecond}, -1, ""},
        {"scale alone", 0, 2.0, {-cSecond, cSecond / 2}, {-2 * cSecond, cSecond}, -1, ""},
        // 7 ticks × 0.3 is 2.1 ticks, -7 × 0.3 is -2.1: both truncate towards zero.
        {"truncated", 0, 0.3, {-7, 7}, {-2, 2}, -1, ""},
        {"saturated", KTime::kInfinite, 1.0, {10, 20}, {KTime::kInfinite, KTime::kInfinite}, -1, ""},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        // Starts empty because the helper takes an initializer list, while the row holds its times
        // in a vector.
        KPqxAnimCurve *lCurve = CurveWithKeys({});
        for (int64_t lTime : lCase.mKeys)
            lCurve->AddKey(KTime(lTime), KPqxAnimCurveKey(KTime(lTime), 1.0f));
        // A new filter for each row, so an error recorded by one row cannot show up in a later row
        // that expects -1.
        KPqxAnimCurveFilterTSS lFilter;
        lFilter.SetShift(KTime(lCase.mShift));
        lFilter.SetScale(lCase.mScale);
        // The result is false even when keys moved, so only the key times and the error tell the
        // outcomes apart.
        EXPECT_FALSE(lFilter.ApplyToCurve(*lCurve)) << "false in every case";
        EXPECT_EQ(KeyTimes(lCurve), lCase.mExpected);
        EXPECT_EQ(lFilter.GetLastErrorID(), lCase.mError);
        EXPECT_EQ(std::string(lFilter.GetLastErrorString()), lCase.mText);
    }
}

TEST_F(PqxTimeShiftScaleFilter, ArraysAreFilteredCurveByCurve)
{
    // The empty curve sits in the middle to show that it neither stops the curve after it from
    // being shifted nor turns the array's result false.
    KPqxAnimCurve *lCurves[3] = {CurveWithKeys({0, 10}), CurveWithKeys({}), CurveWithKeys({5})};
    KPqxAnimCurveFilterTSS lFilter;
    lFilter.SetShift(KTime(100));
    EXPECT_TRUE(lFilter.ApplyToCurveArray(lCurves, 3));
    EXPECT_EQ(KeyTimes(lCurves[0]), (std::vector<int64_t>{100, 110}));
    EXPECT_EQ(KeyTimes(lCurves[2]), (std::vector<int64_t>{105}));
}

TEST_F(PqxTimeShiftScaleFilter, NameDefaultsAndReset)
{
    KPqxAnimCurveFilterTSS lFilter;
    EXPECT_STREQ(lFilter.GetName(), "TimeShiftAndScaleFilter");
    EXPECT_EQ(lFilter.GetShift().Get(), 0);
    EXPECT_EQ(lFilter.GetScale(), 1.0);
    // These table texts are shorter than the last-error strings compared above, which also carry
    // the filter's name.
    EXPECT_STREQ(lFilter.GetError().GetMessageText(0), "No key");
    EXPECT_STREQ(lFilter.GetError().GetMessageText(1), "Left unchanged");
    // Both settings leave their defaults first, so that the reset has something to undo.
    lFilter.SetShift(KTime(-3));
    lFilter.SetScale(-7.5);
    EXPECT_EQ(lFilter.GetScale(), -7.5) << "kept unchecked";
    lFilter.Reset();
    EXPECT_EQ(lFilter.GetShift().Get(), 0);
    EXPECT_EQ(lFilter.GetScale(), 1.0);
}

} // namespace pqx_time_shift_scale_test
