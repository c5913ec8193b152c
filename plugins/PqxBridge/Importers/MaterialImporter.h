#pragma once
// The importer of a Lambert or Phong material of an imported scene.

#include "SdkClassImporter.h"

#include "geometry/KPqxMaterials.h"

namespace kalvex {

class PqxImportData;

/// Turns a Lambert or Phong material into an application material.
class MaterialImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxSurfaceLambert, pqxsdk_2012_0::KPqxSurfacePhong>
{
public:
    /// The paint layer blend mode a layered texture's mode stands for; a mode without one
    /// (0, 1, 3, 5, 30 and every value outside 0 to 30) is reported and gives 0, the normal mode.
    static int BlendModeFromPqx(int iPqxMode, PqxImportData &cData);
};

} // namespace kalvex
