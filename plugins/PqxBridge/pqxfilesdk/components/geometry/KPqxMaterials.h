#pragma once
/// \file KPqxMaterials.h
/// Surface materials and their Lambert and Phong forms.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxSurfaceMaterial : public KPqxObjectOf<KPqxSurfaceMaterial, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxSurfaceLambert : public KPqxObjectOf<KPqxSurfaceLambert, KPqxSurfaceMaterial>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxSurfacePhong : public KPqxObjectOf<KPqxSurfacePhong, KPqxSurfaceLambert>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
