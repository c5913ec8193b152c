/*
 * Converts the parent links of keyframer nodes between the two forms the toolkit uses and builds
 * the chunks of such nodes. After loading, Tk3dsResolveNodeParents turns numeric parent ids into
 * PARENT_NAME chunks; before saving, Tk3dsPrepareNodeParents numbers the nodes and turns those
 * names back into ids. Both go through one process-wide list of entries that they build, search
 * and release, so they must not overlap. The remaining functions add nodes, headers and tracks
 * below a parent chunk, or find, count and remove nodes by tag and name.
 */
#include "3ds/Tk3dsHierarchy.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsLists.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsStrings.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include <cstring>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

// Owns its entries and their names; entries stand in the order of the node chunks.
Tk3dsHierarchyEntry *sTk3dsHierarchy = nullptr;
// The last entry, so that appending stays linear in the number of nodes.
Tk3dsHierarchyEntry *sTk3dsHierarchyTail = nullptr;

// The node tags in the order the parent names are written.
constexpr int32_t kTk3dsNodeTags[] = {TARGET_NODE_TAG,  OBJECT_NODE_TAG,   CAMERA_NODE_TAG,
                                      LIGHT_NODE_TAG, L_TARGET_NODE_TAG, SPOTLIGHT_NODE_TAG};

Tk3dsChunk *Tk3dsKfDataOf(Tk3dsDatabase *pDatabase)
{
    Tk3dsChunk *lKfData = nullptr;
    if (pDatabase && pDatabase->mTop)
        Tk3dsFindChunk(pDatabase->mTop, KFDATA, &lKfData);
    return lKfData;
}

// Accepts a null chunk and answers null, so callers can pass on the result of another lookup
// without testing it.
Tk3dsChunk *Tk3dsBelow(Tk3dsChunk *pChunk, int32_t pTag)
{
    Tk3dsChunk *lFound = nullptr;
    if (pChunk)
        Tk3dsFindChunk(pChunk, pTag, &lFound);
    return lFound;
}

/// A new chunk of the tag with a new record, inserted below the parent.
void *Tk3dsAddChildWithData(Tk3dsChunk *pParent, int32_t pTag)
{
    Tk3dsChunk *lChild = nullptr;
    // On failure the half-made chunk is released before it is attached, so the parent stays as it
    // was.
    void *lRecord = Tk3dsInitChunkWithData(&lChild, pTag);
    if (!lRecord) {
        Tk3dsReleaseChunk(&lChild);
        return nullptr;
    }
    Tk3dsInsertChildChunk(pParent, lChild);
    return lRecord;
}

// Joins name and instance with a dot, as in Box.A, the form that Tk3dsFindHierarchyEntryByName
// splits again.
std::string Tk3dsEntryFullName(const Tk3dsHierarchyEntry &pEntry)
{
    std::string lName = pEntry.mName ? pEntry.mName : "";
    if (pEntry.mInstanceName)
        lName += std::string(".") + pEntry.mInstanceName;
    return lName;
}

} // namespace

// Copies the keys and values into a new track chunk below the node; the caller keeps its own
// arrays. Both must hold pKeyCount elements, and a value size of 0 means that no values are
// wanted.
void Tk3dsAddTrack(int32_t pTag, uint32_t pKeyCount, uint16_t pTrackFlags, const Tk3dsKeyHeader *pKeys,
                   const void *pValues, size_t pValueSize, Tk3dsChunk *pNode)
{
    auto *lTrack = static_cast<Tk3dsTrack *>(Tk3dsAddChildWithData(pNode, pTag));
    if (!lTrack)
        return;
    lTrack->mHeader = {pTrackFlags, 0, 0, pKeyCount};
    // A track without keys is valid and keeps null arrays.
    if (pKeyCount == 0)
        return;
    lTrack->mKeys = static_cast<Tk3dsKeyHeader *>(KPqxMemAlloc(pKeyCount * sizeof(Tk3dsKeyHeader)));
    // A hide track has keys only.
    lTrack->mValues = pValueSize > 0 ? KPqxMemAlloc(pKeyCount * pValueSize) : nullptr;
    // Whichever array was obtained is freed and the record reset. Otherwise its header would still
    // promise pKeyCount keys that do not exist.
    if (!lTrack->mKeys || (pValueSize > 0 && !lTrack->mValues)) {
        KPqxMemFree(lTrack->mKeys);
        KPqxMemFree(lTrack->mValues);
        *lTrack = {};
        Tk3dsPushError(ERR_NO_MEM);
        return;
    }
    std::memcpy(lTrack->mKeys, pKeys, pKeyCount * sizeof(Tk3dsKeyHeader));
    if (pValueSize > 0)
        std::memcpy(lTrack->mValues, pValues, pKeyCount * pValueSize);
}

