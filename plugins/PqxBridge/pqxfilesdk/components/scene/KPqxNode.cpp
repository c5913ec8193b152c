#include "scene/KPqxNode.h"

#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMaterials.h"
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

KPqxSkeleton *KPqxNode::GetSkeleton() const
{
    return KPqxCast<KPqxSkeleton>(GetNodeAttribute());
}

KPqxMesh *KPqxNode::GetMesh() const
{
    return KPqxCast<KPqxMesh>(GetNodeAttribute());
}

KPqxGeometry *KPqxNode::GetGeometry() const
{
    return KPqxCast<KPqxGeometry>(GetNodeAttribute());
}

int KPqxNode::GetMaterialCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxSurfaceMaterial>();
}

KPqxSurfaceMaterial *KPqxNode::GetMaterial(int pIndex) const
{
    return pIndex >= 0 ? RootProperty.GetSrcObject<KPqxSurfaceMaterial>(pIndex) : nullptr;
}

int KPqxNode::GetInheritType() const
{
    return InheritType.KPqxProperty::Get<int>(ePqxInt);
}

void KPqxNode::SetInheritType(int pInheritType)
{
    InheritType.KPqxProperty::Set(&pInheritType, ePqxInt);
    mTransformInheritType = pInheritType;
}

void KPqxNode::MarkRecordVersion(const int *pVersion)
{
    mFromOldRecord = (pVersion ? *pVersion : cRecordVersionWhenAbsent) < cCurrentRecordVersion ? 1 : 0;
}

} // namespace pqxsdk_2012_0
