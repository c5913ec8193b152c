// Camera and spotlight motions: a node of the object with a target node of the same name.
#include "3ds/Tk3dsMotions.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsHierarchy.h"
#include "3ds/Tk3dsLists.h"
#include "3ds/Tk3dsMotionNodes.h"
#include "3ds/Tk3dsObjects.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include <string>

namespace pqxsdk_2012_0 {

namespace {

// The init functions pass the addresses of these defaults to Tk3dsInitMotionTrack, so each default
// must have the value type of its track: a point for positions, a colour for the colour track and
// a single float for field of view, cone angles and roll.
constexpr Tk3dsPoint kTk3dsOrigin = {0.0f, 0.0f, 0.0f};
constexpr float kTk3dsDefaultFovKey = 60.0f;
constexpr float kTk3dsDefaultConeKey = 90.0f;
constexpr float kTk3dsZero = 0.0f;
constexpr Tk3dsColorF kTk3dsSpotDefaultColor = {0.0f, 0.0f, 0.0f};

/// The target's parent name, flags and position track; all empty without a target node.
template <class Motion>
void Tk3dsReadTarget(Tk3dsChunk *pTarget, Motion &ioMotion)
{
    // The header reader delivers a name as well, but the motion has one name, taken from the
    // object's own node; the target's goes into this buffer and is dropped.
    char lUnusedName[kTk3dsMotionNameSize];
    Tk3dsReadMotionHeader(pTarget, lUnusedName, sizeof lUnusedName, ioMotion.mTargetParentName,
                          kTk3dsMotionTargetParentNameSize, ioMotion.mTargetFlags1, ioMotion.mTargetFlags2);
    Tk3dsReadMotionTrack(pTarget, POS_TRACK_TAG, ioMotion.mTargetPosition);
}

/// The target node is written only when its track has keys and values.
template <class Motion>
Tk3dsChunk *Tk3dsWriteTarget(Tk3dsChunk *pKfData, const std::string &pName, const Motion &pMotion, int pCamera)
{
    const Tk3dsTrack &lTrack = pMotion.mTargetPosition;
    // A motion without target keys is valid and gives null without an error, so the callers go on
    // to write the object's node. A pending error gives null too, which is why they test the error
    // state and not this result.
    if (lTrack.mHeader.mKeyCount == 0 || !lTrack.mKeys || !lTrack.mValues || Tk3dsErrorPending())
        return nullptr;
    const std::string lParent = Tk3dsFieldName(pMotion.mTargetParentName, kTk3dsMotionTargetParentNameSize);
    // An empty parent name is passed as null. The values are untyped in the track, and the cast
    // relies on a position track holding points. The camera flag is 1 from the camera put and 0
    // from the spotlight put.
    return Tk3dsAddTargetNode(lParent.empty() ? nullptr : lParent.c_str(), lTrack.mHeader.mKeyCount,
                              lTrack.mHeader.mFlags, lTrack.mKeys, static_cast<const Tk3dsPoint *>(lTrack.mValues),
                              pName.c_str(), pMotion.mTargetFlags1, pMotion.mTargetFlags2, pCamera, pKfData);
}

/// Finds the node of the name and its target and gets the motion from them; nothing without a
/// node, and nothing without a target when one is required.
template <class Motion, class Get>
void Tk3dsGetTargetMotionByName(Tk3dsDatabase *pDatabase, const char *pName, int32_t pTag, int32_t pTargetTag,
                                bool pNeedsTarget, Motion **ioMotion, Get pGet)
{
    // Null arguments push an error, whereas a name that is not found pushes none here and leaves
    // the caller's motion pointer untouched. A caller therefore has to look at the motion as well
    // as at the error state.
    if (!pDatabase || !pName || !ioMotion) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!Tk3dsCheckDatabase(pDatabase))
        return;
    Tk3dsChunk *lNode = nullptr;
    Tk3dsChunk *lTarget = nullptr;
    Tk3dsFindNodeChunkByName(pDatabase, pName, pTag, &lNode);
    // The target has the same name as the node and differs only by tag, so the second search
    // reuses the name. It is skipped when the first search found nothing or failed.
    if (lNode && !Tk3dsErrorPending())
        Tk3dsFindNodeChunkByName(pDatabase, pName, pTargetTag, &lTarget);
    // Without a target the result depends on pNeedsTarget: false calls pGet with a null target,
    // which leaves the target fields empty, and true leaves the motion as it was.
    if (lNode && (lTarget || !pNeedsTarget) && !Tk3dsErrorPending())
        pGet(lNode, lTarget, ioMotion);
}

/// False after ERR_INVALID_ARG.
template <class Motion>
bool Tk3dsCheckMotionPut(Tk3dsDatabase *pDatabase, const Motion *pMotion)
{
    if (!pDatabase || !pMotion) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return false;
    }
    return true;
}

} // namespace

