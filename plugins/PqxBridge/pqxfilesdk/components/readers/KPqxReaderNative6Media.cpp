// File textures, videos and thumbnail objects of version-6 records.
#include "readers/KPqxReaderNative6.h"

#include "core/documents/KPqxThumbnails.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxFileTexture.h"
#include "readers/KPqxMediaRecords.h"
#include "readers/KPqxShadingRecords.h"
#include "scene/KPqxVideo.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative6::ReadTexture(KPqxFileTexture *pTexture)
{
    KPqxFile *lFile = mFile;
    if (!lFile || !pTexture)
        return true;
    return KPqxMediaRecords::ReadTexture(*lFile, *pTexture, KPqxShadingRecords::GenericPartOf(*this));
}

bool KPqxReaderNative6::ReadVideo(KPqxVideo *pVideo)
{
    KPqxFile *lFile = mFile;
    if (!lFile || !pVideo)
        return false;
    return KPqxMediaRecords::ReadVideo(*lFile, mIOSettings, *pVideo, false, KPqxShadingRecords::GenericPartOf(*this));
}

bool KPqxReaderNative6::ReadThumbnail(KPqxThumbnail *pThumbnail)
{
    KPqxFile *lFile = mFile;
    if (!lFile || !pThumbnail)
        return false;
    return KPqxMediaRecords::ReadThumbnail(*lFile, *pThumbnail, false, KPqxShadingRecords::GenericPartOf(*this));
}

} // namespace pqxsdk_2012_0
