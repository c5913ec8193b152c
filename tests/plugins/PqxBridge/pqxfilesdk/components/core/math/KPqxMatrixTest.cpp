// Matrices and their rotation conversions against Eigen, and the affine matrix's products,
// inverses, comparisons and decomposition.
#include "core/math/KPqxAffineMatrix.h"
#include "core/math/KPqxMathFunctions.h"
#include "core/math/KPqxQuaternion.h"

#include "KPqxMathOracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_matrix_test {

// Compares the SDK's matrices with results Eigen computes independently, and pins exact values
// where a convention or an edge case matters. Small helpers build the inputs from angles in
// degrees; Near sets a 3×3 part against Eigen's, while Compare and the operators set SDK matrices
// against each other. Vectors are rows and the translation sits in row 3, so in Rx * Ry * Rz the X
// turn acts first. The random cases use fixed seeds, so a failure comes back on the next run with
// the same toolchain.
KPqxVector4 Angles(double x, double y, double z)
{
    return KPqxVector4(x, y, z, 0);
}

KPqxMatrix FromAngles(const KPqxVector4 &a)
{
    KPqxMatrix m;
    m.SetEulerXYZ(a);
    return m;
}

TEST(KPqxMatrix, EulerXYZAgainstEigenAndBack)
{
    std::mt19937 lRandom(2090);
    std::uniform_real_distribution<double> lAngle(-180.0, 180.0);
    for (int i = 0; i < 10000; ++i) {
        const KPqxVector4 a = Angles(lAngle(lRandom), lAngle(lRandom), lAngle(lRandom));
        const KPqxMatrix m = FromAngles(a);
        ASSERT_TRUE(Near(m, Rx(a[0]) * Ry(a[1]) * Rz(a[2]))) << a[0] << " " << a[1] << " " << a[2];
        // Within the gimbal band (|m02| at least 0.999999) Y is taken as exactly ±90°, so the
        // rebuilt matrix is as near as the band is wide.
        const double lBand = std::abs(m.Get(0, 2)) >= 0.999999 ? 3e-3 : 1e-9;
        // The angles are not compared with the input, because different triples can describe the
        // same rotation. What has to agree is the matrix they rebuild.
        ASSERT_TRUE(Near(FromAngles(m.GetEulerAngles()), Part3(m), lBand)) << "the angles rebuild the matrix";
    }
    struct Case
    {
        KPqxVector4 mIn, mOut;
    };
    // At Y = ±90° X and Z turn about the same axis, so the extraction puts both into X and answers
    // 0 for Z. At -90° they add up, 30 + 20 = 50; at 90° they subtract, -50 - 70 = -120. The third
    // case is away from the band and comes back unchanged.
    for (const Case &c : {Case{Angles(30, -90, 20), Angles(50, -90, 0)}, Case{Angles(-50, 90, 70), Angles(-120, 90, 0)},
                          Case{Angles(10, 20, 30), Angles(10, 20, 30)}}) {
        const KPqxMatrix m = FromAngles(c.mIn);
        const KPqxVector4 lOut = m.GetEulerAngles();
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(lOut[k], c.mOut[k], 1e-9) << c.mIn[0] << " axis " << k;
        EXPECT_TRUE(Near(FromAngles(lOut), Part3(m), 1e-9));
    }
    KPqxMatrix lRotation;
    // Row 3 is filled first to show that SetEulerRotation resets it, whereas SetQuaternion in the
    // next test leaves it alone.
    lRotation[3] = KPqxVector4(5, 6, 7, 8);
    lRotation.SetEulerRotation(Angles(0, 0, 90));
    EXPECT_TRUE(Near(lRotation, Rz(90)));
    EXPECT_EQ(lRotation.GetRow(3), KPqxVector4(0, 0, 0, 1));
    EXPECT_EQ(lRotation.Get(3, 3), 1.0);
    KPqxMatrix lNormalized;
    // 190° lies outside -180..180 and must still give the matrix that SetEulerXYZ makes of it.
    lNormalized.SetEulerXYZNormalized(Angles(190, 10, 0));
    EXPECT_TRUE(Near(lNormalized, Part3(FromAngles(Angles(190, 10, 0))), 1e-12));
}

