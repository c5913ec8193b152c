// A property's curve nodes in animation layers and the curves of their channels.
#include "core/properties/KPqxProperty.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"

#include <cstring>

namespace pqxsdk_2012_0 {

KPqxAnimCurveNode *KPqxProperty::CreateCurveNode(KPqxAnimLayer *pLayer) const
{
    // A const method has only a const property to offer, so the layer is given a modifiable copy
    // naming the same entry.
    KPqxProperty lProperty = *this;
    return pLayer ? pLayer->CreateCurveNode(lProperty) : nullptr;
}

KPqxAnimCurveNode *KPqxProperty::GetCurveNode(KPqxAnimLayer *pLayer, bool pCreate) const
{
    if (!IsValid() || !pLayer)
        return nullptr;
    // The property may have curve nodes in several layers, so membership decides. With node 0 in
    // another layer and node 1 in pLayer, the loop passes node 0 and returns node 1.
    const int lCount = GetSrcObjectCount<KPqxAnimCurveNode>();
    for (int i = 0; i < lCount; ++i) {
        KPqxAnimCurveNode *lNode = GetSrcObject<KPqxAnimCurveNode>(i);
        if (pLayer->IsMember(lNode))
            return lNode;
    }
    return pCreate ? CreateCurveNode(pLayer) : nullptr;
}

KPqxAnimCurve *KPqxProperty::GetCurve(KPqxAnimLayer *pLayer, const char *pCurveNodeName, const char *pChannelName,
                                      bool pCreate) const
{
    if (!IsValid() || !GetFlag(eAnimatable) || !pCurveNodeName || !*pCurveNodeName || !pLayer)
        return nullptr;
    KPqxAnimCurveNode *lNode = nullptr;
    const int lCount = GetSrcObjectCount<KPqxAnimCurveNode>();
    // A member node without a matching child node leaves lNode null, so the search goes on to the
    // next candidate.
    for (int i = 0; i < lCount && !lNode; ++i) {
        KPqxAnimCurveNode *lCandidate = GetSrcObject<KPqxAnimCurveNode>(i);
        if (pLayer->IsMember(lCandidate))
            lNode = lCandidate->FindChildCurveNode(pCurveNodeName);
    }
    if (!lNode) {
        if (!pCreate)
            return nullptr;
        lNode = CreateCurveNode(pLayer);
        if (!lNode)
            return nullptr;
    }
    // Resolved before any curve is looked up or made, so an unknown channel gives null even with
    // pCreate.
    const int lChannel = lNode->GetChannelIndex(pChannelName);
    if (lChannel < 0)
        return nullptr;
    KPqxAnimCurve *lCurve = lNode->GetCurve(lChannel, 0, pCurveNodeName);
    // An existing curve always wins; creation happens only when the channel has none.
    if (lCurve || !pCreate)
        return lCurve;
    return lNode->CreateCurve(pCurveNodeName, pChannelName);
}

template <>
KPqxAnimCurve *KPqxProperty::GetCurve<KPqxAnimCurve>(KPqxAnimLayer *pLayer, bool pCreate) const
{
    if (!IsValid())
        return nullptr;
    // The property's own curve node, and the channel a one-channel node names as the property.
    const KString lName = GetName();
    KPqxAnimCurve *lCurve = GetCurve(pLayer, lName.BufferConst(), lName.BufferConst(), pCreate);
    // A curve that fails the class test is answered as null, even if the call above has just made
    // it.
    return lCurve && lCurve->Is(KPqxAnimCurve::ClassId) ? lCurve : nullptr;
}

KPqxAnimCurveNode *KPqxProperty::GetCurveNode(bool pCreate, const char *pStackName) const
{
    KPqxObject *lOwner = GetPqxObject();
    const KPqxScene *lScene = lOwner ? lOwner->GetScene() : nullptr;
    if (!lScene)
        return nullptr;
    const KPqxProperty &lSceneRoot = lScene->RootProperty;
    // A stack must be found even when the owner is itself a layer; without one the answer is null.
    KPqxObject *lStack = pStackName && *pStackName
                             ? lSceneRoot.FindSrcObjectOfClass(KPqxAnimStack::ClassId, pStackName, 0)
                             : lSceneRoot.GetSrcObjectOfClass(KPqxAnimStack::ClassId, 0);
    if (!lStack)
        return nullptr;
    KPqxAnimLayer *lLayer = KPqxCast<KPqxAnimLayer>(lOwner);
    // The stack's first layer serves only when the owner is not a layer. A stack without layers
    // leaves this null, which the call below answers with null.
    if (!lLayer)
        lLayer = static_cast<KPqxAnimLayer *>(lStack->RootProperty.GetSrcObjectOfClass(KPqxAnimLayer::ClassId, 0));
    return GetCurveNode(lLayer, pCreate);
}

} // namespace pqxsdk_2012_0
