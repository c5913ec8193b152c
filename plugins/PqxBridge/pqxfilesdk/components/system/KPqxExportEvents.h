#pragma once
/// \file KPqxExportEvents.h
/// The events a native write raises through the manager to the plug-in modules' listeners:
/// before it writes anything of the document and after it wrote it. Each event class asks for
/// its type identifier once, under a lock of its own.

#include "system/KPqxEvents.h"

namespace pqxsdk_2012_0 {

class KPqxDocument;

class KPqxEventPreExport : public KPqxEvent<KPqxEventPreExport>
{
public:
    explicit KPqxEventPreExport(KPqxDocument *pDocument)
        : mDocument(pDocument)
    {
    }
    const char *GetEventName() const override { return GetStaticName(); }
    static const char *GetStaticName() { return "KPqxEventPreExport"; }

    KPqxDocument *mDocument;
};

class KPqxEventPostExport : public KPqxEvent<KPqxEventPostExport>
{
public:
    explicit KPqxEventPostExport(KPqxDocument *pDocument)
        : mDocument(pDocument)
    {
    }
    const char *GetEventName() const override { return GetStaticName(); }
    static const char *GetStaticName() { return "KPqxEventPostExport"; }

    KPqxDocument *mDocument;
};

template <>
KPqxCriticalSection &KPqxEvent<KPqxEventPreExport>::EventTypeLock();
template <>
KPqxCriticalSection &KPqxEvent<KPqxEventPostExport>::EventTypeLock();

} // namespace pqxsdk_2012_0
