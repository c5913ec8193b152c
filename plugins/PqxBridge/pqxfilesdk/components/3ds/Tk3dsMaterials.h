#pragma once
/// \file Tk3dsMaterials.h
/// The materials of a 3DS file as plain records: colours, percentages, shading and flags,
/// sixteen texture maps (eight maps, each with a mask) with their procedural data, and the
/// automatic reflection settings. Materials are MAT_ENTRY chunks below MDATA in mesh and
/// project files and directly below the top of a material library.

#include "3ds/Tk3dsSettings.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

struct Tk3dsChunk;
struct Tk3dsDatabase;
struct Tk3dsStringList;

/// Field widths, terminator included; longer names are cut.
inline constexpr uint32_t kTk3dsMaterialNameSize = 20;
inline constexpr uint32_t kTk3dsMapNameSize = 16;

/// The sixteen maps of a material, in the order they are written.
enum Tk3dsMaterialMap : int
{
    kTk3dsTextureMap,
    kTk3dsTextureMask,
    kTk3dsTexture2Map,
    kTk3dsTexture2Mask,
    kTk3dsOpacityMap,
    kTk3dsOpacityMask,
    kTk3dsBumpMap,
    kTk3dsBumpMask,
    kTk3dsSpecularMap,
    kTk3dsSpecularMask,
    kTk3dsShininessMap,
    kTk3dsShininessMask,
    kTk3dsSelfIllumMap,
    kTk3dsSelfIllumMask,
    kTk3dsReflectionMap,
    kTk3dsReflectionMask,
    kTk3dsMaterialMapCount
};

struct Tk3dsMap
{
    char mName[kTk3dsMapNameSize]; // empty: no map
    float mPercent;
    int32_t mTiling; // 1 tile, 2 no tiling, 3 decal
    bool mIgnoreAlpha;
    int32_t mFilter; // 0 pyramidal, 1 summed area
    float mBlur;
    bool mMirror, mNegative;
    float mUScale, mVScale, mUOffset, mVOffset, mRotation;
    int32_t mTint; // 0 none, 1 to 4
    Tk3dsColor mColor1, mColor2, mRedTint, mGreenTint, mBlueTint;
    uint32_t mProcDataSize;
    void *mProcData;
};

struct Tk3dsMaterial
{
    char mName[kTk3dsMaterialNameSize];
    Tk3dsColor mAmbient, mDiffuse, mSpecular;
    float mShininess, mShinStrength, mReflectBlur, mTransparency, mTransFalloff, mSelfIllumPct;
    float mWireSize;
    int32_t mShading;
    bool mUseRefBlur, mUseTransFalloff, mTwoSided, mSelfIllum, mAdditive, mWire, mWireAbs, mFaceMap;
    int32_t mSoften;
    Tk3dsMap mMaps[kTk3dsMaterialMapCount];
    bool mUseAutoReflection, mFirstFrameOnly, mFlatMirror;
    int32_t mMapSize, mFrameStep;
};

void Tk3dsInitMap(Tk3dsMap *pMap);
void Tk3dsInitMaterial(Tk3dsMaterial **ioMaterial);
void Tk3dsReleaseMaterial(Tk3dsMaterial **ioMaterial);
uint32_t Tk3dsCountMaterials(Tk3dsDatabase *pDatabase);
void Tk3dsListMaterialNames(Tk3dsDatabase *pDatabase, Tk3dsStringList **ioList);
void Tk3dsGetMaterialByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, Tk3dsMaterial **ioMaterial);
void Tk3dsGetMaterialByName(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsMaterial **ioMaterial);
/// ERR_INVALID_CHUNK for a chunk the get does not know, ERR_UNFOUND_CHUNK for a diffuse or
/// specular colour without its colour chunk; the record keeps what was read before.
void Tk3dsGetMaterialFromChunk(Tk3dsChunk *pEntry, Tk3dsMaterial **ioMaterial);
void Tk3dsPutMaterial(Tk3dsDatabase *pDatabase, const Tk3dsMaterial *pMaterial);
void Tk3dsDeleteMaterialByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex);
void Tk3dsDeleteMaterial(Tk3dsDatabase *pDatabase, const char *pName);
void Tk3dsCopyMaterialByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex);
void Tk3dsCopyMaterial(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName);
void Tk3dsGetMap(Tk3dsChunk *pMapChunk, Tk3dsMap *pMap);
/// A map with an empty name writes nothing.
void Tk3dsPutMap(Tk3dsChunk *pParent, const Tk3dsMap *pMap);
/// INT_PERCENTAGE below the chunk / 100, else FLOAT_PERCENTAGE, else 0.
float Tk3dsGetPercentage(Tk3dsChunk *pChunk);
/// The test of the material operations: a material library, mesh or project file.
bool Tk3dsCheckMaterialTop(Tk3dsDatabase *pDatabase);
/// Where a database keeps its materials: the top of a material library, else MDATA, made when
/// missing.
Tk3dsChunk *Tk3dsMaterialContainer(Tk3dsDatabase *pDatabase);

} // namespace pqxsdk_2012_0
