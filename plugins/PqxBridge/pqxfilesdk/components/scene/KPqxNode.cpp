#include "scene/KPqxNode.h"

#include "geometry/KPqxNodeAttribute.h"
#include "scene/KPqxNodeAttributes.h"

namespace pqxsdk_2012_0 {

KPqxNode *KPqxNode::GetParent() const
{
    return RootProperty.GetDstObject<KPqxNode>();
}

int KPqxNode::GetChildCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxNode>();
}

KPqxNode *KPqxNode::GetChild(int pIndex) const
{
    return RootProperty.GetSrcObject<KPqxNode>(pIndex);
}

KPqxNodeAttribute *KPqxNode::GetNodeAttribute() const
{
    return RootProperty.GetSrcObject<KPqxNodeAttribute>();
}

bool KPqxNode::SetNodeAttribute(KPqxNodeAttribute *pAttribute)
{
    if (pAttribute && pAttribute == GetNodeAttribute())
        return true;
    RootProperty.DisconnectAllSrcObjectOfClass(KPqxNodeAttribute::ClassId);
    return !pAttribute || RootProperty.ConnectSrcObject(pAttribute);
}

KPqxLight *KPqxNode::GetLight() const
{
    return KPqxCast<KPqxLight>(GetNodeAttribute());
}

} // namespace pqxsdk_2012_0
