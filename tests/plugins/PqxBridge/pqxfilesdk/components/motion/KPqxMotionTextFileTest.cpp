// The motion text file: lines, keywords, words and numbers over small files, the printer, the
// messages, the rotation orders of channel lists, and numbers in a comma-decimal locale.
#include "motion/KPqxChannelRotationOrder.h"
#include "motion/KPqxMotionTextFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

namespace pqx_motion_text_file_test {

std::string MotionTextPath(const std::string &pName)
{
    // The process id keeps runs of several build trees apart.
    return (std::filesystem::temp_directory_path() /
            ("pqx_motion_text_" + std::to_string(::getpid()) + "_" + pName))
        .string();
}

// Returns the path of a file holding exactly pText. Binary mode keeps a "\n" or "\r\n" as given on
// platforms that would translate it.
std::string WriteMotionText(const std::string &pName, const std::string &pText)
{
    const std::string lPath = MotionTextPath(pName);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a caller opens the path for reading.
    std::ofstream(lPath, std::ios::binary) << pText;
    return lPath;
}

// The tables are shared by the rows below and are not const, because MatchKeyword counts its hits
// in mCount.
KPqxMotionKeyword sTopWords[] = {{"HIERARCHY", 0}, {"MOTION", 0}, {"", 0}};
KPqxMotionKeyword sBodyWords[] = {{"JOINT", 0}, {"JOINTS", 0}, {"", 0}};

TEST(PqxMotionTextFile, LinesKeywordsWordsAndNumbers)
{
    // One small file and the check to run on it. mCheck gets the file already opened, standing on
    // its first usable line.
    struct Row
    {
        const char *mCase;
        std::string mText;
        const char *mComments;
        std::function<void(KPqxMotionTextFile &)> mCheck;
    };
    const std::string lLong(30000, 'a');
    // The expected capacities follow steps of 10239 characters plus one byte: 2 * 10239 + 1 =
    // 20479 and 3 * 10239 + 1 = 30718. The 30000-character line does not fit two steps, so it
    // needs the third.
    const std::string lFull(10239, 'b');
    const Row cRows[] = {
        {"only blank and comment lines", "\n  \t\n# a comment\n   #another\n\n", "#",
         [](KPqxMotionTextFile &f) {
             // Open already looks for the first usable line, so a file without one is at its end
             // before NextLine is called. A further NextLine fails again, and GetLine still gives
             // an empty string to compare.
             EXPECT_TRUE(f.IsAtEnd());
             EXPECT_FALSE(f.NextLine());
             EXPECT_TRUE(f.IsAtEnd());
             EXPECT_STREQ(f.GetLine(), "");
         }},
        {"a 30000-character line", lLong + "\nnext\n", nullptr,
         [&](KPqxMotionTextFile &f) {
             // The first line is available straight after Open; NextLine is needed from the second
             // line on.
             EXPECT_EQ(std::strlen(f.GetCursor()), 30000u);
             EXPECT_EQ(f.GetCapacity(), 30718);
             ASSERT_TRUE(f.NextLine());
             EXPECT_STREQ(f.GetCursor(), "next");
             EXPECT_EQ(f.GetLineNumber(), 2);
         }},
        {"a last line exactly filling the buffer, no line feed", "x\n" + lFull, nullptr,
         [&](KPqxMotionTextFile &f) {
             ASSERT_TRUE(f.NextLine());
             EXPECT_EQ(std::string(f.GetCursor()), lFull);
             // The line takes up one step of 10239 characters completely, yet one more step is
             // expected: without a line feed the buffer grows to 20479 before the line is
             // accepted.
             EXPECT_EQ(f.GetCapacity(), 20479);
             EXPECT_FALSE(f.NextLine());
         }},
        {"separators before a keyword", "  HIERARCHY\n", nullptr,
         [](KPqxMotionTextFile &f) {
             EXPECT_EQ(*f.GetCursor(), 'H');
             EXPECT_EQ(f.PeekKeyword(sTopWords), 0);
             EXPECT_EQ(*f.GetCursor(), 'H') << "peeking does not move";
             // Clearing the counts first makes the 1 expected below come from this one match,
             // whatever earlier matches left in the shared table.
             KPqxMotionTextFile::ResetKeywordCounts(sTopWords);
             EXPECT_EQ(f.MatchKeyword(sTopWords), 0);
             // A match moves the cursor past the keyword, here to the end of the line; PeekKeyword
             // returned the same index but stayed on the 'H'.
             EXPECT_STREQ(f.GetCursor(), "");
             EXPECT_EQ(sTopWords[0].mCount, 1);
         }},
        {"keywords ignore case and match prefixes", "hierarchy\nJOINTS x\nROOT\n", nullptr,
         [](KPqxMotionTextFile &f) {
             EXPECT_EQ(f.MatchKeyword(sTopWords), 0);
             ASSERT_TRUE(f.NextLine());
             // The table is searched in order and a keyword need only be a prefix of the text.
             // JOINT at index 0 wins over JOINTS at index 1, and the cursor stops after five
             // characters, on "S x".
             EXPECT_EQ(f.MatchKeyword(sBodyWords), 0) << "the earlier JOINT hides JOINTS";
             EXPECT_STREQ(f.GetCursor(), "S x");
             ASSERT_TRUE(f.NextLine());
             // Without a match the result is -1 and the cursor stays, so the same word can be
             // tried against another table.
             EXPECT_EQ(f.MatchKeyword(sTopWords), -1);
             EXPECT_STREQ(f.GetCursor(), "ROOT");
         }},
        {"infinity alone on the line rest is unscaled", "inf\ninf 3\n-inf\n", nullptr,
         [](KPqxMotionTextFile &f) {
             double v = 0.0;
             // The scale of -1 would turn a scaled infinity negative. The positive result shows
             // that an infinity with nothing after it skips the scaling.
             ASSERT_TRUE(f.ReadDouble(v, -1.0));
             EXPECT_EQ(v, HUGE_VAL);
             ASSERT_TRUE(f.NextLine());
             ASSERT_TRUE(f.ReadDouble(v, -1.0));
             EXPECT_EQ(v, -HUGE_VAL) << "followed by more text it is a number, scaled";
             // The second number of the same line: 3 * -1 = -3.
             ASSERT_TRUE(f.ReadDouble(v, -1.0));
             EXPECT_EQ(v, -3.0);
             EXPECT_FALSE(f.ReadDouble(v, 1.0)) << "at the line's end";
             ASSERT_TRUE(f.NextLine());
             ASSERT_TRUE(f.ReadDouble(v, 2.0));
             EXPECT_EQ(v, -HUGE_VAL);
         }},
        {"ranges take infinite bounds in any case", "-inf 10\nINF 10\n5 x\n", nullptr,
         [](KPqxMotionTextFile &f) {
             double r[2] = {};
             // The finite bound is scaled, 10 * 2 = 20, while the infinite one keeps its sign.
             // Unlike the "inf 3" read by ReadDouble, a bound followed by more text is still taken
             // as infinite here.
             ASSERT_TRUE(f.ReadRange(r, 2.0));
             EXPECT_EQ(r[0], -HUGE_VAL);
             EXPECT_EQ(r[1], 20.0);
             ASSERT_TRUE(f.NextLine());
             ASSERT_TRUE(f.ReadRange(r, 2.0));
             EXPECT_EQ(r[0], HUGE_VAL);
             EXPECT_EQ(r[1], 20.0);
             ASSERT_TRUE(f.NextLine());
             // The 5 can be read but the x cannot. The range counts as one unit, so the cursor
             // goes back to before the 5.
             EXPECT_FALSE(f.ReadRange(r, 1.0));
             EXPECT_STREQ(f.GetCursor(), "5 x") << "a failed read leaves the cursor";
         }},
        {"words are cut at their maximum", "abcdef ghi\n", nullptr,
         [](KPqxMotionTextFile &f) {
             char w[4];
             // The size includes the terminating zero, so 4 leaves room for three characters. The
             // rest of the word is not dropped; the next read goes on with "def".
             ASSERT_TRUE(f.ReadWord(w, 4));
             EXPECT_STREQ(w, "abc");
             EXPECT_STREQ(f.GetCursor(), "def ghi");
             KString lWord;
             ASSERT_TRUE(f.ReadWord(lWord));
             EXPECT_STREQ(lWord.BufferConst(), "def");
             ASSERT_TRUE(f.ReadWord(lWord));
             EXPECT_FALSE(f.ReadWord(lWord));
         }},
        {"integers, characters and triples", "12 -7 2147483648 z\n1 2 x\n1.5 -2 3e2\n", nullptr,
         [](KPqxMotionTextFile &f) {
             int i = 0;
             ASSERT_TRUE(f.ReadInt(i));
             EXPECT_EQ(i, 12);
             ASSERT_TRUE(f.ReadInt(i));
             EXPECT_EQ(i, -7);
             // 2147483648 is one more than the largest 32-bit int. The read fails instead of
             // wrapping, i keeps the -7 of the read before, and the cursor stays on the number, as
             // PeekChar shows with its '2'.
             EXPECT_FALSE(f.ReadInt(i)) << "outside the int range";
             EXPECT_EQ(i, -7);
             char c = 0;
             ASSERT_TRUE(f.PeekChar(c));
             EXPECT_EQ(c, '2');
             ASSERT_TRUE(f.NextLine());
             double v[3] = {};
             // Two numbers are readable and the third is not, so the whole triple fails and the
             // cursor returns to the first number.
             EXPECT_FALSE(f.ReadVec3(v, 1.0));
             EXPECT_STREQ(f.GetCursor(), "1 2 x");
             ASSERT_TRUE(f.NextLine());
             // The scale applies to all three: 1.5 * 10 = 15, -2 * 10 = -20 and 3e2 * 10 = 3000.
             ASSERT_TRUE(f.ReadVec3(v, 10.0));
             EXPECT_EQ(v[0], 15.0);
             EXPECT_EQ(v[1], -20.0);
             EXPECT_EQ(v[2], 3000.0);
             // The triple used up the line. ReadChar fails there and does not go on to another
             // line by itself.
             EXPECT_FALSE(f.ReadChar(c));
         }},
        {"line numbers count skipped lines", "a\n\n# c\n  b\n", "#",
         [](KPqxMotionTextFile &f) {
             EXPECT_EQ(f.GetLineNumber(), 1);
             EXPECT_FALSE(f.GetLinesSkipped());
             ASSERT_TRUE(f.NextLine());
             EXPECT_STREQ(f.GetCursor(), "b");
             EXPECT_EQ(f.GetLineNumber(), 4);
             EXPECT_TRUE(f.GetLinesSkipped());
             // Rewind also loads the first line again and sets the line number back, as Open does.
             ASSERT_TRUE(f.Rewind());
             EXPECT_EQ(f.GetLineNumber(), 1);
             EXPECT_STREQ(f.GetCursor(), "a");
         }},
    };
    int lIndex = 0;
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // The index gives each row a file name of its own.
        const std::string lPath = WriteMotionText("table" + std::to_string(lIndex++), lRow.mText);
        KPqxMotionTextFile lFile("BioVision", " \t\r\n", lRow.mComments, true, false);
        ASSERT_TRUE(lFile.Open(lPath.c_str(), "r"));
        // An ASSERT that fails inside a check returns from that lambda only, so the file is still
        // closed and removed and the next rows still run.
        lRow.mCheck(lFile);
        EXPECT_TRUE(lFile.Close());
        EXPECT_FALSE(lFile.Close()) << "nothing left to close";
        std::filesystem::remove(lPath);
    }
    KPqxMotionTextFile lMissing("BioVision", " \t\r\n", nullptr, true, false);
    // The failed Open leaves an object that can still be asked for its state and that reports the
    // end.
    EXPECT_FALSE(lMissing.Open(MotionTextPath("does-not-exist").c_str(), "r"));
    EXPECT_TRUE(lMissing.IsAtEnd());
}

