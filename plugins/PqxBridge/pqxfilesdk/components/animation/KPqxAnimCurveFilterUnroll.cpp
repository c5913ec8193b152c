/*
 * Makes rotation curves continuous, starting from a curve node or from an array of curves. For a
 * node, GatherRotation stores the layer kind and rotation order in members and collects the
 * channel curves; ApplyToCurveArray then works from those members, so a direct array call depends
 * on what they hold at that moment. The array is first tried in place; otherwise copies are
 * key-synced, unrolled and written back over the interval. Single curves, objects and stacks are
 * refused.
 */
#include "animation/KPqxAnimCurveFilterUnroll.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveEulerContinuity.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KFCurveFilterKeySync.h"
#include "animation/KFCurveNode.h"
#include "animation/KFCurveSettings.h"
#include "animation/KPqxAnimCurveFilterKeySync.h"
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

const char *const cAnimUnrollMessages[] = {"No key", "Left unchanged", "Need rotation curvenode", "Unexepected"};
const char *const cAnimUnrollNotAnimated = "Unroll Filter. Not all channels are animated";
const char *const cAnimUnrollNotRotation = "Unroll Filter. Not a Rotation node!";
const char *const cAnimUnrollTooFewCurves = "Unroll Filter. Not enough animation curves.";
const char *const cAnimUnrollNoKey = "Unroll Filter, No key to be filtered.";
/// Flipped user keys become cubic auto keys (with the chord and flat flags).
constexpr uint32_t kAnimUnrollResetTangentMode = 0x6100;

/// The temporaries, destroyed with the scope.
struct AnimUnrollTemporaries
{
    // Owned here: the destructor destroys them, so the early returns in ApplyToCurveArray need no
    // cleanup for listed copies.
    std::vector<KPqxAnimCurve *> mCurves;
    ~AnimUnrollTemporaries()
    {
        for (KPqxAnimCurve *lCurve : mCurves)
            lCurve->Destroy();
    }
};

/// A cubic user key (user or user break) of the curve gets flat auto tangents of one third.
void ResetFlippedTangent(KFCurve &pCurve, int n)
{
    // The mode must be exactly user, or user with break; a key with any other mode or
    // interpolation keeps its tangents.
    const uint32_t lMode = pCurve.GetKeyTangentMode(n);
    if (pCurve.GetKeyInterpolation(n) != KFCurveKeyAttribute::eInterpolationCubic ||
        (lMode != KFCurveKeyAttribute::eTangentUser && lMode != (KFCurveKeyAttribute::eTangentUser | KFCurveKeyAttribute::eTangentBreak)))
        return;
    pCurve.SetKeyTangentMode(n, kAnimUnrollResetTangentMode);
    pCurve.SetKeyLeftDerivative(n, 0.0f);
    pCurve.SetKeyRightDerivative(n, 0.0f);
    pCurve.SetKeyLeftWeight(n, 1.0f / 3.0f);
    pCurve.SetKeyRightWeight(n, 1.0f / 3.0f);
}

} // namespace

KPqxAnimCurveFilterUnroll::KPqxAnimCurveFilterUnroll()
{
    SetErrorStringTable(cAnimUnrollMessages, int(std::size(cAnimUnrollMessages)));
    Reset();
}

const char *KPqxAnimCurveFilterUnroll::GetName() const
{
    return "Unroll Filter";
}

bool KPqxAnimCurveFilterUnroll::NeedsApplyToCurve(KPqxAnimCurve &)
{
    return false;
}

bool KPqxAnimCurveFilterUnroll::NeedsApplyToCurveArray(KPqxAnimCurve **, int pCount)
{
    return pCount == 3;
}

bool KPqxAnimCurveFilterUnroll::NeedsApplyToObject(KPqxObject *, KPqxAnimStack *)
{
    return false;
}

bool KPqxAnimCurveFilterUnroll::NeedsApplyToAnimStack(KPqxAnimStack *)
{
    return false;
}

bool KPqxAnimCurveFilterUnroll::ApplyToCurve(KPqxAnimCurve &)
{
    return false;
}

bool KPqxAnimCurveFilterUnroll::ApplyToObject(KPqxObject *, KPqxAnimStack *)
{
    return false;
}

bool KPqxAnimCurveFilterUnroll::ApplyToAnimStack(KPqxAnimStack *)
{
    return false;
}

