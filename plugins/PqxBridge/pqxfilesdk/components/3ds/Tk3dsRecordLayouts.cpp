/*
 * Tables that turn a 3DS chunk tag into a description of its data record. Each layout constant is
 * built at compile time and lists a record's fields in the order the file stores them, paired with
 * the offset of each field in memory, so the two orders may differ. Tk3dsRecordInfoOf picks the
 * record kind for a tag and, for records of fixed shape, points at one of these constants; for
 * tracks it names the value kept with each key. Nothing here reads a file or changes state: a
 * lookup depends on the tag alone.
 */
#include "3ds/Tk3dsRecordLayouts.h"

#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsTags.h"

#include <cstddef>
#include <initializer_list>

namespace pqxsdk_2012_0 {

namespace {

// Copies the fields in list order, and that order is what defines the file order, so reordering a
// list changes the format. mFields has 24 places; since the layouts are constexpr, a list with
// more fields fails to compile instead of writing past the array. The record size is cut to 16
// bits, so a record must stay below 65536 bytes.
constexpr Tk3dsFixedLayout Tk3dsLayout(size_t pRecordSize, std::initializer_list<Tk3dsField> pFields)
{
    // The braces zero the whole layout: mFieldCount has to start at 0 because it serves as the
    // write index below, and unused places stay zero.
    Tk3dsFixedLayout lLayout{};
    lLayout.mRecordSize = static_cast<uint16_t>(pRecordSize);
    for (const Tk3dsField &lField : pFields)
        lLayout.mFields[lLayout.mFieldCount++] = lField;
    return lLayout;
}

// The field kind must match the member's declared type in width and sign, because only the kind
// and the offset survive in the table and the compiler does not compare them. The offset comes
// from offsetof, so records have to stay plain standard-layout structs.
#define TK3DS_FIELD(kind, Type, member) Tk3dsField{Tk3dsFieldKind::kind, static_cast<uint16_t>(offsetof(Type, member))}
#define TK3DS_FLOAT(Type, member) TK3DS_FIELD(kFloat, Type, member)
// Expands to three separate fields, X, Y, Z, joined by commas, so it is usable only inside a field
// list and takes three of the 24 places.
#define TK3DS_POINT(Type, member) TK3DS_FLOAT(Type, member.mX), TK3DS_FLOAT(Type, member.mY), TK3DS_FLOAT(Type, member.mZ)

constexpr Tk3dsFixedLayout kTk3dsLong = Tk3dsLayout(sizeof(Tk3dsLongRecord), {TK3DS_FIELD(kLong, Tk3dsLongRecord, mValue)});
constexpr Tk3dsFixedLayout kTk3dsFloat = Tk3dsLayout(sizeof(Tk3dsFloatRecord), {TK3DS_FLOAT(Tk3dsFloatRecord, mValue)});
// Signed, unlike the next layout: the same two bytes FF FF give -1 here and 65535 there.
constexpr Tk3dsFixedLayout kTk3dsShort = Tk3dsLayout(sizeof(Tk3dsShortRecord), {TK3DS_FIELD(kShort, Tk3dsShortRecord, mValue)});
constexpr Tk3dsFixedLayout kTk3dsUShort =
    Tk3dsLayout(sizeof(Tk3dsUShortRecord), {TK3DS_FIELD(kUShort, Tk3dsUShortRecord, mValue)});
constexpr Tk3dsFixedLayout kTk3dsUByte = Tk3dsLayout(sizeof(Tk3dsByteRecord), {TK3DS_FIELD(kUByte, Tk3dsByteRecord, mValue)});
// Three single bytes in the order red, green, blue.
constexpr Tk3dsFixedLayout kTk3dsColor24Layout = Tk3dsLayout(
    sizeof(Tk3dsColor24), {TK3DS_FIELD(kUByte, Tk3dsColor24, mRed), TK3DS_FIELD(kUByte, Tk3dsColor24, mGreen),
                           TK3DS_FIELD(kUByte, Tk3dsColor24, mBlue)});
// Same channel order as the 24-bit colour, but each channel is a float, so the data takes 12 bytes
// instead of 3.
constexpr Tk3dsFixedLayout kTk3dsColorFLayout = Tk3dsLayout(
    sizeof(Tk3dsColorF), {TK3DS_FLOAT(Tk3dsColorF, mRed), TK3DS_FLOAT(Tk3dsColorF, mGreen), TK3DS_FLOAT(Tk3dsColorF, mBlue)});
constexpr Tk3dsFixedLayout kTk3dsPointLayout = Tk3dsLayout(sizeof(Tk3dsPointRecord), {TK3DS_POINT(Tk3dsPointRecord, mPoint)});
constexpr Tk3dsFixedLayout kTk3dsFogLayout =
    Tk3dsLayout(sizeof(Tk3dsFogRecord), {TK3DS_FLOAT(Tk3dsFogRecord, mNearPlane), TK3DS_FLOAT(Tk3dsFogRecord, mNearDensity),
                                         TK3DS_FLOAT(Tk3dsFogRecord, mFarPlane), TK3DS_FLOAT(Tk3dsFogRecord, mFarDensity)});
// The last field is a 32-bit integer, not a fourth float, although it has the same width.
constexpr Tk3dsFixedLayout kTk3dsLayerFogLayout = Tk3dsLayout(
    sizeof(Tk3dsLayerFogRecord), {TK3DS_FLOAT(Tk3dsLayerFogRecord, mZMin), TK3DS_FLOAT(Tk3dsLayerFogRecord, mZMax),
                                  TK3DS_FLOAT(Tk3dsLayerFogRecord, mDensity), TK3DS_FIELD(kULong, Tk3dsLayerFogRecord, mType)});
// The side views and the user view hold their floats before the target in the file.
constexpr Tk3dsFixedLayout kTk3dsViewLayout =
    Tk3dsLayout(sizeof(Tk3dsViewRecord), {TK3DS_FLOAT(Tk3dsViewRecord, mWidth), TK3DS_POINT(Tk3dsViewRecord, mTarget)});
// Memory keeps the target first, so with 4-byte floats the offsets run 12, 16, 20, 24 for the
// floats and then 0, 4, 8 for the target.
constexpr Tk3dsFixedLayout kTk3dsViewUserLayout = Tk3dsLayout(
    sizeof(Tk3dsViewUserRecord),
    {TK3DS_FLOAT(Tk3dsViewUserRecord, mWidth), TK3DS_FLOAT(Tk3dsViewUserRecord, mHorizontalAngle),
     TK3DS_FLOAT(Tk3dsViewUserRecord, mVerticalAngle), TK3DS_FLOAT(Tk3dsViewUserRecord, mBackAngle),
     TK3DS_POINT(Tk3dsViewUserRecord, mTarget)});
// Here the target does come first in the file, unlike in the view records, so file order and
// memory order agree.
constexpr Tk3dsFixedLayout kTk3dsSpotlightLayout =
    Tk3dsLayout(sizeof(Tk3dsSpotlightRecord), {TK3DS_POINT(Tk3dsSpotlightRecord, mTarget),
                                               TK3DS_FLOAT(Tk3dsSpotlightRecord, mHotspot), TK3DS_FLOAT(Tk3dsSpotlightRecord, mFalloff)});
// The fields add up to 4 + 4 + 2 = 10 bytes in the file, while the struct is normally padded to
// 12. mRecordSize is therefore a memory size and must not be used as the length of the data in a
// chunk.
constexpr Tk3dsFixedLayout kTk3dsLocalShadowLayout = Tk3dsLayout(
    sizeof(Tk3dsLocalShadowRecord), {TK3DS_FLOAT(Tk3dsLocalShadowRecord, mBias), TK3DS_FLOAT(Tk3dsLocalShadowRecord, mFilter),
                                     TK3DS_FIELD(kShort, Tk3dsLocalShadowRecord, mMapSize)});
constexpr Tk3dsFixedLayout kTk3dsCameraLayout = Tk3dsLayout(
    sizeof(Tk3dsCameraRecord), {TK3DS_POINT(Tk3dsCameraRecord, mPosition), TK3DS_POINT(Tk3dsCameraRecord, mTarget),
                                TK3DS_FLOAT(Tk3dsCameraRecord, mRoll), TK3DS_FLOAT(Tk3dsCameraRecord, mFocalLength)});
constexpr Tk3dsFixedLayout kTk3dsCamRangesLayout = Tk3dsLayout(
    sizeof(Tk3dsCamRangesRecord), {TK3DS_FLOAT(Tk3dsCamRangesRecord, mNear), TK3DS_FLOAT(Tk3dsCamRangesRecord, mFar)});
constexpr Tk3dsFixedLayout kTk3dsBoundBoxLayout = Tk3dsLayout(
    sizeof(Tk3dsBoundBoxRecord), {TK3DS_POINT(Tk3dsBoundBoxRecord, mMin), TK3DS_POINT(Tk3dsBoundBoxRecord, mMax)});
constexpr Tk3dsFixedLayout kTk3dsKfSegLayout = Tk3dsLayout(
    sizeof(Tk3dsKfSegRecord), {TK3DS_FIELD(kLong, Tk3dsKfSegRecord, mFirst), TK3DS_FIELD(kLong, Tk3dsKfSegRecord, mLast)});
// Expects the record to have an array named mValues with at least seven int16_t elements; both
// viewport records that use it do.
#define TK3DS_SHORTS7(Type)                                                                                            \
    TK3DS_FIELD(kShort, Type, mValues[0]), TK3DS_FIELD(kShort, Type, mValues[1]), TK3DS_FIELD(kShort, Type, mValues[2]), \
        TK3DS_FIELD(kShort, Type, mValues[3]), TK3DS_FIELD(kShort, Type, mValues[4]),                                  \
        TK3DS_FIELD(kShort, Type, mValues[5]), TK3DS_FIELD(kShort, Type, mValues[6])
constexpr Tk3dsFixedLayout kTk3dsViewportLayoutLayout =
    Tk3dsLayout(sizeof(Tk3dsViewportLayoutRecord), {TK3DS_SHORTS7(Tk3dsViewportLayoutRecord)});
// Four unsigned values, so the signed seven-value macro above does not fit.
constexpr Tk3dsFixedLayout kTk3dsViewportSizeLayout = Tk3dsLayout(
    sizeof(Tk3dsViewportSizeRecord),
    {TK3DS_FIELD(kUShort, Tk3dsViewportSizeRecord, mValues[0]), TK3DS_FIELD(kUShort, Tk3dsViewportSizeRecord, mValues[1]),
     TK3DS_FIELD(kUShort, Tk3dsViewportSizeRecord, mValues[2]), TK3DS_FIELD(kUShort, Tk3dsViewportSizeRecord, mValues[3])});
// In the file the zoom follows the seven shorts directly at byte 14, while in memory it is
// normally aligned to 16. The camera name is a pointer in the record but a 64-byte field in the
// file, which makes 14 + 4 + 12 + 8 + 64 = 102 bytes of data.
constexpr Tk3dsFixedLayout kTk3dsViewportDataLayout = Tk3dsLayout(
    sizeof(Tk3dsViewportDataRecord),
    {TK3DS_SHORTS7(Tk3dsViewportDataRecord), TK3DS_FLOAT(Tk3dsViewportDataRecord, mZoom),
     TK3DS_POINT(Tk3dsViewportDataRecord, mCenter), TK3DS_FLOAT(Tk3dsViewportDataRecord, mHorizontalAngle),
     TK3DS_FLOAT(Tk3dsViewportDataRecord, mVerticalAngle), TK3DS_FIELD(kFixedName, Tk3dsViewportDataRecord, mCameraName)});
// The two leading bytes are signed, matching the int8_t members; the data is 1 + 1 + 2 + 4 + 4 =
// 12 bytes.
constexpr Tk3dsFixedLayout kTk3dsAcubicLayout = Tk3dsLayout(
    sizeof(Tk3dsAcubicRecord), {TK3DS_FIELD(kByte, Tk3dsAcubicRecord, mShadeLevel), TK3DS_FIELD(kByte, Tk3dsAcubicRecord, mAntiAlias),
                                TK3DS_FIELD(kShort, Tk3dsAcubicRecord, mFlags), TK3DS_FIELD(kULong, Tk3dsAcubicRecord, mMapSize),
                                TK3DS_FIELD(kULong, Tk3dsAcubicRecord, mFrameInterval)});
// Takes the array's name as a parameter because the two matrix records call it differently:
// mValues and mMatrix.
#define TK3DS_FLOATS12(Type, member)                                                                                   \
    TK3DS_FLOAT(Type, member[0]), TK3DS_FLOAT(Type, member[1]), TK3DS_FLOAT(Type, member[2]), TK3DS_FLOAT(Type, member[3]), \
        TK3DS_FLOAT(Type, member[4]), TK3DS_FLOAT(Type, member[5]), TK3DS_FLOAT(Type, member[6]),                      \
        TK3DS_FLOAT(Type, member[7]), TK3DS_FLOAT(Type, member[8]), TK3DS_FLOAT(Type, member[9]),                      \
        TK3DS_FLOAT(Type, member[10]), TK3DS_FLOAT(Type, member[11])
constexpr Tk3dsFixedLayout kTk3dsMeshMatrixLayout =
    Tk3dsLayout(sizeof(Tk3dsMeshMatrixRecord), {TK3DS_FLOATS12(Tk3dsMeshMatrixRecord, mValues)});
// The longest layout: 1 + 2 + 3 + 1 + 12 + 3 = 22 fields of the 24 that fit, so three more would
// need a larger mFields. In the file that is 2 + 21 * 4 = 86 bytes, with the first float at byte
// 2, where memory normally has padding.
constexpr Tk3dsFixedLayout kTk3dsMeshTextureInfoLayout = Tk3dsLayout(
    sizeof(Tk3dsMeshTextureInfoRecord),
    {TK3DS_FIELD(kUShort, Tk3dsMeshTextureInfoRecord, mMapType), TK3DS_FLOAT(Tk3dsMeshTextureInfoRecord, mTileX),
     TK3DS_FLOAT(Tk3dsMeshTextureInfoRecord, mTileY), TK3DS_POINT(Tk3dsMeshTextureInfoRecord, mIcon),
     TK3DS_FLOAT(Tk3dsMeshTextureInfoRecord, mScaling), TK3DS_FLOATS12(Tk3dsMeshTextureInfoRecord, mMatrix),
     TK3DS_FLOAT(Tk3dsMeshTextureInfoRecord, mPlanarWidth), TK3DS_FLOAT(Tk3dsMeshTextureInfoRecord, mPlanarHeight),
     TK3DS_FLOAT(Tk3dsMeshTextureInfoRecord, mCylinderHeight)});
constexpr Tk3dsFixedLayout kTk3dsNameLayout = Tk3dsLayout(sizeof(Tk3dsNameRecord), {TK3DS_FIELD(kName, Tk3dsNameRecord, mName)});
// Same record as the name layout and differs only in the bound: the chunk's size limits the
// string, not 63 characters.
constexpr Tk3dsFixedLayout kTk3dsChunkStringLayout =
    Tk3dsLayout(sizeof(Tk3dsNameRecord), {TK3DS_FIELD(kChunkString, Tk3dsNameRecord, mName)});
// Each of the six names is a field of its own, with its own limit of 63 characters, and is a
// separately owned string in memory.
constexpr Tk3dsFixedLayout kTk3dsBoxMapLayout = Tk3dsLayout(
    sizeof(Tk3dsBoxMapRecord),
    {TK3DS_FIELD(kName, Tk3dsBoxMapRecord, mNames[0]), TK3DS_FIELD(kName, Tk3dsBoxMapRecord, mNames[1]),
     TK3DS_FIELD(kName, Tk3dsBoxMapRecord, mNames[2]), TK3DS_FIELD(kName, Tk3dsBoxMapRecord, mNames[3]),
     TK3DS_FIELD(kName, Tk3dsBoxMapRecord, mNames[4]), TK3DS_FIELD(kName, Tk3dsBoxMapRecord, mNames[5])});
// The name comes first and varies in length, so the flags and the parent index have no constant
// position in the file; fixed refers to the sequence of fields. The parent index has to be signed
// because -1 means no parent.
constexpr Tk3dsFixedLayout kTk3dsNodeHeaderLayout = Tk3dsLayout(
    sizeof(Tk3dsNodeHeaderRecord),
    {TK3DS_FIELD(kName, Tk3dsNodeHeaderRecord, mName), TK3DS_FIELD(kUShort, Tk3dsNodeHeaderRecord, mFlags1),
     TK3DS_FIELD(kUShort, Tk3dsNodeHeaderRecord, mFlags2), TK3DS_FIELD(kShort, Tk3dsNodeHeaderRecord, mParentIndex)});
// The file name sits between the numbers and may have 512 characters, so it needs kLongName; kName
// would stop at 63.
constexpr Tk3dsFixedLayout kTk3dsKfHeaderLayout = Tk3dsLayout(
    sizeof(Tk3dsKfHeaderRecord), {TK3DS_FIELD(kShort, Tk3dsKfHeaderRecord, mRevision),
                                  TK3DS_FIELD(kLongName, Tk3dsKfHeaderRecord, mFileName),
                                  TK3DS_FIELD(kLong, Tk3dsKfHeaderRecord, mAnimationLength)});

#undef TK3DS_FLOATS12
#undef TK3DS_SHORTS7
#undef TK3DS_POINT
#undef TK3DS_FLOAT
#undef TK3DS_FIELD

// Keeps the address of the layout, so the argument has to outlive the returned value. The
// namespace-scope constants above do; a temporary layout would leave a dangling pointer.
constexpr Tk3dsRecordInfo Tk3dsFixedInfo(const Tk3dsFixedLayout &pLayout)
{
    return {Tk3dsRecordKind::kFixed, &pLayout, Tk3dsTrackValue::kNone};
}

// For kinds that need no further detail. The layout is null, so neither kFixed nor kTrack belongs
// here: the first would lack its fields and the second its value type.
constexpr Tk3dsRecordInfo Tk3dsKindInfo(Tk3dsRecordKind pKind)
{
    return {pKind, nullptr, Tk3dsTrackValue::kNone};
}

// The kind is set to kTrack here, so callers choose only the type of the value; tracks have no
// layout pointer.
constexpr Tk3dsRecordInfo Tk3dsTrackInfo(Tk3dsTrackValue pValue)
{
    return {Tk3dsRecordKind::kTrack, nullptr, pValue};
}

} // namespace

// A tag can stand in one group only, as a repeated case label does not compile. To support a new
// tag, add it to the group whose record matches its data; until then it falls to the default and
// is handled as raw bytes.
Tk3dsRecordInfo Tk3dsRecordInfoOf(int32_t pTag)
{
    switch (pTag) {
    // Containers have no data of their own, only sub-chunks. They must be listed: a container
    // missing here would reach the default and have its sub-chunks taken as one block of raw
    // bytes.
    case SOLID_BGND: case AMBIENT_LIGHT: case DEFAULT_VIEW: case MDATA: case MLIBMAGIC: case N_TRI_OBJECT:
    case M3DMAGIC: case XDATA_SECTION: case XDATA_GROUP: case MAT_AMBIENT: case MAT_DIFFUSE: case MAT_SPECULAR:
    case MAT_SHININESS: case MAT_SHIN2PCT: case MAT_SHIN3PCT: case MAT_TRANSPARENCY: case MAT_XPFALL:
    case MAT_REFBLUR: case MAT_SELF_ILPCT: case MAT_TEXMAP: case MAT_SPECMAP: case MAT_OPACMAP: case MAT_REFLMAP:
    case MAT_BUMPMAP: case MAT_TEX2MAP: case MAT_SHINMAP: case MAT_SELFIMAP: case MAT_TEXMASK: case MAT_TEX2MASK:
    case MAT_OPACMASK: case MAT_BUMPMASK: case MAT_SHINMASK: case MAT_SPECMASK: case MAT_SELFIMASK:
    case MAT_REFLMASK: case MAT_ENTRY: case KFDATA: case AMBIENT_NODE_TAG: case OBJECT_NODE_TAG:
    case CAMERA_NODE_TAG: case TARGET_NODE_TAG: case LIGHT_NODE_TAG: case L_TARGET_NODE_TAG:
    case SPOTLIGHT_NODE_TAG: case CMAGIC:
        return Tk3dsKindInfo(Tk3dsRecordKind::kNone);
    // Kept apart from the other names because its record exists in memory but has no data in the
    // file; the name layout would describe it as a field to read and write.
    case PARENT_NAME:
        return Tk3dsKindInfo(Tk3dsRecordKind::kMemoryName);
    case M3D_VERSION: case SHADOW_RANGE: case MESH_VERSION: case KFCURTIME:
        return Tk3dsFixedInfo(kTk3dsLong);
    case FLOAT_PERCENTAGE: case MASTER_SCALE: case V_GRADIENT: case LO_SHADOW_BIAS: case HI_SHADOW_BIAS:
    case SHADOW_FILTER: case RAY_BIAS: case DL_SPOT_ROLL: case DL_SPOT_ASPECT: case DL_RAY_BIAS:
    case DL_INNER_RANGE: case DL_OUTER_RANGE: case DL_MULTIPLIER: case MAT_WIRESIZE: case MAT_MAP_TEXBLUR:
    case MAT_MAP_USCALE: case MAT_MAP_VSCALE: case MAT_MAP_UOFFSET: case MAT_MAP_VOFFSET: case MAT_MAP_ANG:
    case MORPH_SMOOTH:
        return Tk3dsFixedInfo(kTk3dsFloat);
    // INT_PERCENTAGE is a 16-bit integer, whereas FLOAT_PERCENTAGE in the group above is a float.
    case INT_PERCENTAGE: case SHADOW_MAP_SIZE: case SHADOW_SAMPLES: case MAT_SHADING: case MAT_BUMP_PERCENT:
    case NODE_ID:
        return Tk3dsFixedInfo(kTk3dsShort);
    case MAT_MAP_TILING:
        return Tk3dsFixedInfo(kTk3dsUShort);
    case MESH_COLOR:
        return Tk3dsFixedInfo(kTk3dsUByte);
    // The MAT_MAP colours hold their three bytes directly, while material colours such as
    // MAT_AMBIENT are containers.
    case COLOR_24: case LIN_COLOR_24: case MAT_MAP_COL1: case MAT_MAP_COL2: case MAT_MAP_RCOL: case MAT_MAP_GCOL:
    case MAT_MAP_BCOL:
        return Tk3dsFixedInfo(kTk3dsColor24Layout);
    case COLOR_F: case LIN_COLOR_F:
        return Tk3dsFixedInfo(kTk3dsColorFLayout);
    case O_CONSTS: case N_DIRECT_LIGHT: case PIVOT:
        return Tk3dsFixedInfo(kTk3dsPointLayout);
    case FOG: case DISTANCE_CUE:
        return Tk3dsFixedInfo(kTk3dsFogLayout);
    case LAYER_FOG:
        return Tk3dsFixedInfo(kTk3dsLayerFogLayout);
    case VIEW_TOP: case VIEW_BOTTOM: case VIEW_LEFT: case VIEW_RIGHT: case VIEW_FRONT: case VIEW_BACK:
        return Tk3dsFixedInfo(kTk3dsViewLayout);
    case VIEW_USER:
        return Tk3dsFixedInfo(kTk3dsViewUserLayout);
    case DL_SPOTLIGHT:
        return Tk3dsFixedInfo(kTk3dsSpotlightLayout);
    case DL_LOCAL_SHADOW2:
        return Tk3dsFixedInfo(kTk3dsLocalShadowLayout);
    case N_CAMERA:
        return Tk3dsFixedInfo(kTk3dsCameraLayout);
    case CAM_RANGES:
        return Tk3dsFixedInfo(kTk3dsCamRangesLayout);
    case BOUNDBOX:
        return Tk3dsFixedInfo(kTk3dsBoundBoxLayout);
    case KFSEG:
        return Tk3dsFixedInfo(kTk3dsKfSegLayout);
    case VIEWPORT_LAYOUT:
        return Tk3dsFixedInfo(kTk3dsViewportLayoutLayout);
    case VIEWPORT_SIZE:
        return Tk3dsFixedInfo(kTk3dsViewportSizeLayout);
    case VIEWPORT_DATA: case VIEWPORT_DATA_3:
        return Tk3dsFixedInfo(kTk3dsViewportDataLayout);
    case MAT_ACUBIC:
        return Tk3dsFixedInfo(kTk3dsAcubicLayout);
    case MESH_MATRIX:
        return Tk3dsFixedInfo(kTk3dsMeshMatrixLayout);
    case MESH_TEXTURE_INFO:
        return Tk3dsFixedInfo(kTk3dsMeshTextureInfoLayout);
    // These tags share one record, a single owned string of at most 63 characters.
    case BIT_MAP: case VIEW_CAMERA: case NAMED_OBJECT: case PROC_NAME: case DL_SPOT_PROJECTOR: case DL_EXCLUDE:
    case MAT_NAME: case MAT_MAPNAME: case INSTANCE_NAME:
        return Tk3dsFixedInfo(kTk3dsNameLayout);
    case XDATA_APPNAME: case XDATA_STRING:
        return Tk3dsFixedInfo(kTk3dsChunkStringLayout);
    case MSH_BOXMAP:
        return Tk3dsFixedInfo(kTk3dsBoxMapLayout);
    case NODE_HDR:
        return Tk3dsFixedInfo(kTk3dsNodeHeaderLayout);
    case KFHDR:
        return Tk3dsFixedInfo(kTk3dsKfHeaderLayout);
    // This and the next four kinds hold a 16-bit count in memory, so one record has at most 65535
    // elements. Their length varies, which a list of fixed offsets cannot express.
    case POINT_ARRAY:
        return Tk3dsKindInfo(Tk3dsRecordKind::kPointArray);
    case POINT_FLAG_ARRAY:
        return Tk3dsKindInfo(Tk3dsRecordKind::kPointFlagArray);
    case FACE_ARRAY:
        return Tk3dsKindInfo(Tk3dsRecordKind::kFaceArray);
    case TEX_VERTS:
        return Tk3dsKindInfo(Tk3dsRecordKind::kTexVerts);
    case MSH_MAT_GROUP:
        return Tk3dsKindInfo(Tk3dsRecordKind::kMatGroup);
    // The file has no count for the masks: with the 6-byte chunk header and 4 bytes per mask, a
    // chunk of size 46 holds (46 - 6) / 4 = 10.
    case SMOOTH_GROUP:
        return Tk3dsKindInfo(Tk3dsRecordKind::kSmoothGroup);
    case PROC_DATA: case MAT_SXP_TEXT_DATA: case MAT_SXP_TEXT2_DATA: case MAT_SXP_OPAC_DATA: case MAT_SXP_BUMP_DATA:
    case MAT_SXP_SPEC_DATA: case MAT_SXP_SHIN_DATA: case MAT_SXP_SELFI_DATA: case MAT_SXP_TEXT_MASKDATA:
    case MAT_SXP_TEXT2_MASKDATA: case MAT_SXP_OPAC_MASKDATA: case MAT_SXP_BUMP_MASKDATA:
    case MAT_SXP_SPEC_MASKDATA: case MAT_SXP_SHIN_MASKDATA: case MAT_SXP_SELFI_MASKDATA:
    case MAT_SXP_REFL_MASKDATA:
        return Tk3dsKindInfo(Tk3dsRecordKind::kSizedBlock);
    // Has the same size-and-bytes record as the group above but a kind of its own, because its
    // body is written from its sub-chunks.
    case XDATA_ENTRY:
        return Tk3dsKindInfo(Tk3dsRecordKind::kXDataEntry);
    // Positions and scales both store three floats per key, so one value type covers them.
    case POS_TRACK_TAG: case SCL_TRACK_TAG:
        return Tk3dsTrackInfo(Tk3dsTrackValue::kPoint);
    case ROT_TRACK_TAG:
        return Tk3dsTrackInfo(Tk3dsTrackValue::kRotation);
    case COL_TRACK_TAG:
        return Tk3dsTrackInfo(Tk3dsTrackValue::kColor);
    case FOV_TRACK_TAG: case ROLL_TRACK_TAG: case HOT_TRACK_TAG: case FALL_TRACK_TAG:
        return Tk3dsTrackInfo(Tk3dsTrackValue::kFloat);
    // The value is a name held inline, up to 12 characters and a terminator, not a pointer to an
    // owned string.
    case MORPH_TRACK_TAG:
        return Tk3dsTrackInfo(Tk3dsTrackValue::kMorphName);
    // Still a track with header and keys; kNone here says that no value follows a key, not that
    // the chunk has no record.
    case HIDE_TRACK_TAG:
        return Tk3dsTrackInfo(Tk3dsTrackValue::kNone);
    default:
        // Unknown tags, negative ones included, are not an error. Their data is the chunk's size
        // less the 6-byte header, so a chunk of size 20 has 14 raw bytes.
        return Tk3dsKindInfo(Tk3dsRecordKind::kRaw);
    }
}

} // namespace pqxsdk_2012_0
