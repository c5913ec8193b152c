#include "3ds/Tk3dsDatabase.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsChunkIo.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsHierarchy.h"
#include "3ds/Tk3dsLists.h"
#include "3ds/Tk3dsRelease.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"
#include "system/KPqxFileStream.h"

#include <initializer_list>

namespace pqxsdk_2012_0 {

namespace {

void Tk3dsMarkAllDirty(Tk3dsDatabase &pDatabase)
{
    pDatabase.mObjectListDirty = true;
    pDatabase.mMaterialListDirty = true;
    pDatabase.mNodeListDirty = true;
}

/// The end of a chunk in the toolkit's 32-bit positions.
uint32_t Tk3dsChunkEnd(const Tk3dsChunk &pChunk)
{
    const uint64_t lEnd = uint64_t(pChunk.mPosition) + pChunk.mSize;
    return lEnd > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(lEnd);
}

/// Reads the header of the next child at the current position; null with the error pending.
Tk3dsChunk *Tk3dsReadChildHeader(uint8_t pSlot)
{
    Tk3dsChunk *lChild = nullptr;
    Tk3dsInitChunk(&lChild);
    if (!lChild)
        return nullptr;
    lChild->mPosition = Tk3dsGetFilePosition();
    lChild->mFileSlot = pSlot;
    Tk3dsReadChunkHeader(lChild, &lChild->mSize);
    if (Tk3dsErrorPending())
        Tk3dsReleaseChunk(&lChild);
    return lChild;
}

/// Moves past the chunk's own data to its first sub-chunk.
bool Tk3dsEnterChunk(Tk3dsChunk &pChunk, int pDepth)
{
    if (pDepth > kTk3dsDeepestNesting) {
        Tk3dsPushError(ERR_INVALID_CHUNK);
        return false;
    }
    Tk3dsSetContext(pChunk.mFileSlot);
    Tk3dsSetFilePosition(pChunk.mPosition + kTk3dsChunkHeaderSize);
    Tk3dsSkipChunkData(&pChunk);
    return !Tk3dsErrorPending();
}

bool Tk3dsIsXDataChildTag(int32_t pTag)
{
    return pTag >= XDATA_APPNAME && pTag <= XDATA_RFU1;
}

} // namespace

Tk3dsDatabase *Tk3dsInitDatabase(Tk3dsDatabase **ioDatabase)
{
    if (!ioDatabase) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return nullptr;
    }
    if (!*ioDatabase) {
        *ioDatabase = static_cast<Tk3dsDatabase *>(KPqxMemCalloc(1, sizeof(Tk3dsDatabase)));
        if (!*ioDatabase) {
            Tk3dsPushError(ERR_NO_MEM);
            return nullptr;
        }
    }
    Tk3dsDatabase &lDatabase = **ioDatabase;
    lDatabase.mTop = nullptr;
    lDatabase.mObjectList = nullptr;
    lDatabase.mMaterialList = nullptr;
    lDatabase.mNodeList = nullptr;
    Tk3dsMarkAllDirty(lDatabase);
    return *ioDatabase;
}

void Tk3dsReleaseDatabase(Tk3dsDatabase **ioDatabase)
{
    if (!ioDatabase || !*ioDatabase)
        return;
    Tk3dsDatabase *lDatabase = *ioDatabase;
    Tk3dsReleaseChunk(&lDatabase->mTop);
    Tk3dsReleaseNameList(&lDatabase->mObjectList);
    Tk3dsReleaseNameList(&lDatabase->mMaterialList);
    Tk3dsReleaseNameList(&lDatabase->mNodeList);
    KPqxMemFree(lDatabase);
    *ioDatabase = nullptr;
}

