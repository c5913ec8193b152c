/*
 * Moves the mesh settings between a plain record and the chunks below MDATA. Reading starts from
 * the defaults of Tk3dsInitMeshSettings and overwrites only those values whose chunk is present;
 * writing replaces the chunk of each setting. The small take and put helpers do nothing while an
 * error is pending, so the public functions can call them in a row and the first failure stops the
 * rest.
 */
#include "3ds/Tk3dsSettings.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// Copies a chunk's record of the given type into the value and frees data that can be read
/// again; a chunk without data leaves the value alone.
template <class Record, class Value>
void Tk3dsTakeValue(Tk3dsChunk *pChunk, Value &outValue)
{
    if (!pChunk || Tk3dsErrorPending())
        return;
    // Copies sizeof(Value) bytes from the start of the record, so the record must begin with the
    // value in the same layout and be at least as large.
    if (const auto *lRecord = static_cast<const Record *>(Tk3dsReadChunkData(pChunk)))
        std::memcpy(&outValue, lRecord, sizeof(Value));
    Tk3dsDropChunkData(pChunk);
}

/// An ambient colour from a float chunk, or else from a byte chunk at 1/256 per step.
void Tk3dsReadAmbientColor(Tk3dsChunk *pLight, int32_t pFloatTag, int32_t pByteTag, Tk3dsColor &outColor)
{
    if (Tk3dsChunk *lFloat = Tk3dsFindNextChunk(pLight->mChildren, pFloatTag, nullptr)) {
        Tk3dsTakeValue<Tk3dsColorF>(lFloat, outColor);
        return;
    }
    Tk3dsChunk *lBytes = Tk3dsFindNextChunk(pLight->mChildren, pByteTag, nullptr);
    if (!lBytes || Tk3dsErrorPending())
        return;
    // A byte of 128 gives 0.5 and 255 gives 0.99609375, so a colour from bytes stays just below
    // 1.0.
    if (const auto *lRecord = static_cast<const Tk3dsColor24 *>(Tk3dsReadChunkData(lBytes)))
        outColor = {lRecord->mRed / 256.0f, lRecord->mGreen / 256.0f, lRecord->mBlue / 256.0f};
    Tk3dsDropChunkData(lBytes);
}

/// The record of the direct child with the tag, emptied or newly made.
void *Tk3dsReplaceRecord(Tk3dsChunk *pParent, int32_t pTag)
{
    Tk3dsChunk *lChunk = nullptr;
    Tk3dsReplaceChildChunk(pParent, pTag, &lChunk);
    return lChunk && !Tk3dsErrorPending() ? Tk3dsAllocChunkData(lChunk) : nullptr;
}

template <class Record, class Value>
void Tk3dsPutValue(Tk3dsChunk *pParent, int32_t pTag, const Value &pValue)
{
    if (Tk3dsErrorPending())
        return;
    // Equal sizes mean that the copy fills the whole record and reads nothing beyond the value.
    static_assert(sizeof(Record) == sizeof(Value));
    if (void *lRecord = Tk3dsReplaceRecord(pParent, pTag))
        std::memcpy(lRecord, &pValue, sizeof(Value));
}

} // namespace

Tk3dsMeshSettings *Tk3dsInitMeshSettings(Tk3dsMeshSettings **ioSettings)
{
    if (!ioSettings) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return nullptr;
    }
    if (!*ioSettings) {
        *ioSettings = static_cast<Tk3dsMeshSettings *>(KPqxMemCalloc(1, sizeof(Tk3dsMeshSettings)));
        if (!*ioSettings) {
            Tk3dsPushError(ERR_NO_MEM);
            return nullptr;
        }
    }
    // 100/255 is about 0.392. The values below are assigned by position, so they depend on the
    // order of the fields in Tk3dsMeshSettings. They also overwrite a record that the caller
    // passes in, so earlier settings do not survive the call.
    constexpr float kAmbient = 100.0f / 255.0f;
    **ioSettings = Tk3dsMeshSettings{1.0f, 1.0f, 1.0f, 512, 3.0f, {kAmbient, kAmbient, kAmbient}, {0.0f, 0.0f, 0.0f}};
    return *ioSettings;
}

void Tk3dsReleaseMeshSettings(Tk3dsMeshSettings **ioSettings)
{
    if (!ioSettings) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // The record is released as a single block; unlike a mesh, nothing inside it is freed
    // separately.
    KPqxMemFree(*ioSettings);
    *ioSettings = nullptr;
}

