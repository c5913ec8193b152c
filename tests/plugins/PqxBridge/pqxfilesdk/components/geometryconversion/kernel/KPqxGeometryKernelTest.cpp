/*
 * Holds the vector algebra to fixed results first and then compares it with Eigen on random input.
 * Exact equality is used where a result must come out bit for bit, and a near comparison where
 * square roots or trigonometry may round. The fixed cases concentrate on borders: lengths at the
 * tolerance, invalid directions, opposite directions and NaN. The random test draws from a fixed
 * seed, so a failing index can be reproduced.
 */
#include "geometryconversion/kernel/VectorAlgebra.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace pqxsdk_2012_0;

TEST(PqxGeometryKernel, TolerancesAndAngleConstantsHaveTheirExactValues)
{
    EXPECT_EQ(kGeometryTolerance.epsilon, 1e-12);
    EXPECT_EQ(kGeometryTolerance.epsilonSquared, 1e-24);
    EXPECT_EQ(kGeometryTolerance.angularSinSquared, 3.046174197867056e-14);
    EXPECT_EQ(kGeometryTolerance.angularCos, 0.9999999999999848);
    EXPECT_EQ(&GeometryTolerance::Get(), &kGeometryTolerance);
    const GeometryTolerance lRecomputed;
    EXPECT_EQ(lRecomputed.epsilon, kGeometryTolerance.epsilon);
    EXPECT_EQ(lRecomputed.epsilonSquared, kGeometryTolerance.epsilonSquared);
    // The gap to the next double is one unit in the last place, so the angular values may differ
    // by that much, while the epsilons above must match exactly.
    EXPECT_LE(std::fabs(lRecomputed.angularSinSquared - kGeometryTolerance.angularSinSquared),
              std::nextafter(kGeometryTolerance.angularSinSquared, 1.0) - kGeometryTolerance.angularSinSquared);
    EXPECT_LE(std::fabs(lRecomputed.angularCos - kGeometryTolerance.angularCos),
              std::nextafter(kGeometryTolerance.angularCos, 2.0) - kGeometryTolerance.angularCos);
    EXPECT_EQ(DegreesToRadians(1.0), 0.017453292519943295);
    EXPECT_EQ(RadiansToDegrees(1.0), 57.29577951308232);
    EXPECT_EQ(kTwoPi, 2.0 * M_PI);
    EXPECT_EQ(kHalfPi, M_PI / 2.0);
}

