/*
 * Converts between motion records held in memory and the keyframer node chunks of a database.
 * Reading finds a track or header chunk below a node, copies or takes over its contents, then
 * drops the chunk's loaded data. A put runs in a fixed order: Tk3dsPrepareMotionNodes removes the
 * old nodes and keeps their application data, Tk3dsAddMotionNode makes the replacement, the track
 * functions fill it, and Tk3dsCloseMotionNode puts the kept data back. The steps share the pending
 * error state, and most do nothing more once an error is set.
 */
#include "3ds/Tk3dsMotionNodes.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsHierarchy.h"
#include "3ds/Tk3dsObjectChunks.h"
#include "3ds/Tk3dsObjects.h"
#include "3ds/Tk3dsRecordLayouts.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include <algorithm>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// A size of 0 means that the track's keys carry no values; the callers then accept a null value
// array.
size_t Tk3dsMotionValueSize(int32_t pTag)
{
    return Tk3dsTrackValueSize(Tk3dsRecordInfoOf(pTag).mValue);
}

// Gives null both for a null node and for a tag that is not found, so readers can pass an optional
// node straight through.
Tk3dsChunk *Tk3dsTrackChunkBelow(Tk3dsChunk *pNode, int32_t pTag)
{
    Tk3dsChunk *lChunk = nullptr;
    if (pNode)
        Tk3dsFindChunk(pNode, pTag, &lChunk);
    return lChunk;
}

/// Whether a put writes the track: no error pending, keys, and values where its kind has any.
bool Tk3dsMotionTrackWritten(const Tk3dsTrack &pTrack, size_t pValueSize)
{
    return !Tk3dsErrorPending() && pTrack.mHeader.mKeyCount != 0 && pTrack.mKeys && (pValueSize == 0 || pTrack.mValues);
}

} // namespace

void Tk3dsInitMotionTrack(Tk3dsTrack &ioTrack, int32_t pTag, uint32_t pCount, const void *pDefault)
{
    // This test comes before the release, so a count of 0 or a pending error keeps the arrays the
    // track already has.
    if (pCount == 0 || Tk3dsErrorPending())
        return;
    Tk3dsReleaseMotionTrack(ioTrack);
    const size_t lValueSize = Tk3dsMotionValueSize(pTag);
    // Only the keys need zeroed memory; every byte of the values is overwritten by the fill below.
    auto *lKeys = static_cast<Tk3dsKeyHeader *>(KPqxMemCalloc(pCount, sizeof(Tk3dsKeyHeader)));
    void *lValues = lValueSize > 0 ? KPqxMemAlloc(size_t(pCount) * lValueSize) : nullptr;
    // Either allocation may have succeeded alone, so both are freed. The track was emptied above
    // and stays empty.
    if (!lKeys || (lValueSize > 0 && !lValues)) {
        KPqxMemFree(lKeys);
        KPqxMemFree(lValues);
        Tk3dsPushError(ERR_NO_MEM);
        return;
    }
    // The default is copied once, then the values filled so far are copied behind themselves:
    // a few long copies rather than one short copy a key.
    if (lValueSize > 0) {
        auto *lBytes = static_cast<char *>(lValues);
        const size_t lTotal = size_t(pCount) * lValueSize;
        std::memcpy(lBytes, pDefault, lValueSize);
        // With 5 keys of 12 bytes the total is 60: after the first 12 bytes, the passes copy 12,
        // 24 and then only the remaining 12. A pass never copies more than is already filled, so
        // source and destination don't overlap, as memcpy requires.
        for (size_t lFilled = lValueSize; lFilled < lTotal; lFilled *= 2)
            std::memcpy(lBytes + lFilled, lBytes, std::min(lFilled, lTotal - lFilled));
    }
    ioTrack.mHeader = {0, 0, 0, pCount};
    ioTrack.mKeys = lKeys;
    ioTrack.mValues = lValues;
}

void Tk3dsReleaseMotionTrack(Tk3dsTrack &ioTrack)
{
    KPqxMemFree(ioTrack.mKeys);
    KPqxMemFree(ioTrack.mValues);
    // Clearing the whole record removes the freed pointers and the old key count together, so the
    // track can be filled or released again.
    ioTrack = {};
}