TEST(KPqxMatrix, QuaternionsScalingAndDirections)
{
    struct Case
    {
        KPqxQuaternion mQ;
        Eigen::Matrix3d mExpected;
    };
    // Quaternions need not have unit length: (0, 0, 0, 2) is still the identity, and so is the
    // zero quaternion, which has no direction to normalise. (0, 0, 1, 1) has equal sine and cosine
    // of the half angle, 45°, so it turns by 90° about Z.
    for (const Case &c : {Case{KPqxQuaternion(0, 0, 0, 0), Eigen::Matrix3d::Identity()},
                          Case{KPqxQuaternion(0, 0, 0, 2), Eigen::Matrix3d::Identity()},
                          Case{KPqxQuaternion(0, 0, 1, 1), Rz(90)}}) {
        KPqxMatrix m;
        m[3] = KPqxVector4(1, 2, 3, 4);
        m.SetQuaternion(c.mQ);
        EXPECT_TRUE(Near(m, c.mExpected, 1e-15));
        EXPECT_EQ(m.GetRow(3), KPqxVector4(1, 2, 3, 4)) << "only the 3x3 part is written";
    }
    std::mt19937 lRandom(29);
    std::uniform_real_distribution<double> lUnit(-1.0, 1.0);
    for (int i = 0; i < 1000; ++i) {
        // Eigen's constructor takes w first and the SDK's takes it last, so the components are
        // handed over by name.
        const Eigen::Quaterniond e = Eigen::Quaterniond(lUnit(lRandom), lUnit(lRandom), lUnit(lRandom), lUnit(lRandom)).normalized();
        KPqxMatrix m;
        m.SetQuaternion(KPqxQuaternion(e.x(), e.y(), e.z(), e.w()));
        ASSERT_TRUE(Near(m, e.toRotationMatrix().transpose(), 1e-14));
        KPqxQuaternion q;
        q.SetFromMatrix(m);
        // q and -q are the same rotation. If the two w differ in sign, the answer is flipped
        // before comparing.
        const double lSign = q[3] * e.w() < 0 ? -1.0 : 1.0;
        ASSERT_NEAR(q[0] * lSign, e.x(), 1e-12);
        ASSERT_NEAR(q[3] * lSign, e.w(), 1e-12);
    }

    KPqxMatrix lScaled;
    lScaled.SetDiagonal(KPqxVector3(2, 3, -1));
    // The rows have lengths 2, 3 and 1, and the determinant is 2 * 3 * -1 = -6. The lengths alone
    // cannot tell which axis was mirrored, so the sign goes to all of them.
    EXPECT_EQ(lScaled.ComputeScaling(), KPqxVector4(-2, -3, -1, 0)) << "a negative determinant negates all three";
    EXPECT_FALSE(lScaled.IsRightHanded());
    lScaled.SetDiagonal(KPqxVector3(2, 3, 1));
    EXPECT_EQ(lScaled.ComputeScaling(), KPqxVector4(2, 3, 1, 0));
    EXPECT_TRUE(lScaled.IsRightHanded());

    KPqxVector4 lAngles(9, 9, 9, 9);
    // The first point is the centre and the other two give directions from it, here (1, 0, 0) and
    // (1, 0.0005, 0). They are close enough to count as equal, and the nines show that the angles
    // are written even then.
    EXPECT_TRUE(KPqxRotationFromDirections(KPqxVector4(1, 1, 1, 1), KPqxVector4(2, 1, 1, 1), KPqxVector4(2, 1.0005, 1, 1), lAngles));
    EXPECT_EQ(lAngles, Angles(0, 0, 0));
    KPqxRotationFromDirections(KPqxVector4(0, 0, 0, 1), KPqxVector4(1, 0, 0, 1), KPqxVector4(-3, 0, 0, 1), lAngles);
    EXPECT_EQ(lAngles, Angles(180, 0, 0));
    KPqxRotationFromDirections(KPqxVector4(0, 0, 0, 1), KPqxVector4(1, 0, 0, 1), KPqxVector4(0, 5, 0, 1), lAngles);
    EXPECT_EQ(lAngles, Angles(0, 0, 90)) << "X turned onto Y";

    // Transposition in place, and a row scaled to nothing still gives finite angles.
    KPqxMatrix lTurned = FromAngles(Angles(10, 20, 30));
    // Source and target are one matrix, so an entry must not be overwritten before its mirror
    // entry has been read.
    lTurned.Transpose(lTurned);
    EXPECT_TRUE(Near(lTurned, (Rx(10) * Ry(20) * Rz(30)).transpose()));
    KPqxMatrix lFlat = FromAngles(Angles(0, 0, 30));
    lFlat[1] = KPqxVector4(0, 0, 0, 0);
    const KPqxVector4 lFlatAngles = lFlat.GetEulerAnglesNormalized();
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(std::isfinite(lFlatAngles[k])) << k;
}

