// A geometry's control points, their normals in layer 0, and the pivot that moves them.
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"

#include "../../ManagedObjects.h"

#include <Eigen/Geometry>
#include <cmath>
#include <cstring>
#include <iterator>
#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_geometry_pivot_test {

// Moves the points and normals of a mesh by a pivot and compares the result with independently
// computed values. In these tests the points are created before the normals, both are filled, and
// the pivot is set before ApplyPivot changes them in place. The expected values come from Eigen,
// from a small mesh with the same data, or from the written-out matrix product. The larger meshes
// are compared exactly, since splitting the work or taking a shortcut must not alter a result.
class KPqxGeometryPivot : public ManagedObjects
{
};

TEST_F(KPqxGeometryPivot, ThePivotMovesThePointsAndTurnsTheNormalsOnce)
{
    KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
    KPqxAffineMatrix lPivot;
    EXPECT_EQ(lMesh->GetPivot(lPivot).Compare(KPqxAffineMatrix(), 0.0), 0);
    // Applying a pivot to a mesh with no points must do nothing; the point array stays null.
    lMesh->ApplyPivot();
    EXPECT_EQ(lMesh->GetControlPoints(), nullptr);

    lMesh->InitControlPoints(2);
    ASSERT_EQ(lMesh->GetControlPointsCount(), 2);
    EXPECT_EQ(lMesh->GetControlPoints()[1][2], 0.0);
    lMesh->InitNormals();
    lMesh->SetControlPointAt(KPqxVector4(1, 0, 0, 1), 0);
    lMesh->SetControlPointAt(KPqxVector4(0, 2, 0, 1), KPqxVector4(0, 1, 0, 0), 1);
    lMesh->SetControlPointAt(KPqxVector4(9, 9, 9, 1), -1);
    ASSERT_EQ(lMesh->GetLayerCount(), 1);
    ASSERT_NE(lMesh->GetLayer(0)->GetNormals(), nullptr);

    // Scaled by 2, turned 90 degrees about Z, moved by (0, 0, 5): in the row convention.
    const Eigen::Affine3d lTransform =
        Eigen::Translation3d(0, 0, 5) * Eigen::AngleAxisd(M_PI / 2, Eigen::Vector3d::UnitZ()) * Eigen::Scaling(2.0);
    // Eigen multiplies a matrix by a column vector, while the pivot takes points as rows with the
    // translation in row 3, so the matrix is transposed.
    const Eigen::Matrix4d lRows = lTransform.matrix().transpose();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            lPivot.At(r, c) = lRows(r, c);
    ASSERT_TRUE(lMesh->SetPivot(lPivot));
    lMesh->ApplyPivot();

    // Traced by hand, (1, 0, 0) scales to (2, 0, 0), turns to (0, 2, 0) and moves to (0, 2, 5);
    // (0, 2, 0) ends at (-4, 0, 5). The tolerance is needed because the cosine of M_PI / 2 is not
    // exactly zero.
    const Eigen::Vector3d lExpected[] = {lTransform * Eigen::Vector3d(1, 0, 0), lTransform * Eigen::Vector3d(0, 2, 0)};
    for (int i = 0; i < 2; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(lMesh->GetControlPoints()[i][c], lExpected[i][c], 1e-12) << i << c;
    EXPECT_EQ(lMesh->GetControlPoints()[0][3], 1.0);
    KPqxVector4 lNormal;
    ASSERT_EQ(lMesh->GetLayer(0)->GetNormals()->GetDirectArray().GetCount(), 2);
    lMesh->GetLayer(0)->GetNormals()->GetDirectArray().GetAt(1, &lNormal, ePqxDouble4);
    EXPECT_NEAR(lNormal[0], -1.0, 1e-12) << "turned, not scaled or moved";
    EXPECT_NEAR(lNormal[1], 0.0, 1e-12);
    EXPECT_NEAR(lNormal[2], 0.0, 1e-12);
    KPqxAffineMatrix lKept;
    EXPECT_EQ(lMesh->GetPivot(lKept).Compare(lPivot, 0.0), 0) << "the pivot stays";
}

TEST_F(KPqxGeometryPivot, ManyPointsAndNormalsMoveAsAFewDo)
{
    // Enough points for the work to be split over threads: each point and normal must come out
    // exactly as the same one does in a mesh of a few points.
    KPqxAffineMatrix lPivot;
    const double lRows[4][4] = {{0.0, 2.0, 0.0, 0.0}, {-2.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 2.0, 0.0}, {0.1, 0.2, 5.0, 1.0}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            lPivot.At(r, c) = lRows[r][c];
    // The data repeats every 97 items, so item i of a large mesh must equal item i % 97 of a small
    // one. lPivot is captured by reference and has to be filled before the first call.
    const auto lMade = [&](int pCount) {
        KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
        lMesh->InitControlPoints(pCount);
        lMesh->InitNormals();
        for (int i = 0; i < pCount; ++i) {
            const int k = i % 97;
            lMesh->SetControlPointAt(KPqxVector4(k * 0.37, 1.0 / (k + 1), -k * 1.1, 1),
                                     KPqxVector4(0.6, 0.0, 0.8 * (k % 2 ? 1 : -1), 0), i);
        }
        lMesh->SetPivot(lPivot);
        lMesh->ApplyPivot();
        return lMesh;
    };
    KPqxMesh *lFew = lMade(97);
    KPqxMesh *lMany = lMade(97 * 1200);
    auto &lFewNormals = lFew->GetLayer(0)->GetNormals()->GetDirectArray();
    auto &lManyNormals = lMany->GetLayer(0)->GetNormals()->GetDirectArray();
    // Differences are counted and checked once, so a failure doesn't print a message for each of
    // the 116400 items.
    int lDiffering = 0;
    for (int i = 0; i < lMany->GetControlPointsCount(); ++i) {
        KPqxVector4 a, b;
        lFewNormals.GetAt(i % 97, &a, ePqxDouble4);
        lManyNormals.GetAt(i, &b, ePqxDouble4);
        for (int c = 0; c < 4; ++c)
            lDiffering += lMany->GetControlPoints()[i][c] != lFew->GetControlPoints()[i % 97][c] || a[c] != b[c];
    }
    EXPECT_EQ(lDiffering, 0);
}

TEST_F(KPqxGeometryPivot, UnitPivotsLeaveEveryBitAsTheFullProductDoes)
{
    // Components that a product with unit rows may change (a negative zero, a subnormal, the
    // infinities, a NaN), each alone among ordinary values and zeros far from any other, in
    // every position of a point and of a normal: most items of the mesh hold none of them.
    const double lSpecial[] = {-0.0, 0x1p-1050, HUGE_VAL, -HUGE_VAL, std::nan("7")};
    constexpr int kSpecials = int(std::size(lSpecial));
    constexpr int kCount = 97 * 1200;
    constexpr int kApart = 5003;
    const auto lValueAt = [&](int i, int c) {
        // At multiples of 5003 this number selects a special value and its component: i = 35021
        // gives 7, so value 7 % 5 = 2, positive infinity, goes into component (7 / 5) % 3 = 1,
        // which is y. The first 15 numbers cover the 15 combinations.
        const int lNth = i / kApart;
        if (i % kApart == 0 && (lNth / kSpecials) % 3 == c)
            return lSpecial[lNth % kSpecials];
        return (i + c) % 5 == 0 ? 0.0 : 0.25 * ((i + c) % 331) - 40.0;
    };
    KPqxAffineMatrix lUnit, lSignedZeros;
    // The rows run to 3, so the translation becomes -0.0 as well. That matters for signs: -0.0 +
    // 0.0 is 0.0, but -0.0 + -0.0 stays -0.0.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            lSignedZeros.At(r, c) = r == c ? 1.0 : -0.0;
    for (const KPqxAffineMatrix *lPivot : {&lUnit, &lSignedZeros}) {
        KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
        lMesh->InitControlPoints(kCount);
        lMesh->InitNormals();
        // The shift of 17 puts a normal's special value in a different item from a point's, so
        // neither can hide the other.
        for (int i = 0; i < kCount; ++i)
            lMesh->SetControlPointAt(KPqxVector4(lValueAt(i, 0), lValueAt(i, 1), lValueAt(i, 2), 1),
                                     KPqxVector4(lValueAt(i + 17, 0), lValueAt(i + 17, 1), lValueAt(i + 17, 2), 0), i);
        ASSERT_TRUE(lMesh->SetPivot(*lPivot));
        lMesh->ApplyPivot();

        double lAngles[3];
        // Normals are expected to turn by a pure rotation rebuilt from the pivot's Euler angles,
        // not by the pivot's own rows, so the same two calls are used here.
        KPqxMatrix::GetEulerAnglesNormalized(lAngles, *lPivot);
        KPqxMatrix lRotation;
        KPqxMatrix::SetEulerXYZ(lRotation, lAngles[0], lAngles[1], lAngles[2]);
        auto &lNormals = lMesh->GetLayer(0)->GetNormals()->GetDirectArray();
        int lDiffering = 0;
        for (int i = 0; i < kCount; ++i) {
            const double x = lValueAt(i, 0), y = lValueAt(i, 1), z = lValueAt(i, 2);
            const double nx = lValueAt(i + 17, 0), ny = lValueAt(i + 17, 1), nz = lValueAt(i + 17, 2);
            KPqxVector4 lNormal;
            lNormals.GetAt(i, &lNormal, ePqxDouble4);
            for (int c = 0; c < 3; ++c) {
                // The full product is the reference even for a unit matrix, as it isn't an
                // identity for special values: an infinite x times 0 is NaN and spreads to y and
                // z. The order of the additions is part of it, since it can change the last bits.
                const double lPoint =
                    x * lPivot->Get(0, c) + y * lPivot->Get(1, c) + z * lPivot->Get(2, c) + lPivot->Get(3, c);
                const double lTurned = nx * lRotation.Get(0, c) + ny * lRotation.Get(1, c) + nz * lRotation.Get(2, c);
                // Compares bits, because == takes -0.0 and 0.0 as equal and a NaN as different
                // from itself.
                lDiffering += std::memcmp(&lPoint, &lMesh->GetControlPoints()[i][c], sizeof(double)) != 0;
                lDiffering += std::memcmp(&lTurned, &lNormal[c], sizeof(double)) != 0;
            }
        }
        EXPECT_EQ(lDiffering, 0);
    }
}

} // namespace pqx_geometry_pivot_test