// Moves the arrays into a new track chunk instead of copying them. If the chunk cannot be made,
// ioTrack is untouched and the caller still owns its arrays.
void Tk3dsAdoptTrack(int32_t pTag, Tk3dsTrack &ioTrack, bool pWithValues, Tk3dsChunk *pNode)
{
    auto *lTrack = static_cast<Tk3dsTrack *>(Tk3dsAddChildWithData(pNode, pTag));
    if (!lTrack)
        return;
    lTrack->mHeader = {ioTrack.mHeader.mFlags, 0, 0, ioTrack.mHeader.mKeyCount};
    lTrack->mKeys = ioTrack.mKeys;
    // Values that are not wanted are freed here, since clearing ioTrack would lose the last
    // pointer to them.
    if (pWithValues)
        lTrack->mValues = ioTrack.mValues;
    else
        KPqxMemFree(ioTrack.mValues);
    // Leaves the caller nothing to release, so the arrays are not freed twice.
    ioTrack = {};
}

// The ambient node is not among these tags, so it gets no entry in the hierarchy list.
int Tk3dsIsNodeTag(int32_t pTag)
{
    for (int32_t lTag : kTk3dsNodeTags) {
        if (lTag == pTag)
            return 1;
    }
    return 0;
}

Tk3dsHierarchyEntry *Tk3dsHierarchyList()
{
    return sTk3dsHierarchy;
}

// Adds a zeroed entry that the list owns. Its id and parent read 0 until the caller fills them,
// and 0 is a valid id.
Tk3dsHierarchyEntry *Tk3dsAppendHierarchyEntry(Tk3dsHierarchyEntry **outEntry)
{
    auto *lEntry = static_cast<Tk3dsHierarchyEntry *>(KPqxMemCalloc(1, sizeof(Tk3dsHierarchyEntry)));
    if (!lEntry) {
        Tk3dsPushError(ERR_NO_MEM);
        return nullptr;
    }
    if (sTk3dsHierarchyTail)
        sTk3dsHierarchyTail->mNext = lEntry;
    else
        sTk3dsHierarchy = lEntry;
    sTk3dsHierarchyTail = lEntry;
    if (outEntry)
        *outEntry = lEntry;
    return lEntry;
}

// Answers -1 both for a node without a NODE_ID chunk and for one whose record cannot be read.
int16_t Tk3dsGetNodeId(Tk3dsChunk *pNode)
{
    Tk3dsChunk *lIdChunk = Tk3dsBelow(pNode, NODE_ID);
    const auto *lRecord = lIdChunk ? static_cast<const Tk3dsShortRecord *>(Tk3dsReadChunkData(lIdChunk)) : nullptr;
    // Copied out before the record is dropped.
    const int16_t lId = lRecord ? lRecord->mValue : -1;
    Tk3dsDropChunkData(lIdChunk);
    return lId;
}

// Changes an existing NODE_ID record only; a node without that chunk stays unnumbered and no error
// is pushed.
void Tk3dsSetNodeId(Tk3dsChunk *pNode, int16_t pId)
{
    Tk3dsChunk *lIdChunk = Tk3dsBelow(pNode, NODE_ID);
    auto *lRecord = lIdChunk ? static_cast<Tk3dsShortRecord *>(Tk3dsReadChunkData(lIdChunk)) : nullptr;
    if (!lRecord)
        return;
    lRecord->mValue = pId;
    // A changed record lives in memory from now on: it must not be dropped and read again.
    lIdChunk->mFileSlot = kTk3dsNoFileSlot;
}