// The four counts size the tracks separately, so a motion can have, say, 10 position keys and 1
// roll key. When the record can't be allocated, no track is touched.
void Tk3dsInitCameraMotion(Tk3dsCameraMotion **ioMotion, uint32_t pPosKeys, uint32_t pFovKeys, uint32_t pRollKeys,
                           uint32_t pTargetKeys)
{
    if (!Tk3dsAllocMotion(ioMotion))
        return;
    Tk3dsCameraMotion &lMotion = **ioMotion;
    Tk3dsInitMotionTrack(lMotion.mPosition, POS_TRACK_TAG, pPosKeys, &kTk3dsOrigin);
    Tk3dsInitMotionTrack(lMotion.mFov, FOV_TRACK_TAG, pFovKeys, &kTk3dsDefaultFovKey);
    Tk3dsInitMotionTrack(lMotion.mRoll, ROLL_TRACK_TAG, pRollKeys, &kTk3dsZero);
    Tk3dsInitMotionTrack(lMotion.mTargetPosition, POS_TRACK_TAG, pTargetKeys, &kTk3dsOrigin);
}

// Hotspot and falloff start from the same default of 90, and both positions from the origin. The
// target position is a track of this record, although a put writes it to a node of its own.
void Tk3dsInitSpotlightMotion(Tk3dsSpotlightMotion **ioMotion, uint32_t pPosKeys, uint32_t pColorKeys,
                              uint32_t pHotspotKeys, uint32_t pFalloffKeys, uint32_t pRollKeys, uint32_t pTargetKeys)
{
    if (!Tk3dsAllocMotion(ioMotion))
        return;
    Tk3dsSpotlightMotion &lMotion = **ioMotion;
    Tk3dsInitMotionTrack(lMotion.mPosition, POS_TRACK_TAG, pPosKeys, &kTk3dsOrigin);
    Tk3dsInitMotionTrack(lMotion.mColor, COL_TRACK_TAG, pColorKeys, &kTk3dsSpotDefaultColor);
    Tk3dsInitMotionTrack(lMotion.mHotspot, HOT_TRACK_TAG, pHotspotKeys, &kTk3dsDefaultConeKey);
    Tk3dsInitMotionTrack(lMotion.mFalloff, FALL_TRACK_TAG, pFalloffKeys, &kTk3dsDefaultConeKey);
    Tk3dsInitMotionTrack(lMotion.mRoll, ROLL_TRACK_TAG, pRollKeys, &kTk3dsZero);
    Tk3dsInitMotionTrack(lMotion.mTargetPosition, POS_TRACK_TAG, pTargetKeys, &kTk3dsOrigin);
}

// The tracks are released before the record because they lie inside it. The caller's pointer is
// then set to null, so a second call does nothing. A track added to the camera motion has to be
// added to this list too.
void Tk3dsReleaseCameraMotion(Tk3dsCameraMotion **ioMotion)
{
    if (!ioMotion || !*ioMotion)
        return;
    for (Tk3dsTrack *lTrack : {&(*ioMotion)->mPosition, &(*ioMotion)->mFov, &(*ioMotion)->mRoll,
                               &(*ioMotion)->mTargetPosition})
        Tk3dsReleaseMotionTrack(*lTrack);
    KPqxMemFree(*ioMotion);
    *ioMotion = nullptr;
}

void Tk3dsReleaseSpotlightMotion(Tk3dsSpotlightMotion **ioMotion)
{
    if (!ioMotion || !*ioMotion)
        return;
    Tk3dsSpotlightMotion &lMotion = **ioMotion;
    // Has to name every track that Tk3dsInitSpotlightMotion sets up, or the memory of the one left
    // out would stay allocated.
    for (Tk3dsTrack *lTrack : {&lMotion.mPosition, &lMotion.mColor, &lMotion.mHotspot, &lMotion.mFalloff,
                               &lMotion.mRoll, &lMotion.mTargetPosition})
        Tk3dsReleaseMotionTrack(*lTrack);
    KPqxMemFree(*ioMotion);
    *ioMotion = nullptr;
}

