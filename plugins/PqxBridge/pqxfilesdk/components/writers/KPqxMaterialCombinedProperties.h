#pragma once
/// \file KPqxMaterialCombinedProperties.h
/// The combined properties a Lambert or Phong material carries for the time of its write
/// ("Diffuse" = diffuse colour × factor, "Opacity", "Reflectivity", ...), which readers of the
/// file use in place of the colour and factor pairs. The properties made are removed again and
/// a property of such a name that the material had before gets its own value back, so writing
/// leaves the material as it was.

#include "core/properties/KPqxProperty.h"

#include <memory>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxObject;
class KPqxSurfaceMaterial;

class KPqxMaterialCombinedProperties
{
public:
    /// Sets the combined properties of the material's class: none but for Lambert and Phong
    /// materials. A combination whose sources equal those of the reference (a material of the
    /// same class it is instanced from) is left out.
    KPqxMaterialCombinedProperties(KPqxSurfaceMaterial &pMaterial, const KPqxObject *pReference);
    /// The material as it was.
    ~KPqxMaterialCombinedProperties();
    KPqxMaterialCombinedProperties(const KPqxMaterialCombinedProperties &) = delete;
    KPqxMaterialCombinedProperties &operator=(const KPqxMaterialCombinedProperties &) = delete;

    struct HeldProperty;

private:
    std::vector<KPqxProperty> mCreated;
    std::vector<std::unique_ptr<HeldProperty>> mHeld;
};

} // namespace pqxsdk_2012_0