void Tk3dsGetMeshSettings(Tk3dsDatabase *pDatabase, Tk3dsMeshSettings **ioSettings)
{
    if (!pDatabase || !ioSettings) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsChunk *lMdata = nullptr;
    Tk3dsFindChunk(pDatabase->mTop, MDATA, &lMdata);
    // Without an MDATA chunk the function ends before the initialisation, so an existing record
    // keeps its values and a null one stays null.
    if (!lMdata || !Tk3dsInitMeshSettings(ioSettings))
        return;
    Tk3dsMeshSettings &lSettings = **ioSettings;
    Tk3dsChunk *const lFirst = lMdata->mChildren;
    // A missing chunk arrives as null and leaves the default standing, so a database with only
    // MASTER_SCALE yields that value and defaults for the rest.
    Tk3dsTakeValue<Tk3dsFloatRecord>(Tk3dsFindNextChunk(lFirst, MASTER_SCALE, nullptr), lSettings.mMasterScale);
    Tk3dsTakeValue<Tk3dsFloatRecord>(Tk3dsFindNextChunk(lFirst, LO_SHADOW_BIAS, nullptr), lSettings.mShadowBias);
    Tk3dsTakeValue<Tk3dsFloatRecord>(Tk3dsFindNextChunk(lFirst, RAY_BIAS, nullptr), lSettings.mRayBias);
    Tk3dsTakeValue<Tk3dsShortRecord>(Tk3dsFindNextChunk(lFirst, SHADOW_MAP_SIZE, nullptr), lSettings.mShadowMapSize);
    Tk3dsTakeValue<Tk3dsFloatRecord>(Tk3dsFindNextChunk(lFirst, SHADOW_FILTER, nullptr), lSettings.mShadowFilter);
    Tk3dsTakeValue<Tk3dsPointRecord>(Tk3dsFindNextChunk(lFirst, O_CONSTS, nullptr), lSettings.mOConsts);
    if (Tk3dsChunk *lAmbient = Tk3dsFindNextChunk(lFirst, AMBIENT_LIGHT, nullptr); lAmbient && !Tk3dsErrorPending()) {
        // The linear colour, read last, wins over the plain one.
        Tk3dsReadAmbientColor(lAmbient, COLOR_F, COLOR_24, lSettings.mAmbientLight);
        // With both kinds present the second call overwrites the first. With no linear child it
        // changes nothing, and the plain colour remains.
        Tk3dsReadAmbientColor(lAmbient, LIN_COLOR_F, LIN_COLOR_24, lSettings.mAmbientLight);
    }
}

void Tk3dsPutMeshSettings(Tk3dsDatabase *pDatabase, const Tk3dsMeshSettings *pSettings)
{
    Tk3dsChunk *lMdata = Tk3dsMeshDataForPut(pDatabase, pSettings);
    if (!lMdata)
        return;
    Tk3dsReplaceRecord(lMdata, MESH_VERSION); // its value is stored when the database is saved
    Tk3dsPutValue<Tk3dsFloatRecord>(lMdata, MASTER_SCALE, pSettings->mMasterScale);
    Tk3dsPutValue<Tk3dsFloatRecord>(lMdata, LO_SHADOW_BIAS, pSettings->mShadowBias);
    Tk3dsPutValue<Tk3dsShortRecord>(lMdata, SHADOW_MAP_SIZE, pSettings->mShadowMapSize);
    Tk3dsPutValue<Tk3dsFloatRecord>(lMdata, SHADOW_FILTER, pSettings->mShadowFilter);
    Tk3dsPutValue<Tk3dsFloatRecord>(lMdata, RAY_BIAS, pSettings->mRayBias);
    if (Tk3dsErrorPending())
        return;
    Tk3dsChunk *lAmbient = nullptr;
    // The ambient chunk is replaced before its colours are appended, so that children from an
    // earlier put do not pile up beside the new ones.
    Tk3dsReplaceChildChunk(lMdata, AMBIENT_LIGHT, &lAmbient);
    if (Tk3dsErrorPending())
        return;
    Tk3dsAppendColorChunk(lAmbient, COLOR_F, pSettings->mAmbientLight);
    // The same colour is stored under both tags. Tk3dsGetMeshSettings lets the linear one win, so
    // it returns the value put here.
    Tk3dsAppendColorChunk(lAmbient, LIN_COLOR_F, pSettings->mAmbientLight);
    Tk3dsPutValue<Tk3dsPointRecord>(lMdata, O_CONSTS, pSettings->mOConsts);
}

void Tk3dsCopyMeshSettings(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource)
{
    if (!Tk3dsCheckDatabase(pDestination) || !Tk3dsCheckDatabase(pSource))
        return;
    // The source is looked up first, so a source without MDATA returns before an MDATA is added to
    // the destination.
    Tk3dsChunk *lSource = Tk3dsFindNextChunk(pSource->mTop->mChildren, MDATA, nullptr);
    if (!lSource)
        return;
    Tk3dsChunk *lDestination = Tk3dsGetOrAddMeshData(pDestination);
    // The count passed below is a literal 7 and has to change together with this list.
    static constexpr int32_t kTags[] = {MASTER_SCALE, LO_SHADOW_BIAS, SHADOW_MAP_SIZE, SHADOW_FILTER,
                                        RAY_BIAS,     O_CONSTS,       MESH_VERSION};
    if (!Tk3dsErrorPending())
        Tk3dsCopyTaggedChildren(lDestination, lSource, kTags, 7);
}

} // namespace pqxsdk_2012_0
