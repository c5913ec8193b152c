#include "KFCurveFieldsFixture.h"

#include "animation/KPqxAnimCurves.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxCurveKeyObject.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>

namespace pqxsdk_2012_0::test {
namespace {

class PqxAnimCurve : public KFCurveKeys
{
protected:
    // The curves go before the base fixture counts the library's records.
    ~PqxAnimCurve() override
    {
        for (KPqxAnimCurve *lCurve : mAnimCurves)
            lCurve->Destroy();
    }
    KPqxAnimCurveKFCurve *MakeAnimCurve()
    {
        KPqxAnimCurve *lCurve = KPqxAnimCurve::Create(mManager, "curve");
        if (lCurve)
            mAnimCurves.push_back(lCurve);
        return KPqxAnimCurveKFCurve::Cast(lCurve);
    }
    std::vector<KPqxAnimCurve *> mAnimCurves;
    /// Five keys of every kind, described as the curve library's tests do.
    KPqxAnimCurveKFCurve *MakeFiveKeyCurve()
    {
        KPqxAnimCurveKFCurve *lCurve = MakeAnimCurve();
        SetCurveKeys(*lCurve->GetKFCurve(),
                     {{0.0, 1.0f, CurveAttribute(kCubicUser | kBothWeighted, 1.0f, -2.0f, 0.2f, 0.4f)},
                      {1.0, 3.0f, CurveAttribute(kCubicAuto)},
                      {2.0, -1.0f, CurveAttribute(KA::eInterpolationLinear)},
                      {3.0, 2.0f, CurveAttribute(KA::eInterpolationConstant | 0x100)},
                      {4.0, 0.5f, CurveAttribute(kCubicAuto | KA::eTangentBreak, 20.0f, -30.0f)}});
        return lCurve;
    }
};

TEST_F(PqxAnimCurve, CreatingAnAnimationCurveMakesTheCurveOfKeys)
{
    KPqxAnimCurve *lCurve = KPqxAnimCurve::Create(mManager, "curve");
    ASSERT_NE(lCurve, nullptr);
    EXPECT_TRUE(lCurve->GetClassId() == KPqxAnimCurveKFCurve::ClassId);
    EXPECT_TRUE(lCurve->GetClassId().Is(KPqxAnimCurve::ClassId));
    ASSERT_NE(KPqxAnimCurveKFCurve::Cast(lCurve), nullptr);
    EXPECT_NE(lCurve->GetKFCurve(), nullptr);
    EXPECT_EQ(KPqxAnimCurveKFCurve::Cast(nullptr), nullptr);
}

TEST_F(PqxAnimCurve, TimeIntervalNeedsTwoKeys)
{
    KPqxAnimCurveKFCurve *lCurve = MakeAnimCurve();
    KTimeSpan lSpan;
    lCurve->AddKeyAtTime(KTime(10));
    EXPECT_FALSE(lCurve->GetTimeInterval(lSpan));
    lCurve->AddKeyAtTime(KTime(20));
    ASSERT_TRUE(lCurve->GetTimeInterval(lSpan));
    EXPECT_EQ(lSpan.mStart.Get(), 10);
    EXPECT_EQ(lSpan.mStop.Get(), 20);
    KTime lStart, lStop;
    ASSERT_TRUE(lCurve->GetTimeInterval(lStart, lStop));
    EXPECT_EQ(lStop.Get(), 20);
}

TEST_F(PqxAnimCurve, AddKeyAtTimeMakesACubicAutoKeyOfValueZero)
{
    KPqxAnimCurveKFCurve *lCurve = MakeAnimCurve();
    EXPECT_EQ(lCurve->AddKeyAtTime(KTime(500)), 0);
    ASSERT_EQ(lCurve->GetKeyCount(), 1);
    EXPECT_EQ(lCurve->GetKeyValue(0), 0.0f);
    EXPECT_EQ(lCurve->GetKFCurve()->GetKeyAttribute(0)->mFlags, 8456u);
    EXPECT_EQ(lCurve->GetKFCurve()->GetKeyAttribute(0)->GetDataWord(2), 0x0D050D05u);
}

TEST_F(PqxAnimCurve, ChangingInterpolationResetsWeightsOnlyWhenBecomingCubic)
{
    KPqxAnimCurveKFCurve *lCurve = MakeFiveKeyCurve();
    lCurve->SetKeyInterpolation(3, KA::eInterpolationCubic);
    EXPECT_EQ(lCurve->GetKeyInterpolation(3), KA::eInterpolationCubic);
    EXPECT_EQ(lCurve->GetKFCurve()->GetKeyAttribute(3)->GetDataWord(2), 0x0D050D05u);
    EXPECT_EQ(lCurve->GetKFCurve()->GetKeyAttribute(3)->GetDataWord(3), 0u);
    lCurve->SetKeyInterpolation(0, KA::eInterpolationLinear);
    EXPECT_EQ(lCurve->GetKeyInterpolation(0), KA::eInterpolationLinear);
    EXPECT_EQ(lCurve->GetKFCurve()->GetKeyAttribute(0)->GetFixed(2), 1999);
    lCurve->SetKeyConstantMode(3, 0);
    EXPECT_EQ(lCurve->GetKeyConstantMode(3), 0u);
    lCurve->SetKeyBreak(1, true);
    EXPECT_TRUE(lCurve->GetKeyBreak(1));
}

TEST_F(PqxAnimCurve, StoreAndRetrieveCarryTheExtrapolationMembers)
{
    KPqxAnimCurveKFCurve *lCurve = MakeFiveKeyCurve();
    lCurve->SetPostExtrapolation(3);
    lCurve->SetPostExtrapolationCount(2);
    for (bool lLegacy : {false, true}) {
        CurveFieldsFile lFile;
        ASSERT_TRUE(lLegacy ? lCurve->StoreLegacy(lFile.Write()) : lCurve->Store(lFile.Write()));
        EXPECT_EQ(lFile.Read()->FieldReadIntField("KeyVer", 0), lLegacy ? 4007 : 4008);
        lFile.Read()->FieldReadResetPosition();
        KPqxAnimCurveKFCurve *lRead = MakeAnimCurve();
        ASSERT_TRUE(lRead->Retrieve(lFile.Read()));
        EXPECT_EQ(lRead->GetPostExtrapolation(), 3);
        EXPECT_EQ(lRead->GetPostExtrapolationCount(), 2);
        EXPECT_EQ(lRead->GetKeyCount(), 5);
        EXPECT_EQ(lRead->Evaluate(Seconds(2.5)), lCurve->Evaluate(Seconds(2.5)));
    }
    CurveFieldsFile lEmpty;
    EXPECT_FALSE(MakeAnimCurve()->Retrieve(lEmpty.Read()));

    // The members reach the curve when it is handed out; copying takes them along.
    lCurve->SetPreExtrapolation(2);
    EXPECT_EQ(lCurve->GetKFCurve()->GetPreExtrapolation(), 2);
    KPqxAnimCurveKFCurve *lCopy = MakeAnimCurve();
    lCopy->CopyFrom(*lCurve);
    EXPECT_EQ(lCopy->GetPreExtrapolation(), 2);
    EXPECT_EQ(lCopy->GetKFCurve()->GetPostExtrapolation(), 3);
    EXPECT_EQ(lCopy->GetKeyCount(), 5);
}

TEST_F(PqxAnimCurve, ForwardingSlotsAnswerLikeTheCurveOperations)
{
    KPqxAnimCurveKFCurve *lCurve = MakeFiveKeyCurve();
    KFCurve &lKeys = *lCurve->GetKFCurve();
    ASSERT_EQ(lCurve->GetKeyCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lCurve->GetKeyTime(i), lKeys.GetKeyTime(i));
        EXPECT_EQ(lCurve->GetKeyValue(i), lKeys.GetKeyValue(i));
        EXPECT_EQ(lCurve->GetKeyInterpolation(i), lKeys.GetKeyInterpolation(i));
        EXPECT_EQ(lCurve->GetKeyTangentMode(i), lKeys.GetKeyTangentMode(i));
        EXPECT_EQ(lCurve->GetKeyTangentMode(i, true), lKeys.GetKeyTangentMode(i, true));
        EXPECT_EQ(lCurve->GetKeyLeftDerivative(i), lKeys.GetKeyLeftDerivative(i));
        EXPECT_EQ(lCurve->GetKeyRightDerivative(i), lKeys.GetKeyRightDerivative(i));
        EXPECT_EQ(lCurve->GetKeyLeftAuto(i, true), lKeys.GetKeyLeftAuto(i, true));
        EXPECT_EQ(lCurve->GetKeyRightAuto(i), lKeys.GetKeyRightAuto(i));
        EXPECT_EQ(lCurve->IsKeyLeftWeighted(i), lKeys.IsKeyLeftWeighted(i));
        EXPECT_EQ(lCurve->IsKeyRightWeighted(i), lKeys.IsKeyRightWeighted(i));
        EXPECT_EQ(lCurve->GetKeyLeftWeight(i), lKeys.GetKeyLeftWeight(i));
        EXPECT_EQ(lCurve->GetKeyRightWeight(i), lKeys.GetKeyRightWeight(i));
        EXPECT_EQ(lCurve->GetKeyLeftVelocity(i), lKeys.GetKeyLeftVelocity(i));
        EXPECT_EQ(lCurve->GetKeyRightVelocity(i), lKeys.GetKeyRightVelocity(i));
        EXPECT_EQ(lCurve->GetKeyLeftTangentInfo(i).mDerivative, lKeys.GetKeyLeftTangentInfo(i).mDerivative);
        EXPECT_EQ(lCurve->GetKeyRightTangentInfo(i).mWeight, lKeys.GetKeyRightTangentInfo(i).mWeight);
        EXPECT_EQ(lCurve->GetKeyBreak(i), (lKeys.GetKeyAttribute(i)->mFlags & KA::eTangentBreak) != 0);
        EXPECT_FLOAT_EQ(lCurve->EvaluateIndex(i + 0.25), lKeys.EvaluateIndex(i + 0.25));
        const KTime lTime = Seconds(i + 0.3);
        EXPECT_EQ(lCurve->Evaluate(lTime), lKeys.Evaluate(lTime));
        EXPECT_EQ(lCurve->FindKey(lTime), lKeys.FindKey(lTime));
        EXPECT_EQ(lCurve->EvaluateLeftDerivative(lTime), lKeys.EvaluateLeftDerivative(lTime));
        EXPECT_EQ(lCurve->EvaluateRightDerivative(lTime), lKeys.EvaluateRightDerivative(lTime));
        const KPqxAnimCurveKey lKey = lCurve->GetKey(i);
        EXPECT_EQ(lKey.GetTime(), lKeys.GetKeyTime(i));
        EXPECT_EQ(lKey.GetValue(), lKeys.GetKeyValue(i));
    }
    // Value changes, key by key and by record.
    lCurve->AddToKeyValue(1, 0.5f);
    EXPECT_EQ(lCurve->GetKeyValue(1), 3.5f);
    lCurve->MultiplyKeyValue(1, 2.0f);
    EXPECT_EQ(lCurve->GetKeyValue(1), 7.0f);
    lCurve->SetKeyValue(1, 1.0f);
    EXPECT_EQ(lCurve->GetKeyValue(1), 1.0f);
    EXPECT_TRUE(lCurve->SetKey(2, lCurve->GetKey(2)));
    EXPECT_EQ(lCurve->AddKey(Seconds(9.0), KPqxAnimCurveKey(Seconds(9.0), 4.0f)), 5);
    EXPECT_TRUE(lCurve->RemoveKey(5));
    EXPECT_TRUE(lCurve->RemoveKeys(3, 4));
    EXPECT_EQ(lCurve->GetKeyCount(), 3);
    lCurve->ClearKeys();
    EXPECT_EQ(lCurve->GetKeyCount(), 0);
}

TEST_F(PqxAnimCurve, EditingSlotsChangeTheKeysLikeTheCurveOperations)
{
    struct Case
    {
        const char *mName;
        std::function<void(KPqxAnimCurve &)> mSlot;
        std::function<void(KFCurve &)> mOperation;
    };
    const KFCurveTangentInfo lInfo{1.5f, 0.25f, 0.0f, 0.0f, true, false};
    const Case lCases[] = {
        {"SetKeyTime", [](KPqxAnimCurve &c) { c.SetKeyTime(2, Seconds(2.5)); },
         [](KFCurve &k) { k.SetKeyTimeRaw(2, Seconds(2.5)); }},
        {"SetKeyFull", [](KPqxAnimCurve &c) { c.SetKeyFull(1, Seconds(1.2), 4.0f, 8, 0x400, 1, 2, 0, 0.3f, 0.3f, 0, 0); },
         [](KFCurve &k) { k.SetKeyFull(1, Seconds(1.2), 4.0f, 8, 0x400, 1, 2, 0, 0.3f, 0.3f, 0, 0); }},
        {"InsertKey", [](KPqxAnimCurve &c) { c.InsertKey(Seconds(1.5)); }, [](KFCurve &k) { k.InsertKey(Seconds(1.5)); }},
        {"ScaleValues", [](KPqxAnimCurve &c) { c.ScaleValues(2.0f); }, [](KFCurve &k) { k.ScaleAllKeysValue(false, 2.0f); }},
        {"ScaleValuesAndTangents", [](KPqxAnimCurve &c) { c.ScaleValuesAndTangents(2.0f); },
         [](KFCurve &k) { k.ScaleAllKeysValueAndTangents(false, 2.0f); }},
        {"SetKeyTCB", [](KPqxAnimCurve &c) { c.SetKeyTCB(1, Seconds(1.0), 2.0f, 0.1f, 0.2f, 0.3f); },
         [](KFCurve &k) { k.SetKeyTcb(1, Seconds(1.0), 2.0f, 0.1f, 0.2f, 0.3f); }},
        {"SetKeyTangentMode", [](KPqxAnimCurve &c) { c.SetKeyTangentMode(0, 0x100); },
         [](KFCurve &k) { k.SetKeyTangentMode(0, 0x100); }},
        {"MultiplyKeyDerivatives", [](KPqxAnimCurve &c) { c.MultiplyKeyDerivatives(0, 3.0f); },
         [](KFCurve &k) { k.ScaleKeyTangents(0, 3.0f); }},
        {"SetKeyLeftDerivative", [](KPqxAnimCurve &c) { c.SetKeyLeftDerivative(1, 0.5f); },
         [](KFCurve &k) { k.SetKeyLeftDerivative(1, 0.5f); }},
        {"SetKeyRightDerivative", [](KPqxAnimCurve &c) { c.SetKeyRightDerivative(0, 0.5f); },
         [](KFCurve &k) { k.SetKeyRightDerivative(0, 0.5f); }},
        {"SetKeyLeftTangentInfo", [&](KPqxAnimCurve &c) { c.SetKeyLeftTangentInfo(1, lInfo, true); },
         [&](KFCurve &k) { k.SetKeyLeftTangentInfo(1, lInfo, true); }},
        {"SetKeyRightTangentInfo", [&](KPqxAnimCurve &c) { c.SetKeyRightTangentInfo(0, lInfo); },
         [&](KFCurve &k) { k.SetKeyRightTangentInfo(0, lInfo); }},
        {"SetKeyLeftWeight", [](KPqxAnimCurve &c) { c.SetKeyLeftWeight(1, 0.1f, true); },
         [](KFCurve &k) { k.SetKeyLeftWeight(1, 0.1f, true); }},
        {"SetKeyRightWeight", [](KPqxAnimCurve &c) { c.SetKeyRightWeight(0, 0.005f, true); },
         [](KFCurve &k) { k.SetKeyRightWeight(0, 0.005f, true); }},
    };
    int lCase = 0;
    for (const Case &c : lCases) {
        KPqxAnimCurveKFCurve *lCurve = MakeFiveKeyCurve();
        KFCurve *lExpected = MakeCurve();
        lExpected->CopyFrom(*lCurve->GetKFCurve());
        c.mSlot(*lCurve);
        c.mOperation(*lExpected);
        SCOPED_TRACE(c.mName);
        ExpectSameKeysBitwise(*lExpected, *lCurve->GetKFCurve(), lCase++);
        EXPECT_EQ(lCurve->GetDefaultValue(), lExpected->GetDefaultValue());
    }
}

TEST_F(PqxAnimCurve, IndicesOutsideTheKeysAnswerTheValuesOfNoCurve)
{
    KPqxAnimCurveKFCurve *lCurve = MakeFiveKeyCurve();
    for (int i : {-1, 5, 1000}) {
        EXPECT_EQ(lCurve->GetKeyInterpolation(i), 8u);
        EXPECT_EQ(lCurve->GetKeyTangentMode(i), 256u);
        EXPECT_EQ(lCurve->GetKeyTime(i).Get(), KTime::kInfinite);
        EXPECT_EQ(lCurve->GetKeyValue(i), 0.0f);
        EXPECT_EQ(lCurve->GetKeyLeftTangentInfo(i).mWeight, 1.0f / 3.0f);
        EXPECT_FALSE(lCurve->RemoveKey(i));
        EXPECT_FALSE(lCurve->SetKeyRecord(i, KFCurveKeyRecord()));
        lCurve->AddToKeyValue(i, 1.0f);
        lCurve->SetKeyBreak(i, true);
    }
    EXPECT_EQ(lCurve->GetKeyCount(), 5);
}

TEST_F(PqxAnimCurve, WithoutACurveOfKeysEverySlotAnswersItsFallback)
{
    // The curve of keys is the one allocation of its size.
    Counts().mFailSize = sizeof(KFCurve);
    KPqxAnimCurveKFCurve *lCurve = MakeAnimCurve();
    Counts().mFailSize = 0;
    ASSERT_NE(lCurve, nullptr);
    ASSERT_EQ(lCurve->GetKFCurve(), nullptr);
    EXPECT_EQ(lCurve->GetKeyInterpolation(0), 8u);
    EXPECT_EQ(lCurve->GetKeyTangentMode(0), 256u);
    EXPECT_EQ(lCurve->FindKey(KTime(0)), -1.0);
    EXPECT_EQ(lCurve->GetKeyTime(0).Get(), KTime::kInfinite);
    EXPECT_EQ(lCurve->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 1.0f)), -1);
    EXPECT_EQ(lCurve->AddKeyAtTime(KTime(0)), -1);
    EXPECT_EQ(lCurve->AddKeyRecord(KTime(0), KFCurveKeyRecord()), -1);
    const KFCurveTangentInfo lInfo = lCurve->GetKeyRightTangentInfo(0);
    EXPECT_EQ(lInfo.mWeight, 1.0f / 3.0f);
    EXPECT_FALSE(lInfo.mWeighted || lInfo.mVelocityActive);
    EXPECT_EQ(lCurve->GetKeyCount(), 0);
    EXPECT_EQ(lCurve->Evaluate(KTime(0)), 0.0f);
    EXPECT_EQ(lCurve->GetDefaultValue(), 0.0f);
    CurveFieldsFile lFile;
    EXPECT_FALSE(lCurve->Store(lFile.Write()));
    EXPECT_FALSE(lCurve->Retrieve(lFile.Read()));
    KTimeSpan lSpan;
    EXPECT_FALSE(lCurve->GetTimeInterval(lSpan));
    // A curve handed over is kept.
    lCurve->SetKFCurve(KFCurve::Create());
    EXPECT_EQ(lCurve->AddKeyAtTime(KTime(0)), 0);
}

TEST_F(PqxAnimCurve, KeyHandlesLeaveNoKeyObjectBehind)
{
    KPqxAnimCurveKFCurve *lCurve = MakeFiveKeyCurve();
    const long lLive = Counts().mLive;
    for (int n = 0; n < 200; ++n) {
        KPqxAnimCurveKey lKey = lCurve->GetKey(n % 5);
        KPqxAnimCurveKey lCopy(lKey);
        lCopy = lCurve->GetKey((n + 1) % 5);
        std::vector<KPqxAnimCurveKey> lKeys(3, lCopy);
    }
    EXPECT_EQ(Counts().mLive, lLive);
}

} // namespace
} // namespace pqxsdk_2012_0::test
