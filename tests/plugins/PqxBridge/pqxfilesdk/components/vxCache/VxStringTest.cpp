// The cache library's narrow and wide strings: positions, searches, edits, comparisons, the
// growing-buffer formatting and the wide string's narrow copy.
#include "iff/VLIB/vxCharClass.h"
#include "iff/VLIB/vxString.h"
#include "iff/VLIB/vxWString.h"

#include "VxLocaleGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using vxUtil::String;
using vxUtil::WString;

namespace {

/// A wide string made where the optimiser cannot see its literal: GCC 12 takes the copy of a
/// short literal inlined into a fresh string for an unbounded one and warns in Release builds.
[[gnu::noinline]] WString VxWideOutOfLine(const char16_t *pText)
{
    return WString(pText);
}

// Kept at namespace scope because the searches are handed the address of a plain function, which
// cannot carry a list of its own. Clear it before each search that is to be checked.
std::vector<uint32_t> gVxVisited;

bool VxRecordVisit(int pChar)
{
    gVxVisited.push_back(static_cast<uint32_t>(pChar));
    // Never matching keeps the search going, so it visits each character up to the end.
    return false;
}

std::u16string VxWideText(const WString &pString)
{
    // The length comes from the string and not from a terminator, so characters behind an embedded
    // null would still take part in a comparison.
    return std::u16string(pString.cStr(), pString.length());
}

} // namespace

TEST(VxString, PositionsAndSearchesAtTheEdges)
{
    EXPECT_EQ(vxUtil::npos, 4294967295u);
    const String lEmpty, lOne("a"), lText("abcabc");
    // The longest length is one below npos, so no valid length can be mistaken for npos.
    EXPECT_EQ(lEmpty.maxLength(), 4294967294u);
    EXPECT_EQ(WString().maxLength(), 4294967294u);
    // Zero is the answer for an empty string and for one character alike; only isEmpty() tells
    // them apart.
    EXPECT_EQ(lEmpty.lastIndex(), 0u);
    EXPECT_EQ(lOne.lastIndex(), 0u);
    EXPECT_EQ(lText.lastIndex(), 5u);
    EXPECT_TRUE(lEmpty.isEmpty());
    EXPECT_TRUE(lEmpty.empty());
    EXPECT_FALSE(lOne.isEmpty());

    struct Case
    {
        const char *mName;
        uint32_t mResult;
        uint32_t mExpected;
    };
    // The searches run while this table is built, and the loop below only compares. An empty or
    // null needle is found nowhere, unlike std::string, where find("") gives 0. In "abcabc" the
    // needle "bc" sits at 1 and 4: searching from 2 gives 4, from 5 it no longer fits, and
    // searching backwards from 3 skips the match at 4 and gives 1.
    const Case lCases[] = {
        {"find in empty", lEmpty.find("a"), vxUtil::npos},
        {"find char in empty", lEmpty.find('a'), vxUtil::npos},
        {"find empty needle", lText.find(""), vxUtil::npos},
        {"find empty string", lText.find(String()), vxUtil::npos},
        {"find null needle", lText.find(static_cast<const char *>(nullptr)), vxUtil::npos},
        {"rfind empty needle", lText.rfind(""), vxUtil::npos},
        {"find", lText.find("bc"), 1},
        {"find from", lText.find("bc", 2), 4},
        {"find past", lText.find("bc", 5), vxUtil::npos},
        {"find char", lText.find('c', 3), 5},
        {"rfind", lText.rfind("bc"), 4},
        {"rfind before", lText.rfind(String("bc"), 3), 1},
        {"rfind char", lText.rfind('a', 2), 0},
        {"find predicate", lText.find(&vxIsUpper), vxUtil::npos},
        {"find predicate from", String("ab Cd").find(&vxIsSpace, 1), 2},
        {"rfind predicate", String("a b c").rfind(&vxIsSpace), 3},
        {"rfind predicate in empty", lEmpty.rfind(&vxIsSpace), vxUtil::npos},
        {"wide find", WString(u"x\u00E9y").find(u'\u00E9'), 1},
        {"wide rfind", WString(u"abab").rfind(u"ab"), 2},
    };
    for (const Case &lCase : lCases)
        EXPECT_EQ(lCase.mResult, lCase.mExpected) << lCase.mName;

    // Walking backwards from npos starts at the last index.
    gVxVisited.clear();
    EXPECT_EQ(String("ab").rfind(&VxRecordVisit, vxUtil::npos), vxUtil::npos);
    EXPECT_EQ(gVxVisited, (std::vector<uint32_t>{'b', 'a'}));
    // A narrow predicate sees the byte as an unsigned value.
    gVxVisited.clear();
    // Where char is signed, passing the byte on unchanged would record 0xFFFFFFE9 instead of 0xE9.
    String("\xE9").find(&VxRecordVisit);
    EXPECT_EQ(gVxVisited, (std::vector<uint32_t>{0xE9}));

    EXPECT_TRUE(lText.isValidIndex(5));
    EXPECT_FALSE(lText.isValidIndex(6));
    // Index 5 is valid and the count 6 does not exceed the length 6, so the pair passes although 5
    // + 6 runs beyond the end. A true result therefore doesn't mean that the whole range lies
    // inside the string.
    EXPECT_TRUE(lText.isValidRange(5, 6)) << "the count is compared with the length alone";
    EXPECT_TRUE(lText.isValidRange(0, vxUtil::npos));
    EXPECT_FALSE(lText.isValidRange(6, 1));
    EXPECT_FALSE(lText.isValidRange(0, 7));
}

