#include "fileio/KPqxArrayCompressor.h"

#include "core/memory/KPqxMemory.h"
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
    Record &lRecord = GetRecord();
    if (lRecord.mInflate)
        return nullptr;
    KPqxArrayCompressorStream *lStream = PqxCompressorNewStream();
    if (!lStream)
        return nullptr;
    if (inflateInit(&lStream->mZ) != Z_OK) {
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
    KPqxArrayCompressorStream *lStream = BeginDecompress();
    if (!lStream)
        return 0;
    z_stream &lZ = lStream->mZ;
    const auto *lData = static_cast<const unsigned char *>(pData);
    size_t lFed = 0;
    int lResult = Z_OK;
    bool lFailed = false;
    do {
        if (lZ.avail_in == 0 && lFed < pSize) {
            const size_t lPart = std::min(pSize - lFed, kPqxCompressorMaxInput);
            lZ.next_in = const_cast<Bytef *>(lData + lFed);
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
        lZ.next_out = lSpace ? lSpace : lStream->mWindow;
        lZ.avail_out = uInt(lRoom);
        lResult = inflate(&lZ, Z_NO_FLUSH);
        if (lResult == Z_NEED_DICT || lResult == Z_DATA_ERROR || lResult == Z_MEM_ERROR || lResult == Z_STREAM_ERROR) {
            lFailed = true;
            break;
        }
        const size_t lProduced = lRoom - lZ.avail_out;
        if (lSpace) {
            pSink.Commit(lProduced);
        } else if (lProduced > 0 && pSink.Write(lStream->mWindow, lProduced) != lProduced) {
            lFailed = true;
            break;
        }
    } while (lResult != Z_STREAM_END && (lZ.avail_out == 0 || (lZ.avail_in == 0 && lFed < pSize)));
    const int64_t lUsed = int64_t(lFed - lZ.avail_in);
    EndDecompress(lStream);
    return lFailed || lResult != Z_STREAM_END ? -lUsed : lUsed;
}

} // namespace pqxsdk_2012_0
