/*
 * Keeps a take's description and times in properties, and merges its layers by sampling. The merge
 * works in phases: it gathers the animated properties of every layer, decides which must be
 * resampled, evaluates each of those over all sample times into one buffer, and writes the results
 * as new curve nodes in the base layer. Only then are the old curve nodes and the upper layers
 * destroyed, because sampling still reads them. The helpers share a kind code that selects which
 * fields of a sample are filled and later read, so one property must use the same code for both
 * steps.
 */
#include "core/documents/KPqxAnimStack.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/memory/KPqxArray.h"
#include "core/memory/KPqxMemory.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "core/values/KPqxDataType.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxNode.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace pqxsdk_2012_0 {

namespace {

// Binds the member to a property on the stack; lFound tells whether the property was already
// there. An existing value survives unless pForceSet is true.
template <typename T, EPqxType Type>
void DefineMember(KPqxTypedProperty<T, Type> &pMember, KPqxObject *pStack, const KPqxDataType &pDataType,
                  const char *pName, const T &pDefault, bool pForceSet)
{
    bool lFound = false;
    pMember = KPqxProperty::CreateOnObject(pStack, pDataType, pName, "", true, &lFound);
    if (pForceSet || !lFound)
        pMember.Set(pDefault);
}

/// One curve node that animates a property, and the layer it belongs to.
struct CurveNodeEntry
{
    // Index into the lProperties array of BakeLayers, so entries with the same index animate the
    // same property.
    int mProperty;
    KPqxAnimCurveNode *mNode;
    KPqxAnimLayer *mLayer;
};

/// The state of the animation at one sample time: the node's local transform for the
/// transform properties, the channel values for any other property.
struct Sample
{
    // Has to be set before TakeSample, which evaluates at this time.
    KTime mTime;
    double mTranslation[4];
    double mRotation[4];
    double mScaling[4];
    float mChannels[4];
    int mChannelCount;
};

/// What a property is sampled as: 't', 'r' or 's' for a node's local transform, else 0.
char SampleKind(const KPqxProperty &pProperty)
{
    // The owner is a node for every non-zero answer, and TakeSample relies on that when it hands
    // the node to the evaluator.
    const KPqxNode *lNode = KPqxCast<KPqxNode>(pProperty.GetPqxObject());
    if (!lNode)
        return 0;
    if (pProperty == lNode->LclTranslation)
        return 't';
    if (pProperty == lNode->LclRotation)
        return 'r';
    if (pProperty == lNode->LclScaling)
        return 's';
    return 0;
}

void CopyVector(const KPqxVector4 &pVector, double pOut[4])
{
    // The sample holds its own copy of the numbers, so later evaluations cannot change it.
    for (int i = 0; i < 4; ++i)
        pOut[i] = pVector[i];
}

void TakeSample(KPqxAnimEvaluator &pEvaluator, const KPqxProperty &pProperty, char pKind, Sample &pSample)
{
    KPqxNode *lNode = KPqxCast<KPqxNode>(pProperty.GetPqxObject());
    // Records are reused from one property to the next, so the count is cleared first. If the
    // evaluator has no value, it stays 0 and SampleValue answers 0 for every channel.
    pSample.mChannelCount = 0;
    if (pKind == 't')
        CopyVector(pEvaluator.GetNodeLocalTranslation(lNode, pSample.mTime), pSample.mTranslation);
    else if (pKind == 'r')
        CopyVector(pEvaluator.GetNodeLocalRotation(lNode, pSample.mTime), pSample.mRotation);
    else if (pKind == 's')
        CopyVector(pEvaluator.GetNodeLocalScaling(lNode, pSample.mTime), pSample.mScaling);
    else if (const KPqxAnimCurveNode *lValue = pEvaluator.GetPropertyValue(pProperty, pSample.mTime)) {
        // A sample has room for four channels. For a property with six, the first four are stored
        // and SampleValue gives 0 for the other two.
        pSample.mChannelCount = std::min(lValue->GetChannelsCount(), 4);
        for (int j = 0; j < pSample.mChannelCount; ++j)
            pSample.mChannels[j] = lValue->GetChannelValue(j, 0.0f);
    }
}

/// start + i × period, held to the largest time (the last sample may pass the stop).
KTime SampleTime(KTime pStart, KTime pPeriod, int pIndex)
{
    // Worked out in 128 bits because start plus offset can pass the 64-bit range before it is
    // held. With start 100 and period 40, index 2 gives 180. No lower limit is needed, since
    // BakeLayers admits only positive periods.
    const __int128 lTime = __int128(pStart.Get()) + __int128(pIndex) * pPeriod.Get();
    return KTime(lTime > INT64_MAX ? INT64_MAX : int64_t(lTime));
}

/// The value channel j of the new curve node takes from a sample.
float SampleValue(const Sample &pSample, char pKind, int pChannel)
{
    if (pChannel >= 4)
        return 0.0f;
    switch (pKind) {
    case 't':
        return float(pSample.mTranslation[pChannel]);
    case 'r':
        return float(pSample.mRotation[pChannel]);
    case 's':
        return float(pSample.mScaling[pChannel]);
    default:
        return pChannel < pSample.mChannelCount ? pSample.mChannels[pChannel] : 0.0f;
    }
}

/// A new curve node for the property in the base layer, keyed at every sample; nothing when
/// the curve node cannot be made.
void WriteSamples(KPqxAnimLayer &pBaseLayer, KPqxProperty &pProperty, char pKind, const Sample *pSamples,
                  int pCount)
{
    KPqxAnimCurveNode *lNode = pBaseLayer.CreateCurveNode(pProperty);
    if (!lNode)
        return;
    const int lChannels = lNode->GetChannelsCount();
    for (int j = 0; j < lChannels; ++j) {
        KPqxAnimCurve *lCurve = lNode->GetChannelCurve(j);
        if (!lCurve)
            lCurve = lNode->CreateCurve(j);
        if (!lCurve)
            continue;
        // The addition cannot overflow: BakeLayers refuses more than INT_MAX - 5 samples.
        lCurve->ReserveKeys(pCount + 2);
        // All keys of the curve go in between this call and EndKeyModify, so an early exit from
        // the loop would have to close the bracket too.
        lCurve->BeginKeyModify();
        KPqxAnimCurveKey lKey;
        for (int i = 0; i < pCount; ++i) {
            lKey.Set(pSamples[i].mTime, SampleValue(pSamples[i], pKind, j));
            lCurve->AddKey(pSamples[i].mTime, lKey);
        }
        lCurve->EndKeyModify();
    }
}

} // namespace

