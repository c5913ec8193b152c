#pragma once
/// \file KPqxLibrary.h
/// A document of reusable assets.

#include "core/objects/KPqxObjectOf.h"
#include "core/documents/KPqxDocument.h"

namespace pqxsdk_2012_0 {

class KPqxLibrary : public KPqxObjectOf<KPqxLibrary, KPqxDocument>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
