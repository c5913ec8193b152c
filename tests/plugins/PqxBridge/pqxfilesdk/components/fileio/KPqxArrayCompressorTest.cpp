#include "fileio/KPqxArrayCompressor.h"
#include "fileio/KPqxArraySink.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <string>
#include <thread>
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

/// Takes what is written, up to its capacity, and offers no room in place: the stream is
/// always inflated serially into it.
class PqxWindowSink : public KPqxArraySink
{
public:
    explicit PqxWindowSink(size_t pCapacity)
        : mCapacity(pCapacity)
    {
    }
    size_t Write(const void *pData, size_t pSize) override
    {
        const size_t lTaken = std::min(pSize, mCapacity - mBytes.size());
        mBytes.insert(mBytes.end(), static_cast<const unsigned char *>(pData),
                      static_cast<const unsigned char *>(pData) + lTaken);
        return lTaken;
    }
    std::vector<unsigned char> mBytes;

private:
    size_t mCapacity;
};

/// One stream inflated into a room of pCapacity bytes that offers its place (guarded by 32
/// bytes of 0xA5 on each side) and into a sink that takes it serially.
struct PqxBothInflates
{
    std::vector<unsigned char> mBuffer;
    int64_t mUsed = 0;
    size_t mSize = 0;
    int64_t mSerialUsed = 0;
    std::vector<unsigned char> mSerial;

    const unsigned char *Room() const { return mBuffer.data() + 32; }
    /// Whether what both took is the serial inflate's output, up to a fault.
    bool AgreeOnWhatTheyTook() const
    {
        return std::memcmp(Room(), mSerial.data(), std::min(mSize, mSerial.size())) == 0;
    }
    void ExpectGuardsIntact() const
    {
        for (size_t i = 0; i < 32; ++i) {
            EXPECT_EQ(mBuffer[i], 0xA5);
            EXPECT_EQ(mBuffer[mBuffer.size() - 1 - i], 0xA5);
        }
    }
};

PqxBothInflates PqxInflateBothWays(const std::vector<unsigned char> &pStream, size_t pCapacity)
{
    PqxBothInflates lBoth;
    lBoth.mBuffer.assign(pCapacity + 64, 0xA5);
    KPqxBufferArraySink lSink(lBoth.mBuffer.data() + 32, pCapacity);
    KPqxArrayCompressor lCompressor;
    lBoth.mUsed = lCompressor.Decompress(lSink, pStream.data(), pStream.size());
    lBoth.mSize = lSink.GetSize();
    PqxWindowSink lSerialSink(pCapacity);
    lBoth.mSerialUsed = lCompressor.Decompress(lSerialSink, pStream.data(), pStream.size());
    lBoth.mSerial = std::move(lSerialSink.mBytes);
    return lBoth;
}

/// Mesh-like values: slowly growing with some noise, so that they deflate a few times.
std::vector<unsigned char> PqxMeshLikeBytes(size_t pSize, unsigned pSeed)
{
    std::mt19937 lRandom(pSeed);
    std::vector<unsigned char> lBytes(pSize);
    uint32_t lValue = 0;
    for (size_t i = 0; i + 4 <= pSize; i += 4) {
        lValue += lRandom() % 7;
        const uint32_t lItem = lValue ^ (lRandom() % 16);
        std::memcpy(lBytes.data() + i, &lItem, 4);
    }
    return lBytes;
}

/// The zlib stream of the bytes by zlib itself, flushed every pFlushEvery bytes of input.
std::vector<unsigned char> PqxZlibFlushed(const std::vector<unsigned char> &pRaw, int pLevel, int pFlush,
                                          size_t pFlushEvery)
{
    std::vector<unsigned char> lOut(compressBound(uLong(pRaw.size())) + pRaw.size() / 1000 + 64);
    z_stream lZ{};
    EXPECT_EQ(deflateInit(&lZ, pLevel), Z_OK);
    lZ.next_out = lOut.data();
    lZ.avail_out = uInt(lOut.size());
    for (size_t lAt = 0; lAt < pRaw.size(); lAt += pFlushEvery) {
        const size_t lPart = std::min(pFlushEvery, pRaw.size() - lAt);
        lZ.next_in = const_cast<Bytef *>(pRaw.data() + lAt);
        lZ.avail_in = uInt(lPart);
        const bool lLast = lAt + lPart == pRaw.size();
        EXPECT_EQ(deflate(&lZ, lLast ? Z_FINISH : pFlush), lLast ? Z_STREAM_END : Z_OK);
    }
    lOut.resize(lZ.total_out);
    deflateEnd(&lZ);
    return lOut;
}

