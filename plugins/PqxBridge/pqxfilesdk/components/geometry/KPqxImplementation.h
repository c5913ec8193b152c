#pragma once
/// \file KPqxImplementation.h
/// A shading implementation attached to an object.

#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxImplementation : public KPqxObjectOf<KPqxImplementation, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
