#include "animation/KPqxAnimLayer.h"

#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"

namespace pqxsdk_2012_0 {

KPqxScene *KPqxAnimLayer::GetLayerScene() const
{
    if (KPqxScene *lScene = GetScene())
        return lScene;
    const KPqxAnimStack *lStack = RootProperty.GetDstObject<KPqxAnimStack>(0);
    return lStack ? lStack->GetScene() : nullptr;
}

KPqxAnimCurveNode *KPqxAnimLayer::CreateCurveNode(KPqxProperty &pProperty)
{
    if (!pProperty.IsValid() || !pProperty.GetFlag(KPqxProperty::eAnimatable))
        return nullptr;
    KPqxScene *lScene = GetLayerScene();
    if (!lScene)
        return nullptr;
    KPqxAnimCurveNode *lNode = KPqxAnimCurveNode::CreateTypedCurveNode(pProperty, lScene);
    if (!lNode)
        return nullptr;
    if (!RootProperty.ConnectSrcObject(lNode) || !pProperty.ConnectSrcObject(lNode)) {
        lNode->Destroy();
        return nullptr;
    }
    pProperty.ModifyFlag(KPqxProperty::eAnimated, true);
    return lNode;
}

} // namespace pqxsdk_2012_0
