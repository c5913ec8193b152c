#pragma once
// Comparisons and random inputs shared by the geometry value-type tests.

#include "Matrix.h"
#include "Vector.h"

#include <gtest/gtest.h>

#include <random>

namespace kalvex::test {

inline constexpr float s_fPi = 3.14159265358979f;

inline Matrix Identity()
{
    Matrix cM;
    return cM.SetIdentity();
}

// Every element within the absolute tolerance; names the first one that is not.
inline testing::AssertionResult MatrixNear(const Matrix &cActual, const Matrix &cExpected, float fTolerance)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(cActual[i] - cExpected[i]) <= fTolerance))
            return testing::AssertionFailure() << "element (" << i / 4 << ", " << i % 4 << ") is " << cActual[i]
                                               << ", expected " << cExpected[i];
    return testing::AssertionSuccess();
}

// Every component within the absolute tolerance; prints both vectors on failure.
inline testing::AssertionResult VectorNear(const Vector &cActual, const Vector &cExpected, float fTolerance)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(cActual[i] - cExpected[i]) <= fTolerance))
            return testing::AssertionFailure() << "(" << cActual.x << ", " << cActual.y << ", " << cActual.z
                                               << ") is not within " << fTolerance << " of (" << cExpected.x << ", "
                                               << cExpected.y << ", " << cExpected.z << ")";
    return testing::AssertionSuccess();
}

// A fixed-seed source of uniform floats and vectors, so failures reproduce.
class RandomGeometry
{
public:
    explicit RandomGeometry(unsigned int iSeed) : m_cEngine(iSeed) {}

    float Uniform(float fLow, float fHigh) { return std::uniform_real_distribution<float>(fLow, fHigh)(m_cEngine); }
    Vector InCube(float fHalfSize)
    {
        return Vector(Uniform(-fHalfSize, fHalfSize), Uniform(-fHalfSize, fHalfSize), Uniform(-fHalfSize, fHalfSize));
    }
    // A direction of length between 0.5 and 1, never close to zero.
    Vector Direction()
    {
        Vector cV;
        do
            cV = InCube(1.0f);
        while (cV.Length() < 0.5f || cV.Length() > 1.0f);
        return cV;
    }

private:
    std::mt19937 m_cEngine;
};

} // namespace kalvex::test
