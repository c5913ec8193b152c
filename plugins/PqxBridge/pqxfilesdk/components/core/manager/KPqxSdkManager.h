#pragma once
/// \file KPqxSdkManager.h
/// The SDK manager: it makes every SDK object through its class and lists it until it is
/// destroyed. The first manager of the process sets up the process-wide state (name pool,
/// data types, classes, log message kinds) and becomes the default manager; the last one
/// tears it down.

#include "core/memory/KPqxArray.h"
#include "core/objects/KPqxClassId.h"
#include "core/values/KPqxDataType.h"

namespace pqxsdk_2012_0 {

class KPqxMessageSink;
class KPqxNode;
class KPqxObject;
class KPqxObjectBase;
class KPqxDocument;
class KPqxScene;

class KPqxSdkManager
{
public:
    /// A new manager in SDK memory; null when it cannot be had.
    static KPqxSdkManager *Create();
    /// Ends the manager and every object it still lists.
    virtual void Destroy();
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
    /// Destroys every object but those of the kept run-time classes (exactly) and the
    /// persistent objects.
    virtual void DestroyAllObjects(const KPqxArray<KPqxClassId> *pKeep, bool pDestroyUserNotification);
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
    int GetTextureCount() const { return mTextures.GetCount(); }
    int GetClusterCount() const { return mClusters.GetCount(); }
    int GetDocumentCount() const { return mDocuments.GetCount(); }
    KPqxDocument *GetDocument(int pIndex) const;
    int GetSceneCount() const { return mScenes.GetCount(); }
    KPqxScene *GetScene(int pIndex) const;
    int GetSurfaceMaterialCount() const { return mMaterials.GetCount(); }

    // Data types (process-wide).
    KPqxDataType CreateDataType(const char *pName, EPqxType pType);
    KPqxDataType FindDataType(const char *pName) const;
    int GetDataTypeCount() const;
    KPqxDataType GetDataType(int pIndex) const;

    // Services.
    /// Made empty on first use.
    KPqxMessageSink *GetMessageSink();
    /// The translation of the id; the default text, or the id itself, when none is known.
    const char *Localize(const char *pId, const char *pDefault = nullptr) const;

protected:
    KPqxSdkManager();
    virtual ~KPqxSdkManager();

    template <typename T, typename... Args>
    friend T *KPqxNew(Args &&...);
    template <typename T>
    friend void KPqxDelete(T *);

private:
    struct Private;
    using List = KPqxArray<KPqxObject *>;

    /// The built-in classes, in their registration order.
    void RegisterClasses();
    /// Applies the operation to the all-objects list and to each class list the object is of.
    template <typename Apply>
    void ForEachList(KPqxObject *pObject, Apply pApply);
    /// Ends the open batches' pending removals at once (for work that walks the lists).
    int SuspendBatch();
    void ResumeBatch(int pDepth);
    void Flush();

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
    List mReferences;
    List mPersistent;
    KPqxMessageSink *mMessageSink = nullptr;
    Private *mPrivate = nullptr;
};

/// The list accessors that answer 0 or null for a null manager.
int KPqxGetNodeCount(const KPqxSdkManager *pManager);
KPqxNode *KPqxGetNode(const KPqxSdkManager *pManager, int pIndex);
int KPqxGetSceneCount(const KPqxSdkManager *pManager);
KPqxScene *KPqxGetScene(const KPqxSdkManager *pManager, int pIndex);
int KPqxGetDocumentCount(const KPqxSdkManager *pManager);
KPqxDocument *KPqxGetDocument(const KPqxSdkManager *pManager, int pIndex);

} // namespace pqxsdk_2012_0