TEST(PqxMotionTextFile, PrintIndentsTwoBlanksALevel)
{
    const std::string lPath = MotionTextPath("print");
    KPqxMotionTextFile lFile("BioVision", " \t\r\n", nullptr, true, false);
    ASSERT_TRUE(lFile.Open(lPath.c_str(), "w"));
    // The result leaves out the indent: "OFFSET 0.5" and its line feed are 6 + 1 + 3 + 1 = 11
    // characters, although two levels put four blanks before them in the file.
    EXPECT_EQ(lFile.Print(2, "%s %g\n", "OFFSET", 0.5), 11);
    EXPECT_EQ(lFile.Print(0, "%d\n", 3), 2);
    EXPECT_TRUE(lFile.Flush());
    ASSERT_TRUE(lFile.Close());
    std::ifstream lIn(lPath);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lIn), {}), "    OFFSET 0.5\n3\n");
    std::filesystem::remove(lPath);
    // The file was closed above, so Print has nowhere to write and reports it with a negative
    // result instead of a count.
    EXPECT_LT(lFile.Print(0, "%d", 1), 0) << "no file";
}

// The sinks are plain functions that get nothing but the text, so what they collect has to live
// outside the test. Each message is kept as a string of its own.
std::vector<std::string> sMotionMessages;
void CollectMotionMessage(const char *pMessage)
{
    sMotionMessages.emplace_back(pMessage);
}

