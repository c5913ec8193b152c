/*
 * Pairs the bones of an ASF skeleton with scene nodes by name, and copies pivots between a node's
 * two pivot sets. AttachMotion finds the root bone's node and AttachBone then walks bones and
 * nodes down together, with BuildNode filling in where a node is missing. MatchNodes goes the
 * other way: it ties bones to existing nodes and makes none. PrepareDestinationPivots has to run
 * before RestoreSourcePivots, since the latter clears the source set and refills it from the
 * destination set.
 */
#include "motion/amc/KPqxAmcNodes.h"

#include "motion/KPqxAsfNodes.h"
#include "motion/KPqxAsfSkeleton.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

namespace {

/// The pivot set's rotation order, offset and pre-rotation into the other set, down the tree.
void CopyAmcPivots(KPqxNode &pNode, EPqxPivotSet pFrom, EPqxPivotSet pTo)
{
    EPqxRotationOrder lOrder = ePqxEulerXYZ;
    pNode.GetRotationOrder(pFrom, lOrder);
    pNode.SetRotationOrder(pTo, lOrder);
    pNode.SetRotationActive(true);
    pNode.SetPivotState(pTo, 0);
    pNode.SetRotationOffset(pTo, pNode.GetRotationOffset(pFrom));
    pNode.SetPreRotation(pTo, pNode.GetPreRotation(pFrom));
    for (int i = 0; i < pNode.GetChildCount(); ++i)
        CopyAmcPivots(*pNode.GetChild(i), pFrom, pTo);
}

} // namespace

void AttachMotion(KPqxAsfSkeleton *pSkeleton, KPqxScene *pScene, KPqxNode *pParent, const char *pTakeName,
                  bool pLimits, bool pT, bool pR)
{
    if (!pSkeleton || !pSkeleton->mRoot || !pParent)
        return;
    KPqxNode *lRootNode = pParent->FindChild(pSkeleton->mRoot->mName, true);
    if (lRootNode && lRootNode->GetParent()) {
        // AttachBone looks among the direct children of the node it is given, so it gets the found
        // node's parent and not the node itself.
        AttachBone(pSkeleton->mRoot, pScene, lRootNode->GetParent(), pTakeName, pLimits, pT, pR);
        return;
    }
    if (KPqxNode *lNode = BuildNode(pSkeleton->mRoot, pScene, pTakeName, pLimits, pT, pR))
        pParent->AddChild(lNode);
}

void AttachBone(KPqxAsfBone *pBone, KPqxScene *pScene, KPqxNode *pParent, const char *pTakeName, bool pLimits,
                bool pT, bool pR)
{
    KPqxNode *lNode = pParent->FindChild(pBone->mName, false);
    if (!lNode || !lNode->GetSkeleton()) {
        if (KPqxNode *lBuilt = BuildNode(pBone, pScene, pTakeName, pLimits, pT, pR))
            pParent->AddChild(lBuilt);
        // BuildNode has made the tree below this bone too, so walking on to the children would add
        // them twice.
        return;
    }
    ApplyBoneToNode(pBone, lNode, pTakeName);
    for (int i = 0; i < pBone->mChildren.GetCount(); ++i)
        AttachBone(pBone->mChildren[i], pScene, lNode, pTakeName, pLimits, pT, pR);
}

bool MatchNodes(KPqxAsfSkeleton *pSkeleton, KPqxNode *pRoot)
{
    if (!pSkeleton || !pSkeleton->mRoot || !pRoot)
        return true;
    CopyNodeBase(pSkeleton->mRoot, pRoot);
    MatchChildren(pRoot, pSkeleton->mRoot, pSkeleton->mRoot);
    return true;
}

void MatchChildren(KPqxNode *pNode, KPqxAsfBone *pBone, KPqxAsfBone *pReference)
{
    for (int i = 0; i < pBone->mChildren.GetCount(); ++i) {
        KPqxAsfBone *lChild = pBone->mChildren[i];
        KPqxNode *lFound = pNode->FindChild(lChild->mName, true);
        if (!lFound) {
            // A bone without a node is passed over, but its children are still looked for below
            // the same node. With bones hip, knee and foot in a chain and no node for knee, foot
            // gets hip's axis as its parent axis.
            MatchChildren(pNode, lChild, pReference);
            continue;
        }
        lChild->mParentAxis = pReference->mAxisMatrix;
        lChild->mParentAxisT = pReference->mAxisMatrixT;
        CopyNodeBase(lChild, lFound);
        MatchChildren(lFound, lChild, lChild);
    }
}

void PrepareDestinationPivots(KPqxNode *pNode)
{
    if (!pNode)
        return;
    pNode->ResetPivotSetRecursive(ePqxDestinationPivot);
    CopyAmcPivots(*pNode, ePqxSourcePivot, ePqxDestinationPivot);
}

void RestoreSourcePivots(KPqxNode *pNode)
{
    if (!pNode)
        return;
    pNode->ResetPivotSetRecursive(ePqxSourcePivot);
    CopyAmcPivots(*pNode, ePqxDestinationPivot, ePqxSourcePivot);
}

} // namespace pqxsdk_2012_0
