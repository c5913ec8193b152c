#pragma once
/// \file KPqxSdkManager.h
/// The SDK manager: it makes every SDK object through its class and lists it until it is
/// destroyed. The first manager of the process sets up the process-wide state (name pool,
/// data types, classes) and becomes the default manager; the last one tears it down.

#include "core/memory/KPqxArray.h"
#include "core/objects/KPqxClassId.h"
#include "core/values/KPqxDataType.h"

namespace pqxsdk_2012_0 {

class KPqxMessageSink;
class KPqxObject;
class KPqxObjectBase;

class KPqxSdkManager
{
public:
    /// A new manager in SDK memory; null when it cannot be had.
    static KPqxSdkManager *Create();
    /// Ends the manager and every object it still lists; nothing for null.
    virtual void Destroy();
    static KPqxSdkManager *GetDefaultManager();

    KPqxSdkManager(const KPqxSdkManager &) = delete;
    KPqxSdkManager &operator=(const KPqxSdkManager &) = delete;

    // Classes.
    /// A new class record, entered in the process-wide set (unless a class of that name is
    /// there already: the set keeps the first).
    KPqxClassId RegisterClass(const char *pName, const KPqxClassId &pParent, KPqxObjectAllocator pAllocator,
                              const char *pFileTypeName = nullptr, const char *pFileSubTypeName = nullptr);
    /// The class registered under exactly the name, or the empty id.
    KPqxClassId FindClass(const char *pName) const;
    int GetRegisteredClassCount() const;

    // Objects.
    /// Made by the class's factory, given its run-time class (the clone source's, else the
    /// class), listed, and connected as a source of the container; null when the class cannot
    /// make one.
    KPqxObject *CreateObject(const KPqxClassId &pClassId, const char *pName, KPqxObject *pContainer = nullptr,
                             const KPqxObject *pCloneFrom = nullptr);
    KPqxObject *CreateObject(KPqxObject *pContainer, const KPqxClassId &pClassId, const char *pName);
    void RegisterObject(KPqxObjectBase *pObject);
    void UnregisterObject(KPqxObjectBase *pObject);
    /// Whether a source of an object being destroyed goes with it.
    bool CanDestroyWithObject(const KPqxObject *pObject, const KPqxObject *pSource, bool pRecursive) const;
    int GetObjectCount() const { return mObjects.GetCount(); }
    KPqxObject *GetObject(int pIndex) const { return mObjects.GetAt(pIndex); }
    int GetNodeCount() const { return mNodes.GetCount(); }
    KPqxObject *GetNode(int pIndex) const { return mNodes.GetAt(pIndex); }
    int GetTextureCount() const { return mTextures.GetCount(); }
    int GetDocumentCount() const { return mDocuments.GetCount(); }
    KPqxObject *GetDocument(int pIndex) const { return mDocuments.GetAt(pIndex); }
    int GetSceneCount() const { return mScenes.GetCount(); }
    KPqxObject *GetScene(int pIndex) const { return mScenes.GetAt(pIndex); }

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
    /// The built-in classes, in their registration order.
    void RegisterClasses();
    /// Applies the operation to the all-objects list and to each class list the object is of.
    template <typename Apply>
    void ForEachList(KPqxObject *pObject, Apply pApply);

    KPqxArray<KPqxObject *> mObjects;
    KPqxArray<KPqxObject *> mNodes;
    KPqxArray<KPqxObject *> mTextures;
    KPqxArray<KPqxObject *> mDocuments;
    KPqxArray<KPqxObject *> mScenes;
    KPqxMessageSink *mMessageSink = nullptr;
};

} // namespace pqxsdk_2012_0
