// The node's construction step and its copy from another node.
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxNodeAttribute.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

bool KPqxNode::Construct(const KPqxObject *pFrom)
{
    const bool lResult = KPqxObject::Construct(pFrom);
    if (!pFrom) {
        ResetTransformData();
        if (Visibility.IsValid())
            Visibility.Set(1.0);
    }
    SetShadingMode(3);
    return lResult;
}

KPqxObject &KPqxNode::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    const KPqxNode &lOther = static_cast<const KPqxNode &>(pOther);

    KPqxNode *lTarget = lOther.LookAtProperty.IsValid() ? lOther.LookAtProperty.GetSrcObject<KPqxNode>() : nullptr;
    if (LookAtProperty.IsValid()) {
        LookAtProperty.DisconnectAllSrcObject();
        if (lTarget)
            LookAtProperty.ConnectSrcObject(lTarget);
    }
    SetPostTargetRotation(lOther.GetPostTargetRotation());
    SetUpTargetRotation(lOther.GetUpTargetRotation());

    // The default attribute gives way to clones of the other node's attributes; it ends unless
    // another node still holds it.
    if (KPqxNodeAttribute *lDefault = GetNodeAttribute()) {
        RemoveNodeAttribute(lDefault);
        if (lDefault->RootProperty.GetDstObjectCountOfClass(KPqxNode::ClassId) == 0)
            lDefault->Destroy();
    }
    KPqxScene *lScene = GetScene();
    const int lAttributes = lOther.GetNodeAttributeCount();
    for (int i = 0; i < lAttributes; ++i) {
        KPqxObject *lClone = lOther.GetNodeAttributeByIndex(i)->Clone(0, lScene);
        if (KPqxNodeAttribute *lAttribute = KPqxCast<KPqxNodeAttribute>(lClone))
            AddNodeAttribute(lAttribute);
        else if (lClone)
            lClone->Destroy();
    }

    // Visibility is copied as on or off; a NaN counts as on.
    const bool lHasVisibility = lOther.Visibility.IsValid() && Visibility.IsValid();
    const double lVisibility = lHasVisibility && lOther.Visibility.Get() != 0.0 ? 1.0 : 0.0;
    if (lHasVisibility)
        Visibility.Set(lVisibility);

    SetShadingMode(lOther.GetShadingMode());
    SetMultiLayer(lOther.GetMultiLayer());
    SetMultiTake(lOther.GetMultiTake());
    CopyPivotSet(ePqxSourcePivot, lOther);
    CopyPivotSet(ePqxDestinationPivot, lOther);
    GetLimits() = lOther.GetLimits();
    SetCullingMode(lOther.GetCullingMode());
    KPqxObject::Copy(pOther);
    // The property values brought the raw visibility back.
    if (lHasVisibility)
        Visibility.Set(lVisibility);
    return *this;
}

} // namespace pqxsdk_2012_0
