/*
 * Writes an object connection by patching two identities into a recorded field run, one run per
 * byte order, recorded on the first write that needs it.
 */
#include "writers/KPqxObjectConnectionRun.h"

#include "fileio/KPqxFile.h"

namespace pqxsdk_2012_0 {

bool KPqxObjectConnectionRun::Write(KPqxFile &pFile, int64_t pSource, int64_t pDestination)
{
    if (!pFile.IsBinary())
        return false;
    const bool lBigEndian = pFile.IsBigEndian();
    KPqxRecordedFields &lRun = mRuns[lBigEndian ? 1 : 0];
    // The flag is set before recording, so a failed recording is not tried again on every
    // connection.
    if (!mRecorded[lBigEndian ? 1 : 0]) {
        mRecorded[lBigEndian ? 1 : 0] = true;
        // A run that can't be recorded stays empty, and the file refuses it.
        lRun.Record(lBigEndian, [&](KPqxFile &pScratch) {
            pScratch.FieldWriteBegin("C");
            pScratch.FieldWriteString("OO");
            // Marks the two 8-byte zeros written next as the places to patch, source first, as in
            // lIds.
            lRun.MarkScalars(pScratch, 2, 8);
            pScratch.FieldWriteLong(0);
            pScratch.FieldWriteLong(0);
            pScratch.FieldWriteEnd();
        });
    }
    const uint64_t lIds[2] = {uint64_t(pSource), uint64_t(pDestination)};
    return pFile.FieldWriteRun(lRun, lIds, 2);
}

} // namespace pqxsdk_2012_0
