/*
 * Checks the disk file class against real files in a StreamFolder: opening by mode, naming, line
 * and typed reads, seeking, formatted writing and the view of a whole file. Where reads are
 * tested, known bytes are written first and the results compared with them; where writes are
 * tested, the file is closed before the disk is inspected. Several tests open the same object
 * again and rely on it starting afresh. One test uses a file that was never opened and pins down
 * its answers in that state.
 */
#include "fileio/KPqxSystemFile.h"
#include "StreamFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

using namespace pqxsdk_2012_0;
using pqxsdk_2012_0::test::ReadFileBytes;
using pqxsdk_2012_0::test::StreamFolder;
using pqxsdk_2012_0::test::WriteFileBytes;

namespace {

std::vector<unsigned char> SystemFileBytes(const char *pText)
{
    // Pointers do not convert to unsigned char, so the braces choose the range constructor: "old"
    // gives three bytes, without the terminator.
    return {pText, pText + std::strlen(pText)};
}

} // namespace

TEST(PqxSystemFile, ModeNumbersOpenAsTheirModeTexts)
{
    StreamFolder lFolder;
    struct Case
    {
        int mNumber;
        const char *mWrite;
        const char *mExpected;
    };
    // Each file holds "old" first: 0 reads it only, 1 truncates, 2 reads back its own write,
    // 3 appends.
    const Case lCases[] = {{0, "new", "old"}, {1, "new", "new"}, {2, "new", "new"}, {3, "new", "oldnew"}};
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mNumber);
        // Each mode gets a path of its own, so no case sees what an earlier one wrote.
        const std::string lPath = lFolder.File("mode" + std::to_string(lCase.mNumber));
        WriteFileBytes(lPath, SystemFileBytes("old"));
        KPqxSystemFile lFile;
        ASSERT_TRUE(lFile.Open(lPath.c_str(), lCase.mNumber, false));
        EXPECT_EQ(lFile.GetOpenMode(), lCase.mNumber);
        const size_t lWritten = lFile.Write(lCase.mWrite, 3);
        // Mode 0 must refuse the write and report 0; the byte comparison after Close then confirms
        // that "old" is untouched.
        EXPECT_EQ(lWritten, lCase.mNumber == 0 ? 0u : 3u);
        if (lCase.mNumber == 2) {
            // The write left the position at 3, the end of the file, so it must go back to 0
            // before "new" can be read. C streams also need a reposition between a write and a
            // read.
            lFile.SetPosition(0);
            char lBack[4] = {};
            EXPECT_EQ(lFile.Read(lBack, 3), 3u);
            EXPECT_STREQ(lBack, "new");
        }
        EXPECT_TRUE(lFile.Close());
        EXPECT_EQ(ReadFileBytes(lPath), SystemFileBytes(lCase.mExpected));
    }
    KPqxSystemFile lFile;
    const std::string lNone = lFolder.File("four");
    // The number is refused before anything touches the disk, so no empty file is left behind.
    EXPECT_FALSE(lFile.Open(lNone.c_str(), 4, false));
    EXPECT_FALSE(lFile.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(lNone));
    // Text mode is binary mode here.
    EXPECT_TRUE(lFile.Open(lFolder.File("text").c_str(), 3, true));
}

TEST(PqxSystemFile, NonAsciiNamesOpenRemoveAndRename)
{
    StreamFolder lFolder;
    // The names are spelled as UTF-8 bytes, so they do not depend on the encoding of the source.
    // Each hex escape runs until the first character that is no hex digit, here 'g', a space or
    // '.'; a following letter from a to f would be swallowed.
    const std::string lName = lFolder.File("Fl\xC3\xBCgel \xE6\x97\xA5.pqx");
    const std::string lOther = lFolder.File("\xC3\x85ngstr\xC3\xB6m.pqx");
    KPqxSystemFile lFile;
    ASSERT_TRUE(lFile.Open(lName.c_str(), 1, false));
    EXPECT_STREQ(lFile.GetFileName(), lName.c_str());
    lFile.Write("x", 1);
    lFile.Close();
    // u8path reads the bytes as UTF-8, so this finds the file only under its intended name, not
    // under one made by a local code page.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(lName)));
    EXPECT_EQ(KPqxSystemFile::RenameFile(lName.c_str(), lOther.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(lOther)));
    EXPECT_EQ(KPqxSystemFile::RemoveFile(lOther.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(lOther)));
    // The file is already gone, so a second removal must report failure with a nonzero result.
    EXPECT_NE(KPqxSystemFile::RemoveFile(lOther.c_str()), 0);
}

