// The text conversions: buffer sizes from the SDK's entries, null sources, round trips checked
// against glibc's iconv, and ill-formed input replaced per maximal subpart.
#include "core/string/KPqxTextConversion.h"

#include "../../../CountingMemory.h"

#include <iconv.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_text_conversion_test {

class KPqxTextConversion : public CountingMemory
{
};

std::u16string Wide(const char *pText)
{
    char16_t *lWide = reinterpret_cast<char16_t *>(1);
    KPqxUtf8ToWide(pText, &lWide);
    std::u16string lResult = lWide ? std::u16string(lWide) : u"<null>";
    KPqxMemFree(lWide);
    return lResult;
}

std::string Narrow(const char16_t *pText)
{
    char *lNarrow = nullptr;
    KPqxWideToUtf8(pText, &lNarrow);
    std::string lResult = lNarrow ? std::string(lNarrow) : "<null>";
    KPqxMemFree(lNarrow);
    return lResult;
}

/// glibc's conversion of the bytes between two encodings.
std::string Iconv(const std::string &pBytes, const char *pFrom, const char *pTo)
{
    iconv_t lCodec = iconv_open(pTo, pFrom);
    EXPECT_NE(lCodec, reinterpret_cast<iconv_t>(-1));
    std::string lInput = pBytes;
    std::string lOutput(pBytes.size() * 4 + 8, '\0');
    char *lIn = lInput.data();
    char *lOut = lOutput.data();
    size_t lInLeft = lInput.size(), lOutLeft = lOutput.size();
    EXPECT_NE(iconv(lCodec, &lIn, &lInLeft, &lOut, &lOutLeft), static_cast<size_t>(-1));
    iconv_close(lCodec);
    lOutput.resize(lOutput.size() - lOutLeft);
    return lOutput;
}

TEST_F(KPqxTextConversion, NullSourcesGiveNullAndAllocateNothing)
{
    char16_t *lWide = reinterpret_cast<char16_t *>(1);
    char *lNarrow = reinterpret_cast<char *>(1);
    KPqxUtf8ToWide(nullptr, &lWide);
    EXPECT_EQ(lWide, nullptr);
    lWide = reinterpret_cast<char16_t *>(1);
    KPqxAnsiToWide(nullptr, &lWide);
    EXPECT_EQ(lWide, nullptr);
    for (auto lConvert : {&KPqxAnsiToUtf8, &KPqxUtf8ToAnsi}) {
        lNarrow = reinterpret_cast<char *>(1);
        lConvert(nullptr, &lNarrow);
        EXPECT_EQ(lNarrow, nullptr);
    }
    for (auto lConvert : {&KPqxWideToUtf8, &KPqxWideToAnsi}) {
        lNarrow = reinterpret_cast<char *>(1);
        lConvert(nullptr, &lNarrow);
        EXPECT_EQ(lNarrow, nullptr);
    }
    EXPECT_EQ(Counts().mAllocs, 0u);
}

TEST_F(KPqxTextConversion, BuffersHaveTheirSizes)
{
    const char lText[] = "h\xC3\xA9llo";   // 6 bytes, 5 characters
    const char16_t lWideText[] = u"h\u00E9llo\U0001F600"; // 7 units
    struct Row
    {
        const char *mName;
        std::function<void()> mConvert;
        std::vector<size_t> mSizes;
    };
    const Row lRows[] = {
        {"UTF-8 to wide", [&] { char16_t *o; KPqxUtf8ToWide(lText, &o); KPqxMemFree(o); }, {14}},
        {"ANSI to wide", [&] { char16_t *o; KPqxAnsiToWide(lText, &o); KPqxMemFree(o); }, {14}},
        {"wide to UTF-8", [&] { char *o; KPqxWideToUtf8(lWideText, &o); KPqxMemFree(o); }, {64}},
        {"wide to ANSI", [&] { char *o; KPqxWideToAnsi(lWideText, &o); KPqxMemFree(o); }, {22}},
        // Exactly sized steps: 5 + 1 units, then 6 + 1 bytes.
        {"ANSI to UTF-8", [&] { char *o; KPqxAnsiToUtf8(lText, &o); KPqxMemFree(o); }, {12, 7}},
        {"UTF-8 to ANSI", [&] { char *o; KPqxUtf8ToAnsi(lText, &o); KPqxMemFree(o); }, {14, 7}},
    };
    for (const Row &r : lRows) {
        Counts() = MemoryCounts();
        r.mConvert();
        EXPECT_EQ(Counts().mSizes, r.mSizes) << r.mName;
        EXPECT_EQ(Counts().mLive, 0) << r.mName << ": the intermediate is released";
    }
}