TEST(VxString, EditsOfBothClasses)
{
    String lText("world");
    // Each edit returns the string itself, so the calls apply from left to right: "hello world!
    // ok" is complete before the comma goes in at index 5.
    lText.prepend("hello ").append('!').append(String(" ok")).insert(5, ',');
    EXPECT_STREQ(lText.cStr(), "hello, world! ok");
    // The first call exchanges the five characters of "world" for "there". The second puts a
    // single 'H' in place of the five characters of "hello", not one for each.
    lText.replace(7, 5, "there").replace(0, 5, 'H');
    EXPECT_STREQ(lText.cStr(), "H, there! ok");
    lText.erase(8, vxUtil::npos);
    EXPECT_STREQ(lText.cStr(), "H, there");
    lText.erase(1, 1);
    EXPECT_STREQ(lText.cStr(), "H there");
    String lEmpty;
    lEmpty.erase(3, 2);
    EXPECT_TRUE(lEmpty.isEmpty()) << "erasing from an empty string does nothing";
    // The text is "H there" with 7 characters here. Index 7 is the terminator and may be read,
    // while 8 and 20 lie beyond it and throw. On an empty string the same kind of erase is
    // ignored.
    EXPECT_THROW(lText.erase(20, 1), std::out_of_range);
    EXPECT_THROW(lText.insert(20, 'x'), std::out_of_range);
    EXPECT_THROW(lText.charAt(8), std::out_of_range);
    EXPECT_EQ(lText.charAt(7), '\0') << "the terminator may be read";
    EXPECT_EQ(*lText.charPtrAt(2), 't');
    // The size includes the terminator: 7 + 1 bytes here, and (3 + 1) units of 2 bytes for the
    // wide string below.
    EXPECT_EQ(lText.byteSize(), 8u);
    EXPECT_EQ(WString(u"abc").byteSize(), 8u);

    String lOther("other");
    lText.swap(lOther);
    EXPECT_STREQ(lText.cStr(), "other");
    EXPECT_STREQ(lOther.cStr(), "H there");
    EXPECT_STREQ((String("a") + String("b")).cStr(), "ab");
    lText += lOther;
    EXPECT_STREQ(lText.cStr(), "otherH there");
    EXPECT_STREQ(lText.substring(5, 2).cStr(), "H ");
    EXPECT_STREQ(lText.substring(5).cStr(), "H there");
    // The reference makes the next assignment a self-assignment, which has to leave the text
    // intact.
    const String &lSame = lText;
    lText = lSame;
    EXPECT_STREQ(lText.cStr(), "otherH there");
    lText = static_cast<const char *>(nullptr);
    EXPECT_TRUE(lText.isEmpty());
    EXPECT_STREQ(String("abcdef", 3).cStr(), "abc");
    EXPECT_STREQ(String(3u, 'z').cStr(), "zzz");
    EXPECT_STREQ(String('q').cStr(), "q");
    EXPECT_TRUE(String(static_cast<const char *>(nullptr)).isEmpty());

    // Trims with and without a character, and case changes.
    struct Trim
    {
        const char *mInput;
        const char *mLeft;
        const char *mRight;
        const char *mLeftX;
        const char *mRightX;
    };
    // Without an argument the trims remove blanks, tabs and line ends; with one they remove that
    // character alone. So " \t a b \n" is unchanged by the 'x' trims, and "xxaxx" is unchanged by
    // the plain ones.
    const Trim lTrims[] = {{" \t a b \n", "a b \n", " \t a b", " \t a b \n", " \t a b \n"},
                           {"xxaxx", "xxaxx", "xxaxx", "axx", "xxa"},
                           {"   ", "", "", "   ", "   "},
                           {"", "", "", "", ""}};
    for (const Trim &lTrim : lTrims) {
        EXPECT_STREQ(String(lTrim.mInput).trimLeft().cStr(), lTrim.mLeft) << lTrim.mInput;
        EXPECT_STREQ(String(lTrim.mInput).trimRight().cStr(), lTrim.mRight) << lTrim.mInput;
        EXPECT_STREQ(String(lTrim.mInput).trimLeft('x').cStr(), lTrim.mLeftX) << lTrim.mInput;
        EXPECT_STREQ(String(lTrim.mInput).trimRight('x').cStr(), lTrim.mRightX) << lTrim.mInput;
        // Trimming after the conversion must give the same text as converting after the trim,
        // which holds the two classes to one idea of white space.
        EXPECT_EQ(VxWideText(WString(lTrim.mInput, vxUtil::EncodingUtf8).trimLeft().trimRight()),
                  VxWideText(WString(String(lTrim.mInput).trimLeft().trimRight(), vxUtil::EncodingUtf8)));
    }
    EXPECT_STREQ(String("MiXeD 1").toLower().cStr(), "mixed 1");
    EXPECT_STREQ(String("MiXeD 1").toUpper().cStr(), "MIXED 1");
    EXPECT_TRUE(String("plain").isAscii());
    EXPECT_TRUE(String().isAscii());
    EXPECT_FALSE(String("caf\xC3\xA9").isAscii());
    EXPECT_FALSE(WString(u"caf\u00E9").isAscii());

    // The buffer belongs to the caller, outlives the temporary string and is released with
    // std::free. The same goes for the wide and the converted copy below.
    char *lCopy = String("copy").copyToMalloc();
    ASSERT_NE(lCopy, nullptr);
    EXPECT_STREQ(lCopy, "copy");
    std::free(lCopy);
    char16_t *lWideCopy = WString(u"wide").copyToMalloc();
    ASSERT_NE(lWideCopy, nullptr);
    EXPECT_EQ(std::u16string(lWideCopy), u"wide");
    std::free(lWideCopy);
    char *lNarrowCopy = WString(u"caf\u00E9").copyNarrowToMalloc(vxUtil::EncodingUtf8);
    ASSERT_NE(lNarrowCopy, nullptr);
    EXPECT_STREQ(lNarrowCopy, "caf\xC3\xA9");
    std::free(lNarrowCopy);

    String *lHeap = String::newString("heap");
    EXPECT_STREQ(lHeap->cStr(), "heap");
    // Strings from newString go back through destroyObject, which also takes a null pointer, as
    // the next line checks.
    vxUtil::destroyObject(lHeap);
    vxUtil::destroyObject(static_cast<String *>(nullptr));
}

