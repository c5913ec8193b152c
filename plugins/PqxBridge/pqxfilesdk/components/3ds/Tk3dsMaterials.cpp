/*
 * Translates a whole material between a MAT_ENTRY chunk and a Tk3dsMaterial record. A get resets
 * the record, then passes a temporary copy of each child to Tk3dsReadMaterialChild, which fills
 * the fields its tag stands for and hands texture maps to Tk3dsGetMap. A put finds or adds the
 * entry by name, empties it, writes the record as child chunks and puts the entry's XDATA_SECTION
 * back. The record owns its procedural data blocks, so it is set up by Tk3dsInitMaterial and given
 * back by Tk3dsReleaseMaterial. A failure part way can leave a partly filled record or entry.
 */
#include "3ds/Tk3dsMaterials.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsMaterialValues.h"
#include "3ds/Tk3dsObjectChunks.h"
#include "3ds/Tk3dsObjects.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include <cmath>
#include <cstring>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

// One row per map. The row's position is the index into mMaps, and kTk3dsReflectionMap and
// kTk3dsBumpMap are compared with that same index, so rows cannot be moved without changing those
// constants and the record's order too.
struct Tk3dsMapChunks
{
    int32_t mMap;
    int32_t mProcData; // 0: none
};

/// The map chunk and procedural-data chunk of each map, in map order.
constexpr Tk3dsMapChunks kTk3dsMapChunks[kTk3dsMaterialMapCount] = {
    {MAT_TEXMAP, MAT_SXP_TEXT_DATA},      {MAT_TEXMASK, MAT_SXP_TEXT_MASKDATA},
    {MAT_TEX2MAP, MAT_SXP_TEXT2_DATA},    {MAT_TEX2MASK, MAT_SXP_TEXT2_MASKDATA},
    {MAT_OPACMAP, MAT_SXP_OPAC_DATA},     {MAT_OPACMASK, MAT_SXP_OPAC_MASKDATA},
    {MAT_BUMPMAP, MAT_SXP_BUMP_DATA},     {MAT_BUMPMASK, MAT_SXP_BUMP_MASKDATA},
    {MAT_SPECMAP, MAT_SXP_SPEC_DATA},     {MAT_SPECMASK, MAT_SXP_SPEC_MASKDATA},
    {MAT_SHINMAP, MAT_SXP_SHIN_DATA},     {MAT_SHINMASK, MAT_SXP_SHIN_MASKDATA},
    {MAT_SELFIMAP, MAT_SXP_SELFI_DATA},   {MAT_SELFIMASK, MAT_SXP_SELFI_MASKDATA},
    {MAT_REFLMAP, 0},                     {MAT_REFLMASK, MAT_SXP_REFL_MASKDATA},
};

/// Bits of MAT_ACUBIC's flags.
constexpr int16_t kTk3dsAcubicOn = 0x01;
constexpr int16_t kTk3dsAcubicFirstFrame = 0x09;
constexpr int16_t kTk3dsAcubicFlatMirror = 0x11;

/// A material colour: bytes, else floats, then linear bytes; false when neither plain colour
/// chunk is there.
bool Tk3dsReadMaterialColor(Tk3dsChunk *pChunk, Tk3dsColor &outColor)
{
    // LIN_COLOR_24 is read last, so it overrides the plain colour when both are there. The result
    // covers the plain chunks only: linear bytes alone fill outColor and still give false, which
    // the caller treats as an error for diffuse and specular but ignores for ambient.
    Tk3dsChunk *lFound = nullptr;
    Tk3dsFindChunk(pChunk, COLOR_24, &lFound);
    bool lHas = lFound != nullptr;
    if (lFound) {
        Tk3dsReadByteColor(lFound, outColor);
    } else {
        Tk3dsFindChunk(pChunk, COLOR_F, &lFound);
        lHas = lFound != nullptr;
        if (const auto *lRecord = lFound ? static_cast<const Tk3dsColorF *>(Tk3dsReadChunkData(lFound)) : nullptr)
            outColor = {lRecord->mRed, lRecord->mGreen, lRecord->mBlue};
    }
    Tk3dsFindChunk(pChunk, LIN_COLOR_24, &lFound);
    if (lFound && !Tk3dsErrorPending())
        Tk3dsReadByteColor(lFound, outColor);
    return lHas;
}

