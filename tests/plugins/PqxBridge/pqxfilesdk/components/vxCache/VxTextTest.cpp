// Character classes, bounded formatting and text conversions of the cache library, with the
// C library's snprintf as the reference formatter and glibc's iconv as the independent
// converter.
#include "iff/VLIB/vxCharClass.h"
#include "iff/VLIB/vxFormat.h"
#include "iff/VLIB/vxTextConversion.h"

#include "VxLocaleGuard.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

/// Bytes converted by iconv between two encodings; fails the test when iconv refuses them.
std::string VxIconv(const char *pTo, const char *pFrom, const std::string &pBytes)
{
    iconv_t lConverter = iconv_open(pTo, pFrom);
    EXPECT_NE(lConverter, reinterpret_cast<iconv_t>(-1));
    // Four output bytes per input byte covers the conversions used here: a UTF-32 character takes
    // at most four bytes in UTF-8 or UTF-16, and a 16-bit unit at most three in UTF-8. The extra
    // 16 keep the buffer non-empty for empty input.
    std::string lOut(pBytes.size() * 4 + 16, '\0');
    char *lIn = const_cast<char *>(pBytes.data());
    size_t lInLeft = pBytes.size();
    char *lOutAt = lOut.data();
    size_t lOutLeft = lOut.size();
    // iconv advances both pointers and lowers both counts as it goes. It returns size_t(-1) on
    // failure, an output buffer that is too small included, so one check covers bad input and lack
    // of room.
    const size_t lResult = iconv(lConverter, &lIn, &lInLeft, &lOutAt, &lOutLeft);
    EXPECT_NE(lResult, static_cast<size_t>(-1)) << "iconv " << pFrom << " -> " << pTo;
    iconv_close(lConverter);
    lOut.resize(lOut.size() - lOutLeft);
    return lOut;
}

std::string VxUnitsAsBytes(const std::u16string &pUnits)
{
    // The length is passed in bytes because the text holds zero bytes: "A" is 41 00 in
    // little-endian order, and a string built up to a terminator would stop after the first byte.
    return std::string(reinterpret_cast<const char *>(pUnits.data()), pUnits.size() * 2);
}

std::u16string VxBytesAsUnits(const std::string &pBytes)
{
    // The division drops an odd last byte. The copy goes through memcpy because a byte buffer
    // should not be read through a pointer to 16-bit units.
    std::u16string lUnits(pBytes.size() / 2, u'\0');
    std::memcpy(lUnits.data(), pBytes.data(), lUnits.size() * 2);
    return lUnits;
}

std::u16string VxToWide(const std::string &pUtf8, bool pKeepMark = false)
{
    // A null destination asks for the size only, and the second call then gets exactly that many
    // units. Both calls need the same pKeepMark, since a kept mark is a unit of its own: EF BB BF
    // 41 needs 1 unit without it and 2 with it.
    const int lSize = vxUtf8ToWide(pUtf8.data(), static_cast<int>(pUtf8.size()), nullptr, 0, pKeepMark);
    std::u16string lWide(static_cast<size_t>(lSize), u'\0');
    EXPECT_EQ(vxUtf8ToWide(pUtf8.data(), static_cast<int>(pUtf8.size()), lWide.data(), lSize, pKeepMark), lSize);
    return lWide;
}

std::string VxToUtf8(const std::u16string &pWide)
{
    // Measured first and then converted into exactly that size, as in VxToWide. The sizes are in
    // bytes here: the two units of U+1F600 need 4.
    const int lSize = vxWideToUtf8(pWide.data(), static_cast<int>(pWide.size()), nullptr, 0);
    std::string lUtf8(static_cast<size_t>(lSize), '\0');
    EXPECT_EQ(vxWideToUtf8(pWide.data(), static_cast<int>(pWide.size()), lUtf8.data(), lSize), lSize);
    return lUtf8;
}

/// ASCII text as 16-bit units.
std::u16string VxWiden(const std::string &pAscii)
{
    return std::u16string(pAscii.begin(), pAscii.end());
}

} // namespace

