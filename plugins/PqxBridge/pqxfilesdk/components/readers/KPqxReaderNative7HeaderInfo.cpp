#include "readers/KPqxReaderNative7HeaderInfo.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "readers/KPqxReaderNative7.h"
#include "readers/KPqxReaderNative7Data.h"

namespace pqxsdk_2012_0 {

KPqxReaderNative7HeaderInfo::KPqxReaderNative7HeaderInfo(KPqxReaderNative7Data *pData)
    : mData(pData)
{
}

KPqxReaderNative7HeaderInfo::~KPqxReaderNative7HeaderInfo()
{
    DestroySceneInfo();
}

void KPqxReaderNative7HeaderInfo::Reset()
{
    KPqxFileHeaderInfo::Reset();
    DestroySceneInfo();
}

bool KPqxReaderNative7HeaderInfo::IsValid(KPqxFile *pFile)
{
    KPqxDocumentInfo *lRead = mData && mData->mReader && pFile ? mData->mReader->ReadHeaderSceneInfo(*pFile) : nullptr;
    DestroySceneInfo();
    mSceneInfo = lRead;
    return true;
}

KPqxDocumentInfo *KPqxReaderNative7HeaderInfo::TakeSceneInfo()
{
    KPqxDocumentInfo *lInfo = mSceneInfo;
    mSceneInfo = nullptr;
    return lInfo;
}

void KPqxReaderNative7HeaderInfo::DestroySceneInfo()
{
    if (mSceneInfo)
        mSceneInfo->Destroy();
    mSceneInfo = nullptr;
}

} // namespace pqxsdk_2012_0
