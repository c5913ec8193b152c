#pragma once
/// \file KPqxPropertyPage.h
/// The store under the property system: one page holds the properties of one object, class or
/// data type as a tree of entries addressed by ids (0 is the root). A page may name a template
/// page and then holds only what was set on it, reading everything else along the template
/// chain; ids come from a counter shared by a page without template and every page instanced
/// from it, so one id names one property across the family. Reads take no lock. A template
/// may be shared by objects used on other threads (a class's page): its list of instances and
/// the family's id counter are changed under the class state lock and atomically.

#include "core/memory/KPqxArray.h"
#include "core/memory/KPqxRedBlackTree.h"
#include "core/properties/KPqxPropertyRecords.h"
#include "core/string/KString.h"

#include <atomic>
#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxClassId;
class KPqxCriteria;
class KPqxObject;

/// Tree records for one page, from blocks the page owns: the first block holds 32 (made at
/// construction, or at the first request for a lazy pool), each later one an eighth of all made
/// so far (at least 2, or the request when larger). Records stay until the page ends; a record
/// given back with `Recycle` serves the next single request. `Reserve` makes room for a known
/// number of single requests in one block, so a page ends with few blocks to give back.
class KPqxNodePool
{
public:
    explicit KPqxNodePool(size_t pElementSize, bool pLazy = false);
    KPqxNodePool(const KPqxNodePool &) = delete;
    KPqxNodePool &operator=(const KPqxNodePool &) = delete;
    ~KPqxNodePool();

    void *Allocate(size_t pCount = 1);
    void Recycle(void *pElement);
    /// Makes sure the next `pCount` single requests need no new block.
    void Reserve(size_t pCount);
    /// The same with the block taken from the arena (from the SDK's memory when it has none).
    void Reserve(size_t pCount, KPqxRecordArena &pArena);
    /// Gives every block back; no record may be in use.
    void Release();
    size_t GetTotal() const { return mTotal; }
    /// The bytes of a block of that many elements of the size.
    static size_t BlockBytes(size_t pElements, size_t pElementSize)
    {
        return sizeof(Block) + 15 + pElements * (pElementSize < sizeof(void *) ? sizeof(void *) : pElementSize);
    }
    /// How many blocks the pool holds.
    int GetBlockCount() const;

private:
    struct Block
    {
        Block *mNext;
        char *mFree;
        char *mEnd;
        /// The arena chunk the block was taken from, or null for a block of its own.
        KPqxRecordChunk *mChunk;
    };
    bool AddBlock(size_t pElements, KPqxRecordArena *pArena = nullptr);

    size_t mElementSize;
    Block *mBlocks = nullptr;
    size_t mTotal = 0;
    void *mRecycled = nullptr;
    size_t mRecycledCount = 0;
};

/// The entry map's allocator: one record at a time from the page's pool; releasing does nothing.
class KPqxPoolAllocator
{
public:
    explicit KPqxPoolAllocator(size_t) {}
    explicit KPqxPoolAllocator(KPqxNodePool *pPool)
        : mPool(pPool)
    {
    }
    void *AllocateRecords(size_t pCount = 1) const { return mPool ? mPool->Allocate(pCount) : nullptr; }
    void FreeMemory(void *) const {}

private:
    KPqxNodePool *mPool = nullptr;
};

/// The name index's allocator: records from the page's name pool, given back for reuse, since
/// the index is built and cleared again for every bracket of look-ups.
class KPqxRecyclingAllocator
{
public:
    explicit KPqxRecyclingAllocator(size_t) {}
    explicit KPqxRecyclingAllocator(KPqxNodePool *pPool)
        : mPool(pPool)
    {
    }
    void *AllocateRecords(size_t pCount = 1) const { return mPool ? mPool->Allocate(pCount) : nullptr; }
    void FreeMemory(void *pRecord) const
    {
        if (mPool)
            mPool->Recycle(pRecord);
    }

private:
    KPqxNodePool *mPool = nullptr;
};

