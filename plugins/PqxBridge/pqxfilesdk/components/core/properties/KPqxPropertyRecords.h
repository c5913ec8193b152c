#pragma once
/// \file KPqxPropertyRecords.h
/// The records of a property page: an entry names its parent and holds counted references to a
/// definition, a value and a connection record (each null while inherited or absent) and a
/// flags word; definitions and values are shared by count between the pages of a family.
/// Counts are kept by hand: `Retain` adds one, `Release` drops one and ends the record with the
/// last. The flags word holds 16 value bits and, in bits 16-31, the matching set-here mask bits.

#include "core/values/KPqxTypes.h"
#include "system/KPqxChangeSignal.h"
#include "system/KPqxLinkPoint.h"
#include "system/KPqxPooledName.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxPropertyPage;
class KStringList;

/// The header of a block of memory holding several records made together (an entry with its
/// definition and value): each record points at it, and the block goes back with the last of
/// them, whoever holds them by then.
struct KPqxPropertyEntry;
struct KPqxPropertyValue;

/// Memory that one page hands out for the record blocks it makes, block after block: the chunk
/// counts its blocks and, while it is the page's current one, the page, atomically (a block's
/// parts may be let go by pages of the family on other threads). It goes back with the last of
/// them, so a part shared with another page lives on after its page ends.
struct KPqxRecordChunk
{
    std::atomic<int> mRefs{1};
    char *mFree = nullptr;
    char *mEnd = nullptr;
};

/// Drops one reference; the last one frees the chunk.
void KPqxReleaseRecordChunk(KPqxRecordChunk *pChunk);

/// A page's source of record blocks: its first block comes from the SDK's memory entries like
/// any other (most pages hold a few records of their own), later ones from chunks that grow
/// with the page, so that a page that takes many records asks for few blocks of memory.
class KPqxRecordArena
{
public:
    KPqxRecordArena() = default;
    KPqxRecordArena(const KPqxRecordArena &) = delete;
    KPqxRecordArena &operator=(const KPqxRecordArena &) = delete;
    ~KPqxRecordArena()
    {
        if (mChunk)
            KPqxReleaseRecordChunk(mChunk);
    }
    /// Room for a block of the size (16-byte aligned), with the chunk it counts on (null for
    /// a block of its own); null without memory.
    void *Allocate(size_t pBytes, KPqxRecordChunk *&outChunk);
    /// Makes room in one chunk for the blocks of that many properties to come (each an entry
    /// with its definition and value), up to a bound; false without memory. With a byte count,
    /// the room is that many bytes instead (under the same bound), for a caller that knows
    /// what its properties will take.
    bool Reserve(size_t pRecords, size_t pBytes = 0);
    /// The bytes of all blocks handed out so far (each rounded up as `Allocate` rounds it).
    size_t GetHandedBytes() const { return mHandedBytes; }
    /// The bytes `Reserve` makes room for without a byte count.
    static size_t RecordBytes(size_t pRecords);

private:
    bool NewChunk(size_t pBytes);

    KPqxRecordChunk *mChunk = nullptr;
    size_t mHandedBytes = 0;
    /// Blocks handed out so far: the first one is a block of its own.
    uint32_t mBlocks = 0;
    uint32_t mNextChunkBytes = 0;
};

struct KPqxRecordBlock
{
    int mParts = 0;
    /// The bytes of room the block keeps for a value record not made yet, right after its
    /// entry, or 0 (see `NewPropertyEntryWithValueRoom`).
    uint32_t mValueRoom = 0;
    /// The chunk the block was taken from, or null for a block of its own.
    KPqxRecordChunk *mChunk = nullptr;
};

constexpr uint32_t kPqxAllFlags = 0x7FFF;
/// A new entry's flags word: every mask bit set, every value clear.
constexpr uint32_t kPqxNewEntryFlags = kPqxAllFlags << 16;

/// The parts of a definition that few properties are given: made on the first write of one.
struct KPqxPropertyDefinitionExtras
{
    KPqxPooledName mLabel = nullptr;
    int mTag = 0;
    void *mLimits[4] = {};
    /// The type each limit's storage was made for.
    EPqxType mLimitTypes[4] = {};
    void *mUserPointer = nullptr;
    KStringList *mEnumList = nullptr;
};

/// The block a record of a shared block lies in, from the distance noted in the record (0 for a
/// record in a block of its own).
template <typename Record>
KPqxRecordBlock *KPqxBlockOf(const Record &pRecord)
{
    if (!pRecord.mBlockOffset)
        return nullptr;
    const char *lRecord = reinterpret_cast<const char *>(&pRecord);
    return reinterpret_cast<KPqxRecordBlock *>(const_cast<char *>(lRecord) - pRecord.mBlockOffset);
}

