/*
 * Converts the motion of mesh-like scene nodes between Tk3dsObjectMotion records and
 * OBJECT_NODE_TAG chunks. A get checks the node, obtains a record, then fills in the header, the
 * single fields and the five tracks in turn. A put opens a node under its index name, writes the
 * same fields and tracks below it and closes it again. Gets by name and by position only find the
 * node and share one reader, while both puts share one template that differs in whether tracks are
 * copied or moved.
 */
#include "3ds/Tk3dsMotions.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsMotionNodes.h"
#include "3ds/Tk3dsObjectChunks.h"
#include "3ds/Tk3dsObjects.h"
#include "3ds/Tk3dsStrings.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include <cstring>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

// This and the next three constants are the default values given to the tracks on init, one for
// each track that carries a value; the hide track has none.
constexpr Tk3dsPoint kTk3dsObjectOrigin = {0.0f, 0.0f, 0.0f};
constexpr Tk3dsRotation kTk3dsNoRotation = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr Tk3dsPoint kTk3dsUnitScale = {1.0f, 1.0f, 1.0f};
// The default morph name is a single blank, not an empty string.
constexpr Tk3dsMorphName kTk3dsNoMorph = {{' ', '\0'}};

/// The record of the chunk of the tag directly below the node; null when there is none.
const void *Tk3dsNodeRecord(Tk3dsChunk *pNode, int32_t pTag, Tk3dsChunk **outChunk)
{
    *outChunk = Tk3dsFindNextChunk(pNode->mChildren, pTag, nullptr);
    // The chunk goes out beside its record because the caller has to drop the chunk's data once it
    // has copied what it needs.
    return *outChunk ? Tk3dsReadChunkData(*outChunk) : nullptr;
}

// Each field is read, copied and only then has its chunk data dropped, as the record pointer
// refers to that data. A missing chunk sets the field to a default instead of skipping it, so a
// reused record keeps no values from an earlier node.
void Tk3dsReadObjectFields(Tk3dsChunk *pNode, Tk3dsObjectMotion &ioMotion)
{
    Tk3dsChunk *lChunk = nullptr;
    const auto *lPivot = static_cast<const Tk3dsPointRecord *>(Tk3dsNodeRecord(pNode, PIVOT, &lChunk));
    ioMotion.mPivot = lPivot ? lPivot->mPoint : Tk3dsPoint{};
    Tk3dsDropChunkData(lChunk);
    const auto *lInstance = static_cast<const Tk3dsNameRecord *>(Tk3dsNodeRecord(pNode, INSTANCE_NAME, &lChunk));
    Tk3dsCopyFixedName(ioMotion.mInstanceName, kTk3dsMotionInstanceNameSize, lInstance ? lInstance->mName : nullptr);
    Tk3dsDropChunkData(lChunk);
    const auto *lBox = static_cast<const Tk3dsBoundBoxRecord *>(Tk3dsNodeRecord(pNode, BOUNDBOX, &lChunk));
    ioMotion.mBoundMin = lBox ? lBox->mMin : Tk3dsPoint{};
    ioMotion.mBoundMax = lBox ? lBox->mMax : Tk3dsPoint{};
    Tk3dsDropChunkData(lChunk);
    const auto *lSmooth = static_cast<const Tk3dsFloatRecord *>(Tk3dsNodeRecord(pNode, MORPH_SMOOTH, &lChunk));
    // A node without the chunk reads as 0, not as the kTk3dsDefaultMorphSmooth that init gives a
    // new record.
    ioMotion.mMorphSmooth = lSmooth ? lSmooth->mValue : 0.0f;
    Tk3dsDropChunkData(lChunk);
}

