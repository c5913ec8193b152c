#pragma once
/// \file KPqxVideo.h
/// A clip of moving pictures used by textures.

#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxVideo : public KPqxObjectOf<KPqxVideo, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
