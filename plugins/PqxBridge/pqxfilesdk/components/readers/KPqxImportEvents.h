#pragma once
/// \file KPqxImportEvents.h
/// The events a native read raises through the manager to the plug-in modules' listeners:
/// before it reads anything into the document and after it read it whole. Each event class
/// asks for its type identifier once, under a lock of its own.

#include "system/KPqxEvents.h"

namespace pqxsdk_2012_0 {

class KPqxDocument;

class KPqxEventPreImport : public KPqxEvent<KPqxEventPreImport>
{
public:
    explicit KPqxEventPreImport(KPqxDocument *pDocument)
        : mDocument(pDocument)
    {
    }
    const char *GetEventName() const override { return GetStaticName(); }
    static const char *GetStaticName() { return "KPqxEventPreImport"; }

    KPqxDocument *mDocument;
};

class KPqxEventPostImport : public KPqxEvent<KPqxEventPostImport>
{
public:
    explicit KPqxEventPostImport(KPqxDocument *pDocument)
        : mDocument(pDocument)
    {
    }
    const char *GetEventName() const override { return GetStaticName(); }
    static const char *GetStaticName() { return "KPqxEventPostImport"; }

    KPqxDocument *mDocument;
};

template <>
KPqxCriticalSection &KPqxEvent<KPqxEventPreImport>::EventTypeLock();
template <>
KPqxCriticalSection &KPqxEvent<KPqxEventPostImport>::EventTypeLock();

} // namespace pqxsdk_2012_0
