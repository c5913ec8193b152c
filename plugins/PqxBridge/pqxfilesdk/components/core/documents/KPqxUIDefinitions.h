#pragma once
/// \file KPqxUIDefinitions.h
/// User-interface definitions, their widgets (one class for every widget kind) and their importer.

#include "core/objects/KPqxObjectOf.h"
#include "fileio/KPqxIO.h"
#include "system/KPqxUIObject.h"

namespace pqxsdk_2012_0 {

class KPqxUIDefinition : public KPqxObjectOf<KPqxUIDefinition, KPqxUIObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxUIWidgetDefinition : public KPqxObjectOf<KPqxUIWidgetDefinition, KPqxUIObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    /// Registers a widget kind under the name: a class of its own whose objects are widget
    /// definitions told apart by their run-time class and sub-type; its id is not stored.
    static KPqxClassId RegisterWidgetKind(KPqxSdkManager *pManager, const char *pName);
};

class KPqxUIImporter : public KPqxObjectOf<KPqxUIImporter, KPqxImporter>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
