// The version-5 reader's read options: the "Summary" record of an extended section when the
// file has one, else the scan of the main section, after which the record is appended when
// the file allows it; the layout of the file is decided around either.
#include "readers/KPqxReaderNative5.h"

#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxFileSummary.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative5::GetReadOptions(KPqxFile *pFile, bool pParseFileAsNeeded)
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
            DetectPreVersion6Layout(false);
            ReadFileSummary();
            lResult = true;
        }
    } else if (ReadSummarySection()) {
        DetectPreVersion6Layout(true);
        lResult = true;
    } else if (pParseFileAsNeeded && mFile->ProjectOpenMainSection()) {
        DetectPreVersion6Layout(false);
        ReadFileSummary();
        mFile->ProjectCloseSection();
        WriteSummarySection();
        lResult = true;
    }
    mFile = lOwn;
    return lResult;
}

void KPqxReaderNative5::ReadFileSummary()
{
    if (!mFile)
        return;
    if (mIOSettings)
        KPqxFileSummary::Scan(*mFile, *mIOSettings, true);
    ReadTakeInfoList();
    if (mFile->FieldGetInstanceCount("SceneGenericPersistence") > 0) {
        if (KPqxDocumentInfo *lInfo = ReadSceneGenericPersistence()) {
            KPqxNativeReaderFile::DestroySceneInfo(mSceneInfo);
            mSceneInfo = lInfo;
        }
    }
    mFile->FieldReadResetPosition();
}

bool KPqxReaderNative5::ReadSummarySection()
{
    return KPqxFileSummary::ReadReaderRecord(*this);
}

void KPqxReaderNative5::WriteSummarySection()
{
    KPqxFileSummary::WriteReaderRecord(*this);
}

} // namespace pqxsdk_2012_0
