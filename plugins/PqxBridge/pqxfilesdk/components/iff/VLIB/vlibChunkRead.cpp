/*
 * Reads chunks in order: a header is read and classified, its data is taken in parts, whole or as
 * text, and the skip then moves past data and padding to the next header. The level's flags and
 * count link these steps. Once a header is read, asking for it again answers from the level
 * without touching the file, so the functions here can call one another freely until the chunk is
 * skipped or its group is entered. Chunks of unknown size written to a stream are read up to their
 * end marker, and chunks with an untrusted size get one by looking ahead.
 */
#include "iff/VLIB/vlibBlock.h"
#include "iff/VLIB/vlibChunkSteps.h"
#include "iff/VLIB/vlibLastError.h"

#include <algorithm>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

constexpr vxIffTag kVlibGend = vxIffTagOf("GEND");
constexpr vxIffTag kVlibPath = vxIffTagOf("PATH");
/// How far ahead a chunk whose size is not trusted is searched for the next such chunk.
constexpr int64_t kVlibRecoveryReach = 4096;
/// Pieces in which a chunk is read from a stream, so that a false size cannot make one
/// allocation larger than the data that arrives.
constexpr int64_t kVlibStreamChunkPiece = 1 << 20;

bool VlibChunkReadsStream(const VlibFile *pFile)
{
    return (vlibFileFlags(pFile) & VlibFileStream) && !(vlibFileFlags(pFile) & VlibFileMemory);
}

// Answers for the chunk whose header is already current. A GEND keeps answering VlibChunkEnd, so a
// loop that asks once more does not run past the end of its group.
int VlibChunkAgain(const VlibChunkLevel *pLevel, vxIffTag *pId, uint32_t *pSize)
{
    if (pId)
        *pId = pLevel->id;
    if (pSize)
        *pSize = pLevel->size;
    if (pLevel->id == kVlibGend)
        return VlibChunkEnd;
    if (pLevel->id == kVlibPath)
        return vlibChunkFail(VlibChunkErrorPath);
    return (pLevel->flags & VlibChunkGroup) ? VlibChunkGroupHeader : 0;
}

/// Makes the chunk buffer hold pNeed bytes: keeping its contents (growing by at least half) or
/// not (a new block when too small).
bool VlibChunkBufferHolds(VlibFile *pFile, int64_t pNeed, bool pKeep)
{
    void *&lBuffer = pFile->chunkBuffer;
    // Contents are kept by growing: with a capacity of 1000, a need of 1004 gives 1500. Growing by
    // half matters to VlibReadToEndMarker, which asks for four more bytes at a time.
    const int64_t lCapacity = lBuffer ? int64_t(vlibBlockCapacity(lBuffer)) : 0;
    if (lCapacity >= pNeed)
        return true;
    void *lGrown = nullptr;
    if (!pKeep || !lBuffer)
        lGrown = vlibBlockEnsure(&pFile->blocks, lBuffer, size_t(pNeed));
    else
        lGrown = vlibBlockResize(lBuffer, size_t(std::min<int64_t>(0x7FFFFFFF, std::max(pNeed, lCapacity + lCapacity / 2))));
    if (!lGrown) {
        // Without pKeep the old pointer is given up on failure; with pKeep the buffer stays as it
        // was.
        if (!pKeep)
            lBuffer = nullptr;
        vlibChunkFail(VlibChunkErrorNoMemory);
        return false;
    }
    lBuffer = lGrown;
    return true;
}

bool VlibIsRecoveredId(const uint8_t *pBytes)
{
    const vxIffTag lId = vxIffGet32(pBytes);
    return lId == vxIffTagOf("FRAM") || lId == vxIffTagOf("GRUP") || lId == vxIffTagOf("SHAP");
}

