#include "fileio/KPqxArrayCompressor.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxAdler32.h"
#include "fileio/KPqxArraySink.h"
#include "fileio/KPqxZlibMemory.h"
#include "fileio/KPqxZlibStretch.h"
#include "system/KPqxParallelRanges.h"
#include "system/KPqxPieceQueue.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <ctime>
#include <new>
#include <thread>
#include <vector>

namespace pqxsdk_2012_0 {

struct KPqxArrayCompressorStream
{
    z_stream mZ;
    unsigned char mWindow[KPqxArrayCompressor::kWindowSize];
};

struct KPqxArrayCompressor::Record
{
    KPqxArrayCompressorStream *mDeflate = nullptr;
    KPqxArrayCompressorStream *mInflate = nullptr;
    int mLevel = kDefaultLevel;
};

namespace {

/// A zeroed stream whose zlib allocations go through the SDK's entries; null when out of memory.
KPqxArrayCompressorStream *PqxCompressorNewStream()
{
    auto *lStream = static_cast<KPqxArrayCompressorStream *>(KPqxMemCalloc(1, sizeof(KPqxArrayCompressorStream)));
    if (lStream) {
        KPqxUseSdkMemory(lStream->mZ);
    }
    return lStream;
}

/// zlib counts input in 32-bit units: larger inputs are fed in parts.
constexpr size_t kPqxCompressorMaxInput = size_t(1) << 30;

/// The zlib stream's header and the checksum after its deflate data.
constexpr size_t kHeader = 2;
constexpr size_t kTrailer = 4;

/// A zlib header of deflate, a window of at most 32 KiB, its check bits and no preset
/// dictionary.
bool PqxZlibHeaderIsValid(const unsigned char *pHeader)
{
    return (pHeader[0] & 0x0f) == Z_DEFLATED && (pHeader[0] >> 4) <= 7 &&
           ((unsigned(pHeader[0]) << 8) | pHeader[1]) % 31 == 0 && (pHeader[1] & 0x20) == 0;
}

/// The threads a parallel deflate or inflate of the given number of parts uses.
int PqxCompressorThreads(size_t pParts)
{
    const size_t lHardware = std::max(1u, std::thread::hardware_concurrency());
    return int(std::min({lHardware, size_t(kPqxMostRangeThreads), pParts}));
}

/// A block of the SDK's memory that frees itself.
struct PqxCompressorBuffer
{
    unsigned char *mData = nullptr;
    size_t mCapacity = 0;

