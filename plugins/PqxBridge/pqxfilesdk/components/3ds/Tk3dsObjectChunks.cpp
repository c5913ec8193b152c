/*
 * Supplies the building steps that object reads and puts share: copying chunks and arrays,
 * inserting new chunks with or without a data record, and readying a named object to be filled.
 * Failures are reported through the shared pending error, and the functions that insert chunks add
 * nothing once one is set. Inserted chunks belong to their parent, while copies belong to the
 * caller.
 */
#include "3ds/Tk3dsObjectChunks.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsObjects.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsSettings.h"
#include "3ds/Tk3dsTags.h"

#include <cstring>

namespace pqxsdk_2012_0 {

// The fallback is returned when the chunk yields no data. The data is not dropped here, so it
// stays with the chunk.
float Tk3dsReadFloatChunk(Tk3dsChunk *pChunk, float pFallback)
{
    const auto *lRecord = static_cast<const Tk3dsFloatRecord *>(Tk3dsReadChunkData(pChunk));
    return lRecord ? lRecord->mValue : pFallback;
}

Tk3dsChunk *Tk3dsCopyForGet(const Tk3dsChunk *pObject)
{
    Tk3dsChunk *lCopy = nullptr;
    if (!Tk3dsErrorPending())
        Tk3dsCopyChunk(pObject, &lCopy);
    // An error during the copy may leave part of it behind; releasing it means the caller gets a
    // whole copy or null.
    if (Tk3dsErrorPending())
        Tk3dsReleaseChunk(&lCopy);
    return lCopy;
}

void *Tk3dsCopyElements(const void *pElements, size_t pCount, size_t pSize)
{
    // Null without an error means there was nothing to copy, so callers must check the count and
    // size before treating null as a failure.
    if (!pElements || pCount == 0 || pSize == 0)
        return nullptr;
    void *lCopy = KPqxMemAlloc(pCount * pSize);
    if (!lCopy) {
        Tk3dsPushError(ERR_NO_MEM);
        return nullptr;
    }
    // The copy is bytewise: pointers inside the elements would still refer to the same memory.
    std::memcpy(lCopy, pElements, pCount * pSize);
    return lCopy;
}

void *Tk3dsInsertNewRecord(Tk3dsChunk *pParent, int32_t pTag, int32_t pFailure)
{
    if (Tk3dsErrorPending())
        return nullptr;
    Tk3dsChunk *lChunk = nullptr;
    void *lRecord = Tk3dsInitChunkWithData(&lChunk, pTag);
    if (!lRecord) {
        // The chunk may exist even though its record could not be made, and it has no parent yet
        // to own it.
        Tk3dsReleaseChunk(&lChunk);
        Tk3dsPushError(pFailure);
        return nullptr;
    }
    Tk3dsInsertChildChunk(pParent, lChunk);
    // The record belongs to the inserted chunk; the caller fills it in place and must not free it.
    return lRecord;
}

Tk3dsChunk *Tk3dsInsertNewChunk(Tk3dsChunk *pParent, int32_t pTag, int32_t pFailure)
{
    if (Tk3dsErrorPending())
        return nullptr;
    Tk3dsChunk *lChunk = nullptr;
    if (!Tk3dsInitChunkAs(&lChunk, pTag)) {
        Tk3dsPushError(pFailure);
        return nullptr;
    }
    Tk3dsInsertChildChunk(pParent, lChunk);
    return lChunk;
}

void Tk3dsAddValueChunk(Tk3dsChunk *pParent, int32_t pTag, const void *pValue)
{
    if (!pParent || !pValue) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // Exactly 4 bytes are copied whatever the tag, so both the value and the tag's record must be
    // at least that large.
    if (void *lRecord = Tk3dsInsertNewRecord(pParent, pTag))
        std::memcpy(lRecord, pValue, 4);
}

Tk3dsChunk *Tk3dsPrepareNamedObject(Tk3dsDatabase *pDatabase, const char *pName, bool pInPlace,
                                    Tk3dsChunk **outKeptXData)
{
    if (!pName || !outKeptXData) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return nullptr;
    }
    *outKeptXData = nullptr;
    Tk3dsChunk *lMdata = Tk3dsGetOrAddMeshData(pDatabase);
    Tk3dsChunk *lObject = nullptr;
    if (!Tk3dsErrorPending())
        Tk3dsFindNamedObject(pDatabase, pName, &lObject);
    if (Tk3dsErrorPending())
        return nullptr;
    if (lObject) {
        Tk3dsChunk *lXData = nullptr;
        // The application data has to be copied before the object is cleared. The copy is the
        // caller's to release, even if a later step fails and null is returned.
        Tk3dsFindChunk(lObject, XDATA_SECTION, &lXData);
        if (lXData)
            Tk3dsCopyChunk(lXData, outKeptXData);
        Tk3dsClearChunk(lObject);
        Tk3dsMarkObjectListDirty(pDatabase);
        if (Tk3dsErrorPending())
            return nullptr;
        // In place, the cleared chunk is reused where it stands and gets its tag again; otherwise
        // a new chunk is inserted below the mesh data.
        if (pInPlace)
            lObject->mTag = NAMED_OBJECT;
        else
            lObject = nullptr;
    }
    if (!lObject)
        lObject = Tk3dsInsertNewChunk(lMdata, NAMED_OBJECT);
    auto *lName = lObject ? static_cast<Tk3dsNameRecord *>(Tk3dsAllocChunkData(lObject)) : nullptr;
    if (!lName)
        return nullptr;
    // The chunk gets its own copy of the name, so the caller's string need not outlive the call.
    lName->mName = KPqxStrDup(pName);
    if (!lName->mName) {
        Tk3dsPushError(ERR_NO_MEM);
        return nullptr;
    }
    Tk3dsMarkObjectListDirty(pDatabase);
    return lObject;
}

} // namespace pqxsdk_2012_0
