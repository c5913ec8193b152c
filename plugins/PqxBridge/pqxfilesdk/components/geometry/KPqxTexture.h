#pragma once
/// \file KPqxTexture.h
/// The base of the textures of materials.

#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxTexture : public KPqxObjectOf<KPqxTexture, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
