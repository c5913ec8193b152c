// The skin: its clusters, its geometry, its blend weights and its copy.
#include "geometry/KPqxDeformers.h"

#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxGeometries.h"

namespace pqxsdk_2012_0 {

KStringList KPqxSkin::GetTypeFlags() const
{
    KStringList lFlags;
    lFlags.Add("Deformer");
    return lFlags;
}

KPqxObject &KPqxSkin::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxDeformer::Copy(pOther);
    const auto &lOther = static_cast<const KPqxSkin &>(pOther);
    mDeformAccuracy = lOther.mDeformAccuracy;
    mSkinningType = lOther.mSkinningType;
    // The blended skinning type reads these, so a copy keeps them.
    mBlendIndices = lOther.mBlendIndices;
    mBlendWeights = lOther.mBlendWeights;
    KPqxSdkManager *lManager = GetPqxSdkManager();
    for (int i = 0; lManager && i < lOther.GetClusterCount(); ++i) {
        KPqxCluster *lCluster = KPqxCluster::Create(lManager, "");
        if (!lCluster)
            break;
        lCluster->Copy(*lOther.GetCluster(i));
        AddCluster(lCluster);
    }
    return *this;
}

bool KPqxSkin::AddCluster(KPqxCluster *pCluster)
{
    return pCluster && RootProperty.ConnectSrcObject(pCluster);
}

KPqxCluster *KPqxSkin::RemoveCluster(KPqxCluster *pCluster)
{
    return pCluster && RootProperty.DisconnectSrcObject(pCluster) ? pCluster : nullptr;
}

int KPqxSkin::GetClusterCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxCluster>();
}

KPqxCluster *KPqxSkin::GetCluster(int pIndex) const
{
    return RootProperty.GetSrcObject<KPqxCluster>(pIndex);
}

KPqxGeometry *KPqxSkin::GetGeometry() const
{
    return RootProperty.GetDstObject<KPqxGeometry>();
}

bool KPqxSkin::SetGeometry(KPqxGeometry *pGeometry)
{
    KPqxGeometry *lCurrent = GetGeometry();
    if (lCurrent == pGeometry)
        return true;
    if (lCurrent)
        RootProperty.DisconnectDstObject(lCurrent);
    return !pGeometry || RootProperty.ConnectDstObject(pGeometry);
}

void KPqxSkin::SetControlPointIWCount(int pCount)
{
    mBlendIndices.SetCount(pCount < 0 ? 0 : pCount);
    mBlendWeights.SetCount(pCount < 0 ? 0 : pCount);
}

void KPqxSkin::AddControlPointIndex(int pIndex, double pBlendWeight)
{
    if (pIndex < 0)
        return;
    const double lWeight = pBlendWeight <= 0.0 ? 0.0 : pBlendWeight >= 1.0 ? 1.0 : pBlendWeight;
    if (mBlendIndices.Add(pIndex) < 0)
        return;
    // The lists stay parallel: an index without room for its weight leaves again.
    if (mBlendWeights.Add(lWeight) < 0)
        mBlendIndices.RemoveLast();
}

} // namespace pqxsdk_2012_0