struct KPqxPropertyDefinition
{
    int mRefCount = 0;
    EPqxType mType : 16 = ePqxUndefined;
    /// How far the block the record shares with others starts before it, or 0 for a block of
    /// its own (see `KPqxBlockOf`).
    uint16_t mBlockOffset = 0;
    KPqxPooledName mName = nullptr;
    KPqxPropertyPage *mDataType = nullptr;
    /// Label, tag, limits, user pointer and enumeration texts: null while none was written.
    /// Published once, atomically, since a class page's definition is written by the objects
    /// of managers on several threads.
    std::atomic<KPqxPropertyDefinitionExtras *> mExtras{nullptr};

    /// The extras, or null while none was written.
    const KPqxPropertyDefinitionExtras *Extras() const { return mExtras.load(std::memory_order_acquire); }
    /// The extras, made when missing; null without memory.
    KPqxPropertyDefinitionExtras *MakeExtras();
};

/// A value record. Its memory ends where its value does: a record holds only the bytes of
/// `mInline` its type takes (see `KPqxValueRecordBytes`), so it is made by the record functions
/// below only, and never copied as a whole.
struct KPqxPropertyValue
{
    KPqxPropertyValue() = default;
    KPqxPropertyValue(const KPqxPropertyValue &) = delete;
    KPqxPropertyValue &operator=(const KPqxPropertyValue &) = delete;

    int mRefCount = 0;
    EPqxType mType : 16 = ePqxUndefined;
    /// How far the block the record shares with others starts before it, or 0 for a block of
    /// its own (see `KPqxBlockOf`).
    uint16_t mBlockOffset = 0;
    /// The value: `mInline` for a value that fits there, else a block of its own.
    void *mData = nullptr;
    /// Room for a plain value of up to four doubles, so that reading such a value
    /// touches the record's own memory only; a record has as much of it as its value takes,
    /// and nothing here sets it before the value's type is known.
    alignas(8) unsigned char mInline[32];

    bool HoldsInline() const { return mData == mInline; }
};

/// The bytes of a value record of the type: its fields and the room of `mInline` its value
/// takes there (none for a value kept in a block of its own, or no value at all).
size_t KPqxValueRecordBytes(EPqxType pType);
/// The bytes of a value record of three doubles, the largest the evaluator reads from a node's
/// local values and its channels: what its read-ahead asks for of such a record.
constexpr size_t kPqxVectorValueRecordBytes = offsetof(KPqxPropertyValue, mInline) + 3 * sizeof(double);

/// The connections of one entry: a point owned by the record, bound to its page and id.
class KPqxConnectionRecord final : public KPqxLinkOwner
{
public:
    KPqxConnectionRecord(KPqxPropertyPage *pPage, int pId);
    ~KPqxConnectionRecord() override;

    int mRefCount = 0;
    /// Marked by a teardown that ends the record's page with others, before it starts: a
    /// partner then tells that the record dies from the record's first bytes, which it reads to
    /// know the record anyway, without a look at the page. Next to the record's type, before the
    /// point, so that both lie mostly in one line of the cache.
    bool mDying = false;
    KPqxLinkPoint mPoint;
    KPqxPropertyPage *mPage;
    int mId;
    /// Released during a teardown and kept until it ends.
    bool mReleased = false;

    bool LinkMatches(const KPqxCriteria &pCriteria) const override;
    /// The record's page pointer, the page's owner pointer, the owner and its data.
    void PrefetchMatch(int pStep) const override;
    bool LinkDying() const override;
};

/// A definition of the name with the value type or the data type page (either may be unset).
KPqxPropertyDefinition *NewPropertyDefinition(const char *pName, EPqxType pType, KPqxPropertyPage *pDataType);
/// A value record of the type with storage of its zero value (none for code 0).
KPqxPropertyValue *NewPropertyValue(EPqxType pType);
/// A copy of the value record's data in a new record of its type.
KPqxPropertyValue *CopyPropertyValue(const KPqxPropertyValue &pValue);
/// The same, in the room the entry's block keeps for a value record when it has some. A caller
/// that writes the whole value next asks for the record only: it then holds the zero value.
KPqxPropertyValue *CopyPropertyValueBeside(const KPqxPropertyValue &pValue, KPqxPropertyEntry &pEntry,
                                           bool pWholeValueToCome = false);
