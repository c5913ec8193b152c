#include "scene/KPqxCharacter.h"

#include "core/values/KPqxDataType.h"
#include "scene/KPqxControlSetCopy.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxNode.h"

#include <cstdio>

namespace pqxsdk_2012_0 {

namespace {

const char *const cCharacterErrors[] = {"internal error"};

constexpr int cCharacterLinkCount = eCharacterNodeCount;
constexpr int cCharacterLinkTagBase = 1000;
constexpr int cCharacterLinkKind = 0;

// Rows of the object properties that take the input.
constexpr int cCharacterSourceObjectRow = 0;
constexpr int cCharacterInputRow = 3;
constexpr int cControlSetInputRow = 4;

bool IsCharacterLinkId(int pNodeId)
{
    return pNodeId >= 0 && pNodeId < cCharacterLinkCount;
}

/// Raises the row's flags, appends its entries and sets its default.
void ApplyCharacterRow(KPqxProperty &pProperty, const KPqxCharacterPropertyRow &pRow)
{
    if (pRow.mFlags)
        pProperty.ModifyFlag(pRow.mFlags, true);
    for (const char *lEntry : pRow.mEntries)
        if (lEntry)
            pProperty.AddEnumValue(lEntry);
    if (!pRow.mHasDefault)
        return;
    switch (pRow.mType) {
    case ePqxBool: {
        const bool lValue = pRow.mDefault != 0.0;
        pProperty.Set(&lValue, ePqxBool);
        break;
    }
    case ePqxInt:
    case ePqxEnum: {
        const int lValue = static_cast<int>(pRow.mDefault);
        pProperty.Set(&lValue, pRow.mType);
        break;
    }
    case ePqxDouble:
        pProperty.Set(&pRow.mDefault, ePqxDouble);
        break;
    case ePqxDouble3: {
        pqxDouble3 lValue;
        for (int i = 0; i < 3; ++i)
            lValue[i] = pRow.mDefault;
        pProperty.Set(&lValue, ePqxDouble3);
        break;
    }
    default:
        break;
    }
}

} // namespace

KPqxCharacter::KPqxCharacter(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
    , mError(cCharacterErrors, 1)
    , mControlSet(this)
{
}

bool KPqxCharacter::Construct(const KPqxObject *pFrom)
{
    const bool lDone = KPqxConstraint::Construct(pFrom);
    const KPqxDataType lObjectType = KPqxDataType::GetByType(ePqxReference);
    for (int i = 0; i < cCharacterLinkCount; ++i) {
        const char *lNodeName = nullptr;
        if (!GetNodeNameFromNodeId(i, lNodeName))
            continue;
        char lName[96];
        std::snprintf(lName, sizeof lName, "%sLink", lNodeName);
        KPqxProperty lProperty = KPqxProperty::CreateOnObject(this, lObjectType, lName, "");
        lProperty.SetTag(i + cCharacterLinkTagBase);
        mLinks[i].mLinkProperty = lProperty;
    }
    for (int r = 0; r < cCharacterPropertyCount; ++r) {
        const KPqxCharacterPropertyRow &lRow = cCharacterProperties[r];
        mProperties[r] = KPqxProperty::CreateOnObject(this, KPqxDataType::GetByType(lRow.mType), lRow.mName, "");
        ApplyCharacterRow(mProperties[r], lRow);
    }
    return lDone;
}

void KPqxCharacter::Destruct(bool pRecursive, bool pDependents)
{
    Reset();
    KPqxConstraint::Destruct(pRecursive, pDependents);
}

KStringList KPqxCharacter::GetTypeFlags() const
{
    KStringList lFlags;
    lFlags.Add("Character");
    return lFlags;
}

KPqxProperty KPqxCharacter::GetTableProperty(int pRow) const
{
    return pRow >= 0 && pRow < cCharacterPropertyCount ? mProperties[pRow] : KPqxProperty();
}

// ----- links -----

void KPqxCharacter::StoreLink(int pNodeId, const KPqxCharacterLink &pLink)
{
    KPqxCharacterLink &lLink = mLinks[pNodeId];
    if (lLink.mNode)
        lLink.mNode->RemoveCharacterLink(this, cCharacterLinkKind, pNodeId, 0);
    lLink = pLink;
    if (lLink.mNode)
        lLink.mNode->AddCharacterLink(this, cCharacterLinkKind, pNodeId, 0);
}

bool KPqxCharacter::SetCharacterLink(int pNodeId, const KPqxCharacterLink &pLink, bool pUpdateLinkProperty)
{
    if (!IsCharacterLinkId(pNodeId))
        return false;
    KPqxNode *lNode = pLink.mNode;
    StoreLink(pNodeId, pLink);
    KPqxProperty lProperty = mLinks[pNodeId].mLinkProperty;
    if (pUpdateLinkProperty && lProperty.IsValid()) {
        // Each disconnection empties the link and the connection sets it again (see
        // `ConnectNotify`), so the link ends with the new node and one entry on it.
        lProperty.DisconnectAllSrcObject();
        if (lNode)
            lProperty.ConnectSrcObject(lNode);
    }
    return true;
}

bool KPqxCharacter::GetCharacterLink(int pNodeId, KPqxCharacterLink *pLink) const
{
    if (!IsCharacterLinkId(pNodeId) || (!mLinks[pNodeId].mNode && mLinks[pNodeId].mName.IsEmpty()))
        return false;
    if (pLink)
        *pLink = mLinks[pNodeId];
    return true;
}

KPqxCharacterLink *KPqxCharacter::GetCharacterLinkInPlace(int pNodeId)
{
    return IsCharacterLinkId(pNodeId) ? &mLinks[pNodeId] : nullptr;
}

void KPqxCharacter::ForgetNode(const KPqxNode *pNode, int pNodeId)
{
    if (IsCharacterLinkId(pNodeId) && pNode && mLinks[pNodeId].mNode == pNode)
        mLinks[pNodeId].mNode = nullptr;
}

// ----- input -----

void KPqxCharacter::SetInput(int pInputType, KPqxObject *pObject)
{
    int lRow = -1;
    if (pInputType == eCharacterInputCharacter && KPqxCast<KPqxCharacter>(pObject))
        lRow = cCharacterInputRow;
    else if (pInputType == eCharacterInputControlSet && KPqxCast<KPqxControlSetPlug>(pObject))
        lRow = cControlSetInputRow;
    if (lRow < 0)
        return;
    SetOnlySource(mProperties[cCharacterSourceObjectRow], pObject);
    SetOnlySource(mProperties[lRow], pObject);
}

ECharacterInputType KPqxCharacter::GetInputType() const
{
    const KPqxObject *lInput = GetInputObject();
    if (KPqxCast<KPqxCharacter>(lInput))
        return eCharacterInputCharacter;
    if (KPqxCast<KPqxControlSetPlug>(lInput))
        return eCharacterInputControlSet;
    return eCharacterInputNone;
}

KPqxObject *KPqxCharacter::GetInputObject() const
{
    return mProperties[cCharacterSourceObjectRow].GetSrcObject(0);
}

// ----- notifications, copy, reset -----

bool KPqxCharacter::ConnectNotify(const KPqxConnectEvent &pEvent)
{
    if (pEvent.GetDirection() != 0)
        return KPqxConstraint::ConnectNotify(pEvent);
    const KPqxProperty &lSource = pEvent.GetSrc();
    const KPqxProperty &lDestination = pEvent.GetDst();
    KPqxObject *lSourceObject = lSource.IsRoot() ? lSource.GetPqxObject() : nullptr;
    if (lDestination == RootProperty) {
        // One object is a source of the character once.
        if (pEvent.GetType() == KPqxConnectEvent::eRequestConnect && lSource.IsConnectedDstObject(this))
            return false;
        if (pEvent.GetType() == KPqxConnectEvent::eConnected) {
            if (KPqxControlSetPlug *lPlug = KPqxCast<KPqxControlSetPlug>(lSourceObject)) {
                mControlSet.FromPlug(lPlug);
                SetOnlySource(mProperties[cCharacterSourceObjectRow], lPlug);
                SetOnlySource(mProperties[cControlSetInputRow], lPlug);
            } else if (KPqxCharacter *lCharacter = KPqxCast<KPqxCharacter>(lSourceObject)) {
                SetOnlySource(mProperties[cCharacterSourceObjectRow], lCharacter);
                SetOnlySource(mProperties[cCharacterInputRow], lCharacter);
            }
        }
    } else if (!lDestination.IsRoot()) {
        KPqxNode *lNode = KPqxCast<KPqxNode>(lSourceObject);
        const int lId = lDestination.GetTag() - cCharacterLinkTagBase;
        const int lKind = pEvent.GetType();
        // Only the two events that change the node; a tag outside the links names none.
        if (lNode && IsCharacterLinkId(lId) && (lKind == KPqxConnectEvent::eConnected || lKind == KPqxConnectEvent::ePreDisconnect)) {
            KPqxCharacterLink lLink(mLinks[lId]);
            lLink.mNode = lKind == KPqxConnectEvent::eConnected ? lNode : nullptr;
            StoreLink(lId, lLink);
        }
    }
    return KPqxConstraint::ConnectNotify(pEvent);
}

KPqxObject &KPqxCharacter::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    const KPqxCharacter &lOther = static_cast<const KPqxCharacter &>(pOther);
    KPqxConstraint::Copy(pOther);
    SetInput(lOther.GetInputType(), lOther.GetInputObject());
    for (int i = 0; i < cCharacterLinkCount; ++i)
        if (lOther.GetCharacterLink(i))
            SetCharacterLink(i, lOther.mLinks[i], true);
    KPqxCopyControlSet(mControlSet, lOther.mControlSet, false, [](KPqxNode *pNode) { return pNode; });
    return *this;
}

void KPqxCharacter::Reset()
{
    SetInitialName("");
    SetName("");
    for (int i = 0; i < cCharacterLinkCount; ++i) {
        KPqxCharacterLink &lLink = mLinks[i];
        if (lLink.mNode)
            lLink.mNode->RemoveCharacterLink(this, cCharacterLinkKind, i, 0);
        // The link property still exists and is still this link's.
        const KPqxProperty lProperty = lLink.mLinkProperty;
        lLink.Reset();
        lLink.mLinkProperty = lProperty;
    }
    mControlSet.Reset();
}

} // namespace pqxsdk_2012_0
