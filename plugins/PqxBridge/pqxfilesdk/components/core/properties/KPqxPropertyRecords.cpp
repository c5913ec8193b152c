// The counted records of property pages.
#include "core/properties/KPqxPropertyRecords.h"

#include "core/memory/KPqxMemory.h"
#include "core/properties/KPqxPropertyHandle.h"
#include "core/properties/KPqxPropertyPage.h"
#include "core/string/KStringList.h"
#include "core/values/KPqxConvertValue.h"
#include "core/values/KPqxTypedValue.h"
#include "system/KPqxCriteria.h"

#include <new>

namespace pqxsdk_2012_0 {

namespace {

// Per thread: a teardown runs on the thread of its manager, while managers on other threads
// create and end their objects as usual.
constinit thread_local bool t_bBulkDestruction = false;

// Records released during a teardown, kept until it ends: their partners that die in the same
// teardown may still list their points, which must stay readable until then.
KPqxArray<KPqxConnectionRecord *> &DeferredRecords()
{
    thread_local KPqxArray<KPqxConnectionRecord *> t_aRecords;
    return t_aRecords;
}

/// Ends a record made on its own or in a shared block.
template <typename Record>
void FreeRecord(Record *pRecord)
{
    KPqxRecordBlock *lBlock = pRecord->mBlock;
    if (!lBlock) {
        KPqxDelete(pRecord);
        return;
    }
    pRecord->~Record();
    if (--lBlock->mParts == 0) {
        KPqxRecordChunk *lChunk = lBlock->mChunk;
        lBlock->~KPqxRecordBlock();
        if (lChunk)
            KPqxReleaseRecordChunk(lChunk);
        else
            KPqxMemFree(lBlock);
    }
}

/// The room of chunks made as blocks are asked for: the first one for a few blocks, each later
/// one twice as large, up to the last size, so that a chunk one long-lived block keeps wastes
/// little.
constexpr uint32_t cFirstChunkBytes = 512 - 16;
constexpr uint32_t cLastChunkBytes = 4096 - 16;
/// What the records of a block need: pointers, counts and plain values of up to 8-byte parts.
constexpr size_t cChunkAlignment = 8;
/// The most properties one request makes room for (a chunk of some 60 KiB).
constexpr size_t cMaxReservedRecords = 256;

constexpr size_t AlignUp(size_t pBytes)
{
    return (pBytes + cChunkAlignment - 1) & ~(cChunkAlignment - 1);
}

/// Gives a zeroed value record of the type storage of its zero value (none for code 0).
void InitPropertyValue(KPqxPropertyValue &pValue, EPqxType pType)
{
    pValue.mType = pType;
    if (KPqxIsPlainType(pType) && KPqxSizeOfType(pType) <= sizeof pValue.mInline)
        pValue.mData = pValue.mInline;
    else
        pValue.mData = NewTypedValue(pType);
}

/// The records `NewPropertyRecords` makes, with the header first, so that the block starts
/// where its memory does.
struct PropertyRecords
{
    KPqxRecordBlock mHeader;
    KPqxPropertyEntry mEntry;
    KPqxPropertyDefinition mDefinition;
    KPqxPropertyValue mValue;
};

/// An entry and room for a value record, header first.
struct EntryWithValueRoom
{
    KPqxRecordBlock mHeader;
    KPqxPropertyEntry mEntry;
    alignas(KPqxPropertyValue) unsigned char mValueRoom[sizeof(KPqxPropertyValue)];
};

static_assert(alignof(PropertyRecords) <= cChunkAlignment && alignof(EntryWithValueRoom) <= cChunkAlignment);
static_assert(alignof(KPqxRecordChunk) <= cChunkAlignment);

} // namespace

void KPqxReleaseRecordChunk(KPqxRecordChunk *pChunk)
{
    if (pChunk->mRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        pChunk->~KPqxRecordChunk();
        KPqxMemFree(pChunk);
    }
}

bool KPqxRecordArena::NewChunk(size_t pBytes)
{
    const size_t lHeader = AlignUp(sizeof(KPqxRecordChunk));
    void *lMemory = KPqxMemAlloc(lHeader + pBytes);
    if (!lMemory)
        return false;
    // The chunk handed out before lives on with its blocks.
    if (mChunk)
        KPqxReleaseRecordChunk(mChunk);
    mChunk = ::new (lMemory) KPqxRecordChunk();
    mChunk->mFree = static_cast<char *>(lMemory) + lHeader;
    mChunk->mEnd = mChunk->mFree + pBytes;
    return true;
}

size_t KPqxRecordArena::RecordBytes(size_t pRecords)
{
    return pRecords * AlignUp(sizeof(PropertyRecords));
}

bool KPqxRecordArena::Reserve(size_t pRecords, size_t pBytes)
{
    // Room for the map's records of the properties comes on top of theirs.
    constexpr size_t cMaxBytes = cMaxReservedRecords * (AlignUp(sizeof(PropertyRecords)) + 64);
    size_t lBytes = pBytes ? AlignUp(pBytes) : pRecords * AlignUp(sizeof(PropertyRecords));
    if (lBytes > cMaxBytes)
        lBytes = cMaxBytes;
    // Once room was asked for, the blocks come from chunks from the first one on.
    mBlocks = mBlocks ? mBlocks : 1;
    return (mChunk && size_t(mChunk->mEnd - mChunk->mFree) >= lBytes) || NewChunk(lBytes);
}

void *KPqxRecordArena::Allocate(size_t pBytes, KPqxRecordChunk *&outChunk)
{
    outChunk = nullptr;
    const size_t lBytes = AlignUp(pBytes);
    if (mBlocks++ == 0) {
        void *lOwn = KPqxMemAlloc(pBytes);
        mHandedBytes += lOwn ? lBytes : 0;
        return lOwn;
    }
    if (!mChunk || size_t(mChunk->mEnd - mChunk->mFree) < lBytes) {
        const size_t lNext = mNextChunkBytes ? mNextChunkBytes : cFirstChunkBytes;
        const size_t lSize = lNext > lBytes ? lNext : lBytes;
        if (!NewChunk(lSize))
            return nullptr;
        mNextChunkBytes = uint32_t(2 * lSize < cLastChunkBytes ? 2 * lSize : cLastChunkBytes);
    }
    void *lBlock = mChunk->mFree;
    mChunk->mFree += lBytes;
    mHandedBytes += lBytes;
    mChunk->mRefs.fetch_add(1, std::memory_order_relaxed);
    outChunk = mChunk;
    return lBlock;
}

void KPqxSetBulkDestruction(bool pOn)
{
    t_bBulkDestruction = pOn;
    if (pOn)
        return;
    KPqxArray<KPqxConnectionRecord *> &lDeferred = DeferredRecords();
    for (int i = 0; i < lDeferred.GetCount(); ++i)
        KPqxDelete(lDeferred[i]);
    lDeferred.Clear();
}

bool KPqxIsBulkDestruction()
{
    return t_bBulkDestruction;
}

KPqxConnectionRecord::KPqxConnectionRecord(KPqxPropertyPage *pPage, int pId)
    : mPage(pPage)
    , mId(pId)
{
    mPoint.Init(this);
}

KPqxConnectionRecord::~KPqxConnectionRecord() = default;

bool KPqxConnectionRecord::LinkMatches(const KPqxCriteria &pCriteria) const
{
    return pCriteria.IsValid(KPqxPropertyHandle(mPage, mId));
}

bool KPqxConnectionRecord::LinkDying() const
{
    return mReleased || (mPage && mPage->IsDying());
}

KPqxPropertyDefinition *NewPropertyDefinition(const char *pName, EPqxType pType, KPqxPropertyPage *pDataType)
{
    KPqxPropertyDefinition *lDefinition = KPqxNew<KPqxPropertyDefinition>();
    if (!lDefinition)
        return nullptr;
    // An unnamed property has the empty name, so that names compare as pooled pointers.
    SetPooledName(lDefinition->mName, pName ? pName : "");
    lDefinition->mType = pType;
    lDefinition->mDataType = pDataType;
    return lDefinition;
}

KPqxPropertyValue *NewPropertyValue(EPqxType pType)
{
    KPqxPropertyValue *lValue = KPqxNew<KPqxPropertyValue>();
    if (!lValue)
        return nullptr;
    // The record starts zeroed, which is a plain value's zero.
    InitPropertyValue(*lValue, pType);
    return lValue;
}

KPqxPropertyValue *CopyPropertyValue(const KPqxPropertyValue &pValue)
{
    KPqxPropertyValue *lCopy = NewPropertyValue(pValue.mType);
    if (lCopy && lCopy->mData && pValue.mData)
        KPqxConvertValue(lCopy->mData, pValue.mType, pValue.mData, pValue.mType);
    return lCopy;
}

KPqxPropertyValue *CopyPropertyValueBeside(const KPqxPropertyValue &pValue, KPqxPropertyEntry &pEntry,
                                           bool pWholeValueToCome)
{
    KPqxRecordBlock *lBlock = pEntry.mBlock;
    if (!lBlock || !lBlock->mValueRoom)
        return CopyPropertyValue(pValue);
    // Only the block of an entry with value room says it has some, and its header comes first.
    void *lRoom = reinterpret_cast<EntryWithValueRoom *>(lBlock)->mValueRoom;
    KPqxPropertyValue *lCopy = ::new (lRoom) KPqxPropertyValue();
    lBlock->mValueRoom = false;
    ++lBlock->mParts;
    lCopy->mBlock = lBlock;
    InitPropertyValue(*lCopy, pValue.mType);
    if (lCopy->mData && pValue.mData && !pWholeValueToCome)
        KPqxConvertValue(lCopy->mData, pValue.mType, pValue.mData, pValue.mType);
    return lCopy;
}

KPqxConnectionRecord *NewConnectionRecord(KPqxPropertyPage *pPage, int pId)
{
    return KPqxNew<KPqxConnectionRecord>(pPage, pId);
}

void Retain(KPqxPropertyDefinition *pRecord)
{
    if (pRecord)
        ++pRecord->mRefCount;
}

void Retain(KPqxPropertyValue *pRecord)
{
    if (pRecord)
        ++pRecord->mRefCount;
}

void Retain(KPqxConnectionRecord *pRecord)
{
    if (pRecord)
        ++pRecord->mRefCount;
}

KPqxPropertyDefinitionExtras *KPqxPropertyDefinition::MakeExtras()
{
    if (KPqxPropertyDefinitionExtras *lExtras = mExtras.load(std::memory_order_acquire))
        return lExtras;
    KPqxPropertyDefinitionExtras *lNew = KPqxNew<KPqxPropertyDefinitionExtras>();
    if (!lNew)
        return nullptr;
    // Another thread may have made them meanwhile: the first one published stays.
    KPqxPropertyDefinitionExtras *lExpected = nullptr;
    if (mExtras.compare_exchange_strong(lExpected, lNew, std::memory_order_acq_rel, std::memory_order_acquire))
        return lNew;
    KPqxDelete(lNew);
    return lExpected;
}

void Release(KPqxPropertyDefinition *pRecord)
{
    if (!pRecord || --pRecord->mRefCount > 0)
        return;
    if (KPqxPropertyDefinitionExtras *lExtras = pRecord->mExtras.load(std::memory_order_acquire)) {
        for (int i = 0; i < 4; ++i)
            DeleteTypedValue(lExtras->mLimitTypes[i], lExtras->mLimits[i]);
        KPqxDelete(lExtras->mEnumList);
        KPqxDelete(lExtras);
    }
    FreeRecord(pRecord);
}

void Release(KPqxPropertyValue *pRecord)
{
    if (!pRecord)
        return;
    KPqxSignalPageLayout();
    if (--pRecord->mRefCount > 0)
        return;
    if (!pRecord->HoldsInline())
        DeleteTypedValue(pRecord->mType, pRecord->mData);
    FreeRecord(pRecord);
}

void Release(KPqxConnectionRecord *pRecord)
{
    if (!pRecord || --pRecord->mRefCount > 0)
        return;
    if (KPqxIsBulkDestruction()) {
        // Partners that die in the same teardown are let go as they are; any other partner is
        // disconnected as usual, so that it never lists a point that no longer exists.
        KPqxLinkPoint &lPoint = pRecord->mPoint;
        for (int i = lPoint.GetSrcCount() - 1; i >= 0; --i) {
            KPqxLinkPoint *lPartner = lPoint.GetSrc(i);
            if (lPartner && !(lPartner->GetOwner() && lPartner->GetOwner()->LinkDying()))
                DisconnectPoints(lPartner, &lPoint);
        }
        for (int i = lPoint.GetDstCount() - 1; i >= 0; --i) {
            KPqxLinkPoint *lPartner = lPoint.GetDst(i);
            if (lPartner && !(lPartner->GetOwner() && lPartner->GetOwner()->LinkDying()))
                DisconnectPoints(&lPoint, lPartner);
        }
        WipeLinks(&lPoint);
        // Dying partners were not told: the record stays readable, as a dying one, until the
        // teardown ends.
        pRecord->mReleased = true;
        pRecord->mPage = nullptr;
        if (DeferredRecords().Add(pRecord) >= 0)
            return;
    }
    KPqxDelete(pRecord);
}

KPqxPropertyEntry *NewPropertyEntry(KPqxPropertyDefinition *pDefinition, KPqxPropertyValue *pValue,
                                    KPqxConnectionRecord *pConnection, int pParentId, uint32_t pFlags)
{
    KPqxPropertyEntry *lEntry = KPqxNew<KPqxPropertyEntry>();
    if (!lEntry)
        return nullptr;
    Assign(lEntry->mDefinition, pDefinition);
    Assign(lEntry->mValue, pValue);
    Assign(lEntry->mConnection, pConnection);
    lEntry->mParentId = pParentId;
    lEntry->mFlags = pFlags;
    return lEntry;
}

KPqxPropertyEntry *NewPropertyRecords(const char *pName, KPqxPropertyPage *pDataType, int pParentId, uint32_t pFlags,
                                      bool pNamePooled, KPqxRecordArena *pArena)
{
    KPqxRecordChunk *lChunk = nullptr;
    void *lMemory = pArena ? pArena->Allocate(sizeof(PropertyRecords), lChunk) : KPqxMemAlloc(sizeof(PropertyRecords));
    if (!lMemory)
        return nullptr;
    PropertyRecords *lRecords = ::new (lMemory) PropertyRecords();
    lRecords->mHeader.mParts = 3;
    lRecords->mHeader.mChunk = lChunk;
    KPqxPropertyDefinition &lDefinition = lRecords->mDefinition;
    lDefinition.mBlock = &lRecords->mHeader;
    if (pNamePooled && pName)
        lDefinition.mName = pName;
    else
        SetPooledName(lDefinition.mName, pName ? pName : "");
    lDefinition.mDataType = pDataType;
    lDefinition.mRefCount = 1;
    KPqxPropertyValue &lValue = lRecords->mValue;
    lValue.mBlock = &lRecords->mHeader;
    InitPropertyValue(lValue, EffectiveType(&lDefinition));
    lValue.mRefCount = 1;
    KPqxPropertyEntry &lEntry = lRecords->mEntry;
    lEntry.mBlock = &lRecords->mHeader;
    lEntry.mDefinition = &lDefinition;
    lEntry.mValue = &lValue;
    lEntry.mParentId = pParentId;
    lEntry.mFlags = pFlags;
    KPqxSignalPageLayout();
    return &lEntry;
}

KPqxPropertyEntry *NewPropertyEntryWithValueRoom(int pParentId, uint32_t pFlags, KPqxRecordArena *pArena)
{
    KPqxRecordChunk *lChunk = nullptr;
    void *lMemory =
        pArena ? pArena->Allocate(sizeof(EntryWithValueRoom), lChunk) : KPqxMemAlloc(sizeof(EntryWithValueRoom));
    if (!lMemory)
        return nullptr;
    EntryWithValueRoom *lRecords = ::new (lMemory) EntryWithValueRoom();
    lRecords->mHeader.mParts = 1;
    lRecords->mHeader.mChunk = lChunk;
    lRecords->mHeader.mValueRoom = true;
    KPqxPropertyEntry &lEntry = lRecords->mEntry;
    lEntry.mBlock = &lRecords->mHeader;
    lEntry.mParentId = pParentId;
    lEntry.mFlags = pFlags;
    KPqxSignalPageLayout();
    return &lEntry;
}

void ReleasePropertyEntry(KPqxPropertyEntry *pEntry)
{
    if (!pEntry)
        return;
    Release(pEntry->mDefinition);
    Release(pEntry->mValue);
    Release(pEntry->mConnection);
    FreeRecord(pEntry);
}

} // namespace pqxsdk_2012_0