void Tk3dsAddHierarchyEntry(Tk3dsChunk *pNode)
{
    if (!pNode) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsChunk *lHeaderChunk = Tk3dsBelow(pNode, NODE_HDR);
    const auto *lHeader =
        lHeaderChunk ? static_cast<const Tk3dsNodeHeaderRecord *>(Tk3dsReadChunkData(lHeaderChunk)) : nullptr;
    // A node without a readable header is left out of the list.
    if (!lHeader || Tk3dsErrorPending())
        return;
    Tk3dsHierarchyEntry *lEntry = Tk3dsAppendHierarchyEntry(nullptr);
    if (!lEntry)
        return;
    // The name is duplicated because the header record is dropped at the end. A missing name
    // becomes an empty one.
    lEntry->mName = Tk3dsStrDup(lHeader->mName ? lHeader->mName : "");
    lEntry->mParent = lHeader->mParentIndex;
    lEntry->mTag = pNode->mTag;
    lEntry->mId = Tk3dsGetNodeId(pNode);
    // Objects alone can carry an instance name, which tells apart several nodes with the same
    // name.
    if (pNode->mTag == OBJECT_NODE_TAG) {
        Tk3dsChunk *lInstance = Tk3dsBelow(pNode, INSTANCE_NAME);
        const auto *lName = lInstance ? static_cast<const Tk3dsNameRecord *>(Tk3dsReadChunkData(lInstance)) : nullptr;
        if (lName && lName->mName)
            lEntry->mInstanceName = Tk3dsStrDup(lName->mName);
        Tk3dsDropChunkData(lInstance);
    }
    Tk3dsDropChunkData(lHeaderChunk);
}

Tk3dsHierarchyEntry *Tk3dsFindHierarchyEntryById(int16_t pId)
{
    // When ids repeat, the entry that comes first in the list wins.
    for (Tk3dsHierarchyEntry *lEntry = sTk3dsHierarchy; lEntry; lEntry = lEntry->mNext) {
        if (lEntry->mId == pId)
            return lEntry;
    }
    return nullptr;
}

Tk3dsHierarchyEntry *Tk3dsFindHierarchyEntryByName(const char *pName)
{
    if (!pName) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return nullptr;
    }
    // The first dot separates name and instance: Box.A looks for name Box with instance A, and
    // Box.A.B for instance A.B.
    const char *lStop = std::strchr(pName, '.');
    const std::string lName = lStop ? std::string(pName, lStop) : std::string(pName);
    for (Tk3dsHierarchyEntry *lEntry = sTk3dsHierarchy; lEntry; lEntry = lEntry->mNext) {
        if (!lEntry->mName || lName != lEntry->mName)
            continue;
        const bool lHasInstance = lEntry->mInstanceName && *lEntry->mInstanceName;
        // With a dot the instance has to match exactly. Without one, only an entry with no or an
        // empty instance name matches, so Box does not find Box.A.
        if (lStop ? lEntry->mInstanceName && std::strcmp(lEntry->mInstanceName, lStop + 1) == 0 : !lHasInstance)
            return lEntry;
    }
    return nullptr;
}

void Tk3dsRenumberHierarchy()
{
    bool lUnnumbered = false;
    for (Tk3dsHierarchyEntry *lEntry = sTk3dsHierarchy; lEntry; lEntry = lEntry->mNext)
        lUnnumbered = lUnnumbered || lEntry->mId == -1;
    int16_t lId = 0;
    // A single missing id renumbers the whole list by position: 5, -1, 7 becomes 0, 1, 2. The
    // parent ids stay as read, and so do the records in the chunks. When all entries have ids, the
    // loop does not run.
    for (Tk3dsHierarchyEntry *lEntry = sTk3dsHierarchy; lUnnumbered && lEntry; lEntry = lEntry->mNext)
        lEntry->mId = lId++;
}

void Tk3dsReleaseHierarchy()
{
    while (Tk3dsHierarchyEntry *lEntry = sTk3dsHierarchy) {
        // The head moves on before the entry is freed, as the link is stored in the entry.
        sTk3dsHierarchy = lEntry->mNext;
        KPqxMemFree(lEntry->mName);
        KPqxMemFree(lEntry->mInstanceName);
        KPqxMemFree(lEntry);
    }
    // A tail left behind would make the next append write into a freed entry.
    sTk3dsHierarchyTail = nullptr;
}

