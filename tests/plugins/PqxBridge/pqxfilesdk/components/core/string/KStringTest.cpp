// The SDK's string: the derived strings, searches, tokens, trimming and padding over a table of
// cases, byte order and case, zero bytes inside, and number texts in any process locale.
#include "../../../DecimalCommaLocale.h"
#include "core/string/KString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <functional>
#include <string>

using namespace pqxsdk_2012_0;

namespace k_string_test {

std::string Bytes(const KString &pString)
{
    return std::string(pString.BufferConst(), pString.GetLen());
}

struct DerivedCase
{
    const char *mName;
    std::function<KString()> mMake;
    std::string mExpected;
};

TEST(KString, DerivedStringsFollowTheirRules)
{
    const KString abc("abc");
    const KString lCommas(",a,,b,");
    const DerivedCase lCases[] = {
        {"Mid 1,100", [&] { return abc.Mid(1, 100); }, "bc"},
        {"Mid 3", [&] { return abc.Mid(3); }, ""},
        {"Mid 4 (past the end)", [&] { return abc.Mid(4); }, ""},
        {"Mid 1,1", [&] { return abc.Mid(1, 1); }, "b"},
        {"Left 10", [&] { return abc.Left(10); }, "abc"},
        {"Left 2", [&] { return abc.Left(2); }, "ab"},
        {"Right 10", [&] { return abc.Right(10); }, "abc"},
        {"Right 2", [&] { return abc.Right(2); }, "bc"},
        {"Right 0", [&] { return abc.Right(0); }, ""},
        {"Trim right", [] { return KString("  ab  ").Trim(0); }, "  ab"},
        {"Trim left", [] { return KString("  ab  ").Trim(1); }, "ab  "},
        {"Trim both", [] { return KString("  ab  ").Trim(2); }, "ab"},
        {"Trim blanks right", [] { return KString(" \t\n\v\f\r ").Trim(0); }, ""},
        {"Trim blanks left", [] { return KString("   ").Trim(1); }, ""},
        {"Trim blanks both", [] { return KString("   ").Trim(7); }, ""},
        {"Pad both 7", [&] { return abc.Pad(KString::eBoth, 7, '*'); }, "**abc**"},
        {"Pad both 6", [&] { return abc.Pad(KString::eBoth, 6, '*'); }, "*abc**"},
        {"Pad right cuts", [&] { return abc.Pad(KString::eRight, 2); }, "ab"},
        {"Pad right 5", [&] { return abc.Pad(KString::eRight, 5, '.'); }, "abc.."},
        {"Pad left 5", [&] { return abc.Pad(KString::eLeft, 5, '-'); }, "--abc"},
        {"Pad other type", [&] { return abc.Pad(static_cast<KString::PaddingType>(5), 6, '-'); }, "abc"},
        {"Token 0", [&] { return lCommas.GetToken(0, ","); }, "a"},
        {"Token 1", [&] { return lCommas.GetToken(1, ","); }, "b"},
        {"Token 2", [&] { return lCommas.GetToken(2, ","); }, ""},
        {"Token -1", [&] { return lCommas.GetToken(-1, ","); }, ""},
        {"Token of no set", [&] { return lCommas.GetToken(0, ""); }, ",a,,b,"},
        {"Upper", [] { return KString("a\xC3\xA9z").ToUpper(); }, "A\xC3\xA9Z"},
        {"Lower", [] { return KString("A\xC3\x89Z").ToLower(); }, "a\xC3\x89z"},
    };
    for (const DerivedCase &c : lCases)
        EXPECT_EQ(Bytes(c.mMake()), c.mExpected) << c.mName;
    EXPECT_EQ(lCommas.GetTokenCount(","), 2);
    EXPECT_EQ(lCommas.GetTokenCount(nullptr), 1);
    EXPECT_EQ(KString().GetTokenCount(""), 0);
    EXPECT_EQ(abc, "abc") << "derived strings leave their source unchanged";
}

TEST(KString, SearchesAndReplacements)
{
    const KString abc("abc");
    constexpr size_t kNotFound = static_cast<size_t>(-1);
    EXPECT_EQ(abc.Find('c'), 2u);
    EXPECT_EQ(abc.Find('a', 1), kNotFound);
    EXPECT_EQ(abc.Find("bc"), 1u);
    EXPECT_EQ(abc.Find("", 2), 2u);
    EXPECT_EQ(abc.Find(nullptr, 3), 3u);
    EXPECT_EQ(abc.Find("", 4), kNotFound);
    EXPECT_EQ(static_cast<int>(abc.Find("x")), -1);
    EXPECT_EQ(KString("abca").ReverseFind('a'), 3u);
    EXPECT_EQ(abc.FindOneOf("xc"), 2u);
    EXPECT_EQ(abc.FindOneOf(""), kNotFound);
    EXPECT_EQ(abc.FindOneOf(nullptr), kNotFound);

    KString lAs("aaa");
    EXPECT_TRUE(lAs.FindAndReplaceAll("a", ""));
    EXPECT_TRUE(lAs.IsEmpty());
    KString lGrow("aXa");
    EXPECT_TRUE(lGrow.FindAndReplaceAll("a", "aa")) << "the search resumes after the text put in";
    EXPECT_EQ(lGrow, "aaXaa");
    KString lSame("abc");
    EXPECT_FALSE(lSame.FindAndReplaceAll("", "x")) << "an empty search text replaces nothing";
    EXPECT_FALSE(lSame.FindAndReplaceAll("z", "x"));
    EXPECT_EQ(lSame, "abc");
    EXPECT_TRUE(lSame.FindAndReplace("b", "BB"));
    EXPECT_EQ(lSame, "aBBc");
    EXPECT_FALSE(lSame.FindAndReplace("a", "x", 1));
    EXPECT_TRUE(lSame.ReplaceAll('B', 'b'));
    EXPECT_EQ(lSame, "abbc");
    EXPECT_FALSE(lSame.ReplaceAll('q', 'r'));
}

TEST(KString, ComparisonsAreByteWiseAndUnsigned)
{
    const KString lEmpty;
    EXPECT_TRUE(lEmpty == static_cast<const char *>(nullptr));
    EXPECT_EQ(lEmpty.Compare(nullptr), 0);
    EXPECT_TRUE(KString("a") < KString("\x80"));
    EXPECT_TRUE(KString("a") < "\x80");
    EXPECT_TRUE(KString("ab") > "a") << "a prefix is the lesser";
    EXPECT_TRUE(KString("ab") != KString("ac"));
    EXPECT_TRUE(KString("ab") <= "ab");
    EXPECT_TRUE(KString("b") >= KString("ab"));
    EXPECT_EQ(KString("ABC").CompareNoCase("abc"), 0);
    EXPECT_LT(KString("abc").CompareNoCase("ABD"), 0);
    EXPECT_NE(KString("\xC3\x89").CompareNoCase("\xC3\xA9"), 0) << "only ASCII letters fold";
    // Bytes that differ order as lowered: "a" before "B", "[" (between the cases) before "A".
    EXPECT_LT(KString("a").CompareNoCase("B"), 0);
    EXPECT_GT(KString("B").CompareNoCase("a"), 0);
    EXPECT_LT(KString("[").CompareNoCase("A"), 0);
    EXPECT_LT(KString("aBc").CompareNoCase("AbCd"), 0) << "a prefix in another case is the lesser";
    EXPECT_GT(KString("AbCd").CompareNoCase("aBc"), 0);
    EXPECT_EQ(KString("").CompareNoCase(""), 0);
    EXPECT_GT(KString("abc").Compare("ab"), 0);
}

TEST(KString, AZeroByteInsideEndsDerivedStringsButNotCopies)
{
    const KString lZero("ab\0cd", 5);
    ASSERT_EQ(lZero.GetLen(), 5u);
    EXPECT_EQ(Bytes(lZero.Mid(0)), "ab");
    EXPECT_EQ(Bytes(lZero.Mid(3)), "cd");
    EXPECT_EQ(Bytes(lZero.Left(4)), "ab");
    EXPECT_EQ(Bytes(lZero.Right(5)), "ab");
    EXPECT_EQ(Bytes(lZero.ToUpper()), "AB");
    EXPECT_EQ(lZero.GetTokenCount(","), 1);
    EXPECT_EQ(Bytes(lZero.GetToken(0, ",")), "ab");
    EXPECT_EQ(Bytes(KString(" ab\0cd ", 7).Trim()), std::string("ab\0cd", 5));
    EXPECT_EQ(KString(lZero).GetLen(), 5u);
    EXPECT_EQ(lZero[2], '\0');
    EXPECT_EQ(lZero[5], '\0') << "the length designates the terminator";
}

TEST(KString, BuildingAndNumberTexts)
{
    EXPECT_EQ(KString(2.5), "2.500000");
    EXPECT_EQ(KString(2.5f), "2.500000");
    EXPECT_EQ(KString(-7), "-7");
    EXPECT_EQ(KString(1e20), "100000000000000000000.000000");
    EXPECT_EQ(KString('x', 3), "xxx");
    EXPECT_TRUE(KString('x', 0).IsEmpty());
    EXPECT_TRUE(KString(nullptr, 4).IsEmpty());
    EXPECT_TRUE(KString(static_cast<const char *>(nullptr)).IsEmpty());

    KString s("a");
    s += KString("b");
    s += 'c';
    s += "d";
    s += static_cast<const char *>(nullptr);
    s += 1;
    s += 0.5;
    EXPECT_EQ(s, "abcd10.500000");
    EXPECT_EQ(KString("x") + KString("y") + 'z' + "w" + 3 + 1.5f, "xyzw31.500000");
    s.Copy("hello", 3);
    EXPECT_EQ(s, "hel");
    s.Copy(nullptr, 3);
    EXPECT_EQ(s, "hel");
    s.Append("lo there", 2);
    s.Append(nullptr, 2);
    s.Append("!", 9);
    EXPECT_EQ(s, "hello!");
    KString t("other");
    s.Swap(t);
    EXPECT_EQ(s, "other");
    EXPECT_EQ(t, "hello!");
    EXPECT_TRUE(t.Clear().IsEmpty());
    t = 'q';
    EXPECT_EQ(t, "q");
    t = 12;
    EXPECT_EQ(t, "12");
    t = 0.25;
    EXPECT_EQ(t, "0.250000");
    t = static_cast<const char *>(nullptr);
    EXPECT_TRUE(t.IsEmpty());
    t = "xy";
    t[0] = 'z';
    t.Buffer()[1] = 'w';
    EXPECT_STREQ(static_cast<const char *>(t), "zw");
}

TEST(KString, NumberTextsIgnoreTheProcessLocale)
{
    pqxsdk_2012_0::test::DecimalCommaLocale lLocale;
    if (!lLocale.IsActive())
        GTEST_SKIP() << "no decimal-comma locale could be made";
    char lProbe[16];
    std::snprintf(lProbe, sizeof lProbe, "%.1f", 2.5);
    ASSERT_STREQ(lProbe, "2,5");
    EXPECT_EQ(KString(2.5), "2.500000");
}

} // namespace k_string_test
