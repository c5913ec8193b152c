// A curve node's child curve nodes found by name, and the curves connected to its channels.
#include "animation/KPqxAnimCurves.h"

#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxArray.h"

namespace pqxsdk_2012_0 {

int KPqxAnimCurveNode::GetChildCurveNodeCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxAnimCurveNode>();
}

KPqxAnimCurveNode *KPqxAnimCurveNode::GetChildCurveNode(int pIndex) const
{
    return RootProperty.GetSrcObject<KPqxAnimCurveNode>(pIndex);
}

// A node with nothing connected is not composite, and a single channel is enough to rule it out.
bool KPqxAnimCurveNode::IsComposite() const
{
    return GetChildCurveNodeCount() > 0 && RootProperty.GetSrcObjectCount<KPqxAnimCurve>() == 0
           && GetChannelsCount() == 0;
}

KPqxAnimCurveNode *KPqxAnimCurveNode::FindChildCurveNode(const char *pName)
{
    // The name asked for and the node names go through the same mapping, so a transform property's
    // full name and its short form find the same node. Null maps to an empty name and ends here.
    const KString lMapped = GetCurveNodeName(pName);
    if (lMapped.IsEmpty())
        return nullptr;
    // Callers ask with the short names "T", "R" and "S" of longer node names.
    if (lMapped.Find(GetName()) == 0)
        return this;
    // Depth first in source order, each subtree before the next, each node visited once even
    // when connections loop.
    KPqxArray<KPqxAnimCurveNode *> lVisited;
    // Used as a stack: nodes are added and taken at the end, which gives the depth-first order.
    KPqxArray<KPqxAnimCurveNode *> lPending;
    lPending.Add(this);
    while (lPending.GetCount() > 0) {
        KPqxAnimCurveNode *lNode = lPending.RemoveLast();
        // A node reachable through two parents can be pending twice; the second time it is dropped
        // here.
        if (lVisited.Find(lNode) >= 0)
            continue;
        lVisited.Add(lNode);
        if (GetCurveNodeName(lNode->GetName()) == lMapped)
            return lNode;
        // Children are pushed last to first so that child 0 is taken next. With children A and B,
        // B goes in before A; A comes out first, and its own children then lie above B.
        for (int c = lNode->GetChildCurveNodeCount(); c > 0; --c)
            if (KPqxAnimCurveNode *lChild = lNode->GetChildCurveNode(c - 1))
                lPending.Add(lChild);
    }
    return nullptr;
}

bool KPqxAnimCurveNode::ConnectToChannel(KPqxAnimCurve *pCurve, const KPqxProperty &pChannel, bool pInFront)
{
    if (!pCurve || !pChannel.IsValid())
        return false;
    // The channel comes in const, and connecting needs a handle that can be changed.
    KPqxProperty lChannel = pChannel;
    if (!pInFront)
        return lChannel.ConnectSrcObject(pCurve);
    // Going in front means taking all sources off and connecting them again behind the curve: A, B
    // with C in front becomes C, A, B. Objects other than curves are kept too.
    KPqxArray<KPqxObject *> lSources;
    // The sources are listed in full before the first is disconnected, because each removal would
    // shift the indices still to be read.
    for (int i = 0, n = lChannel.GetSrcObjectCount(); i < n; ++i)
        lSources.Add(lChannel.GetSrcObject(i));
    for (int i = 0; i < lSources.GetCount(); ++i)
        lChannel.DisconnectSrcObject(lSources[i]);
    // The result speaks for the new curve alone; the former sources are put back even when it
    // could not be connected.
    const bool lConnected = lChannel.ConnectSrcObject(pCurve);
    for (int i = 0; i < lSources.GetCount(); ++i)
        lChannel.ConnectSrcObject(lSources[i]);
    return lConnected;
}

bool KPqxAnimCurveNode::ConnectToChannel(KPqxAnimCurve *pCurve, const char *pChannelName, bool pInFront)
{
    // A null name means the first channel, while an empty or unknown one gives an invalid property
    // and so false.
    return ConnectToChannel(pCurve, FindChannel(pChannelName), pInFront);
}

bool KPqxAnimCurveNode::ConnectToChannel(KPqxAnimCurve *pCurve, int pChannel, bool pInFront)
{
    return ConnectToChannel(pCurve, GetChannel(pChannel), pInFront);
}