int Tk3dsMapOfChunk(int32_t pTag)
{
    for (int i = 0; i < kTk3dsMaterialMapCount; ++i) {
        if (kTk3dsMapChunks[i].mMap == pTag)
            return i;
    }
    return -1;
}

// Rows with a zero tag have no procedural chunk; skipping them keeps a tag of 0 from matching the
// reflection map.
int Tk3dsMapOfProcData(int32_t pTag)
{
    for (int i = 0; i < kTk3dsMaterialMapCount; ++i) {
        if (kTk3dsMapChunks[i].mProcData != 0 && kTk3dsMapChunks[i].mProcData == pTag)
            return i;
    }
    return -1;
}

/// Reads one child of MAT_ENTRY; false when the get must stop.
bool Tk3dsReadMaterialChild(Tk3dsChunk *pChild, Tk3dsMaterial &pMaterial)
{
    const int32_t lTag = pChild->mTag;
    // Tags with 0x80 as their second byte, such as 0x8000 to 0x80FF, and MAT_SHIN3PCT are passed
    // over. They have to be let through here because a tag that matches nothing below ends the get
    // with ERR_INVALID_CHUNK.
    if ((lTag & 0xFF00) == 0x8000 || lTag == MAT_SHIN3PCT)
        return true;
    switch (lTag) {
    case MAT_NAME:
        if (const auto *lRecord = static_cast<const Tk3dsNameRecord *>(Tk3dsReadChunkData(pChild)))
            Tk3dsCopyFixedName(pMaterial.mName, kTk3dsMaterialNameSize, lRecord->mName);
        return true;
    case MAT_AMBIENT: Tk3dsReadMaterialColor(pChild, pMaterial.mAmbient); return true;
    case MAT_DIFFUSE:
    case MAT_SPECULAR:
        if (!Tk3dsReadMaterialColor(pChild, lTag == MAT_DIFFUSE ? pMaterial.mDiffuse : pMaterial.mSpecular)) {
            Tk3dsPushError(ERR_UNFOUND_CHUNK);
            return false;
        }
        return true;
    case MAT_SHININESS: pMaterial.mShininess = Tk3dsGetPercentage(pChild); return true;
    case MAT_SHIN2PCT: pMaterial.mShinStrength = Tk3dsGetPercentage(pChild); return true;
    case MAT_TRANSPARENCY: pMaterial.mTransparency = Tk3dsGetPercentage(pChild); return true;
    case MAT_XPFALL: {
        // MAT_XPFALLIN may come first: keep the sign it gave.
        const float lFalloff = Tk3dsGetPercentage(pChild);
        // When MAT_XPFALLIN came first the field holds -0.0, so a falloff of 0.26 is stored as
        // -0.26. The test is std::signbit because -0.0 does not compare as less than zero.
        pMaterial.mTransFalloff = std::signbit(pMaterial.mTransFalloff) ? -std::fabs(lFalloff) : lFalloff;
        return true;
    }
    case MAT_REFBLUR: pMaterial.mReflectBlur = Tk3dsGetPercentage(pChild); return true;
    case MAT_SELF_ILPCT: pMaterial.mSelfIllumPct = Tk3dsGetPercentage(pChild); return true;
    case MAT_XPFALLIN:
        // Negative zero when the falloff comes later, so that it takes the sign.
        pMaterial.mTransFalloff = -std::fabs(pMaterial.mTransFalloff);
        return true;
    case MAT_SELF_ILLUM: pMaterial.mSelfIllum = true; return true;
    case MAT_TWO_SIDE: pMaterial.mTwoSided = true; return true;
    case MAT_ADDITIVE: pMaterial.mAdditive = true; return true;
    case MAT_WIREABS: pMaterial.mWireAbs = true; return true;
    case MAT_FACEMAP: pMaterial.mFaceMap = true; return true;
    case MAT_PHONGSOFT: pMaterial.mSoften = 1; return true;
    case MAT_USE_XPFALL: pMaterial.mUseTransFalloff = true; return true;
    case MAT_USE_REFBLUR: pMaterial.mUseRefBlur = true; return true;
    case MAT_WIRE: pMaterial.mShading = 0; return true;
    case MAT_SHADING:
        if (const auto *lRecord = static_cast<const Tk3dsShortRecord *>(Tk3dsReadChunkData(pChild)))
            pMaterial.mShading = lRecord->mValue;
        return true;
    case MAT_WIRESIZE:
        if (const auto *lRecord = static_cast<const Tk3dsFloatRecord *>(Tk3dsReadChunkData(pChild)))
            pMaterial.mWireSize = lRecord->mValue;
        return true;
    case MAT_ACUBIC:
        if (const auto *lRecord = static_cast<const Tk3dsAcubicRecord *>(Tk3dsReadChunkData(pChild))) {
            // The chunk's presence turns automatic reflection on, whatever its flags. Each option
            // needs its whole mask: 0x09 gives first frame only, 0x11 gives flat mirror, 0x19
            // gives both and 0x08 alone gives neither.
            pMaterial.mUseAutoReflection = true;
            pMaterial.mFirstFrameOnly = (lRecord->mFlags & kTk3dsAcubicFirstFrame) == kTk3dsAcubicFirstFrame;
            pMaterial.mFlatMirror = (lRecord->mFlags & kTk3dsAcubicFlatMirror) == kTk3dsAcubicFlatMirror;
            pMaterial.mMapSize = static_cast<int32_t>(lRecord->mMapSize);
            pMaterial.mFrameStep = static_cast<int32_t>(lRecord->mFrameInterval);
        }
        return true;
    default: break;
    }
    if (const int lMap = Tk3dsMapOfChunk(lTag); lMap >= 0) {
        Tk3dsGetMap(pChild, &pMaterial.mMaps[lMap]);
        // The bump map has a second percentage, for which Tk3dsGetMap has no case. It is read
        // after the map, so it replaces the general percentage.
        if (lTag == MAT_BUMPMAP) {
            Tk3dsChunk *lPercent = nullptr;
            Tk3dsFindChunk(pChild, MAT_BUMP_PERCENT, &lPercent);
            const auto *lRecord =
                lPercent && !Tk3dsErrorPending() ? static_cast<const Tk3dsShortRecord *>(Tk3dsReadChunkData(lPercent)) : nullptr;
            if (lRecord)
                pMaterial.mMaps[lMap].mPercent = lRecord->mValue / 100.0f;
        }
        return true;
    }
    if (const int lMap = Tk3dsMapOfProcData(lTag); lMap >= 0) {
        if (auto *lRecord = static_cast<Tk3dsSizedBlockRecord *>(Tk3dsReadChunkData(pChild))) {
            Tk3dsMap &lTo = pMaterial.mMaps[lMap];
            // A second chunk for the same map replaces the first, so the block already held is
            // freed before its pointer is overwritten.
            KPqxMemFree(lTo.mProcData);
            lTo.mProcData = lRecord->mData;
            lTo.mProcDataSize = lRecord->mData ? lRecord->mSize : 0;
            // The block now belongs to the material. Clearing the record keeps the release of the
            // temporary chunk from freeing it, which would leave mProcData dangling.
            lRecord->mData = nullptr;
            lRecord->mSize = 0;
        }
        return true;
    }
    Tk3dsPushError(ERR_INVALID_CHUNK);
    return false;
}