TEST(VxText, CharacterClassesOfNarrowAndWideCharacters)
{
    // The table below calls the functions while it is being initialised, so the locale has to be
    // in place before it. Without an active locale the test stops here instead of reporting
    // results that belong to another one.
    VxLocaleGuard lLocale("C.UTF-8");
    ASSERT_TRUE(lLocale.mActive);
    struct Case
    {
        const char *mName;
        bool mResult;
        bool mExpected;
    };
    // High bytes are given both as a number and as a char because a char may be signed: '\x80' is
    // then -128, and a test for "less than 0x80" alone would take it for ASCII. '\xC9' checks the
    // same trap for upper case.
    const Case lCases[] = {
        {"ascii 0x80", vxIsAscii(0x80), false},
        {"ascii char 0x80", vxIsAscii('\x80'), false},
        {"ascii A", vxIsAscii('A'), true},
        {"wide ascii 0x80", vxIsAscii(u'\u0080'), false},
        {"wide alpha U+3005", vxIsAlpha(u'\u3005'), true},
        {"wide alpha 5", vxIsAlpha(u'5'), false},
        {"narrow alpha 5", vxIsAlpha('5'), false},
        {"wide alnum 5", vxIsAlnum(u'5'), true},
        {"wide print tab", vxIsPrint(u'\t'), false},
        {"wide print A", vxIsPrint(u'A'), true},
        {"line break LF", vxIsLineBreak('\n'), true},
        {"line break CR", vxIsLineBreak('\r'), true},
        {"line break tab", vxIsLineBreak('\t'), false},
        {"line break VT", vxIsLineBreak('\v'), false},
        {"wide line break LF", vxIsLineBreak(u'\n'), true},
        {"wide line break FF", vxIsLineBreak(u'\f'), false},
        {"tab", vxIsTab('\t'), true},
        {"tab space", vxIsTab(' '), false},
        {"wide tab", vxIsTab(u'\t'), true},
        {"wide tab LF", vxIsTab(u'\n'), false},
        {"negative char upper", vxIsUpper('\xC9'), false},
        {"upper after mapping", vxToUpper('a') == 'A', true},
        {"wide upper after mapping", vxToUpper(u'\u00E9') == u'\u00C9', true},
        {"wide punct !", vxIsPunct(u'!'), true},
    };
    for (const Case &lCase : lCases)
        EXPECT_EQ(lCase.mResult, lCase.mExpected) << lCase.mName;
    // These characters have to count as letters and not as punctuation, whatever the C library's
    // own tables say of them. A failure prints the code in decimal, so U+3005 shows as 12293.
    for (char16_t lExtra : {u'\u2103', u'\u3005', u'\u309B', u'\u309C', u'\u309D', u'\u309E', u'\u30FC', u'\u30FD', u'\u30FE'}) {
        EXPECT_FALSE(vxIsPunct(lExtra)) << int(lExtra);
        EXPECT_TRUE(vxIsAlpha(lExtra)) << int(lExtra);
        EXPECT_TRUE(vxIsGraph(lExtra)) << int(lExtra);
        EXPECT_TRUE(vxIsPrint(lExtra)) << int(lExtra);
    }
    // Two values outside the list: U+3006 directly follows the listed U+3005, and U+FFFF is the
    // largest value a 16-bit unit can hold.
    EXPECT_FALSE(vxIsExtraWordChar(u'\u3006'));
    EXPECT_FALSE(vxIsExtraWordChar(u'\uFFFF'));
}