TEST(PqxMotionTextFile, MessagesGoToTheSinksWithFormatAndLine)
{
    const std::string lPath = WriteMotionText("messages", "a\nb\nc\n");
    KPqxMotionTextFile lFile("HTR", " \t\r\n", "#", true, true);
    ASSERT_TRUE(lFile.Open(lPath.c_str(), "r"));
    ASSERT_TRUE(lFile.NextLine() && lFile.NextLine());
    sMotionMessages.clear();
    EXPECT_FALSE(lFile.Warning("bad %s", "segment"));
    EXPECT_TRUE(sMotionMessages.empty()) << "no sink";
    lFile.SetWarningSink(&CollectMotionMessage);
    lFile.SetErrorSink(&CollectMotionMessage);
    // The result tells the kind of message, not whether it was delivered: Warning returns false
    // with and without a sink, and Error returns true even with messages off.
    EXPECT_FALSE(lFile.Warning("bad %s", "segment"));
    EXPECT_FALSE(lFile.Debug("unseen"));
    EXPECT_TRUE(lFile.Error("%d", 7));
    // Comparing the whole list also shows that the Debug text reached neither sink.
    EXPECT_EQ(sMotionMessages, (std::vector<std::string>{"HTR read warning (line 3): bad segment",
                                                          "HTR read error (line 3): 7"}));
    // The last constructor argument turns messages off, so the sink set here is not called and the
    // list stays at two.
    KPqxMotionTextFile lQuiet("HTR", " \t\r\n", "#", true, false);
    lQuiet.SetWarningSink(&CollectMotionMessage);
    EXPECT_FALSE(lQuiet.Warning("x"));
    EXPECT_TRUE(lQuiet.Error("x"));
    EXPECT_EQ(sMotionMessages.size(), 2u) << "messages off";
    std::filesystem::remove(lPath);
}

