// A curve node's mirror in the curve library: a curve-library node whose curves are the curves
// of keys of the channels' animation curves, or curves of its own for channels without one.
#include "animation/KPqxAnimCurves.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"
#include "animation/KFCurveNodeType.h"

#include <algorithm>

namespace pqxsdk_2012_0 {

namespace {

/// The curve-library type of the mirror of a curve node of the kind.
KFCurveNodeType *MirrorTypeOfKind(int pKind)
{
    switch (pKind) {
    case eCurveNodeTranslation:
        return KFCurveNodeTypeTranslation;
    case eCurveNodeEulerRotation:
    case eCurveNodeQuaternionRotation:
        return KFCurveNodeTypeLclRotation;
    case eCurveNodeScaling:
        return KFCurveNodeTypeScaling;
    default:
        return KFCurveNodeTypeNumber;
    }
}

/// The curve of keys of curve 0 of the channel when it is an animation curve over one.
KFCurve *ChannelKFCurve(const KPqxProperty &pChannel)
{
    KPqxAnimCurveKFCurve *lCurve = KPqxAnimCurveKFCurve::Cast(pChannel.GetSrcObject<KPqxAnimCurve>(0));
    return lCurve ? lCurve->GetKFCurve() : nullptr;
}

} // namespace

KFCurveNode *KPqxAnimCurveNode::GetKFCurveNode(bool pDoNotCreate)
{
    if (!mMirror && !pDoNotCreate) {
        KFCurveNodeType *lType = MirrorTypeOfKind(mKind);
        mMirror = KFCurveNodeCreate(GetName(), lType, mKind, 0);
        if (mMirror && lType == KFCurveNodeTypeLclRotation)
            mMirror->SetQuaternionInterpolation(mQuaternionInterpolation);
    }
    UnlinkMirror();
    if (!mMirror)
        return nullptr;

    const int lChannels = GetChannelsCount();
    mOwnedCurveFlags.AddMultiple(lChannels);
    // The channel's own curve of keys, else a new one the mirror owns; either starts from the
    // channel's value. An animation curve without a curve of keys counts as none, so that the
    // mirror evaluates one value for every channel.
    auto lCurveOf = [this](int pChannel, const KPqxProperty &pProperty) {
        KFCurve *lCurve = ChannelKFCurve(pProperty);
        if (!lCurve) {
            lCurve = KFCurve::Create();
            if (lCurve && pChannel < mOwnedCurveFlags.GetCount())
                mOwnedCurveFlags[pChannel] = 1;
        }
        if (lCurve)
            lCurve->SetDefaultValue(float(pProperty.Get<double>(ePqxDouble)));
        return lCurve;
    };
    if (lChannels == 1) {
        mMirror->SetCurve(lCurveOf(0, GetChannel(0)), false);
        return mMirror;
    }
    for (int i = 0; i < lChannels; ++i) {
        const KPqxProperty lChannel = GetChannel(i);
        KFCurveNode *lChild = KFCurveNodeCreate(lChannel.GetName().BufferConst(), KFCurveNodeTypeNumber, 0, 0);
        if (!lChild)
            continue;
        lChild->SetCurve(lCurveOf(i, lChannel), false);
        mMirror->AddChild(lChild);
    }
    return mMirror;
}

void KPqxAnimCurveNode::UnlinkMirror()
{
    if (!mMirror)
        return;
    const bool lHasChildren = mMirror->GetChildCount() > 0;
    const int lChannels = GetChannelsCount();
    // A mirror without children holds the one curve of channel 0. Channels removed since the
    // build leave their mirror children behind: those let go of the curves they do not own
    // too, or clearing the mirror would destroy an animation curve's.
    const int lTargets = lHasChildren ? std::max(lChannels, mMirror->GetChildCount()) : 1;
    for (int i = 0; i < lTargets; ++i) {
        KFCurveNode *lTarget = lHasChildren ? mMirror->GetChild(i) : mMirror;
        if (!lTarget)
            continue;
        if (i < lChannels) {
            KFCurve *lChannelCurve = ChannelKFCurve(GetChannel(i));
            if (lChannelCurve && lChannelCurve == lTarget->GetCurve())
                lTarget->SetCurve(nullptr, false);
        }
        const bool lOwned = i < mOwnedCurveFlags.GetCount() && mOwnedCurveFlags[i] != 0;
        if (!lOwned)
            lTarget->SetCurve(nullptr, false);
    }
    mOwnedCurveFlags.Clear();
    // The linked layer node belongs to whoever linked it.
    if (mMirror->GetNextLayer())
        mMirror->SetNextLayer(nullptr, false);
    // What is still attached is what the mirror owns.
    mMirror->Clear();
}

void KPqxAnimCurveNode::ReleaseKFCurveNode()
{
    UnlinkMirror();
    KFCurveNodeDestroy(mMirror);
    mMirror = nullptr;
}

void KPqxAnimCurveNode::ClearOwnedCurveFlag(int pChannel)
{
    if (pChannel >= 0 && pChannel < mOwnedCurveFlags.GetCount())
        mOwnedCurveFlags[pChannel] = 0;
}

void KPqxAnimCurveNode::ResetChannelLink(int pChannel)
{
    if (!mMirror || pChannel < 0 || pChannel >= GetChannelsCount())
        return;
    KFCurveNode *lTarget = mMirror->GetChildCount() > 0 ? mMirror->GetChild(pChannel) : (pChannel == 0 ? mMirror : nullptr);
    KFCurve *lCurve = ChannelKFCurve(GetChannel(pChannel));
    if (!lTarget || !lCurve)
        return;
    const bool lOwned = pChannel < mOwnedCurveFlags.GetCount() && mOwnedCurveFlags[pChannel] != 0;
    if (lTarget->GetCurve() != lCurve)
        lTarget->SetCurve(lCurve, lOwned);
    ClearOwnedCurveFlag(pChannel);
}

} // namespace pqxsdk_2012_0