/// The normalised Euler angles the straightforward way: a copy of the matrix whose rows are
/// divided by their signed lengths, then the angles of all nine entries.
KPqxVector4 EulerNormalizedByCopy(const KPqxMatrix &pMatrix)
{
    KPqxMatrix r = pMatrix;
    const KPqxVector4 s = pMatrix.ComputeScaling();
    // A zero scale leaves the row alone instead of dividing by it. Adding 0.0 turns -0.0 into 0.0,
    // which matters because atan2 tells the two zeros apart and the results are compared bit for
    // bit.
    for (int i = 0; i < 3; ++i)
        if (s[i] != 0.0)
            for (int c = 0; c < 3; ++c)
                r[i][c] = r[i][c] / s[i] + 0.0;
    const double d = kPqxRadiansToDegrees;
    // Entry (0, 2) is -sin Y, so a positive one means -90°. The limit is reached about 0.08° short
    // of the right angle; from there X is read from entries that stay large, and Z is 0.
    if (r[0][2] >= 0.999999)
        return KPqxVector4(std::atan2(-r[2][1], -r[2][0]) * d, -90.0, 0.0, 0.0);
    if (r[0][2] <= -0.999999)
        return KPqxVector4(std::atan2(r[1][0], r[1][1]) * d, 90.0, 0.0, 0.0);
    return KPqxVector4(std::atan2(r[1][2], r[2][2]) * d, -std::asin(r[0][2]) * d, std::atan2(r[0][1], r[0][0]) * d,
                       0.0);
}

// Comparing bytes tells 0.0 from -0.0, which == would call equal. The fourth component is not
// looked at.
void ExpectSameEulerBits(const KPqxVector4 &pActual, const KPqxVector4 &pExpected)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(std::memcmp(&pActual[k], &pExpected[k], sizeof(double)), 0) << k << ": " << pActual[k] << " "
                                                                              << pExpected[k];
}

// Holds both normalised conversions to the exact bits of the plain reference. Even a reordered
// floating-point operation can fail here where a tolerance would notice nothing.
TEST(KPqxMatrix, NormalizedEulerAnglesEqualThoseOfTheNormalizedCopyBitForBit)
{
    std::mt19937 lRandom(3012027);
    std::uniform_real_distribution<double> lUnit(-1.0, 1.0);
    std::uniform_real_distribution<double> lDegrees(-400.0, 400.0);
    for (int lCase = 0; lCase < 4000; ++lCase) {
        SCOPED_TRACE(lCase);
        // Quaternions of any length, the zero one, and turns at the gimbal positions.
        KPqxQuaternion q(lUnit(lRandom), lUnit(lRandom), lUnit(lRandom), lUnit(lRandom));
        if (lCase % 7 == 0)
            q = q.Normalized();
        if (lCase == 1)
            q = KPqxQuaternion(0.0, 0.0, 0.0, 0.0);
        // Multiples of 11 replace the quaternion by a turn in the gimbal band, with the sign
        // alternating: case 0 takes -90°, case 11 takes 90°.
        if (lCase % 11 == 0)
            q.SetEulerXYZ(lDegrees(lRandom), lCase % 2 ? 90.0 : -90.0, lDegrees(lRandom));
        KPqxMatrix lFromQuaternion;
        lFromQuaternion.SetQuaternion(q);
        ExpectSameEulerBits(KPqxMatrix::EulerAnglesNormalizedOf(q), EulerNormalizedByCopy(lFromQuaternion));
        // Scaled, mirrored and flattened rotations.
        KPqxMatrix m = FromAngles(Angles(lDegrees(lRandom), lDegrees(lRandom), lDegrees(lRandom)));
        // Cases divisible by 4 stay pure rotations. In the others the row equal to lCase % 5 is
        // flattened, the rest are scaled by 0.1 to 6.1, and cases divisible by 3 get negative
        // factors. Case 6, for example, has row 1 flat and rows 0 and 2 mirrored.
        for (int r = 0; r < 3; ++r) {
            const double lSign = lCase % 3 == 0 ? -1.0 : 1.0;
            const double lScale = lCase % 5 == r ? 0.0 : lSign * (0.1 + 3.0 * (lUnit(lRandom) + 1));
            for (int c = 0; c < 3; ++c)
                m[r][c] *= lCase % 4 == 0 ? 1.0 : lScale;
        }
        ExpectSameEulerBits(m.GetEulerAnglesNormalized(), EulerNormalizedByCopy(m));
    }
}

