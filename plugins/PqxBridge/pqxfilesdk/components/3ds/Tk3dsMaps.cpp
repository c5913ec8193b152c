/*
 * Converts texture map settings between their chunk form and Tk3dsMap, and holds the byte and
 * percent conversions that the material code shares. Reading goes through Tk3dsGetMap, which hands
 * a temporary copy of each child to a switch on its tag; writing goes through Tk3dsPutMap, which
 * inserts chunks below a parent and leaves out optional ones at their default. A read changes only
 * the fields whose chunks are present, so Tk3dsInitMap has to run first to supply the rest. The
 * read loop stops as soon as a toolkit error is pending.
 */
#include "3ds/Tk3dsMaterials.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsMaterialValues.h"
#include "3ds/Tk3dsObjectChunks.h"
#include "3ds/Tk3dsObjects.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsTags.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

// Bits of the MAT_MAP_TILING value. They are not all independent: the two tint bits combine into
// one mode, and no-tile is written together with decal.
enum Tk3dsTilingBit : uint16_t
{
    kTk3dsTilingDecal = 0x01,
    kTk3dsTilingMirror = 0x02,
    kTk3dsTilingNegative = 0x08,
    kTk3dsTilingNoTile = 0x10,
    kTk3dsTilingSummedArea = 0x20,
    kTk3dsTilingTint1 = 0x40,
    kTk3dsTilingTint2 = 0x80,
    kTk3dsTilingIgnoreAlpha = 0x100,
    kTk3dsTilingRgbTint = 0x200,
};

void Tk3dsReadTiling(uint16_t pFlags, Tk3dsMap &pMap)
{
    // No-tile is tested before decal because mode 2 is written as 0x11, which has both bits set;
    // the other order would read it back as 3.
    pMap.mTiling = (pFlags & kTk3dsTilingNoTile) ? 2 : (pFlags & kTk3dsTilingDecal) ? 3 : 1;
    pMap.mIgnoreAlpha = (pFlags & kTk3dsTilingIgnoreAlpha) != 0;
    pMap.mFilter = (pFlags & kTk3dsTilingSummedArea) ? 1 : 0;
    pMap.mMirror = (pFlags & kTk3dsTilingMirror) != 0;
    pMap.mNegative = (pFlags & kTk3dsTilingNegative) != 0;
    // The second tint bit decides first: 0xC0 gives 3 and 0x80 gives 2, whatever the RGB bit says.
    // Without it, 0x200 gives 4 and 0x40 alone gives 1.
    if (pFlags & kTk3dsTilingTint2)
        pMap.mTint = (pFlags & kTk3dsTilingTint1) ? 3 : 2;
    else if (pFlags & kTk3dsTilingRgbTint)
        pMap.mTint = 4;
    else
        pMap.mTint = (pFlags & kTk3dsTilingTint1) ? 1 : 0;
}

uint16_t Tk3dsTilingFlags(const Tk3dsMap &pMap)
{
    uint16_t lFlags = pMap.mTiling == 2 ? 0x11 : pMap.mTiling == 3 ? 0x01 : 0;
    lFlags |= pMap.mIgnoreAlpha ? kTk3dsTilingIgnoreAlpha : 0;
    lFlags |= pMap.mFilter == 1 ? kTk3dsTilingSummedArea : 0;
    lFlags |= pMap.mMirror ? kTk3dsTilingMirror : 0;
    lFlags |= pMap.mNegative ? kTk3dsTilingNegative : 0;
    static constexpr uint16_t kTints[] = {0, 0x40, 0x80, 0xC0, 0x200};
    // Guards the table index; a tint outside 1 to 4 writes no tint bits and so reads back as 0.
    if (pMap.mTint >= 1 && pMap.mTint <= 4)
        lFlags |= kTints[pMap.mTint];
    return lFlags;
}

