#pragma once
/// \file Tk3dsSettings.h
/// The settings of a whole 3DS scene as plain records: the background, the mesh settings
/// (master scale, shadows, ambient light) and the keyframer settings (length, current frame,
/// active segment). Each has an init, a release, a get from a database, a put into one and a
/// copy of its chunks between two databases.

#include <cstdint>

namespace pqxsdk_2012_0 {

struct Tk3dsChunk;
struct Tk3dsDatabase;

struct Tk3dsColor
{
    float mRed, mGreen, mBlue;
};

enum Tk3dsBackgroundKind : int32_t
{
    kTk3dsNoBackground = 0,
    kTk3dsSolidBackground = 1,
    kTk3dsGradientBackground = 2,
    kTk3dsBitmapBackground = 3,
};

struct Tk3dsBackground
{
    char *mBitmapName; // owned; null or empty when there is none
    Tk3dsColor mSolidColor;
    float mGradientMidpoint;
    Tk3dsColor mGradientTop, mGradientMiddle, mGradientBottom;
    int32_t mKind;
};

struct Tk3dsMeshSettings
{
    float mMasterScale;
    float mShadowBias;
    float mRayBias;
    int16_t mShadowMapSize;
    float mShadowFilter;
    Tk3dsColor mAmbientLight;
    float mOConsts[3];
};

struct Tk3dsKfSegment
{
    bool mUse;
    int32_t mBegin, mEnd;
};

struct Tk3dsKfSettings
{
    int32_t mAnimLength;
    int32_t mCurrentFrame;
    Tk3dsKfSegment mSegment;
};

void Tk3dsInitBackground(Tk3dsBackground **ioBackground);
void Tk3dsReleaseBackground(Tk3dsBackground **ioBackground);
/// Leaves the record as it is when the database has no MDATA.
void Tk3dsGetBackground(Tk3dsDatabase *pDatabase, Tk3dsBackground **ioBackground);
/// Writes all three definitions and the USE chunk of the record's kind (none for kind 0).
void Tk3dsPutBackground(Tk3dsDatabase *pDatabase, const Tk3dsBackground *pBackground);
void Tk3dsCopyBackground(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource);

Tk3dsMeshSettings *Tk3dsInitMeshSettings(Tk3dsMeshSettings **ioSettings);
void Tk3dsReleaseMeshSettings(Tk3dsMeshSettings **ioSettings);
/// Leaves the record as it is when the database has no MDATA.
void Tk3dsGetMeshSettings(Tk3dsDatabase *pDatabase, Tk3dsMeshSettings **ioSettings);
void Tk3dsPutMeshSettings(Tk3dsDatabase *pDatabase, const Tk3dsMeshSettings *pSettings);
/// Copies every setting but the ambient light.
void Tk3dsCopyMeshSettings(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource);

void Tk3dsInitKfSettings(Tk3dsKfSettings **ioSettings);
void Tk3dsInitKfFrames(Tk3dsKfSettings *pSettings);
void Tk3dsInitKfSegment(Tk3dsKfSegment *pSegment);
void Tk3dsReleaseKfSettings(Tk3dsKfSettings **ioSettings);
/// Adds an empty KFDATA to a database without one.
void Tk3dsGetKfSettings(Tk3dsDatabase *pDatabase, Tk3dsKfSettings **ioSettings);
void Tk3dsPutKfSettings(Tk3dsDatabase *pDatabase, const Tk3dsKfSettings *pSettings);
void Tk3dsCopyKfSettings(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource);

/// The MDATA found depth-first below the top, made and inserted below the top when missing.
Tk3dsChunk *Tk3dsGetOrAddMeshData(Tk3dsDatabase *pDatabase);
/// The first steps of a settings put: the record and the database tested, then MDATA found or
/// made; null when one of them fails.
Tk3dsChunk *Tk3dsMeshDataForPut(Tk3dsDatabase *pDatabase, const void *pRecord);
/// Appends a COLOR_F or LIN_COLOR_F chunk holding the colour below the parent.
void Tk3dsAppendColorChunk(Tk3dsChunk *pParent, int32_t pTag, const Tk3dsColor &pColor);
/// For each child of the source container with one of the tags: the destination container's
/// child of that tag is cleared and a deep copy of the source child is inserted.
void Tk3dsCopyTaggedChildren(Tk3dsChunk *pDestination, const Tk3dsChunk *pSource, const int32_t *pTags,
                             int pTagCount);

} // namespace pqxsdk_2012_0
