#pragma once
/// \file KPqxObject.h
/// The base of every object a manager makes. An object keeps all its data in the properties
/// below its root property, which also stands for the object in connections: an object that
/// is a source of another's root property is its member, child or dependent. The first object
/// of a class defines the class's properties on a class page; later objects hold only their
/// own values on pages instanced from it. Objects are made only by their manager and ended
/// only through `Destroy`.
///
/// The virtual operations, in slot order: those of `KPqxObjectBase` (1 `GetClassId`,
/// 2 `Destroy`, 3 `GetPqxSdkManager`, 4 `Is`, 5 `IsRuntime`, 6 `SetRuntimeClassId`,
/// 7 `GetRuntimeClassId`, 8 `IsRuntimeClass`, 9 the destructor, 10 a hook, 11 `Destruct`), then
/// 12 `Clone`, 13 `GetChangeCount`, 14 `ContentWriteTo`, 15 `ContentReadFrom`, 16 `GetSelected`,
/// 17 `SetSelected`, 18 `Localize`, 19 `GetUrl`, 20 `SetUrl`, 21 `Copy`, 22 `ContentClear`,
/// 23 `GetPeripheral`, 24 `IsEquivalent`, 25 `GetTypeName`, 26 `GetTypeFlags`, 27 `SetDocument`,
/// 28 `Construct`, 29 `ConstructProperties`, 30 `ConnectNotify`, 31 `IncrementChangeCount`,
/// 32 `PropertyNotify`.

#include "core/memory/KPqxArray.h"
#include "core/memory/KPqxMemory.h"
#include "core/memory/KPqxRecordPool.h"
#include "core/objects/KPqxObjectBase.h"
#include "core/properties/KPqxProperty.h"
#include "core/string/KString.h"
#include "core/string/KStringList.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxDocument;
class KPqxPeripheral;
class KPqxScene;
class KPqxStream;
struct KPqxObjectData;

/// The bytes of an object's own record, for a class that keeps it in its own block (see the
/// protected constructor of `KPqxObject`).
inline constexpr size_t kPqxObjectDataBytes = 192;

class KPqxObject : public KPqxObjectBase
{
public:
    static KPqxClassId ClassId;
    /// Flag bits of the object.
    enum : uint32_t
    {
        eLeftOutByWriters = 0x1,
        eContentLoaded = 0x100000
    };

    KPqxObject(KPqxSdkManager *pManager, const char *pName);

    /// Made by the manager: the second form also connects the object to the container.
    static KPqxObject *Create(KPqxSdkManager *pManager, const char *pName);
    static KPqxObject *Create(KPqxObject *pContainer, const char *pName);
    /// The class's factory: the object in SDK memory, then its construction step; null when
    /// either the block or the object's own record could not be had.
    static KPqxObject *Allocate(KPqxSdkManager *pManager, const char *pName, const KPqxObject *pFrom,
                                const char *pFileTypeName, const char *pFileSubTypeName);

    KPqxClassId GetClassId() const override { return ClassId; }
    /// As the base's, giving the block back to the pool it came from.
    void Destroy(bool pRecursive = false, bool pDependents = false) override;
    KPqxSdkManager *GetPqxSdkManager() const override;
    bool SetRuntimeClassId(const KPqxClassId &pClassId) override;
    KPqxClassId GetRuntimeClassId() const override;

    virtual KPqxObject *Clone(int pCloneType = 0, KPqxObject *pContainer = nullptr) const;
    virtual uint32_t GetChangeCount(int pMode = 0) const;
    virtual bool ContentWriteTo(KPqxStream &pStream) const;
    virtual bool ContentReadFrom(const KPqxStream &pStream);
    virtual bool GetSelected() const;
    virtual void SetSelected(bool pSelected);
    virtual const char *Localize(const char *pId, const char *pDefault = nullptr) const;
    virtual KString GetUrl() const;
    virtual bool SetUrl(const char *pUrl);
    virtual KPqxObject &Copy(const KPqxObject &pOther);
    virtual void ContentClear() {}
    virtual KPqxPeripheral *GetPeripheral();
    virtual bool IsEquivalent(const KPqxObject *) const { return false; }
    virtual const char *GetTypeName() const;
    virtual KStringList GetTypeFlags() const { return KStringList(); }
    virtual void SetDocument(KPqxDocument *pDocument);
    /// The construction step after the constructor, with the clone source or null.
    virtual bool Construct(const KPqxObject *pFrom);
    /// Defines the class's properties; sets their defaults when forced or when new.
    virtual bool ConstructProperties(bool pForceSet);
    /// Asked and told around every connection of the object's properties; false refuses a request.
    virtual bool ConnectNotify(const KPqxConnectEvent &pEvent);
    virtual uint32_t IncrementChangeCount(int pMode = 0);
    /// Asked before a property is written (kind 0) or read (kind 2), and told after a write
    /// (kind 1), which counts as a change and is announced as a property change.
    virtual bool PropertyNotify(int pKind, KPqxProperty &pProperty);

