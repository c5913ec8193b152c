/*
 * Writes chunks and groups: a begin call puts out the header, data is counted as it goes out, and
 * the end call pads the chunk and settles its size. Sizes not known in advance are patched into
 * the header afterwards, or, on a stream that cannot be taken back, replaced by end marks. Groups
 * are begun with an unknown size, and their count grows when the level inside them is left. Ending
 * a chunk or group that was read moves past it instead, so the same end calls serve both
 * directions.
 */
#include "iff/VLIB/vlibChunkSteps.h"
#include "iff/VLIB/vlibLastError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// The largest count a chunk of unknown size may reach.
constexpr int64_t kVlibLargestChunk = 0x7FFFFFFF - 8;

bool VlibWriting(const VlibChunkLevel *pLevel)
{
    return pLevel->id && (pLevel->flags & VlibChunkWriting);
}

bool VlibChunkOnStream(const VlibFile *pFile)
{
    return (vlibFileFlags(pFile) & VlibFileStream) && !(vlibFileFlags(pFile) & VlibFileMemory);
}

/// Writes all bytes raw: 0 or 40.
int VlibPut(VlibFile *pFile, const void *pBytes, int64_t pCount)
{
    if (pCount <= 0 || vlibWrite(pFile, pBytes, pCount) == pCount)
        return 0;
    // A short write may leave no system error behind; EIO is set so that the failure does not
    // answer with an unrelated code.
    if (vlibLastError != VlibErrorSystem)
        vlibSetSystemError(EIO);
    return vlibLastError;
}

// The count must not exceed the 8 bytes of the array. Padding with a mask of 7 needs at most 7.
int VlibPutZeros(VlibFile *pFile, int64_t pCount)
{
    static const uint8_t sZeros[8] = {};
    return VlibPut(pFile, sZeros, pCount);
}

/// Writes the count into the size word of the current chunk and comes back to the end.
int VlibPatchSize(VlibFile *pFile, VlibChunkLevel *pLevel, uint32_t pCount)
{
    uint8_t lWord[4];
    vxIffPut32(pCount, lWord);
    const int64_t lAt = pLevel->chunkStart + 4;
    // A memory file is patched in place, so its position does not move and needs no restoring.
    if (vlibFileFlags(pFile) & VlibFileMemory) {
        if (pFile->dataSize >= 0 && lAt + 4 > pFile->dataSize)
            return vlibChunkFail(VlibErrorSystem);
        std::memcpy(pFile->memory + lAt, lWord, 4);
        return 0;
    }
    const int64_t lEnd = pFile->position;
    if (vlibSeek(pFile, lAt, 0) != 0 || VlibPut(pFile, lWord, 4) != 0 || vlibSeek(pFile, lEnd, 0) != 0) {
        if (vlibLastError != VlibErrorSystem)
            vlibSetSystemError(EIO);
        return vlibLastError;
    }
    return 0;
}

/// Room the enclosing group (or the top level) leaves for a chunk of pSize bytes begun here.
bool VlibFitsInGroup(const VlibFile *pFile, const VlibChunkLevel *pLevel, int64_t pSize)
{
    int64_t lLeft = kVlibTopLevelLimit - pFile->position;
    // A group of known size leaves what its data has not used yet: of 100 bytes with 60 used, 40
    // remain, enough for a chunk of 32 and its header.
    if (const VlibChunkLevel *lGroup = pLevel->parent; lGroup && !(lGroup->size & 0x80000000u))
        lLeft = int64_t(lGroup->size) - (pFile->position - pLevel->groupStart);
    return pSize + 8 <= lLeft;
}

} // namespace

// Starts a chunk at the current position; a negative pSize means that the size is not known yet.
// One chunk per level can be open for writing, so the previous one has to be ended first.
int vlibBeginChunk(VlibFile *pFile, vxIffTag pId, int64_t pSize)
{
    if (!pFile)
        return vlibChunkFail(VlibErrorBadArgument);
    VlibChunkLevel *lLevel = pFile->currentLevel;
    if (VlibWriting(lLevel))
        return vlibChunkFail(VlibChunkErrorBadSize);
    if (pSize > kVlibLargestChunk)
        return vlibChunkFail(VlibChunkErrorPastSize);
    // A stream cannot go back to the size word, so its chunks carry the streamed marker and are
    // closed by an end mark.
    const uint32_t lMarker = VlibChunkOnStream(pFile) ? VlibSizeStreamed : VlibSizeToPatch;
    const bool lUnknown = pSize < 0;
    if (const int lError = vlibClassifyChunk(lLevel, pId, lUnknown ? lMarker : uint32_t(pSize)))
        return lError;
    // A group of size 0 reads as one of unknown size: the size given is kept.
    lLevel->size = lUnknown ? lMarker : uint32_t(pSize);
    if (!VlibFitsInGroup(pFile, lLevel, lUnknown ? 0 : pSize)) {
        vlibClearChunk(lLevel);
        return vlibChunkFail(VlibChunkErrorPastSize);
    }
    uint8_t lHeader[8];
    vxIffPut32(pId, lHeader);
    vxIffPut32(lLevel->size, lHeader + 4);
    lLevel->chunkStart = pFile->position;
    if (const int lError = VlibPut(pFile, lHeader, 8)) {
        vlibClearChunk(lLevel);
        return lError;
    }
    // Set only after the header is out, since the classification cleared this bit. The count
    // starts at 0 because a chunk's size leaves out its 8 header bytes.
    lLevel->flags |= VlibChunkWriting;
    lLevel->count = 0;
    return 0;
}

