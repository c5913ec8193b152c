// The counted records of property pages.
#include "core/properties/KPqxPropertyRecords.h"

#include "core/memory/KPqxMemory.h"
#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxPropertyHandle.h"
#include "core/properties/KPqxPropertyPage.h"
#include "core/string/KStringList.h"
#include "core/values/KPqxConvertValue.h"
#include "core/values/KPqxTypedValue.h"
#include "system/KPqxCriteria.h"

#include <cstddef>
#include <cstring>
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

KPqxRecordBlock *BlockOf(const KPqxPropertyEntry &pEntry)
{
    return pEntry.mBlock;
}

template <typename Record>
KPqxRecordBlock *BlockOf(const Record &pRecord)
{
    return KPqxBlockOf(pRecord);
}

/// Notes in a record of a shared block where the block starts.
template <typename Record>
void SetBlock(Record &pRecord, const KPqxRecordBlock &pBlock)
{
    const ptrdiff_t lOffset = reinterpret_cast<const char *>(&pRecord) - reinterpret_cast<const char *>(&pBlock);
    pRecord.mBlockOffset = uint16_t(lOffset);
}

/// Ends a record made on its own or in a shared block.
template <typename Record>
void FreeRecord(Record *pRecord)
{
    KPqxRecordBlock *lBlock = BlockOf(*pRecord);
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

/// A block of records of its own is asked for in whole 16-byte steps, the steps the system's
/// memory hands out anyway.
constexpr size_t OwnBlockBytes(size_t pBytes)
{
    return (pBytes + 15) & ~size_t(15);
}

/// For each type code, the bytes of `mInline` its value takes: a plain value of up to four
/// doubles; 0 for a value in a block of its own. Filled when the library starts; a record made
/// before that (by another file's start-up) finds 0 and keeps its value in a block of its own,
/// which every part of a record handles alike.
struct InlineTable
{
    uint8_t mBytes[ePqxTypeCount] = {};
    InlineTable()
    {
        for (int i = 0; i < ePqxTypeCount; ++i) {
            const EPqxType lType = EPqxType(i);
            const size_t lSize = KPqxIsPlainType(lType) ? KPqxSizeOfType(lType) : 0;
            mBytes[i] = uint8_t(lSize <= sizeof(KPqxPropertyValue::mInline) ? AlignUp(lSize) : 0);
        }
    }
};
const InlineTable s_InlineBytes;

/// The bytes of `mInline` a value of the type takes (0 for a code out of range too).
inline size_t InlineBytes(EPqxType pType)
{
    const unsigned lCode = unsigned(pType);
    return lCode < unsigned(ePqxTypeCount) ? s_InlineBytes.mBytes[lCode] : 0;
}

/// Makes a value record of the type, with storage of its zero value (none for code 0), in
/// memory of at least `KPqxValueRecordBytes` of the type.
KPqxPropertyValue *InitPropertyValue(void *pMemory, EPqxType pType)
{
    // Default-initialised: the room of the value is set below, as far as the record has it.
    KPqxPropertyValue *lValue = ::new (pMemory) KPqxPropertyValue;
    lValue->mType = pType;
    if (const size_t lInline = InlineBytes(pType)) {
        // Whole 8-byte words, as many as the record has.
        for (size_t i = 0; i < lInline; i += 8)
            std::memset(lValue->mInline + i, 0, 8);
        lValue->mData = lValue->mInline;
    } else {
        lValue->mData = NewTypedValue(pType);
    }
    return lValue;
}

/// The records `NewPropertyRecords` makes, with the header first, so that the block starts
/// where its memory does; the value record follows them, as long as its type makes it.
struct PropertyRecords
{
    KPqxRecordBlock mHeader;
    KPqxPropertyEntry mEntry;
    KPqxPropertyDefinition mDefinition;
};

/// An entry, header first; the room for a value record follows it.
struct EntryWithValueRoom
{
    KPqxRecordBlock mHeader;
    KPqxPropertyEntry mEntry;
};

/// The most a block of `NewPropertyRecords` takes.
constexpr size_t cLargestRecords = sizeof(PropertyRecords) + sizeof(KPqxPropertyValue);

static_assert(alignof(PropertyRecords) <= cChunkAlignment && alignof(EntryWithValueRoom) <= cChunkAlignment);
static_assert(alignof(KPqxPropertyValue) <= cChunkAlignment && sizeof(PropertyRecords) % cChunkAlignment == 0 &&
              sizeof(EntryWithValueRoom) % cChunkAlignment == 0);
static_assert(alignof(KPqxRecordChunk) <= cChunkAlignment);

/// The value record after the records of a block of the layout.
template <typename Layout>
void *ValueAfter(Layout *pRecords)
{
    return reinterpret_cast<char *>(pRecords) + sizeof(Layout);
}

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
    return pRecords * AlignUp(cLargestRecords);
}

