// Converting a scene from one length unit to another: the top-level nodes and their
// translation and scaling animation take the factor, their pivots are repaired so that
// everything below them scales uniformly, and limits, skin clusters, light intensities, light
// sizes, camera clip planes and poses follow as the flags ask.
#include "geometry/KPqxSystemUnit.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxSceneConversionSteps.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxLimitsHelper.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNodeCollector.h"

#include <cmath>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// Only a positive, finite scale factor gives a factor that can be applied to a scene.
bool IsUsableUnitScale(double pScale)
{
    return std::isfinite(pScale) && pScale > 0.0;
}

/// Each of x, y and z of the vector property times the factors.
void MultiplyUnitVector(KPqxNode::VectorProperty &pProperty, double x, double y, double z)
{
    const pqxDouble3 v = pProperty.Get();
    pProperty.Set(pqxDouble3{{v[0] * x, v[1] * y, v[2] * z}});
}

void MultiplyUnitNumber(KPqxProperty pProperty, double pFactor)
{
    if (!pProperty.IsValid())
        return;
    const double lValue = pProperty.Get<double>(ePqxDouble) * pFactor;
    pProperty.Set(&lValue, ePqxDouble, true);
}

/// Channels 0 to 2, those that exist: the value and the keys of the channel's first curve.
void ScaleUnitCurveNode(KPqxAnimCurveNode &pCurveNode, double pFactor)
{
    const int lChannels = pCurveNode.GetChannelsCount() < 3 ? pCurveNode.GetChannelsCount() : 3;
    for (int i = 0; i < lChannels; ++i) {
        pCurveNode.SetChannelValue(i, pCurveNode.GetChannel(i).Get<double>(ePqxDouble) * pFactor);
        KPqxMultiplyCurveKeyValues(pCurveNode.GetChannelCurve(i), float(pFactor));
    }
}

void ScaleUnitCurveNodes(const KPqxArray<KPqxAnimCurveNode *> &pCurveNodes, double pFactor)
{
    for (int i = 0; i < pCurveNodes.GetCount(); ++i)
        ScaleUnitCurveNode(*pCurveNodes[i], pFactor);
}

/// The minimum and maximum of one kind of limit times the factor.
void ScaleUnitLimitBounds(KPqxNode &pNode, int pKind, double pFactor)
{
    KPqxLimitsHelper lHelper(pNode.GetLimits());
    lHelper.SetMin(pKind, lHelper.GetMin(pKind) * pFactor);
    lHelper.SetMax(pKind, lHelper.GetMax(pKind) * pFactor);
}

/// With the translation and scaling multiplied by x, the rotation pivot and offset scale by x
/// and the scaling offset takes x·So + (x − 1)·Sp: the whole local transform then equals the
/// old one followed by a uniform scaling by x, whatever the rotation and at every time.
void RepairUnitPivots(KPqxNode &pNode, double x)
{
    const KPqxVector4 lPivot = pNode.GetRotationPivot(ePqxSourcePivot);
    const KPqxVector4 lOffset = pNode.GetRotationOffset(ePqxSourcePivot);
    const KPqxVector4 lScalingOffset = pNode.GetScalingOffset(ePqxSourcePivot);
    const KPqxVector4 lScalingPivot = pNode.GetScalingPivot(ePqxSourcePivot);
    KPqxVector4 lNewScalingOffset = lScalingOffset;
    for (int i = 0; i < 3; ++i)
        lNewScalingOffset[i] = x * lScalingOffset[i] + (x - 1.0) * lScalingPivot[i];
    pNode.SetRotationPivot(ePqxSourcePivot, KPqxVector4(lPivot[0] * x, lPivot[1] * x, lPivot[2] * x, lPivot[3]));
    pNode.SetRotationOffset(ePqxSourcePivot, KPqxVector4(lOffset[0] * x, lOffset[1] * x, lOffset[2] * x, lOffset[3]));
    pNode.SetScalingOffset(ePqxSourcePivot, lNewScalingOffset);
}