TEST(VxString, ComparisonsOrdinalCaseBlindAndCollated)
{
    VxLocaleGuard lLocale("C.UTF-8");
    // The case-blind and collated results below depend on this locale, so the test stops here on a
    // system that doesn't have it.
    ASSERT_TRUE(lLocale.mActive);
    EXPECT_LT(String("abc").compare(String("abd")), 0);
    EXPECT_GT(String("b").compare("abc"), 0);
    // As unsigned bytes 0x61 is 97 and 0xE9 is 233; as signed ones 0xE9 would be -23 and the order
    // would turn round.
    EXPECT_LT(String("a").compare("\xE9"), 0) << "codes compare as unsigned bytes";
    EXPECT_NE(String("ABC").compare(String("abc")), 0);
    EXPECT_EQ(String("ABC").compareNoCase(String("abc")), 0);
    EXPECT_LT(String("ABC").compareNoCase(String("abd")), 0);
    EXPECT_EQ(String("ABC").collateNoCase(String("abc")), 0);
    EXPECT_LT(String("a").collate(String("b")), 0);
    EXPECT_EQ(WString(u"\u00C9T\u00C9").compareNoCase(WString(u"\u00E9t\u00E9")), 0);
    // U+1F600 is held as the two units D83D and DE00, so this also takes a surrogate pair through
    // the collation.
    EXPECT_LT(WString(u"a").collate(WString(u"\U0001F600")), 0);
    EXPECT_TRUE(String("a") < String("b"));
    EXPECT_TRUE(String("b") >= String("b"));
    EXPECT_TRUE(String("a") != String("b"));
    EXPECT_TRUE(String("x") == "x");
    EXPECT_TRUE(WString(u"x") == WString(u"x"));
    EXPECT_TRUE(WString(u"x") == u"x");
    EXPECT_TRUE(WString(u"x") == "x") << "a narrow C string converts from the locale encoding";

    // A null C string compares as the empty string.
    const char *lNull = nullptr;
    EXPECT_EQ(String().compare(lNull), 0);
    EXPECT_GT(String("a").compare(lNull), 0);
    EXPECT_TRUE(String() == lNull);
    EXPECT_FALSE(String("a") == lNull);
    EXPECT_TRUE(WString() == lNull);
    EXPECT_EQ(WString().compare(static_cast<const char16_t *>(nullptr)), 0);
}