/// The bytes zlib's own one-call inflate gives, empty when it fails.
std::vector<unsigned char> PqxZlibInflated(const std::vector<unsigned char> &pStream, size_t pRawSize)
{
    std::vector<unsigned char> lOut(pRawSize + 1);
    uLongf lSize = uLongf(lOut.size());
    if (uncompress(lOut.data(), &lSize, pStream.data(), uLong(pStream.size())) != Z_OK)
        return {};
    lOut.resize(lSize);
    return lOut;
}

/// `InflatePiecesTo` over the stream, each piece copied to its place in outBytes (the output's
/// size, 0xCD where no piece came): its answer, or -1 when it answered success with a piece
/// outside the output or over another (pieces handed before a refusal do not count).
int64_t PqxInflatePiecesToBytes(const std::vector<unsigned char> &pStream, size_t pOutSize, size_t pUnit,
                                std::vector<unsigned char> &outBytes, size_t pPieceGuess = 0)
{
    struct Place
    {
        std::vector<unsigned char> *mBytes;
        std::vector<std::atomic<unsigned char>> mSeen;
        std::atomic<bool> mWrong{false};
    };
    outBytes.assign(pOutSize, 0xcd);
    Place lPlace{&outBytes, std::vector<std::atomic<unsigned char>>(pOutSize)};
    const auto lTake = [](void *pContext, size_t pOffset, const unsigned char *pBytes, size_t pSize) {
        auto &lTo = *static_cast<Place *>(pContext);
        if (pOffset > lTo.mBytes->size() || pSize > lTo.mBytes->size() - pOffset) {
            lTo.mWrong = true;
            return;
        }
        for (size_t i = pOffset; i < pOffset + pSize; ++i)
            if (lTo.mSeen[i].exchange(1) != 0)
                lTo.mWrong = true;
        std::memcpy(lTo.mBytes->data() + pOffset, pBytes, pSize);
    };
    const int64_t lUsed = KPqxArrayCompressor::InflatePiecesTo(pStream.data(), pStream.size(), pOutSize, pUnit,
                                                               pPieceGuess, lTake, &lPlace);
    return lPlace.mWrong && lUsed != 0 ? -1 : lUsed;
}

/// The places of 00 00 FF FF in the stream.
size_t PqxFlushMarkers(const std::vector<unsigned char> &pStream)
{
    size_t lCount = 0;
    for (size_t i = 0; i + 4 <= pStream.size(); ++i)
        lCount += pStream[i] == 0 && pStream[i + 1] == 0 && pStream[i + 2] == 0xff && pStream[i + 3] == 0xff;
    return lCount;
}

/// The piece inflater of the process for a scope, set back after it.
class PieceInflaterScope
{
public:
    explicit PieceInflaterScope(KPqxArrayCompressor::PieceInflater pInflater)
        : mPrevious(KPqxArrayCompressor::GetPieceInflater())
    {
        KPqxArrayCompressor::SetPieceInflater(pInflater);
    }
    ~PieceInflaterScope() { KPqxArrayCompressor::SetPieceInflater(mPrevious); }
    PieceInflaterScope(const PieceInflaterScope &) = delete;
    PieceInflaterScope &operator=(const PieceInflaterScope &) = delete;

private:
    KPqxArrayCompressor::PieceInflater mPrevious;
};

constexpr KPqxArrayCompressor::PieceInflater kEveryPieceInflater[] = {KPqxArrayCompressor::eLibdeflateInflater,
                                                                      KPqxArrayCompressor::eZlibInflater,
                                                                      KPqxArrayCompressor::eFasterInflater};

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

