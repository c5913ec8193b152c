/*
 * Turns a tree of ASF bones into scene nodes and, in the other direction, lets a bone pick up a
 * node's pivots and curve nodes. BuildNode works top down: it makes the node, has ApplyBoneToNode
 * fill in local values and curves, sets pivots and limits, then recurses and hangs the children's
 * nodes below. A bone's axis matrix is absolute while a node's pre-rotation is relative to its
 * parent, so the bones' matrices must be final before the build starts. A connected curve passes
 * from bone to node, so a second build from the same bones no longer finds it.
 */
#include "motion/KPqxAsfNodes.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxSkeleton.h"
#include "motion/KPqxAsfBone.h"
#include "motion/KPqxChannelRotationOrder.h"
#include "scene/KPqxLimits.h"
#include "scene/KPqxNode.h"

#include <cstdio>

namespace pqxsdk_2012_0 {

namespace {

/// M·v over the 3×3 part; w = 0.
KPqxVector4 AsfNodeRotate(const KPqxMatrix &pMatrix, const KPqxVector4 &pVector)
{
    KPqxVector4 lResult(0.0, 0.0, 0.0, 0.0);
    for (int i = 0; i < 3; ++i)
        lResult[i] = pMatrix[i][0] * pVector[0] + pMatrix[i][1] * pVector[1] + pMatrix[i][2] * pVector[2];
    return lResult;
}

pqxDouble3 AsfNodeTriple(double x, double y, double z)
{
    pqxDouble3 lTriple;
    lTriple[0] = x;
    lTriple[1] = y;
    lTriple[2] = z;
    return lTriple;
}

KPqxNode *NewAsfLimbNode(KPqxScene *pScene, const char *pName)
{
    // When only the skeleton attribute cannot be made, the plain node is still returned; null
    // means there is no node at all.
    KPqxNode *lNode = KPqxNode::AddNewChild(pScene, pName);
    KPqxSkeleton *lSkeleton = lNode ? KPqxSkeleton::Create(pScene, "") : nullptr;
    if (lSkeleton) {
        lSkeleton->SetSkeletonType(KPqxSkeleton::eLimbNode);
        lNode->SetNodeAttribute(lSkeleton);
    }
    return lNode;
}

/// The bone's curves of the first channel onward replace the channels' curves in the take.
void MoveAsfBoneCurves(KPqxAsfBone &pBone, int pFirst, KPqxProperty &pProperty, const double pValues[3],
                       const char *pTakeName)
{
    // The first of the three curves decides: without it the property keeps just the static value
    // the caller has set.
    if (!pBone.mCurves[pFirst])
        return;
    KPqxAnimCurveNode *lCurveNode = pProperty.GetCurveNode(true, pTakeName);
    if (!lCurveNode)
        return;
    for (int i = 0; i < 3; ++i) {
        lCurveNode->SetChannelValue(i, pValues[i]);
        // The old curve goes even when the bone has no new one for this channel, which then holds
        // its static value alone.
        if (KPqxAnimCurve *lOld = lCurveNode->GetChannelCurve(i)) {
            lCurveNode->DisconnectFromChannel(lOld, i);
            lOld->Destroy();
        }
        // This is a reference into the bone, so clearing it after a successful connection ends the
        // bone's ownership. Without that, the bone's destructor would destroy a curve the node is
        // using. A curve that fails to connect stays with the bone and is destroyed with it.
        KPqxAnimCurve *&lCurve = pBone.mCurves[pFirst + i];
        if (lCurve && lCurveNode->ConnectToChannel(lCurve, i))
            lCurve = nullptr;
    }
}

/// The limits of the three channel codes (minimum flags, maximum flags, bounds) into the limit,
/// made active, when any of their flags is set.
void SetAsfNodeLimits(const KPqxAsfBone &pBone, const int pCodes[3], KPqxLimits &pLimits, KPqxNodeLimits &pNodeLimits,
                      bool pTranslation)
{
    bool lMin[3], lMax[3], lAny = false;
    KPqxVector4 lMinimum(0.0, 0.0, 0.0, 0.0), lMaximum(0.0, 0.0, 0.0, 0.0);
    for (int i = 0; i < 3; ++i) {
        // Each channel code has two neighbouring flags, minimum first: a code of 4 reads flags 8
        // and 9. A bound whose flag is off is passed on as 0.
        lMin[i] = pBone.mLimitFlags[2 * pCodes[i]];
        lMax[i] = pBone.mLimitFlags[2 * pCodes[i] + 1];
        lAny = lAny || lMin[i] || lMax[i];
        lMinimum[i] = lMin[i] ? pBone.mLimits[pCodes[i]][0] : 0.0;
        lMaximum[i] = lMax[i] ? pBone.mLimits[pCodes[i]][1] : 0.0;
    }
    if (!lAny)
        return;
    if (pTranslation)
        pNodeLimits.SetTranslationLimitActive(true);
    else
        pNodeLimits.SetRotationLimitActive(true);
    pLimits.SetMinActive(lMin[0], lMin[1], lMin[2]);
    pLimits.SetMaxActive(lMax[0], lMax[1], lMax[2]);
    pLimits.SetMin(lMinimum);
    pLimits.SetMax(lMaximum);
}

} // namespace

void ApplyBoneToNode(KPqxAsfBone *pBone, KPqxNode *pNode, const char *pTakeName)
{
    if (!pBone || !pNode)
        return;
    const double lTranslation[3] = {pBone->mBaseTranslation[0], pBone->mBaseTranslation[1], pBone->mBaseTranslation[2]};
    pNode->LclTranslation.Set(AsfNodeTriple(lTranslation[0], lTranslation[1], lTranslation[2]));
    // Curves 0 to 2 belong to translation and 3 to 5 to rotation.
    MoveAsfBoneCurves(*pBone, 0, pNode->LclTranslation, lTranslation, pTakeName);
    const double *lRotation = pBone->mBaseRotation;
    pNode->LclRotation.Set(AsfNodeTriple(lRotation[0], lRotation[1], lRotation[2]));
    MoveAsfBoneCurves(*pBone, 3, pNode->LclRotation, lRotation, pTakeName);
}

KPqxNode *BuildNode(KPqxAsfBone *pBone, KPqxScene *pScene, const char *pTakeName, bool pLimits, bool pT, bool pR)
{
    if (!pBone || !pScene)
        return nullptr;
    KPqxNode *lNode = NewAsfLimbNode(pScene, pBone->mName);
    if (!lNode)
        return nullptr;
    ApplyBoneToNode(pBone, lNode, pTakeName);

    const KPqxMatrix lParentAxis = pBone->mParent ? pBone->mParent->mAxisMatrix : KPqxMatrix();
    // A root has no parent to supply an offset, so its own stands in. This changes the bone and
    // has to come before lOffset is computed. For other bones mParentOffset must already be filled
    // in, which AddChild does not do.
    if (!pBone->mParent && pT)
        pBone->mParentOffset = pBone->mOffset;
    // The parent offset is held in the parent's own axes, and the parent's axis matrix turns it
    // back out of them. With matrix rows (0, -1, 0), (1, 0, 0), (0, 0, 1), an offset of (0, 5, 0)
    // becomes (-5, 0, 0).
    const KPqxVector4 lOffset = AsfNodeRotate(lParentAxis, pBone->mParentOffset);
    KPqxMatrix lRelative;
    // Takes the parent's axis out of the bone's, so a bone with the same axis matrix as its parent
    // gets no pre-rotation.
    KPqxMatrix::MultiplyByTransposed3x3(lRelative, lParentAxis, pBone->mAxisMatrix);
    const KPqxVector4 lPreRotation = lRelative.GetEulerAngles();
    lNode->SetRotationActive(true);
    lNode->SetRotationOrder(ePqxSourcePivot, EPqxRotationOrder(
                                                 GetRotationOrderFromChannels(pBone->mChannels, pBone->mChannelCount) / 2));
    if (pT)
        lNode->SetRotationOffset(ePqxSourcePivot, lOffset);
    if (pR)
        lNode->SetPreRotation(ePqxSourcePivot, lPreRotation);

    if (pLimits) {
        KPqxNodeLimits &lLimits = lNode->GetLimits();
        static const int cTranslationCodes[3] = {KPqxAsfBone::eTx, KPqxAsfBone::eTy, KPqxAsfBone::eTz};
        static const int cRotationCodes[3] = {KPqxAsfBone::eRx, KPqxAsfBone::eRy, KPqxAsfBone::eRz};
        if (pT)
            SetAsfNodeLimits(*pBone, cTranslationCodes, lLimits.GetTranslationLimits(), lLimits, true);
        if (pR)
            SetAsfNodeLimits(*pBone, cRotationCodes, lLimits.GetRotationLimits(), lLimits, false);
    }

    // A child that yields no node is skipped together with everything below it. A leaf has no
    // child to show where it ends, so its own vector becomes an end node, turned by this bone's
    // axis just as a real child's offset would be.
    if (pBone->mChildren.GetCount() > 0) {
        for (int i = 0; i < pBone->mChildren.GetCount(); ++i)
            if (KPqxNode *lChild = BuildNode(pBone->mChildren[i], pScene, pTakeName, pLimits, pT, pR))
                lNode->AddChild(lChild);
    } else if (pBone->mLength > 0.0) {
        // The eight spare bytes take the four-character suffix, so even a bone name of full length
        // is not cut.
        char lName[KPqxAsfBone::cNameSize + 8];
        std::snprintf(lName, sizeof lName, "%s%s", pBone->mName, "_End");
        if (KPqxNode *lEnd = NewAsfLimbNode(pScene, lName)) {
            const KPqxVector4 lEndOffset = AsfNodeRotate(pBone->mAxisMatrix, pBone->mOffset);
            if (pT)
                lEnd->SetRotationOffset(ePqxSourcePivot, lEndOffset);
            else
                lEnd->LclTranslation.Set(AsfNodeTriple(lEndOffset[0], lEndOffset[1], lEndOffset[2]));
            lNode->AddChild(lEnd);
        }
    }
    return lNode;
}

void CopyNodeBase(KPqxAsfBone *pBone, KPqxNode *pNode)
{
    if (!pBone || !pNode)
        return;
    pBone->mRotationOffset = pNode->GetRotationOffset(ePqxSourcePivot);
    pBone->mPreRotation = pNode->GetPreRotation(ePqxSourcePivot);
    pBone->mPostRotation = pNode->GetPostRotation(ePqxSourcePivot);
    // Any link from scene to layer may be missing; all three curve nodes then become null, which
    // AsfBoneAnimated reads as not animated. The pointers are borrowed: the bone's destructor
    // leaves them alone.
    KPqxScene *lScene = pNode->GetScene();
    KPqxAnimEvaluator *lEvaluator = lScene ? lScene->GetEvaluator() : nullptr;
    KPqxAnimStack *lStack = lEvaluator ? lEvaluator->GetCurrentAnimStack() : nullptr;
    KPqxAnimLayer *lLayer = lStack ? lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;
    pBone->mTranslationNode = lLayer ? pNode->LclTranslation.GetCurveNode(lLayer) : nullptr;
    pBone->mRotationNode = lLayer ? pNode->LclRotation.GetCurveNode(lLayer) : nullptr;
    pBone->mScalingNode = lLayer ? pNode->LclScaling.GetCurveNode(lLayer) : nullptr;
}

} // namespace pqxsdk_2012_0
