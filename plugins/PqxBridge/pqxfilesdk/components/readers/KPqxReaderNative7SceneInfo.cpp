// The version-7 reader's scene information: the block of the header, of documents and of the
// summary, and its thumbnail with the pixels in one byte array.
#include "readers/KPqxReaderNative7.h"

#include "readers/KPqxSceneInfoBlock.h"

namespace pqxsdk_2012_0 {

namespace {

KPqxSceneInfoBlock::Format Version7Format(KPqxReaderNative7 &pReader)
{
    return KPqxSceneInfoBlock::Format{true, &pReader};
}

} // namespace

KPqxDocumentInfo *KPqxReaderNative7::ReadHeaderSceneInfo(KPqxFile &pFile)
{
    if (!mData)
        return nullptr;
    // The property blocks are read from the reader's file: it is the header's for the call.
    KPqxFile *lOwn = mData->mFile;
    mData->mFile = &pFile;
    KPqxDocumentInfo *lInfo = ReadSceneInfo();
    mData->mFile = lOwn;
    return lInfo;
}

KPqxDocumentInfo *KPqxReaderNative7::ReadSceneInfo()
{
    return mData && mData->mFile ? KPqxSceneInfoBlock::ReadSceneInfo(*mData->mFile, mManager, Version7Format(*this))
                                 : nullptr;
}

KPqxDocumentInfo *KPqxReaderNative7::ReadDocumentInfo(const KString &pType)
{
    return mData && mData->mFile
               ? KPqxSceneInfoBlock::ReadDocumentInfo(*mData->mFile, mManager, pType, Version7Format(*this))
               : nullptr;
}

KPqxThumbnail *KPqxReaderNative7::ReadSceneThumbnail()
{
    return mData && mData->mFile
               ? KPqxSceneInfoBlock::ReadSceneThumbnail(*mData->mFile, mManager, Version7Format(*this))
               : nullptr;
}

bool KPqxReaderNative7::ReadByteArrayInto(uint8_t *pBuffer, int pSize)
{
    return mData && mData->mFile && KPqxSceneInfoBlock::ReadByteArrayInto(*mData->mFile, pBuffer, pSize);
}

} // namespace pqxsdk_2012_0