TEST(PqxArrayCompressor, WholeStreamsInflatedIntoRoomAnswerAsTheSerialInflate)
{
    // Streams that are not in pieces (a small array, another writer's large one in one run
    // of blocks) inflated into a sink's room give what the serial inflate through a window
    // gives: the same count, the same bytes, damaged or not.
    const std::vector<unsigned char> lSmallRaw = PqxMeshLikeBytes(200000, 3);
    const std::vector<unsigned char> lLargeRaw = PqxMeshLikeBytes(3 << 20, 4);
    struct Stream
    {
        const char *mName;
        const std::vector<unsigned char> *mRaw;
        std::vector<unsigned char> mBytes;
    };
    const Stream lStreams[] = {
        {"small", &lSmallRaw, PqxZlibFlushed(lSmallRaw, 3, Z_NO_FLUSH, lSmallRaw.size())},
        {"large in one run", &lLargeRaw, PqxZlibFlushed(lLargeRaw, 6, Z_NO_FLUSH, lLargeRaw.size())},
    };
    for (const Stream &lStream : lStreams) {
        const std::vector<unsigned char> &lIntact = lStream.mBytes;
        const size_t lRawSize = lStream.mRaw->size();
        const int64_t lSize = int64_t(lIntact.size());
        auto lChanged = [&](size_t pAt, unsigned char pXor) {
            std::vector<unsigned char> lBytes = lIntact;
            lBytes[pAt] ^= pXor;
            return lBytes;
        };
        std::vector<unsigned char> lFollowed = lIntact;
        lFollowed.insert(lFollowed.end(), 16, 0x5a);
        struct Case
        {
            const char *mName;
            std::vector<unsigned char> mBytes;
            size_t mCapacity;
            /// The answer where it is known beforehand (0: any failure).
            int64_t mUsed;
        };
        const Case lCases[] = {
            {"intact", lIntact, lRawSize, lSize},
            {"followed by other bytes", lFollowed, lRawSize, lSize},
            {"data flipped", lChanged(lIntact.size() / 2, 0x5a), lRawSize, 0},
            {"wrong checksum", lChanged(lIntact.size() - 2, 0x10), lRawSize, -lSize},
            {"cut in the data", std::vector<unsigned char>(lIntact.begin(), lIntact.begin() + ptrdiff_t(lSize / 2)),
             lRawSize, -lSize / 2},
            {"cut in the checksum", std::vector<unsigned char>(lIntact.begin(), lIntact.end() - 2), lRawSize,
             -(lSize - 2)},
            {"room too small", lIntact, lRawSize - 1, 0},
            {"room too large", lIntact, lRawSize + 100, lSize},
        };
        for (const Case &lCase : lCases) {
            SCOPED_TRACE(std::string(lStream.mName) + ", " + lCase.mName);
            const PqxBothInflates lBoth = PqxInflateBothWays(lCase.mBytes, lCase.mCapacity);
            EXPECT_EQ(lBoth.mUsed, lBoth.mSerialUsed);
            if (lCase.mUsed != 0) {
                EXPECT_EQ(lBoth.mUsed, lCase.mUsed);
            } else {
                EXPECT_LT(lBoth.mUsed, 0);
            }
            EXPECT_EQ(lBoth.mSize, lBoth.mSerial.size());
            EXPECT_TRUE(lBoth.AgreeOnWhatTheyTook());
            if (lBoth.mUsed > 0) {
                ASSERT_EQ(lBoth.mSize, lRawSize);
                EXPECT_EQ(std::memcmp(lBoth.Room(), lStream.mRaw->data(), lRawSize), 0);
            }
            lBoth.ExpectGuardsIntact();
        }
    }
}