TEST(PqxSystemFile, ReadStringKeepsLineEndsAndReadsWords)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("lines");
    KPqxSystemFile lFile;
    char lBuffer[16];
    WriteFileBytes(lPath, SystemFileBytes("ab\r\ncd"));
    ASSERT_TRUE(lFile.Open(lPath.c_str(), 0, false));
    EXPECT_STREQ(lFile.ReadString(lBuffer, sizeof lBuffer, false), "ab\r\n");
    EXPECT_STREQ(lFile.ReadString(lBuffer, sizeof lBuffer, false), "cd");
    EXPECT_EQ(lFile.ReadString(lBuffer, sizeof lBuffer, false), nullptr);
    WriteFileBytes(lPath, SystemFileBytes("ab\rcd"));
    // Opening again without a Close starts at the first byte of the new text.
    ASSERT_TRUE(lFile.Open(lPath.c_str(), 0, false));
    // A lone carriage return ends a line as well, and is kept in the result.
    EXPECT_STREQ(lFile.ReadString(lBuffer, sizeof lBuffer, false), "ab\r");
    EXPECT_STREQ(lFile.ReadString(lBuffer, sizeof lBuffer, false), "cd");
    WriteFileBytes(lPath, SystemFileBytes("  first second"));
    ASSERT_TRUE(lFile.Open(lPath.c_str(), 0, false));
    // With true the call reads words: the two leading blanks are skipped and the separating blank
    // is not returned.
    EXPECT_STREQ(lFile.ReadString(lBuffer, sizeof lBuffer, true), "first");
    EXPECT_STREQ(lFile.ReadString(lBuffer, sizeof lBuffer, true), "second");
    EXPECT_EQ(lFile.ReadString(lBuffer, sizeof lBuffer, true), nullptr);
    // A line longer than the buffer comes in pieces of size - 1.
    WriteFileBytes(lPath, SystemFileBytes("abcdef\n"));
    ASSERT_TRUE(lFile.Open(lPath.c_str(), 0, false));
    // A size of 4 leaves room for three characters and the terminator, so the seven bytes arrive
    // as "abc", "def" and "\n". Only the last piece has a line end, which is how a caller can tell
    // that the line is complete.
    EXPECT_STREQ(lFile.ReadString(lBuffer, 4, false), "abc");
    EXPECT_STREQ(lFile.ReadString(lBuffer, 4, false), "def");
    EXPECT_STREQ(lFile.ReadString(lBuffer, 4, false), "\n");
}

TEST(PqxSystemFile, TypedReadsSwapOnRequestAndGiveZeroWhenShort)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("typed");
    // Eleven bytes: four with a clear top bit, four with it set to exercise the sign and unsigned
    // reads, then three more so that a read near the end falls short.
    WriteFileBytes(lPath, {0x01, 0x02, 0x03, 0x04, 0x81, 0x82, 0x83, 0x84, 0xFE, 0x01, 0x02});
    KPqxSystemFile lFile;
    ASSERT_TRUE(lFile.Open(lPath.c_str(), 0, false));
    int32_t lInt = 0;
    EXPECT_EQ(lFile.ReadInt32(lInt, true), 0x01020304);
    EXPECT_EQ(lInt, 0x01020304);
    lFile.SetPosition(0);
    // The same four bytes, now taken with the lowest first, give 0x04030201.
    EXPECT_EQ(lFile.ReadInt32(lInt, false), 0x04030201);
    uint32_t lUInt = 0;
    EXPECT_EQ(lFile.ReadUInt32(lUInt, true), 0x81828384u);
    int16_t lShort = 0;
    // The two reads before it used up bytes 0 to 7, so this one starts at 8 with FE 01; lowest
    // first, that is 0x01FE.
    EXPECT_EQ(lFile.ReadInt16(lShort, false), int16_t(0x01FE));
    lFile.SetPosition(8);
    // Swapped, the same pair is 0xFE01, which is -511 as a signed 16-bit number.
    EXPECT_EQ(lFile.ReadInt16(lShort, true), int16_t(0xFE01));
    uint16_t lUShort = 0;
    lFile.SetPosition(4);
    EXPECT_EQ(lFile.ReadUInt16(lUShort, true), 0x8182u);
    char lChar = 0;
    unsigned char lUChar = 0;
    // The 16-bit read from 4 moved the position to 6, so the two single characters are 0x83 and
    // 0x84.
    EXPECT_EQ(lFile.ReadChar(lChar), char(0x83));
    EXPECT_EQ(lFile.ReadUChar(lUChar), 0x84u);
    lFile.SetPosition(9);
    // Only two bytes are left from 9, but four are needed. lInt still holds 0x04030201, so the
    // check below shows that a short read overwrites it with 0.
    EXPECT_EQ(lFile.ReadInt32(lInt, true), 0);
    EXPECT_EQ(lInt, 0);
}

