/*
 * Checks the 4×4 matrix against Eigen, the quaternion class and hand-worked numbers. Two
 * conventions run through the cases: vector times matrix treats the vector as a row with the
 * translation in row 3, while matrix times vector treats it as a column and takes the translation
 * from column 3. The same rotation therefore turns opposite ways in the two products. Exact
 * comparison is used for whole-number arithmetic and copies, tolerances where trigonometry,
 * division or an approximate reciprocal comes in.
 */
#include "Matrix.h"
#include "Quaternion.h"

#include "foundation/GeometryExpect.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>

using namespace kalvex;
using kalvex::test::RandomGeometry;
using kalvex::test::VectorNear;
using kalvex::test::s_fPi;
using kalvex::test::Identity;
using kalvex::test::MatrixNear;

namespace {


// Our storage is row after row, so a row-major Eigen map holds the same matrix.
using EigenRowMajor = Eigen::Matrix<float, 4, 4, Eigen::RowMajor>;

// The map only views the matrix's floats; returning it as EigenRowMajor copies them, so the result
// stays valid when cM changes or goes away.
EigenRowMajor ToEigen(const Matrix &cM)
{
    return Eigen::Map<const EigenRowMajor>(static_cast<const float *>(cM));
}


// Moves points in the row convention, p * M, because the offset goes into row 3.
Matrix Translation(const Vector &cT)
{
    Matrix cM = Identity();
    cM.SetRow(3, cT);
    return cM;
}

// Entries in [−1, 1] plus 3 on the diagonal: well conditioned, so the inverse is accurate.
Matrix RandomWellConditioned(RandomGeometry &cRandom)
{
    Matrix cM;
    // Indices 0, 5, 10 and 15 are the diagonal, which is what i % 5 == 0 selects.
    for (int i = 0; i < 16; ++i)
        cM[i] = cRandom.Uniform(-1.0f, 1.0f) + (i % 5 == 0 ? 3.0f : 0.0f);
    return cM;
}


} // namespace

TEST(Matrix, EulerAnglesRoundTripIntoZeroToTwoPi)
{
    struct Case
    {
        Vector cAngles, cExpected;
    };
    // Negative angles come back with a full turn added, for example −0.3 as about 5.983, so the
    // expected values are built from this constant.
    const float fTwoPi = 6.2831855f;
    const Case aCases[] = {
        {Vector(0.3f, 0.5f, 0.7f), Vector(0.3f, 0.5f, 0.7f)},
        {Vector(-0.3f, 0.0f, 0.0f), Vector(fTwoPi - 0.3f, 0.0f, 0.0f)},
        {Vector(1.0f, -0.4f, 3.0f), Vector(1.0f, fTwoPi - 0.4f, 3.0f)},
        {Vector(0.0f, 0.0f, -2.0f), Vector(0.0f, 0.0f, fTwoPi - 2.0f)},
        // Gimbal lock at y = π/2: x and z turn about one axis, so x is 0 and z takes x + z.
        {Vector(0.3f, s_fPi / 2.0f, 0.7f), Vector(0.0f, s_fPi / 2.0f, 1.0f)},
    };
    for (const Case &cCase : aCases)
    {
        Matrix cM;
        cM.FromEuler(cCase.cAngles);
        EXPECT_TRUE(VectorNear(cM.ToEuler(), cCase.cExpected, 2e-5f))
            << cCase.cAngles.x << " " << cCase.cAngles.y << " " << cCase.cAngles.z;
    }
}

TEST(Matrix, FromEulerIsTheProductOfAxisRotations)
{
    // Rx(x)·Ry(y)·Rz(z) with the column-convention rotations of each axis.
    const float fX = 0.4f, fY = -1.1f, fZ = 2.3f;
    // All three angles are non-zero and differ, so a swapped factor or a wrong sign would show up
    // in the product.
    Matrix cM;
    cM.FromEuler(Vector(fX, fY, fZ));
    const Eigen::Matrix3f cExpected = (Eigen::AngleAxisf(fX, Eigen::Vector3f::UnitX()) *
                                       Eigen::AngleAxisf(fY, Eigen::Vector3f::UnitY()) *
                                       Eigen::AngleAxisf(fZ, Eigen::Vector3f::UnitZ()))
                                          .toRotationMatrix();
    const Eigen::Matrix3f cActual = ToEigen(cM).topLeftCorner<3, 3>();
    EXPECT_TRUE(cActual.isApprox(cExpected, 1e-5f));
    // The Eigen comparison covers the upper 3×3 block alone; the fourth row and column are sampled
    // here.
    EXPECT_EQ(cM(3, 3), 1.0f);
    EXPECT_EQ(cM(0, 3), 0.0f);
    EXPECT_EQ(cM(3, 0), 0.0f);
}