// Writes the pivot for each node but the other fields only when they apply. What is left out comes
// back from Tk3dsReadObjectFields as its default: bounds set on a node not named
// kTk3dsDummyObjectName, for example, do not survive a put and a get.
void Tk3dsWriteObjectFields(Tk3dsChunk *pNode, const std::string &pName, const std::string &pInstance,
                            const Tk3dsObjectMotion &pMotion)
{
    if (auto *lPivot = static_cast<Tk3dsPointRecord *>(Tk3dsInsertNewRecord(pNode, PIVOT)))
        lPivot->mPoint = pMotion.mPivot;
    if (!pInstance.empty()) {
        if (auto *lInstance = static_cast<Tk3dsNameRecord *>(Tk3dsInsertNewRecord(pNode, INSTANCE_NAME))) {
            // The chunk needs a string of its own, since pInstance lives only as long as the put.
            lInstance->mName = Tk3dsStrDup(pInstance.c_str());
            if (!lInstance->mName)
                Tk3dsPushError(ERR_NO_MEM);
        }
    }
    if (pName == kTk3dsDummyObjectName) {
        if (auto *lBox = static_cast<Tk3dsBoundBoxRecord *>(Tk3dsInsertNewRecord(pNode, BOUNDBOX)))
            *lBox = {pMotion.mBoundMin, pMotion.mBoundMax};
    }
    // The flag in the record decides, not the value, so a smoothing angle set without the flag is
    // not written.
    if (pMotion.mFlags2 & kTk3dsMorphSmoothFlag) {
        if (auto *lSmooth = static_cast<Tk3dsFloatRecord *>(Tk3dsInsertNewRecord(pNode, MORPH_SMOOTH)))
            lSmooth->mValue = pMotion.mMorphSmooth;
    }
}

} // namespace

void Tk3dsInitObjectMotion(Tk3dsObjectMotion **ioMotion, uint32_t pPosKeys, uint32_t pRotKeys, uint32_t pScaleKeys,
                           uint32_t pMorphKeys, uint32_t pHideKeys)
{
    // Has to be worked out before the allocation, which fills in *ioMotion. A record passed in for
    // reuse keeps its own mMorphSmooth.
    const bool lNew = ioMotion && !*ioMotion;
    if (!Tk3dsAllocMotion(ioMotion))
        return;
    Tk3dsObjectMotion &lMotion = **ioMotion;
    if (lNew)
        lMotion.mMorphSmooth = kTk3dsDefaultMorphSmooth;
    Tk3dsInitMotionTrack(lMotion.mPosition, POS_TRACK_TAG, pPosKeys, &kTk3dsObjectOrigin);
    Tk3dsInitMotionTrack(lMotion.mRotation, ROT_TRACK_TAG, pRotKeys, &kTk3dsNoRotation);
    Tk3dsInitMotionTrack(lMotion.mScale, SCL_TRACK_TAG, pScaleKeys, &kTk3dsUnitScale);
    Tk3dsInitMotionTrack(lMotion.mMorph, MORPH_TRACK_TAG, pMorphKeys, &kTk3dsNoMorph);
    Tk3dsInitMotionTrack(lMotion.mHide, HIDE_TRACK_TAG, pHideKeys, nullptr);
}

// The tracks are released first because they are reached through the record. The caller's pointer
// is then cleared, so a second call returns at the guard.
void Tk3dsReleaseObjectMotion(Tk3dsObjectMotion **ioMotion)
{
    if (!ioMotion || !*ioMotion)
        return;
    Tk3dsObjectMotion &lMotion = **ioMotion;
    for (Tk3dsTrack *lTrack : {&lMotion.mPosition, &lMotion.mRotation, &lMotion.mScale, &lMotion.mMorph, &lMotion.mHide})
        Tk3dsReleaseMotionTrack(*lTrack);
    KPqxMemFree(*ioMotion);
    *ioMotion = nullptr;
}

