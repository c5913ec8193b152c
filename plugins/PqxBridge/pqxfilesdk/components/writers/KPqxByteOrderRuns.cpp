#include "writers/KPqxByteOrderRuns.h"

#include "fileio/KPqxFile.h"

namespace pqxsdk_2012_0 {

bool KPqxByteOrderRuns::Write(KPqxFile &pFile, Recorder pRecord, const uint64_t *pValues, size_t pCount)
{
    if (!pFile.IsBinary())
        return false;
    const bool lBigEndian = pFile.IsBigEndian();
    const int lOrder = lBigEndian ? 1 : 0;
    KPqxRecordedFields &lRun = mRuns[lOrder];
    if (!mRecorded[lOrder]) {
        mRecorded[lOrder] = true;
        // A run that can't be recorded stays empty, and the file refuses it.
        lRun.Record(lBigEndian, [&](KPqxFile &pScratch) { pRecord(pScratch, &lRun); });
    }
    return pFile.FieldWriteRun(lRun, pValues, pCount);
}

} // namespace pqxsdk_2012_0
