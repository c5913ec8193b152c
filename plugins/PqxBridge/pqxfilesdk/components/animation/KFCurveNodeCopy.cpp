// Cloning and copying curve nodes, with or without their keys and layers.
#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"

#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

// Takes over the child it is given. A null child, as a failed clone yields, is ignored, and a
// child that AddChild refuses with a negative index is destroyed here, because no parent would own
// it afterwards.
void KFCurveNode::AddOrDestroyChild(KFCurveNode *pChild)
{
    if (pChild && AddChild(pChild) < 0)
        KFCurveNodeDestroy(pChild);
}

// Builds the copy from the top down, passing the same options to each child. A pLayerId of -1 lets
// every node keep its own layer id, while another value is given to the whole copied tree. It has
// no effect when pShare is set.
KFCurveNode *KFCurveNode::Clone(bool pShare, bool pCopyKeys, bool pCreateCurves, int pLayerId)
{
    KFCurveNode *lClone = nullptr;
    if (pShare) {
        lClone = KPqxNew<KFCurveNode>(this);
        if (!lClone)
            return nullptr;
    } else {
        const int lId = pLayerId == -1 ? mLayerId : pLayerId;
        lClone = NewNode(GetName(), GetUserName(), GetType(), mLayerType, lId);
        if (!lClone)
            return nullptr;
        lClone->mLockCount = mLockCount;
        lClone->SetQuaternionInterpolation(mQuaternionInterpolation);
        lClone->SetRotationOrder(mRotationOrder);
        // Only the animated flag is carried over; the clone's other flags stay as NewNode left
        // them.
        if (mFlags & eAnimated)
            lClone->mFlags |= eAnimated;
        if (lId != 0)
            lClone->mObjectLayer = mObjectLayer;
    }
    // With pCreateCurves alone the clone gets an empty curve where this node has one. A node
    // without a curve never gains one here.
    if (mCurve && (pCopyKeys || pCreateCurves)) {
        if (KFCurve *lCurve = KFCurve::Create()) {
            if (pCopyKeys)
                lCurve->CopyFrom(*mCurve, true);
            lClone->SetCurve(lCurve);
        }
    }
    for (int i = 0; i < GetChildCount(); ++i)
        lClone->AddOrDestroyChild(GetChild(i)->Clone(pShare, pCopyKeys, pCreateCurves, pLayerId));
    return lClone;
}

// Copies onto an existing tree, pairing children by index and creating none. If the source has no
// curve, this node's own curve stays.
void KFCurveNode::CopyFrom(KFCurveNode *pSource, bool pMoveCurves)
{
    if (!pSource || pSource == this)
        return;
    mCacheTime = pSource->mCacheTime;
    mCandidateState = pSource->mCandidateState;
    mCacheState = pSource->mCacheState;
    SetCacheValues(pSource->mCacheValues);
    if (pSource->mCurve) {
        if (pMoveCurves) {
            // The curve is detached from the source first, so that two nodes never own it at once.
            // ReplaceCurve then destroys the one held here.
            KFCurve *lTaken = pSource->SetCurve(nullptr);
            ReplaceCurve(lTaken);
        } else if (mCurve) {
            // Overwriting in place keeps the curve object, so pointers to it stay valid.
            mCurve->CopyFrom(*pSource->mCurve, true);
        } else if (KFCurve *lCopy = pSource->mCurve->CopyInterval(KTime(KTime::kMinusInfinite), KTime(KTime::kInfinite))) {
            SetCurve(lCopy);
        }
    }
    SetLayerType(pSource->mLayerType);
    for (int i = 0; i < GetChildCount(); ++i) {
        KFCurveNode *lChild = GetChild(i);
        KFCurveNode *lSourceChild = pSource->GetChild(i);
        if (!lChild || !lSourceChild)
            continue;
        lChild->CopyFrom(lSourceChild, pMoveCurves);
        // Layers of the children are copied here, but those of the top node only by
        // CopyFromWithLayers.
        lChild->CopyLayers(lSourceChild, pMoveCurves);
    }
}

void KFCurveNode::CopyFromWithLayers(KFCurveNode *pSource, bool pMoveCurves)
{
    CopyFrom(pSource, pMoveCurves);
    CopyLayers(pSource, pMoveCurves);
}

KFCurveNode *KFCurveNode::CopyRange(KTime pStart, KTime pStop)
{
    KFCurveNode *lCopy = NewNode(GetName(), GetUserName(), GetType(), mLayerType, mLayerId);
    if (!lCopy)
        return nullptr;
    lCopy->mCacheTime = mCacheTime;
    lCopy->mCandidateState = mCandidateState;
    lCopy->mCacheState = mCacheState;
    lCopy->SetCacheValues(mCacheValues);
    if (mCurve)
        if (KFCurve *lCurve = mCurve->CopyInterval(pStart, pStop))
            lCopy->SetCurve(lCurve);
    for (int i = 0; i < GetChildCount(); ++i)
        lCopy->AddOrDestroyChild(GetChild(i)->CopyRangeWithLayers(pStart, pStop));
    return lCopy;
}

KFCurveNode *KFCurveNode::CopyRangeWithLayers(KTime pStart, KTime pStop)
{
    KFCurveNode *lCopy = CopyRange(pStart, pStop);
    if (!lCopy || !mNextLayer)
        return lCopy;
    // The layers are copied whole, not cut to the range.
    if (KFCurveNode *lLayer = lCopy->CreateLayer(mNextLayer->mLayerId, true))
        lLayer->mFlags = mNextLayer->mFlags;
    lCopy->CopyLayers(this, false);
    return lCopy;
}

} // namespace pqxsdk_2012_0
