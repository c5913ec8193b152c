#include "fileio/KPqxArrayCompressor.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxAdler32.h"
#include "fileio/KPqxArraySink.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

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

voidpf PqxCompressorAlloc(voidpf, uInt pCount, uInt pSize)
{
    return KPqxMemAlloc(size_t(pCount) * size_t(pSize));
}

void PqxCompressorFree(voidpf, voidpf pBlock)
{
    KPqxMemFree(pBlock);
}

/// A zeroed stream whose zlib allocations go through the SDK's entries; null when out of memory.
KPqxArrayCompressorStream *PqxCompressorNewStream()
{
    auto *lStream = static_cast<KPqxArrayCompressorStream *>(KPqxMemCalloc(1, sizeof(KPqxArrayCompressorStream)));
    if (lStream) {
        lStream->mZ.zalloc = PqxCompressorAlloc;
        lStream->mZ.zfree = PqxCompressorFree;
    }
    return lStream;
}

/// zlib counts input in 32-bit units: larger inputs are fed in parts.
constexpr size_t kPqxCompressorMaxInput = size_t(1) << 30;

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

int64_t KPqxArrayCompressor::CompressArray(KPqxArraySink &pSink, const void *pData, int64_t pCount, int pItemSize,
                                           int64_t pStride, int pElementSize)
{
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
    constexpr size_t kHeader = 2;
    constexpr size_t kTrailer = 4;
    if (pSize < kHeader)
        return -int64_t(pSize);
    if ((lData[0] & 0x0f) != Z_DEFLATED || (lData[0] >> 4) > 7 || ((unsigned(lData[0]) << 8) | lData[1]) % 31 != 0 ||
        (lData[1] & 0x20) != 0)
        return -int64_t(kHeader);
    KPqxArrayCompressorStream *lStream = BeginInflate(-MAX_WBITS);
    if (!lStream)
        return 0;
    z_stream &lZ = lStream->mZ;
    const unsigned char *lDeflate = lData + kHeader;
    const size_t lDeflateSize = pSize - kHeader;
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

} // namespace pqxsdk_2012_0
