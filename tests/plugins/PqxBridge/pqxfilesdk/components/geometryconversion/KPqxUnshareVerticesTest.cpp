// Polygon vertices made unshared: the points, normals and elements by control point that
// follow them, the target shapes and skin clusters rebuilt alike, and the meshes refused
// unchanged.
#include "geometryconversion/KPqxGeometryConverter.h"

#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"

#include "CubeRampLayers.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_unshare_vertices_test {

// Checks UnsharePolygonVertices on a cube whose 24 polygon vertices share 8 control points.
// UnshareCube builds the mesh with its layers and skin, and UnshareTarget hangs a blend shape
// target on it. One test converts and traces each new point back to its old one; the other hands
// over meshes that have to be refused and looks for any change. The converter edits the mesh in
// place, so what a test compares against is copied before the call.
class PqxUnshareVertices : public ::testing::Test
{
protected:
    /// The cube with one normal per polygon vertex (x = the polygon vertex), a colour per
    /// control point (red = point / 10) and a skin cluster of all 8 points with weight 1.
    KPqxMesh *UnshareCube()
    {
        KPqxMesh *lCube = PqxCubeMesh(mWorld.mScene, "cube");
        AddCubeRampLayers(lCube);
        KPqxSkin *lSkin = KPqxSkin::Create(mWorld.mScene, "skin");
        KPqxCluster *lCluster = KPqxCluster::Create(mWorld.mScene, "cluster");
        // Starts on another link mode than the eTotal1 expected after the conversion, so the
        // change can be seen.
        lCluster->SetLinkMode(KPqxCluster::eNormal);
        for (int i = 0; i < 8; ++i)
            lCluster->AddControlPointIndex(i, 1.0);
        lSkin->AddCluster(lCluster);
        lCube->AddDeformer(lSkin);
        return lCube;
    }
    /// A blend shape target of the points (the cube's moved up) with the normals, by polygon
    /// vertex.
    KPqxShape *UnshareTarget(KPqxMesh *pCube, int pPoints, int pNormals)
    {
        // The blend shape and its channel are made once per mesh, and AddShape below relies on
        // both being at index 0.
        if (pCube->GetDeformerCount(KPqxDeformer::eBlendShape) == 0) {
            KPqxBlendShape *lBlend = KPqxBlendShape::Create(mWorld.mScene, "blend");
            pCube->AddDeformer(lBlend);
            lBlend->AddBlendShapeChannel(KPqxBlendShapeChannel::Create(mWorld.mScene, "channel"));
        }
        KPqxShape *lShape = KPqxShape::Create(mWorld.mScene, "target");
        lShape->InitControlPoints(pPoints);
        // The second bound keeps the reads inside the cube when more points are asked for than it
        // has.
        for (int i = 0; i < pPoints && i < pCube->GetControlPointsCount(); ++i)
            lShape->SetControlPointAt(pCube->GetControlPoints()[i] + KPqxVector4(0, 0, 5, 0), i);
        auto *lNormals = KPqxLayerElementNormal::Create(lShape, "normals");
        lShape->GetLayer(lShape->CreateLayer())->SetNormals(lNormals);
        lNormals->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
        for (int i = 0; i < pNormals; ++i)
            lNormals->GetDirectArray().Add(KPqxVector4(0, 0, 1, 0));
        pCube->AddShape(0, 0, lShape);
        return lShape;
    }

    PqxTestManager mWorld;
};

