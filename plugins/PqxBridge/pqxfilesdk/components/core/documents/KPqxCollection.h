#pragma once
/// \file KPqxCollection.h
/// A group of objects: its members are the objects connected as sources of its root property.

#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxCollection : public KPqxObjectOf<KPqxCollection, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