int64_t vlibWriteChunkData(VlibFile *pFile, const void *pBytes, int64_t pCount)
{
    if (!pFile || (!pBytes && pCount > 0)) {
        vlibChunkFail(VlibErrorBadArgument);
        return 0;
    }
    VlibChunkLevel *lLevel = pFile->currentLevel;
    if (pCount < 0) {
        vlibChunkFail(VlibChunkErrorBadSize);
        return 0;
    }
    // Without a chunk open for writing the limit is 0, so data is refused. A write that would pass
    // the limit is refused whole: with size 10 and count 8, three more bytes write nothing.
    const int64_t lLimit = !VlibWriting(lLevel)          ? 0
                           : (lLevel->size & 0x80000000u) ? kVlibLargestChunk
                                                          : int64_t(lLevel->size);
    if (int64_t(lLevel->count) + pCount > lLimit || pFile->position + pCount > kVlibTopLevelLimit) {
        vlibChunkFail(VlibChunkErrorPastSize);
        return 0;
    }
    const int64_t lWritten = vlibWrite(pFile, pBytes, pCount);
    lLevel->count += int32_t(lWritten);
    return lWritten;
}

int vlibWriteString(VlibFile *pFile, const char *pText)
{
    if (!pFile || !pText)
        return vlibChunkFail(VlibErrorBadArgument);
    const int64_t lLength = int64_t(std::strlen(pText));
    // Inside a chunk the terminating zero is written too, so "abc" takes 4 bytes there and 3
    // outside.
    if (VlibWriting(pFile->currentLevel))
        return vlibWriteChunkData(pFile, pText, lLength + 1) == lLength + 1 ? 0 : vlibLastError;
    return VlibPut(pFile, pText, lLength);
}

int vlibEndChunk(VlibFile *pFile)
{
    if (!pFile)
        return vlibChunkFail(VlibErrorBadArgument);
    VlibChunkLevel *lLevel = pFile->currentLevel;
    if (!lLevel->id)
        return 0;
    // A chunk that was read, not written, is ended by skipping what is left of it.
    if (!(lLevel->flags & VlibChunkWriting))
        return vlibSkipChunk(pFile);
    const int64_t lCount = lLevel->count;
    if (!(lLevel->size & 0x80000000u)) {
        // A declared size is already in the header, so the data must match it exactly. Padding
        // follows but is not part of the size.
        if (lCount != int64_t(lLevel->size))
            return vlibChunkFail(VlibChunkErrorBadSize);
        if (const int lError = VlibPutZeros(pFile, vlibPadded(lCount, lLevel->chunkAlignment) - lCount))
            return lError;
    } else {
        if (lCount > kVlibLargestChunk)
            return vlibChunkFail(VlibChunkErrorPastSize);
        // On a stream the end marker must fall on a step of four, where the reader looks for it: 5
        // bytes of data get 3 zeros first.
        const int64_t lPad = vlibPadded(lCount, std::max(lLevel->chunkAlignment, 3)) - lCount;
        if (const int lError = VlibPutZeros(pFile, lPad))
            return lError;
        const bool lGroup = lLevel->flags & VlibChunkGroup;
        lLevel->id = 0; // positionings below do not count as chunk data
        int lError = 0;
        if (lLevel->size == VlibSizeToPatch)
            lError = VlibPatchSize(pFile, lLevel, uint32_t(lCount));
        else if (!lGroup)
            lError = VlibPut(pFile, kVlibEndMarker, 8);
        if (lError)
            return lError;
    }
    vlibClearChunk(lLevel);
    return 0;
}