TEST_F(PqxUnshareVertices, EveryPolygonVertexGetsItsOwnPointAndTheRestFollows)
{
    KPqxMesh *lCube = UnshareCube();
    // Six quads of four corners. This copy is the only record of which old point each polygon
    // vertex used once the call has rewritten the list.
    const std::vector<int> lOld(lCube->GetPolygonVertices(), lCube->GetPolygonVertices() + 24);
    std::vector<KPqxVector4> lOldPoints(lCube->GetControlPoints(), lCube->GetControlPoints() + 8);
    // Meets the preconditions: as many points as the cube and one normal per polygon vertex.
    KPqxShape *lTarget = UnshareTarget(lCube, 8, 24);
    KPqxGeometryConverter lConverter(mWorld.mManager);
    ASSERT_TRUE(lConverter.UnsharePolygonVertices(*lCube));

    ASSERT_EQ(lCube->GetControlPointsCount(), 24);
    std::vector<int> lInOrder(24);
    std::iota(lInOrder.begin(), lInOrder.end(), 0);
    EXPECT_EQ(std::vector<int>(lCube->GetPolygonVertices(), lCube->GetPolygonVertices() + 24), lInOrder);
    const KPqxLayer *lLayer = lCube->GetLayer(0);
    // Once point i belongs to polygon vertex i, both mappings read entry i, so the normals need a
    // new mode but no new order.
    EXPECT_EQ(lLayer->GetNormals()->GetMappingMode(), KPqxLayerElement::eBY_VERTICE);
    ASSERT_EQ(lLayer->GetVertexColors()->GetDirectArray().GetCount(), 24);
    ASSERT_EQ(lTarget->GetControlPointsCount(), 24);
    for (int i = 0; i < 24; ++i) {
        // If polygon vertex 5 used point 3, then new point 5 has the position of old point 3, red
        // 0.3, and a target point 5 higher in z.
        const int lPoint = lOld[size_t(i)];
        EXPECT_FALSE(lCube->GetControlPoints()[i] != lOldPoints[size_t(lPoint)]) << i;
        EXPECT_EQ(lLayer->GetNormals()->GetDirectArray().GetAt(i)[0], i) << "the normals stay in place";
        EXPECT_DOUBLE_EQ(lLayer->GetVertexColors()->GetDirectArray().GetAt(i).mRed, lPoint / 10.0);
        EXPECT_EQ(lTarget->GetControlPoints()[i][2], lOldPoints[size_t(lPoint)][2] + 5.0);
    }
    EXPECT_EQ(lTarget->GetLayer(0)->GetNormals()->GetMappingMode(), KPqxLayerElement::eBY_VERTICE);

    const auto *lSkin = static_cast<const KPqxSkin *>(lCube->GetDeformer(0, KPqxDeformer::eSkin));
    ASSERT_EQ(lSkin->GetClusterCount(), 1);
    const KPqxCluster *lCluster = lSkin->GetCluster(0);
    // Each of the 8 entries becomes one per polygon vertex that used the point. The weight is
    // repeated and not divided, so all 24 stay at 1.
    ASSERT_EQ(lCluster->GetControlPointIndicesCount(), 24);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(lCluster->GetControlPointIndices()[i], i);
        EXPECT_DOUBLE_EQ(lCluster->GetControlPointWeights()[i], 1.0);
    }
    EXPECT_EQ(lCluster->GetLinkMode(), KPqxCluster::eTotal1);
}

TEST_F(PqxUnshareVertices, MeshesFailingAPreconditionAreLeftUnchanged)
{
    struct Case
    {
        const char *mName;
        int mTargetPoints, mTargetNormals; ///< no target when the points are 0
        bool mNormals;
        int mBadVertex; ///< a polygon vertex naming no control point, or -1
    };
    // Each row breaks one condition and keeps the others. The first has 8 normals where 24 are
    // needed, the second 6 points against the cube's 8.
    const Case lCases[] = {{"a target with normals by control point", 8, 8, true, -1},
                           {"a target of another point count", 6, 24, true, -1},
                           {"no normals", 0, 0, false, -1},
                           {"a polygon vertex outside the points", 0, 0, true, 5}};
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        KPqxMesh *lCube = UnshareCube();
        // Empties the values only. The mapping mode stays by polygon vertex, which the check after
        // the call expects for this row too.
        if (!lCase.mNormals)
            lCube->GetLayer(0)->GetNormals()->GetDirectArray().Clear();
        if (lCase.mTargetPoints > 0)
            UnshareTarget(lCube, lCase.mTargetPoints, lCase.mTargetNormals);
        // The points are 0 to 7, so 8 is the first index outside.
        if (lCase.mBadVertex >= 0)
            lCube->GetPolygonVertices()[lCase.mBadVertex] = 8;
        // Taken after the bad index is written, since that index has to survive the refusal as
        // well.
        const std::vector<int> lBefore(lCube->GetPolygonVertices(), lCube->GetPolygonVertices() + 24);
        KPqxGeometryConverter lConverter(mWorld.mManager);
        EXPECT_FALSE(lConverter.UnsharePolygonVertices(*lCube));
        // Points, polygon vertices, normals and cluster are all looked at, so a refusal that comes
        // after part of the work is done would show.
        EXPECT_EQ(lCube->GetControlPointsCount(), 8);
        EXPECT_EQ(std::vector<int>(lCube->GetPolygonVertices(), lCube->GetPolygonVertices() + 24), lBefore);
        EXPECT_EQ(lCube->GetLayer(0)->GetNormals()->GetMappingMode(), KPqxLayerElement::eBY_POLYGON_VERTEX);
        const auto *lSkin = static_cast<const KPqxSkin *>(lCube->GetDeformer(0, KPqxDeformer::eSkin));
        EXPECT_EQ(lSkin->GetCluster(0)->GetControlPointIndicesCount(), 8);
    }
}

} // namespace pqx_unshare_vertices_test