KPqxAffineMatrix Translation(double x, double y, double z)
{
    return KPqxAffineMatrix(KPqxVector4(x, y, z, 0), Angles(0, 0, 0), KPqxVector4(1, 1, 1, 0));
}

KPqxAffineMatrix Rotation(const KPqxVector4 &r)
{
    return KPqxAffineMatrix(KPqxVector4(0, 0, 0, 0), r, KPqxVector4(1, 1, 1, 0));
}

TEST(KPqxAffineMatrix, ProductsAndInverses)
{
    const KPqxAffineMatrix t = Translation(1, 0, 0), r = Rotation(Angles(0, 0, 90));
    // MultT of the origin shows the order: in r * t the offset (1, 0, 0) is then turned onto (0,
    // 1, 0), so the right factor acts first. This is the reverse of KPqxMatrix::Product, which the
    // last test matches with a plain product of row-convention matrices.
    EXPECT_EQ((r * t).MultT(KPqxVector4(0, 0, 0, 1)), KPqxVector4(0, 1, 0, 0)) << "the translation first";
    EXPECT_EQ((t * r).MultT(KPqxVector4(0, 0, 0, 1)), KPqxVector4(1, 0, 0, 0));
    KPqxAffineMatrix lInPlace = r;
    lInPlace *= t;
    EXPECT_TRUE(lInPlace == r * t);
    KPqxAffineMatrix lIntoB = t;
    // The target is also the right factor, so the product must be complete before anything is
    // written to it.
    KPqxAffineMatrix::Multiply(lIntoB, r, lIntoB);
    EXPECT_TRUE(lIntoB == r * t);

    KPqxAffineMatrix lNearlySingular;
    // The determinant is 1e-11, too small for Inverse to divide by. The answer is then the whole
    // identity, without a trace of the translation.
    lNearlySingular.SetDiagonal(KPqxVector3(1e-11, 1, 1));
    lNearlySingular[3] = KPqxVector4(4, 5, 6, 1);
    EXPECT_TRUE(lNearlySingular.Inverse().IsEqualTo(KPqxAffineMatrix())) << "the identity";

    std::mt19937 lRandom(123);
    std::uniform_real_distribution<double> lValue(-3.0, 3.0);
    for (int i = 0; i < 200; ++i) {
        KPqxAffineMatrix m;
        for (int row = 0; row < 4; ++row)
            for (int c = 0; c < 3; ++c)
                m.At(row, c) = lValue(lRandom);
        Eigen::Matrix4d e;
        for (int row = 0; row < 4; ++row)
            for (int c = 0; c < 4; ++c)
                e(row, c) = m.Get(row, c);
        const Eigen::Matrix4d lExpected = e.inverse();
        const KPqxAffineMatrix lInverse = m.Inverse();
        // The bound grows with the expected element, because a nearly singular matrix has large
        // inverse entries that a fixed bound would judge too strictly.
        for (int row = 0; row < 4; ++row)
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(lInverse.Get(row, c), lExpected(row, c), 1e-8 * (1 + std::abs(lExpected(row, c))));
    }
    // The rows are perpendicular but have lengths 2, 3 and 0.5: InverseOrthogonal has to cope with
    // scaling, not only with pure rotations.
    const KPqxAffineMatrix lOrthogonal(KPqxVector4(3, -2, 7, 0), Angles(10, 70, -30), KPqxVector4(2, 3, 0.5, 0));
    KPqxAffineMatrix lByOrthogonal;
    KPqxAffineMatrix::InverseOrthogonal(lByOrthogonal, lOrthogonal);
    EXPECT_EQ(lByOrthogonal.Compare(lOrthogonal.Inverse(), 1e-12), 0);
    KPqxAffineMatrix lSelf = lOrthogonal;
    KPqxAffineMatrix::InverseOrthogonal(lSelf, lSelf);
    EXPECT_EQ(lSelf.Compare(lByOrthogonal, 0.0), 0) << "into its own source";
}

