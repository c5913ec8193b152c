#pragma once
/// \file Tk3dsRecords.h
/// The data records of 3DS chunks in memory, one kind per layout of a chunk's own data, with
/// the elements several records share. Every field has the width of its value in the file;
/// strings and arrays are owned and come from the SDK allocator. Where a record's memory order
/// differs from the file's, the comment says so.

#include <cstdint>

namespace pqxsdk_2012_0 {

struct Tk3dsPoint
{
    float mX, mY, mZ;
};

struct Tk3dsTexVert
{
    float mU, mV;
};

struct Tk3dsFace
{
    uint16_t mV1, mV2, mV3, mFlags;
};

/// In the file: flags, the two values, key count (14 bytes).
struct Tk3dsTrackHeader
{
    uint16_t mFlags;
    uint32_t mValue1, mValue2; // kept as read, 0 in tracks made in memory
    uint32_t mKeyCount;
};

/// Flag bits of a key: which of the floats follow frame and flags in the file, in bit order.
enum Tk3dsKeyFlag : uint16_t
{
    kTk3dsKeyTension = 0x01,
    kTk3dsKeyContinuity = 0x02,
    kTk3dsKeyBias = 0x04,
    kTk3dsKeyEaseTo = 0x08,
    kTk3dsKeyEaseFrom = 0x10,
};

/// 6 to 26 bytes in the file: frame, flags and the floats of the set flag bits.
struct Tk3dsKeyHeader
{
    uint32_t mFrame;
    uint16_t mFlags;
    float mTension, mContinuity, mBias, mEaseTo, mEaseFrom;
};

/// A keyframe track: the header, key-count keys and key-count values of the track's kind
/// (`Tk3dsPoint` for positions and scales, `Tk3dsRotation`, `Tk3dsColorF`, float,
/// `Tk3dsMorphName`); a hide track has no values. In the file each key header is followed by
/// its value.
struct Tk3dsTrack
{
    Tk3dsTrackHeader mHeader;
    Tk3dsKeyHeader *mKeys;
    void *mValues;
};

struct Tk3dsRotation
{
    float mAngle, mX, mY, mZ;
};

/// The longest morph target name, without its terminator.
inline constexpr uint32_t kTk3dsMorphNameLength = 12;

struct Tk3dsMorphName
{
    char mName[kTk3dsMorphNameLength + 1];
};

/// The longest name of the name records, without its terminator.
inline constexpr uint32_t kTk3dsNameLength = 63;
/// The longest KFHDR file name.
inline constexpr uint32_t kTk3dsKfFileNameLength = 512;
/// The width of VIEWPORT_DATA's name field in the file.
inline constexpr uint32_t kTk3dsViewportNameWidth = 64;

struct Tk3dsLongRecord
{
    int32_t mValue;
};

struct Tk3dsFloatRecord
{
    float mValue;
};

struct Tk3dsShortRecord
{
    int16_t mValue;
};

struct Tk3dsUShortRecord
{
    uint16_t mValue;
};

struct Tk3dsByteRecord
{
    uint8_t mValue;
};

struct Tk3dsColor24
{
    uint8_t mRed, mGreen, mBlue;
};

struct Tk3dsColorF
{
    float mRed, mGreen, mBlue;
};

struct Tk3dsPointRecord
{
    Tk3dsPoint mPoint;
};

/// FOG and DISTANCE_CUE.
struct Tk3dsFogRecord
{
    float mNearPlane, mNearDensity, mFarPlane, mFarDensity;
};

struct Tk3dsLayerFogRecord
{
    float mZMin, mZMax, mDensity;
    uint32_t mType;
};

/// The six side views; the file holds the width first, then the target.
struct Tk3dsViewRecord
{
    Tk3dsPoint mTarget;
    float mWidth;
};

/// The file holds the four floats first, then the target.
struct Tk3dsViewUserRecord
{
    Tk3dsPoint mTarget;
    float mWidth, mHorizontalAngle, mVerticalAngle, mBackAngle;
};

struct Tk3dsSpotlightRecord
{
    Tk3dsPoint mTarget;
    float mHotspot, mFalloff;
};

/// 10 bytes in the file.
struct Tk3dsLocalShadowRecord
{
    float mBias, mFilter;
    int16_t mMapSize;
};

struct Tk3dsCameraRecord
{
    Tk3dsPoint mPosition, mTarget;
    float mRoll, mFocalLength;
};

struct Tk3dsCamRangesRecord
{
    float mNear, mFar;
};

struct Tk3dsBoundBoxRecord
{
    Tk3dsPoint mMin, mMax;
};

struct Tk3dsKfSegRecord
{
    int32_t mFirst, mLast;
};

struct Tk3dsViewportLayoutRecord
{
    int16_t mValues[7];
};

struct Tk3dsViewportSizeRecord
{
    uint16_t mValues[4];
};

/// VIEWPORT_DATA and VIEWPORT_DATA_3; the name is a fixed 64-byte field in the file.
struct Tk3dsViewportDataRecord
{
    int16_t mValues[7];
    float mZoom;
    Tk3dsPoint mCenter;
    float mHorizontalAngle, mVerticalAngle;
    char *mCameraName;
};

struct Tk3dsAcubicRecord
{
    int8_t mShadeLevel, mAntiAlias;
    int16_t mFlags;
    uint32_t mMapSize, mFrameInterval;
};

struct Tk3dsMeshMatrixRecord
{
    float mValues[12];
};

/// 86 bytes in the file.
struct Tk3dsMeshTextureInfoRecord
{
    uint16_t mMapType;
    float mTileX, mTileY;
    Tk3dsPoint mIcon;
    float mScaling;
    float mMatrix[12];
    float mPlanarWidth, mPlanarHeight, mCylinderHeight;
};

/// The name records, XDATA_APPNAME and XDATA_STRING, and PARENT_NAME (in memory only).
struct Tk3dsNameRecord
{
    char *mName;
};

struct Tk3dsBoxMapRecord
{
    char *mNames[6];
};

struct Tk3dsNodeHeaderRecord
{
    char *mName;
    uint16_t mFlags1, mFlags2;
    int16_t mParentIndex; // -1: no parent
};

struct Tk3dsKfHeaderRecord
{
    int16_t mRevision;
    char *mFileName;
    int32_t mAnimationLength;
};

struct Tk3dsPointArrayRecord
{
    uint16_t mCount;
    Tk3dsPoint *mPoints;
};

struct Tk3dsPointFlagArrayRecord
{
    uint16_t mCount;
    int16_t *mFlags;
};

struct Tk3dsFaceArrayRecord
{
    uint16_t mCount;
    Tk3dsFace *mFaces;
};

struct Tk3dsTexVertsRecord
{
    uint16_t mCount;
    Tk3dsTexVert *mTexVerts;
};

struct Tk3dsMatGroupRecord
{
    char *mMaterialName;
    uint16_t mCount;
    uint16_t *mFaces; // null when count is 0
};

/// The file holds the masks alone; their count follows from the chunk's size.
struct Tk3dsSmoothGroupRecord
{
    uint16_t mCount;
    uint32_t *mGroups;
};

/// PROC_DATA, the procedural material blocks and XDATA_ENTRY: the file holds the bytes alone.
struct Tk3dsSizedBlockRecord
{
    uint32_t mSize;
    void *mData;
};

} // namespace pqxsdk_2012_0
