/*
 * Checks a file kept in a memory block, which is either fixed and owned by the caller or growable
 * and managed by the file. SetBuffer picks the kind and starts at position 0; reads, writes and
 * seeks then share that one position, while OverwriteChecked patches the data without moving it. A
 * write that does not fit raises an error that stays until ClearError, and checked writes fail as
 * long as it stands. Growing can move the block, so the tests fetch the pointer from GetMemory
 * again after writing. The last test runs the same random operations on a disk stream and a memory
 * stream and compares the bytes.
 */
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxStream.h"
#include "../fileio/StreamFiles.h"
#include "geometryconversion/KPqxMemoryFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

using namespace pqxsdk_2012_0;
using pqxsdk_2012_0::test::ReadFileBytes;
using pqxsdk_2012_0::test::StreamFolder;

TEST(PqxMemoryFile, SetBufferAcceptsOnlyABlockOrAnEmptyGrowableOne)
{
    KPqxMemoryFile lFile;
    EXPECT_FALSE(lFile.IsOpen());
    EXPECT_EQ(lFile.GetOpenMode(), 2);
    // A null block is refused with any size but 0, growable or not, and an empty one is accepted
    // only when it may grow.
    EXPECT_FALSE(lFile.SetBuffer(nullptr, 5, false));
    EXPECT_FALSE(lFile.SetBuffer(nullptr, 5, true));
    EXPECT_FALSE(lFile.SetBuffer(nullptr, 0, false));
    EXPECT_TRUE(lFile.SetBuffer(nullptr, 0, true));
    EXPECT_TRUE(lFile.IsOpen());
    unsigned char lBlock[4] = {1, 2, 3, 4};
    EXPECT_TRUE(lFile.SetBuffer(lBlock, sizeof lBlock, false));
    EXPECT_TRUE(lFile.IsOpen());
    EXPECT_EQ(lFile.Tell(), 0);
    size_t lSize = 0;
    EXPECT_EQ(lFile.GetMemory(lSize), lBlock);
    EXPECT_EQ(lSize, 4u);
    // Sizes beyond the limit are clamped (nothing is read or written here).
    EXPECT_TRUE(lFile.SetBuffer(lBlock, size_t(1) << 40, false));
    lFile.GetMemory(lSize);
    EXPECT_EQ(lSize, KPqxMemoryFile::kMaxSize);
}

TEST(PqxMemoryFile, GrowableBlockGrowsByCapacityOrMissingBytesPlusOne)
{
    KPqxMemoryFile lFile;
    // A growable block comes from the SDK's allocator because the file reallocates it while
    // growing. The test does not free it: after SetBuffer it belongs to the file.
    void *lStart = KPqxMemAlloc(4);
    std::memcpy(lStart, "abcd", 4);
    ASSERT_TRUE(lFile.SetBuffer(lStart, 4, true));
    // SetBuffer leaves the position at 0, so without this seek to the end the write would replace
    // the "a" instead of growing the block.
    lFile.Seek(2, 0);
    EXPECT_EQ(lFile.Write("e", 1), 1u); // grows by 4 (its capacity): 8
    EXPECT_EQ(lFile.Write("fghijklmnopqrstu", 16), 16u); // 21 needed, 13 missing: by 14 to 22
    size_t lSize = 0;
    const auto *lBytes = static_cast<const char *>(lFile.GetMemory(lSize));
    EXPECT_EQ(std::string(lBytes, lSize), "abcdefghijklmnopqrstu");
    EXPECT_EQ(lFile.GetError(), 0);
    // Patching inside the data keeps its size.
    lFile.SetPosition(1);
    lFile.Write("XY", 2);
    lBytes = static_cast<const char *>(lFile.GetMemory(lSize));
    EXPECT_EQ(std::string(lBytes, lSize), "aXYdefghijklmnopqrstu");
}