TEST(VxText, FormatKeepsTwoCharactersToSpareAndStaysInsideItsBuffer)
{
    char lBuffer[16];
    // The fill makes a stray write visible: a position that still holds '#' after a call was not
    // touched by it.
    std::memset(lBuffer, '#', sizeof lBuffer);
    EXPECT_EQ(vxFormat(lBuffer, 10, "%s", "12345678"), 8);
    EXPECT_STREQ(lBuffer, "12345678");
    std::memset(lBuffer, '#', sizeof lBuffer);
    // "%d%s" gives "123456789", nine characters. With its zero that would just fill the 10 bytes,
    // but the limit is the size less two, so the call returns -1. The buffer still ends in a zero
    // at index 9, so a caller that ignores the result finds terminated text.
    EXPECT_EQ(vxFormat(lBuffer, 10, "%d%s", 1, "23456789"), -1);
    EXPECT_EQ(lBuffer[9], '\0');
    EXPECT_EQ(lBuffer[10], '#') << "written past the buffer";
    // The padding alone is far larger than the buffer, so the width has to be checked against the
    // room left and not simply written out.
    EXPECT_EQ(vxFormat(lBuffer, 10, "%1000000d", 1), -1);
    EXPECT_EQ(lBuffer[10], '#');
    std::memset(lBuffer, '#', sizeof lBuffer);
    // With size 0 there is no room even for the terminator, so the zero that a failed call writes
    // elsewhere must be left out.
    EXPECT_EQ(vxFormat(lBuffer, 0, "x"), -1);
    EXPECT_EQ(lBuffer[0], '#') << "a buffer of size 0 is not written";
    EXPECT_EQ(vxFormat(lBuffer, 10, "%lu", 99ul), 2);

    char16_t lWide[16];
    std::fill(std::begin(lWide), std::end(lWide), u'#');
    // The size of the wide formatter counts 16-bit units, not bytes, and the same two are kept to
    // spare: eight units fit into ten, nine do not.
    EXPECT_EQ(vxFormatW(lWide, 10, u"%S", u"12345678"), 8);
    EXPECT_EQ(std::u16string(lWide), u"12345678");
    EXPECT_EQ(vxFormatW(lWide, 10, u"%S", u"123456789"), -1);
    EXPECT_EQ(lWide[10], u'#');
}

TEST(VxText, FormatsRefuseWhatTheyCannotReadSafely)
{
    char lBuffer[64];
    // Passed as the argument of the formats below, so a formatter that obeyed "%n" would have a
    // real address to write to and the check for 0 would show it.
    int lCount = 0;
    // Table: format, argument; each must fail without reading or writing through a pointer.
    for (const char *lFormat : {"%n", "abc%", "%y", "%hf", "%Ld", "%zs", "%lp"})
        EXPECT_EQ(vxFormat(lBuffer, sizeof lBuffer, lFormat, &lCount), -1) << lFormat;
    EXPECT_EQ(lCount, 0);
    char16_t lWide[64];
    // The "%d" takes the 5 and the non-ASCII letter is plain text, so the refusal comes from the
    // "%n" that follows, with lCount as its argument. One bad conversion fails the whole call,
    // even after good ones.
    EXPECT_EQ(vxFormatW(lWide, 64, u"%d\u00E9%n", 5, &lCount), -1);
    // A non-ASCII unit in the place of the conversion letter is refused like an unknown letter.
    EXPECT_EQ(vxFormatW(lWide, 64, u"%\u00E9", 5), -1);
    EXPECT_EQ(lCount, 0);
}