/// The animated intensity compensated for the decay: x for linear, x² for quadratic, x³ for
/// cubic decay, in every layer of every stack.
void UnitScaleLightIntensity(KPqxNode &pNode, double x)
{
    KPqxLight *lLight = pNode.GetLight();
    if (!lLight)
        return;
    const int lDecay = lLight->DecayType.Get();
    const double d = lDecay == 1 ? x : lDecay == 2 ? x * x : lDecay == 3 ? x * x * x : 1.0;
    const KPqxScene *lScene = lLight->GetScene();
    if (d == 1.0 || !lScene)
        return;
    for (int s = 0; s < lScene->RootProperty.GetSrcObjectCount<KPqxAnimStack>(); ++s) {
        const KPqxAnimStack *lStack = lScene->RootProperty.GetSrcObject<KPqxAnimStack>(s);
        for (int l = 0; l < lStack->RootProperty.GetSrcObjectCount<KPqxAnimLayer>(); ++l) {
            KPqxAnimCurveNode *lCurveNode =
                lLight->Intensity.GetCurveNode(lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(l), false);
            if (!lCurveNode)
                continue;
            lCurveNode->SetChannelValue(0, double(float(lCurveNode->GetChannelValue(0, 0.0f) * d)));
            KPqxMultiplyCurveKeyValues(lCurveNode->GetChannelCurve(0), float(d));
        }
    }
}

void UnitScaleLightShaderParameters(KPqxNode &pNode, double x)
{
    KPqxLight *lLight = pNode.GetLight();
    if (!lLight)
        return;
    for (const char *lName : {"illuminanceAt", "disc_radius", "cylinder_radius", "sphere_radius", "rectangle_width",
                              "rectangle_length"})
        MultiplyUnitNumber(lLight->FindProperty(lName, true), x);
    KPqxProperty lAxis = lLight->FindProperty("cylinder_axis", true);
    if (lAxis.IsValid()) {
        const pqxDouble3 v = lAxis.Get<pqxDouble3>(ePqxDouble3);
        const pqxDouble3 lScaled{{v[0] * x, v[1] * x, v[2] * x}};
        lAxis.Set(&lScaled, ePqxDouble3, true);
    }
}

void UnitScaleCameraClipPlanes(KPqxNode &pNode, double x)
{
    if (KPqxCamera *lCamera = pNode.GetCamera()) {
        MultiplyUnitNumber(lCamera->NearPlane, x);
        MultiplyUnitNumber(lCamera->FarPlane, x);
    }
}

} // namespace

void KPqxSystemUnit::ApplyMultiplier(KPqxNode *pNode, bool pChildren) const
{
    if (mMultiplier == 1.0 || !pNode)
        return;
    if (!pChildren) {
        MultiplyUnitVector(pNode->LclScaling, mMultiplier, mMultiplier, mMultiplier);
        return;
    }
    KPqxNodeCollector lCollector;
    lCollector.Collect(pNode, KPqxNodeCollector::eChildren);
    for (int i = 0; i < lCollector.GetNodes().GetCount(); ++i)
        MultiplyUnitVector(lCollector.GetNodes()[i]->LclScaling, mMultiplier, mMultiplier, mMultiplier);
}

void KPqxSystemUnit::ConvertChildren(KPqxNode *pStart, const KPqxSystemUnit &pSource,
                                     const KPqxUnitConversionFlags &pFlags) const
{
    ConvertNodes(pStart, pSource, true, pFlags);
}

