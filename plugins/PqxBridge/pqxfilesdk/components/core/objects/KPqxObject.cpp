// The object's life: construction with the class page, destruction with dependents, its state
// (change counter, selection, flags, user data, content) and its notifications.
#include "core/objects/KPqxObject.h"

#include "core/documents/KPqxDocument.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObjectData.h"
#include "core/objects/KPqxObjectPropertyChanged.h"
#include "core/objects/KPqxPeripheral.h"
#include "core/properties/KPqxPropertyPage.h"
#include "core/properties/KPqxPropertyRecords.h"
#include "system/KPqxChangeSignal.h"

#include <atomic>
#include <mutex>

namespace pqxsdk_2012_0 {

KPqxClassId KPqxObject::ClassId;

namespace {

constinit KPqxRecordPool s_cDataPool(sizeof(KPqxObjectData));

} // namespace

KPqxRecordPool &KPqxObjectDataPool()
{
    return s_cDataPool;
}

static_assert(sizeof(KPqxObjectData) <= kPqxObjectDataBytes && alignof(KPqxObjectData) <= 8,
              "an object's record must fit the block a class keeps for it");

KPqxObject::KPqxObject(KPqxSdkManager *pManager, const char *pName)
    : mData(s_cDataPool.New<KPqxObjectData>())
{
    InitData(pManager, pName);
}

KPqxObject::KPqxObject(KPqxSdkManager *pManager, const char *pName, void *pDataBlock)
    : mData(::new (pDataBlock) KPqxObjectData())
{
    mData->mInObjectBlock = true;
    InitData(pManager, pName);
}

void KPqxObject::InitData(KPqxSdkManager *pManager, const char *pName)
{
    const uint64_t lSerial = gKPqxObjectSerials.fetch_add(1);
    if (!mData)
        return;
    mData->mManager = pManager;
    mData->mNames.SetInitialName(pName);
    mData->mSerial = lSerial;
    // A new object counts as loaded and locked once.
    mData->mFlags = eContentLoaded;
    mData->mContentLock = 1;
}

void KPqxObject::EndData()
{
    if (mData && mData->mInObjectBlock)
        mData->~KPqxObjectData();
    else
        s_cDataPool.Delete(mData);
    mData = nullptr;
}

KPqxObject::~KPqxObject()
{
    RootProperty = KPqxProperty();
    EndData();
}

KPqxObject *KPqxCreateOfClass(KPqxSdkManager *pManager, const KPqxClassId &pClassId, const char *pName)
{
    return pManager ? pManager->CreateObject(pClassId, pName) : nullptr;
}

KPqxObject *KPqxCreateOfClass(KPqxObject *pContainer, const KPqxClassId &pClassId, const char *pName)
{
    KPqxSdkManager *lManager = pContainer ? pContainer->GetPqxSdkManager() : nullptr;
    return lManager ? lManager->CreateObject(pClassId, pName, pContainer) : nullptr;
}

KPqxObject *KPqxObject::Create(KPqxSdkManager *pManager, const char *pName)
{
    return KPqxCreateOfClass(pManager, ClassId, pName);
}

KPqxObject *KPqxObject::Create(KPqxObject *pContainer, const char *pName)
{
    return KPqxCreateOfClass(pContainer, ClassId, pName);
}

KPqxObject *KPqxObject::Allocate(KPqxSdkManager *pManager, const char *pName, const KPqxObject *pFrom,
                                 const char *pFileTypeName, const char *pFileSubTypeName)
{
    return KPqxAllocateObject<KPqxObject>(pManager, pName, pFrom, pFileTypeName, pFileSubTypeName);
}

void KPqxObject::Destroy(bool pRecursive, bool pDependents)
{
    DestroyWithRecord(pRecursive, pDependents, GetBlockPool(), mData);
}

void KPqxObject::DestroyWithRecord(bool pRecursive, bool pDependents, KPqxRecordPool *pPool,
                                   const KPqxObjectData *pData)
{
    KPqxSdkManager *const lManager = pData ? pData->mManager : nullptr;
    // Inside a batch the whole end of an object nothing outside reaches may wait for the flush.
    if (lManager && pData->mUnreached.load(std::memory_order_relaxed) && lManager->KeepEndUntilFlush(this, pPool))
        return;
    // The root's page is read and written all through the end: its lines are asked for at
    // once, so that an object ended in no particular memory order waits for them together,
    // and before its removal from the lists, which they then arrive during.
    if (const KPqxPropertyPage *lPage = RootProperty.GetHandle().GetPage()) {
        const char *const lFirst = reinterpret_cast<const char *>(lPage);
        for (size_t lAt = 0; lAt < sizeof(KPqxPropertyPage); lAt += 64)
            __builtin_prefetch(lFirst + lAt, 1);
    }
    if (lManager)
        lManager->UnregisterObject(this);
    Destruct(pRecursive, pDependents);
    // Inside a batch the manager may end the block later, with those of the other objects.
    if (!lManager || !lManager->KeepBlockUntilFlush(this, pPool))
        EndBlock(pPool);
}

void KPqxObject::EndBlock(KPqxRecordPool *pPool)
{
    // The block starts at the most derived object, whose destructor the virtual call runs.
    void *lBlock = dynamic_cast<void *>(this);
    this->~KPqxObject();
    if (pPool)
        pPool->Free(lBlock);
    else
        KPqxMemFree(lBlock);
}

void KPqxObject::EndBlock(KPqxRecordPool::RunOfFrees &pFrees)
{
    void *lBlock = dynamic_cast<void *>(this);
    this->~KPqxObject();
    pFrees.Free(lBlock);
}

void KPqxObject::MarkUnreached()
{
    if (mData)
        mData->mUnreached.store(true, std::memory_order_relaxed);
}

void KPqxObject::MarkReached()
{
    if (mData)
        mData->mUnreached.store(false, std::memory_order_relaxed);
}

KPqxRecordPool *KPqxObject::GetBlockPool() const
{
    return mData ? mData->mBlockPool : nullptr;
}

void KPqxObject::KeepBlockPool(KPqxRecordPool *pPool)
{
    if (mData)
        mData->mBlockPool = pPool;
}

KPqxSdkManager *KPqxObject::GetPqxSdkManager() const
{
    return mData ? mData->mManager : nullptr;
}

bool KPqxObject::SetRuntimeClassId(const KPqxClassId &pClassId)
{
    if (!mData)
        return false;
    mData->mRuntimeClassId = pClassId;
    return true;
}

KPqxClassId KPqxObject::GetRuntimeClassId() const
{
    return mData && mData->mRuntimeClassId.IsValid() ? mData->mRuntimeClassId : GetClassId();
}

KPqxProperty KPqxObject::GetClassRootProperty() const
{
    const KPqxPropertyHandle *lRoot = GetClassId().GetClassRootProperty();
    return lRoot ? KPqxProperty(*lRoot) : KPqxProperty();
}

void KPqxObject::SetClassRootProperty(const KPqxProperty &pProperty)
{
    if (KPqxPropertyHandle *lRoot = GetClassId().GetClassRootProperty())
        *lRoot = pProperty.GetHandle();
}

// ----- construction and destruction -----

bool KPqxObject::Construct(const KPqxObject *pFrom)
{
    KPqxClassId lClass = GetClassId();
    KPqxPropertyHandle *lClassRoot = lClass.GetClassRootProperty();
    // Objects of other managers, on other threads, share the class page: it is made, filled by
    // the class's first object and instanced under the lock, so that no object is instanced
    // from a page still being filled or already ended.
    std::unique_lock lLock(KPqxClassStateLock());
    lClass.IncrementInstanceCount();
    bool lForceSet = false;
    KPqxPropertyHandle lRoot;
    if (pFrom && lClass.Is(pFrom->GetClassId())) {
        // A reference: every value the object does not set is read from the source.
        lRoot = KPqxPropertyHandle::Create(pFrom->RootProperty.GetHandle());
        if (mData && pFrom->mData)
            mData->mFlags = pFrom->mData->mFlags;
    } else if (lClassRoot) {
        if (!lClassRoot->IsValid()) {
            *lClassRoot = KPqxPropertyHandle::Create(lClass.GetName().BufferConst(), ePqxUndefined);
            lForceSet = true;
        }
        lRoot = KPqxPropertyHandle::Create(*lClassRoot);
    } else {
        // An object of a class that was never registered has no class page to share.
        lRoot = KPqxPropertyHandle::Create();
    }
    lRoot.SetPqxObject(this);
    RootProperty = KPqxProperty(lRoot);
    if (!lForceSet)
        lLock.unlock();
    const bool lResult = ConstructProperties(lForceSet);
    if (lResult && lForceSet) {
        lRoot.PushToTemplate();
        // The class's other objects find their properties by name in the filled class page.
        lClassRoot->KeepNameIndex();
    }
    return lResult;
}

bool KPqxObject::ConstructProperties(bool)
{
    return false;
}

void KPqxObject::Destruct(bool pRecursive, bool pDependents)
{
    KPqxSdkManager *lManager = GetPqxSdkManager();
    // An object without any connection has no source to take along and nothing to disconnect;
    // most objects are ended so, and the filtered counts below cost a criteria each. A bulk
    // destruction lets go of the connections as the records end.
    if (!KPqxIsBulkDestruction() && RootProperty.GetHandle().HasConnections()) {
        for (int i = 0; lManager && i < RootProperty.GetSrcObjectCountOfClass(KPqxObject::ClassId);) {
            KPqxObject *lSource = RootProperty.GetSrcObjectOfClass(KPqxObject::ClassId, i);
            if (lManager->CanDestroyWithObject(this, lSource, pRecursive))
                lSource->Destroy(pRecursive, pDependents);
            else
                ++i;
        }
        RootProperty.DisconnectAllSrc();
        RootProperty.DisconnectAllDst();
    }
    if (mData && mData->mUserData) {
        KPqxMemFree(mData->mUserData);
        mData->mUserData = nullptr;
        mData->mUserDataCount = 0;
    }
    // Only an object that went through its construction step counts as an instance.
    KPqxPropertyHandle lRoot = RootProperty.GetHandle();
    const bool lConstructed = lRoot.GetPage() != nullptr;
    {
        const std::lock_guard lLock(KPqxClassStateLock());
        lRoot.DestroyUnderClassStateLock();
        RootProperty = KPqxProperty();
        KPqxClassId lClass = GetClassId();
        if (lConstructed && lClass.IsValid() && lClass.DecrementInstanceCount() == 0)
            if (KPqxPropertyHandle *lClassRoot = lClass.GetClassRootProperty(); lClassRoot && lClassRoot->IsValid()) {
                lClassRoot->Destroy();
                *lClassRoot = KPqxPropertyHandle();
            }
    }
    EndData();
    KPqxObjectBase::Destruct(pRecursive, pDependents);
}

void KPqxObject::SetBulkDestruction(bool pOn)
{
    KPqxSetBulkDestruction(pOn);
}

// ----- state -----

uint32_t KPqxObject::GetChangeCount(int) const
{
    return mData ? mData->mChangeCounter : 0;
}

uint32_t KPqxObject::IncrementChangeCount(int pMode)
{
    if (pMode == 0 && mData) {
        ++mData->mChangeCounter;
        KPqxSignalChange();
    }
    return GetChangeCount(pMode);
}

void KPqxObject::RaiseChangeCount(uint32_t pTimes)
{
    if (pTimes && mData) {
        mData->mChangeCounter += pTimes;
        gKPqxChangeSignal.fetch_add(pTimes, std::memory_order_relaxed);
    }
}

bool KPqxObject::GetSelected() const
{
    return mData && mData->mSelected;
}

void KPqxObject::SetSelected(bool pSelected)
{
    if (mData)
        mData->mSelected = pSelected;
}

void KPqxObject::SetObjectFlags(uint32_t pMask, bool pOn)
{
    if (mData)
        mData->mFlags = pOn ? mData->mFlags | pMask : mData->mFlags & ~pMask;
}

bool KPqxObject::GetObjectFlags(uint32_t pMask) const
{
    return mData && (mData->mFlags & pMask) != 0;
}

uint32_t KPqxObject::GetAllObjectFlags() const
{
    return mData ? mData->mFlags : 0;
}

void KPqxObject::SetAllObjectFlags(uint32_t pFlags)
{
    if (mData)
        mData->mFlags = pFlags;
}

const uint64_t *KPqxObject::GetUniqueId() const
{
    return mData ? &mData->mSerial : nullptr;
}

void KPqxObject::SetUserDataPtr(const uint64_t &pKey, void *pValue)
{
    if (!mData)
        return;
    for (int i = 0; i < mData->mUserDataCount; ++i)
        if (mData->mUserData[i].mKey == pKey) {
            mData->mUserData[i].mValue = pValue;
            return;
        }
    auto *lPairs = static_cast<KPqxObjectData::UserDataPair *>(
        KPqxMemRealloc(mData->mUserData, sizeof(KPqxObjectData::UserDataPair) * size_t(mData->mUserDataCount + 1)));
    if (!lPairs)
        return;
    mData->mUserData = lPairs;
    mData->mUserData[mData->mUserDataCount++] = {pKey, pValue};
}

void *KPqxObject::GetUserDataPtr(const uint64_t &pKey) const
{
    for (int i = 0; mData && i < mData->mUserDataCount; ++i)
        if (mData->mUserData[i].mKey == pKey)
            return mData->mUserData[i].mValue;
    return nullptr;
}

const char *KPqxObject::Localize(const char *pId, const char *pDefault) const
{
    if (KPqxSdkManager *lManager = GetPqxSdkManager())
        return lManager->Localize(pId, pDefault);
    return pDefault ? pDefault : pId;
}

KString KPqxObject::GetUrl() const
{
    const KPqxProperty lUrl = RootProperty.Find("Url", true);
    KString lText;
    if (lUrl.IsValid())
        lUrl.Get(&lText, ePqxString);
    return lText;
}

bool KPqxObject::SetUrl(const char *pUrl)
{
    KPqxProperty lUrl = RootProperty.Find("Url", true);
    if (!lUrl.IsValid())
        return false;
    const KString lText(pUrl);
    lUrl.Set(&lText, ePqxString);
    return true;
}

// ----- content -----

bool KPqxObject::ContentWriteTo(KPqxStream &) const
{
    return false;
}

bool KPqxObject::ContentReadFrom(const KPqxStream &)
{
    return false;
}

KPqxPeripheral *KPqxObject::GetPeripheral()
{
    KPqxDocument *lDocument = GetDocument();
    return lDocument ? lDocument->GetPeripheral() : nullptr;
}

bool KPqxObject::IsContentLoaded() const
{
    return GetObjectFlags(eContentLoaded);
}

int KPqxObject::LoadContent()
{
    KPqxPeripheral *lPeripheral = GetPeripheral();
    if (!lPeripheral)
        return 0;
    int lResult = 2;
    if (!IsContentLoaded()) {
        if (!lPeripheral->LoadContentOf(this))
            return 0;
        lResult = 1;
    }
    SetObjectFlags(eContentLoaded, true);
    IncrementContentLock();
    return lResult;
}

int KPqxObject::UnloadContent()
{
    KPqxPeripheral *lPeripheral = GetPeripheral();
    if (!lPeripheral)
        return 0;
    if (!IsContentLoaded())
        return 2;
    DecrementContentLock();
    if (IsContentLocked() || !lPeripheral->UnloadContentOf(this))
        return 0;
    ContentClear();
    SetObjectFlags(eContentLoaded, false);
    return 1;
}

void KPqxObject::IncrementContentLock()
{
    if (mData)
        ++mData->mContentLock;
}

void KPqxObject::DecrementContentLock()
{
    if (mData && mData->mContentLock > 0)
        --mData->mContentLock;
}

bool KPqxObject::IsContentLocked() const
{
    return mData && mData->mContentLock > 0;
}

// ----- notifications and messages -----

bool KPqxObject::ConnectNotify(const KPqxConnectEvent &pEvent)
{
    if (pEvent.GetDirection() == 0 && pEvent.GetSrc() == RootProperty && pEvent.GetType() == 2) {
        if (KPqxDocument *lDocument = pEvent.GetDstDocument())
            SetDocument(lDocument);
        else if (KPqxObject *lOwner = pEvent.GetDstObject())
            if (KPqxDocument *lOwnerDocument = lOwner->GetDocument())
                SetDocument(lOwnerDocument);
    }
    if (pEvent.GetType() == 1 || pEvent.GetType() == 4)
        IncrementChangeCount(0);
    return true;
}

bool KPqxObject::PropertyNotify(int pKind, KPqxProperty &pProperty)
{
    if (pKind != KPqxProperty::eValueSet)
        return true;
    IncrementChangeCount(0);
    if (Emitter.MayHaveListeners())
        Emitter.Emit(KPqxObjectPropertyChanged(pProperty));
    return true;
}

void KPqxObject::ReportMessage(KPqxEventBase *pMessage) const
{
    if (KPqxSdkManager *lManager = GetPqxSdkManager(); lManager && pMessage)
        if (KPqxMessageSink *lSink = lManager->GetMessageSink())
            lSink->Emit(*pMessage);
    KPqxDelete(pMessage);
}

} // namespace pqxsdk_2012_0
