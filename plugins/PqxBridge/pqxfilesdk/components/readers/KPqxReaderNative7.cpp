// The version-7 reader: construction, the answers of what was read at open, and the read
// entry points.
#include "readers/KPqxReaderNative7.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxImporter.h"
#include "geometry/KPqxAxisSystem.h"
#include "geometry/KPqxSystemUnit.h"
#include "readers/KPqxStatistics.h"
#include "scene/KPqxGlobalSettings.h"

namespace pqxsdk_2012_0 {

KPqxReaderNative7::KPqxReaderNative7(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pId)
    : KPqxReader(pManager, pId)
    , mData(KPqxNew<KPqxReaderNative7Data>(pManager, pImporter, *this, mError))
{
    mIOSettings = pImporter.GetIOSettings();
}

KPqxReaderNative7::~KPqxReaderNative7()
{
    if (mData && mData->mFile)
        FileClose();
    KPqxDelete(mData);
}

bool KPqxReaderNative7::GetVersion(int &outMajor, int &outMinor, int &outRevision)
{
    KPqxNativeReaderFile::GetVersion(mData ? mData->mFile : nullptr, outMajor, outMinor, outRevision);
    return true;
}

bool KPqxReaderNative7::IsFileOpen()
{
    return mData && KPqxNativeReaderFile::IsOpen(mData->mFile);
}

bool KPqxReaderNative7::GetReadOptions(bool pParseFileAsNeeded)
{
    return GetReadOptions(nullptr, pParseFileAsNeeded);
}

bool KPqxReaderNative7::GetAxisInfo(KPqxAxisSystem *outAxisSystem, KPqxSystemUnit *outSystemUnit)
{
    if (!outAxisSystem || !outSystemUnit || !mData || !mData->mTempGlobalSettings)
        return false;
    *outAxisSystem = mData->mTempGlobalSettings->GetAxisSystem();
    *outSystemUnit = mData->mTempGlobalSettings->GetSystemUnit();
    return true;
}

bool KPqxReaderNative7::GetStatistics(KPqxStatistics *outStatistics)
{
    return KPqxNativeReaderFile::AnswerStatistics(mData ? mData->mStatistics : nullptr, outStatistics);
}

bool KPqxReaderNative7::GetFrameRate(int &outTimeMode)
{
    outTimeMode = mData && mData->mTempGlobalSettings ? mData->mTempGlobalSettings->GetTimeMode() : 0;
    return outTimeMode != 0;
}

KPqxDocumentInfo *KPqxReaderNative7::GetSceneInfo()
{
    return mData ? mData->mSceneInfo : nullptr;
}

KPqxArray<KPqxTakeInfo *> *KPqxReaderNative7::GetTakeInfo()
{
    return mData ? &mData->mTakeInfo : nullptr;
}

void KPqxReaderNative7::SetProgress(KPqxProgress *pProgress)
{
    if (mData)
        mData->mProgress = pProgress;
}

void KPqxReaderNative7::SetEmbeddingExtractionFolder(const char *pFolder)
{
    if (mData)
        KPqxNativeReaderFile::SetEmbeddingExtractionFolder(mData->mFile, pFolder);
}

int KPqxReaderNative7::GetFileEncoding() const
{
    return KPqxNativeReaderFile::GetFileEncoding(mData ? mData->mFile : nullptr);
}

} // namespace pqxsdk_2012_0
