/*
 * Tests the low-level 3DS layer: chunk headers, primitive values, strings, checksums and skipping
 * over chunk data. The read and write calls take no file argument. They work on the file chosen by
 * Tk3dsSelectFile, or on the one OpenBytes has just opened, and move its shared position, so the
 * order of calls within a test matters. Failures are recorded as pending errors instead of being
 * returned, which is why tests query Tk3dsErrorPending or FirstError after a group of calls and
 * clear or reset between cases. Expected data comes from literal bytes or from RunChunkFixtures,
 * so writer and reader are not checked only against each other.
 */
#include "Tk3dsFixture.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkIo.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsPrimitives.h"
#include "3ds/Tk3dsStrings.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

using Pqx3dsChunkTree = Tk3dsScratch;

TEST_F(Pqx3dsChunkTree, WrittenChunksParseInAnIndependentReader)
{
    Tk3dsFile *lFile = Tk3dsOpenFile(File("tree.3ds").c_str(), "wb");
    ASSERT_NE(lFile, nullptr);
    Tk3dsSelectFile(lFile);
    // The size is not known yet, so 0 is written as a placeholder and patched once the sub-chunk
    // is complete.
    Tk3dsWriteChunkHeader(M3DMAGIC, 0);
    Tk3dsWriteChunkHeader(M3D_VERSION, 10);
    Tk3dsWriteLong(3);
    // The end is at 6 header bytes plus the 10-byte version chunk, so 16 goes into the header at
    // offset 0. This has to happen before the next two headers are written, or they would count as
    // children of the first chunk.
    Tk3dsPatchChunkSize(0, Tk3dsGetFilePosition());
    EXPECT_EQ(Tk3dsGetFilePosition(), 16u) << "patching returns to the end";
    Tk3dsWriteChunkHeader(XDATA_SECTION, 6);
    Tk3dsWriteChunkHeader(KFDATA, 6);
    Tk3dsCloseFile(lFile);
    ASSERT_FALSE(Tk3dsErrorPending());

    // Each row holds depth, hex tag, file offset, size and payload bytes, with "-" for no payload.
    // The last two chunks must appear at depth 0, which proves that the patched size ends the
    // first chunk at 16.
    const std::vector<std::string> lParsed = RunChunkFixtures({"parse", File("tree.3ds")});
    EXPECT_EQ(lParsed, (std::vector<std::string>{"0 4D4D 0 16 -", "1 0002 6 10 03000000", "0 8000 16 6 -",
                                                 "0 B000 22 6 -"}));

    ASSERT_NE(OpenBytes("tree.3ds", ReadFileBytes(File("tree.3ds"))), nullptr);
    Tk3dsChunk lChunk = {};
    uint32_t lSize = 0;
    Tk3dsReadChunkHeader(&lChunk, &lSize);
    EXPECT_EQ(lChunk.mTag, M3DMAGIC);
    EXPECT_EQ(lSize, 16u);
    // Reading the first header leaves the position at 6, on the version sub-chunk. Seeking to 16
    // steps over it to the next top-level chunk.
    Tk3dsSetFilePosition(16);
    Tk3dsReadChunkHeader(&lChunk, &lSize);
    EXPECT_EQ(lChunk.mTag, 0x8000) << "tags from 0x8000 on stay positive";
    Tk3dsReadChunkHeader(&lChunk, &lSize);
    EXPECT_EQ(lChunk.mTag, 0xB000);
    EXPECT_FALSE(Tk3dsErrorPending());
    // The header at 22 was the last 6 bytes of the 28-byte file, so this read starts at the end.
    // It yields tag 0 as well as an error.
    Tk3dsReadChunkHeader(&lChunk, &lSize);
    EXPECT_EQ(lChunk.mTag, 0);
    EXPECT_EQ(FirstError(), ERR_READING_FILE);
}

