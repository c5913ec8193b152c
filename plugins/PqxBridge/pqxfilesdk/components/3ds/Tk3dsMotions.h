#pragma once
/// \file Tk3dsMotions.h
/// The keyframer motions of the named objects as plain records: one kind each for cameras,
/// spotlights, omni lights and meshes. A motion is got from an object's node chunk (and the
/// target node of a camera or spotlight) and put back as new nodes below KFDATA, replacing the
/// nodes of its name and keeping their application data (XDATA_SECTION). Each kind has the
/// family of operations of the other objects: init, release, count, list names, get by
/// position or name, get from node chunks, put, delete and copy by position or name.
///
/// A track of a motion is a `Tk3dsTrack` as the track chunks hold it: its header's flags and
/// key count, key-count keys and key-count values of the track's kind.

#include "3ds/Tk3dsRecords.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

struct Tk3dsChunk;
struct Tk3dsDatabase;
struct Tk3dsStringList;

/// Field widths of the names in motion records, terminator included; longer names are cut.
inline constexpr uint32_t kTk3dsMotionNameSize = 11;
inline constexpr uint32_t kTk3dsMotionParentNameSize = 23;
inline constexpr uint32_t kTk3dsMotionTargetParentNameSize = 24;
inline constexpr uint32_t kTk3dsMotionInstanceNameSize = 12;

/// The name of the dummy object, the only object node written with its bounding box.
inline constexpr const char *kTk3dsDummyObjectName = "$$$DUMMY";
/// The bit of an object node's second flag word that says it holds a morph smoothing angle.
inline constexpr uint16_t kTk3dsMorphSmoothFlag = 0x02;
inline constexpr float kTk3dsDefaultMorphSmooth = 24.0f;

struct Tk3dsCameraMotion
{
    char mName[kTk3dsMotionNameSize];
    char mParentName[kTk3dsMotionParentNameSize];
    uint16_t mFlags1, mFlags2;
    Tk3dsTrack mPosition, mFov, mRoll;
    char mTargetParentName[kTk3dsMotionTargetParentNameSize];
    Tk3dsTrack mTargetPosition;
    uint16_t mTargetFlags1, mTargetFlags2;
};

struct Tk3dsSpotlightMotion
{
    char mName[kTk3dsMotionNameSize];
    char mParentName[kTk3dsMotionParentNameSize];
    uint16_t mFlags1, mFlags2;
    Tk3dsTrack mPosition, mColor, mHotspot, mFalloff, mRoll;
    char mTargetParentName[kTk3dsMotionTargetParentNameSize];
    Tk3dsTrack mTargetPosition;
    uint16_t mTargetFlags1, mTargetFlags2;
};

struct Tk3dsOmniMotion
{
    char mName[kTk3dsMotionNameSize];
    char mParentName[kTk3dsMotionParentNameSize];
    uint16_t mFlags1, mFlags2;
    Tk3dsTrack mPosition, mColor;
};

struct Tk3dsObjectMotion
{
    char mName[kTk3dsMotionNameSize];
    char mParentName[kTk3dsMotionParentNameSize];
    uint16_t mFlags1, mFlags2;
    Tk3dsPoint mPivot;
    char mInstanceName[kTk3dsMotionInstanceNameSize];
    Tk3dsPoint mBoundMin, mBoundMax;
    Tk3dsTrack mPosition, mRotation, mScale, mMorph, mHide;
    float mMorphSmooth;
};

/// Inits make the record when it is null; every track whose count is not 0 gets that many
/// zeroed keys and default values, the others stay as they are.
void Tk3dsInitCameraMotion(Tk3dsCameraMotion **ioMotion, uint32_t pPosKeys, uint32_t pFovKeys, uint32_t pRollKeys,
                           uint32_t pTargetKeys);
void Tk3dsInitSpotlightMotion(Tk3dsSpotlightMotion **ioMotion, uint32_t pPosKeys, uint32_t pColorKeys,
                              uint32_t pHotspotKeys, uint32_t pFalloffKeys, uint32_t pRollKeys, uint32_t pTargetKeys);
void Tk3dsInitOmniMotion(Tk3dsOmniMotion **ioMotion, uint32_t pPosKeys, uint32_t pColorKeys);
void Tk3dsInitObjectMotion(Tk3dsObjectMotion **ioMotion, uint32_t pPosKeys, uint32_t pRotKeys, uint32_t pScaleKeys,
                           uint32_t pMorphKeys, uint32_t pHideKeys);
void Tk3dsReleaseCameraMotion(Tk3dsCameraMotion **ioMotion);
void Tk3dsReleaseSpotlightMotion(Tk3dsSpotlightMotion **ioMotion);
void Tk3dsReleaseOmniMotion(Tk3dsOmniMotion **ioMotion);
void Tk3dsReleaseObjectMotion(Tk3dsObjectMotion **ioMotion);

