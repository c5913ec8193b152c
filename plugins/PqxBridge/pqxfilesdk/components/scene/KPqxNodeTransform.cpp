#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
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

} // namespace pqxsdk_2012_0
