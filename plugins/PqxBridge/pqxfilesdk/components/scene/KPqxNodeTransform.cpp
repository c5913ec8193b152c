#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/properties/KPqxPropertyPage.h"
#include "core/properties/KPqxPropertyRecords.h"
#include "geometry/KPqxNodeAttribute.h"
#include "scene/KPqxNode.h"
#include "system/KPqxChangeSignal.h"
#include "system/KPqxLinkPoint.h"

#include <typeinfo>

namespace pqxsdk_2012_0 {

namespace {

const KPqxAffineMatrix cIdentity;
const KPqxVector4 cZero(0.0, 0.0, 0.0, 0.0);
/// The start of an empty span; its stop is the negation.
constexpr int64_t cEmptySpanStart = 9223372036854775807;

} // namespace

KPqxAnimEvaluator *KPqxNode::GetEvaluator() const
{
    KPqxScene *lScene = ListedLinks().mScene;
    return lScene ? lScene->GetEvaluator() : nullptr;
}

void KPqxNode::PrefetchForEvaluation() const
{
    // A record noted at an older page layout may have been let go: a prefetch of it reads
    // nothing and faults on nothing, and the evaluation looks the records up again.
    for (const void *lLine : {static_cast<const void *>(&Note()), static_cast<const void *>(&mLinkSignal),
                              static_cast<const void *>(&mLocalValueLayout)})
        __builtin_prefetch(lLine);
    // Once a connection or a page's layout changed, the links and the records are looked up
    // again in the node's page, which the look-ups start from.
    if (mLinkSignal != KPqxGetChangeSignal() || mLocalValueLayout != KPqxGetPageLayout())
        if (const KPqxPropertyPage *lPage = RootProperty.GetHandle().GetPage())
            for (size_t lOffset = 0; lOffset < sizeof *lPage; lOffset += 64)
                __builtin_prefetch(reinterpret_cast<const char *>(lPage) + lOffset);
    // The root's noted connection point, whose stamp tells whether the links still stand.
    if (mLinkSignal != KPqxGetChangeSignal() && mLinkPoint)
        __builtin_prefetch(reinterpret_cast<const char *>(mLinkPoint) + sizeof(KPqxLinkPoint) - 1);
    for (const KPqxPropertyValue *lValue : mLocalValues) {
        // A record not looked up yet has nothing to fetch.
        if (!lValue)
            continue;
        // A record may reach into the next line, where its value then lies.
        __builtin_prefetch(lValue);
        __builtin_prefetch(reinterpret_cast<const char *>(lValue) + kPqxVectorValueRecordBytes - 1);
    }
    const KPqxNodeTransformData *lData = mTransformData;
    if (!lData)
        return;
    // The records' pointers, the limits and the cache's flags, order and limits (the first
    // lines), the cache's vectors and matrices only while a flag says they count, then the
    // source set's record and the limits' blocks that the local values are checked against.
    const KPqxNodeTransformCache &lCache = lData->mCache;
    for (const void *lLine : {static_cast<const void *>(lData), static_cast<const void *>(&lCache.mFlags),
                              static_cast<const void *>(&lCache.mRotationLimits)})
        __builtin_prefetch(lLine);
    if (lCache.mFlags)
        for (const KPqxVector4 *lVector :
             {&lCache.mRotationOffset, &lCache.mRotationPivot, &lCache.mScalingOffset, &lCache.mScalingPivot})
            __builtin_prefetch(lVector);
    if (lCache.mRotationFlags)
        for (const KPqxMatrix *lMatrix : {&lCache.mPreRotation, &lCache.mPostRotation})
            for (size_t lOffset = 0; lOffset < sizeof *lMatrix; lOffset += 64)
                __builtin_prefetch(reinterpret_cast<const char *>(lMatrix) + lOffset);
    if (const KPqxNodePivot *lPivot = lData->mPivots[ePqxSourcePivot])
        __builtin_prefetch(&lPivot->mRotationSpaceForLimitOnly);
    for (const KPqxLimits *lLimits : {&lData->mLimits.GetTranslationLimits(), &lData->mLimits.GetRotationLimits(),
                                      &lData->mLimits.GetScalingLimits()})
        __builtin_prefetch(lLimits->GetData());
}

void KPqxNode::FindLocalValues() const
{
    // The counts are read before the look-ups: a change made meanwhile on another thread
    // leaves the note out of date rather than wrongly current.
    const KPqxPropertyPage *lPage = RootProperty.GetHandle().GetPage();
    const KPqxPropertyPage *lTemplate = lPage ? lPage->GetTemplate() : nullptr;
    const uint64_t lPageLayout = lPage ? lPage->GetOwnLayout() : 0;
    const uint64_t lTemplateLayout = lTemplate ? lTemplate->GetOwnLayout() : 0;
    // A chain longer than the page and its template is looked up again at every layout move.
    bool lNotable = lPage && !(lTemplate && lTemplate->GetTemplate());
    const KPqxPropertyHandle *lHandles[4] = {&LclTranslation.GetHandle(), &LclRotation.GetHandle(),
                                             &LclScaling.GetHandle(), &InheritType.GetHandle()};
    for (int i = 0; i < 4; ++i) {
        const KPqxPropertyPage *lOwn = lHandles[i]->GetPage();
        mLocalValues[i] = lOwn ? lOwn->GetValueRecord(lHandles[i]->GetId()) : nullptr;
        lNotable = lNotable && lOwn == lPage;
    }
    mLocalValuePage = lNotable ? lPage : nullptr;
    if (lNotable)
        lPage->WatchChanges(lPageLayout);
    mLocalValueTemplate = lTemplate;
    mLocalValuePageLayout = lPageLayout;
    mLocalValueTemplateLayout = lTemplateLayout;
}

bool KPqxNode::LocalValuesStand() const
{
    // The page is alive while the root's handle names it; its template, while it is the
    // page's template.
    const KPqxPropertyPage *lPage = RootProperty.GetHandle().GetPage();
    if (!lPage || lPage != mLocalValuePage || lPage->GetOwnLayout() != mLocalValuePageLayout)
        return false;
    const KPqxPropertyPage *lTemplate = lPage->GetTemplate();
    return lTemplate == mLocalValueTemplate && (!lTemplate || lTemplate->GetOwnLayout() == mLocalValueTemplateLayout);
}

namespace {

template <typename R>
using EvaluatorQuery = const R &(KPqxAnimEvaluator::*)(KPqxNode *, KTime, int, bool, bool);

/// The evaluator's answer, or the default without an evaluator.
template <typename R>
const R &Ask(KPqxAnimEvaluator *pEvaluator, EvaluatorQuery<R> pQuery, const R &pDefault, KPqxNode *pNode,
             KTime pTime, int pPivotSet, bool pApplyTarget, bool pForceEval)
{
    return pEvaluator ? (pEvaluator->*pQuery)(pNode, pTime, pPivotSet, pApplyTarget, pForceEval) : pDefault;
}

} // namespace

const KPqxAffineMatrix &KPqxNode::EvaluateGlobalTransform(KTime pTime, EPivotSet pPivotSet, bool pApplyTarget,
                                                          bool pForceEval)
{
    PrefetchForEvaluation();
    return Ask(GetEvaluator(), &KPqxAnimEvaluator::GetNodeGlobalTransform, cIdentity, this, pTime, pPivotSet,
               pApplyTarget, pForceEval);
}

const KPqxAffineMatrix &KPqxNode::EvaluateLocalTransform(KTime pTime, EPivotSet pPivotSet, bool pApplyTarget,
                                                         bool pForceEval)
{
    PrefetchForEvaluation();
    return Ask(GetEvaluator(), &KPqxAnimEvaluator::GetNodeLocalTransform, cIdentity, this, pTime, pPivotSet,
               pApplyTarget, pForceEval);
}

const KPqxVector4 &KPqxNode::EvaluateLocalTranslation(KTime pTime, EPivotSet pPivotSet, bool pApplyTarget,
                                                      bool pForceEval)
{
    PrefetchForEvaluation();
    return Ask(GetEvaluator(), &KPqxAnimEvaluator::GetNodeLocalTranslation, cZero, this, pTime, pPivotSet,
               pApplyTarget, pForceEval);
}

const KPqxVector4 &KPqxNode::EvaluateLocalRotation(KTime pTime, EPivotSet pPivotSet, bool pApplyTarget,
                                                   bool pForceEval)
{
    PrefetchForEvaluation();
    return Ask(GetEvaluator(), &KPqxAnimEvaluator::GetNodeLocalRotation, cZero, this, pTime, pPivotSet,
               pApplyTarget, pForceEval);
}

const KPqxVector4 &KPqxNode::EvaluateLocalScaling(KTime pTime, EPivotSet pPivotSet, bool pApplyTarget,
                                                  bool pForceEval)
{
    PrefetchForEvaluation();
    return Ask(GetEvaluator(), &KPqxAnimEvaluator::GetNodeLocalScaling, cZero, this, pTime, pPivotSet,
               pApplyTarget, pForceEval);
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

bool KPqxNode::GetAnimationInterval(KTimeSpan &pSpan, KPqxAnimStack *pStack, int pLayer)
{
    if (!pStack) {
        const KPqxScene *lScene = GetScene();
        pStack = lScene ? lScene->RootProperty.GetSrcObject<KPqxAnimStack>() : nullptr;
    }
    const KPqxAnimLayer *lLayer = pStack && pLayer >= 0 ? pStack->RootProperty.GetSrcObject<KPqxAnimLayer>(pLayer)
                                                         : nullptr;
    if (!lLayer)
        return false;
    KTimeSpan lSpan{KTime(cEmptySpanStart), KTime(-cEmptySpanStart)};
    const bool lAnimated = GetLayerAnimationInterval(lSpan, lLayer);
    if (lAnimated)
        pSpan.Extend(lSpan);
    return lAnimated;
}

bool KPqxNode::GetAnimationInterval(KTime &pStart, KTime &pStop, KPqxAnimStack *pStack, int pLayer)
{
    KTimeSpan lSpan{pStart, pStop};
    const bool lAnimated = GetAnimationInterval(lSpan, pStack, pLayer);
    pStart = lSpan.mStart;
    pStop = lSpan.mStop;
    return lAnimated;
}

KStringList KPqxNode::GetTypeFlags() const
{
    if (const KPqxNodeAttribute *lAttribute = GetNodeAttribute())
        return lAttribute->GetTypeFlags();
    KStringList lFlags;
    lFlags.Add("Null");
    return lFlags;
}

void KPqxNode::FindLocalValueAfterWrite(int pIndex, int pId) const
{
    // While the noted pages stand but for changes of entries other than those of the other
    // records, these are still the records noted: only the written one is looked up again
    // (none when the page's count did not move).
    const KPqxPropertyPage *lPage = mLocalValuePage;
    const KPqxPropertyPage *lTemplate = lPage ? lPage->GetTemplate() : nullptr;
    const KPqxPropertyHandle *lHandles[4] = {&LclTranslation.GetHandle(), &LclRotation.GetHandle(),
                                             &LclScaling.GetHandle(), &InheritType.GetHandle()};
    uint64_t lOthers = 0;
    for (int i = 0; i < 4; ++i)
        if (i != pIndex)
            lOthers |= KPqxPropertyPage::IdBit(lHandles[i]->GetId());
    if (!lPage || lPage != RootProperty.GetHandle().GetPage() || lTemplate != mLocalValueTemplate ||
        (lTemplate && lTemplate->GetOwnLayout() != mLocalValueTemplateLayout) ||
        !lPage->UnchangedSince(mLocalValuePageLayout, lOthers)) {
        FindLocalValues();
        return;
    }
    if (const uint64_t lLayout = lPage->GetOwnLayout(); lLayout != mLocalValuePageLayout) {
        mLocalValues[pIndex] = lPage->GetValueRecord(pId);
        mLocalValuePageLayout = lLayout;
        lPage->WatchChanges(lLayout);
    }
}

void KPqxNode::GiveHeldValueNotices(const KPqxPropertyPage *pPage, uint32_t pIds, uint32_t pWrites)
{
    if (!pWrites)
        return;
    // What `PropertyNotify` does for each write, done once for all: a record found again after
    // the last write stands for one found after each. Without an id bit (a caller that wrote
    // none of the local values) no handle is read.
    const KPqxProperty *const lLocals[4] = {&LclTranslation, &LclRotation, &LclScaling, &InheritType};
    for (int i = 0; i < 4 && pIds; ++i) {
        const KPqxPropertyHandle &lHandle = lLocals[i]->GetHandle();
        if (lHandle.GetPage() == pPage && (pIds & KPqxPropertyPage::HeldIdBit(lHandle.GetId())) != 0)
            FindLocalValueAfterWrite(i, lHandle.GetId());
    }
    if (mTransformData && Note().mTag)
        if (const KPqxScene *lScene = ListedLinks().mScene)
            if (KPqxAnimEvaluator *lEvaluator = lScene->GetCurrentEvaluator())
                lEvaluator->InvalidateNode(this);
    RaiseChangeCount(pWrites);
}

KPqxNodeValueNotices::KPqxNodeValueNotices(KPqxObject *pObject)
{
    if (!pObject || typeid(*pObject) != typeid(KPqxNode) || pObject->Emitter.MayHaveListeners())
        return;
    KPqxPropertyPage *lPage = pObject->RootProperty.GetHandle().GetPage();
    if (!lPage || lPage->GetOwner() != pObject || lPage->HoldsValueNotices())
        return;
    lPage->HoldValueNotices();
    mNode = static_cast<KPqxNode *>(pObject);
    mPage = lPage;
}

KPqxNodeValueNotices::~KPqxNodeValueNotices()
{
    if (!mPage)
        return;
    const KPqxPropertyPage::HeldValueNotices lHeld = mPage->EndHeldValueNotices();
    mNode->GiveHeldValueNotices(mPage, lHeld.mIds, lHeld.mWrites);
}

bool KPqxNode::PropertyNotify(int pKind, KPqxProperty &pProperty)
{
    // A local value written may have taken a record of the node's own: the records are found
    // now, while the page is at hand, rather than at the next evaluation.
    if (pKind == KPqxProperty::eValueSet) {
        const KPqxProperty *const lLocals[4] = {&LclTranslation, &LclRotation, &LclScaling, &InheritType};
        for (int i = 0; i < 4; ++i)
            if (pProperty == *lLocals[i]) {
                FindLocalValueAfterWrite(i, pProperty.GetHandle().GetId());
                break;
            }
    }
    // A value written makes the scene's evaluator compute the node again; a node no evaluator
    // has noted an entry for is left alone, and no evaluator is made for it.
    if (pKind == KPqxProperty::eValueSet && mTransformData && Note().mTag)
        if (const KPqxScene *lScene = ListedLinks().mScene)
            if (KPqxAnimEvaluator *lEvaluator = lScene->GetCurrentEvaluator())
                lEvaluator->InvalidateNode(this);
    return KPqxObject::PropertyNotify(pKind, pProperty);
}

} // namespace pqxsdk_2012_0
