#include "readers/KPqxPropertyFinder.h"

#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxPropertyPage.h"
#include "readers/KPqxPropertyRecord.h"
#include "system/KPqxPooledName.h"

#include <bit>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// Beyond this many holes in a class page's ids, checking that an object holds none of them
/// costs more than its own look-up.
constexpr size_t cMaxHoles = 32;
/// Beyond this many root properties of its own past its class page's ids, an object takes its
/// own look-up.
constexpr size_t cMaxOwnRoots = 32;
/// The most records of a block a class's steps keep.
constexpr size_t cMaxSteps = 4096;

/// The id's definition on the page and its parent id (-1 without entry), through one walk along
/// the template chain: the first page holding the id gives the parent, and the definition when
/// its entry has one; otherwise the definition comes from further up, as the page's own look-ups
/// answer.
const KPqxPropertyDefinition *DefinitionAndParent(const KPqxPropertyPage &pPage, int pId, int &outParent)
{
    const KPqxPropertyPage *lHolder = nullptr;
    const KPqxPropertyEntry *lEntry = pPage.GetEntry(pId, &lHolder);
    outParent = lEntry ? lEntry->mParentId : -1;
    if (!lEntry)
        return nullptr;
    if (lEntry->mDefinition)
        return lEntry->mDefinition;
    const KPqxPropertyPage *lAbove = lHolder->GetTemplate();
    return lAbove ? lAbove->GetDefinition(pId) : nullptr;
}

} // namespace

uint32_t KPqxPropertyFinder::NameIds::Hash(std::string_view pName, bool *outSeparator)
{
    // Eight bytes at a time, each word mixed in by a multiplication, then the tail byte by
    // byte; the length starts the hash, so that a name and its zero-padded form differ. A
    // separator "|" is looked for in the same words (the tail's padding holds none).
    constexpr uint64_t cOnes = 0x0101010101010101ull;
    constexpr uint64_t cBars = cOnes * uint8_t('|');
    uint64_t lBars = 0;
    uint64_t lHash = 0x9E3779B97F4A7C15ull ^ pName.size();
    const char *p = pName.data();
    size_t lLeft = pName.size();
    for (; lLeft >= 8; p += 8, lLeft -= 8) {
        uint64_t lWord;
        std::memcpy(&lWord, p, 8);
        const uint64_t lBarBytes = lWord ^ cBars;
        lBars |= (lBarBytes - cOnes) & ~lBarBytes;
        lHash = (lHash ^ lWord) * 0xFF51AFD7ED558CCDull;
        lHash ^= lHash >> 32;
    }
    // The tail's bytes in memory order, from at most two loads that may overlap (each byte
    // lands where the byte-by-byte form puts it).
    uint64_t lTail = 0;
    if constexpr (std::endian::native == std::endian::little) {
        if (lLeft && pName.size() >= 8) {
            std::memcpy(&lTail, p + lLeft - 8, 8);
            lTail >>= 8 * (8 - lLeft);
        } else if (lLeft >= 4) {
            uint32_t lLow, lHigh;
            std::memcpy(&lLow, p, 4);
            std::memcpy(&lHigh, p + lLeft - 4, 4);
            lTail = uint64_t(lLow) | (uint64_t(lHigh) << (8 * (lLeft - 4)));
        } else if (lLeft >= 2) {
            uint16_t lLow, lHigh;
            std::memcpy(&lLow, p, 2);
            std::memcpy(&lHigh, p + lLeft - 2, 2);
            lTail = uint64_t(lLow) | (uint64_t(lHigh) << (8 * (lLeft - 2)));
        } else if (lLeft == 1) {
            lTail = uint8_t(p[0]);
        }
    } else {
        for (size_t i = 0; i < lLeft; ++i)
            lTail |= uint64_t(uint8_t(p[i])) << (8 * i);
    }
    const uint64_t lBarBytes = lTail ^ cBars;
    lBars |= (lBarBytes - cOnes) & ~lBarBytes;
    if (outSeparator)
        *outSeparator = (lBars & (cOnes << 7)) != 0;
    lHash = (lHash ^ lTail) * 0xFF51AFD7ED558CCDull;
    return uint32_t(lHash ^ (lHash >> 32));
}

