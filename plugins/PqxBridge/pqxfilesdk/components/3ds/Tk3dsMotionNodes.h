#pragma once
/// \file Tk3dsMotionNodes.h
/// What the four kinds of motion share: their tracks (made with default values, read from the
/// track chunks below a node, written back below a new node, released) and their node
/// headers (read into the fixed name fields, written as a new node below KFDATA).

#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsHierarchy.h"
#include "3ds/Tk3dsLists.h"
#include "core/memory/KPqxMemory.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace pqxsdk_2012_0 {

struct Tk3dsChunk;
struct Tk3dsDatabase;
struct Tk3dsTrack;

/// Makes a zeroed record when the pointer holds none; false after an error.
template <class Motion>
bool Tk3dsAllocMotion(Motion **ioMotion)
{
    if (!ioMotion) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return false;
    }
    if (!*ioMotion) {
        *ioMotion = static_cast<Motion *>(KPqxMemCalloc(1, sizeof(Motion)));
        if (!*ioMotion) {
            Tk3dsPushError(ERR_NO_MEM);
            return false;
        }
    }
    return true;
}

/// The n-th name of the kind's nodes, got by name; nothing for a position not below the count.
template <class Motion, class ByName>
void Tk3dsGetMotionByPosition(Tk3dsDatabase *pDatabase, uint32_t pIndex, int32_t pTag, Motion **ioMotion,
                              ByName pByName)
{
    if (!pDatabase || !ioMotion) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsStringList *lNames = nullptr;
    Tk3dsListNodeNames(pDatabase, pTag, &lNames);
    if (lNames && pIndex < lNames->mCount && lNames->mStrings[pIndex] && !Tk3dsErrorPending())
        pByName(pDatabase, lNames->mStrings[pIndex], ioMotion);
    Tk3dsReleaseStringList(&lNames);
}

/// Gives the track count zeroed keys and count copies of the default value (of the size the
/// track tag's values take) with its flags cleared; a count of 0 leaves the track unchanged.
void Tk3dsInitMotionTrack(Tk3dsTrack &ioTrack, int32_t pTag, uint32_t pCount, const void *pDefault);
/// Frees the keys and values and empties the track.
void Tk3dsReleaseMotionTrack(Tk3dsTrack &ioTrack);
/// Copies flags, keys and values of the track chunk of the tag found depth-first below the
/// node into the track, which is emptied first; no chunk leaves it empty.
void Tk3dsReadMotionTrack(Tk3dsChunk *pNode, int32_t pTag, Tk3dsTrack &ioTrack);
/// Adds a copy of the track below the node when it has keys, and values where its kind has any.
void Tk3dsWriteMotionTrack(Tk3dsChunk *pNode, int32_t pTag, const Tk3dsTrack &pTrack);
/// Adds the same track chunk as Tk3dsWriteMotionTrack, holding the track's own arrays rather
/// than copies: the track is left empty. A track that would not be written stays as it is.
void Tk3dsMoveMotionTrack(Tk3dsChunk *pNode, int32_t pTag, Tk3dsTrack &ioTrack);
/// A put's track step: a const record's track is copied, any other record's is moved.
template <class Track>
void Tk3dsPutMotionTrack(Tk3dsChunk *pNode, int32_t pTag, Track &pTrack)
{
    if constexpr (std::is_const_v<Track>)
        Tk3dsWriteMotionTrack(pNode, pTag, pTrack);
    else
        Tk3dsMoveMotionTrack(pNode, pTag, pTrack);
}

/// Name and flags from the node's NODE_HDR and the parent name from its PARENT_NAME, each cut
/// to its field; empty names and zero flags where the chunks are missing.
void Tk3dsReadMotionHeader(Tk3dsChunk *pNode, char *outName, uint32_t pNameSize, char *outParent,
                           uint32_t pParentSize, uint16_t &outFlags1, uint16_t &outFlags2);
/// A field's name up to its first NUL or its width.
std::string Tk3dsFieldName(const char *pField, uint32_t pFieldSize);
/// The first steps of every put: KFDATA found or made, the nodes of the name and tag (and of
/// the target tag, when not 0) taken out with copies of their XDATA_SECTION kept. Null when an
/// error is pending.
Tk3dsChunk *Tk3dsPrepareMotionNodes(Tk3dsDatabase *pDatabase, const char *pName, int32_t pTag, int32_t pTargetTag,
                                    Tk3dsChunk **outKept, Tk3dsChunk **outTargetKept);
/// A new node of the tag below KFDATA with NODE_ID -1 and NODE_HDR; the parent name is
/// linked when not empty.
Tk3dsChunk *Tk3dsAddMotionNode(Tk3dsChunk *pKfData, int32_t pTag, const char *pName, uint16_t pFlags1,
                               uint16_t pFlags2, const char *pParentName);
/// Inserts a kept XDATA_SECTION copy below its new node, or releases it without a node.
void Tk3dsRestoreMotionXData(Tk3dsChunk *pNode, Tk3dsChunk *&ioKept);

/// The first steps of the puts of nodes without a target: arguments and database tested, the
/// node of the index name taken out (a copy of its XDATA_SECTION kept) and a new node of the
/// record's name, flags and parent made below KFDATA; null when a step fails.
template <class Motion>
Tk3dsChunk *Tk3dsOpenMotionNode(Tk3dsDatabase *pDatabase, const Motion *pMotion, int32_t pTag,
                                const std::string &pIndexName, Tk3dsChunk **outKept)
{
    *outKept = nullptr;
    if (!pDatabase || !pMotion) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return nullptr;
    }
    if (!Tk3dsCheckDatabase(pDatabase))
        return nullptr;
    Tk3dsChunk *lNoTarget = nullptr;
    Tk3dsChunk *lKfData = Tk3dsPrepareMotionNodes(pDatabase, pIndexName.c_str(), pTag, 0, outKept, &lNoTarget);
    const std::string lName = Tk3dsFieldName(pMotion->mName, sizeof pMotion->mName);
    const std::string lParent = Tk3dsFieldName(pMotion->mParentName, sizeof pMotion->mParentName);
    return lKfData ? Tk3dsAddMotionNode(lKfData, pTag, lName.c_str(), pMotion->mFlags1, pMotion->mFlags2,
                                        lParent.c_str())
                   : nullptr;
}

/// The last step of every put: the kept XDATA_SECTION goes below the new node, and the node
/// index is made again at its next use.
void Tk3dsCloseMotionNode(Tk3dsDatabase *pDatabase, Tk3dsChunk *pNode, Tk3dsChunk *&ioKept);

} // namespace pqxsdk_2012_0
