#include "fileio/KPqxArrayCompressor.h"
#include "fileio/KPqxArraySink.h"

#include <gtest/gtest.h>
#include <zlib.h>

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
    // The header and the checksum are read by the compressor itself: a wrong checksum, check
    // bits, method or window size must fail as zlib fails them, a small window must pass.
    std::vector<unsigned char> lBadChecksum = lDeflated;
    lBadChecksum.back() ^= 1;
    std::vector<unsigned char> lBadCheckBits = lDeflated;
    lBadCheckBits[1] ^= 1;
    std::vector<unsigned char> lBadMethod = lDeflated;
    lBadMethod[0] = 0x77;
    lBadMethod[1] = (31 - (0x7710 % 31)) % 31;
    std::vector<unsigned char> lBadWindow = lDeflated;
    lBadWindow[0] = 0x88;
    lBadWindow[1] = (31 - (0x8800 % 31)) % 31;
    std::vector<unsigned char> lSmallWindow(compressBound(uLong(lRaw)));
    {
        z_stream lZ{};
        ASSERT_EQ(deflateInit2(&lZ, 1, Z_DEFLATED, 9, 8, Z_DEFAULT_STRATEGY), Z_OK);
        lZ.next_in = reinterpret_cast<Bytef *>(lItems.data());
        lZ.avail_in = uInt(lRaw);
        lZ.next_out = lSmallWindow.data();
        lZ.avail_out = uInt(lSmallWindow.size());
        ASSERT_EQ(deflate(&lZ, Z_FINISH), Z_STREAM_END);
        lSmallWindow.resize(lZ.total_out);
        deflateEnd(&lZ);
        ASSERT_EQ(lSmallWindow[0] >> 4, 1);
    }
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
        {&lDeflated, lDeflated.size() - 1, lRaw, false},
        {&lDeflated, 1, lRaw, false},
        {&lBadChecksum, lBadChecksum.size(), lRaw, false},
        {&lBadCheckBits, lBadCheckBits.size(), lRaw, false},
        {&lBadMethod, lBadMethod.size(), lRaw, false},
        {&lBadWindow, lBadWindow.size(), lRaw, false},
        {&lSmallWindow, lSmallWindow.size(), lRaw, true},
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
            EXPECT_EQ(size_t(lUsed), lCase.mSize);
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