    PqxCompressorBuffer() = default;
    PqxCompressorBuffer(PqxCompressorBuffer &&pOther) noexcept
        : mData(pOther.mData)
        , mCapacity(pOther.mCapacity)
    {
        pOther.mData = nullptr;
        pOther.mCapacity = 0;
    }
    PqxCompressorBuffer &operator=(PqxCompressorBuffer &&) = delete;
    ~PqxCompressorBuffer() { KPqxMemFree(mData); }
    /// At least the capacity, the bytes kept; false when memory runs out.
    bool Reserve(size_t pCapacity)
    {
        if (pCapacity <= mCapacity)
            return true;
        auto *lData = static_cast<unsigned char *>(mData ? KPqxMemRealloc(mData, pCapacity) : KPqxMemAlloc(pCapacity));
        if (!lData)
            return false;
        mData = lData;
        mCapacity = pCapacity;
        return true;
    }
    void Release()
    {
        KPqxMemFree(mData);
        mData = nullptr;
        mCapacity = 0;
    }
};

/// The zlib header deflateInit writes for the level: the default window, no dictionary.
void PqxCompressorHeader(int pLevel, unsigned char outHeader[2])
{
    const unsigned lFlags = pLevel < 2 ? 0 : pLevel < 6 ? 1 : pLevel == 6 ? 2 : 3;
    unsigned lHeader = (unsigned(Z_DEFLATED + ((MAX_WBITS - 8) << 4)) << 8) | (lFlags << 6);
    lHeader += 31 - lHeader % 31;
    outHeader[0] = (unsigned char)(lHeader >> 8);
    outHeader[1] = (unsigned char)(lHeader & 0xff);
}

/// One chunk of a chunked deflate: its raw size and its deflated bytes.
struct PqxDeflateChunk
{
    PqxCompressorBuffer mOut;
    size_t mSize = 0;
    size_t mRawSize = 0;
    uint32_t mAdler = 1;
    bool mDone = false;
};

/// Raw-deflates one chunk (already gathered) into its buffer: ended by a full flush, or by the
/// end of the stream for the last chunk.
bool PqxDeflateOneChunk(int pLevel, const unsigned char *pData, size_t pSize, bool pLast, PqxDeflateChunk &pChunk)
{
    pChunk.mSize = 0;
    pChunk.mRawSize = pSize;
    if (!pChunk.mOut.Reserve(size_t(compressBound(uLong(pSize))) + 64))
        return false;
    z_stream lZ{};
    KPqxUseSdkMemory(lZ);
    if (deflateInit2(&lZ, pLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    lZ.next_in = const_cast<Bytef *>(pData);
    lZ.avail_in = uInt(pSize);
    const int lFlush = pLast ? Z_FINISH : Z_FULL_FLUSH;
    bool lDone = false;
    for (;;) {
        if (pChunk.mSize == pChunk.mOut.mCapacity && !pChunk.mOut.Reserve(pChunk.mOut.mCapacity * 2))
            break;
        lZ.next_out = pChunk.mOut.mData + pChunk.mSize;
        lZ.avail_out = uInt(std::min<size_t>(pChunk.mOut.mCapacity - pChunk.mSize, UINT_MAX));
        const uInt lRoom = lZ.avail_out;
        const int lResult = deflate(&lZ, lFlush);
        pChunk.mSize += lRoom - lZ.avail_out;
        if (lResult == Z_STREAM_ERROR)
            break;
        if (lZ.avail_out > 0 && lZ.avail_in == 0 && (pLast ? lResult == Z_STREAM_END : lResult == Z_OK)) {
            lDone = true;
            break;
        }
    }
    deflateEnd(&lZ);
    if (lDone)
        pChunk.mAdler = KPqxAdler32(1, pData, pSize);
    return lDone;
}

/// The first position from pFrom on (before pTo) just past a byte-aligned empty stored block
/// (00 00 FF FF), a candidate for a restart point; 0 when there is none.
size_t PqxFindRestartPoint(const unsigned char *pData, size_t pFrom, size_t pTo)
{
    // The 0xFF bytes are found by memchr, their neighbours checked around them.
    size_t lAt = std::max<size_t>(pFrom, 2);
    while (lAt + 1 < pTo) {
        const auto *lFound = static_cast<const unsigned char *>(std::memchr(pData + lAt, 0xff, pTo - 1 - lAt));
        if (!lFound)
            break;
        const size_t q = size_t(lFound - pData);
        if (pData[q + 1] == 0xff && pData[q - 1] == 0 && pData[q - 2] == 0)
            return q + 2;
        lAt = q + 1;
    }
    return 0;
}

/// This thread's libdeflate decompressor, made at its first use and freed when the thread ends;
/// null when it cannot be made. One per thread, as a decompressor holds the state of one call.
libdeflate_decompressor *PqxThreadDecompressor()
{
    struct Holder
    {
        libdeflate_decompressor *mDecompressor = nullptr;
        ~Holder()
        {
            if (mDecompressor)
                libdeflate_free_decompressor(mDecompressor);
        }
    };
    thread_local Holder lHolder;
    if (!lHolder.mDecompressor)
        lHolder.mDecompressor = libdeflate_alloc_decompressor();
    return lHolder.mDecompressor;
}

/// The largest copy of a piece's input a thread keeps for the next piece.
constexpr size_t kPqxKeptPieceInput = size_t(1) << 20;

/// Raw-inflates the deflate bytes from pBegin to pEnd by libdeflate into the output: exactly
/// pCapacity bytes when pExact, else at most, their count in outProduced. A stretch that is not
/// the last ends where a restart point begins, just past a byte-aligned empty stored block, so
/// its bytes followed by a final empty fixed-Huffman block (03 00) are a whole raw deflate stream,
/// which must use both of those bytes; the last must end the stream within its bytes, outUsed
/// telling where. Success only then; a stretch that ends elsewhere or cannot be read is bad data.
libdeflate_result PqxLibdeflateInflate(const unsigned char *pData, size_t pBegin, size_t pEnd, bool pLast,
                                       unsigned char *pOut, size_t pCapacity, bool pExact, size_t &outProduced,
                                       size_t &outUsed)
{
    libdeflate_decompressor *lDecompressor = PqxThreadDecompressor();
    if (!lDecompressor || !pOut || pCapacity == 0 || pEnd <= pBegin)
        return LIBDEFLATE_BAD_DATA;
    const size_t lSize = pEnd - pBegin;
    size_t lIn = 0;
    size_t lOut = pCapacity;
    libdeflate_result lResult = LIBDEFLATE_BAD_DATA;
    if (pLast) {
        lResult = libdeflate_deflate_decompress_ex(lDecompressor, pData + pBegin, lSize, pOut, pCapacity, &lIn,
                                                   pExact ? nullptr : &lOut);
        outUsed = pBegin + lIn;
    } else {
        // The copy goes to a buffer the thread keeps, up to a size, so that pieces do not map
        // and fault in fresh memory each time.
        thread_local PqxCompressorBuffer lKept;
        PqxCompressorBuffer lOwn;
        PqxCompressorBuffer &lInput = lSize + 2 <= kPqxKeptPieceInput ? lKept : lOwn;
        if (!lInput.Reserve(lSize + 2))
            return LIBDEFLATE_BAD_DATA;
        std::memcpy(lInput.mData, pData + pBegin, lSize);
        lInput.mData[lSize] = 0x03;
        lInput.mData[lSize + 1] = 0x00;
        lResult = libdeflate_deflate_decompress_ex(lDecompressor, lInput.mData, lSize + 2, pOut, pCapacity, &lIn,
                                                   pExact ? nullptr : &lOut);
        if (lResult == LIBDEFLATE_SUCCESS && lIn != lSize + 2)
            lResult = LIBDEFLATE_BAD_DATA;
    }
    outProduced = lResult == LIBDEFLATE_SUCCESS ? lOut : 0;
    return lResult;
}

std::atomic<int> s_iPieceInflater{KPqxArrayCompressor::eFasterInflater};

/// The thread's processor time in nanoseconds: what a stretch of work cost it, whatever else
/// the cores ran meanwhile.
int64_t PqxThreadNanoseconds()
{
    timespec lNow{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &lNow);
    return int64_t(lNow.tv_sec) * 1000000000 + lNow.tv_nsec;
}

/// A buffer of the thread of at least the size, its pages touched once, so that an inflate
/// timed into it is not timed faulting them in; null when memory runs out.
unsigned char *PqxTouchedBuffer(PqxCompressorBuffer &pBuffer, size_t pSize)
{
    const size_t lBefore = pBuffer.mData ? pBuffer.mCapacity : 0;
    if (!pBuffer.Reserve(pSize))
        return nullptr;
    if (pBuffer.mCapacity > lBefore)
        std::memset(pBuffer.mData, 0, pBuffer.mCapacity);
    return pBuffer.mData;
}

/// The first stretch, not the last, inflated by libdeflate and by zlib into buffers of the
/// thread, each timed on the thread: libdeflate's bytes, exactly pSize of them, or null when
/// it fails; outZlib tells whether zlib made the same bytes clearly faster.
const unsigned char *PqxInflateFirstStretchByBoth(const unsigned char *pData, size_t pEnd, size_t pSize, bool &outZlib)
{
    thread_local PqxCompressorBuffer lByLibdeflate, lByZlib;
    outZlib = false;
    unsigned char *lFirst = PqxTouchedBuffer(lByLibdeflate, pSize);
    unsigned char *lSecond = PqxTouchedBuffer(lByZlib, pSize);
    if (!lFirst || !lSecond)
        return nullptr;
    size_t lProduced = 0, lUnused = 0;
    const int64_t t0 = PqxThreadNanoseconds();
    const libdeflate_result lLibdeflate =
        PqxLibdeflateInflate(pData, 0, pEnd, false, lFirst, pSize, true, lProduced, lUnused);
    const int64_t t1 = PqxThreadNanoseconds();
    if (lLibdeflate != LIBDEFLATE_SUCCESS || lProduced != pSize)
        return nullptr;
    size_t lZlibProduced = 0;
    const libdeflate_result lZlib =
        KPqxZlibInflateStretch(pData, 0, pEnd, false, lSecond, pSize, lZlibProduced, lUnused);
    const int64_t t2 = PqxThreadNanoseconds();
    outZlib = lZlib == LIBDEFLATE_SUCCESS && lZlibProduced == pSize && (t2 - t1) * 20 < (t1 - t0) * 19 &&
              std::memcmp(lFirst, lSecond, pSize) == 0;
    return lFirst;
}

/// The inflater of a stretch of a parallel inflate, as chosen for its stream.
libdeflate_result PqxInflateStretch(bool pZlib, const unsigned char *pData, size_t pBegin, size_t pEnd, bool pLast,
                                    unsigned char *pOut, size_t pCapacity, size_t &outProduced, size_t &outUsed)
{
    if (pZlib)
        return KPqxZlibInflateStretch(pData, pBegin, pEnd, pLast, pOut, pCapacity, outProduced, outUsed);
    return PqxLibdeflateInflate(pData, pBegin, pEnd, pLast, pOut, pCapacity, true, outProduced, outUsed);
}

/// One piece of a parallel inflate: the deflate data from its start to its end, inflated into
/// the destination (the first piece) or into a buffer of its own.
struct PqxInflatePiece
{
    size_t mBegin = 0;
    size_t mEnd = 0;
    unsigned char *mOut = nullptr;
    size_t mCapacity = 0;
    size_t mProduced = 0;
    /// The deflate bytes the last piece used up to the end of the stream.
    size_t mUsed = 0;
    uint32_t mAdler = 1;
    bool mDone = false;
    PqxCompressorBuffer mOwn;
};

/// Raw-inflates the piece from a fresh window: true when it ends exactly at its end on a block
/// boundary (the last piece: at the end of the stream), without error; every byte produced is
/// counted in pTotal, which may not pass pLimit.
bool PqxInflateOnePiece(const unsigned char *pData, PqxInflatePiece &pPiece, bool pLast, size_t pLimit,
                        std::atomic<size_t> &pTotal, size_t pGuess)
{
    if (pPiece.mEnd - pPiece.mBegin > UINT_MAX)
        return false;
    if (!pPiece.mOut) {
        if (!pPiece.mOwn.Reserve(std::min(pGuess, pLimit)))
            return false;
        pPiece.mOut = pPiece.mOwn.mData;
        pPiece.mCapacity = pPiece.mOwn.mCapacity;
    }
    z_stream lZ{};
    KPqxUseSdkMemory(lZ);
    if (inflateInit2(&lZ, -MAX_WBITS) != Z_OK)
        return false;
    lZ.next_in = const_cast<Bytef *>(pData + pPiece.mBegin);
    lZ.avail_in = uInt(pPiece.mEnd - pPiece.mBegin);
    bool lDone = false;
    for (;;) {
        // Only a buffer of the piece's own grows, never past the whole output. A full output
        // still lets inflate read on through what makes no bytes (block ends, empty blocks).
        if (pPiece.mProduced == pPiece.mCapacity && pPiece.mOwn.mData && pPiece.mCapacity < pLimit) {
            if (!pPiece.mOwn.Reserve(std::min(pLimit, pPiece.mCapacity * 2)))
                break;
            pPiece.mOut = pPiece.mOwn.mData;
            pPiece.mCapacity = pPiece.mOwn.mCapacity;
        }
        const uInt lRoom = uInt(std::min<size_t>(pPiece.mCapacity - pPiece.mProduced, UINT_MAX));
        lZ.next_out = pPiece.mOut + pPiece.mProduced;
        lZ.avail_out = lRoom;
        const uInt lInBefore = lZ.avail_in;
        // Z_BLOCK stops at each block boundary, where data_type tells the bits left unused
        // in the last byte (low three bits) and that a block has just ended (128).
        const int lResult = inflate(&lZ, Z_BLOCK);
        const size_t lGot = lRoom - lZ.avail_out;
        pPiece.mProduced += lGot;
        if (pTotal.fetch_add(lGot, std::memory_order_relaxed) + lGot > pLimit)
            break;
        if (lResult == Z_STREAM_END) {
            pPiece.mUsed = pPiece.mEnd - lZ.avail_in;
            lDone = pLast;
            break;
        }
        if (lResult != Z_OK && lResult != Z_BUF_ERROR)
            break;
        if (lZ.avail_in == 0 && (lZ.data_type & 128) != 0 && (lZ.data_type & 7) == 0) {
            lDone = !pLast;
            break;
        }
        // No progress: the piece needs input it does not have or room it cannot get.
        if (lGot == 0 && lZ.avail_in == lInBefore)
            break;
    }
    inflateEnd(&lZ);
    if (lDone)
        pPiece.mAdler = KPqxAdler32(1, pPiece.mOut, pPiece.mProduced);
    return lDone;
}

/// Inflates the pieces each straight into its place in the output, guessed from the restart
/// points before it: the chunks of our own writer are `kChunkSize` raw bytes each, so a piece
/// after k restart points starts k chunks into the output. True only when each piece exactly
/// fills its place; a guess that does not hold (another writer's chunks, a false restart point)
/// shows as a piece that does not, and costs only the time.
bool PqxInflatePiecesInPlace(const unsigned char *pData, unsigned char *pOut, size_t pOutSize,
                             std::vector<PqxInflatePiece> &pPieces, size_t &outUsed, uint32_t &outAdler)
{
    const size_t lCount = pPieces.size();
    size_t lPoints = 0;
    size_t lAt = 0;
    // The chunk before the first restart point is inflated first: the bytes it makes are the
    // chunk size of the writer (whole items of some size for ours), which places the pieces.
    size_t lChunkSize = KPqxArrayCompressor::kChunkSize;
    uLong lAdler = 1;
    const size_t lFirstPoint = PqxFindRestartPoint(pData, 0, pPieces[1].mBegin);
    size_t lHead = 0;
    size_t lUnused = 0;
    if (lFirstPoint != 0 && PqxLibdeflateInflate(pData, 0, lFirstPoint, false, pOut, pOutSize, false, lHead,
                                                 lUnused) == LIBDEFLATE_SUCCESS &&
        lHead > 0 && lHead < pOutSize) {
        lChunkSize = lHead;
        // The first piece then starts at that point, unless nothing would be left of it.
        if (lFirstPoint < pPieces[1].mBegin) {
            pPieces[0].mBegin = lFirstPoint;
            pPieces[0].mOut = pOut + lHead;
            lAdler = KPqxAdler32(1, pOut, lHead);
            lAt = lFirstPoint;
            lPoints = 1;
        }
    }
    for (size_t i = 1; i < lCount; ++i) {
        const size_t lBegin = pPieces[i].mBegin;
        for (size_t lPoint = PqxFindRestartPoint(pData, lAt, lBegin); lPoint != 0;
             lPoint = PqxFindRestartPoint(pData, lPoint, lBegin))
            ++lPoints;
        lAt = lBegin;
        const size_t lPlace = lPoints * lChunkSize;
        if (lPlace <= size_t(pPieces[i - 1].mOut - pOut) || lPlace >= pOutSize)
            return false;
        pPieces[i].mOut = pOut + lPlace;
    }
    for (size_t i = 0; i < lCount; ++i)
        pPieces[i].mCapacity = size_t((i + 1 < lCount ? pPieces[i + 1].mOut : pOut + pOutSize) - pPieces[i].mOut);
    std::atomic<size_t> lTotal{0};
    KPqxRunPieces(int(lCount), [&](int i) {
        PqxInflatePiece &lPiece = pPieces[size_t(i)];
        const bool lLast = size_t(i) + 1 == lCount;
        // libdeflate first, as the place's size is known. A piece that makes more or fewer
        // bytes than its place fails here as it would in zlib's inflate; one that libdeflate
        // refuses otherwise gets zlib's inflate, which tells the refusals apart as before.
        size_t lProduced = 0;
        const libdeflate_result lResult = PqxLibdeflateInflate(pData, lPiece.mBegin, lPiece.mEnd, lLast, lPiece.mOut,
                                                               lPiece.mCapacity, true, lProduced, lPiece.mUsed);
        if (lResult == LIBDEFLATE_SUCCESS) {
            lPiece.mProduced = lProduced;
            lPiece.mAdler = KPqxAdler32(1, lPiece.mOut, lProduced);
            lPiece.mDone = true;
            return;
        }
        lPiece.mUsed = 0;
        if (lResult == LIBDEFLATE_SHORT_OUTPUT || lResult == LIBDEFLATE_INSUFFICIENT_SPACE) {
            lPiece.mDone = false;
            return;
        }
        lPiece.mDone = PqxInflateOnePiece(pData, lPiece, lLast, pOutSize, lTotal, 0) &&
                       lPiece.mProduced == lPiece.mCapacity;
    });
    for (const PqxInflatePiece &lPiece : pPieces) {
        if (!lPiece.mDone)
            return false;
        lAdler = adler32_combine(lAdler, lPiece.mAdler, z_off_t(lPiece.mProduced));
    }
    outUsed = pPieces.back().mUsed;
    outAdler = uint32_t(lAdler);
    return true;
}

/// Inflates the raw deflate data in pieces between restart points on several threads, exactly
/// filling the output: true, with the deflate bytes used up to the end of the stream and the
/// checksum of the output, only when the result is the serial one.
bool PqxInflatePieces(const unsigned char *pData, size_t pSize, unsigned char *pOut, size_t pOutSize,
                      size_t &outUsed, uint32_t &outAdler)
{
    // Inflating costs by the bytes read and by the bytes made: highly compressed arrays are
    // split by their output.
    const int lThreads = PqxCompressorThreads(
        std::max(pSize / KPqxArrayCompressor::kPieceMinStored, pOutSize / KPqxArrayCompressor::kPieceMinOutput));
    if (lThreads < 2)
        return false;
    std::vector<PqxInflatePiece> lPieces;
    std::vector<size_t> lOffsets;
    try {
        // The first restart point after each even split of the stored bytes.
        std::vector<size_t> lStarts{0};
        for (int t = 1; t < lThreads; ++t) {
            const size_t lIdeal = size_t(uint64_t(pSize) * uint64_t(t) / uint64_t(lThreads));
            const size_t lNextIdeal = size_t(uint64_t(pSize) * uint64_t(t + 1) / uint64_t(lThreads));
            const size_t lPoint = PqxFindRestartPoint(pData, std::max(lIdeal, lStarts.back() + 1), lNextIdeal);
            if (lPoint > lStarts.back() && lPoint < pSize)
                lStarts.push_back(lPoint);
        }
        if (lStarts.size() < 2)
            return false;
        lPieces.resize(lStarts.size());
        lOffsets.resize(lStarts.size());
        for (size_t i = 0; i < lStarts.size(); ++i) {
            lPieces[i].mBegin = lStarts[i];
            lPieces[i].mEnd = i + 1 < lStarts.size() ? lStarts[i + 1] : pSize;
        }
    } catch (const std::bad_alloc &) {
        return false;
    }
    lPieces[0].mOut = pOut;
    if (PqxInflatePiecesInPlace(pData, pOut, pOutSize, lPieces, outUsed, outAdler))
        return true;
    // Else each piece after the first inflates into a buffer of its own, then is copied.
    for (PqxInflatePiece &lPiece : lPieces) {
        lPiece.mOut = nullptr;
        lPiece.mProduced = 0;
        lPiece.mUsed = 0;
        lPiece.mDone = false;
    }
    lPieces[0].mBegin = 0;
    lPieces[0].mOut = pOut;
    lPieces[0].mCapacity = pOutSize;
    std::atomic<size_t> lTotal{0};
    const int lCount = int(lPieces.size());
    KPqxRunPieces(lCount, [&](int i) {
        PqxInflatePiece &lPiece = lPieces[size_t(i)];
        // A buffer of the piece's share of the output by the stored bytes, with some room.
        const double lShare = double(lPiece.mEnd - lPiece.mBegin) / double(pSize) * double(pOutSize);
        const size_t lGuess = size_t(lShare * 1.125) + 65536;
        lPiece.mDone = PqxInflateOnePiece(pData, lPiece, i + 1 == lCount, pOutSize, lTotal, lGuess);
    });
    size_t lOffset = 0;
    uLong lAdler = 1;
    for (size_t i = 0; i < lPieces.size(); ++i) {
        if (!lPieces[i].mDone)
            return false;
        lOffsets[i] = lOffset;
        lOffset += lPieces[i].mProduced;
        lAdler = adler32_combine(lAdler, lPieces[i].mAdler, z_off_t(lPieces[i].mProduced));
    }
    if (lOffset != pOutSize)
        return false;
    KPqxRunPieces(lCount - 1, [&](int i) {
        PqxInflatePiece &lPiece = lPieces[size_t(i) + 1];
        std::memcpy(pOut + lOffsets[size_t(i) + 1], lPiece.mOut, lPiece.mProduced);
        lPiece.mOwn.Release();
    });
    outUsed = lPieces.back().mUsed;
    outAdler = uint32_t(lAdler);
    return true;
}

} // namespace

KPqxArrayCompressor::~KPqxArrayCompressor()
{
    if (!mRecord)
        return;
    EndCompress(mRecord->mDeflate);
    EndDecompress(mRecord->mInflate);
    delete mRecord;
}

KPqxArrayCompressor::Record &KPqxArrayCompressor::GetRecord()
{
    if (!mRecord)
        mRecord = new Record;
    return *mRecord;
}

void KPqxArrayCompressor::SetLevel(int pLevel)
{
    if (pLevel >= 0 && pLevel <= 9)
        GetRecord().mLevel = pLevel;
}

int KPqxArrayCompressor::GetLevel()
{
    return GetRecord().mLevel;
}

KPqxArrayCompressorStream *KPqxArrayCompressor::BeginCompress()
{
    Record &lRecord = GetRecord();
    if (lRecord.mDeflate)
        return nullptr;
    KPqxArrayCompressorStream *lStream = PqxCompressorNewStream();
    if (!lStream)
        return nullptr;
    if (deflateInit(&lStream->mZ, lRecord.mLevel) != Z_OK) {
        KPqxMemFree(lStream);
        return nullptr;
    }
    lRecord.mDeflate = lStream;
    return lStream;
}

bool KPqxArrayCompressor::DeflateInput(KPqxArrayCompressorStream *pStream, KPqxArraySink &pSink,
                                       const unsigned char *pData, size_t pSize, int64_t &pHanded)
{
    z_stream &lZ = pStream->mZ;
    size_t lLeft = pSize;
    do {
        const size_t lPart = std::min(lLeft, kPqxCompressorMaxInput);
        lZ.next_in = const_cast<Bytef *>(pData + (pSize - lLeft));
        lZ.avail_in = uInt(lPart);
        lLeft -= lPart;
        do {
            lZ.next_out = pStream->mWindow;
            lZ.avail_out = uInt(kWindowSize);
            if (deflate(&lZ, Z_NO_FLUSH) == Z_STREAM_ERROR)
                return false;
            const size_t lProduced = kWindowSize - lZ.avail_out;
            const size_t lTaken = lProduced > 0 ? pSink.Write(pStream->mWindow, lProduced) : 0;
            pHanded += int64_t(lTaken);
            if (lTaken != lProduced)
                return false;
        } while (lZ.avail_out == 0 || lZ.avail_in > 0);
    } while (lLeft > 0);
    return true;
}

int64_t KPqxArrayCompressor::Compress(KPqxArrayCompressorStream *pStream, KPqxArraySink &pSink, const void *pData,
                                      int64_t pCount, int pItemSize, int64_t pStride, int pElementSize)
{
    if (!mRecord || !pStream || pStream != mRecord->mDeflate || !pData || pCount <= 0 || pItemSize <= 0 ||
        pElementSize <= 0)
        return 0;
    const auto *lData = static_cast<const unsigned char *>(pData);
    const size_t lItemBytes = size_t(pItemSize) * size_t(pElementSize);
    int64_t lHanded = 0;
    bool lDone = true;
    if (pStride == 0 || size_t(pStride) == lItemBytes) {
        lDone = DeflateInput(pStream, pSink, lData, size_t(pCount) * lItemBytes, lHanded);
    } else if (lItemBytes >= 1024) {
        for (int64_t i = 0; i < pCount && lDone; ++i)
            lDone = DeflateInput(pStream, pSink, lData + size_t(i) * size_t(pStride), lItemBytes, lHanded);
    } else {
        unsigned char lStaging[kStagingSize];
        const int64_t lPerBuffer = int64_t(kStagingSize / lItemBytes);
        for (int64_t lFirst = 0; lFirst < pCount && lDone; lFirst += lPerBuffer) {
            const int64_t lItems = std::min(lPerBuffer, pCount - lFirst);
            for (int64_t i = 0; i < lItems; ++i)
                std::memcpy(lStaging + size_t(i) * lItemBytes, lData + size_t(lFirst + i) * size_t(pStride), lItemBytes);
            lDone = DeflateInput(pStream, pSink, lStaging, size_t(lItems) * lItemBytes, lHanded);
        }
    }
    return lDone ? lHanded : -lHanded;
}

int64_t KPqxArrayCompressor::FinishCompress(KPqxArrayCompressorStream *pStream, KPqxArraySink &pSink)
{
    if (!mRecord || !pStream || pStream != mRecord->mDeflate)
        return 0;
    z_stream &lZ = pStream->mZ;
    lZ.next_in = nullptr;
    lZ.avail_in = 0;
    int64_t lHanded = 0;
    bool lDone = true;
    int lResult = Z_OK;
    do {
        lZ.next_out = pStream->mWindow;
        lZ.avail_out = uInt(kWindowSize);
        lResult = deflate(&lZ, Z_FINISH);
        if (lResult == Z_STREAM_ERROR) {
            lDone = false;
            break;
        }
        const size_t lProduced = kWindowSize - lZ.avail_out;
        const size_t lTaken = lProduced > 0 ? pSink.Write(pStream->mWindow, lProduced) : 0;
        lHanded += int64_t(lTaken);
        if (lTaken != lProduced) {
            lDone = false;
            break;
        }
    } while (lZ.avail_out == 0);
    EndCompress(pStream);
    return lDone && lResult == Z_STREAM_END ? lHanded : -lHanded;
}

void KPqxArrayCompressor::EndCompress(KPqxArrayCompressorStream *pStream)
{
    if (!mRecord || !pStream || pStream != mRecord->mDeflate)
        return;
    deflateEnd(&pStream->mZ);
    KPqxMemFree(pStream);
    mRecord->mDeflate = nullptr;
}

bool KPqxArrayCompressor::CompressChunked(KPqxArraySink &pSink, const unsigned char *pData, int64_t pCount,
                                          size_t pItemBytes, int64_t pStride, int pSwapSize, int64_t &outHanded)
{
    const bool lPacked = pStride == 0 || size_t(pStride) == pItemBytes;
    const size_t lTotal = size_t(pCount) * pItemBytes;
    // Packed data is cut anywhere (between elements when they are reversed), strided data
    // between items; chunks are gathered unless they lie in the data as they are deflated.
    const size_t lUnit = !lPacked ? pItemBytes : pSwapSize > 1 ? size_t(pSwapSize) : 1;
    if (lUnit > kPqxCompressorMaxInput)
        return false;
    const size_t lUnitsPerChunk = std::max<size_t>(1, kChunkSize / lUnit);
    const size_t lUnits = lTotal / lUnit;
    const size_t lChunks = (lUnits + lUnitsPerChunk - 1) / lUnitsPerChunk;
    const bool lGathered = pSwapSize > 1 || (!lPacked && lUnitsPerChunk > 1);
    if (lChunks < 2)
        return false;
    const int lThreads = PqxCompressorThreads(lChunks);
    const int lLevel = GetLevel();
    // Chunks deflate in rounds, each written out in order before the next.
    const size_t lPerRound = std::min(lChunks, size_t(lThreads) * 2);
    std::vector<PqxDeflateChunk> lRound;
    std::vector<PqxCompressorBuffer> lStaging;
    try {
        lRound.resize(lPerRound);
        lStaging.resize(lGathered ? size_t(lThreads) : 0);
    } catch (const std::bad_alloc &) {
        return false;
    }
    unsigned char lHeader[2];
    PqxCompressorHeader(lLevel, lHeader);
    int64_t lHanded = 0;
    uLong lAdler = 1;
    for (size_t lFirst = 0; lFirst < lChunks; lFirst += lPerRound) {
        const size_t lInRound = std::min(lPerRound, lChunks - lFirst);
        std::atomic<size_t> lNext{0};
        KPqxRunOnThreads(std::min(lThreads, int(lInRound)), [&](int t) {
            for (size_t c = lNext.fetch_add(1); c < lInRound; c = lNext.fetch_add(1)) {
                const size_t lChunk = lFirst + c;
                const size_t lBegin = lChunk * lUnitsPerChunk;
                const size_t lEnd = std::min(lUnits, lBegin + lUnitsPerChunk);
                const bool lLast = lChunk + 1 == lChunks;
                PqxDeflateChunk &lOut = lRound[c];
                const size_t lStride = lPacked ? lUnit : size_t(pStride);
                if (!lGathered) {
                    lOut.mDone = PqxDeflateOneChunk(lLevel, pData + lBegin * lStride, (lEnd - lBegin) * lUnit, lLast, lOut);
                    continue;
                }
                PqxCompressorBuffer &lGather = lStaging[size_t(t)];
                lOut.mDone = lGather.Reserve(lUnitsPerChunk * lUnit);
                if (!lOut.mDone)
                    continue;
                unsigned char *lTo = lGather.mData;
                for (size_t i = lBegin; i < lEnd; ++i, lTo += lUnit) {
                    const unsigned char *lFrom = pData + i * lStride;
                    if (pSwapSize <= 1) {
                        std::memcpy(lTo, lFrom, lUnit);
                        continue;
                    }
                    for (size_t e = 0; e < lUnit; e += size_t(pSwapSize))
                        std::reverse_copy(lFrom + e, lFrom + e + size_t(pSwapSize), lTo + e);
                }
                lOut.mDone = PqxDeflateOneChunk(lLevel, lGather.mData, (lEnd - lBegin) * lUnit, lLast, lOut);
            }
        });
        for (size_t c = 0; c < lInRound; ++c) {
            PqxDeflateChunk &lChunk = lRound[c];
            if (!lChunk.mDone) {
                // Nothing handed yet: the serial deflate takes over.
                if (lHanded == 0)
                    return false;
                outHanded = -lHanded;
                return true;
            }
            if (lHanded == 0) {
                const size_t lTaken = pSink.Write(lHeader, 2);
                lHanded += int64_t(lTaken);
                if (lTaken != 2) {
                    outHanded = -lHanded;
                    return true;
                }
            }
            const size_t lTaken = pSink.Write(lChunk.mOut.mData, lChunk.mSize);
            lHanded += int64_t(lTaken);
            if (lTaken != lChunk.mSize) {
                outHanded = -lHanded;
                return true;
            }
            lAdler = adler32_combine(lAdler, lChunk.mAdler, z_off_t(lChunk.mRawSize));
        }
    }
    // The checksum of the raw bytes, most significant byte first.
    const unsigned char lTrailer[4] = {(unsigned char)(lAdler >> 24), (unsigned char)(lAdler >> 16),
                                       (unsigned char)(lAdler >> 8), (unsigned char)lAdler};
    const size_t lTaken = pSink.Write(lTrailer, 4);
    lHanded += int64_t(lTaken);
    outHanded = lTaken == 4 ? lHanded : -lHanded;
    return true;
}

int64_t KPqxArrayCompressor::CompressArray(KPqxArraySink &pSink, const void *pData, int64_t pCount, int pItemSize,
                                           int64_t pStride, int pElementSize)
{
    if (pData && pCount > 0 && pItemSize > 0 && pElementSize > 0 && !(mRecord && mRecord->mDeflate)) {
        const size_t lItemBytes = size_t(pItemSize) * size_t(pElementSize);
        int64_t lHanded = 0;
        if (size_t(pCount) * lItemBytes >= kChunkedMinSize &&
            CompressChunked(pSink, static_cast<const unsigned char *>(pData), pCount, lItemBytes, pStride, 1, lHanded))
            return lHanded;
    }
    KPqxArrayCompressorStream *lStream = BeginCompress();
    if (!lStream)
        return 0;
    const int64_t lCompressed = Compress(lStream, pSink, pData, pCount, pItemSize, pStride, pElementSize);
    if (lCompressed <= 0) {
        EndCompress(lStream);
        return lCompressed;
    }
    const int64_t lFinished = FinishCompress(lStream, pSink);
    return lFinished > 0 ? lCompressed + lFinished : lFinished - lCompressed;
}

int64_t KPqxArrayCompressor::CompressArraySwapped(KPqxArraySink &pSink, const void *pData, int64_t pCount,
                                                  int pItemSize, int64_t pStride, int pElementSize)
{
    if (!pData || pCount <= 0 || pItemSize <= 0 || (pElementSize != 2 && pElementSize != 4 && pElementSize != 8) ||
        (mRecord && mRecord->mDeflate))
        return 0;
    const size_t lItemBytes = size_t(pItemSize) * size_t(pElementSize);
    int64_t lHanded = 0;
    if (size_t(pCount) * lItemBytes < kChunkedMinSize ||
        !CompressChunked(pSink, static_cast<const unsigned char *>(pData), pCount, lItemBytes, pStride, pElementSize,
                         lHanded))
        return 0;
    return lHanded;
}

bool KPqxArrayCompressor::IsWorthCompressing(int64_t pCount, int pItemSize, int pElementSize)
{
    return pCount * int64_t(pItemSize) * int64_t(pElementSize) >= 1024;
}

KPqxArrayCompressorStream *KPqxArrayCompressor::BeginDecompress()
{
    return BeginInflate(MAX_WBITS);
}

KPqxArrayCompressorStream *KPqxArrayCompressor::BeginInflate(int pWindowBits)
{
    Record &lRecord = GetRecord();
    if (lRecord.mInflate)
        return nullptr;
    KPqxArrayCompressorStream *lStream = PqxCompressorNewStream();
    if (!lStream)
        return nullptr;
    if (inflateInit2(&lStream->mZ, pWindowBits) != Z_OK) {
        KPqxMemFree(lStream);
        return nullptr;
    }
    lRecord.mInflate = lStream;
    return lStream;
}

void KPqxArrayCompressor::EndDecompress(KPqxArrayCompressorStream *pStream)
{
    if (!mRecord || !pStream || pStream != mRecord->mInflate)
        return;
    inflateEnd(&pStream->mZ);
    KPqxMemFree(pStream);
    mRecord->mInflate = nullptr;
}

int64_t KPqxArrayCompressor::Decompress(KPqxArraySink &pSink, const void *pData, size_t pSize)
{
    if (!pData || pSize == 0)
        return 0;
    const auto *lData = static_cast<const unsigned char *>(pData);
    // The zlib header is read here (deflate, a window of at most 32 KiB, its check bits, no
    // preset dictionary) and the deflate data inflated raw, so that the checksum after it is
    // verified by the faster `KPqxAdler32` rather than by zlib.
    if (pSize < kHeader)
        return -int64_t(pSize);
    if (!PqxZlibHeaderIsValid(lData))
        return -int64_t(kHeader);
    KPqxArrayCompressorStream *lStream = BeginInflate(-MAX_WBITS);
    if (!lStream)
        return 0;
    z_stream &lZ = lStream->mZ;
    const unsigned char *lDeflate = lData + kHeader;
    const size_t lDeflateSize = pSize - kHeader;
    {
        // In pieces on several threads straight into the sink's room when that is provably the
        // serial result; anything else is inflated below.
        size_t lRoom = 0;
        unsigned char *lSpace = pSink.GetSpace(lRoom);
        const int64_t lPiecesUsed = lSpace ? InflateInPieces(pData, pSize, lSpace, lRoom) : 0;
        if (lPiecesUsed > 0) {
            pSink.Commit(lRoom);
            EndDecompress(lStream);
            return lPiecesUsed;
        }
        // Else at once by libdeflate when the stream exactly fills the room and its checksum
        // holds; anything else (fewer or more bytes, damage, a wrong checksum) is inflated
        // below, which tells how far the stream holds.
        libdeflate_decompressor *lDecompressor = lSpace && lRoom > 0 ? PqxThreadDecompressor() : nullptr;
        size_t lUsed = 0;
        if (lDecompressor && libdeflate_zlib_decompress_ex(lDecompressor, pData, pSize, lSpace, lRoom, &lUsed, nullptr) ==
                                 LIBDEFLATE_SUCCESS) {
            pSink.Commit(lRoom);
            EndDecompress(lStream);
            return int64_t(lUsed);
        }
    }
    size_t lFed = 0;
    int lResult = Z_OK;
    bool lFailed = false;
    uint32_t lAdler = 1;
    do {
        if (lZ.avail_in == 0 && lFed < lDeflateSize) {
            const size_t lPart = std::min(lDeflateSize - lFed, kPqxCompressorMaxInput);
            lZ.next_in = const_cast<Bytef *>(lDeflate + lFed);
            lZ.avail_in = uInt(lPart);
            lFed += lPart;
        }
        // Straight into a sink that offers room, else through the window; once the room is
        // full, output the sink cannot take shows in the window's write.
        size_t lRoom = 0;
        unsigned char *lSpace = pSink.GetSpace(lRoom);
        if (!lSpace || lRoom == 0) {
            lSpace = nullptr;
            lRoom = kWindowSize;
        }
        lRoom = std::min<size_t>(lRoom, UINT_MAX);
        unsigned char *lOut = lSpace ? lSpace : lStream->mWindow;
        lZ.next_out = lOut;
        lZ.avail_out = uInt(lRoom);
        lResult = inflate(&lZ, Z_NO_FLUSH);
        if (lResult == Z_NEED_DICT || lResult == Z_DATA_ERROR || lResult == Z_MEM_ERROR || lResult == Z_STREAM_ERROR) {
            lFailed = true;
            break;
        }
        const size_t lProduced = lRoom - lZ.avail_out;
        lAdler = KPqxAdler32(lAdler, lOut, lProduced);
        if (lSpace) {
            pSink.Commit(lProduced);
        } else if (lProduced > 0 && pSink.Write(lStream->mWindow, lProduced) != lProduced) {
            lFailed = true;
            break;
        }
    } while (lResult != Z_STREAM_END && (lZ.avail_out == 0 || (lZ.avail_in == 0 && lFed < lDeflateSize)));
    const size_t lUsed = kHeader + lFed - lZ.avail_in;
    EndDecompress(lStream);
    if (lFailed || lResult != Z_STREAM_END)
        return -int64_t(lUsed);
    // The checksum of the inflated bytes follows, most significant byte first.
    if (pSize - lUsed < kTrailer)
        return -int64_t(pSize);
    const unsigned char *lCheck = lData + lUsed;
    const uint32_t lStored = uint32_t(lCheck[0]) << 24 | uint32_t(lCheck[1]) << 16 | uint32_t(lCheck[2]) << 8 | lCheck[3];
    return lStored == lAdler ? int64_t(lUsed + kTrailer) : -int64_t(lUsed + kTrailer);
}

int64_t KPqxArrayCompressor::InflateInPieces(const void *pData, size_t pSize, void *pOut, size_t pOutSize)
{
    const auto *lData = static_cast<const unsigned char *>(pData);
    if (!lData || !pOut || pSize < kHeader + kPiecesMinStored || pOutSize < kChunkedMinSize ||
        !PqxZlibHeaderIsValid(lData))
        return 0;
    // Our writer's chunks, each inflated straight into its place at once; else pieces between
    // restart points found one after the other, as many as there are threads.
    if (const int64_t lChunks = InflateChunkPieces(pData, pSize, pOutSize, 1, kChunkSize,
                                                   static_cast<unsigned char *>(pOut), nullptr, nullptr))
        return lChunks;
    const unsigned char *lDeflate = lData + kHeader;
    const size_t lDeflateSize = pSize - kHeader;
    size_t lUsed = 0;
    uint32_t lAdler = 0;
    if (!PqxInflatePieces(lDeflate, lDeflateSize, static_cast<unsigned char *>(pOut), pOutSize, lUsed, lAdler) ||
        lDeflateSize - lUsed < kTrailer)
        return 0;
    const unsigned char *lCheck = lDeflate + lUsed;
    const uint32_t lStored = uint32_t(lCheck[0]) << 24 | uint32_t(lCheck[1]) << 16 | uint32_t(lCheck[2]) << 8 | lCheck[3];
    return lStored == lAdler ? int64_t(kHeader + lUsed + kTrailer) : 0;
}

void KPqxArrayCompressor::SetPieceInflater(PieceInflater pInflater)
{
    s_iPieceInflater.store(pInflater, std::memory_order_relaxed);
}

KPqxArrayCompressor::PieceInflater KPqxArrayCompressor::GetPieceInflater()
{
    return PieceInflater(s_iPieceInflater.load(std::memory_order_relaxed));
}

int64_t KPqxArrayCompressor::InflatePiecesTo(const void *pData, size_t pSize, size_t pOutSize, size_t pUnit,
                                             size_t pPieceGuess, PieceTarget pTarget, void *pContext)
{
    if (!pTarget)
        return 0;
    return InflateChunkPieces(pData, pSize, pOutSize, pUnit, pPieceGuess, nullptr, pTarget, pContext);
}

int64_t KPqxArrayCompressor::InflateChunkPieces(const void *pData, size_t pSize, size_t pOutSize, size_t pUnit,
                                                size_t pPieceGuess, unsigned char *pOut, PieceTarget pTarget,
                                                void *pContext)
{
    const auto *lData = static_cast<const unsigned char *>(pData);
    if (!lData || (!pOut && !pTarget) || pUnit == 0 || pSize < kHeader + kPiecesMinStored ||
        pOutSize < kChunkedMinSize || !PqxZlibHeaderIsValid(lData))
        return 0;
    const unsigned char *lDeflate = lData + kHeader;
    const size_t lDeflateSize = pSize - kHeader;
    const int lThreads = PqxCompressorThreads(std::max(lDeflateSize / kPieceMinStored, pOutSize / kPieceMinOutput));
    if (lThreads < 2)
        return 0;
    // Every restart point, found over even stretches of the stored bytes at once: a stretch
    // takes the points whose pattern's 0xFF bytes start inside it.
    std::vector<std::vector<size_t>> lFound;
    std::vector<size_t> lPoints;
    try {
        lFound.resize(size_t(lThreads));
    } catch (const std::bad_alloc &) {
        return 0;
    }
    std::atomic<bool> lFailed{false};
    KPqxRunPieces(lThreads, [&](int t) {
        const size_t lFrom = size_t(uint64_t(lDeflateSize) * uint64_t(t) / uint64_t(lThreads));
        const size_t lTo = size_t(uint64_t(lDeflateSize) * uint64_t(t + 1) / uint64_t(lThreads));
        try {
            for (size_t lPoint = PqxFindRestartPoint(lDeflate, lFrom, std::min(lTo + 1, lDeflateSize)); lPoint != 0;
                 lPoint = PqxFindRestartPoint(lDeflate, lPoint - 1, std::min(lTo + 1, lDeflateSize)))
                if (lPoint < lDeflateSize)
                    lFound[size_t(t)].push_back(lPoint);
        } catch (const std::bad_alloc &) {
            lFailed = true;
        }
    });
    try {
        for (const std::vector<size_t> &lStretch : lFound)
            lPoints.insert(lPoints.end(), lStretch.begin(), lStretch.end());
    } catch (const std::bad_alloc &) {
        return 0;
    }
    if (lFailed || lPoints.empty())
        return 0;
    const size_t lPieces = lPoints.size() + 1;
    std::vector<uint32_t> lAdlers;
    try {
        lAdlers.resize(lPieces);
    } catch (const std::bad_alloc &) {
        return 0;
    }
    // Pieces from the first given on, each of the piece size but the last, which ends the
    // output; false when one fails or makes another size.
    size_t lUsed = 0;
    std::atomic<bool> lOtherSize{false};
    // The inflater of the pieces, unless set: the faster on the first piece. Only a stream
    // that compressed less than 4 : 1 is tried, one mostly of literals and short matches:
    // libdeflate is much the faster on the others.
    const int lInflater = s_iPieceInflater.load(std::memory_order_relaxed);
    bool lZlib = lInflater == eZlibInflater;
    const bool lTryBoth = lInflater == eFasterInflater && lDeflateSize * 4 > pOutSize;
    const auto lRunPieces = [&](size_t pFirst, size_t pPieceSize) {
        const size_t lLastSize = pOutSize - (lPieces - 1) * pPieceSize;
        lFailed = false;
        KPqxRunPieces(int(lPieces - pFirst), [&](int k) {
            const size_t lPiece = pFirst + size_t(k);
            const bool lLast = lPiece + 1 == lPieces;
            const size_t lSize = lLast ? lLastSize : pPieceSize;
            thread_local PqxCompressorBuffer lOwn;
            if (lFailed.load(std::memory_order_relaxed) || (!pOut && !lOwn.Reserve(lSize))) {
                lFailed = true;
                return;
            }
            unsigned char *lOut = pOut ? pOut + lPiece * pPieceSize : lOwn.mData;
            size_t lProduced = 0;
            size_t lEnd = 0;
            const libdeflate_result lResult =
                PqxInflateStretch(lZlib, lDeflate, lPiece == 0 ? 0 : lPoints[lPiece - 1],
                                  lLast ? lDeflateSize : lPoints[lPiece], lLast, lOut, lSize, lProduced, lEnd);
            if (lResult != LIBDEFLATE_SUCCESS || lProduced != lSize) {
                if (lResult == LIBDEFLATE_SHORT_OUTPUT || lResult == LIBDEFLATE_INSUFFICIENT_SPACE)
                    lOtherSize = true;
                lFailed = true;
                return;
            }
            if (lLast)
                lUsed = lEnd;
            lAdlers[lPiece] = KPqxAdler32(1, lOut, lSize);
            if (!pOut)
                pTarget(pContext, lPiece * pPieceSize, lOut, lSize);
        });
        return !lFailed;
    };
    // A piece size that fits the output: every piece but the last of it, the last at most.
    const auto lFits = [&](size_t pPieceSize) {
        return pPieceSize > 0 && pPieceSize % pUnit == 0 && (lPieces - 1) * pPieceSize < pOutSize &&
               pOutSize - (lPieces - 1) * pPieceSize <= pPieceSize;
    };
    // Our writer's chunks are the pieces: all of them inflate at once when they are of the
    // size guessed. Otherwise the first piece, inflated alone, tells the size of the others.
    size_t lPieceSize = pPieceGuess;
    bool lDone = false;
    const unsigned char *lFirstByBoth = lTryBoth && lPieces > 2 && lFits(lPieceSize)
                                            ? PqxInflateFirstStretchByBoth(lDeflate, lPoints[0], lPieceSize, lZlib)
                                            : nullptr;
    if (lFirstByBoth) {
        // The first piece is in: the others follow by the faster inflater.
        if (pOut)
            std::memcpy(pOut, lFirstByBoth, lPieceSize);
        else
            pTarget(pContext, 0, lFirstByBoth, lPieceSize);
        lAdlers[0] = KPqxAdler32(1, lFirstByBoth, lPieceSize);
        lDone = lRunPieces(1, lPieceSize);
    } else {
        lDone = lFits(lPieceSize) && lRunPieces(0, lPieceSize);
    }
    if (!lDone && (!lFits(pPieceGuess) || lOtherSize)) {
        thread_local PqxCompressorBuffer lBuffer;
        constexpr size_t cMostPieceOutput = size_t(4) << 20;
        const size_t lRoom = std::min(pOutSize, cMostPieceOutput);
        size_t lUnused = 0;
        if ((!pOut && !lBuffer.Reserve(lRoom)) ||
            PqxLibdeflateInflate(lDeflate, 0, lPoints[0], false, pOut ? pOut : lBuffer.mData, lRoom, false, lPieceSize,
                                 lUnused) != LIBDEFLATE_SUCCESS ||
            !lFits(lPieceSize))
            return 0;
        const unsigned char *lFirst = pOut ? pOut : lBuffer.mData;
        if (!pOut)
            pTarget(pContext, 0, lFirst, lPieceSize);
        lAdlers[0] = KPqxAdler32(1, lFirst, lPieceSize);
        lDone = lRunPieces(1, lPieceSize);
    }
    if (!lDone)
        return 0;
    const size_t lLastSize = pOutSize - (lPieces - 1) * lPieceSize;
    uLong lAdler = lAdlers[0];
    for (size_t i = 1; i < lPieces; ++i)
        lAdler = adler32_combine(lAdler, lAdlers[i], z_off_t(i + 1 == lPieces ? lLastSize : lPieceSize));
    if (lDeflateSize - lUsed < kTrailer)
        return 0;
    const unsigned char *lCheck = lDeflate + lUsed;
    const uint32_t lStored = uint32_t(lCheck[0]) << 24 | uint32_t(lCheck[1]) << 16 | uint32_t(lCheck[2]) << 8 | lCheck[3];
    return lStored == uint32_t(lAdler) ? int64_t(kHeader + lUsed + kTrailer) : 0;
}

} // namespace pqxsdk_2012_0