void Tk3dsReadMapChild(Tk3dsChunk *pChild, Tk3dsMap &pMap)
{
    switch (pChild->mTag) {
    case INT_PERCENTAGE:
        if (const auto *lRecord = static_cast<const Tk3dsShortRecord *>(Tk3dsReadChunkData(pChild)))
            pMap.mPercent = lRecord->mValue / 100.0f;
        break;
    case FLOAT_PERCENTAGE: pMap.mPercent = Tk3dsReadFloatChunk(pChild, pMap.mPercent); break;
    case MAT_MAPNAME:
        if (const auto *lRecord = static_cast<const Tk3dsNameRecord *>(Tk3dsReadChunkData(pChild)))
            Tk3dsCopyFixedName(pMap.mName, kTk3dsMapNameSize, lRecord->mName);
        break;
    case MAT_MAP_TILING:
        if (const auto *lRecord = static_cast<const Tk3dsUShortRecord *>(Tk3dsReadChunkData(pChild)))
            Tk3dsReadTiling(lRecord->mValue, pMap);
        break;
    case MAT_MAP_TEXBLUR: pMap.mBlur = Tk3dsReadFloatChunk(pChild, pMap.mBlur); break;
    case MAT_MAP_USCALE: pMap.mUScale = Tk3dsReadFloatChunk(pChild, pMap.mUScale); break;
    case MAT_MAP_VSCALE: pMap.mVScale = Tk3dsReadFloatChunk(pChild, pMap.mVScale); break;
    case MAT_MAP_UOFFSET: pMap.mUOffset = Tk3dsReadFloatChunk(pChild, pMap.mUOffset); break;
    case MAT_MAP_VOFFSET: pMap.mVOffset = Tk3dsReadFloatChunk(pChild, pMap.mVOffset); break;
    case MAT_MAP_ANG: pMap.mRotation = Tk3dsReadFloatChunk(pChild, pMap.mRotation); break;
    case MAT_MAP_COL1: Tk3dsReadByteColor(pChild, pMap.mColor1); break;
    case MAT_MAP_COL2: Tk3dsReadByteColor(pChild, pMap.mColor2); break;
    case MAT_MAP_RCOL: Tk3dsReadByteColor(pChild, pMap.mRedTint); break;
    case MAT_MAP_GCOL: Tk3dsReadByteColor(pChild, pMap.mGreenTint); break;
    case MAT_MAP_BCOL: Tk3dsReadByteColor(pChild, pMap.mBlueTint); break;
    default: break;
    }
}

void Tk3dsInsertMapFloat(Tk3dsChunk *pParent, int32_t pTag, float pValue)
{
    if (auto *lRecord = static_cast<Tk3dsFloatRecord *>(Tk3dsInsertNewRecord(pParent, pTag)))
        lRecord->mValue = pValue;
}

} // namespace

uint8_t Tk3dsColorByte(float pComponent)
{
    // A comparison that fails for NaN gives 0.
    const float lClamped = pComponent > 0.0f ? std::min(pComponent, 1.0f) : 0.0f;
    return static_cast<uint8_t>(lClamped * 255.0f);
}

int16_t Tk3dsPercentShort(float pFraction, float pRounding)
{
    // The upper limit is the largest short divided by 100. The rounding is added after this clamp,
    // so the sum is limited once more to keep the cast in range. A fraction of 0.256 gives 25
    // without rounding and 26 with 0.5.
    const float lClamped = pFraction > 0.0f ? std::min(pFraction, 327.67f) : 0.0f;
    return static_cast<int16_t>(std::min(lClamped * 100.0f + pRounding, 32767.0f));
}

bool Tk3dsReadByteColor(Tk3dsChunk *pChunk, Tk3dsColor &outColor)
{
    const auto *lRecord = static_cast<const Tk3dsColor24 *>(Tk3dsReadChunkData(pChunk));
    if (!lRecord)
        return false;
    outColor = {lRecord->mRed / 255.0f, lRecord->mGreen / 255.0f, lRecord->mBlue / 255.0f};
    return true;
}

void Tk3dsInsertByteColor(Tk3dsChunk *pParent, int32_t pTag, const Tk3dsColor &pColor)
{
    if (auto *lRecord = static_cast<Tk3dsColor24 *>(Tk3dsInsertNewRecord(pParent, pTag)))
        *lRecord = {Tk3dsColorByte(pColor.mRed), Tk3dsColorByte(pColor.mGreen), Tk3dsColorByte(pColor.mBlue)};
}

void Tk3dsInsertPercentage(Tk3dsChunk *pParent, int16_t pValue)
{
    if (auto *lRecord = static_cast<Tk3dsShortRecord *>(Tk3dsInsertNewRecord(pParent, INT_PERCENTAGE)))
        lRecord->mValue = pValue;
}

// Zeroes the whole record, mProcData included, without freeing anything, so a block the map still
// owns has to be released before the call, as Tk3dsInitMaterial does. Tk3dsPutMap leaves out
// scales of 1, and they read back as 1 only because they are set here.
void Tk3dsInitMap(Tk3dsMap *pMap)
{
    if (!pMap) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    std::memset(static_cast<void *>(pMap), 0, sizeof(Tk3dsMap));
    pMap->mTiling = 1;
    pMap->mUScale = pMap->mVScale = 1.0f;
    pMap->mColor2 = {1, 1, 1};
    pMap->mRedTint = {1, 0, 0};
    pMap->mGreenTint = {0, 1, 0};
    pMap->mBlueTint = {0, 0, 1};
}

