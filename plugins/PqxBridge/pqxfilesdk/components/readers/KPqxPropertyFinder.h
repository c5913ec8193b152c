#pragma once
/// \file KPqxPropertyFinder.h
/// Finds the properties that the records of property blocks name, for one reader, without
/// building each object's name index (a walk over every property its class defines) for every
/// block. Property ids are shared by a class page and every object page instanced from it, so
/// the names of a class page's root properties are listed once per class page, and every
/// answer from that list is checked against the object. The root properties a block creates are
/// remembered until the block ends. An object that may hold root properties of its own beyond
/// its class's, a class page whose ids leave many holes, an answer the check refuses and
/// hierarchical names take the object's own look-up, with its name index kept for the rest of
/// the block.

#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxDataType.h"
#include "readers/KPqxRecordTexts.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pqxsdk_2012_0 {

/// Whether the bytes are equal: names of up to sixteen bytes (most) through at most two loads
/// of each, which may overlap, longer ones through `memcmp`.
inline bool KPqxSameBytes(const char *a, const char *b, size_t pCount)
{
    const auto lSame = [&](auto pWord) {
        decltype(pWord) lA1, lA2, lB1, lB2;
        const size_t lLast = pCount - sizeof pWord;
        std::memcpy(&lA1, a, sizeof pWord), std::memcpy(&lB1, b, sizeof pWord);
        std::memcpy(&lA2, a + lLast, sizeof pWord), std::memcpy(&lB2, b + lLast, sizeof pWord);
        return ((lA1 ^ lB1) | (lA2 ^ lB2)) == 0;
    };
    if (pCount > 16)
        return std::memcmp(a, b, pCount) == 0;
    if (pCount >= 8)
        return lSame(uint64_t());
    if (pCount >= 4)
        return lSame(uint32_t());
    if (pCount >= 2)
        return lSame(uint16_t());
    return pCount == 0 || *a == *b;
}

class KPqxObject;
class KPqxPropertyNameIndexScope;
class KPqxPropertyPage;
class KPqxSdkManager;

class KPqxPropertyFinder
{
public:
    KPqxPropertyFinder();
    ~KPqxPropertyFinder();
    KPqxPropertyFinder(const KPqxPropertyFinder &) = delete;
    KPqxPropertyFinder &operator=(const KPqxPropertyFinder &) = delete;

    /// Brackets the records of one block: what the finder learnt about its objects ends with it.
    class BlockScope
    {
    public:
        explicit BlockScope(KPqxPropertyFinder &pFinder)
            : mFinder(pFinder)
        {
            mFinder.EndBlock();
        }
        ~BlockScope() { mFinder.EndBlock(); }
        BlockScope(const BlockScope &) = delete;
        BlockScope &operator=(const BlockScope &) = delete;

    private:
        KPqxPropertyFinder &mFinder;
    };

    /// Brackets the records of one block that fill an object: makes room on its page for what
    /// the last block of as many records took on an object of its class (for the records at
    /// their largest the first time), and notes what this block takes as it ends.
    class RoomScope
    {
    public:
        RoomScope(KPqxPropertyFinder &pFinder, KPqxObject *pObject, int pRecords);
        ~RoomScope();
        RoomScope(const RoomScope &) = delete;
        RoomScope &operator=(const RoomScope &) = delete;

    private:
        KPqxPropertyFinder &mFinder;
        KPqxPropertyPage *mPage = nullptr;
        int mRecords = 0;
        size_t mBytes = 0;
        int mEntries = 0;
    };

    /// A name with what the look-ups need of it, worked out once: its hash and whether it is
    /// hierarchical. The text must outlive the key.
    struct NameKey
    {
        std::string_view mName;
        uint32_t mHash = 0;
        bool mHierarchical = false;
        static NameKey Of(std::string_view pName);
        /// The same for a name known to hold no zero byte.
        static NameKey OfText(std::string_view pName);
    };