void Tk3dsReadMotionTrack(Tk3dsChunk *pNode, int32_t pTag, Tk3dsTrack &ioTrack)
{
    Tk3dsReleaseMotionTrack(ioTrack);
    Tk3dsChunk *lChunk = Tk3dsTrackChunkBelow(pNode, pTag);
    const auto *lRecord = lChunk ? static_cast<const Tk3dsTrack *>(Tk3dsReadChunkData(lChunk)) : nullptr;
    if (!lRecord)
        return;
    const size_t lValueSize = Tk3dsMotionValueSize(pTag);
    // If the arrays a track needs are missing, its count is taken as 0, so the result never
    // announces keys it doesn't hold.
    const uint32_t lCount = lRecord->mKeys && (lValueSize == 0 || lRecord->mValues) ? lRecord->mHeader.mKeyCount : 0;
    // Flags are kept even for a track without keys.
    ioTrack.mHeader.mFlags = lRecord->mHeader.mFlags;
    if (lCount > 0 && Tk3dsIsFileIndexOpen(lChunk->mFileSlot)) {
        // The data of a chunk read from its file is dropped below: its arrays are taken over
        // rather than copied.
        auto *lRead = static_cast<Tk3dsTrack *>(lChunk->mData);
        // Once these pointers are taken, the chunk's record must be emptied before
        // Tk3dsDropChunkData runs, or the arrays would have two owners.
        ioTrack.mKeys = lRead->mKeys;
        ioTrack.mValues = lRead->mValues;
        ioTrack.mHeader.mKeyCount = lCount;
        *lRead = {};
    } else if (lCount > 0) {
        // Without an open file behind the chunk, its arrays stay with it and the track gets its
        // own copies.
        ioTrack.mKeys = static_cast<Tk3dsKeyHeader *>(Tk3dsCopyElements(lRecord->mKeys, lCount, sizeof(Tk3dsKeyHeader)));
        ioTrack.mValues = Tk3dsCopyElements(lRecord->mValues, lCount, lValueSize);
        // A null value copy is a failure only when values have a size. On failure the release also
        // clears the flags set above.
        if (ioTrack.mKeys && (lValueSize == 0 || ioTrack.mValues))
            ioTrack.mHeader.mKeyCount = lCount;
        else
            Tk3dsReleaseMotionTrack(ioTrack);
    }
    Tk3dsDropChunkData(lChunk);
}

// The track is const and keeps its arrays, so the caller must still release it.
void Tk3dsWriteMotionTrack(Tk3dsChunk *pNode, int32_t pTag, const Tk3dsTrack &pTrack)
{
    const size_t lValueSize = Tk3dsMotionValueSize(pTag);
    if (Tk3dsMotionTrackWritten(pTrack, lValueSize))
        Tk3dsAddTrack(pTag, pTrack.mHeader.mKeyCount, pTrack.mHeader.mFlags, pTrack.mKeys, pTrack.mValues, lValueSize,
                      pNode);
}

// Whether the track has values is passed as a yes or no, since the arrays change owner and no byte
// size is needed for copying.
void Tk3dsMoveMotionTrack(Tk3dsChunk *pNode, int32_t pTag, Tk3dsTrack &ioTrack)
{
    const size_t lValueSize = Tk3dsMotionValueSize(pTag);
    if (Tk3dsMotionTrackWritten(ioTrack, lValueSize))
        Tk3dsAdoptTrack(pTag, ioTrack, lValueSize > 0, pNode);
}