void Tk3dsGetObjectMotionFromNode(Tk3dsChunk *pNode, Tk3dsObjectMotion **ioMotion)
{
    if (!pNode) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // Tested before a record is obtained, so a node of another type leaves *ioMotion as it was.
    if (pNode->mTag != OBJECT_NODE_TAG) {
        Tk3dsPushError(ERR_WRONG_OBJECT);
        return;
    }
    if (!Tk3dsAllocMotion(ioMotion))
        return;
    Tk3dsObjectMotion &lMotion = **ioMotion;
    Tk3dsReadMotionHeader(pNode, lMotion.mName, kTk3dsMotionNameSize, lMotion.mParentName,
                          kTk3dsMotionParentNameSize, lMotion.mFlags1, lMotion.mFlags2);
    Tk3dsReadObjectFields(pNode, lMotion);
    Tk3dsReadMotionTrack(pNode, POS_TRACK_TAG, lMotion.mPosition);
    Tk3dsReadMotionTrack(pNode, ROT_TRACK_TAG, lMotion.mRotation);
    Tk3dsReadMotionTrack(pNode, SCL_TRACK_TAG, lMotion.mScale);
    Tk3dsReadMotionTrack(pNode, MORPH_TRACK_TAG, lMotion.mMorph);
    Tk3dsReadMotionTrack(pNode, HIDE_TRACK_TAG, lMotion.mHide);
}

namespace {

/// The put of a const record copies its tracks; of any other record, it moves them.
template <class Motion>
void Tk3dsPutObjectMotionWith(Tk3dsDatabase *pDatabase, Motion *pMotion)
{
    // A null record gives empty names here, and the call still goes on to Tk3dsOpenMotionNode,
    // which must then give no node, as the record is used below whenever there is one.
    const std::string lName = pMotion ? Tk3dsFieldName(pMotion->mName, kTk3dsMotionNameSize) : std::string();
    const std::string lInstance =
        pMotion ? Tk3dsFieldName(pMotion->mInstanceName, kTk3dsMotionInstanceNameSize) : std::string();
    // The node index names an instance by node name, full stop and instance name.
    Tk3dsChunk *lKept = nullptr;
    Tk3dsChunk *lNode = Tk3dsOpenMotionNode(pDatabase, pMotion, OBJECT_NODE_TAG,
                                            lInstance.empty() ? lName : lName + "." + lInstance, &lKept);
    if (lNode) {
        Tk3dsWriteObjectFields(lNode, lName, lInstance, *pMotion);
        // A const Motion makes its tracks const as well, and that is how Tk3dsPutMotionTrack tells
        // copying from moving.
        Tk3dsPutMotionTrack(lNode, POS_TRACK_TAG, pMotion->mPosition);
        Tk3dsPutMotionTrack(lNode, ROT_TRACK_TAG, pMotion->mRotation);
        Tk3dsPutMotionTrack(lNode, SCL_TRACK_TAG, pMotion->mScale);
        Tk3dsPutMotionTrack(lNode, MORPH_TRACK_TAG, pMotion->mMorph);
        Tk3dsPutMotionTrack(lNode, HIDE_TRACK_TAG, pMotion->mHide);
    }
    // Closing also runs when no node was opened, so that whatever lKept holds is still dealt with.
    if (pDatabase)
        Tk3dsCloseMotionNode(pDatabase, lNode, lKept);
}

} // namespace

void Tk3dsPutObjectMotion(Tk3dsDatabase *pDatabase, const Tk3dsObjectMotion *pMotion)
{
    Tk3dsPutObjectMotionWith(pDatabase, pMotion);
}

// The missing const selects the moving form. The record itself is not freed here and stays with
// the caller.
void Tk3dsPutObjectMotionTakingTracks(Tk3dsDatabase *pDatabase, Tk3dsObjectMotion *pMotion)
{
    Tk3dsPutObjectMotionWith(pDatabase, pMotion);
}

void Tk3dsGetObjectMotionByName(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsObjectMotion **ioMotion)
{
    if (!ioMotion) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // When no node is found, the caller's record is not touched.
    if (Tk3dsChunk *lNode = Tk3dsFindNode(pDatabase, pName, OBJECT_NODE_TAG))
        Tk3dsGetObjectMotionFromNode(lNode, ioMotion);
}

void Tk3dsGetObjectMotionByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, Tk3dsObjectMotion **ioMotion)
{
    if (!ioMotion) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!Tk3dsCheckDatabase(pDatabase))
        return;
    if (Tk3dsChunk *lNode = Tk3dsGetNodeByIndex(pDatabase, pIndex, OBJECT_NODE_TAG))
        Tk3dsGetObjectMotionFromNode(lNode, ioMotion);
}

} // namespace pqxsdk_2012_0
