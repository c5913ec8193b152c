/*
 * Gives an attribute its Color property and finds the nodes that use it by asking the root
 * property for its destination objects, so no node list is kept here.
 */
#include "geometry/KPqxNodeAttribute.h"

#include "core/values/KPqxDataType.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

bool KPqxNodeAttribute::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    DefineOwnDefault(Color, DTColor, "Color", pForceSet, pqxDouble3{{0.8, 0.8, 0.8}});
    return true;
}

int KPqxNodeAttribute::GetNodeCount() const
{
    return RootProperty.GetDstObjectCount<KPqxNode>();
}

KPqxNode *KPqxNodeAttribute::GetNode(int pIndex) const
{
    return RootProperty.GetDstObject<KPqxNode>(pIndex);
}

} // namespace pqxsdk_2012_0