TEST(PqxMotionTextFile, RotationOrdersOfChannelLists)
{
    // Channels 0 to 2 are positions; 3, 4 and 5 are the rotations about Z, Y and X. The order
    // follows from the last two entries, and lists without rotations give 0.
    struct Row
    {
        std::vector<int> mChannels;
        int mOrder;
    };
    const Row cRows[] = {
        {{0, 1, 2, 3, 5, 4}, 8}, // positions, then Z, X, Y rotation
        // (middle, last) = (Y, X), (Z, X), (X, Y), (Z, Y), (X, Z), (Y, Z)
        {{4, 5}, 10},
        {{3, 5}, 4},
        {{5, 4}, 8},
        {{3, 4}, 2},
        {{5, 3}, 6},
        {{4, 3}, 0},
        {{0, 1, 2}, 0},
        {{}, 0},
        {{5, 5}, 10},
        {{4, 4}, 8},
        {{3, 3}, 0},
    };
    for (const Row &lRow : cRows)
        EXPECT_EQ(GetRotationOrderFromChannels(lRow.mChannels.data(), int(lRow.mChannels.size())), lRow.mOrder)
            << ::testing::PrintToString(lRow.mChannels);

    // Row n is the channel sequence for order n. GetRotationOrderFromChannels returns twice that
    // number: row 1 ends in 3, 4, which gives 2 above, and row 5 ends in 4, 5, which gives 10.
    const int cExpected[6][3] = {{5, 4, 3}, {5, 3, 4}, {4, 3, 5}, {4, 5, 3}, {3, 5, 4}, {3, 4, 5}};
    // The loop runs one past the last order on purpose: 6 is unknown and must leave the channels
    // as they were.
    for (int lOrder = 0; lOrder <= 6; ++lOrder) {
        // The two positions must survive the call; the three -1 entries are the places the
        // rotations go to.
        int lChannels[5] = {0, 1, -1, -1, -1};
        SetChannelsFromRotationOrder(lChannels, 5, lOrder);
        EXPECT_EQ(lChannels[0], 0);
        EXPECT_EQ(lChannels[1], 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lChannels[2 + i], lOrder < 6 ? cExpected[lOrder][i] : -1) << "order " << lOrder;
    }
}