void Tk3dsReleaseHierarchyIfAny()
{
    if (sTk3dsHierarchy)
        Tk3dsReleaseHierarchy();
}

// Adds to whatever the list already holds, so it has to be released beforehand. Entries follow the
// order of the node chunks below KFDATA.
void Tk3dsBuildHierarchyFromFile(Tk3dsDatabase *pDatabase)
{
    Tk3dsChunk *lKfData = Tk3dsKfDataOf(pDatabase);
    for (Tk3dsChunk *lNode = lKfData ? lKfData->mChildren : nullptr; lNode && !Tk3dsErrorPending(); lNode = lNode->mNext) {
        if (Tk3dsIsNodeTag(lNode->mTag))
            Tk3dsAddHierarchyEntry(lNode);
    }
    Tk3dsRenumberHierarchy();
}

// Needs a list built from this same database. If node 3 has parent 1, and entry 1 is Box with
// instance A, the header of node 3 gets the parent name Box.A.
void Tk3dsSetParentNames(Tk3dsDatabase *pDatabase)
{
    Tk3dsChunk *lKfData = Tk3dsKfDataOf(pDatabase);
    if (!lKfData)
        return;
    for (int32_t lTag : kTk3dsNodeTags) {
        Tk3dsChunk *lNode = Tk3dsBelow(lKfData, lTag);
        for (; lNode && !Tk3dsErrorPending(); lNode = Tk3dsFindNextChunk(lNode->mNext, lTag, nullptr)) {
            Tk3dsChunk *lHeader = Tk3dsBelow(lNode, NODE_HDR);
            Tk3dsChunk *lIdChunk = Tk3dsBelow(lNode, NODE_ID);
            if (!lHeader || !lIdChunk || !Tk3dsReadChunkData(lIdChunk))
                continue;
            const Tk3dsHierarchyEntry *lEntry = Tk3dsFindHierarchyEntryById(Tk3dsGetNodeId(lNode));
            // A parent of -1 marks a root. It has to be tested before the search, which could
            // otherwise match an entry whose own id is -1.
            if (!lEntry || lEntry->mParent == -1)
                continue;
            const Tk3dsHierarchyEntry *lParent = Tk3dsFindHierarchyEntryById(lEntry->mParent);
            if (!lParent)
                continue;
            const std::string lParentName = Tk3dsEntryFullName(*lParent);
            Tk3dsChunk *lLink = Tk3dsBelow(lHeader, PARENT_NAME);
            // An existing parent name is replaced rather than joined by a second chunk.
            if (!lLink) {
                Tk3dsAddParentName(lHeader, lParentName.c_str());
            } else if (auto *lRecord = static_cast<Tk3dsNameRecord *>(lLink->mData)) {
                KPqxMemFree(lRecord->mName);
                lRecord->mName = Tk3dsStrDup(lParentName.c_str());
            }
        }
    }
}

// Works in two passes, because a child may stand before its parent: first all nodes get their ids
// and entries, then the parent names are looked up among them.
void Tk3dsBuildHierarchyForSave(Tk3dsDatabase *pDatabase)
{
    Tk3dsReleaseHierarchyIfAny();
    Tk3dsChunk *lKfData = Tk3dsKfDataOf(pDatabase);
    if (!lKfData)
        return;
    int lCounter = 0;
    for (Tk3dsChunk *lNode = lKfData->mChildren; lNode && !Tk3dsErrorPending(); lNode = lNode->mNext) {
        if (lNode->mTag == AMBIENT_NODE_TAG) {
            // The ambient node takes no number, so it does not shift the ids of the others.
            Tk3dsSetNodeId(lNode, -1);
        } else if (Tk3dsIsNodeTag(lNode->mTag)) {
            // Ids are signed 16-bit in the file: more nodes cannot be numbered.
            if (lCounter > INT16_MAX) {
                Tk3dsPushError(ERR_INVALID_DATA);
                return;
            }
            // The id has to be set first, because Tk3dsAddHierarchyEntry reads it back from the
            // chunk.
            Tk3dsSetNodeId(lNode, static_cast<int16_t>(lCounter++));
            Tk3dsAddHierarchyEntry(lNode);
        }
    }
    for (Tk3dsChunk *lNode = lKfData->mChildren; lNode && !Tk3dsErrorPending(); lNode = lNode->mNext) {
        if (!Tk3dsIsNodeTag(lNode->mTag))
            continue;
        Tk3dsChunk *lHeaderChunk = Tk3dsBelow(lNode, NODE_HDR);
        auto *lHeader = lHeaderChunk ? static_cast<Tk3dsNodeHeaderRecord *>(Tk3dsReadChunkData(lHeaderChunk)) : nullptr;
        if (!lHeader)
            continue;
        // The parent index is about to change, so the record must stay in memory and not be read
        // from the file again.
        lHeaderChunk->mFileSlot = kTk3dsNoFileSlot;
        Tk3dsChunk *lLink = Tk3dsBelow(lHeaderChunk, PARENT_NAME);
        if (!lLink) {
            // No parent name means a root, whatever index the header held before.
            lHeader->mParentIndex = -1;
            continue;
        }
        const auto *lName = static_cast<const Tk3dsNameRecord *>(lLink->mData);
        if (lName && lName->mName) {
            const Tk3dsHierarchyEntry *lParent = Tk3dsFindHierarchyEntryByName(lName->mName);
            // A name that matches no entry makes the node a root as well.
            lHeader->mParentIndex = lParent ? lParent->mId : -1;
        }
    }
}