size_t KPqxPropertyFinder::NameIds::SlotOf(std::string_view pName, uint32_t pHash) const
{
    // Linear probing from the hash's slot to the name's slot or the first free one; the table
    // is never more than half full.
    const size_t lMask = mSlots.size() - 1;
    for (size_t i = pHash & lMask;; i = (i + 1) & lMask) {
        const Slot &lSlot = mSlots[i];
        if (lSlot.mId < 0 || (lSlot.mHash == pHash && lSlot.mLength == pName.size() &&
                              KPqxSameBytes(mTexts.data() + lSlot.mOffset, pName.data(), pName.size())))
            return i;
    }
}

int KPqxPropertyFinder::NameIds::Find(std::string_view pName, uint32_t pHash) const
{
    return mCount ? mSlots[SlotOf(pName, pHash)].mId : -1;
}

bool KPqxPropertyFinder::NameIds::Insert(std::string_view pName, uint32_t pHash, int pId)
{
    if (pId < 0)
        return false;
    if (2 * (mCount + 1) > mSlots.size())
        Grow();
    Slot &lSlot = mSlots[SlotOf(pName, pHash)];
    if (lSlot.mId >= 0)
        return false;
    lSlot = Slot{pHash, pId, uint32_t(mTexts.size()), uint32_t(pName.size())};
    mTexts.append(pName);
    ++mCount;
    return true;
}

void KPqxPropertyFinder::NameIds::Grow()
{
    std::vector<Slot> lOld(mSlots.size() < 16 ? 32 : 2 * mSlots.size(), Slot{0, -1, 0, 0});
    lOld.swap(mSlots);
    for (const Slot &lSlot : lOld)
        if (lSlot.mId >= 0)
            mSlots[SlotOf(std::string_view(mTexts.data() + lSlot.mOffset, lSlot.mLength), lSlot.mHash)] = lSlot;
}

void KPqxPropertyFinder::NameIds::Clear()
{
    if (mCount)
        for (Slot &lSlot : mSlots)
            lSlot.mId = -1;
    mCount = 0;
    mTexts.clear();
}

KPqxPropertyFinder::RoomScope::RoomScope(KPqxPropertyFinder &pFinder, KPqxObject *pObject, int pRecords)
    : mFinder(pFinder)
{
    mPage = pObject && pRecords > 0 ? pObject->RootProperty.GetHandle().GetPage() : nullptr;
    if (!mPage)
        return;
    mRecords = pRecords;
    mBytes = mPage->GetRecordBytes();
    mEntries = mPage->GetLocalCount();
    const auto lRoom = mFinder.mRooms.find(mPage->GetTemplate());
    if (lRoom != mFinder.mRooms.end() && lRoom->second.mRecords == pRecords)
        mPage->ReserveRecords(size_t(pRecords), lRoom->second.mBytes, size_t(lRoom->second.mEntries));
    else
        mPage->ReserveRecords(size_t(pRecords));
}

KPqxPropertyFinder::RoomScope::~RoomScope()
{
    if (!mPage)
        return;
    Room &lRoom = mFinder.mRooms[mPage->GetTemplate()];
    lRoom.mRecords = mRecords;
    lRoom.mBytes = mPage->GetRecordBytes() - mBytes;
    lRoom.mEntries = mPage->GetLocalCount() > mEntries ? mPage->GetLocalCount() - mEntries : 0;
}

KPqxPropertyFinder::KPqxPropertyFinder() = default;

KPqxPropertyFinder::~KPqxPropertyFinder() = default;

KPqxRecordTexts *KPqxPropertyFinder::AddRecordTexts(int pPlace)
{
    if (pPlace < 0 || pPlace >= cRecordTextPlaces)
        return nullptr;
    try {
        mRecordTexts.resize(size_t(pPlace) + 1);
    } catch (...) {
        return nullptr;
    }
    return &mRecordTexts[size_t(pPlace)];
}

