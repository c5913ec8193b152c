/*
 * Removes jumps between equivalent Euler angles from the three curves of a rotation node. The node
 * overload does the work: it checks the node, synchronizes the keys of a copy, unrolls them there
 * and puts the result back into the node. The array overload wraps its three curves in a temporary
 * rotation node and goes the same way. That wrapper only borrows the curves, so it has to be
 * released by its own function and not simply destroyed.
 */
#include "animation/KFCurveFilterUnroll.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveEulerContinuity.h"
#include "animation/KFCurveFilterKeySync.h"
#include "animation/KFCurveNode.h"
#include "animation/KFCurveSettings.h"

#include <algorithm>
#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const char *const cUnrollMessages[] = {"No key", "Left unchanged", "Need rotation curvenode", "Unexepected"};

const char *const cUnrollRotationOnly = "Unroll Filter, Works only on rotation CurveNodes.";
const char *const cUnrollNoKey = "Unroll Filter, No key to be filtered.";

} // namespace

void KFCurveReleaseRotationNode(KFCurveNode *pNode)
{
    // The channels let go of the curves before the node is destroyed, since the curves belong to
    // the caller.
    for (int c = 0; c < pNode->GetChildCount(); ++c)
        pNode->GetChild(c)->SetCurve(nullptr);
    KFCurveNodeDestroy(pNode);
}

KFCurveNode *KFCurveNewRotationNode(KFCurve **pCurves)
{
    KFCurveNode *lNode = KFCurveNode::NewNode("R", "R", nullptr, KFCurveNode::eLayerRotation, 0);
    if (!lNode)
        return nullptr;
    const char *const lNames[3] = {"X", "Y", "Z"};
    for (int c = 0; c < 3; ++c) {
        KFCurveNode *lChannel = KFCurveNode::NewNode(lNames[c], lNames[c], nullptr, 0, 0);
        if (!lChannel || lNode->AddChild(lChannel) < 0) {
            KFCurveNodeDestroy(lChannel);
            KFCurveNodeDestroy(lNode);
            return nullptr;
        }
    }
    // The curves go in once every channel is there, so that a failure destroys none of them.
    for (int c = 0; c < 3; ++c)
        lNode->GetChild(c)->SetCurve(pCurves[c]);
    return lNode;
}

KFCurveFilterUnroll::KFCurveFilterUnroll()
    : KFCurveFilter("Unroll Filter", cUnrollMessages, int(std::size(cUnrollMessages)))
{
    Reset();
}

bool KFCurveFilterUnroll::Apply(KFCurve &)
{
    mError.SetLastErrorWithText(2, cUnrollRotationOnly);
    return false;
}

bool KFCurveFilterUnroll::Apply(KFCurve **pCurves, int pCount)
{
    if (pCount != 3 || !pCurves || !pCurves[0] || !pCurves[1] || !pCurves[2]) {
        mError.SetLastErrorWithText(2, cUnrollRotationOnly);
        return false;
    }
    KFCurveNode *lNode = KFCurveNewRotationNode(pCurves);
    if (!lNode)
        return false;
    // The node overload takes the order from the node, so the filter's own setting has to be
    // passed on through it.
    lNode->SetRotationOrder(mRotationOrder);
    const bool lDone = Apply(*lNode, false);
    KFCurveReleaseRotationNode(lNode);
    return lDone;
}

bool KFCurveFilterUnroll::Apply(KFCurveNode &pNode, bool)
{
    bool lRotation = pNode.GetLayerType() == KFCurveNode::eLayerRotation && pNode.GetChildCount() == 3;
    // A name that is not found is accepted here, but one found without a curve is not. The loop
    // below then asks for a curve on each of the three children by index, which is how the rest of
    // the method reaches them.
    for (const char *lChannel : {"X", "Y", "Z"}) {
        const KFCurveNode *lFound = pNode.FindRecursive(lChannel);
        lRotation = lRotation && (!lFound || lFound->GetCurve());
    }
    for (int c = 0; lRotation && c < 3; ++c)
        lRotation = pNode.GetChild(c)->GetCurve() != nullptr;
    if (!lRotation) {
        mError.SetLastErrorWithText(2, cUnrollRotationOnly);
        return false;
    }
    // The node's order replaces the filter's setting and stays there after the call.
    mRotationOrder = pNode.GetRotationOrder();
    if (pNode.GetKeyCount() == 0) {
        mError.SetLastErrorWithText(0, cUnrollNoKey);
        return false;
    }
    // Starting from reversed infinities lets the first curve with keys set both ends; curves
    // without keys are passed over.
    KTime lFirstKey(KTime::kInfinite), lLastKey(KTime::kMinusInfinite);
    for (int c = 0; c < 3; ++c) {
        const KFCurve &lCurve = *pNode.GetChild(c)->GetCurve();
        if (lCurve.GetKeyCount() == 0)
            continue;
        lFirstKey = std::min(lFirstKey, lCurve.GetKeyTime(0));
        lLastKey = std::max(lLastKey, lCurve.GetKeyTime(lCurve.GetKeyCount() - 1));
    }
    // An open or wide interval shrinks to the span the keys really cover, so the key searches
    // below get finite times.
    const KTime lFrom = std::max(mStart, lFirstKey), lTo = std::min(mStop, lLastKey);

    // All edits go to a copy, which leaves the node as it was on the early exits below.
    KFCurveNode *lCopy = pNode.Clone(false);
    if (!lCopy)
        return false;
    KFCurve *lCurves[3];
    for (int c = 0; c < 3; ++c)
        lCurves[c] = lCopy->GetChild(c)->GetCurve();
    // The unroll treats equal indices in the three curves as one rotation, so they need keys at
    // the same times first.
    KFCurveFilterKeySync lSync;
    lSync.SetStartTime(mStart);
    lSync.SetStopTime(mStop);
    if (lSync.NeedsApply(lCurves, 3))
        lSync.Apply(lCurves, 3);

    // After the synchronization the indices of the X curve serve all three. The search gives a
    // fractional position and the cast drops the fraction: 2.5 becomes key 2, the one before the
    // time.
    const int lFirst = int(lCurves[0]->FindKey(lFrom));
    const int lLast = int(lCurves[0]->FindKey(lTo));
    if (lFirst == -1) {
        KFCurveNodeDestroy(lCopy);
        mError.SetLastErrorWithText(0, cUnrollNoKey);
        return false;
    }
    KFCurveUnrollKeys(lCurves, lFirst, lLast, mRotationOrder, mCheckPathQuality, mPrecision);
    // A single key has no earlier one to be continuous with, so the node is left alone and the
    // answer is still true.
    if (lLast != lFirst)
        pNode.Replace(lCopy, mStart, mStop, false, true);
    KFCurveNodeDestroy(lCopy);
    return true;
}

void KFCurveFilterUnroll::Reset()
{
    KFCurveFilter::Reset();
    // The defaults are read at this moment; a later change of them reaches this filter only with
    // another reset.
    mPrecision = GetUnrollPrecision();
    mCheckPathQuality = GetUnrollPathTest();
    mRotationOrder = 0;
}

} // namespace pqxsdk_2012_0
