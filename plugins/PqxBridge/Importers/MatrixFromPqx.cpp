/*
 * Converts an SDK transform by splitting it into translation, scaling and rotation, placing a
 * temporary node with them and reading back the matrix that node computes.
 */
#include "MatrixFromPqx.h"

#include "Kernel.h"
#include "Node.h"
#include "Transformation.h"
#include "Vector.h"

#include "core/math/KPqxAffineMatrix.h"

#include <memory>

namespace kalvex {

namespace {

Vector PqxVectorToFloats(const pqxsdk_2012_0::KPqxVector4 &cValue, double fFactor)
{
    // The factor is applied in double precision before narrowing; the fourth component is dropped.
    return Vector(float(cValue[0] * fFactor), float(cValue[1] * fFactor), float(cValue[2] * fFactor));
}

} // namespace

void PlaceFromPqx(Transformation &cTransformation, const pqxsdk_2012_0::KPqxAffineMatrix &cMatrix)
{
    cTransformation.SetPosition(PqxVectorToFloats(cMatrix.GetT(), 1.0));
    cTransformation.SetScale(PqxVectorToFloats(cMatrix.GetS(), 1.0));
    // Angles (30, 10, -45) are set as (-30, -10, 45).
    cTransformation.SetRotation(PqxVectorToFloats(cMatrix.GetR(), -1.0));
}

Matrix MatrixFromPqx(const pqxsdk_2012_0::KPqxAffineMatrix &cMatrix)
{
    std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(Transformation::StaticClass()));
    auto *pTransformation = dynamic_cast<Transformation *>(pNode.get());
    // Callers cannot tell this fallback from a genuine identity transform.
    if (!pTransformation)
        return Matrix().SetIdentity();
    PlaceFromPqx(*pTransformation, cMatrix);
    return pTransformation->LocalToWorldMatrix();
}

} // namespace kalvex
