// Between the node's pivot set 0 and limits and the properties that mirror them: the writers
// store the properties, the readers fill them.
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

namespace {

/// The properties of one limited channel and its limits.
struct LimitChannel
{
    KPqxNode::BoolProperty &mActive;
    KPqxNode::BoolProperty *mMinAxes[3];
    KPqxNode::VectorProperty &mMin;
    KPqxNode::BoolProperty *mMaxAxes[3];
    KPqxNode::VectorProperty &mMax;
    KPqxLimits &mLimits;
    void (KPqxNodeLimits::*mSetActive)(bool);
    bool (KPqxNodeLimits::*mGetActive)() const;
};

/// Translation, rotation and scaling, in the order the properties are written.
void ForEachLimitChannel(KPqxNode &pNode, void (*pStep)(KPqxNodeLimits &, LimitChannel &))
{
    KPqxNode &n = pNode;
    KPqxNodeLimits &l = n.GetLimits();
    LimitChannel lChannels[] = {
        {n.TranslationActive, {&n.TranslationMinX, &n.TranslationMinY, &n.TranslationMinZ}, n.TranslationMin,
         {&n.TranslationMaxX, &n.TranslationMaxY, &n.TranslationMaxZ}, n.TranslationMax, l.GetTranslationLimits(),
         &KPqxNodeLimits::SetTranslationLimitActive, &KPqxNodeLimits::GetTranslationLimitActive},
        {n.RotationActive, {&n.RotationMinX, &n.RotationMinY, &n.RotationMinZ}, n.RotationMin,
         {&n.RotationMaxX, &n.RotationMaxY, &n.RotationMaxZ}, n.RotationMax, l.GetRotationLimits(),
         &KPqxNodeLimits::SetRotationLimitActive, &KPqxNodeLimits::GetRotationLimitActive},
        {n.ScalingActive, {&n.ScalingMinX, &n.ScalingMinY, &n.ScalingMinZ}, n.ScalingMin,
         {&n.ScalingMaxX, &n.ScalingMaxY, &n.ScalingMaxZ}, n.ScalingMax, l.GetScalingLimits(),
         &KPqxNodeLimits::SetScalingLimitActive, &KPqxNodeLimits::GetScalingLimitActive},
    };
    for (LimitChannel &lChannel : lChannels)
        pStep(l, lChannel);
}

pqxDouble3 Xyz(const KPqxVector4 &v)
{
    return pqxDouble3{{v[0], v[1], v[2]}};
}

KPqxVector4 VectorOf(const KPqxNode::VectorProperty &pProperty)
{
    const pqxDouble3 v = pProperty.Get();
    return KPqxVector4(v[0], v[1], v[2], 1.0);
}

bool Equals(const KPqxNode::VectorProperty &pProperty, double pValue)
{
    const pqxDouble3 v = pProperty.Get();
    return v[0] == pValue && v[1] == pValue && v[2] == pValue;
}

} // namespace

void KPqxNode::UpdatePropertiesFromPivotsAndLimits()
{
    const KPqxNodePivot &lPivot = PivotOf(ePqxSourcePivot);
    RotationOffset.Set(Xyz(lPivot.GetVector(KPqxNodePivot::eRotationOffset)));
    RotationPivot.Set(Xyz(lPivot.GetVector(KPqxNodePivot::eRotationPivot)));
    PreRotation.Set(Xyz(lPivot.GetVector(KPqxNodePivot::ePreRotation)));
    PostRotation.Set(Xyz(lPivot.GetVector(KPqxNodePivot::ePostRotation)));
    ScalingOffset.Set(Xyz(lPivot.GetVector(KPqxNodePivot::eScalingOffset)));
    ScalingPivot.Set(Xyz(lPivot.GetVector(KPqxNodePivot::eScalingPivot)));
    GeometricTranslation.Set(Xyz(lPivot.GetVector(KPqxNodePivot::eGeometricTranslation)));
    GeometricRotation.Set(Xyz(lPivot.GetVector(KPqxNodePivot::eGeometricRotation)));
    GeometricScaling.Set(Xyz(lPivot.GetVector(KPqxNodePivot::eGeometricScaling)));
    RotationOrder.Set(int(lPivot.mRotationOrder));
    RotationSpaceForLimitOnly.Set(lPivot.mRotationSpaceForLimitOnly);
    QuaternionInterpolate.Set(int(lPivot.mQuaternionInterpolation));
    ForEachLimitChannel(*this, [](KPqxNodeLimits &pLimits, LimitChannel &c) {
        c.mActive.Set((pLimits.*c.mGetActive)());
        bool lAxes[3];
        c.mLimits.GetMinActive(lAxes[0], lAxes[1], lAxes[2]);
        for (int i = 0; i < 3; ++i)
            c.mMinAxes[i]->Set(lAxes[i]);
        c.mMin.Set(Xyz(c.mLimits.GetMin()));
        c.mLimits.GetMaxActive(lAxes[0], lAxes[1], lAxes[2]);
        for (int i = 0; i < 3; ++i)
            c.mMaxAxes[i]->Set(lAxes[i]);
        c.mMax.Set(Xyz(c.mLimits.GetMax()));
    });
}