void Tk3dsResolveNodeParents(Tk3dsDatabase *pDatabase)
{
    if (!pDatabase) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // Entries of an earlier run could answer lookups with the wrong node.
    Tk3dsReleaseHierarchyIfAny();
    Tk3dsBuildHierarchyFromFile(pDatabase);
    // Names are set only from a complete list; after an error the nodes keep the links they had.
    if (!Tk3dsErrorPending())
        Tk3dsSetParentNames(pDatabase);
    // Runs on the error path too, so no entry outlives the call.
    Tk3dsReleaseHierarchy();
}

// The list serves only to work out ids; the results stay in the node chunks after it is released.
void Tk3dsPrepareNodeParents(Tk3dsDatabase *pDatabase)
{
    if (!pDatabase) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsBuildHierarchyForSave(pDatabase);
    Tk3dsReleaseHierarchy();
}

// Looks among the direct children of the top chunk and adds an empty KFDATA if there is none, so
// repeated calls share one section. The result is null if it could not be added.
Tk3dsChunk *Tk3dsGetKfData(Tk3dsChunk *pTop, Tk3dsChunk **outKfData)
{
    if (!pTop) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return nullptr;
    }
    Tk3dsChunk *lKfData = Tk3dsFindNextChunk(pTop->mChildren, KFDATA, nullptr);
    if (!lKfData)
        lKfData = Tk3dsAddNewChild(KFDATA, pTop);
    if (outKfData)
        *outKfData = lKfData;
    return lKfData;
}

// Makes a chunk without a data record; Tk3dsAddChildWithData is the counterpart for tags that need
// one.
Tk3dsChunk *Tk3dsAddNewChild(int32_t pTag, Tk3dsChunk *pParent)
{
    if (!pParent) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return nullptr;
    }
    Tk3dsChunk *lChild = Tk3dsInitChunkAs(&lChild, pTag);
    if (lChild)
        Tk3dsInsertChildChunk(pParent, lChild);
    return lChild;
}

// The id starts as -1, not yet numbered. The chunk has to exist all the same, because
// Tk3dsSetNodeId fills in the number on saving but does not add the chunk.
void Tk3dsAddNodeId(Tk3dsChunk *pNode)
{
    if (auto *lId = static_cast<Tk3dsShortRecord *>(Tk3dsAddChildWithData(pNode, NODE_ID)))
        lId->mValue = -1;
}

