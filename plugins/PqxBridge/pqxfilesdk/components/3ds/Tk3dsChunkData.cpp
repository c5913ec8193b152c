#include "3ds/Tk3dsChunkData.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkIo.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsPrimitives.h"
#include "core/memory/KPqxMemory.h"
#include "system/KPqxFileStream.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// The bytes of a chunk's own data as a raw record; 0 for a chunk of 6 bytes or less.
uint32_t Tk3dsRawSize(const Tk3dsChunk &pChunk)
{
    return pChunk.mSize > kTk3dsChunkHeaderSize ? pChunk.mSize - kTk3dsChunkHeaderSize : 0;
}

/// The bytes left in the current file from the current position.
uint64_t Tk3dsBytesLeftInFile()
{
    KPqxFileStream *lStream = Tk3dsCurrentFileStream();
    if (!lStream)
        return 0;
    const int64_t lHere = lStream->Tell();
    lStream->Seek(2, 0);
    const int64_t lEnd = lStream->Tell();
    lStream->Seek(0, lHere);
    return lEnd > lHere ? uint64_t(lEnd - lHere) : 0;
}

} // namespace

void *Tk3dsAllocChunkData(Tk3dsChunk *pChunk)
{
    if (!pChunk) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return nullptr;
    }
    const uint32_t lSize = Tk3dsRawSize(*pChunk);
    if (lSize == 0)
        return pChunk->mData;
    void *lData = KPqxMemAlloc(lSize);
    if (!lData) {
        Tk3dsPushError(ERR_NO_MEM);
        return nullptr;
    }
    pChunk->mData = lData;
    return lData;
}

void *Tk3dsReadChunkData(Tk3dsChunk *pChunk)
{
    if (!pChunk) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return nullptr;
    }
    if (pChunk->mData)
        return pChunk->mData;
    const uint32_t lSize = Tk3dsRawSize(*pChunk);
    if (lSize == 0)
        return nullptr;
    if (!Tk3dsIsFileIndexOpen(pChunk->mFileSlot)) {
        Tk3dsPushError(ERR_INVALID_DATA);
        return nullptr;
    }
    Tk3dsSetContext(pChunk->mFileSlot);
    Tk3dsSetFilePosition(pChunk->mPosition + kTk3dsChunkHeaderSize);
    // A damaged size must not ask for more memory than the file can fill.
    if (lSize > Tk3dsBytesLeftInFile()) {
        Tk3dsPushError(ERR_INVALID_CHUNK);
        return nullptr;
    }
    void *lData = Tk3dsAllocChunkData(pChunk);
    if (!lData)
        return nullptr;
    Tk3dsReadBytes(lSize, lData);
    return lData;
}

void Tk3dsWriteChunkData(Tk3dsChunk *pChunk)
{
    if (!pChunk) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!pChunk->mData)
        return;
    Tk3dsSetContext(pChunk->mOutputSlot);
    Tk3dsWriteBytes(Tk3dsRawSize(*pChunk), pChunk->mData);
}

void Tk3dsCopyChunkData(const Tk3dsChunk *pSource, Tk3dsChunk *pDestination)
{
    if (!pSource || !pDestination) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!pSource->mData || pDestination->mData)
        return;
    const uint32_t lSize = Tk3dsRawSize(*pSource);
    if (lSize == 0)
        return;
    void *lData = KPqxMemAlloc(lSize);
    if (!lData) {
        Tk3dsPushError(ERR_NO_MEM);
        return;
    }
    std::memcpy(lData, pSource->mData, lSize);
    pDestination->mData = lData;
}

void Tk3dsFreeChunkData(Tk3dsChunk *pChunk)
{
    if (!pChunk || !pChunk->mData)
        return;
    KPqxMemFree(pChunk->mData);
    pChunk->mData = nullptr;
}

} // namespace pqxsdk_2012_0