class KPqxPropertyPage
{
public:
    struct EntryItem
    {
        int mId;
        KPqxPropertyEntry *mEntry;
    };
    struct EntryOrder
    {
        int operator()(const EntryItem &a, const EntryItem &b) const { return a.mId < b.mId ? -1 : a.mId > b.mId; }
        int operator()(const EntryItem &a, int b) const { return a.mId < b ? -1 : a.mId > b; }
    };
    /// A name index key: the parent, a hash of the name that orders most keys without
    /// reading their texts, then the name itself.
    struct NameItem
    {
        int mParentId;
        uint32_t mHash;
        const char *mName;
        int mId;
        static NameItem Of(int pParentId, const char *pName, int pId);
    };
    struct NameOrder
    {
        int operator()(const NameItem &a, const NameItem &b) const;
    };
    using EntryMap = KPqxRedBlackTree<EntryItem, EntryOrder, KPqxPoolAllocator>;
    using NameIndex = KPqxRedBlackTree<NameItem, NameOrder, KPqxRecyclingAllocator>;

    /// An instance of the template, or, without one, a page with an unnamed root of type 0.
    explicit KPqxPropertyPage(KPqxPropertyPage *pTemplate = nullptr);
    KPqxPropertyPage(const char *pName, EPqxType pType);
    KPqxPropertyPage(const char *pName, KPqxPropertyPage *pDataType);
    KPqxPropertyPage(const KPqxPropertyPage &) = delete;
    KPqxPropertyPage &operator=(const KPqxPropertyPage &) = delete;
    /// Makes every instance self-contained first, then releases everything.
    ~KPqxPropertyPage();

