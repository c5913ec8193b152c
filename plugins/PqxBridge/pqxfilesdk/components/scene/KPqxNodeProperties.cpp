#include "scene/KPqxNode.h"

#include "core/values/KPqxDataType.h"

namespace pqxsdk_2012_0 {

namespace {

void DefineVector(KPqxTypedProperty<pqxDouble3, ePqxDouble3> &pMember, KPqxObject *pNode,
                  const KPqxDataType &pDataType, const char *pName, double pDefault, bool pForceSet)
{
    bool lFound = false;
    pMember = KPqxProperty::CreateOnObject(pNode, pDataType, pName, "", true, &lFound);
    if (pForceSet || !lFound) {
        pMember.ModifyFlag(KPqxProperty::eAnimatable, true);
        pMember.Set(pqxDouble3{{pDefault, pDefault, pDefault}});
    }
}

} // namespace

bool KPqxNode::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    DefineVector(LclTranslation, this, DTLclTranslation, "Lcl Translation", 0.0, pForceSet);
    DefineVector(LclRotation, this, DTLclRotation, "Lcl Rotation", 0.0, pForceSet);
    DefineVector(LclScaling, this, DTLclScaling, "Lcl Scaling", 1.0, pForceSet);
    return true;
}

} // namespace pqxsdk_2012_0
