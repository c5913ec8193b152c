#include "MaterialImporter.h"

#include "geometry/KPqxMaterials.h"

namespace kalvex {

bool MaterialImporter::Accepts(const pqxsdk_2012_0::KPqxObject *pSource)
{
    return IsPqxSource<pqxsdk_2012_0::KPqxSurfaceLambert>(pSource) || IsPqxSource<pqxsdk_2012_0::KPqxSurfacePhong>(pSource);
}

Node *MaterialImporter::Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData)
{
    // The conversion itself comes with the import driver; until then nothing is made.
    return Accepts(pSource) ? ObjectImporter::Create(pSource, cData) : nullptr;
}

} // namespace kalvex
