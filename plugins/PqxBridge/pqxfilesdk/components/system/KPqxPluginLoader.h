#pragma once
/// \file KPqxPluginLoader.h
/// Loaders of SDK plug-in modules: a loader opens its module files as shared libraries, lets
/// each register its plug-ins, starts them and keeps those that started, until it is unloaded.

#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"
#include "core/string/KStringList.h"
#include "system/KPqxPlugin.h"

namespace pqxsdk_2012_0 {

class KPqxPluginLoader : private KPqxPluginList, private KPqxPluginListeners
{
public:
    /// What `Load` answers.
    enum ELoadStatus
    {
        eAllStarted = 0,
        eNoneFound = 1,
        eAllFailed = 2,
        eSomeFailed = 3
    };

    KPqxPluginLoader(const KPqxPluginLoader &) = delete;
    KPqxPluginLoader &operator=(const KPqxPluginLoader &) = delete;
    /// Unloads first.
    virtual ~KPqxPluginLoader();

    /// Opens every module file, calls its registration entry and starts the plug-ins it
    /// registered; those that fail to start are ended. A file that is no module, or has no
    /// entry, counts as one failed plug-in; its loader error goes to the manager's user
    /// notification when there is one. Runs once: later calls answer the first status.
    int Load(KPqxSdkManager *pManager);
    /// Stops and ends every plug-in, then closes the modules; once.
    void Unload();
    bool IsUnloaded() const { return mUnloaded; }

    int GetPluginCount() const { return mPlugins.GetCount(); }
    KPqxPlugin *GetPlugin(int pIndex) const { return mPlugins.GetAt(pIndex); }
    /// Hands the event to the listeners the plug-ins added, in the order they were added.
    void Emit(const KPqxEventBase &pEvent) const;
    int GetListenerCount() const { return mListeners.GetCount(); }

protected:
    KPqxPluginLoader() = default;
    /// The module files, in the order they load.
    virtual void CollectFiles(KStringList &pFiles) const = 0;

private:
    bool Register(KPqxPlugin *pPlugin) override;
    bool AddListener(KPqxPluginListener *pListener) override;
    bool RemoveListener(KPqxPluginListener *pListener) override;
    /// The number of plug-ins found in the file and how many of them started.
    void LoadFile(const char *pPath, KPqxSdkManager *pManager, int &pFound, int &pStarted);

    KPqxArray<KPqxPlugin *> mPlugins;
    KPqxArray<KPqxPluginListener *> mListeners;
    KPqxArray<void *> mHandles;
    int mStatus = -1;
    bool mUnloaded = false;
};

/// Loads every file of a folder whose name ends with the extension ("so" or ".so"), in name order.
class KPqxPluginFolderLoader : public KPqxPluginLoader
{
public:
    KPqxPluginFolderLoader(const char *pFolder, const char *pExtension);

protected:
    void CollectFiles(KStringList &pFiles) const override;

private:
    KString mFolder;
    KString mExtension;
};

/// Loads one module file.
class KPqxPluginFileLoader : public KPqxPluginLoader
{
public:
    explicit KPqxPluginFileLoader(const char *pPath);

protected:
    void CollectFiles(KStringList &pFiles) const override;

private:
    KString mPath;
};

} // namespace pqxsdk_2012_0