bool KPqxAnimStack::ConstructProperties(bool pForceSet)
{
    KPqxCollection::ConstructProperties(pForceSet);
    DefineMember(Description, this, DTKString, "Description", KString(), pForceSet);
    DefineMember(LocalStart, this, DTTime, "LocalStart", KTime(), pForceSet);
    DefineMember(LocalStop, this, DTTime, "LocalStop", KTime(), pForceSet);
    DefineMember(ReferenceStart, this, DTTime, "ReferenceStart", KTime(), pForceSet);
    DefineMember(ReferenceStop, this, DTTime, "ReferenceStop", KTime(), pForceSet);
    return true;
}

KPqxObject &KPqxAnimStack::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxCollection::Copy(pOther);
    // Only the pointer is taken, so both stacks then refer to the same thumbnail.
    mThumbnail = static_cast<const KPqxAnimStack &>(pOther).mThumbnail;
    return *this;
}

KTimeSpan KPqxAnimStack::GetLocalTimeSpan() const
{
    return KTimeSpan{LocalStart.Get(), LocalStop.Get()};
}

// Between the two calls a listener sees the new start with the old stop: moving 0 to 10 onto 20 to
// 30 passes through 20 to 10.
void KPqxAnimStack::SetLocalTimeSpan(const KTimeSpan &pSpan)
{
    LocalStart.Set(pSpan.mStart);
    LocalStop.Set(pSpan.mStop);
}

