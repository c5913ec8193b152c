// Euler XYZ matrices, normalised angle extraction, the rotation of a matrix's rows and the 3x3
// helpers against Eigen.
#include "core/math/KPqxMatrix.h"
#include "scene/KPqxTransformParts.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>

using namespace pqxsdk_2012_0;

namespace pqx_euler_helpers_test {

// Radians in one degree. Eigen takes its angles in radians, while the Euler calls tested here take
// degrees.
constexpr double cDeg = 0.017453292519943295;

// Fills all 16 entries, so the result is no rotation and row 3 and column 3 hold values whose loss
// would be noticed.
KPqxMatrix RandomMatrix(std::mt19937 &pRandom)
{
    std::uniform_real_distribution<double> lValue(-3.0, 3.0);
    KPqxMatrix m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.At(r, c) = lValue(pRandom);
    return m;
}

// Copies the upper left 3x3 part row for row, without transposing. Any transpose a test needs is
// written out in that test.
Eigen::Matrix3d Block(const KPqxMatrix &m)
{
    Eigen::Matrix3d b;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            b(r, c) = m.Get(r, c);
    return b;
}

TEST(PqxEulerHelpers, QuarterTurnsAboutXAndZ)
{
    struct Case
    {
        double mAngles[3];
        // Row r is where axis r ends up. A quarter turn about X takes Y to Z, so row 1 is {0, 0,
        // 1}, and Z to minus Y, so row 2 is {0, -1, 0}.
        double mRows[3][3];
    };
    const Case lCases[] = {
        {{90, 0, 0}, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
        {{0, 0, 90}, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}},
    };
    for (const Case &c : lCases) {
        KPqxMatrix m;
        // Values outside the 3x3 part that the call has to leave alone.
        m.At(3, 0) = 7;
        m.At(3, 2) = -2;
        m.At(0, 3) = 0.5;
        KPqxMatrix &lResult = KPqxMatrix::SetEulerXYZ(m, c.mAngles[0], c.mAngles[1], c.mAngles[2]);
        EXPECT_EQ(&lResult, &m);
        // Compared with a tolerance because the cosine of 90 degrees comes out near 6e-17 and not
        // as zero.
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                EXPECT_NEAR(m.Get(r, col), c.mRows[r][col], 1e-15) << r << col;
        EXPECT_EQ(m.Get(3, 0), 7.0) << "the translation stays";
        EXPECT_EQ(m.Get(3, 2), -2.0);
        EXPECT_EQ(m.Get(0, 3), 0.5) << "column 3 stays";
    }
}

TEST(PqxEulerHelpers, EulerXYZIsTheTransposeOfEigensZYXProduct)
{
    std::mt19937 lRandom(17);
    std::uniform_real_distribution<double> lAngle(-360.0, 360.0);
    for (int i = 0; i < 1000; ++i) {
        const double x = lAngle(lRandom), y = lAngle(lRandom), z = lAngle(lRandom);
        KPqxMatrix m;
        KPqxMatrix::SetRotationAngles3(m, KPqxVector3(x, y, z), true);
        // For column vectors this product turns about X first, then Y, then Z. The matrices here
        // hold the turned axes in their rows, hence the transpose at the end.
        const Eigen::Matrix3d lExpected = (Eigen::AngleAxisd(z * cDeg, Eigen::Vector3d::UnitZ()) *
                                           Eigen::AngleAxisd(y * cDeg, Eigen::Vector3d::UnitY()) *
                                           Eigen::AngleAxisd(x * cDeg, Eigen::Vector3d::UnitX()))
                                              .toRotationMatrix()
                                              .transpose();
        ASSERT_LT((Block(m) - lExpected).cwiseAbs().maxCoeff(), 1e-12) << x << " " << y << " " << z;
    }
}

TEST(PqxEulerHelpers, NormalizedExtractionIgnoresScaleAndMirror)
{
    struct Case
    {
        const char *mWhat;
        KPqxVector3 mScale;
    };
    const Case lCases[] = {
        {"unscaled", KPqxVector3(1, 1, 1)},
        {"scaled", KPqxVector3(2, 3, 4)},
        {"mirrored", KPqxVector3(-1, -1, -1)},
    };
    for (const Case &c : lCases) {
        KPqxMatrix m;
        KPqxMatrix::SetEulerXYZ(m, 10, 20, 30);
        // Source and target are the same matrix, so this also relies on ScaleRows working in
        // place.
        KPqxMatrix::ScaleRows(m, m, c.mScale);
        double lAngles[3] = {};
        KPqxMatrix::GetEulerAnglesNormalized(lAngles, m);
        EXPECT_NEAR(lAngles[0], 10.0, 1e-9) << c.mWhat;
        EXPECT_NEAR(lAngles[1], 20.0, 1e-9) << c.mWhat;
        EXPECT_NEAR(lAngles[2], 30.0, 1e-9) << c.mWhat;
        // Each scale in the table has three equal signs, so the first one decides. Three negative
        // factors flip the sign of the determinant, and the matrix is no longer right-handed
        // although its angles read the same.
        EXPECT_EQ(KPqxMatrix::IsRightHanded(m), c.mScale[0] > 0) << c.mWhat;
    }

    // A row of zero length stays as it is: the angles are finite.
    KPqxMatrix lFlat;
    KPqxMatrix::SetEulerXYZ(lFlat, 10, 20, 30);
    // Row 1 becomes zero. Dividing it by its length would give NaN, which would then spread into
    // the angles.
    KPqxMatrix::ScaleRows(lFlat, lFlat, KPqxVector3(1, 0, 1));
    double lAngles[3] = {};
    KPqxMatrix::GetEulerAnglesNormalized(lAngles, lFlat);
    for (double a : lAngles)
        EXPECT_TRUE(std::isfinite(a));

    double lRaw[3] = {};
    KPqxMatrix lRotation;
    KPqxMatrix::SetEulerXYZ(lRotation, 10, 20, 30);
    // The plain extraction does not need normalised input here, as the matrix is a pure rotation.
    KPqxMatrix::GetEulerAnglesXYZ(lRaw, lRotation);
    EXPECT_NEAR(lRaw[2], 30.0, 1e-9);
}

TEST(PqxEulerHelpers, TheRotationOfRowsIsTheTurnOfTheNormalizedAnglesToTheLastBits)
{
    // Turns often on or near a pole about Y (read as a turn about X alone) or by a half turn
    // about X or Z; rows scaled evenly or not, mirrored, to nothing, to lengths whose squares
    // underflow or overflow; a row sheared by another; single entries of NaN, infinity or
    // signed zero. The rotation built from the rows is the one the angles read from them give:
    // NaN where that has NaN, elsewhere within a few units in the last place.
    std::mt19937 lRandom(4127);
    std::uniform_real_distribution<double> lUnit(-1.0, 1.0), lAngle(-180.0, 180.0);
    const double cPoles[] = {90.0, -90.0, 90.0 - 1e-5, -90.0 + 1e-5, 89.9, -89.9, 90.0 - 1e-3};
    const double cHalfTurns[] = {0.0, 180.0, -180.0};
    const double cScales[] = {0.0, 1e-160, 1e-150, 1e200, -1.0, 1.0};
    const double cEntries[] = {NAN, INFINITY, -INFINITY, 0.0, -0.0, 1e-300};
    double lWorst = 0.0;
    for (int i = 0; i < 40000; ++i) {
        KPqxVector4 lAngles(lAngle(lRandom), lAngle(lRandom), lAngle(lRandom), 0.0);
        // About a third of the cases get a Y angle at or close to a pole, which random angles
        // would almost never hit.
        if (lRandom() % 3 == 0)
            lAngles[1] = cPoles[lRandom() % std::size(cPoles)];
        for (int k : {0, 2})
            if (lRandom() % 4 == 0)
                lAngles[k] = cHalfTurns[lRandom() % std::size(cHalfTurns)];
        double lTurn[3][3];
        KPqxMatrix::EulerXYZ3(lAngles, lTurn);
        KPqxMatrix m;
        for (int r = 0; r < 3; ++r) {
            // Picks 0 to 5 take a scale from the table and 6 to 11 a moderate one between about
            // 0.05 and 20, so half of the rows are extreme or special. Each row draws its own,
            // which makes the scaling uneven.
            const unsigned lPick = lRandom() % 12;
            // The factor of up to e either way varies the length. Squared, 1e-160 falls below the
            // normal range of a double and 1e200 goes beyond its largest value; zero stays zero.
            const double lScale = lPick < std::size(cScales) ? cScales[lPick] * std::exp(lUnit(lRandom))
                                                             : std::exp(3.0 * lUnit(lRandom));
            for (int c = 0; c < 3; ++c)
                m.At(r, c) = lTurn[r][c] * lScale;
        }
        // Kind 1 shears a row and kind 2 overwrites one entry. Kinds 0 and 3 leave the scaled rows
        // as they are.
        const unsigned lKind = lRandom() % 4;
        if (lKind == 1) {
            // Adds 1 or 2 before the remainder, so the other row is never r itself: r = 2 with a
            // draw of 1 gives (2 + 1 + 1) % 3 = 1.
            const int r = int(lRandom() % 3), lOther = (r + 1 + int(lRandom() % 2)) % 3;
            const double f = lUnit(lRandom);
            for (int c = 0; c < 3; ++c)
                m.At(r, c) += f * m.Get(lOther, c);
        } else if (lKind == 2) {
            m.At(int(lRandom() % 3), int(lRandom() % 3)) = cEntries[lRandom() % std::size(cEntries)];
        }
        // Builds the rotation straight from the rows; the next value takes the way through the
        // extracted angles. The test holds the two together, so a change to either one has to keep
        // them matching.
        const KPqxMatrix3x3 lRows = KPqxMatrix3x3::RotationOfRows(m);
        const KPqxMatrix3x3 lOfAngles = KPqxMatrix3x3::EulerXYZ(m.GetEulerAnglesNormalized());
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const double a = lRows.m[r][c], b = lOfAngles.m[r][c];
                // Has to come before the difference: NaN on one side only would make the
                // difference NaN, and the maximum would not record it.
                ASSERT_EQ(std::isnan(a), std::isnan(b)) << "case " << i << " entry " << r << c;
                if (!std::isnan(a))
                    lWorst = std::max(lWorst, std::fabs(a - b));
                // Checks the running maximum, which was within the limit until now, so the entry
                // named in the message is the one that broke it.
                ASSERT_LE(lWorst, 1e-14) << "case " << i << " entry " << r << c << ": " << a << " against " << b;
            }
    }
}

