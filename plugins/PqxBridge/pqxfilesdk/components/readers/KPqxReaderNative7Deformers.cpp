// The deformer records of a version-7 file: skins, clusters, blend shapes and their channels,
// vertex-cache deformers and caches, and the legacy "Link" fields of a geometry block.
#include "readers/KPqxReaderNative7.h"

#include "fileio/KPqxFile.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "readers/KPqxDeformerFields.h"
#include "scene/KPqxCache.h"
#include "scene/KPqxVertexCacheDeformer.h"

namespace pqxsdk_2012_0 {

namespace Fields = KPqxDeformerFields;

namespace {

/// Skins of this version and before keep the default skinning type.
constexpr int cLastSkinVersionWithoutType = 100;

} // namespace

bool KPqxReaderNative7::ReadDeformerSkin(KPqxSkin *pSkin)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    if (!pSkin || !lFile)
        return true;
    const int lVersion = lFile->FieldReadIntField("Version", 100);
    ReadObjectProperties(pSkin);
    if (lFile->FieldReadBegin("Link_DeformAcuracy")) {
        pSkin->SetDeformAccuracy(lFile->FieldReadDouble());
        lFile->FieldReadEnd();
    }
    if (lVersion > cLastSkinVersionWithoutType)
        Fields::ReadSkinBlend(*lFile, *pSkin);
    return true;
}

bool KPqxReaderNative7::ReadCluster(KPqxCluster *pCluster)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    if (!pCluster || !lFile)
        return true;
    lFile->FieldReadIntField("Version", 100);
    ReadObjectProperties(pCluster);
    Fields::ReadClusterFields(*lFile, *pCluster);
    return true;
}

bool KPqxReaderNative7::ReadBlendShape(KPqxBlendShape *pBlendShape)
{
    if (pBlendShape && mData && mData->mFile) {
        mData->mFile->FieldReadIntField("Version", 100);
        ReadObjectProperties(pBlendShape);
    }
    return true;
}

bool KPqxReaderNative7::ReadBlendShapeChannel(KPqxBlendShapeChannel *pChannel)
{
    if (pChannel && mData && mData->mFile) {
        mData->mFile->FieldReadIntField("Version", 100);
        ReadObjectProperties(pChannel);
        Fields::ReadFullWeights(*mData->mFile, *pChannel);
    }
    return true;
}

bool KPqxReaderNative7::ReadVertexCacheDeformer(KPqxVertexCacheDeformer *pDeformer)
{
    if (pDeformer && mData && mData->mFile) {
        mData->mFile->FieldReadIntField("Version", 100);
        ReadObjectProperties(pDeformer);
    }
    return true;
}

bool KPqxReaderNative7::ReadCache(KPqxCache *pCache)
{
    if (pCache && mData && mData->mFile) {
        mData->mFile->FieldReadIntField("Version", 100);
        ReadObjectProperties(pCache);
        Fields::ResolveCacheFileName(*mData->mFile, *pCache);
    }
    return true;
}

bool KPqxReaderNative7::ReadGeometryLinks(KPqxGeometry *pGeometry)
{
    if (pGeometry && mData && mData->mFile)
        Fields::ReadGeometryLinkFields(*mData->mFile, *mManager, mIOSettings, *pGeometry);
    return true;
}

bool KPqxReaderNative7::ReadLink(KPqxCluster *pCluster)
{
    if (pCluster && mData && mData->mFile)
        Fields::ReadLinkField(*mData->mFile, *pCluster);
    return true;
}

} // namespace pqxsdk_2012_0
