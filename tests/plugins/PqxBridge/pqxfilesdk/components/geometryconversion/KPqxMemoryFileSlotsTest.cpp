// The memory file slot by slot: growth of an empty growable block, cut writes, seeks, typed and
// line reads at the end of the data, the all-or-nothing read, long formatted prints and the
// operations a memory file refuses or leaves to the disk file.
#include "geometryconversion/KPqxMemoryFile.h"

#include "../../CountingMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_memory_file_slots_test {

// The fixture base supplies Counts(), whose mSizes and mFail let the first test see how much was
// asked for and make the next growth fail.
class PqxMemoryFileSlots : public CountingMemory
{
};

// Copies the whole data from its start, whatever the file's position, and leaves that position
// alone. An empty growable file can have no block, so a null pointer gives an empty string instead
// of being handed to std::string.
std::string SlotsContent(KPqxMemoryFile &pFile)
{
    size_t lSize = 0;
    const auto *lBytes = static_cast<const char *>(pFile.GetMemory(lSize));
    return lBytes ? std::string(lBytes, lSize) : std::string();
}

TEST_F(PqxMemoryFileSlots, AnEmptyGrowableFileGrowsOnItsFirstWriteAndKeepsItsBlockWhenGrowingFails)
{
    KPqxMemoryFile lFile;
    ASSERT_TRUE(lFile.SetBuffer(nullptr, 0, true));
    EXPECT_TRUE(lFile.IsOpen());
    EXPECT_EQ(lFile.Tell(), 0);
    EXPECT_TRUE(lFile.IsEndOfFile());
    // Cleared after SetBuffer, so that the single size expected below belongs to the write alone.
    Counts().mSizes.clear();
    EXPECT_EQ(lFile.Write("0123456789", 10), 10u);
    ASSERT_EQ(Counts().mSizes.size(), 1u);
    // The block starts with no capacity and the write misses 10 bytes, so growing by the missing
    // bytes plus one asks for at least 11.
    EXPECT_GE(Counts().mSizes[0], 11u);
    EXPECT_EQ(lFile.Tell(), 10);
    EXPECT_TRUE(lFile.IsEndOfFile());

    size_t lSize = 0;
    void *lBlock = lFile.GetMemory(lSize);
    // With allocation failing, a growable file takes none of the 100 bytes, unlike a fixed block,
    // which keeps the part that fits. The old block, its data and the position must survive, so a
    // failed growth may not release or replace the block first.
    Counts().mFail = true;
    const std::vector<char> lMore(100, 'x');
    EXPECT_EQ(lFile.Write(lMore.data(), lMore.size()), 0u);
    Counts().mFail = false;
    EXPECT_NE(lFile.GetError(), 0);
    EXPECT_EQ(lFile.GetMemory(lSize), lBlock);
    EXPECT_EQ(SlotsContent(lFile), "0123456789");
    EXPECT_EQ(lFile.Tell(), 10);

    // A print longer than the scratch buffer is written whole.
    lFile.ClearError();
    // The text is 100 characters longer than the scratch buffer, and the closing "!" shows that
    // the tail is not lost. The result counts that last character too, hence size plus one.
    const std::string lLong(KPqxMemoryFile::cPrintScratchSize + 100, 'p');
    EXPECT_EQ(lFile.Printf("%s!", lLong.c_str()), int(lLong.size() + 1));
    EXPECT_EQ(SlotsContent(lFile), "0123456789" + lLong + "!");
    EXPECT_EQ(lFile.Printf("<%d>", 42), 4);
    EXPECT_EQ(lFile.GetError(), 0);
}

TEST_F(PqxMemoryFileSlots, AFixedBlockCutsWritesAndSeeksStayInsideIt)
{
    std::vector<unsigned char> lBlock(100, 0);
    KPqxMemoryFile lFile;
    ASSERT_TRUE(lFile.SetBuffer(lBlock.data(), lBlock.size(), false));
    // Position 95 of 100 leaves room for five bytes, so "abcde" is stored and the count returned
    // says how much was taken.
    ASSERT_EQ(lFile.SetPosition(95), 0);
    EXPECT_EQ(lFile.Write("abcdefghij", 10), 5u);
    EXPECT_EQ(std::string(lBlock.begin() + 95, lBlock.end()), "abcde");

    struct Seek
    {
        int mOrigin;
        int64_t mOffset;
        int64_t mAt;
    };
    // Origin 0 counts from the start, 1 from the current position and 2 from the end. Each seek
    // starts where the one before it stopped, so the order matters: {0, 7} leaves 7, then {1, -10}
    // would reach -3 and is held at 0. Every one returns 0, even when its target is clamped.
    const Seek lSeeks[] = {{2, -4, 96}, {2, 0, 100}, {2, 4, 100}, {0, 7, 7}, {1, -10, 0}, {5, 50, 0}, {0, -1, 0}};
    lFile.SetPosition(3);
    for (const Seek &lSeek : lSeeks) {
        EXPECT_EQ(lFile.Seek(lSeek.mOrigin, lSeek.mOffset), 0);
        EXPECT_EQ(lFile.Tell(), lSeek.mAt) << lSeek.mOrigin << " " << lSeek.mOffset;
    }
    // Setting a position outside the data moves nothing.
    lFile.SetPosition(40);
    // Unlike Seek, SetPosition does not clamp. The end itself, 100, is the last valid position, so
    // 101 fails and 40 stays.
    EXPECT_EQ(lFile.SetPosition(101), -1);
    EXPECT_EQ(lFile.SetPosition(-1), -1);
    EXPECT_EQ(lFile.Tell(), 40);

    // A closed-off file (no block, not growable) does nothing.
    KPqxMemoryFile lNone;
    EXPECT_FALSE(lNone.IsOpen());
    EXPECT_EQ(lNone.Seek(0, 0), -1);
    EXPECT_EQ(lNone.Write("a", 1), 0u);
    EXPECT_TRUE(lNone.IsEndOfFile());
}

