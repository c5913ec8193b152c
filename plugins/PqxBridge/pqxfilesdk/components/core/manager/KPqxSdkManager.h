#pragma once
/// \file KPqxSdkManager.h
/// The SDK manager: it makes every SDK object through its class and lists it until it is
/// destroyed. The first manager of the process sets up the process-wide state (clock, key-block
/// pools, name pool, classes, data types) and becomes the default manager; the last one tears
/// it down. Besides its objects a manager holds its services: the I/O settings and the I/O
/// plug-in registry, the user notification and the message sink, an error holder, the
/// localizations, the three library roots, the file-reference manager, the class handler
/// registry and the loaded SDK plug-in modules. It takes no lock: one thread at a time uses it.

#include "core/manager/KPqxObjectList.h"
#include "core/memory/KPqxArray.h"
#include "core/memory/KPqxRecordPool.h"
#include "core/objects/KPqxClassId.h"
#include "core/values/KPqxDataType.h"
#include "fileio/KPqxError.h"
#include <atomic>
#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxClassHandlerRegistry;
class KPqxEventBase;
class KPqxIOPluginRegistry;
class KPqxIOSettings;
class KPqxLibrary;
class KPqxLocalization;
class KPqxMessageSink;
class KPqxNode;
class KPqxPlugin;
class KPqxPluginLoader;
class KPqxRecordPool;
class KPqxUserNotification;
class KPqxXRefManager;
class KPqxObject;
class KPqxObjectBase;
class KPqxDocument;
class KPqxScene;

class KPqxSdkManager
{
public:
    /// A new manager in SDK memory; null, with whatever it made undone, when the manager or one
    /// of its own blocks (private block, I/O plug-in registry, library roots) cannot be had.
    static KPqxSdkManager *Create();
    // The virtual operations, in slot order: Destroy, GetIOSettings, SetIOSettings, the
    // destructor, DestroyAllObjects.
    /// Unloads the modules, then ends every object it still lists and the manager.
    virtual void Destroy();
    /// The current settings, not owned (an SDK object, ended with the others); may be null.
    virtual KPqxIOSettings *GetIOSettings() const { return mIOSettings; }
    virtual void SetIOSettings(KPqxIOSettings *pSettings) { mIOSettings = pSettings; }

protected:
    virtual ~KPqxSdkManager();

public:
    /// Destroys every object but those of the kept run-time classes (exactly) and the
    /// persistent objects; the user notification too when asked.
    virtual void DestroyAllObjects(const KPqxArray<KPqxClassId> *pKeep, bool pDestroyUserNotification);

    /// The first manager made while none lived; when it goes, the oldest one still alive.
    static KPqxSdkManager *GetDefaultManager();

    KPqxSdkManager(const KPqxSdkManager &) = delete;
    KPqxSdkManager &operator=(const KPqxSdkManager &) = delete;

    // Classes.
    /// A new class record, entered in the process-wide set and, with a file type name, in
    /// this manager's file-type table; a set that holds the key already keeps its class, and the
    /// new id works but is not found. The empty id when no record can be had.
    KPqxClassId RegisterClass(const char *pName, const KPqxClassId &pParent, KPqxObjectAllocator pAllocator,
                              const char *pFileTypeName = nullptr, const char *pFileSubTypeName = nullptr);
    /// Enters a defined class in the process-wide set only.
    bool RegisterClassId(const KPqxClassId &pClassId);
    KPqxClassId FindClass(const char *pName) const;
    /// The class of exactly that file type and sub-type ("" for a class without sub-type).
    KPqxClassId FindClassByPqxFileType(const char *pFileTypeName, const char *pFileSubTypeName) const;
    /// The classes in name order: the first for the empty id, the empty id after the last.
    KPqxClassId GetNextClass(const KPqxClassId &pClassId) const;
    int GetRegisteredClassCount() const;
    /// Counts one class a file read registers for an object type no class stands for; false,
    /// counting nothing, once the manager holds the limit of them.
    bool CountReadRegisteredClass(int pLimit);
    KPqxClassId OverrideClass(const KPqxClassId &pClassId, KPqxObjectAllocator pAllocator);
    /// Destroys the class's objects, takes it out of both sets and ends its record; false, with
    /// nothing changed, for a class another registered class derives from.
    bool UnregisterClass(KPqxClassId pClassId);
    /// The processor and image classes of the built-in registration.
    bool RegisterProcessorClasses();
    bool RegisterImageClasses();