TEST(PqxArrayCompressor, LargeArraysDeflateInChunksThatEveryReaderInflates)
{
    // Each piece inflater gives the same bytes and refuses the same streams.
    for (const KPqxArrayCompressor::PieceInflater lInflater : kEveryPieceInflater) {
        SCOPED_TRACE(int(lInflater));
        const PieceInflaterScope lScope(lInflater);
        struct Case
        {
            int mElementSize;
            int mItemSize;
            int64_t mStride;
            int64_t mCount;
            int mLevel;
        };
        const Case lCases[] = {
            {1, 1, 0, 3 << 20, 3},             // bools and bytes
            {2, 1, 0, 1 << 20, 3},             // shorts
            {4, 1, 0, 1 << 20, 3},             // ints and floats
            {8, 3, 0, 200000, 3},              // double triples
            {8, 1, 24, 300000, 3},             // one double of three
            {8, 3, 32, 200000, 3},             // three doubles of four, chunks of whole 24-byte items
            {4, 2, 12, 200000, 6},             // two floats of three, whole items per chunk
            {1, 3 << 20, 0, 1, 9},             // one item of raw bytes, as whole arrays are written
            {4, 1, 0, 1 << 20, 0},             // stored blocks
            {4, 1, 0, (1 << 18) - 1, 3},       // below the size for chunks
            {1, 1 << 20, 1 << 21, 2, 1},       // items longer than a chunk, apart
        };
        for (const Case &lCase : lCases) {
            SCOPED_TRACE(std::to_string(lCase.mElementSize) + " x " + std::to_string(lCase.mItemSize) + " stride " +
                         std::to_string(lCase.mStride) + " level " + std::to_string(lCase.mLevel));
            const size_t lItemBytes = size_t(lCase.mItemSize) * size_t(lCase.mElementSize);
            const size_t lStride = lCase.mStride ? size_t(lCase.mStride) : lItemBytes;
            const std::vector<unsigned char> lSource = PqxMeshLikeBytes(lStride * size_t(lCase.mCount), 5);
            std::vector<unsigned char> lRaw;
            for (int64_t i = 0; i < lCase.mCount; ++i)
                lRaw.insert(lRaw.end(), lSource.begin() + ptrdiff_t(size_t(i) * lStride),
                            lSource.begin() + ptrdiff_t(size_t(i) * lStride + lItemBytes));
            KPqxArrayCompressor lCompressor;
            lCompressor.SetLevel(lCase.mLevel);
            std::vector<unsigned char> lStream(compressBound(uLong(lRaw.size())) + lRaw.size() / 100 + 64);
            KPqxBufferArraySink lOut(lStream.data(), lStream.size());
            const int64_t lSize = lCompressor.CompressArray(lOut, lSource.data(), lCase.mCount, lCase.mItemSize,
                                                            lCase.mStride, lCase.mElementSize);
            ASSERT_GT(lSize, 0);
            ASSERT_EQ(size_t(lSize), lOut.GetSize());
            lStream.resize(size_t(lSize));
            // zlib's own inflate takes the stream, header and checksum included.
            EXPECT_TRUE(PqxZlibInflated(lStream, lRaw.size()) == lRaw);
            const bool lChunked = lRaw.size() >= KPqxArrayCompressor::kChunkedMinSize;
            if (lChunked) {
                EXPECT_GE(PqxFlushMarkers(lStream), lStride == lItemBytes ? lRaw.size() / KPqxArrayCompressor::kChunkSize - 1 : 1);
            }
            // In pieces when chunked, serially otherwise; the same bytes either way. Stored blocks
            // may hold 00 00 FF FF of the data itself, where pieces may be refused.
            std::vector<unsigned char> lPieces(lRaw.size());
            const int64_t lInPieces =
                KPqxArrayCompressor::InflateInPieces(lStream.data(), lStream.size(), lPieces.data(), lPieces.size());
            if (lCase.mLevel > 0 || !lChunked) {
                EXPECT_EQ(lInPieces, lChunked ? lSize : 0);
            }
            if (lInPieces != 0) {
                EXPECT_EQ(lInPieces, lSize);
                EXPECT_TRUE(lPieces == lRaw);
            }
            // Piece by piece through a buffer the same, every chunk of ours being whole elements,
            // whether the chunk size is guessed right, wrong or not at all.
            std::vector<unsigned char> lHanded;
            const size_t lRightGuess = lStride == lItemBytes ? KPqxArrayCompressor::kChunkSize
                                                             : KPqxArrayCompressor::kChunkSize / lItemBytes * lItemBytes;
            for (const size_t lGuess : {size_t(0), lRightGuess, lRightGuess - size_t(lCase.mElementSize)}) {
                SCOPED_TRACE("guess " + std::to_string(lGuess));
                const int64_t lPiecesTo =
                    PqxInflatePiecesToBytes(lStream, lRaw.size(), size_t(lCase.mElementSize), lHanded, lGuess);
                if (lCase.mLevel > 0 || !lChunked) {
                    EXPECT_EQ(lPiecesTo, lInPieces);
                }
                if (lPiecesTo != 0) {
                    EXPECT_EQ(lPiecesTo, lSize);
                    EXPECT_TRUE(lHanded == lRaw);
                }
            }
            if (lCase.mElementSize == 8 && lCase.mItemSize == 3) {
                // Whole items of three doubles per piece only where the chunks hold whole items.
                EXPECT_EQ(PqxInflatePiecesToBytes(lStream, lRaw.size(), lItemBytes, lHanded) != 0, lStride != lItemBytes);
            }
            std::vector<unsigned char> lBack(lRaw.size());
            KPqxBufferArraySink lBackSink(lBack.data(), lBack.size());
            EXPECT_EQ(lCompressor.Decompress(lBackSink, lStream.data(), lStream.size()), lSize);
            EXPECT_EQ(lBackSink.GetSize(), lRaw.size());
            EXPECT_TRUE(lBack == lRaw);
        }
    }
}