/// The size of a chunk whose declared size is not trusted: the distance to the next such chunk.
void VlibRecoverSize(VlibFile *pFile, VlibChunkLevel *pLevel, int64_t pRoom)
{
    uint8_t lAhead[kVlibRecoveryReach];
    const int64_t lWant = std::clamp<int64_t>(pRoom - 8, 0, kVlibRecoveryReach);
    const int64_t lGot = vlibRead(pFile, lAhead, lWant);
    // The bytes go back so that the caller still finds the chunk's data at the current position.
    vlibUnread(pFile, lAhead, lGot);
    int64_t lSize = lGot;
    // Identifiers are looked for at even offsets. One found at 20 gives the size 20; with none
    // found, the size is the number of bytes read ahead, at most 4096.
    for (int64_t lAt = 0; lAt + 4 <= lGot; lAt += 2)
        if (VlibIsRecoveredId(lAhead + lAt)) {
            lSize = lAt;
            break;
        }
    pLevel->size = uint32_t(lSize);
}

/// Checks a GEND against the size of the group it ends, and gives a group of unknown size its size.
int VlibMeetGroupEnd(VlibFile *pFile, VlibChunkLevel *pLevel)
{
    // The classification refuses a GEND at depth 0, so there is a parent here.
    VlibChunkLevel *lGroup = pLevel->parent;
    // Runs from the group type to behind the GEND header: a type, one chunk taking 16 bytes and
    // the GEND make 28.
    const int64_t lBytes = pFile->position - pLevel->groupStart;
    if (lGroup->size == VlibSizeToPatch)
        lGroup->size = uint32_t(lBytes);
    else if (!(lGroup->size & 0x80000000u) && int64_t(lGroup->size) != lBytes)
        return vlibChunkFail(VlibChunkErrorGroupEnd);
    return VlibChunkEnd;
}

/// Reads data up to the end marker of a chunk written with unknown size to a stream.
int64_t VlibReadToEndMarker(VlibFile *pFile, VlibChunkLevel *pLevel, bool pKeep)
{
    // The caller may have read part of the data already. After 5 bytes, 3 more are dropped, so
    // that the search below moves in step with the four-byte padding in front of the marker.
    const int64_t lPadded = vlibPadded(pLevel->count, std::max(pLevel->chunkAlignment, 3));
    uint8_t lPad[8];
    if (lPadded > pLevel->count && vlibRead(pFile, lPad, lPadded - pLevel->count) < lPadded - pLevel->count)
        return vlibChunkFail(VlibChunkErrorNoEndMarker), -1;
    int64_t lKept = 0;
    uint8_t lWord[8];
    int64_t lHave = 0;
    // An eight-byte window slides on by four. Its first half is known to be data only once the
    // whole window has failed to match the marker. The result includes the writer's padding: 5
    // bytes written come back as 8.
    for (;;) {
        if (vlibRead(pFile, lWord + lHave, 4) < 4)
            return vlibChunkFail(VlibChunkErrorNoEndMarker), -1;
        lHave += 4;
        if (lHave == 8) {
            if (std::memcmp(lWord, kVlibEndMarker, 8) == 0)
                return lKept;
            if (pKeep) {
                if (lKept + 4 > 0x7FFFFFFF)
                    return vlibChunkFail(VlibChunkErrorBadSize), -1;
                if (!VlibChunkBufferHolds(pFile, lKept + 4, true))
                    return -1;
                std::memcpy(static_cast<uint8_t *>(pFile->chunkBuffer) + lKept, lWord, 4);
            }
            lKept += 4;
            std::memmove(lWord, lWord + 4, 4);
            lHave = 4;
        }
    }
}

} // namespace

// Reads from the current chunk but never past its known size. With size 10 and count 6, a request
// for 8 sets VlibChunkErrorPastSize and still delivers 4 bytes, so callers compare the result with
// what they asked for. Outside a chunk, or with an unknown size, the request is not cut.
int64_t vlibReadBounded(VlibFile *pFile, void *pBuffer, int64_t pCount)
{
    if (!pFile || !pBuffer || pCount <= 0)
        return 0;
    VlibChunkLevel *lLevel = pFile->currentLevel;
    const bool lInChunk = lLevel->id && (lLevel->flags & VlibChunkHeaderRead);
    int64_t lCount = pCount;
    if (lInChunk && !(lLevel->size & 0x80000000u)) {
        const int64_t lLeft = std::max<int64_t>(0, int64_t(lLevel->size) - lLevel->count);
        if (lCount > lLeft) {
            lCount = lLeft;
            vlibChunkFail(VlibChunkErrorPastSize);
        }
    }
    const int64_t lGot = vlibRead(pFile, pBuffer, lCount);
    if (lInChunk)
        lLevel->count += int32_t(lGot);
    if (lGot < lCount)
        vlibChunkFail(lGot == 0 ? VlibChunkErrorEndOfFile
                                : VlibChunkReadsStream(pFile) ? VlibChunkErrorShortStream : VlibChunkErrorShortFile);
    return lGot;
}