    // Objects.
    /// Made by the class's factory, given its run-time class (the clone source's, else the
    /// class), listed, and connected as a source of the container; null when the class cannot
    /// make one.
    KPqxObject *CreateObject(const KPqxClassId &pClassId, const char *pName, KPqxObject *pContainer = nullptr,
                             const KPqxObject *pCloneFrom = nullptr);
    KPqxObject *CreateObject(KPqxObject *pContainer, const KPqxClassId &pClassId, const char *pName);
    void RegisterObject(KPqxObjectBase *pObject);
    void UnregisterObject(KPqxObjectBase *pObject);
    void RegisterObjects(const KPqxArray<KPqxObject *> &pObjects);
    void UnregisterObjects(const KPqxArray<KPqxObject *> &pObjects);
    /// Destroyed objects stay listed, as pending removals, until the batch ends.
    void BeginObjectBatchRemoval();
    void EndObjectBatchRemoval();
    /// Whether a source of an object being destroyed goes with it.
    bool CanDestroyWithObject(const KPqxObject *pObject, const KPqxObject *pSource, bool pRecursive) const;

    int AddReference(KPqxObject *pReference);
    bool RemoveReference(KPqxObject *pReference);
    bool RemovePersistentObject(KPqxObject *pObject);
    int GetReferenceCount() const { return mReferences.GetCount(); }
    KPqxObject *GetReference(int pIndex) const { return mReferences.GetAt(pIndex); }
    int GetPersistentObjectCount() const { return mPersistent.GetCount(); }

    int GetObjectCount() const { return mObjects.GetCount(); }
    KPqxObject *GetObject(int pIndex) const { return mObjects.GetAt(pIndex); }
    int GetNodeCount() const { return mNodes.GetCount(); }
    KPqxNode *GetNode(int pIndex) const;
    /// Whether a batch removal is open: objects destroyed meanwhile stay listed until it ends.
    bool IsInBatchRemoval() const { return mBatchDepth > 0; }
    /// Inside a batch, takes over the end of the block of an object whose end has run (its
    /// destructor and the return of the block to the pool): nothing but memory is left to
    /// end, and the blocks of many objects end faster together, when the batch's lists are
    /// flushed or before the next object is made. False outside a batch, for a block this
    /// does not keep or without memory: the caller ends it then.
    bool KeepBlockUntilFlush(KPqxObject *pObject, KPqxRecordPool *pPool);
    /// Inside a batch, takes over the whole end of a plain node, its removal from the lists
    /// included, that the caller found unreached (see `KPqxObjectData::mUnreached`: none of
    /// its properties ever held a connection, no pose or character holds it, it references
    /// no other object and no object references it; the caller reads the mark from the
    /// node's own record, whose lines it has asked for with the node's first): its end then
    /// changes nothing another object or the caller reads but its class's instance count,
    /// which leaves out what batches still owe it. It ends with the flush, before the next
    /// object is made, or before a class or all objects go, with the others in address order
    /// and under one hold of the class state lock per run. False where the caller ends the
    /// object at once (outside a batch, a node beside the one ended before, another class
    /// than the one the batch owes, without memory).
    bool KeepEndUntilFlush(KPqxObject *pObject, KPqxRecordPool *pPool);
    /// The same for a node of its type's pool while the open batch keeps ends of that class
    /// already, with room for one more: false otherwise, `KeepEndUntilFlush` then deciding.
    /// Inline, reading nothing of the node and calling nothing: a loop ending nodes met in no
    /// memory order then has the lines of many nodes on their way at once, where a longer call
    /// would wait for each node's before the next one's were asked for. Reached through
    /// `GetBatchManager`, whose address is known before the node's record arrives, the batch's
    /// state is read and written without waiting for it.
    template <typename Node>
    bool KeepEndUntilFlushAtOnce(Node *pNode, KPqxRecordPool *pPool)
    {
        // The pool holds nodes of the class the batch owes alone.
        const uintptr_t lBlock = reinterpret_cast<uintptr_t>(pNode);
        if (mBatchDepth <= 0 || !mOwedEnds.mClass || pPool != KPqxRecordPoolOf<Node>() ||
            IsBesideLastEnded(lBlock, sizeof(Node)) || !mKeptEnds.AddIfRoom(pNode))
            return false;
        NoteKeptEnd(lBlock);
        return true;
    }
    /// A manager with a batch open (the first of several at once), else null: an end inside
    /// its batch compares its own manager with this one and goes on with it.
    static KPqxSdkManager *GetBatchManager() { return s_pBatchManager.load(std::memory_order_relaxed); }
    /// Marks a new plain node that nothing outside reaches (see `KPqxObjectData::mUnreached`).
    static void MarkIfUnreached(KPqxObject *pObject);
    int GetTextureCount() const { return mTextures.GetCount(); }
    KPqxObject *GetTexture(int pIndex) const { return mTextures.GetAt(pIndex); }
    int GetClusterCount() const { return mClusters.GetCount(); }
    int GetDocumentCount() const { return mDocuments.GetCount(); }
    KPqxDocument *GetDocument(int pIndex) const;
    int GetSceneCount() const { return mScenes.GetCount(); }
    KPqxScene *GetScene(int pIndex) const;
    int GetSurfaceMaterialCount() const { return mMaterials.GetCount(); }
    KPqxObject *GetSurfaceMaterial(int pIndex) const { return mMaterials.GetAt(pIndex); }