TEST(VxString, FormattingGrowsItsBufferAndKeepsTheValueOnFailure)
{
    String lText("previous");
    // An empty result is reported like a failure: npos comes back and the old value stays. Callers
    // can't use format to empty a string.
    EXPECT_EQ(lText.format("%s", ""), vxUtil::npos);
    EXPECT_STREQ(lText.cStr(), "previous");
    // "%n" normally stores a count through its argument. With a null argument the call has to come
    // back with npos and the value kept.
    EXPECT_EQ(lText.format("%n", nullptr), vxUtil::npos);
    EXPECT_STREQ(lText.cStr(), "previous");

    // 253 characters fit the first 256-character buffer; 254 take one doubling.
    for (uint32_t lLength : {1u, 253u, 254u, 509u, 510u, 5000u}) {
        // The lengths lie on both sides of a growth step: 253 and 254 around 256 - 3, 509 and 510
        // around 512 - 3. For 5000 the buffer has to double five times, from 256 to 8192.
        const std::string lExpected(lLength, 'q');
        EXPECT_EQ(lText.format("%s", lExpected.c_str()), lLength);
        EXPECT_EQ(lText.cStr(), lExpected);
    }
    const std::string lLong(1000, 'w');
    // The leading number is the size of the first buffer, not a limit on the result: 1000
    // characters come out whole from a start of 16.
    EXPECT_EQ(lText.format(16, "%s", lLong.c_str()), 1000u);
    EXPECT_EQ(lText.cStr(), lLong);
    // Zero stays zero however often it is doubled, so a first size of 0 needs more than doubling
    // to reach room for "42".
    for (uint32_t lFirst : {0u, 1u, 2u, 3u})
        EXPECT_EQ(lText.format(lFirst, "%d", 42), 2u) << lFirst;
    EXPECT_EQ(lText.format(String("%d-%s"), 7, "x"), 3u);
    EXPECT_STREQ(lText.cStr(), "7-x");
    EXPECT_EQ(lText.format(8u, String("%05d"), 7), 5u);
    EXPECT_STREQ(lText.cStr(), "00007");

    WString lWide(u"before");
    EXPECT_EQ(lWide.format(u"%s", ""), vxUtil::npos);
    EXPECT_EQ(VxWideText(lWide), u"before");
    // In these formats %s takes narrow text and %S takes UTF-16 text, whether the format itself is
    // wide or narrow. The result counts characters: 6 + 5 + 6 = 17.
    EXPECT_EQ(lWide.format(u"%s and %S", "narrow", u"wide \u00E9"), 17u);
    EXPECT_EQ(VxWideText(lWide), u"narrow and wide \u00E9");
    EXPECT_EQ(lWide.format("%s and %S", "narrow", u"wide"), 15u) << "a narrow format";
    EXPECT_EQ(VxWideText(lWide), u"narrow and wide");
    EXPECT_EQ(lWide.format(4u, "%d", 123456), 6u);
    EXPECT_EQ(lWide.format(WString(u"<%S>"), u"w"), 3u);
    EXPECT_EQ(VxWideText(lWide), u"<w>");
    const std::u16string lWideLong(600, u'\u00E9');
    // The 600 counts UTF-16 units; the same text would take 1200 bytes in UTF-8.
    EXPECT_EQ(lWide.format(u"%S", lWideLong.c_str()), 600u);
    EXPECT_EQ(VxWideText(lWide), lWideLong);
}

