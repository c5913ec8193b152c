// The version-6 reader's scene information: read from the summary record and from "SceneInfo"
// records of the Objects section, written into the summary record; pixels one integer a byte.
#include "readers/KPqxReaderNative6.h"

#include "readers/KPqxSceneInfoBlock.h"

namespace pqxsdk_2012_0 {

namespace {

KPqxSceneInfoBlock::Format Version6Format(KPqxReaderNative6 &pReader)
{
    return KPqxSceneInfoBlock::Format{false, &pReader};
}

} // namespace

KPqxDocumentInfo *KPqxReaderNative6::ReadSceneInfo()
{
    return mFile ? KPqxSceneInfoBlock::ReadSceneInfo(*mFile, mManager, Version6Format(*this)) : nullptr;
}

KPqxDocumentInfo *KPqxReaderNative6::ReadDocumentInfo(const KString &pType)
{
    return mFile ? KPqxSceneInfoBlock::ReadDocumentInfo(*mFile, mManager, pType, Version6Format(*this)) : nullptr;
}

KPqxThumbnail *KPqxReaderNative6::ReadSceneThumbnail()
{
    return mFile ? KPqxSceneInfoBlock::ReadSceneThumbnail(*mFile, mManager, Version6Format(*this)) : nullptr;
}

void KPqxReaderNative6::WriteSceneInfo(const KPqxDocumentInfo *pInfo)
{
    if (mFile)
        KPqxSceneInfoBlock::WriteSceneInfo(*mFile, pInfo);
}

bool KPqxReaderNative6::WriteSceneThumbnail(const KPqxThumbnail *pThumbnail)
{
    if (mFile)
        KPqxSceneInfoBlock::WriteSceneThumbnail(*mFile, pThumbnail);
    return true;
}

} // namespace pqxsdk_2012_0
