// Cache data files on IFF: their layout against iff_fixtures.py, arrays bit for bit, reading
// steps that meet other chunks, finding times and channels, append mode and the name check.
#include "VxIffParse.h"
#include "VxScratchFolder.h"
#include "vxCache/vxCacheFileIffIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

using namespace pqxsdk_2012_0;

namespace {

vxUtil::WString VxIoText(const std::string &pText)
{
    return vxUtil::WString(pText.c_str(), vxUtil::EncodingUtf8);
}

std::string VxIoBytes(const std::string &pPath)
{
    // Binary mode keeps every byte as it is. A file that cannot be opened gives an empty string.
    std::ifstream lIn(pPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(lIn), {});
}

/// Writes a header and one time block per time, each with one DoubleArray channel "pts".
void VxIoWriteBlocks(const std::string &pPath, std::initializer_list<int32_t> pTimes)
{
    vxCacheFileIffIO lFile(vxCacheFileIO::ModeWrite);
    // A failing ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(lFile.open(VxIoText(pPath)));
    ASSERT_TRUE(lFile.writeHeader(VxIoText("1.0"), 0, 250));
    for (int32_t lTime : pTimes) {
        // The second number repeats the time, so a reader can tell from the values which block it
        // landed in.
        const double lValues[2] = {1.0, double(lTime)};
        // Beginning and ending a block return 0 on success, while the write calls return true.
        EXPECT_EQ(lFile.beginTimeBlock(), 0);
        EXPECT_TRUE(lFile.writeTime(lTime));
        EXPECT_TRUE(lFile.writeChannelName(VxIoText("pts")));
        EXPECT_TRUE(lFile.writeDoubleArray(lValues, 2));
        EXPECT_EQ(lFile.endTimeBlock(), 0);
    }
    lFile.close();
}

} // namespace

TEST(VxCacheFileIffIO, WrittenFilesHaveTheDataFileLayout)
{
    VxScratchFolder lFolder;
    const std::string lPath = lFolder / "one.mc";
    VxIoWriteBlocks(lPath, {0});
    // Numbers are stored big-endian and names with their closing zero byte: 312e3000 is "1.0",
    // 000000fa is 250 and 70747300 is "pts". SIZE counts the elements, 2, and DBLA holds their 16
    // bytes, 1.0 and then 0.0 for the time 0.
    EXPECT_EQ(VxIffParse(lPath), "begin FOR4 CACH\nchunk VRSN 312e3000\nchunk STIM 00000000\nchunk ETIM 000000fa\nend\n"
                                "begin FOR4 MYCH\nchunk TIME 00000000\nchunk CHNM 70747300\nchunk SIZE 00000002\n"
                                "chunk DBLA 3ff00000000000000000000000000000\nend\n");

    struct Case
    {
        const char *name;
        std::string expected; // the bytes following "CHNM"
    };
    // The chunk length counts the closing zero but not the padding: "abc" takes 4 bytes and needs
    // none, "abcd" takes 5 and is padded to 8. The strings are given with their sizes because they
    // contain zero bytes, and split after the length because the hex escape would otherwise
    // swallow the letters a to d.
    const Case lCases[] = {
        {"abc", std::string("\0\0\0\x04" "abc\0", 8)},
        {"abcd", std::string("\0\0\0\x05" "abcd\0\0\0\0", 12)},
    };
    for (const Case &lCase : lCases) {
        const std::string lNamed = lFolder / "named.mc";
        {
            // The file is closed when this scope ends, so its bytes are complete before they are
            // read below.
            vxCacheFileIffIO lFile(vxCacheFileIO::ModeWrite);
            ASSERT_TRUE(lFile.open(VxIoText(lNamed)));
            EXPECT_EQ(lFile.beginTimeBlock(), 0);
            EXPECT_TRUE(lFile.writeChannelName(VxIoText(lCase.name)));
            const int32_t lOne = 1;
            EXPECT_TRUE(lFile.writeInt32Array(&lOne, 1));
        }
        const std::string lBytes = VxIoBytes(lNamed);
        const size_t lAt = lBytes.find("CHNM");
        ASSERT_NE(lAt, std::string::npos);
        EXPECT_EQ(lBytes.substr(lAt + 4, lCase.expected.size()), lCase.expected) << lCase.name;
        // One int32 makes a chunk of length 4 holding a big-endian 1.
        EXPECT_NE(lBytes.find(std::string("INTA\0\0\0\x04\0\0\0\x01", 12)), std::string::npos);
    }
}