TEST(VxString, WideStringsConvertNarrowTextBothWays)
{
    // UTF-8 input loses its byte-order mark; a mark alone is the empty text.
    EXPECT_EQ(VxWideText(WString("\xEF\xBB\xBF" "abc", vxUtil::EncodingUtf8)), u"abc");
    WString lAssigned(u"old");
    lAssigned.assignNarrow("\xEF\xBB\xBF", vxUtil::EncodingUtf8);
    EXPECT_TRUE(lAssigned.isEmpty());
    lAssigned.assignNarrow(String("caf\xC3\xA9"), vxUtil::EncodingUtf8);
    EXPECT_EQ(VxWideText(lAssigned), u"caf\u00E9");
    lAssigned.assignNarrow(static_cast<const char *>(nullptr), vxUtil::EncodingUtf8);
    EXPECT_TRUE(lAssigned.isEmpty());
    EXPECT_EQ(VxWideText(WString('x', vxUtil::EncodingUtf8)), u"x");
    EXPECT_EQ(VxWideText(WString(3u, 'y', vxUtil::EncodingLocale)), u"yyy");
    // 0xFF can't occur in UTF-8. It turns into '?' and the text before it is kept, so the
    // conversion doesn't fail as a whole.
    EXPECT_EQ(VxWideText(WString("bad\xFF", vxUtil::EncodingUtf8)), u"bad?");

    // Every C library has the "C" locale, so mActive isn't checked here. The é has no code in it
    // and becomes '?', which loses the character for good, while the UTF-8 calls don't depend on
    // the locale.
    VxLocaleGuard lLocale("C");
    const WString lText(u"caf\u00E9");
    EXPECT_STREQ(lText.toLocal(), "caf?");
    // Both sizes include the terminator: "caf?" takes 4 + 1 bytes, and in UTF-8 the é takes two,
    // giving 3 + 2 + 1.
    EXPECT_EQ(lText.narrowByteSize(vxUtil::EncodingLocale), 5u);
    EXPECT_STREQ(lText.toUtf8(), "caf\xC3\xA9");
    EXPECT_EQ(lText.utf8ByteSize(), 6u);
    EXPECT_STREQ(lText.toNarrowString().cStr(), "caf\xC3\xA9");
    EXPECT_STREQ(WString().toUtf8(), "");
    EXPECT_EQ(VxWideText(WString("caf\xE9", vxUtil::EncodingLocale)), u"caf?");
}

