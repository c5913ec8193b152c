// Arbitrary bytes opened as a 3DS toolkit file: the chunk headers are walked with the skip
// table and the names read, within each parent. Skipping a chunk's own data never moves the
// file outside that chunk, and no read sizes anything by a count it has not checked.
#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkIo.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsPrimitives.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include "PqxFuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace pqxsdk_2012_0;

namespace {

void Walk3dsChunks(uint8_t pSlot, uint32_t pStart, uint32_t pEnd, int pDepth)
{
    for (uint32_t lPosition = pStart; uint64_t(lPosition) + kTk3dsChunkHeaderSize <= pEnd;) {
        Tk3dsSetFilePosition(lPosition);
        Tk3dsChunk lChunk = {};
        lChunk.mPosition = lPosition;
        lChunk.mFileSlot = pSlot;
        Tk3dsReadChunkHeader(&lChunk, &lChunk.mSize);
        if (Tk3dsErrorPending())
            return;
        const uint64_t lEnd = uint64_t(lPosition) + lChunk.mSize;
        Tk3dsSkipChunkData(&lChunk);
        const uint32_t lAfter = Tk3dsGetFilePosition();
        if (lChunk.mSize < kTk3dsChunkHeaderSize ? lAfter != lEnd : (lAfter < lPosition + 6u || lAfter > lEnd))
            std::abort();
        if (lChunk.mSize < kTk3dsChunkHeaderSize || lEnd > pEnd) {
            Tk3dsClearErrors();
            return;
        }
        if (!Tk3dsErrorPending() && (lChunk.mTag == NAMED_OBJECT || lChunk.mTag == MAT_NAME)) {
            Tk3dsSetFilePosition(lPosition + kTk3dsChunkHeaderSize);
            char *lName = nullptr;
            Tk3dsReadString(&lName, 63);
            KPqxMemFree(lName);
        }
        if (!Tk3dsErrorPending() && pDepth < 64)
            Walk3dsChunks(pSlot, lAfter, static_cast<uint32_t>(lEnd), pDepth + 1);
        Tk3dsClearErrors();
        lPosition = static_cast<uint32_t>(lEnd);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    const std::string lPath = fuzz::WritePqxInputFile("pqx_3ds_chunks", ".3ds", pData, pSize);
    if (lPath.empty() || pSize > UINT32_MAX)
        return 0;
    Tk3dsClearErrors();
    Tk3dsFile *lFile = Tk3dsOpenFile(lPath.c_str(), "rb");
    if (lFile) {
        Tk3dsSelectFile(lFile);
        Walk3dsChunks(lFile->mSlot, 0, static_cast<uint32_t>(pSize), 0);
        Tk3dsChunk lTop = {};
        lTop.mFileSlot = lFile->mSlot;
        Tk3dsSetFilePosition(0);
        Tk3dsReadChunkHeader(&lTop, &lTop.mSize);
        Tk3dsChunkChecksum(&lTop);
    }
    Tk3dsClearErrors();
    Tk3dsCloseAllFiles();
    Tk3dsClearErrors();
    return 0;
}