/// A connection record with an empty point bound to the page and id; null without memory.
KPqxConnectionRecord *NewConnectionRecord(KPqxPropertyPage *pPage, int pId);
/// The connection record whose point is listed, null for null or a point of another owner.
const KPqxConnectionRecord *KPqxConnectionRecordOf(const KPqxLinkPoint *pPoint);
/// Asks ahead for the connection record that a point of a property lies in: its type before
/// the point, the point and the page and id after it, all at once, so that a walk over many
/// points then finds their records with one wait rather than one for the owner and one for the
/// page. The address alone is used: a point of another owner or null only asks in vain.
inline void KPqxPrefetchRecordAround(const KPqxLinkPoint *pPoint)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    constexpr size_t kPointAt = offsetof(KPqxConnectionRecord, mPoint);
#pragma GCC diagnostic pop
    const uintptr_t lPoint = reinterpret_cast<uintptr_t>(pPoint);
    __builtin_prefetch(reinterpret_cast<const void *>(lPoint - kPointAt));
    __builtin_prefetch(pPoint);
    __builtin_prefetch(reinterpret_cast<const void *>(lPoint + sizeof(KPqxLinkPoint)));
}
/// Asks ahead for the first bytes of every point the point lists: a walk that reads each
/// partner's owner then waits for one miss of the cache instead of one per partner.
void KPqxPrefetchPartners(const KPqxLinkPoint &pPoint);

void Retain(KPqxPropertyDefinition *pRecord);
void Retain(KPqxPropertyValue *pRecord);
void Retain(KPqxConnectionRecord *pRecord);
void Release(KPqxPropertyDefinition *pRecord);
void Release(KPqxPropertyValue *pRecord);
/// The last release ends the point: while bulk destruction is on, partners on dying pages are
/// let go without a word (the record then lasts, emptied, until the teardown ends) and every
/// other partner is disconnected as usual.
void Release(KPqxConnectionRecord *pRecord);

/// Counted assignment: the new record is counted first, then the old one released.
template <typename Record>
void Assign(Record *&pSlot, Record *pRecord)
{
    Retain(pRecord);
    Record *lOld = pSlot;
    pSlot = pRecord;
    Release(lOld);
    KPqxSignalPageLayout();
}

struct KPqxPropertyEntry
{
    KPqxPropertyDefinition *mDefinition = nullptr;
    KPqxPropertyValue *mValue = nullptr;
    KPqxConnectionRecord *mConnection = nullptr;
    int mParentId = -1;
    uint32_t mFlags = 0;
    /// The block the record shares with others, or null for a block of its own.
    KPqxRecordBlock *mBlock = nullptr;
};

/// An entry record holding counted references to the three parts; null without memory.
KPqxPropertyEntry *NewPropertyEntry(KPqxPropertyDefinition *pDefinition, KPqxPropertyValue *pValue,
                                    KPqxConnectionRecord *pConnection, int pParentId, uint32_t pFlags);
/// An entry under the parent holding a new definition of the name and data type page and a
/// value record of the definition's value type, all three in one block of memory: what
/// `NewPropertyDefinition`, `NewPropertyValue` and `NewPropertyEntry` make, counted once each by
/// the entry only. A name marked pooled is a pool string already and is taken as it is. Null
/// without memory. With an arena, the block is the arena's.
KPqxPropertyEntry *NewPropertyRecords(const char *pName, KPqxPropertyPage *pDataType, int pParentId, uint32_t pFlags,
                                      bool pNamePooled = false, KPqxRecordArena *pArena = nullptr);
/// An entry without parts, as `NewPropertyEntry` makes it, in a block with room for the value
/// record that the entry of an instance mostly comes to hold, one of the type (see
/// `CopyPropertyValueBeside`).
KPqxPropertyEntry *NewPropertyEntryWithValueRoom(int pParentId, uint32_t pFlags, EPqxType pValueType,
                                                 KPqxRecordArena *pArena = nullptr);
/// Releases the three parts and frees the record.
void ReleasePropertyEntry(KPqxPropertyEntry *pEntry);

/// The calling thread's switch of a teardown that destroys many objects at once; switching it off
/// frees the connection records released meanwhile.
void KPqxSetBulkDestruction(bool pOn);
bool KPqxIsBulkDestruction();
/// Makes room among the records kept until the teardown ends for as many more: a teardown that
/// knows how many records it ends spares the list its growth.
void KPqxReserveDeferredRecords(int pCount);

} // namespace pqxsdk_2012_0