bool KPqxAnimCurveNode::DisconnectFromChannel(KPqxAnimCurve *pCurve, int pChannel)
{
    if (!pCurve || pChannel < 0 || pChannel >= GetChannelsCount())
        return false;
    return GetChannel(pChannel).DisconnectSrcObject(pCurve);
}

KPqxAnimCurve *KPqxAnimCurveNode::GetChannelCurve(int pChannel) const
{
    return GetChannel(pChannel).GetSrcObject<KPqxAnimCurve>(0);
}

int KPqxAnimCurveNode::GetCurveCount(int pChannel, const char *pCurveNodeName)
{
    // A name that finds no node is not an error: the count is then that of this node's own
    // channel.
    KPqxAnimCurveNode *lNode = FindChildCurveNode(pCurveNodeName);
    const KPqxProperty lChannel = (lNode ? lNode : this)->GetChannel(pChannel);
    return lChannel.IsValid() ? lChannel.GetSrcObjectCount<KPqxAnimCurve>() : 0;
}

KPqxAnimCurve *KPqxAnimCurveNode::GetCurve(int pChannel, int pCurveIndex, const char *pCurveNodeName)
{
    // Chooses the node as GetCurveCount does, so a count taken with the same name and channel
    // bounds the curve index here.
    KPqxAnimCurveNode *lNode = FindChildCurveNode(pCurveNodeName);
    const KPqxProperty lChannel = (lNode ? lNode : this)->GetChannel(pChannel);
    return lChannel.IsValid() ? lChannel.GetSrcObject<KPqxAnimCurve>(pCurveIndex) : nullptr;
}

KPqxAnimCurve *KPqxAnimCurveNode::NewChannelCurve(const KPqxProperty &pChannel, float pDefault)
{
    if (!pChannel.IsValid())
        return nullptr;
    KPqxScene *lScene = GetScene();
    // Without a scene the curve is made through the manager, so a node outside any scene can still
    // get curves.
    KPqxAnimCurve *lCurve = lScene ? KPqxAnimCurve::Create(lScene, "") : KPqxAnimCurve::Create(GetPqxSdkManager(), "");
    if (!lCurve)
        return nullptr;
    KPqxProperty lChannel = pChannel;
    if (!lChannel.ConnectSrcObject(lCurve)) {
        // A curve that could not be connected is destroyed, so that failure leaves no unattached
        // curve behind.
        lCurve->Destroy();
        return nullptr;
    }
    SetCurveDefaultValue(lCurve, pDefault);
    return lCurve;
}

KPqxAnimCurve *KPqxAnimCurveNode::CreateCurve(const char *pCurveNodeName, int pChannel)
{
    if (!pCurveNodeName || !*pCurveNodeName || !GetPqxSdkManager())
        return nullptr;
    // Unlike GetCurve, a name that finds nothing does not fall back on this node, so no curve
    // lands on a channel the caller did not name.
    KPqxAnimCurveNode *lNode = FindChildCurveNode(pCurveNodeName);
    if (!lNode)
        return nullptr;
    // The default is this node's value of the channel, also for a child node's channel.
    return NewChannelCurve(lNode->GetChannel(pChannel), GetChannelValue(pChannel, 0.0f));
}

KPqxAnimCurve *KPqxAnimCurveNode::CreateCurve(const char *pCurveNodeName, const char *pChannelName)
{
    // The index is looked up among this node's channels, then used on the node the name finds. An
    // unknown channel name gives -1, which ends in an invalid channel and null.
    return CreateCurve(pCurveNodeName, GetChannelIndex(pChannelName));
}

KPqxAnimCurve *KPqxAnimCurveNode::CreateCurve(int pChannel)
{
    return NewChannelCurve(GetChannel(pChannel), GetChannelValue(pChannel, 0.0f));
}

void KPqxAnimCurveNode::SetCurveDefaultValue(KPqxAnimCurve *pCurve, double pValue)
{
    // A null curve or one of another class is left alone without notice. The value is narrowed to
    // float, the precision of the curve's default.
    KPqxAnimCurveKFCurve *lCurve = KPqxAnimCurveKFCurve::Cast(pCurve);
    if (KFCurve *lKeys = lCurve ? lCurve->GetKFCurve() : nullptr)
        lKeys->SetDefaultValue(float(pValue));
}

} // namespace pqxsdk_2012_0
