// The version-6 reader's read options: the "Summary" record of an extended section when the
// file has one, else the scan of the main section, after which the record is appended when
// the file allows it.
#include "readers/KPqxReaderNative6.h"

#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxFileSummary.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative6::GetReadOptions(KPqxFile *pFile, bool pParseFileAsNeeded)
{
    if (!pFile && !mFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    KPqxFile *lOwn = mFile;
    if (pFile)
        mFile = pFile;
    bool lResult = false;
    if (mFile->GetCurrentSectionIndex() != -1) {
        if (pParseFileAsNeeded) {
            ReadFileSummary();
            lResult = true;
        }
    } else if (ReadSummarySection()) {
        lResult = true;
    } else if (pParseFileAsNeeded && mFile->ProjectOpenMainSection()) {
        ReadFileSummary();
        mFile->ProjectCloseSection();
        WriteSummarySection();
        lResult = true;
    }
    mFile = lOwn;
    return lResult;
}

void KPqxReaderNative6::ReadFileSummary()
{
    if (!mFile)
        return;
    if (mIOSettings) {
        KPqxFileSummary::ResetUnscannedKeys(*mIOSettings);
        KPqxFileSummary::Scan(*mFile, *mIOSettings, false);
    }
    ReadTakeInfoList();
    mFile->FieldReadResetPosition();
}

bool KPqxReaderNative6::ReadSummarySection()
{
    return KPqxFileSummary::ReadReaderRecord(*this);
}

void KPqxReaderNative6::WriteSummarySection()
{
    KPqxFileSummary::WriteReaderRecord(*this);
}

} // namespace pqxsdk_2012_0