TEST_F(PqxMemoryFileSlots, ReadsAtTheEndGiveNothingAndStay)
{
    unsigned char lBlock[] = {'a', '\n', 'b', 'c', 0x12, 0x34, 0x56};
    KPqxMemoryFile lFile;
    ASSERT_TRUE(lFile.SetBuffer(lBlock, sizeof lBlock, false));
    char lLine[8] = {'?'};
    EXPECT_EQ(lFile.ReadLine(lLine, 0), nullptr);
    // Size 0 leaves no room even for the terminator and gives null. Size 1 holds just the
    // terminator, so the line is empty and nothing is consumed.
    EXPECT_EQ(lFile.ReadLine(lLine, 1), lLine);
    EXPECT_STREQ(lLine, "");
    EXPECT_EQ(lFile.Tell(), 0);
    EXPECT_STREQ(lFile.ReadLine(lLine, 8), "a\n");
    // A buffer of 3 takes two characters and the terminator, which stops the read at offset 4,
    // just before the binary bytes.
    EXPECT_STREQ(lFile.ReadLine(lLine, 3), "bc");

    int32_t lInt = 7;
    // Three bytes are left and four are needed: the output is set to 0, replacing the 7, and the
    // position stays at 4.
    EXPECT_EQ(lFile.ReadInt32(lInt, false), 0);
    EXPECT_EQ(lInt, 0);
    EXPECT_EQ(lFile.Tell(), 4);
    uint16_t lShort = 0;
    // With true the first byte is the high one, so 0x12 0x34 reads as 0x1234. That leaves one
    // byte, too few for the 16-bit read that follows but still there for ReadUChar.
    EXPECT_EQ(lFile.ReadUInt16(lShort, true), 0x1234);
    int16_t lSigned = 0;
    EXPECT_EQ(lFile.ReadInt16(lSigned, false), 0);
    unsigned char lByte = 0;
    EXPECT_EQ(lFile.ReadUChar(lByte), 0x56);
    char lChar = 'x';
    EXPECT_EQ(lFile.ReadChar(lChar), 0);
    EXPECT_TRUE(lFile.IsEndOfFile());

    // All or nothing: more than is left reads nothing; the plain read takes what is there.
    unsigned char lOut[8] = {};
    lFile.SetPosition(4);
    EXPECT_EQ(lFile.Read(lOut, 4, true), 0u);
    EXPECT_EQ(lFile.Tell(), 4);
    EXPECT_EQ(lFile.Read(lOut, 3, true), 3u);
    lFile.SetPosition(4);
    EXPECT_EQ(lFile.Read(lOut, 4, false), 3u);

    EXPECT_TRUE(lFile.Close());
    // Close rewinds and keeps the block attached, so the first byte can be read again.
    EXPECT_EQ(lFile.Tell(), 0);
    EXPECT_EQ(lFile.ReadUChar(lByte), 'a');
}

TEST_F(PqxMemoryFileSlots, NameOperationsRefuseAndTheDiskSlotsTouchNoMemory)
{
    unsigned char lBlock[] = {1, 2, 3, 4};
    KPqxMemoryFile lFile;
    EXPECT_STREQ(lFile.GetFileName(), "");
    EXPECT_EQ(lFile.GetOpenMode(), 2);
    ASSERT_TRUE(lFile.SetBuffer(lBlock, sizeof lBlock, false));
    lFile.SetPosition(2);
    EXPECT_FALSE(lFile.Rename("a", "b"));
    EXPECT_FALSE(lFile.Remove("a"));
    EXPECT_EQ(lFile.Truncate(1), -1);
    // The refusals show in the return values alone. None of them raises the error, which would
    // otherwise make later checked writes fail.
    EXPECT_EQ(lFile.GetError(), 0);
    lFile.ClearError();
    size_t lSize = 0;
    EXPECT_EQ(lFile.GetMemory(lSize), lBlock);
    EXPECT_EQ(lSize, 4u);
    EXPECT_EQ(lFile.Tell(), 2);
    const unsigned char lSame[] = {1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(lBlock, lSame, sizeof lSame), 0);
}

} // namespace pqx_memory_file_slots_test
