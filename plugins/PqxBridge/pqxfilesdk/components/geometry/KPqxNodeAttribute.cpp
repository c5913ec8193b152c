#include "geometry/KPqxNodeAttribute.h"

#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

int KPqxNodeAttribute::GetNodeCount() const
{
    return RootProperty.GetDstObjectCount<KPqxNode>();
}

KPqxNode *KPqxNodeAttribute::GetNode(int pIndex) const
{
    return RootProperty.GetDstObject<KPqxNode>(pIndex);
}

} // namespace pqxsdk_2012_0
