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

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxPropertyPage;
class KStringList;

/// The header of a block of memory holding several records made together (an entry with its
/// definition and value): each record points at it, and the block goes back with the last of
/// them, whoever holds them by then.
struct KPqxPropertyEntry;
struct KPqxPropertyValue;

struct KPqxRecordBlock
{
    int mParts = 0;
    /// Room of the block for a value record not made yet, or null.
    KPqxPropertyValue *mValueRoom = nullptr;
};

constexpr uint32_t kPqxAllFlags = 0x7FFF;
/// A new entry's flags word: every mask bit set, every value clear.
constexpr uint32_t kPqxNewEntryFlags = kPqxAllFlags << 16;

struct KPqxPropertyDefinition
{
    int mRefCount = 0;
    KPqxPooledName mName = nullptr;
    KPqxPooledName mLabel = nullptr;
    EPqxType mType = ePqxUndefined;
    KPqxPropertyPage *mDataType = nullptr;
    int mTag = 0;
    void *mLimits[4] = {};
    /// The type each limit's storage was made for.
    EPqxType mLimitTypes[4] = {};
    void *mUserPointer = nullptr;
    KStringList *mEnumList = nullptr;
    /// The block the record shares with others, or null for a block of its own.
    KPqxRecordBlock *mBlock = nullptr;
};

struct KPqxPropertyValue
{
    int mRefCount = 0;
    EPqxType mType = ePqxUndefined;
    /// The value: `mInline` for a plain value that fits there, else a block of its own.
    void *mData = nullptr;
    /// Room for a plain value of up to four doubles, so that reading such a value touches the
    /// record's own memory only.
    alignas(8) unsigned char mInline[32] = {};
    /// The block the record shares with others, or null for a block of its own.
    KPqxRecordBlock *mBlock = nullptr;

    bool HoldsInline() const { return mData == mInline; }
};

/// The connections of one entry: a point owned by the record, bound to its page and id.
class KPqxConnectionRecord final : public KPqxLinkOwner
{
public:
    KPqxConnectionRecord(KPqxPropertyPage *pPage, int pId);
    ~KPqxConnectionRecord() override;

    int mRefCount = 0;
    KPqxLinkPoint mPoint;
    KPqxPropertyPage *mPage;
    int mId;
    /// Released during a teardown and kept until it ends.
    bool mReleased = false;

    bool LinkMatches(const KPqxCriteria &pCriteria) const override;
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
/// without memory.
KPqxPropertyEntry *NewPropertyRecords(const char *pName, KPqxPropertyPage *pDataType, int pParentId, uint32_t pFlags,
                                      bool pNamePooled = false);
/// An entry without parts, as `NewPropertyEntry` makes it, in a block with room for the value
/// record that the entry of an instance mostly comes to hold (see `CopyPropertyValueBeside`).
KPqxPropertyEntry *NewPropertyEntryWithValueRoom(int pParentId, uint32_t pFlags);
/// Releases the three parts and frees the record.
void ReleasePropertyEntry(KPqxPropertyEntry *pEntry);

/// The calling thread's switch of a teardown that destroys many objects at once; switching it off
/// frees the connection records released meanwhile.
void KPqxSetBulkDestruction(bool pOn);
bool KPqxIsBulkDestruction();

} // namespace pqxsdk_2012_0
