/*
 * Checks the affine transform: how rotations, reflections and scales are built up, how it is
 * inverted, and how it carries normals, boxes, planes, frames and lines. Points act as row
 * vectors, so X, Y and Z hold the images of the axes and T is added afterwards. Most expected
 * values are worked out by hand. Random matrices then compare the two in-place inversions with
 * each other and with Eigen, which is filled in the same row layout.
 */
#include "geometryconversion/kernel/Transform3x4.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace pqxsdk_2012_0;

namespace {

void ExpectVecNear(const Vec3d &a, const Vec3d &b, double tol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

Transform3x4 TransformDiagonal(double x, double y, double z)
{
    // The translation comes first in the list, then the images of the three axes.
    return {{}, {x, 0.0, 0.0}, {0.0, y, 0.0}, {0.0, 0.0, z}};
}

} // namespace

TEST(PqxTransform3x4, RotationsReflectionsAndAppends)
{
    const Vec3d lEx(1.0, 0.0, 0.0);
    Transform3x4 lZ;
    // Positive angles turn x to y, y to z and z to x. The tolerance absorbs the cosine of M_PI /
    // 2, which is not exactly 0 in doubles.
    lZ.RotateZ(M_PI / 2.0);
    ExpectVecNear(lZ.ApplyToPoint(lEx), Vec3d(0.0, 1.0, 0.0), 1e-15);
    Transform3x4 lAxis;
    lAxis.RotateAxis(M_PI / 2.0, Vec3d(0.0, 0.0, 1.0));
    ExpectVecNear(lAxis.ApplyToPoint(lEx), Vec3d(0.0, 1.0, 0.0), 1e-15);
    Transform3x4 lX;
    lX.RotateX(M_PI / 2.0);
    ExpectVecNear(lX.ApplyToVector(Vec3d(0.0, 1.0, 0.0)), Vec3d(0.0, 0.0, 1.0), 1e-15);
    Transform3x4 lY;
    lY.RotateY(M_PI / 2.0);
    ExpectVecNear(lY.ApplyToVector(Vec3d(0.0, 0.0, 1.0)), Vec3d(1.0, 0.0, 0.0), 1e-15);

    const UnitVec3d a(1.0, 2.0, -1.0);
    Transform3x4 lSame;
    // Equal directions define no rotation axis. The result has to be exactly the identity, so this
    // is compared without a tolerance.
    lSame.RotateFromTo(a, a);
    EXPECT_EQ(lSame, Transform3x4());
    Transform3x4 lOpposite;
    // Opposite directions define no unique axis either. Any half turn about a perpendicular will
    // do, so only the image of a is checked.
    lOpposite.RotateFromTo(a, -a);
    ExpectVecNear(lOpposite.ApplyToVector(a), -Vec3d(a), 1e-15);
    Transform3x4 lTurn;
    const UnitVec3d b(0.0, 3.0, 1.0);
    lTurn.RotateFromTo(a, b);
    ExpectVecNear(lTurn.ApplyToVector(a), Vec3d(b), 1e-15);

    // Appends act first, in local space: translate then scale scales before moving.
    Transform3x4 lPlaced;
    lPlaced.Translate(1.0, 2.0, 3.0).Scale(2.0, 2.0, 2.0);
    EXPECT_EQ(lPlaced.ApplyToPoint(Vec3d(1.0, 1.0, 1.0)), Vec3d(3.0, 4.0, 5.0));

    Transform3x4 lAboutLine;
    // A half turn about the vertical line through x = 1 takes x = 0 to x = 2.
    lAboutLine.RotateAboutLine(M_PI, Line3d(Vec3d(1.0, 0.0, 0.0), AxisZ));
    ExpectVecNear(lAboutLine.ApplyToPoint(Vec3d(0.0, 0.0, 0.0)), Vec3d(2.0, 0.0, 0.0), 1e-15);
    Transform3x4 lMirror;
    lMirror.Reflect(Plane(Vec3d(0.0, 0.0, 2.0), AxisZ));
    // Mirroring in z = 2 takes z = 3 to 2 * 2 - 3 = 1.
    EXPECT_EQ(lMirror.ApplyToPoint(Vec3d(1.0, 1.0, 3.0)), Vec3d(1.0, 1.0, 1.0));

    // The vector is dotted with the first factor and scales the second: 3 * (0, 2, 0). Swapping
    // the factors would give (10, 0, 0).
    EXPECT_EQ(OuterProduct(Vec3d(1.0, 0.0, 0.0), Vec3d(0.0, 2.0, 0.0)).ApplyToVector(Vec3d(3.0, 5.0, 7.0)), Vec3d(0.0, 6.0, 0.0));
    // The product is the vector crossed with the matrix's argument, x cross z = -y, and not the
    // other way round.
    EXPECT_EQ(CrossMatrix(Vec3d(0.0, 0.0, 1.0)).ApplyToVector(Vec3d(1.0, 0.0, 0.0)), Vec3d(0.0, -1.0, 0.0));
    Vec4d lHomogeneous;
    // With w = 0 the translation drops out and only the scale by 2 remains.
    lPlaced.ApplyToHomogeneous(lHomogeneous, Vec4d(1.0, 1.0, 1.0, 0.0));
    EXPECT_EQ(lHomogeneous, Vec4d(2.0, 2.0, 2.0, 0.0));
}

TEST(PqxTransform3x4, InversionNormalsAndBoxes)
{
    Transform3x4 lMirror = TransformDiagonal(-1.0, 1.0, 1.0);
    lMirror.T = Vec3d(1.0, 2.0, 3.0);
    Transform3x4 lCopy = lMirror;
    EXPECT_TRUE(lCopy.Invert());
    EXPECT_TRUE(EqualWithin(Compose(lMirror, lCopy), Transform3x4(), 1e-15));
    Transform3x4 lZero = Transform3x4::Zero();
    // The translation is not zero, so the comparisons below also show that a failed inversion
    // leaves T alone.
    lZero.T = Vec3d(4.0, 5.0, 6.0);
    const Transform3x4 lZeroBefore = lZero;
    EXPECT_FALSE(lZero.Invert());
    EXPECT_EQ(lZero, lZeroBefore);
    EXPECT_FALSE(lZero.InvertCofactor());
    EXPECT_EQ(lZero, lZeroBefore);
    // Inverse has no way to report failure and hands back the source unchanged; ask IsInvertible
    // where that matters.
    EXPECT_EQ(lZero.Inverse(), lZeroBefore);
    EXPECT_FALSE(lZero.IsInvertible());

    Transform3x4 lNormal;
    bool lOk = false;
    Transform3x4::UniformScale(2.0).NormalMatrix(lNormal, lOk);
    EXPECT_TRUE(lOk);
    // Normals go through the inverse transpose, so a scale of 2 becomes 0.5.
    EXPECT_EQ(lNormal, Transform3x4::UniformScale(0.5));
    TransformDiagonal(-1.0, 1.0, 1.0).NormalMatrixOriented(lNormal, lOk);
    EXPECT_TRUE(lOk);
    // The oriented form also multiplies by the sign of the determinant, here -1, which turns (-1,
    // 1, 1) into (1, -1, -1).
    EXPECT_EQ(lNormal, TransformDiagonal(1.0, -1.0, -1.0));
    lZeroBefore.NormalMatrix(lNormal, lOk);
    EXPECT_FALSE(lOk);
    EXPECT_EQ(lNormal, lZeroBefore);

    Box3d lOut(Vec3d(9.0, 9.0, 9.0));
    Transform3x4 lQuarter;
    lQuarter.RotateZ(M_PI / 4.0);
    lQuarter.TransformBox(lOut, Box3d());
    EXPECT_TRUE(lOut.IsUnbounded());
    // The output still holds the unbounded state, so it must be overwritten, not extended. Turned
    // by 45 degrees, the corner (0, 1) goes to x = -r and the corner (1, 1) to y = 2r.
    lQuarter.TransformBox(lOut, Box3d(Vec3d(0.0, 0.0, 0.0), Vec3d(1.0, 1.0, 1.0)));
    const double r = std::sqrt(0.5);
    ExpectVecNear(lOut.minimum, Vec3d(-r, 0.0, 0.0), 1e-15);
    ExpectVecNear(lOut.maximum, Vec3d(r, 2.0 * r, 1.0), 1e-15);

    // Planes keep their normals perpendicular under a shear; frames stay orthogonal.
    Transform3x4 lShear;
    // Mapping the normal like a vector would give (1, 1, 0), which is not perpendicular to the x
    // axis still lying in the plane.
    lShear.Y = Vec3d(1.0, 1.0, 0.0);
    const Plane lPlane = lShear.TransformPlane(Plane(Vec3d(0.0, 0.0, 0.0), AxisY));
    EXPECT_NEAR(Dot(lPlane.normal, lShear.ApplyToVector(Vec3d(1.0, 0.0, 0.0))), 0.0, 1e-15);
    EXPECT_NEAR(Dot(lPlane.normal, lShear.ApplyToVector(Vec3d(0.0, 0.0, 1.0))), 0.0, 1e-15);
    // The mapped axes alone would be (1, 0, 0) and (1, 1, 0), whose dot product is 1, so the frame
    // has to straighten them.
    const PlaneFrame lFrame = lShear.TransformFrame(PlaneFrame(Vec3d(0.0, 0.0, 0.0), Vec3d(1.0, 0.0, 0.0), Vec3d(0.0, 1.0, 0.0), false));
    EXPECT_NEAR(Dot(lFrame.u, lFrame.v), 0.0, 1e-15);
    Line3d lLine(Vec3d(0.0, 0.0, 0.0), AxisY);
    Transform3x4::UniformScale(3.0).TransformSegment(lLine);
    EXPECT_EQ(lLine.direction.y, 3.0) << "the segment form does not re-normalise";
    EXPECT_EQ(Transform3x4::UniformScale(3.0).TransformLine(Line3d(Vec3d(0.0, 0.0, 0.0), AxisY)).direction.y, 1.0);
}

TEST(PqxTransform3x4, RandomInversesAgreeWithEigen)
{
    std::mt19937_64 lRandom(3412);
    std::uniform_real_distribution<double> lValue(-3.0, 3.0);
    int lChecked = 0;
    while (lChecked < 10000) {
        Transform3x4 M({lValue(lRandom), lValue(lRandom), lValue(lRandom)}, {lValue(lRandom), lValue(lRandom), lValue(lRandom)},
                       {lValue(lRandom), lValue(lRandom), lValue(lRandom)}, {lValue(lRandom), lValue(lRandom), lValue(lRandom)});
        Eigen::Matrix3d lLinear;
        lLinear << M.X.x, M.X.y, M.X.z, M.Y.x, M.Y.y, M.Y.z, M.Z.x, M.Z.y, M.Z.z;
        // Nearly singular matrices magnify rounding beyond the fixed tolerances. They are skipped
        // and do not count towards the 10000.
        if (std::fabs(lLinear.determinant()) < 0.05)
            continue;
        ++lChecked;
        ASSERT_NEAR(M.Determinant(), lLinear.determinant(), 1e-12);
        ASSERT_TRUE(EqualWithin(Compose(M, M.Inverse()), Transform3x4(), 1e-9));
        Transform3x4 lGauss = M;
        Transform3x4 lCofactor = M;
        ASSERT_TRUE(lGauss.Invert());
        ASSERT_TRUE(lCofactor.InvertCofactor());
        const Eigen::Matrix3d lExpected = lLinear.inverse();
        // From p' = p L + T follows p = p' L^-1 - T L^-1, so the inverse translation is -T times
        // the inverse matrix.
        const Eigen::RowVector3d lExpectedT = -Eigen::RowVector3d(M.T.x, M.T.y, M.T.z) * lExpected;
        const Transform3x4 lEigen({lExpectedT(0), lExpectedT(1), lExpectedT(2)},
                                  {lExpected(0, 0), lExpected(0, 1), lExpected(0, 2)},
                                  {lExpected(1, 0), lExpected(1, 1), lExpected(1, 2)},
                                  {lExpected(2, 0), lExpected(2, 1), lExpected(2, 2)});
        ASSERT_TRUE(EqualWithin(lGauss, lCofactor, 1e-9));
        ASSERT_TRUE(EqualWithin(lGauss, lEigen, 1e-9));
    }
}
