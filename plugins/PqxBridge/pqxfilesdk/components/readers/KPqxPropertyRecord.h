#pragma once
/// \file KPqxPropertyRecord.h
/// One property record of a "Properties70" or "Properties60" block: its leading strings (name,
/// type name, data-type name, flag letters), then the value laid out by the value type of the
/// property it fills, then, for a user-defined property, its limits or enumeration items. The
/// version-6 and version-7 readers share the reading of one record; each walks its own block
/// and chooses the object a record fills.

#include "core/properties/KPqxProperty.h"
#include "core/string/KString.h"
#include "core/values/KPqxDataType.h"
#include "readers/KPqxPropertyFinder.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pqxsdk_2012_0 {

class KPqxBinaryDataSink;
class KPqxError;
class KPqxFieldRecordWalk;
class KPqxFieldValueReader;
class KPqxFile;
class KPqxObject;
class KPqxSdkManager;

class KPqxPropertyRecord
{
public:
    KPqxPropertyRecord() = default;
    // The name key points into the record's own text.
    KPqxPropertyRecord(const KPqxPropertyRecord &) = delete;
    KPqxPropertyRecord &operator=(const KPqxPropertyRecord &) = delete;

    /// The flag bits that letters of a record set or clear.
    static constexpr uint32_t cLetterBits[4] = {KPqxProperty::eAnimatable, KPqxProperty::eUser,
                                                KPqxProperty::eAnimated, KPqxProperty::eHidden};
    static constexpr char cLetters[4] = {'A', 'U', '+', 'H'};
    static constexpr uint32_t cLetterMask = cLetterBits[0] | cLetterBits[1] | cLetterBits[2] | cLetterBits[3];
    /// The high bits of an object's flag word that "ObjectFlags" leaves as they were.
    static constexpr uint32_t cKeptObjectFlags = 0xFFF00000u;

    /// Reads the leading strings of the current field: name, type name, the data-type name when
    /// the block has one ("Properties70"), flag letters.
    void Read(KPqxFile &pFile, bool pWithDataTypeName);
    /// The same for the record the walk began last, through the texts the finder kept for the
    /// record's place when its bytes are the ones kept (see `KPqxRecordTexts`), which are then
    /// kept for the next block. The finder must outlive the record's `ResolveDataType`.
    void Read(const KPqxFieldRecordWalk &pWalk, bool pWithDataTypeName, KPqxPropertyFinder &pFinder);

    bool IsUserDefined() const { return (mBits & KPqxProperty::eUser) != 0; }
    /// The letter "N": the property of a node's attribute.
    bool IsAttributeProperty() const { return mAttribute; }

    /// The manager's data type of the data-type name (of the type name when there is none),
    /// else the data type files name by the type name; undefined when neither has one.
    KPqxDataType ResolveDataType(const KPqxSdkManager &pManager) const
    {
        const std::string lName(mDataTypeName.empty() ? mTypeName : mDataTypeName), lTypeName(mTypeName);
        return ResolveDataType(pManager, lName.c_str(), lTypeName.c_str());
    }
    /// The same, through the finder's list of the types found; for texts the finder kept, the
    /// type kept with them while the process's list of data types is unchanged.
    KPqxDataType ResolveDataType(const KPqxSdkManager &pManager, KPqxPropertyFinder &pFinder) const
    {
        // The count is taken first: a type found under it is found under it again.
        const uint32_t lChanges = GetDataTypeListChanges();
        if (mTexts && mTexts->mTypeChanges == lChanges)
            return mTexts->mType;
        const KPqxDataType lType =
            pFinder.ResolveDataType(pManager, mDataTypeName.empty() ? mTypeName : mDataTypeName, mTypeName);
        // As the finder, only a type found is kept: a name may come to have one.
        if (mTexts && lType.Valid()) {
            mTexts->mType = lType;
            mTexts->mTypeChanges = lChanges;
        }
        return lType;
    }
    /// The manager's data type of the name, else the data type files name by the type name.
    static KPqxDataType ResolveDataType(const KPqxSdkManager &pManager, const char *pName, const char *pTypeName);
    /// Sets each of the flags "A", "U", "+" and "H" whose letter the record holds and clears
    /// the others, changing only those that differ.
    void ApplyFlags(KPqxProperty &pProperty) const;

    /// The property of the record's name (hierarchical, case-sensitive) on the object, else on
    /// the fallback object when one is given, else a new one on the object, looked up through
    /// the finder of the block. A hierarchical name ("a|b|c") makes its last part a child of the
    /// property its other parts name; when that parent is missing, nothing is made (invalid
    /// answer), or with the whole-name switch a property below the root named by the whole text.
    /// A property it makes has the record's flags set already.
    KPqxProperty FindOrCreate(KPqxPropertyFinder &pFinder, KPqxObject *pObject, const KPqxObject *pFallback,
                              const KPqxDataType &pDataType, bool pWholeNameWithoutParent);
    /// Sets the flags from the letters (unless the property was made by `FindOrCreate` for this
    /// record, with them), then reads the value (none for the data types that carry
    /// none) and, for a user-defined property, its limits or enumeration items.
    void Fill(KPqxProperty &pProperty, const KPqxDataType &pDataType, KPqxFile &pFile, KPqxError &pReaderError,
              bool pVersion6) const;