void Tk3dsInsertPercentChunk(Tk3dsChunk *pEntry, int32_t pTag, int16_t pValue)
{
    Tk3dsChunk *lChunk = Tk3dsInsertNewChunk(pEntry, pTag);
    if (lChunk)
        Tk3dsInsertPercentage(lChunk, pValue);
}

void Tk3dsInsertColorChunk(Tk3dsChunk *pEntry, int32_t pTag, const Tk3dsColor &pColor)
{
    Tk3dsChunk *lChunk = Tk3dsInsertNewChunk(pEntry, pTag);
    if (!lChunk)
        return;
    // Both chunks get the same bytes, so a reader gets the same colour whichever of the two it
    // prefers.
    Tk3dsInsertByteColor(lChunk, COLOR_24, pColor);
    Tk3dsInsertByteColor(lChunk, LIN_COLOR_24, pColor);
}

// Writes named maps only; the percentage and procedural data of an unnamed map are left out. The
// reflection map is the exception: automatic reflection has it written even when its name is
// empty.
void Tk3dsPutMaterialMaps(Tk3dsChunk *pEntry, const Tk3dsMaterial &pMaterial)
{
    for (int i = 0; i < kTk3dsMaterialMapCount && !Tk3dsErrorPending(); ++i) {
        const Tk3dsMap &lMap = pMaterial.mMaps[i];
        const bool lNamed = lMap.mName[0] != '\0';
        if (i == kTk3dsReflectionMap) {
            if (!lNamed && !pMaterial.mUseAutoReflection)
                continue;
            // The reflection map holds its percent and name only.
            Tk3dsChunk *lChunk = Tk3dsInsertNewChunk(pEntry, MAT_REFLMAP);
            if (!lChunk)
                return;
            Tk3dsInsertPercentage(lChunk, Tk3dsPercentShort(lMap.mPercent));
            if (auto *lName = static_cast<Tk3dsNameRecord *>(Tk3dsInsertNewRecord(lChunk, MAT_MAPNAME))) {
                lName->mName = KPqxStrDup(std::string(lMap.mName, strnlen(lMap.mName, kTk3dsMapNameSize)).c_str());
                if (!lName->mName)
                    Tk3dsPushError(ERR_NO_MEM);
            }
            continue;
        }
        if (!lNamed)
            continue;
        Tk3dsChunk *lChunk = Tk3dsInsertNewChunk(pEntry, kTk3dsMapChunks[i].mMap);
        if (!lChunk)
            return;
        Tk3dsPutMap(lChunk, &lMap);
        // Written from the same mPercent as the general percentage, but truncated where that one
        // is rounded. For 0.256 the general chunk holds 26 and this one 25, and a get ends up with
        // 0.25 from here.
        if (i == kTk3dsBumpMap) {
            if (auto *lRecord = static_cast<Tk3dsShortRecord *>(Tk3dsInsertNewRecord(lChunk, MAT_BUMP_PERCENT)))
                lRecord->mValue = Tk3dsPercentShort(lMap.mPercent);
        }
        // Procedural data goes below the entry itself, beside the map chunk, which is where a get
        // looks for it. It is copied, so the material keeps its own block.
        if (lMap.mProcData && lMap.mProcDataSize && kTk3dsMapChunks[i].mProcData) {
            if (auto *lRecord = static_cast<Tk3dsSizedBlockRecord *>(Tk3dsInsertNewRecord(pEntry, kTk3dsMapChunks[i].mProcData))) {
                lRecord->mData = Tk3dsCopyElements(lMap.mProcData, lMap.mProcDataSize, 1);
                lRecord->mSize = lRecord->mData ? lMap.mProcDataSize : 0;
            }
        }
    }
}

