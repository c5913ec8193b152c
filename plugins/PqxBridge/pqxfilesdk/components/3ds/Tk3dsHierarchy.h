#pragma once
/// \file Tk3dsHierarchy.h
/// The keyframer node hierarchy. A file links nodes by id (NODE_ID, and the parent id in
/// NODE_HDR); in memory nodes are linked by name, through a PARENT_NAME chunk below the node's
/// NODE_HDR that is never written. The conversions go through a process-wide list of
/// hierarchy entries that is empty between operations. Also the builders and finders of
/// keyframer chunks and the queries of a database's node index.

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

struct Tk3dsChunk;
struct Tk3dsDatabase;
struct Tk3dsKeyHeader;
struct Tk3dsPoint;
struct Tk3dsStringList;
struct Tk3dsTrack;

struct Tk3dsHierarchyEntry
{
    int16_t mId;
    int32_t mTag;
    char *mName;
    char *mInstanceName; // null when none
    int16_t mParent;     // -1: no parent
    Tk3dsHierarchyEntry *mNext;
};

/// After loading: parent ids become PARENT_NAME chunks.
void Tk3dsResolveNodeParents(Tk3dsDatabase *pDatabase);
/// Before saving: nodes are numbered in KFDATA order and parent names become parent ids.
void Tk3dsPrepareNodeParents(Tk3dsDatabase *pDatabase);

/// 1 for the six tags that take part in the hierarchy (not the ambient node), else 0.
int Tk3dsIsNodeTag(int32_t pTag);
Tk3dsHierarchyEntry *Tk3dsAppendHierarchyEntry(Tk3dsHierarchyEntry **outEntry);
void Tk3dsAddHierarchyEntry(Tk3dsChunk *pNode);
/// The first entry of the list; null when it is empty.
Tk3dsHierarchyEntry *Tk3dsHierarchyList();
int16_t Tk3dsGetNodeId(Tk3dsChunk *pNode);
void Tk3dsSetNodeId(Tk3dsChunk *pNode, int16_t pId);
Tk3dsHierarchyEntry *Tk3dsFindHierarchyEntryById(int16_t pId);
/// "Box.2" matches the entry Box with instance name 2; "Box" only an entry Box without one.
Tk3dsHierarchyEntry *Tk3dsFindHierarchyEntryByName(const char *pName);
void Tk3dsRenumberHierarchy();
void Tk3dsReleaseHierarchy();
void Tk3dsReleaseHierarchyIfAny();
void Tk3dsBuildHierarchyFromFile(Tk3dsDatabase *pDatabase);
void Tk3dsSetParentNames(Tk3dsDatabase *pDatabase);
void Tk3dsBuildHierarchyForSave(Tk3dsDatabase *pDatabase);

/// The KFDATA among the top's children, made and inserted when there is none.
Tk3dsChunk *Tk3dsGetKfData(Tk3dsChunk *pTop, Tk3dsChunk **outKfData);
Tk3dsChunk *Tk3dsAddNewChild(int32_t pTag, Tk3dsChunk *pParent);
void Tk3dsAddNodeId(Tk3dsChunk *pNode);
void Tk3dsAddNodeHeader(const char *pName, uint16_t pFlags1, uint16_t pFlags2, const char *pParentName,
                        Tk3dsChunk *pNode);
/// A track chunk of the tag with copies of the keys and of values of the size given (0: none).
void Tk3dsAddTrack(int32_t pTag, uint32_t pKeyCount, uint16_t pTrackFlags, const Tk3dsKeyHeader *pKeys,
                   const void *pValues, size_t pValueSize, Tk3dsChunk *pNode);
/// A track chunk of the tag holding the track's own key array, and its value array when asked
/// for: the track is left empty (a value array not taken is freed). The header is the one a
/// copy gets. On failure the track stays as it was.
void Tk3dsAdoptTrack(int32_t pTag, Tk3dsTrack &ioTrack, bool pWithValues, Tk3dsChunk *pNode);
void Tk3dsAddPosTrack(uint32_t pKeyCount, uint16_t pTrackFlags, const Tk3dsKeyHeader *pKeys,
                      const Tk3dsPoint *pPositions, Tk3dsChunk *pNode);
/// Colours are three floats each.
void Tk3dsAddColTrack(uint32_t pKeyCount, uint16_t pTrackFlags, const Tk3dsKeyHeader *pKeys, const float *pColors,
                      Tk3dsChunk *pNode);
void Tk3dsAddRollTrack(uint32_t pKeyCount, uint16_t pTrackFlags, const Tk3dsKeyHeader *pKeys, const float *pAngles,
                       Tk3dsChunk *pNode);
/// A camera target (TARGET_NODE_TAG) when the flag is set, else a light target.
Tk3dsChunk *Tk3dsAddTargetNode(const char *pParentName, uint32_t pKeyCount, uint16_t pTrackFlags,
                               const Tk3dsKeyHeader *pKeys, const Tk3dsPoint *pPositions, const char *pNameSource,
                               uint16_t pFlags1, uint16_t pFlags2, int pCameraTarget, Tk3dsChunk *pKfData);
void Tk3dsAddParentName(Tk3dsChunk *pNodeHeader, const char *pName);
/// Copies the parent name below the chunk into a buffer of the size given, cut to size - 1
/// characters; an empty string when there is none.
void Tk3dsGetParentName(Tk3dsChunk *pChunk, char *outBuffer, uint32_t pBufferSize);
void Tk3dsFindNodeChunkByName(Tk3dsDatabase *pDatabase, const char *pName, int32_t pTag, Tk3dsChunk **outNode);
/// Hands back a copy of the node's XDATA_SECTION (null when none) and deletes the node.
void Tk3dsTakeNodeXData(Tk3dsDatabase *pDatabase, const char *pName, int32_t pTag, Tk3dsChunk **outXData);

uint32_t Tk3dsCountNodes(Tk3dsDatabase *pDatabase, int32_t pTag);
void Tk3dsListNodeNames(Tk3dsDatabase *pDatabase, int32_t pTag, Tk3dsStringList **outList);

} // namespace pqxsdk_2012_0
