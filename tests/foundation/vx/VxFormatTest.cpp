// Integer texts, bounded formatting and the wide formatter of vx.
#include "vx/FindWideChar.h"
#include "vx/FormatText.h"
#include "vx/IntegerText.h"
#include "vx/WideFormatCase.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

namespace {

// Exact texts, return values and buffer contents are checked for number formatting and parsing,
// for bounded narrow and wide formatting, and for two small helpers on wide strings. Integer texts
// live in numbered slots that belong to the calling thread, so a returned pointer changes its text
// when the same thread uses that slot again. The bounded formatters write into the caller's buffer
// and answer the length, or -1 if the text was cut or the format failed. Most cases use a buffer
// just large enough to show where that limit lies.
TEST(VxFormat, IntegerTextsFillTheirSlot)
{
    const char *pMin = vx::FormatInt64(std::numeric_limits<int64_t>::min(), 3);
    const char *pMax = vx::FormatUInt64(std::numeric_limits<uint64_t>::max(), 4);
    EXPECT_STREQ(pMin, "-9223372036854775808");
    EXPECT_STREQ(pMax, "18446744073709551615");
    // Distinct slots keep their texts; the same slot is overwritten.
    EXPECT_NE(pMin, pMax);
    EXPECT_EQ(vx::FormatInt64(7, 3), pMin);
    EXPECT_STREQ(pMin, "7");
    EXPECT_STREQ(pMax, "18446744073709551615");
}

TEST(VxFormat, IntegerSlotsBelongToTheirThread)
{
    const char *pMain = vx::FormatInt64(1, 0);
    const char *pOther = nullptr;
    std::thread cThread([&] { pOther = vx::FormatInt64(2, 0); });
    // The join has to come first: until then pOther may still be unset or being written.
    cThread.join();
    // Both threads used slot 0. Only the address of the other text is compared, as its thread has
    // ended and the text should not be read any more.
    EXPECT_NE(pMain, pOther);
    EXPECT_STREQ(pMain, "1");
}

TEST(VxFormat, SlotOutOfRangeWritesNothing)
{
#ifdef NDEBUG
    // With assertions compiled out, a bad slot on either side of the range yields an empty text.
    EXPECT_STREQ(vx::FormatInt64(5, 16), "");
    EXPECT_STREQ(vx::FormatUInt64(5, -1), "");
#else
    EXPECT_DEATH(vx::FormatInt64(5, 16), "slot out of range");
#endif
}

TEST(VxFormat, ParseReadsLeadingNumbersAndSaturates)
{
    struct Case
    {
        const char *pText;
        int64_t iSigned;
        uint64_t iUnsigned;
    };
    // Signed results stop at the limits of int64_t. For the unsigned column, "-5" gives 2^64 - 5,
    // and a magnitude of 2^63 + 1 negates to 2^63 - 1. A magnitude of 2^64 no longer fits, so it
    // gives UINT64_MAX without being negated.
    const Case aCases[] = {
        {"123abc", 123, 123},
        {"abc", 0, 0},
        {"", 0, 0},
        {"-5", -5, uint64_t(-5)},
        {"  42", 42, 42},
        {"9223372036854775807", INT64_MAX, 9223372036854775807u},
        {"9223372036854775808", INT64_MAX, 9223372036854775808u},
        // Unsigned reading negates a signed magnitude modulo 2^64, as scanning does.
        {"-9223372036854775809", INT64_MIN, 9223372036854775807u},
        {"-18446744073709551616", INT64_MIN, UINT64_MAX},
        {"18446744073709551616", INT64_MAX, UINT64_MAX},
        {"99999999999999999999999", INT64_MAX, UINT64_MAX},
    };
    for (const Case &c : aCases)
    {
        EXPECT_EQ(vx::ParseInt64(c.pText), c.iSigned) << c.pText;
        EXPECT_EQ(vx::ParseUInt64(c.pText), c.iUnsigned) << c.pText;
    }
}

TEST(VxFormat, FormatTextCountsATextReachingTheLastCharacterAsCut)
{
    char aBuffer[6];
    // The filler leaves no zero in the buffer, so a terminator found later was written by the
    // call.
    std::memset(aBuffer, 'x', sizeof aBuffer);
    EXPECT_EQ(vx::FormatText(aBuffer, sizeof aBuffer, "%s", "abcd"), 4);
    EXPECT_STREQ(aBuffer, "abcd");
    std::memset(aBuffer, 'x', sizeof aBuffer);
    // Five characters and a terminator would just fill the six bytes, yet this counts as cut; the
    // longest text reported as complete is two shorter than the buffer.
    EXPECT_EQ(vx::FormatText(aBuffer, sizeof aBuffer, "%s", "abcde"), -1);
    EXPECT_EQ(aBuffer[5], 0);
    std::memset(aBuffer, 'x', sizeof aBuffer);
    // The full text would be "123456-long"; the first five characters are kept and terminated.
    EXPECT_EQ(vx::FormatText(aBuffer, sizeof aBuffer, "%d-%s", 123456, "long"), -1);
    EXPECT_STREQ(aBuffer, "12345");
    EXPECT_EQ(vx::FormatText(aBuffer, 0, "%s", "a"), -1);
}

TEST(VxFormat, NumbersUseTheCLocaleWhateverTheProcessSet)
{
    // Copied into a string because later setlocale calls may overwrite the text behind the
    // returned pointer.
    const std::string sOld = std::setlocale(LC_ALL, nullptr);
    const char *pCommaLocale = nullptr;
    // Locale names differ between systems, so the first one that can be set is used. A failed
    // attempt leaves the locale unchanged.
    for (const char *pName : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"})
        if (std::setlocale(LC_ALL, pName))
        {
            pCommaLocale = pName;
            break;
        }
    if (!pCommaLocale)
        GTEST_SKIP() << "no locale with a decimal comma on this system";
    char aNarrow[32];
    char16_t aWide[32];
    const int iNarrow = vx::FormatText(aNarrow, sizeof aNarrow, "%.2f", 1.5);
    const int iWide = vx::FormatWideText(aWide, 32, u"%.2f", 1.5);
    // The locale applies to the whole process, so it is put back before the results are checked
    // and other tests run.
    std::setlocale(LC_ALL, sOld.c_str());
    EXPECT_EQ(iNarrow, 4);
    EXPECT_STREQ(aNarrow, "1.50") << pCommaLocale;
    EXPECT_EQ(iWide, 4);
    EXPECT_EQ(std::u16string(aWide), u"1.50") << pCommaLocale;
}

TEST(VxFormat, SwapWideFormatCaseSwapsOnlyConversionLetters)
{
    // Flags, width and precision are passed over to reach the letter. "%%" is consumed as a pair,
    // so the c behind it is plain text; an l prefix already fixes the meaning, so "%ls" stays; an
    // unfinished conversion at the end is copied as it is.
    const std::pair<const char16_t *, const char16_t *> aCases[] = {
        {u"%s=%-10.3S%%c", u"%S=%-10.3s%%c"},
        {u"%ls", u"%ls"},
        {u"%c%C%d", u"%C%c%d"},
        {u"plain s and c", u"plain s and c"},
        {u"100%", u"100%"},
        {u"%5.", u"%5."},
    };
    for (const auto &[pFormat, pExpected] : aCases)
        EXPECT_EQ(vx::SwapWideFormatCase(pFormat), std::u16string(pExpected));
}

// The text of a wide format, or "<-1>" when formatting answered -1.
template<typename... Arguments>
std::u16string FormatWideForTest(const char16_t *pFormat, Arguments... arguments)
{
    char16_t aBuffer[64];
    const int iLength = vx::FormatWideText(aBuffer, 64, pFormat, arguments...);
    if (iLength < 0)
        return u"<-1>";
    // The answered length counts char16_t units without the terminator, so a character outside the
    // basic plane counts as two.
    EXPECT_EQ(std::u16string(aBuffer).size(), size_t(iLength));
    return aBuffer;
}

TEST(VxFormat, WideTextKeepsThePosixMeaningOfTheLetters)
{
    EXPECT_EQ(FormatWideForTest(u"%s %S %d", "abc", u"xyz", 42), u"abc xyz 42");
    EXPECT_EQ(FormatWideForTest(u"[%5s|%-5S]", "ab", u"cd"), u"[   ab|cd   ]");
    // Precision limits the characters taken from a string: two of "abc" and one of "xyz".
    EXPECT_EQ(FormatWideForTest(u"%.2s%.1ls", "abc", u"xyz"), u"abx");
    EXPECT_EQ(FormatWideForTest(u"%c%C%lc", 'a', u'\u00e9', u'\u4e2d'), u"a\u00e9\u4e2d");
    // Narrow strings are UTF-8; a broken sequence becomes the replacement character.
    EXPECT_EQ(FormatWideForTest(u"%s", "gr\xc3\xbc\xc3\x9f \xe4\xb8\xad \xf0\x9f\x98\x80"),
              u"gr\u00fc\u00df \u4e2d \U0001F600");
    // The byte C3 announces a second byte, but z cannot be one. Only the broken byte is replaced,
    // and z is kept.
    EXPECT_EQ(FormatWideForTest(u"%s", "a\xc3z"), u"a\ufffdz");
    // The star takes its width from the arguments, so 4 and 7 print as 7 padded to four places.
    EXPECT_EQ(FormatWideForTest(u"%lld|%05u|%x|%*d|%-4d|", -1234567890123LL, 42u, 255u, 4, 7, 3),
              u"-1234567890123|00042|ff|   7|3   |");
    EXPECT_EQ(FormatWideForTest(u"100%% %g %.3e", 0.25, 1234.5), u"100% 0.25 1.234e+03");
}

TEST(VxFormat, WideTextIsCutAndTerminatedLikeNarrowText)
{
    char16_t aBuffer[6];
    EXPECT_EQ(vx::FormatWideText(aBuffer, 6, u"%S", u"abcd"), 4);
    EXPECT_EQ(std::u16string(aBuffer), u"abcd");
    EXPECT_EQ(vx::FormatWideText(aBuffer, 6, u"%S", u"abcde"), -1);
    EXPECT_EQ(aBuffer[5], 0);
    // The cut falls inside the second conversion: of "12345678" the first five units remain.
    EXPECT_EQ(vx::FormatWideText(aBuffer, 6, u"%d%s", 1234, "5678"), -1);
    EXPECT_EQ(std::u16string(aBuffer), u"12345");
    // An unknown conversion or %n fails rather than reading or writing through an argument.
    int iWritten = 0;
    EXPECT_EQ(vx::FormatWideText(aBuffer, 6, u"a%n", &iWritten), -1);
    EXPECT_EQ(iWritten, 0);
    // Text written before the failing conversion stays in the buffer and is terminated.
    EXPECT_EQ(std::u16string(aBuffer), u"a");
}

TEST(VxFormat, FindWideCharFindsTheFirstOccurrence)
{
    const char16_t *pText = u"abcabc";
    EXPECT_EQ(vx::FindWideChar(pText, u'b'), pText + 1);
    EXPECT_EQ(vx::FindWideChar(pText, u'z'), nullptr);
    // The terminator counts as part of the text, so searching for zero gives its address and not
    // null.
    EXPECT_EQ(vx::FindWideChar(pText, u'\0'), pText + 6);
}

} // namespace
