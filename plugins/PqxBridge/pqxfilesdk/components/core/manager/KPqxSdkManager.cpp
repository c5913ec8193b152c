// The manager's life: the process-wide set-up by the first manager and the teardown by the
// last, its construction and destruction steps, and its services.
#include "core/manager/KPqxSdkManager.h"

#include "animation/KPqxKeyBlockPools.h"
#include "core/documents/KPqxLibrary.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxClassSet.h"
#include "core/manager/KPqxSdkManagerPrivate.h"
#include "core/memory/KPqxChunkCache.h"
#include "core/memory/KPqxRecordPool.h"
#include "core/objects/KPqxObject.h"
#include "fileio/KPqxFileVersion.h"
#include "fileio/KPqxIOPluginRegistry.h"
#include "geometry/KPqxBindings.h"
#include "scene/KPqxPoses.h"
#include "system/KPqxCriteria.h"
#include "system/KPqxEvents.h"
#include "system/KPqxLocalization.h"
#include "system/KPqxLogMessageKinds.h"
#include "system/KPqxPooledName.h"
#include "system/KPqxStringTable.h"
#include "system/KPqxUserNotification.h"
#include "system/KTime.h"

#include <cstring>
#include <mutex>

namespace pqxsdk_2012_0 {

namespace {

// Managers are made and ended on any thread: the count, the list and the process-wide set-up
// and teardown of the first and last manager change under this lock. A plain static mutex, so
// that it holds no block of the memory handlers: the last manager gives back every block.
constinit std::recursive_mutex s_cManagerLock;
// Raised as the last step of a construction and lowered as the last step of a destruction, so the
// first manager still reads 0 while it is being built and the last one still reads 1 while it is
// being ended.
int s_iManagerCount = 0;
KPqxSdkManager *s_pDefaultManager = nullptr;
KPqxSdkManager *s_pOldestManager = nullptr;
KPqxSdkManager *s_pYoungestManager = nullptr;

// The constructor hands this table to `mError` together with its length, 2; a text added here
// needs that number raised too.
const char *const s_aErrorTexts[] = {"Object not found", "Name already in use"};

} // namespace

KPqxSdkManager *KPqxSdkManager::Create()
{
    KPqxSdkManager *lManager = KPqxNew<KPqxSdkManager>();
    // A constructor cannot return a failure, so completeness is checked afterwards. An incomplete
    // manager is already linked and counted, and `Destroy` therefore runs the ordinary destructor,
    // which also takes down the process-wide state if this was the only manager.
    if (lManager && !lManager->IsComplete()) {
        lManager->Destroy();
        return nullptr;
    }
    return lManager;
}

void KPqxSdkManager::FillReaderOptions(KPqxIOSettings &pSettings) const
{
    if (mIOPluginRegistry)
        mIOPluginRegistry->FillReaderOptions(pSettings);
}

void KPqxSdkManager::FillWriterOptions(KPqxIOSettings &pSettings) const
{
    if (mIOPluginRegistry)
        mIOPluginRegistry->FillWriterOptions(pSettings);
}

bool KPqxSdkManager::IsComplete() const
{
    return mPrivate && mIOPluginRegistry && mPrivate->mRootLibrary && mPrivate->mSystemLibrary &&
           mPrivate->mUserLibrary;
}

void KPqxSdkManager::Destroy()
{
    KPqxDelete(this);
}

KPqxSdkManager *KPqxSdkManager::GetDefaultManager()
{
    return s_pDefaultManager;
}

KPqxSdkManager::KPqxSdkManager()
    : mError(s_aErrorTexts, 2)
{
    // Held for the whole construction: a manager started on another thread waits here until the
    // first one has finished the process-wide set-up, then finds the count above 0 and skips it.
    const std::lock_guard lLock(s_cManagerLock);
    const bool lFirst = s_iManagerCount == 0;
    if (lFirst) {
        KPqxSystemClockStart();
        KPqxSelectDefaultTimeMode();
        KPqxKeyBlockPoolsCreate();
        KPqxStringPoolCreate();
        s_pDefaultManager = this;
    }
    // Made before the classes are registered, because a class with a file type name is also
    // entered in the file-type table that lives in this block.
    mPrivate = KPqxNew<Private>(this);
    mIOPluginRegistry = KPqxNew<KPqxIOPluginRegistry>();
    if (lFirst) {
        KPqxClassSet::Create();
        RegisterClasses();
        KPqxDataType::RegisterBuiltIns();
    } else if (mPrivate) {
        // A later manager knows the classes by file type as the first does, in registration
        // order, so that a shared key goes to the class that took it first.
        for (int i = 0; i < KPqxClassSet::GetRegisteredCount(); ++i) {
            // The registered records include those whose name was already taken. If two records
            // were defined as "A", only the first is held by the set, so `Holds` passes over the
            // second; classes without a file type name have no key to enter.
            const KPqxClassId lClass = KPqxClassSet::GetRegistered(i);
            if (KPqxClassSet::Holds(lClass) && !lClass.GetInfo()->mFileTypeName.IsEmpty())
                mPrivate->mFileTypes.Insert(lClass);
        }
    }
    mBatchDepth = 0;
    // The root library belongs to the manager and the other two are made inside the root. When any
    // of them cannot be made its pointer stays null, which `IsComplete` reports to `Create`.
    if (mPrivate && mIOPluginRegistry) {
        mPrivate->mRootLibrary = KPqxLibrary::Create(this, "Pqx Libraries");
        if (KPqxLibrary *lRoot = mPrivate->mRootLibrary) {
            mPrivate->mSystemLibrary = KPqxLibrary::Create(lRoot, "Pqx System Libraries");
            mPrivate->mUserLibrary = KPqxLibrary::Create(lRoot, "Pqx User   Libraries");
        }
    }
    // Whatever the construction made lives until the manager goes.
    for (int i = 0; i < mObjects.GetCount(); ++i)
        mPersistent.Add(mObjects[i]);
    // Joins the list of live managers at its young end; with no older manager the oldest pointer
    // is set instead of a neighbour's link.
    mOlder = s_pYoungestManager;
    (mOlder ? mOlder->mYounger : s_pOldestManager) = this;
    s_pYoungestManager = this;
    ++s_iManagerCount;
}

KPqxSdkManager::~KPqxSdkManager()
{
    const std::lock_guard lLock(s_cManagerLock);
    // Plug-ins go first, while the libraries, the objects and the services of the manager all
    // still exist.
    UnloadPlugins();
    if (mPrivate) {
        // A root the caller destroyed already is no longer listed.
        for (KPqxLibrary *lLibrary : {mPrivate->mUserLibrary, mPrivate->mSystemLibrary, mPrivate->mRootLibrary})
            if (lLibrary && mObjects.Find(lLibrary) >= 0 && mPending[0].Find(lLibrary) < 0)
                lLibrary->Destroy(false, false);
        // From here on the library getters answer null instead of pointing at ended objects.
        mPrivate->mUserLibrary = mPrivate->mSystemLibrary = mPrivate->mRootLibrary = nullptr;
    }
    // `DestroyAllObjects` spares the persistent objects, and everything made during construction
    // is one; the list is emptied first so that the next call leaves nothing out.
    mPersistent.Clear();
    DestroyAllObjects(nullptr, true);
    mIOSettings = nullptr;
    // This manager is still counted, so 1 means that no other is alive.
    const bool lLast = s_iManagerCount == 1;
    if (lLast) {
        KPqxDataType::DestroyAll();
        KPqxBindingOperator::UnregisterFunctions();
        KPqxRemoveBuiltInLogMessageKinds();
        KPqxCriteriaCacheClear();
        if (KPqxClassSet::Exists())
            KPqxClassSet::Destroy();
        ResetBuiltInClassIds();
    }
    // A batch left open ends with its manager.
    if (mBatchDepth > 0) {
        mBatchDepth = 0;
        KPqxSdkManager *lThis = this;
        // Clears the shared pointer only if it names this manager; a batch that another manager
        // has open stays registered.
        s_pBatchManager.compare_exchange_strong(lThis, nullptr, std::memory_order_relaxed);
        KPqxRecordPool::EndDeferFrees();
        KPqxRecordPool::ReleaseEmptyChunks();
    }
    KPqxDelete(mIOPluginRegistry);
    KPqxDelete(mPrivate);
    KPqxDelete(mMessageSink);
    (mOlder ? mOlder->mYounger : s_pOldestManager) = mYounger;
    (mYounger ? mYounger->mOlder : s_pYoungestManager) = mOlder;
    // This manager is already unlinked, so the oldest pointer names a survivor. With A, B and C
    // alive and A the default, ending A makes B the default, while ending B leaves A in place.
    if (s_pDefaultManager == this)
        s_pDefaultManager = s_pOldestManager;
    if (lLast) {
        s_pDefaultManager = nullptr;
        KPqxStringPoolDestroy();
        KPqxKeyBlockPoolsDestroy();
        KPqxSystemClockStop();
        // Large buffers kept for reuse go back to the system once the SDK is no longer used.
        KPqxChunkCache::Process().Empty();
    }
    // Lowered under the same lock as the teardown, so a manager waiting on another thread sees 0
    // only once everything is down, and sets it up afresh.
    --s_iManagerCount;
}

// ----- data types and versions -----

KPqxDataType KPqxSdkManager::CreateDataType(const char *pName, EPqxType pType)
{
    // The namespace must be spelled out: the bare name would find this member first and call
    // itself without end. The same holds for the three forwarding methods below.
    return pqxsdk_2012_0::CreateDataType(pName, pType);
}

KPqxDataType KPqxSdkManager::FindDataType(const char *pName) const
{
    return pqxsdk_2012_0::FindDataType(pName);
}

int KPqxSdkManager::GetDataTypeCount() const
{
    return pqxsdk_2012_0::GetDataTypeCount();
}

KPqxDataType KPqxSdkManager::GetDataType(int pIndex) const
{
    return pqxsdk_2012_0::GetDataType(pIndex);
}

void KPqxSdkManager::GetFileFormatVersion(int &pMajor, int &pMinor, int &pRevision) const
{
    KPqxSplitFileVersion(cPqxFileFormatVersion, pMajor, pMinor, pRevision);
}

int KPqxSdkManager::GetBindPoseCount(const KPqxScene *pScene) const
{
    if (!pScene)
        return 0;
    // The class filter returns poses only, which is what makes the `static_cast` below valid; the
    // index runs over the filtered sources, not over all of them.
    int lCount = 0;
    const int lPoses = pScene->RootProperty.GetSrcObjectCountOfClass(KPqxPose::ClassId);
    for (int i = 0; i < lPoses; ++i)
        if (static_cast<const KPqxPose *>(pScene->RootProperty.GetSrcObjectOfClass(KPqxPose::ClassId, i))->IsBindPose())
            ++lCount;
    return lCount;
}

// ----- services -----

KPqxUserNotification *KPqxSdkManager::CreateUserNotification(const char *pLogFileName, const char *pDescription)
{
    // An existing notification is returned as it is, and the log file name and description are
    // then ignored.
    if (!mUserNotification) {
        mUserNotification = KPqxNew<KPqxUserNotification>(this, pLogFileName, pDescription);
        if (mUserNotification) {
            mUserNotification->InitAccumulator();
            mUserNotification->SetMessageSink(mMessageSink);
        }
    }
    return mUserNotification;
}

void KPqxSdkManager::DestroyUserNotification()
{
    if (!mUserNotification)
        return;
    mUserNotification->Finalize();
    KPqxDelete(mUserNotification);
    // Cleared so that a later `CreateUserNotification` makes a new one instead of returning the
    // ended one.
    mUserNotification = nullptr;
}

KPqxXRefManager *KPqxSdkManager::GetXRefManager() const
{
    // Without the private block there is no member whose address could be taken.
    return mPrivate ? &mPrivate->mXRef : nullptr;
}

KPqxClassHandlerRegistry *KPqxSdkManager::GetClassHandlerRegistry() const
{
    return mPrivate ? &mPrivate->mHandlers : nullptr;
}

KPqxLibrary *KPqxSdkManager::GetRootLibrary() const
{
    return mPrivate ? mPrivate->mRootLibrary : nullptr;
}

KPqxLibrary *KPqxSdkManager::GetSystemLibrary() const
{
    return mPrivate ? mPrivate->mSystemLibrary : nullptr;
}

KPqxLibrary *KPqxSdkManager::GetUserLibrary() const
{
    return mPrivate ? mPrivate->mUserLibrary : nullptr;
}

bool KPqxSdkManager::AddLocalization(KPqxLocalization *pLocalization)
{
    return mLocalizations.Add(pLocalization) >= 0;
}

bool KPqxSdkManager::RemoveLocalization(KPqxLocalization *pLocalization)
{
    return mLocalizations.RemoveIt(pLocalization);
}

bool KPqxSdkManager::SetLocale(const char *pLocale)
{
    // Starts false for an empty list. A refusal does not stop the loop: if the second of three
    // localizations refuses, the third is still asked and the result is false. Null entries are
    // skipped and do not count as a refusal.
    bool lAccepted = mLocalizations.GetCount() > 0;
    for (int i = 0; i < mLocalizations.GetCount(); ++i)
        if (mLocalizations[i] && !mLocalizations[i]->SetLocale(pLocale))
            lAccepted = false;
    return lAccepted;
}

const char *KPqxSdkManager::Localize(const char *pId, const char *pDefault) const
{
    for (int i = 0; i < mLocalizations.GetCount(); ++i) {
        const KPqxStringTable *lTable = mLocalizations[i] ? mLocalizations[i]->GetCurrentTable() : nullptr;
        // The order in which localizations were added decides: the first current table holding the
        // id wins, even if later ones hold it too.
        if (lTable && lTable->Holds(pId))
            return lTable->GetText(pId);
    }
    return pDefault ? pDefault : pId;
}

KPqxMessageSink *KPqxSdkManager::GetMessageSink()
{
    if (!mMessageSink)
        mMessageSink = KPqxNew<KPqxMessageSink>();
    return mMessageSink;
}

bool KPqxSdkManager::SetMessageSink(KPqxMessageSink *pSink)
{
    // Without this return the loop below would append the sink's listeners to the very list it is
    // walking, and the sink would then be deleted while installed.
    if (pSink && pSink == mMessageSink)
        return true;
    KPqxMessageSink *lSink = pSink ? pSink : KPqxNew<KPqxMessageSink>();
    // Checked before the current sink is touched, so a failure leaves it installed with its
    // listeners.
    if (!lSink)
        return false;
    for (int i = 0; mMessageSink && i < mMessageSink->GetListenerCount(); ++i)
        lSink->AddListener(mMessageSink->GetListener(i));
    KPqxDelete(mMessageSink);
    mMessageSink = lSink;
    if (mUserNotification)
        mUserNotification->SetMessageSink(lSink);
    return true;
}

// ----- SDK plug-in modules -----

bool KPqxSdkManager::AddModule(KPqxPluginLoader *pLoader)
{
    // The callers pass the result of `KPqxNew` straight in, so null here means there was no memory
    // for the loader.
    if (!pLoader)
        return false;
    const int lStatus = pLoader->Load(this);
    // Ownership passes to the module list here; a loader that cannot be listed is ended at once.
    if (!mPrivate || mPrivate->mModules.Add(pLoader) < 0) {
        KPqxDelete(pLoader);
        return false;
    }
    // A loader whose plug-ins all failed is still listed, and `UnloadPlugins` ends it with the
    // others.
    return lStatus != KPqxPluginLoader::eAllFailed;
}

bool KPqxSdkManager::LoadPluginsDirectory(const char *pFolder, const char *pExtension)
{
    return AddModule(KPqxNew<KPqxPluginFolderLoader>(pFolder, pExtension));
}

bool KPqxSdkManager::LoadPlugin(const char *pPath)
{
    return AddModule(KPqxNew<KPqxPluginFileLoader>(pPath));
}

bool KPqxSdkManager::UnloadPlugins()
{
    if (!mPrivate)
        return true;
    KPqxArray<KPqxPluginLoader *> &lModules = mPrivate->mModules;
    for (int i = 0; i < lModules.GetCount(); ++i) {
        lModules[i]->Unload();
        KPqxDelete(lModules[i]);
    }
    // Leaves an empty list, so the destructor's own call does nothing after a caller has already
    // unloaded.
    lModules.Clear();
    return true;
}

void KPqxSdkManager::GetPlugins(KPqxArray<KPqxPlugin *> &pPlugins) const
{
    pPlugins.Clear();
    for (int i = 0; mPrivate && i < mPrivate->mModules.GetCount(); ++i)
        for (int j = 0; j < mPrivate->mModules[i]->GetPluginCount(); ++j)
            pPlugins.Add(mPrivate->mModules[i]->GetPlugin(j));
}

int KPqxSdkManager::GetPluginCount() const
{
    int lCount = 0;
    for (int i = 0; mPrivate && i < mPrivate->mModules.GetCount(); ++i)
        lCount += mPrivate->mModules[i]->GetPluginCount();
    return lCount;
}

KPqxPlugin *KPqxSdkManager::FindPlugin(const char *pName, const char *pVersion) const
{
    // A null text equals an empty one and is no wildcard: a null version finds only a plug-in
    // whose version is null or empty.
    const auto lEqual = [](const char *a, const char *b) { return std::strcmp(a ? a : "", b ? b : "") == 0; };
    for (int i = 0; mPrivate && i < mPrivate->mModules.GetCount(); ++i)
        for (int j = 0; j < mPrivate->mModules[i]->GetPluginCount(); ++j) {
            KPqxPlugin *lPlugin = mPrivate->mModules[i]->GetPlugin(j);
            if (lEqual(lPlugin->GetDefinition().mName, pName) && lEqual(lPlugin->GetDefinition().mVersion, pVersion))
                return lPlugin;
        }
    return nullptr;
}

bool KPqxSdkManager::EmitPluginsEvent(const KPqxEventBase &pEvent)
{
    // Modules receive the event in the order they were loaded; with none loaded the answer is
    // still true.
    for (int i = 0; mPrivate && i < mPrivate->mModules.GetCount(); ++i)
        mPrivate->mModules[i]->Emit(pEvent);
    return true;
}

} // namespace pqxsdk_2012_0
