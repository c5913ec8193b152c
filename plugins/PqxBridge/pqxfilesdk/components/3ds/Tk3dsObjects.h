#pragma once
/// \file Tk3dsObjects.h
/// The named objects of a 3DS scene as plain records: meshes, cameras, omni lights and
/// spotlights. Each kind has one family of operations: init, release, count, list names, get by
/// position or name, get from an object chunk, put, delete and copy by position or name. Gets
/// work on a deep copy of the object and take its arrays over, so the database keeps no chunk
/// data of the object afterwards; puts copy everything they write and reuse an object of the
/// same name in its place, keeping its application data (XDATA_SECTION).

#include "3ds/Tk3dsRecords.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

struct Tk3dsChunk;
struct Tk3dsDatabase;
struct Tk3dsStringList;

/// Field widths of the names in records, terminator included; longer names are cut.
inline constexpr uint32_t kTk3dsObjectNameSize = 11;
inline constexpr uint32_t kTk3dsMatGroupNameSize = 17;
inline constexpr uint32_t kTk3dsProcNameSize = 16;

/// The arrays of a mesh, for `Tk3dsInitMesh`, `Tk3dsAllocMeshArrays` and `Tk3dsFreeMeshArrays`.
enum Tk3dsMeshArray : uint32_t
{
    kTk3dsMeshVertices = 0x01,
    kTk3dsMeshTexVerts = 0x02,
    kTk3dsMeshFaces = 0x04,
    kTk3dsMeshMatGroups = 0x08,
    kTk3dsMeshSmoothGroups = 0x10,
    kTk3dsMeshProcData = 0x20,
    kTk3dsMeshVertexFlags = 0x40,
};

/// The code a failed chunk creation during a mesh put reports.
inline constexpr int32_t kTk3dsMeshChunkFailure = 21;

struct Tk3dsMatGroup
{
    char mMaterialName[kTk3dsMatGroupNameSize];
    uint16_t mFaceCount;
    uint16_t *mFaces;
};

struct Tk3dsMesh
{
    char mName[kTk3dsObjectNameSize];
    bool mHidden, mVisLofter, mMatte, mDoesntCast, mFast, mDontRcvShadow, mFrozen;
    uint16_t mVertexCount;
    Tk3dsPoint *mVertices;
    uint16_t mVertexFlagCount;
    uint16_t *mVertexFlags;
    uint16_t mTexVertCount;
    Tk3dsTexVert *mTexVerts;
    bool mUseMapInfo;
    uint16_t mMapType;
    float mTileX, mTileY;
    Tk3dsPoint mIconPos;
    float mIconScaling;
    float mMapMatrix[12];
    float mPlanarIconWidth, mPlanarIconHeight, mCylinderIconHeight;
    float mMeshMatrix[12];
    uint16_t mFaceCount;
    Tk3dsFace *mFaces;
    uint32_t *mSmoothGroups; // one mask per face
    bool mUseBoxMap;
    char mBoxMap[6][kTk3dsMatGroupNameSize];
    uint8_t mMeshColor;
    uint16_t mMatGroupCount;
    Tk3dsMatGroup *mMatGroups;
    bool mUseProcedural;
    uint32_t mProcDataSize;
    char mProcName[kTk3dsProcNameSize];
    void *mProcData;
};

struct Tk3dsCamera
{
    char mName[kTk3dsObjectNameSize];
    Tk3dsPoint mPosition;
    Tk3dsPoint mTarget;
    float mRoll;
    float mFov; // degrees; the file holds the lens, 2400 / fov
    bool mShowCone;
    float mNearRange, mFarRange;
};

struct Tk3dsSpotlight
{
    Tk3dsPoint mTarget;
    float mHotspot, mFalloff;
    float mRoll;
    float mAspect;
    bool mShadowed, mRayShadows, mLocalShadow;
    float mShadowBias, mShadowFilter;
    int16_t mShadowMapSize;
    float mRayBias;
    bool mRectangular, mSeeCone, mOvershoot, mProjector;
    char *mProjectorName;
};

struct Tk3dsLight
{
    char mName[kTk3dsObjectNameSize];
    Tk3dsPoint mPosition;
    Tk3dsColorF mColor;
    float mMultiplier;
    bool mOff, mAttenuate;
    float mInnerRange, mOuterRange;
    Tk3dsStringList *mExclude;
    Tk3dsSpotlight *mSpot; // null for an omni light
};

