// The version-7 reader's mesh records and shape objects.
#include "readers/KPqxReaderNative7.h"

#include "fileio/KPqxFile.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMesh.h"
#include "readers/KPqxNativeReadSteps.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative7::ShapeOption() const
{
    return KPqxNativeReadSteps::Option(mData ? mData->mIOSettings : nullptr, KPqxNativeReadSteps::cShapeKey);
}

bool KPqxReaderNative7::ReadMesh(KPqxMesh *pMesh)
{
    KPqxFile *lFile = GeometryFile();
    if (!pMesh || !lFile)
        return true;
    lFile->FieldReadIntField("GeometryVersion", 0);
    ReadObjectProperties(pMesh);
    KPqxReadMeshSteps(*this, pMesh);
    return true;
}

bool KPqxReaderNative7::ReadShapeObject(KPqxShape *pShape)
{
    KPqxFile *lFile = GeometryFile();
    if (!pShape || !lFile)
        return true;
    lFile->FieldReadIntField("Version", 100);
    KPqxMeshRecords(*lFile, mManager, 7).ReadSparseShapeFields(pShape);
    ReadObjectProperties(pShape);
    return true;
}

} // namespace pqxsdk_2012_0