TEST(PqxMemoryFile, FixedBlockCutsWritesAndReportsTheError)
{
    unsigned char lBlock[6] = {};
    KPqxMemoryFile lFile;
    ASSERT_TRUE(lFile.SetBuffer(lBlock, sizeof lBlock, false));
    lFile.SetPosition(2);
    // Four bytes are left after position 2, so "1234" is stored, and the shortfall raises the
    // error as well as showing in the count.
    EXPECT_EQ(lFile.Write("123456", 6), 4u);
    EXPECT_NE(lFile.GetError(), 0);
    EXPECT_EQ(std::memcmp(lBlock + 2, "1234", 4), 0);
    EXPECT_EQ(lFile.Write("7", 1), 0u);
    lFile.ClearError();
    EXPECT_EQ(lFile.GetError(), 0);
}

TEST(PqxMemoryFile, CheckedWritesTakeEveryByteOrFailAndOverwritesStayInsideTheData)
{
    unsigned char lBlock[8] = {};
    KPqxMemoryFile lFile;
    ASSERT_TRUE(lFile.SetBuffer(lBlock, sizeof lBlock, false));
    lFile.SetPosition(0);
    EXPECT_TRUE(lFile.PutChecked("abcd", 4));
    EXPECT_EQ(lFile.Position(), 4);
    // Within the data, the position staying; a range reaching past it writes nothing.
    EXPECT_TRUE(lFile.OverwriteChecked(1, "XY", 2));
    EXPECT_EQ(lFile.Position(), 4);
    // Offset 6 plus 2 ends exactly at 8 and is accepted, while 7 plus 2 would reach 9. An offset
    // of 9 is already past the data, so it is refused even for zero bytes.
    EXPECT_TRUE(lFile.OverwriteChecked(6, "PQ", 2));
    EXPECT_FALSE(lFile.OverwriteChecked(7, "PQ", 2));
    EXPECT_FALSE(lFile.OverwriteChecked(9, "", 0));
    EXPECT_EQ(std::memcmp(lBlock, "aXYd\0\0PQ", 8), 0);
    // A cut write fails, and so does every checked write while the error stands.
    EXPECT_FALSE(lFile.PutChecked("efghij", 6));
    EXPECT_EQ(std::memcmp(lBlock, "aXYdefgh", 8), 0);
    lFile.SetPosition(0);
    // There is room at position 0, so it is the standing error alone that refuses both of these
    // calls.
    EXPECT_FALSE(lFile.PutChecked("z", 1));
    EXPECT_FALSE(lFile.OverwriteChecked(0, "z", 1));
    lFile.ClearError();
    EXPECT_TRUE(lFile.OverwriteChecked(0, "z", 1));
    EXPECT_EQ(lBlock[0], 'z');
    // Closed (no block), nothing is taken.
    KPqxMemoryFile lClosed;
    EXPECT_FALSE(lClosed.PutChecked("a", 1));
    EXPECT_EQ(lClosed.Position(), 0);
}