void Tk3dsInitMesh(Tk3dsMesh **ioMesh, uint16_t pVertexCount, uint16_t pFaceCount, uint32_t pArrays);
void Tk3dsReleaseMesh(Tk3dsMesh **ioMesh);
/// Sizes each named array to its count, keeping contents; a count of 0 releases the array.
void Tk3dsAllocMeshArrays(Tk3dsMesh *pMesh, uint32_t pArrays);
void Tk3dsFreeMeshArrays(Tk3dsMesh *pMesh, uint32_t pArrays);
/// Gives the group a zeroed face list; the group's face count is left to the caller.
void Tk3dsAllocMatGroupFaces(Tk3dsMesh *pMesh, uint16_t pGroup, uint16_t pFaceCount);
/// The first MSH_MAT_GROUP found depth-first and its following MSH_MAT_GROUP siblings.
uint16_t Tk3dsCountMatGroupChunks(Tk3dsChunk *pChunk);
uint32_t Tk3dsCountMeshes(Tk3dsDatabase *pDatabase);
void Tk3dsListMeshNames(Tk3dsDatabase *pDatabase, Tk3dsStringList **ioList);
void Tk3dsGetMeshByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, Tk3dsMesh **ioMesh);
void Tk3dsGetMeshByName(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsMesh **ioMesh);
void Tk3dsGetMeshFromChunk(Tk3dsChunk *pObject, Tk3dsMesh **ioMesh);
void Tk3dsPutMesh(Tk3dsDatabase *pDatabase, const Tk3dsMesh *pMesh);
void Tk3dsDeleteMeshByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex);
void Tk3dsDeleteMesh(Tk3dsDatabase *pDatabase, const char *pName);
void Tk3dsCopyMeshByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex);
void Tk3dsCopyMesh(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName);

void Tk3dsInitCamera(Tk3dsCamera **ioCamera);
void Tk3dsReleaseCamera(Tk3dsCamera **ioCamera);
uint32_t Tk3dsCountCameras(Tk3dsDatabase *pDatabase);
void Tk3dsListCameraNames(Tk3dsDatabase *pDatabase, Tk3dsStringList **ioList);
void Tk3dsGetCameraByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, Tk3dsCamera **ioCamera);
/// ERR_WRONG_OBJECT when the named object is no camera.
void Tk3dsGetCameraByName(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsCamera **ioCamera);
void Tk3dsGetCameraFromChunk(Tk3dsChunk *pObject, Tk3dsCamera **ioCamera);
/// Mesh files only: a project file gives ERR_WRONG_DATABASE.
void Tk3dsPutCamera(Tk3dsDatabase *pDatabase, const Tk3dsCamera *pCamera);
void Tk3dsDeleteCameraByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex);
void Tk3dsDeleteCamera(Tk3dsDatabase *pDatabase, const char *pName);
void Tk3dsCopyCameraByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex);
void Tk3dsCopyCamera(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName);

void Tk3dsInitLight(Tk3dsLight **ioLight);
void Tk3dsInitSpotlight(Tk3dsLight **ioLight);
void Tk3dsReleaseLight(Tk3dsLight **ioLight);
void Tk3dsGetLightFromChunk(Tk3dsChunk *pObject, Tk3dsLight **ioLight);
/// Writes a spotlight when the record has a spot part, else an omni light.
void Tk3dsPutLight(Tk3dsDatabase *pDatabase, const Tk3dsLight *pLight);
/// A chunk of the tag holding the 4-byte value, inserted below the parent.
void Tk3dsAddValueChunk(Tk3dsChunk *pParent, int32_t pTag, const void *pValue);
uint32_t Tk3dsCountOmniLights(Tk3dsDatabase *pDatabase);
void Tk3dsListOmniLightNames(Tk3dsDatabase *pDatabase, Tk3dsStringList **ioList);
void Tk3dsGetOmniLightByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, Tk3dsLight **ioLight);
/// ERR_WRONG_OBJECT when the named object is no light.
void Tk3dsGetOmniLightByName(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsLight **ioLight);
void Tk3dsPutOmniLight(Tk3dsDatabase *pDatabase, const Tk3dsLight *pLight);
/// Positions count omni lights only, as for the count and the gets.
void Tk3dsDeleteOmniLightByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex);
void Tk3dsDeleteOmniLight(Tk3dsDatabase *pDatabase, const char *pName);
void Tk3dsCopyOmniLightByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex);
void Tk3dsCopyOmniLight(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName);
uint32_t Tk3dsCountSpotlights(Tk3dsDatabase *pDatabase);
void Tk3dsListSpotlightNames(Tk3dsDatabase *pDatabase, Tk3dsStringList **ioList);
void Tk3dsGetSpotlightByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, Tk3dsLight **ioLight);
void Tk3dsGetSpotlightByName(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsLight **ioLight);
void Tk3dsPutSpotlight(Tk3dsDatabase *pDatabase, const Tk3dsLight *pLight);
void Tk3dsDeleteSpotlightByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex);
void Tk3dsDeleteSpotlight(Tk3dsDatabase *pDatabase, const char *pName);
void Tk3dsCopySpotlightByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex);
void Tk3dsCopySpotlight(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName);

/// The first step of the puts: the named object of the name is emptied (a copy of its first
/// XDATA_SECTION kept) and reused in its place, or, when not in place, left deleted; else, or
/// then, a new NAMED_OBJECT is inserted below MDATA. The object is given the name and the
/// object index is marked dirty.
Tk3dsChunk *Tk3dsPrepareNamedObject(Tk3dsDatabase *pDatabase, const char *pName, bool pInPlace,
                                    Tk3dsChunk **outKeptXData);
/// Copies a name into a fixed field, cut to fit; null gives an empty field.
void Tk3dsCopyFixedName(char *outField, uint32_t pFieldSize, const char *pName);

} // namespace pqxsdk_2012_0
