#pragma once
/// \file KPqxProcessors.h
/// Processors that work over documents.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxProcessor : public KPqxObjectOf<KPqxProcessor, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxProcessorXRefCopy : public KPqxObjectOf<KPqxProcessorXRefCopy, KPqxProcessor>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxProcessorXRefCopyUserLibrary : public KPqxObjectOf<KPqxProcessorXRefCopyUserLibrary, KPqxProcessorXRefCopy>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxProcessorShaderDependency : public KPqxObjectOf<KPqxProcessorShaderDependency, KPqxProcessor>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
