// Arbitrary bytes read as an IFF file of the cache library's file layer: as a seekable file, as
// a memory file of known size and as a stream of unknown size, entering and leaving every group
// and reading every chunk whole or as strings. Nothing may read out of bounds or leak.
#include "iff/VLIB/vlibChunk.h"
#include "iff/VLIB/vlibTempName.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

/// Walks the current level; false after the first error.
bool VxIffFuzzWalk(VlibFile *pFile, int pDepth)
{
    for (int lChunk = 0;; ++lChunk) {
        vxIffTag lId = 0, lType = 0;
        uint32_t lSize = 0;
        const int lHeader = vlibReadChunkHeader(pFile, &lId, &lSize);
        if (lHeader == VlibChunkEnd)
            return true;
        if (lHeader == VlibChunkGroupHeader) {
            if (vlibReadGroupHeader(pFile, &lId, &lType) != 0 || !VxIffFuzzWalk(pFile, pDepth + 1))
                return false;
            if (vlibEndGroup(pFile) != 0)
                return false;
            continue;
        }
        if (lHeader != 0)
            return false;
        if (lChunk % 2 == 0) {
            const void *lData = vlibReadChunk(pFile, &lId, &lSize);
            if (!lData)
                return false;
            volatile uint8_t lSum = 0;
            for (uint32_t i = 0; i < lSize; ++i)
                lSum = uint8_t(lSum + static_cast<const uint8_t *>(lData)[i]);
        } else {
            char lLine[64];
            for (int i = 0; i < 64 && vlibReadString(pFile, lLine, sizeof lLine); ++i) {
                if (std::strlen(lLine) >= sizeof lLine)
                    std::abort();
            }
            if (vlibEndChunk(pFile) != 0)
                return false;
        }
    }
}

void VxIffFuzzRead(VlibFile *pFile)
{
    if (!pFile)
        return;
    VxIffFuzzWalk(pFile, 0);
    vlibClose(pFile);
}

bool VxIffFuzzWriteAll(int pDescriptor, const uint8_t *pData, size_t pSize)
{
    for (size_t lDone = 0; lDone < pSize;) {
        const ssize_t lPut = write(pDescriptor, pData + lDone, pSize - lDone);
        if (lPut <= 0)
            return false;
        lDone += size_t(lPut);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    const int lDescriptor = vlibOpenTempFile();
    if (lDescriptor >= 0) {
        if (VxIffFuzzWriteAll(lDescriptor, pData, iSize) && lseek(lDescriptor, 0, SEEK_SET) == 0)
            VxIffFuzzRead(vlibOpenDescriptor(lDescriptor, "r"));
        else
            close(lDescriptor);
    }
    std::vector<uint8_t> lCopy(pData, pData + iSize);
    if (!lCopy.empty())
        VxIffFuzzRead(vlibOpenMemory(lCopy.data(), int64_t(lCopy.size()), "r"));
    // A pipe holds 64 KiB without a reader: larger inputs skip the stream.
    int lPipe[2];
    if (iSize <= 60000 && pipe(lPipe) == 0) {
        const bool lWritten = VxIffFuzzWriteAll(lPipe[1], pData, iSize);
        close(lPipe[1]);
        if (lWritten)
            VxIffFuzzRead(vlibOpenDescriptor(lPipe[0], "r"));
        else
            close(lPipe[0]);
    }
    return 0;
}
