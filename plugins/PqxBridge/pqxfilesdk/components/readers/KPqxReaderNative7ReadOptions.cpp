// The version-7 reader's read options: the scene information of the header and the scan of
// the main section (version-7 files keep no summary record).
#include "readers/KPqxReaderNative7.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxFileSummary.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative7::GetReadOptions(KPqxFile *pFile, bool pParseFileAsNeeded)
{
    if (!mData)
        return false;
    KPqxReaderNative7Data &lData = *mData;
    if (!pFile && !lData.mFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    KPqxFile *lOwn = lData.mFile;
    if (pFile)
        lData.mFile = pFile;

    // The header's scene information, as a copy the read options keep.
    KPqxDocumentInfo *lInfo = nullptr;
    if (lData.mHeaderSceneInfo) {
        KPqxObject *lClone = lData.mHeaderSceneInfo->Clone();
        lInfo = KPqxCast<KPqxDocumentInfo>(lClone);
        if (!lInfo && lClone)
            lClone->Destroy();
    }
    KPqxNativeReaderFile::DestroySceneInfo(lData.mSceneInfo);
    lData.mSceneInfo = lInfo;

    bool lResult = false;
    if (lData.mFile->GetCurrentSectionIndex() != -1) {
        if (pParseFileAsNeeded) {
            ReadFileSummary();
            lResult = true;
        }
    } else if (pParseFileAsNeeded && lData.mFile->ProjectOpenMainSection()) {
        ReadFileSummary();
        lData.mFile->ProjectCloseSection();
        lResult = true;
    }
    lData.mFile = lOwn;
    return lResult;
}

void KPqxReaderNative7::ReadFileSummary()
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    if (!lFile)
        return;
    if (mIOSettings) {
        KPqxFileSummary::ResetUnscannedKeys(*mIOSettings);
        KPqxFileSummary::Scan(*lFile, *mIOSettings, false);
    }
    ReadTakeInfoList();
    lFile->FieldReadResetPosition();
}

} // namespace pqxsdk_2012_0