TEST(Matrix, QuarterTurnsAboutZMapXToMinusY)
{
    // Both ways of building the quarter turn must agree in direction: as a row vector, x goes to
    // −y.
    Matrix cEuler;
    cEuler.FromEuler(Vector(0.0f, 0.0f, s_fPi / 2.0f));
    EXPECT_TRUE(VectorNear(Vector(1.0f, 0.0f, 0.0f) * cEuler, Vector(0.0f, -1.0f, 0.0f), 1e-6f));
    Matrix cAxisAngle;
    cAxisAngle.FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), s_fPi / 2.0f);
    EXPECT_TRUE(VectorNear(Vector(1.0f, 0.0f, 0.0f) * cAxisAngle, Vector(0.0f, -1.0f, 0.0f), 1e-6f));
    // The column convention turns the other way.
    EXPECT_TRUE(VectorNear(cAxisAngle * Vector(1.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f), 1e-6f));
}

TEST(Matrix, FromAxisAngleEqualsTheQuaternionOfTheOppositeAngle)
{
    RandomGeometry cRandom(3);
    for (int i = 0; i < 100; ++i)
    {
        // Any length of axis, including the x axis, where the helper axis changes.
        const Vector cAxis = i == 0 ? Vector(2.0f, 0.0f, 0.0f) : cRandom.Direction() * cRandom.Uniform(0.5f, 4.0f);
        // The quaternion gets the negated angle because its matrix turns the other way for the
        // same axis and angle.
        const float fAngle = cRandom.Uniform(-3.0f, 3.0f);
        Matrix cM;
        cM.FromAxisAngle(cAxis, fAngle);
        EXPECT_TRUE(MatrixNear(cM, Quaternion(cAxis, -fAngle).ToMatrix(), 2e-6f)) << "case " << i;
    }
}

TEST(Matrix, RigidityAndIdentityAreExactTests)
{
    RandomGeometry cRandom(5);
    for (int i = 0; i < 100; ++i)
    {
        Matrix cM;
        // Angles up to ±7 go past a full turn of about 6.283. The rounding of sines and cosines
        // must not make IsRigid fail.
        cM.FromEuler(cRandom.InCube(7.0f));
        EXPECT_TRUE(cM.IsRigid());
    }
    EXPECT_TRUE(Translation(Vector(100.0f, -5.0f, 3.0f)).IsRigid());
    // Orthogonal rows are not enough: doubling the identity keeps them orthogonal but makes their
    // length 2.
    EXPECT_FALSE((Identity() * 2.0f).IsRigid());
    Matrix cSheared = Identity();
    cSheared(0, 1) = 0.01f; // rows 0 and 1 no longer orthogonal
    EXPECT_FALSE(cSheared.IsRigid());

    EXPECT_TRUE(Identity().IsIdentity());
    Matrix cAlmost = Identity();
    // Floats just above 1 are about 1.19e-7 apart, so 1 + 1e-7 rounds to the next float and not
    // back to 1. The ASSERT below confirms that the sum really differs, without which the check
    // would mean nothing.
    cAlmost(0, 0) = 1.0f + 1e-7f;
    ASSERT_NE(cAlmost(0, 0), 1.0f);
    EXPECT_FALSE(cAlmost.IsIdentity());
    EXPECT_FALSE(Translation(Vector(0.0f, 0.0f, 1e-30f)).IsIdentity());
}

