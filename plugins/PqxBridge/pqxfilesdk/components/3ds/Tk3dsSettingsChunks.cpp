/*
 * Shared steps for writing scene settings: finding or making the MDATA container, appending colour
 * chunks and copying chosen children between containers. A chunk is built completely before it is
 * linked into the tree, so a failed one can be released on its own.
 */
#include "3ds/Tk3dsSettings.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsTags.h"

namespace pqxsdk_2012_0 {

Tk3dsChunk *Tk3dsGetOrAddMeshData(Tk3dsDatabase *pDatabase)
{
    if (!pDatabase || !pDatabase->mTop) {
        Tk3dsPushError(pDatabase ? ERR_INVALID_DATABASE : ERR_INVALID_ARG);
        return nullptr;
    }
    Tk3dsChunk *lMdata = nullptr;
    Tk3dsFindChunk(pDatabase->mTop, MDATA, &lMdata);
    if (lMdata)
        return lMdata;
    if (!Tk3dsInitChunkAs(&lMdata, MDATA))
        return nullptr;
    Tk3dsInsertChildChunk(pDatabase->mTop, lMdata);
    return lMdata;
}

Tk3dsChunk *Tk3dsMeshDataForPut(Tk3dsDatabase *pDatabase, const void *pRecord)
{
    if (!pRecord) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return nullptr;
    }
    if (!Tk3dsCheckDatabase(pDatabase))
        return nullptr;
    Tk3dsChunk *lMdata = Tk3dsGetOrAddMeshData(pDatabase);
    // An error that was already pending also gives null, even when MDATA was found.
    return Tk3dsErrorPending() ? nullptr : lMdata;
}

void Tk3dsAppendColorChunk(Tk3dsChunk *pParent, int32_t pTag, const Tk3dsColor &pColor)
{
    // Does nothing while an error is pending, so a caller can append several colours in a row and
    // test once at the end.
    if (Tk3dsErrorPending())
        return;
    Tk3dsChunk *lChunk = nullptr;
    auto *lRecord = static_cast<Tk3dsColorF *>(Tk3dsInitChunkWithData(&lChunk, pTag));
    // The chunk may exist although its data could not be made; no parent holds it yet, so it is
    // released here.
    if (!lRecord) {
        Tk3dsReleaseChunk(&lChunk);
        return;
    }
    *lRecord = {pColor.mRed, pColor.mGreen, pColor.mBlue};
    Tk3dsAddChildChunk(pParent, lChunk);
}

void Tk3dsCopyTaggedChildren(Tk3dsChunk *pDestination, const Tk3dsChunk *pSource, const int32_t *pTags,
                             int pTagCount)
{
    if (!pDestination || !pSource || !pTags) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // The first error ends the walk; children copied before it stay in the destination.
    for (const Tk3dsChunk *lChild = pSource->mChildren; lChild && !Tk3dsErrorPending(); lChild = lChild->mNext) {
        bool lCopied = false;
        for (int i = 0; i < pTagCount && !lCopied; ++i)
            lCopied = lChild->mTag == pTags[i];
        if (!lCopied)
            continue;
        Tk3dsClearChunk(Tk3dsFindNextChunk(pDestination->mChildren, lChild->mTag, nullptr));
        Tk3dsChunk *lCopy = nullptr;
        Tk3dsCopyChunk(lChild, &lCopy);
        // A partial copy is not in the destination's tree yet, so it has to be released here.
        if (Tk3dsErrorPending()) {
            Tk3dsReleaseChunk(&lCopy);
            return;
        }
        Tk3dsInsertChildChunk(pDestination, lCopy);
    }
}

} // namespace pqxsdk_2012_0