void Tk3dsAddNodeHeader(const char *pName, uint16_t pFlags1, uint16_t pFlags2, const char *pParentName,
                        Tk3dsChunk *pNode)
{
    if (!pName || !pNode) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsChunk *lHeaderChunk = nullptr;
    auto *lHeader = static_cast<Tk3dsNodeHeaderRecord *>(Tk3dsInitChunkWithData(&lHeaderChunk, NODE_HDR));
    if (!lHeader) {
        Tk3dsReleaseChunk(&lHeaderChunk);
        return;
    }
    lHeader->mName = Tk3dsStrDup(pName);
    lHeader->mFlags1 = pFlags1;
    lHeader->mFlags2 = pFlags2;
    // The numeric parent is worked out on saving from the parent name.
    lHeader->mParentIndex = -1;
    Tk3dsInsertChildChunk(pNode, lHeaderChunk);
    // The parent name hangs below the header chunk and not below the node itself, which is where
    // the functions above look for it.
    if (pParentName)
        Tk3dsAddParentName(lHeaderChunk, pParentName);
}

void Tk3dsAddPosTrack(uint32_t pKeyCount, uint16_t pTrackFlags, const Tk3dsKeyHeader *pKeys,
                      const Tk3dsPoint *pPositions, Tk3dsChunk *pNode)
{
    // No keys or a missing array means that the node gets no position track; this is not an error.
    if (pKeyCount > 0 && pKeys && pPositions)
        Tk3dsAddTrack(POS_TRACK_TAG, pKeyCount, pTrackFlags, pKeys, pPositions, sizeof(Tk3dsPoint), pNode);
}

void Tk3dsAddColTrack(uint32_t pKeyCount, uint16_t pTrackFlags, const Tk3dsKeyHeader *pKeys, const float *pColors,
                      Tk3dsChunk *pNode)
{
    // The floats are read as one Tk3dsColorF a key, packed without gaps, so the array needs that
    // many for every key.
    if (pKeyCount > 0 && pKeys && pColors)
        Tk3dsAddTrack(COL_TRACK_TAG, pKeyCount, pTrackFlags, pKeys, pColors, sizeof(Tk3dsColorF), pNode);
}

void Tk3dsAddRollTrack(uint32_t pKeyCount, uint16_t pTrackFlags, const Tk3dsKeyHeader *pKeys, const float *pAngles,
                       Tk3dsChunk *pNode)
{
    // Unlike the other tracks, a roll track is added even without keys; null arrays copy nothing.
    Tk3dsAddTrack(ROLL_TRACK_TAG, pKeys && pAngles ? pKeyCount : 0, pTrackFlags, pKeys, pAngles, sizeof(float), pNode);
}

// Builds the target node of a camera or a light: id, header, then position track. The steps stop
// at the first error, but the node is already attached and is returned as far as it got, so
// callers test the pending error and not just the pointer.
Tk3dsChunk *Tk3dsAddTargetNode(const char *pParentName, uint32_t pKeyCount, uint16_t pTrackFlags,
                               const Tk3dsKeyHeader *pKeys, const Tk3dsPoint *pPositions, const char *pNameSource,
                               uint16_t pFlags1, uint16_t pFlags2, int pCameraTarget, Tk3dsChunk *pKfData)
{
    if (!pNameSource || !pKfData) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return nullptr;
    }
    Tk3dsChunk *lNode = Tk3dsAddNewChild(pCameraTarget ? TARGET_NODE_TAG : L_TARGET_NODE_TAG, pKfData);
    if (!lNode || Tk3dsErrorPending())
        return lNode;
    Tk3dsAddNodeId(lNode);
    if (!Tk3dsErrorPending())
        Tk3dsAddNodeHeader(pNameSource, pFlags1, pFlags2, pParentName, lNode);
    if (!Tk3dsErrorPending())
        Tk3dsAddPosTrack(pKeyCount, pTrackFlags, pKeys, pPositions, lNode);
    return lNode;
}

void Tk3dsAddParentName(Tk3dsChunk *pNodeHeader, const char *pName)
{
    if (!pName)
        return;
    if (auto *lRecord = static_cast<Tk3dsNameRecord *>(Tk3dsAddChildWithData(pNodeHeader, PARENT_NAME)))
        lRecord->mName = Tk3dsStrDup(pName);
}