TEST(PqxGeometryKernel, VectorCasesGiveTheirStatedResults)
{
    // A length equal to the epsilon of 1e-12 is still too short: the direction becomes invalid and
    // zero. At 2e-12 it is normalised.
    const UnitVec3d lTiny(1e-12, 0.0, 0.0);
    EXPECT_FALSE(lTiny.valid);
    EXPECT_EQ(Vec3d(lTiny), Vec3d(0.0, 0.0, 0.0));
    const UnitVec3d lSmall(2e-12, 0.0, 0.0);
    EXPECT_TRUE(lSmall.valid);
    EXPECT_EQ(Vec3d(lSmall), Vec3d(1.0, 0.0, 0.0));
    Vec3d lZero(1e-12, 0.0, 0.0);
    EXPECT_FALSE(Normalize(lZero));
    EXPECT_EQ(lZero, Vec3d(0.0, 0.0, 0.0));

    // The length is 5e-13, below the epsilon. Unlike the Vec3d overload above, which zeroes its
    // argument, the Vec2d overload leaves a vector that is too short unchanged.
    Vec2d lShort(3e-13, 4e-13);
    EXPECT_FALSE(Normalize(lShort));
    EXPECT_EQ(lShort, Vec2d(3e-13, 4e-13));
    Vec2d lLong(3.0, 4.0);
    EXPECT_TRUE(Normalize(lLong));
    EXPECT_DOUBLE_EQ(lLong.x, 0.6);

    // The result is perpendicular but not unit length: (0, 2, -2) has length 2√2. Callers that
    // need a direction must normalise it.
    EXPECT_EQ(AnyPerpendicular(Vec3d(1.0, 1.0, 1.0)), Vec3d(0.0, 2.0, -2.0));
    EXPECT_EQ(AnyPerpendicular(Vec3d(0.0, 0.0, 1.0)), Vec3d(0.0, -1.0, 0.0));

    double lAngle = 0.0;
    // An invalid direction reports false and still writes a right angle over the preset 0.
    EXPECT_FALSE(AngleBetweenChecked(AxisX, UnitVec3d(), lAngle));
    EXPECT_EQ(lAngle, kHalfPi);
    const UnitVec3d lSkew(1.0, 1.0, 1.0);
    EXPECT_EQ(AngleBetween(lSkew, lSkew), 0.0);
    EXPECT_EQ(AngleBetween(AxisX, AxisX), 0.0);

    const Vec3d p(1.0, 0.0, 0.0);
    const Vec3d q(0.0, 1.0, 0.0);
    const UnitVec3d lAlongMinusQ(0.0, -1.0, 0.0);
    // Minus q lies three quarters of a turn from p towards q. The flag selects 3π/2 or the signed
    // equivalent -π/2.
    EXPECT_DOUBLE_EQ(PolarAngle(lAlongMinusQ, p, q, true), 3.0 * M_PI / 2.0);
    EXPECT_DOUBLE_EQ(PolarAngle(lAlongMinusQ, p, q, false), -M_PI / 2.0);
    EXPECT_EQ(PolarAngle(UnitVec3d(), p, q, true), 0.0);

    // Opposite directions fix no plane of rotation, so the test asks for a valid direction
    // perpendicular to both, not a particular one.
    const UnitVec3d lHalfway = SlerpDirection(AxisX, -AxisX, 0.5);
    EXPECT_TRUE(lHalfway.valid);
    EXPECT_NEAR(Dot(lHalfway, AxisX), 0.0, 1e-15);
    EXPECT_EQ(SlerpDirection(lSkew, lSkew, 0.3), lSkew);
    // Length and direction are interpolated separately: lengths 2 and 4 give 3, at 45 degrees.
    const Vec3d lBetween = SlerpVector(Vec3d(2.0, 0.0, 0.0), Vec3d(0.0, 4.0, 0.0), 0.5);
    EXPECT_NEAR(lBetween.x, 3.0 * std::sqrt(0.5), 1e-14);
    EXPECT_NEAR(lBetween.y, 3.0 * std::sqrt(0.5), 1e-14);

    const Vec3d lOne(1.5, -2.0, 7.0);
    EXPECT_EQ(Centroid(1, &lOne), lOne);
    const Vec3d lPair[2] = {{0.0, 0.0, 0.0}, {2.0, 4.0, 6.0}};
    const double lWeights[2] = {0.25, 0.5};
    // The weights are not normalised: they sum to 0.75, and 0.5 · (2, 4, 6) gives (1, 2, 3).
    EXPECT_EQ(WeightedSum(2, lWeights, lPair), Vec3d(1.0, 2.0, 3.0));
    EXPECT_EQ(Midpoint(lPair[0], lPair[1]), Vec3d(1.0, 2.0, 3.0));

    // The comparison is strict, so a difference equal to the tolerance fails. Both 0.5 and 0.4375
    // are exact in binary, so rounding cannot blur the border.
    EXPECT_FALSE(EqualWithin(Vec3d(0.0, 0.0, 0.0), Vec3d(0.5, 0.0, 0.0), 0.5));
    EXPECT_TRUE(EqualWithin(Vec3d(0.0, 0.0, 0.0), Vec3d(0.4375, 0.0, 0.0), 0.5));
    const Vec3d lNan(std::nan(""), 0.0, 0.0);
    EXPECT_FALSE(lNan == lNan);

    // C is 0.01 off a side of length 10, a ratio of 0.001, which lies between the two tolerances.
    // An absolute distance of 0.01 would fail both.
    const Vec3d A(0.0, 0.0, 0.0), B(10.0, 0.0, 0.0), C(5.0, 0.01, 0.0);
    EXPECT_TRUE(AreCollinear(A, B, C, 0.002));
    EXPECT_FALSE(AreCollinear(A, B, C, 0.0009));
    EXPECT_FALSE(AreCollinear(C, A, B, 0.0009)) << "the longest side is chosen whatever the order";

    EXPECT_EQ(Clamp(-1.0, 0.0, 1.0), 0.0);
    EXPECT_EQ(Clamp(2.0, 0.0, 1.0), 1.0);
    EXPECT_EQ(MinOf(3.0, 1.0, 2.0, 0.5), 0.5);
    EXPECT_EQ(MaxOf(3.0, 1.0, 2.0), 3.0);
    EXPECT_EQ(Vec3d(Vec4d(2.0, 4.0, 6.0, 2.0)), Vec3d(1.0, 2.0, 3.0));
}

TEST(PqxGeometryKernel, RandomVectorsHavePerpendicularsAndRotateAsEigenDoes)
{
    std::mt19937_64 lRandom(20270102);
    std::uniform_real_distribution<double> lCoordinate(-10.0, 10.0);
    std::uniform_real_distribution<double> lAngle(-2.0 * M_PI, 2.0 * M_PI);
    for (int i = 0; i < 10000; ++i) {
        const Vec3d v(lCoordinate(lRandom), lCoordinate(lRandom), lCoordinate(lRandom));
        const Vec3d w = AnyPerpendicular(v);
        ASSERT_GT(Length(w), 0.0);
        // The rounding error of a dot product grows with both lengths, so the bound scales with
        // them.
        ASSERT_NEAR(Dot(v, w), 0.0, 1e-12 * Length(v) * Length(w));

        const UnitVec3d k(lCoordinate(lRandom), lCoordinate(lRandom), lCoordinate(lRandom));
        const double a = lAngle(lRandom);
        const Vec3d lRotated = RotateAboutAxis(v, k, a);
        // AngleAxisd expects a unit axis, which k already is after its construction as a
        // UnitVec3d.
        const Eigen::Vector3d lExpected = Eigen::AngleAxisd(a, Eigen::Vector3d(k.x, k.y, k.z)) * Eigen::Vector3d(v.x, v.y, v.z);
        ASSERT_NEAR(lRotated.x, lExpected.x(), 1e-12);
        ASSERT_NEAR(lRotated.y, lExpected.y(), 1e-12);
        ASSERT_NEAR(lRotated.z, lExpected.z(), 1e-12);
    }
}