TEST(PqxMemoryFile, ALargeGrownBlockHoldsEveryByteOfWritesOfAnySize)
{
    // Several megabytes from small checked writes, larger plain ones, claimed room and
    // patches behind the end, beside the same bytes in a string.
    KPqxMemoryFile lFile;
    ASSERT_TRUE(lFile.SetBuffer(nullptr, 0, true));
    std::string lExpected;
    // The fixed seed repeats the same sizes and operations in each run, so a failure can be
    // reproduced.
    std::mt19937 lRandom(11);
    while (lExpected.size() < 5u * 1024u * 1024u) {
        // About one piece in three can reach 299999 bytes, the rest have 1 to 40. This mixes
        // writes that fit the spare capacity with ones that need far more than it.
        std::string lPiece(size_t(lRandom() % 3 == 0 ? lRandom() % 300000 : lRandom() % 40 + 1), ' ');
        for (char &c : lPiece)
            c = char('a' + lRandom() % 26);
        switch (lRandom() % 4) {
        case 0:
            ASSERT_TRUE(lFile.PutChecked(lPiece.data(), lPiece.size()));
            break;
        case 1:
            ASSERT_EQ(lFile.Write(lPiece.data(), lPiece.size()), lPiece.size());
            break;
        case 2:
            // Claim hands out room at the position and moves past it, as the position check below
            // confirms. It may return null, and then the bytes go through PutChecked. The room is
            // filled at once, before another call could move the block.
            if (unsigned char *lRoom = lFile.Claim(lPiece.size()))
                std::memcpy(lRoom, lPiece.data(), lPiece.size());
            else
                ASSERT_TRUE(lFile.PutChecked(lPiece.data(), lPiece.size()));
            break;
        default:
            if (!lExpected.empty()) {
                const size_t lAt = lRandom() % lExpected.size();
                // The patch is cut to 8 bytes, to what lies behind lAt and to the piece's own
                // length. With 100 bytes and lAt 97 it is at most 3, so it never reaches past the
                // data, which OverwriteChecked would refuse.
                const size_t lCount = std::min({size_t(8), lExpected.size() - lAt, lPiece.size()});
                ASSERT_TRUE(lFile.OverwriteChecked(lAt, lPiece.data(), lCount));
                lExpected.replace(lAt, lCount, lPiece, 0, lCount);
            }
            // A patch adds nothing, so it skips the append and the position check below. The
            // position is still at the end for the next write.
            continue;
        }
        lExpected += lPiece;
        ASSERT_EQ(lFile.Position(), int64_t(lExpected.size()));
    }
    size_t lSize = 0;
    const auto *lBytes = static_cast<const char *>(lFile.GetMemory(lSize));
    ASSERT_EQ(lSize, lExpected.size());
    // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of text.
    EXPECT_TRUE(std::string(lBytes, lSize) == lExpected);
    EXPECT_EQ(lFile.GetError(), 0);
}

TEST(PqxMemoryFile, AReservedBlockKeepsItsDataAndTakesWritesUpToTheReserveInPlace)
{
    KPqxMemoryFile lFile;
    ASSERT_TRUE(lFile.SetBuffer(nullptr, 0, true));
    ASSERT_TRUE(lFile.PutChecked("abc", 3));
    // Reserving may move the block, so its address is taken afterwards. The size and position
    // still describe the three bytes written, not the room set aside.
    ASSERT_TRUE(lFile.Reserve(3u * 1024u * 1024u));
    size_t lSize = 0;
    const void *lReserved = lFile.GetMemory(lSize);
    EXPECT_EQ(std::string(static_cast<const char *>(lReserved), lSize), "abc");
    EXPECT_EQ(lFile.Position(), 3);
    // Writes up to the reserve leave the block where it is; past it, the block grows as before.
    std::string lExpected = "abc";
    const std::string lPiece(1000, 'x');
    // The reserve is 3145728 bytes. Starting from 3, 3145 pieces of 1000 fit and make 3145003; the
    // piece after the loop would end at 3146003 and so needs a larger block.
    while (lExpected.size() + lPiece.size() <= 3u * 1024u * 1024u) {
        ASSERT_TRUE(lFile.PutChecked(lPiece.data(), lPiece.size()));
        lExpected += lPiece;
    }
    EXPECT_EQ(lFile.GetMemory(lSize), lReserved);
    ASSERT_TRUE(lFile.PutChecked(lPiece.data(), lPiece.size()));
    lExpected += lPiece;
    const auto *lBytes = static_cast<const char *>(lFile.GetMemory(lSize));
    EXPECT_TRUE(std::string(lBytes, lSize) == lExpected);
    // A smaller reserve changes nothing; a fixed block is never reallocated.
    EXPECT_TRUE(lFile.Reserve(10));
    EXPECT_EQ(lFile.GetMemory(lSize), lBytes);
    unsigned char lBlock[3] = {'p', 'q', 'r'};
    ASSERT_TRUE(lFile.SetBuffer(lBlock, sizeof lBlock, false));
    // For a fixed block Reserve reports success without providing the room, so true does not
    // promise that a later write will fit.
    EXPECT_TRUE(lFile.Reserve(1u << 20));
    EXPECT_EQ(lFile.GetMemory(lSize), lBlock);
    EXPECT_EQ(lSize, 3u);
}

