// The property page: entries along the template chain, ids, names, definition parts, values,
// flags, the push into the template and the self-contained instances a dying template leaves.
#include "core/properties/KPqxPropertyPage.h"

#include "core/memory/KPqxMemory.h"
#include "core/objects/KPqxClassId.h"
#include "core/objects/KPqxObject.h"
#include "core/string/KStringList.h"
#include "core/values/KPqxConvertValue.h"
#include "core/values/KPqxTypedValue.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>

namespace pqxsdk_2012_0 {

// ----- node pool -----

KPqxNodePool::KPqxNodePool(size_t pElementSize, bool pLazy)
    : mElementSize(pElementSize < sizeof(void *) ? sizeof(void *) : pElementSize)
{
    if (!pLazy)
        AddBlock(32);
}

KPqxNodePool::~KPqxNodePool()
{
    Release();
}

void KPqxNodePool::Release()
{
    // Most pages end with a pool that never made a block.
    if (!mBlocks)
        return;
    while (mBlocks) {
        Block *lNext = mBlocks->mNext;
        if (KPqxRecordChunk *lChunk = mBlocks->mChunk)
            KPqxReleaseRecordChunk(lChunk);
        else
            KPqxMemFree(mBlocks);
        mBlocks = lNext;
    }
    mTotal = 0;
    mRecycled = nullptr;
    mRecycledCount = 0;
}

bool KPqxNodePool::AddBlock(size_t pElements, KPqxRecordArena *pArena)
{
    const size_t lBytes = sizeof(Block) + 15 + pElements * mElementSize;
    KPqxRecordChunk *lChunk = nullptr;
    void *lMemory = pArena ? pArena->Allocate(lBytes, lChunk) : KPqxMemAlloc(lBytes);
    if (!lMemory)
        return false;
    Block *lBlock = static_cast<Block *>(lMemory);
    lBlock->mChunk = lChunk;
    // Elements start 16-byte aligned behind the block's header.
    char *lFirst = static_cast<char *>(lMemory) + sizeof(Block);
    lFirst += (16 - reinterpret_cast<uintptr_t>(lFirst) % 16) % 16;
    lBlock->mFree = lFirst;
    lBlock->mEnd = lFirst + pElements * mElementSize;
    lBlock->mNext = mBlocks;
    mBlocks = lBlock;
    mTotal += pElements;
    return true;
}

void *KPqxNodePool::Allocate(size_t pCount)
{
    if (pCount == 1 && mRecycled) {
        void *lElement = mRecycled;
        std::memcpy(&mRecycled, lElement, sizeof(void *));
        --mRecycledCount;
        return lElement;
    }
    const size_t lBytes = pCount * mElementSize;
    if (!mBlocks || size_t(mBlocks->mEnd - mBlocks->mFree) < lBytes) {
        // A lazy pool's first block holds 32, as an eager pool's does.
        size_t lGrowth = mBlocks ? mTotal / 8 : 32;
        if (lGrowth == 0)
            lGrowth = 2;
        if (pCount > lGrowth)
            lGrowth = pCount;
        if (!AddBlock(lGrowth))
            return nullptr;
    }
    void *lElement = mBlocks->mFree;
    mBlocks->mFree += lBytes;
    return lElement;
}

void KPqxNodePool::Recycle(void *pElement)
{
    if (!pElement)
        return;
    std::memcpy(pElement, &mRecycled, sizeof(void *));
    mRecycled = pElement;
    ++mRecycledCount;
}

void KPqxNodePool::Reserve(size_t pCount)
{
    const size_t lRoom = mBlocks ? size_t(mBlocks->mEnd - mBlocks->mFree) / mElementSize : 0;
    // A new block goes in front: the room left in the current one is not served any more.
    if (mRecycledCount + lRoom < pCount)
        AddBlock(pCount - mRecycledCount);
}

void KPqxNodePool::Reserve(size_t pCount, KPqxRecordArena &pArena)
{
    const size_t lRoom = mBlocks ? size_t(mBlocks->mEnd - mBlocks->mFree) / mElementSize : 0;
    if (mRecycledCount + lRoom < pCount)
        AddBlock(pCount - mRecycledCount, &pArena);
}

int KPqxNodePool::GetBlockCount() const
{
    int lCount = 0;
    for (const Block *lBlock = mBlocks; lBlock; lBlock = lBlock->mNext)
        ++lCount;
    return lCount;
}

// ----- construction -----

KPqxPropertyPage::NameItem KPqxPropertyPage::NameItem::Of(int pParentId, const char *pName, int pId)
{
    // 32-bit FNV-1a over the bytes of the name.
    uint32_t lHash = 2166136261u;
    for (const char *c = pName ? pName : ""; *c; ++c)
        lHash = (lHash ^ uint8_t(*c)) * 16777619u;
    return NameItem{pParentId, lHash, pName, pId};
}

int KPqxPropertyPage::NameOrder::operator()(const NameItem &a, const NameItem &b) const
{
    if (a.mParentId != b.mParentId)
        return a.mParentId < b.mParentId ? -1 : 1;
    if (a.mHash != b.mHash)
        return a.mHash < b.mHash ? -1 : 1;
    return std::strcmp(a.mName ? a.mName : "", b.mName ? b.mName : "");
}

KPqxPropertyPage::KPqxPropertyPage(KPqxPropertyPage *pTemplate)
    : mPool(sizeof(EntryMap::RecordType), true)
    , mEntries(EntryOrder(), KPqxPoolAllocator(&mPool))
{
    if (!pTemplate) {
        Construct(nullptr, ePqxUndefined, nullptr);
        return;
    }
    mTemplate = pTemplate;
    KPqxSignalPageLayout();
    const std::lock_guard lLock(KPqxClassStateLock());
    mInstanceIndex = pTemplate->mInstances.Add(this);
    if (pTemplate->mOwner)
        pTemplate->mOwner->MarkReached();
    mIdCounter = pTemplate->mIdCounter;
    if (mIdCounter)
        ++mIdCounter->mRefCount;
}

void KPqxPropertyPage::NoteConnectionRecord(int pId)
{
    mEverConnected.store(true, std::memory_order_relaxed);
    if (pId != 0)
        mEverConnectedBelowRoot.store(true, std::memory_order_relaxed);
    if (mOwner)
        mOwner->MarkReached();
}

void KPqxPropertyPage::SetOwner(KPqxObject *pOwner)
{
    if (pOwner == mOwner)
        return;
    if (mOwner)
        mOwner->MarkReached();
    if (pOwner)
        pOwner->MarkReached();
    mOwner = pOwner;
}

KPqxPropertyPage::KPqxPropertyPage(const char *pName, EPqxType pType)
    : mPool(sizeof(EntryMap::RecordType), true)
    , mEntries(EntryOrder(), KPqxPoolAllocator(&mPool))
{
    Construct(pName, pType, nullptr);
}

KPqxPropertyPage::KPqxPropertyPage(const char *pName, KPqxPropertyPage *pDataType)
    : mPool(sizeof(EntryMap::RecordType), true)
    , mEntries(EntryOrder(), KPqxPoolAllocator(&mPool))
{
    Construct(pName, ePqxUndefined, pDataType);
}

void KPqxPropertyPage::Construct(const char *pName, EPqxType pType, KPqxPropertyPage *pDataType)
{
    mIdCounter = KPqxNew<IdCounter>();
    if (pDataType)
        Add(-1, pName, pDataType);
    else
        Add(-1, pName, pType);
}

KPqxPropertyPage::~KPqxPropertyPage()
{
    // An object's page is ended under the lock its object's end holds already.
    std::unique_lock lLock(KPqxClassStateLock(), std::defer_lock);
    if (!mClassStateLockHeld)
        lLock.lock();
    // An object's page is mostly no template and holds few entries, or none.
    if (mInstances.GetCount() > 0) {
        for (int i = 0; i < mInstances.GetCount(); ++i)
            MakeSelfContained(*mInstances[i]);
        for (int i = 0; i < mInstances.GetCount(); ++i) {
            // An instance in a bracket goes on without index (its look-ups scan).
            mInstances[i]->mBorrowsNameIndex = false;
            mInstances[i]->mTemplate = nullptr;
            if (mInstances[i]->mOwner)
                mInstances[i]->mOwner->MarkReached();
            mInstances[i]->Relayout();
        }
        mInstances.Clear();
    }
    if (!mLayoutSignalHeld)
        KPqxSignalPageLayout();
    if (!mEntries.Empty()) {
        for (auto *lRecord = mEntries.Minimum(); lRecord; lRecord = EntryMap::Successor(lRecord))
            ReleasePropertyEntry(lRecord->GetValue().mEntry);
        mEntries.Clear();
    }
    Relayout();
    mRootEntry.store(nullptr, std::memory_order_relaxed);
    mLastRecord.store(nullptr, std::memory_order_relaxed);
    if (mTemplate && mInstanceIndex >= 0) {
        // The last instance takes this one's place, so leaving costs the same for any count.
        KPqxArray<KPqxPropertyPage *> &lList = mTemplate->mInstances;
        KPqxPropertyPage *lLast = lList.GetLast();
        lList.SetAt(mInstanceIndex, lLast);
        lLast->mInstanceIndex = mInstanceIndex;
        lList.Truncate(lList.GetCount() - 1);
    }
    if (mIdCounter && --mIdCounter->mRefCount == 0)
        KPqxDelete(mIdCounter);
    mIdCounter = nullptr;
    mTemplate = nullptr;
    // The name index gives its records back to the name pool as it ends, before the pool.
}

void KPqxPropertyPage::MakeSelfContained(KPqxPropertyPage &pInstance) const
{
    const int lLimit = IdLimit();
    for (int j = 0; j < lLimit; ++j) {
        const uint32_t lEffective = pInstance.GetFlags(j);
        KPqxPropertyEntry *lOwn = pInstance.LocalEntry(j, false);
        if (!lOwn)
            continue;
        // The definition is shared, not copied: label, tag, user pointer, limits and the
        // enumeration texts live on with the instance.
        if (!lOwn->mDefinition)
            Assign(lOwn->mDefinition, pInstance.GetDefinition(j));
        if (!lOwn->mValue)
            if (const KPqxPropertyValue *lValue = pInstance.GetValueRecord(j)) {
                KPqxPropertyValue *lCopy = CopyPropertyValue(*lValue);
                Assign(lOwn->mValue, lCopy);
                pInstance.Relayout(j);
            }
        // The instance keeps the flags it reads now, its own bits included, all set locally.
        if (GetFlagsWord(j))
            lOwn->mFlags = kPqxNewEntryFlags | (lEffective & kPqxAllFlags) | (lOwn->mFlags & 0x8000);
    }
}

KPqxPropertyPage *KPqxPropertyPage::GetInstance(int pIndex) const
{
    return pIndex >= 0 && pIndex < mInstances.GetCount() ? mInstances[pIndex] : nullptr;
}

// ----- entries -----

KPqxPropertyEntry *KPqxPropertyPage::SearchOwnEntry(int pId) const
{
    if (pId == 0)
        if (KPqxPropertyEntry *lRoot = mRootEntry.load(std::memory_order_relaxed))
            return lRoot;
    if (pId == mLastMissingId.load(std::memory_order_relaxed))
        return nullptr;
    const auto *lRecord = mEntries.Find(pId);
    KPqxPropertyEntry *lEntry = lRecord ? lRecord->GetValue().mEntry : nullptr;
    if (pId == 0)
        mRootEntry.store(lEntry, std::memory_order_relaxed);
    else if (lRecord)
        mLastRecord.store(lRecord, std::memory_order_relaxed);
    if (!lRecord)
        mLastMissingId.store(pId, std::memory_order_relaxed);
    return lEntry;
}

int KPqxPropertyPage::OwnLargestId() const
{
    const auto *lRecord = mEntries.Maximum();
    return lRecord ? lRecord->GetValue().mId : -1;
}

void KPqxPropertyPage::IndexName(int pParentId, const char *pName, int pId)
{
    if (pName)
        mNameIndex.Insert(NameItem::Of(pParentId, pName, pId));
}

int KPqxPropertyPage::TakeId()
{
    return mIdCounter ? mIdCounter->mNextId.fetch_add(1, std::memory_order_relaxed) : -1;
}

int KPqxPropertyPage::AddEntry(int pParentId, KPqxPropertyDefinition *pDefinition, KPqxPropertyValue *pValue,
                               KPqxConnectionRecord *pConnection, bool pExpandDataType, int pId)
{
    if (!mIdCounter)
        return -1;
    if (pConnection)
        NoteConnectionRecord(pId);
    KPqxPropertyEntry *lEntry = NewPropertyEntry(pDefinition, pValue, pConnection, pParentId, kPqxNewEntryFlags);
    return lEntry ? InsertEntry(lEntry, pExpandDataType, pId) : -1;
}

int KPqxPropertyPage::InsertEntry(KPqxPropertyEntry *pEntry, bool pExpandDataType, int pId)
{
    const int lId = pId >= 0 ? pId : TakeId();
    mLastMissingId.store(-1, std::memory_order_relaxed);
    const auto lInserted = mEntries.Insert(EntryItem{lId, pEntry});
    if (!lInserted.mFirst) {
        ReleasePropertyEntry(pEntry);
        return -1;
    }
    Relayout(lId);
    // A new property is mostly set up right away: its flags, its value.
    mLastRecord.store(lInserted.mFirst, std::memory_order_relaxed);
    const KPqxPropertyDefinition *lDefinition = pEntry->mDefinition;
    if (lDefinition && mBorrowsNameIndex) {
        // The page's names are the template's no more: its own index, the new entry's name in it.
        mBorrowsNameIndex = false;
        IndexChainNames();
    } else if (lDefinition && IndexesNames()) {
        IndexName(pEntry->mParentId, lDefinition->mName, lId);
    }
    if (pExpandDataType && lDefinition && lDefinition->mDataType)
        CopyDataTypeChildren(*lDefinition->mDataType, 0, lId);
    return lId;
}

void KPqxPropertyPage::CopyDataTypeChildren(const KPqxPropertyPage &pType, int pFrom, int pTo)
{
    // A data type page of its root alone (most of them) has no child to copy.
    if (!pType.mTemplate && pType.mEntries.GetCount() == 1 && pType.mEntries.Find(pFrom))
        return;
    // Depth first: each child, then its own children, then the next sibling; every copy takes
    // a fresh id of this page's family.
    for (int c = pType.FirstChildId(pFrom); c >= 0; c = pType.NextSiblingId(c)) {
        const KPqxPropertyDefinition *lChild = pType.GetDefinition(c);
        if (!lChild)
            continue;
        KPqxPropertyDefinition *lDefinition = lChild->mDataType
                                                  ? NewPropertyDefinition(lChild->mName, ePqxUndefined, lChild->mDataType)
                                                  : NewPropertyDefinition(lChild->mName, lChild->mType, nullptr);
        const KPqxPropertyValue *lChildValue = pType.GetValueRecord(c);
        KPqxPropertyValue *lValue = nullptr;
        if (lChildValue)
            lValue = lChildValue->mType == ePqxReference ? NewPropertyValue(ePqxReference) : CopyPropertyValue(*lChildValue);
        // The copy's connection record names the new entry, whose id is taken first: another
        // page of the family may take ids meanwhile.
        const int lId = pType.GetConnectionRecord(c) ? TakeId() : -1;
        KPqxConnectionRecord *lConnection = lId >= 0 ? NewConnectionRecord(this, lId) : nullptr;
        const int lCopy = AddEntry(pTo, lDefinition, lValue, lConnection, true, lId);
        // The new entry counted its parts; a part it did not take (no memory) ends here.
        Retain(lDefinition), Release(lDefinition);
        Retain(lValue), Release(lValue);
        Retain(lConnection), Release(lConnection);
        if (lCopy >= 0)
            CopyDataTypeChildren(pType, c, lCopy);
    }
}

int KPqxPropertyPage::Add(int pParentId, const char *pName, EPqxType pType)
{
    KPqxPropertyDefinition *lDefinition = NewPropertyDefinition(pName, pType, nullptr);
    KPqxPropertyValue *lValue = NewPropertyValue(pType);
    const int lId = lDefinition ? AddEntry(pParentId, lDefinition, lValue, nullptr, true) : -1;
    Retain(lDefinition), Release(lDefinition);
    Retain(lValue), Release(lValue);
    return lId;
}

int KPqxPropertyPage::Add(int pParentId, const char *pName, KPqxPropertyPage *pDataType)
{
    KPqxPropertyDefinition *lDefinition = NewPropertyDefinition(pName, ePqxUndefined, pDataType);
    KPqxPropertyValue *lValue = NewPropertyValue(EffectiveType(lDefinition));
    const int lId = lDefinition ? AddEntry(pParentId, lDefinition, lValue, nullptr, true) : -1;
    Retain(lDefinition), Release(lDefinition);
    Retain(lValue), Release(lValue);
    return lId;
}

int KPqxPropertyPage::Add(int pParentId, const char *pName, KPqxPropertyPage *pDataType, uint32_t pFlags,
                          bool pNamePooled)
{
    if (!mIdCounter)
        return -1;
    // A new entry's word has its mask bits set, and no template holds the new id. The entry,
    // its definition and its value come in one block.
    pFlags &= 0xFFFF;
    KPqxPropertyEntry *lEntry =
        NewPropertyRecords(pName, pDataType, pParentId, kPqxNewEntryFlags | pFlags | (pFlags << 16), pNamePooled,
                           &mArena);
    return lEntry ? InsertEntry(lEntry, true, -1) : -1;
}

KPqxPropertyEntry *KPqxPropertyPage::GetEntry(int pId, const KPqxPropertyPage **pHolder) const
{
    for (const KPqxPropertyPage *p = this; p; p = p->mTemplate)
        if (KPqxPropertyEntry *lEntry = p->OwnEntry(pId)) {
            if (pHolder)
                *pHolder = p;
            return lEntry;
        }
    return nullptr;
}

template <typename Part>
Part *KPqxPropertyPage::FindPart(int pId, Part *KPqxPropertyEntry::*pPart, const KPqxPropertyPage **pHolder) const
{
    // A record that lacks the part does not stop the search: the part is looked for further up.
    for (const KPqxPropertyPage *p = this; p; p = p->mTemplate)
        if (KPqxPropertyEntry *lEntry = p->OwnEntry(pId); lEntry && lEntry->*pPart) {
            if (pHolder)
                *pHolder = p;
            return lEntry->*pPart;
        }
    return nullptr;
}

KPqxPropertyDefinition *KPqxPropertyPage::GetDefinition(int pId, const KPqxPropertyPage **pHolder) const
{
    return FindPart(pId, &KPqxPropertyEntry::mDefinition, pHolder);
}

KPqxPropertyValue *KPqxPropertyPage::GetValueRecord(int pId, const KPqxPropertyPage **pHolder) const
{
    return FindPart(pId, &KPqxPropertyEntry::mValue, pHolder);
}

KPqxConnectionRecord *KPqxPropertyPage::GetConnectionRecord(int pId, const KPqxPropertyPage **pHolder) const
{
    return FindPart(pId, &KPqxPropertyEntry::mConnection, pHolder);
}

const uint32_t *KPqxPropertyPage::GetFlagsWord(int pId, const KPqxPropertyPage **pHolder) const
{
    const KPqxPropertyEntry *lEntry = GetEntry(pId, pHolder);
    return lEntry ? &lEntry->mFlags : nullptr;
}

KPqxPropertyEntry *KPqxPropertyPage::LocalEntry(int pId, bool pRelease)
{
    if (pRelease) {
        if (KPqxPropertyEntry *lOwn = OwnEntry(pId)) {
            EraseEntry(pId);
            ReleasePropertyEntry(lOwn);
        }
        return nullptr;
    }
    return MakeLocalEntry(pId, false);
}

KPqxPropertyEntry *KPqxPropertyPage::MakeLocalEntry(int pId, bool pValueRoom)
{
    if (KPqxPropertyEntry *lOwn = OwnEntry(pId))
        return lOwn;
    const KPqxPropertyEntry *lInherited = mTemplate ? mTemplate->GetEntry(pId) : nullptr;
    return lInherited ? MakeLocalEntryFrom(pId, pValueRoom, *lInherited) : nullptr;
}

KPqxPropertyEntry *KPqxPropertyPage::MakeLocalEntryFrom(int pId, bool pValueRoom, const KPqxPropertyEntry &pInherited)
{
    // The room is for a copy of the value the entry inherits, of that value's type.
    const KPqxPropertyValue *lRoomFor =
        !pValueRoom ? nullptr : pInherited.mValue ? pInherited.mValue : mTemplate->GetValueRecord(pId);
    KPqxPropertyEntry *lNew = lRoomFor ? NewPropertyEntryWithValueRoom(pInherited.mParentId, 0, lRoomFor->mType, &mArena)
                                       : NewPropertyEntry(nullptr, nullptr, nullptr, pInherited.mParentId, 0);
    mLastMissingId.store(-1, std::memory_order_relaxed);
    if (!lNew)
        return nullptr;
    const auto lInserted = mEntries.Insert(EntryItem{pId, lNew});
    if (!lInserted.mFirst) {
        ReleasePropertyEntry(lNew);
        return nullptr;
    }
    Relayout(pId);
    // The caller goes on with the record it asked for.
    mLastRecord.store(lInserted.mFirst, std::memory_order_relaxed);
    return lNew;
}

void KPqxPropertyPage::UnindexName(int pId, const KPqxPropertyEntry &pEntry)
{
    if (mNameIndex.Empty() || !pEntry.mDefinition)
        return;
    const NameItem lKey = NameItem::Of(pEntry.mParentId, pEntry.mDefinition->mName, pId);
    const auto *lNode = mNameIndex.Find(lKey);
    if (!lNode || lNode->GetValue().mId != pId)
        return;
    mNameIndex.Remove(lKey);
    // Another child of the same name, if any, takes the key.
    for (auto *lRecord = mEntries.Minimum(); lRecord; lRecord = EntryMap::Successor(lRecord)) {
        const EntryItem &lItem = lRecord->GetValue();
        if (lItem.mId != pId && lItem.mEntry->mParentId == pEntry.mParentId && lItem.mEntry->mDefinition &&
            lItem.mEntry->mDefinition->mName == pEntry.mDefinition->mName) {
            IndexName(pEntry.mParentId, pEntry.mDefinition->mName, lItem.mId);
            break;
        }
    }
}

bool KPqxPropertyPage::EraseEntry(int pId)
{
    const KPqxPropertyEntry *lOwn = OwnEntry(pId);
    if (!lOwn)
        return false;
    const KPqxPropertyEntry lCopy = *lOwn;
    if (pId == 0)
        mRootEntry.store(nullptr, std::memory_order_relaxed);
    mLastRecord.store(nullptr, std::memory_order_relaxed);
    mEntries.Remove(pId);
    Relayout(pId);
    KPqxSignalPageLayout();
    UnindexName(pId, lCopy);
    return true;
}

// ----- navigation -----

int KPqxPropertyPage::NextId(int pId, KPqxPropertyEntry **pEntry) const
{
    const int lFrom = pId < 0 ? 0 : pId;
    const auto *lOwn = mEntries.UpperBound(lFrom);
    KPqxPropertyEntry *lChainEntry = nullptr;
    const int lChain = mTemplate ? mTemplate->NextId(lFrom, &lChainEntry) : -1;
    int lId = lOwn ? lOwn->GetValue().mId : -1;
    KPqxPropertyEntry *lEntry = lOwn ? lOwn->GetValue().mEntry : nullptr;
    if (lChain >= 0 && (lId < 0 || lChain <= lId)) {
        lId = lChain;
        lEntry = lChainEntry;
    }
    if (pEntry)
        *pEntry = lEntry;
    return lId;
}

int KPqxPropertyPage::IdLimit() const
{
    const int lOwn = OwnLargestId() + 1;
    const int lChain = mTemplate ? mTemplate->IdLimit() : 0;
    return lOwn > lChain ? lOwn : lChain;
}

int KPqxPropertyPage::ParentId(int pId) const
{
    const KPqxPropertyEntry *lEntry = GetEntry(pId);
    return lEntry ? lEntry->mParentId : -1;
}

bool KPqxPropertyPage::IsChildOf(int pId, int pParentId) const
{
    const KPqxPropertyEntry *lEntry = GetEntry(pId);
    return lEntry ? lEntry->mParentId == pParentId : pParentId == -1;
}

bool KPqxPropertyPage::IsDescendantOf(int pId, int pAncestorId) const
{
    if (pAncestorId < 1)
        return true;
    for (int c = ParentId(pId); c != -1; c = ParentId(c))
        if (c == pAncestorId)
            return true;
    return false;
}

int KPqxPropertyPage::FirstChildId(int pId) const
{
    if (pId == -1)
        return -1;
    KPqxPropertyEntry *lEntry = nullptr;
    for (int c = NextId(pId, &lEntry); c >= 0; c = NextId(c, &lEntry))
        if (lEntry && lEntry->mParentId == pId)
            return c;
    return -1;
}

int KPqxPropertyPage::NextSiblingId(int pId) const
{
    if (pId <= 0)
        return -1;
    const KPqxPropertyEntry *lSelf = GetEntry(pId);
    if (!lSelf)
        return -1;
    KPqxPropertyEntry *lEntry = nullptr;
    for (int c = NextId(pId, &lEntry); c >= 0; c = NextId(c, &lEntry))
        if (lEntry && lEntry->mParentId == lSelf->mParentId)
            return c;
    return -1;
}

int KPqxPropertyPage::FirstDescendantId(int pId) const
{
    if (pId == -1)
        return -1;
    KPqxPropertyEntry *lEntry = nullptr;
    for (int c = NextId(pId, &lEntry); c >= 0; c = NextId(c, &lEntry))
        if (lEntry && lEntry->mParentId != -1 && IsDescendantOf(c, pId))
            return c;
    return -1;
}

int KPqxPropertyPage::NextDescendantId(int pAncestorId, int pId) const
{
    if (pId == -1)
        return -1;
    KPqxPropertyEntry *lEntry = nullptr;
    for (int c = NextId(pId, &lEntry); c >= 0; c = NextId(c, &lEntry))
        if (lEntry && lEntry->mParentId != -1 && IsDescendantOf(c, pAncestorId))
            return c;
    return -1;
}

// ----- names -----

int KPqxPropertyPage::Find(int pParentId, const char *pName, const KPqxPropertyPage *pDataType,
                           bool pCaseSensitive) const
{
    if (!pName)
        return -1;
    const NameIndex &lIndex = mBorrowsNameIndex ? mTemplate->mNameIndex : mNameIndex;
    if (!lIndex.Empty()) {
        const auto *lNode = lIndex.Find(NameItem::Of(pParentId, pName, -1));
        if (lNode) {
            const int lId = lNode->GetValue().mId;
            if (!pDataType)
                return lId;
            const KPqxPropertyDefinition *lDefinition = GetDefinition(lId);
            if (lDefinition && lDefinition->mDataType == pDataType)
                return lId;
        } else if (pCaseSensitive) {
            return -1;
        }
        // A case-blind look-up that the exact index misses, and a data type that the indexed
        // entry lacks, fall back to the scan.
    }
    if (pParentId == -1)
        return -1;
    const KPqxPooledName lPooled = pCaseSensitive ? MakePooledName(pName) : nullptr;
    for (int c = FirstChildId(pParentId); c >= 0; c = NextSiblingId(c)) {
        const KPqxPropertyDefinition *lDefinition = GetDefinition(c);
        if (!lDefinition || (pDataType && lDefinition->mDataType != pDataType))
            continue;
        if (pCaseSensitive ? (lPooled ? lDefinition->mName == lPooled
                                      : lDefinition->mName && std::strcmp(lDefinition->mName, pName) == 0)
                           : KPqxCompareNoCase(lDefinition->mName, pName) == 0)
            return c;
    }
    return -1;
}

int KPqxPropertyPage::FindHierarchical(int pParentId, const char *pPath, const KPqxPropertyPage *pDataType,
                                       bool pCaseSensitive, const char *pSeparators) const
{
    if (!pPath)
        return -1;
    if (pSeparators && *pSeparators) {
        const size_t lSplit = std::strcspn(pPath, pSeparators);
        if (pPath[lSplit]) {
            const KString lFirst(pPath, lSplit);
            const int lId = Find(pParentId, lFirst.BufferConst(), nullptr, pCaseSensitive);
            return lId < 0 ? -1
                           : FindHierarchical(lId, pPath + lSplit + 1, pDataType, pCaseSensitive, pSeparators);
        }
    }
    return Find(pParentId, pPath, pDataType, pCaseSensitive);
}

void KPqxPropertyPage::BuildNameIndex()
{
    if (mNameIndexUses != 0)
        return;
    mNameIndexUses = 1;
    if (!mTemplate) {
        if (!mKeepsNameIndex.load(std::memory_order_relaxed))
            IndexOwnNames();
    } else if (!mTemplate->mTemplate && mTemplate->KeepsNameIndex() && !HasOwnDefinition()) {
        // Every name of the chain is the template's, under the same parent and id.
        mBorrowsNameIndex = true;
    } else {
        IndexChainNames();
    }
}

void KPqxPropertyPage::IndexOwnNames()
{
    // A page without template holds every entry itself: its own map in id order.
    mNamePool.Reserve(size_t(mEntries.GetCount()));
    for (const auto *lRecord = mEntries.Minimum(); lRecord; lRecord = EntryMap::Successor(lRecord)) {
        const EntryItem &lItem = lRecord->GetValue();
        if (lItem.mEntry->mDefinition)
            IndexName(lItem.mEntry->mParentId, lItem.mEntry->mDefinition->mName, lItem.mId);
    }
}

void KPqxPropertyPage::IndexChainNames()
{
    // Counted first, so that the records come in one block.
    KPqxPropertyEntry *lEntry = GetEntry(0);
    size_t lCount = 0;
    for (int lId = 0; lId >= 0; lId = NextId(lId, &lEntry))
        lCount += lEntry != nullptr;
    mNamePool.Reserve(lCount);
    lEntry = GetEntry(0);
    for (int lId = 0; lId >= 0; lId = NextId(lId, &lEntry)) {
        const KPqxPropertyDefinition *lDefinition = GetDefinition(lId);
        if (lEntry && lDefinition)
            IndexName(lEntry->mParentId, lDefinition->mName, lId);
    }
}

bool KPqxPropertyPage::HasOwnDefinition() const
{
    for (const auto *lRecord = mEntries.Minimum(); lRecord; lRecord = EntryMap::Successor(lRecord))
        if (lRecord->GetValue().mEntry->mDefinition)
            return true;
    return false;
}

void KPqxPropertyPage::ClearNameIndex()
{
    mBorrowsNameIndex = false;
    if (mKeepsNameIndex.load(std::memory_order_relaxed))
        return;
    mNameIndex.Clear();
    if (mTemplate)
        mNamePool.Release();
}

void KPqxPropertyPage::KeepNameIndex()
{
    if (mTemplate || mKeepsNameIndex.load(std::memory_order_relaxed))
        return;
    if (mNameIndex.Empty())
        IndexOwnNames();
    mKeepsNameIndex.store(true, std::memory_order_release);
}

// ----- definition parts -----

KString KPqxPropertyPage::GetName(int pId) const
{
    const KPqxPropertyDefinition *lDefinition = GetDefinition(pId);
    return KString(lDefinition ? lDefinition->mName : nullptr);
}

KString KPqxPropertyPage::GetLabel(int pId) const
{
    const KPqxPropertyDefinition *lDefinition = GetDefinition(pId);
    const KPqxPropertyDefinitionExtras *lExtras = lDefinition ? lDefinition->Extras() : nullptr;
    return KString(lExtras ? lExtras->mLabel : nullptr);
}

bool KPqxPropertyPage::SetLabel(int pId, const char *pLabel)
{
    KPqxPropertyDefinition *lDefinition = GetDefinition(pId);
    if (!lDefinition)
        return false;
    // The label of a definition without extras is null already.
    if (!pLabel && !lDefinition->Extras())
        return true;
    KPqxPropertyDefinitionExtras *lExtras = lDefinition->MakeExtras();
    if (!lExtras)
        return false;
    SetPooledName(lExtras->mLabel, pLabel);
    return true;
}

EPqxType KPqxPropertyPage::GetType(int pId) const
{
    return EffectiveType(GetDefinition(pId));
}

KPqxPropertyPage *KPqxPropertyPage::GetDataType(int pId) const
{
    const KPqxPropertyDefinition *lDefinition = GetDefinition(pId);
    return lDefinition ? lDefinition->mDataType : nullptr;
}

int KPqxPropertyPage::GetTag(int pId) const
{
    const KPqxPropertyDefinition *lDefinition = GetDefinition(pId);
    const KPqxPropertyDefinitionExtras *lExtras = lDefinition ? lDefinition->Extras() : nullptr;
    return lExtras ? lExtras->mTag : 0;
}

bool KPqxPropertyPage::SetTag(int pId, int pTag)
{
    KPqxPropertyDefinition *lDefinition = GetDefinition(pId);
    if (!lDefinition)
        return false;
    // The tag of a definition without extras is 0 already.
    if (pTag == 0 && !lDefinition->Extras())
        return true;
    KPqxPropertyDefinitionExtras *lExtras = lDefinition->MakeExtras();
    if (lExtras)
        lExtras->mTag = pTag;
    return lExtras != nullptr;
}

// The pointer of a definition on a class page is set and read by the objects of every manager,
// on whichever thread each is used (the settings' option records), so it is one atomic word;
// a caller that may find another object's pointer checks it against its own.
void *KPqxPropertyPage::GetUserPointer(int pId) const
{
    const KPqxPropertyDefinition *lDefinition = GetDefinition(pId);
    KPqxPropertyDefinitionExtras *lExtras =
        lDefinition ? const_cast<KPqxPropertyDefinitionExtras *>(lDefinition->Extras()) : nullptr;
    return lExtras ? std::atomic_ref(lExtras->mUserPointer).load(std::memory_order_relaxed) : nullptr;
}

bool KPqxPropertyPage::SetUserPointer(int pId, void *pPointer)
{
    KPqxPropertyDefinition *lDefinition = GetDefinition(pId);
    if (!lDefinition)
        return false;
    // The pointer of a definition without extras is null already.
    if (!pPointer && !lDefinition->Extras())
        return true;
    KPqxPropertyDefinitionExtras *lExtras = lDefinition->MakeExtras();
    if (lExtras)
        std::atomic_ref(lExtras->mUserPointer).store(pPointer, std::memory_order_relaxed);
    return lExtras != nullptr;
}

namespace {

/// The enumeration list of an enumeration's definition, made on the first write; null for
/// other definitions or without memory.
KStringList *EnumList(KPqxPropertyDefinition *pDefinition)
{
    if (!pDefinition || EffectiveType(pDefinition) != ePqxEnum)
        return nullptr;
    KPqxPropertyDefinitionExtras *lExtras = pDefinition->MakeExtras();
    if (!lExtras)
        return nullptr;
    if (!lExtras->mEnumList)
        lExtras->mEnumList = KPqxNew<KStringList>();
    return lExtras->mEnumList;
}

} // namespace

int KPqxPropertyPage::AddEnumValue(int pId, const char *pText)
{
    KStringList *lList = EnumList(GetDefinition(pId));
    if (!lList || lList->Find(pText) >= 0)
        return -1;
    return lList->InsertAt(lList->GetCount(), pText, nullptr);
}

void KPqxPropertyPage::InsertEnumValue(int pId, int pIndex, const char *pText)
{
    if (KStringList *lList = EnumList(GetDefinition(pId)))
        lList->InsertAt(pIndex, pText, nullptr);
}

void KPqxPropertyPage::SetEnumValue(int pId, int pIndex, const char *pText)
{
    if (KStringList *lList = EnumList(GetDefinition(pId)))
        lList->SetStringAt(pIndex, pText);
}

void KPqxPropertyPage::RemoveEnumValue(int pId, int pIndex)
{
    KStringList *lList = EnumList(GetDefinition(pId));
    if (lList && pIndex >= 0 && pIndex < lList->GetCount())
        lList->RemoveAt(pIndex);
}

int KPqxPropertyPage::GetEnumCount(int pId) const
{
    const KPqxPropertyDefinition *lDefinition = GetDefinition(pId);
    const KPqxPropertyDefinitionExtras *lExtras = lDefinition ? lDefinition->Extras() : nullptr;
    return lExtras && lExtras->mEnumList ? lExtras->mEnumList->GetCount() : 0;
}

const char *KPqxPropertyPage::GetEnumValue(int pId, int pIndex) const
{
    const KPqxPropertyDefinition *lDefinition = GetDefinition(pId);
    if (!lDefinition)
        return "";
    const KPqxPropertyDefinitionExtras *lExtras = lDefinition->Extras();
    if (EffectiveType(lDefinition) != ePqxEnum || !lExtras || !lExtras->mEnumList)
        return nullptr;
    return lExtras->mEnumList->GetStringAt(pIndex);
}

namespace {

/// Whether the stored data (of a value or a limit, of its type), read as the type, equals the
/// value; false when the type cannot hold one. Plain values, the vectors and the matrix are read
/// into a zeroed buffer on the stack, the others into a value made for the comparison.
bool StoredEquals(const void *pStored, EPqxType pStoredType, const void *pValue, EPqxType pType)
{
    // Read as its own type, a value of plain bytes is itself.
    if (pStoredType == pType && KPqxSameTypeCopySize(pType))
        return pStored && KPqxValuesEqual(pValue, pStored, pType);
    switch (pType) {
    case ePqxString:
    case ePqxBlob:
    case ePqxDistance:
    case ePqxDateTime:
        break;
    default: {
        alignas(std::max_align_t) unsigned char lScratch[16 * sizeof(double)];
        const size_t lSize = KPqxSizeOfType(pType);
        if (!lSize || lSize > sizeof lScratch)
            break;
        std::memset(lScratch, 0, lSize);
        return KPqxConvertValue(lScratch, pType, pStored, pStoredType) &&
               KPqxValuesEqual(pValue, lScratch, pType);
    }
    }
    void *lScratch = NewTypedValue(pType);
    if (!lScratch)
        return false;
    const bool lEqual = KPqxConvertValue(lScratch, pType, pStored, pStoredType) &&
                        KPqxValuesEqual(pValue, lScratch, pType);
    DeleteTypedValue(pType, lScratch);
    return lEqual;
}

bool StoredValueEquals(const KPqxPropertyValue &pStored, const void *pValue, EPqxType pType)
{
    return StoredEquals(pStored.mData, pStored.mType, pValue, pType);
}

} // namespace

bool KPqxPropertyPage::HasLimit(int pId, int pSlot) const
{
    const KPqxPropertyDefinition *lDefinition = GetDefinition(pId);
    const KPqxPropertyDefinitionExtras *lExtras = lDefinition ? lDefinition->Extras() : nullptr;
    return lExtras && pSlot >= 0 && pSlot < 4 && lExtras->mLimits[pSlot];
}

bool KPqxPropertyPage::GetLimit(int pId, int pSlot, void *pValue, EPqxType pType) const
{
    if (!HasLimit(pId, pSlot))
        return false;
    const KPqxPropertyDefinitionExtras *lExtras = GetDefinition(pId)->Extras();
    return KPqxConvertValue(pValue, pType, lExtras->mLimits[pSlot], lExtras->mLimitTypes[pSlot]);
}

bool KPqxPropertyPage::SetLimit(int pId, int pSlot, const void *pValue, EPqxType pType)
{
    KPqxPropertyDefinition *lDefinition = GetDefinition(pId);
    if (!lDefinition || pSlot < 0 || pSlot >= 4)
        return false;
    // A definition is shared by the pages of a family and by the copies of a data type's
    // children, which objects of managers on other threads set too (every settings object sets
    // the limits of its class's options again): it changes under the class state lock, and a
    // limit that holds the value already is left as it is.
    const std::lock_guard lLock(KPqxClassStateLock());
    KPqxPropertyDefinitionExtras *lExtras = lDefinition->MakeExtras();
    if (!lExtras)
        return false;
    if (!lExtras->mLimits[pSlot]) {
        const EPqxType lType = EffectiveType(lDefinition);
        lExtras->mLimits[pSlot] = NewTypedValue(lType);
        if (!lExtras->mLimits[pSlot])
            return false;
        lExtras->mLimitTypes[pSlot] = lType;
    } else if (StoredEquals(lExtras->mLimits[pSlot], lExtras->mLimitTypes[pSlot], pValue, pType)) {
        return true;
    }
    return KPqxConvertValue(lExtras->mLimits[pSlot], lExtras->mLimitTypes[pSlot], pValue, pType);
}

// ----- values -----

bool KPqxPropertyPage::GetValue(int pId, void *pValue, EPqxType pType) const
{
    const KPqxPropertyValue *lValue = GetValueRecord(pId);
    return lValue && lValue->mData && KPqxConvertValue(pValue, pType, lValue->mData, lValue->mType);
}

bool KPqxPropertyPage::SetValue(int pId, const void *pValue, EPqxType pType, bool pCheckInherited)
{
    // A page and its template, the common chain: the entries are looked up once, for the value
    // record and for the entry that is to hold a value of its own.
    const bool lShortChain = mTemplate && !mTemplate->mTemplate;
    KPqxPropertyEntry *lOwnEntry = nullptr;
    const KPqxPropertyEntry *lAboveEntry = nullptr;
    const KPqxPropertyPage *lHolder = nullptr;
    KPqxPropertyValue *lValue = nullptr;
    if (!lShortChain) {
        lValue = GetValueRecord(pId, &lHolder);
    } else if (lOwnEntry = OwnEntry(pId); lOwnEntry && lOwnEntry->mValue) {
        lValue = lOwnEntry->mValue;
        lHolder = this;
    } else if (lAboveEntry = mTemplate->OwnEntry(pId); lAboveEntry && lAboveEntry->mValue) {
        lValue = lAboveEntry->mValue;
        lHolder = mTemplate;
    }
    if (pCheckInherited && lValue && lValue->mData) {
        // A value equal to the inherited one is not stored again: an inherited value stays
        // inherited, and a local one goes back to inheriting.
        if (lHolder != this) {
            if (StoredValueEquals(*lValue, pValue, pType))
                return false;
        } else if (const KPqxPropertyValue *lInherited = mTemplate ? mTemplate->GetValueRecord(pId) : nullptr;
                   lInherited && lInherited->mData && StoredValueEquals(*lInherited, pValue, pType)) {
            LocalValue(pId, 1);
            return true;
        }
    }
    if (lHolder != this) {
        if (!lValue)
            return false;
        // An entry made here for the value holds it in its own block.
        KPqxPropertyEntry *lOwn = !lShortChain ? MakeLocalEntry(pId, true)
                                  : lOwnEntry  ? lOwnEntry
                                               : MakeLocalEntryFrom(pId, true, *lAboveEntry);
        // A value of plain bytes of the record's own type replaces all of it: the inherited
        // one need not be copied first.
        const bool lWhole = pValue && lValue->mType == pType && KPqxSameTypeCopySize(pType) != 0;
        KPqxPropertyValue *lCopy = lOwn ? CopyPropertyValueBeside(*lValue, *lOwn, lWhole) : nullptr;
        if (!lCopy)
            return false;
        Assign(lOwn->mValue, lCopy);
        Relayout(pId);
        lValue = lCopy;
    }
    // A number or vector into a record of its own type, most writes, is its bytes, as the
    // conversion would copy them.
    if (lValue->mData && pValue && lValue->mType == pType)
        switch (KPqxSameTypeCopySize(pType)) {
        case 8:
            std::memcpy(lValue->mData, pValue, 8);
            return true;
        case 24:
            std::memcpy(lValue->mData, pValue, 24);
            return true;
        case 32:
            std::memcpy(lValue->mData, pValue, 32);
            return true;
        default:
            break;
        }
    return lValue->mData && KPqxConvertValue(lValue->mData, lValue->mType, pValue, pType);
}

const KPqxPropertyPage *KPqxPropertyPage::RootValueHolder(int pId) const
{
    const KPqxPropertyPage *lHolder = nullptr;
    if (!GetValueRecord(pId, &lHolder))
        return nullptr;
    if (lHolder->mTemplate)
        if (const KPqxPropertyPage *lRoot = lHolder->mTemplate->RootValueHolder(pId))
            return lRoot;
    return lHolder;
}

bool KPqxPropertyPage::GetRootValue(int pId, void *pValue, EPqxType pType) const
{
    const KPqxPropertyPage *lHolder = RootValueHolder(pId);
    return lHolder && lHolder->GetValue(pId, pValue, pType);
}

bool KPqxPropertyPage::IsValueInherited(int pId, bool pRootOnly) const
{
    const KPqxPropertyPage *lHolder = nullptr;
    GetValueRecord(pId, &lHolder);
    if (!pRootOnly)
        return lHolder != this;
    if (lHolder == this)
        return false;
    if (!lHolder || !lHolder->mTemplate)
        return true;
    return lHolder->mTemplate->GetValueRecord(pId) == nullptr;
}

bool KPqxPropertyPage::SetValueInherited(int pId, int pMode)
{
    if (pMode == 2)
        return false;
    LocalValue(pId, pMode);
    const KPqxPropertyPage *lHolder = nullptr;
    GetValueRecord(pId, &lHolder);
    return (lHolder != this) == (pMode != 0);
}

void KPqxPropertyPage::EraseIfEmpty(int pId)
{
    const KPqxPropertyEntry *lOwn = OwnEntry(pId);
    if (lOwn && !lOwn->mDefinition && !lOwn->mValue && !lOwn->mConnection && !(lOwn->mFlags >> 16))
        LocalEntry(pId, true);
}

KPqxPropertyDefinition *KPqxPropertyPage::LocalDefinition(int pId, int pMode)
{
    const KPqxPropertyPage *lHolder = nullptr;
    KPqxPropertyDefinition *lDefinition = GetDefinition(pId, &lHolder);
    if (pMode == 0) {
        if (!lDefinition || lHolder == this)
            return lDefinition;
        KPqxPropertyEntry *lOwn = LocalEntry(pId, false);
        KPqxPropertyDefinition *lCopy =
            lOwn ? NewPropertyDefinition(lDefinition->mName, lDefinition->mType, lDefinition->mDataType) : nullptr;
        if (!lCopy)
            return nullptr;
        Assign(lOwn->mDefinition, lCopy);
        return lCopy;
    }
    KPqxPropertyEntry *lOwn = OwnEntry(pId);
    if (!lOwn)
        return nullptr;
    if (lOwn->mDefinition && (pMode == 2 || (mTemplate && mTemplate->GetDefinition(pId)))) {
        // Without template the name goes with the definition; an instance reads the same name
        // from its template.
        if (!mTemplate)
            UnindexName(pId, *lOwn);
        Release(lOwn->mDefinition);
        lOwn->mDefinition = nullptr;
    }
    EraseIfEmpty(pId);
    return nullptr;
}

KPqxPropertyValue *KPqxPropertyPage::LocalValue(int pId, int pMode)
{
    const KPqxPropertyPage *lHolder = nullptr;
    KPqxPropertyValue *lValue = GetValueRecord(pId, &lHolder);
    if (pMode == 0) {
        if (!lValue || lHolder == this)
            return lValue;
        KPqxPropertyEntry *lOwn = LocalEntry(pId, false);
        KPqxPropertyValue *lCopy = lOwn ? CopyPropertyValue(*lValue) : nullptr;
        if (!lCopy)
            return nullptr;
        Assign(lOwn->mValue, lCopy);
        Relayout(pId);
        return lCopy;
    }
    KPqxPropertyEntry *lOwn = OwnEntry(pId);
    if (!lOwn)
        return nullptr;
    if (lOwn->mValue && (pMode == 2 || (mTemplate && mTemplate->GetValueRecord(pId)))) {
        Release(lOwn->mValue);
        lOwn->mValue = nullptr;
        Relayout(pId);
        KPqxSignalPageLayout();
    }
    EraseIfEmpty(pId);
    return nullptr;
}

uint32_t *KPqxPropertyPage::LocalFlags(int pId, int pMode)
{
    const KPqxPropertyPage *lHolder = nullptr;
    const uint32_t *lWord = GetFlagsWord(pId, &lHolder);
    if (pMode == 0) {
        if (!lWord)
            return nullptr;
        if (lHolder == this)
            return &OwnEntry(pId)->mFlags;
        KPqxPropertyEntry *lOwn = LocalEntry(pId, false);
        if (!lOwn)
            return nullptr;
        lOwn->mFlags = 0;
        return &lOwn->mFlags;
    }
    KPqxPropertyEntry *lOwn = OwnEntry(pId);
    if (!lOwn)
        return nullptr;
    if (pMode == 2 || (mTemplate && mTemplate->GetFlagsWord(pId)))
        lOwn->mFlags = 0;
    EraseIfEmpty(pId);
    return nullptr;
}

// ----- flags -----

uint32_t KPqxPropertyPage::GetFlags(int pId) const
{
    // A page and its template (an object's page and its class's), the common chain, in one
    // walk: each page's word is its own entry's, else the first one above it.
    if (mTemplate && !mTemplate->mTemplate) {
        const KPqxPropertyEntry *lAbove = mTemplate->OwnEntry(pId);
        const KPqxPropertyEntry *lOwn = OwnEntry(pId);
        const uint32_t t = lAbove ? lAbove->mFlags & 0xFFFF : 0;
        const uint32_t w = lOwn ? lOwn->mFlags : lAbove ? lAbove->mFlags : 0;
        return ((w & 0xFFFF) | (t & ~(w >> 16))) & 0xFFFF;
    }
    const uint32_t *lWord = GetFlagsWord(pId);
    const uint32_t w = lWord ? *lWord : 0;
    if (!mTemplate)
        return w & 0xFFFF;
    const uint32_t t = mTemplate->GetFlags(pId);
    return ((w & 0xFFFF) | (t & ~(w >> 16))) & 0xFFFF;
}

bool KPqxPropertyPage::SetFlags(int pId, uint32_t pBits, bool pValue, bool pCheckInherited)
{
    pBits &= 0xFFFF;
    if (pCheckInherited) {
        const KPqxPropertyPage *lHolder = nullptr;
        if (GetFlagsWord(pId, &lHolder)) {
            if (lHolder == this) {
                uint32_t &w = OwnEntry(pId)->mFlags;
                w |= pBits << 16;
                w = pValue ? (w | pBits) : (w & ~pBits);
                if (mTemplate && mTemplate->GetFlagsWord(pId)) {
                    const uint32_t t = mTemplate->GetFlags(pId);
                    if ((w & pBits) == (t & pBits)) {
                        w &= ~(pBits << 16);
                        if (!(w >> 16))
                            LocalFlags(pId, 1);
                    }
                }
                return true;
            }
            const uint32_t lInherited = GetFlags(pId) & pBits;
            if (lInherited == (pValue ? pBits : 0))
                return true;
        }
    }
    const KPqxPropertyPage *lHolder = nullptr;
    const uint32_t *lWord = GetFlagsWord(pId, &lHolder);
    uint32_t *w = nullptr;
    if (lHolder != this) {
        if (!lWord)
            return false;
        KPqxPropertyEntry *lOwn = LocalEntry(pId, false);
        if (!lOwn)
            return false;
        w = &lOwn->mFlags;
    } else {
        w = &OwnEntry(pId)->mFlags;
    }
    *w |= pBits << 16;
    *w = pValue ? (*w | pBits) : (*w & ~pBits);
    return true;
}

bool KPqxPropertyPage::SetFlagsBitByBit(int pId, uint32_t pDiffer, uint32_t pBits)
{
    bool lDone = true;
    for (uint32_t lBit = 1; lBit <= pDiffer; lBit <<= 1)
        if (pDiffer & lBit)
            lDone = SetFlags(pId, lBit, (pBits & lBit) != 0, true) && lDone;
    return lDone;
}

void KPqxPropertyPage::WriteOwnFlags(KPqxPropertyEntry &pOwn, uint32_t pDiffer, uint32_t pBits)
{
    pOwn.mFlags = ((pOwn.mFlags | (pDiffer << 16)) & ~pDiffer) | (pBits & pDiffer);
}

bool KPqxPropertyPage::ModifyFlags(int pId, uint32_t pMask, uint32_t pBits)
{
    pMask &= 0xFFFF;
    pBits &= pMask;
    // A page and its template, the common chain: each entry is looked up once, and the flags
    // read as `GetFlags` reads them.
    if (mTemplate && !mTemplate->mTemplate) {
        const KPqxPropertyEntry *lAbove = mTemplate->OwnEntry(pId);
        KPqxPropertyEntry *lOwn = OwnEntry(pId);
        const uint32_t t = lAbove ? lAbove->mFlags & 0xFFFF : 0;
        const uint32_t w = lOwn ? lOwn->mFlags : lAbove ? lAbove->mFlags : 0;
        const uint32_t lDiffer = ((((w & 0xFFFF) | (t & ~(w >> 16))) & 0xFFFF) ^ pBits) & pMask;
        if (!lDiffer)
            return true;
        if (!lOwn) {
            // As below: the entry made with a clear word and room for the value.
            lOwn = lAbove ? MakeLocalEntryFrom(pId, true, *lAbove) : nullptr;
            if (!lOwn)
                return false;
        } else if (lAbove) {
            return SetFlagsBitByBit(pId, lDiffer, pBits);
        }
        WriteOwnFlags(*lOwn, lDiffer, pBits);
        return true;
    }
    const uint32_t lDiffer = (GetFlags(pId) ^ pBits) & pMask;
    if (!lDiffer)
        return true;
    const KPqxPropertyPage *lHolder = nullptr;
    if (!GetEntry(pId, &lHolder))
        return false;
    KPqxPropertyEntry *lOwn = nullptr;
    if (lHolder != this) {
        // The first bit makes the entry with a clear word; each bit differs from the template's
        // value it read, so none of them falls back to inheriting. The entry keeps room for the
        // value the instance mostly comes to hold too.
        lOwn = MakeLocalEntry(pId, true);
        if (!lOwn)
            return false;
    } else if (!mTemplate || !mTemplate->GetFlagsWord(pId)) {
        // No template value to come back to: each bit is simply set here.
        lOwn = OwnEntry(pId);
    } else {
        return SetFlagsBitByBit(pId, lDiffer, pBits);
    }
    WriteOwnFlags(*lOwn, lDiffer, pBits);
    return true;
}

int KPqxPropertyPage::GetFlagsInherited(uint32_t pBits, bool pAcrossChain, int pId) const
{
    pBits &= 0xFFFF;
    const KPqxPropertyPage *lHolder = nullptr;
    const uint32_t *lWord = GetFlagsWord(pId, &lHolder);
    if (!pAcrossChain) {
        if (!lWord || lHolder != this)
            return 1;
        return ((*lWord >> 16) & pBits) ? 0 : 1;
    }
    bool lMatched = false;
    for (const KPqxPropertyPage *p = lHolder; p; p = p->mTemplate) {
        const uint32_t *lFound = p->GetFlagsWord(pId);
        if (!lFound)
            break;
        if ((*lFound >> 16) & pBits) {
            if (p == this || lMatched)
                return 0;
            lMatched = true;
        }
    }
    return 1;
}

bool KPqxPropertyPage::SetFlagsInherited(int pMode, uint32_t pBits, int pId)
{
    pBits &= 0xFFFF;
    const KPqxPropertyPage *lHolder = nullptr;
    const uint32_t *lWord = GetFlagsWord(pId, &lHolder);
    if (pMode == 0) {
        uint32_t *w = lWord && lHolder == this ? &OwnEntry(pId)->mFlags : nullptr;
        if (lWord && lHolder != this) {
            KPqxPropertyEntry *lOwn = LocalEntry(pId, false);
            w = lOwn ? &lOwn->mFlags : nullptr;
        }
        if (!w || !mTemplate || !mTemplate->GetFlagsWord(pId))
            return false;
        const uint32_t t = mTemplate->GetFlags(pId);
        *w |= pBits << 16;
        *w = (*w & ~pBits) | (t & pBits);
        return true;
    }
    if (pMode == 1) {
        if (!lWord)
            return false;
        if (lHolder != this)
            return true;
        uint32_t &w = OwnEntry(pId)->mFlags;
        w &= ~(pBits << 16);
        if (!(w >> 16))
            LocalFlags(pId, 1);
        return true;
    }
    return false;
}

// ----- template -----

void KPqxPropertyPage::PushToTemplate()
{
    if (!mTemplate)
        return;
    const int lOwnLimit = OwnLargestId() + 1;
    const int lTemplateLimit = mTemplate->IdLimit();
    const int lLimit = lOwnLimit > lTemplateLimit ? lOwnLimit : lTemplateLimit;
    for (int i = 0; i < lLimit; ++i) {
        KPqxPropertyEntry *lTarget = mTemplate->LocalEntry(i, false);
        const KPqxPropertyEntry *lSource = OwnEntry(i);
        if (!lSource)
            continue; // nothing of this page's own to move
        if (!lTarget) {
            lTarget = NewPropertyEntry(nullptr, nullptr, nullptr, lSource->mParentId, 0);
            mTemplate->mLastMissingId.store(-1, std::memory_order_relaxed);
            if (!lTarget || !mTemplate->mEntries.Insert(EntryItem{i, lTarget}).mFirst) {
                ReleasePropertyEntry(lTarget);
                continue;
            }
            mTemplate->Relayout(i);
            if (mTemplate->IndexesNames() && lSource->mDefinition)
                mTemplate->IndexName(lSource->mParentId, lSource->mDefinition->mName, i);
        } else if (lSource->mDefinition && mTemplate->IndexesNames() &&
                   (!lTarget->mDefinition || lTarget->mDefinition->mName != lSource->mDefinition->mName)) {
            // The template's entry takes another name: its index follows.
            if (lTarget->mDefinition)
                mTemplate->UnindexName(i, *lTarget);
            mTemplate->IndexName(lTarget->mParentId, lSource->mDefinition->mName, i);
        }
        if (lSource->mDefinition)
            Assign(lTarget->mDefinition, lSource->mDefinition);
        if (lSource->mValue) {
            Assign(lTarget->mValue, lSource->mValue);
            mTemplate->Relayout(i);
        }
        if (lSource->mFlags >> 16)
            lTarget->mFlags = lSource->mFlags;
        LocalDefinition(i, 1);
        LocalValue(i, 1);
        LocalFlags(i, 1);
    }
}

EPqxType EffectiveType(const KPqxPropertyDefinition *pDefinition)
{
    // Data type pages could in principle name each other; a bounded walk never loops.
    for (int lDepth = 0; pDefinition && lDepth < 256; ++lDepth) {
        if (!pDefinition->mDataType)
            return pDefinition->mType;
        pDefinition = pDefinition->mDataType->GetDefinition(0);
    }
    return ePqxUndefined;
}

} // namespace pqxsdk_2012_0
