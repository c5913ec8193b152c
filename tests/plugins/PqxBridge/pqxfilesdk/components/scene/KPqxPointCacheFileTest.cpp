/*
 * Checks point cache files from both sides: what the class writes is compared byte by byte with
 * Pc2Bytes, and damaged or truncated files built by the same helper are handed to its reader.
 * Writing follows a fixed order, Open, WriteHeader, then samples from 0 upwards, then Close. Each
 * test works in its own ScratchFolder, so file names may repeat between tests.
 */
#include "vxCache/KPqxPointCacheFile.h"

#include "CacheFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace point_cache_file_test {

TEST(PqxPointCacheFile, WritesTheLayoutAndReadsItBack)
{
    ScratchFolder lFolder;
    const std::string lPath = lFolder.Path("a.pc2");
    const std::vector<float> lValues = Pc2Values(2, 3);
    {
        KPqxPointCacheFile lFile;
        ASSERT_TRUE(lFile.Open(lPath.c_str(), true));
        ASSERT_TRUE(lFile.WriteHeader(2, 3, 10.0f, 0.5f));
        // The refused call must not advance the writer, because the loop below still starts at
        // sample 0 and expects success.
        EXPECT_FALSE(lFile.WriteFrame(1, lValues.data())) << "samples come in order";
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(lFile.WriteFrame(i, lValues.data() + 6 * i));
        EXPECT_FALSE(lFile.WriteFrame(3, lValues.data())) << "no sample past the count";
        EXPECT_TRUE(lFile.Close());
    }
    Pc2Header lHeader;
    lHeader.mStartFrame = 10.0f;
    lHeader.mSampleRate = 0.5f;
    const std::vector<uint8_t> lBytes = ReadBytes(lPath);
    // 2 points of 3 floats make 24 bytes a sample; 3 samples take 72, which leaves 32 for the
    // header. Sample 2 therefore begins at 32 + 2 * 24 = 80, and its first float is value 12.
    ASSERT_EQ(lBytes.size(), 104u);
    EXPECT_EQ(lBytes, Pc2Bytes(lHeader, lValues));
    EXPECT_EQ(ValueAt<float>(lBytes, 80), lValues[12]) << "sample 2 begins at byte 80";

    KPqxPointCacheFile lFile;
    ASSERT_TRUE(lFile.Open(lPath.c_str(), false));
    EXPECT_EQ(lFile.GetVersion(), 1);
    EXPECT_EQ(lFile.GetPointCount(), 2);
    EXPECT_EQ(lFile.GetStartFrame(), 10.0f);
    EXPECT_EQ(lFile.GetSampleRate(), 0.5f);
    EXPECT_EQ(lFile.GetSampleCount(), 3);
    float lRead[6] = {};
    // Starts wrong on purpose: the refused read overwrites it with 2, and the reads that follow
    // rely on that value.
    int lPoints = 5;
    EXPECT_FALSE(lFile.ReadFrame(2, lRead, lPoints));
    EXPECT_EQ(lPoints, 2) << "a wrong count is answered with the file's";
    ASSERT_TRUE(lFile.ReadFrame(2, lRead, lPoints));
    EXPECT_TRUE(std::equal(lRead, lRead + 6, lValues.begin() + 12));
    EXPECT_FALSE(lFile.ReadFrame(3, lRead, lPoints));
    EXPECT_FALSE(lFile.ReadFrame(-1, lRead, lPoints));
    // In order, repeated and backwards after a failed read: each sample is read where it lies.
    for (const int lIndex : {0, 1, 2, 1, 1, 0, 2}) {
        ASSERT_TRUE(lFile.ReadFrame(lIndex, lRead, lPoints)) << lIndex;
        EXPECT_TRUE(std::equal(lRead, lRead + 6, lValues.begin() + 6 * lIndex)) << lIndex;
    }
}