void Tk3dsPutMaterialChunks(Tk3dsChunk *pEntry, const Tk3dsMaterial &pMaterial)
{
    if (auto *lName = static_cast<Tk3dsNameRecord *>(Tk3dsInsertNewRecord(pEntry, MAT_NAME))) {
        lName->mName =
            KPqxStrDup(std::string(pMaterial.mName, strnlen(pMaterial.mName, kTk3dsMaterialNameSize)).c_str());
        if (!lName->mName)
            Tk3dsPushError(ERR_NO_MEM);
    }
    Tk3dsInsertColorChunk(pEntry, MAT_AMBIENT, pMaterial.mAmbient);
    Tk3dsInsertColorChunk(pEntry, MAT_DIFFUSE, pMaterial.mDiffuse);
    Tk3dsInsertColorChunk(pEntry, MAT_SPECULAR, pMaterial.mSpecular);
    Tk3dsInsertPercentChunk(pEntry, MAT_SHININESS, Tk3dsPercentShort(pMaterial.mShininess));
    Tk3dsInsertPercentChunk(pEntry, MAT_SHIN2PCT, Tk3dsPercentShort(pMaterial.mShinStrength));
    Tk3dsInsertPercentChunk(pEntry, MAT_TRANSPARENCY, Tk3dsPercentShort(pMaterial.mTransparency));
    // The magnitude rounded half away from zero; the sign is a chunk of its own.
    Tk3dsInsertPercentChunk(pEntry, MAT_XPFALL, Tk3dsPercentShort(std::fabs(pMaterial.mTransFalloff), 0.5f));
    // The sign is a chunk without data: -0.26 is written as 26 in MAT_XPFALL plus this one. A
    // falloff of -0.0 is not below zero and writes no sign.
    if (pMaterial.mTransFalloff < 0.0f)
        Tk3dsInsertNewChunk(pEntry, MAT_XPFALLIN);
    Tk3dsInsertPercentChunk(pEntry, MAT_REFBLUR, Tk3dsPercentShort(pMaterial.mReflectBlur));
    if (auto *lRecord = static_cast<Tk3dsShortRecord *>(Tk3dsInsertNewRecord(pEntry, MAT_SHADING)))
        lRecord->mValue = static_cast<int16_t>(pMaterial.mShading);
    Tk3dsInsertPercentChunk(pEntry, MAT_SELF_ILPCT, Tk3dsPercentShort(pMaterial.mSelfIllumPct));
    if (pMaterial.mTwoSided)
        Tk3dsInsertNewChunk(pEntry, MAT_TWO_SIDE);
    if (auto *lRecord = static_cast<Tk3dsFloatRecord *>(Tk3dsInsertNewRecord(pEntry, MAT_WIRESIZE)))
        lRecord->mValue = pMaterial.mWireSize;
    // These chunks carry no data and a reader goes by their presence, so a false flag is written
    // by leaving its chunk out. The degree of mSoften is not kept: a non-zero value reads back as
    // 1.
    const struct
    {
        bool mSet;
        int32_t mTag;
    } kFlags[] = {{pMaterial.mUseRefBlur, MAT_USE_REFBLUR}, {pMaterial.mUseTransFalloff, MAT_USE_XPFALL},
                  {pMaterial.mSelfIllum, MAT_SELF_ILLUM},   {pMaterial.mAdditive, MAT_ADDITIVE},
                  {pMaterial.mWire, MAT_WIRE},              {pMaterial.mWireAbs, MAT_WIREABS},
                  {pMaterial.mFaceMap, MAT_FACEMAP},        {pMaterial.mSoften != 0, MAT_PHONGSOFT}};
    for (const auto &lFlag : kFlags) {
        if (lFlag.mSet)
            Tk3dsInsertNewChunk(pEntry, lFlag.mTag);
    }
    Tk3dsPutMaterialMaps(pEntry, pMaterial);
    if (pMaterial.mUseAutoReflection) {
        if (auto *lRecord = static_cast<Tk3dsAcubicRecord *>(Tk3dsInsertNewRecord(pEntry, MAT_ACUBIC))) {
            // Starts from a value that holds the 0x01 bit either way. With both options set the
            // result is 0x09 | 0x11, which is 0x19.
            int16_t lFlags = pMaterial.mFirstFrameOnly ? kTk3dsAcubicFirstFrame : kTk3dsAcubicOn;
            if (pMaterial.mFlatMirror)
                lFlags = static_cast<int16_t>(lFlags | kTk3dsAcubicFlatMirror);
            lRecord->mFlags = lFlags;
            lRecord->mMapSize = static_cast<uint32_t>(pMaterial.mMapSize);
            lRecord->mFrameInterval = static_cast<uint32_t>(pMaterial.mFrameStep);
        }
    }
}

} // namespace

