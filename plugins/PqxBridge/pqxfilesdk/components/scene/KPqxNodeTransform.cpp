#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxNodeAttribute.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

namespace {

const KPqxAffineMatrix cIdentity;
const KPqxVector4 cZero(0.0, 0.0, 0.0, 0.0);

} // namespace

KPqxAnimEvaluator *KPqxNode::GetEvaluator() const
{
    KPqxScene *lScene = GetScene();
    return lScene ? lScene->GetEvaluator() : nullptr;
}

const KPqxAffineMatrix &KPqxNode::EvaluateGlobalTransform(KTime pTime, EPivotSet pPivotSet, bool pApplyTarget,
                                                          bool pForceEval)
{
    KPqxAnimEvaluator *lEvaluator = GetEvaluator();
    return lEvaluator ? lEvaluator->GetNodeGlobalTransform(this, pTime, pPivotSet, pApplyTarget, pForceEval)
                      : cIdentity;
}

const KPqxAffineMatrix &KPqxNode::EvaluateLocalTransform(KTime pTime, EPivotSet pPivotSet, bool pApplyTarget,
                                                         bool pForceEval)
{
    KPqxAnimEvaluator *lEvaluator = GetEvaluator();
    return lEvaluator ? lEvaluator->GetNodeLocalTransform(this, pTime, pPivotSet, pApplyTarget, pForceEval)
                      : cIdentity;
}

const KPqxVector4 &KPqxNode::EvaluateLocalTranslation(KTime pTime, EPivotSet pPivotSet, bool pApplyTarget,
                                                      bool pForceEval)
{
    KPqxAnimEvaluator *lEvaluator = GetEvaluator();
    return lEvaluator ? lEvaluator->GetNodeLocalTranslation(this, pTime, pPivotSet, pApplyTarget, pForceEval)
                      : cZero;
}

const KPqxVector4 &KPqxNode::EvaluateLocalRotation(KTime pTime, EPivotSet pPivotSet, bool pApplyTarget,
                                                   bool pForceEval)
{
    KPqxAnimEvaluator *lEvaluator = GetEvaluator();
    return lEvaluator ? lEvaluator->GetNodeLocalRotation(this, pTime, pPivotSet, pApplyTarget, pForceEval) : cZero;
}

const KPqxVector4 &KPqxNode::EvaluateLocalScaling(KTime pTime, EPivotSet pPivotSet, bool pApplyTarget,
                                                  bool pForceEval)
{
    KPqxAnimEvaluator *lEvaluator = GetEvaluator();
    return lEvaluator ? lEvaluator->GetNodeLocalScaling(this, pTime, pPivotSet, pApplyTarget, pForceEval) : cZero;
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
