/*
 * Keeps a shape's links to its blend shape channels and its list of control point indices. The
 * links are connections on RootProperty rather than a stored pointer, so joining or leaving a
 * channel goes through that channel, whose targets and full weights must stay in step. Copying a
 * shape also joins it to the source's first channel, and the base geometry is found by walking
 * from channel to deformer to geometry.
 */
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxGeometries.h"

namespace pqxsdk_2012_0 {

KStringList KPqxShape::GetTypeFlags() const
{
    KStringList lFlags;
    lFlags.Add("Shape");
    return lFlags;
}

KPqxObject &KPqxShape::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    mControlPointIndices.Clear();
    SetBlendShapeChannel(nullptr);
    const auto &lOther = static_cast<const KPqxShape &>(pOther);
    // The object's copy, the layers and the control points.
    KPqxGeometryBase::Copy(pOther);
    // A target without a weight would leave its channel's weights short of its targets.
    if (KPqxBlendShapeChannel *lChannel = lOther.GetBlendShapeChannel()) {
        const int lIndex = lChannel->GetTargetShapeIndex(&lOther);
        const double *lWeights = lChannel->GetTargetShapeFullWeights();
        // Guards both ends of the weight list: with two weights, a source at index 1 passes on its
        // own weight, while index 2 or a negative index falls back to cFullWeight.
        const bool lWeighted = lWeights && lIndex >= 0 && lIndex < lChannel->GetFullWeightsCount();
        lChannel->AddTargetShape(this, lWeighted ? lWeights[lIndex] : KPqxBlendShapeChannel::cFullWeight);
    }
    mControlPointIndices = lOther.mControlPointIndices;
    return *this;
}

KPqxBlendShapeChannel *KPqxShape::GetBlendShapeChannel(int pIndex) const
{
    return RootProperty.GetDstObject<KPqxBlendShapeChannel>(pIndex);
}

bool KPqxShape::SetBlendShapeChannel(KPqxBlendShapeChannel *pChannel)
{
    // Only the first channel is compared, so a channel connected at a later index is left and
    // joined again.
    if (pChannel && pChannel == GetBlendShapeChannel())
        return true;
    // Through the channel, so that each keeps one weight per target.
    for (int i = RootProperty.GetDstObjectCount<KPqxBlendShapeChannel>() - 1; i >= 0; --i) {
        // Counting down keeps the remaining indices valid while each removal shortens the list.
        KPqxBlendShapeChannel *lChannel = GetBlendShapeChannel(i);
        if (!lChannel->RemoveTargetShape(this))
            RootProperty.DisconnectDstObject(lChannel);
    }
    return !pChannel || pChannel->AddTargetShape(this);
}

KPqxGeometry *KPqxShape::GetBaseGeometry() const
{
    KPqxBlendShapeChannel *lChannel = GetBlendShapeChannel();
    KPqxBlendShape *lBlendShape = lChannel ? lChannel->GetBlendShapeDeformer() : nullptr;
    return lBlendShape ? lBlendShape->GetGeometry() : nullptr;
}

void KPqxShape::SetControlPointIndicesCount(int pCount)
{
    if (pCount > 0)
        mControlPointIndices.SetCount(pCount);
    else
        mControlPointIndices.Clear();
}

void KPqxShape::AddControlPointIndex(int pIndex)
{
    // Negative indices are dropped silently; duplicates and large values are stored as they come.
    if (pIndex >= 0)
        mControlPointIndices.Add(pIndex);
}

} // namespace pqxsdk_2012_0