int vlibReadChunkHeader(VlibFile *pFile, vxIffTag *pId, uint32_t *pSize)
{
    if (!pFile)
        return vlibChunkFail(VlibErrorBadArgument);
    VlibChunkLevel *lLevel = pFile->currentLevel;
    // A chunk stays current until it is skipped or cleared. Without this test a second call would
    // take the chunk's data for a header.
    if (lLevel->id && (lLevel->flags & VlibChunkHeaderRead))
        return VlibChunkAgain(lLevel, pId, pSize);
    const int64_t lRoom = vlibLevelLimit(lLevel) - pFile->position;
    if (lRoom <= 0)
        return VlibChunkEnd;
    if (lRoom < 8)
        return vlibChunkFail(VlibChunkErrorNoRoom);
    uint8_t lHeader[8];
    const int64_t lStart = pFile->position;
    // Data that ends before a full header counts as the end of the level, not as an error.
    if (vlibRead(pFile, lHeader, 8) < 8)
        return VlibChunkEnd;
    lLevel->chunkStart = lStart;
    const vxIffTag lId = vxIffGet32(lHeader);
    const uint32_t lSize = vxIffGet32(lHeader + 4);
    // With the top bit set, the size word must be one of the four markers up to 0x80000003.
    if ((lSize & 0x80000000u) && lSize > VlibSizeUnknownOther)
        return vlibChunkFail(lLevel->depth ? VlibChunkErrorBadSize : VlibChunkErrorTopLevel);
    // The size of chunks whose size is recovered below is not checked against the room.
    const bool lRecovered = (vlibFileFlags(pFile) & VlibFileRead) && VlibIsRecoveredId(lHeader);
    // The sum is taken in 64 bits so that a large size cannot wrap. With 40 bytes of room, a size
    // of 32 still fits and 33 does not.
    if (!(lSize & 0x80000000u) && int64_t(lSize) + 8 > lRoom && !lRecovered)
        return vlibChunkFail(VlibChunkErrorBadSize);
    if (const int lError = vlibClassifyChunk(lLevel, lId, lSize))
        return lError;
    lLevel->flags |= VlibChunkHeaderRead;
    lLevel->count = 0;
    if (lLevel->flags & VlibChunkGroup) {
        uint8_t lType[4];
        // A known size must at least cover the group type, which is part of the group's data and
        // is counted as its first 4 bytes.
        if (!(lLevel->size & 0x80000000u) && lLevel->size < 4)
            return vlibChunkFail(VlibChunkErrorBadSize);
        if (vlibRead(pFile, lType, 4) < 4)
            return vlibChunkFail(VlibChunkErrorEndOfFile);
        lLevel->type = vxIffGet32(lType);
        lLevel->count = 4;
    } else if (lId == kVlibGend) {
        return VlibMeetGroupEnd(pFile, lLevel);
    } else if (lId == kVlibPath) {
        return vlibChunkFail(VlibChunkErrorPath);
    } else if (lRecovered) {
        VlibRecoverSize(pFile, lLevel, lRoom);
    }
    return VlibChunkAgain(lLevel, pId, pSize);
}

