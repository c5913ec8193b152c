// The layer element array: its block, lock steps, status codes and converted buffers.
#include "geometry/KPqxLayerElementArray.h"

#include "core/memory/KPqxMemory.h"
#include "core/values/KPqxConvertValue.h"
#include "core/values/KPqxTypedValue.h"
#include "core/documents/KPqxSceneTeardownFlag.h"
#include "geometry/KPqxMaterials.h"
#include "scene/KPqxNode.h"

#include <cstring>
#include <limits>
#include <utility>

namespace pqxsdk_2012_0 {

namespace {

constexpr int kLayerArrayGroup = 4;

int64_t LayerArrayGroupsFor(int64_t pItems)
{
    return pItems <= kLayerArrayGroup ? 1 : (pItems + kLayerArrayGroup - 1) / kLayerArrayGroup;
}

/// Value types whose values are objects with their own construction do not go through the
/// converted buffers, which hold raw bytes.
bool IsLayerArrayConvertible(EPqxType pType)
{
    return pType != ePqxUndefined && pType != ePqxReference && pType != ePqxString && pType != ePqxBlob &&
           pType > ePqxUndefined && pType < ePqxTypeCount;
}

/// Integers and floats widen into doubles in one loop, exactly as the value conversion makes
/// them; other pairs convert item by item.
bool LayerArrayWidensToDouble(EPqxType pToType, EPqxType pFromType)
{
    return pToType == ePqxDouble && (pFromType == ePqxInt || pFromType == ePqxFloat);
}

void LayerArrayWidenToDouble(char *pTo, const KPqxLayerElementArrayStorage &pFrom, EPqxType pFromType)
{
    auto *lTo = reinterpret_cast<double *>(pTo);
    const int lCount = pFrom.GetCount();
    if (lCount == 0)
        return;
    if (pFromType == ePqxInt) {
        const auto *lFrom = static_cast<const int32_t *>(pFrom.GetItem(0));
        for (int i = 0; i < lCount; ++i)
            lTo[i] = double(lFrom[i]);
    } else {
        const auto *lFrom = static_cast<const float *>(pFrom.GetItem(0));
        for (int i = 0; i < lCount; ++i)
            lTo[i] = double(lFrom[i]);
    }
}

} // namespace

size_t KPqxLayerElementItemSize(EPqxType pType)
{
    return pType == ePqxReference ? sizeof(void *) : KPqxSizeOfType(pType);
}

// ----- storage -----

KPqxLayerElementArrayStorage::~KPqxLayerElementArrayStorage()
{
    FreeBlock();
}

void KPqxLayerElementArrayStorage::FreeBlock()
{
    KPqxArrayBase::FreeBlock(mBlock);
    mBlock = nullptr;
}

bool KPqxLayerElementArrayStorage::ResizeZeroed(int pCount)
{
    if (!mBlock)
        return Resize(pCount);
    const int64_t lGroups = LayerArrayGroupsFor(pCount < 0 ? 0 : pCount);
    // No item is kept, so a moving reallocation has nothing worth copying.
    mBlock->mCount = 0;
    if (lGroups != GetCapacity() && !Reallocate(lGroups)) {
        FreeBlock();
        return false;
    }
    Zero(0, GetCapacity() * kLayerArrayGroup);
    mBlock->mCount = pCount < 0 ? 0 : pCount;
    return true;
}

bool KPqxLayerElementArrayStorage::SwapBlock(KPqxLayerElementArrayStorage &pOther)
{
    if (pOther.mItemSize != mItemSize)
        return false;
    std::swap(mBlock, pOther.mBlock);
    return true;
}

bool KPqxLayerElementArrayStorage::AdoptBlock(void *pBlock, int pCount)
{
    static_assert(sizeof(Header) == kBlockHeader && kLayerArrayGroup == kBlockGroup, "the layout adopted blocks follow");
    if (!pBlock || pCount < 0 || LayerArrayGroupsFor(pCount) > std::numeric_limits<int32_t>::max() / kLayerArrayGroup)
        return false;
    FreeBlock();
    mBlock = static_cast<Header *>(pBlock);
    mBlock->mCount = pCount;
    mBlock->mGroups = int32_t(LayerArrayGroupsFor(pCount));
    return true;
}

bool KPqxLayerElementArrayStorage::Reallocate(int64_t pGroups)
{
    constexpr int64_t lMostGroups = std::numeric_limits<int32_t>::max() / kLayerArrayGroup;
    if (pGroups < 1 || pGroups > lMostGroups)
        return false;
    const size_t lItems = size_t(pGroups) * kLayerArrayGroup;
    if (mItemSize && lItems > (std::numeric_limits<size_t>::max() - sizeof(Header)) / mItemSize)
        return false;
    const bool lNew = mBlock == nullptr;
    void *lBlock = KPqxArrayBase::ReallocBlock(mBlock, sizeof(Header) + lItems * mItemSize);
    if (!lBlock)
        return false;
    mBlock = static_cast<Header *>(lBlock);
    if (lNew)
        mBlock->mCount = 0;
    mBlock->mGroups = int32_t(pGroups);
    return true;
}

void KPqxLayerElementArrayStorage::Zero(int pFrom, int pTo)
{
    if (mBlock && pTo > pFrom)
        KPqxZeroBytes(GetItem(pFrom), size_t(pTo - pFrom) * mItemSize);
}

bool KPqxLayerElementArrayStorage::Resize(int pCount)
{
    if (pCount < 0)
        pCount = 0;
    const int lOldCount = GetCount();
    const int lOldGroups = GetCapacity();
    const int64_t lGroups = LayerArrayGroupsFor(pCount);
    if (lGroups != lOldGroups && !Reallocate(lGroups))
        return false;
    const int lCapacity = GetCapacity() * kLayerArrayGroup;
    if (pCount < lOldCount)
        Zero(pCount, lCapacity);
    else if (GetCapacity() > lOldGroups)
        Zero(lOldCount, lCapacity);
    else
        Zero(lOldCount, pCount);
    mBlock->mCount = pCount;
    return true;
}

bool KPqxLayerElementArrayStorage::ResizeForOverwrite(int pCount)
{
    const int lOldCount = GetCount();
    if (pCount <= lOldCount)
        return Resize(pCount);
    const int lOldGroups = GetCapacity();
    const int64_t lGroups = LayerArrayGroupsFor(pCount);
    if (lGroups != lOldGroups && !Reallocate(lGroups))
        return false;
    // The items up to the new count are the caller's; only fresh slots past them are cleared.
    if (GetCapacity() > lOldGroups)
        Zero(pCount, GetCapacity() * kLayerArrayGroup);
    mBlock->mCount = pCount;
    return true;
}

bool KPqxLayerElementArrayStorage::AddMultiple(int pCount)
{
    if (pCount <= 0)
        return true;
    const int lCount = GetCount();
    const int64_t lNeeded = LayerArrayGroupsFor(int64_t(lCount) + pCount);
    if (int64_t(lCount) + pCount > std::numeric_limits<int32_t>::max())
        return false;
    if (lNeeded > GetCapacity() && !Reallocate(lNeeded))
        return false;
    Zero(lCount, int(lNeeded * kLayerArrayGroup));
    mBlock->mCount = lCount + pCount;
    return true;
}

void KPqxLayerElementArrayStorage::CopyItem(void *pTo, const void *pFrom) const
{
    // The common sizes copy as one word.
    switch (mItemSize) {
    case 4:
        std::memcpy(pTo, pFrom, 4);
        break;
    case 8:
        std::memcpy(pTo, pFrom, 8);
        break;
    default:
        std::memcpy(pTo, pFrom, mItemSize);
        break;
    }
}

int KPqxLayerElementArrayStorage::Insert(int pIndex, const void *pItem)
{
    const int lCount = GetCount();
    if (mBlock && pIndex >= lCount && lCount < mBlock->mGroups * kLayerArrayGroup) {
        // Appending into a free slot.
        CopyItem(GetItem(lCount), pItem);
        mBlock->mCount = lCount + 1;
        return lCount;
    }
    const int lGroups = GetCapacity();
    if (lCount >= lGroups * kLayerArrayGroup && !Reallocate(lGroups ? int64_t(lGroups) * 2 : 1))
        return -1;
    if (pIndex > lCount)
        pIndex = lCount;
    if (pIndex < 0)
        pIndex = 0;
    char *lSlot = static_cast<char *>(GetItem(pIndex));
    std::memmove(lSlot + mItemSize, lSlot, size_t(lCount - pIndex) * mItemSize);
    CopyItem(lSlot, pItem);
    mBlock->mCount = lCount + 1;
    return pIndex;
}

void KPqxLayerElementArrayStorage::Remove(int pIndex)
{
    const int lCount = GetCount();
    if (pIndex < 0 || pIndex >= lCount)
        return;
    char *lSlot = static_cast<char *>(GetItem(pIndex));
    std::memmove(lSlot, lSlot + mItemSize, size_t(lCount - pIndex - 1) * mItemSize);
    mBlock->mCount = lCount - 1;
}

// ----- linked storage -----

KPqxLayerElementArrayLinkedStorage::~KPqxLayerElementArrayLinkedStorage()
{
    mNodeIndex = -1;
}

KPqxObject *KPqxLayerElementArrayLinkedStorage::FindNode() const
{
    if (KPqxGetSceneTeardownFlag() || !mOwner || mNodeIndex < 0)
        return nullptr;
    return mOwner->GetRootProperty().GetDstObjectOfClass(KPqxNode::ClassId, mNodeIndex);
}

void KPqxLayerElementArrayLinkedStorage::Refresh()
{
    if (GetCount() > 0)
        return;
    KPqxObject *lNode = FindNode();
    if (!lNode)
        return;
    const KPqxProperty &lRoot = lNode->GetRootProperty();
    const int lCount = lRoot.GetSrcObjectCountOfClass(KPqxSurfaceMaterial::ClassId);
    if (lCount <= 0 || !AddMultiple(lCount))
        return;
    for (int i = 0; i < lCount; ++i) {
        KPqxObject *lMaterial = lRoot.GetSrcObjectOfClass(KPqxSurfaceMaterial::ClassId, i);
        std::memcpy(GetItem(i), &lMaterial, sizeof(lMaterial));
    }
}

void KPqxLayerElementArrayLinkedStorage::Commit()
{
    KPqxObject *lNode = FindNode();
    if (!lNode)
        return;
    KPqxProperty &lRoot = lNode->GetRootProperty();
    KPqxArray<KPqxObject *> lHad;
    const int lHadCount = lRoot.GetSrcObjectCountOfClass(KPqxSurfaceMaterial::ClassId);
    for (int i = 0; i < lHadCount; ++i)
        lHad.Add(lRoot.GetSrcObjectOfClass(KPqxSurfaceMaterial::ClassId, i));
    lRoot.DisconnectAllSrcObjectOfClass(KPqxSurfaceMaterial::ClassId);
    for (int i = 0; i < GetCount(); ++i) {
        KPqxObject *lMaterial = nullptr;
        std::memcpy(&lMaterial, GetItem(i), sizeof(lMaterial));
        if (lMaterial && !lRoot.IsConnectedSrcObject(lMaterial))
            lRoot.ConnectSrcObject(lMaterial);
    }
    for (int i = 0; i < lHad.GetCount(); ++i)
        if (!lRoot.IsConnectedSrcObject(lHad[i]))
            lRoot.ConnectSrcObject(lHad[i]);
}

// ----- array -----

KPqxLayerElementArray::KPqxLayerElementArray(EPqxType pValueType)
    : mValueType(pValueType)
    , mStride(KPqxLayerElementItemSize(pValueType))
{
    mStorage = KPqxNew<KPqxLayerElementArrayStorage>(mStride);
}

KPqxLayerElementArray::~KPqxLayerElementArray()
{
    KPqxDelete(mStorage);
    for (int i = 0; i < mConverted.GetCount(); ++i)
        KPqxMemFree(mConverted[i]);
}

void KPqxLayerElementArray::SetStorage(KPqxLayerElementArrayStorage *pStorage)
{
    if (pStorage == mStorage)
        return;
    KPqxDelete(mStorage);
    mStorage = pStorage;
}

void *KPqxLayerElementArray::GetRawData()
{
    mRawAccess = true;
    return mStorage && mStorage->HasBlock() ? mStorage->GetItem(0) : nullptr;
}

bool KPqxLayerElementArray::CheckType(EPqxType pValueType) const
{
    if (pValueType != ePqxUndefined && pValueType != mValueType) {
        mStatus = eTYPE_MISMATCH;
        return false;
    }
    return true;
}

bool KPqxLayerElementArray::ReadLock() const
{
    if (mWriteLocked)
        return false;
    if (mLockedAccess & eLOCK_WRITE) {
        mStatus = eBUFFER_PENDING;
        return false;
    }
    if (mStorage->HasHooks())
        mStorage->Refresh();
    ++mReadLocks;
    return true;
}

void KPqxLayerElementArray::ReadUnlock() const
{
    if (mWriteLocked)
        return;
    if (mLockedAccess & eLOCK_WRITE)
        mStatus = eBUFFER_PENDING;
    else if (mReadLocks > 0)
        --mReadLocks;
}

bool KPqxLayerElementArray::WriteLock()
{
    if (mReadLocks > 0)
        return false;
    if (mLockedAccess & eLOCK_READ) {
        mStatus = eBUFFER_PENDING;
        return false;
    }
    if (mStorage->HasHooks())
        mStorage->Refresh();
    mWriteLocked = true;
    return true;
}

void KPqxLayerElementArray::WriteUnlock()
{
    if (mLockedAccess != 0) {
        // The outstanding buffer owns the lock.
        mStatus = eBUFFER_PENDING;
        return;
    }
    if (mStorage->HasHooks())
        mStorage->Commit();
    mWriteLocked = false;
}

bool KPqxLayerElementArray::WriteLockAndDiscard()
{
    if (!WriteLock())
        return false;
    const int lCount = mStorage->GetCount();
    mStorage->FreeBlock();
    if (lCount > 0)
        mStorage->AddMultiple(lCount);
    return true;
}

bool KPqxLayerElementArray::SetCountLocked(int pCount)
{
    const int lCount = mStorage->GetCount();
    if (pCount < lCount) {
        mStorage->SetCount(pCount);
        return true;
    }
    return mStorage->AddMultiple(pCount - lCount);
}

int KPqxLayerElementArray::GetCount() const
{
    if (!mStorage) {
        mStatus = eBAD_ACCESS;
        return 0;
    }
    mStatus = eREAD_REFUSED;
    if (!ReadLock())
        return -1;
    const int lCount = mStorage->GetCount();
    ReadUnlock();
    mStatus = eSUCCESS;
    return lCount;
}

bool KPqxLayerElementArray::GetAt(int pIndex, void *pOut, EPqxType) const
{
    if (!mStorage || !pOut) {
        mStatus = eBAD_ACCESS;
        return false;
    }
    if (pIndex < 0 || pIndex >= mStorage->GetCount()) {
        std::memset(pOut, 0, mStorage->GetItemSize());
        mStatus = eBAD_ACCESS;
        return false;
    }
    mStatus = eREAD_REFUSED;
    if (!ReadLock())
        return false;
    std::memcpy(pOut, mStorage->GetItem(pIndex), mStorage->GetItemSize());
    ReadUnlock();
    mStatus = eSUCCESS;
    return true;
}

bool KPqxLayerElementArray::GetLast(void *pOut, EPqxType pValueType) const
{
    return GetAt(CountOfBlock() - 1, pOut, pValueType);
}

bool KPqxLayerElementArray::SetAt(int pIndex, const void *pValue, EPqxType pValueType)
{
    if (!mStorage || !pValue || pIndex < 0 || pIndex >= mStorage->GetCount()) {
        mStatus = eBAD_ACCESS;
        return false;
    }
    if (!CheckType(pValueType))
        return false;
    mStatus = eWRITE_REFUSED;
    if (!WriteLock())
        return false;
    std::memcpy(mStorage->GetItem(pIndex), pValue, mStorage->GetItemSize());
    mStatus = eSUCCESS;
    WriteUnlock();
    return true;
}

bool KPqxLayerElementArray::ExchangeBlock(KPqxLayerElementArrayStorage &pBlock)
{
    if (!mStorage || IsInUse() || mStorage->HasHooks() || pBlock.HasHooks())
        return false;
    return mStorage->SwapBlock(pBlock);
}

bool KPqxLayerElementArray::CopyItemRun(const KPqxLayerElementArray &pSource, int pFirst, const int *pOffsets,
                                        int pCount, int pAt, EPqxType pValueType)
{
    if (&pSource == this || !mStorage || !pSource.mStorage || !pSource.mStorage->HasBlock() || IsInUse() ||
        pSource.IsInUse() || mStorage->HasHooks() || pSource.mStorage->HasHooks() ||
        mStorage->GetItemSize() != pSource.mStorage->GetItemSize() ||
        (pValueType != ePqxUndefined && pValueType != mValueType))
        return false;
    // Neither array can refuse a lock here, so each pair is a plain copy of item bytes; the
    // common item sizes get a copy of fixed size.
    switch (mStorage->GetItemSize()) {
    case 4: CopyItemBytes<4>(pSource, pFirst, pOffsets, pCount, pAt); break;
    case 8: CopyItemBytes<8>(pSource, pFirst, pOffsets, pCount, pAt); break;
    case 16: CopyItemBytes<16>(pSource, pFirst, pOffsets, pCount, pAt); break;
    case 32: CopyItemBytes<32>(pSource, pFirst, pOffsets, pCount, pAt); break;
    default: CopyItemBytes<0>(pSource, pFirst, pOffsets, pCount, pAt); break;
    }
    return true;
}

template <size_t Size>
void KPqxLayerElementArray::CopyItemBytes(const KPqxLayerElementArray &pSource, int pFirst, const int *pOffsets,
                                          int pCount, int pAt)
{
    const size_t lSize = Size ? Size : mStorage->GetItemSize();
    const int lSourceCount = pSource.mStorage->GetCount(), lCount = mStorage->GetCount();
    for (int k = 0; k < pCount; ++k) {
        const int lFrom = pFirst + (pOffsets ? pOffsets[k] : k), lTo = pAt + k;
        const bool lInside = lFrom >= 0 && lFrom < lSourceCount;
        pSource.mStatus = lInside ? eSUCCESS : eBAD_ACCESS;
        if (lTo < 0 || lTo >= lCount) {
            mStatus = eBAD_ACCESS;
            continue;
        }
        if (lInside)
            std::memcpy(mStorage->GetItem(lTo), pSource.mStorage->GetItem(lFrom), lSize);
        else
            std::memset(mStorage->GetItem(lTo), 0, lSize);
        mStatus = eSUCCESS;
    }
}

bool KPqxLayerElementArray::SetLast(const void *pValue, EPqxType pValueType)
{
    return SetAt(CountOfBlock() - 1, pValue, pValueType);
}

int KPqxLayerElementArray::InsertAt(int pIndex, const void *pValue, EPqxType pValueType)
{
    if (!mStorage || !pValue || pIndex < 0 || pIndex > mStorage->GetCount()) {
        mStatus = eBAD_ACCESS;
        return -1;
    }
    if (!CheckType(pValueType))
        return -1;
    mStatus = eWRITE_REFUSED;
    if (!WriteLock())
        return -1;
    mStatus = eSUCCESS;
    const int lIndex = mStorage->Insert(pIndex, pValue);
    WriteUnlock();
    return lIndex;
}

template <typename Change>
void KPqxLayerElementArray::WithWriteLock(Change &&pChange)
{
    if (!mStorage) {
        mStatus = eBAD_ACCESS;
        return;
    }
    mStatus = eWRITE_REFUSED;
    if (!WriteLock())
        return;
    mStatus = eSUCCESS;
    pChange();
    WriteUnlock();
}

void KPqxLayerElementArray::AddMultiple(int pCount)
{
    if (pCount > 0)
        WithWriteLock([&] { mStorage->AddMultiple(pCount); });
}

void KPqxLayerElementArray::RemoveAt(int pIndex, void *pOut, EPqxType pValueType)
{
    if (!mStorage || !pOut || pIndex < 0 || pIndex >= mStorage->GetCount()) {
        mStatus = eBAD_ACCESS;
        return;
    }
    if (!CheckType(pValueType))
        return;
    mStatus = eWRITE_REFUSED;
    if (!WriteLock())
        return;
    mStatus = eSUCCESS;
    std::memcpy(pOut, mStorage->GetItem(pIndex), mStorage->GetItemSize());
    mStorage->Remove(pIndex);
    WriteUnlock();
}

void KPqxLayerElementArray::RemoveLast(void *pOut, EPqxType pValueType)
{
    RemoveAt(CountOfBlock() - 1, pOut, pValueType);
}

bool KPqxLayerElementArray::RemoveIt(void *pValue, EPqxType pValueType)
{
    if (!mStorage || !pValue) {
        mStatus = eBAD_ACCESS;
        return false;
    }
    if (!CheckType(pValueType))
        return false;
    const int lIndex = Find(pValue);
    mStatus = eWRITE_REFUSED;
    if (lIndex < 0)
        return false;
    if (!WriteLock())
        return false;
    mStatus = eSUCCESS;
    std::memcpy(pValue, mStorage->GetItem(lIndex), mStorage->GetItemSize());
    mStorage->Remove(lIndex);
    WriteUnlock();
    return mStatus == eSUCCESS;
}

int KPqxLayerElementArray::FindAfter(int pAfter, const void *pValue, EPqxType) const
{
    if (!mStorage || !pValue || pAfter < -1 || pAfter >= mStorage->GetCount()) {
        mStatus = eBAD_ACCESS;
        return -1;
    }
    mStatus = eREAD_REFUSED;
    if (!ReadLock())
        return -1;
    int lFound = -1;
    const int lCount = mStorage->GetCount();
    for (int i = pAfter + 1; i < lCount && lFound < 0; ++i)
        if (std::memcmp(mStorage->GetItem(i), pValue, mStorage->GetItemSize()) == 0)
            lFound = i;
    ReadUnlock();
    if (lFound >= 0)
        mStatus = eSUCCESS;
    return lFound;
}

int KPqxLayerElementArray::FindBefore(int pBefore, const void *pValue, EPqxType) const
{
    if (!mStorage || !pValue || pBefore < 0 || pBefore >= mStorage->GetCount()) {
        mStatus = eBAD_ACCESS;
        return -1;
    }
    mStatus = eREAD_REFUSED;
    if (!ReadLock())
        return -1;
    int lFound = -1;
    for (int i = pBefore - 1; i >= 0 && lFound < 0; --i)
        if (std::memcmp(mStorage->GetItem(i), pValue, mStorage->GetItemSize()) == 0)
            lFound = i;
    ReadUnlock();
    if (lFound >= 0)
        mStatus = eSUCCESS;
    return lFound;
}

bool KPqxLayerElementArray::IsEqual(const KPqxLayerElementArray &pOther) const
{
    const bool lOwn = mStorage && mStorage->HasBlock();
    const bool lOther = pOther.mStorage && pOther.mStorage->HasBlock();
    if (!lOwn || !lOther)
        return lOwn == lOther;
    const int lCount = mStorage->GetCount();
    return lCount == pOther.mStorage->GetCount() && mStorage->GetItemSize() == pOther.mStorage->GetItemSize() &&
           (lCount == 0 ||
            std::memcmp(mStorage->GetItem(0), pOther.mStorage->GetItem(0), size_t(lCount) * mStorage->GetItemSize()) == 0);
}

void KPqxLayerElementArray::Clear()
{
    WithWriteLock([&] { mStorage->FreeBlock(); });
}

void KPqxLayerElementArray::Resize(int pCount)
{
    WithWriteLock([&] { mStorage->Resize(pCount < 0 ? 0 : pCount); });
}

void KPqxLayerElementArray::ResizeForOverwrite(int pCount)
{
    if (!mStorage || mStorage->HasHooks()) {
        Resize(pCount);
        return;
    }
    WithWriteLock([&] { mStorage->ResizeForOverwrite(pCount < 0 ? 0 : pCount); });
}

bool KPqxLayerElementArray::AdoptBlock(void *pBlock, int pCount, size_t pItemSize)
{
    if (!mStorage || mStorage->HasHooks() || mStorage->GetItemSize() != pItemSize)
        return false;
    bool lTaken = false;
    WithWriteLock([&] { lTaken = mStorage->AdoptBlock(pBlock, pCount); });
    return lTaken;
}

void KPqxLayerElementArray::ClearAndResize(int pCount)
{
    if (!mStorage || mStorage->HasHooks()) {
        Clear();
        Resize(pCount);
        return;
    }
    WithWriteLock([&] { mStorage->ResizeZeroed(pCount < 0 ? 0 : pCount); });
}

void KPqxLayerElementArray::SetCount(int pCount)
{
    WithWriteLock([&] { SetCountLocked(pCount < 0 ? 0 : pCount); });
}

void *KPqxLayerElementArray::GetWritablePointer(int pIndex, EPqxType pValueType)
{
    if (!mStorage)
        return nullptr;
    if (!CheckType(pValueType))
        return nullptr;
    if (pIndex < 0 || pIndex >= mStorage->GetCount()) {
        mStatus = eBAD_ACCESS;
        return nullptr;
    }
    if (!WriteLock())
        return nullptr;
    void *lItem = mStorage->GetItem(pIndex);
    mStatus = eSUCCESS;
    WriteUnlock();
    return lItem;
}

void KPqxLayerElementArray::GetLockedItemPointer(int pIndex, void **pOut, EPqxType pValueType)
{
    if (!mStorage || !pOut) {
        mStatus = eBAD_ACCESS;
        return;
    }
    if (!CheckType(pValueType))
        return;
    mStatus = eWRITE_REFUSED;
    *pOut = nullptr;
    if (!mWriteLocked || !mStorage->HasBlock())
        return;
    if (pIndex < 0 || pIndex >= mStorage->GetCount()) {
        mStatus = eBAD_ACCESS;
        return;
    }
    *pOut = mStorage->GetItem(pIndex);
    mStatus = eSUCCESS;
}

void *KPqxLayerElementArray::GetLocked(int pLockMode, EPqxType pValueType)
{
    if (!mStorage) {
        mStatus = eBAD_ACCESS;
        return nullptr;
    }
    pLockMode &= eLOCK_READ_WRITE;
    if (pLockMode == eLOCK_READ) {
        if (mWriteLocked) {
            mStatus = eLOCK_CONFLICT;
            return nullptr;
        }
        if (mLockedAccess & eLOCK_WRITE) {
            mStatus = eBUFFER_PENDING;
            return nullptr;
        }
        mStorage->Refresh();
        ++mReadLocks;
    } else if (pLockMode == eLOCK_READ_WRITE) {
        if (mReadLocks > 0) {
            mStatus = eLOCK_CONFLICT;
            return nullptr;
        }
        if (mLockedAccess & eLOCK_READ) {
            mStatus = eBUFFER_PENDING;
            return nullptr;
        }
        mStorage->Refresh();
        mWriteLocked = true;
    } else if (pLockMode == eLOCK_WRITE) {
        if (mReadLocks > 0) {
            mStatus = eLOCK_CONFLICT;
            return nullptr;
        }
        if (!WriteLockAndDiscard())
            return nullptr;
    }
    mLockedAccess = pLockMode;

    void *lBuffer = nullptr;
    if (pValueType == mValueType || (mValueType == ePqxReference && pValueType == ePqxUndefined)) {
        lBuffer = mStorage->HasBlock() ? mStorage->GetItem(0) : nullptr;
    } else if (ConvertDataType(pValueType, &lBuffer, &mStride)) {
        mConvertedCounts.Add(mStorage->GetCount());
        mConvertedTypes.Add(int(pValueType));
    } else {
        mStride = mStorage->GetItemSize();
    }
    if (lBuffer)
        return lBuffer;

    mLockedAccess = 0;
    if (pLockMode == eLOCK_READ && !mWriteLocked && mReadLocks > 0)
        --mReadLocks;
    if (pLockMode & eLOCK_WRITE) {
        mStorage->Commit();
        mWriteLocked = false;
    }
    return nullptr;
}

bool KPqxLayerElementArray::ConvertDataType(EPqxType pValueType, void **pBuffer, size_t *pStride)
{
    if (!pBuffer || !pStride || !mStorage)
        return false;
    *pBuffer = nullptr;
    *pStride = KPqxLayerElementItemSize(pValueType);
    if (!IsLayerArrayConvertible(pValueType) || !IsLayerArrayConvertible(mValueType) || *pStride == 0)
        return false;
    const int lCount = mStorage->GetCount();
    const size_t lItems = lCount > 0 ? size_t(lCount) : 1;
    const bool lWidens = LayerArrayWidensToDouble(pValueType, mValueType);
    // The item-by-item conversion writes into constructed (zero) values; the widening loop
    // writes every item itself.
    char *lBuffer = static_cast<char *>(lWidens ? KPqxMemAlloc(lItems * *pStride) : KPqxMemCalloc(lItems, *pStride));
    if (!lBuffer)
        return false;
    if (lWidens)
        LayerArrayWidenToDouble(lBuffer, *mStorage, mValueType);
    else
        for (int i = 0; i < lCount; ++i)
            if (!KPqxConvertValue(lBuffer + size_t(i) * *pStride, pValueType, mStorage->GetItem(i), mValueType)) {
                KPqxMemFree(lBuffer);
                return false;
            }
    if (mConverted.Add(lBuffer) < 0) {
        KPqxMemFree(lBuffer);
        return false;
    }
    *pBuffer = lBuffer;
    return true;
}

void KPqxLayerElementArray::Release(void **pBuffer, EPqxType)
{
    const int lAccess = mLockedAccess;
    const bool lWrote = (lAccess & eLOCK_WRITE) != 0;
    if (lWrote) {
        mLockedAccess = 0;
        if (mStorage)
            mStorage->Commit();
        mWriteLocked = false;
    } else if (lAccess & eLOCK_READ) {
        if (mReadLocks > 0)
            --mReadLocks;
        if (mReadLocks == 0)
            mLockedAccess = 0;
    }

    if (pBuffer && *pBuffer && mStorage) {
        const bool lOwnBlock = mStorage->HasBlock() && *pBuffer == mStorage->GetItem(0);
        const int lConverted = lOwnBlock ? -1 : mConverted.Find(*pBuffer);
        if (!lOwnBlock && lConverted < 0) {
            mStatus = eUNKNOWN_BUFFER;
            return;
        }
        if (lConverted >= 0) {
            char *lBuffer = static_cast<char *>(*pBuffer);
            const int lFormer = mConvertedCounts[lConverted];
            // The buffer's own type, whatever the caller names: it sizes the items read back.
            const EPqxType lType = EPqxType(mConvertedTypes[lConverted]);
            mConverted.RemoveAt(lConverted);
            mConvertedCounts.RemoveAt(lConverted);
            mConvertedTypes.RemoveAt(lConverted);
            if (lWrote && WriteLockAndDiscard()) {
                const int lCount = mStorage->GetCount() < lFormer ? mStorage->GetCount() : lFormer;
                const size_t lStride = KPqxLayerElementItemSize(lType);
                for (int i = 0; i < lCount; ++i)
                    if (!KPqxConvertValue(mStorage->GetItem(i), mValueType, lBuffer + size_t(i) * lStride, lType)) {
                        mStatus = eCONVERSION_FAILED;
                        break;
                    }
                WriteUnlock();
            }
            KPqxMemFree(lBuffer);
        }
    }
    if (pBuffer)
        *pBuffer = nullptr;
    mStride = KPqxLayerElementItemSize(mValueType);
}

} // namespace pqxsdk_2012_0