    /// The data types whose records carry no value: "event", "Action" and "Compound".
    static bool CarriesNoValue(const KPqxDataType &pDataType);
    /// Reads the values the property's own value type lays out and stores them; a blob is
    /// stored only when it decodes (errors in both holders otherwise), a date only when it
    /// parses. Answers the index read for an enumeration, else 0.
    static int ReadValue(KPqxFile &pFile, KPqxError &pReaderError, KPqxProperty &pProperty);
    /// The same for the property's value type known already; without the check, a value equal
    /// to an inherited one is stored all the same (`KPqxProperty::Set`).
    static int ReadValue(KPqxFile &pFile, KPqxError &pReaderError, KPqxProperty &pProperty, EPqxType pType,
                         bool pCheckInherited = true);
    /// The byte count of a blob value, then the chunks of the record's "BinaryData" fields into
    /// the sink, at most the count. A count below zero, or bytes that do not fit, set file
    /// error 11 and reader error 4; chunks that end before the count set file error 0 and
    /// reader error 0; both with "Error decoding binary data chunk.".
    static bool ReadBinaryData(KPqxFile &pFile, KPqxError &pReaderError, KPqxBinaryDataSink &pSink);
    /// The limits or enumeration items after the value of a user-defined property; the selected
    /// index of an enumeration is stored again after its items. Version 7 reads limits of codes
    /// 1 to 5 and 7 in their own type and of codes 8, 9, 11 and 12 as doubles; version 6 reads
    /// them for codes 1 to 12, each in its own type. Integers read two integers either way.
    static void ReadUserExtras(KPqxFile &pFile, KPqxProperty &pProperty, int pEnumIndex, bool pVersion6);
    /// Appends the items of a "~"-separated list. Without empties, every empty item is
    /// dropped; with them, only the one after a trailing separator (or of an empty list).
    static void AddEnumItems(KPqxProperty &pProperty, const KString &pItems, bool pKeepEmpty);
    /// The old word's kept high bits or'ed with the field's value.
    static uint32_t MergeObjectFlags(uint32_t pOld, int pValue) { return (pOld & cKeptObjectFlags) | uint32_t(pValue); }
    /// Stores both limits.
    static void SetLimits(KPqxProperty &pProperty, double pMin, double pMax);

private:
    /// `Read` through the value reader of the record. With texts to keep (`mTexts`), keeps them
    /// there when they are seen in place one after the other from the bytes on and fit, else
    /// empties them and forgets them.
    void Read(KPqxFieldValueReader &pValues, bool pWithDataTypeName, const unsigned char *pKeepFrom);
    /// A child of the parent with the record's flags, as `KPqxProperty::Create` without the
    /// duplicate check would make it before `ApplyFlags`.
    KPqxProperty Create(const KPqxProperty &pParent, const KPqxDataType &pDataType, const char *pName,
                        bool pNamePooled = false);
    /// The name followed by a zero byte, copied into the record's room.
    const char *TerminatedName();

    /// The texts where the file holds them, valid while the record's field is read; a text
    /// the file can only give in its scratch room (read again by the next text) is copied into
    /// the record's room first.
    std::string_view mName;
    std::string_view mTypeName;
    std::string_view mDataTypeName;
    // Kept from record to record, so that their room is made once per block.
    std::string mCopies[3];
    std::string mTerminatedName;
    /// The name as the look-ups take it (up to a zero byte), with its hash.
    KPqxPropertyFinder::NameKey mKey;
    uint32_t mBits = 0;
    bool mAttribute = false;
    /// The property last answered by `FindOrCreate` was made there.
    bool mCreated = false;
    /// The texts the finder keeps for the record read last, when they are its texts.
    KPqxRecordTexts *mTexts = nullptr;
};

/// Keeps the name index of an object's properties for one block: built at the start unless it
/// is in use already, and then left as it was found.
class KPqxPropertyNameIndexScope
{
public:
    explicit KPqxPropertyNameIndexScope(const KPqxObject *pObject);
    ~KPqxPropertyNameIndexScope();
    KPqxPropertyNameIndexScope(const KPqxPropertyNameIndexScope &) = delete;
    KPqxPropertyNameIndexScope &operator=(const KPqxPropertyNameIndexScope &) = delete;

private:
    KPqxPropertyHandle mRoot;
    bool mOwned = false;
};

} // namespace pqxsdk_2012_0
