// The version-5 reader's mesh records: the layout with definitions reads layer element
// records; older files hand the rest of the block to the legacy fields.
#include "readers/KPqxReaderNative5.h"

#include "fileio/KPqxFile.h"
#include "geometry/KPqxMesh.h"
#include "readers/KPqxNativeReadSteps.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative5::ShapeOption() const
{
    return KPqxNativeReadSteps::Option(mIOSettings, KPqxNativeReadSteps::cShapeKey);
}

bool KPqxReaderNative5::ReadMesh(KPqxMesh *pMesh)
{
    if (!pMesh || !mFile)
        return true;
    const int lGeometryVersion = mFile->FieldReadIntField("GeometryVersion", 0);
    ReadVertices(pMesh);
    ReadPolygonVertexIndex(pMesh);
    if (mFile->IsBeforeVersion6()) {
        ReadLegacyMeshBlocks(pMesh, lGeometryVersion);
        return true;
    }
    ReadLayers(pMesh);
    ReadGeometryLinks(pMesh);
    ReadShapes(pMesh);
    return true;
}

} // namespace pqxsdk_2012_0
