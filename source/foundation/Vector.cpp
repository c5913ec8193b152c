#include "Vector.h"

#include <cmath>

namespace kalvex {
namespace {

// Below this a pivot or an edge coordinate counts as zero in the plane solvers.
constexpr float s_fRelocateEpsilon = 1e-5f;

// Solves e + s·k1 + r·k2 + s·r·h = 0 for (s, r) in x and y. The callers pass as k2 the edge
// with the larger |x|, so the divisions by k2.x are safe for any non-degenerate quad.
void SolveBilinear(const Vector &cE, const Vector &cK1, const Vector &cK2, const Vector &cH, float &fS, float &fR)
{
    const float fEdges = std::fabs(cK1.x) + std::fabs(cK1.y) + std::fabs(cK2.x) + std::fabs(cK2.y);
    const float fTwist = std::fabs(cH.x) + std::fabs(cH.y);
    // Written so that a zero twist (an exact parallelogram, ratio infinite or NaN) lands here too.
    if (!(fEdges / fTwist <= 1000.0f))
    {
        fS = (cK2.x * cE.y - cE.x * cK2.y) / (cK2.y * cK1.x - cK2.x * cK1.y);
        fR = -(cK1.x * fS + cE.x) / cK2.x;
        return;
    }
    const float fC0 = cE.y * cK2.x - cK2.y * cE.x;
    const float fC1 = cK1.y * cK2.x - cK2.y * cK1.x + cE.y * cH.x - cH.y * cE.x;
    const float fC2 = cK1.y * cH.x - cH.y * cK1.x;
    if (std::fabs(fC2) <= 1e-5f * std::fabs(fC0))
        fS = -fC0 / fC1;
    else
    {
        float fDisc = fC1 * fC1 - 4.0f * fC2 * fC0;
        if (fDisc < 0.0f)
            fDisc = 0.0f;
        const float fRoot = std::sqrt(fDisc);
        const float fS1 = (fRoot - fC1) * 0.5f / fC2;
        const float fS2 = (-fC1 - fRoot) * 0.5f / fC2;
        // The root nearer the middle of the quad is the one inside it.
        fS = std::fabs(fS2 - 0.5f) <= std::fabs(fS1 - 0.5f) ? fS2 : fS1;
    }
    fR = -(cK1.x * fS + cE.x) / (cH.x * fS + cK2.x);
}

} // namespace

Vector::Vector(const char *pValues)
{
    // The float nearest 1/127; signed char so that the values are signed on every platform.
    const float fScale = 1.0f / 127.0f;
    const signed char *pSigned = reinterpret_cast<const signed char *>(pValues);
    x = float(pSigned[0]) * fScale;
    y = float(pSigned[1]) * fScale;
    z = float(pSigned[2]) * fScale;
}

Vector::Vector(const short *pValues)
{
    const float fScale = 1.0f / 32767.0f;
    x = float(pValues[0]) * fScale;
    y = float(pValues[1]) * fScale;
    z = float(pValues[2]) * fScale;
}

Vector &Vector::RotateOrthogonal(const Vector &cV)
{
    const float fLength = Length();
    MakeOrthogonal(cV);
    Normalize();
    return *this *= fLength;
}

float Vector::DistanceFromLine(const Vector &cA, const Vector &cB) const
{
    const Vector cD = cB - cA;
    const float fT = ((*this - cA) | cD) / cD.LengthSquare();
    return (*this - (cA + cD * fT)).Length();
}

float Vector::DistanceFromSegment(const Vector &cA, const Vector &cB) const
{
    const Vector cD = cB - cA;
    float fT = ((*this - cA) | cD) / cD.LengthSquare();
    if (fT < 0.0f)
        fT = 0.0f;
    else if (fT > 1.0f)
        fT = 1.0f;
    return (*this - (cA + cD * fT)).Length();
}

float Vector::DistanceFromTriangleSquared(const Vector &cA, const Vector &cB, const Vector &cC, float *pWeights) const
{
    // The region method: minimise |a + s·E0 + t·E1 − p|² over the triangle s, t ≥ 0, s + t ≤ 1
    // by classifying where the unconstrained minimum lies in the (s, t) plane.
    const Vector cE0 = cB - cA;
    const Vector cE1 = cC - cA;
    const Vector cD = cA - *this;
    const float fA00 = cE0 | cE0;
    const float fA01 = cE0 | cE1;
    const float fA11 = cE1 | cE1;
    const float fB0 = cE0 | cD;
    const float fB1 = cE1 | cD;
    const float fC = cD | cD;
    const float fDet = std::fabs(fA00 * fA11 - fA01 * fA01);
    float fS = fA01 * fB1 - fA11 * fB0;
    float fT = fA01 * fB0 - fA00 * fB1;
    float fD2;

    // Closest point on edge E0 (t = 0) or E1 (s = 0), clamped to the edge.
    auto EdgeE0 = [&]() {
        if (fB0 >= 0.0f)
        {
            fS = 0.0f;
            fD2 = fC;
        }
        else if (-fB0 >= fA00)
        {
            fS = 1.0f;
            fD2 = fA00 + 2.0f * fB0 + fC;
        }
        else
        {
            fS = -fB0 / fA00;
            fD2 = fB0 * fS + fC;
        }
    };
    auto EdgeE1 = [&]() {
        if (fB1 >= 0.0f)
        {
            fT = 0.0f;
            fD2 = fC;
        }
        else if (-fB1 >= fA11)
        {
            fT = 1.0f;
            fD2 = fA11 + 2.0f * fB1 + fC;
        }
        else
        {
            fT = -fB1 / fA11;
            fD2 = fB1 * fT + fC;
        }
    };
    auto Interior = [&]() {
        return fS * (fA00 * fS + fA01 * fT + 2.0f * fB0) + fT * (fA01 * fS + fA11 * fT + 2.0f * fB1) + fC;
    };

    if (fS + fT <= fDet)
    {
        if (fS < 0.0f)
        {
            if (fT < 0.0f)
            {
                if (fB0 < 0.0f)
                {
                    fT = 0.0f;
                    EdgeE0();
                }
                else
                {
                    fS = 0.0f;
                    EdgeE1();
                }
            }
            else
            {
                fS = 0.0f;
                EdgeE1();
            }
        }
        else if (fT < 0.0f)
        {
            fT = 0.0f;
            EdgeE0();
        }
        else
        {
            const float fInvDet = 1.0f / fDet;
            fS *= fInvDet;
            fT *= fInvDet;
            fD2 = Interior();
        }
    }
    else
    {
        const float fDenom = fA00 - 2.0f * fA01 + fA11;
        // Beyond the edge s + t = 1 and past one of the other two: the two cases are mirror
        // images with the roles of s and t swapped (u is the one below zero).
        auto Corner = [&](float &fU, float &fV, float fAUU, float fAVV, float fBU, float fBV) {
            const float fTmp0 = fA01 + fBU;
            const float fTmp1 = fAVV + fBV;
            if (fTmp1 > fTmp0)
            {
                const float fNumer = fTmp1 - fTmp0;
                if (fNumer >= fDenom)
                {
                    fU = 1.0f;
                    fV = 0.0f;
                    fD2 = fAUU + 2.0f * fBU + fC;
                }
                else
                {
                    fU = fNumer / fDenom;
                    fV = 1.0f - fU;
                    fD2 = Interior();
                }
            }
            else
            {
                fU = 0.0f;
                if (fTmp1 <= 0.0f)
                {
                    fV = 1.0f;
                    fD2 = fAVV + 2.0f * fBV + fC;
                }
                else if (fBV >= 0.0f)
                {
                    fV = 0.0f;
                    fD2 = fC;
                }
                else
                {
                    fV = -fBV / fAVV;
                    fD2 = fBV * fV + fC;
                }
            }
        };
        if (fS < 0.0f)
            Corner(fS, fT, fA00, fA11, fB0, fB1);
        else if (fT < 0.0f)
            Corner(fT, fS, fA11, fA00, fB1, fB0);
        else
        {
            const float fNumer = fA11 + fB1 - fA01 - fB0;
            if (fNumer <= 0.0f)
            {
                fS = 0.0f;
                fT = 1.0f;
                fD2 = fA11 + 2.0f * fB1 + fC;
            }
            else if (fNumer >= fDenom)
            {
                fS = 1.0f;
                fT = 0.0f;
                fD2 = fA00 + 2.0f * fB0 + fC;
            }
            else
            {
                fS = fNumer / fDenom;
                fT = 1.0f - fS;
                fD2 = Interior();
            }
        }
    }

    // The expanded forms can round slightly below zero for points in the plane.
    if (fD2 < 0.0f)
        fD2 = 0.0f;
    if (pWeights)
    {
        pWeights[0] = 1.0f - fS - fT;
        pWeights[1] = fS;
        pWeights[2] = fT;
    }
    return fD2;
}

Vector &Vector::Relocate2D(const Vector &cA, const Vector &cB)
{
    // Drop the axis along which the plane of a and b is seen edge-on the least.
    const Vector cN = cA & cB;
    const float fNX = std::fabs(cN.x), fNY = std::fabs(cN.y), fNZ = std::fabs(cN.z);
    float fAX, fAY, fBX, fBY;
    if (fNX >= fNY && fNX >= fNZ)
    {
        fAX = cA.z;
        fAY = cA.y;
        fBX = cB.z;
        fBY = cB.y;
        x = z;
    }
    else if (fNY > fNZ)
    {
        fAX = cA.x;
        fAY = cA.z;
        fBX = cB.x;
        fBY = cB.z;
        y = z;
    }
    else
    {
        fAX = cA.x;
        fAY = cA.y;
        fBX = cB.x;
        fBY = cB.y;
    }
    const float fPX = x, fPY = y;
    const float fEps = s_fRelocateEpsilon;
    float fS, fT;
    if (std::fabs(fAX) > fEps || std::fabs(fAY) < std::fabs(fAX))
    {
        const float fBYReduced = fBY - fAY * fBX / fAX;
        if (std::fabs(fBYReduced) < fEps)
        {
            fS = fPX / fAX;
            fT = 0.0f;
        }
        else
        {
            fT = (fPY - fPX * fAY / fAX) / fBYReduced;
            fS = (fPX - fT * fBX) / fAX;
        }
    }
    else if (std::fabs(fBX) >= fEps)
    {
        fT = fPX / fBX;
        fS = std::fabs(fAY) <= fEps ? 0.0f : (fPY - fT * fBY) / fAY;
    }
    else if (std::fabs(fAY) <= fEps)
    {
        fS = 0.0f;
        fT = std::fabs(fBY) > fEps ? fPY / fBY : 0.0f;
    }
    else
    {
        fS = fPY / fAY;
        fT = 0.0f;
    }
    x = fS;
    y = fT;
    return *this;
}

bool Vector::Relocate2DQuad(const Vector &cA, const Vector &cB, const Vector &cC, const Vector &cD)
{
    const Vector cE(cA.x - x, cA.y - y, 0.0f);
    const Vector cF(cB.x - cA.x, cB.y - cA.y, 0.0f);
    const Vector cG(cC.x - cA.x, cC.y - cA.y, 0.0f);
    const Vector cH(cA.x + cD.x - cC.x - cB.x, cA.y + cD.y - cC.y - cB.y, 0.0f);
    float fU, fV;
    if (std::fabs(cG.x) <= std::fabs(cF.x))
        SolveBilinear(cE, cG, cF, cH, fV, fU);
    else
        SolveBilinear(cE, cF, cG, cH, fU, fV);
    x = fU;
    y = fV;
    return true;
}

bool Vector::RelocateQuad(const Vector &cA, const Vector &cB, const Vector &cC, const Vector &cD)
{
    // The diagonals span the quad's plane well for any convex quad.
    const Vector cP = cD - cA;
    const Vector cQ = cC - cB;
    auto Map = [&](const Vector &cPoint) { return Vector(cPoint | cP, cPoint | cQ, 0.0f); };
    Vector cPoint = Map(*this);
    const bool bResult = cPoint.Relocate2DQuad(Map(cA), Map(cB), Map(cC), Map(cD));
    Set(cPoint.x, cPoint.y, 0.0f);
    return bResult;
}

Vector &Vector::Relocate(const Vector &, const Vector &, const Vector &)
{
    return *this;
}

} // namespace kalvex
