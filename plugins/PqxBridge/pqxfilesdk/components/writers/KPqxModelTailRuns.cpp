/*
 * Saves repeated field writing by recording the bytes of a combination once and replaying them.
 * Both caches search a short list of entries, record on a miss and stop growing at a fixed limit.
 * An entry whose recording failed stays in the list with an empty run, so it is not tried again.
 * For the tail fields Write falls back to writing them one by one whenever no run can be used.
 */
#include "writers/KPqxModelTailRuns.h"

#include "fileio/KPqxFile.h"
#include "writers/KPqxModelShadingFields.h"

namespace pqxsdk_2012_0 {

void KPqxWriteModelTailFields(KPqxFile &pFile, const KPqxModelTailValues &pValues)
{
    pFile.FieldWriteBoolField("MultiLayer", pValues.mMultiLayer);
    pFile.FieldWriteIntField("MultiTake", pValues.mMultiTake);
    KPqxWriteShadingField(pFile, pValues.mShadingMode);
    KPqxWriteCullingField(pFile, pValues.mCullingMode);
}

void KPqxWriteShadingField(KPqxFile &pFile, int pShadingMode)
{
    // Mode 2 writes 'F'; mode 0 or 6 gives the zero character, which ends here with no field.
    if (const char lCode = KPqxShadingCode(pShadingMode))
        pFile.FieldWriteCharacterField("Shading", lCode);
}

void KPqxWriteCullingField(KPqxFile &pFile, int pCullingMode)
{
    pFile.FieldWriteStringField("Culling", KPqxCullingName(pCullingMode));
}

void KPqxModelTailRuns::Write(KPqxFile &pFile, const KPqxModelTailValues &pValues)
{
    // The byte order is part of the search, since the same values give different bytes in each
    // order.
    const KPqxRecordedFields *lRun = pFile.IsBinary() ? Find(pFile.IsBigEndian(), pValues) : nullptr;
    if (!lRun || !pFile.FieldWriteRun(*lRun))
        KPqxWriteModelTailFields(pFile, pValues);
}

const KPqxRecordedFields *KPqxModelTailRuns::Find(bool pBigEndian, const KPqxModelTailValues &pValues)
{
    for (const Entry &lEntry : mEntries)
        if (lEntry.mValues == pValues && lEntry.mRun.IsBigEndian() == pBigEndian)
            return lEntry.mRun.IsEmpty() ? nullptr : &lEntry.mRun;
    if (mEntries.size() >= kMaxRuns)
        return nullptr;
    // Growing the list may move its entries, so a returned run is good only until the next new
    // combination; Write uses it at once.
    Entry &lEntry = mEntries.emplace_back();
    lEntry.mValues = pValues;
    // A run that can't be recorded stays empty: those values are written one by one.
    lEntry.mRun.Record(pBigEndian, [&](KPqxFile &pScratch) { KPqxWriteModelTailFields(pScratch, pValues); });
    return lEntry.mRun.IsEmpty() ? nullptr : &lEntry.mRun;
}

const KPqxRecordedFields *KPqxModelBodyRuns::FindRecorded(const KPqxModelBodyShape &pShape)
{
    // An index stays right when the list grows, where a pointer might not; the size test covers
    // the empty list.
    if (mLast < mEntries.size() && mEntries[mLast].mShape == pShape)
        return &mEntries[mLast].mRun;
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].mShape == pShape) {
            mLast = i;
            return &mEntries[i].mRun;
        }
    return nullptr;
}

const KPqxRecordedFields *
KPqxModelBodyRuns::RecordShape(const KPqxModelBodyShape &pShape,
                               const std::function<void(KPqxFile &, KPqxRecordedFields &)> &pRecord)
{
    if (mEntries.size() >= kMaxRuns)
        return nullptr;
    Entry &lEntry = mEntries.emplace_back();
    lEntry.mShape = pShape;
    mLast = mEntries.size() - 1;
    // A run that can't be recorded stays empty: blocks of that shape are written field by field.
    lEntry.mRun.Record(pShape.mBigEndian, [&](KPqxFile &pScratch) { pRecord(pScratch, lEntry.mRun); }, true);
    // May be empty: Find in the header turns that into null for the caller.
    return &lEntry.mRun;
}

} // namespace pqxsdk_2012_0
