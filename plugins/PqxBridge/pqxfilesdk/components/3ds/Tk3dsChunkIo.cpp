#include "3ds/Tk3dsChunkIo.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsPrimitives.h"
#include "3ds/Tk3dsTags.h"
#include "system/KPqxFileStream.h"

namespace pqxsdk_2012_0 {

namespace {

/// The own data before a chunk's sub-chunks, by tag: a fixed count of bytes, which may follow a
/// name (and, for KFHDR, come around one), or for FACE_ARRAY a count of 8-byte faces.
struct Tk3dsOwnData
{
    enum Kind
    {
        kFixed,
        kName,
        kKeyframeHeader,
        kFaceArray,
        kAll,
    } mKind;
    uint32_t mBytes;
};

Tk3dsOwnData Tk3dsOwnDataOf(int32_t pTag)
{
    switch (pTag) {
    case SOLID_BGND: case AMBIENT_LIGHT: case SMAGIC: case LMAGIC: case DEFAULT_VIEW: case MDATA:
    case MLIBMAGIC: case MATMAGIC: case N_TRI_OBJECT: case M3DMAGIC: case XDATA_SECTION: case XDATA_ENTRY:
    case MAT_AMBIENT: case MAT_DIFFUSE: case MAT_SPECULAR: case MAT_SHININESS: case MAT_SHIN2PCT:
    case MAT_SHIN3PCT: case MAT_TRANSPARENCY: case MAT_XPFALL: case MAT_REFBLUR: case MAT_SELF_ILPCT:
    case MAT_TEXMAP: case MAT_SPECMAP: case MAT_OPACMAP: case MAT_REFLMAP: case MAT_BUMPMAP:
    case MAT_TEX2MAP: case MAT_SHINMAP: case MAT_SELFIMAP: case MAT_TEXMASK: case MAT_TEX2MASK:
    case MAT_OPACMASK: case MAT_BUMPMASK: case MAT_SHINMASK: case MAT_SPECMASK: case MAT_SELFIMASK:
    case MAT_REFLMASK: case MAT_ENTRY: case KFDATA: case AMBIENT_NODE_TAG: case OBJECT_NODE_TAG:
    case CAMERA_NODE_TAG: case TARGET_NODE_TAG: case LIGHT_NODE_TAG: case L_TARGET_NODE_TAG:
    case SPOTLIGHT_NODE_TAG: case CMAGIC:
        return {Tk3dsOwnData::kFixed, 0};
    case BIT_MAP: case VIEW_CAMERA: case NAMED_OBJECT: case PROC_NAME: case MAT_NAME: case MAT_MAPNAME:
    case INSTANCE_NAME:
        return {Tk3dsOwnData::kName, 0};
    case NODE_HDR:
        return {Tk3dsOwnData::kName, 6};
    case KFHDR:
        return {Tk3dsOwnData::kKeyframeHeader, 0};
    case FACE_ARRAY:
        return {Tk3dsOwnData::kFaceArray, 0};
    case INT_PERCENTAGE: case SHADOW_MAP_SIZE: case SHADOW_SAMPLES: case NODE_ID:
        return {Tk3dsOwnData::kFixed, 2};
    case COLOR_24:
        return {Tk3dsOwnData::kFixed, 3};
    case M3D_VERSION: case FLOAT_PERCENTAGE: case MASTER_SCALE: case V_GRADIENT: case LO_SHADOW_BIAS:
    case HI_SHADOW_BIAS: case MESH_VERSION: case KFCURTIME: case MORPH_SMOOTH: case VPDATA:
        return {Tk3dsOwnData::kFixed, 4};
    case KFSEG:
        return {Tk3dsOwnData::kFixed, 8};
    case DL_LOCAL_SHADOW2:
        return {Tk3dsOwnData::kFixed, 10};
    case COLOR_F: case O_CONSTS: case N_DIRECT_LIGHT: case MAT_ACUBIC: case PIVOT:
        return {Tk3dsOwnData::kFixed, 12};
    case VIEWPORT_LAYOUT:
        return {Tk3dsOwnData::kFixed, 14};
    case FOG: case DISTANCE_CUE: case LAYER_FOG: case VIEW_TOP: case VIEW_BOTTOM: case VIEW_LEFT:
    case VIEW_RIGHT: case VIEW_FRONT: case VIEW_BACK:
        return {Tk3dsOwnData::kFixed, 16};
    case DL_SPOTLIGHT:
        return {Tk3dsOwnData::kFixed, 20};
    case BOUNDBOX:
        return {Tk3dsOwnData::kFixed, 24};
    case VIEW_USER:
        return {Tk3dsOwnData::kFixed, 28};
    case N_CAMERA:
        return {Tk3dsOwnData::kFixed, 32};
    case MESH_MATRIX:
        return {Tk3dsOwnData::kFixed, 48};
    default:
        return {Tk3dsOwnData::kAll, 0};
    }
}

/// Consumes a name of at most buffer - 1 characters and its NUL, never past the limit; false
/// when the chunk ends before the NUL (ERR_INVALID_CHUNK) or the name is too long for its
/// buffer or the file ends (ERR_READING_FILE).
bool Tk3dsSkipName(uint32_t pLimit, uint32_t pBuffer)
{
    for (uint32_t i = 0; i < pBuffer; ++i) {
        if (Tk3dsGetFilePosition() >= pLimit) {
            Tk3dsPushError(ERR_INVALID_CHUNK);
            return false;
        }
        const uint8_t lByte = Tk3dsReadUByte();
        if (Tk3dsErrorPending())
            return false;
        if (lByte == 0)
            return true;
    }
    Tk3dsPushError(ERR_READING_FILE);
    return false;
}

/// Moves on by count bytes when they lie within the limit.
bool Tk3dsSkipWithin(uint32_t pLimit, uint64_t pCount)
{
    const uint64_t lTarget = uint64_t(Tk3dsGetFilePosition()) + pCount;
    if (lTarget > pLimit) {
        Tk3dsPushError(ERR_INVALID_CHUNK);
        return false;
    }
    Tk3dsSetFilePosition(static_cast<uint32_t>(lTarget));
    return true;
}

} // namespace

void Tk3dsReadChunkHeader(Tk3dsChunk *pChunk, uint32_t *outSize)
{
    if (!pChunk || !outSize) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    pChunk->mTag = Tk3dsReadUShort();
    if (Tk3dsErrorPending()) {
        pChunk->mTag = 0;
        return;
    }
    *outSize = Tk3dsReadULong();
}

void Tk3dsWriteChunkHeader(int32_t pTag, uint32_t pSize)
{
    Tk3dsWriteUShort(static_cast<uint16_t>(pTag & 0xFFFF));
    if (Tk3dsErrorPending())
        return;
    Tk3dsWriteULong(pSize);
}

void Tk3dsPatchChunkSize(uint32_t pStart, uint32_t pEnd)
{
    Tk3dsSetFilePosition(pStart + 2);
    Tk3dsWriteULong(pEnd - pStart);
    if (!Tk3dsErrorPending())
        Tk3dsSetFilePosition(pEnd);
}

void Tk3dsSkipChunkData(Tk3dsChunk *pChunk)
{
    if (!pChunk) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    const uint64_t lEnd64 = uint64_t(pChunk->mPosition) + pChunk->mSize;
    // The toolkit's positions are 32-bit: a chunk reaching past them ends at the last one.
    const uint32_t lEnd = lEnd64 > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(lEnd64);
    if (pChunk->mSize < kTk3dsChunkHeaderSize) {
        Tk3dsPushError(ERR_INVALID_CHUNK);
        Tk3dsSetFilePosition(lEnd);
        return;
    }
    const Tk3dsOwnData lOwn = Tk3dsOwnDataOf(pChunk->mTag);
    bool lInside = true;
    switch (lOwn.mKind) {
    case Tk3dsOwnData::kFixed:
        lInside = Tk3dsSkipWithin(lEnd, lOwn.mBytes);
        break;
    case Tk3dsOwnData::kName:
        lInside = Tk3dsSkipName(lEnd, 64) && Tk3dsSkipWithin(lEnd, lOwn.mBytes);
        break;
    case Tk3dsOwnData::kKeyframeHeader:
        lInside = Tk3dsSkipWithin(lEnd, 2) && Tk3dsSkipName(lEnd, 513) && Tk3dsSkipWithin(lEnd, 4);
        break;
    case Tk3dsOwnData::kFaceArray: {
        if (uint64_t(Tk3dsGetFilePosition()) + 2 > lEnd) {
            Tk3dsPushError(ERR_INVALID_CHUNK);
            lInside = false;
            break;
        }
        const uint16_t lCount = Tk3dsReadUShort();
        lInside = !Tk3dsErrorPending() && Tk3dsSkipWithin(lEnd, uint64_t(lCount) * 8);
        break;
    }
    case Tk3dsOwnData::kAll:
        Tk3dsSetFilePosition(lEnd);
        break;
    }
    if (!lInside)
        Tk3dsSetFilePosition(lEnd);
}

uint32_t Tk3dsChunkChecksum(Tk3dsChunk *pChunk)
{
    if (!pChunk) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return 0;
    }
    if (!Tk3dsIsFileIndexOpen(pChunk->mFileSlot)) {
        Tk3dsPushError(ERR_INVALID_DATA);
        return 0;
    }
    Tk3dsSetContext(pChunk->mFileSlot);
    Tk3dsSetFilePosition(pChunk->mPosition);
    // Read in blocks of an even size, so that only the last block can end in a lone byte.
    uint32_t lSum = 0;
    unsigned char lBlock[4096];
    for (uint32_t lLeft = pChunk->mSize; lLeft > 0;) {
        const uint32_t lPart = lLeft < sizeof lBlock ? lLeft : static_cast<uint32_t>(sizeof lBlock);
        KPqxFileStream *lStream = Tk3dsCurrentFileStream();
        const size_t lRead = lStream ? lStream->Read(lBlock, lPart) : 0;
        for (size_t i = lRead; i < lPart; ++i)
            lBlock[i] = 0;
        for (uint32_t i = 0; i < lPart; i += 2)
            lSum += uint32_t(lBlock[i]) | (i + 1 < lPart ? uint32_t(lBlock[i + 1]) << 8 : 0);
        if (lRead < lPart) {
            Tk3dsPushError(ERR_READING_FILE);
            break;
        }
        lLeft -= lPart;
    }
    return lSum;
}

} // namespace pqxsdk_2012_0