TEST(PqxMotionTextFile, NumbersIgnoreACommaDecimalLocale)
{
    if (!std::getenv("LOCPATH"))
        GTEST_SKIP() << "run through CTest, which builds the comma-decimal locale";
    // The name is copied into a string because a later setlocale call may overwrite the text
    // behind the returned pointer.
    const std::string lSaved = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    // Proves that the locale is in force: strtod stops at the point and returns 1. Without this
    // the reads below would pass even if the file class followed the locale.
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.0) << "the locale reads a comma";

    const std::string lPath = WriteMotionText("locale", "1.5 2.25 -0.5\n");
    KPqxMotionTextFile lFile("BioVision", " \t\r\n", nullptr, true, false);
    ASSERT_TRUE(lFile.Open(lPath.c_str(), "r"));
    double v = 0.0, w[2] = {};
    // With the locale's own rules this would give 1 and leave ".5" for the next read.
    EXPECT_TRUE(lFile.ReadDouble(v, 1.0));
    EXPECT_EQ(v, 1.5);
    EXPECT_TRUE(lFile.ReadRange(w, 1.0));
    EXPECT_EQ(w[0], 2.25);
    EXPECT_EQ(w[1], -0.5);
    lFile.Close();
    ASSERT_TRUE(lFile.Open(lPath.c_str(), "w"));
    // Writing must ignore the locale too; otherwise the file would hold "1,5".
    lFile.Print(0, "%g", 1.5);
    lFile.Close();
    std::ifstream lIn(lPath);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lIn), {}), "1.5");
    // The file class must leave the locale of the process as it found it, so strtod takes the
    // comma again after the reads and the print.
    EXPECT_EQ(std::strtod("1,5", nullptr), 1.5) << "the caller's locale is back";
    std::setlocale(LC_NUMERIC, lSaved.c_str());
    std::filesystem::remove(lPath);
}

} // namespace pqx_motion_text_file_test