TEST(PqxArrayCompressor, ArraysInflatingAtOnceShareThePieceThreadsAndEachGetsItsOwnBytes)
{
    // Several large arrays inflate at once from threads of their own, each in pieces on the
    // process's shared threads, again and again: every one gets exactly its own bytes.
    constexpr int kArrays = 6;
    std::vector<std::vector<unsigned char>> lRaw, lStreams;
    for (int a = 0; a < kArrays; ++a) {
        lRaw.push_back(PqxMeshLikeBytes(size_t(3 + a) << 20, unsigned(20 + a)));
        KPqxArrayCompressor lCompressor;
        std::vector<unsigned char> lStream(compressBound(uLong(lRaw.back().size())) + 64);
        KPqxBufferArraySink lSink(lStream.data(), lStream.size());
        const int64_t lSize = lCompressor.CompressArray(lSink, lRaw.back().data(), int64_t(lRaw.back().size() / 4), 1, 0, 4);
        ASSERT_GT(lSize, 0);
        lStream.resize(size_t(lSize));
        lStreams.push_back(std::move(lStream));
    }
    for (int lRound = 0; lRound < 4; ++lRound) {
        std::vector<std::vector<unsigned char>> lOut(kArrays);
        std::vector<int64_t> lUsed(kArrays, 0);
        std::vector<std::thread> lThreads;
        for (int a = 0; a < kArrays; ++a)
            lThreads.emplace_back([&, a] {
                lOut[size_t(a)].assign(lRaw[size_t(a)].size(), 0xcd);
                lUsed[size_t(a)] = KPqxArrayCompressor::InflateInPieces(
                    lStreams[size_t(a)].data(), lStreams[size_t(a)].size(), lOut[size_t(a)].data(), lOut[size_t(a)].size());
            });
        for (std::thread &lThread : lThreads)
            lThread.join();
        for (int a = 0; a < kArrays; ++a) {
            EXPECT_EQ(lUsed[size_t(a)], int64_t(lStreams[size_t(a)].size())) << "array " << a << " round " << lRound;
            EXPECT_TRUE(lOut[size_t(a)] == lRaw[size_t(a)]) << "array " << a << " round " << lRound;
        }
    }
}

