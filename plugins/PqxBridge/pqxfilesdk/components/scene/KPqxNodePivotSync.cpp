// Between the node's pivot set 0 and limits and the properties that mirror them: the writers
// store the properties, the readers fill them.
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/properties/KPqxPropertyPage.h"
#include "core/values/KPqxConvertValue.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNodeMirrorCache.h"

#include <cstring>
#include <type_traits>
#include <typeinfo>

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

/// Translation, rotation and scaling, in the order the properties are written, with the
/// limits given (the node's own unless said otherwise).
template <typename Step>
void ForEachLimitChannel(KPqxNode &pNode, KPqxNodeLimits &pLimits, Step &&pStep)
{
    KPqxNode &n = pNode;
    KPqxNodeLimits &l = pLimits;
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

template <typename Step>
void ForEachLimitChannel(KPqxNode &pNode, Step &&pStep)
{
    ForEachLimitChannel(pNode, pNode.GetLimits(), pStep);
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

/// Whether the record holds the value, compared in place when it holds the type itself.
template <typename T, EPqxType Type>
bool RecordHolds(const KPqxPropertyValue *pRecord, const T &pValue)
{
    if (!pRecord || !pRecord->mData)
        return false;
    if (pRecord->mType == Type)
        return *static_cast<const T *>(pRecord->mData) == pValue;
    T lHeld{};
    return KPqxConvertValue(&lHeld, Type, pRecord->mData, pRecord->mType) && lHeld == pValue;
}

/// Whether the property holds the value: read straight from its value record (a node never
/// refuses a read).
template <typename T, EPqxType Type>
bool Holds(const KPqxTypedProperty<T, Type> &pProperty, const T &pValue)
{
    const KPqxPropertyHandle &lHandle = pProperty.GetHandle();
    return RecordHolds<T, Type>(lHandle.GetPage() ? lHandle.GetPage()->FindValueRecord(lHandle.GetId()) : nullptr,
                                pValue);
}

/// Stores the value, or with changed-only only a value the property does not hold already.
template <typename T, EPqxType Type>
void WriteProperty(KPqxTypedProperty<T, Type> &pProperty, const T &pValue, bool pChangedOnly)
{
    if (pChangedOnly && Holds(pProperty, pValue))
        return;
    pProperty.Set(pValue);
}

/// Where one node's mirroring properties find their records with a cache: a page answers an
/// id it holds no entry of from its template, so once the few ids of the cached range the
/// node's page holds itself are listed, every other lookup is the cached record. The
/// shortcut ends once a value is set: a write may add entries.
struct MirrorLookup
{
    static constexpr int cMaxOwn = 8;
    const KPqxNodeMirrorCache *mCache = nullptr;
    const KPqxPropertyPage *mPage = nullptr;
    int mOwn[cMaxOwn] = {};
    int mOwnCount = 0;

    /// Lists the page's own ids in the cache's range; false (no shortcut) when there are too
    /// many to list.
    bool Start(const KPqxNodeMirrorCache &pCache, const KPqxPropertyPage &pPage)
    {
        mOwnCount = 0;
        for (int lId = pPage.NextOwnId(pCache.mMinId - 1); lId >= 0 && lId <= pCache.mMaxId;
             lId = pPage.NextOwnId(lId)) {
            if (mOwnCount == cMaxOwn)
                return false;
            mOwn[mOwnCount++] = lId;
        }
        mCache = &pCache;
        mPage = &pPage;
        return true;
    }

    /// The record of the index's property, found as its page would find it.
    const KPqxPropertyValue *Find(int pIndex, const KPqxPropertyHandle &pHandle) const
    {
        const KPqxPropertyPage *lPage = pHandle.GetPage();
        const int lId = pHandle.GetId();
        if (!lPage)
            return nullptr;
        if (!mCache || lPage != mPage || mCache->mIds[pIndex] != lId)
            return lPage->FindValueRecord(lId);
        for (int i = 0; i < mOwnCount; ++i)
            if (mOwn[i] == lId)
                return lPage->FindValueRecord(lId);
        return mCache->mRecords[pIndex];
    }
};

bool Equals(const KPqxNode::VectorProperty &pProperty, double pValue)
{
    const pqxDouble3 v = pProperty.Get();
    return v[0] == pValue && v[1] == pValue && v[2] == pValue;
}

/// Calls the step with each property that mirrors the pivot set (the node's set 0) or the
/// limits (the node's) and a call that reads the value it mirrors, in the order they are
/// written: a step that passes a property over reads nothing of its value.
template <typename Step>
void ForEachMirror(KPqxNode &pNode, const KPqxNodePivot &pPivot, KPqxNodeLimits &pLimits, Step &&pStep)
{
    KPqxNode &n = pNode;
    const KPqxNodePivot &p = pPivot;
    const auto lVector = [&p](int pSlot) { return [&p, pSlot] { return Xyz(p.GetVector(pSlot)); }; };
    pStep(n.RotationOffset, lVector(KPqxNodePivot::eRotationOffset));
    pStep(n.RotationPivot, lVector(KPqxNodePivot::eRotationPivot));
    pStep(n.PreRotation, lVector(KPqxNodePivot::ePreRotation));
    pStep(n.PostRotation, lVector(KPqxNodePivot::ePostRotation));
    pStep(n.ScalingOffset, lVector(KPqxNodePivot::eScalingOffset));
    pStep(n.ScalingPivot, lVector(KPqxNodePivot::eScalingPivot));
    pStep(n.GeometricTranslation, lVector(KPqxNodePivot::eGeometricTranslation));
    pStep(n.GeometricRotation, lVector(KPqxNodePivot::eGeometricRotation));
    pStep(n.GeometricScaling, lVector(KPqxNodePivot::eGeometricScaling));
    pStep(n.RotationOrder, [&p] { return int(p.mRotationOrder); });
    pStep(n.RotationSpaceForLimitOnly, [&p] { return p.mRotationSpaceForLimitOnly; });
    pStep(n.QuaternionInterpolate, [&p] { return int(p.mQuaternionInterpolation); });
    ForEachLimitChannel(n, pLimits, [&pStep](KPqxNodeLimits &pChannelLimits, LimitChannel &pChannel) {
        const KPqxLimits &l = pChannel.mLimits;
        pStep(pChannel.mActive, [&] { return (pChannelLimits.*pChannel.mGetActive)(); });
        for (int i = 0; i < 3; ++i)
            pStep(*pChannel.mMinAxes[i], [&l, i] {
                bool lAxes[3];
                l.GetMinActive(lAxes[0], lAxes[1], lAxes[2]);
                return lAxes[i];
            });
        pStep(pChannel.mMin, [&l] { return Xyz(l.GetMin()); });
        for (int i = 0; i < 3; ++i)
            pStep(*pChannel.mMaxAxes[i], [&l, i] {
                bool lAxes[3];
                l.GetMaxActive(lAxes[0], lAxes[1], lAxes[2]);
                return lAxes[i];
            });
        pStep(pChannel.mMax, [&l] { return Xyz(l.GetMax()); });
    });
}

template <typename Step>
void ForEachMirror(KPqxNode &pNode, const KPqxNodePivot &pPivot, Step &&pStep)
{
    ForEachMirror(pNode, pPivot, pNode.GetLimits(), pStep);
}

/// `RecordHolds` on a value kept as bytes.
template <typename T, EPqxType Type>
bool RecordHoldsKept(const KPqxPropertyValue *pRecord, const void *pValue)
{
    T lValue;
    std::memcpy(static_cast<void *>(&lValue), pValue, sizeof(T));
    return RecordHolds<T, Type>(pRecord, lValue);
}

/// Keeps the value a property mirrors and the test of a record for it.
template <typename T, EPqxType Type>
void KeepDefault(const KPqxTypedProperty<T, Type> &, const T &pValue, KPqxNodeMirrorCache &pCache, int pIndex)
{
    static_assert(sizeof(T) <= KPqxNodeMirrorCache::cValueSize && std::is_trivially_copyable_v<T>);
    std::memcpy(pCache.mDefaults[pIndex], static_cast<const void *>(&pValue), sizeof(T));
    pCache.mDefaultTests[pIndex] = &RecordHoldsKept<T, Type>;
}

/// Limits never set, of no node: what a node's limits read while it set none.
KPqxNodeLimits &UnsetLimits()
{
    static KPqxNodeLimits sLimits(nullptr);
    return sLimits;
}

/// Whether the node's pivot set 0 and its three limits read the shared defaults.
bool ReadsDefaults(const KPqxNode &pNode, const KPqxNodePivot &pPivot)
{
    const KPqxNodeLimits &l = pNode.GetLimits();
    return &pPivot == &KPqxNodePivot::GetDefault() && l.GetTranslationLimits().IsUnset() &&
           l.GetRotationLimits().IsUnset() && l.GetScalingLimits().IsUnset();
}

/// Stores the value unless the property holds it already, found through the lookup; the
/// call comes before the first store.
template <typename T, EPqxType Type, typename BeforeStore>
void WriteMirror(KPqxTypedProperty<T, Type> &pProperty, const T &pValue, int pIndex, MirrorLookup &pLookup,
                 BeforeStore &&pBeforeStore)
{
    if (RecordHolds<T, Type>(pLookup.Find(pIndex, pProperty.GetHandle()), pValue))
        return;
    pLookup.mCache = nullptr;
    pBeforeStore();
    pProperty.Set(pValue);
}

/// The cache filled for the template: each property's id, its record there and the range.
void FillMirrorCache(KPqxNode &pNode, const KPqxNodePivot &pPivot, const KPqxPropertyPage &pTemplate,
                     KPqxNodeMirrorCache &pCache)
{
    int i = 0;
    pCache.mMinId = pCache.mMaxId = -1;
    ForEachMirror(pNode, pPivot, [&](const auto &pProperty, const auto &) {
        const int lId = pProperty.GetHandle().GetId();
        pCache.mIds[i] = lId;
        pCache.mRecords[i] = pTemplate.FindValueRecord(lId);
        pCache.mMinId = pCache.mMinId < 0 || lId < pCache.mMinId ? lId : pCache.mMinId;
        pCache.mMaxId = lId > pCache.mMaxId ? lId : pCache.mMaxId;
        ++i;
    });
    pCache.mTemplate = &pTemplate;
    // The defaults are those of a node that set no pivot and no limit, whatever this one set.
    i = 0;
    ForEachMirror(pNode, KPqxNodePivot::GetDefault(), UnsetLimits(),
                  [&](const auto &pProperty, const auto &pValue) { KeepDefault(pProperty, pValue(), pCache, i++); });
    static_assert(KPqxNodeMirrorCache::cCount <= 64);
    pCache.mTemplateMisses = 0;
    for (int j = 0; j < KPqxNodeMirrorCache::cCount; ++j) {
        pCache.mTemplateHoldsDefaults[j] = pCache.mDefaultTests[j](pCache.mRecords[j], pCache.mDefaults[j]);
        if (!pCache.mTemplateHoldsDefaults[j])
            pCache.mTemplateMisses |= uint64_t(1) << j;
    }
    pCache.mIndexed = pCache.mMinId >= 0 && pCache.mMaxId - pCache.mMinId < KPqxNodeMirrorCache::cIdSpan;
    for (int8_t &lIndex : pCache.mIndexOfId)
        lIndex = -1;
    for (int j = 0; j < KPqxNodeMirrorCache::cCount && pCache.mIndexed; ++j) {
        int8_t &lIndex = pCache.mIndexOfId[pCache.mIds[j] - pCache.mMinId];
        pCache.mIndexed = lIndex < 0;
        lIndex = int8_t(j);
    }
}

/// For a node that reads the default pivots and limits, the index of the first mirrored value
/// it does not hold (the count when it holds all): the few records the node's page holds
/// itself in the cache's range are compared with the defaults, the class page's records were
/// compared when the cache was filled. A node makes its properties on its own page under the
/// ids its class page gives their names, so all nodes of one class page share the ids the
/// cache holds; the first and last property are compared as a guard (a node whose properties
/// were not made has none of these), and without a match the answer is 0. Nothing else of the
/// node's properties is read: their handles take many lines of the node's memory.
int FirstDefaultNotHeld(const KPqxNode &pNode, const KPqxNodeMirrorCache &pCache, const MirrorLookup &pLookup)
{
    constexpr int cLast = KPqxNodeMirrorCache::cCount - 1;
    const KPqxPropertyPage *lPage = pLookup.mPage;
    const KPqxPropertyHandle &lFirst = pNode.RotationOffset.GetHandle();
    const KPqxPropertyHandle &lLast = pNode.ScalingMax.GetHandle();
    if (lFirst.GetPage() != lPage || lFirst.GetId() != pCache.mIds[0] || lLast.GetPage() != lPage ||
        lLast.GetId() != pCache.mIds[cLast])
        return 0;
    if (pCache.mIndexed) {
        // The same answer from the bits: the smallest index among the page's own records that
        // do not hold their default and the class page's records of the other indices that do
        // not.
        int lAnswer = KPqxNodeMirrorCache::cCount;
        uint64_t lOwnBits = 0;
        for (int k = 0; k < pLookup.mOwnCount; ++k) {
            const int j = pCache.mIndexOfId[pLookup.mOwn[k] - pCache.mMinId];
            if (j < 0)
                continue;
            lOwnBits |= uint64_t(1) << j;
            if (j < lAnswer && !pCache.mDefaultTests[j](lPage->FindValueRecord(pCache.mIds[j]), pCache.mDefaults[j]))
                lAnswer = j;
        }
        if (const uint64_t lMisses = pCache.mTemplateMisses & ~lOwnBits) {
            const int j = __builtin_ctzll(lMisses);
            lAnswer = j < lAnswer ? j : lAnswer;
        }
        return lAnswer;
    }
    for (int j = 0; j < KPqxNodeMirrorCache::cCount; ++j) {
        const int lId = pCache.mIds[j];
        bool lOwn = false;
        for (int k = 0; k < pLookup.mOwnCount && !lOwn; ++k)
            lOwn = pLookup.mOwn[k] == lId;
        if (lOwn ? !pCache.mDefaultTests[j](lPage->FindValueRecord(lId), pCache.mDefaults[j])
                 : !pCache.mTemplateHoldsDefaults[j])
            return j;
    }
    return KPqxNodeMirrorCache::cCount;
}

} // namespace

void KPqxNode::PrefetchMirrors() const
{
    // The mirroring properties are declared in one run: their handles are asked for together
    // up front, so that a walk over many nodes waits for each node's memory once, not once per
    // property.
    const char *const lFirst = reinterpret_cast<const char *>(&QuaternionInterpolate);
    const char *const lEnd = reinterpret_cast<const char *>(&GeometricScaling + 1);
    for (const char *lLine = lFirst; lLine < lEnd; lLine += 64)
        __builtin_prefetch(lLine);
}

void KPqxNode::UpdatePropertiesFromPivotsAndLimits(bool pChangedOnly)
{
    PrefetchMirrors();
    ForEachMirror(*this, PivotOf(ePqxSourcePivot), [pChangedOnly](auto &pProperty, const auto &pValue) {
        WriteProperty(pProperty, pValue(), pChangedOnly);
    });
}

void KPqxNode::UpdatePropertiesFromPivotsAndLimits(KPqxNodeMirrorCache &pCache)
{
    const KPqxNodePivot &lPivot = PivotOf(ePqxSourcePivot);
    MirrorLookup lLookup;
    int lFirst = 0;
    const KPqxPropertyPage *lPage = RootProperty.GetHandle().GetPage();
    if (const KPqxPropertyPage *lTemplate = lPage ? lPage->GetTemplate() : nullptr) {
        if (pCache.mTemplate != lTemplate)
            FillMirrorCache(*this, lPivot, *lTemplate, pCache);
        // A node that set no pivot and no limit stores nothing before the first value that it
        // and its class page do not hold already: the mirrors before it are passed over.
        if (lLookup.Start(pCache, *lPage) && ReadsDefaults(*this, lPivot))
            lFirst = FirstDefaultNotHeld(*this, pCache, lLookup);
    }
    if (lFirst == KPqxNodeMirrorCache::cCount)
        return;
    if (lFirst == 0)
        PrefetchMirrors();
    // The stores go to the node's mirroring members, none of which is one of the local values
    // whose records a notice finds again: for a node of this very class without listeners the
    // notices are held from the first store and given once at the end, as many as there were,
    // without a look at the local values' handles.
    KPqxPropertyPage *lHeld = nullptr;
    bool lHoldAsked = false;
    const auto lBeforeStore = [&] {
        if (lHoldAsked)
            return;
        lHoldAsked = true;
        KPqxPropertyPage *lOwn = RootProperty.GetHandle().GetPage();
        if (lOwn && typeid(*this) == typeid(KPqxNode) && !Emitter.MayHaveListeners() && lOwn->GetOwner() == this &&
            !lOwn->HoldsValueNotices()) {
            lOwn->HoldValueNotices();
            lHeld = lOwn;
        }
    };
    int i = 0;
    ForEachMirror(*this, lPivot, [&](auto &pProperty, const auto &pValue) {
        if (i >= lFirst)
            WriteMirror(pProperty, pValue(), i, lLookup, lBeforeStore);
        ++i;
    });
    if (lHeld)
        GiveHeldValueNotices(lHeld, 0, lHeld->EndHeldValueNotices().mWrites);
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