namespace {

/// Reads the children of a chunk: in extended data, a child of another kind ends the entry and a
/// child reaching past the entry is dropped; elsewhere such a child is a damaged chunk.
void Tk3dsReadChildren(Tk3dsChunk *pChunk, int pDepth, bool pExtendedData)
{
    if (!pChunk) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!Tk3dsEnterChunk(*pChunk, pDepth)) {
        Tk3dsPushError(ERR_READING_DATABASE);
        return;
    }
    const uint32_t lEnd = Tk3dsChunkEnd(*pChunk);
    while (Tk3dsGetFilePosition() < lEnd) {
        Tk3dsChunk *lChild = Tk3dsReadChildHeader(pChunk->mFileSlot);
        if (!lChild) {
            Tk3dsPushError(ERR_READING_DATABASE);
            return;
        }
        if (pExtendedData && !Tk3dsIsXDataChildTag(lChild->mTag)) {
            Tk3dsReleaseChunk(&lChild);
            Tk3dsSetFilePosition(lEnd);
            return;
        }
        // A child smaller than its header or reaching past its parent cannot be trusted; outside
        // extended data it ends the parent's children, and nothing outside the parent is read.
        if (lChild->mSize < kTk3dsChunkHeaderSize || uint64_t(lChild->mPosition) + lChild->mSize > lEnd) {
            Tk3dsReleaseChunk(&lChild);
            if (pExtendedData)
                continue; // reading goes on right after its header
            Tk3dsPushError(ERR_INVALID_CHUNK);
            Tk3dsPushError(ERR_READING_DATABASE);
            return;
        }
        Tk3dsAddChildChunk(pChunk, lChild);
        Tk3dsReadChildren(lChild, pDepth + 1, pExtendedData || lChild->mTag == XDATA_ENTRY);
        if (Tk3dsErrorPending()) {
            Tk3dsPushError(ERR_READING_DATABASE);
            return;
        }
        Tk3dsSetFilePosition(Tk3dsChunkEnd(*lChild));
    }
}

} // namespace

void Tk3dsReadSubChunks(Tk3dsChunk *pChunk, int pDepth)
{
    Tk3dsReadChildren(pChunk, pDepth, false);
}

void Tk3dsReadXDataSubChunks(Tk3dsChunk *pChunk, int pDepth)
{
    Tk3dsReadChildren(pChunk, pDepth, true);
}

void Tk3dsLoadDatabase(Tk3dsFile *pFile, Tk3dsDatabase *pDatabase)
{
    if (!pFile || !pDatabase) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!(pFile->mMode & kTk3dsFileRead))
        return;
    // A tree loaded before is replaced, not leaked.
    Tk3dsReleaseChunk(&pDatabase->mTop);
    Tk3dsMarkAllDirty(*pDatabase);
    Tk3dsInitChunk(&pDatabase->mTop);
    Tk3dsChunk *lTop = pDatabase->mTop;
    if (lTop) {
        lTop->mFileSlot = pFile->mSlot;
        Tk3dsSelectFile(pFile);
        Tk3dsSetFilePosition(0);
        Tk3dsReadChunkHeader(lTop, &lTop->mSize);
    }
    if (Tk3dsErrorPending()) {
        Tk3dsPushError(ERR_CREATING_DATABASE);
        return;
    }
    if (lTop->mTag != M3DMAGIC && lTop->mTag != CMAGIC && lTop->mTag != MLIBMAGIC)
        return;
    Tk3dsReadSubChunks(lTop, 0);
    if (!Tk3dsErrorPending())
        Tk3dsResolveNodeParents(pDatabase);
    if (Tk3dsErrorPending())
        Tk3dsPushError(ERR_CREATING_DATABASE);
}

void Tk3dsWriteChunkTree(Tk3dsChunk *pChunk, uint8_t pOutputSlot)
{
    if (!pChunk) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (pChunk->mTag == NULL_CHUNK || pChunk->mTag == PARENT_NAME)
        return;
    Tk3dsSetContext(pOutputSlot);
    pChunk->mOutputSlot = pOutputSlot;
    const uint32_t lStart = Tk3dsGetFilePosition();
    Tk3dsReadChunkData(pChunk);
    if (Tk3dsErrorPending())
        return;
    Tk3dsSetContext(pOutputSlot);
    Tk3dsSetFilePosition(lStart);
    Tk3dsWriteChunkHeader(pChunk->mTag, pChunk->mSize);
    Tk3dsWriteChunkData(pChunk);
    for (Tk3dsChunk *lChild = pChunk->mChildren; lChild && !Tk3dsErrorPending(); lChild = lChild->mNext)
        Tk3dsWriteChunkTree(lChild, pOutputSlot);
    if (Tk3dsErrorPending())
        return;
    Tk3dsSetContext(pOutputSlot);
    // Sizes and positions are 32-bit in the file: a tree that outgrows them cannot be written.
    KPqxFileStream *lStream = Tk3dsCurrentFileStream();
    if (!lStream || lStream->Tell() > int64_t(UINT32_MAX)) {
        Tk3dsPushError(ERR_WRITING_FILE);
        return;
    }
    const uint32_t lEnd = Tk3dsGetFilePosition();
    if (lEnd - lStart != pChunk->mSize) {
        Tk3dsPatchChunkSize(lStart, lEnd);
        pChunk->mSize = lEnd - lStart;
    }
    const Tk3dsFile *lOutput = Tk3dsGetFileByIndex(pOutputSlot);
    if (lOutput && lOutput->mMode == (kTk3dsFileRead | kTk3dsFileWrite))
        pChunk->mFileSlot = pOutputSlot;
    if (Tk3dsIsFileIndexOpen(pChunk->mFileSlot))
        Tk3dsFreeChunkData(pChunk);
}