void KPqxSystemUnit::ConvertNodes(KPqxNode *pStart, const KPqxSystemUnit &pSource, bool pTopLevel,
                                  const KPqxUnitConversionFlags &pFlags) const
{
    if (!pStart || pSource == *this || !IsUsableUnitScale(pSource.mScaleFactor) || !IsUsableUnitScale(mScaleFactor))
        return;
    const double x = ConversionFactor(mScaleFactor, pSource.mScaleFactor);
    if (pTopLevel) {
        KPqxNodeCollector lTop;
        lTop.Collect(pStart, KPqxNodeCollector::eChildren);
        ScaleUnitCurveNodes(lTop.GetScalingCurveNodes(), x);
        ScaleUnitCurveNodes(lTop.GetTranslationCurveNodes(), x);
        for (int i = 0; i < lTop.GetNodes().GetCount(); ++i) {
            KPqxNode &lNode = *lTop.GetNodes()[i];
            MultiplyUnitVector(lNode.LclTranslation, x, x, x);
            MultiplyUnitVector(lNode.LclScaling, x, x, x);
            RepairUnitPivots(lNode, x);
            // The limits of the channels that were scaled, so that they bound the same values.
            if (pFlags.ScaleLimits) {
                ScaleUnitLimitBounds(lNode, KPqxLimitsHelper::eScaling, x);
                ScaleUnitLimitBounds(lNode, KPqxLimitsHelper::eTranslation, x);
            }
        }
        if (pFlags.ScaleRrsNodes) {
            KPqxNodeCollector lRrs;
            lRrs.Collect(pStart, KPqxNodeCollector::eRrsBelowChildren);
            ScaleUnitCurveNodes(lRrs.GetScalingCurveNodes(), x);
            const double lScale = x * mMultiplier;
            for (int i = 0; i < lRrs.GetNodes().GetCount(); ++i) {
                KPqxNode &lNode = *lRrs.GetNodes()[i];
                MultiplyUnitVector(lNode.LclScaling, lScale, lScale, lScale);
                if (pFlags.ScaleLimits)
                    ScaleUnitLimitBounds(lNode, KPqxLimitsHelper::eScaling, lScale);
            }
        }
    }
    KPqxNodeCollector lAll;
    lAll.Collect(pStart, KPqxNodeCollector::eDescendants);
    for (int i = 0; i < lAll.GetNodes().GetCount(); ++i) {
        KPqxNode &lNode = *lAll.GetNodes()[i];
        if (pFlags.ScaleClusters)
            KPqxTransformSkinClusters(lNode, KPqxMatrix(), KPqxMatrix::ScalingMatrix(KPqxVector3(x)));
        if (pFlags.ScaleLightIntensity)
            UnitScaleLightIntensity(lNode, x);
        if (pFlags.ScaleLightShaderParameters)
            UnitScaleLightShaderParameters(lNode, x);
        if (pFlags.ScaleCameraClipPlanes)
            UnitScaleCameraClipPlanes(lNode, x);
    }
}

void KPqxSystemUnit::ConvertScene(KPqxScene *pScene, const KPqxUnitConversionFlags &pFlags) const
{
    KPqxGlobalSettings *lSettings = pScene ? pScene->GetGlobalSettings() : nullptr;
    if (!lSettings)
        return;
    const KPqxSystemUnit lSource = lSettings->GetSystemUnit();
    if (!IsUsableUnitScale(lSource.mScaleFactor) || !IsUsableUnitScale(mScaleFactor))
        return;
    if (lSource != *this) {
        ApplyMultiplier(pScene->GetRootNode(), true);
        ConvertNodes(pScene->GetRootNode(), lSource, true, pFlags);
        const double x = ConversionFactor(mScaleFactor, lSource.mScaleFactor);
        KPqxMultiplyPoseEntries(*pScene, KPqxMatrix::ScalingMatrix(KPqxVector3(x)), true);
    }
    lSettings->SetOriginalSystemUnit(lSource);
    lSettings->SetSystemUnit(*this);
}

void KPqxSystemUnit::ConvertScene(KPqxScene *pScene, KPqxNode *pRoot, const KPqxUnitConversionFlags &pFlags) const
{
    KPqxGlobalSettings *lSettings = pScene ? pScene->GetGlobalSettings() : nullptr;
    if (!lSettings || !pRoot || !std::strstr(pRoot->GetName(), "Pqx_Root"))
        return;
    const KPqxSystemUnit lSource = lSettings->GetSystemUnit();
    if (lSource == *this || !IsUsableUnitScale(lSource.mScaleFactor) || !IsUsableUnitScale(mScaleFactor))
        return;
    const double x = ConversionFactor(mScaleFactor, lSource.mScaleFactor);
    pRoot->LclScaling.Set(pqxDouble3{{x, x, x}});
    ApplyMultiplier(pRoot, false);
    ConvertNodes(pRoot, lSource, false, pFlags);
    KPqxMultiplyPoseEntries(*pScene, KPqxMatrix::ScalingMatrix(KPqxVector3(x)), true);
    lSettings->SetSystemUnit(*this);
}

} // namespace pqxsdk_2012_0
