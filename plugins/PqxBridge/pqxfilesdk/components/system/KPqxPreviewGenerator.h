#pragma once
/// \file KPqxPreviewGenerator.h
/// The base of preview generators.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxPreviewGenerator : public KPqxObjectOf<KPqxPreviewGenerator, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
