// Finding a curve node by name among its children, its channels by name, and their curves.
#include "animation/KPqxAnimCurves.h"

#include "core/memory/KPqxArray.h"

#include <cstring>

namespace pqxsdk_2012_0 {

KPqxAnimCurveNode *KPqxAnimCurveNode::Find(const char *pName)
{
    if (!pName || !*pName)
        return nullptr;
    // Breadth first over the child curve nodes, each visited once even when connections loop.
    KPqxArray<KPqxAnimCurveNode *> lNodes;
    lNodes.Add(this);
    for (int i = 0; i < lNodes.GetCount(); ++i) {
        KPqxAnimCurveNode *lNode = lNodes[i];
        if (std::strcmp(lNode->GetName(), pName) == 0)
            return lNode;
        const int lChildren = lNode->RootProperty.GetSrcObjectCount<KPqxAnimCurveNode>();
        for (int c = 0; c < lChildren; ++c) {
            KPqxAnimCurveNode *lChild = lNode->RootProperty.GetSrcObject<KPqxAnimCurveNode>(c);
            if (lChild && lNodes.Find(lChild) < 0)
                lNodes.Add(lChild);
        }
    }
    return nullptr;
}

int KPqxAnimCurveNode::GetChannelIndex(const char *pChannelName) const
{
    if (!pChannelName || !*pChannelName)
        return 0;
    const int lCount = GetChannelsCount();
    for (int i = 0; i < lCount; ++i)
        if (GetChannel(i).GetName() == pChannelName)
            return i;
    return -1;
}

KPqxAnimCurve *KPqxAnimCurveNode::GetCurve(int pChannel, int pCurveIndex, const char *pCurveNodeName)
{
    KPqxAnimCurveNode *lNode = Find(pCurveNodeName);
    const KPqxProperty lChannel = (lNode ? lNode : this)->GetChannel(pChannel);
    return lChannel.IsValid() ? lChannel.GetSrcObject<KPqxAnimCurve>(pCurveIndex) : nullptr;
}

KPqxAnimCurve *KPqxAnimCurveNode::CreateCurve(const char *pCurveNodeName, const char *pChannelName)
{
    KPqxAnimCurveNode *lNode = Find(pCurveNodeName);
    if (!lNode)
        lNode = this;
    const int lChannel = lNode->GetChannelIndex(pChannelName);
    return lChannel < 0 ? nullptr : lNode->CreateCurve(lChannel);
}

} // namespace pqxsdk_2012_0
