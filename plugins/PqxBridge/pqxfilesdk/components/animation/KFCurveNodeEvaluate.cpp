// The values of a curve node at a time: its curve, its channels (rotations through the
// quaternion interpolation, quaternion nodes as three Euler angles) and the layers after it
// blended over them, with the node's cache.
#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxQuaternion.h"
#include "core/math/KPqxRotationOrder.h"

#include <algorithm>
#include <vector>

namespace pqxsdk_2012_0 {

// A leaf with a curve counts as one value and a leaf without as none. Otherwise it is the number
// of direct children, whatever lies below them.
int KFCurveNode::GetValueCount() const
{
    const int lChildren = GetChildCount();
    return lChildren == 0 && mCurve ? 1 : lChildren;
}

int KFCurveNode::GetLayoutCount() const
{
    int lCount = mCurve ? 1 : 0;
    // Evaluate turns such a node into three Euler angles, so four channels take up three places.
    // On any other layer the channels are counted one by one.
    if (mLayerType == eLayerQuaternion && mLayerId == 0 && GetChildCount() > 0)
        return lCount + 3;
    for (int i = 0; i < GetChildCount(); ++i)
        lCount += GetChild(i)->GetLayoutCount();
    return lCount;
}

int KFCurveNode::ValueBufferSize() const
{
    // A quaternion node's channels are read four at a time whatever its layout.
    int lCount = mCurve ? 1 : 0;
    for (int i = 0; i < GetChildCount(); ++i)
        lCount += GetChild(i)->ValueBufferSize();
    // The floor of kCacheSize, plus one, means that even a node without curves gets a buffer whose
    // first elements can be read.
    return std::max(lCount, kCacheSize) + 1;
}

// The buffer needs room for four values on a quaternion node, even if it has fewer channels. For a
// layer type outside the known range nothing is written.
void KFCurveNode::GetNeutralValues(double *pBuffer) const
{
    if (mLayerType < eLayerUndefined || mLayerType > eLayerQuaternion)
        return;
    const int lCount = mLayerType == eLayerQuaternion ? std::max(GetValueCount(), 4) : GetValueCount();
    for (int i = 0; i < lCount; ++i)
        pBuffer[i] = NeutralValue(i);
}

bool KFCurveNode::KeepsCache() const
{
    return mLayerId == 0 && GetLayoutCount() <= kCacheSize;
}

void KFCurveNode::AnglesToMatrix(const double *pAngles, KPqxMatrix &pMatrix) const
{
    KPqxRotationOrder(mRotationOrder).EulerToMatrix(pAngles, pMatrix);
}

KTime KFCurveNode::WarpedTime(KTime pTime, bool pUseCache)
{
    if (!mTimeWarp)
        return pTime;
    // Starts at zero, so a warp node that writes no value gives time 0 rather than garbage.
    std::vector<double> lWarped(size_t(mTimeWarp->ValueBufferSize()), 0.0);
    int lWarpHint = 0;
    mTimeWarp->Evaluate(lWarped.data(), pTime, &lWarpHint, pUseCache);
    KTime lTime;
    // The first value of the warp is taken as seconds: a value of 2.5 makes the node read its
    // curves at 2.5 seconds, whatever time was asked for.
    lTime.SetSeconds(lWarped[0]);
    return lTime;
}

// Each child writes where the one before stopped and returns the next free place, so children of
// different widths pack without gaps.
double *KFCurveNode::EvaluateChannels(double *pValues, KTime pTime, int *pKeyHint, bool pUseCache)
{
    double *lOut = pValues;
    for (int i = 0; i < GetChildCount(); ++i)
        lOut = GetChild(i)->Evaluate(lOut, pTime, pKeyHint, pUseCache);
    return lOut;
}

void KFCurveNode::BlendNextLayer(double *pValues, KPqxQuaternion *pQuaternion, KTime pTime, bool pUseCache)
{
    std::vector<double> lLayer(size_t(mNextLayer->ValueBufferSize()), 0.0);
    // The layer blends its own next layer inside this call, so the chain is folded from its far
    // end back to this node.
    mNextLayer->Evaluate(lLayer.data(), pTime, nullptr, pUseCache);
    // With a curve on the node only the first value is blended: 3 and 2 give 5 when additive and 6
    // when multiplicative. Other layer types leave it as it is.
    if (mCurve) {
        if (mLayerType == eLayerUndefined || mLayerType == eLayerAdditive)
            pValues[0] += lLayer[0];
        else if (mLayerType == eLayerMultiplicative)
            pValues[0] *= lLayer[0];
        return;
    }
    // A layer read from a file may carry more channels than the node: the blend covers both.
    const int lCount = std::min(GetValueCount(), mNextLayer->GetChildCount());
    switch (mLayerType) {
    case eLayerUndefined:
    case eLayerAdditive:
        for (int i = 0; i < lCount; ++i)
            pValues[i] += lLayer[i];
        break;
    case eLayerMultiplicative:
        for (int i = 0; i < lCount; ++i)
            pValues[i] *= lLayer[i];
        break;
    case eLayerRotation: {
        if (lCount < 3)
            break;
        KPqxMatrix lLayerRotation, lNodeRotation;
        AnglesToMatrix(lLayer.data(), lLayerRotation);
        AnglesToMatrix(pValues, lNodeRotation);
        // Rotations combine as matrices because Euler angles cannot simply be added axis by axis.
        // The order of the factors matters: node first, then layer. Both sets of angles are read
        // in this node's rotation order.
        KPqxMatrix::Multiply3x3(lNodeRotation, lNodeRotation, lLayerRotation);
        KPqxRotationOrder(mRotationOrder).MatrixToEuler(lNodeRotation, pValues);
        break;
    }
    case eLayerQuaternion: {
        if (lCount < 4)
            break;
        const KPqxQuaternion l(lLayer[0], lLayer[1], lLayer[2], lLayer[3]);
        // A layer 0 quaternion node has not written its values yet, so the blend works on the
        // quaternion itself. Otherwise the four components already stand in pValues.
        if (pQuaternion) {
            KPqxQuaternion::Product(*pQuaternion, *pQuaternion, l);
        } else {
            KPqxQuaternion q(pValues[0], pValues[1], pValues[2], pValues[3]);
            KPqxQuaternion::Product(q, q, l);
            for (int i = 0; i < 4; ++i)
                pValues[i] = q[i];
        }
        break;
    }
    default:
        break;
    }
}

// Writes the node's own curve value first, then its channels, blends the next layer over them and
// returns the place after the last value.
double *KFCurveNode::Evaluate(double *pValues, KTime pTime, int *pKeyHint, bool pUseCache)
{
    int lLocalHint = 0;
    int *lHint = pKeyHint ? pKeyHint : &lLocalHint;
    const KTime lTime = WarpedTime(pTime, pUseCache);
    const bool lCaching = pUseCache && KeepsCache();
    // The cache is compared with the warped time, the same one stored below. With eCacheAllTimes
    // set, a valid cache answers for any time.
    if (lCaching && mCacheState == eCacheValid && (mCacheTime == lTime || (mFlags & eCacheAllTimes)))
        return GetCachedValues(pValues);

    double *lOut = pValues;
    if (mCurve)
        *lOut++ = double(pUseCache ? mCurve->EvaluateCached(lTime, lHint) : mCurve->Evaluate(lTime, lHint));
    double *lChannels = lOut;
    const bool lQuaternionNode = mLayerType == eLayerQuaternion && mLayerId == 0 && GetChildCount() > 0;
    // Begins as the identity, so components without a channel keep a neutral value: with two
    // channels the last two stay 0 and 1.
    KPqxQuaternion lQuaternion(0, 0, 0, 1);
    if (lQuaternionNode) {
        std::vector<double> lChannel;
        for (int i = 0; i < GetChildCount() && i < 4; ++i) {
            // Each channel gets its own scratch buffer because it may write more than one value,
            // of which only the first is used.
            lChannel.assign(size_t(GetChild(i)->ValueBufferSize()), 0.0);
            GetChild(i)->Evaluate(lChannel.data(), lTime, lHint, pUseCache);
            lQuaternion[i] = lChannel[0];
        }
    } else if (mLayerType == eLayerRotation) {
        lOut = EvaluateRotation(lOut, lTime, lHint, pUseCache);
    } else {
        lOut = EvaluateChannels(lOut, lTime, lHint, pUseCache);
    }

    if (mNextLayer)
        BlendNextLayer(mCurve ? pValues : lChannels, lQuaternionNode ? &lQuaternion : nullptr, lTime, pUseCache);

    // Converted only after the blend, since layers combine as quaternions and not as angles.
    if (lQuaternionNode) {
        KPqxMatrix lRotation;
        lRotation.SetQuaternion(lQuaternion);
        const KPqxVector4 lAngles = lRotation.GetEulerAngles();
        for (int i = 0; i < 3; ++i)
            lChannels[i] = lAngles[i];
        // The quaternion branch did not advance lOut, so the end is set here, behind the three
        // angles.
        lOut = lChannels + 3;
    }

    // Checks the number of values really written, as mCacheValues has room for kCacheSize only.
    if (lCaching && lOut - pValues <= kCacheSize) {
        mCacheState = eCacheValid;
        mCacheTime = lTime;
        std::copy(pValues, lOut, mCacheValues);
    }
    return lOut;
}

// Gives the raw curve values, without time warp, layers, cache or rotation handling. A quaternion
// node with four leaf curves yields four components here, not three angles.
double *KFCurveNode::EvaluateCurves(double *pValues, KTime pTime, int *pKeyHint)
{
    int lLocalHint = 0;
    int *lHint = pKeyHint ? pKeyHint : &lLocalHint;
    double *lOut = pValues;
    if (mCurve)
        *lOut++ = double(mCurve->Evaluate(pTime, lHint));
    for (int i = 0; i < GetChildCount(); ++i)
        lOut = GetChild(i)->EvaluateCurves(lOut, pTime, lHint);
    return lOut;
}

// Reads one layer by itself, unblended. If it does not exist, pValues comes back unchanged and
// nothing is written.
double *KFCurveNode::EvaluateLayerValues(double *pValues, KTime pTime, int pLayerId, int *pKeyHint, bool pCandidate)
{
    const int lId = EffectiveLayerId(pLayerId);
    if (mLayerId < lId)
        return mNextLayer ? mNextLayer->EvaluateLayerValues(pValues, pTime, lId, pKeyHint, pCandidate) : pValues;
    // Relies on ids rising along the chain. Looking for layer 3 in a chain of 0, 2 and 5 ends at
    // 5.
    if (mLayerId > lId)
        return pValues;
    int lLocalHint = 0;
    int *lHint = pKeyHint ? pKeyHint : &lLocalHint;
    double *lOut = pValues;
    if (mCurve)
        *lOut++ = double(pCandidate ? mCurve->EvaluateCached(pTime, lHint) : mCurve->Evaluate(pTime, lHint));
    if (mLayerType == eLayerRotation)
        return EvaluateRotation(lOut, pTime, lHint, pCandidate);
    for (int i = 0; i < GetChildCount(); ++i) {
        KFCurveNode *lChild = GetChild(i);
        // A channel answers for the layer it belongs to.
        lOut = lChild->EvaluateLayerValues(lOut, pTime, lChild->mLayerId, lHint, pCandidate);
    }
    return lOut;
}

// Reads the curves directly, whereas the candidate version below goes through their cached
// evaluation.
double *KFCurveNode::EvaluateLayer(double *pValues, KTime pTime, int pLayerId, int *pKeyHint)
{
    return EvaluateLayerValues(pValues, pTime, pLayerId, pKeyHint, false);
}

double *KFCurveNode::EvaluateLayerCandidate(double *pValues, KTime pTime, int pLayerId, int *pKeyHint)
{
    return EvaluateLayerValues(pValues, pTime, pLayerId, pKeyHint, true);
}

} // namespace pqxsdk_2012_0
