/*
 * Converts the motion of omni lights between Tk3dsOmniMotion records and LIGHT_NODE_TAG chunks,
 * with a position and a colour track. Gets find the node by name and read it into a record; a put
 * opens a node, writes both tracks and closes it. The get by position hands its work to the get by
 * name.
 */
#include "3ds/Tk3dsMotions.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsHierarchy.h"
#include "3ds/Tk3dsMotionNodes.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include <string>

namespace pqxsdk_2012_0 {

namespace {

// Default values for the two tracks: the origin, and full strength in each colour channel.
constexpr Tk3dsPoint kTk3dsOmniOrigin = {0.0f, 0.0f, 0.0f};
constexpr Tk3dsColorF kTk3dsOmniDefaultColor = {1.0f, 1.0f, 1.0f};

} // namespace

void Tk3dsInitOmniMotion(Tk3dsOmniMotion **ioMotion, uint32_t pPosKeys, uint32_t pColorKeys)
{
    if (!Tk3dsAllocMotion(ioMotion))
        return;
    Tk3dsInitMotionTrack((*ioMotion)->mPosition, POS_TRACK_TAG, pPosKeys, &kTk3dsOmniOrigin);
    Tk3dsInitMotionTrack((*ioMotion)->mColor, COL_TRACK_TAG, pColorKeys, &kTk3dsOmniDefaultColor);
}

// Tracks go before the record that holds them, and the cleared pointer makes a repeated call
// harmless.
void Tk3dsReleaseOmniMotion(Tk3dsOmniMotion **ioMotion)
{
    if (!ioMotion || !*ioMotion)
        return;
    Tk3dsReleaseMotionTrack((*ioMotion)->mPosition);
    Tk3dsReleaseMotionTrack((*ioMotion)->mColor);
    KPqxMemFree(*ioMotion);
    *ioMotion = nullptr;
}

// The node's tag is not tested, so the caller must pass a light node; the get by name ensures this
// by searching for LIGHT_NODE_TAG.
void Tk3dsGetOmniMotionFromNode(Tk3dsChunk *pNode, Tk3dsOmniMotion **ioMotion)
{
    if (!pNode) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!Tk3dsAllocMotion(ioMotion))
        return;
    Tk3dsOmniMotion &lMotion = **ioMotion;
    Tk3dsReadMotionHeader(pNode, lMotion.mName, kTk3dsMotionNameSize, lMotion.mParentName,
                          kTk3dsMotionParentNameSize, lMotion.mFlags1, lMotion.mFlags2);
    Tk3dsReadMotionTrack(pNode, POS_TRACK_TAG, lMotion.mPosition);
    Tk3dsReadMotionTrack(pNode, COL_TRACK_TAG, lMotion.mColor);
}

void Tk3dsPutOmniMotion(Tk3dsDatabase *pDatabase, const Tk3dsOmniMotion *pMotion)
{
    Tk3dsChunk *lKept = nullptr;
    // A null record gives an empty name, and reporting it is left to Tk3dsOpenMotionNode.
    const std::string lName = pMotion ? Tk3dsFieldName(pMotion->mName, kTk3dsMotionNameSize) : std::string();
    Tk3dsChunk *lNode = Tk3dsOpenMotionNode(pDatabase, pMotion, LIGHT_NODE_TAG, lName, &lKept);
    if (lNode) {
        Tk3dsWriteMotionTrack(lNode, POS_TRACK_TAG, pMotion->mPosition);
        Tk3dsWriteMotionTrack(lNode, COL_TRACK_TAG, pMotion->mColor);
    }
    // Runs without a node too, because lKept may still need handling.
    if (pDatabase)
        Tk3dsCloseMotionNode(pDatabase, lNode, lKept);
}

void Tk3dsGetOmniMotionByName(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsOmniMotion **ioMotion)
{
    if (!pDatabase || !pName || !ioMotion) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsChunk *lNode = nullptr;
    Tk3dsFindNodeChunkByName(pDatabase, pName, LIGHT_NODE_TAG, &lNode);
    // A node is used only if the search also ended without a pending error, including one from
    // before the call.
    if (lNode && !Tk3dsErrorPending())
        Tk3dsGetOmniMotionFromNode(lNode, ioMotion);
}

void Tk3dsGetOmniMotionByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, Tk3dsOmniMotion **ioMotion)
{
    Tk3dsGetMotionByPosition(pDatabase, pIndex, LIGHT_NODE_TAG, ioMotion, Tk3dsGetOmniMotionByName);
}

} // namespace pqxsdk_2012_0
