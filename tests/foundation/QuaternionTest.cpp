#include "Quaternion.h"

#include "foundation/GeometryExpect.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cmath>

using namespace kalvex;
using kalvex::test::RandomGeometry;
using kalvex::test::VectorNear;
using kalvex::test::s_fPi;

namespace {


// The same rotation whatever the sign: q and −q are one rotation.
testing::AssertionResult SameRotation(const Quaternion &cActual, const Quaternion &cExpected, float fTolerance)
{
    const float fSign = (cActual | cExpected) < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(fSign * cActual[i] - cExpected[i]) <= fTolerance))
            return testing::AssertionFailure() << "(" << cActual.w << ", " << cActual.x << ", " << cActual.y << ", "
                                               << cActual.z << ") differs from (" << cExpected.w << ", " << cExpected.x
                                               << ", " << cExpected.y << ", " << cExpected.z << ")";
    return testing::AssertionSuccess();
}

} // namespace

TEST(Quaternion, QuarterTurnAboutZMapsXToY)
{
    const Quaternion cQ(Vector(0.0f, 0.0f, 1.0f), s_fPi / 2.0f);
    const Vector cX(1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(VectorNear(cQ.Transform(cX), Vector(0.0f, 1.0f, 0.0f), 1e-6f));
    const Matrix cM = cQ.ToMatrix();
    EXPECT_TRUE(VectorNear(cX * cM, Vector(0.0f, 1.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(SameRotation(Quaternion(cM), cQ, 1e-6f));
    // A zero axis normalises to (0, 1, 0).
    EXPECT_TRUE(SameRotation(Quaternion(Vector(), s_fPi), Quaternion(0.0f, 0.0f, 1.0f, 0.0f), 1e-6f));
}

TEST(Quaternion, MatrixConversionTakesEachBranch)
{
    // Diagonal rotations by π: the trace is −1, so the largest diagonal element decides.
    struct Case
    {
        Matrix cM;
        Quaternion cExpected;
    };
    const Case aCases[] = {
        {Matrix(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1), Quaternion(0.0f, 1.0f, 0.0f, 0.0f)},
        {Matrix(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1), Quaternion(0.0f, 0.0f, 1.0f, 0.0f)},
        {Matrix(-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), Quaternion(0.0f, 0.0f, 0.0f, 1.0f)},
    };
    for (const Case &cCase : aCases)
    {
        const Quaternion cQ(cCase.cM);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(cQ[i], cCase.cExpected[i]) << "component " << i;
    }
    // Near-π rotations about tilted axes take the same branches and still invert ToMatrix,
    // also a tenth of a degree short of π, where the trace form had lost its precision.
    for (const Vector &cAxis : {Vector(1.0f, 0.2f, 0.1f), Vector(0.1f, 1.0f, -0.2f), Vector(0.2f, -0.1f, 1.0f),
                                Vector(1.0f, 2.0f, 3.0f)})
        for (const float fAngle : {s_fPi, s_fPi * (179.9f / 180.0f)})
        {
            const Quaternion cQ(cAxis, fAngle);
            EXPECT_TRUE(SameRotation(Quaternion(cQ.ToMatrix()), cQ, 1e-6f));
        }
}

TEST(Quaternion, IndexOutsideZeroToThreeGivesZero)
{
    const Quaternion cQ(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(cQ[0], 1.0f);
    EXPECT_EQ(cQ[3], 4.0f);
    EXPECT_EQ(cQ[4], 0.0f);
    EXPECT_EQ(cQ[-1], 0.0f);
}

TEST(Quaternion, ProductsAndMatricesAgreeWithEigen)
{
    RandomGeometry cRandom(17);
    for (int i = 0; i < 200; ++i)
    {
        const Quaternion cA(cRandom.Direction(), cRandom.Uniform(-6.0f, 6.0f));
        const Quaternion cB(cRandom.Direction(), cRandom.Uniform(-6.0f, 6.0f));
        const Eigen::Quaternionf cEigenA(cA.w, cA.x, cA.y, cA.z), cEigenB(cB.w, cB.x, cB.y, cB.z);
        const Quaternion cProduct = cA * cB;
        const Eigen::Quaternionf cEigenProduct = cEigenA * cEigenB;
        EXPECT_TRUE(SameRotation(cProduct, Quaternion(cEigenProduct.w(), cEigenProduct.x(), cEigenProduct.y(),
                                                      cEigenProduct.z()),
                                 1e-6f));
        // Eigen's matrix acts on columns; ours on rows: one is the transpose of the other.
        const Eigen::Matrix3f cEigenMatrix = cEigenA.toRotationMatrix();
        const Matrix cM = cA.ToMatrix();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(cM(r, c), cEigenMatrix(c, r), 1e-6f);
        EXPECT_EQ(cM(3, 3), 1.0f);
        // And back: the quaternion of Eigen's (transposed) matrix is the same rotation. The
        // conversion divides by its largest component (at least ½), so rounding stays small
        // at every angle.
        const Eigen::Quaternionf cEigenBack(cEigenMatrix);
        const float fTolerance = 2e-6f;
        EXPECT_TRUE(SameRotation(Quaternion(cM), Quaternion(cEigenBack.w(), cEigenBack.x(), cEigenBack.y(), cEigenBack.z()),
                                 fTolerance))
            << "case " << i;
        const Vector cP = cRandom.InCube(2.0f);
        const Eigen::Vector3f cEigenP = cEigenA * Eigen::Vector3f(cP.x, cP.y, cP.z);
        EXPECT_TRUE(VectorNear(cA.Transform(cP), Vector(cEigenP.x(), cEigenP.y(), cEigenP.z()), 1e-5f));
    }
}

TEST(Quaternion, ConjugateInvertsAUnitQuaternionAndTransformScalesByLengthSquared)
{
    const Quaternion cQ(Vector(1.0f, 2.0f, 3.0f), 0.8f);
    Quaternion cInverse = cQ;
    cInverse.Invert();
    EXPECT_TRUE(SameRotation(cQ * cInverse, Quaternion(), 1e-6f));
    EXPECT_NEAR(cQ.Length(), 1.0f, 1e-6f);
    // No division by the squared length: a quaternion of length 2 scales by 4.
    const Vector cP(0.5f, -1.0f, 2.0f);
    EXPECT_TRUE(VectorNear((cQ * 2.0f).Transform(cP), cQ.Transform(cP) * 4.0f, 1e-5f));
    Quaternion cZero = cQ;
    EXPECT_EQ(cZero.SetZero().LengthSquare(), 0.0f);
    EXPECT_EQ(cZero.SetIdentity()[0], 1.0f);
    EXPECT_EQ((cQ - cQ).LengthSquare(), 0.0f);
    EXPECT_TRUE(SameRotation(-cQ, cQ, 0.0f));
}
