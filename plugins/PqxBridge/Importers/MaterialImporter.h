#pragma once
// The importer of a Lambert or Phong material of an imported scene.

#include "SdkClassImporter.h"

#include "geometry/KPqxMaterials.h"

namespace kalvex {

/// Turns a Lambert or Phong material into an application material.
class MaterialImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxSurfaceLambert, pqxsdk_2012_0::KPqxSurfacePhong>
{
};

} // namespace kalvex
