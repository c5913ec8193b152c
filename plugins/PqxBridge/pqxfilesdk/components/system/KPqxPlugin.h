#pragma once
/// \file KPqxPlugin.h
/// The interface between the SDK and its plug-in modules. A module is a shared library that
/// exports the C entry "PQXPluginRegistration"; the SDK calls it with the list to register the
/// module's plug-ins in and the module's handle. Everything here is defined inline and speaks
/// only through virtual operations, so a module links no copy of the SDK and the process keeps
/// one set of the SDK's process-wide state. A plug-in is made and ended by its module (its
/// `Destroy`), never by the SDK's allocator.

namespace pqxsdk_2012_0 {

class KPqxEventBase;
class KPqxObject;
class KPqxScene;
class KPqxSdkManager;

/// A plug-in's name and version texts, which must outlive the plug-in.
struct KPqxPluginDefinition
{
    const char *mName = "";
    const char *mVersion = "";
};

/// Receives the events the manager hands to its modules; owned by the plug-in that adds it.
class KPqxPluginListener
{
public:
    virtual void HandleEvent(const KPqxEventBase &pEvent) = 0;

protected:
    ~KPqxPluginListener() = default;
};

/// The listeners of one module: a plug-in adds its listeners when it starts and removes them
/// when it stops.
class KPqxPluginListeners
{
public:
    virtual bool AddListener(KPqxPluginListener *pListener) = 0;
    virtual bool RemoveListener(KPqxPluginListener *pListener) = 0;

protected:
    ~KPqxPluginListeners() = default;
};

/// What a plug-in is started with.
struct KPqxPluginContext
{
    KPqxSdkManager *mManager = nullptr;
    KPqxPluginListeners *mListeners = nullptr;
};

class KPqxPlugin
{
public:
    virtual const KPqxPluginDefinition &GetDefinition() const = 0;
    /// False when the plug-in cannot work; it is then ended without being stopped.
    virtual bool Start(const KPqxPluginContext &pContext) = 0;
    virtual bool Stop() = 0;
    /// Ends the plug-in in its module's own memory.
    virtual void Destroy() = 0;

    // The write hooks: the native writers call them around a write (with the scene being
    // written) and for the parameters the plug-in stores in the file (it sets them as
    // properties of an object the writer destroys afterwards). Their answers are not used.
    virtual bool WriteBegin(KPqxScene *) { return true; }
    virtual bool WriteParameters(KPqxObject *) { return true; }
    virtual bool WriteEnd(KPqxScene *) { return true; }

    // The import hooks: the native readers call them around a read (with the scene being
    // read) and for the parameters the file stored for the plug-in (an object the reader
    // destroys afterwards). Their answers are not used; a plug-in overrides what it needs.
    virtual bool PreImport(KPqxScene *) { return true; }
    virtual bool ReadParameters(KPqxObject *) { return true; }
    virtual bool PostImport(KPqxScene *) { return true; }

protected:
    ~KPqxPlugin() = default;
};

/// The list a module registers its plug-ins in.
class KPqxPluginList
{
public:
    /// False when the plug-in cannot be listed (it is then the module's to end).
    virtual bool Register(KPqxPlugin *pPlugin) = 0;

protected:
    ~KPqxPluginList() = default;
};

/// The signature of a module's "PQXPluginRegistration".
using KPqxPluginRegistrationFunction = void (*)(KPqxPluginList *pList, void *pModuleHandle);

/// The name of the entry every module exports.
inline constexpr const char *cPqxPluginRegistrationName = "PQXPluginRegistration";

} // namespace pqxsdk_2012_0
