/*
 * Checks base64 encoding and decoding in three steps: a table of known pairs, a list of refusals
 * and capacity limits, and 10000 random buffers compared with an outside oracle. Both directions
 * report the length they produced, or -1 when they refuse. The random test writes its buffers as
 * records, has the oracle encode them, then compares texts and decodes them back to the first
 * bytes.
 */
#include "fileio/KPqxBase64.h"
#include "StreamFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <string>

using namespace pqxsdk_2012_0;

TEST(PqxBase64, EncodesAndDecodesTheTableCases)
{
    struct Case
    {
        const char *mBytes;
        const char *mText;
    };
    const Case lCases[] = {{"Man", "TWFu"}, {"Ma", "TWE="}, {"M", "TQ=="}, {"Many hands", "TWFueSBoYW5kcw=="}};
    for (const Case &lCase : lCases) {
        const int lSize = static_cast<int>(std::strlen(lCase.mBytes));
        KString lText;
        EXPECT_EQ(KPqxBase64::EncodeToString(lCase.mBytes, lSize, lText), static_cast<int>(std::strlen(lCase.mText)));
        EXPECT_STREQ(lText, lCase.mText);
        // Zero-filled because the decoder's result is a byte count: the zeros left behind the
        // bytes end the string for the STREQ below.
        char lBack[32] = {};
        EXPECT_EQ(KPqxBase64::DecodeText(lCase.mText, lBack, sizeof lBack), lSize) << lCase.mText;
        EXPECT_STREQ(lBack, lCase.mBytes);
    }
}

TEST(PqxBase64, RejectsBadTextsAndShortCapacities)
{
    char lOut[64];
    struct Case
    {
        const char *mText;
        int mCapacity;
        int mExpected;
    };
    // "TWFuT" has five characters, not a multiple of four. "TWFu" holds three bytes, so a capacity
    // of 2 is refused and 3 is just enough.
    const Case lCases[] = {{"TWFuT", 64, -1}, {"TW u", 64, -1}, {"TW*u", 64, -1}, {"", 64, 0},
                           {"TWFu", 2, -1},   {"TWFu", 3, 3},   {"TWE=", 3, 2}};
    for (const Case &lCase : lCases)
        EXPECT_EQ(KPqxBase64::DecodeText(lCase.mText, lOut, lCase.mCapacity), lCase.mExpected) << lCase.mText;
    EXPECT_EQ(KPqxBase64::Decode("TWFu", -4, lOut, 64), 0);

    EXPECT_EQ(KPqxBase64::Encode(nullptr, 0, lOut, 64), 0);
    EXPECT_EQ(KPqxBase64::Encode(nullptr, 3, lOut, 64), -1);
    EXPECT_EQ(KPqxBase64::Encode("M", 0, lOut, 64), 0);
    EXPECT_EQ(KPqxBase64::Encode("M", 1, lOut, 3), -1);   // below 4
    EXPECT_EQ(KPqxBase64::Encode("Man", 3, lOut, 5), -1); // (4 x 3 + 8) / 3 = 6
    // The capacity has to reach the bound of 6 although four characters are reported.
    EXPECT_EQ(KPqxBase64::Encode("Man", 3, lOut, 6), 4);
    EXPECT_EQ(KPqxBase64::Encode("Manx", 4, lOut, 7), -1); // (16 + 8) / 3 = 8
    EXPECT_EQ(KPqxBase64::Encode("Manx", 4, lOut, 8), 8);
    KString lText;
    EXPECT_EQ(KPqxBase64::EncodeToString(nullptr, 0, lText), 0);
    EXPECT_EQ(KPqxBase64::EncodeToString(nullptr, 1, lText), -1);
    // Sizes near 2^31: the bound is computed in 64 bits and refuses instead of wrapping.
    EXPECT_EQ(KPqxBase64::Encode("M", INT_MAX, lOut, INT_MAX), -1);
    // The size is far beyond the one-character input, so the refusal has to come before the bytes
    // are read.
    EXPECT_EQ(KPqxBase64::EncodeToString("M", INT_MAX, lText), -1);
    EXPECT_TRUE(lText.IsEmpty());
    EXPECT_TRUE(KPqxBase64::IsBase64Char('+'));
    EXPECT_TRUE(KPqxBase64::IsBase64Char('z'));
    EXPECT_FALSE(KPqxBase64::IsBase64Char('='));
    EXPECT_FALSE(KPqxBase64::IsBase64Char(' '));
}

TEST(PqxBase64, AgreesWithPythonOnRandomBuffers)
{
    pqxsdk_2012_0::test::StreamFolder lFolder;
    // The fixed seed gives the same buffers on each run.
    std::mt19937 lRandom(64);
    std::vector<std::vector<unsigned char>> lBuffers;
    // Sizes run from 1 to 200, never 0, so the encoded length below must be positive.
    for (int i = 0; i < 10000; ++i)
        lBuffers.push_back(pqxsdk_2012_0::test::RandomBytes(lRandom, 1 + lRandom() % 200));
    const std::string lRecords = lFolder.File("records");
    pqxsdk_2012_0::test::WriteRecords(lRecords, lBuffers);
    const auto lExpected = pqxsdk_2012_0::test::RunStreamOracle("base64", lRecords);
    ASSERT_EQ(lExpected.size(), lBuffers.size());
    for (size_t i = 0; i < lBuffers.size(); ++i) {
        const int lSize = static_cast<int>(lBuffers[i].size());
        KString lText;
        ASSERT_GT(KPqxBase64::EncodeToString(lBuffers[i].data(), lSize, lText), 0);
        ASSERT_STREQ(lText, lExpected[i].c_str()) << i;
        // Base64 text is longer than its bytes, so its length is enough room; the vector is cut to
        // the real size before the comparison.
        std::vector<unsigned char> lBack(lText.GetLen());
        ASSERT_EQ(KPqxBase64::DecodeText(lText, lBack.data(), static_cast<int>(lBack.size())), lSize);
        lBack.resize(static_cast<size_t>(lSize));
        ASSERT_EQ(lBack, lBuffers[i]) << i;
    }
}
