#include "animation/KPqxAnimCurves.h"

#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

namespace {

KPqxVector4 ReadVector(const KPqxProperty &pProperty)
{
    const pqxDouble3 v = pProperty.Get<pqxDouble3>(ePqxDouble3);
    return KPqxVector4(v[0], v[1], v[2], 1.0);
}

} // namespace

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
    if (KPqxAnimCurveNode *lNode = GetValueNode())
        lNode->Destroy();
    mValueProperty = KPqxProperty();
}

KPqxVector4 KPqxAnimEvaluator::GetNodeLocalTranslation(KPqxNode *pNode, KTime)
{
    return pNode ? ReadVector(pNode->LclTranslation) : KPqxVector4(0, 0, 0, 1);
}

KPqxVector4 KPqxAnimEvaluator::GetNodeLocalRotation(KPqxNode *pNode, KTime)
{
    return pNode ? ReadVector(pNode->LclRotation) : KPqxVector4(0, 0, 0, 1);
}

KPqxVector4 KPqxAnimEvaluator::GetNodeLocalScaling(KPqxNode *pNode, KTime)
{
    return pNode ? ReadVector(pNode->LclScaling) : KPqxVector4(1, 1, 1, 1);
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
