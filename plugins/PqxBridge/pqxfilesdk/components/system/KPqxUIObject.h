#pragma once
/// \file KPqxUIObject.h
/// The base of user-interface objects.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxUIObject : public KPqxObjectOf<KPqxUIObject, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