// The node is required and the target optional. A null node is refused before anything is
// allocated, so the caller's pointer keeps its value in that case.
void Tk3dsGetCameraMotionFromNodes(Tk3dsChunk *pNode, Tk3dsChunk *pTarget, Tk3dsCameraMotion **ioMotion)
{
    if (!pNode) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!Tk3dsAllocMotion(ioMotion))
        return;
    Tk3dsCameraMotion &lMotion = **ioMotion;
    Tk3dsReadMotionHeader(pNode, lMotion.mName, kTk3dsMotionNameSize, lMotion.mParentName,
                          kTk3dsMotionParentNameSize, lMotion.mFlags1, lMotion.mFlags2);
    Tk3dsReadMotionTrack(pNode, POS_TRACK_TAG, lMotion.mPosition);
    Tk3dsReadMotionTrack(pNode, FOV_TRACK_TAG, lMotion.mFov);
    Tk3dsReadMotionTrack(pNode, ROLL_TRACK_TAG, lMotion.mRoll);
    Tk3dsReadTarget(pTarget, lMotion);
}

// Fills the record from two nodes: name, parent, flags and five tracks come from the spotlight
// node, and the target's parent, flags and position from the target node, which may be null.
void Tk3dsGetSpotlightMotionFromNodes(Tk3dsChunk *pNode, Tk3dsChunk *pTarget, Tk3dsSpotlightMotion **ioMotion)
{
    if (!pNode) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!Tk3dsAllocMotion(ioMotion))
        return;
    Tk3dsSpotlightMotion &lMotion = **ioMotion;
    Tk3dsReadMotionHeader(pNode, lMotion.mName, kTk3dsMotionNameSize, lMotion.mParentName,
                          kTk3dsMotionParentNameSize, lMotion.mFlags1, lMotion.mFlags2);
    Tk3dsReadMotionTrack(pNode, POS_TRACK_TAG, lMotion.mPosition);
    Tk3dsReadMotionTrack(pNode, COL_TRACK_TAG, lMotion.mColor);
    Tk3dsReadMotionTrack(pNode, HOT_TRACK_TAG, lMotion.mHotspot);
    Tk3dsReadMotionTrack(pNode, FALL_TRACK_TAG, lMotion.mFalloff);
    Tk3dsReadMotionTrack(pNode, ROLL_TRACK_TAG, lMotion.mRoll);
    Tk3dsReadTarget(pTarget, lMotion);
}

// Writes the motion as up to two nodes below KFDATA. Tk3dsPrepareMotionNodes comes first and hands
// back KFDATA and the kept chunks; the target node is added next, then the camera node with its
// tracks, and last the kept chunks are passed on to the new nodes.
void Tk3dsPutCameraMotion(Tk3dsDatabase *pDatabase, const Tk3dsCameraMotion *pMotion)
{
    if (!Tk3dsCheckMotionPut(pDatabase, pMotion))
        return;
    // Cameras are animated in mesh files only.
    if (!pDatabase->mTop || pDatabase->mTop->mTag != M3DMAGIC) {
        // A database without a top and one whose top is not M3DMAGIC get the same error, and
        // nothing has been changed at this point.
        Tk3dsPushError(ERR_INVALID_DATA);
        return;
    }
    const std::string lName = Tk3dsFieldName(pMotion->mName, kTk3dsMotionNameSize);
    Tk3dsChunk *lKept = nullptr;
    Tk3dsChunk *lTargetKept = nullptr;
    Tk3dsChunk *lKfData =
        Tk3dsPrepareMotionNodes(pDatabase, lName.c_str(), CAMERA_NODE_TAG, TARGET_NODE_TAG, &lKept, &lTargetKept);
    Tk3dsChunk *lTarget = lKfData ? Tk3dsWriteTarget(lKfData, lName, *pMotion, 1) : nullptr;
    const std::string lParent = Tk3dsFieldName(pMotion->mParentName, kTk3dsMotionParentNameSize);
    // The error state is tested again because writing the target may have failed; a target that
    // was merely left out does not stop the camera node.
    Tk3dsChunk *lNode = lKfData && !Tk3dsErrorPending()
                            ? Tk3dsAddMotionNode(lKfData, CAMERA_NODE_TAG, lName.c_str(), pMotion->mFlags1,
                                                 pMotion->mFlags2, lParent.c_str())
                            : nullptr;
    if (lNode) {
        Tk3dsWriteMotionTrack(lNode, POS_TRACK_TAG, pMotion->mPosition);
        Tk3dsWriteMotionTrack(lNode, FOV_TRACK_TAG, pMotion->mFov);
        Tk3dsWriteMotionTrack(lNode, ROLL_TRACK_TAG, pMotion->mRoll);
    }
    // Both calls stand outside the test of lNode and run with null nodes too, so the kept chunks
    // are handed on whichever step above failed.
    Tk3dsRestoreMotionXData(lTarget, lTargetKept);
    Tk3dsCloseMotionNode(pDatabase, lNode, lKept);
}