TEST(VxCacheFileIffIO, ArraysReadBackBitForBit)
{
    VxScratchFolder lFolder;
    const std::string lPath = lFolder / "arrays.mc";
    // Values that == cannot judge: a NaN differs from itself, and -0.0 equals 0.0. The arrays are
    // therefore compared with memcmp, which also shows a lost NaN payload or a flushed denormal.
    const double lDoubles[6] = {1.0, -0.0, std::numeric_limits<double>::infinity(), std::nan("0x5"),
                                std::numeric_limits<double>::denorm_min(), -123.456};
    const float lFloats[6] = {1.0f, -0.0f, -std::numeric_limits<float>::infinity(), std::nanf("0x7"), 3.5e-42f, 7.25f};
    const int32_t lInts[3] = {1, -1, std::numeric_limits<int32_t>::min()};
    {
        vxCacheFileIffIO lFile(vxCacheFileIO::ModeWrite);
        ASSERT_TRUE(lFile.open(VxIoText(lPath)));
        ASSERT_TRUE(lFile.writeHeader(VxIoText("v"), -5, 5));
        EXPECT_EQ(lFile.beginTimeBlock(), 0);
        EXPECT_TRUE(lFile.writeTime(3));
        EXPECT_TRUE(lFile.writeDoubleArray(lDoubles, 6));
        EXPECT_TRUE(lFile.writeFloatArray(lFloats, 6));
        EXPECT_TRUE(lFile.writeInt32Array(lInts, 3));
        // Vector arrays count in threes, so 2 elements use all six numbers.
        EXPECT_TRUE(lFile.writeDoubleVectorArray(lDoubles, 2));
        EXPECT_TRUE(lFile.writeFloatVectorArray(lFloats, 2));
        EXPECT_EQ(lFile.endTimeBlock(), 0);
    }
    vxCacheFileIffIO lFile(vxCacheFileIO::ModeRead);
    ASSERT_TRUE(lFile.open(VxIoText(lPath)));
    EXPECT_EQ(lFile.startTime(), -5);
    EXPECT_EQ(lFile.endTime(), 5);
    // The reader has to enter a block before it can read the time and the arrays.
    ASSERT_TRUE(lFile.findNextTimeBlock());
    int32_t lTime = 0;
    EXPECT_TRUE(lFile.readTimeValue(lTime));
    EXPECT_EQ(lTime, 3);
    double lDoublesBack[6];
    float lFloatsBack[6];
    int32_t lIntsBack[3];
    // Each array is preceded by its count, so the count is read first, and the arrays come in the
    // order they were written.
    EXPECT_EQ(lFile.readElementCount(), 6u);
    EXPECT_TRUE(lFile.readDoubleArray(lDoublesBack, 6));
    EXPECT_EQ(std::memcmp(lDoublesBack, lDoubles, sizeof lDoubles), 0);
    EXPECT_EQ(lFile.readElementCount(), 6u);
    EXPECT_TRUE(lFile.readFloatArray(lFloatsBack, 6));
    EXPECT_EQ(std::memcmp(lFloatsBack, lFloats, sizeof lFloats), 0);
    EXPECT_EQ(lFile.readElementCount(), 3u);
    EXPECT_TRUE(lFile.readInt32Array(lIntsBack, 3));
    EXPECT_EQ(std::memcmp(lIntsBack, lInts, sizeof lInts), 0);
    // This is the number of vectors, not of doubles; the buffer still needs room for six.
    EXPECT_EQ(lFile.readElementCount(), 2u);
    EXPECT_TRUE(lFile.readDoubleVectorArray(lDoublesBack, 2));
    EXPECT_EQ(std::memcmp(lDoublesBack, lDoubles, sizeof lDoubles), 0);
    EXPECT_EQ(lFile.readElementCount(), 2u);
    EXPECT_TRUE(lFile.readFloatVectorArray(lFloatsBack, 2));
    EXPECT_EQ(std::memcmp(lFloatsBack, lFloats, sizeof lFloats), 0);
}