TEST(PqxSystemFile, SeeksAreSignedAndReachPastFourGigabytes)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("seek");
    WriteFileBytes(lPath, std::vector<unsigned char>(100, 7));
    KPqxSystemFile lFile;
    ASSERT_TRUE(lFile.Open(lPath.c_str(), 0, false));
    // Origin 2 counts from the end, 1 from the current position and 0 from the start: 100 - 16 =
    // 84, then 84 - 4 = 80.
    EXPECT_EQ(lFile.Seek(2, -16), 0);
    EXPECT_EQ(lFile.Tell(), 84);
    EXPECT_EQ(lFile.Seek(1, -4), 0);
    EXPECT_EQ(lFile.Tell(), 80);
    EXPECT_EQ(lFile.Seek(0, 10), 0);
    EXPECT_EQ(lFile.Tell(), 10);
    // A target before the start fails and must leave the position at 10.
    EXPECT_NE(lFile.Seek(0, -1), 0);
    EXPECT_EQ(lFile.Tell(), 10);
    lFile.Close();

    // A sparse file of 5 GiB: positions past 4 GiB are reached and reported.
    const int64_t lFar = int64_t(5) << 30;
    ASSERT_TRUE(lFile.Open(lPath.c_str(), 1, false));
    // Mode 1 has just emptied the file, so Truncate lengthens it here, from 0 to 5 GiB.
    ASSERT_EQ(lFile.Truncate(lFar), 0);
    EXPECT_EQ(lFile.SetPosition(lFar), 0);
    EXPECT_EQ(lFile.Tell(), lFar);
    // An offset cut to 32 bits would land one byte below 1 GiB instead, and Tell would show it.
    EXPECT_EQ(lFile.Seek(0, lFar - 1), 0);
    EXPECT_EQ(lFile.Tell(), lFar - 1);
    EXPECT_EQ(lFile.Seek(2, 0), 0);
    EXPECT_EQ(lFile.Tell(), lFar);
    lFile.Close();
    EXPECT_EQ(static_cast<int64_t>(std::filesystem::file_size(lPath)), lFar);
}

TEST(PqxSystemFile, ClosedFileAnswersAndChangesNothing)
{
    KPqxSystemFile lFile;
    char lBuffer[8] = {'k', 0};
    // The numbers start at 5, so the zeros expected below cannot be the callers' values handed
    // back unchanged.
    int32_t lInt = 5;
    uint32_t lUInt = 5;
    int16_t lShort = 5;
    uint16_t lUShort = 5;
    char lChar = 5;
    unsigned char lUChar = 5;
    size_t lSize = 9;
    EXPECT_TRUE(lFile.Close());
    EXPECT_EQ(lFile.Read(lBuffer, 4), 0u);
    EXPECT_EQ(lFile.ReadString(lBuffer, 8, false), nullptr);
    EXPECT_EQ(lFile.ReadString(lBuffer, 8, true), nullptr);
    // Neither form of ReadString may touch the buffer when it returns null.
    EXPECT_EQ(lBuffer[0], 'k');
    EXPECT_EQ(lFile.ReadInt32(lInt, true), 0);
    EXPECT_EQ(lFile.ReadUInt32(lUInt, true), 0u);
    EXPECT_EQ(lFile.ReadInt16(lShort, true), 0);
    EXPECT_EQ(lFile.ReadUInt16(lUShort, true), 0u);
    EXPECT_EQ(lFile.ReadChar(lChar), 0);
    EXPECT_EQ(lFile.ReadUChar(lUChar), 0u);
    EXPECT_EQ(lFile.Write("abc", 3), 0u);
    EXPECT_EQ(lFile.Seek(0, 4), -1);
    EXPECT_EQ(lFile.Tell(), 0);
    EXPECT_EQ(lFile.SetPosition(4), -1);
    EXPECT_FALSE(lFile.IsOpen());
    EXPECT_STREQ(lFile.GetFileName(), "");
    // 0 is also the number of the read mode, so IsOpen, not the mode, tells whether a file is
    // open.
    EXPECT_EQ(lFile.GetOpenMode(), 0);
    EXPECT_EQ(lFile.GetError(), 0);
    lFile.ClearError();
    EXPECT_FALSE(lFile.IsEndOfFile());
    EXPECT_EQ(lFile.Printf("%d", 12), 0);
    EXPECT_EQ(lFile.Truncate(0), -1);
    EXPECT_EQ(lFile.GetMemory(lSize), nullptr);
    EXPECT_EQ(lSize, 0u);
    // Asked once more at the end, to show that none of the calls above opened the file.
    EXPECT_FALSE(lFile.IsOpen());
}