uint32_t Tk3dsCountCameraMotions(Tk3dsDatabase *pDatabase);
uint32_t Tk3dsCountSpotlightMotions(Tk3dsDatabase *pDatabase);
uint32_t Tk3dsCountOmniMotions(Tk3dsDatabase *pDatabase);
uint32_t Tk3dsCountObjectMotions(Tk3dsDatabase *pDatabase);
void Tk3dsListCameraMotionNames(Tk3dsDatabase *pDatabase, Tk3dsStringList **outList);
void Tk3dsListSpotlightMotionNames(Tk3dsDatabase *pDatabase, Tk3dsStringList **outList);
void Tk3dsListOmniMotionNames(Tk3dsDatabase *pDatabase, Tk3dsStringList **outList);
void Tk3dsListObjectMotionNames(Tk3dsDatabase *pDatabase, Tk3dsStringList **outList);

/// The target node may be null: the target track then stays empty with flags 0.
void Tk3dsGetCameraMotionFromNodes(Tk3dsChunk *pNode, Tk3dsChunk *pTarget, Tk3dsCameraMotion **ioMotion);
void Tk3dsGetSpotlightMotionFromNodes(Tk3dsChunk *pNode, Tk3dsChunk *pTarget, Tk3dsSpotlightMotion **ioMotion);
void Tk3dsGetOmniMotionFromNode(Tk3dsChunk *pNode, Tk3dsOmniMotion **ioMotion);
/// ERR_WRONG_OBJECT for a node other than an object node.
void Tk3dsGetObjectMotionFromNode(Tk3dsChunk *pNode, Tk3dsObjectMotion **ioMotion);

/// Mesh files only: a database without top or with another top gives ERR_INVALID_DATA.
void Tk3dsPutCameraMotion(Tk3dsDatabase *pDatabase, const Tk3dsCameraMotion *pMotion);
void Tk3dsPutSpotlightMotion(Tk3dsDatabase *pDatabase, const Tk3dsSpotlightMotion *pMotion);
void Tk3dsPutOmniMotion(Tk3dsDatabase *pDatabase, const Tk3dsOmniMotion *pMotion);
void Tk3dsPutObjectMotion(Tk3dsDatabase *pDatabase, const Tk3dsObjectMotion *pMotion);
/// The same put, handing the record's own key and value arrays to the database instead of
/// copies: each track written is left empty, so a caller done with its record saves a copy.
void Tk3dsPutObjectMotionTakingTracks(Tk3dsDatabase *pDatabase, Tk3dsObjectMotion *pMotion);

void Tk3dsDeleteCameraMotionByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex);
void Tk3dsDeleteSpotlightMotionByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex);
void Tk3dsDeleteOmniMotionByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex);
void Tk3dsDeleteObjectMotionByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex);
void Tk3dsDeleteCameraMotion(Tk3dsDatabase *pDatabase, const char *pName);
void Tk3dsDeleteSpotlightMotion(Tk3dsDatabase *pDatabase, const char *pName);
void Tk3dsDeleteOmniMotion(Tk3dsDatabase *pDatabase, const char *pName);
void Tk3dsDeleteObjectMotion(Tk3dsDatabase *pDatabase, const char *pName);
void Tk3dsCopyCameraMotionByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex);
void Tk3dsCopySpotlightMotionByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex);
void Tk3dsCopyOmniMotionByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex);
void Tk3dsCopyObjectMotionByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex);
void Tk3dsCopyCameraMotion(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName);
void Tk3dsCopySpotlightMotion(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName);
void Tk3dsCopyOmniMotion(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName);
void Tk3dsCopyObjectMotion(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName);

/// No node of the name: the record is left as it is. An object node with an instance name is
/// named by the node name, a full stop and the instance name.
void Tk3dsGetCameraMotionByName(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsCameraMotion **ioMotion);
void Tk3dsGetSpotlightMotionByName(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsSpotlightMotion **ioMotion);
void Tk3dsGetOmniMotionByName(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsOmniMotion **ioMotion);
void Tk3dsGetObjectMotionByName(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsObjectMotion **ioMotion);
/// A position not below the count leaves the record as it is; a spotlight is got by position
/// only when its target node exists.
void Tk3dsGetCameraMotionByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, Tk3dsCameraMotion **ioMotion);
void Tk3dsGetSpotlightMotionByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, Tk3dsSpotlightMotion **ioMotion);
void Tk3dsGetOmniMotionByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, Tk3dsOmniMotion **ioMotion);
void Tk3dsGetObjectMotionByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, Tk3dsObjectMotion **ioMotion);

} // namespace pqxsdk_2012_0
