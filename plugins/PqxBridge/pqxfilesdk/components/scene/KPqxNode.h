#pragma once
/// \file KPqxNode.h
/// An element of the scene hierarchy.

#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxNode : public KPqxObjectOf<KPqxNode, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