TEST(VxText, WideFormatsReadLowerCaseTextAsNarrowAndUpperCaseAsWide)
{
    char16_t lBuffer[64];
    ASSERT_GT(vxFormatW(lBuffer, 64, u"%s|%S", "narrow", u"wide"), 0);
    EXPECT_EQ(std::u16string(lBuffer), u"narrow|wide");
    // The wide character is passed as an int, the type in which small integers travel through
    // variable arguments.
    ASSERT_GT(vxFormatW(lBuffer, 64, u"%c%C", 'n', int(u'\u00E9')), 0);
    EXPECT_EQ(std::u16string(lBuffer), u"n\u00E9");
    // "%%" is used up as a pair, so the "s" after it is plain text and takes no argument;
    // otherwise the 7 would be read as a pointer to text.
    ASSERT_GT(vxFormatW(lBuffer, 64, u"%%s %d", 7), 0);
    EXPECT_EQ(std::u16string(lBuffer), u"%s 7");
    // Precision cuts before width pads: "%5.2s" makes "pq" of "pqr" and then puts three spaces in
    // front. The "-" flag moves the padding behind the text, six spaces after "ab".
    ASSERT_GT(vxFormatW(lBuffer, 64, u"[%-8s][%.3S][%5.2s]", "ab", u"wxyz", "pqr"), 0);
    EXPECT_EQ(std::u16string(lBuffer), u"[ab      ][wxy][   pq]");
    // UTF-8 text becomes its 16-bit form; a precision never splits a surrogate pair.
    ASSERT_GT(vxFormatW(lBuffer, 64, u"%s/%.1S/%.2S", "\xC3\xA9", u"\U0001F600", u"\U0001F600"), 0);
    // The precision counts 16-bit units. U+1F600 needs two, so "%.1S" writes nothing between the
    // slashes and "%.2S" writes the whole pair.
    EXPECT_EQ(std::u16string(lBuffer), u"\u00E9//\U0001F600");

    // The swap itself, for each written form; flags other than "-" leave a conversion alone.
    struct Swap
    {
        std::u16string mFormat;
        std::u16string mSwapped;
    };
    // Only the case of a letter changes. "%%s" is an escaped percent sign and text, a length such
    // as "l" or "h" already fixes the width of the text, and "100%" ends before a letter, where
    // the scan has to stop. "%-.s" shows that a point without digits still counts as a precision.
    const Swap lSwaps[] = {{u"%s%S%c%C", u"%S%s%C%c"}, {u"%-8s", u"%-8S"},  {u"%.3S", u"%.3s"},
                           {u"%%s", u"%%s"},           {u"%+5s", u"%+5s"},  {u"%ls%hS", u"%ls%hS"},
                           {u"%12.4c|%d", u"%12.4C|%d"}, {u"100%", u"100%"}, {u"%-.s", u"%-.S"}};
    for (const Swap &lSwap : lSwaps) {
        std::u16string lFormat = lSwap.mFormat;
        // The swap works in place on zero-terminated text. It replaces letters one for one, so the
        // string keeps its length and its own buffer is enough.
        vxSwapTextConversions(lFormat.data());
        EXPECT_EQ(lFormat, lSwap.mSwapped) << VxToUtf8(lSwap.mFormat);
    }

    // In a narrow format "%S" and "%C" take 16-bit text, which becomes UTF-8.
    char lNarrow[64];
    ASSERT_GT(vxFormat(lNarrow, 64, "%s+%S+%C+%.1S", "a", u"\u00E9t\u00E9", int(u'\u20AC'), u"\u00E9"), 0);
    EXPECT_STREQ(lNarrow, "a+\xC3\xA9t\xC3\xA9+\xE2\x82\xAC+");
}

