#include "KFCurveFieldsFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace pqxsdk_2012_0::test {
namespace {

class KFCurveFields : public KFCurveKeys
{
protected:
    /// Writes the curve into a new file and reads it back into a curve the fixture destroys.
    KFCurve *RoundTrip(KFCurve &pCurve, bool pBinary, int pKeyVersion)
    {
        CurveFieldsFile lFile(pBinary);
        EXPECT_TRUE(pCurve.WriteToFile(lFile.Write(), false, false, pKeyVersion));
        KFCurve *lRead = MakeCurve();
        EXPECT_TRUE(lRead->ReadFromFile(lFile.Read()));
        EXPECT_EQ(lFile.Read()->GetError().GetLastErrorID(), -1);
        return lRead;
    }
};

TEST_F(KFCurveFields, CurveWithoutKeysWritesOnlyItsDefaultAndTheColourWhenAsked)
{
    KFCurve *lCurve = MakeCurve();
    lCurve->SetPreExtrapolation(3);
    CurveFieldsFile lFile;
    lCurve->WriteToFile(lFile.Write());
    EXPECT_EQ(lFile.Names(), (std::vector<std::string>{"Default"}));
    CurveFieldsFile lWithColour(false);
    lCurve->WriteToFile(lWithColour.Write(), false, true);
    EXPECT_EQ(lWithColour.Names(), (std::vector<std::string>{"Default", "Color"}));
    CurveFieldsFile lOnlyDefault;
    MakeCurve({1, 2})->WriteToFile(lOnlyDefault.Write(), true, true);
    EXPECT_EQ(lOnlyDefault.Names(), (std::vector<std::string>{"Default"}));
}

TEST_F(KFCurveFields, ExtrapolationBlocksAreWrittenOnlyWhenTheyDifferFromConstantOnce)
{
    KFCurve *lCurve = MakeCurve({1, 2});
    CurveFieldsFile lPlain;
    lCurve->WriteToFile(lPlain.Write());
    for (const std::string &lName : lPlain.Names())
        EXPECT_EQ(lName.find("Extrapolation"), std::string::npos) << lName;

    lCurve->SetPostExtrapolation(3);
    lCurve->SetPostExtrapolationCount(2);
    CurveFieldsFile lFile(false);
    lCurve->WriteToFile(lFile.Write());
    KPqxFile *r = lFile.Read();
    EXPECT_EQ(r->FieldGetInstanceCount("Pre-Extrapolation"), 0);
    ASSERT_TRUE(r->FieldReadBegin("Post-Extrapolation"));
    ASSERT_TRUE(r->FieldReadBlockBegin());
    EXPECT_EQ(r->FieldReadCharacterField("Type", 0), 'M');
    EXPECT_EQ(r->FieldReadIntField("Repetition", 0), 2);
}

TEST_F(KFCurveFields, KeysSharingTheDefaultAttributeWriteOneRun)
{
    KFCurve *lCurve = MakeCurve();
    for (int i = 0; i < 10; ++i)
        lCurve->AppendKeyFast(CurveTime(i), float(i));
    CurveFieldsFile lFile;
    lCurve->WriteToFile(lFile.Write());
    KPqxFile *r = lFile.Read();
    EXPECT_EQ(r->FieldReadIntField("KeyVer", 0), 4008);
    EXPECT_EQ(FieldUInts(lFile, "KeyAttrFlags"), (std::vector<uint32_t>{8456}));
    EXPECT_EQ(FieldUInts(lFile, "KeyAttrRefCount"), (std::vector<uint32_t>{10}));
    ASSERT_TRUE(r->FieldReadBegin("KeyAttrDataFloat"));
    int n = 0;
    const float *lWords = r->FieldReadFloatArray(n);
    ASSERT_EQ(n, 4);
    const uint32_t lExpected[4] = {0, 0, 0x0D050D05, 0};
    for (int w = 0; w < 4; ++w)
        EXPECT_EQ(std::bit_cast<uint32_t>(lWords[w]), lExpected[w]) << w;
}

TEST_F(KFCurveFields, EveryChangeOfRecordStartsARunEvenBackToAnEqualOne)
{
    KFCurve *lCurve = MakeCurve();
    SetCurveKeys(*lCurve, {{0.0, 1.0f, CurveAttribute(kCubicUser, 1.0f, 2.0f)},
                           {1.0, 2.0f, CurveAttribute(KA::eInterpolationLinear)},
                           {2.0, 3.0f, CurveAttribute(kCubicUser, 1.0f, 2.0f)}});
    lCurve->SetMergingEnabled(false);
    CurveFieldsFile lFile;
    lCurve->WriteKeyArrays(lFile.Write(), 4008);
    EXPECT_EQ(FieldUInts(lFile, "KeyAttrFlags"), (std::vector<uint32_t>{kCubicUser, KA::eInterpolationLinear, kCubicUser}));
    EXPECT_EQ(FieldUInts(lFile, "KeyAttrRefCount"), (std::vector<uint32_t>{1, 1, 1}));
}

TEST_F(KFCurveFields, AttributeWordsAreSignedIntegersInAsciiFrom4008AndNineDigitFloatsOtherwise)
{
    KFCurve *lCurve = MakeCurve();
    lCurve->AppendKeyFast(CurveTime(1), 1.0f);
    struct Case
    {
        bool mBinary;
        int mVersion;
        char mType;
        const char *mWeightText;
    };
    const Case lCases[] = {{false, 4008, 'i', "218434821"}, {false, 4007, 'f', "4.09994609e-31"}, {true, 4008, 'f', nullptr}};
    for (const Case &lCase : lCases) {
        CurveFieldsFile lFile(lCase.mBinary);
        lCurve->WriteToFile(lFile.Write(), false, false, lCase.mVersion);
        ASSERT_TRUE(lFile.Read()->FieldReadBegin("KeyAttrDataFloat"));
        if (lCase.mWeightText) {
            // The third word as the text writes it.
            const std::string lText = lFile.Text();
            const size_t lAt = lText.find("KeyAttrDataFloat: *4 {");
            ASSERT_NE(lAt, std::string::npos);
            const size_t lItems = lText.find("a: ", lAt) + 3;
            const std::string lLine = lText.substr(lItems, lText.find('\n', lItems) - lItems);
            std::vector<std::string> lWords;
            for (size_t b = 0, e = 0; e != std::string::npos; b = e + 1) {
                e = lLine.find(',', b);
                lWords.push_back(lLine.substr(b, e == std::string::npos ? e : e - b));
            }
            ASSERT_EQ(lWords.size(), 4u) << lLine;
            EXPECT_EQ(lWords[2], lCase.mWeightText) << lCase.mVersion;
        } else {
            EXPECT_EQ(lFile.Read()->FieldReadGetType(), lCase.mType) << lCase.mVersion;
        }
        lFile.Read()->FieldReadResetPosition();
        // The comment stands right before the field, in ASCII only.
        const std::vector<std::string> lNames = lFile.Names();
        const auto lAt = std::find(lNames.begin(), lNames.end(), "KeyAttrDataFloat");
        const bool lCommented = *(lAt - 1) == "; This array contains optimized data. Do not edit.";
        EXPECT_EQ(lCommented, !lCase.mBinary) << lCase.mVersion;
        KFCurve *lRead = MakeCurve();
        ASSERT_TRUE(lRead->ReadFromFile(lFile.Read()));
        ExpectSameKeysBitwise(*lCurve, *lRead, lCase.mVersion);
    }
}

TEST_F(KFCurveFields, RandomCurvesRoundTripThroughTheArrayLayout)
{
    std::mt19937 lRandom(2261);
    KFCurve *lCurve = MakeCurve();
    for (int c = 0; c < 500; ++c) {
        FillRandomCurve(*lCurve, lRandom, CurveFieldsLayout::eArrays);
        for (int lVersion : {4008, 4007}) {
            KFCurve *lBinary = RoundTrip(*lCurve, true, lVersion);
            ExpectSameKeysBitwise(*lCurve, *lBinary, c);
            ExpectSameCurve(*lCurve, *lBinary, 0.0, c);
            // ASCII: values to seven digits, every data word exact.
            KFCurve *lAscii = RoundTrip(*lCurve, false, lVersion);
            ASSERT_EQ(lAscii->GetKeyCount(), lCurve->GetKeyCount());
            for (int i = 0; i < lCurve->GetKeyCount(); ++i) {
                EXPECT_EQ(lAscii->GetKeyTime(i), lCurve->GetKeyTime(i));
                EXPECT_NEAR(lAscii->GetKeyValue(i), lCurve->GetKeyValue(i), 1e-6 * (1 + std::fabs(lCurve->GetKeyValue(i))));
                EXPECT_EQ(lAscii->GetKeyAttribute(i)->mFlags, lCurve->GetKeyAttribute(i)->mFlags);
                for (int w = 0; w < 4; ++w) {
                    // A NaN pattern (a velocity word whose high half is −128 to −1 or 32640 on)
                    // has no float text in version 4007.
                    const uint32_t lWord = lCurve->GetKeyAttribute(i)->GetDataWord(w);
                    if (lVersion == 4007 && std::isnan(std::bit_cast<float>(lWord)))
                        continue;
                    EXPECT_EQ(lAscii->GetKeyAttribute(i)->GetDataWord(w), lWord)
                        << "case " << c << " key " << i << " word " << w << " version " << lVersion;
                }
            }
            ExpectSameCurve(*lCurve, *lAscii, 1e-4, c);
        }
        if (HasFailure())
            break;
        for (size_t i = 2; i < mCurves.size(); ++i)
            KFCurve::Destroy(mCurves[i]);
        mCurves.resize(2);
    }
}

TEST_F(KFCurveFields, RandomCurvesRoundTripThroughThePerKeyLayout)
{
    std::mt19937 lRandom(2262);
    KFCurve *lCurve = MakeCurve();
    for (int c = 0; c < 300; ++c) {
        for (int lVersion : {4004, 4005, 4006}) {
            FillRandomCurve(*lCurve, lRandom, lVersion == 4004   ? CurveFieldsLayout::ePerKey4004
                                          : lVersion == 4005 ? CurveFieldsLayout::ePerKey4005
                                                             : CurveFieldsLayout::ePerKey);
            for (bool lBinary : {true, false}) {
                KFCurve *lRead = RoundTrip(*lCurve, lBinary, lVersion);
                ExpectSameCurve(*lCurve, *lRead, 1e-4, c * 10000 + lVersion * 2 + lBinary);
            }
        }
        if (HasFailure())
            break;
        for (size_t i = 2; i < mCurves.size(); ++i)
            KFCurve::Destroy(mCurves[i]);
        mCurves.resize(2);
    }
}

/// A per-key file of the version: "Default" 0, "KeyVer", "KeyCount" and the "Key" values the
/// writer adds.
template <typename F>
void WritePerKeyFile(KPqxFile &pFile, int pVersion, int pCount, F pKeys)
{
    pFile.FieldWriteDoubleField("Default", 0.0);
    pFile.FieldWriteIntField("KeyVer", pVersion);
    pFile.FieldWriteIntField("KeyCount", pCount);
    pFile.FieldWriteBegin("Key");
    pKeys(pFile);
    pFile.FieldWriteEnd();
}

TEST_F(KFCurveFields, PerKeyClampLettersSetTheClampAndChordBits)
{
    struct Case
    {
        int mVersion;
        char mClamp;
        uint32_t mBits;
    };
    for (const Case &lCase : {Case{4005, 'c', KA::eTangentClamp}, Case{4006, 'i', KA::eTangentChord},
                              Case{4006, 'b', KA::eTangentClamp | KA::eTangentChord}, Case{4005, 'n', 0u}}) {
        for (bool lBinary : {true, false}) {
            CurveFieldsFile lFileBytes(lBinary);
            KPqxFile &lFile = *lFileBytes.Write();
            WritePerKeyFile(lFile, lCase.mVersion, 1, [&](KPqxFile &f) {
                f.FieldWriteTime(CurveTime(1));
                f.FieldWriteDouble(2.0);
                f.FieldWriteCharacter('U');
                f.FieldWriteCharacter('a');
                f.FieldWriteCharacter(lCase.mClamp);
            });
            KFCurve *lCurve = MakeCurve();
            ASSERT_TRUE(lCurve->ReadFromFile(lFileBytes.Read()));
            ASSERT_EQ(lCurve->GetKeyCount(), 1);
            EXPECT_EQ(lCurve->GetKeyTangentMode(0, true), KA::eTangentAuto | lCase.mBits) << lCase.mClamp;
            EXPECT_EQ(lCurve->GetKeyValue(0), 2.0f);
        }
    }
}

TEST_F(KFCurveFields, PerKeyReadingDropsKeysItCannotUse)
{
    // Key 1 at key 0's time, key 2 with an unknown letter, key 3 at the smallest time, key 4
    // with a clamp letter outside the list; keys 0 and 5 stay.
    CurveFieldsFile lFileBytes(false);
    KPqxFile &lFile = *lFileBytes.Write();
    WritePerKeyFile(lFile, 4005, 6, [](KPqxFile &f) {
        const auto lKey = [&](KTime pTime, char pLetter) {
            f.FieldWriteTime(pTime);
            f.FieldWriteDouble(1.0);
            f.FieldWriteCharacter(pLetter);
        };
        lKey(CurveTime(1), 'L');
        lKey(CurveTime(1), 'L');
        lKey(CurveTime(2), 'X');
        lKey(KTime(INT64_MIN), 'L');
        lKey(CurveTime(4), 'U');
        f.FieldWriteCharacter('a');
        f.FieldWriteCharacter('x');
        lKey(CurveTime(5), 'L');
    });
    KFCurve *lCurve = MakeCurve();
    ASSERT_TRUE(lCurve->ReadFromFile(lFileBytes.Read()));
    ASSERT_EQ(lCurve->GetKeyCount(), 2);
    EXPECT_EQ(lCurve->GetKeyTime(0), CurveTime(1));
    EXPECT_EQ(lCurve->GetKeyTime(1), CurveTime(5));
    EXPECT_EQ(lFile.GetError().GetLastErrorID(), KPqxFile::eDamagedField);
}

TEST_F(KFCurveFields, LegacyBezierKeysConvertTheirControlValuesToDerivatives)
{
    // Key 0 'B' with control values 4 (right) read as data 0 and key 1's left 5 as data 1.
    CurveFieldsFile lFileBytes(false);
    KPqxFile &lFile = *lFileBytes.Write();
    WritePerKeyFile(lFile, 4003, 2, [](KPqxFile &f) {
        f.FieldWriteTime(Seconds(0.0));
        f.FieldWriteDouble(1.0);
        f.FieldWriteCharacter('B');
        f.FieldWriteCharacter('s');
        f.FieldWriteDouble(4.0);
        f.FieldWriteTime(Seconds(2.0));
        f.FieldWriteDouble(2.0);
        f.FieldWriteCharacter('B');
        f.FieldWriteCharacter('b');
        f.FieldWriteDouble(5.0);
        f.FieldWriteDouble(0.5);
    });
    KFCurve *lCurve = MakeCurve();
    ASSERT_TRUE(lCurve->ReadFromFile(lFileBytes.Read()));
    ASSERT_EQ(lCurve->GetKeyCount(), 2);
    // (4 − 1) × 3 / 2 and (5 − 2) × (−3) / 2.
    EXPECT_FLOAT_EQ(lCurve->GetKeyRawData(0, 0), 4.5f);
    EXPECT_FLOAT_EQ(lCurve->GetKeyRawData(0, 1), -4.5f);
    EXPECT_EQ(lCurve->GetKeyTangentMode(1), KA::eTangentUser | KA::eTangentBreak);
}

TEST_F(KFCurveFields, VersionsBelow4000ConvertTheOldTangentMeanings)
{
    // Per-key keys of version 3000: (seconds, value, letters and values after the value).
    struct OldKey
    {
        double mSeconds;
        float mValue;
        std::vector<char> mLetters;
        std::vector<double> mData;
    };
    const auto lRead = [this](std::vector<OldKey> pKeys) {
        CurveFieldsFile lFileBytes(false);
        KPqxFile &lFile = *lFileBytes.Write();
        WritePerKeyFile(lFile, 3000, int(pKeys.size()), [&](KPqxFile &f) {
            for (const OldKey &lKey : pKeys) {
                f.FieldWriteTime(Seconds(lKey.mSeconds));
                f.FieldWriteDouble(lKey.mValue);
                for (char c : lKey.mLetters)
                    f.FieldWriteCharacter(c);
                for (double d : lKey.mData)
                    f.FieldWriteDouble(d);
            }
        });
        KFCurve *lCurve = MakeCurve();
        EXPECT_TRUE(lCurve->ReadFromFile(lFileBytes.Read()));
        EXPECT_EQ(lCurve->GetKeyCount(), int(pKeys.size()));
        return lCurve;
    };
    // 1. The last key becomes cubic auto.
    KFCurve *lLast = lRead({{0, 0, {'L'}, {}}, {1, 1, {'L'}, {}}});
    EXPECT_EQ(lLast->GetKeyInterpolation(1), KA::eInterpolationCubic);
    EXPECT_EQ(lLast->GetKeyTangentMode(1), KA::eTangentAuto);
    // 2. An auto key after a constant one: user, flat on the left, the slope to the last key on
    // the right.
    KFCurve *lAfterConstant = lRead({{0, 0, {'C'}, {}}, {1, 1, {'U', 'a'}, {}}, {2, 3, {'L'}, {}}});
    EXPECT_EQ(lAfterConstant->GetKeyTangentMode(1), KA::eTangentUser);
    EXPECT_FLOAT_EQ(lAfterConstant->GetKeyRawData(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(lAfterConstant->GetKeyRawData(1, 1), 2.0f);
    // 3. An auto key before a key that is not auto takes user derivatives.
    KFCurve *lBeforeLinear = lRead({{0, 0, {'U', 'a'}, {}}, {1, 1, {'L'}, {}}, {2, 3, {'L'}, {}}});
    EXPECT_EQ(lBeforeLinear->GetKeyTangentMode(0), KA::eTangentUser);
    EXPECT_FLOAT_EQ(lBeforeLinear->GetKeyRawData(0, 1), 2.0f);
    // 4. A TCB key after a user key becomes user break.
    KFCurve *lTcb = lRead({{0, 0, {'U', 's'}, {1.0, 1.0}}, {1, 1, {'U', 't'}, {0.0, 0.0, 0.0}}, {2, 3, {'L'}, {}}});
    EXPECT_EQ(lTcb->GetKeyTangentMode(1), KA::eTangentUser | KA::eTangentBreak);
    EXPECT_EQ(lTcb->GetKeyTangentMode(2), KA::eTangentTcb);
}

TEST_F(KFCurveFields, MissingFieldsReadAsTheirDefaults)
{
    CurveFieldsFile lEmptyBytes;
    KFCurve *lCurve = MakeCurve({1, 2});
    EXPECT_FALSE(lCurve->ReadFromFile(lEmptyBytes.Read()));
    EXPECT_EQ(lCurve->GetKeyCount(), 2);
    EXPECT_EQ(KFCurveReadNew(lEmptyBytes.Read()), nullptr);

    // No "KeyVer": the per-key layout; no "KeyCount": no keys.
    CurveFieldsFile lNoVersionBytes(false);
    KPqxFile &lNoVersion = *lNoVersionBytes.Write();
    lNoVersion.FieldWriteDoubleField("Default", 2.5);
    lNoVersion.FieldWriteIntField("KeyCount", 1);
    lNoVersion.FieldWriteBegin("Key");
    lNoVersion.FieldWriteTime(CurveTime(3));
    lNoVersion.FieldWriteDouble(1.0);
    lNoVersion.FieldWriteCharacter('L');
    lNoVersion.FieldWriteEnd();
    lNoVersion.FieldWriteBegin("KeyTime");
    const int64_t lTimes[2] = {1, 2};
    lNoVersion.FieldWriteLongArray(2, lTimes);
    lNoVersion.FieldWriteEnd();
    KFCurve *lRead = KFCurveReadNew(lNoVersionBytes.Read());
    ASSERT_NE(lRead, nullptr);
    mCurves.push_back(lRead);
    EXPECT_EQ(lRead->GetDefaultValue(), 2.5f);
    ASSERT_EQ(lRead->GetKeyCount(), 1);
    EXPECT_EQ(lRead->GetKeyTime(0), CurveTime(3));

    CurveFieldsFile lNoCountBytes(false);
    KPqxFile &lNoCount = *lNoCountBytes.Write();
    lNoCount.FieldWriteDoubleField("Default", 1.0);
    lNoCount.FieldWriteIntField("KeyVer", 4005);
    KFCurveReadInto(lNoCountBytes.Read(), lCurve);
    EXPECT_EQ(lCurve->GetKeyCount(), 0);
    EXPECT_EQ(lCurve->GetDefaultValue(), 1.0f);
}

TEST_F(KFCurveFields, ReadingClearsThePendingEventAndMergesEqualRecords)
{
    KFCurve *lSource = MakeCurve();
    SetCurveKeys(*lSource, {{0.0, 1.0f, CurveAttribute(kCubicUser, 1.0f, 2.0f)},
                            {1.0, 2.0f, CurveAttribute(kCubicUser, 1.0f, 2.0f)},
                            {2.0, 3.0f, CurveAttribute(kCubicUser, 1.0f, 2.0f)}});
    CurveFieldsFile lFileBytes(false);
    KPqxFile &lFile = *lFileBytes.Write();
    lSource->WriteToFile(&lFile, false, false, 4005);
    KFCurve *lCurve = MakeCurve();
    lCurve->AddCallback(RecordCurveDelivery, this);
    lCurve->BeginKeyModify();
    ASSERT_TRUE(lCurve->ReadFromFile(lFileBytes.Read()));
    EXPECT_EQ(lCurve->GetPendingEvent().mFlags, 0u);
    lCurve->EndKeyModify();
    EXPECT_TRUE(CurveDeliveries().empty());
    EXPECT_EQ(lCurve->GetKeyAttribute(0), lCurve->GetKeyAttribute(2));
}

TEST_F(KFCurveFields, DamagedArraysReadOnlyWhatIsThereAndNeverLeaveAKeyWithoutARecord)
{
    struct Case
    {
        const char *mName;
        std::vector<int64_t> mTimes;
        std::vector<float> mValues;
        std::vector<uint32_t> mFlags;
        std::vector<float> mWords;
        std::vector<uint32_t> mRuns;
        size_t mKeys;
        bool mOwnRecords;
    };
    const float w[4] = {1.0f, 2.0f, 0.0f, 0.0f};
    const std::vector<float> lOneRun(w, w + 4);
    const Case lCases[] = {
        {"sound", {1, 2, 3}, {1, 2, 3}, {kCubicUser}, lOneRun, {3}, 3, true},
        {"short values", {1, 2, 3}, {1, 2}, {kCubicUser}, lOneRun, {3}, 2, false},
        {"runs beyond the keys", {1, 2, 3}, {1, 2, 3}, {kCubicUser}, lOneRun, {7}, 3, false},
        {"zero run", {1, 2, 3}, {1, 2, 3}, {kCubicUser, kCubicUser}, {1, 2, 0, 0, 1, 2, 0, 0}, {3, 0}, 3, false},
        {"odd words", {1, 2, 3}, {1, 2, 3}, {kCubicUser}, {1, 2, 0}, {3}, 3, false},
        {"no attribute arrays", {1, 2, 3}, {1, 2, 3}, {}, {}, {}, 3, false},
        {"times going back", {1, 3, 2, 4}, {1, 2, 3, 4}, {kCubicUser}, lOneRun, {4}, 3, true},
    };
    for (const Case &lCase : lCases) {
        for (bool lBinary : {true, false}) {
            CurveFieldsFile lFileBytes(lBinary);
            KPqxFile &lFile = *lFileBytes.Write();
            lFile.FieldWriteDoubleField("Default", 0.0);
            lFile.FieldWriteIntField("KeyVer", 4007);
            lFile.FieldWriteBegin("KeyTime");
            lFile.FieldWriteLongArray(int(lCase.mTimes.size()), lCase.mTimes.data());
            lFile.FieldWriteEnd();
            lFile.FieldWriteBegin("KeyValueFloat");
            lFile.FieldWriteFloatArray(int(lCase.mValues.size()), lCase.mValues.data());
            lFile.FieldWriteEnd();
            if (!lCase.mFlags.empty()) {
                lFile.FieldWriteBegin("KeyAttrFlags");
                lFile.FieldWriteUnsignedIntArray(int(lCase.mFlags.size()), lCase.mFlags.data());
                lFile.FieldWriteEnd();
                lFile.FieldWriteBegin("KeyAttrDataFloat");
                lFile.FieldWriteFloatArray(int(lCase.mWords.size()), lCase.mWords.data());
                lFile.FieldWriteEnd();
                lFile.FieldWriteBegin("KeyAttrRefCount");
                lFile.FieldWriteUnsignedIntArray(int(lCase.mRuns.size()), lCase.mRuns.data());
                lFile.FieldWriteEnd();
            }
            KFCurve *lCurve = MakeCurve();
            ASSERT_TRUE(lCurve->ReadFromFile(lFileBytes.Read())) << lCase.mName;
            ASSERT_EQ(size_t(lCurve->GetKeyCount()), lCase.mKeys) << lCase.mName;
            EXPECT_EQ(lFile.GetError().GetLastErrorID(), std::string(lCase.mName) == "sound" ? -1 : 0) << lCase.mName;
            for (int i = 0; i < lCurve->GetKeyCount(); ++i) {
                ASSERT_NE(lCurve->GetKeyAttribute(i), nullptr) << lCase.mName;
                EXPECT_EQ(lCurve->GetKeyAttribute(i)->mFlags, lCase.mOwnRecords ? kCubicUser : 0x2108u) << lCase.mName;
                if (i > 0) {
                    EXPECT_GT(lCurve->GetKeyTime(i).Get(), lCurve->GetKeyTime(i - 1).Get()) << lCase.mName;
                }
            }
            lCurve->Evaluate(KTime(2));
        }
    }
}

TEST_F(KFCurveFields, PerKeyCountsLargerThanTheValuesOrNegativeReadOnlyWhatIsThere)
{
    for (int lCount : {1000000000, -5}) {
        CurveFieldsFile lFileBytes;
        KPqxFile &lFile = *lFileBytes.Write();
        WritePerKeyFile(lFile, 4005, lCount, [](KPqxFile &f) {
            f.FieldWriteTime(CurveTime(1));
            f.FieldWriteDouble(1.0);
            f.FieldWriteCharacter('L');
        });
        KFCurve *lCurve = MakeCurve();
        ASSERT_TRUE(lCurve->ReadFromFile(lFileBytes.Read()));
        EXPECT_EQ(lCurve->GetKeyCount(), lCount > 0 ? 1 : 0) << lCount;
    }
}

TEST_F(KFCurveFields, InterpolationConstantModeAndBreakSetters)
{
    KFCurve *lCurve = MakeCurve();
    KA lConstant = CurveAttribute(KA::eInterpolationConstant);
    lConstant.mFlags |= KA::eWeightedMask | KA::eVelocityMask;
    lConstant.SetFixed(2, 100);
    lConstant.SetFixed(4, 50);
    SetCurveKeys(*lCurve, {{0.0, 1.0f, lConstant},
                           {1.0, 2.0f, CurveAttribute(kCubicUser | kBothWeighted, 1.0f, 2.0f, 0.2f, 0.3f)},
                           {2.0, 3.0f, lConstant}});
    lCurve->SetKeyInterpolation(0, KA::eInterpolationCubic);
    const KA *lKey = lCurve->GetKeyAttribute(0);
    EXPECT_EQ(lKey->GetInterpolation(), KA::eInterpolationCubic);
    EXPECT_EQ(lKey->GetFixed(2), 3333);
    EXPECT_EQ(lKey->GetFixed(3), 3333);
    EXPECT_EQ(lKey->mWords[1], 0u);
    EXPECT_EQ(lKey->mFlags & (KA::eWeightedMask | KA::eVelocityMask), 0u);
    // Key 2 shared the record: it keeps its own.
    EXPECT_EQ(lCurve->GetKeyInterpolation(2), KA::eInterpolationConstant);

    lCurve->SetKeyInterpolation(1, KA::eInterpolationLinear);
    EXPECT_EQ(lCurve->GetKeyInterpolation(1), KA::eInterpolationLinear);
    EXPECT_EQ(lCurve->GetKeyAttribute(1)->mFlags & kBothWeighted, kBothWeighted);
    EXPECT_EQ(lCurve->GetKeyAttribute(1)->GetFixed(2), 1999);

    lCurve->SetKeyConstantMode(2, 0x100);
    EXPECT_EQ(lCurve->GetKeyAttribute(2)->mFlags & 0x100, 0x100u);
    lCurve->SetKeyBreak(1, true);
    EXPECT_EQ(lCurve->GetKeyTangentMode(1), KA::eTangentUser | KA::eTangentBreak);
    lCurve->SetKeyBreak(1, false);
    EXPECT_EQ(lCurve->GetKeyTangentMode(1), KA::eTangentUser);
    // Out of range: nothing.
    lCurve->SetKeyBreak(7, true);
    lCurve->SetKeyInterpolation(-1, KA::eInterpolationLinear);
}

} // namespace
} // namespace pqxsdk_2012_0::test
