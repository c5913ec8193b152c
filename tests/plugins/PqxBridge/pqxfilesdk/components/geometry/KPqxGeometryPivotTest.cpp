// A geometry's control points, their normals in layer 0, and the pivot that moves them.
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"

#include "../../ManagedObjects.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_geometry_pivot_test {

class KPqxGeometryPivot : public ManagedObjects
{
};

TEST_F(KPqxGeometryPivot, ThePivotMovesThePointsAndTurnsTheNormalsOnce)
{
    KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
    KPqxAffineMatrix lPivot;
    EXPECT_EQ(lMesh->GetPivot(lPivot).Compare(KPqxAffineMatrix(), 0.0), 0);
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
    const Eigen::Matrix4d lRows = lTransform.matrix().transpose();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            lPivot.At(r, c) = lRows(r, c);
    ASSERT_TRUE(lMesh->SetPivot(lPivot));
    lMesh->ApplyPivot();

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

} // namespace pqx_geometry_pivot_test
