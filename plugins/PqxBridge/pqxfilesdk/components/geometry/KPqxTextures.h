#pragma once
/// \file KPqxTextures.h
/// Layered and procedural textures.

#include "core/objects/KPqxObjectOf.h"
#include "geometry/KPqxTexture.h"

namespace pqxsdk_2012_0 {

class KPqxLayeredTexture : public KPqxObjectOf<KPqxLayeredTexture, KPqxTexture>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxProceduralTexture : public KPqxObjectOf<KPqxProceduralTexture, KPqxTexture>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
