// File textures, videos and thumbnail objects of version-7 records.
#include "readers/KPqxReaderNative7.h"

#include "core/documents/KPqxThumbnails.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxFileTexture.h"
#include "readers/KPqxMediaRecords.h"
#include "readers/KPqxShadingRecords.h"
#include "scene/KPqxVideo.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative7::ReadTexture(KPqxFileTexture *pTexture)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    if (!lFile || !pTexture)
        return true;
    return KPqxMediaRecords::ReadTexture(*lFile, *pTexture, KPqxShadingRecords::GenericPartOf(*this));
}

bool KPqxReaderNative7::ReadVideo(KPqxVideo *pVideo)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    if (!lFile || !pVideo)
        return false;
    return KPqxMediaRecords::ReadVideo(*lFile, mData ? mData->mIOSettings : nullptr, *pVideo, true,
                                       KPqxShadingRecords::GenericPartOf(*this));
}

bool KPqxReaderNative7::ReadThumbnail(KPqxThumbnail *pThumbnail)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    if (!lFile || !pThumbnail)
        return false;
    return KPqxMediaRecords::ReadThumbnail(*lFile, *pThumbnail, true, KPqxShadingRecords::GenericPartOf(*this));
}

} // namespace pqxsdk_2012_0