void KPqxPropertyFinder::EndBlock()
{
    // The states keep their tables' room; the name indexes built for the block end now.
    for (size_t i = 0; i < mObjectCount; ++i) {
        ObjectState &lState = mObjects[i];
        StopRecording(lState);
        lState.mIndex.reset();
        lState.mCreated.Clear();
        lState.mObject = nullptr;
        lState.mClass = nullptr;
        lState.mOnSteps = false;
        lState.mStep = 0;
        lState.mNewStep = false;
        lState.mMadeOnSteps.clear();
    }
    mObjectCount = 0;
    mStepPooled = nullptr;
    mPendingStep = nullptr;
}

KPqxPropertyFinder::ClassNames *KPqxPropertyFinder::NamesOf(const KPqxPropertyPage &pPage)
{
    // A class page only grows by new ids, so its limit tells when the list is out of date.
    ClassNames &lNames = mClasses[&pPage];
    const int lLimit = pPage.IdLimit();
    if (lNames.mIdLimit == lLimit)
        return lNames.mUsable ? &lNames : nullptr;
    // Objects of the block that go by the old list's steps leave them while they can still be
    // read.
    for (size_t i = 0; i < mObjectCount; ++i)
        if (mObjects[i].mClass == &lNames && mObjects[i].mOnSteps)
            LeaveSteps(mObjects[i], false);
    mPendingStep = nullptr;
    lNames = ClassNames();
    lNames.mIdLimit = lLimit;
    lNames.mGeneration = ++mGenerations;
    int lNext = 0;
    // Notes the ids from the next one expected up to the one given as holes; false past the
    // most that are checked.
    const auto lHolesUpTo = [&](int pId) {
        for (; lNext < pId; ++lNext) {
            if (lNames.mHoles.size() == cMaxHoles)
                return false;
            lNames.mHoles.push_back(lNext);
        }
        return true;
    };
    KPqxPropertyEntry *lEntry = pPage.GetEntry(0);
    for (int lId = 0; lId >= 0; lId = pPage.NextId(lId, &lEntry)) {
        if (!lEntry)
            continue;
        if (!lHolesUpTo(lId))
            return nullptr;
        lNext = lId + 1;
        const KPqxPropertyDefinition *lDefinition = pPage.GetDefinition(lId);
        if (lId != 0 && lEntry->mParentId == 0 && lDefinition && lDefinition->mName) {
            const std::string_view lName(lDefinition->mName);
            lNames.mIds.Insert(lName, NameIds::Hash(lName), lId);
        }
    }
    if (!lHolesUpTo(lLimit))
        return nullptr;
    lNames.mUsable = true;
    return &lNames;
}

KPqxPropertyFinder::ObjectState &KPqxPropertyFinder::StateOf(const KPqxObject &pObject)
{
    // A block's records mostly fill one object.
    if (mLastObject < mObjectCount && mObjects[mLastObject].mObject == &pObject)
        return mObjects[mLastObject];
    for (size_t i = 0; i < mObjectCount; ++i)
        if (mObjects[i].mObject == &pObject) {
            mLastObject = i;
            return mObjects[i];
        }
    if (mObjectCount == mObjects.size())
        mObjects.emplace_back();
    mLastObject = mObjectCount;
    ObjectState &lState = mObjects[mObjectCount++];
    lState.mObject = &pObject;
    // The list answers for an object only when every root property it holds is one its class
    // page lists: no id at or past the class page's limit, none in a hole.
    const KPqxPropertyHandle &lRoot = pObject.GetRootProperty().GetHandle();
    const KPqxPropertyPage *lPage = lRoot.GetPage();
    const KPqxPropertyPage *lClass = lPage ? lPage->GetTemplate() : nullptr;
    ClassNames *lNames = lClass && lRoot.GetId() == 0 ? NamesOf(*lClass) : nullptr;
    if (!lNames)
        return lState;
    for (const int lHole : lNames->mHoles)
        if (lPage->GetEntry(lHole))
            return lState;
    // Ids at or past the class page's limit are the object's own (a class template's or an
    // earlier block's properties): up to a few, their root names join the object's list, each
    // with its id, as long as no name repeats one the class or the object already lists.
    int lOwnIds = 0;
    KPqxPropertyEntry *lEntry = nullptr;
    for (int lId = lPage->NextId(lNames->mIdLimit - 1, &lEntry); lId >= 0; lId = lPage->NextId(lId, &lEntry)) {
        const KPqxPropertyDefinition *lDefinition = lPage->GetDefinition(lId);
        if (!lEntry || lEntry->mParentId != 0 || !lDefinition || !lDefinition->mName)
            continue;
        const std::string_view lName(lDefinition->mName);
        const uint32_t lHash = NameIds::Hash(lName);
        if (++lOwnIds > int(cMaxOwnRoots) || lNames->mIds.Find(lName, lHash) >= 0 ||
            !lState.mCreated.Insert(lName, lHash, lId)) {
            lState.mCreated.Clear();
            return lState;
        }
    }
    lState.mClass = lNames;
    // An object without root properties of its own beyond its class's goes by the class's
    // steps, as the objects before it did.
    if (lOwnIds == 0) {
        lState.mOnSteps = true;
        lState.mStep = 0;
        lState.mGeneration = lNames->mGeneration;
    }
    return lState;
}

