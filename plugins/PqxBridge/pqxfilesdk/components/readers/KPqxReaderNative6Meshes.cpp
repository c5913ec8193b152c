// The version-6 reader's mesh records and subdivision objects.
#include "readers/KPqxReaderNative6.h"

#include "fileio/KPqxFile.h"
#include "geometry/KPqxMesh.h"
#include "readers/KPqxNativeReadSteps.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative6::ShapeOption() const
{
    return KPqxNativeReadSteps::Option(mIOSettings, KPqxNativeReadSteps::cShapeKey);
}

bool KPqxReaderNative6::ReadMesh(KPqxMesh *pMesh)
{
    if (!pMesh || !mFile)
        return true;
    // The mesh record holds no property block of its own.
    mFile->FieldReadIntField("GeometryVersion", 0);
    KPqxReadMeshSteps(*this, pMesh);
    return true;
}

bool KPqxReaderNative6::ReadSubdiv(KPqxSubdiv *pSubdiv)
{
    return !mFile || KPqxMeshRecords(*mFile, mManager, 6).ReadSubdiv(pSubdiv);
}

} // namespace pqxsdk_2012_0