    /// The property of the name (hierarchical, case-sensitive) on the object, as the object's
    /// own look-up answers; invalid when it has none.
    KPqxProperty Find(const KPqxObject &pObject, const char *pName) { return Find(pObject, NameKey::Of(pName)); }
    KPqxProperty Find(const KPqxObject &pObject, const NameKey &pKey);
    /// The same for the name of the block's next record on the object: the records of a
    /// class's objects mostly come in the same order with the same names, so a record whose
    /// name is the one the class's last block had in its place, after the same names before
    /// it, is answered as that one was (a property of the class checked against the object,
    /// or none) without a look-up by name.
    KPqxProperty FindRecord(const KPqxObject &pObject, const NameKey &pKey);
    /// The data type `KPqxPropertyRecord::ResolveDataType` gives the names, kept per pair of
    /// names once found.
    KPqxDataType ResolveDataType(const KPqxSdkManager &pManager, const std::string &pName, const std::string &pTypeName)
    {
        return ResolveDataType(pManager, std::string_view(pName), std::string_view(pTypeName));
    }
    /// The same for texts seen where they are held: a pair found before, under the same list of
    /// the process's data types, is answered from one of the two slots its lengths and end
    /// bytes choose.
    KPqxDataType ResolveDataType(const KPqxSdkManager &pManager, std::string_view pName, std::string_view pTypeName)
    {
        if (mFoundListChanges == GetDataTypeListChanges()) {
            const size_t lSlot = TypeSlotOf(pName, pTypeName);
            for (size_t w = 0; w < 2; ++w)
                if (const uint32_t lIndex = mTypeSlots[lSlot + w]) {
                    const FoundType &lFound = mFoundTypes[lIndex - 1];
                    if (SameTypeText(lFound.mName, pName) && SameTypeText(lFound.mTypeName, pTypeName))
                        return lFound.mType;
                }
        }
        return ResolveDataTypeSlowly(pManager, pName, pTypeName);
    }
    /// The pool string of the name (`MakePooledName`), kept once made: the pool keeps its strings
    /// while any manager lives, so for as long as the reader does. Null as the pool answers.
    const char *PooledName(const NameKey &pKey);
    /// Remembers a property just created on the object under the name; one the caller made
    /// below the object's root property need not be checked for it.
    void Created(const KPqxObject &pObject, const NameKey &pKey, const KPqxProperty &pProperty,
                 bool pBelowRoot = false);
    /// Forgets the objects of the block, ending the name indexes built for them.
    void EndBlock();
    /// The texts kept for the record at the place of its block (see `KPqxRecordTexts`), made
    /// empty on first use; null for a place past the first `cRecordTextPlaces` or when memory
    /// runs out. Valid until the next call.
    KPqxRecordTexts *RecordTextsAt(int pPlace)
    {
        if (pPlace >= 0 && size_t(pPlace) < mRecordTexts.size())
            return &mRecordTexts[size_t(pPlace)];
        return AddRecordTexts(pPlace);
    }
    static constexpr int cRecordTextPlaces = 512;

private:
    /// Names with an id each, in one open-addressed table whose texts share one buffer; emptying
    /// it keeps its room for the next block. The first id given for a name stays.
    class NameIds
    {
    public:
        /// With a flag to set: whether the name holds the separator "|".
        static uint32_t Hash(std::string_view pName, bool *outSeparator = nullptr);
        /// The name's id, or -1.
        int Find(std::string_view pName, uint32_t pHash) const;
        /// False, changing nothing, when the name is listed already.
        bool Insert(std::string_view pName, uint32_t pHash, int pId);
        void Clear();

    private:
        struct Slot
        {
            uint32_t mHash;
            /// -1 for a free slot.
            int mId;
            uint32_t mOffset;
            uint32_t mLength;
        };
        size_t SlotOf(std::string_view pName, uint32_t pHash) const;
        void Grow();

        std::vector<Slot> mSlots;
        std::string mTexts;
        size_t mCount = 0;
    };
    /// One record of a block as `FindRecord` answered it on an object of the class page that
    /// held no root property beyond its class's: its name, and the class's id it named or -1
    /// for a name neither the class nor an earlier record of the block held.
    struct Step
    {
        uint32_t mOffset;
        uint32_t mLength;
        uint32_t mHash;
        int mId;
        /// The pool string of a name of id -1 once asked for (`PooledName`), else null.
        const char *mPooled;
    };
    /// The root property names of a class page, each with its lowest id.
    struct ClassNames
    {
        int mIdLimit = -1;
        /// The ids below the limit that the class chain does not hold.
        std::vector<int> mHoles;
        NameIds mIds;
        bool mUsable = false;
        /// Tells the lists made for a page apart, so that an object's place in the steps of
        /// an earlier list is not taken for one in the new list.
        uint64_t mGeneration = 0;
        /// The records of the last block that an object of the class went through, in order,
        /// with their texts in one buffer; an object of the block in progress may be adding
        /// to them.
        std::vector<Step> mSteps;
        std::string mStepTexts;
        /// The names of the steps of id -1: each is there once, so that the object that
        /// created one is never told by a later step that it holds none of that name.
        NameIds mNewNames;
        bool mStepsInUse = false;
    };
    /// What one block learnt about one object.
    struct ObjectState
    {
        const KPqxObject *mObject = nullptr;
        /// The names of the object's class page; null when the object takes its own look-up.
        ClassNames *mClass = nullptr;
        std::unique_ptr<KPqxPropertyNameIndexScope> mIndex;
        NameIds mCreated;
        /// The object's records so far match the class's steps (`mStep` of them) of the list
        /// of that generation.
        bool mOnSteps = false;
        /// The object's answers are added to the class's steps.
        bool mRecording = false;
        size_t mStep = 0;
        uint64_t mGeneration = 0;
        /// The last `FindRecord` answered from a step of id -1.
        bool mNewStep = false;
        /// While on the steps: the properties made at steps of id -1, by step, which join
        /// `mCreated` as the object leaves the steps (until then the steps answer for them).
        std::vector<std::pair<size_t, int>> mMadeOnSteps;
    };