TEST(VxCacheFileIffIO, ReadingFindsTimesAndChannels)
{
    VxScratchFolder lFolder;
    const std::string lPath = lFolder / "blocks.mc";
    VxIoWriteBlocks(lPath, {0, 250, 500});
    vxCacheFileIffIO lFile(vxCacheFileIO::ModeRead);
    ASSERT_TRUE(lFile.open(VxIoText(lPath)));
    EXPECT_EQ(lFile.version(), VxIoText("1.0"));

    // Steps that meet another chunk fail and consume it.
    ASSERT_TRUE(lFile.findNextTimeBlock());
    // The TIME chunk is used up by this failed step, which is why the channel name can be read
    // next.
    EXPECT_EQ(lFile.readElementCount(), 0u) << "the TIME chunk";
    vxUtil::WString lName;
    EXPECT_TRUE(lFile.readChannelName(lName));
    EXPECT_EQ(lName, VxIoText("pts"));
    double lValues[3];
    EXPECT_EQ(lFile.readElementCount(), 2u);
    // The chunk holds two doubles, so asking for three fails, and the array is lost for the second
    // attempt as well.
    EXPECT_FALSE(lFile.readDoubleArray(lValues, 3));
    EXPECT_FALSE(lFile.readDoubleArray(lValues, 2)) << "the chunk was consumed";
    EXPECT_EQ(lFile.leaveTimeBlock(), 0);

    int32_t lFound = -1;
    // The search goes forward from the block just left and passes 250 on the way.
    EXPECT_TRUE(lFile.findTime(500, lFound));
    EXPECT_EQ(lFound, 500);
    EXPECT_TRUE(lFile.findChannel(VxIoText("pts")));
    EXPECT_EQ(lFile.readElementCount(), 2u);
    EXPECT_TRUE(lFile.readDoubleArray(lValues, 2));
    // The value written for time 500, so the array really comes from that block.
    EXPECT_EQ(lValues[1], 500.0);
    EXPECT_EQ(lFile.leaveTimeBlock(), 0);
    EXPECT_TRUE(lFile.findTime(0, lFound)) << "after the last block the file is read again from its start";
    EXPECT_EQ(lFound, 0);
    // A search for a channel that fails still leaves the reader inside the block, so the block has
    // to be left as usual.
    EXPECT_FALSE(lFile.findChannel(VxIoText("other")));
    EXPECT_EQ(lFile.leaveTimeBlock(), 0);
    // Only an exact time counts, though 300 lies between two blocks. The search also has to end
    // after going through the file once.
    EXPECT_FALSE(lFile.findTime(300, lFound));

    // Append mode leaves the header and adds blocks after the last one.
    {
        // The appending file closes at the end of this scope, before the reader opens the file
        // again.
        vxCacheFileIffIO lAppend(vxCacheFileIO::ModeAppend);
        ASSERT_TRUE(lAppend.open(VxIoText(lPath)));
        EXPECT_EQ(lAppend.beginTimeBlock(), 0);
        EXPECT_TRUE(lAppend.writeTime(750));
        EXPECT_EQ(lAppend.endTimeBlock(), 0);
    }
    ASSERT_TRUE(lFile.reopen());
    EXPECT_TRUE(lFile.findTime(750, lFound));
    EXPECT_EQ(lFile.startTime(), 0);
    // The header still says 250, although blocks at 500 and 750 follow: neither writing nor
    // appending a block changes it.
    EXPECT_EQ(lFile.endTime(), 250);
    lFile.close();
    // After close() there is nothing left to reopen.
    EXPECT_FALSE(lFile.reopen());

    // A file without a proper header fails the open and stays open.
    const std::string lHeaderless = lFolder / "headerless.mc";
    {
        vxCacheFileIffIO lWriter(vxCacheFileIO::ModeWrite);
        ASSERT_TRUE(lWriter.open(VxIoText(lHeaderless)));
        // The writer does not insist on a header, which is how the headerless file comes about.
        EXPECT_EQ(lWriter.beginTimeBlock(), 0);
        EXPECT_TRUE(lWriter.writeTime(1));
    }
    vxCacheFileIffIO lBad(vxCacheFileIO::ModeRead);
    EXPECT_FALSE(lBad.open(VxIoText(lHeaderless)));
    EXPECT_TRUE(lBad.isOpen());
    // The object is still open from the failed attempt before. Opening a missing file lets go of
    // that one and leaves nothing open.
    EXPECT_FALSE(lBad.open(VxIoText(lFolder / "missing.mc")));
    EXPECT_FALSE(lBad.isOpen());
}

TEST(VxCacheFileIffIODeathTest, OpeningWithoutANameAborts)
{
    // This style runs the test binary anew for the dying process instead of only forking, which
    // matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    vxCacheFileIffIO lFile(vxCacheFileIO::ModeRead);
    // The pattern is anchored at both ends, so the message must be all that is printed to standard
    // error. The line number is left open so that edits to the source do not break the test.
    EXPECT_DEATH(lFile.open(vxUtil::WString()),
                 "^pqxfilesdk/components/vxCache/vxCacheFileIffIO:[0-9]+ assertion failed \\(\\(fileName\\.length\\(\\) > 0\\)\\)\n$");
}