TEST_F(Pqx3dsChunkTree, PrimitivesRoundTripTheirExtremesLittleEndian)
{
    RunChunkFixtures({"prims", File("prims.bin")});
    const std::vector<unsigned char> lExpected = ReadFileBytes(File("prims.bin"));
    // The sum is 64 bytes, with terms in the order of the writes below: two values of each integer
    // type, then three floats and three doubles.
    ASSERT_EQ(lExpected.size(), 2u * 1 + 2 * 1 + 2 * 2 + 2 * 2 + 2 * 4 + 2 * 4 + 3 * 4 + 3 * 8);

    Tk3dsFile *lOut = Tk3dsOpenFile(File("ours.bin").c_str(), "wb");
    ASSERT_NE(lOut, nullptr);
    Tk3dsSelectFile(lOut);
    Tk3dsWriteByte(INT8_MIN);
    Tk3dsWriteByte(INT8_MAX);
    Tk3dsWriteUByte(0);
    Tk3dsWriteUByte(UINT8_MAX);
    Tk3dsWriteShort(INT16_MIN);
    Tk3dsWriteShort(INT16_MAX);
    Tk3dsWriteUShort(0);
    Tk3dsWriteUShort(UINT16_MAX);
    Tk3dsWriteLong(INT32_MIN);
    Tk3dsWriteLong(INT32_MAX);
    Tk3dsWriteULong(0);
    Tk3dsWriteULong(UINT32_MAX);
    Tk3dsWriteFloat(-FLT_MAX);
    Tk3dsWriteFloat(FLT_MIN);
    Tk3dsWriteFloat(1.0f);
    Tk3dsWriteDouble(-DBL_MAX);
    Tk3dsWriteDouble(DBL_MIN);
    // 0.1 has no exact binary form, so the exact comparisons below would expose any detour through
    // a narrower type.
    Tk3dsWriteDouble(0.1);
    Tk3dsCloseFile(lOut);
    ASSERT_FALSE(Tk3dsErrorPending());
    EXPECT_EQ(ReadFileBytes(File("ours.bin")), lExpected);

    ASSERT_NE(OpenBytes("prims.bin", lExpected), nullptr);
    EXPECT_EQ(Tk3dsReadByte(), INT8_MIN);
    EXPECT_EQ(Tk3dsReadByte(), INT8_MAX);
    EXPECT_EQ(Tk3dsReadUByte(), 0);
    EXPECT_EQ(Tk3dsReadUByte(), UINT8_MAX);
    EXPECT_EQ(Tk3dsReadShort(), INT16_MIN);
    EXPECT_EQ(Tk3dsReadShort(), INT16_MAX);
    EXPECT_EQ(Tk3dsReadUShort(), 0);
    EXPECT_EQ(Tk3dsReadUShort(), UINT16_MAX);
    EXPECT_EQ(Tk3dsReadLong(), INT32_MIN);
    EXPECT_EQ(Tk3dsReadLong(), INT32_MAX);
    EXPECT_EQ(Tk3dsReadULong(), 0u);
    EXPECT_EQ(Tk3dsReadULong(), UINT32_MAX);
    EXPECT_EQ(Tk3dsReadFloat(), -FLT_MAX);
    EXPECT_EQ(Tk3dsReadFloat(), FLT_MIN);
    EXPECT_EQ(Tk3dsReadFloat(), 1.0f);
    EXPECT_EQ(Tk3dsReadDouble(), -DBL_MAX);
    EXPECT_EQ(Tk3dsReadDouble(), DBL_MIN);
    EXPECT_EQ(Tk3dsReadDouble(), 0.1);
    EXPECT_FALSE(Tk3dsErrorPending());

    // One byte is left where four are needed.
    Tk3dsSetFilePosition(static_cast<uint32_t>(lExpected.size() - 1));
    EXPECT_EQ(Tk3dsReadLong(), 0);
    EXPECT_EQ(FirstError(), ERR_READING_FILE);
}

