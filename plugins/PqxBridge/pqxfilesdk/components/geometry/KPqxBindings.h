#pragma once
/// \file KPqxBindings.h
/// Binding tables and binding operators, with the operators' built-in functions.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxBindingTableBase : public KPqxObjectOf<KPqxBindingTableBase, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxBindingTable : public KPqxObjectOf<KPqxBindingTable, KPqxBindingTableBase>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxBindingOperator : public KPqxObjectOf<KPqxBindingOperator, KPqxBindingTableBase>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    /// The built-in functions operators call by name, process-wide.
    static void RegisterFunctions();
    static void UnregisterFunctions();
    static bool IsFunctionRegistered(const char *pName);
};

} // namespace pqxsdk_2012_0