void KPqxPropertyFinder::StopRecording(ObjectState &pState)
{
    if (pState.mRecording && pState.mClass && pState.mClass->mGeneration == pState.mGeneration)
        pState.mClass->mStepsInUse = false;
    pState.mRecording = false;
}

void KPqxPropertyFinder::LeaveSteps(ObjectState &pState, bool pRecord)
{
    pState.mOnSteps = false;
    pState.mNewStep = false;
    ClassNames *lClass = pState.mClass;
    if (!lClass || lClass->mGeneration != pState.mGeneration) {
        pState.mMadeOnSteps.clear();
        return;
    }
    // The names made on the steps join the object's list now.
    for (const auto &[lAt, lId] : pState.mMadeOnSteps) {
        const Step &lStep = lClass->mSteps[lAt];
        pState.mCreated.Insert(std::string_view(lClass->mStepTexts.data() + lStep.mOffset, lStep.mLength), lStep.mHash,
                               lId);
    }
    pState.mMadeOnSteps.clear();
    if (!pRecord || lClass->mStepsInUse)
        return;
    // The steps before the object's place are its own records already. Any other object on
    // the steps leaves them first, since they are to change.
    for (size_t i = 0; i < mObjectCount; ++i)
        if (&mObjects[i] != &pState && mObjects[i].mClass == lClass && mObjects[i].mOnSteps)
            LeaveSteps(mObjects[i], false);
    mPendingStep = nullptr;
    if (pState.mStep < lClass->mSteps.size()) {
        lClass->mSteps.resize(pState.mStep);
        lClass->mStepTexts.resize(pState.mStep ? lClass->mSteps.back().mOffset + lClass->mSteps.back().mLength : 0);
        lClass->mNewNames.Clear();
        for (const Step &lStep : lClass->mSteps)
            if (lStep.mId < 0)
                lClass->mNewNames.Insert(std::string_view(lClass->mStepTexts.data() + lStep.mOffset, lStep.mLength),
                                         lStep.mHash, 0);
    }
    lClass->mStepsInUse = true;
    pState.mRecording = true;
}

