#pragma once
/// \file KPqxNodeAttribute.h
/// What a node is: the base of geometries, cameras, lights and the other attributes.

#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxNodeAttribute : public KPqxObjectOf<KPqxNodeAttribute, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
