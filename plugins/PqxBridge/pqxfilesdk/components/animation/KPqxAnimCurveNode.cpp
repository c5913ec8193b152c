#include "animation/KPqxAnimCurves.h"

#include "core/documents/KPqxScene.h"
#include "core/values/KPqxDataType.h"

#include <algorithm>

namespace pqxsdk_2012_0 {

namespace {

/// The name of the compound that holds a curve node's channels.
constexpr const char *cChannelsName = "d";

/// How many components the channels of a property of this value type hold.
int ComponentCount(EPqxType pType)
{
    switch (pType) {
    case ePqxDouble2:
        return 2;
    case ePqxDouble3:
        return 3;
    case ePqxDouble4:
        return 4;
    default:
        return 1;
    }
}

/// The property's value as 2 to 4 doubles.
void ReadComponents(const KPqxProperty &pProperty, int pCount, double pValues[4])
{
    if (pCount == 2) {
        const pqxDouble2 v = pProperty.Get<pqxDouble2>(ePqxDouble2);
        std::copy(v.mData, v.mData + 2, pValues);
    } else if (pCount == 3) {
        const pqxDouble3 v = pProperty.Get<pqxDouble3>(ePqxDouble3);
        std::copy(v.mData, v.mData + 3, pValues);
    } else {
        const pqxDouble4 v = pProperty.Get<pqxDouble4>(ePqxDouble4);
        std::copy(v.mData, v.mData + 4, pValues);
    }
}

} // namespace

KPqxAnimCurveNode *KPqxAnimCurveNode::CreateTypedCurveNode(const KPqxProperty &pProperty, KPqxScene *pScene)
{
    if (!pProperty.IsValid())
        return nullptr;
    const KString lName = pProperty.GetName();
    KPqxAnimCurveNode *lNode = nullptr;
    if (pScene) {
        lNode = Create(pScene, lName.BufferConst());
    } else if (KPqxObject *lOwner = pProperty.GetPqxObject()) {
        lNode = Create(lOwner->GetPqxSdkManager(), lName.BufferConst());
    }
    if (!lNode)
        return nullptr;
    const int lCount = ComponentCount(pProperty.GetPropertyDataType().GetType());
    static const char *const sNames[] = {"X", "Y", "Z", "W"};
    for (int i = 0; i < lCount; ++i)
        lNode->AddChannel(lCount == 1 ? "" : sNames[i], 0.0);
    lNode->SetChannelValues(pProperty);
    return lNode;
}

void KPqxAnimCurveNode::SetChannelValues(const KPqxProperty &pProperty)
{
    const int lCount = ComponentCount(pProperty.GetPropertyDataType().GetType());
    double lValue[4] = {};
    if (lCount == 1)
        lValue[0] = pProperty.Get<double>(ePqxDouble);
    else
        ReadComponents(pProperty, lCount, lValue);
    const int lChannels = std::min(lCount, GetChannelsCount());
    for (int i = 0; i < lChannels; ++i)
        SetChannelValue(i, lValue[i]);
}

KPqxProperty KPqxAnimCurveNode::GetChannelsRoot(bool pCreate)
{
    KPqxProperty lRoot = RootProperty.Find(cChannelsName, true);
    if (!lRoot.IsValid() && pCreate)
        lRoot = KPqxProperty::Create(RootProperty, DTCompound, cChannelsName, "", false);
    return lRoot;
}

KPqxProperty KPqxAnimCurveNode::AddChannel(const char *pName, double pValue)
{
    KPqxProperty lChannel = KPqxProperty::Create(GetChannelsRoot(true), DTNumber, pName ? pName : "", "", false);
    if (lChannel.IsValid()) {
        lChannel.ModifyFlag(KPqxProperty::eAnimatable, true);
        lChannel.Set(&pValue, ePqxDouble);
    }
    return lChannel;
}

int KPqxAnimCurveNode::GetChannelsCount() const
{
    int lCount = 0;
    for (KPqxProperty c = RootProperty.Find(cChannelsName, true).GetChild(); c.IsValid(); c = c.GetSibling())
        ++lCount;
    return lCount;
}

KPqxProperty KPqxAnimCurveNode::GetChannel(int pChannel) const
{
    if (pChannel < 0)
        return KPqxProperty();
    KPqxProperty c = RootProperty.Find(cChannelsName, true).GetChild();
    for (int i = 0; c.IsValid() && i < pChannel; ++i)
        c = c.GetSibling();
    return c;
}

float KPqxAnimCurveNode::GetChannelValue(int pChannel, float pDefault) const
{
    const KPqxProperty lChannel = GetChannel(pChannel);
    float lValue = pDefault;
    return lChannel.IsValid() && lChannel.Get(&lValue, ePqxFloat) ? lValue : pDefault;
}

bool KPqxAnimCurveNode::SetChannelValue(int pChannel, double pValue)
{
    KPqxProperty lChannel = GetChannel(pChannel);
    return lChannel.IsValid() && lChannel.Set(&pValue, ePqxDouble);
}

KPqxAnimCurve *KPqxAnimCurveNode::GetChannelCurve(int pChannel) const
{
    return GetChannel(pChannel).GetSrcObject<KPqxAnimCurve>(0);
}

KPqxAnimCurve *KPqxAnimCurveNode::CreateCurve(int pChannel)
{
    KPqxProperty lChannel = GetChannel(pChannel);
    if (!lChannel.IsValid())
        return nullptr;
    KPqxScene *lScene = GetScene();
    KPqxAnimCurve *lCurve = lScene ? KPqxAnimCurve::Create(lScene, "") : KPqxAnimCurve::Create(GetPqxSdkManager(), "");
    if (lCurve && !lChannel.ConnectSrcObject(lCurve)) {
        lCurve->Destroy();
        return nullptr;
    }
    return lCurve;
}

bool KPqxAnimCurveNode::SetQuaternionInterpolation(int pMode)
{
    if (pMode < 0 || pMode > 4)
        return false;
    mQuaternionInterpolation = pMode;
    return true;
}

bool KPqxAnimCurveNode::GetAnimationInterval(KTimeSpan &pSpan) const
{
    bool lFound = false;
    const int lChannels = GetChannelsCount();
    for (int c = 0; c < lChannels; ++c) {
        const KPqxProperty lChannel = GetChannel(c);
        const int lCurves = lChannel.GetSrcObjectCount<KPqxAnimCurve>();
        for (int i = 0; i < lCurves; ++i) {
            // By the keys themselves: a curve of one key counts too, which the curve's own
            // interval (two keys at least) leaves out.
            const KPqxAnimCurve *lCurve = lChannel.GetSrcObject<KPqxAnimCurve>(i);
            const int lKeys = lCurve->GetKeyCount();
            if (lKeys > 0) {
                pSpan.Extend(KTimeSpan{lCurve->GetKeyTime(0), lCurve->GetKeyTime(lKeys - 1)});
                lFound = true;
            }
        }
    }
    return lFound;
}

} // namespace pqxsdk_2012_0