// pCurves must have room for four entries. The kind is stored before it is checked, so even a
// refused node changes mRotationKind; with pTakeOrder false the rotation order set by the caller
// stays.
bool KPqxAnimCurveFilterUnroll::GatherRotation(KPqxAnimCurveNode &pNode, bool pTakeOrder, KPqxAnimCurve **pCurves,
                                               int &pCount)
{
    if (!pNode.IsAnimated()) {
        mError.SetLastErrorWithText(0, cAnimUnrollNotAnimated);
        return false;
    }
    KFCurveNode *lMirror = pNode.GetKFCurveNode();
    if (!lMirror)
        return false;
    mRotationKind = lMirror->GetLayerType();
    if (pTakeOrder)
        mRotationOrder = lMirror->GetRotationOrder();
    // Kind and order are read first because the mirror is not used again once it is released.
    pNode.ReleaseKFCurveNode();
    if (mRotationKind != KFCurveNode::eLayerRotation && mRotationKind != KFCurveNode::eLayerQuaternion) {
        mError.SetLastErrorWithText(2, cAnimUnrollNotRotation);
        return false;
    }
    pCount = 0;
    // A channel without a curve is skipped, leaving no gap in the array. A rotation with curves on
    // X and Z only gives 2, which fails the test against 3 below.
    for (int c = 0; c < pNode.GetChannelsCount() && pCount < 4; ++c)
        if (KPqxAnimCurve *lCurve = pNode.GetCurve(c))
            pCurves[pCount++] = lCurve;
    if (pCount != (mRotationKind == KFCurveNode::eLayerQuaternion ? 4 : 3)) {
        mError.SetLastErrorWithText(3, cAnimUnrollTooFewCurves);
        return false;
    }
    return true;
}

bool KPqxAnimCurveFilterUnroll::NeedsApplyToCurveNode(KPqxAnimCurveNode &pNode)
{
    KPqxAnimCurve *lCurves[4];
    int lCount = 0;
    // The collected curves are thrown away, but a refusal still records its reason in the last
    // error and the kind is still updated.
    return GatherRotation(pNode, false, lCurves, lCount);
}

bool KPqxAnimCurveFilterUnroll::ApplyToCurveNode(KPqxAnimCurveNode &pNode)
{
    KPqxAnimCurve *lCurves[4];
    int lCount = 0;
    return GatherRotation(pNode, true, lCurves, lCount) && ApplyToCurveArray(lCurves, lCount);
}

