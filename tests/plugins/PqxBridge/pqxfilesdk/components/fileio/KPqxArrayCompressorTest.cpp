#include "fileio/KPqxArrayCompressor.h"
#include "fileio/KPqxArraySink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

std::vector<unsigned char> Deflated(const std::vector<int32_t> &pItems)
{
    KPqxArrayCompressor lCompressor;
    std::vector<unsigned char> lOut(pItems.size() * 8 + 64);
    KPqxBufferArraySink lSink(lOut.data(), lOut.size());
    const int64_t lSize = lCompressor.CompressArray(lSink, pItems.data(), int64_t(pItems.size()), 1, 0, 4);
    EXPECT_GT(lSize, 0);
    lOut.resize(size_t(lSize));
    return lOut;
}

TEST(PqxArrayCompressor, TheLevelStaysWithinZeroToNine)
{
    KPqxArrayCompressor lCompressor;
    EXPECT_EQ(lCompressor.GetLevel(), 3);
    lCompressor.SetLevel(12);
    EXPECT_EQ(lCompressor.GetLevel(), 3);
    lCompressor.SetLevel(-1);
    EXPECT_EQ(lCompressor.GetLevel(), 3);
    lCompressor.SetLevel(9);
    EXPECT_EQ(lCompressor.GetLevel(), 9);
    EXPECT_TRUE(KPqxArrayCompressor::IsWorthCompressing(256, 1, 4));
    EXPECT_FALSE(KPqxArrayCompressor::IsWorthCompressing(255, 1, 4));
    // One deflate stream at a time.
    KPqxArrayCompressorStream *lStream = lCompressor.BeginCompress();
    ASSERT_NE(lStream, nullptr);
    EXPECT_EQ(lCompressor.BeginCompress(), nullptr);
    lCompressor.EndCompress(lStream);
}

TEST(PqxArrayCompressor, InflatingGivesTheInputBytesUsedNegatedWhenTheStreamDoesNotEnd)
{
    std::mt19937 lRandom(11);
    std::vector<int32_t> lItems(50000);
    for (int32_t &lItem : lItems)
        lItem = int32_t(lRandom() % 1000);
    const std::vector<unsigned char> lDeflated = Deflated(lItems);
    const size_t lRaw = lItems.size() * 4;
    std::vector<unsigned char> lDamaged = lDeflated;
    lDamaged[lDamaged.size() / 2] ^= 0x55;
    lDamaged[lDamaged.size() / 2 + 1] ^= 0xAA;
    const std::vector<unsigned char> lDictionary = {0x78, 0xBB, 0, 0, 0, 1, 0x03, 0x00};
    struct Case
    {
        const std::vector<unsigned char> *mData;
        size_t mSize;
        size_t mCapacity;
        bool mComplete;
    };
    const Case lCases[] = {
        {&lDeflated, lDeflated.size(), lRaw, true},
        {&lDeflated, lDeflated.size() - 7, lRaw, false},
        {&lDamaged, lDamaged.size(), lRaw, false},
        {&lDictionary, lDictionary.size(), lRaw, false},
        {&lDeflated, lDeflated.size(), lRaw - 100, false},
    };
    for (const Case &lCase : lCases) {
        // The sink's buffer sits between guard bytes that must survive.
        std::vector<unsigned char> lBuffer(lCase.mCapacity + 64, 0xA5);
        KPqxBufferArraySink lSink(lBuffer.data() + 32, lCase.mCapacity);
        KPqxArrayCompressor lCompressor;
        const int64_t lUsed = lCompressor.Decompress(lSink, lCase.mData->data(), lCase.mSize);
        EXPECT_EQ(lUsed > 0, lCase.mComplete) << lUsed;
        EXPECT_LE(size_t(lUsed < 0 ? -lUsed : lUsed), lCase.mSize);
        for (size_t i = 0; i < 32; ++i) {
            EXPECT_EQ(lBuffer[i], 0xA5);
            EXPECT_EQ(lBuffer[lBuffer.size() - 1 - i], 0xA5);
        }
        if (lCase.mComplete) {
            EXPECT_EQ(size_t(lUsed), lDeflated.size());
            ASSERT_EQ(lSink.GetSize(), lRaw);
            EXPECT_EQ(std::memcmp(lBuffer.data() + 32, lItems.data(), lRaw), 0);
        }
    }
    KPqxArrayCompressor lCompressor;
    KPqxBufferArraySink lNothing(nullptr, 0);
    EXPECT_EQ(lCompressor.Decompress(lNothing, lDeflated.data(), 0), 0);
}

} // namespace
} // namespace pqxsdk_2012_0::test