TEST(VxText, RandomFormatsMatchSnprintf)
{
    // snprintf takes its decimal point from the locale; "C" makes it a dot, so floating-point
    // results can be compared as text.
    VxLocaleGuard lLocale("C");
    // A fixed seed repeats the same sequence in each run, so a failing format turns up again in
    // the same round.
    std::mt19937 lRandom(297);
    auto lPick = [&](int pCount) { return static_cast<int>(lRandom() % static_cast<unsigned>(pCount)); };
    const char *const kLiterals[] = {"", "x", "value ", " = ", "[", "]", "%%", "abc%%def"};
    const char *const kTexts[] = {"", "a", "hello", "hello world", "1234567890", " spaced "};
    for (int lRound = 0; lRound < 10000; ++lRound) {
        // One conversion between literals: its kind, flags, width and precision at random.
        const int lKind = lPick(8);
        std::string lSpec = "%";
        // Kinds 0 to 5 are numbers, 6 is text and 7 a character. Text and characters get only the
        // "-" flag because C leaves "#" and "0" undefined for them, and snprintf would then be no
        // reference.
        const bool lText = lKind >= 6;
        if (lText) {
            if (lPick(2))
                lSpec += '-';
        } else {
            // The flags are walked as a std::string because a loop over the literal itself would
            // also visit its terminating zero, which could end the format early.
            for (char lFlag : std::string("-+ #0"))
                if (lPick(4) == 0)
                    lSpec += lFlag;
        }
        const bool lStarWidth = !lText && lPick(6) == 0;
        // -1 stands for no width, which two draws out of three give. The number is drawn even when
        // a star has been chosen, and is then not used.
        const int lWidth = lPick(3) ? -1 : lPick(25);
        if (lStarWidth)
            lSpec += '*';
        else if (lWidth >= 0)
            lSpec += std::to_string(lWidth);
        // Characters get no precision, since C does not define one for "%c". Precision 0 is among
        // the draws; with it an integer 0 prints no digits.
        if (lKind != 7 && lPick(3) == 0)
            lSpec += "." + std::to_string(lPick(12));
        const std::string lPrefix = kLiterals[lPick(8)], lSuffix = kLiterals[lPick(8)];
        // The star width runs from -20 to 20. A negative one means the "-" flag with the absolute
        // width, so -5 pads to five on the right.
        const int lStar = lPick(41) - 20;
        // Large enough for the longest result these draws can make, so no formatter has to cut its
        // text and the three counts stay comparable.
        char lExpected[512];
        char lActual[512];
        char16_t lWide[512];
        std::string lFormat;
        int lExpectedCount = 0, lActualCount = 0, lWideCount = 0;
        // Each kind calls the three formatters with the same arguments.
#define VX_FORMAT_ALL(pWideFormat, ...)                                                                    \
    do {                                                                                                   \
        if (lStarWidth) {                                                                                  \
            lExpectedCount = std::snprintf(lExpected, sizeof lExpected, lFormat.c_str(), lStar, __VA_ARGS__); \
            lActualCount = vxFormat(lActual, sizeof lActual, lFormat.c_str(), lStar, __VA_ARGS__);        \
            lWideCount = vxFormatW(lWide, 512, pWideFormat.c_str(), lStar, __VA_ARGS__);                  \
        } else {                                                                                           \
            lExpectedCount = std::snprintf(lExpected, sizeof lExpected, lFormat.c_str(), __VA_ARGS__);    \
            lActualCount = vxFormat(lActual, sizeof lActual, lFormat.c_str(), __VA_ARGS__);               \
            lWideCount = vxFormatW(lWide, 512, pWideFormat.c_str(), __VA_ARGS__);                         \
        }                                                                                                  \
    } while (false)
        // The index also selects the argument type in the cases below: 0 to 2 take an int, 3 a
        // long, 4 a long long and 5 a type as wide as size_t.
        static const char *const kLengths[] = {"", "hh", "h", "l", "ll", "z"};
        const int lLength = lPick(6);
        const uint64_t lBits = (uint64_t(lRandom()) << 32) | lRandom();
        switch (lKind) {
        case 0:
        case 1: {
            lFormat = lPrefix + lSpec + kLengths[lLength] + "di"[lKind] + lSuffix;
            const std::u16string lWideFormat = VxWiden(lFormat);
            switch (lLength) {
            // "hh" and "h" still receive an int, because smaller integers are promoted in variable
            // arguments. The conversion itself has to narrow the value: 300 under "%hhd" prints
            // 44.
            case 0: case 1: case 2: VX_FORMAT_ALL(lWideFormat, static_cast<int>(lBits)); break;
            case 3: VX_FORMAT_ALL(lWideFormat, static_cast<long>(lBits)); break;
            case 4: VX_FORMAT_ALL(lWideFormat, static_cast<long long>(lBits)); break;
            default: VX_FORMAT_ALL(lWideFormat, static_cast<ptrdiff_t>(lBits)); break;
            }
            break;
        }
        case 2:
        case 3: {
            lFormat = lPrefix + lSpec + kLengths[lLength] + "uxXo"[lPick(4)] + lSuffix;
            const std::u16string lWideFormat = VxWiden(lFormat);
            switch (lLength) {
            case 0: case 1: case 2: VX_FORMAT_ALL(lWideFormat, static_cast<unsigned>(lBits)); break;
            case 3: VX_FORMAT_ALL(lWideFormat, static_cast<unsigned long>(lBits)); break;
            case 4: VX_FORMAT_ALL(lWideFormat, static_cast<unsigned long long>(lBits)); break;
            default: VX_FORMAT_ALL(lWideFormat, static_cast<size_t>(lBits)); break;
            }
            break;
        }
        case 4:
        case 5: {
            lFormat = lPrefix + lSpec + "feEgGaA"[lPick(7)] + lSuffix;
            const std::u16string lWideFormat = VxWiden(lFormat);
            // A whole number from -1000000 to 1000000 scaled by a power of two from -20 to 19. The
            // result is exact and finite, zero included, and at most about 5.2e11, which keeps
            // "%f" short.
            const double lValue = std::ldexp(static_cast<double>(lBits % 2000001) - 1000000.0, lPick(40) - 20);
            VX_FORMAT_ALL(lWideFormat, lValue);
            break;
        }
        case 6: {
            lFormat = lPrefix + lSpec + "s" + lSuffix;
            const char *lArgument = kTexts[lPick(6)];
            // Narrow text through "%s" of a wide format, 16-bit text through "%S".
            if (lPick(2)) {
                const std::u16string lWideFormat = VxWiden(lFormat);
                VX_FORMAT_ALL(lWideFormat, lArgument);
            } else {
                const std::u16string lWideArgument = VxWiden(lArgument);
                // The macro cannot serve here because the arguments differ: the wide formatter
                // gets 16-bit text and "S", while the two narrow ones get the same words as bytes
                // and "s".
                lExpectedCount = std::snprintf(lExpected, sizeof lExpected, lFormat.c_str(), lArgument);
                lActualCount = vxFormat(lActual, sizeof lActual, lFormat.c_str(), lArgument);
                lWideCount = vxFormatW(lWide, 512, VxWiden(lPrefix + lSpec + "S" + lSuffix).c_str(), lWideArgument.c_str());
            }
            break;
        }
        default: {
            lFormat = lPrefix + lSpec + "c" + lSuffix;
            const std::u16string lWideFormat = VxWiden(lFormat);
            // Passed as an int, as "%c" expects. Staying within A to Z keeps the output ASCII and
            // free of zeros, so it can be compared as terminated text.
            const int lChar = 'A' + lPick(26);
            VX_FORMAT_ALL(lWideFormat, lChar);
            break;
        }
        }
#undef VX_FORMAT_ALL
        // The reference is checked first: a negative count would mean snprintf itself refused the
        // format and left nothing to compare with. The ASSERT forms stop at the first round that
        // differs.
        ASSERT_GE(lExpectedCount, 0) << lFormat;
        ASSERT_EQ(lActualCount, lExpectedCount) << lFormat;
        ASSERT_STREQ(lActual, lExpected) << lFormat;
        ASSERT_EQ(lWideCount, lExpectedCount) << lFormat;
        ASSERT_EQ(VxToUtf8(lWide), lExpected) << lFormat;
    }
}

