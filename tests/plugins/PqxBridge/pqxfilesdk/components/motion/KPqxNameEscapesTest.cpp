// Escaping name characters into their number forms and back: the encoding rules, the two
// decoded forms, malformed escapes, and the round trip of random byte strings.
#include "motion/KPqxNameEscapes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace pqxsdk_2012_0;

namespace pqx_name_escapes_test {

// Takes the length from the KString instead of stopping at a zero byte, so the comparison covers
// the whole contents.
std::string EscapeText(const KString &pText)
{
    return std::string(pText.BufferConst(), size_t(pText.GetLen()));
}

TEST(PqxNameEscapes, EncodingAndDecoding)
{
    // mFirstRule turns on the stricter rule for the first character; mAllowed lists additional
    // characters to leave alone.
    struct EncodeRow
    {
        std::string mName;
        bool mFirstRule;
        const char *mAllowed;
        std::string mEncoded;
    };
    // An escape is PQXASC and the byte value in three decimal digits: a blank is 032, '1' is 049
    // and the byte e9 is 233. A digit is escaped only in first place with the rule on, and an
    // allowed character passes even there.
    const EncodeRow cEncodeRows[] = {
        {"my node", true, "", "myPQXASC032node"},
        {"1abc", true, "", "PQXASC049abc"},
        {"1abc", false, "", "1abc"},
        {"a_b", false, "", "aPQXASC095b"},
        {"a_b", false, "_", "a_b"},
        {"_ab", true, "_", "_ab"},
        {std::string("x\xe9", 2), false, "", "xPQXASC233"},
        {std::string("x\xe9", 2), false, "\xe9", std::string("x\xe9", 2)},
    };
    for (const EncodeRow &lRow : cEncodeRows) {
        KString lName(lRow.mName.c_str());
        // The result tells whether the name was changed, so it must be false exactly where both
        // texts of a row are equal.
        EXPECT_EQ(KPqxEncodeNameChars(lName, lRow.mFirstRule, KString(lRow.mAllowed)), lRow.mEncoded != lRow.mName);
        EXPECT_EQ(EscapeText(lName), lRow.mEncoded) << lRow.mName;
    }

    struct DecodeRow
    {
        std::string mName;
        std::string mDecoded;
    };
    // PQXASC takes exactly three decimal digits, so "0321" is a blank and a '1'. PQXCHR takes five
    // hexadecimal digits and yields UTF-8: 000e9 becomes c3 a9. In the nested row 067 is 'C',
    // which completes PQXASC032. Values that cannot stand stay: 000, 300 above a byte, and the
    // surrogate d800.
    const DecodeRow cDecodeRows[] = {
        {"aPQXASC032b", "a b"},
        {"xPQXCHR000e9", "x\xc3\xa9"},
        {"PQXCHR020acPQXCHR00041", "\xe2\x82\xac" "A"},
        {"aPQXASC032PQXCHR00041", "a PQXCHR00041"}, // one form a call
        {"PQXASC0321", " 1"},
        {"PQXASPQXASC067032", " "}, // a decoded escape may complete another
        // Malformed escapes stay as they are.
        {"endPQXASC", "endPQXASC"},
        {"PQXASC4x7", "PQXASC4x7"},
        {"PQXASC000", "PQXASC000"},
        {"PQXASC300PQXASC065", "PQXASC300A"},
        {"PQXCHR0d800", "PQXCHR0d800"},
        {"PQXCHR12", "PQXCHR12"},
        {"plain", "plain"},
    };
    for (const DecodeRow &lRow : cDecodeRows) {
        KString lName(lRow.mName.c_str());
        EXPECT_EQ(KPqxDecodeNameChars(lName), lRow.mDecoded != lRow.mName) << lRow.mName;
        EXPECT_EQ(EscapeText(lName), lRow.mDecoded) << lRow.mName;
    }

    // The letter is at 1, 3 and 5, and the last place counts. A missing letter and a null text
    // both give -1.
    EXPECT_EQ(KPqxWideReverseFind(L'a', L"banana"), 5);
    EXPECT_EQ(KPqxWideReverseFind(L'x', L"banana"), -1);
    EXPECT_EQ(KPqxWideReverseFind(L'a', nullptr), -1);
}

TEST(PqxNameEscapes, RandomNamesComeBack)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937 lRandom(291);
    // Bytes start at 1 because a zero would end the name early when it is passed as a C string.
    std::uniform_int_distribution<int> lByte(1, 255), lLength(0, 24), lRule(0, 1);
    for (int i = 0; i < 10000; ++i) {
        std::string lName;
        for (int n = lLength(lRandom); n > 0; --n)
            lName += char(lByte(lRandom));
        // Letters are not escaped, so a name that already holds a prefix could be decoded into
        // something else: "PQXASC065" would come back as "A".
        if (lName.find("PQXASC") != std::string::npos || lName.find("PQXCHR") != std::string::npos)
            continue;
        KString lText(lName.c_str());
        KPqxEncodeNameChars(lText, lRule(lRandom) != 0, KString("_-"));
        KPqxDecodeNameChars(lText);
        ASSERT_EQ(EscapeText(lText), lName);
    }
}

} // namespace pqx_name_escapes_test
