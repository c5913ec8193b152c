#include "scene/KPqxTransformParts.h"

#include "core/math/KPqxMatrix.h"

namespace pqxsdk_2012_0 {

KPqxMatrix3x3 KPqxMatrix3x3::EulerXYZ(const KPqxVector4 &pAngles)
{
    KPqxMatrix3x3 r;
    KPqxMatrix::EulerXYZ3(pAngles, r.m);
    return r;
}

} // namespace pqxsdk_2012_0