// Resets the record, or makes one when none is stored. A record passed in must have been zeroed or
// set up here before, because its mProcData pointers are freed before the memory is cleared.
void Tk3dsInitMaterial(Tk3dsMaterial **ioMaterial)
{
    if (!ioMaterial) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!*ioMaterial) {
        *ioMaterial = static_cast<Tk3dsMaterial *>(KPqxMemCalloc(1, sizeof(Tk3dsMaterial)));
        if (!*ioMaterial) {
            Tk3dsPushError(ERR_NO_MEM);
            return;
        }
    }
    Tk3dsMaterial &lMaterial = **ioMaterial;
    // A record used before gives its procedural data back first.
    for (Tk3dsMap &lMap : lMaterial.mMaps)
        KPqxMemFree(lMap.mProcData);
    // Has to come after the blocks are freed, since it wipes their pointers, and before the
    // defaults below, which are the values that are not zero.
    std::memset(static_cast<void *>(&lMaterial), 0, sizeof(Tk3dsMaterial));
    lMaterial.mWireSize = 1.0f;
    lMaterial.mShading = 3;
    for (Tk3dsMap &lMap : lMaterial.mMaps)
        Tk3dsInitMap(&lMap);
    lMaterial.mMapSize = 100;
    lMaterial.mFrameStep = 1;
}