    KPqxPropertyPage *GetTemplate() const { return mTemplate; }
    /// A count of this page's own: it rises whenever an entry enters or leaves the page's map,
    /// one of its entries takes another value record or the page loses its template. While it
    /// stands, a value look-up that stopped at this page's own record finds that record again,
    /// and one that went past the page still goes past it, whatever other pages do meanwhile.
    uint64_t GetOwnLayout() const { return mOwnLayout.load(std::memory_order_relaxed); }
    /// Starts noting, from the page's own count given on, which entries' changes raise it: by
    /// a bit of their ids' (all of them for a change of the page as a whole). For a
    /// page used on one thread, as an object's is.
    void WatchChanges(uint64_t pLayout) const
    {
        mWatchFrom = pLayout;
        mWatchedIds = 0;
    }
    /// One of 64 bits for the id, spread so that ids near each other mostly take different ones.
    static uint64_t IdBit(int pId) { return uint64_t(1) << ((uint32_t(pId) * 0x9E3779B9u) >> 26); }
    /// Whether the look-ups of the ids whose bits are given still find what they found when
    /// the count stood at the one given: it has not moved, or it moved under a watch started
    /// there by changes of other entries only.
    bool UnchangedSince(uint64_t pLayout, uint64_t pIdBits) const
    {
        return GetOwnLayout() == pLayout || (mWatchFrom == pLayout && !(mWatchedIds & pIdBits));
    }
    int GetInstanceCount() const { return mInstances.GetCount(); }
    /// Asks for the line of the instance that many places before the last: an instance that
    /// ends gives its place in the list to the last one, whose line it then writes, so that
    /// instances ending in a row write those from the end on.
    void AskForInstanceFromEnd(int pFromEnd) const
    {
        const int lAt = mInstances.GetCount() - 1 - pFromEnd;
        if (lAt >= 0)
            __builtin_prefetch(&mInstances[lAt]->mInstanceIndex, 1);
    }
    KPqxPropertyPage *GetInstance(int pIndex) const;
    KPqxObject *GetOwner() const { return mOwner; }
    /// Asks ahead for the owner's field, for a walk that reads the owners of many pages.
    void PrefetchOwner() const { __builtin_prefetch(&mOwner); }
    /// A change of owner marks both objects as reached (see `KPqxObject::MarkReached`).
    void SetOwner(KPqxObject *pOwner);
    /// The notices of value writes that the owner holds back for a run of writes of its own
    /// (`KPqxNodeValueNotices`): while they are held, `KPqxProperty::Set` on the page only
    /// counts the write and notes the bit of its id, and the owner gives the notices as the
    /// hold ends.
    struct HeldValueNotices
    {
        uint32_t mIds = 0;
        uint32_t mWrites = 0;
    };
    bool HoldsValueNotices() const { return mHoldsNotices; }
    void HoldValueNotices()
    {
        mHoldsNotices = true;
        mHeldIds = mHeldWrites = 0;
    }
    /// One of 32 bits for the id of a write held.
    static uint32_t HeldIdBit(int pId) { return uint32_t(1) << ((uint32_t(pId) * 0x9E3779B9u) >> 27); }
    void NoteHeldValueWrite(int pId)
    {
        ++mHeldWrites;
        mHeldIds |= HeldIdBit(pId);
    }
    /// What was held, and the notices given as they come again.
    HeldValueNotices EndHeldValueNotices()
    {
        const HeldValueNotices lHeld{mHeldIds, mHeldWrites};
        mHoldsNotices = false;
        mHeldIds = mHeldWrites = 0;
        return lHeld;
    }
    /// One of the page's own entries was given a connection record (once set, for good): a
    /// page without one has no connection anywhere, which a look at this flag answers without
    /// walking the entries.
    bool HasEverHeldConnections() const { return mEverConnected.load(std::memory_order_relaxed); }
    /// The same for the entries other than the root: most objects are connected through their
    /// root alone, and a walk over their connected properties can end after it.
    bool HasEverHeldConnectionsBelowRoot() const { return mEverConnectedBelowRoot.load(std::memory_order_relaxed); }
    /// A page whose objects are being destroyed together (see bulk destruction).
    bool IsDying() const { return mDying; }
    void SetDying(bool pDying) { mDying = pDying; }
    /// The page's destruction is to run under the class state lock its caller holds.
    void SetClassStateLockHeld() { mClassStateLockHeld = true; }
    /// The page's destruction leaves the raise of the page layout count to its caller, which
    /// raises it once, after the many pages it ends together (a locked add each would hold
    /// up every end behind it).
    void SetLayoutSignalHeld() { mLayoutSignalHeld = true; }
    /// How many records the entry map holds (this page's own).
    int GetLocalCount() const { return mEntries.GetCount(); }
    const KPqxNodePool &GetNodePool() const { return mPool; }
    /// The most properties one request makes room for.
    static constexpr size_t cMaxReservedRecords = 256;
    /// Makes room at once for the records of that many properties the page is about to take
    /// (of its own or local to it), their map records included: a page filled from a file then
    /// asks for one block of memory for all of them. Nothing else changes.
    void ReserveRecords(size_t pCount)
    {
        pCount = pCount < cMaxReservedRecords ? pCount : cMaxReservedRecords;
        mArena.Reserve(pCount, KPqxRecordArena::RecordBytes(pCount) +
                                   KPqxNodePool::BlockBytes(pCount, sizeof(EntryMap::RecordType)));
        mPool.Reserve(pCount, mArena);
    }
    /// The same for a caller that knows what its properties will take: the bytes of their
    /// blocks and of the map's records (see `GetRecordBytes`) and how many of them enter the
    /// page's map.
    void ReserveRecords(size_t pCount, size_t pBytes, size_t pEntries)
    {
        if (pBytes)
            mArena.Reserve(pCount, pBytes);
        if (pEntries)
            mPool.Reserve(pEntries < cMaxReservedRecords ? pEntries : cMaxReservedRecords, mArena);
    }
    /// The bytes of the record blocks the page made so far, of any size, with the blocks of the
    /// map's records taken beside them: what a page filled the same way again takes is the
    /// difference.
    size_t GetRecordBytes() const { return mArena.GetHandedBytes(); }