    /// A value of true when the object's own record could be made.
    bool HasData() const { return mData != nullptr; }
    /// Asks ahead for the memory of the object's own record (its flags and names), for walks
    /// over many objects that read each only a little.
    void PrefetchData() const { __builtin_prefetch(mData); }
    /// Something outside the object (a pose, a character, a connection, a page instanced from
    /// its page or its template's end) reaches it or did: for good.
    void MarkReached();
    KPqxProperty GetClassRootProperty() const;
    void SetClassRootProperty(const KPqxProperty &pProperty);

    // Names.
    void SetName(const char *pName);
    const char *GetName() const;
    KString GetNameString() const;
    void SetInitialName(const char *pName);
    const char *GetInitialName() const;
    void SetNameSpace(const KString &pNameSpace);
    KString GetNameSpace() const;
    /// Each part made with `KPqxNew`; the caller ends them with `KPqxDelete`.
    KPqxArray<KString *> GetNameSpaceArray(char pSeparator) const;
    KString GetNameWithoutNameSpace() const;
    KString GetNameSpacePrefix() const;
    KString GetNameWithPrefix() const;
    static KString StripPrefix(const KString &pName);
    static KString StripPrefix(const char *pName);
    static KString StripPrefixAtLastColon(const char *pName);
    static KString ReplacePrefix(const char *pName, const char *pPrefix);

    // Flags, serial and user data.
    void SetObjectFlags(uint32_t pMask, bool pOn);
    bool GetObjectFlags(uint32_t pMask) const;
    uint32_t GetAllObjectFlags() const;
    void SetAllObjectFlags(uint32_t pFlags);
    const uint64_t *GetUniqueId() const;
    void SetUserDataPtr(const uint64_t &pKey, void *pValue);
    void *GetUserDataPtr(const uint64_t &pKey) const;

    // Content: 0 failed, 1 done now, 2 nothing to do.
    bool IsContentLoaded() const;
    int LoadContent();
    int UnloadContent();
    void IncrementContentLock();
    void DecrementContentLock();
    bool IsContentLocked() const;

    // The root property and its connections.
    KPqxProperty &GetRootProperty() { return RootProperty; }
    const KPqxProperty &GetRootProperty() const { return RootProperty; }
    KPqxProperty FindProperty(const char *pName, bool pCaseSensitive = true) const;
    KPqxProperty FindProperty(const char *pName, const KPqxDataType &pDataType, bool pCaseSensitive = true) const;
    KPqxProperty FindPropertyHierarchical(const char *pName, bool pCaseSensitive = true) const;
    KPqxProperty GetFirstProperty() const;
    KPqxProperty GetNextProperty(const KPqxProperty &pProperty) const;
    int GetPropertyCount() const;
    KPqxProperty FindPropertyOfType(const char *pName, const KPqxDataType &pDataType, bool pCaseSensitive = true) const;
    int GetSrcObjectCount() const;
    KPqxObject *GetSrcObject(int pIndex = 0) const;
    KPqxObject *FindSrcObjectOfClass(const KPqxClassId &pClassId, const char *pName, int pStartIndex = 0) const;
    bool DisconnectAllSrcObject();
    bool DisconnectAllDstObject();
    bool IsConnectedDstObject(const KPqxObject *pObject) const;
    KPqxProperty GetDstProperty(int pIndex) const;
    /// Empties both connection lists of the root without telling either side.
    void ResetRootConnections();

    // References between objects.
    bool IsReferencing() const;
    KPqxObject *GetReferencedObject() const;
    int GetReferencingObjectCount() const;
    KPqxObject *GetReferencingObject(int pIndex) const;
    bool IsReferenced() const;

    // Documents.
    KPqxDocument *GetDocument() const;
    KPqxDocument *GetRootDocument() const;
    KPqxScene *GetScene() const;
    KPqxObject *GetLibrary() const;

    // Implementations.
    /// Matches the implementations a count or a look-up takes.
    class ImplementationFilter
    {
    public:
        virtual ~ImplementationFilter() = default;
        virtual bool Match(const KPqxObject *pImplementation) const = 0;
    };
    bool AddImplementation(KPqxObject *pImplementation);
    bool RemoveImplementation(KPqxObject *pImplementation);
    bool SetDefaultImplementation(KPqxObject *pImplementation);
    KPqxObject *GetDefaultImplementation() const;
    bool HasDefaultImplementation() const;
    int GetImplementationCount(const ImplementationFilter *pFilter = nullptr) const;
    KPqxObject *GetImplementation(int pIndex, const ImplementationFilter *pFilter = nullptr) const;

    // Copies and comparison.
    bool IsCopyableFrom(const KPqxObject &pOther) const;
    /// Copies the values of the source's properties below the destination, creating what it
    /// lacks; reference values stay behind.
    static void CopyPropertyValues(const KPqxProperty &pDestination, const KPqxProperty &pSource);
    static void CopyPropertyValues(KPqxObject *pDestination, const KPqxObject *pSource);
    bool operator==(const KPqxObject &pOther) const;
    bool operator!=(const KPqxObject &pOther) const { return !(*this == pOther); }

