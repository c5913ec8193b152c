#pragma once
// Curve nodes for a test: a manager (which initialises the curve library), nodes destroyed at
// the end, curves with linear keys, and a log of the nodes' callbacks.
#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"

#include "KFCurveFixture.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace pqxsdk_2012_0::test {

/// What one node callback saw.
struct NodeDelivery
{
    KFCurveNode *mNode;
    void *mUserData;
    uint32_t mEvents;
    int mPendingCount;
};

inline std::vector<NodeDelivery> &NodeDeliveries()
{
    static std::vector<NodeDelivery> s_aDeliveries;
    return s_aDeliveries;
}

inline void RecordNodeDelivery(KFCurveNode *pNode, KFCurveNodeCallbackRecord *pRecord, void *pUserData)
{
    NodeDeliveries().push_back({pNode, pUserData, pRecord->mPendingEvents, pRecord->mPendingCount});
}

class KFCurveNodes : public ManagedObjects
{
protected:
    KFCurveNodes() { NodeDeliveries().clear(); }
    ~KFCurveNodes() override
    {
        for (KFCurveNode *lNode : mNodes)
            KFCurveNodeDestroy(lNode);
    }

    /// The node, destroyed at the end of the test.
    KFCurveNode *Own(KFCurveNode *pNode)
    {
        mNodes.push_back(pNode);
        return pNode;
    }
    KFCurveNode *Channels(KFCurveNodeType *pType, const char *pName = "node")
    {
        return Own(KFCurveNodeCreateWithChannels(pType, pName));
    }
    /// A curve with linear keys of the values at steps 0, 1, 2, ...
    static KFCurve *Keyed(std::initializer_list<float> pValues)
    {
        KFCurve *lCurve = KFCurve::Create();
        int lStep = 0;
        for (float lValue : pValues) {
            lCurve->AddKey(CurveTime(lStep), LinearKey(CurveTime(lStep), lValue));
            ++lStep;
        }
        return lCurve;
    }
    /// Gives every channel of the node a curve of one key holding the value.
    static void FillChannels(KFCurveNode *pNode, std::initializer_list<float> pValues)
    {
        int i = 0;
        for (float lValue : pValues)
            pNode->GetChild(i++)->SetCurve(Keyed({lValue}));
    }
    /// Child names joined by "|".
    static std::string ChildNames(const KFCurveNode *pNode)
    {
        std::string lNames;
        for (int i = 0; i < pNode->GetChildCount(); ++i)
            lNames += std::string(i ? "|" : "") + pNode->GetChild(i)->GetName();
        return lNames;
    }
    /// The layer ids of the chain from the node.
    static std::vector<int> LayerIds(const KFCurveNode *pNode)
    {
        std::vector<int> lIds;
        for (; pNode; pNode = pNode->GetNextLayer())
            lIds.push_back(pNode->GetLayerId());
        return lIds;
    }

    std::vector<KFCurveNode *> mNodes;
};

} // namespace pqxsdk_2012_0::test