TEST_F(KPqxTextConversion, RoundTripsAgreeWithIconv)
{
    EXPECT_EQ(Wide(""), u"");
    EXPECT_EQ(Narrow(u""), "");
    std::mt19937 lRandom(7);
    // Scalar values of every encoded length, surrogate pairs included.
    const char32_t lRanges[][2] = {{0x01, 0x7F}, {0x80, 0x7FF}, {0x800, 0xD7FF}, {0xE000, 0xFFFF}, {0x10000, 0x10FFFF}};
    for (int lString = 0; lString < 10000; ++lString) {
        std::u32string lScalars;
        const int lLength = static_cast<int>(lRandom() % 12);
        for (int i = 0; i < lLength; ++i) {
            const auto &lRange = lRanges[lRandom() % 5];
            lScalars += static_cast<char32_t>(lRange[0] + lRandom() % (lRange[1] - lRange[0] + 1));
        }
        const std::string lUtf8 =
            Iconv(std::string(reinterpret_cast<const char *>(lScalars.data()), lScalars.size() * 4), "UTF-32LE", "UTF-8");
        const std::string lUtf16 = Iconv(lUtf8, "UTF-8", "UTF-16LE");
        const std::u16string lWide = Wide(lUtf8.c_str());
        ASSERT_EQ(std::string(reinterpret_cast<const char *>(lWide.data()), lWide.size() * 2), lUtf16) << lString;
        ASSERT_EQ(Narrow(lWide.c_str()), lUtf8) << lString;
    }
}

TEST_F(KPqxTextConversion, IllFormedInputIsReplacedPerMaximalSubpart)
{
    EXPECT_EQ(Wide("\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64"),
              u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd");
    EXPECT_EQ(Wide("\xC0\xAF"), u"\uFFFD\uFFFD") << "overlong";
    EXPECT_EQ(Wide("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD") << "encoded surrogate";
    EXPECT_EQ(Wide("\xF4\x90\x80\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD") << "past U+10FFFF";
    EXPECT_EQ(Wide("\xE2\x82"), u"\uFFFD") << "cut at the end";
    const char16_t lLone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
    EXPECT_EQ(Narrow(lLone), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST_F(KPqxTextConversion, ResultsEndInsideTheirBuffers)
{
    // Ill-formed bytes grow to three bytes each: the byte-sized result is cut at a character
    // boundary and still ends with a zero.
    char *lAnsi = nullptr;
    KPqxUtf8ToAnsi("\x80\x80\x80", &lAnsi);
    ASSERT_NE(lAnsi, nullptr);
    EXPECT_STREQ(lAnsi, "\xEF\xBF\xBD") << "one of three replacements fits in four bytes";
    KPqxMemFree(lAnsi);
    KPqxUtf8ToAnsi("ab\x80", &lAnsi);
    EXPECT_STREQ(lAnsi, "ab");
    KPqxMemFree(lAnsi);
    KPqxAnsiToUtf8("ab\x80", &lAnsi);
    EXPECT_STREQ(lAnsi, "ab\xEF\xBF\xBD") << "the exactly sized form has room for everything";
    KPqxMemFree(lAnsi);

    Counts().mFail = true;
    char16_t *lWide = reinterpret_cast<char16_t *>(1);
    KPqxUtf8ToWide("abc", &lWide);
    EXPECT_EQ(lWide, nullptr);
}

} // namespace pqx_text_conversion_test
