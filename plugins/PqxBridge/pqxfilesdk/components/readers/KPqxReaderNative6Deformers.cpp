// The deformer records of a version-6 file: skins, clusters, vertex-cache deformers and caches,
// and the legacy "Link" fields of a geometry block.
#include "readers/KPqxReaderNative6.h"

#include "fileio/KPqxFile.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "readers/KPqxDeformerFields.h"
#include "scene/KPqxCache.h"
#include "scene/KPqxVertexCacheDeformer.h"

namespace pqxsdk_2012_0 {

namespace Fields = KPqxDeformerFields;

// Like the other readers here, returns true even without an object or a file: nothing to read is
// not a failure. The version is read but its value isn't used.
bool KPqxReaderNative6::ReadDeformerSkin(KPqxSkin *pSkin)
{
    if (!pSkin || !mFile)
        return true;
    mFile->FieldReadIntField("Version", 100);
    ReadObjectProperties(pSkin);
    // The accuracy is set only when the field is present; otherwise the skin keeps what it had.
    if (mFile->FieldReadBegin("Link_DeformAcuracy")) {
        pSkin->SetDeformAccuracy(mFile->FieldReadDouble());
        mFile->FieldReadEnd();
    }
    return true;
}

bool KPqxReaderNative6::ReadCluster(KPqxCluster *pCluster)
{
    if (!pCluster || !mFile)
        return true;
    mFile->FieldReadIntField("Version", 100);
    ReadObjectProperties(pCluster);
    // The cluster's own fields are read after its general properties.
    Fields::ReadClusterFields(*mFile, *pCluster);
    return true;
}

bool KPqxReaderNative6::ReadVertexCacheDeformer(KPqxVertexCacheDeformer *pDeformer)
{
    if (pDeformer && mFile) {
        mFile->FieldReadIntField("Version", 100);
        ReadObjectProperties(pDeformer);
    }
    return true;
}

// The file name is resolved last, once the properties have been read into the cache.
bool KPqxReaderNative6::ReadCache(KPqxCache *pCache)
{
    if (pCache && mFile) {
        mFile->FieldReadIntField("Version", 100);
        ReadObjectProperties(pCache);
        Fields::ResolveCacheFileName(*mFile, *pCache);
    }
    return true;
}

// The manager is dereferenced here, so it must be set before geometry is read; the settings are
// passed on as a pointer.
bool KPqxReaderNative6::ReadGeometryLinks(KPqxGeometry *pGeometry)
{
    if (pGeometry && mFile)
        Fields::ReadGeometryLinkFields(*mFile, *mManager, mIOSettings, *pGeometry);
    return true;
}

// Reads one link field into a cluster the caller supplies; without a cluster the file isn't
// touched.
bool KPqxReaderNative6::ReadLink(KPqxCluster *pCluster)
{
    if (pCluster && mFile)
        Fields::ReadLinkField(*mFile, *pCluster);
    return true;
}

} // namespace pqxsdk_2012_0
