#include "geometryconversion/KPqxGeometryConverter.h"

#include "geometry/KPqxGeometries.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurb.h"

namespace pqxsdk_2012_0 {

bool KPqxGeometryConverter::ConvertNurbsSurfaceToNurb(KPqxNode *pNode)
{
    const KPqxNodeAttribute *lAttribute = pNode ? pNode->GetNodeAttribute() : nullptr;
    if (!mManager || !lAttribute || lAttribute->GetAttributeType() != KPqxNodeAttribute::eNurbsSurface)
        return false;
    KPqxNurb *lNurb = KPqxNurb::Create(mManager, lAttribute->GetName());
    if (!lNurb)
        return false;
    pNode->SetNodeAttribute(lNurb);
    if (pNode->GetNodeAttribute() != lNurb) {
        lNurb->Destroy();
        return false;
    }
    ++mConversions;
    return true;
}

} // namespace pqxsdk_2012_0