TEST(VxText, ConversionsOfMarksSizesAndTheLocale)
{
    char16_t lWide[8];
    // The literal is split because a hex escape takes all the hex digits that follow, and "A" is
    // one.
    EXPECT_EQ(VxToWide("\xEF\xBB\xBF" "A"), u"A");
    EXPECT_EQ(VxToWide("\xEF\xBB\xBF" "A", true), u"\uFEFFA");
    EXPECT_EQ(vxHasUtf8Mark("\xEF\xBB\xBF", 3), 3);
    // A length of -1 means zero-terminated text. The mark is then looked for up to the terminator
    // only, and a given length of 2 hides the third byte.
    EXPECT_EQ(vxHasUtf8Mark("\xEF\xBB\xBF", -1), 3);
    EXPECT_EQ(vxHasUtf8Mark("\xEF\xBB\xBF", 2), 0);
    EXPECT_EQ(vxHasUtf8Mark("\xEF\xBB", -1), 0);
    EXPECT_EQ(vxHasUtf8Mark(nullptr, -1), 0);

    // Sizes needed, and destinations of exactly that size and one character less.
    struct Size
    {
        const char *mUtf8;
        int mUnits;
    };
    // A destination one unit too small gives 0, not a partial count: "abc" returns 3 for three
    // units and 0 for two. For "\xC3\xA9" one unit less is size 0 with a real pointer, which also
    // gives 0, so it is the null pointer that asks for the size.
    for (const Size &lCase : {Size{"abc", 3}, Size{"\xC3\xA9", 1}, Size{"\xF0\x9F\x98\x80", 2}, Size{"", 0}}) {
        EXPECT_EQ(vxUtf8ToWide(lCase.mUtf8, -1, nullptr, 0), lCase.mUnits) << lCase.mUtf8;
        EXPECT_EQ(vxUtf8ToWide(lCase.mUtf8, -1, lWide, lCase.mUnits), lCase.mUnits) << lCase.mUtf8;
        if (lCase.mUnits > 0) {
            EXPECT_EQ(vxUtf8ToWide(lCase.mUtf8, -1, lWide, lCase.mUnits - 1), 0) << lCase.mUtf8;
        }
        const std::u16string lUnits = VxToWide(lCase.mUtf8);
        const int lBytes = static_cast<int>(std::strlen(lCase.mUtf8));
        char lNarrow[8];
        EXPECT_EQ(vxWideToUtf8(lUnits.c_str(), -1, nullptr, 0), lBytes);
        EXPECT_EQ(vxWideToUtf8(lUnits.c_str(), -1, lNarrow, lBytes), lBytes);
        if (lBytes > 0) {
            EXPECT_EQ(vxWideToUtf8(lUnits.c_str(), -1, lNarrow, lBytes - 1), 0);
        }
    }
    std::fill(std::begin(lWide), std::end(lWide), u'#');
    // The zero is not part of the count: "ab" into three units returns 2 and sets the third. Into
    // exactly two units it would fit as well, but without a terminator.
    ASSERT_EQ(vxUtf8ToWide("ab", -1, lWide, 3), 2);
    EXPECT_EQ(lWide[2], u'\0') << "a zero follows when there is room";

    {
        VxLocaleGuard lLocale("C");
        char lNarrow[8] = {};
        // The flag starts as the opposite of what the first call must report, so a call that never
        // wrote it would fail the check.
        bool lLossless = true;
        EXPECT_EQ(vxWideToMultiByte(u"\u00E9", -1, lNarrow, 8, &lLossless), 1);
        EXPECT_STREQ(lNarrow, "?");
        EXPECT_FALSE(lLossless);
        EXPECT_EQ(vxWideToMultiByte(u"abc", -1, lNarrow, 8, &lLossless), 3);
        EXPECT_TRUE(lLossless);
        EXPECT_EQ(vxWideToMultiByte(u"abc", -1, lNarrow, 2, &lLossless), 0);
        EXPECT_EQ(vxWideToMultiByte(u"abc", -1, nullptr, 0), 3);
        // The "C" locale has no character for byte E9, so it becomes "?" and the text around it is
        // kept.
        EXPECT_EQ(vxMultiByteToWide("a\xE9z", -1, lWide, 8), 3);
        EXPECT_EQ(std::u16string(lWide, 3), u"a?z");
        EXPECT_EQ(vxMultiByteToWide("ab\0cd", 5, lWide, 8), 2) << "a zero byte ends the text";
    }
    {
        VxLocaleGuard lLocale("C.UTF-8");
        ASSERT_TRUE(lLocale.mActive);
        char lNarrow[16] = {};
        bool lLossless = false;
        EXPECT_EQ(vxWideToMultiByte(u"\u00E9\U0001F600", -1, lNarrow, 16, &lLossless), 6);
        EXPECT_STREQ(lNarrow, "\xC3\xA9\xF0\x9F\x98\x80");
        EXPECT_TRUE(lLossless);
        // One character that does not convert costs only itself.
        EXPECT_EQ(vxWideToMultiByte(u"\u00E9\xD800x", -1, lNarrow, 16, &lLossless), 4);
        EXPECT_STREQ(lNarrow, "\xC3\xA9?x");
        EXPECT_FALSE(lLossless);
        // Eight bytes become five units: one for C3 A9, a "?" for FF, two for the four-byte
        // character and a "?" for the cut-off C3 at the end.
        EXPECT_EQ(vxMultiByteToWide("\xC3\xA9\xFF\xF0\x9F\x98\x80\xC3", -1, lWide, 8), 5);
        EXPECT_EQ(std::u16string(lWide, 5), u"\u00E9?\U0001F600?");
    }
}