TEST(PqxSystemFile, PrintfWritesLongTextsWhole)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("printf");
    const std::string lLong(20000, 'q');
    KPqxSystemFile lFile;
    ASSERT_TRUE(lFile.Open(lPath.c_str(), 1, true));
    // 20000 characters, the bar and the two digits of 42 make 20003.
    EXPECT_EQ(lFile.Printf("%s|%d", lLong.c_str(), 42), 20003);
    lFile.Close();
    const auto lBytes = ReadFileBytes(lPath);
    EXPECT_EQ(std::string(lBytes.begin(), lBytes.end()), lLong + "|42");
}

TEST(PqxSystemFile, AReadOnlyFileAllowedToIsReadWholeIntoItsView)
{
    StreamFolder lFolder;
    // Larger than one stretch of the parallel read, with bytes that tell places apart.
    std::vector<unsigned char> lBytes((size_t(9) << 20) + 7);
    // The first term alone repeats every 256 bytes; the second adds one more for every 4099 bytes.
    // So offsets 0 and 8192 hold 0 and 1, and a stretch read into the wrong place is noticed.
    for (size_t i = 0; i < lBytes.size(); ++i)
        lBytes[i] = static_cast<unsigned char>(i * 131 + i / 4099);
    const std::string lPath = lFolder.File("whole");
    WriteFileBytes(lPath, lBytes);
    const std::string lEmpty = lFolder.File("empty");
    WriteFileBytes(lEmpty, {});

    struct Case
    {
        const char *mPath;
        const char *mMode;
        bool mAllow;
        bool mViewed;
    };
    // A view needs three things together: the allowance, a mode that only reads, and a file that
    // is not empty. Each of the last four cases lacks one of them.
    const Case lCases[] = {{lPath.c_str(), "rb", true, true},   {lPath.c_str(), "r", true, true},
                           {lPath.c_str(), "rb", false, false}, {lPath.c_str(), "r+b", true, false},
                           {lPath.c_str(), "ab", true, false},  {lEmpty.c_str(), "rb", true, false}};
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(std::string(lCase.mMode) + (lCase.mAllow ? " allowed" : ""));
        KPqxSystemFile lFile;
        ASSERT_TRUE(lFile.Open(lCase.mPath, lCase.mMode));
        // Reads through the file before and after the view go on from where they were.
        unsigned char lHead[5] = {};
        // Compares addresses, not texts; this works because the cases store this very pointer and
        // lPath is not changed afterwards.
        const bool lReadable = lCase.mPath == lPath.c_str() && lCase.mMode[0] == 'r';
        ASSERT_EQ(lFile.Read(lHead, sizeof lHead), lReadable ? sizeof lHead : 0u);
        if (lCase.mAllow)
            lFile.AllowReadView();
        size_t lSize = 1;
        const unsigned char *lView = lFile.ReadView(lSize);
        EXPECT_EQ(lView != nullptr, lCase.mViewed);
        if (lCase.mViewed) {
            ASSERT_EQ(lSize, lBytes.size());
            EXPECT_EQ(std::memcmp(lView, lBytes.data(), lSize), 0);
            // Asked again: the same view, read once.
            size_t lAgain = 0;
            EXPECT_EQ(lFile.ReadView(lAgain), lView);
            EXPECT_EQ(lAgain, lSize);
            unsigned char lNext[3] = {};
            ASSERT_EQ(lFile.Read(lNext, sizeof lNext), sizeof lNext);
            // The five bytes read first put the position at 5, so these are bytes 5 to 7: building
            // the view did not move it.
            EXPECT_EQ(std::memcmp(lNext, lBytes.data() + sizeof lHead, sizeof lNext), 0);
        } else {
            EXPECT_EQ(lSize, 0u);
        }
        // Closing ends the view and the allowance; a file opened again is read through.
        EXPECT_TRUE(lFile.Close());
        EXPECT_EQ(lFile.ReadView(lSize), nullptr);
        ASSERT_TRUE(lFile.Open(lCase.mPath, lCase.mMode));
        // AllowReadView is not called after this second opening, so even the cases that had a view
        // get null.
        EXPECT_EQ(lFile.ReadView(lSize), nullptr);
        EXPECT_EQ(lSize, 0u);
    }
}