TEST(Matrix, InvertUndoesARigidMotion)
{
    Matrix cRotation;
    cRotation.FromEuler(Vector(0.3f, -1.2f, 2.0f));
    // In the row convention the left factor acts first: p * (R * T) is (p * R) * T.
    const Matrix cM = cRotation * Translation(Vector(5.0f, -3.0f, 7.0f)); // rotate, then translate
    Matrix cInverse = cM;
    cInverse.Invert();
    // The inverse is checked from both sides, since each product combines the rounded elements
    // differently.
    EXPECT_TRUE(MatrixNear(cInverse * cM, Identity(), 2e-6f));
    EXPECT_TRUE(MatrixNear(cM * cInverse, Identity(), 2e-6f));
    const Vector cP(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(VectorNear((cP * cM) * cInverse, cP, 1e-5f));
}

TEST(Matrix, InvertOfASingularMatrixGivesNonFiniteElementsWithoutError)
{
    Matrix cZero;
    // A zero matrix has determinant 0, so the inverse would need a division by zero. Invert
    // reports nothing; a caller that may hold a singular matrix has to look for non-finite
    // elements itself.
    for (int i = 0; i < 16; ++i)
        cZero[i] = 0.0f;
    EXPECT_NO_THROW(cZero.Invert());
    bool bAllFinite = true;
    for (int i = 0; i < 16; ++i)
        bAllFinite = bAllFinite && std::isfinite(cZero[i]);
    EXPECT_FALSE(bAllFinite);
}

TEST(Matrix, ProductsAndInversesAgreeWithEigen)
{
    RandomGeometry cRandom(13);
    for (int i = 0; i < 200; ++i)
    {
        const Matrix cA = RandomWellConditioned(cRandom), cB = RandomWellConditioned(cRandom);
        const EigenRowMajor cEigenA = ToEigen(cA), cEigenB = ToEigen(cB);
        EXPECT_TRUE(ToEigen(cA * cB).isApprox(cEigenA * cEigenB, 1e-6f)) << "case " << i;
        // The in-place product must equal the plain one exactly, which fails if elements of the
        // left factor are overwritten while still needed.
        Matrix cProduct = cA;
        cProduct *= cB;
        EXPECT_EQ(cProduct, cA * cB);
        EXPECT_TRUE(ToEigen(cA + cB).isApprox(cEigenA + cEigenB, 1e-7f));
        // The approximate reciprocal differs between processor makers: tolerance, not bits.
        Matrix cInverse = cA;
        cInverse.Invert();
        EXPECT_TRUE(ToEigen(cInverse).isApprox(cEigenA.inverse(), 1e-5f)) << "case " << i;
    }
}

TEST(Matrix, PointTransformsFollowTheRowConvention)
{
    // Rows 0..2 are the images of the axes, row 3 the translation; column 3 is the
    // homogeneous part.
    const Matrix cM(1.0f, 2.0f, 3.0f, 0.5f,
                    4.0f, 5.0f, 6.0f, 0.25f,
                    7.0f, 8.0f, 9.0f, 0.125f,
                    10.0f, 11.0f, 12.0f, 2.0f);
    const Vector cV(1.0f, -1.0f, 2.0f);
    // The linear part is (11, 13, 15). Row 3 is added w times: not at all for w = 0, once for a
    // point, giving (21, 24, 27), and twice for w = 2, giving (31, 35, 39).
    const Vector cLinear(1.0f - 4.0f + 14.0f, 2.0f - 5.0f + 16.0f, 3.0f - 6.0f + 18.0f);
    EXPECT_EQ(cM.TransformDirection(cV), cLinear);
    EXPECT_EQ(cM.Transform(cV, 0.0f), cLinear);
    EXPECT_EQ(cV * cM, cLinear + Vector(10.0f, 11.0f, 12.0f));
    float fW = 0.0f;
    EXPECT_EQ(cM.Transform(cV, 2.0f, fW), cLinear + Vector(20.0f, 22.0f, 24.0f));
    // Column 3 weighted by (1, −1, 2, 2) gives 0.5 − 0.25 + 0.25 + 4 = 4.5, which is the divisor
    // of the projected result below.
    EXPECT_EQ(fW, 0.5f - 0.25f + 0.25f + 4.0f);
    EXPECT_TRUE(VectorNear(cM.ProjectedTransform(cV, 2.0f), (cLinear + Vector(20.0f, 22.0f, 24.0f)) / 4.5f, 1e-5f));
    // Matrix·Vector treats v as a column: rows dotted with (v, 1), translation from column 3.
    EXPECT_EQ(cM * cV, Vector(1.0f - 2.0f + 6.0f + 0.5f, 4.0f - 5.0f + 12.0f + 0.25f, 7.0f - 8.0f + 18.0f + 0.125f));
    // A zero fourth component is not an error: the projection is infinite.
    EXPECT_TRUE(std::isinf(Identity().ProjectedTransform(Vector(1.0f, 0.0f, 0.0f), 0.0f).x));
}

TEST(Matrix, ElementAccessTransposeAndScaling)
{
    // The first value, 0.1, has no exact binary form, so it shows the narrowing from double to
    // float. The others equal their index, which makes element (2, 3) equal to 2 · 4 + 3 = 11.
    const double aDoubles[16] = {0.1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    Matrix cM(aDoubles);
    EXPECT_EQ(cM(0, 0), float(0.1));
    EXPECT_EQ(cM(2, 3), 11.0f);
    Matrix cT = cM;
    cT.Transpose();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(cT(r, c), cM(c, r));
    // Scaling covers all 16 elements, column 3 included: element (1, 3) goes from 7 to 14, and
    // SetRow then replaces the first three elements of its row without touching it.
    cM *= 2.0f;
    EXPECT_EQ(cM(3, 2), 28.0f);
    cM.SetRow(1, Vector(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(cM(1, 2), -3.0f);
    EXPECT_EQ(cM(1, 3), 14.0f); // column 3 kept
}
