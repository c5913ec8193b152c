/*
 * Keeps the scene's up axis and unit scale as properties; the axis system is not stored but
 * rebuilt from the up-axis index plus one, so the default 1 constructs it from 2.
 */
#include "scene/KPqxSceneObjects.h"

namespace pqxsdk_2012_0 {

bool KPqxGlobalSettings::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    UpAxis.DefineWithDefault(this, DTInteger, "UpAxis", pForceSet, 1);
    UnitScaleFactor.DefineWithDefault(this, DTNumber, "UnitScaleFactor", pForceSet, 1.0);
    return true;
}

KPqxAxisSystem KPqxGlobalSettings::GetAxisSystem() const
{
    return KPqxAxisSystem(UpAxis.Get() + 1);
}

void KPqxGlobalSettings::SetAxisSystem(const KPqxAxisSystem &pAxisSystem)
{
    UpAxis.Set(pAxisSystem.GetUpAxisIndex());
}

} // namespace pqxsdk_2012_0
