// The classic evaluator's local values: the node's properties, the stack's layers blended over
// them and the limits; and the property values of slot 33.
#include "animation/KPqxAnimCurves.h"

#include "animation/KFCurve.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/math/KPqxQuaternion.h"
#include "core/memory/KPqxMemory.h"
#include "core/properties/KPqxPropertyPage.h"
#include "core/properties/KPqxPropertyRecords.h"
#include "core/values/KPqxConvertValue.h"
#include "scene/KPqxNode.h"
#include "system/KPqxChangeSignal.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <typeinfo>

namespace pqxsdk_2012_0 {

namespace {

// The node's values, and those of the channels of its curve nodes, are read straight from the
// property pages: neither kind of object refuses a read, and asking it before each of the few
// reads here would cost more than the transform itself.

/// The value a page look-up that found the record reads (nothing read without one). A record
/// of the asked type is copied as it stands, which is what the conversion would do.
template <typename T>
T ReadClassicRecord(const KPqxPropertyValue *pRecord, EPqxType pType)
{
    T lValue{};
    if (pRecord && pRecord->mData) {
        if (pRecord->mType == pType)
            std::memcpy(&lValue, pRecord->mData, sizeof lValue);
        else
            KPqxConvertValue(&lValue, pType, pRecord->mData, pRecord->mType);
    }
    return lValue;
}

KPqxVector4 ReadClassicVector(const KPqxPropertyValue *pRecord)
{
    const pqxDouble3 v = ReadClassicRecord<pqxDouble3>(pRecord, ePqxDouble3);
    return KPqxVector4(v[0], v[1], v[2], 1.0);
}

const KPqxPropertyValue *FindClassicRecord(const KPqxPropertyHandle &pHandle)
{
    return pHandle.GetPage() ? pHandle.GetPage()->GetValueRecord(pHandle.GetId()) : nullptr;
}

/// The numbers of the records of what stands still: one counter for the process, so that no two
/// makings share one.
std::atomic<uint64_t> sSteadyNumbers{0};

/// The no-time value: nothing of the layers is evaluated at it.
constexpr int64_t cNoTime = KTime::kInfinite;

/// The value type of a property value of that many doubles; 0 for none.
EPqxType ValueTypeOfChannels(int pCount)
{
    switch (pCount) {
    case 1:
        return ePqxDouble;
    case 2:
        return ePqxDouble2;
    case 3:
        return ePqxDouble3;
    case 4:
        return ePqxDouble4;
    case 16:
        return ePqxDouble44;
    default:
        return EPqxType(0);
    }
}

} // namespace

KPqxAnimEvalClassic::KPqxAnimEvalClassic(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
{
    SetObjectFlags(eLeftOutByWriters, true);
}

KPqxAnimEvalClassic::~KPqxAnimEvalClassic()
{
    std::free(mValues);
    std::free(mLayerValues);
}

void KPqxAnimEvalClassic::Destruct(bool pRecursive, bool pDependents)
{
    std::free(mValues);
    std::free(mLayerValues);
    mValues = mLayerValues = nullptr;
    mValueCapacity = mLayerCapacity = 0;
    KPqxObjectOf::Destruct(pRecursive, pDependents);
}

const KPqxArray<KPqxAnimLayer *> &KPqxAnimEvalClassic::LayersOf(const KPqxAnimStack &pStack)
{
    // Listed again only once a connection may have changed.
    const uint64_t lSignal = KPqxGetChangeSignal();
    if (&pStack != mLayersStack || lSignal != mLayersSignal) {
        mLayers.Clear();
        const int lCount = pStack.RootProperty.GetSrcObjectCount<KPqxAnimLayer>();
        for (int i = 0; i < lCount; ++i)
            if (KPqxAnimLayer *lLayer = pStack.RootProperty.GetSrcObject<KPqxAnimLayer>(i))
                mLayers.Add(lLayer);
        mLayersStack = &pStack;
        mLayersSignal = lSignal;
        mLayersLayout = 0;
    }
    // The layers' "Mute" records, found again once a page changed its layout.
    if (const uint64_t lLayout = KPqxGetPageLayout(); mLayersLayout != lLayout) {
        mLayerMutes.Clear();
        for (int i = 0; i < mLayers.GetCount(); ++i)
            mLayerMutes.Add(FindClassicRecord(mLayers[i]->Mute.GetHandle()));
        mLayersLayout = mLayerMutes.GetCount() == mLayers.GetCount() ? lLayout : 0;
    }
    return mLayers;
}

bool KPqxAnimEvalClassic::IsLayerMuted(int pIndex) const
{
    // A layer refuses no read: its value is read from the record the page look-up found.
    return mLayersLayout ? ReadClassicRecord<bool>(mLayerMutes[pIndex], ePqxBool) : mLayers[pIndex]->Mute.Get();
}

bool KPqxAnimEvalClassic::Reserve(double *&pBuffer, int &pCapacity, int pCount)
{
    if (pCount <= pCapacity)
        return true;
    auto *lGrown = static_cast<double *>(std::realloc(pBuffer, sizeof(double) * size_t(pCount)));
    if (!lGrown)
        return false;
    pBuffer = lGrown;
    pCapacity = pCount;
    return true;
}

void KPqxAnimEvalClassic::EvaluateNodeTransform(KPqxNodeEvalState &pState, KPqxNode &pNode, KTime pTime,
                                                KPqxAnimStack *pStack, int pPivotSet, bool pApplyTarget)
{
    if (RecomputeSteady(pState, pTime, pStack, pPivotSet, pApplyTarget))
        return;
    const uint64_t lSignal = KPqxGetChangeSignal();
    // The transform data describes set 0 but for the time of an evaluation in set 1.
    const bool lDestination = pPivotSet == ePqxDestinationPivot;
    if (lDestination)
        pNode.UpdateTransformCache(ePqxDestinationPivot);
    ComputeLocalTRS(pState, pNode, pTime, pStack);
    pNode.mTransformData->mCache.mInheritType = EPqxInheritType(ReadClassicRecord<int>(pNode.mLocalValues[3], ePqxEnum));
    ComputeGlobalTransform(pState, pNode, pTime, pPivotSet, pApplyTarget);
    if (lDestination)
        pNode.UpdateTransformCache(ePqxSourcePivot);
    // A state with a record of what stands still is read ahead of by what a computation from
    // the record reads.
    if (!NoteSteady(pState, pNode, pTime, pStack, pPivotSet, pApplyTarget, lSignal))
        NoteReadAhead(pState, pNode);
}

bool KPqxAnimEvalClassic::ComputeFromSteady(KPqxNodeEvalState &pState, KTime pTime,
                                            const KPqxNodeEvalState *pParentState, bool pParentCurrent)
{
    mForcedEvaluation = false;
    return ComposeSteady(pState, pTime, pParentState, pParentCurrent);
}

bool KPqxAnimEvalClassic::RecomputeSteady(KPqxNodeEvalState &pState, KTime pTime, const KPqxAnimStack *pStack,
                                          int pPivotSet, bool pApplyTarget)
{
    const KPqxNodeEvalState::Steady *lSteady = pState.mSteady.get();
    const uint64_t lSignal = KPqxGetChangeSignal();
    if (!lSteady || mForcedEvaluation || lSteady->mSignal != lSignal || lSteady->mLayout != KPqxGetPageLayout() ||
        lSteady->mStack != pStack || lSteady->mPivotSet != pPivotSet || lSteady->mApplyTarget != pApplyTarget ||
        pTime.Get() == cNoTime)
        return false;
    const KPqxNodeEvalState *lParentState = nullptr;
    if (lSteady->mParent) {
        lParentState = DependencyState(lSteady->mParent, pState.mParentIndexHint, pTime, pPivotSet, pApplyTarget);
        if (!lParentState || KPqxGetChangeSignal() != lSignal)
            return false;
    }
    if (!ComposeSteady(pState, pTime, lParentState, false))
        return false;
    pState.mParentState = lParentState;
    return true;
}

bool KPqxAnimEvalClassic::ComposeSteady(KPqxNodeEvalState &pState, KTime pTime,
                                        const KPqxNodeEvalState *pParentState, bool pParentCurrent)
{
    KPqxNodeEvalState::Steady &lRecord = *pState.mSteady;
    if (pParentState) {
        // The 3x3 part composed from the same parts is the one kept: the part noted, known by
        // the number of the parent's record while that answers, else matched bit for bit.
        const KPqxNodeEvalState::Steady *lParentRecord = pParentState->mSteady.get();
        const bool lParentAnswers = pParentCurrent && lParentRecord && lParentRecord->mSignal == lRecord.mSignal;
        if (!lParentAnswers || lRecord.mParentPartNumber == 0 ||
            lParentRecord->mPartNumber != lRecord.mParentPartNumber) {
            const double *lParent = pParentState->mGlobalTransform.Buffer();
            for (int i = 0; i < 3; ++i)
                if (std::memcmp(lParent + 4 * i, lRecord.mParentPart[i], sizeof lRecord.mParentPart[i]) != 0)
                    return false;
            lRecord.mParentPartNumber = lParentAnswers ? lParentRecord->mPartNumber : 0;
        }
    }
    // The animated channels as the layer's evaluation samples them; the others keep their
    // values. A key curve whose memo holds the time's segment answers from it in line.
    // The values are taken into registers first and the state written once they are all
    // known: a read of them just written, one by one, would wait for the writes.
    KPqxVector4 &t = pState.mLocalTranslation;
    double x = t[0], y = t[1], z = t[2];
    const int64_t lTime = pTime.Get();
    for (int k = 0; k < lRecord.mSampledCount; ++k) {
        KPqxNodeEvalState::Steady::Sampled &lChannel = lRecord.mSampled[k];
        float lValue;
        if (KPqxAnimCurveKFCurve *lKeyCurve = lChannel.mKeyCurve) {
            const KFCurve *lKeys = lKeyCurve->PeekKFCurve();
            if (!lKeys || !lKeys->EvaluateFromMemo(lTime, &lChannel.mKeyHint, lChannel.mMemo, lValue, &mSampleIndex))
                lValue = lKeyCurve->EvaluateWithMemo(pTime, &lChannel.mKeyHint, lChannel.mMemo);
        } else {
            lValue = lChannel.mCurve->Evaluate(pTime, &lChannel.mKeyHint);
        }
        // Chosen rather than indexed, which would put the values in memory.
        const int c = lChannel.mChannel;
        x = c == 0 ? double(lValue) : x;
        y = c == 1 ? double(lValue) : y;
        z = c == 2 ? double(lValue) : z;
    }
    t[0] = x;
    t[1] = y;
    t[2] = z;
    // As `ComputeTranslation` adds the offset, and the composition with the parent as `MultT`
    // computes it, in the same order.
    const double lLocalT[3] = {x + lRecord.mOffset[0], y + lRecord.mOffset[1], z + lRecord.mOffset[2]};
    double *lOut = &pState.mGlobalTransform.At(3, 0);
    if (pParentState) {
        const KPqxAffineMatrix &m = pParentState->mGlobalTransform;
        double lGlobalT[3];
        for (int c = 0; c < 3; ++c)
            lGlobalT[c] = lLocalT[0] * m.Get(0, c) + lLocalT[1] * m.Get(1, c) + lLocalT[2] * m.Get(2, c) + m.Get(3, c);
        for (int c = 0; c < 3; ++c)
            lOut[c] = lGlobalT[c];
    } else {
        for (int c = 0; c < 3; ++c)
            lOut[c] = lLocalT[c];
    }
    ++mSteadyComputations;
    return true;
}

bool KPqxAnimEvalClassic::NoteSteady(KPqxNodeEvalState &pState, KPqxNode &pNode, KTime pTime, KPqxAnimStack *pStack,
                                     int pPivotSet, bool pApplyTarget, uint64_t pSignal)
{
    KPqxNodeEvalState::Steady *lSteady = pState.mSteady.get();
    if (lSteady)
        lSteady->mSignal = 0;
    // Made at the first computation in a stack: a scene that is played is computed again and
    // again, and a state without a stack (or not in the first layer) costs no record. A class
    // made from this one computes its states its own way: it keeps none.
    if (typeid(*this) != typeid(KPqxAnimEvalClassic) || !pStack || pTime.Get() == cNoTime || pPivotSet != ePqxSourcePivot || KPqxGetChangeSignal() != pSignal ||
        !pState.mCurves)
        return false;
    if (!lSteady) {
        pState.mSteady = GetStateCache().NewStateRecord<KPqxNodeEvalState::Steady>();
        if (!(lSteady = pState.mSteady.get()))
            return false;
    }
    // What was found outside the record stays so until something changes.
    if (lSteady->mRefused == pSignal)
        return false;
    lSteady->mRefused = pSignal;
    if (pApplyTarget && pNode.GetTarget())
        return false;
    const KPqxNodeLimits &lLimits = pNode.GetLimits();
    if (lLimits.GetTranslationLimits().GetAnyMinMaxActive() && pNode.TranslationActive.Get())
        return false;
    // The first layer replaces the values; no other unmuted one may reach the node.
    const KPqxArray<KPqxAnimLayer *> &lLayers = LayersOf(*pStack);
    if (lLayers.GetCount() == 0 || IsLayerMuted(0))
        return false;
    for (int i = 1; i < lLayers.GetCount(); ++i)
        if (!IsLayerMuted(i) && (pNode.LclTranslation.GetCurveNode(lLayers[i]) ||
                                 pNode.LclRotation.GetCurveNode(lLayers[i]) || pNode.LclScaling.GetCurveNode(lLayers[i])))
            return false;
    const KPqxNodeEvalState::LayerCurves *lCurves = pState.mCurves.get();
    if (!lCurves || lCurves->mLayer != lLayers[0] || lCurves->mSignal != pSignal ||
        lCurves->mLayout != KPqxGetPageLayout())
        return false;
    // Rotation and scaling without curves; the translation's channels evaluated one by one.
    const KPqxAnimCurveNode *lNodes[3] = {lCurves->mTranslation, lCurves->mRotation, lCurves->mScaling};
    for (int k = 0; k < 3; ++k) {
        if (!lNodes[k])
            continue;
        if (lNodes[k]->GetQuaternionInterpolation() != 0)
            return false;
        for (int i = 0; k > 0 && i < std::min(lCurves->mChannels[k].mCount, 3); ++i)
            if (lCurves->mChannels[k].mCurve[i])
                return false;
    }
    KPqxNode *lParent = pNode.GetParent();
    if (lParent && !pState.mParentState)
        return false;
    // The offset the computation just added to the translation.
    for (int i = 0; i < 3; ++i) {
        lSteady->mOffset[i] = mPivotOffset[i];
        if (lParent)
            std::memcpy(lSteady->mParentPart[i], pState.mParentState->mGlobalTransform.Buffer() + 4 * i,
                        sizeof lSteady->mParentPart[i]);
    }
    lSteady->mParent = lParent;
    lSteady->mParentHint = pState.mParentIndexHint;
    lSteady->mStack = pStack;
    lSteady->mPivotSet = pPivotSet;
    lSteady->mApplyTarget = pApplyTarget;
    lSteady->mLayout = KPqxGetPageLayout();
    lSteady->mSignal = pSignal;
    lSteady->mRefused = 0;
    lSteady->mPartNumber = sSteadyNumbers.fetch_add(1, std::memory_order_relaxed) + 1;
    lSteady->mParentPartNumber = 0;
    // The translation's channels with curves, each with its own key hint and memo from here on.
    const KPqxNodeEvalState::Channels &lTranslation = lCurves->mChannels[0];
    lSteady->mSampledCount = 0;
    for (int i = 0; lCurves->mTranslation && i < std::min(lTranslation.mCount, 3); ++i)
        if (lTranslation.mCurve[i]) {
            KPqxNodeEvalState::Steady::Sampled &lChannel = lSteady->mSampled[lSteady->mSampledCount++];
            lChannel.mCurve = lTranslation.mCurve[i];
            lChannel.mKeyCurve = lTranslation.mSampled[i];
            lChannel.mChannel = i;
            lChannel.mKeyHint = lTranslation.mKeyHint[i];
            lChannel.mMemo = lTranslation.mMemo[i];
        }
    NoteSteadyReadAhead(*lSteady, pNode);
    return true;
}

void KPqxAnimEvalClassic::NoteSteadyReadAhead(KPqxNodeEvalState::Steady &pSteady, const KPqxNode &pNode)
{
    // What a computation from the record reads outside the state: the node's note of its
    // entry, the record and its curves' counts. Addresses taken from the objects just read,
    // never read through.
    int lCount = 0;
    auto lNote = [&pSteady, &lCount](const void *pAddress) {
        if (!pAddress || lCount >= KPqxNodeEvalState::Steady::cLines)
            return;
        const uintptr_t lLine = reinterpret_cast<uintptr_t>(pAddress) >> 6;
        if (lCount > 0 && reinterpret_cast<uintptr_t>(pSteady.mLines[lCount - 1]) >> 6 == lLine)
            return;
        pSteady.mLines[lCount++] = pAddress;
    };
    lNote(&pNode.Note());
    const char *lStart = reinterpret_cast<const char *>(&pSteady);
    const char *lEnd = reinterpret_cast<const char *>(&pSteady.mSampled[pSteady.mSampledCount]);
    for (const char *lLine = lStart; lLine < lEnd; lLine += 64)
        lNote(lLine);
    lNote(lEnd - 1);
    for (int k = 0; k < pSteady.mSampledCount; ++k) {
        const KPqxNodeEvalState::Steady::Sampled &lChannel = pSteady.mSampled[k];
        if (const KPqxAnimCurveKFCurve *lKeyCurve = lChannel.mKeyCurve) {
            lNote(reinterpret_cast<const char *>(lKeyCurve) + sizeof *lKeyCurve - 1);
            if (const KFCurve *lKeys = lKeyCurve->PeekKFCurve()) {
                lNote(lKeys->GetUpdateCounterAddress());
                lNote(lKeys->GetSegmentDropsAddress());
                const char *lCurve = reinterpret_cast<const char *>(lKeys);
                mCurveCountsOffset = static_cast<const char *>(lKeys->GetUpdateCounterAddress()) - lCurve;
                mCurveDropsOffset = static_cast<const char *>(lKeys->GetSegmentDropsAddress()) - lCurve;
            }
        } else {
            lNote(lChannel.mCurve);
        }
    }
    // The rest of the list repeats the record's first line: a read-ahead of every entry asks
    // for nothing else.
    for (int i = lCount; i < KPqxNodeEvalState::Steady::cLines; ++i)
        pSteady.mLines[i] = lStart;
    pSteady.mLineCount = KPqxNodeEvalState::Steady::cLines;
}

void KPqxAnimEvalClassic::NoteReadAhead(KPqxNodeEvalState &pState, const KPqxNode &pNode)
{
    // Everything here was just read by the computation: each address is taken from an object
    // the computation itself went through. The chains of objects come first, the spans that
    // lie in one piece (which the hardware reads ahead by itself) last. The same objects are
    // read while nothing changes, so the list is made again only once something may have.
    // The key hint moves within a segment's keys from one time to the next: a few keys' worth
    // of lines is the same list.
    // A state that read no more than the node, its value records and the first lines of its
    // transform data notes the records alone, at every computation: the read-ahead finds the
    // rest from the node's and the data's addresses.
    if (NoteRecords(pState, pNode))
        return;
    // A state computed for the first time (it has no number yet) notes nothing: the list
    // serves a later pass only, and most states of a large tree are computed once.
    if (!pState.mReadAhead) {
        if (pState.mVersion == 0)
            return;
        pState.mReadAhead.reset(new (std::nothrow) KPqxNodeEvalState::ReadAheadList);
        if (!pState.mReadAhead)
            return;
    }
    KPqxNodeEvalState::ReadAheadList &lList = *pState.mReadAhead;
    const int lFirstKey = pState.mCurves ? pState.mCurves->mChannels[0].mKeyHint[0] / 4 : -1;
    if (lList.mSignal == KPqxGetChangeSignal() && lList.mLayout == KPqxGetPageLayout() && lList.mKey == lFirstKey)
        return;
    lList.mSignal = KPqxGetChangeSignal();
    lList.mLayout = KPqxGetPageLayout();
    lList.mKey = lFirstKey;
    int lCount = 0;
    auto lNote = [&lList, &lCount](const void *pAddress) {
        if (!pAddress || lCount >= KPqxNodeEvalState::cReadAheadCapacity)
            return;
        const uintptr_t lLine = reinterpret_cast<uintptr_t>(pAddress) >> 6;
        if (lCount > 0 && reinterpret_cast<uintptr_t>(lList.mLines[lCount - 1]) >> 6 == lLine)
            return;
        lList.mLines[lCount++] = pAddress;
    };
    auto lNoteSpan = [&lNote](const void *pStart, size_t pSize) {
        const char *lStart = static_cast<const char *>(pStart);
        if (!lStart)
            return;
        for (size_t lOffset = 0; lOffset < pSize; lOffset += 64)
            lNote(lStart + lOffset);
        lNote(lStart + pSize - 1);
    };
    lNote(&pNode.mTransformData);
    lNote(&pNode.mLocalValues);
    lNote(&pNode.mLinks);
    for (const KPqxPropertyValue *lValue : pNode.mLocalValues)
        lNoteSpan(lValue, kPqxVectorValueRecordBytes);
    if (const KPqxNodeEvalState::LayerCurves *lCurves = pState.mCurves.get()) {
        const KPqxAnimCurveNode *lNodes[3] = {lCurves->mTranslation, lCurves->mRotation, lCurves->mScaling};
        for (int k = 0; k < 3; ++k) {
            if (!lNodes[k])
                continue;
            const KPqxNodeEvalState::Channels &lListed = lCurves->mChannels[k];
            lNoteSpan(&lListed, offsetof(KPqxNodeEvalState::Channels, mMemo));
            lNote(lNodes[k]->GetQuaternionInterpolationAddress());
            for (int i = 0; i < std::min(lListed.mCount, 3); ++i) {
                if (!lListed.mCurve[i]) {
                    lNoteSpan(lListed.mRecord[i], kPqxVectorValueRecordBytes);
                    continue;
                }
                lNote(lListed.mCurve[i]);
                const KPqxAnimCurveKFCurve *lOwner = lListed.mKeyCurve[i];
                const KFCurve *lKeys = lOwner ? lOwner->PeekKFCurve() : nullptr;
                if (!lKeys)
                    continue;
                lNote(reinterpret_cast<const char *>(lOwner) + sizeof *lOwner - 1);
                // A segment the memo holds is sampled from it and the curve's counts alone.
                if (lListed.mSampled[i] && lListed.mMemo[i].mCurve == lKeys && lListed.mMemo[i].mLow >= 0) {
                    lNoteSpan(&lListed.mMemo[i], sizeof lListed.mMemo[i]);
                    lNote(lKeys->GetUpdateCounterAddress());
                    lNote(lKeys->GetSegmentDropsAddress());
                    continue;
                }
                lNoteSpan(lKeys, sizeof *lKeys);
                const KFCurveKeySlot *const *lBlocks = lKeys->GetBlockTable();
                if (!lBlocks || lKeys->GetKeyCount() == 0)
                    continue;
                const int lKey = std::clamp(lListed.mKeyHint[i], 0, lKeys->GetKeyCount() - 1);
                lNote(&lBlocks[lKey / KFCurve::kKeysPerBlock]);
                if (const KFCurveKeySlot *lBlock = lBlocks[lKey / KFCurve::kKeysPerBlock]) {
                    const int lInBlock = lKey % KFCurve::kKeysPerBlock;
                    lNoteSpan(&lBlock[lInBlock], (lInBlock < KFCurve::kKeysPerBlock - 1 ? 2 : 1) * sizeof *lBlock);
                    lNote(lBlock[lInBlock].mAttribute);
                }
            }
        }
    }
    if (const KPqxNodeTransformData *lData = pNode.mTransformData) {
        if (lData->mCache.mRotationLimits)
            lNote(lData->mCache.mRotationLimits->GetData());
        lNoteSpan(&lData->mCache, sizeof lData->mCache);
        lNoteSpan(&lData->mLimits, sizeof lData->mLimits);
    }
    lList.mCount = lCount;
}

bool KPqxAnimEvalClassic::NoteRecords(KPqxNodeEvalState &pState, const KPqxNode &pNode)
{
    pState.mFirstRecord = nullptr;
    const KPqxNodeTransformData *lData = pNode.mTransformData;
    if (pState.mCurves || !lData || lData->mPivots[ePqxSourcePivot] || lData->mCache.mFlags ||
        lData->mCache.mRotationFlags || lData->mLimits.GetTranslationLimits().GetData()->mFlags ||
        lData->mLimits.GetRotationLimits().GetData()->mFlags || lData->mLimits.GetScalingLimits().GetData()->mFlags)
        return false;
    const char *lFirst = reinterpret_cast<const char *>(pNode.mLocalValues[0]);
    if (!lFirst)
        return false;
    for (int i = 0; i < 3; ++i) {
        const ptrdiff_t lDistance = reinterpret_cast<const char *>(pNode.mLocalValues[i + 1]) - lFirst;
        if (!pNode.mLocalValues[i + 1] || lDistance < INT32_MIN || lDistance > INT32_MAX)
            return false;
        pState.mRecordDistance[i] = int32_t(lDistance);
    }
    pState.mFirstRecord = lFirst;
    pState.mReadAhead.reset();
    return true;
}

void KPqxAnimEvalClassic::ComputeLocalTRS(KPqxNodeEvalState &pState, KPqxNode &pNode, KTime pTime,
                                          KPqxAnimStack *pStack)
{
    // The records the page look-ups find stay the same until a page changes its layout; the
    // values inside them are read each time.
    // Once the layout moved, the node's own pages tell whether their records still stand.
    const KPqxPropertyValue **lRecords = pNode.mLocalValues;
    if (const uint64_t lLayout = KPqxGetPageLayout(); pNode.mLocalValueLayout != lLayout) {
        if (!pNode.LocalValuesStand())
            pNode.FindLocalValues();
        pNode.mLocalValueLayout = lLayout;
    }
    KPqxVector4 t = ReadClassicVector(lRecords[0]);
    KPqxVector4 r = ReadClassicVector(lRecords[1]);
    KPqxVector4 s = ReadClassicVector(lRecords[2]);

    if (pStack && pTime.Get() != cNoTime) {
        const KPqxArray<KPqxAnimLayer *> &lLayers = LayersOf(*pStack);
        for (int i = 0; i < lLayers.GetCount(); ++i)
            if (!IsLayerMuted(i))
                EvaluateLayerTRS(pState, pNode, t, r, s, pTime, *lLayers[i], i > 0);
    }

    const KPqxNodeLimits &lLimits = pNode.GetLimits();
    if (lLimits.GetTranslationLimits().GetAnyMinMaxActive() && pNode.TranslationActive.Get())
        lLimits.GetTranslationLimits().Apply(t, t);
    const KPqxLimits &lRotationLimits = lLimits.GetRotationLimits();
    if (pNode.mTransformData->GetPivot(ePqxSourcePivot).mRotationSpaceForLimitOnly) {
        if (pNode.RotationActive.Get()) {
            // The limits act on the angles of the rotation space while r stays plain XYZ.
            const KPqxNodeTransformData &lData = *pNode.mTransformData;
            KPqxVector4 lSpace = lData.MatrixToRotation(lData.RotationToMatrix(r, false), true);
            lRotationLimits.Apply(lSpace, lSpace);
            r = lData.MatrixToRotation(lData.RotationToMatrix(lSpace, true), false);
            r[3] = 1.0;
        }
    } else if (lRotationLimits.GetAnyMinMaxActive() && pNode.RotationActive.Get()) {
        lRotationLimits.Apply(r, r);
    }
    if (lLimits.GetScalingLimits().GetAnyMinMaxActive() && pNode.ScalingActive.Get())
        lLimits.GetScalingLimits().Apply(s, s);

    pState.mLocalTranslation = t;
    pState.mLocalRotation = r;
    pState.mLocalScaling = s;
}

void KPqxAnimEvalClassic::EvaluateLayerTRS(KPqxNodeEvalState &pState, KPqxNode &pNode, KPqxVector4 &t,
                                           KPqxVector4 &r, KPqxVector4 &s, KTime pTime, KPqxAnimLayer &pLayer,
                                           bool pBlend)
{
    if (pBlend) {
        EvaluateAndBlendLayer(t.Buffer(), 3, pNode.LclTranslation, &pState, pTime, pLayer, eBlendNumbers);
        EvaluateAndBlendLayer(r.Buffer(), 3, pNode.LclRotation, &pState, pTime, pLayer, eBlendRotation);
        EvaluateAndBlendLayer(s.Buffer(), 3, pNode.LclScaling, &pState, pTime, pLayer, eBlendScaling);
        return;
    }
    // The curve nodes and their channels are looked up again for another layer, after any
    // change of the connections (a curve node destroyed meanwhile would leave its address
    // behind) and after any change of a page's layout (a channel added or removed).
    if (!pState.mCurves)
        pState.mCurves.reset(new (std::nothrow) KPqxNodeEvalState::LayerCurves);
    KPqxNodeEvalState::LayerCurves *lCurves = pState.mCurves.get();
    KPqxAnimCurveNode *lNodes[3];
    if (!lCurves || &pLayer != lCurves->mLayer || lCurves->mSignal != KPqxGetChangeSignal() ||
        lCurves->mLayout != KPqxGetPageLayout()) {
        lNodes[0] = pNode.LclTranslation.GetCurveNode(&pLayer);
        lNodes[1] = pNode.LclRotation.GetCurveNode(&pLayer);
        lNodes[2] = pNode.LclScaling.GetCurveNode(&pLayer);
        if (lCurves) {
            lCurves->mTranslation = lNodes[0];
            lCurves->mRotation = lNodes[1];
            lCurves->mScaling = lNodes[2];
            for (int k = 0; k < 3; ++k)
                ListChannels(lCurves->mChannels[k], lNodes[k]);
            lCurves->mLayer = &pLayer;
            lCurves->mSignal = KPqxGetChangeSignal();
            lCurves->mLayout = KPqxGetPageLayout();
        }
    } else {
        lNodes[0] = lCurves->mTranslation;
        lNodes[1] = lCurves->mRotation;
        lNodes[2] = lCurves->mScaling;
    }
    KPqxVector4 *lValues[3] = {&t, &r, &s};
    for (int k = 0; k < 3; ++k) {
        if (!lNodes[k])
            continue;
        if (KPqxNodeEvalState::Channels *lListed = lCurves ? &lCurves->mChannels[k] : nullptr;
            lListed && lNodes[k]->GetQuaternionInterpolation() == 0) {
            // Each channel as the curve node evaluates it: its first curve, else its own value.
            for (int i = 0; i < std::min(lListed->mCount, 3); ++i)
                if (KPqxAnimCurveKFCurve *lSampled = lListed->mSampled[i])
                    (*lValues[k])[i] = double(lSampled->EvaluateWithMemo(pTime, &lListed->mKeyHint[i], lListed->mMemo[i]));
                else
                    (*lValues[k])[i] = lListed->mCurve[i]
                                           ? double(lListed->mCurve[i]->Evaluate(pTime, &lListed->mKeyHint[i]))
                                           : ReadClassicRecord<double>(lListed->mRecord[i], ePqxDouble);
            continue;
        }
        const int lChannels = lNodes[k]->GetChannelsCount();
        if (lChannels <= 0 || !Reserve(mLayerValues, mLayerCapacity, lChannels))
            continue;
        lNodes[k]->Evaluate(mLayerValues, pTime);
        for (int i = 0; i < std::min(lChannels, 3); ++i)
            (*lValues[k])[i] = mLayerValues[i];
    }
}

void KPqxAnimEvalClassic::ListChannels(KPqxNodeEvalState::Channels &pListed, const KPqxAnimCurveNode *pCurveNode)
{
    pListed = KPqxNodeEvalState::Channels();
    if (!pCurveNode)
        return;
    int i = 0;
    for (KPqxProperty lChannel = pCurveNode->GetChannel(0); lChannel.IsValid(); lChannel = lChannel.GetSibling(), ++i)
        if (i < 3) {
            pListed.mRecord[i] = FindClassicRecord(lChannel.GetHandle());
            pListed.mCurve[i] = lChannel.GetSrcObject<KPqxAnimCurve>(0);
            KPqxAnimCurveKFCurve *lKeyCurve = KPqxAnimCurveKFCurve::Cast(pListed.mCurve[i]);
            pListed.mKeyCurve[i] = lKeyCurve;
            pListed.mSampled[i] = lKeyCurve && typeid(*lKeyCurve) == typeid(KPqxAnimCurveKFCurve) ? lKeyCurve : nullptr;
        }
    pListed.mCount = i;
}

void KPqxAnimEvalClassic::EvaluateAndBlendLayer(double *pValues, int pCount, const KPqxProperty &pProperty,
                                                const KPqxNodeEvalState *pState, KTime pTime, KPqxAnimLayer &pLayer,
                                                EBlendKind pKind)
{
    KPqxAnimCurveNode *lCurveNode = pProperty.GetCurveNode(&pLayer);
    const int lChannels = lCurveNode ? lCurveNode->GetChannelsCount() : 0;
    if (lChannels <= 0 || !Reserve(mLayerValues, mLayerCapacity, lChannels))
        return;
    lCurveNode->Evaluate(mLayerValues, pTime);
    int lMode = pLayer.BlendMode.Get();
    if (pLayer.GetBlendModeBypass(pProperty.GetPropertyDataType().GetType()))
        lMode = int(KPqxAnimLayerBlendMode::Override);
    double lWeight = pLayer.Weight.Get();
    if (KPqxAnimCurveNode *lWeightNode = pLayer.Weight.GetCurveNode(&pLayer)) {
        // The weight is one value; a node with more channels gives its first.
        double lWeights[16];
        const int lWeightChannels = lWeightNode->GetChannelsCount();
        if (lWeightChannels > 0 && lWeightChannels <= 16) {
            lWeightNode->Evaluate(lWeights, pTime);
            lWeight = lWeights[0];
        }
    }
    const double w = lWeight / 100.0;
    const int lCount = std::min(pCount, lChannels);
    switch (pKind) {
    case eBlendNumbers:
        BlendNumbers(pValues, lCount, mLayerValues, lMode, w);
        break;
    case eBlendRotation:
        BlendRotation(pValues, lCount, mLayerValues, lMode, pLayer.RotationAccumulationMode.Get(), w,
                      pState && pState->mTransformData ? pState->mTransformData->mCache.mRotationOrderCode : 0);
        break;
    case eBlendScaling:
        BlendScaling(pValues, lCount, mLayerValues, lMode, pLayer.ScaleAccumulationMode.Get(), w);
        break;
    }
}

void KPqxAnimEvalClassic::BlendNumbers(double *pValues, int pCount, const double *pLayer, int pMode, double w)
{
    for (int i = 0; i < pCount; ++i) {
        const double v = pValues[i], x = pLayer[i];
        switch (pMode) {
        case 0:
            pValues[i] = v + w * x;
            break;
        case 1:
            pValues[i] = w * x;
            break;
        case 2:
            pValues[i] = w * x + (1.0 - w) * v;
            break;
        default:
            break;
        }
    }
}

void KPqxAnimEvalClassic::BlendScaling(double *pValues, int pCount, const double *pLayer, int pMode,
                                       int pAccumulation, double w)
{
    if (pAccumulation == 1) {
        BlendNumbers(pValues, pCount, pLayer, pMode, w);
        return;
    }
    if (pAccumulation != 0)
        return;
    for (int i = 0; i < pCount; ++i) {
        const double v = std::fabs(pValues[i]), x = std::pow(std::fabs(pLayer[i]), w);
        switch (pMode) {
        case 0:
            pValues[i] = x * v;
            break;
        case 1:
            pValues[i] = x;
            break;
        case 2:
            pValues[i] = x * std::pow(v, 1.0 - w);
            break;
        default:
            break;
        }
    }
}

void KPqxAnimEvalClassic::BlendRotation(double *pValues, int pCount, const double *pLayer, int pMode,
                                        int pAccumulation, double w, int pRotationOrder)
{
    if (pAccumulation == 1) {
        BlendNumbers(pValues, pCount, pLayer, pMode, w);
        return;
    }
    // By layer the three angles turn as one rotation.
    if (pAccumulation != 0 || pCount < 3 || pMode < 0 || pMode > 2)
        return;
    const KPqxQuaternion q1 = KPqxEulerToQuaternion(KPqxVector4(pValues[0], pValues[1], pValues[2]), pRotationOrder);
    const KPqxQuaternion q2 = KPqxEulerToQuaternion(KPqxVector4(pLayer[0], pLayer[1], pLayer[2]), pRotationOrder);
    KPqxQuaternion q;
    if (pMode == 0)
        KPqxQuaternion::Product(q, q1, KPqxQuaternion::Power(q2, w));
    else if (pMode == 1)
        q = KPqxQuaternion::Power(q2, w);
    else
        q = KPqxQuaternion::Slerp(q1, q2, w);
    const KPqxVector4 lAngles = KPqxQuaternionToEuler(q, pRotationOrder);
    for (int i = 0; i < 3; ++i)
        pValues[i] = lAngles[i];
}

void KPqxAnimEvalClassic::EvaluatePropertyValue(KPqxAnimCurveNode &pHolder, const KPqxProperty &pProperty, KTime pTime,
                                                KPqxAnimStack *pStack)
{
    const int lCount = pHolder.GetChannelsCount();
    const EPqxType lType = ValueTypeOfChannels(lCount);
    if (lCount <= 0 || !lType || !Reserve(mValues, mValueCapacity, lCount))
        return;
    if (!pProperty.Get(mValues, lType))
        std::fill(mValues, mValues + lCount, 0.0);
    if (pStack && pTime.Get() != cNoTime) {
        // Every unmuted layer blends, the first one too.
        const KPqxArray<KPqxAnimLayer *> &lLayers = LayersOf(*pStack);
        for (int i = 0; i < lLayers.GetCount(); ++i)
            if (!IsLayerMuted(i))
                EvaluateAndBlendLayer(mValues, lCount, pProperty, nullptr, pTime, *lLayers[i], eBlendNumbers);
    }
    for (int i = 0; i < lCount; ++i)
        pHolder.SetChannelValue(i, mValues[i]);
}

} // namespace pqxsdk_2012_0
