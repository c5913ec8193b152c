#pragma once
/// \file KPqxObjectPropertyChanged.h
/// The event an object raises through its emitter whenever a value is set on one of its
/// properties; it carries a copy of the property and lives only for the delivery.

#include "core/properties/KPqxProperty.h"
#include "system/KPqxEvents.h"

namespace pqxsdk_2012_0 {

class KPqxObjectPropertyChanged : public KPqxEvent<KPqxObjectPropertyChanged>
{
public:
    explicit KPqxObjectPropertyChanged(const KPqxProperty &pProperty)
        : mProperty(pProperty)
    {
    }
    const char *GetEventName() const override { return GetStaticName(); }
    static const char *GetStaticName() { return "KPqxObjectPropertyChanged"; }

    KPqxProperty mProperty;
};

} // namespace pqxsdk_2012_0
