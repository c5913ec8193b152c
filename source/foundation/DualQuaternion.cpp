/*
 * Represents a rigid motion as a unit rotation (real) and half the translation times that rotation
 * (dual). Translation, matrix and point transforms rely on real having unit length. Powers and
 * interpolation go through the screw form: an angle about and a displacement along one axis, given
 * by its direction and moment.
 */
#include "DualQuaternion.h"

#include <cfloat>
#include <cmath>

namespace kalvex {

DualQuaternion::DualQuaternion(const Vector &cTranslation, const Quaternion &cRotation)
    : real(cRotation), dual(Quaternion(0.0f, cTranslation * 0.5f) * cRotation)
{
}

// The translation cPivot - cPivot * cM cancels what the rotation does to the pivot, so the pivot
// stays fixed.
DualQuaternion::DualQuaternion(const Vector &cPivot, const Vector &cAxis, float fAngle)
{
    const Quaternion cRotation(cAxis, fAngle);
    const Matrix cM = cRotation.ToMatrix();
    *this = DualQuaternion(cPivot - cPivot * cM, cRotation);
}

DualQuaternion::DualQuaternion(float fAngle, float fDisplacement, const Vector &cDirection, const Vector &cMoment)
{
    const float fS = std::sin(0.5f * fAngle);
    const float fC = std::cos(0.5f * fAngle);
    const float fHalfD = 0.5f * fDisplacement;
    real = Quaternion(fC, cDirection * fS);
    dual = Quaternion(-fHalfD * fS, cMoment * fS + cDirection * (fHalfD * fC));
}

DualQuaternion::DualQuaternion(const Matrix &cM) : real(cM)
{
    dual = Quaternion(0.0f, 0.5f * cM(3, 0), 0.5f * cM(3, 1), 0.5f * cM(3, 2)) * real;
}

// Multiplying dual by the conjugate of real removes the rotation and leaves half the translation,
// hence the factor 2.
Vector DualQuaternion::Translation() const
{
    Quaternion cConjugate = real;
    cConjugate.Conjugate();
    const Quaternion cT = dual * cConjugate;
    return Vector(2.0f * cT.x, 2.0f * cT.y, 2.0f * cT.z);
}

Matrix DualQuaternion::ToMatrix() const
{
    Matrix cM = real.ToMatrix();
    cM.SetRow(3, Translation());
    cM(3, 3) = 1.0f;
    return cM;
}

DualQuaternion &DualQuaternion::Normalize()
{
    const float fS = 1.0f / real.Length();
    real *= fS;
    dual *= fS;
    // A unit dual quaternion also needs real and dual perpendicular. This subtracts the part of
    // dual along real, which is correct only after real has been scaled to length 1.
    dual -= real * (real | dual);
    return *this;
}

DualQuaternion &DualQuaternion::Conjugate()
{
    real.Conjugate();
    dual.Conjugate();
    return *this;
}

DualQuaternion &DualQuaternion::DualConjugate()
{
    dual = -dual;
    return *this;
}

DualQuaternion &DualQuaternion::DoubleConjugate()
{
    Conjugate();
    return DualConjugate();
}

float DualQuaternion::operator[](int i) const
{
    if (i >= 0 && i < 4)
        return real[i];
    if (i >= 4 && i < 8)
        return dual[i - 4];
    return 0.0f;
}

// Each outer factor contributes half the translation. With a plain Conjugate() the two halves
// would cancel; the extra sign change of the dual part makes them add.
Vector DualQuaternion::Transform(const Vector &cV) const
{
    DualQuaternion cBar = *this;
    cBar.DoubleConjugate();
    const DualQuaternion cResult = *this * DualQuaternion(cV) * cBar;
    return Vector(cResult.dual.x, cResult.dual.y, cResult.dual.z);
}

void DualQuaternion::ToScrew(float &outAngle, float &outDisplacement, Vector &outDirection, Vector &outMoment) const
{
    const Vector cDual(dual.x, dual.y, dual.z);
    if (real.w > 0.99999f)
    {
        // No rotation to speak of: a pure translation along its own direction.
        outAngle = 0.0f;
        // Without rotation, dual holds half the translation: (0,0,3) gives direction (0,0,1) and
        // displacement 6.
        outDirection = cDual;
        const float fLengthSquare = outDirection.LengthSquare();
        if (double(fLengthSquare) > 1e-6)
        {
            const float fLength = std::sqrt(fLengthSquare);
            outDisplacement = 2.0f * fLength;
            outDirection /= fLength;
        }
        else
            outDisplacement = 0.0f;
        outMoment = Vector();
        return;
    }
    // Rounding can leave w slightly below -1, where acos would return NaN.
    float fW = real.w;
    if (fW < -1.0f)
        fW = -1.0f;
    else if (fW > 1.0f)
        fW = 1.0f;
    outAngle = 2.0f * std::acos(fW);
    outDirection = Vector(real.x, real.y, real.z);
    const float fS = 1.0f / outDirection.Length();
    if (fS > FLT_MAX || fS < -FLT_MAX)
    {
        // A turn by a multiple of 2π: no axis to speak of.
        outDirection = Vector();
        outMoment = Vector();
        outDisplacement = 0.0f;
        return;
    }
    outDirection *= fS;
    // Inverts the screw constructor: for a half turn with displacement 4, dual.w is -2 and fS is
    // 1, which gives 4 back.
    outDisplacement = -2.0f * dual.w * fS;
    outMoment = (cDual - outDirection * (outDisplacement * fW * 0.5f)) * fS;
}

DualQuaternion &DualQuaternion::Power(float fE)
{
    float fAngle, fDisplacement;
    Vector cDirection, cMoment;
    ToScrew(fAngle, fDisplacement, cDirection, cMoment);
    return *this = DualQuaternion(fAngle * fE, fDisplacement * fE, cDirection, cMoment);
}

// Raises the motion from this to cQ to the power fT: 0 stays at this, 1 reaches cQ, and 0.5 covers
// half the angle and half the displacement.
DualQuaternion DualQuaternion::Slerp(const DualQuaternion &cQ, float fT) const
{
    DualQuaternion cStep = *this;
    cStep.Invert();
    cStep = cStep * cQ;
    cStep.Power(fT);
    return *this * cStep;
}

} // namespace kalvex
