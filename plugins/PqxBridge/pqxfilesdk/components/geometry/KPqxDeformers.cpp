#include "geometry/KPqxDeformers.h"

#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

bool KPqxSkin::AddCluster(KPqxCluster *pCluster)
{
    return pCluster && RootProperty.ConnectSrcObject(pCluster);
}

int KPqxSkin::GetClusterCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxCluster>();
}

KPqxCluster *KPqxSkin::GetCluster(int pIndex) const
{
    return RootProperty.GetSrcObject<KPqxCluster>(pIndex);
}

KPqxNode *KPqxCluster::GetLink() const
{
    return RootProperty.GetSrcObject<KPqxNode>();
}

bool KPqxCluster::SetLink(KPqxNode *pNode)
{
    if (pNode && pNode == GetLink())
        return true;
    RootProperty.DisconnectAllSrcObjectOfClass(KPqxNode::ClassId);
    return !pNode || RootProperty.ConnectSrcObject(pNode);
}

} // namespace pqxsdk_2012_0
