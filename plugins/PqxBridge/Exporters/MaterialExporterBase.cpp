#include "MaterialExporterBase.h"

#include "PqxExportOptions.h"

#include "geometry/KPqxMaterials.h"

namespace kalvex {

pqxsdk_2012_0::KPqxSurfaceMaterial *MaterialExporterBase::CreateSurfaceMaterial(const Material &,
                                                                               PqxExportOptions &cContext)
{
    return PqxExportOptions::CreateGreyPhong(cContext.m_pScene, "");
}

} // namespace kalvex