KTimeSpan KPqxAnimStack::GetReferenceTimeSpan() const
{
    return KTimeSpan{ReferenceStart.Get(), ReferenceStop.Get()};
}

void KPqxAnimStack::SetReferenceTimeSpan(const KTimeSpan &pSpan)
{
    ReferenceStart.Set(pSpan.mStart);
    ReferenceStop.Set(pSpan.mStop);
}

void KPqxAnimStack::ResetFromTakeInfo(const KPqxTakeInfo *pInfo)
{
    Description.Set(pInfo ? pInfo->description : KString());
    // The times go through 0 even when a take follows, so listeners can be told of the zeros
    // before the take's own times.
    SetLocalTimeSpan(KTimeSpan{});
    SetReferenceTimeSpan(KTimeSpan{});
    if (!pInfo)
        return;
    SetLocalTimeSpan(pInfo->localTimeSpan);
    SetReferenceTimeSpan(pInfo->referenceTimeSpan);
    mThumbnail = pInfo->GetTakeThumbnail();
}

int64_t KPqxAnimStack::GetSampleCount(KTime pStart, KTime pStop, KTime pPeriod)
{
    const __int128 lPeriod = pPeriod.Get();
    if (lPeriod <= 0)
        return 0;
    // start + n × period ≥ stop + period  ⇔  n ≥ (stop − start) / period + 1.
    const __int128 lSpan = __int128(pStop.Get()) - pStart.Get();
    if (lSpan <= 0)
        return 1;
    // Rounds the span up to whole periods and adds one for the start. From 0 to 10 by 4 gives (10
    // + 3) / 4 + 1 = 4 samples, at 0, 4, 8 and 12; from 0 to 8 it gives 3, the last exactly on the
    // stop.
    const __int128 lCount = (lSpan + lPeriod - 1) / lPeriod + 1;
    return lCount > INT64_MAX ? INT64_MAX : int64_t(lCount);
}

