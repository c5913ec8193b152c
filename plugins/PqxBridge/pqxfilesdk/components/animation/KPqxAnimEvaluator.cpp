#include "animation/KPqxAnimCurves.h"

#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

KPqxAnimStack *KPqxAnimEvaluator::GetContext() const
{
    if (mContext)
        return mContext;
    const KPqxScene *lScene = GetScene();
    return lScene ? lScene->RootProperty.GetSrcObject<KPqxAnimStack>(0) : nullptr;
}

void KPqxAnimEvaluator::SetContext(KPqxAnimStack *pStack)
{
    if (pStack == mContext)
        return;
    mContext = pStack;
    ResetCaches();
}

void KPqxAnimEvaluator::ResetCaches()
{
    ++mCacheResets;
    mNodeRecords.clear();
    if (KPqxAnimCurveNode *lNode = GetValueNode())
        lNode->Destroy();
    mValueProperty = KPqxProperty();
}

const KPqxAnimEvaluator::NodeRecord &KPqxAnimEvaluator::Evaluate(KPqxNode *pNode, KTime pTime, int pPivotSet,
                                                                 bool pForceEval)
{
    static const NodeRecord cNoNode{KTime(), 0, 0, false, KPqxVector4(0, 0, 0, 1), KPqxVector4(0, 0, 0, 1),
                                    KPqxVector4(1, 1, 1, 1), KPqxAffineMatrix(), KPqxAffineMatrix()};
    const uint64_t *lSerial = pNode ? pNode->GetUniqueId() : nullptr;
    if (!lSerial)
        return cNoNode;
    // A hierarchy connected into a loop ends after as many steps as the manager has nodes.
    const KPqxSdkManager *lManager = pNode->GetPqxSdkManager();
    return Evaluate(pNode, *lSerial, pTime, pPivotSet, pForceEval, lManager ? lManager->GetNodeCount() : 1);
}

const KPqxAnimEvaluator::NodeRecord &KPqxAnimEvaluator::Evaluate(KPqxNode *pNode, uint64_t pSerial, KTime pTime,
                                                                 int pPivotSet, bool pForceEval, int pDepth)
{
    // The parent's record is brought up to date first and kept too (elements of the map stay
    // where they are when it grows). A node's count in mode 1 is its own plus its parent's, and
    // the parent's record holds the parent's as it was just checked, so the walk up the parents
    // is not repeated at every level.
    KPqxNode *lParent = pNode->GetParent();
    const uint64_t *lParentSerial = lParent ? lParent->GetUniqueId() : nullptr;
    const NodeRecord *lParentRecord =
        lParentSerial && pDepth > 0 ? &Evaluate(lParent, *lParentSerial, pTime, pPivotSet, false, pDepth - 1) : nullptr;
    const uint32_t lChangeCount = lParentRecord ? pNode->KPqxObject::GetChangeCount(1) + lParentRecord->mChangeCount
                                                : pNode->GetChangeCount(1);
    auto [lIt, lNew] = mNodeRecords.try_emplace(pSerial);
    NodeRecord &lRecord = lIt->second;
    if (!lNew && !pForceEval && !lRecord.mOutOfDate && lRecord.mTime == pTime &&
        lRecord.mChangeCount == lChangeCount && lRecord.mPivotSet == pPivotSet)
        return lRecord;
    lRecord.mTime = pTime;
    lRecord.mChangeCount = lChangeCount;
    lRecord.mPivotSet = pPivotSet;
    lRecord.mOutOfDate = false;
    EvaluateLocal(*pNode, pPivotSet, lRecord);
    lRecord.mGlobal = lParentRecord ? lParentRecord->mGlobal * lRecord.mLocal : lRecord.mLocal;
    return lRecord;
}

const KPqxAffineMatrix &KPqxAnimEvaluator::GetNodeGlobalTransform(KPqxNode *pNode, KTime pTime, int pPivotSet, bool,
                                                                  bool pForceEval)
{
    return Evaluate(pNode, pTime, pPivotSet, pForceEval).mGlobal;
}

const KPqxAffineMatrix &KPqxAnimEvaluator::GetNodeLocalTransform(KPqxNode *pNode, KTime pTime, int pPivotSet, bool,
                                                                 bool pForceEval)
{
    return Evaluate(pNode, pTime, pPivotSet, pForceEval).mLocal;
}

const KPqxVector4 &KPqxAnimEvaluator::GetNodeLocalTranslation(KPqxNode *pNode, KTime pTime, int pPivotSet, bool,
                                                              bool pForceEval)
{
    return Evaluate(pNode, pTime, pPivotSet, pForceEval).mTranslation;
}

const KPqxVector4 &KPqxAnimEvaluator::GetNodeLocalRotation(KPqxNode *pNode, KTime pTime, int pPivotSet, bool,
                                                           bool pForceEval)
{
    return Evaluate(pNode, pTime, pPivotSet, pForceEval).mRotation;
}

const KPqxVector4 &KPqxAnimEvaluator::GetNodeLocalScaling(KPqxNode *pNode, KTime pTime, int pPivotSet, bool,
                                                          bool pForceEval)
{
    return Evaluate(pNode, pTime, pPivotSet, pForceEval).mScaling;
}

void KPqxAnimEvaluator::MarkOutOfDate(const KPqxNode *pNode)
{
    const uint64_t *lSerial = pNode ? pNode->GetUniqueId() : nullptr;
    if (!lSerial)
        return;
    if (auto lIt = mNodeRecords.find(*lSerial); lIt != mNodeRecords.end())
        lIt->second.mOutOfDate = true;
}

KPqxAnimCurveNode *KPqxAnimEvaluator::GetValueNode() const
{
    return RootProperty.GetSrcObject<KPqxAnimCurveNode>(0);
}

KPqxAnimCurveNode *KPqxAnimEvaluator::GetPropertyValue(const KPqxProperty &pProperty, KTime)
{
    if (!pProperty.IsValid())
        return nullptr;
    KPqxAnimCurveNode *lNode = GetValueNode();
    if (lNode && pProperty == mValueProperty) {
        lNode->SetChannelValues(pProperty);
        return lNode;
    }
    if (lNode)
        lNode->Destroy();
    mValueProperty = KPqxProperty();
    lNode = KPqxAnimCurveNode::CreateTypedCurveNode(pProperty, nullptr);
    if (!lNode)
        return nullptr;
    if (!RootProperty.ConnectSrcObject(lNode)) {
        lNode->Destroy();
        return nullptr;
    }
    mValueProperty = pProperty;
    return lNode;
}

void KPqxAnimEvaluator::Destruct(bool pRecursive, bool pDependents)
{
    if (KPqxAnimCurveNode *lNode = GetValueNode())
        lNode->Destroy();
    mValueProperty = KPqxProperty();
    mContext = nullptr;
    KPqxObjectOf::Destruct(pRecursive, pDependents);
}

} // namespace pqxsdk_2012_0
