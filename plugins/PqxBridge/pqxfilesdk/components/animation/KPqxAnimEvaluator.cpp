#include "animation/KPqxAnimCurves.h"

#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "scene/KPqxNode.h"
#include "system/KPqxChangeSignal.h"

#include <atomic>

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

uint64_t KPqxAnimEvaluator::NewRecordTag()
{
    static std::atomic<uint64_t> sTags{0};
    return sTags.fetch_add(1, std::memory_order_relaxed) + 1;
}

void KPqxAnimEvaluator::ResetCaches()
{
    ++mCacheResets;
    // Every record kept so far carries the old tag: each is computed afresh when next asked for.
    mRecordTag = NewRecordTag();
    if (KPqxAnimCurveNode *lNode = GetValueNode())
        lNode->Destroy();
    mValueProperty = KPqxProperty();
}

KPqxAnimEvaluator::NodeRecord *KPqxAnimEvaluator::RecordOf(KPqxNode *pNode, bool &pNew) const
{
    if (!pNode->GetUniqueId() || !pNode->mTransformData)
        return nullptr;
    NodeRecord &lRecord = pNode->mTransformData->mResult;
    pNew = lRecord.mOwner != mRecordTag;
    lRecord.mOwner = mRecordTag;
    return &lRecord;
}

const KPqxAnimEvaluator::NodeRecord &KPqxAnimEvaluator::Evaluate(KPqxNode *pNode, KTime pTime, int pPivotSet,
                                                                 bool pForceEval)
{
    static const NodeRecord cNoNode = [] {
        NodeRecord lRecord;
        lRecord.mTranslation = KPqxVector4(0, 0, 0, 1);
        lRecord.mRotation = KPqxVector4(0, 0, 0, 1);
        lRecord.mScaling = KPqxVector4(1, 1, 1, 1);
        return lRecord;
    }();
    bool lNew = false;
    NodeRecord *lRecord = pNode ? RecordOf(pNode, lNew) : nullptr;
    if (!lRecord)
        return cNoNode;
    if (!lNew && !pForceEval && IsCurrent(*lRecord, pTime, pPivotSet))
        return *lRecord;
    // A hierarchy connected into a loop ends after as many steps as the manager has nodes.
    const KPqxSdkManager *lManager = pNode->GetPqxSdkManager();
    return Refresh(pNode, *lRecord, lNew, pTime, pPivotSet, pForceEval, lManager ? lManager->GetNodeCount() : 1);
}

bool KPqxAnimEvaluator::IsCurrent(const NodeRecord &pRecord, KTime pTime, int pPivotSet)
{
    // Nothing an evaluation depends on changed since this record was last found current.
    return !pRecord.mOutOfDate && pRecord.mTime == pTime && pRecord.mPivotSet == pPivotSet
        && pRecord.mSignal == KPqxGetChangeSignal();
}

const KPqxAnimEvaluator::NodeRecord *KPqxAnimEvaluator::Evaluate(KPqxNode *pNode, KTime pTime, int pPivotSet,
                                                                 int pDepth)
{
    bool lNew = false;
    NodeRecord *lRecord = RecordOf(pNode, lNew);
    if (!lRecord || (!lNew && IsCurrent(*lRecord, pTime, pPivotSet)))
        return lRecord;
    return &Refresh(pNode, *lRecord, lNew, pTime, pPivotSet, false, pDepth);
}

const KPqxAnimEvaluator::NodeRecord &KPqxAnimEvaluator::Refresh(KPqxNode *pNode, NodeRecord &pRecord, bool pNew,
                                                                KTime pTime, int pPivotSet, bool pForceEval,
                                                                int pDepth)
{
    // Read first: a change made while the record is checked leaves it to be checked again.
    const uint64_t lSignal = KPqxGetChangeSignal();
    // The parent's record is brought up to date first; one already found current since the
    // last change answers at once, so a node whose parent was evaluated composes in one step.
    KPqxNode *lParent = pNode->GetParent();
    const NodeRecord *lParentRecord = lParent && pDepth > 0 ? Evaluate(lParent, pTime, pPivotSet, pDepth - 1) : nullptr;
    const uint64_t lParentVersion = lParentRecord ? lParentRecord->mVersion : 0;
    const uint32_t lChangeCount = pNode->KPqxObject::GetChangeCount(1);
    NodeRecord &lRecord = pRecord;
    lRecord.mSignal = lSignal;
    // Current when the node, its parent link and the parent's result are what they were.
    if (!pNew && !pForceEval && !lRecord.mOutOfDate && lRecord.mTime == pTime && lRecord.mPivotSet == pPivotSet
        && lRecord.mChangeCount == lChangeCount && lRecord.mParent == lParentRecord
        && lRecord.mParentVersion == lParentVersion)
        return lRecord;
    lRecord.mTime = pTime;
    lRecord.mChangeCount = lChangeCount;
    lRecord.mPivotSet = pPivotSet;
    lRecord.mOutOfDate = false;
    lRecord.mParent = lParentRecord;
    lRecord.mParentVersion = lParentVersion;
    lRecord.mVersion = ++mRecordVersions;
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
    if (pNode && pNode->mTransformData && pNode->mTransformData->mResult.mOwner == mRecordTag)
        pNode->mTransformData->mResult.mOutOfDate = true;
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
    lNode = KPqxAnimCurveNode::CreateTypedCurveNode(pProperty, GetPqxSdkManager());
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