    // Entries.
    /// A new entry under the parent, with the id given (one taken with `TakeId`) or, for -1,
    /// the family's next id.
    int AddEntry(int pParentId, KPqxPropertyDefinition *pDefinition, KPqxPropertyValue *pValue,
                 KPqxConnectionRecord *pConnection, bool pExpandDataType, int pId = -1);
    /// The family's next id, taken for an entry to come; -1 for a page without counter.
    int TakeId();
    int Add(int pParentId, const char *pName, EPqxType pType);
    int Add(int pParentId, const char *pName, KPqxPropertyPage *pDataType);
    /// The same with flag values already set here: what `Add` and then `SetFlags` (inheritance
    /// checked) for each of the bits would leave, since no page of the family holds a new id.
    /// The entry, its definition and its value take one block of memory. A name marked pooled is
    /// a pool string already (`MakePooledName`).
    int Add(int pParentId, const char *pName, KPqxPropertyPage *pDataType, uint32_t pFlags, bool pNamePooled = false);
    KPqxPropertyEntry *GetEntry(int pId, const KPqxPropertyPage **pHolder = nullptr) const;
    KPqxPropertyDefinition *GetDefinition(int pId, const KPqxPropertyPage **pHolder = nullptr) const;
    KPqxPropertyValue *GetValueRecord(int pId, const KPqxPropertyPage **pHolder = nullptr) const;
    /// The same record, looked up where it is called: for callers that read many values in a row.
    KPqxPropertyValue *FindValueRecord(int pId) const
    {
        for (const KPqxPropertyPage *p = this; p; p = p->mTemplate)
            if (const auto *lRecord = p->mEntries.Find(pId))
                if (const KPqxPropertyEntry *lEntry = lRecord->GetValue().mEntry; lEntry && lEntry->mValue)
                    return lEntry->mValue;
        return nullptr;
    }
    KPqxConnectionRecord *GetConnectionRecord(int pId, const KPqxPropertyPage **pHolder = nullptr) const;
    const uint32_t *GetFlagsWord(int pId, const KPqxPropertyPage **pHolder = nullptr) const;
    /// This page's own record, made from the chain's when only inherited (release false); or
    /// erases and releases it (release true). Null when no page of the chain has the id.
    KPqxPropertyEntry *LocalEntry(int pId, bool pRelease);
    /// Removes the id from this page's map (and its name-index node); the caller releases the
    /// record. True when the map held it.
    bool EraseEntry(int pId);

    // Navigation over the whole chain.
    int NextId(int pId, KPqxPropertyEntry **pEntry = nullptr) const;
    int IdLimit() const;
    int ParentId(int pId) const;
    bool IsChildOf(int pId, int pParentId) const;
    bool IsDescendantOf(int pId, int pAncestorId) const;
    int FirstChildId(int pId) const;
    int NextSiblingId(int pId) const;
    int FirstDescendantId(int pId) const;
    int NextDescendantId(int pAncestorId, int pId) const;

    // Look-up by name.
    int Find(int pParentId, const char *pName, const KPqxPropertyPage *pDataType, bool pCaseSensitive) const;
    int FindHierarchical(int pParentId, const char *pPath, const KPqxPropertyPage *pDataType, bool pCaseSensitive,
                         const char *pSeparators) const;
    /// An instance of a page that keeps its index (see `KeepNameIndex`), none of whose own
    /// entries names a property, looks names up in the template's index instead of building
    /// one: its names are the template's. It builds its own as soon as it takes a named entry.
    void BuildNameIndex();
    /// Empties the index. A page without template keeps the records for the next bracket; an
    /// instance (one per object, so many) gives them back, as its index mostly serves the
    /// construction of its object. A page that keeps its index keeps it.
    void ClearNameIndex();
    /// Builds the index of a page without template, if it has none, and keeps it current from
    /// then on, for its instances to look their names up in: a class's page, once its first
    /// object filled it, under the class state lock. Like the entry map it is read on several
    /// threads and changes only as the page takes or loses a named entry.
    void KeepNameIndex();
    bool KeepsNameIndex() const { return mKeepsNameIndex.load(std::memory_order_acquire); }
    uint32_t GetNameIndexUseCount() const { return mNameIndexUses; }
    void SetNameIndexUseCount(uint32_t pCount) { mNameIndexUses = pCount; }
    bool HasNameIndex() const { return mBorrowsNameIndex || !mNameIndex.Empty(); }