KPqxProperty KPqxPropertyFinder::FindRecord(const KPqxObject &pObject, const NameKey &pKey)
{
    mStepPooled = nullptr;
    mPendingStep = nullptr;
    ObjectState &lState = StateOf(pObject);
    ClassNames *lClass = lState.mClass;
    lState.mNewStep = false;
    if (lState.mOnSteps) {
        if (lClass && lClass->mGeneration == lState.mGeneration && !pKey.mHierarchical &&
            lState.mStep < lClass->mSteps.size()) {
            const Step &lStep = lClass->mSteps[lState.mStep];
            if (lStep.mHash == pKey.mHash && lStep.mLength == pKey.mName.size() &&
                KPqxSameBytes(lClass->mStepTexts.data() + lStep.mOffset, pKey.mName.data(), pKey.mName.size())) {
                if (lStep.mId < 0) {
                    // Neither the class nor an earlier record names it, as for the objects before.
                    ++lState.mStep;
                    lState.mNewStep = true;
                    mStepPooled = lStep.mPooled;
                    return KPqxProperty();
                }
                // The object's own definition must still carry the name below the root.
                KPqxPropertyPage *lPage = pObject.GetRootProperty().GetHandle().GetPage();
                int lParent = -1;
                const KPqxPropertyDefinition *lDefinition = DefinitionAndParent(*lPage, lStep.mId, lParent);
                if (lDefinition && lDefinition->mName && pKey.mName == lDefinition->mName && lParent == 0) {
                    ++lState.mStep;
                    return KPqxProperty(KPqxPropertyHandle(lPage, lStep.mId));
                }
            }
        }
        LeaveSteps(lState);
    }
    Source lSource = Source::eNone;
    const KPqxProperty lFound = FindIn(pObject, lState, pKey, lSource);
    if (!lState.mRecording)
        return lFound;
    if (lClass != lState.mClass || !lClass || lClass->mGeneration != lState.mGeneration ||
        (lSource != Source::eClass && lSource != Source::eNone) || lClass->mSteps.size() >= cMaxSteps ||
        (lSource == Source::eNone && !lClass->mNewNames.Insert(pKey.mName, pKey.mHash, 0))) {
        // An answer of another kind ends the steps here.
        StopRecording(lState);
        return lFound;
    }
    const int lId = lSource == Source::eClass ? lFound.GetHandle().GetId() : -1;
    lClass->mSteps.push_back(Step{uint32_t(lClass->mStepTexts.size()), uint32_t(pKey.mName.size()), pKey.mHash, lId,
                                  nullptr});
    lClass->mStepTexts.append(pKey.mName);
    ++lState.mStep;
    if (lId < 0)
        mPendingStep = &lClass->mSteps.back();
    return lFound;
}

KPqxProperty KPqxPropertyFinder::FindOwn(const KPqxObject &pObject, ObjectState &pState, std::string_view pName)
{
    if (!pState.mIndex)
        pState.mIndex = std::make_unique<KPqxPropertyNameIndexScope>(&pObject);
    return pObject.FindPropertyHierarchical(mOwnName.assign(pName).c_str());
}

KPqxPropertyFinder::NameKey KPqxPropertyFinder::NameKey::Of(std::string_view pText)
{
    // The look-ups take the name up to a zero byte.
    return OfText(std::string_view(pText.data(), ::strnlen(pText.data(), pText.size())));
}

KPqxPropertyFinder::NameKey KPqxPropertyFinder::NameKey::OfText(std::string_view pName)
{
    // The hash notes a separator on the way.
    NameKey lKey{pName, 0, false};
    lKey.mHash = NameIds::Hash(pName, &lKey.mHierarchical);
    return lKey;
}

const char *KPqxPropertyFinder::PooledName(const NameKey &pKey)
{
    // The step that answered the name last knows it, or is to.
    if (const char *lKnown = mStepPooled) {
        mStepPooled = nullptr;
        return lKnown;
    }
    Step *lPending = mPendingStep;
    mPendingStep = nullptr;
    const char *lPooled = nullptr;
    if (const int lIndex = mPooledIds.Find(pKey.mName, pKey.mHash); lIndex >= 0) {
        lPooled = mPooledNames[size_t(lIndex)];
    } else {
        lPooled = MakePooledName(std::string(pKey.mName).c_str());
        if (lPooled && mPooledIds.Insert(pKey.mName, pKey.mHash, int(mPooledNames.size())))
            mPooledNames.push_back(lPooled);
    }
    if (lPending)
        lPending->mPooled = lPooled;
    return lPooled;
}

KPqxProperty KPqxPropertyFinder::Find(const KPqxObject &pObject, const NameKey &pKey)
{
    Source lSource = Source::eNone;
    return FindIn(pObject, StateOf(pObject), pKey, lSource);
}

