#include "Quaternion.h"

#include <cmath>

namespace kalvex {

Quaternion::Quaternion(const Vector &cAxis, float fAngle)
{
    const float fHalf = 0.5f * fAngle;
    const Vector cV = cAxis.Normalized() * std::sin(fHalf);
    w = std::cos(fHalf);
    x = cV.x;
    y = cV.y;
    z = cV.z;
}

Quaternion::Quaternion(const Matrix &cM)
{
    const float fTrace = cM(0, 0) + cM(1, 1) + cM(2, 2);
    // Each branch divides by the component it computes first (4w² = 1 + trace, 4x² = 1 + 2·m00
    // − trace, and so on), so the largest one is taken: the trace form while the trace exceeds
    // every diagonal element, else the largest diagonal element. Near a half turn w is small
    // and the trace form would lose most of its precision.
    if (fTrace > cM(0, 0) && fTrace > cM(1, 1) && fTrace > cM(2, 2))
    {
        const float fD = std::sqrt(1.0f + fTrace);
        const float fE = 1.0f / (2.0f * fD);
        x = (cM(1, 2) - cM(2, 1)) * fE;
        y = (cM(2, 0) - cM(0, 2)) * fE;
        z = (cM(0, 1) - cM(1, 0)) * fE;
        w = 2.0f * fD * 0.25f;
        return;
    }
    if (cM(0, 0) > cM(1, 1) && cM(0, 0) > cM(2, 2))
    {
        const float fD = std::sqrt(1.0f + cM(0, 0) - cM(1, 1) - cM(2, 2));
        const float fE = 1.0f / (2.0f * fD);
        x = 2.0f * fD * 0.25f;
        y = (cM(1, 0) + cM(0, 1)) * fE;
        z = (cM(2, 0) + cM(0, 2)) * fE;
        w = (cM(1, 2) - cM(2, 1)) * fE;
    }
    else if (cM(1, 1) > cM(2, 2))
    {
        const float fD = std::sqrt(1.0f + cM(1, 1) - cM(0, 0) - cM(2, 2));
        const float fE = 1.0f / (2.0f * fD);
        y = 2.0f * fD * 0.25f;
        x = (cM(1, 0) + cM(0, 1)) * fE;
        z = (cM(2, 1) + cM(1, 2)) * fE;
        w = (cM(2, 0) - cM(0, 2)) * fE;
    }
    else
    {
        const float fD = std::sqrt(1.0f + cM(2, 2) - cM(0, 0) - cM(1, 1));
        const float fE = 1.0f / (2.0f * fD);
        z = 2.0f * fD * 0.25f;
        x = (cM(2, 0) + cM(0, 2)) * fE;
        y = (cM(2, 1) + cM(1, 2)) * fE;
        w = (cM(0, 1) - cM(1, 0)) * fE;
    }
    // The same half of the sphere as the trace form (w ≥ 0), so that conversions of nearby
    // rotations keep blending with each other.
    if (w < 0.0f)
        *this = -*this;
}

float Quaternion::Length() const
{
    return std::sqrt(LengthSquare());
}

Matrix Quaternion::ToMatrix() const
{
    Matrix cM;
    cM.SetIdentity();
    cM(0, 0) = 1.0f - 2.0f * y * y - 2.0f * z * z;
    cM(0, 1) = 2.0f * x * y + 2.0f * w * z;
    cM(0, 2) = 2.0f * x * z - 2.0f * w * y;
    cM(1, 0) = 2.0f * x * y - 2.0f * w * z;
    cM(1, 1) = 1.0f - 2.0f * x * x - 2.0f * z * z;
    cM(1, 2) = 2.0f * w * x + 2.0f * y * z;
    cM(2, 0) = 2.0f * x * z + 2.0f * w * y;
    cM(2, 1) = 2.0f * y * z - 2.0f * w * x;
    cM(2, 2) = 1.0f - 2.0f * x * x - 2.0f * y * y;
    return cM;
}

Vector Quaternion::Transform(const Vector &cV) const
{
    Quaternion cConjugate = *this;
    cConjugate.Conjugate();
    const Quaternion cResult = *this * Quaternion(0.0f, cV) * cConjugate;
    return Vector(cResult.x, cResult.y, cResult.z);
}

float Quaternion::operator[](int i) const
{
    switch (i)
    {
    case 0:
        return w;
    case 1:
        return x;
    case 2:
        return y;
    case 3:
        return z;
    default:
        return 0.0f;
    }
}

} // namespace kalvex