// Follows the same order as the camera put, with the spotlight tags. The database has to pass
// Tk3dsCheckDatabase; the M3DMAGIC test belongs to cameras alone.
void Tk3dsPutSpotlightMotion(Tk3dsDatabase *pDatabase, const Tk3dsSpotlightMotion *pMotion)
{
    if (!Tk3dsCheckMotionPut(pDatabase, pMotion) || !Tk3dsCheckDatabase(pDatabase))
        return;
    const std::string lName = Tk3dsFieldName(pMotion->mName, kTk3dsMotionNameSize);
    Tk3dsChunk *lKept = nullptr;
    Tk3dsChunk *lTargetKept = nullptr;
    Tk3dsChunk *lKfData = Tk3dsPrepareMotionNodes(pDatabase, lName.c_str(), SPOTLIGHT_NODE_TAG, L_TARGET_NODE_TAG,
                                                  &lKept, &lTargetKept);
    // Only the target position goes to this node; the other five tracks are written to the
    // spotlight node below.
    Tk3dsChunk *lTarget = lKfData ? Tk3dsWriteTarget(lKfData, lName, *pMotion, 0) : nullptr;
    const std::string lParent = Tk3dsFieldName(pMotion->mParentName, kTk3dsMotionParentNameSize);
    Tk3dsChunk *lNode = lKfData && !Tk3dsErrorPending()
                            ? Tk3dsAddMotionNode(lKfData, SPOTLIGHT_NODE_TAG, lName.c_str(), pMotion->mFlags1,
                                                 pMotion->mFlags2, lParent.c_str())
                            : nullptr;
    // Without a node there is nothing to hang the tracks on, so all five are skipped together.
    if (lNode) {
        Tk3dsWriteMotionTrack(lNode, POS_TRACK_TAG, pMotion->mPosition);
        Tk3dsWriteMotionTrack(lNode, COL_TRACK_TAG, pMotion->mColor);
        Tk3dsWriteMotionTrack(lNode, HOT_TRACK_TAG, pMotion->mHotspot);
        Tk3dsWriteMotionTrack(lNode, FALL_TRACK_TAG, pMotion->mFalloff);
        Tk3dsWriteMotionTrack(lNode, ROLL_TRACK_TAG, pMotion->mRoll);
    }
    Tk3dsRestoreMotionXData(lTarget, lTargetKept);
    Tk3dsCloseMotionNode(pDatabase, lNode, lKept);
}

// A camera without a target node is still returned, with its target fields empty.
void Tk3dsGetCameraMotionByName(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsCameraMotion **ioMotion)
{
    Tk3dsGetTargetMotionByName(pDatabase, pName, CAMERA_NODE_TAG, TARGET_NODE_TAG, false, ioMotion,
                               Tk3dsGetCameraMotionFromNodes);
}

void Tk3dsGetSpotlightMotionByName(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsSpotlightMotion **ioMotion)
{
    Tk3dsGetTargetMotionByName(pDatabase, pName, SPOTLIGHT_NODE_TAG, L_TARGET_NODE_TAG, false, ioMotion,
                               Tk3dsGetSpotlightMotionFromNodes);
}

// Hands the by-name getter to Tk3dsGetMotionByPosition as a callback, so access by index follows
// the same rules as access by name, including the optional target.
void Tk3dsGetCameraMotionByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, Tk3dsCameraMotion **ioMotion)
{
    Tk3dsGetMotionByPosition(pDatabase, pIndex, CAMERA_NODE_TAG, ioMotion, Tk3dsGetCameraMotionByName);
}

// Stricter than access by name: the callback passes true for pNeedsTarget, so a spotlight without
// a target node is got by name but not by index. That is why a lambda stands here instead of
// Tk3dsGetSpotlightMotionByName.
void Tk3dsGetSpotlightMotionByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, Tk3dsSpotlightMotion **ioMotion)
{
    Tk3dsGetMotionByPosition(pDatabase, pIndex, SPOTLIGHT_NODE_TAG, ioMotion,
                             [](Tk3dsDatabase *pIn, const char *pName, Tk3dsSpotlightMotion **ioFound) {
                                 Tk3dsGetTargetMotionByName(pIn, pName, SPOTLIGHT_NODE_TAG, L_TARGET_NODE_TAG, true,
                                                            ioFound, Tk3dsGetSpotlightMotionFromNodes);
                             });
}

} // namespace pqxsdk_2012_0