TEST_F(Pqx3dsChunkTree, StringsStayWithinTheirBounds)
{
    // Layout: 63 'n' and a NUL fill offsets 0 to 63, 64 unterminated 'x' fill 64 to 127, and the
    // short fields start at 128.
    std::vector<unsigned char> lBytes(63, 'n');
    lBytes.push_back(0);
    lBytes.insert(lBytes.end(), 64, 'x');
    lBytes.insert(lBytes.end(), {'a', 'b', 0, 'j', 'j', 'c', 0});
    ASSERT_NE(OpenBytes("names.bin", lBytes), nullptr);

    char *lName = nullptr;
    Tk3dsReadString(&lName, 63);
    ASSERT_NE(lName, nullptr);
    EXPECT_EQ(std::string(lName), std::string(63, 'n')) << "63 characters fit a 64-byte buffer";
    KPqxMemFree(lName);
    EXPECT_EQ(Tk3dsGetFilePosition(), 64u) << "nothing after the terminator is consumed";

    // lName still holds the freed pointer, so the null check also shows that a failed read
    // overwrites the output.
    Tk3dsReadString(&lName, 63);
    EXPECT_EQ(lName, nullptr) << "64 characters without a terminator do not";
    EXPECT_EQ(FirstError(), ERR_READING_FILE);
    Tk3dsClearErrors();

    // The failed read leaves no position to rely on, so the next field is addressed directly. Its
    // five bytes are "ab", a NUL and two filler bytes, which puts "c" at 133.
    Tk3dsSetFilePosition(128);
    char lField[5];
    Tk3dsReadFixedStringBuffer(lField, 5);
    EXPECT_STREQ(lField, "ab");
    EXPECT_EQ(Tk3dsGetFilePosition(), 133u) << "the whole width is consumed";
    char lRest[2];
    Tk3dsReadStringBuffer(lRest, 2);
    EXPECT_STREQ(lRest, "c");
    EXPECT_FALSE(Tk3dsErrorPending());

    struct Tk3dsBoundCase
    {
        const char *mString;
        uint32_t mLength;
        int32_t mError;
    };
    // All cases use a limit of 3. A length of 4 is still accepted and returned; 5 is the first to
    // give 0 and an error.
    const Tk3dsBoundCase lBounds[] = {{"abc", 3, 0}, {"abcd", 4, 0}, {"abcde", 0, ERR_STRING_TOO_LONG},
                                      {nullptr, 0, ERR_INVALID_ARG}};
    for (const Tk3dsBoundCase &lCase : lBounds) {
        Tk3dsClearErrors();
        EXPECT_EQ(Tk3dsBoundedStrLen(lCase.mString, 3), lCase.mLength) << (lCase.mString ? lCase.mString : "null");
        EXPECT_EQ(FirstError(), lCase.mError);
    }
}

TEST_F(Pqx3dsChunkTree, FixedStringsKeepTheirWidth)
{
    Tk3dsFile *lOut = Tk3dsOpenFile(File("fixed.bin").c_str(), "wb");
    ASSERT_NE(lOut, nullptr);
    Tk3dsSelectFile(lOut);
    Tk3dsWriteFixedString("abc", 6);
    // The width includes the terminator: width 4 keeps three characters and a NUL, while "abc" in
    // width 6 is padded with three NULs.
    Tk3dsWriteFixedString("abcdefgh", 4);
    Tk3dsWriteString("z");
    Tk3dsCloseFile(lOut);
    ASSERT_FALSE(Tk3dsErrorPending());
    EXPECT_EQ(ReadFileBytes(File("fixed.bin")),
              (std::vector<unsigned char>{'a', 'b', 'c', 0, 0, 0, 'a', 'b', 'c', 0, 'z', 0}));

    ASSERT_NE(OpenBytes("fixed.bin", ReadFileBytes(File("fixed.bin"))), nullptr);
    char *lString = nullptr;
    // Unlike the writer, this reader is given the character count without the terminator, so 5
    // consumes the 6-byte field. Consuming only 5 bytes would make the next read start on the last
    // padding NUL and return an empty string.
    Tk3dsReadFixedString(&lString, 5);
    ASSERT_NE(lString, nullptr);
    EXPECT_STREQ(lString, "abc");
    KPqxMemFree(lString);
    Tk3dsReadFixedString(&lString, 3);
    ASSERT_NE(lString, nullptr);
    EXPECT_STREQ(lString, "abc") << "a cut field reads back";
    KPqxMemFree(lString);
}

TEST_F(Pqx3dsChunkTree, ChecksumAddsLittleEndianWords)
{
    // 0x0201 + 0x0403 + 0x0605 + 0x07: the lone seventh byte is a word of its own.
    Tk3dsFile *lFile = OpenBytes("sum.bin", {0xEE, 1, 2, 3, 4, 5, 6, 7});
    ASSERT_NE(lFile, nullptr);
    Tk3dsChunk lChunk = {};
    lChunk.mSize = 7;
    // Position 1 leaves out the leading 0xEE, which would change the sum if reading began at the
    // start of the file.
    lChunk.mPosition = 1;
    lChunk.mFileSlot = lFile->mSlot;
    EXPECT_EQ(Tk3dsChunkChecksum(&lChunk), 0x0201u + 0x0403u + 0x0605u + 0x07u);
    EXPECT_FALSE(Tk3dsErrorPending());

    // A damaged size reads what is there and reports the short read, without a buffer of it.
    lChunk.mSize = 0xFFFFFFF0u;
    // The first call has already moved the file position, so getting the same sum again shows that
    // the checksum seeks to mPosition itself.
    EXPECT_EQ(Tk3dsChunkChecksum(&lChunk), 0x0201u + 0x0403u + 0x0605u + 0x07u);
    EXPECT_EQ(FirstError(), ERR_READING_FILE);
}

