/*
 * Opens plug-in modules, starts what they register and takes it all down again in a fixed order.
 * Load asks the derived class for paths through CollectFiles and gives each to LoadFile, which
 * passes the loader itself to the module's entry as the list and to each plug-in as the listener
 * registry. Plug-ins, listeners and module handles stay in three arrays that Emit and Unload work
 * from. A module is closed only after its plug-ins are destroyed, since their code lives in it.
 */
#include "system/KPqxPluginLoader.h"

#include "core/manager/KPqxSdkManager.h"
#include "system/KPqxFileName.h"
#include "system/KPqxModule.h"
#include "system/KPqxUserNotification.h"

#include <string>

namespace pqxsdk_2012_0 {

namespace {

void Report(KPqxSdkManager *pManager, const char *pText)
{
    // Without a manager or a user notification the text is dropped.
    if (KPqxUserNotification *lNotification = pManager ? pManager->GetUserNotification() : nullptr)
        lNotification->AddMessage(pText);
}

} // namespace

KPqxPluginLoader::~KPqxPluginLoader()
{
    Unload();
}

bool KPqxPluginLoader::Register(KPqxPlugin *pPlugin)
{
    return pPlugin && mPlugins.Add(pPlugin) >= 0;
}

bool KPqxPluginLoader::AddListener(KPqxPluginListener *pListener)
{
    return pListener && mListeners.Add(pListener) >= 0;
}

bool KPqxPluginLoader::RemoveListener(KPqxPluginListener *pListener)
{
    return mListeners.RemoveIt(pListener);
}

void KPqxPluginLoader::LoadFile(const char *pPath, KPqxSdkManager *pManager, int &pFound, int &pStarted)
{
    // A name without a folder would be looked for along the library search path.
    const std::string lPath = std::string(pPath).find('/') == std::string::npos ? "./" + std::string(pPath) : pPath;
    void *lHandle = KPqxLoadModule(lPath.c_str());
    if (!lHandle) {
        const char *lError = KPqxModuleError();
        Report(pManager, lError ? lError : pPath);
        // Counted as found but not started, so a file that cannot be opened weighs on the status
        // like a failed plug-in.
        ++pFound;
        return;
    }
    KPqxModuleError(); // forget an older failure
    auto lEntry =
        reinterpret_cast<KPqxPluginRegistrationFunction>(KPqxModuleEntry(lHandle, cPqxPluginRegistrationName));
    if (!lEntry) {
        const char *lError = KPqxModuleError();
        Report(pManager, lError ? lError : pPath);
        KPqxFreeModule(lHandle);
        ++pFound;
        return;
    }
    // Plug-ins from this index on belong to this module; those before it came from earlier files.
    const int lFirst = mPlugins.GetCount();
    lEntry(this, lHandle);
    const KPqxPluginContext lContext{pManager, this};
    // The index moves on only after a successful start, because removing a failed plug-in shifts
    // the next one into its place. If the second of three fails, pFound grows by 3 and pStarted by
    // 2.
    for (int i = lFirst; i < mPlugins.GetCount();) {
        ++pFound;
        KPqxPlugin *lPlugin = mPlugins[i];
        const int lListeners = mListeners.GetCount();
        if (lPlugin->Start(lContext)) {
            ++pStarted;
            ++i;
        } else {
            // Listeners a failed start added would outlive their plug-in.
            while (mListeners.GetCount() > lListeners)
                mListeners.RemoveLast();
            mPlugins.RemoveAt(i);
            lPlugin->Destroy();
        }
    }
    // A module none of whose plug-ins started has nothing left to run.
    if (mPlugins.GetCount() == lFirst || mHandles.Add(lHandle) < 0) {
        // Has work only when the handle could not be stored: the started plug-ins are then ended,
        // last first, before their module closes.
        for (int i = mPlugins.GetCount() - 1; i >= lFirst; --i) {
            mPlugins[i]->Stop();
            mPlugins.RemoveAt(i)->Destroy();
        }
        KPqxFreeModule(lHandle);
    }
}

int KPqxPluginLoader::Load(KPqxSdkManager *pManager)
{
    if (mStatus >= 0)
        return mStatus;
    KStringList lFiles;
    CollectFiles(lFiles);
    int lFound = 0;
    int lStarted = 0;
    for (int i = 0; i < lFiles.GetCount(); ++i)
        LoadFile(lFiles.GetStringAt(i), pManager, lFound, lStarted);
    // For example, 3 found and 2 started gives eSomeFailed. The value is no longer negative, which
    // makes later calls return early.
    mStatus = lFound == 0 ? eNoneFound : lStarted == 0 ? eAllFailed : lStarted == lFound ? eAllStarted : eSomeFailed;
    return mStatus;
}

void KPqxPluginLoader::Unload()
{
    if (mUnloaded)
        return;
    // Set first, so a call made again while plug-ins stop returns at once.
    mUnloaded = true;
    for (int i = 0; i < mPlugins.GetCount(); ++i) {
        mPlugins[i]->Stop();
        mPlugins[i]->Destroy();
    }
    mPlugins.Clear();
    mListeners.Clear();
    // Modules close in the reverse of the order they were loaded.
    for (int i = mHandles.GetCount() - 1; i >= 0; --i)
        KPqxFreeModule(mHandles[i]);
    mHandles.Clear();
}

void KPqxPluginLoader::Emit(const KPqxEventBase &pEvent) const
{
    // A listener may remove itself, or others, while it handles the event.
    const KPqxArray<KPqxPluginListener *> lListeners = mListeners;
    // The loop walks the copy but checks the live list, so a listener removed during the event is
    // skipped, and one added during it waits for the next event.
    for (int i = 0; i < lListeners.GetCount(); ++i)
        if (mListeners.Find(lListeners[i]) >= 0)
            lListeners[i]->HandleEvent(pEvent);
}

KPqxPluginFolderLoader::KPqxPluginFolderLoader(const char *pFolder, const char *pExtension)
    : mFolder(pFolder)
    , mExtension(pExtension)
{
}

void KPqxPluginFolderLoader::CollectFiles(KStringList &pFiles) const
{
    KString lSuffix = mExtension;
    // Turns "so" into ".so"; an empty extension stays empty.
    if (!lSuffix.IsEmpty() && lSuffix[0] != '.')
        lSuffix = KString(".") + lSuffix;
    KStringList lNames;
    KPqxListFolderFiles(mFolder.BufferConst(), "", lSuffix.BufferConst(), lNames);
    const KString lFolder = mFolder.IsEmpty() ? KString(".") : mFolder;
    for (int i = 0; i < lNames.GetCount(); ++i)
        pFiles.Add((lFolder + "/" + lNames.GetStringAt(i)).BufferConst());
}

KPqxPluginFileLoader::KPqxPluginFileLoader(const char *pPath)
    : mPath(pPath)
{
}

void KPqxPluginFileLoader::CollectFiles(KStringList &pFiles) const
{
    // An empty path adds no file, so Load answers eNoneFound.
    if (!mPath.IsEmpty())
        pFiles.Add(mPath.BufferConst());
}

} // namespace pqxsdk_2012_0
