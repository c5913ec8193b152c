#include "scene/KPqxSceneObjects.h"

namespace pqxsdk_2012_0 {

bool KPqxGlobalSettings::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    UpAxis.DefineWithDefault(this, DTInteger, "UpAxis", pForceSet, 1);
    UnitScaleFactor.DefineWithDefault(this, DTNumber, "UnitScaleFactor", pForceSet, 1.0);
    return true;
}

} // namespace pqxsdk_2012_0
