// The cluster: its link and associate model, user data, bind matrices, weights and copy.
#include "geometry/KPqxDeformers.h"

#include "core/values/KPqxDataType.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

namespace {

/// The matrix rebuilt from its translation, rotation and scaling.
KPqxAffineMatrix &ClusterRecompose(const KPqxAffineMatrix &pStored, KPqxAffineMatrix &outMatrix)
{
    return outMatrix = KPqxAffineMatrix::KPqxAffineMatrixTRS(pStored.GetT(), pStored.GetR(), pStored.GetS());
}

} // namespace

KStringList KPqxCluster::GetTypeFlags() const
{
    KStringList lFlags;
    lFlags.Add("SubDeformer");
    return lFlags;
}

bool KPqxCluster::ConstructProperties(bool pForceSet)
{
    KPqxSubDeformer::ConstructProperties(pForceSet);
    SrcModel = KPqxProperty::CreateOnObject(this, DTObject, "SrcModel", "", true);
    SrcModelReference = KPqxProperty::CreateOnObject(this, DTObject, "SrcModelReference", "", true);
    return true;
}

bool KPqxCluster::Construct(const KPqxObject *pFrom)
{
    const bool lConstructed = KPqxSubDeformer::Construct(pFrom);
    Reset();
    return lConstructed;
}

void KPqxCluster::Reset()
{
    mUserDataID = KString();
    mUserData = KString();
    mLinkMode = eAdditive;
    mTransform.SetIdentity();
    mTransformLink.SetIdentity();
    mTransformAssociateModel.SetIdentity();
    mTransformParent.SetIdentity();
    mTransformParentSet = false;
    mIndices.Clear();
    mWeights.Clear();
    mLinkName = KString();
    mAssociateModelName = KString();
    if (KPqxNode *lLink = GetLink())
        RootProperty.DisconnectSrcObject(lLink);
    if (KPqxNode *lModel = GetAssociateModel())
        SrcModelReference.DisconnectSrcObject(lModel);
}

KPqxObject &KPqxCluster::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    Reset();
    KPqxSubDeformer::Copy(pOther);
    const auto &lOther = static_cast<const KPqxCluster &>(pOther);
    if (KPqxNode *lLink = lOther.GetLink())
        SetLink(lLink);
    if (KPqxNode *lModel = lOther.GetAssociateModel())
        SetAssociateModel(lModel);
    mUserDataID = lOther.mUserDataID;
    mUserData = lOther.mUserData;
    mLinkMode = lOther.mLinkMode;
    mTransform = lOther.mTransform;
    mTransformLink = lOther.mTransformLink;
    mTransformAssociateModel = lOther.mTransformAssociateModel;
    mTransformParent = lOther.mTransformParent;
    mTransformParentSet = lOther.mTransformParentSet;
    mIndices = lOther.mIndices;
    mWeights = lOther.mWeights;
    return *this;
}

bool KPqxCluster::SetLink(KPqxNode *pNode)
{
    if (!pNode)
        return false;
    // One link at a time, so that the link and its name always agree.
    KPqxNode *lFormer = GetLink();
    if (lFormer != pNode) {
        if (lFormer)
            RootProperty.DisconnectSrcObject(lFormer);
        if (!RootProperty.ConnectSrcObject(pNode))
            return false;
    }
    mLinkName = KString(pNode->GetName());
    return true;
}

KPqxNode *KPqxCluster::GetLink() const
{
    return RootProperty.GetSrcObject<KPqxNode>();
}

void KPqxCluster::SetAssociateModel(KPqxNode *pNode)
{
    if (!pNode || !SrcModelReference.IsValid())
        return;
    if (KPqxNode *lFormer = GetAssociateModel())
        SrcModelReference.DisconnectSrcObject(lFormer);
    SrcModelReference.ConnectSrcObject(pNode);
    mAssociateModelName = KString(pNode->GetName());
}

KPqxNode *KPqxCluster::GetAssociateModel() const
{
    return SrcModelReference.IsValid() ? SrcModelReference.GetSrcObject<KPqxNode>() : nullptr;
}

void KPqxCluster::SetUserData(const KString &pUserDataID, const KString &pUserData)
{
    mUserDataID = pUserDataID;
    mUserData = pUserData;
}

KString KPqxCluster::GetUserData(const KString &pUserDataID) const
{
    return mUserDataID.CompareNoCase(pUserDataID.BufferConst()) == 0 ? mUserData : KString();
}

void KPqxCluster::SetTransformParentMatrix(const KPqxAffineMatrix &pMatrix)
{
    mTransformParent = pMatrix;
    mTransformParentSet = true;
}

KPqxAffineMatrix &KPqxCluster::GetTransformMatrix(KPqxAffineMatrix &outMatrix) const
{
    return ClusterRecompose(mTransform, outMatrix);
}

KPqxAffineMatrix &KPqxCluster::GetTransformLinkMatrix(KPqxAffineMatrix &outMatrix) const
{
    return ClusterRecompose(mTransformLink, outMatrix);
}

KPqxAffineMatrix &KPqxCluster::GetTransformAssociateModelMatrix(KPqxAffineMatrix &outMatrix) const
{
    return ClusterRecompose(mTransformAssociateModel, outMatrix);
}

KPqxAffineMatrix &KPqxCluster::GetTransformParentMatrix(KPqxAffineMatrix &outMatrix) const
{
    return ClusterRecompose(mTransformParent, outMatrix);
}

void KPqxCluster::SetControlPointIWCount(int pCount)
{
    mIndices.SetCount(pCount < 0 ? 0 : pCount);
    mWeights.SetCount(pCount < 0 ? 0 : pCount);
}

void KPqxCluster::AddControlPointIndex(int pIndex, double pWeight)
{
    if (pIndex < 0 || mIndices.Add(pIndex) < 0)
        return;
    if (mWeights.Add(pWeight) < 0)
        mIndices.RemoveLast();
}

} // namespace pqxsdk_2012_0