    // Data types (process-wide).
    KPqxDataType CreateDataType(const char *pName, EPqxType pType);
    KPqxDataType FindDataType(const char *pName) const;
    /// The registered data type of the name; the invalid one when none has it.
    KPqxDataType GetDataTypeFromName(const char *pName) const { return FindDataType(pName); }
    int GetDataTypeCount() const;
    KPqxDataType GetDataType(int pIndex) const;

    /// The interchange file format version the SDK writes: 7, 2, 0.
    void GetFileFormatVersion(int &pMajor, int &pMinor, int &pRevision) const;
    /// The scene's poses that are bind poses; 0 for null.
    int GetBindPoseCount(const KPqxScene *pScene) const;
    /// Gives every skinned node of the manager that is in no bind pose yet an entry in one new
    /// bind pose "PqxSDKBindPose" of the scene, with its bones, from the skin's clusters.
    void CompleteBindPoses(KPqxScene *pScene);

    // Services.
    KPqxUserNotification *GetUserNotification() const { return mUserNotification; }
    /// Stores the pointer; the manager owns it from now on (made with `KPqxNew`).
    void SetUserNotification(KPqxUserNotification *pNotification) { mUserNotification = pNotification; }
    /// The notification, made, initialised and given the current sink when there is none;
    /// null without memory.
    KPqxUserNotification *CreateUserNotification(const char *pLogFileName, const char *pDescription);
    /// Finalises and ends the notification, when there is one.
    void DestroyUserNotification();
    KPqxIOPluginRegistry *GetIOPluginRegistry() const { return mIOPluginRegistry; }
    /// Runs the options fillers of every registered reader (writer) on the settings.
    void FillReaderOptions(KPqxIOSettings &pSettings) const;
    void FillWriterOptions(KPqxIOSettings &pSettings) const;
    KPqxXRefManager *GetXRefManager() const;
    KPqxClassHandlerRegistry *GetClassHandlerRegistry() const;
    KPqxLibrary *GetRootLibrary() const;
    KPqxLibrary *GetSystemLibrary() const;
    KPqxLibrary *GetUserLibrary() const;
    KPqxError &GetError() { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }

    /// Not owned; false without memory.
    bool AddLocalization(KPqxLocalization *pLocalization);
    /// Removes the first occurrence; false when it is not there.
    bool RemoveLocalization(KPqxLocalization *pLocalization);
    /// Sets the locale on every localization; true only when there is one and all accept it.
    bool SetLocale(const char *pLocale);
    /// The translation of the first localization whose current table holds the id; else the
    /// default text, or the id itself when there is none.
    const char *Localize(const char *pId, const char *pDefault = nullptr) const;

    /// Made empty on first use; null without memory.
    KPqxMessageSink *GetMessageSink();
    /// Installs the sink (owned from now on, made with `KPqxNew`), or a new empty one for
    /// null, with the listeners of the current sink, which is ended; the user notification is
    /// handed the new sink. True at once for the current sink; false without memory.
    bool SetMessageSink(KPqxMessageSink *pSink);

    // SDK plug-in modules.
    /// Loads every file of the folder with the extension as a module; false only when every
    /// plug-in found failed to start (the loader stays listed) or without memory.
    bool LoadPluginsDirectory(const char *pFolder, const char *pExtension);
    bool LoadPlugin(const char *pPath);
    /// Stops and ends every plug-in and closes every module; true.
    bool UnloadPlugins();
    /// The started plug-ins of every module, module by module (the array is emptied first).
    void GetPlugins(KPqxArray<KPqxPlugin *> &pPlugins) const;
    int GetPluginCount() const;
    /// The first plug-in whose name and version texts both equal the arguments, or null.
    KPqxPlugin *FindPlugin(const char *pName, const char *pVersion) const;
    /// Hands the event to the listeners of every module; true.
    bool EmitPluginsEvent(const KPqxEventBase &pEvent);

protected:
    KPqxSdkManager();