int vlibWriteChunk(VlibFile *pFile, vxIffTag pId, int64_t pCount, const void *pBytes)
{
    // Refused here because vlibBeginChunk would take a negative count for an unknown size.
    if (pCount < 0)
        return vlibChunkFail(VlibChunkErrorBadSize);
    if (const int lError = vlibBeginChunk(pFile, pId, pCount))
        return lError;
    if (vlibWriteChunkData(pFile, pBytes, pCount) != pCount)
        return vlibLastError;
    return vlibEndChunk(pFile);
}

int vlibBeginGroup(VlibFile *pFile, vxIffTag pId, vxIffTag pType)
{
    if (pType & 0x80000000u)
        return vlibChunkFail(VlibChunkErrorBadType);
    if (!vlibIsGroupId(pId))
        return vlibChunkFail(VlibChunkErrorBadSize);
    // vlibPushLevel makes the same check, but only after the header and type would have been
    // written.
    if (pFile && pFile->currentLevel->depth >= kVlibMaxDepth)
        return vlibChunkFail(VlibChunkErrorBadSize);
    if (const int lError = vlibBeginChunk(pFile, pId, -1))
        return lError;
    uint8_t lType[4];
    vxIffPut32(pType, lType);
    // The type goes out as chunk data, so it is counted as the group's first 4 bytes.
    if (vlibWriteChunkData(pFile, lType, 4) != 4)
        return vlibLastError;
    pFile->currentLevel->type = pType;
    return vlibPushLevel(pFile);
}

// Leaves the group the current level is inside. A written group is closed and its size settled; a
// read group is passed over to its end, whatever part of it was read. At the file's own level
// there is nothing to leave and the answer is 0.
int vlibEndGroup(VlibFile *pFile)
{
    if (!pFile)
        return vlibChunkFail(VlibErrorBadArgument);
    VlibChunkLevel *lLevel = pFile->currentLevel;
    VlibChunkLevel *lGroup = lLevel->parent;
    if (!lGroup)
        return 0;
    if (lGroup->flags & VlibChunkWriting) {
        if (VlibWriting(lLevel))
            if (const int lError = vlibEndChunk(pFile))
                return lError;
        if (lGroup->size == VlibSizeStreamed) {
            static const uint8_t sGroupEnd[8] = {'G', 'E', 'N', 'D', 0, 0, 0, 0};
            if (const int lError = VlibPut(pFile, sGroupEnd, 8))
                return lError;
        }
        // The level goes first: popping adds the inner chunks to the group's count, which
        // vlibEndChunk then writes as the size. One chunk of 8 bytes gives 4 + 8 + 8 = 20.
        vlibPopLevel(pFile);
        return vlibEndChunk(pFile);
    }
    if (!(lGroup->size & 0x80000000u)) {
        vlibClearChunk(lLevel);
        const int64_t lTarget = lGroup->chunkStart + 8 + vlibPadded(lGroup->size, lGroup->chunkAlignment);
        if (const int lError = vlibSeek(pFile, lTarget, 0))
            return lError;
    } else {
        // Read on to the group's end: chunks skipped, nested groups entered and left.
        for (;;) {
            const int lResult = vlibReadChunkHeader(pFile, nullptr, nullptr);
            if (lResult == VlibChunkEnd)
                break;
            // A nested group is entered and ended by a recursive call, whose depth is bounded
            // because vlibPushLevel refuses levels beyond kVlibMaxDepth.
            const int lError = lResult == 0 ? vlibSkipChunk(pFile)
                               : lResult == VlibChunkGroupHeader
                                   ? (vlibPushLevel(pFile) ? vlibLastError : vlibEndGroup(pFile))
                                   : lResult;
            if (lError)
                return lError;
        }
        uint8_t lAfter[8];
        const int64_t lGot = vlibRead(pFile, lAfter, 8);
        // An end marker may follow the group and is then consumed; other bytes belong to what
        // comes next and are put back.
        if (lGot < 8 || std::memcmp(lAfter, kVlibEndMarker, 8) != 0)
            vlibUnread(pFile, lAfter, lGot);
    }
    vlibPopLevel(pFile);
    vlibClearChunk(lGroup);
    return 0;
}

// Closes what is still open, from the innermost level outwards. A round ends the chunk being
// written and then leaves one group, so the loop stops at the file's own level. On an error the
// remaining levels stay open.
int vlibFinishChunks(VlibFile *pFile)
{
    for (;;) {
        VlibChunkLevel *lLevel = pFile->currentLevel;
        if (VlibWriting(lLevel))
            if (const int lError = vlibEndChunk(pFile))
                return lError;
        if (!lLevel->parent)
            return 0;
        if (const int lError = vlibEndGroup(pFile))
            return lError;
    }
}

} // namespace pqxsdk_2012_0