TEST(VxString, TheNarrowCopyIsRebuiltOncePerChangeAndEncoding)
{
    WString lText(u"abc");
    // The counter is shared by all wide strings, so the test compares differences from a starting
    // value, and no other string may convert in between.
    const uint64_t lStart = WString::narrowConversionCount();
    lText.toNarrow(vxUtil::EncodingLocale);
    EXPECT_EQ(WString::narrowConversionCount(), lStart + 1);
    lText.toNarrow(vxUtil::EncodingUtf8);
    EXPECT_EQ(WString::narrowConversionCount(), lStart + 2) << "another encoding converts again";
    const char *lFirst = lText.toNarrow(vxUtil::EncodingUtf8);
    lText.utf8ByteSize();
    EXPECT_EQ(WString::narrowConversionCount(), lStart + 2) << "the same encoding uses the copy";
    EXPECT_STREQ(lFirst, "abc");

    // Every change marks the copy stale; the next request sees the new value.
    struct Change
    {
        const char *mName;
        void (*mApply)(WString &);
        const char *mNarrow;
    };
    // The entries work on one string in this order, each starting from the result of the one
    // before: "12" loses its '1' and becomes "2", which then becomes "22". Moving or adding an
    // entry changes what the later ones should expect.
    const Change lChanges[] = {
        {"append", [](WString &pText) { pText.append(u'd'); }, "abcd"},
        {"erase", [](WString &pText) { pText.erase(0, 1); }, "bcd"},
        {"upper", [](WString &pText) { pText.toUpper(); }, "BCD"},
        {"assign", [](WString &pText) { pText = VxWideOutOfLine(u"xy"); }, "xy"},
        {"narrow", [](WString &pText) { pText.assignNarrow("n", vxUtil::EncodingUtf8); }, "n"},
        {"format", [](WString &pText) { pText.format(u"%d", 12); }, "12"},
        {"trim", [](WString &pText) { pText.trimLeft(u'1'); }, "2"},
        {"replace all", [](WString &pText) { pText.replaceAll(VxWideOutOfLine(u"2"), VxWideOutOfLine(u"22")); }, "22"},
        {"swap", [](WString &pText) { WString lOther(u"sw"); pText.swap(lOther); }, "sw"},
    };
    for (const Change &lChange : lChanges) {
        // Brings the copy up to date first. A change that forgot to mark it stale would then
        // return the old text and leave the counter where it was.
        lText.toUtf8();
        const uint64_t lBefore = WString::narrowConversionCount();
        lChange.mApply(lText);
        EXPECT_STREQ(lText.toUtf8(), lChange.mNarrow) << lChange.mName;
        // Exactly one more also shows that the change itself made no narrow conversion.
        EXPECT_EQ(WString::narrowConversionCount(), lBefore + 1) << lChange.mName;
    }
}

TEST(VxString, ReplaceAllResumesAfterTheInsertedText)
{
    struct Case
    {
        std::u16string mText, mFind, mWith, mExpected;
    };
    // "aaa" with "a" to "aa" would never end if the inserted text were searched again. In "abab"
    // the first replacement leaves "bab", and the search must resume at 1, behind the inserted
    // "b"; resuming at 2, by the length of the needle, would miss the second match. An empty
    // needle changes nothing.
    const Case lCases[] = {
        {u"aaa", u"a", u"aa", u"aaaaaa"},
        {u"a.b.c", u".", u"", u"abc"},
        {u"xyx", u"x", u"[x]", u"[x]y[x]"},
        {u"none", u"z", u"q", u"none"},
        {u"abc", u"", u"q", u"abc"},
        {u"", u"a", u"b", u""},
        {u"abab", u"ab", u"b", u"bb"},
    };
    for (const Case &lCase : lCases) {
        WString lText(lCase.mText.c_str());
        lText.replaceAll(WString(lCase.mFind.c_str()), WString(lCase.mWith.c_str()));
        EXPECT_EQ(VxWideText(lText), lCase.mExpected);
    }
}