    template <typename T, typename... Args>
    friend T *KPqxNew(Args &&...);
    template <typename T>
    friend void KPqxDelete(T *);

private:
    struct Private;
    using List = KPqxObjectList;

    /// The built-in classes, in their registration order.
    void RegisterClasses();
    /// Empties every static id the built-in registration wrote.
    static void ResetBuiltInClassIds();
    /// Applies the operation to the all-objects list and to each class list the object is of.
    template <typename Apply>
    void ForEachList(KPqxObject *pObject, Apply pApply);
    /// Removes the object's first listing from each list it is of.
    void Unlist(KPqxObject *pObject);
    /// The class lists (bit i: the i-th list after all objects) that objects of the class go in.
    static unsigned ClassListMask(const KPqxClassInfo *pClass);
    /// Ends the open batches' pending removals at once (for work that walks the lists).
    int SuspendBatch();
    void ResumeBatch(int pDepth);
    void Flush();
    /// Ends the blocks kept by `KeepBlockUntilFlush`.
    void EndKeptBlocks();
    /// The block lies within two blocks of its size of the one ended last: it ends at once, so
    /// that the ends meet the memory in the order it lies in (nodes ended in the order they were
    /// made, or the reverse), which a later pass could only repeat.
    bool IsBesideLastEnded(uintptr_t pBlock, size_t pBlockSize) const
    {
        const uintptr_t lSpan = 2 * pBlockSize;
        return pBlock - mLastEndedBlock + lSpan <= 2 * lSpan;
    }
    /// Counts a kept end into what the batch owes, the block ended last being its.
    void NoteKeptEnd(uintptr_t pBlock)
    {
        // Only this thread writes the count: a plain store, not a locked instruction, which would
        // wait for this end's lines before the next end's could be asked for.
        mOwedEnds.mCount.store(mOwedEnds.mCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        mLastEndedBlock = pBlock;
    }
    /// Ends the objects kept by `KeepEndUntilFlush`, after listing them as pending removals.
    void EndKeptEnds();
    /// Lists the kept ends (in address order) as pending removals of all their lists, or,
    /// without memory, removes them from the lists at once.
    void ListKeptEndsPending();
    /// The manager has every block it needs.
    bool IsComplete() const;
    /// Appends the loader to the modules, or ends it without memory; false then or when all
    /// its plug-ins failed.
    bool AddModule(KPqxPluginLoader *pLoader);

    List mObjects;
    List mNodes;
    List mTextures;
    List mClusters;
    List mDocuments;
    List mScenes;
    List mMaterials;
    /// One pending list per list above, in the same order.
    List mPending[7];
    int mBatchDepth = 0;
    /// The class of the last object the open batch took, and its class lists: a batch mostly
    /// ends objects of a few classes. Forgotten with every flush, which the removal of a class
    /// from the registry runs first.
    const KPqxClassInfo *mPendingClass = nullptr;
    unsigned mPendingClassLists = 0;
    /// The node blocks of the objects ended in the open batch, to end with its flush, and the
    /// block of the node ended last.
    KPqxArray<KPqxObject *> mKeptBlocks;
    /// The nodes whose whole end waits for the flush (see `KeepEndUntilFlush`), and what they
    /// owe their class's instance count meanwhile.
    KPqxArray<KPqxObject *> mKeptEnds;
    KPqxOwedInstances mOwedEnds;
    uintptr_t mLastEndedBlock = 0;
    /// See `GetBatchManager`.
    static inline std::atomic<KPqxSdkManager *> s_pBatchManager{nullptr};
    List mReferences;
    List mPersistent;
    KPqxArray<KPqxLocalization *> mLocalizations;
    KPqxUserNotification *mUserNotification = nullptr;
    KPqxIOSettings *mIOSettings = nullptr;
    KPqxMessageSink *mMessageSink = nullptr;
    KPqxIOPluginRegistry *mIOPluginRegistry = nullptr;
    KPqxError mError;
    Private *mPrivate = nullptr;
    /// The live managers, oldest first.
    KPqxSdkManager *mOlder = nullptr;
    KPqxSdkManager *mYounger = nullptr;
};

/// The list accessors that answer 0 or null for a null manager.
int KPqxGetNodeCount(const KPqxSdkManager *pManager);
KPqxNode *KPqxGetNode(const KPqxSdkManager *pManager, int pIndex);
int KPqxGetSceneCount(const KPqxSdkManager *pManager);
KPqxScene *KPqxGetScene(const KPqxSdkManager *pManager, int pIndex);
int KPqxGetDocumentCount(const KPqxSdkManager *pManager);
KPqxDocument *KPqxGetDocument(const KPqxSdkManager *pManager, int pIndex);

} // namespace pqxsdk_2012_0
