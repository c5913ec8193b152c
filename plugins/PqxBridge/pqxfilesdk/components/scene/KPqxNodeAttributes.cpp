#include "scene/KPqxNodeAttributes.h"

namespace pqxsdk_2012_0 {

bool KPqxLight::ConstructProperties(bool pForceSet)
{
    KPqxNodeAttribute::ConstructProperties(pForceSet);
    FileName.DefineWithDefault(this, DTKString, "FileName", pForceSet, KString());
    return true;
}

const char *KPqxMarker::GetTypeName() const
{
    static const char *const cNames[] = {"Marker", "OpticalMarker", "FKEffector", "IKEffector"};
    return mType >= eStandard && mType <= eEffectorIK ? cNames[mType] : "Marker";
}

const char *KPqxSkeleton::GetTypeName() const
{
    static const char *const cNames[] = {"Root", "Limb", "LimbNode"};
    return mType >= eRoot && mType <= eLimbNode ? cNames[mType] : "Root";
}

} // namespace pqxsdk_2012_0
