#include "geometry/KPqxBlendShape.h"

#include "core/values/KPqxDataType.h"
#include "geometry/KPqxGeometries.h"

namespace pqxsdk_2012_0 {

namespace {

KStringList BlendShapeFlag(const char *pFlag)
{
    KStringList lFlags;
    lFlags.Add(pFlag);
    return lFlags;
}

/// Makes the object the only destination of the class, or none for null; true at once when it
/// already is the first one.
bool ReplaceBlendShapeOwner(KPqxObject &pPart, KPqxObject *pOwner, const KPqxClassId &pClassId)
{
    if (pOwner && pPart.RootProperty.GetDstObjectOfClass(pClassId, 0) == pOwner)
        return true;
    pPart.RootProperty.DisconnectAllDstObjectOfClass(pClassId);
    return !pOwner || pPart.RootProperty.ConnectDstObject(pOwner);
}

} // namespace

// ----- blend shape -----

KStringList KPqxBlendShape::GetTypeFlags() const
{
    return BlendShapeFlag("Deformer");
}

KPqxObject &KPqxBlendShape::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    RootProperty.DisconnectAllSrcObjectOfClass(KPqxBlendShapeChannel::ClassId);
    KPqxDeformer::Copy(pOther);
    const auto &lOther = static_cast<const KPqxBlendShape &>(pOther);
    for (int i = 0; i < lOther.GetBlendShapeChannelCount(); ++i) {
        KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(GetPqxSdkManager(), "");
        if (!lChannel)
            continue;
        lChannel->Copy(*lOther.GetBlendShapeChannel(i));
        AddBlendShapeChannel(lChannel);
    }
    return *this;
}

bool KPqxBlendShape::AddBlendShapeChannel(KPqxBlendShapeChannel *pChannel)
{
    return pChannel && RootProperty.ConnectSrcObject(pChannel);
}

KPqxBlendShapeChannel *KPqxBlendShape::RemoveBlendShapeChannel(KPqxBlendShapeChannel *pChannel)
{
    return pChannel && RootProperty.DisconnectSrcObject(pChannel) ? pChannel : nullptr;
}

int KPqxBlendShape::GetBlendShapeChannelCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxBlendShapeChannel>();
}

KPqxBlendShapeChannel *KPqxBlendShape::GetBlendShapeChannel(int pIndex) const
{
    return RootProperty.GetSrcObject<KPqxBlendShapeChannel>(pIndex);
}

KPqxGeometry *KPqxBlendShape::GetGeometry(int pIndex) const
{
    return RootProperty.GetDstObject<KPqxGeometry>(pIndex);
}

bool KPqxBlendShape::SetGeometry(KPqxGeometry *pGeometry)
{
    return ReplaceBlendShapeOwner(*this, pGeometry, KPqxGeometry::ClassId);
}

// ----- channel -----

KStringList KPqxBlendShapeChannel::GetTypeFlags() const
{
    return BlendShapeFlag("SubDeformer");
}

bool KPqxBlendShapeChannel::ConstructProperties(bool pForceSet)
{
    KPqxSubDeformer::ConstructProperties(pForceSet);
    bool lFound = false;
    DeformPercent = KPqxProperty::CreateOnObject(this, DTNumber, "DeformPercent", "", true, &lFound);
    if (pForceSet || !lFound) {
        DeformPercent.ModifyFlag(KPqxProperty::eAnimatable | KPqxProperty::eAnimated, true);
        DeformPercent.Set(0.0, false);
    }
    return true;
}

bool KPqxBlendShapeChannel::Construct(const KPqxObject *pFrom)
{
    const bool lResult = KPqxSubDeformer::Construct(pFrom);
    ClearChannel();
    return lResult;
}

void KPqxBlendShapeChannel::ClearChannel()
{
    DeformPercent.Set(0.0);
    RootProperty.DisconnectAllSrcObjectOfClass(KPqxShape::ClassId);
    mFullWeights.Clear();
}

KPqxObject &KPqxBlendShapeChannel::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    ClearChannel();
    KPqxSubDeformer::Copy(pOther);
    const auto &lOther = static_cast<const KPqxBlendShapeChannel &>(pOther);
    DeformPercent.Set(lOther.DeformPercent.Get());
    for (int i = 0; i < lOther.GetTargetShapeCount(); ++i) {
        KPqxShape *lShape = KPqxShape::Create(GetPqxSdkManager(), "");
        if (!lShape)
            continue;
        // The copy joins the channel its source is in first; it moves over to this one.
        lShape->Copy(*lOther.GetTargetShape(i));
        if (KPqxBlendShapeChannel *lJoined = lShape->GetBlendShapeChannel())
            lJoined->RemoveTargetShape(lShape);
        const double *lWeights = lOther.GetTargetShapeFullWeights();
        if (!AddTargetShape(lShape, lWeights && i < lOther.GetFullWeightsCount() ? lWeights[i] : cFullWeight))
            lShape->Destroy();
    }
    return *this;
}

KPqxBlendShape *KPqxBlendShapeChannel::GetBlendShapeDeformer(int pIndex) const
{
    return RootProperty.GetDstObject<KPqxBlendShape>(pIndex);
}

bool KPqxBlendShapeChannel::SetBlendShapeDeformer(KPqxBlendShape *pBlendShape)
{
    return ReplaceBlendShapeOwner(*this, pBlendShape, KPqxBlendShape::ClassId);
}

bool KPqxBlendShapeChannel::AddTargetShape(KPqxShape *pShape, double pFullWeight)
{
    if (!pShape || mFullWeights.Add(pFullWeight) < 0)
        return false;
    if (RootProperty.ConnectSrcObject(pShape))
        return true;
    mFullWeights.RemoveLast();
    return false;
}

KPqxShape *KPqxBlendShapeChannel::RemoveTargetShape(KPqxShape *pShape)
{
    const int lIndex = GetTargetShapeIndex(pShape);
    if (lIndex < 0)
        return nullptr;
    if (lIndex < mFullWeights.GetCount())
        mFullWeights.RemoveAt(lIndex);
    RootProperty.DisconnectSrcObject(pShape);
    return pShape;
}

int KPqxBlendShapeChannel::GetTargetShapeCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxShape>();
}

KPqxShape *KPqxBlendShapeChannel::GetTargetShape(int pIndex) const
{
    return RootProperty.GetSrcObject<KPqxShape>(pIndex);
}

int KPqxBlendShapeChannel::GetTargetShapeIndex(const KPqxShape *pShape) const
{
    for (int i = GetTargetShapeCount() - 1; pShape && i >= 0; --i)
        if (GetTargetShape(i) == pShape)
            return i;
    return -1;
}

void KPqxBlendShapeChannel::SetFullWeightsCount(int pCount)
{
    if (pCount > 0)
        mFullWeights.SetCount(pCount);
    else
        mFullWeights.Clear();
}

} // namespace pqxsdk_2012_0