TEST(KPqxAffineMatrix, Comparisons)
{
    // The tolerance of == and != lies between these two offsets: 1e-7 counts as equal and 1e-5
    // does not.
    KPqxAffineMatrix a = Translation(1, 2, 3), b = Translation(1, 2, 3 + 1e-7), c = Translation(1, 2, 3 + 1e-5);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a != c);
    KPqxAffineMatrix d = a;
    d.At(0, 3) = 0.5;
    d.At(3, 3) = 2.0;
    EXPECT_TRUE(a == d) << "column 3 and m33 are not compared";
    EXPECT_NE(a.Compare(d, 0.0), 0) << "but byte for byte column 3 differs";
    KPqxAffineMatrix e = a;
    e.At(3, 3) = 2.0;
    EXPECT_EQ(a.Compare(e, 0.0), 0) << "m33 is never compared";
}

TEST(KPqxAffineMatrix, DecompositionAndTheSetters)
{
    KPqxAffineMatrix lMirror;
    lMirror.SetDiagonal(KPqxVector3(1, 1, -1));
    lMirror[3] = KPqxVector4(4, 5, 6, 1);
    // The determinant is -1, so the scaling is -1 on all axes. Dividing the rows by it leaves the
    // diagonal (-1, -1, 1), a half turn about Z, hence the 180 below.
    EXPECT_EQ(lMirror.GetS(), KPqxVector4(-1, -1, -1, 0));
    const KPqxVector4 lR = lMirror.GetR();
    EXPECT_NEAR(lR[0], 0, 1e-12);
    EXPECT_NEAR(lR[1], 0, 1e-12);
    EXPECT_NEAR(lR[2], 180, 1e-12);
    KPqxAffineMatrix lRebuilt = lMirror;
    // SetT rebuilds the 3×3 part as well, as the sheared matrix below shows, so writing back the
    // same translation tests that the mirroring survives.
    lRebuilt.SetT(lMirror.GetT());
    EXPECT_EQ(lRebuilt.Compare(lMirror, 1e-15), 0);

    KPqxAffineMatrix lPlaced(KPqxVector4(1, 2, 3, 0), Angles(20, 30, 40), KPqxVector4(1, 1, 1, 0));
    KPqxAffineMatrix lGrown = lPlaced;
    lGrown.SetS(KPqxVector4(2, 2, 2, 0));
    EXPECT_EQ(lGrown.GetT(), lPlaced.GetT());
    EXPECT_EQ(lGrown.GetR(), lPlaced.GetR());
    EXPECT_EQ(lGrown.GetS(), KPqxVector4(2, 2, 2, 0));
    KPqxAffineMatrix lTurned = lPlaced;
    lTurned.SetR(Angles(0, 0, 10));
    EXPECT_EQ(lTurned.GetR(), Angles(0, 0, 10));
    lTurned.SetQ(KPqxQuaternion(0, 0, 1, 1));
    EXPECT_EQ(lTurned.GetR(), Angles(0, 0, 90));
    const KPqxQuaternion q = lPlaced.GetQ();
    KPqxMatrix lFromQ;
    lFromQ.SetQuaternion(q);
    EXPECT_TRUE(Near(lFromQ, Part3(lPlaced), 1e-12));

    // A shear goes: the rows come back orthogonal with the decomposition's lengths.
    KPqxAffineMatrix lSheared = lPlaced;
    lSheared.At(1, 0) += 0.3;
    const KPqxVector4 lShearedScaling = lSheared.GetS();
    lSheared.SetT(KPqxVector4(0, 0, 0, 0));
    // lSheared has already been rebuilt, so its former rows are recomputed from lPlaced. Their
    // product was 0.3 * cos 30° * cos 40°, about 0.2, so there was a real shear to remove.
    EXPECT_GT(std::abs(lPlaced.GetRow(0).DotProduct(lPlaced.GetRow(1) + KPqxVector4(0.3, 0, 0, 0))), 0.01);
    EXPECT_NEAR(lSheared.GetRow(0).DotProduct(lSheared.GetRow(1)), 0.0, 1e-12);
    EXPECT_EQ(lSheared.GetS(), lShearedScaling);

    // A row scaled to nothing keeps its angles finite and survives the setters.
    KPqxAffineMatrix lFlat(KPqxVector4(1, 2, 3, 0), Angles(0, 0, 30), KPqxVector4(1, 0, 1, 0));
    lFlat.SetT(KPqxVector4(7, 8, 9, 0));
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(std::isfinite(lFlat.Get(row, c))) << row << " " << c;
    EXPECT_EQ(lFlat.GetT(), KPqxVector4(7, 8, 9, 0));

    // Neutral arguments give back the matrix's own rotation, and since lPlaced has scale 1, MultS
    // gives back its argument.
    EXPECT_EQ(lPlaced.MultR(Angles(0, 0, 0)), lPlaced.GetR());
    EXPECT_EQ(lPlaced.MultS(KPqxVector4(2, 3, 4, 0)), KPqxVector4(2, 3, 4, 0));
    KPqxQuaternion lOnce = lPlaced.MultQ(KPqxQuaternion(0, 0, 0, 1));
    EXPECT_EQ(KPqxVector4(lOnce[0], lOnce[1], lOnce[2], 0), KPqxVector4(q[0], q[1], q[2], 0));
}