// Looks for the float form only when the integer chunk is absent; an integer chunk without data
// gives 0 and does not fall through. A stored 25 gives 0.25.
float Tk3dsGetPercentage(Tk3dsChunk *pChunk)
{
    Tk3dsChunk *lFound = nullptr;
    Tk3dsFindChunk(pChunk, INT_PERCENTAGE, &lFound);
    if (lFound) {
        const auto *lRecord = static_cast<const Tk3dsShortRecord *>(Tk3dsReadChunkData(lFound));
        return lRecord ? lRecord->mValue / 100.0f : 0.0f;
    }
    Tk3dsFindChunk(pChunk, FLOAT_PERCENTAGE, &lFound);
    return lFound ? Tk3dsReadFloatChunk(lFound, 0.0f) : 0.0f;
}

void Tk3dsGetMap(Tk3dsChunk *pMapChunk, Tk3dsMap *pMap)
{
    if (!pMapChunk || !pMap) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    for (Tk3dsChunk *lChild = pMapChunk->mChildren; lChild && !Tk3dsErrorPending(); lChild = lChild->mNext) {
        Tk3dsChunk *lCopy = nullptr;
        Tk3dsCopyChunk(lChild, &lCopy);
        if (lCopy && !Tk3dsErrorPending())
            Tk3dsReadMapChild(lCopy, *pMap);
        // Runs on each pass, also after an error, so the temporary copy does not leak.
        Tk3dsReleaseChunk(&lCopy);
    }
}

void Tk3dsPutMap(Tk3dsChunk *pParent, const Tk3dsMap *pMap)
{
    if (!pParent || !pMap) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // The name may fill its array with no terminator, so the length is bounded by the array size.
    // A map without a name writes nothing, not even its percentage.
    const std::string lName(pMap->mName, strnlen(pMap->mName, kTk3dsMapNameSize));
    if (lName.empty())
        return;
    Tk3dsInsertPercentage(pParent, Tk3dsPercentShort(pMap->mPercent, 0.5f));
    if (auto *lRecord = static_cast<Tk3dsNameRecord *>(Tk3dsInsertNewRecord(pParent, MAT_MAPNAME))) {
        lRecord->mName = KPqxStrDup(lName.c_str());
        if (!lRecord->mName)
            Tk3dsPushError(ERR_NO_MEM);
    }
    if (auto *lRecord = static_cast<Tk3dsUShortRecord *>(Tk3dsInsertNewRecord(pParent, MAT_MAP_TILING)))
        lRecord->mValue = Tk3dsTilingFlags(*pMap);
    // Scales are written as a pair: a U scale of 2 with a V scale of 1 still writes both. The
    // offsets below work the same way around 0.
    if (pMap->mUScale != 1.0f || pMap->mVScale != 1.0f) {
        Tk3dsInsertMapFloat(pParent, MAT_MAP_USCALE, pMap->mUScale);
        Tk3dsInsertMapFloat(pParent, MAT_MAP_VSCALE, pMap->mVScale);
    }
    if (pMap->mUOffset != 0.0f || pMap->mVOffset != 0.0f) {
        Tk3dsInsertMapFloat(pParent, MAT_MAP_UOFFSET, pMap->mUOffset);
        Tk3dsInsertMapFloat(pParent, MAT_MAP_VOFFSET, pMap->mVOffset);
    }
    if (pMap->mRotation != 0.0f)
        Tk3dsInsertMapFloat(pParent, MAT_MAP_ANG, pMap->mRotation);
    if (pMap->mBlur != 0.0f)
        Tk3dsInsertMapFloat(pParent, MAT_MAP_TEXBLUR, pMap->mBlur);
    // Only the colours that the tint mode uses are written; the others read back as the
    // Tk3dsInitMap defaults.
    if (pMap->mTint == 2 || pMap->mTint == 3) {
        Tk3dsInsertByteColor(pParent, MAT_MAP_COL1, pMap->mColor1);
        Tk3dsInsertByteColor(pParent, MAT_MAP_COL2, pMap->mColor2);
    } else if (pMap->mTint == 4) {
        Tk3dsInsertByteColor(pParent, MAT_MAP_RCOL, pMap->mRedTint);
        Tk3dsInsertByteColor(pParent, MAT_MAP_GCOL, pMap->mGreenTint);
        Tk3dsInsertByteColor(pParent, MAT_MAP_BCOL, pMap->mBlueTint);
    }
}

} // namespace pqxsdk_2012_0
