#pragma once
/// \file KPqxDeformerBases.h
/// The bases of deformers and of the parts of deformers.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxDeformer : public KPqxObjectOf<KPqxDeformer, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxSubDeformer : public KPqxObjectOf<KPqxSubDeformer, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
