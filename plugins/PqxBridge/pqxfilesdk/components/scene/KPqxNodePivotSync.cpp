// Between the node's pivot set 0 and limits and the properties that mirror them: the writers
// store the properties, the readers fill them.
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/properties/KPqxPropertyPage.h"
#include "core/values/KPqxConvertValue.h"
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
template <typename Step>
void ForEachLimitChannel(KPqxNode &pNode, Step &&pStep)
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

/// Whether the property holds the value: read straight from its value record (a node never
/// refuses a read), compared in place when the record holds the type itself.
template <typename T, EPqxType Type>
bool Holds(const KPqxTypedProperty<T, Type> &pProperty, const T &pValue)
{
    const KPqxPropertyHandle &lHandle = pProperty.GetHandle();
    const KPqxPropertyValue *lRecord = lHandle.GetPage() ? lHandle.GetPage()->FindValueRecord(lHandle.GetId()) : nullptr;
    if (!lRecord || !lRecord->mData)
        return false;
    if (lRecord->mType == Type)
        return *static_cast<const T *>(lRecord->mData) == pValue;
    T lHeld{};
    return KPqxConvertValue(&lHeld, Type, lRecord->mData, lRecord->mType) && lHeld == pValue;
}

/// Stores the value, or with changed-only only a value the property does not hold already.
template <typename T, EPqxType Type>
void WriteProperty(KPqxTypedProperty<T, Type> &pProperty, const T &pValue, bool pChangedOnly)
{
    if (pChangedOnly && Holds(pProperty, pValue))
        return;
    pProperty.Set(pValue);
}

bool Equals(const KPqxNode::VectorProperty &pProperty, double pValue)
{
    const pqxDouble3 v = pProperty.Get();
    return v[0] == pValue && v[1] == pValue && v[2] == pValue;
}

} // namespace

void KPqxNode::UpdatePropertiesFromPivotsAndLimits(bool pChangedOnly)
{
    // The mirroring properties are declared in one run: their handles are asked for together
    // up front, so that a walk over many nodes waits for each node's memory once, not once per
    // property.
    const char *const lFirst = reinterpret_cast<const char *>(&QuaternionInterpolate);
    const char *const lEnd = reinterpret_cast<const char *>(&GeometricScaling + 1);
    for (const char *lLine = lFirst; lLine < lEnd; lLine += 64)
        __builtin_prefetch(lLine);
    const KPqxNodePivot &lPivot = PivotOf(ePqxSourcePivot);
    const bool c = pChangedOnly;
    WriteProperty(RotationOffset, Xyz(lPivot.GetVector(KPqxNodePivot::eRotationOffset)), c);
    WriteProperty(RotationPivot, Xyz(lPivot.GetVector(KPqxNodePivot::eRotationPivot)), c);
    WriteProperty(PreRotation, Xyz(lPivot.GetVector(KPqxNodePivot::ePreRotation)), c);
    WriteProperty(PostRotation, Xyz(lPivot.GetVector(KPqxNodePivot::ePostRotation)), c);
    WriteProperty(ScalingOffset, Xyz(lPivot.GetVector(KPqxNodePivot::eScalingOffset)), c);
    WriteProperty(ScalingPivot, Xyz(lPivot.GetVector(KPqxNodePivot::eScalingPivot)), c);
    WriteProperty(GeometricTranslation, Xyz(lPivot.GetVector(KPqxNodePivot::eGeometricTranslation)), c);
    WriteProperty(GeometricRotation, Xyz(lPivot.GetVector(KPqxNodePivot::eGeometricRotation)), c);
    WriteProperty(GeometricScaling, Xyz(lPivot.GetVector(KPqxNodePivot::eGeometricScaling)), c);
    WriteProperty(RotationOrder, int(lPivot.mRotationOrder), c);
    WriteProperty(RotationSpaceForLimitOnly, lPivot.mRotationSpaceForLimitOnly, c);
    WriteProperty(QuaternionInterpolate, int(lPivot.mQuaternionInterpolation), c);
    ForEachLimitChannel(*this, [c](KPqxNodeLimits &pLimits, LimitChannel &pChannel) {
        WriteProperty(pChannel.mActive, (pLimits.*pChannel.mGetActive)(), c);
        bool lAxes[3];
        pChannel.mLimits.GetMinActive(lAxes[0], lAxes[1], lAxes[2]);
        for (int i = 0; i < 3; ++i)
            WriteProperty(*pChannel.mMinAxes[i], lAxes[i], c);
        WriteProperty(pChannel.mMin, Xyz(pChannel.mLimits.GetMin()), c);
        pChannel.mLimits.GetMaxActive(lAxes[0], lAxes[1], lAxes[2]);
        for (int i = 0; i < 3; ++i)
            WriteProperty(*pChannel.mMaxAxes[i], lAxes[i], c);
        WriteProperty(pChannel.mMax, Xyz(pChannel.mLimits.GetMax()), c);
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