bool KPqxAnimCurveFilterUnroll::ApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount)
{
    const bool lQuaternion = mRotationKind == KFCurveNode::eLayerQuaternion;
    // After Reset the kind is 0, which is not the quaternion kind, so three curves are expected
    // unless a quaternion node was examined before.
    bool lComplete = pCurves && pCount == (lQuaternion ? 4 : 3);
    for (int i = 0; lComplete && i < pCount; ++i)
        lComplete = pCurves[i] && pCurves[i]->GetKFCurve();
    if (!lComplete) {
        mError.SetLastErrorWithText(3, cAnimUnrollTooFewCurves);
        return false;
    }
    KFCurve *lInputs[4] = {};
    // Both ends start reversed, so the first key found replaces them. If no curve has a key,
    // lFirstKey is still infinite, and that is the test for "No key" below.
    KTime lFirstKey(KTime::kInfinite), lLastKey(KTime::kMinusInfinite);
    for (int i = 0; i < pCount; ++i) {
        lInputs[i] = pCurves[i]->GetKFCurve();
        if (lInputs[i]->GetKeyCount() == 0)
            continue;
        lFirstKey = std::min(lFirstKey, lInputs[i]->GetKeyTime(0));
        lLastKey = std::max(lLastKey, lInputs[i]->GetKeyTime(lInputs[i]->GetKeyCount() - 1));
    }
    if (lFirstKey.Get() == KTime::kInfinite) {
        mError.SetLastErrorID(0);
        return false;
    }
    // The shortcut changes nothing when it answers false, so the general way can still start from
    // the untouched inputs.
    if (UnrollInPlace(lInputs, pCount))
        return true;
    // The interval is clipped to the keyed range: with keys from 0 to 100 and a start of 10 over
    // an open stop, the search runs from 10 to 100.
    const KTime lFrom = std::max(mStart, lFirstKey), lTo = std::min(mStop, lLastKey);

    AnimUnrollTemporaries lTemporaries;
    KPqxScene *lScene = pCurves[0]->GetScene();
    for (int i = 0; i < pCount; ++i) {
        char lName[16];
        std::snprintf(lName, sizeof lName, "tmp%d", i);
        KPqxAnimCurve *lCopy = KPqxScene::CreateAnimCurve(lScene, lName);
        // A copy without a KFCurve is not in the list yet, so it has to be destroyed by hand.
        if (!lCopy || !lCopy->GetKFCurve()) {
            if (lCopy)
                lCopy->Destroy();
            return false;
        }
        lTemporaries.mCurves.push_back(lCopy);
        lCopy->CopyFrom(*pCurves[i], true);
    }
    // The unrolling takes one key index for all the curves, so the copies first need keys at the
    // same times within the interval. The inputs themselves are not synced.
    KPqxAnimCurveFilterKeySync lSync;
    lSync.SetStartTime(mStart);
    lSync.SetStopTime(mStop);
    if (lSync.NeedsApplyToCurveArray(lTemporaries.mCurves.data(), pCount))
        lSync.ApplyToCurveArray(lTemporaries.mCurves.data(), pCount);

    KFCurve *lWorking[4] = {};
    for (int i = 0; i < pCount; ++i)
        lWorking[i] = lTemporaries.mCurves[size_t(i)]->GetKFCurve();
    // Only the first copy is searched; after the sync its indices stand for the other copies too.
    const int lFirst = int(lWorking[0]->FindKey(lFrom));
    const int lLast = int(lWorking[0]->FindKey(lTo));
    if (lFirst == -1) {
        mError.SetLastErrorWithText(0, cAnimUnrollNoKey);
        return false;
    }
    std::vector<int> lFlipped;
    // lFlipped receives the indices of the flipped keys, which the tangent reset below walks
    // through.
    KFCurveUnrollKeys(lWorking, lFirst, lLast, mRotationOrder, mCheckPathQuality, mPrecision, &lFlipped);
    if (mResetFlippedTangents)
        for (int n : lFlipped)
            for (int c = 0; c < 3; ++c)
                ResetFlippedTangent(*lWorking[c], n);
    // With a single key in range there is no neighbour to be continuous with; the copies are
    // dropped and the inputs stay as they were.
    if (lLast == lFirst)
        return true;

    // This is the first write to the inputs on this path, so each failure above leaves their keys
    // alone. It takes the interval as set, not the clipped lFrom and lTo.
    KFCurveReplaceRotationKeys(lInputs, lWorking, mRotationKind, mRotationOrder, mStart, mStop);
    return true;
}

bool KPqxAnimCurveFilterUnroll::UnrollInPlace(KFCurve *const *pCurves, int pCount)
{
    // Over an open interval, three Euler curves with keys at the same times need no key sync,
    // and replacing them by their unrolled copies gives every key back at its time with its
    // attribute and the copy's value, moving no key after the interval (there is none). So the
    // keys are unrolled where they are, without the copies. Reset tangents and quaternions go
    // the general way.
    if (pCount != 3 || mRotationKind == KFCurveNode::eLayerQuaternion || mResetFlippedTangents ||
        mStart.Get() != KTime::kMinusInfinite || mStop.Get() != KTime::kInfinite || pCurves[0]->GetKeyCount() < 2)
        return false;
    // A local error object keeps whatever the sync test reports out of the filter's own last
    // error.
    KPqxError lSyncError;
    if (KFCurveKeySyncNeeded(pCurves, pCount, lSyncError))
        return false;
    // All the curves are opened before the unrolling and closed after it, since it changes keys
    // across the three of them together.
    for (int i = 0; i < pCount; ++i)
        pCurves[i]->BeginKeyModify();
    // No list of flipped keys is asked for, because tangent resetting was ruled out above.
    KFCurveUnrollKeys(pCurves, 0, pCurves[0]->GetKeyCount() - 1, mRotationOrder, mCheckPathQuality, mPrecision, nullptr);
    for (int i = 0; i < pCount; ++i)
        pCurves[i]->EndKeyModify();
    return true;
}

void KPqxAnimCurveFilterUnroll::Reset()
{
    KPqxAnimCurveFilter::Reset();
    mPrecision = GetUnrollPrecision();
    mCheckPathQuality = GetUnrollPathTest();
    mResetFlippedTangents = false;
    mRotationOrder = 0;
    mRotationKind = 0;
}

} // namespace pqxsdk_2012_0