// Moves behind the current chunk, however much of it was read. Groups are left alone, because
// vlibEndGroup passes over them, and so are GEND, PATH and a chunk being written; these answer 0
// without moving.
int vlibSkipChunk(VlibFile *pFile)
{
    if (!pFile)
        return vlibChunkFail(VlibErrorBadArgument);
    VlibChunkLevel *lLevel = pFile->currentLevel;
    if (!lLevel->id || (lLevel->flags & (VlibChunkGroup | VlibChunkReserved | VlibChunkWriting)))
        return 0;
    if (lLevel->size == VlibSizeStreamed) {
        if (VlibReadToEndMarker(pFile, lLevel, false) < 0)
            return vlibLastError;
    } else if (lLevel->size & 0x80000000u) {
        return vlibChunkFail(VlibChunkReadsStream(pFile) ? VlibChunkErrorBadSize : VlibChunkErrorSkipUnknown);
    } else {
        // Worked out before the chunk is cleared, which zeroes its size. A header at 20 with size
        // 5 and mask 1 leads to 20 + 8 + 6 = 34.
        const int64_t lTarget = lLevel->chunkStart + 8 + vlibPadded(lLevel->size, lLevel->chunkAlignment);
        vlibClearChunk(lLevel);
        if (const int lError = vlibSeek(pFile, lTarget, 0))
            return lError;
    }
    vlibClearChunk(lLevel);
    return 0;
}

// Returns the chunk's data and moves behind it. The pointer leads into the file's memory or into
// the shared chunk buffer, whose contents last until the next read that uses the buffer. An empty
// chunk gives a non-null pointer; null also stands for a group header or the end of a group, not
// just for errors.
const void *vlibReadChunk(VlibFile *pFile, vxIffTag *pId, uint32_t *pSize)
{
    if (!pFile) {
        vlibChunkFail(VlibErrorBadArgument);
        return nullptr;
    }
    VlibChunkLevel *lLevel = pFile->currentLevel;
    if (lLevel->depth == 0) {
        vlibChunkFail(VlibChunkErrorWholeAtTop);
        return nullptr;
    }
    vxIffTag lId = 0;
    uint32_t lSize = 0;
    if (vlibReadChunkHeader(pFile, &lId, &lSize) != 0)
        return nullptr;
    const uint32_t lFlags = vlibFileFlags(pFile);
    const void *lData = nullptr;
    if (lSize == VlibSizeStreamed) {
        const int64_t lKept = VlibReadToEndMarker(pFile, lLevel, true);
        if (lKept < 0)
            return nullptr;
        lSize = uint32_t(lKept);
        lData = lKept ? pFile->chunkBuffer : "";
        vlibClearChunk(lLevel);
    } else if (lSize & 0x80000000u) {
        vlibChunkFail(VlibChunkReadsStream(pFile) ? VlibChunkErrorBadSize : VlibChunkErrorSkipUnknown);
        return nullptr;
    } else {
        const int64_t lLeft = int64_t(lSize) - lLevel->count;
        // A size past the end of the data is refused before anything is allocated for it.
        if (pFile->dataSize >= 0 && pFile->position + lLeft > pFile->dataSize) {
            vlibChunkFail(VlibChunkErrorEndOfFile);
            return nullptr;
        }
        if (lFlags & VlibFileMemory) {
            // Taken before the seek, which moves the position past the data.
            lData = pFile->memory + pFile->position;
            if (vlibSeek(pFile, lLeft, 1) != 0)
                return nullptr;
        } else {
            int64_t lDone = 0;
            while (lDone < lLeft) {
                // A stream chunk of 2.5 MiB arrives in pieces of 1, 1 and 0.5 MiB, and the buffer
                // grows only after the previous piece has come in. From the second piece on, the
                // contents must be kept.
                const int64_t lPiece = VlibChunkReadsStream(pFile) ? std::min(lLeft - lDone, kVlibStreamChunkPiece) : lLeft - lDone;
                if (!VlibChunkBufferHolds(pFile, lDone + lPiece, lDone > 0))
                    return nullptr;
                if (vlibReadBounded(pFile, static_cast<uint8_t *>(pFile->chunkBuffer) + lDone, lPiece) < lPiece)
                    return nullptr;
                lDone += lPiece;
            }
            lData = lLeft ? pFile->chunkBuffer : "";
        }
        if (vlibSkipChunk(pFile) != 0)
            return nullptr;
    }
    if (pId)
        *pId = lId;
    if (pSize)
        *pSize = lSize;
    return lData;
}