TEST(VxText, InvalidTextBecomesQuestionMarksAndTheRestConverts)
{
    struct Case
    {
        std::string mUtf8;
        std::u16string mWide;
    };
    // A sequence that starts well and breaks off costs one "?", and the character that broke it is
    // still converted: E2 82 "b" gives "?b". Where the second byte is already impossible after the
    // first, the bytes are replaced one by one, so ED A0 80 gives three.
    const Case lCases[] = {
        {"a\x80" "b", u"a?b"},           // lone continuation byte
        {"a\xC3", u"a?"},                // truncated two-byte sequence at the end
        {"\xE2\x82" "b", u"?b"},         // truncated three-byte sequence
        {"\xF0\x9F\x98" "x", u"?x"},     // truncated four-byte sequence
        {"\xC0\xAF", u"??"},             // overlong "/"
        {"\xE0\x80\xAF", u"???"},        // overlong, three bytes
        {"\xF0\x80\x80\xAF", u"????"},   // overlong, four bytes
        {"\xED\xA0\x80", u"???"},        // an encoded surrogate
        {"\xF4\x90\x80\x80", u"????"},   // above U+10FFFF
        {"\xF5\xF8\xFE\xFF", u"????"},   // bytes that never begin a character
        {"ok\xC3\xA9", u"ok\u00E9"},
    };
    for (const Case &lCase : lCases)
        EXPECT_EQ(VxToWide(lCase.mUtf8), lCase.mWide) << testing::PrintToString(lCase.mUtf8);

    const std::pair<std::u16string, std::string> lWideCases[] = {
        {u"a\xD800" "b", "a?b"}, {u"\xDC00", "?"}, {u"x\xDBFF", "x?"}, {u"\xDC00\xD800", "??"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"}};
    for (const auto &[lWide, lUtf8] : lWideCases)
        EXPECT_EQ(VxToUtf8(lWide), lUtf8);
}

TEST(VxText, CodecAgreesWithIconvOverTheWholeCodeSpace)
{
    std::mt19937 lRandom(4100);
    // Picks one of the four UTF-8 lengths first and a character of that length second. Drawn
    // evenly over the whole code space, characters of one or two bytes would hardly occur.
    auto lCodePoint = [&]() -> char32_t {
        switch (lRandom() % 4) {
        case 0: return 1 + lRandom() % 0x7F;
        case 1: return 0x80 + lRandom() % (0x800 - 0x80);
        case 2: {
            char32_t lValue;
            // Surrogates are drawn again: they are not characters, and iconv would refuse them.
            do
                lValue = 0x800 + lRandom() % (0x10000 - 0x800);
            while (lValue >= 0xD800 && lValue <= 0xDFFF);
            return lValue;
        }
        default: return 0x10000 + lRandom() % (0x110000 - 0x10000);
        }
    };
    for (int lRound = 0; lRound < 10000; ++lRound) {
        std::u32string lText(lRandom() % 24, U'\0');
        for (char32_t &lValue : lText)
            lValue = lCodePoint();
        // The characters' own memory is handed over as UTF-32LE, which relies on a little-endian
        // host. Naming the byte order also keeps iconv from adding a mark of its own.
        const std::string lUtf32(reinterpret_cast<const char *>(lText.data()), lText.size() * 4);
        const std::string lUtf8 = VxIconv("UTF-8", "UTF-32LE", lUtf32);
        const std::u16string lUtf16 = VxBytesAsUnits(VxIconv("UTF-16LE", "UTF-32LE", lUtf32));
        // The mark is kept because U+FEFF can be drawn as the first character; iconv passes it
        // through, and dropping it here would make the texts differ.
        const std::u16string lWide = VxToWide(lUtf8, true);
        ASSERT_EQ(lWide, lUtf16) << testing::PrintToString(lUtf8);
        ASSERT_EQ(VxToUtf8(lUtf16), lUtf8);
        ASSERT_EQ(VxIconv("UTF-8", "UTF-16LE", VxUnitsAsBytes(lWide)), lUtf8);
        ASSERT_EQ(VxToWide(VxToUtf8(lWide), true), lWide);
    }
}
