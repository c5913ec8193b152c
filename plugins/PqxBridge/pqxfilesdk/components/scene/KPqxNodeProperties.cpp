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

/// An enumeration of the three inherit types, default 0.
void DefineInheritType(KPqxTypedProperty<int, ePqxEnum> &pMember, KPqxObject *pNode, bool pForceSet)
{
    bool lFound = false;
    pMember = KPqxProperty::CreateOnObject(pNode, DTEnum, "InheritType", "", true, &lFound);
    if (pMember.GetEnumCount() == 0)
        for (const char *lLabel : {"Rotation and scaling inherited", "Scaling not inherited by rotation",
                                   "Parent scaling ignored"})
            pMember.AddEnumValue(lLabel);
    if (pForceSet || !lFound)
        pMember.Set(0);
}

} // namespace

bool KPqxNode::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    DefineVector(LclTranslation, this, DTLclTranslation, "Lcl Translation", 0.0, pForceSet);
    DefineVector(LclRotation, this, DTLclRotation, "Lcl Rotation", 0.0, pForceSet);
    DefineVector(LclScaling, this, DTLclScaling, "Lcl Scaling", 1.0, pForceSet);
    DefineInheritType(InheritType, this, pForceSet);
    if (pForceSet)
        mTransformInheritType = 0;
    Show.DefineWithDefault(this, DTBool, "Show", pForceSet, true);
    return true;
}

} // namespace pqxsdk_2012_0