void Tk3dsGetParentName(Tk3dsChunk *pChunk, char *outBuffer, uint32_t pBufferSize)
{
    if (!pChunk || !outBuffer || pBufferSize == 0) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // The caller gets an empty string when there is no parent name or its record cannot be read.
    outBuffer[0] = '\0';
    Tk3dsChunk *lLink = Tk3dsBelow(pChunk, PARENT_NAME);
    const auto *lRecord = lLink ? static_cast<const Tk3dsNameRecord *>(Tk3dsReadChunkData(lLink)) : nullptr;
    if (lRecord && lRecord->mName && *lRecord->mName) {
        // Leaves room for the terminator: with a buffer of 8, the name LongParent is cut to
        // LongPar.
        const size_t lLength = strnlen(lRecord->mName, pBufferSize - 1);
        std::memcpy(outBuffer, lRecord->mName, lLength);
        outBuffer[lLength] = '\0';
    }
    Tk3dsDropChunkData(lLink);
}

// Compares the header name alone, so among instances that share a name the first one is found.
// When nothing matches, the result is null and no error is pushed.
void Tk3dsFindNodeChunkByName(Tk3dsDatabase *pDatabase, const char *pName, int32_t pTag, Tk3dsChunk **outNode)
{
    if (!pDatabase || !pName || !outNode) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    *outNode = nullptr;
    Tk3dsChunk *lNode = Tk3dsBelow(Tk3dsKfDataOf(pDatabase), pTag);
    for (; lNode && !Tk3dsErrorPending(); lNode = Tk3dsFindNextChunk(lNode->mNext, pTag, nullptr)) {
        Tk3dsChunk *lHeader = Tk3dsFindNextChunk(lNode->mChildren, NODE_HDR, nullptr);
        const auto *lRecord = lHeader ? static_cast<const Tk3dsNodeHeaderRecord *>(Tk3dsReadChunkData(lHeader)) : nullptr;
        // Decided before the record is dropped, as the name belongs to it.
        const bool lMatch = lRecord && lRecord->mName && std::strcmp(lRecord->mName, pName) == 0;
        Tk3dsDropChunkData(lHeader);
        if (lMatch) {
            *outNode = lNode;
            return;
        }
    }
}

// Hands the caller a copy of the node's XDATA section, if it has one, and clears the node. A node
// that is not found leaves the result null.
void Tk3dsTakeNodeXData(Tk3dsDatabase *pDatabase, const char *pName, int32_t pTag, Tk3dsChunk **outXData)
{
    if (!outXData) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    *outXData = nullptr;
    Tk3dsChunk *lNode = Tk3dsFindNode(pDatabase, pName, pTag);
    if (!lNode)
        return;
    // The copy has to be made before the node is cleared, since the section lies below it.
    if (Tk3dsChunk *lXData = Tk3dsBelow(lNode, XDATA_SECTION))
        Tk3dsCopyChunk(lXData, outXData);
    Tk3dsClearChunk(lNode);
    // The name list refers to node chunks, so it has to be brought up to date after one was
    // cleared.
    Tk3dsMarkNodeListDirty(pDatabase);
}

uint32_t Tk3dsCountNodes(Tk3dsDatabase *pDatabase, int32_t pTag)
{
    if (!pDatabase) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return 0;
    }
    // Brings the list up to date before counting, so nodes added or cleared since the last use are
    // taken into account.
    Tk3dsUpdateNodeList(pDatabase);
    uint32_t lCount = 0;
    const Tk3dsNameList *lList = pDatabase->mNodeList;
    for (uint32_t i = 0; lList && i < lList->mCount; ++i)
        lCount += lList->mEntries[i].mChunk && lList->mEntries[i].mChunk->mTag == pTag ? 1 : 0;
    return lCount;
}

void Tk3dsListNodeNames(Tk3dsDatabase *pDatabase, int32_t pTag, Tk3dsStringList **outList)
{
    if (!pDatabase || !outList) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // Called for its refresh as much as for the number: it has to run before mNodeList is fetched
    // below.
    const uint32_t lCount = Tk3dsCountNodes(pDatabase, pTag);
    // Set up before the search, so the caller gets an empty list when no node has the tag.
    Tk3dsInitStringList(outList, 0);
    const Tk3dsNameList *lList = pDatabase->mNodeList;
    for (uint32_t i = 0; lList && i < lList->mCount && lCount > 0 && !Tk3dsErrorPending(); ++i) {
        if (lList->mEntries[i].mChunk && lList->mEntries[i].mChunk->mTag == pTag)
            Tk3dsAddToStringList(outList, lList->mEntries[i].mName);
    }
}

} // namespace pqxsdk_2012_0