TEST(PqxMemoryFile, AGrownBlockIsHandedOverAndAFixedOneStaysItsOwners)
{
    KPqxMemoryFile lFile;
    ASSERT_TRUE(lFile.SetBuffer(nullptr, 0, true));
    ASSERT_TRUE(lFile.PutChecked("abcdef", 6));
    size_t lSize = 0;
    // The caller now owns the block and must release it with KPqxMemFree, as is done further down.
    void *lTaken = lFile.TakeBlock(lSize);
    ASSERT_NE(lTaken, nullptr);
    EXPECT_EQ(std::string(static_cast<const char *>(lTaken), lSize), "abcdef");
    // The file starts again empty and grows a block of its own, leaving the one taken alone.
    EXPECT_TRUE(lFile.IsOpen());
    EXPECT_EQ(lFile.Tell(), 0);
    // Starts at 1 so that the check sees GetMemory setting it to 0.
    size_t lHeld = 1;
    EXPECT_EQ(lFile.GetMemory(lHeld), nullptr);
    EXPECT_EQ(lHeld, 0u);
    EXPECT_EQ(lFile.Write("xyz", 3), 3u);
    // The block taken is still allocated here, so a new one cannot have the same address. Freeing
    // it earlier would make this comparison meaningless.
    EXPECT_NE(lFile.GetMemory(lHeld), lTaken);
    EXPECT_EQ(std::string(static_cast<const char *>(lFile.GetMemory(lHeld)), lHeld), "xyz");
    EXPECT_EQ(std::string(static_cast<const char *>(lTaken), lSize), "abcdef");
    KPqxMemFree(lTaken);
    // A fixed block is not handed over, and the file still reads it.
    unsigned char lBlock[3] = {'p', 'q', 'r'};
    ASSERT_TRUE(lFile.SetBuffer(lBlock, sizeof lBlock, false));
    // The size is reset to 0 from the 6 left by the earlier call, so a caller is not left with a
    // stale length beside the null pointer.
    EXPECT_EQ(lFile.TakeBlock(lSize), nullptr);
    EXPECT_EQ(lSize, 0u);
    char lRead[3] = {};
    EXPECT_EQ(lFile.Read(lRead, 3), 3u);
    EXPECT_EQ(std::memcmp(lRead, "pqr", 3), 0);
    KPqxMemoryFile lEmpty;
    EXPECT_EQ(lEmpty.TakeBlock(lSize), nullptr);
}