void Tk3dsReadMotionHeader(Tk3dsChunk *pNode, char *outName, uint32_t pNameSize, char *outParent,
                           uint32_t pParentSize, uint16_t &outFlags1, uint16_t &outFlags2)
{
    // Both names and flags get their empty values first, so each early exit leaves the outputs
    // defined.
    Tk3dsCopyFixedName(outName, pNameSize, nullptr);
    Tk3dsCopyFixedName(outParent, pParentSize, nullptr);
    outFlags1 = outFlags2 = 0;
    Tk3dsChunk *lHeader = Tk3dsTrackChunkBelow(pNode, NODE_HDR);
    if (!lHeader)
        return;
    if (const auto *lRecord = static_cast<const Tk3dsNodeHeaderRecord *>(Tk3dsReadChunkData(lHeader))) {
        Tk3dsCopyFixedName(outName, pNameSize, lRecord->mName);
        outFlags1 = lRecord->mFlags1;
        outFlags2 = lRecord->mFlags2;
    }
    // The name and flags are copied out before this, because the record must not be used once its
    // data is dropped.
    Tk3dsDropChunkData(lHeader);
    if (!Tk3dsErrorPending())
        Tk3dsGetParentName(lHeader, outParent, pParentSize);
}

std::string Tk3dsFieldName(const char *pField, uint32_t pFieldSize)
{
    // A name that fills its field may have no terminator, so the length is bounded: 11 characters
    // in an 11-byte field give all 11, while "Cam" followed by a NUL gives 3.
    return std::string(pField, strnlen(pField, pFieldSize));
}

Tk3dsChunk *Tk3dsPrepareMotionNodes(Tk3dsDatabase *pDatabase, const char *pName, int32_t pTag, int32_t pTargetTag,
                                    Tk3dsChunk **outKept, Tk3dsChunk **outTargetKept)
{
    *outKept = nullptr;
    *outTargetKept = nullptr;
    Tk3dsChunk *lKfData = Tk3dsGetKfData(pDatabase->mTop, nullptr);
    if (pTargetTag != 0 && !Tk3dsErrorPending())
        Tk3dsTakeNodeXData(pDatabase, pName, pTargetTag, outTargetKept);
    if (!Tk3dsErrorPending())
        Tk3dsTakeNodeXData(pDatabase, pName, pTag, outKept);
    // The index is marked even after an error, as the target node may already have been taken out
    // when the second step fails.
    Tk3dsMarkNodeListDirty(pDatabase);
    if (Tk3dsErrorPending()) {
        // On failure the kept copies are released here; on success they belong to the caller, who
        // passes them on to the restore step.
        Tk3dsReleaseChunk(outKept);
        Tk3dsReleaseChunk(outTargetKept);
        return nullptr;
    }
    return lKfData;
}

Tk3dsChunk *Tk3dsAddMotionNode(Tk3dsChunk *pKfData, int32_t pTag, const char *pName, uint16_t pFlags1,
                               uint16_t pFlags2, const char *pParentName)
{
    Tk3dsChunk *lNode = Tk3dsAddNewChild(pTag, pKfData);
    if (!lNode || Tk3dsErrorPending())
        return nullptr;
    Tk3dsAddNodeId(lNode);
    // An empty parent name is turned into null, so that no parent is linked.
    if (!Tk3dsErrorPending())
        Tk3dsAddNodeHeader(pName, pFlags1, pFlags2, pParentName && *pParentName ? pParentName : nullptr, lNode);
    return Tk3dsErrorPending() ? nullptr : lNode;
}

void Tk3dsRestoreMotionXData(Tk3dsChunk *pNode, Tk3dsChunk *&ioKept)
{
    if (pNode && ioKept && !Tk3dsErrorPending()) {
        Tk3dsInsertChildChunk(pNode, ioKept);
        // The node now owns the chunk. Clearing the pointer keeps the release below from freeing
        // it, and the caller ends with null either way.
        ioKept = nullptr;
    }
    Tk3dsReleaseChunk(&ioKept);
}

void Tk3dsCloseMotionNode(Tk3dsDatabase *pDatabase, Tk3dsChunk *pNode, Tk3dsChunk *&ioKept)
{
    Tk3dsRestoreMotionXData(pNode, ioKept);
    // Tk3dsPrepareMotionNodes marked the index before the new node existed; marking it again
    // covers an index built in between.
    Tk3dsMarkNodeListDirty(pDatabase);
}

} // namespace pqxsdk_2012_0
