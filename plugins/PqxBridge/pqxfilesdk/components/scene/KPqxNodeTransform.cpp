#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxNodeAttribute.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

KPqxAffineMatrix KPqxNode::EvaluateGlobalTransform(KTime pTime, EPivotSet, bool, bool)
{
    KPqxAffineMatrix lGlobal;
    KPqxScene *lScene = GetScene();
    KPqxAnimEvaluator *lEvaluator = lScene ? lScene->GetEvaluator() : nullptr;
    if (!lEvaluator)
        return lGlobal;
    // A hierarchy connected into a loop ends after as many steps as the manager has nodes.
    const KPqxSdkManager *lManager = GetPqxSdkManager();
    int lSteps = lManager ? lManager->GetNodeCount() : 1;
    for (KPqxNode *lNode = this; lNode && lSteps-- > 0; lNode = lNode->GetParent()) {
        const KPqxAffineMatrix lLocal(lEvaluator->GetNodeLocalTranslation(lNode, pTime),
                                      lEvaluator->GetNodeLocalRotation(lNode, pTime),
                                      lEvaluator->GetNodeLocalScaling(lNode, pTime));
        lGlobal = lLocal * lGlobal;
    }
    return lGlobal;
}

namespace {

/// Widens the span by the curve nodes of every property of the object that are members of the layer.
bool ObjectLayerInterval(const KPqxObject &pObject, KTimeSpan &pSpan, const KPqxAnimLayer *pLayer)
{
    bool lAnimated = false;
    for (KPqxProperty lProperty = pObject.GetFirstProperty(); lProperty.IsValid();
         lProperty = pObject.GetNextProperty(lProperty)) {
        const int lCount = lProperty.GetSrcObjectCount<KPqxAnimCurveNode>();
        for (int i = 0; i < lCount; ++i) {
            const KPqxAnimCurveNode *lCurveNode = lProperty.GetSrcObject<KPqxAnimCurveNode>(i);
            if (pLayer->RootProperty.IsConnectedSrcObject(lCurveNode))
                lAnimated = lCurveNode->GetAnimationInterval(pSpan) || lAnimated;
        }
    }
    return lAnimated;
}

} // namespace

bool KPqxNode::GetLayerAnimationInterval(KTimeSpan &pSpan, const KPqxAnimLayer *pLayer) const
{
    if (!pLayer)
        return false;
    bool lAnimated = ObjectLayerInterval(*this, pSpan, pLayer);
    if (const KPqxNodeAttribute *lAttribute = GetNodeAttribute())
        lAnimated = ObjectLayerInterval(*lAttribute, pSpan, pLayer) || lAnimated;
    const int lCount = GetChildCount();
    for (int i = 0; i < lCount; ++i)
        lAnimated = GetChild(i)->GetLayerAnimationInterval(pSpan, pLayer) || lAnimated;
    return lAnimated;
}

} // namespace pqxsdk_2012_0