TEST(PqxMemoryFile, ReadsSeeksAndLinesStayInsideTheData)
{
    unsigned char lBlock[] = {0x01, 0x02, 0x03, 0x04, 'x', '\n', 'y', 'z'};
    KPqxMemoryFile lFile;
    ASSERT_TRUE(lFile.SetBuffer(lBlock, sizeof lBlock, false));
    int32_t lInt = 0;
    EXPECT_EQ(lFile.ReadInt32(lInt, true), 0x01020304);
    char lLine[8];
    // With false the read goes to the end of the line and keeps the newline, like ReadLine. The
    // last line has no newline and ends with the data.
    EXPECT_STREQ(lFile.ReadString(lLine, 8, false), "x\n");
    EXPECT_STREQ(lFile.ReadLine(lLine, 8), "yz");
    EXPECT_EQ(lFile.ReadLine(lLine, 8), nullptr);
    EXPECT_TRUE(lFile.IsEndOfFile());
    // Three before the end of 8 bytes is position 5, which leaves one byte too few for a 32-bit
    // value.
    lFile.Seek(2, -3);
    EXPECT_EQ(lFile.ReadInt32(lInt, false), 0);
    EXPECT_EQ(lFile.Tell(), 5) << "a short typed read stays where it is";
    uint16_t lShort = 0;
    lFile.Seek(2, -2);
    EXPECT_EQ(lFile.ReadUInt16(lShort, true), ('y' << 8) | 'z');
    // Seeks clamp to the data, whatever the offset.
    const std::pair<std::pair<int, int64_t>, int64_t> lSeeks[] = {{{0, -5}, 0},  {{0, 100}, 8}, {{1, -100}, 0},
                                                                  {{2, 4}, 8},   {{2, -3}, 5},  {{1, INT64_MAX}, 8},
                                                                  {{0, INT64_MIN}, 0}};
    for (const auto &[lSeek, lExpected] : lSeeks) {
        lFile.Seek(lSeek.first, lSeek.second);
        EXPECT_EQ(lFile.Tell(), lExpected) << lSeek.first << " " << lSeek.second;
    }
    EXPECT_EQ(lFile.Truncate(2), -1);
    EXPECT_TRUE(lFile.Close());
    EXPECT_EQ(lFile.Tell(), 0);
    EXPECT_TRUE(lFile.IsOpen());
    char lWord[8];
    // With true a word is read: "x" stops before the newline, the next call passes over that
    // newline to "yz", and a third finds no word and gives null.
    lFile.SetPosition(4);
    EXPECT_STREQ(lFile.ReadString(lWord, 8, true), "x");
    EXPECT_STREQ(lFile.ReadString(lWord, 8, true), "yz");
    EXPECT_EQ(lFile.ReadString(lWord, 8, true), nullptr);
}

TEST(PqxMemoryFile, MemoryAndDiskStreamsMakeTheSameBytes)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("same");
    KPqxStream lDisk;
    KPqxStream lMemory;
    ASSERT_TRUE(lDisk.Open(lPath.c_str(), "w+b"));
    ASSERT_TRUE(lMemory.OpenMemory(nullptr, 0, true));
    std::mt19937 lRandom(231);
    for (int lStep = 0; lStep < 2000; ++lStep) {
        // The bytes, the kind and the pick are drawn once, before the inner loop, so both streams
        // carry out the same step.
        const auto lBytes = pqxsdk_2012_0::test::RandomBytes(lRandom, lRandom() % 40);
        const int lKind = static_cast<int>(lRandom() % 4);
        const uint64_t lPick = lRandom();
        for (KPqxStream *lStream : {&lDisk, &lMemory}) {
            // Without a seek, this write goes wherever the last step stopped. After a patch that
            // can be inside the data, so it may overwrite some bytes and then extend past the end.
            if (lKind == 0) {
                lStream->Write(lBytes.data(), lBytes.size());
            } else if (lKind == 1) {
                lStream->Seek(2, 0);
                lStream->Write(lBytes.data(), lBytes.size());
            } else {
                // Patches inside what is there.
                lStream->Seek(2, 0);
                const int64_t lEnd = lStream->Tell();
                // The check for an empty stream avoids a modulo by zero. The two digits may start
                // on the last byte: with 10 bytes and position 9 they fill 9 and 10, and the
                // stream grows to 11.
                lStream->SetPosition(lEnd > 0 ? static_cast<int64_t>(lPick % static_cast<uint64_t>(lEnd)) : 0);
                lStream->Printf("%02x", lStep & 0xFF);
            }
        }
        ASSERT_EQ(lDisk.Tell(), lMemory.Tell()) << lStep;
    }
    // Closed before its file is read back, so that bytes still buffered by the stream reach the
    // disk.
    lDisk.Close();
    size_t lSize = 0;
    const auto *lBlock = static_cast<const unsigned char *>(lMemory.GetMemory(lSize));
    EXPECT_EQ(ReadFileBytes(lPath), std::vector<unsigned char>(lBlock, lBlock + lSize));
}
