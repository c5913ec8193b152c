/*
 * Maintains three axis vectors and converts vectors into their frame. The conversion uses Cramer's
 * rule, so the axes may be skewed or scaled but must be linearly independent.
 */
#include "Base.h"

namespace kalvex {

void Base::Normalize()
{
    X.Normalize();
    Y.Normalize();
    Z.Normalize();
}

void Base::Derive(unsigned int i, bool bFlag)
{
    const Vector &cNext = Axis(i + 1);
    const Vector &cAfter = Axis(i + 2);
    Axis(i) = bFlag ? (cNext & cAfter) : (cAfter & cNext);
}

void Base::Orthogonalize(unsigned int i, unsigned int j)
{
    // ~0u names no partner: both other axes are used.
    if (j == ~0u)
    {
        Axis(i).MakeOrthogonal(Axis(i + 1));
        Axis(i).MakeOrthogonal(Axis(i + 2));
    }
    else
        Axis(i).MakeOrthogonal(Axis(j));
}

Vector Base::TransformTo(const Vector &cV) const
{
    const Vector cYZ = Y & Z;
    const Vector cZX = Z & X;
    const Vector cXY = X & Y;
    return Vector((cV | cYZ) / (X | cYZ), (cV | cZX) / (Y | cZX), (cV | cXY) / (Z | cXY));
}

} // namespace kalvex