TEST(PqxEulerHelpers, SineAndCosineOfDegrees)
{
    // Starts at a value that neither call returns, so a cosine that was not written would be
    // noticed.
    double lCosine = -1.0;
    EXPECT_EQ(KPqxMath::SinCosDegrees(90.0, &lCosine), 1.0);
    // The double closest to a quarter turn is not exact, and its cosine is about 6.12e-17. The
    // narrow tolerance accepts that value but not a cosine rounded to zero.
    EXPECT_NEAR(lCosine, 6.1e-17, 1e-18);
    EXPECT_EQ(KPqxMath::SinCos(0.0, &lCosine), 0.0);
    EXPECT_EQ(lCosine, 1.0);
}

TEST(PqxEulerHelpers, VectorAndMatrixHelpersAgreeWithEigen)
{
    std::mt19937 lRandom(5);
    for (int i = 0; i < 50; ++i) {
        const KPqxMatrix m = RandomMatrix(lRandom);
        // The components pass through zero, z at i = 0 and x at i = 6, so rows scaled to nothing
        // are covered too.
        const KPqxVector3 v(0.5 * i - 3, 1.25, -0.75 * i);
        const Eigen::Vector3d ev(v[0], v[1], v[2]);

        KPqxVector3 lProduct;
        KPqxMatrix::MultVector3x3(lProduct, m, v);
        // The vector is a row on the left of the matrix, and the translation in row 3 takes no
        // part.
        const Eigen::Vector3d lExpected = ev.transpose() * Block(m);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(lProduct[k], lExpected[k], 1e-12);

        KPqxMatrix lScaled = m;
        KPqxMatrix::ScaleRows(lScaled, m, v);
        // A diagonal matrix on the left scales rows; on the right it would scale columns.
        EXPECT_LT((Block(lScaled) - ev.asDiagonal() * Block(m)).cwiseAbs().maxCoeff(), 1e-12);
        EXPECT_EQ(lScaled.Get(3, 1), m.Get(3, 1));

        KPqxMatrix lMoved = m;
        KPqxMatrix::AddTranslation(lMoved, m, v);
        // Exact equality holds because each entry comes from one single addition.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(lMoved.Get(3, k), m.Get(3, k) + v[k]);
        EXPECT_EQ(lMoved.Get(3, 3), m.Get(3, 3));

        KPqxMatrix lInPlace = m;
        // Source and target are the same object, so an entry must not be overwritten before its
        // mirror entry has been read. The copy into another matrix below has to give the same
        // block.
        KPqxMatrix::Transpose3x3(lInPlace, lInPlace);
        KPqxMatrix lCopy;
        KPqxMatrix::Transpose3x3(lCopy, m);
        EXPECT_EQ(Block(lInPlace), Block(m).transpose());
        EXPECT_EQ(Block(lCopy), Block(m).transpose());
        // Only the 3x3 part is transposed. A full 4x4 transpose would swap the translation in row
        // 3 with column 3 and fail here.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(lInPlace.Get(3, k), m.Get(3, k));
            EXPECT_EQ(lInPlace.Get(k, 3), m.Get(k, 3));
        }
    }
}

} // namespace pqx_euler_helpers_test
