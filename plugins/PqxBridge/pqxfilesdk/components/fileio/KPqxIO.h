#pragma once
/// \file KPqxIO.h
/// Input and output objects: the I/O base, its settings, importers and exporters.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxIOSettings : public KPqxObjectOf<KPqxIOSettings, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxIO : public KPqxObjectOf<KPqxIO, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxImporter : public KPqxObjectOf<KPqxImporter, KPqxIO>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxExporter : public KPqxObjectOf<KPqxExporter, KPqxIO>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