TEST(PqxArrayCompressor, RestartPointsThatAreNotFullFlushesInflateAsSerially)
{
    // Each piece inflater gives the same bytes and refuses the same streams.
    for (const KPqxArrayCompressor::PieceInflater lInflater : kEveryPieceInflater) {
        SCOPED_TRACE(int(lInflater));
        const PieceInflaterScope lScope(lInflater);
        // Repeats of a few kilobytes reach back across every flush point.
        std::vector<unsigned char> lRaw = PqxMeshLikeBytes(4 << 20, 7);
        for (size_t i = 8192; i < lRaw.size(); ++i)
            if (i % 8192 < 6000)
                lRaw[i] = lRaw[i - 8192];
        // Empty stored blocks planted in stored data, where they are no block boundary at all.
        std::vector<unsigned char> lPlanted = lRaw;
        for (size_t i = 1000; i + 4 <= lPlanted.size(); i += 3000) {
            const unsigned char lMarker[] = {0, 0, 0xff, 0xff};
            std::memcpy(lPlanted.data() + i, lMarker, 4);
        }
        enum class Pieces { eNever, eAlways, eWhenTheRestartPointsFall };
        struct Case
        {
            const char *mName;
            const std::vector<unsigned char> *mRaw;
            std::vector<unsigned char> mStream;
            Pieces mInPieces;
        };
        const Case lCases[] = {
            {"sync flushes", &lRaw, PqxZlibFlushed(lRaw, 3, Z_SYNC_FLUSH, 256 << 10), Pieces::eNever},
            {"one block run", &lRaw, PqxZlibFlushed(lRaw, 3, Z_NO_FLUSH, 1 << 20), Pieces::eNever},
            {"planted in stored blocks", &lPlanted, PqxZlibFlushed(lPlanted, 0, Z_NO_FLUSH, 1 << 20), Pieces::eNever},
            // Pieces split at the planted points are refused, at the real ones taken.
            {"planted among full flushes", &lPlanted, PqxZlibFlushed(lPlanted, 0, Z_FULL_FLUSH, 300 << 10),
             Pieces::eWhenTheRestartPointsFall},
            {"full flushes of another writer", &lRaw, PqxZlibFlushed(lRaw, 6, Z_FULL_FLUSH, 300 << 10), Pieces::eAlways},
        };
        for (const Case &lCase : lCases) {
            SCOPED_TRACE(lCase.mName);
            const std::vector<unsigned char> &lExpected = *lCase.mRaw;
            std::vector<unsigned char> lOut(lExpected.size());
            const int64_t lInPieces =
                KPqxArrayCompressor::InflateInPieces(lCase.mStream.data(), lCase.mStream.size(), lOut.data(), lOut.size());
            if (lCase.mInPieces == Pieces::eNever) {
                EXPECT_EQ(lInPieces, 0);
            } else if (lCase.mInPieces == Pieces::eAlways) {
                EXPECT_NE(lInPieces, 0);
            }
            if (lInPieces != 0) {
                EXPECT_EQ(lInPieces, int64_t(lCase.mStream.size()));
                EXPECT_TRUE(lOut == lExpected);
            }
            // Piece by piece through a buffer: refused at least where the pieces into place are.
            std::vector<unsigned char> lHanded;
            const int64_t lPiecesTo = PqxInflatePiecesToBytes(lCase.mStream, lExpected.size(), 1, lHanded);
            if (lCase.mInPieces == Pieces::eNever) {
                EXPECT_EQ(lPiecesTo, 0);
            } else if (lCase.mInPieces == Pieces::eAlways) {
                EXPECT_NE(lPiecesTo, 0);
            }
            if (lPiecesTo != 0) {
                EXPECT_EQ(lPiecesTo, int64_t(lCase.mStream.size()));
                EXPECT_TRUE(lHanded == lExpected);
            }
            std::fill(lOut.begin(), lOut.end(), 0);
            KPqxBufferArraySink lSink(lOut.data(), lOut.size());
            KPqxArrayCompressor lCompressor;
            EXPECT_EQ(lCompressor.Decompress(lSink, lCase.mStream.data(), lCase.mStream.size()),
                      int64_t(lCase.mStream.size()));
            EXPECT_EQ(lSink.GetSize(), lExpected.size());
            EXPECT_TRUE(lOut == lExpected);
        }
        {
            // Stored data that holds 00 00 FF FF, then a whole raw deflate stream and the checksum
            // of what inflating from there would make: pieces split at that point inflate without
            // error, end the stream and match the checksum, but the first piece ends inside a
            // stored block, so they are not what the serial inflate gives.
            const std::string lTail(5000, 'y');
            std::vector<unsigned char> lTailDeflated(compressBound(uLong(lTail.size())));
            z_stream lZ{};
            ASSERT_EQ(deflateInit2(&lZ, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
            lZ.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(lTail.data()));
            lZ.avail_in = uInt(lTail.size());
            lZ.next_out = lTailDeflated.data();
            lZ.avail_out = uInt(lTailDeflated.size());
            ASSERT_EQ(deflate(&lZ, Z_FINISH), Z_STREAM_END);
            lTailDeflated.resize(lZ.total_out);
            deflateEnd(&lZ);
            std::vector<unsigned char> lForged(3 << 19, 0x11);
            const unsigned char lMarker[] = {0, 0, 0xff, 0xff};
            lForged.insert(lForged.end(), lMarker, lMarker + 4);
            uLong lAdler = adler32(1, lForged.data(), uInt(lForged.size()));
            lAdler = adler32(lAdler, reinterpret_cast<const Bytef *>(lTail.data()), uInt(lTail.size()));
            const size_t lFaked = lForged.size() + lTail.size();
            lForged.insert(lForged.end(), lTailDeflated.begin(), lTailDeflated.end());
            const unsigned char lCheck[] = {(unsigned char)(lAdler >> 24), (unsigned char)(lAdler >> 16),
                                            (unsigned char)(lAdler >> 8), (unsigned char)lAdler};
            lForged.insert(lForged.end(), lCheck, lCheck + 4);
            lForged.resize(lForged.size() + 4096, 0x11);
            const std::vector<unsigned char> lStream = PqxZlibFlushed(lForged, 0, Z_NO_FLUSH, lForged.size());
            std::vector<unsigned char> lOut(lFaked);
            EXPECT_EQ(KPqxArrayCompressor::InflateInPieces(lStream.data(), lStream.size(), lOut.data(), lOut.size()), 0);
            std::vector<unsigned char> lHanded;
            EXPECT_EQ(PqxInflatePiecesToBytes(lStream, lFaked, 1, lHanded), 0);
            KPqxBufferArraySink lSink(lOut.data(), lOut.size());
            KPqxArrayCompressor lCompressor;
            // Inflated serially: the stored bytes, short of the room.
            EXPECT_EQ(lCompressor.Decompress(lSink, lStream.data(), lStream.size()), int64_t(lStream.size()));
            ASSERT_EQ(lSink.GetSize(), lForged.size());
            EXPECT_EQ(std::memcmp(lOut.data(), lForged.data(), lForged.size()), 0);
        }
        // The fixture shows the fault: inflated from a fresh window, the piece after the first
        // sync flush refers back past its start.
        const std::vector<unsigned char> &lSync = lCases[0].mStream;
        size_t lFirst = 0;
        while (lFirst + 4 <= lSync.size() && !(lSync[lFirst] == 0 && lSync[lFirst + 1] == 0 && lSync[lFirst + 2] == 0xff &&
                                               lSync[lFirst + 3] == 0xff))
            ++lFirst;
        ASSERT_LT(lFirst + 4, lSync.size());
        std::vector<unsigned char> lPiece(1 << 20);
        z_stream lZ{};
        ASSERT_EQ(inflateInit2(&lZ, -MAX_WBITS), Z_OK);
        lZ.next_in = const_cast<Bytef *>(lSync.data() + lFirst + 4);
        lZ.avail_in = uInt(lSync.size() - lFirst - 4);
        lZ.next_out = lPiece.data();
        lZ.avail_out = uInt(lPiece.size());
        EXPECT_EQ(inflate(&lZ, Z_NO_FLUSH), Z_DATA_ERROR);
        inflateEnd(&lZ);
    }
}

TEST(PqxArrayCompressor, DamagedChunkedStreamsFailAsTheSerialInflateFails)
{
    // Each piece inflater gives the same bytes and refuses the same streams.
    for (const KPqxArrayCompressor::PieceInflater lInflater : kEveryPieceInflater) {
        SCOPED_TRACE(int(lInflater));
        const PieceInflaterScope lScope(lInflater);
        const std::vector<unsigned char> lRaw = PqxMeshLikeBytes(6 << 20, 9);
        std::vector<unsigned char> lStream(compressBound(uLong(lRaw.size())) + 4096);
        {
            KPqxArrayCompressor lCompressor;
            KPqxBufferArraySink lSink(lStream.data(), lStream.size());
            const int64_t lSize = lCompressor.CompressArray(lSink, lRaw.data(), 1, int(lRaw.size()), 0, 1);
            ASSERT_GT(lSize, 0);
            lStream.resize(size_t(lSize));
        }
        std::vector<size_t> lMarkers;
        for (size_t i = 0; i + 4 <= lStream.size(); ++i)
            if (lStream[i] == 0 && lStream[i + 1] == 0 && lStream[i + 2] == 0xff && lStream[i + 3] == 0xff)
                lMarkers.push_back(i);
        ASSERT_GE(lMarkers.size(), 8u);
        const size_t lMiddle = lMarkers[lMarkers.size() / 2];
        struct Case
        {
            const char *mName;
            std::vector<unsigned char> mStream;
            size_t mCapacity;
            /// The serial inflate's answer where it is known beforehand (0: any failure).
            int64_t mUsed;
        };
        std::vector<Case> lCases;
        auto lChanged = [&](size_t pAt, unsigned char pXor) {
            std::vector<unsigned char> lBytes = lStream;
            lBytes[pAt] ^= pXor;
            return lBytes;
        };
        const int64_t lSize = int64_t(lStream.size());
        lCases.push_back({"wrong checksum", lChanged(lStream.size() - 1, 1), lRaw.size(), -lSize});
        lCases.push_back({"broken first chunk", lChanged(lMarkers.front() - 3000, 0x5a), lRaw.size(), 0});
        lCases.push_back({"broken piece", lChanged(lMiddle - 5000, 0x5a), lRaw.size(), 0});
        lCases.push_back({"broken flush point", lChanged(lMiddle + 3, 1), lRaw.size(), 0});
        lCases.push_back({"broken last piece", lChanged(lMarkers.back() + 100, 0x81), lRaw.size(), 0});
        lCases.push_back({"cut at a restart point",
                          std::vector<unsigned char>(lStream.begin(), lStream.begin() + ptrdiff_t(lMiddle + 4)), lRaw.size(),
                          -int64_t(lMiddle + 4)});
        lCases.push_back({"cut in the last piece", std::vector<unsigned char>(lStream.begin(), lStream.end() - 50),
                          lRaw.size(), -(lSize - 50)});
        lCases.push_back({"room too small", lStream, lRaw.size() - 100, 0});
        // More room than the stream fills: complete, but short of the size the caller declared.
        lCases.push_back({"room too large", lStream, lRaw.size() + 100, lSize});
        for (const Case &lCase : lCases) {
            SCOPED_TRACE(lCase.mName);
            std::vector<unsigned char> lOut(lCase.mCapacity);
            EXPECT_EQ(KPqxArrayCompressor::InflateInPieces(lCase.mStream.data(), lCase.mStream.size(), lOut.data(),
                                                           lOut.size()),
                      0);
            std::vector<unsigned char> lHanded;
            for (const size_t lGuess : {size_t(0), KPqxArrayCompressor::kChunkSize})
                EXPECT_EQ(PqxInflatePiecesToBytes(lCase.mStream, lCase.mCapacity, 1, lHanded, lGuess), 0) << lGuess;
            const PqxBothInflates lBoth = PqxInflateBothWays(lCase.mStream, lCase.mCapacity);
            if (lCase.mUsed != 0) {
                EXPECT_EQ(lBoth.mUsed, lCase.mUsed);
                EXPECT_EQ(lBoth.mSerialUsed, lCase.mUsed);
            } else {
                EXPECT_LT(lBoth.mUsed, 0);
                EXPECT_LT(lBoth.mSerialUsed, 0);
            }
            EXPECT_TRUE(lBoth.AgreeOnWhatTheyTook());
            lBoth.ExpectGuardsIntact();
        }
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