TEST_F(Pqx3dsChunkTree, SkipReachesTheFirstSubChunkOfEveryKind)
{
    RunChunkFixtures({"skip", File("skip")});
    std::ifstream lListing(File("skip/skip_table.txt"));
    std::string lLine;
    int lRows = 0;
    while (std::getline(lListing, lLine)) {
        std::istringstream lFields(lLine);
        std::string lName;
        int32_t lTag = 0;
        uint32_t lFirstChild = 0;
        lFields >> lName >> lTag >> lFirstChild;
        Tk3dsResetState();
        ASSERT_NE(OpenBytes(lName, ReadFileBytes(File("skip/" + lName))), nullptr) << lName;
        Tk3dsChunk lChunk = {};
        // The size is a separate output of the header read. It is stored in the chunk here because
        // the chunk is all that Tk3dsSkipChunkData receives.
        Tk3dsReadChunkHeader(&lChunk, &lChunk.mSize);
        EXPECT_EQ(lChunk.mTag, lTag);
        Tk3dsSkipChunkData(&lChunk);
        EXPECT_FALSE(Tk3dsErrorPending()) << Tk3dsChunkTagName(lTag);
        EXPECT_EQ(Tk3dsGetFilePosition(), lFirstChild) << Tk3dsChunkTagName(lTag);
        ++lRows;
    }
    // If the listing could not be opened, the loop would run zero times and check nothing; the row
    // count turns that into a failure.
    EXPECT_GT(lRows, 90) << "the listing names every kind of the table";
}

TEST_F(Pqx3dsChunkTree, SkipNeverLeavesADamagedChunk)
{
    struct Tk3dsDamagedCase
    {
        const char *mWhat;
        std::vector<unsigned char> mBytes;
        uint32_t mEnd;
    };
    // Every file continues beyond its chunk's declared size, so running past the chunk is not the
    // same as reaching the end of the file. In the name case, size 9 ends right after "Box" and
    // the NUL at offset 9 lies outside, so it must not be accepted as the terminator.
    const Tk3dsDamagedCase lCases[] = {
        {"size below the header", {0x4D, 0x4D, 3, 0, 0, 0, 0, 0, 0, 0}, 3},
        {"fixed data past the end", {0x10, 0x00, 10, 0, 0, 0, 1, 2, 3, 4, 0x02, 0x00, 6, 0, 0, 0}, 10},
        {"name without its NUL", {0x00, 0x40, 9, 0, 0, 0, 'B', 'o', 'x', 0, 0, 0}, 9},
        {"faces past the end", {0x20, 0x41, 10, 0, 0, 0, 9, 0, 0, 0, 0, 0}, 10},
        {"face count cut", {0x20, 0x41, 7, 0, 0, 0, 9, 0, 0, 0, 0, 0}, 7},
        {"kfhdr name past the end", {0x0A, 0xB0, 12, 0, 0, 0, 5, 0, 'a', 'b', 'c', 'd', 0, 0, 0, 0, 0, 0}, 12},
        {"node header data past the end", {0x10, 0xB0, 12, 0, 0, 0, 'a', 0, 1, 2, 3, 4, 5, 6}, 12},
    };
    for (const Tk3dsDamagedCase &lCase : lCases) {
        Tk3dsResetState();
        ASSERT_NE(OpenBytes("damaged.3ds", lCase.mBytes), nullptr);
        Tk3dsChunk lChunk = {};
        Tk3dsReadChunkHeader(&lChunk, &lChunk.mSize);
        Tk3dsSkipChunkData(&lChunk);
        EXPECT_EQ(FirstError(), ERR_INVALID_CHUNK) << lCase.mWhat;
        // mEnd equals the declared size because each chunk starts at 0. For size 3 the position
        // even moves back from 6, where the header read left it.
        EXPECT_EQ(Tk3dsGetFilePosition(), lCase.mEnd) << lCase.mWhat;
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