    // Definition parts (writes go to the definition found, which may be a template's).
    KString GetName(int pId) const;
    KString GetLabel(int pId) const;
    bool SetLabel(int pId, const char *pLabel);
    EPqxType GetType(int pId) const;
    KPqxPropertyPage *GetDataType(int pId) const;
    int GetTag(int pId) const;
    bool SetTag(int pId, int pTag);
    void *GetUserPointer(int pId) const;
    bool SetUserPointer(int pId, void *pPointer);
    int AddEnumValue(int pId, const char *pText);
    void InsertEnumValue(int pId, int pIndex, const char *pText);
    void SetEnumValue(int pId, int pIndex, const char *pText);
    void RemoveEnumValue(int pId, int pIndex);
    int GetEnumCount(int pId) const;
    /// Null for a property that is no enumeration or an index outside the list; "" when no
    /// definition is found.
    const char *GetEnumValue(int pId, int pIndex) const;
    bool HasLimit(int pId, int pSlot) const;
    bool GetLimit(int pId, int pSlot, void *pValue, EPqxType pType) const;
    bool SetLimit(int pId, int pSlot, const void *pValue, EPqxType pType);

    // Values.
    bool GetValue(int pId, void *pValue, EPqxType pType) const;
    bool SetValue(int pId, const void *pValue, EPqxType pType, bool pCheckInherited);
    bool GetRootValue(int pId, void *pValue, EPqxType pType) const;
    const KPqxPropertyPage *RootValueHolder(int pId) const;
    bool IsValueInherited(int pId, bool pRootOnly) const;
    bool SetValueInherited(int pId, int pMode);
    /// Mode 0 makes the part local (a copy of the inherited one); 1 drops a local part that the
    /// chain also holds; 2 drops it in any case. An emptied record is erased.
    KPqxPropertyDefinition *LocalDefinition(int pId, int pMode);
    KPqxPropertyValue *LocalValue(int pId, int pMode);
    uint32_t *LocalFlags(int pId, int pMode);

    // Flags.
    uint32_t GetFlags(int pId) const;
    bool SetFlags(int pId, uint32_t pBits, bool pValue, bool pCheckInherited);
    /// Gives each bit of the mask the value it has in `pBits`, leaving what `SetFlags` with the
    /// inheritance checked, called for each bit whose value differs, would leave; an entry this
    /// page needs for them is made once for all of them.
    bool ModifyFlags(int pId, uint32_t pMask, uint32_t pBits);
    int GetFlagsInherited(uint32_t pBits, bool pAcrossChain, int pId) const;
    bool SetFlagsInherited(int pMode, uint32_t pBits, int pId);

    /// Moves this page's own definitions, values and flags into its template and inherits them.
    void PushToTemplate();