void Tk3dsSaveDatabase(Tk3dsFile *pFile, Tk3dsDatabase *pDatabase)
{
    if (!pFile || !pDatabase) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsSetDatabaseRelease(pDatabase, 2);
    if (Tk3dsErrorPending() || pFile->mMode != kTk3dsFileWrite)
        return;
    Tk3dsPrepareNodeParents(pDatabase);
    if (!Tk3dsErrorPending()) {
        Tk3dsSelectFile(pFile);
        Tk3dsSetFilePosition(0);
        if (pDatabase->mTop)
            pDatabase->mTop->mOutputSlot = pFile->mSlot;
    }
    if (!Tk3dsErrorPending())
        Tk3dsWriteChunkTree(pDatabase->mTop, pFile->mSlot);
    if (Tk3dsErrorPending())
        Tk3dsPushError(ERR_WRITING_DATABASE);
}

void Tk3dsNewDatabase(Tk3dsDatabase *pDatabase, int pKind)
{
    if (!pDatabase) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    const int32_t lTag = pKind == kTk3dsMeshFile      ? M3DMAGIC
                         : pKind == kTk3dsProjectFile ? CMAGIC
                         : pKind == kTk3dsMaterialFile ? MLIBMAGIC
                                                       : NULL_CHUNK;
    Tk3dsReleaseChunk(&pDatabase->mTop);
    Tk3dsInitChunkAs(&pDatabase->mTop, lTag);
    if (Tk3dsErrorPending()) {
        Tk3dsPushError(ERR_CREATING_DATABASE);
        return;
    }
    Tk3dsMarkAllDirty(*pDatabase);
    Tk3dsSetDatabaseRelease(pDatabase, 2);
}

int Tk3dsGetDatabaseKind(const Tk3dsDatabase *pDatabase)
{
    if (!pDatabase || !pDatabase->mTop)
        return kTk3dsNoDatabase;
    switch (pDatabase->mTop->mTag) {
    case M3DMAGIC: return kTk3dsMeshFile;
    case CMAGIC: return kTk3dsProjectFile;
    case MLIBMAGIC: return kTk3dsMaterialFile;
    default: return kTk3dsNoDatabase;
    }
}

void Tk3dsCopyDatabase(const Tk3dsDatabase *pSource, Tk3dsDatabase *pDestination)
{
    if (!pSource || !pDestination || !pSource->mTop) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsReleaseChunk(&pDestination->mTop);
    Tk3dsCopyChunk(pSource->mTop, &pDestination->mTop);
}

void Tk3dsDetachDatabase(Tk3dsDatabase *pDatabase)
{
    if (!pDatabase) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!pDatabase->mTop) {
        Tk3dsPushError(ERR_INVALID_DATABASE);
        return;
    }
    Tk3dsDetachChunk(pDatabase->mTop);
}

bool Tk3dsCheckDatabaseTop(const Tk3dsDatabase *pDatabase, std::initializer_list<int32_t> pTops)
{
    if (!pDatabase) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return false;
    }
    if (!pDatabase->mTop) {
        Tk3dsPushError(ERR_INVALID_DATABASE);
        return false;
    }
    for (int32_t lTop : pTops) {
        if (pDatabase->mTop->mTag == lTop)
            return true;
    }
    if (pTops.size() == 0)
        return true;
    Tk3dsPushError(ERR_WRONG_DATABASE);
    return false;
}

bool Tk3dsCheckDatabase(const Tk3dsDatabase *pDatabase)
{
    return Tk3dsCheckDatabaseTop(pDatabase, {M3DMAGIC, CMAGIC});
}

} // namespace pqxsdk_2012_0