TEST(PqxPointCacheFile, RefusesBadHeaders)
{
    ScratchFolder lFolder;
    std::vector<std::pair<std::string, Pc2Header>> lCases = BadPc2Headers();
    for (int i = 0; i < 12; ++i) {
        Pc2Header lHeader;
        // One flipped bit in an otherwise valid header, so a refusal can come from this byte
        // alone.
        lHeader.mSignature[i] ^= 0x20;
        lCases.push_back({"signature byte " + std::to_string(i), lHeader});
    }
    for (const auto &[lName, lBad] : lCases) {
        const std::string lPath = lFolder.Path("bad.pc2");
        WriteBytes(lPath, Pc2Bytes(lBad, Pc2Values(2, 3)));
        KPqxPointCacheFile lFile;
        EXPECT_FALSE(lFile.Open(lPath.c_str(), false)) << lName;
    }
    // Every shorter header is refused too.
    const std::vector<uint8_t> lWhole = Pc2Bytes(Pc2Header(), {});
    // Runs from an empty file to one byte short of the header; the complete header is not among
    // the sizes.
    for (size_t lSize = 0; lSize < lWhole.size(); ++lSize) {
        const std::string lPath = lFolder.Path("short.pc2");
        WriteBytes(lPath, std::vector<uint8_t>(lWhole.begin(), lWhole.begin() + long(lSize)));
        KPqxPointCacheFile lFile;
        EXPECT_FALSE(lFile.Open(lPath.c_str(), false)) << lSize << " bytes";
    }
    KPqxPointCacheFile lFile;
    EXPECT_FALSE(lFile.Open(lFolder.Path("missing.pc2").c_str(), false));
}

TEST(PqxPointCacheFile, SamplesPastTheEndAreNotRead)
{
    ScratchFolder lFolder;
    const std::string lPath = lFolder.Path("short.pc2");
    Pc2Header lHeader;
    lHeader.mSampleCount = 3;
    // Sample 0 whole, sample 1 cut short.
    std::vector<float> lValues = Pc2Values(2, 2);
    // Leaves 11 of 12 floats, a file of 32 + 44 = 76 bytes. Sample 1 would need bytes 56 to 79,
    // and sample 2 would begin beyond the end.
    lValues.pop_back();
    WriteBytes(lPath, Pc2Bytes(lHeader, lValues));
    KPqxPointCacheFile lFile;
    ASSERT_TRUE(lFile.Open(lPath.c_str(), false));
    float lRead[6];
    int lPoints = 2;
    EXPECT_TRUE(lFile.HasFrame(0));
    EXPECT_TRUE(lFile.ReadFrame(0, lRead, lPoints));
    EXPECT_FALSE(lFile.HasFrame(1));
    EXPECT_FALSE(lFile.ReadFrame(1, lRead, lPoints));
    EXPECT_FALSE(lFile.ReadFrame(2, lRead, lPoints));

    // A header claiming the largest counts: every offset stays in 64 bits, nothing is read.
    lHeader.mPointCount = std::numeric_limits<int32_t>::max();
    lHeader.mSampleCount = std::numeric_limits<int32_t>::max();
    WriteBytes(lPath, Pc2Bytes(lHeader, Pc2Values(2, 1)));
    KPqxPointCacheFile lHuge;
    // Open does not hold the counts against the file size; HasFrame does. Sample 0 alone would
    // need 2147483647 * 12 bytes, while the file has 24 after its header.
    ASSERT_TRUE(lHuge.Open(lPath.c_str(), false));
    EXPECT_FALSE(lHuge.HasFrame(0));
    EXPECT_FALSE(lHuge.HasFrame(lHeader.mSampleCount - 1));
}

TEST(PqxPointCacheFile, HeaderChecksOnWriting)
{
    ScratchFolder lFolder;
    KPqxPointCacheFile lFile;
    EXPECT_FALSE(lFile.WriteHeader(2, 3, 0.0f, 1.0f)) << "closed";
    ASSERT_TRUE(lFile.Open(lFolder.Path("w.pc2").c_str(), true));
    EXPECT_FALSE(lFile.WriteHeader(-1, 3, 0.0f, 1.0f));
    EXPECT_FALSE(lFile.WriteHeader(2, -1, 0.0f, 1.0f));
    EXPECT_FALSE(lFile.WriteHeader(2, 3, 0.0f, 0.0f));
    // The three refusals before it leave the file usable for a good header. With no points a
    // sample has no data, which is why the null pointer below is accepted.
    EXPECT_TRUE(lFile.WriteHeader(0, 1, 0.0f, 1.0f)) << "no points is written";
    EXPECT_TRUE(lFile.WriteFrame(0, nullptr));
    EXPECT_TRUE(lFile.Close());
    KPqxPointCacheFile lRead;
    EXPECT_FALSE(lRead.Open(lFolder.Path("w.pc2").c_str(), false)) << "but not read";
    EXPECT_FALSE(lFile.Open(lFolder.Path("no/such/folder/w.pc2").c_str(), true));
}

} // namespace point_cache_file_test