    // Connections.
    bool ConnectSrc(int pId, KPqxPropertyPage *pOther, int pOtherId, int pType);
    bool ConnectDst(int pId, KPqxPropertyPage *pOther, int pOtherId, int pType);
    bool DisconnectSrc(int pId, KPqxPropertyPage *pOther, int pOtherId);
    bool DisconnectDst(int pId, KPqxPropertyPage *pOther, int pOtherId);
    bool IsConnectedSrc(int pId, KPqxPropertyPage *pOther, int pOtherId) const;
    bool IsConnectedDst(int pId, KPqxPropertyPage *pOther, int pOtherId) const;
    bool HasConnections(int pId) const;
    int GetSrcCount(int pId, KPqxCriteria *pCriteria) const;
    bool GetSrc(int pId, int pIndex, KPqxCriteria *pCriteria, KPqxPropertyPage **pPage, int *pOtherId) const;
    int GetDstCount(int pId, KPqxCriteria *pCriteria) const;
    bool GetDst(int pId, int pIndex, KPqxCriteria *pCriteria, KPqxPropertyPage **pPage, int *pOtherId) const;
    /// The same answers as with the class's object-type criteria, through the entry's view of
    /// the class found without building a criteria.
    int GetSrcCountOfClass(int pId, const KPqxClassId &pClassId) const;
    bool GetSrcOfClass(int pId, int pIndex, const KPqxClassId &pClassId, KPqxPropertyPage **pPage,
                       int *pOtherId) const;
    /// Every source `GetSrcOfClass` gives, in its order, as the owner of its page (null where
    /// it gives none), added to the list: the class's view is found once for all of them.
    void GetSrcOwnersOfClass(int pId, const KPqxClassId &pClassId, KPqxArray<KPqxObject *> &ioOwners) const;
    int GetDstCountOfClass(int pId, const KPqxClassId &pClassId) const;
    bool GetDstOfClass(int pId, int pIndex, const KPqxClassId &pClassId, KPqxPropertyPage **pPage,
                       int *pOtherId) const;
    void ClearConnectionViews(int pId);
    /// The destination stamp of the entry's own connection point (`KPqxLinkPoint::GetDstStamp`);
    /// 0 without one. While it stands, the entry's destinations are the same.
    uint64_t GetDstStamp(int pId) const;
    /// The entry's own connection point, whose stamp `GetDstStamp` answers; null without one.
    /// Once made, the root entry's point stays where it is for as long as the page lives.
    const KPqxLinkPoint *GetStampPoint(int pId) const { return HeldPoint(pId); }
    void WipeConnections(int pId);
    /// Marks the connection record of the page's own entry of the id as one that ends with the
    /// page in the teardown under way (`KPqxConnectionRecord::mDying`), when the record is bound
    /// to this page and id; false without such a record.
    bool MarkConnectionDying(int pId);
    /// The smallest id after the given one (from the start for a negative one) whose own entry
    /// holds a connection record, or -1. Only those entries can have connections, so a walk
    /// over them meets every connected property of the page without visiting the others.
    int NextHeldId(int pId) const;
    /// The smallest id after the given one (from the start for a negative one) that has an
    /// entry of this page's own, or -1: a walk over what the page itself holds, without the
    /// entries only its templates have.
    int NextOwnId(int pId) const;

private:
    /// An entry of the page's own takes a connection record: the page has held one for good,
    /// and its owner is reached (see `HasEverHeldConnections`); an id other than 0 (or not known
    /// yet, -1) marks it below the root too.
    void NoteConnectionRecord(int pId);
    /// `ModifyFlags`'s two ends: each differing bit given its value by `SetFlags` with the
    /// inheritance checked (a template value to come back to), or written at once into the
    /// page's own entry, each marked as set here.
    bool SetFlagsBitByBit(int pId, uint32_t pDiffer, uint32_t pBits);
    static void WriteOwnFlags(KPqxPropertyEntry &pOwn, uint32_t pDiffer, uint32_t pBits);
    void Construct(const char *pName, EPqxType pType, KPqxPropertyPage *pDataType);
    /// This page's own record of the id, made from the chain's when only inherited, with room in
    /// its block for a copy of the value record it inherits when asked; null when no page of the
    /// chain has the id.
    KPqxPropertyEntry *MakeLocalEntry(int pId, bool pValueRoom);
    /// The same for an id without own entry whose entry up the chain is given.
    KPqxPropertyEntry *MakeLocalEntryFrom(int pId, bool pValueRoom, const KPqxPropertyEntry &pInherited);
    /// Enters a new entry (released when it cannot be) under the id given or the next one.
    int InsertEntry(KPqxPropertyEntry *pEntry, bool pExpandDataType, int pId);
    /// Copies the children of an entry of a data type page under an entry of this page.
    void CopyDataTypeChildren(const KPqxPropertyPage &pType, int pFrom, int pTo);
    /// This page's own entry of the id, or null: the record found last first (a property is
    /// mostly asked for several times in a row), then the map.
    KPqxPropertyEntry *OwnEntry(int pId) const
    {
        if (const auto *lLast = mLastRecord.load(std::memory_order_relaxed); lLast && lLast->GetValue().mId == pId)
            return lLast->GetValue().mEntry;
        return SearchOwnEntry(pId);
    }
    KPqxPropertyEntry *SearchOwnEntry(int pId) const;
    template <typename Part>
    Part *FindPart(int pId, Part *KPqxPropertyEntry::*pPart, const KPqxPropertyPage **pHolder) const;
    /// The largest id of this page's own map, or -1.
    int OwnLargestId() const;
    /// This page's own connection point for the id (made when missing), or null.
    KPqxLinkPoint *OwnPoint(int pId);
    /// The point of the connection record held by this page itself, or null.
    KPqxLinkPoint *HeldPoint(int pId) const;
    KPqxLinkPoint *CountingPoint(int pId, KPqxCriteria *pCriteria) const;
    /// The entry's view of the objects of the class among its sources (or destinations), made
    /// when missing; null when it has none at all.
    KPqxLinkPoint *ClassPoint(int pId, const KPqxClassId &pClassId, bool pSources) const;
    void IndexName(int pParentId, const char *pName, int pId);
    /// Whether a new named entry goes into the index: one is built, or kept.
    bool IndexesNames() const { return !mNameIndex.Empty() || mKeepsNameIndex.load(std::memory_order_relaxed); }
    /// Indexes this page's own named entries (for a page without template) or the whole
    /// chain's names, each id once, in id order.
    void IndexOwnNames();
    void IndexChainNames();
    /// Whether an entry of this page's own map has a definition.
    bool HasOwnDefinition() const;
    void UnindexName(int pId, const KPqxPropertyEntry &pEntry);
    void EraseIfEmpty(int pId);
    void MakeSelfContained(KPqxPropertyPage &pInstance) const;
    /// Raises the page's own count for a change of the id's entry (-1: of the page as a whole).
    void Relayout(int pId = -1)
    {
        // An object's page changes on its object's thread alone, while others may read the
        // count: a plain store of the next count does. Another page, a class's say, may change
        // on several threads.
        if (mOwner)
            mOwnLayout.store(mOwnLayout.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        else
            mOwnLayout.fetch_add(1, std::memory_order_relaxed);
        mWatchedIds |= pId < 0 ? ~uint64_t(0) : IdBit(pId);
    }

    /// Declared first, so that it ends last: the page's own blocks go back as its entries do.
    KPqxRecordArena mArena;
    KPqxNodePool mPool;
    EntryMap mEntries;
    /// The own entry of id 0 (the root, asked for on every connection query) once found; dropped
    /// as it leaves the map.
    mutable std::atomic<KPqxPropertyEntry *> mRootEntry{nullptr};
    /// The map record of the last other id found: a property is mostly asked for several times
    /// in a row (its flags, then its value). One pointer, so that readers sharing a template page
    /// see either record whole; dropped whenever a record leaves the map.
    mutable std::atomic<const EntryMap::RecordType *> mLastRecord{nullptr};
    /// The last id the map was searched for in vain (-1 for none): an object's page mostly holds
    /// few of the ids its class holds, and each is asked for again while it stays inherited.
    /// Dropped whenever a record enters the map.
    mutable std::atomic<int> mLastMissingId{-1};
    /// The bits of the ids written while notices are held (in what would be padding).
    uint32_t mHeldIds = 0;
    KPqxPropertyPage *mTemplate = nullptr;
    /// See `GetOwnLayout`; atomic, since the pages of a class are read on several threads.
    std::atomic<uint64_t> mOwnLayout{1};
    /// See `WatchChanges`: the count the watch started from (0: none), and the bits of the ids
    /// whose entries changed since.
    mutable uint64_t mWatchFrom = 0;
    mutable uint64_t mWatchedIds = 0;
    /// Where this page stands in its template's instances, -1 when it is not listed there.
    int mInstanceIndex = -1;
    /// The writes made while notices are held.
    uint32_t mHeldWrites = 0;
    KPqxArray<KPqxPropertyPage *> mInstances;
    KPqxObject *mOwner = nullptr;
    uint32_t mNameIndexUses = 0;
    KPqxNodePool mNamePool{sizeof(NameIndex::RecordType), true};
    NameIndex mNameIndex{NameOrder(), KPqxRecyclingAllocator(&mNamePool)};
    /// Shared by a family, whose pages may live on several threads: the references change
    /// under the class state lock, and the next id is taken atomically.
    struct IdCounter
    {
        int mRefCount = 1;
        std::atomic<int> mNextId{0};
    };
    IdCounter *mIdCounter = nullptr;
    bool mDying = false;
    bool mClassStateLockHeld = false;
    /// See `BuildNameIndex`: the bracket's look-ups go to the template's kept index.
    bool mBorrowsNameIndex = false;
    /// See `KeepNameIndex`; set once, under the class state lock, read by instances on any thread.
    std::atomic<bool> mKeepsNameIndex{false};
    /// See `HasEverHeldConnections`; atomic, as a class's page may gain entries on several
    /// threads.
    std::atomic<bool> mEverConnected{false};
    std::atomic<bool> mEverConnectedBelowRoot{false};
    /// See `HoldValueNotices`.
    bool mHoldsNotices = false;
    bool mLayoutSignalHeld = false;

public:
    /// Asks ahead for the page's lines that hold its own entry map and its template, for a walk
    /// that reads what many pages hold of their own.
    void PrefetchOwnEntries() const
    {
        __builtin_prefetch(&mEntries);
        __builtin_prefetch(&mTemplate);
    }

public:
    // Read-ahead for the writer's walk over a list of objects.
    /// Asks ahead for the line of the page's note of connections below the root.
    void PrefetchConnectionNote() const { __builtin_prefetch(&mEverConnectedBelowRoot); }
    /// Asks ahead for both lines a record of the own entry map may span: the top record (where
    /// every search of the map starts), once the map's line has arrived from
    /// `PrefetchOwnEntries`; the records below it, once the top one has arrived.
    void PrefetchOwnEntryTopLines() const
    {
        if (const EntryMap::RecordType *lTop = mEntries.GetRoot())
            PrefetchRecordLines(lTop);
    }
    void PrefetchOwnEntryChildLines() const
    {
        if (const EntryMap::RecordType *lTop = mEntries.GetRoot()) {
            if (lTop->GetLeftChild())
                PrefetchRecordLines(lTop->GetLeftChild());
            if (lTop->GetRightChild())
                PrefetchRecordLines(lTop->GetRightChild());
        }
    }
    /// Asks ahead for the entries the top record and the records below it name, with the
    /// value room an entry's block holds beside it, once those records have arrived.
    void PrefetchOwnEntryRecords() const
    {
        if (const EntryMap::RecordType *lTop = mEntries.GetRoot()) {
            PrefetchEntryLines(lTop->GetValue().mEntry);
            if (lTop->GetLeftChild())
                PrefetchEntryLines(lTop->GetLeftChild()->GetValue().mEntry);
            if (lTop->GetRightChild())
                PrefetchEntryLines(lTop->GetRightChild()->GetValue().mEntry);
        }
    }

private:
    static void PrefetchRecordLines(const EntryMap::RecordType *pRecord)
    {
        __builtin_prefetch(pRecord);
        __builtin_prefetch(reinterpret_cast<const char *>(pRecord + 1) - 1);
    }
    static void PrefetchEntryLines(const KPqxPropertyEntry *pEntry)
    {
        if (pEntry) {
            __builtin_prefetch(pEntry);
            __builtin_prefetch(reinterpret_cast<const char *>(pEntry) + 64);
        }
    }
};

/// The value type of a definition: through the data type pages it names, to the last
/// definition's value type; 0 for a data type page without root definition.
EPqxType EffectiveType(const KPqxPropertyDefinition *pDefinition);

} // namespace pqxsdk_2012_0