bool KPqxRecordArena::Reserve(size_t pRecords, size_t pBytes)
{
    // Room for the map's records of the properties comes on top of theirs.
    constexpr size_t cMaxBytes = cMaxReservedRecords * (AlignUp(cLargestRecords) + 64);
    size_t lBytes = pBytes ? AlignUp(pBytes) : pRecords * AlignUp(cLargestRecords);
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
        void *lOwn = KPqxMemAlloc(OwnBlockBytes(pBytes));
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
    constexpr int kAhead = 8;
    for (int i = 0; i < lDeferred.GetCount(); ++i) {
        // The records lie anywhere: the next ones are asked for while one ends.
        if (i + kAhead < lDeferred.GetCount()) {
            __builtin_prefetch(lDeferred[i + kAhead]);
            __builtin_prefetch(&lDeferred[i + kAhead]->mPoint);
        }
        KPqxDelete(lDeferred[i]);
    }
    lDeferred.Clear();
}

bool KPqxIsBulkDestruction()
{
    return t_bBulkDestruction;
}

void KPqxReserveDeferredRecords(int pCount)
{
    KPqxArray<KPqxConnectionRecord *> &lDeferred = DeferredRecords();
    if (pCount > 0)
        lDeferred.SetCapacity(lDeferred.GetCount() + pCount);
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

void KPqxConnectionRecord::PrefetchMatch(int pStep) const
{
    // Each step reads only what the step before asked for. A record ending in a teardown is
    // not followed to its page, which may be gone already.
    if (pStep == 0) {
        __builtin_prefetch(&mPage);
        return;
    }
    if (!mPage || mDying || mReleased)
        return;
    if (pStep == 1) {
        mPage->PrefetchOwner();
        return;
    }
    if (const KPqxObject *lOwner = mPage->GetOwner()) {
        if (pStep == 2)
            __builtin_prefetch(lOwner);
        else
            lOwner->PrefetchData();
    }
}

bool KPqxConnectionRecord::LinkDying() const
{
    return mDying || mReleased || (mPage && mPage->IsDying());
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

size_t KPqxValueRecordBytes(EPqxType pType)
{
    return offsetof(KPqxPropertyValue, mInline) + InlineBytes(pType);
}

KPqxPropertyValue *NewPropertyValue(EPqxType pType)
{
    void *lMemory = KPqxMemAlloc(KPqxValueRecordBytes(pType));
    return lMemory ? InitPropertyValue(lMemory, pType) : nullptr;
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
    if (!lBlock || lBlock->mValueRoom < KPqxValueRecordBytes(pValue.mType))
        return CopyPropertyValue(pValue);
    // Only the block of an entry with value room says it has some, and its header comes first.
    KPqxPropertyValue *lCopy = InitPropertyValue(ValueAfter(reinterpret_cast<EntryWithValueRoom *>(lBlock)), pValue.mType);
    lBlock->mValueRoom = 0;
    ++lBlock->mParts;
    SetBlock(*lCopy, *lBlock);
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
        KPqxPrefetchPartners(lPoint);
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
    // The value's type is known before its definition is made: it is the data type's, or none.
    const EPqxType lType = pDataType ? EffectiveType(pDataType->GetDefinition(0)) : ePqxUndefined;
    const size_t lBytes = sizeof(PropertyRecords) + KPqxValueRecordBytes(lType);
    KPqxRecordChunk *lChunk = nullptr;
    void *lMemory = pArena ? pArena->Allocate(lBytes, lChunk) : KPqxMemAlloc(OwnBlockBytes(lBytes));
    if (!lMemory)
        return nullptr;
    PropertyRecords *lRecords = ::new (lMemory) PropertyRecords();
    lRecords->mHeader.mParts = 3;
    lRecords->mHeader.mChunk = lChunk;
    KPqxPropertyDefinition &lDefinition = lRecords->mDefinition;
    SetBlock(lDefinition, lRecords->mHeader);
    if (pNamePooled && pName)
        lDefinition.mName = pName;
    else
        SetPooledName(lDefinition.mName, pName ? pName : "");
    lDefinition.mDataType = pDataType;
    lDefinition.mRefCount = 1;
    KPqxPropertyValue &lValue = *InitPropertyValue(ValueAfter(lRecords), lType);
    SetBlock(lValue, lRecords->mHeader);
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

KPqxPropertyEntry *NewPropertyEntryWithValueRoom(int pParentId, uint32_t pFlags, EPqxType pValueType,
                                                 KPqxRecordArena *pArena)
{
    const size_t lRoom = KPqxValueRecordBytes(pValueType);
    const size_t lBytes = sizeof(EntryWithValueRoom) + lRoom;
    KPqxRecordChunk *lChunk = nullptr;
    void *lMemory = pArena ? pArena->Allocate(lBytes, lChunk) : KPqxMemAlloc(OwnBlockBytes(lBytes));
    if (!lMemory)
        return nullptr;
    EntryWithValueRoom *lRecords = ::new (lMemory) EntryWithValueRoom();
    lRecords->mHeader.mParts = 1;
    lRecords->mHeader.mChunk = lChunk;
    lRecords->mHeader.mValueRoom = uint32_t(lRoom);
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
