// A curve node's construction, its typed creation from a property, its channels and copies.
#include "animation/KPqxAnimCurves.h"

#include "animation/KFCurveNode.h"

#include "core/documents/KPqxScene.h"
#include "core/values/KPqxDataType.h"

#include <algorithm>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// The name of the compound that holds a curve node's channels.
constexpr const char *cChannelsName = "d";

/// The channel names of the typed creation by its row: two, three, four and sixteen components.
constexpr const char *cTypedChannelNames[4][16] = {
    {"X", "Y", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"},
    {"X", "Y", "Z", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"},
    {"X", "Y", "Z", "W", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"},
    {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"}};

/// How many channels a property of this value type gets, and the row of their names (-1 for
/// the one channel named as the property).
struct TypedChannelLayout
{
    int mCount;
    int mRow;
};

TypedChannelLayout TypedChannelLayoutOf(EPqxType pType)
{
    // Types not listed, scalars among them, get one channel that keeps the property's own type and
    // name.
    switch (pType) {
    case ePqxDouble2:
        return {2, 0};
    case ePqxDouble3:
        return {3, 1};
    case ePqxDouble4:
        return {4, 2};
    case ePqxDouble44:
        return {16, 3};
    default:
        return {1, -1};
    }
}

/// The property's value as the layout's doubles (a matrix row by row).
void ReadTypedComponents(const KPqxProperty &pProperty, int pCount, double pValues[16])
{
    // A count of 1 matches no branch and leaves pValues untouched; the callers handle that layout
    // by copying the property value instead.
    if (pCount == 2) {
        const pqxDouble2 v = pProperty.Get<pqxDouble2>(ePqxDouble2);
        std::copy(v.mData, v.mData + 2, pValues);
    } else if (pCount == 3) {
        const pqxDouble3 v = pProperty.Get<pqxDouble3>(ePqxDouble3);
        std::copy(v.mData, v.mData + 3, pValues);
    } else if (pCount == 4) {
        const pqxDouble4 v = pProperty.Get<pqxDouble4>(ePqxDouble4);
        std::copy(v.mData, v.mData + 4, pValues);
    } else if (pCount == 16) {
        const pqxDouble44 m = pProperty.Get<pqxDouble44>(ePqxDouble44);
        // Row r, column c lands at 4 * r + c: row 2, column 1 becomes value 9, which goes to the
        // channel named "9", and row 3, column 3 becomes value 15, channel "F".
        for (int r = 0; r < 4; ++r)
            std::copy(m.mData[r].mData, m.mData[r].mData + 4, pValues + 4 * r);
    }
}

} // namespace

bool KPqxAnimCurveNode::ConstructProperties(bool pForceSet)
{
    const bool lBase = KPqxObjectOf::ConstructProperties(pForceSet);
    // The channels are the direct children of this compound, so without it the node could hold
    // none; that is why its validity counts in the result.
    Channels = KPqxProperty::CreateOnObject(this, DTCompound, cChannelsName, "", true);
    return lBase && Channels.IsValid();
}

// Shortens the three local transform names to one letter. FillTypedChannels relies on these
// letters to recognise the kind when the data type does not tell it.
KString KPqxAnimCurveNode::GetCurveNodeName(const char *pPropertyName)
{
    if (!pPropertyName)
        return KString();
    if (std::strcmp(pPropertyName, "Lcl Translation") == 0)
        return KString("T");
    if (std::strcmp(pPropertyName, "Lcl Rotation") == 0)
        return KString("R");
    if (std::strcmp(pPropertyName, "Lcl Scaling") == 0)
        return KString("S");
    // "Visibility", "IK Reach Translation", "IK Reach Rotation" and every other name stay.
    return KString(pPropertyName);
}

KPqxAnimCurveNode *KPqxAnimCurveNode::CreateTypedCurveNode(const KPqxProperty &pProperty, KPqxScene *pScene)
{
    // Checked before Create, so a refused call leaves no half-built node behind.
    if (!pScene || !pProperty.IsValid())
        return nullptr;
    const KString lName = GetCurveNodeName(pProperty.GetName().BufferConst());
    return FillTypedChannels(Create(pScene, lName.BufferConst()), pProperty);
}

KPqxAnimCurveNode *KPqxAnimCurveNode::CreateTypedCurveNode(const KPqxProperty &pProperty, KPqxSdkManager *pManager)
{
    if (!pManager || !pProperty.IsValid())
        return nullptr;
    const KString lName = GetCurveNodeName(pProperty.GetName().BufferConst());
    return FillTypedChannels(Create(pManager, lName.BufferConst()), pProperty);
}

// Passes a null node through, so both creators can hand over the result of Create unchecked. The
// kind comes from the data type or, failing that, from the node's name: a plain Double3 property
// called "Lcl Scaling" gives a node named "S" and so the scaling kind. A quaternion is recognised
// by its type alone.
KPqxAnimCurveNode *KPqxAnimCurveNode::FillTypedChannels(KPqxAnimCurveNode *pNode, const KPqxProperty &pProperty)
{
    if (!pNode)
        return nullptr;
    const KPqxDataType lType = pProperty.GetPropertyDataType();
    const TypedChannelLayout lLayout = TypedChannelLayoutOf(lType.GetType());
    const KString lNodeName = pNode->GetNameString();
    pNode->mKind = eCurveNodeOther;
    if (lType == DTLclTranslation || lNodeName == "T")
        pNode->mKind = eCurveNodeTranslation;
    else if (lType == DTLclRotation || lNodeName == "R")
        pNode->mKind = eCurveNodeEulerRotation;
    else if (lType == DTLclQuaternion)
        pNode->mKind = eCurveNodeQuaternionRotation;
    else if (lType == DTLclScaling || lNodeName == "S")
        pNode->mKind = eCurveNodeScaling;

    double lValues[16] = {};
    ReadTypedComponents(pProperty, lLayout.mCount, lValues);
    // Remembers how many leading channels belong to the property's type; RemoveUntypedChannels
    // keeps that many and destroys the rest.
    pNode->mTypedChannelCount = uint8_t(lLayout.mCount);
    const KPqxProperty lRoot = pNode->GetChannelsRoot();
    // The single channel has the property's own data type, so the value is copied as it is and not
    // forced into a double.
    if (lLayout.mRow < 0) {
        KPqxProperty lChannel = KPqxProperty::Create(lRoot, lType, pProperty.GetName().BufferConst(), "", true);
        lChannel.ModifyFlag(KPqxProperty::eAnimatable, true);
        lChannel.CopyValue(pProperty);
        return pNode;
    }
    // A Double3 of (1, 2, 3) gives the number channels X = 1, Y = 2 and Z = 3, in that order,
    // which is also their index order.
    for (int k = 0; k < lLayout.mCount; ++k) {
        KPqxProperty lChannel = KPqxProperty::Create(lRoot, DTNumber, cTypedChannelNames[lLayout.mRow][k], "", true);
        lChannel.ModifyFlag(KPqxProperty::eAnimatable, true);
        lChannel.Set(&lValues[k], ePqxDouble);
    }
    return pNode;
}

// Writes the property's current value into existing channels and creates none.
void KPqxAnimCurveNode::SetChannelValues(const KPqxProperty &pProperty)
{
    const TypedChannelLayout lLayout = TypedChannelLayoutOf(pProperty.GetPropertyDataType().GetType());
    if (lLayout.mRow < 0) {
        // The direct copy comes first; only when it fails is the value read as a double and
        // written that way.
        if (GetChannel(0).CopyValue(pProperty))
            return;
        SetChannelValue(0, pProperty.Get<double>(ePqxDouble));
        return;
    }
    double lValues[16] = {};
    ReadTypedComponents(pProperty, lLayout.mCount, lValues);
    // The smaller count wins: a Double3 property on a node with two channels writes X and Y and
    // drops Z.
    const int lChannels = std::min(lLayout.mCount, GetChannelsCount());
    for (int i = 0; i < lChannels; ++i)
        SetChannelValue(i, lValues[i]);
}

// Goes by the data type alone, unlike FillTypedChannels, which also looks at the node's name; a
// plain Double3 therefore ends up as the "other" kind here.
void KPqxAnimCurveNode::SetKindFromDataType(const KPqxProperty &pProperty)
{
    const KPqxDataType lType = pProperty.GetPropertyDataType();
    if (lType == DTLclTranslation)
        mKind = eCurveNodeTranslation;
    else if (lType == DTLclRotation)
        mKind = eCurveNodeEulerRotation;
    else if (lType == DTLclQuaternion)
        mKind = eCurveNodeQuaternionRotation;
    else if (lType == DTLclScaling)
        mKind = eCurveNodeScaling;
    else
        mKind = eCurveNodeOther;
}

KPqxProperty KPqxAnimCurveNode::GetChannelsRoot() const
{
    // The stored handle is used while it is valid; otherwise the compound is looked up by its name
    // under the root property.
    return Channels.IsValid() ? Channels : RootProperty.Find(cChannelsName, true);
}

// The new channel does not raise mTypedChannelCount, so RemoveUntypedChannels destroys it once it
// sits behind the typed ones. A null name becomes an empty one, and the caller gets an invalid
// property if the creation fails.
KPqxProperty KPqxAnimCurveNode::AddChannel(const char *pName, double pValue)
{
    KPqxProperty lChannel = KPqxProperty::Create(GetChannelsRoot(), DTNumber, pName ? pName : "", "", false);
    if (lChannel.IsValid()) {
        lChannel.ModifyFlag(KPqxProperty::eAnimatable, true);
        lChannel.Set(&pValue, ePqxDouble);
    }
    return lChannel;
}

// Counts by walking the sibling chain at every call, so the cost grows with the number of
// channels.
int KPqxAnimCurveNode::GetChannelsCount() const
{
    int lCount = 0;
    for (KPqxProperty c = GetChannelsRoot().GetChild(); c.IsValid(); c = c.GetSibling())
        ++lCount;
    return lCount;
}

// The index is the position among the compound's children. A negative index, or one past the end,
// gives an invalid property, which the value accessors test for.
KPqxProperty KPqxAnimCurveNode::GetChannel(int pChannel) const
{
    if (pChannel < 0)
        return KPqxProperty();
    KPqxProperty c = GetChannelsRoot().GetChild();
    for (int i = 0; c.IsValid() && i < pChannel; ++i)
        c = c.GetSibling();
    return c;
}

// Null asks for the first channel, while an empty name finds nothing.
KPqxProperty KPqxAnimCurveNode::FindChannel(const char *pChannelName) const
{
    if (!pChannelName)
        return GetChannel(0);
    if (!*pChannelName)
        return KPqxProperty();
    return GetChannelsRoot().Find(pChannelName, true);
}

// Null and the empty name both answer 0 without looking at the channels; a name that is not found
// answers -1.
int KPqxAnimCurveNode::GetChannelIndex(const char *pChannelName) const
{
    if (!pChannelName || !*pChannelName)
        return 0;
    int i = 0;
    for (KPqxProperty c = GetChannelsRoot().GetChild(); c.IsValid(); c = c.GetSibling(), ++i)
        if (c.GetName() == pChannelName)
            return i;
    return -1;
}

KString KPqxAnimCurveNode::GetChannelName(int pChannel) const
{
    return GetChannel(pChannel).GetName();
}

float KPqxAnimCurveNode::GetChannelValue(int pChannel, float pDefault) const
{
    const KPqxProperty lChannel = GetChannel(pChannel);
    float lValue = pDefault;
    // The default comes back both for a missing channel and for a value that cannot be read as a
    // float.
    return lChannel.IsValid() && lChannel.Get(&lValue, ePqxFloat) ? lValue : pDefault;
}

bool KPqxAnimCurveNode::SetChannelValue(int pChannel, double pValue)
{
    KPqxProperty lChannel = GetChannel(pChannel);
    return lChannel.IsValid() && lChannel.Set(&pValue, ePqxDouble);
}

// Starts at the first index after the typed channels: with 3 typed channels out of 5, those at 3
// and 4 are destroyed.
void KPqxAnimCurveNode::RemoveUntypedChannels()
{
    KPqxProperty lChannel = GetChannel(mTypedChannelCount);
    while (lChannel.IsValid()) {
        // The sibling is fetched before Destroy, because the destroyed property can no longer lead
        // to it.
        KPqxProperty lNext = lChannel.GetSibling();
        lChannel.Destroy();
        lChannel = lNext;
    }
}

// Modes 0 to 4 are accepted; any other value changes nothing. The mirror, when there is one, is
// updated together with the member so the two agree.
bool KPqxAnimCurveNode::SetQuaternionInterpolation(int pMode)
{
    if (pMode < 0 || pMode > 4)
        return false;
    mQuaternionInterpolation = uint16_t(pMode);
    if (mMirror)
        mMirror->SetQuaternionInterpolation(mQuaternionInterpolation);
    return true;
}

KPqxObject &KPqxAnimCurveNode::Copy(const KPqxObject &pOther)
{
    // This check also guards the static_cast below, which needs pOther to be a curve node.
    if (!IsCopyableFrom(pOther))
        return *this;
    // The base copies every property value, the channels' among them, creating the channels
    // this node lacks.
    KPqxObjectOf::Copy(pOther);
    const KPqxAnimCurveNode &lOther = static_cast<const KPqxAnimCurveNode &>(pOther);
    // The typed count has to follow the copied channels, or RemoveUntypedChannels would cut at the
    // wrong index.
    mTypedChannelCount = lOther.mTypedChannelCount;
    GetChannelsRoot().CopyValue(lOther.GetChannelsRoot());
    mQuaternionInterpolation = lOther.mQuaternionInterpolation;
    return *this;
}

void KPqxAnimCurveNode::Destruct(bool pRecursive, bool pDependents)
{
    // The key hints and the mirror go first, while the node is still whole; the base then takes
    // down the rest.
    mKeyIndexHints.Clear();
    ReleaseKFCurveNode();
    KPqxObjectOf::Destruct(pRecursive, pDependents);
}

} // namespace pqxsdk_2012_0
