#include "readers/KPqxPropertyFinder.h"

#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxPropertyPage.h"
#include "readers/KPqxPropertyRecord.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// Beyond this many holes in a class page's ids, checking that an object holds none of them
/// costs more than its own look-up.
constexpr size_t cMaxHoles = 32;
/// Beyond this many root properties of its own past its class page's ids, an object takes its
/// own look-up.
constexpr size_t cMaxOwnRoots = 32;
/// The pairs of type names kept in the list compared text by text; later ones are hashed.
constexpr size_t cMaxFirstTypes = 16;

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

KPqxPropertyFinder::KPqxPropertyFinder() = default;

KPqxPropertyFinder::~KPqxPropertyFinder() = default;

void KPqxPropertyFinder::EndBlock()
{
    mObjects.clear();
}

const KPqxPropertyFinder::ClassNames *KPqxPropertyFinder::NamesOf(const KPqxPropertyPage &pPage)
{
    // A class page only grows by new ids, so its limit tells when the list is out of date.
    ClassNames &lNames = mClasses[&pPage];
    const int lLimit = pPage.IdLimit();
    if (lNames.mIdLimit == lLimit)
        return lNames.mUsable ? &lNames : nullptr;
    lNames = ClassNames();
    lNames.mIdLimit = lLimit;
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
        if (lId != 0 && lEntry->mParentId == 0 && lDefinition && lDefinition->mName)
            lNames.mIds.emplace(lDefinition->mName, lId);
    }
    if (!lHolesUpTo(lLimit))
        return nullptr;
    lNames.mUsable = true;
    return &lNames;
}

KPqxPropertyFinder::ObjectState &KPqxPropertyFinder::StateOf(const KPqxObject &pObject)
{
    for (ObjectState &lState : mObjects)
        if (lState.mObject == &pObject)
            return lState;
    ObjectState &lState = mObjects.emplace_back();
    lState.mObject = &pObject;
    // The list answers for an object only when every root property it holds is one its class
    // page lists: no id at or past the class page's limit, none in a hole.
    const KPqxPropertyHandle &lRoot = pObject.GetRootProperty().GetHandle();
    const KPqxPropertyPage *lPage = lRoot.GetPage();
    const KPqxPropertyPage *lClass = lPage ? lPage->GetTemplate() : nullptr;
    const ClassNames *lNames = lClass && lRoot.GetId() == 0 ? NamesOf(*lClass) : nullptr;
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
        if (++lOwnIds > int(cMaxOwnRoots) || lNames->mIds.count(std::string_view(lDefinition->mName)) ||
            !lState.mCreated.emplace(lDefinition->mName, lId).second) {
            lState.mCreated.clear();
            return lState;
        }
    }
    lState.mClass = lNames;
    return lState;
}

KPqxProperty KPqxPropertyFinder::FindOwn(const KPqxObject &pObject, ObjectState &pState, const char *pName)
{
    if (!pState.mIndex)
        pState.mIndex = std::make_unique<KPqxPropertyNameIndexScope>(&pObject);
    return pObject.FindPropertyHierarchical(pName);
}

KPqxProperty KPqxPropertyFinder::Find(const KPqxObject &pObject, const char *pName)
{
    ObjectState &lState = StateOf(pObject);
    if (!lState.mClass || std::strchr(pName, '|'))
        return FindOwn(pObject, lState, pName);
    KPqxPropertyPage *lPage = pObject.GetRootProperty().GetHandle().GetPage();
    const std::string_view lName(pName);
    if (const auto lFound = lState.mClass->mIds.find(lName); lFound != lState.mClass->mIds.end()) {
        // The object's own definition must still carry the name below the root.
        const int lId = lFound->second;
        int lParent = -1;
        const KPqxPropertyDefinition *lDefinition = DefinitionAndParent(*lPage, lId, lParent);
        if (!lDefinition || !lDefinition->mName || lName != lDefinition->mName || lParent != 0)
            return FindOwn(pObject, lState, pName);
        return KPqxProperty(KPqxPropertyHandle(lPage, lId));
    }
    if (const auto lFound = lState.mCreated.find(lName); lFound != lState.mCreated.end())
        return KPqxProperty(KPqxPropertyHandle(lPage, lFound->second));
    return KPqxProperty();
}

KPqxDataType KPqxPropertyFinder::ResolveDataType(const KPqxSdkManager &pManager, const std::string &pName,
                                                 const std::string &pTypeName)
{
    const auto lMatches = [&](const FoundType &pFound) {
        return pFound.mName == pName && pFound.mTypeName == pTypeName;
    };
    if (mLastType < mFirstTypes.size() && lMatches(mFirstTypes[mLastType]))
        return mFirstTypes[mLastType].mType;
    for (size_t i = 0; i < mFirstTypes.size(); ++i)
        if (lMatches(mFirstTypes[i])) {
            mLastType = i;
            return mFirstTypes[i].mType;
        }
    const bool lListed = mFirstTypes.size() < cMaxFirstTypes;
    if (!lListed) {
        mDataTypeKey.assign(pName).push_back('\0');
        mDataTypeKey.append(pTypeName);
        if (const auto lFound = mDataTypes.find(mDataTypeKey); lFound != mDataTypes.end())
            return lFound->second;
    }
    // Only found types are kept: a name may come to have a type while a file is read.
    const KPqxDataType lType = KPqxPropertyRecord::ResolveDataType(pManager, pName.c_str(), pTypeName.c_str());
    if (!lType.Valid())
        return lType;
    if (lListed) {
        mLastType = mFirstTypes.size();
        mFirstTypes.push_back(FoundType{pName, pTypeName, lType});
    } else {
        mDataTypes.emplace(mDataTypeKey, lType);
    }
    return lType;
}

void KPqxPropertyFinder::Created(const KPqxObject &pObject, const char *pName, const KPqxProperty &pProperty)
{
    const KPqxPropertyHandle &lHandle = pProperty.GetHandle();
    ObjectState &lState = StateOf(pObject);
    if (!lState.mClass)
        return;
    // A property the list cannot answer for sends the object to its own look-up from now on.
    if (lHandle.GetPage() == pObject.GetRootProperty().GetHandle().GetPage() && lHandle.GetPage()->ParentId(lHandle.GetId()) == 0)
        lState.mCreated.emplace(pName, lHandle.GetId());
    else
        lState.mClass = nullptr;
}

} // namespace pqxsdk_2012_0
