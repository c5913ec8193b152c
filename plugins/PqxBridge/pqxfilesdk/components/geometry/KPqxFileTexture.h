#pragma once
/// \file KPqxFileTexture.h
/// A texture read from an image file.

#include "core/objects/KPqxObjectOf.h"
#include "geometry/KPqxTexture.h"

namespace pqxsdk_2012_0 {

class KPqxFileTexture : public KPqxObjectOf<KPqxFileTexture, KPqxTexture>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
