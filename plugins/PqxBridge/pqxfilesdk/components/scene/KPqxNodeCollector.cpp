#include "scene/KPqxNodeCollector.h"

#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxNodeAttribute.h"
#include "scene/KPqxNode.h"

#include <vector>

namespace pqxsdk_2012_0 {

void KPqxNodeCollector::Collect(KPqxNode *pRoot, int pMode, const KPqxArray<int> &pExcludedAttributeTypes)
{
    mRoot = pRoot;
    if (!pRoot)
        return;
    for (int i = 0; i < pRoot->GetChildCount(); ++i) {
        KPqxNode *lChild = pRoot->GetChild(i);
        if (pMode != eRrsBelowChildren) {
            Visit(lChild, pMode, pExcludedAttributeTypes);
            continue;
        }
        for (int j = 0; lChild && j < lChild->GetChildCount(); ++j)
            Visit(lChild->GetChild(j), pMode, pExcludedAttributeTypes);
    }
}

void KPqxNodeCollector::Clear()
{
    mRoot = nullptr;
    mNodes.Clear();
    mTranslationCurveNodes.Clear();
    mRotationCurveNodes.Clear();
    mScalingCurveNodes.Clear();
}

void KPqxNodeCollector::Walk(KPqxNode *pNode)
{
    // An explicit stack: a node chain read from a file may be deeper than the call stack.
    std::vector<KPqxNode *> lPending;
    if (pNode)
        lPending.push_back(pNode);
    while (!lPending.empty()) {
        KPqxNode *lNode = lPending.back();
        lPending.pop_back();
        // Each node's children are listed before the test, whose attribute questions then read
        // the list, and again after it when the test changed anything. Mostly the list is
        // current already: the children of all of a node's children are listed together once
        // the node's own are known, which overlaps the waits for the memory they lie in.
        lNode->ListedChildren(true);
        if (Test(lNode))
            mNodes.Add(lNode);
        const KPqxArray<KPqxNode *> *lChildren = lNode->ListedChildren(true);
        const int lCount = lChildren ? lChildren->GetCount() : lNode->GetChildCount();
        for (int i = lCount - 1; i >= 0; --i)
            if (KPqxNode *lChild = lChildren ? (*lChildren)[i] : lNode->GetChild(i))
                lPending.push_back(lChild);
        if (lChildren)
            KPqxNode::ListChildrenOf(lChildren->GetArray(), lChildren->GetCount());
        // The nodes on top are the next ones visited.
        for (size_t lAhead = 1; lAhead <= 2 && lAhead <= lPending.size(); ++lAhead)
            lPending[lPending.size() - lAhead]->PrefetchForWalk();
    }
}

bool KPqxNodeCollector::Test(KPqxNode *)
{
    return true;
}

const KPqxArray<KPqxNode *> &KPqxNodeCollector::Run(KPqxNode *pRoot)
{
    mRoot = pRoot;
    Walk(pRoot);
    return mNodes;
}

void KPqxNodeCollector::Visit(KPqxNode *pNode, int pMode, const KPqxArray<int> &pExcluded)
{
    if (!pNode)
        return;
    if (const KPqxNodeAttribute *lAttribute = pNode->GetNodeAttribute())
        for (int i = 0; i < pExcluded.GetCount(); ++i)
            if (pExcluded[i] == lAttribute->GetAttributeType())
                return;
    if (pMode != eRrsBelowChildren || pNode->GetInheritType() == 2 || !pNode->GetScene())
        Gather(pNode);
    if (pMode == eChildren)
        return;
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        Visit(pNode->GetChild(i), pMode, pExcluded);
}

void KPqxNodeCollector::Gather(KPqxNode *pNode)
{
    mNodes.Add(pNode);
    const KPqxScene *lScene = pNode->GetScene();
    const int lStacks = lScene ? lScene->RootProperty.GetSrcObjectCount<KPqxAnimStack>() : 0;
    for (int i = 0; i < lStacks; ++i) {
        const char *lStackName = lScene->RootProperty.GetSrcObject<KPqxAnimStack>(i)->GetName();
        if (KPqxAnimCurveNode *lCurveNode = pNode->LclTranslation.GetCurveNode(false, lStackName))
            mTranslationCurveNodes.Add(lCurveNode);
        if (KPqxAnimCurveNode *lCurveNode = pNode->LclRotation.GetCurveNode(false, lStackName))
            mRotationCurveNodes.Add(lCurveNode);
        if (KPqxAnimCurveNode *lCurveNode = pNode->LclScaling.GetCurveNode(false, lStackName))
            mScalingCurveNodes.Add(lCurveNode);
    }
}

} // namespace pqxsdk_2012_0