    /// Hands the message to the manager's sink, then ends it (made with `KPqxNew`).
    void ReportMessage(KPqxEventBase *pMessage) const;
    /// The process-wide flag under which whole scenes end without disconnecting one by one.
    static void SetBulkDestruction(bool pOn);

    KPqxProperty RootProperty;

protected:
    /// As the public constructor, with the object's own record made in the block given (of
    /// kPqxObjectDataBytes, aligned for 8 bytes, inside the object and lasting as long): a class
    /// whose objects are made and ended by the thousand keeps it so, beside what its end reads.
    KPqxObject(KPqxSdkManager *pManager, const char *pName, void *pDataBlock);
    ~KPqxObject() override;
    void Destruct(bool pRecursive, bool pDependents) override;
    /// The pool the object's block came from, or null for a block of SDK memory.
    KPqxRecordPool *GetBlockPool() const;
    /// What that many calls of this class's `IncrementChangeCount(0)` do, for a class that
    /// knows it is not overridden.
    void RaiseChangeCount(uint32_t pTimes);
    /// Runs the destructor and gives the block back to the pool, or to SDK memory for null.
    void EndBlock(KPqxRecordPool *pPool);
    /// Runs the destructor and hands the block, of the run's pool, to the run.
    void EndBlock(KPqxRecordPool::RunOfFrees &pFrees);
    /// Unregisters, runs `Destruct` and ends the block of the pool (or, inside a batch, leaves
    /// all of it to the flush for an object nothing outside reaches), with the object's own
    /// record (null for none): a class that keeps it in its block gives its address from the
    /// object's, so that its lines are asked for with the object's first, not once those came.
    void DestroyWithRecord(bool pRecursive, bool pDependents, KPqxRecordPool *pPool, const KPqxObjectData *pData);

    template <typename T>
    friend void KPqxDelete(T *);
    /// Ends the blocks it keeps until a batch's flush (see `KeepBlockUntilFlush`).
    friend class KPqxSdkManager;
    template <typename T>
    friend KPqxObject *KPqxAllocateObject(KPqxSdkManager *, const char *, const KPqxObject *, const char *,
                                          const char *);

private:
    /// Marks the object as one nothing outside reaches (see `KPqxObjectData::mUnreached`), for its manager.
    void MarkUnreached();
    void KeepBlockPool(KPqxRecordPool *pPool);
    /// Fills the new record (or leaves the object without one for null).
    void InitData(KPqxSdkManager *pManager, const char *pName);
    /// Ends the record, in its pool or in the object's block, once.
    void EndData();

    KPqxObjectData *mData = nullptr;
};

/// An object of the class from the manager, or from the container's manager and connected as
/// a source of the container; null without a manager or container.
KPqxObject *KPqxCreateOfClass(KPqxSdkManager *pManager, const KPqxClassId &pClassId, const char *pName);
KPqxObject *KPqxCreateOfClass(KPqxObject *pContainer, const KPqxClassId &pClassId, const char *pName);

/// The factory every class of the plain pattern registers: the object with (manager, name),
/// null when that fails or the object's record is missing, then its construction step. Objects
/// of a class are made and ended by the thousand, so their blocks come from the class's pool
/// where it has one (see `KPqxRecordPoolOf`).
template <typename T>
KPqxObject *KPqxAllocateObject(KPqxSdkManager *pManager, const char *pName, const KPqxObject *pFrom, const char *,
                               const char *)
{
    KPqxRecordPool *lPool = KPqxRecordPoolOf<T>();
    T *lObject = lPool ? lPool->New<T>(pManager, pName) : KPqxNew<T>(pManager, pName);
    if (!lObject)
        return nullptr;
    if (!lObject->HasData()) {
        lObject->DestroyWithRecord(false, false, lPool, nullptr);
        return nullptr;
    }
    lObject->KeepBlockPool(lPool);
    lObject->Construct(pFrom);
    return lObject;
}

/// The object when it is non-null and of the class, else null.
inline KPqxObjectBase *KPqxCast(KPqxObjectBase *pObject, const KPqxClassId &pClassId)
{
    return pObject && pObject->Is(pClassId) ? pObject : nullptr;
}
inline const KPqxObjectBase *KPqxCast(const KPqxObjectBase *pObject, const KPqxClassId &pClassId)
{
    return pObject && pObject->Is(pClassId) ? pObject : nullptr;
}

/// The object when it is of the class T, else null.
template <typename T>
T *KPqxCast(KPqxObjectBase *pObject)
{
    return pObject && pObject->Is(T::ClassId) ? static_cast<T *>(pObject) : nullptr;
}
template <typename T>
const T *KPqxCast(const KPqxObjectBase *pObject)
{
    return pObject && pObject->Is(T::ClassId) ? static_cast<const T *>(pObject) : nullptr;
}

} // namespace pqxsdk_2012_0
