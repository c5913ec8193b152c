#include "geometry/KPqxAxisSystem.h"

namespace pqxsdk_2012_0 {

KPqxAxisSystem::KPqxAxisSystem(int pUpVector)
{
    const int lMagnitude = pUpVector < 0 ? -pUpVector : pUpVector;
    if (lMagnitude < eXAxis || lMagnitude > eZAxis)
        return;
    mUpAxis = lMagnitude - 1;
    mUpSign = pUpVector < 0 ? -1 : 1;
}

KPqxAxisSystem::EUpVector KPqxAxisSystem::GetUpVector(int &pSign) const
{
    pSign = mUpSign;
    return mUpAxis == 0 ? eXAxis : mUpAxis == 2 ? eZAxis : eYAxis;
}

} // namespace pqxsdk_2012_0
