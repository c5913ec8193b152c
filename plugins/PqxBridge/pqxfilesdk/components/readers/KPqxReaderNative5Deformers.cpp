// The deformer records of a version-5 file: skins and clusters with their multi-layer flag and
// property block, and the "Link" fields of a geometry block.
#include "readers/KPqxReaderNative5.h"

#include "fileio/KPqxFile.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "readers/KPqxDeformerFields.h"

namespace pqxsdk_2012_0 {

namespace Fields = KPqxDeformerFields;

bool KPqxReaderNative5::ReadDeformerSkin(KPqxSkin *pSkin)
{
    if (!pSkin || !mFile)
        return true;
    mFile->FieldReadIntField("Version", 100);
    pSkin->SetMultiLayer(mFile->FieldReadIntField("MultiLayer", 0) != 0);
    ReadProperties(pSkin);
    if (mFile->FieldReadBegin("Link_DeformAcuracy")) {
        pSkin->SetDeformAccuracy(mFile->FieldReadDouble());
        mFile->FieldReadEnd();
    }
    return true;
}

bool KPqxReaderNative5::ReadCluster(KPqxCluster *pCluster)
{
    if (!pCluster || !mFile)
        return true;
    mFile->FieldReadIntField("Version", 100);
    pCluster->SetMultiLayer(mFile->FieldReadIntField("MultiLayer", 0) != 0);
    ReadProperties(pCluster);
    Fields::ReadClusterFields(*mFile, *pCluster);
    return true;
}

bool KPqxReaderNative5::ReadGeometryLinks(KPqxGeometry *pGeometry)
{
    if (pGeometry && mFile)
        Fields::ReadGeometryLinkFields(*mFile, *mManager, mIOSettings, *pGeometry);
    return true;
}

bool KPqxReaderNative5::ReadLink(KPqxCluster *pCluster)
{
    if (pCluster && mFile)
        Fields::ReadLinkField(*mFile, *pCluster);
    return true;
}

} // namespace pqxsdk_2012_0