void KPqxNode::UpdatePivotsAndLimitsFromProperties()
{
    const int lOrder = RotationOrder.Get();
    const int lInterpolation = QuaternionInterpolate.Get();
    const bool lAnyPivot = !Equals(RotationOffset, 0.0) || !Equals(RotationPivot, 0.0) ||
                           !Equals(ScalingOffset, 0.0) || !Equals(ScalingPivot, 0.0) || !Equals(PreRotation, 0.0) ||
                           !Equals(PostRotation, 0.0) || !Equals(GeometricTranslation, 0.0) ||
                           !Equals(GeometricRotation, 0.0) || !Equals(GeometricScaling, 1.0) || lOrder != 0 ||
                           lInterpolation != 0;
    if (lAnyPivot) {
        SetRotationOrder(ePqxSourcePivot, EPqxRotationOrder(lOrder));
        SetRotationOffset(ePqxSourcePivot, VectorOf(RotationOffset));
        SetRotationPivot(ePqxSourcePivot, VectorOf(RotationPivot));
        SetPreRotation(ePqxSourcePivot, VectorOf(PreRotation));
        SetPostRotation(ePqxSourcePivot, VectorOf(PostRotation));
        SetScalingOffset(ePqxSourcePivot, VectorOf(ScalingOffset));
        SetScalingPivot(ePqxSourcePivot, VectorOf(ScalingPivot));
        SetGeometricTranslation(ePqxSourcePivot, VectorOf(GeometricTranslation));
        SetGeometricRotation(ePqxSourcePivot, VectorOf(GeometricRotation));
        SetGeometricScaling(ePqxSourcePivot, VectorOf(GeometricScaling));
        SetRotationSpaceForLimitOnly(ePqxSourcePivot, RotationSpaceForLimitOnly.Get());
        SetQuaternionInterpolation(ePqxSourcePivot, EPqxQuaternionInterpolation(QuaternionInterpolate.Get()));
        KPqxNodeTransformData &lData = *mTransformData;
        if (lData.mPivots[ePqxDestinationPivot] || !lData.mUntouched[ePqxDestinationPivot])
            if (KPqxNodePivot *lDestination = lData.MakePivot(ePqxDestinationPivot))
                lDestination->Reset();
    }
    // The limits are read whatever the pivots hold: a node with limits and no pivots keeps them.
    ForEachLimitChannel(*this, [](KPqxNodeLimits &pLimits, LimitChannel &c) {
        (pLimits.*c.mSetActive)(c.mActive.Get());
        c.mLimits.SetMinActive(c.mMinAxes[0]->Get(), c.mMinAxes[1]->Get(), c.mMinAxes[2]->Get());
        c.mLimits.SetMaxActive(c.mMaxAxes[0]->Get(), c.mMaxAxes[1]->Get(), c.mMaxAxes[2]->Get());
        c.mLimits.SetMin(VectorOf(c.mMin));
        c.mLimits.SetMax(VectorOf(c.mMax));
    });
    IncrementChangeCount(0);
    if (lInterpolation == 0)
        return;
    const KPqxScene *lScene = GetScene();
    const int lStacks = lScene ? lScene->RootProperty.GetSrcObjectCount<KPqxAnimStack>() : 0;
    for (int i = 0; i < lStacks; ++i) {
        const KPqxAnimStack *lStack = lScene->RootProperty.GetSrcObject<KPqxAnimStack>(i);
        if (KPqxAnimCurveNode *lCurveNode = LclRotation.GetCurveNode(false, lStack->GetName()))
            lCurveNode->SetQuaternionInterpolation(lInterpolation);
    }
}

void KPqxNode::SetRotationActive(bool pActive)
{
    GetLimits().SetRotationLimitActive(pActive);
    RotationActive.Set(pActive);
}

} // namespace pqxsdk_2012_0
