#include "CameraImporter.h"

#include "scene/KPqxCamera.h"

namespace kalvex {

bool CameraImporter::Accepts(const pqxsdk_2012_0::KPqxObject *pSource)
{
    return IsPqxSource<pqxsdk_2012_0::KPqxCamera>(pSource);
}

Node *CameraImporter::Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData)
{
    // The conversion itself comes with the import driver; until then nothing is made.
    return Accepts(pSource) ? ObjectImporter::Create(pSource, cData) : nullptr;
}

} // namespace kalvex