bool KPqxAnimStack::BakeLayers(KPqxAnimEvaluator *pEvaluator, KTime pStart, KTime pStop, KTime pPeriod)
{
    const int lLayerCount = RootProperty.GetSrcObjectCount<KPqxAnimLayer>();
    // Compared in 64 bits before the cast to int below, since the count can be as large as
    // INT64_MAX.
    const int64_t lSampleCount = GetSampleCount(pStart, pStop, pPeriod);
    // A curve counts its keys in an int; room is also asked for two keys more.
    if (lLayerCount < 2 || !pEvaluator || lSampleCount <= 0 || lSampleCount > INT_MAX - 5)
        return false;
    const int lCount = int(lSampleCount);
    KPqxAnimLayer *lBaseLayer = RootProperty.GetSrcObject<KPqxAnimLayer>(0);

    // Every animated property once, in the order met, with the curve nodes that animate it.
    KPqxArray<KPqxProperty> lProperties;
    KPqxArray<CurveNodeEntry> lEntries;
    for (int l = 0; l < lLayerCount; ++l) {
        KPqxAnimLayer *lLayer = RootProperty.GetSrcObject<KPqxAnimLayer>(l);
        const int lNodeCount = lLayer->RootProperty.GetSrcObjectCount<KPqxAnimCurveNode>();
        for (int c = 0; c < lNodeCount; ++c) {
            KPqxAnimCurveNode *lNode = lLayer->RootProperty.GetSrcObject<KPqxAnimCurveNode>(c);
            const KPqxProperty lProperty = lNode->GetDrivenProperty();
            if (!lProperty.IsValid())
                continue;
            int lIndex = lProperties.Find(lProperty);
            if (lIndex < 0)
                lIndex = lProperties.Add(lProperty);
            // Nothing has been altered up to here, so giving up leaves the stack as it was. The
            // same holds for the returns below.
            if (lIndex < 0 || lEntries.Add(CurveNodeEntry{lIndex, lNode, lLayer}) < 0)
                return false;
        }
    }

    // Which properties merge: all but those animated by one curve node of the base layer.
    const int lPropertyCount = lProperties.GetCount();
    KPqxArray<int> lNodeCounts;
    KPqxArray<bool> lMerged;
    if (lPropertyCount > 0 && (!lNodeCounts.SetCount(lPropertyCount) || !lMerged.SetCount(lPropertyCount)))
        return false;
    for (int e = 0; e < lEntries.GetCount(); ++e)
        ++lNodeCounts[lEntries[e].mProperty];
    for (int e = 0; e < lEntries.GetCount(); ++e) {
        const CurveNodeEntry &lEntry = lEntries[e];
        // Entries of one property agree on the result, whichever comes last: with two or more the
        // count decides, with one its layer does. A property animated once in an upper layer is
        // therefore merged too, as its layer is about to go.
        lMerged[lEntry.mProperty] = lNodeCounts[lEntry.mProperty] > 1 || lEntry.mLayer != lBaseLayer;
    }

    if (lPropertyCount > 0) {
        // One buffer serves every merged property in turn, so it is allocated once and before the
        // first change to the base layer.
        auto *lSamples = static_cast<Sample *>(KPqxMemCalloc(size_t(lCount) + 5, sizeof(Sample)));
        if (!lSamples)
            return false;
        for (int p = 0; p < lPropertyCount; ++p) {
            if (!lMerged[p])
                continue;
            KPqxProperty lProperty = lProperties[p];
            const char lKind = SampleKind(lProperty);
            for (int i = 0; i < lCount; ++i) {
                lSamples[i].mTime = SampleTime(pStart, pPeriod, i);
                // Sampling uses the context the evaluator came with; this stack is made its
                // context only after the merge.
                TakeSample(*pEvaluator, lProperty, lKind, lSamples[i]);
            }
            WriteSamples(*lBaseLayer, lProperty, lKind, lSamples, lCount);
        }
        KPqxMemFree(lSamples);
    }

    // The entries were collected before WriteSamples ran, so the new curve nodes are not among
    // them and survive.
    for (int e = 0; e < lEntries.GetCount(); ++e)
        if (lMerged[lEntries[e].mProperty])
            lEntries[e].mNode->Destroy(false, false);
    // Counting down keeps the remaining indexes valid as layers disappear, and stopping at 1
    // spares the base layer at index 0.
    for (int l = RootProperty.GetSrcObjectCount<KPqxAnimLayer>(); l > 1; --l)
        RootProperty.GetSrcObject<KPqxAnimLayer>(l - 1)->Destroy(false, false);

    // Going through null makes the second call a real change of context even if this stack was
    // already set.
    pEvaluator->SetContext(nullptr);
    pEvaluator->SetContext(this);

    if (pStart != LocalStart.Get() || pStop != LocalStop.Get()) {
        KTimeSpan lSpan{KTime(INT64_MAX), KTime(INT64_MIN + 1)};
        bool lWidened = false;
        const int lNodeCount = lBaseLayer->RootProperty.GetSrcObjectCount<KPqxAnimCurveNode>();
        for (int c = 0; c < lNodeCount; ++c)
            lWidened |= lBaseLayer->RootProperty.GetSrcObject<KPqxAnimCurveNode>(c)->GetAnimationInterval(lSpan);
        // Without keys the span keeps its times rather than the empty span's sentinels.
        if (lWidened)
            SetLocalTimeSpan(lSpan);
    }
    return true;
}

} // namespace pqxsdk_2012_0