KPqxProperty KPqxPropertyFinder::FindIn(const KPqxObject &pObject, ObjectState &pState, const NameKey &pKey,
                                        Source &outSource)
{
    // A look-up outside the object's records of the block takes it off the steps.
    if (pState.mOnSteps)
        LeaveSteps(pState);
    const std::string_view lText = pKey.mName;
    outSource = Source::eOwn;
    if (!pState.mClass || pKey.mHierarchical)
        return FindOwn(pObject, pState, lText);
    KPqxPropertyPage *lPage = pObject.GetRootProperty().GetHandle().GetPage();
    const std::string_view lName = pKey.mName;
    const uint32_t lHash = pKey.mHash;
    if (const int lId = pState.mClass->mIds.Find(lName, lHash); lId >= 0) {
        // The object's own definition must still carry the name below the root.
        int lParent = -1;
        const KPqxPropertyDefinition *lDefinition = DefinitionAndParent(*lPage, lId, lParent);
        if (!lDefinition || !lDefinition->mName || lName != lDefinition->mName || lParent != 0)
            return FindOwn(pObject, pState, lText);
        outSource = Source::eClass;
        return KPqxProperty(KPqxPropertyHandle(lPage, lId));
    }
    if (const int lId = pState.mCreated.Find(lName, lHash); lId >= 0) {
        outSource = Source::eCreated;
        return KPqxProperty(KPqxPropertyHandle(lPage, lId));
    }
    outSource = Source::eNone;
    return KPqxProperty();
}

KPqxDataType KPqxPropertyFinder::ResolveDataTypeSlowly(const KPqxSdkManager &pManager, std::string_view pName,
                                                       std::string_view pTypeName)
{
    // What was found under another count of changes may now be found otherwise.
    const uint32_t lChanges = GetDataTypeListChanges();
    if (mFoundListChanges != lChanges) {
        mFoundTypes.clear();
        mFoundPlaces.clear();
        mTypeSlots.fill(0);
        mFoundListChanges = lChanges;
    }
    mDataTypeKey.assign(pName).push_back('\0');
    mDataTypeKey.append(pTypeName);
    uint32_t lPlace = 0;
    if (const auto lFound = mFoundPlaces.find(mDataTypeKey); lFound != mFoundPlaces.end()) {
        lPlace = lFound->second;
    } else {
        // Only found types are kept: a name may come to have a type while a file is read.
        const std::string lName(pName), lTypeName(pTypeName);
        const KPqxDataType lType = KPqxPropertyRecord::ResolveDataType(pManager, lName.c_str(), lTypeName.c_str());
        if (!lType.Valid())
            return lType;
        lPlace = uint32_t(mFoundTypes.size());
        mFoundTypes.push_back(FoundType{lName, lTypeName, lType});
        mFoundPlaces.emplace(mDataTypeKey, lPlace);
    }
    // The pair goes first, the one there before second.
    const size_t lSlot = TypeSlotOf(pName, pTypeName);
    if (mTypeSlots[lSlot])
        mTypeSlots[lSlot + 1] = mTypeSlots[lSlot];
    mTypeSlots[lSlot] = lPlace + 1;
    return mFoundTypes[lPlace].mType;
}

void KPqxPropertyFinder::Created(const KPqxObject &pObject, const NameKey &pKey, const KPqxProperty &pProperty,
                                 bool pBelowRoot)
{
    const KPqxPropertyHandle &lHandle = pProperty.GetHandle();
    ObjectState &lState = StateOf(pObject);
    if (!lState.mClass)
        return;
    // A property the list cannot answer for sends the object to its own look-up from now on.
    // The list answers for an object whose root property has id 0 only, so a child of its root
    // is one of id 0 there.
    if (lHandle.GetPage() == pObject.GetRootProperty().GetHandle().GetPage() &&
        (pBelowRoot || lHandle.GetPage()->ParentId(lHandle.GetId()) == 0)) {
        // A name of a step stays the step's until the object leaves the steps.
        if (lState.mOnSteps && lState.mNewStep)
            lState.mMadeOnSteps.emplace_back(lState.mStep - 1, lHandle.GetId());
        else
            lState.mCreated.Insert(pKey.mName, pKey.mHash, lHandle.GetId());
        lState.mNewStep = false;
    } else {
        StopRecording(lState);
        LeaveSteps(lState, false);
        lState.mClass = nullptr;
    }
}

} // namespace pqxsdk_2012_0