bool vlibReadChunkInto(VlibFile *pFile, vxIffTag pId, void *pBuffer, uint64_t pBytes)
{
    if (!pFile || !pBuffer)
        return false;
    // A file read through a stream of known size gets the data straight into the caller's
    // array; every other case, and every chunk that is not the one expected, takes the
    // whole-chunk path, which consumes the chunk the same way.
    if (pFile->currentLevel->depth > 0 && !(vlibFileFlags(pFile) & VlibFileMemory)) {
        vxIffTag lId = 0;
        uint32_t lSize = 0;
        if (vlibReadChunkHeader(pFile, &lId, &lSize) != 0)
            return false;
        const VlibChunkLevel *lLevel = pFile->currentLevel;
        // A count other than 0 means that part of the data is already gone, so the array could not
        // be filled from here.
        if (lId == pId && !(lSize & 0x80000000u) && uint64_t(lSize) == pBytes && lLevel->count == 0 &&
            (pFile->dataSize < 0 || pFile->position + int64_t(lSize) <= pFile->dataSize)) {
            if (lSize > 0 && vlibReadBounded(pFile, pBuffer, lSize) < int64_t(lSize))
                return false;
            return vlibSkipChunk(pFile) == 0;
        }
    }
    vxIffTag lId = 0;
    uint32_t lSize = 0;
    // When the header was read above, this call gets it again from the level. A chunk with another
    // identifier or size is consumed too, although the answer is false.
    const void *lData = vlibReadChunk(pFile, &lId, &lSize);
    if (!lData || lId != pId || uint64_t(lSize) != pBytes)
        return false;
    if (lSize > 0)
        std::memcpy(pBuffer, lData, lSize);
    return true;
}

int vlibReadGroupHeader(VlibFile *pFile, vxIffTag *pId, vxIffTag *pType)
{
    vxIffTag lId = 0;
    const int lResult = vlibReadChunkHeader(pFile, &lId, nullptr);
    // The chunk stays current, so the caller can still read it as an ordinary one.
    if (lResult == 0)
        return VlibChunkNotAGroup;
    if (lResult != VlibChunkGroupHeader)
        return lResult;
    if (pId)
        *pId = lId;
    // Taken before the push, after which currentLevel is the new, empty level inside the group.
    if (pType)
        *pType = pFile->currentLevel->type;
    return vlibPushLevel(pFile);
}

// Reads a line or a text up to its terminator. A line break is stored, a zero byte is consumed but
// not stored: "ab\ncd" gives "ab\n" first and "cd" on the next call. Null means that no byte could
// be read, while a lone zero byte gives an empty text.
char *vlibReadString(VlibFile *pFile, char *pBuffer, int32_t pCapacity)
{
    if (!pFile || !pBuffer || pCapacity < 2) {
        vlibChunkFail(VlibErrorBadArgument);
        return nullptr;
    }
    const VlibChunkLevel *lLevel = pFile->currentLevel;
    const bool lBounded = lLevel->id && (lLevel->flags & VlibChunkHeaderRead);
    int32_t lLength = 0;
    bool lAnyRead = false;
    while (lLength < pCapacity - 1) {
        // Stopping here keeps the normal end of the chunk from being reported as
        // VlibChunkErrorPastSize.
        if (lBounded && !(lLevel->size & 0x80000000u) && lLevel->count >= int64_t(lLevel->size))
            break;
        char lByte;
        if ((lBounded ? vlibReadBounded(pFile, &lByte, 1) : vlibRead(pFile, &lByte, 1)) < 1)
            break;
        lAnyRead = true;
        if (lByte == '\0')
            break;
        pBuffer[lLength++] = lByte;
        if (lByte == '\n' || lByte == '\r')
            break;
    }
    pBuffer[lLength] = '\0';
    return lAnyRead ? pBuffer : nullptr;
}

} // namespace pqxsdk_2012_0
