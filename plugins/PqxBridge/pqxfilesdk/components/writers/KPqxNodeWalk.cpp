#include "writers/KPqxNodeWalk.h"

#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

namespace {

/// Every node once, each before its children; the children in child order, or in reverse.
std::vector<KPqxNode *> KPqxNodesBeforeChildren(KPqxNode *pRoot, bool pReverseChildren)
{
    std::vector<KPqxNode *> lOrder;
    std::vector<KPqxNode *> lPending;
    if (pRoot)
        lPending.push_back(pRoot);
    while (!lPending.empty()) {
        KPqxNode *lNode = lPending.back();
        lPending.pop_back();
        lOrder.push_back(lNode);
        const int lCount = lNode->GetChildCount();
        for (int i = 0; i < lCount; ++i)
            lPending.push_back(lNode->GetChild(pReverseChildren ? i : lCount - 1 - i));
    }
    return lOrder;
}

} // namespace

std::vector<KPqxNode *> KPqxNodesParentsFirst(KPqxNode *pRoot)
{
    return KPqxNodesBeforeChildren(pRoot, false);
}

std::vector<KPqxNode *> KPqxNodesChildrenFirst(KPqxNode *pRoot)
{
    // Parents before children with the children reversed, read backwards, is every node after
    // its children with the children in order.
    std::vector<KPqxNode *> lOrder = KPqxNodesBeforeChildren(pRoot, true);
    return {lOrder.rbegin(), lOrder.rend()};
}

} // namespace pqxsdk_2012_0
