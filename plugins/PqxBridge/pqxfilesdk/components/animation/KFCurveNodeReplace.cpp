// Key counts of a curve-node tree and the replacement of a time span by another tree's keys,
// continuous at the span ends for rotations and norm-preserving for quaternions.
#include "animation/KFCurve.h"
#include "animation/KFCurveEulerContinuity.h"
#include "animation/KFCurveNode.h"

#include <algorithm>
#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

// Counts the node's own curve and its children recursively. Next layers are left out, and
// GetKeyCount adds them on request.
int TreeKeyCount(const KFCurveNode *pNode)
{
    int lCount = pNode->GetCurve() ? pNode->GetCurve()->GetKeyCount() : 0;
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        lCount += TreeKeyCount(pNode->GetChild(i));
    return lCount;
}

/// The raw curve values of channels 0 to n − 1 at the time.
void ChannelCurveValues(const KFCurveNode *pNode, KTime pTime, int pCount, double *pOut)
{
    for (int c = 0; c < pCount; ++c) {
        const KFCurveNode *lChannel = pNode->GetChild(c);
        KFCurve *lCurve = lChannel ? lChannel->GetCurve() : nullptr;
        int lHint = 0;
        // A channel without a curve takes its identity value: 0, or 1 for channel 3, the last
        // component of a quaternion.
        pOut[c] = lCurve ? double(lCurve->Evaluate(pTime, &lHint)) : (c == 3 ? 1.0 : 0.0);
    }
}

} // namespace

int KFCurveNode::GetKeyCount(bool pWithLayers) const
{
    int lCount = TreeKeyCount(this);
    if (pWithLayers)
        for (const KFCurveNode *lLayer = mNextLayer; lLayer; lLayer = lLayer->mNextLayer)
            lCount += TreeKeyCount(lLayer);
    return lCount;
}

// Returns true when the equivalent angles need the second angle mirrored. Replace then uses offset
// − value for channel 1 instead of value + offset.
bool KFCurveNode::GetRotationOffset(double pOffset[3], const double pSource[3], const double pDestination[3]) const
{
    return KFCurveGetEulerUnrollOffsets(mRotationOrder, pOffset, pSource, pDestination);
}

void KFCurveNode::Replace(KFCurveNode *pSource, KTime pStart, KTime pStop, bool pOptionA, bool pOptionB,
                          KTime pTimeOffset)
{
    if (!pSource)
        return;
    const bool lSameShape = GetChildCount() == pSource->GetChildCount();
    // The span is given in the source's time, and a and b are its ends in this node's time. A span
    // of 10 to 20 with offset 5 replaces 15 to 25 here.
    const KTime a = pStart + pTimeOffset, b = pStop + pTimeOffset;
    if (mLayerType == eLayerQuaternion) {
        if (!lSameShape)
            return;
        double qa[4], qb[4];
        // Both norms are measured before the loop changes any channel, because they need all four
        // components in their old state. Values (0, 0, 0, 2) at the start give a norm of 2, passed
        // as the scale for that end.
        ChannelCurveValues(this, a, 4, qa);
        ChannelCurveValues(this, b, 4, qb);
        const float lNormA = float(std::sqrt(qa[0] * qa[0] + qa[1] * qa[1] + qa[2] * qa[2] + qa[3] * qa[3]));
        const float lNormB = float(std::sqrt(qb[0] * qb[0] + qb[1] * qb[1] + qb[2] * qb[2] + qb[3] * qb[3]));
        for (int c = 0; c < GetChildCount(); ++c) {
            KFCurve *lOwn = GetChild(c)->GetCurve(), *lFrom = pSource->GetChild(c)->GetCurve();
            if (lOwn && lFrom)
                lOwn->ReplaceKeysScaled(*lFrom, pStart, pStop, lNormA, lNormB, pOptionA, pOptionB, pTimeOffset);
        }
        return;
    }
    if (mLayerType == eLayerRotation) {
        if (!lSameShape || GetChildCount() < 3)
            return;
        // Keeps the largest fractional index of the three channels. A value above 0 means that at
        // least one curve has a key before the span, so there is something to continue from;
        // without curves it stays at −1 and the inner correction is skipped.
        double lIndexAtA = -1.0;
        for (int c = 0; c < 3; ++c)
            if (KFCurve *lCurve = GetChild(c)->GetCurve())
                lIndexAtA = std::max(lIndexAtA, lCurve->FindKey(a));
        // All end values are read before the first replacement, as the replacement changes this
        // node's curves.
        double lOwnA[3], lOwnB[3], lSourceStart[3], lSourceStop[3];
        ChannelCurveValues(this, a, 3, lOwnA);
        ChannelCurveValues(this, b, 3, lOwnB);
        ChannelCurveValues(pSource, pStart, 3, lSourceStart);
        ChannelCurveValues(pSource, pStop, 3, lSourceStop);
        double lInside[3] = {0, 0, 0}, lAfter[3];
        bool lFlippedInside = false;
        if (lIndexAtA > 0.0) {
            lFlippedInside = GetRotationOffset(lInside, lSourceStart, lOwnA);
            // The source's end angles get the same correction as the inserted keys, so the offset
            // after the span is worked out from the values really reached there. Offsets of 180
            // with a flip turn (10, 20, 30) into (190, 160, 210).
            lSourceStop[0] += lInside[0];
            lSourceStop[1] = lFlippedInside ? lInside[1] - lSourceStop[1] : lSourceStop[1] + lInside[1];
            lSourceStop[2] += lInside[2];
        }
        // Here the roles are swapped: this node's own angles at the end of the span are brought to
        // the corrected source end, which gives the shift for what follows.
        const bool lFlippedAfter = GetRotationOffset(lAfter, lOwnB, lSourceStop);
        for (int c = 0; c < 3; ++c) {
            KFCurve *lOwn = GetChild(c)->GetCurve(), *lFrom = pSource->GetChild(c)->GetCurve();
            if (lOwn && lFrom)
                lOwn->ReplaceKeysOffsetValues(*lFrom, pStart, pStop, float(lInside[c]), float(lAfter[c]),
                                              c == 1 && lFlippedInside, c == 1 && lFlippedAfter, pOptionA, pOptionB,
                                              pTimeOffset);
        }
        return;
    }
    // Other layer types copy curve by curve. The node's own curve is replaced even when the child
    // counts differ, but the children only when they match. Each child then chooses its branch by
    // its own layer type.
    if (mCurve && pSource->mCurve)
        mCurve->ReplaceKeys(*pSource->mCurve, pStart, pStop, pOptionA, pOptionB, pTimeOffset);
    if (lSameShape)
        for (int i = 0; i < GetChildCount(); ++i)
            GetChild(i)->Replace(pSource->GetChild(i), pStart, pStop, pOptionA, pOptionB, pTimeOffset);
}

} // namespace pqxsdk_2012_0
