/*
 * Counts, lists, fetches, deletes and copies whole material entries by index or by name, leaving
 * the decoding of an entry to Tk3dsGetMaterialFromChunk. Counting and listing read the database's
 * cached material list, which is updated first; deleting or inserting an entry marks that list
 * dirty. When a lookup gives no entry, the get functions leave the caller's record alone and the
 * copy functions leave the destination alone.
 */
#include "3ds/Tk3dsMaterials.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsLists.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include <string>

namespace pqxsdk_2012_0 {

namespace {

void Tk3dsCopyMaterialEntry(Tk3dsDatabase *pDestination, Tk3dsChunk *pEntry)
{
    if (!pEntry)
        return;
    Tk3dsChunk *lNameChunk = Tk3dsFindNextChunk(pEntry->mChildren, MAT_NAME, nullptr);
    if (!lNameChunk) {
        Tk3dsPushError(ERR_INVALID_CHUNK);
        return;
    }
    const auto *lRecord = static_cast<const Tk3dsNameRecord *>(Tk3dsReadChunkData(lNameChunk));
    // Held in a string of its own because the chunk's data is dropped before the name is used.
    const std::string lName = lRecord && lRecord->mName ? lRecord->mName : "";
    Tk3dsDropChunkData(lNameChunk);
    Tk3dsChunk *lContainer = Tk3dsErrorPending() ? nullptr : Tk3dsMaterialContainer(pDestination);
    if (!lContainer || Tk3dsErrorPending())
        return;
    // A material of that name is removed first, so the destination does not end up with two
    // entries under one name.
    Tk3dsDeleteMaterial(pDestination, lName.c_str());
    Tk3dsChunk *lCopy = nullptr;
    if (!Tk3dsErrorPending())
        Tk3dsCopyChunk(pEntry, &lCopy);
    if (Tk3dsErrorPending()) {
        // The copy is not linked into the destination yet, so it is still this function's to
        // release.
        Tk3dsReleaseChunk(&lCopy);
        return;
    }
    Tk3dsInsertChildChunk(lContainer, lCopy);
    Tk3dsMarkMaterialListDirty(pDestination);
}

} // namespace

// Gives 0 for an empty database and also when the top chunk is unsuitable, so
// Tk3dsListMaterialNames checks the pending error before it trusts the count.
uint32_t Tk3dsCountMaterials(Tk3dsDatabase *pDatabase)
{
    if (!Tk3dsCheckMaterialTop(pDatabase))
        return 0;
    Tk3dsUpdateMaterialList(pDatabase);
    return pDatabase->mMaterialList ? pDatabase->mMaterialList->mCount : 0;
}

void Tk3dsListMaterialNames(Tk3dsDatabase *pDatabase, Tk3dsStringList **ioList)
{
    if (!ioList) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    const uint32_t lCount = Tk3dsCountMaterials(pDatabase);
    if (Tk3dsErrorPending())
        return;
    Tk3dsInitStringList(ioList, lCount);
    // The error check comes before the first pass because a failed init can leave the list or its
    // array null. A stop part way leaves the remaining slots null while the count stays at lCount.
    for (uint32_t i = 0; i < lCount && !Tk3dsErrorPending(); ++i) {
        const char *lName = pDatabase->mMaterialList->mEntries[i].mName;
        (*ioList)->mStrings[i] = KPqxStrDup(lName ? lName : "");
        if (!(*ioList)->mStrings[i])
            Tk3dsPushError(ERR_NO_MEM);
    }
}

void Tk3dsGetMaterialByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, Tk3dsMaterial **ioMaterial)
{
    if (!ioMaterial) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // A null entry is not passed on, since Tk3dsGetMaterialFromChunk would push ERR_INVALID_ARG
    // for it.
    if (Tk3dsChunk *lEntry = Tk3dsGetMaterialChunkByIndex(pDatabase, pIndex))
        Tk3dsGetMaterialFromChunk(lEntry, ioMaterial);
}

void Tk3dsGetMaterialByName(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsMaterial **ioMaterial)
{
    if (!ioMaterial) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsChunk *lEntry = nullptr;
    Tk3dsFindMaterialChunk(pDatabase, pName, &lEntry);
    if (lEntry)
        Tk3dsGetMaterialFromChunk(lEntry, ioMaterial);
}

void Tk3dsDeleteMaterialByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex)
{
    if (Tk3dsChunk *lEntry = Tk3dsGetMaterialChunkByIndex(pDatabase, pIndex)) {
        Tk3dsClearChunk(lEntry);
        Tk3dsMarkMaterialListDirty(pDatabase);
    }
}

void Tk3dsDeleteMaterial(Tk3dsDatabase *pDatabase, const char *pName)
{
    Tk3dsChunk *lEntry = nullptr;
    Tk3dsFindMaterialChunk(pDatabase, pName, &lEntry);
    if (lEntry) {
        Tk3dsClearChunk(lEntry);
        Tk3dsMarkMaterialListDirty(pDatabase);
    }
}

void Tk3dsCopyMaterialByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex)
{
    if (Tk3dsCheckMaterialTop(pDestination) && Tk3dsCheckMaterialTop(pSource))
        Tk3dsCopyMaterialEntry(pDestination, Tk3dsGetMaterialChunkByIndex(pSource, pIndex));
}

void Tk3dsCopyMaterial(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName)
{
    if (!pName) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!Tk3dsCheckMaterialTop(pDestination) || !Tk3dsCheckMaterialTop(pSource))
        return;
    Tk3dsChunk *lEntry = nullptr;
    Tk3dsFindMaterialChunk(pSource, pName, &lEntry);
    Tk3dsCopyMaterialEntry(pDestination, lEntry);
}

} // namespace pqxsdk_2012_0