void Tk3dsReleaseMaterial(Tk3dsMaterial **ioMaterial)
{
    if (!ioMaterial || !*ioMaterial)
        return;
    for (Tk3dsMap &lMap : (*ioMaterial)->mMaps)
        KPqxMemFree(lMap.mProcData);
    KPqxMemFree(*ioMaterial);
    *ioMaterial = nullptr;
}

void Tk3dsGetMaterialFromChunk(Tk3dsChunk *pEntry, Tk3dsMaterial **ioMaterial)
{
    if (!pEntry || !ioMaterial) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (pEntry->mTag != MAT_ENTRY) {
        Tk3dsPushError(ERR_INVALID_CHUNK);
        return;
    }
    // Children change only the fields they carry, so this reset supplies the values for absent
    // chunks and keeps a reused record from showing parts of an earlier material.
    Tk3dsInitMaterial(ioMaterial);
    for (Tk3dsChunk *lChild = pEntry->mChildren; lChild && !Tk3dsErrorPending(); lChild = lChild->mNext) {
        // Tk3dsReadMaterialChild has no case for NULL_CHUNK and would end the get with an error.
        if (lChild->mTag == NULL_CHUNK)
            continue;
        Tk3dsChunk *lCopy = nullptr;
        Tk3dsCopyChunk(lChild, &lCopy);
        // The reader works on a copy because it may take a data block out of the chunk; the
        // database's own chunk is left whole. The copy is released whether or not the read
        // succeeds.
        const bool lGoOn = lCopy && !Tk3dsErrorPending() && Tk3dsReadMaterialChild(lCopy, **ioMaterial);
        Tk3dsReleaseChunk(&lCopy);
        if (!lGoOn)
            return;
    }
}

void Tk3dsPutMaterial(Tk3dsDatabase *pDatabase, const Tk3dsMaterial *pMaterial)
{
    if (!pMaterial) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!Tk3dsCheckMaterialTop(pDatabase))
        return;
    Tk3dsChunk *lContainer = Tk3dsMaterialContainer(pDatabase);
    const std::string lName(pMaterial->mName, strnlen(pMaterial->mName, kTk3dsMaterialNameSize));
    Tk3dsChunk *lEntry = nullptr;
    if (!Tk3dsErrorPending())
        Tk3dsFindMaterialChunk(pDatabase, lName.c_str(), &lEntry);
    if (Tk3dsErrorPending())
        return;
    // The extra data is copied out before the entry is cleared, since it is a child of that entry.
    // The copy belongs to this function until it is inserted after the new chunks.
    Tk3dsChunk *lKept = nullptr;
    if (lEntry) {
        Tk3dsChunk *lXData = nullptr;
        Tk3dsFindChunk(lEntry, XDATA_SECTION, &lXData);
        if (lXData)
            Tk3dsCopyChunk(lXData, &lKept);
        Tk3dsClearChunk(lEntry);
        // The tag is set again after the clear, so the existing entry is reused in place instead
        // of a new one being inserted.
        lEntry->mTag = MAT_ENTRY;
    } else {
        lEntry = Tk3dsInsertNewChunk(lContainer, MAT_ENTRY);
    }
    // Marked before the chunks are written, so the cached list counts as stale even when the
    // writing fails part way.
    Tk3dsMarkMaterialListDirty(pDatabase);
    if (lEntry && !Tk3dsErrorPending())
        Tk3dsPutMaterialChunks(lEntry, *pMaterial);
    if (lKept && lEntry && !Tk3dsErrorPending()) {
        Tk3dsInsertChildChunk(lEntry, lKept);
        // The entry owns the copy now; without this the release below would free a chunk that is
        // still linked in.
        lKept = nullptr;
    }
    Tk3dsReleaseChunk(&lKept);
}

bool Tk3dsCheckMaterialTop(Tk3dsDatabase *pDatabase)
{
    return Tk3dsCheckDatabaseTop(pDatabase, {MLIBMAGIC, M3DMAGIC, CMAGIC});
}

// A material library holds its entries directly below the top chunk; the other kinds hold them in
// the mesh data, which is added when missing. The database and its top are used unchecked, so
// Tk3dsCheckMaterialTop has to pass first.
Tk3dsChunk *Tk3dsMaterialContainer(Tk3dsDatabase *pDatabase)
{
    if (pDatabase->mTop->mTag == MLIBMAGIC)
        return pDatabase->mTop;
    return Tk3dsGetOrAddMeshData(pDatabase);
}

} // namespace pqxsdk_2012_0