TEST(KPqxMatrix, GeneralProductsProjectedPointsAndComparisons)
{
    // A general 4×4 product against Eigen's in the row convention.
    std::mt19937 lRandom(212);
    std::uniform_real_distribution<double> lValue(-3.0, 3.0);
    KPqxMatrix a;
    KPqxMatrix b;
    Eigen::Matrix4d ea;
    Eigen::Matrix4d eb;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            ea(r, c) = a.At(r, c) = lValue(lRandom);
            eb(r, c) = b.At(r, c) = lValue(lRandom);
        }
    const KPqxMatrix ab = KPqxMatrix::Product(a, b);
    const Eigen::Matrix4d eab = ea * eb;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(ab.Get(r, c), eab(r, c), 1e-12);

    // The point is divided by its w; the given w is ignored.
    KPqxMatrix m;
    // The divisor is x * 1 + 1 = 3 for x = 2. That gives (2 + 4) / 3 = 2, 6 / 3 = 2 and 8 / 3;
    // using the given w of 5 would change both the sum and the divisor.
    m.At(0, 3) = 1.0;
    m.At(3, 0) = 4.0;
    const KPqxVector4 p = m.MultNormalize(KPqxVector4(2.0, 6.0, 8.0, 5.0));
    EXPECT_EQ(p[0], 2.0);
    EXPECT_EQ(p[1], 2.0);
    EXPECT_EQ(p[2], 8.0 / 3.0);
    EXPECT_EQ(p[3], 1.0);

    // Within the tolerance on every element; byte for byte with tolerance 0.
    KPqxMatrix n = m;
    EXPECT_EQ(m.Compare(n, 0.0), 0);
    n.At(2, 1) = 1e-7;
    EXPECT_EQ(m.Compare(n, 1e-6), 0);
    EXPECT_NE(m.Compare(n, 1e-8), 0);
    EXPECT_NE(m.Compare(n, 0.0), 0);
    n = m;
    // -0.0 equals 0.0 as a number but not in its bytes, which separates the two ways of comparing.
    n.At(1, 2) = -0.0;
    EXPECT_EQ(m.Compare(n, 1e-6), 0);
    EXPECT_NE(m.Compare(n, 0.0), 0);
    // Comparisons with NaN are false, so a test for "difference above the tolerance" would let it
    // pass. It has to count as different.
    n.At(3, 3) = std::nan("");
    EXPECT_NE(m.Compare(n, 1e-6), 0);
}

} // namespace pqx_matrix_test