    ObjectState &StateOf(const KPqxObject &pObject);
    ClassNames *NamesOf(const KPqxPropertyPage &pPage);
    /// Where `FindIn` found its answer.
    enum class Source
    {
        eClass,
        eCreated,
        eNone,
        eOwn
    };
    KPqxProperty FindIn(const KPqxObject &pObject, ObjectState &pState, const NameKey &pKey, Source &outSource);
    /// Takes the object off the class's steps; while no other object adds to them, its own
    /// answers replace those from its place on (with the recording switch).
    void LeaveSteps(ObjectState &pState, bool pRecord = true);
    /// Ends the object's additions to the class's steps.
    static void StopRecording(ObjectState &pState);
    /// The pool string the last `FindRecord` knew for its name from a step (null: none), and
    /// the step that `PooledName` is to note one for.
    const char *mStepPooled = nullptr;
    Step *mPendingStep = nullptr;
    uint64_t mGenerations = 0;
    KPqxProperty FindOwn(const KPqxObject &pObject, ObjectState &pState, std::string_view pName);
    /// The state of the object the finder was last asked about, checked first.
    size_t mLastObject = 0;

    std::unordered_map<const KPqxPropertyPage *, ClassNames> mClasses;
    /// What the last block of a record count took on an object of a class page: the bytes of
    /// its record blocks and the entries it added to the page's map.
    struct Room
    {
        int mRecords = -1;
        size_t mBytes = 0;
        int mEntries = 0;
    };
    std::unordered_map<const KPqxPropertyPage *, Room> mRooms;
    /// The block's objects are the first `mObjectCount`; the others keep their room for the next.
    std::vector<ObjectState> mObjects;
    size_t mObjectCount = 0;
    /// A data type found for a pair of names.
    struct FoundType
    {
        std::string mName;
        std::string mTypeName;
        KPqxDataType mType;
    };
    /// Pairs of slots, each holding 0 or the place after a found pair's in the list.
    static constexpr int cTypeSlotBits = 8;
    /// The first of the two slots of a pair: a file names few pairs, over and over, and most
    /// differ in their lengths or the first and last bytes of their names.
    static size_t TypeSlotOf(std::string_view pName, std::string_view pTypeName)
    {
        uint32_t lKey = uint32_t(uint8_t(pName.size())) | uint32_t(uint8_t(pTypeName.size())) << 8;
        if (!pName.empty())
            lKey |= uint32_t(uint8_t(pName.front())) << 16 | uint32_t(uint8_t(pName.back())) << 24;
        return size_t((lKey * 0x9E3779B1u) >> (32 - cTypeSlotBits)) & ~size_t(1);
    }
    /// Whether the texts are the same.
    static bool SameTypeText(const std::string &pKept, std::string_view pText)
    {
        return pKept.size() == pText.size() && KPqxSameBytes(pKept.data(), pText.data(), pText.size());
    }
    /// `ResolveDataType` for a pair its slots do not hold: from the pairs found under the list's
    /// count of changes, else from the manager, and then put first in its slots.
    KPqxDataType ResolveDataTypeSlowly(const KPqxSdkManager &pManager, std::string_view pName,
                                       std::string_view pTypeName);
    /// Every pair found while the process's list of data types had the count of changes (0, which
    /// the list never has, before the first), with its place by the two names joined with a zero
    /// byte.
    uint32_t mFoundListChanges = 0;
    std::vector<FoundType> mFoundTypes;
    std::unordered_map<std::string, uint32_t> mFoundPlaces;
    std::string mDataTypeKey;
    std::array<uint32_t, size_t(1) << cTypeSlotBits> mTypeSlots{};
    /// The name the object's own look-up is given, followed by a zero byte.
    std::string mOwnName;
    /// The pool strings of the names seen, by index.
    NameIds mPooledIds;
    std::vector<const char *> mPooledNames;
    /// `RecordTextsAt` for a place not kept yet.
    KPqxRecordTexts *AddRecordTexts(int pPlace);
    std::vector<KPqxRecordTexts> mRecordTexts;
};

} // namespace pqxsdk_2012_0
