#include "3ds/Tk3dsSettings.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsHierarchy.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

namespace {

void Tk3dsGetKfFrames(Tk3dsChunk *pKfData, Tk3dsKfSettings &pSettings)
{
    if (Tk3dsChunk *lHeader = Tk3dsFindNextChunk(pKfData->mChildren, KFHDR, nullptr)) {
        if (const auto *lRecord = static_cast<const Tk3dsKfHeaderRecord *>(Tk3dsReadChunkData(lHeader)))
            pSettings.mAnimLength = lRecord->mAnimationLength;
        Tk3dsDropChunkData(lHeader);
    }
    if (Tk3dsChunk *lTime = Tk3dsFindNextChunk(pKfData->mChildren, KFCURTIME, nullptr); lTime && !Tk3dsErrorPending()) {
        if (const auto *lRecord = static_cast<const Tk3dsLongRecord *>(Tk3dsReadChunkData(lTime)))
            pSettings.mCurrentFrame = lRecord->mValue;
    }
}

void Tk3dsGetKfSegment(Tk3dsChunk *pKfData, Tk3dsKfSegment &pSegment)
{
    Tk3dsChunk *lSegment = Tk3dsFindNextChunk(pKfData->mChildren, KFSEG, nullptr);
    if (!lSegment || Tk3dsErrorPending())
        return;
    pSegment.mUse = true;
    if (const auto *lRecord = static_cast<const Tk3dsKfSegRecord *>(Tk3dsReadChunkData(lSegment))) {
        pSegment.mBegin = lRecord->mFirst;
        pSegment.mEnd = lRecord->mLast;
    }
}

/// The record of the chunk with the tag found depth-first below KFDATA; a new chunk with a new
/// record is inserted when there is none, and made is set.
void *Tk3dsKfRecord(Tk3dsChunk *pKfData, int32_t pTag, bool &outMade)
{
    Tk3dsChunk *lChunk = nullptr;
    Tk3dsFindChunk(pKfData, pTag, &lChunk);
    outMade = lChunk == nullptr;
    if (lChunk) {
        // The record is changed in memory: it must not be dropped and read back from the file.
        void *lRecord = Tk3dsReadChunkData(lChunk);
        lChunk->mFileSlot = kTk3dsNoFileSlot;
        return lRecord;
    }
    void *lRecord = Tk3dsInitChunkWithData(&lChunk, pTag);
    if (!lRecord) {
        Tk3dsReleaseChunk(&lChunk);
        return nullptr;
    }
    Tk3dsInsertChildChunk(pKfData, lChunk);
    return lRecord;
}

void Tk3dsPutKfFrames(Tk3dsChunk *pKfData, const Tk3dsKfSettings &pSettings)
{
    bool lMade = false;
    auto *lHeader = static_cast<Tk3dsKfHeaderRecord *>(Tk3dsKfRecord(pKfData, KFHDR, lMade));
    if (!lHeader || Tk3dsErrorPending())
        return;
    if (lMade) {
        lHeader->mRevision = 5;
        lHeader->mFileName = KPqxStrDup("");
        if (!lHeader->mFileName) {
            Tk3dsPushError(ERR_NO_MEM);
            return;
        }
    }
    lHeader->mAnimationLength = pSettings.mAnimLength;
    if (auto *lTime = static_cast<Tk3dsLongRecord *>(Tk3dsKfRecord(pKfData, KFCURTIME, lMade)))
        lTime->mValue = pSettings.mCurrentFrame;
}

void Tk3dsPutKfSegment(Tk3dsChunk *pKfData, const Tk3dsKfSegment &pSegment)
{
    if (!pSegment.mUse) {
        Tk3dsClearChunk(Tk3dsFindNextChunk(pKfData->mChildren, KFSEG, nullptr));
        return;
    }
    Tk3dsChunk *lChunk = nullptr;
    Tk3dsReplaceChildChunk(pKfData, KFSEG, &lChunk);
    auto *lRecord = lChunk && !Tk3dsErrorPending() ? static_cast<Tk3dsKfSegRecord *>(Tk3dsAllocChunkData(lChunk))
                                                   : nullptr;
    if (lRecord)
        *lRecord = {pSegment.mBegin, pSegment.mEnd};
}

/// The record and the database tested, then KFDATA found or made; null when one fails.
Tk3dsChunk *Tk3dsKfDataFor(Tk3dsDatabase *pDatabase, const void *pRecord)
{
    if (!pRecord) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return nullptr;
    }
    if (!Tk3dsCheckDatabase(pDatabase))
        return nullptr;
    Tk3dsChunk *lKfData = Tk3dsGetKfData(pDatabase->mTop, nullptr);
    return Tk3dsErrorPending() ? nullptr : lKfData;
}

} // namespace

void Tk3dsInitKfFrames(Tk3dsKfSettings *pSettings)
{
    if (!pSettings) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    pSettings->mAnimLength = 30;
    pSettings->mCurrentFrame = 0;
}

void Tk3dsInitKfSegment(Tk3dsKfSegment *pSegment)
{
    if (!pSegment) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    *pSegment = Tk3dsKfSegment{false, 0, 30};
}

void Tk3dsInitKfSettings(Tk3dsKfSettings **ioSettings)
{
    if (!ioSettings) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!*ioSettings) {
        *ioSettings = static_cast<Tk3dsKfSettings *>(KPqxMemCalloc(1, sizeof(Tk3dsKfSettings)));
        if (!*ioSettings) {
            Tk3dsPushError(ERR_NO_MEM);
            return;
        }
    }
    Tk3dsInitKfFrames(*ioSettings);
    Tk3dsInitKfSegment(&(*ioSettings)->mSegment);
}

void Tk3dsReleaseKfSettings(Tk3dsKfSettings **ioSettings)
{
    if (!ioSettings) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    KPqxMemFree(*ioSettings);
    *ioSettings = nullptr;
}

void Tk3dsGetKfSettings(Tk3dsDatabase *pDatabase, Tk3dsKfSettings **ioSettings)
{
    Tk3dsChunk *lKfData = Tk3dsKfDataFor(pDatabase, ioSettings);
    if (!lKfData)
        return;
    Tk3dsInitKfSettings(ioSettings);
    if (Tk3dsErrorPending())
        return;
    Tk3dsGetKfFrames(lKfData, **ioSettings);
    Tk3dsGetKfSegment(lKfData, (*ioSettings)->mSegment);
}

void Tk3dsPutKfSettings(Tk3dsDatabase *pDatabase, const Tk3dsKfSettings *pSettings)
{
    Tk3dsChunk *lKfData = Tk3dsKfDataFor(pDatabase, pSettings);
    if (!lKfData)
        return;
    Tk3dsPutKfFrames(lKfData, *pSettings);
    if (!Tk3dsErrorPending())
        Tk3dsPutKfSegment(lKfData, pSettings->mSegment);
}

void Tk3dsCopyKfSettings(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource)
{
    if (!Tk3dsCheckDatabase(pDestination) || !Tk3dsCheckDatabase(pSource))
        return;
    Tk3dsChunk *lSource = Tk3dsFindNextChunk(pSource->mTop->mChildren, KFDATA, nullptr);
    if (!lSource)
        return;
    Tk3dsChunk *lDestination = Tk3dsGetKfData(pDestination->mTop, nullptr);
    static constexpr int32_t kTags[] = {KFHDR, KFCURTIME, KFSEG};
    if (!Tk3dsErrorPending())
        Tk3dsCopyTaggedChildren(lDestination, lSource, kTags, 3);
}

} // namespace pqxsdk_2012_0
