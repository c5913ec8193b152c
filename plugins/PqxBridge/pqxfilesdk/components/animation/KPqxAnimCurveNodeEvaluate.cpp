// A curve node's animation state, its interval and its values at a time.
#include "animation/KPqxAnimCurves.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"

namespace pqxsdk_2012_0 {

bool KPqxAnimCurveNode::IsAnimated(bool pRecursive) const
{
    // This exit only saves work: a composite node has no channels, so the loop over them would
    // answer false as well.
    if (!pRecursive && IsComposite())
        return false;
    if (pRecursive)
        for (int c = 0, n = GetChildCurveNodeCount(); c < n; ++c)
            if (GetChildCurveNode(c)->IsAnimated(true))
                return true;
    for (int i = 0, n = GetChannelsCount(); i < n; ++i) {
        // Only curve 0, the one that drives the channel, is asked. A curve without keys does not
        // count as animation.
        const KPqxAnimCurve *lCurve = GetChannelCurve(i);
        if (lCurve && lCurve->GetKeyCount() > 0)
            return true;
    }
    return false;
}

bool KPqxAnimCurveNode::GetAnimationInterval(KTimeSpan &pSpan) const
{
    bool lFound = false;
    // The call stands left of the || so that it runs for every child. With the operands swapped,
    // the first child that has an interval would keep the later ones from widening the span.
    for (int c = 0, n = GetChildCurveNodeCount(); c < n; ++c)
        lFound = GetChildCurveNode(c)->GetAnimationInterval(pSpan) || lFound;
    for (int i = 0, n = GetChannelsCount(); i < n; ++i) {
        const KPqxAnimCurve *lCurve = GetChannelCurve(i);
        KTimeSpan lInterval;
        // A curve with a single key has no interval, so a node can be animated by IsAnimated and
        // still add nothing here.
        if (lCurve && lCurve->GetTimeInterval(lInterval)) {
            pSpan.Extend(lInterval);
            lFound = true;
        }
    }
    return lFound;
}

bool KPqxAnimCurveNode::GetAnimationInterval(KTime &pStart, KTime &pStop) const
{
    // The caller's times seed the span, so they are input too: 5 to 10 passed in, with keys from 2
    // to 8, comes back as 2 to 10.
    KTimeSpan lSpan{pStart, pStop};
    const bool lFound = GetAnimationInterval(lSpan);
    pStart = lSpan.mStart;
    pStop = lSpan.mStop;
    return lFound;
}

void KPqxAnimCurveNode::Evaluate(double *pValues, KTime pTime)
{
    if (!pValues)
        return;
    // The hints are sized once, for the channels present at the first evaluation. Channels added
    // later lie past lHints and are evaluated without a hint.
    if (mKeyIndexHints.GetCount() == 0)
        if (const int lChannels = GetChannelsCount(); lChannels > 0)
            mKeyIndexHints.AddMultiple(lChannels);
    // Rotations interpolated through quaternions are evaluated by the curve library, which
    // sees every channel at once.
    if (mQuaternionInterpolation != 0)
        if (KFCurveNode *lMirror = GetKFCurveNode(false)) {
            // GetKFCurveNode has just rebuilt the mirror over the channels' present curves. When
            // no mirror can be had, the loop below evaluates each channel on its own.
            lMirror->Evaluate(pValues, pTime);
            return;
        }
    const int lHints = mKeyIndexHints.GetCount();
    // One walk along the channels: looking each up by index walked them again from the first.
    int i = 0;
    for (KPqxProperty lChannel = GetChannelsRoot().GetChild(); lChannel.IsValid(); lChannel = lChannel.GetSibling(), ++i) {
        if (KPqxAnimCurve *lCurve = lChannel.GetSrcObject<KPqxAnimCurve>(0))
            pValues[i] = double(lCurve->Evaluate(pTime, i < lHints ? mKeyIndexHints.GetItemAddress(i) : nullptr));
        else
            pValues[i] = lChannel.Get<double>(ePqxDouble);
    }
}

// The opposite direction of GetKFCurveNode, which writes the channel values into the curves'
// defaults. Defaults that are to be kept must be read back here before the mirror is built again.
void KPqxAnimCurveNode::SyncChannelsFromCurves()
{
    for (int i = 0, n = GetChannelsCount(); i < n; ++i) {
        KPqxProperty lChannel = GetChannel(i);
        const KFCurve *lKeys = nullptr;
        if (KPqxAnimCurveKFCurve *lCurve = KPqxAnimCurveKFCurve::Cast(lChannel.GetSrcObject<KPqxAnimCurve>(0)))
            lKeys = lCurve->GetKFCurve();
        else if (const KFCurveNode *lMirrorChild = mMirror ? mMirror->GetChild(i) : nullptr)
            lKeys = lMirrorChild->GetCurve();
        // A channel with neither a curve of keys nor a mirror curve keeps its value.
        if (lKeys) {
            const double lValue = lKeys->GetDefaultValue();
            lChannel.Set(&lValue, ePqxDouble, true);
        }
    }
}

} // namespace pqxsdk_2012_0
