// Blend shapes and skins applied to a copy of a mesh's points: the chosen target per weight,
// in-between targets, channels adding their deltas, the mesh left as it was; the three link
// modes of a skin, associate models and points without influence.
#include "obj/ExportDeformation.h"
#include "obj/KPqxAffineMatrixArray.h"

#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "scene/KPqxNode.h"
#include "geometry/KPqxMesh.h"
#include "support/pqx/PqxFormatFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace pqx_export_deformation_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// A mesh of two points under one blend shape deformer that starts without channels. A test adds
// channels with AddChannel and reads the outcome through DeformedX, which follows point 1 from its
// start at (1, 2, 3).
class PqxExportBlendShapes : public PqxFormatFixture
{
protected:
    PqxExportBlendShapes()
        : mMesh(KPqxMesh::Create(mScene, "mesh"))
        , mBlend(KPqxBlendShape::Create(mScene, "blend"))
    {
        mMesh->InitControlPoints(2);
        mMesh->SetControlPointAt(KPqxVector4(0.0, 0.0, 0.0, 1.0), 0);
        mMesh->SetControlPointAt(KPqxVector4(1.0, 2.0, 3.0, 1.0), 1);
        mMesh->AddDeformer(mBlend);
    }
    /// A channel at the weight whose targets move every point by the offset along x, each at
    /// its full weight.
    void AddChannel(double pWeight, const std::vector<std::pair<double, double>> &pTargets)
    {
        KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mScene, "");
        // A failed ASSERT leaves this helper but not the calling test, which then goes on to its
        // own checks of the x value.
        ASSERT_TRUE(mBlend->AddBlendShapeChannel(lChannel));
        for (const auto &[lOffset, lFullWeight] : pTargets) {
            KPqxShape *lShape = KPqxShape::Create(mScene, "");
            lShape->InitControlPoints(2);
            for (int i = 0; i < 2; ++i) {
                // A target shape holds whole positions, not offsets: with an offset of 10, point 1
                // of the shape lies at x = 11. The positions come from the mesh's own points, so
                // those must still be the undeformed ones when a channel is added.
                KPqxVector4 lPoint = mMesh->GetControlPoints()[i];
                lPoint[0] += lOffset;
                lShape->SetControlPointAt(lPoint, i);
            }
            ASSERT_TRUE(lChannel->AddTargetShape(lShape, lFullWeight));
        }
        lChannel->DeformPercent.Set(pWeight);
    }
    /// The x of point 1 after the deformation of a copy; the mesh must stay as it was.
    double DeformedX()
    {
        // The deformation is written into the array passed in, so the copy has one entry for each
        // of the mesh's 2 control points.
        std::vector<KPqxVector4> lPoints(mMesh->GetControlPoints(), mMesh->GetControlPoints() + 2);
        ApplyBlendShapes(*mMesh, lPoints.data());
        EXPECT_DOUBLE_EQ(mMesh->GetControlPoints()[1][0], 1.0);
        // Targets differ from the mesh in x alone, so y has to come out as 2 for whatever weight
        // and target are chosen.
        EXPECT_DOUBLE_EQ(lPoints[1][1], 2.0);
        return lPoints[1][0];
    }

    KPqxMesh *mMesh;
    KPqxBlendShape *mBlend;
};

// The delta is scaled by the weight over 100, not over the chosen target's own full weight. With
// targets at 50 and 100, a weight of 30 takes the in-between one and gives 1 + 4 * 0.3 = 2.2,
// exactly 50 still takes it and gives 3, and 80 goes on to the last one and gives 9. Weights
// outside the range, such as -5 and 120, leave the point at 1 instead of being clamped.
TEST_F(PqxExportBlendShapes, TheWeightChoosesAndScalesATarget)
{
    struct Case
    {
        double mWeight;
        std::vector<std::pair<double, double>> mTargets;
        double mX;
    };
    // Point 1 starts at x = 1; targets move it by +10 (in-between, +4).
    const Case cCases[] = {
        {100.0, {{10.0, 100.0}}, 11.0},
        {50.0, {{10.0, 100.0}}, 6.0},
        {0.0, {{10.0, 100.0}}, 1.0},
        {120.0, {{10.0, 100.0}}, 1.0},
        {-5.0, {{10.0, 100.0}}, 1.0},
        {30.0, {{4.0, 50.0}, {10.0, 100.0}}, 1.0 + 4.0 * 0.3},
        {50.0, {{4.0, 50.0}, {10.0, 100.0}}, 1.0 + 4.0 * 0.5},
        {80.0, {{4.0, 50.0}, {10.0, 100.0}}, 1.0 + 10.0 * 0.8},
    };
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mWeight);
        // Channels add up, so those of the previous row have to go before this row's channel is
        // measured. Taking index 0 until the count is zero avoids skipping entries while the list
        // shrinks.
        while (mBlend->GetBlendShapeChannelCount() > 0)
            mBlend->RemoveBlendShapeChannel(mBlend->GetBlendShapeChannel(0));
        AddChannel(lCase.mWeight, lCase.mTargets);
        EXPECT_DOUBLE_EQ(DeformedX(), lCase.mX);
    }
}

// The first channel adds 10 * 0.5 = 5 and the second -2, which gives 4. The second target lies at
// x = -1; measured against the point already moved to 6, its delta would be -7 and the result -1,
// so the sum shows that both deltas start from the initial points.
TEST_F(PqxExportBlendShapes, ChannelsAddTheirDeltasAgainstTheInitialPoints)
{
    AddChannel(50.0, {{10.0, 100.0}});
    AddChannel(100.0, {{-2.0, 100.0}});
    EXPECT_DOUBLE_EQ(DeformedX(), 1.0 + 5.0 - 2.0);
}

TEST_F(PqxExportBlendShapes, AMeshWithoutBlendShapesStays)
{
    KPqxMesh *lPlain = KPqxMesh::Create(mScene, "plain");
    lPlain->InitControlPoints(1);
    lPlain->SetControlPointAt(KPqxVector4(1.0, 2.0, 3.0, 1.0), 0);
    // A single point can stand in for the array because this mesh has just one control point.
    KPqxVector4 lPoint = lPlain->GetControlPoints()[0];
    ApplyBlendShapes(*lPlain, &lPoint);
    EXPECT_DOUBLE_EQ(lPoint[2], 3.0);
}

// A matrix that only moves along x; an offset of 0 gives the identity, which the tests use for the
// bind matrices.
KPqxAffineMatrix SkinTestShift(double pX)
{
    KPqxAffineMatrix lMatrix;
    lMatrix.SetIdentity();
    lMatrix.SetT(KPqxVector4(pX, 0.0, 0.0, 0.0));
    return lMatrix;
}

// A mesh with points at x = 1 and x = 5 under one skin. Clusters made by AddCluster influence
// point 0 alone, so point 1 shows in each result that a point without influence keeps its place.
class PqxExportSkin : public PqxFormatFixture
{
protected:
    PqxExportSkin()
        : mMesh(KPqxMesh::Create(mScene, "mesh"))
        , mSkin(KPqxSkin::Create(mScene, "skin"))
    {
        mMesh->InitControlPoints(2);
        mMesh->SetControlPointAt(KPqxVector4(1.0, 0.0, 0.0, 1.0), 0);
        mMesh->SetControlPointAt(KPqxVector4(5.0, 0.0, 0.0, 1.0), 1);
        mMesh->AddDeformer(mSkin);
    }
    /// A cluster on point 0 with the weight, linked to a new node whose global transform
    /// shifts by the offset, bound at the origin.
    KPqxCluster *AddCluster(KPqxCluster::ELinkMode pMode, double pWeight, double pShift)
    {
        KPqxCluster *lCluster = KPqxCluster::Create(mScene, "");
        KPqxNode *lLink = KPqxNode::Create(mScene, "");
        // ApplySkin gets global transforms through a callback that looks them up in this map, so
        // the link's matrix is entered here, before the skin runs. A lookup of a node without an
        // entry would add a default-constructed one.
        mGlobals[lLink] = SkinTestShift(pShift);
        lCluster->SetLink(lLink);
        lCluster->SetLinkMode(pMode);
        lCluster->AddControlPointIndex(0, pWeight);
        // With both bind matrices at the identity, the link's global shift is the whole movement
        // of the cluster.
        lCluster->SetTransformMatrix(SkinTestShift(0.0));
        lCluster->SetTransformLinkMatrix(SkinTestShift(0.0));
        // EXPECT, since an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(mSkin->AddCluster(lCluster));
        return lCluster;
    }
    /// The x of the two points after the skin on a copy.
    std::vector<double> SkinnedX()
    {
        std::vector<KPqxVector4> lPoints(mMesh->GetControlPoints(), mMesh->GetControlPoints() + 2);
        ApplySkin(*mMesh, SkinTestShift(0.0), [&](KPqxNode *pNode) { return mGlobals[pNode]; }, lPoints.data());
        return {lPoints[0][0], lPoints[1][0]};
    }

    KPqxMesh *mMesh;
    KPqxSkin *mSkin;
    std::map<KPqxNode *, KPqxAffineMatrix> mGlobals;
};

TEST_F(PqxExportSkin, LinkModesBlendTheClusterTransforms)
{
    // Normalise: weights 1 and 1 average shifts of 2 and 4; point 1 has no influence.
    AddCluster(KPqxCluster::eNormal, 1.0, 2.0);
    // The clusters alone would put point 0 at 3 and at 5. Their weights sum to 2, and dividing by
    // that sum gives 4; without the division it would be 8.
    AddCluster(KPqxCluster::eNormal, 1.0, 4.0);
    EXPECT_EQ(SkinnedX(), (std::vector<double>{4.0, 5.0}));
}

// The weight of 0.25 is not scaled up to 1: a quarter comes from the moved point at 5 and the
// missing 0.75 from the initial point at 1, which makes 2.
TEST_F(PqxExportSkin, TotalOneKeepsTheRestOfTheInitialPoint)
{
    AddCluster(KPqxCluster::eTotal1, 0.25, 4.0);
    EXPECT_EQ(SkinnedX(), (std::vector<double>{1.0 * 0.75 + 5.0 * 0.25, 5.0}));
}

TEST_F(PqxExportSkin, AdditiveUsesTheAssociateModel)
{
    KPqxCluster *lCluster = AddCluster(KPqxCluster::eAdditive, 1.0, 3.0);
    EXPECT_EQ(SkinnedX(), (std::vector<double>{4.0, 5.0}));
    KPqxNode *lModel = KPqxNode::Create(mScene, "model");
    mGlobals[lModel] = SkinTestShift(1.0);
    lCluster->SetAssociateModel(lModel);
    lCluster->SetTransformAssociateModelMatrix(SkinTestShift(0.0));
    // The associate model's own shift of 1 is taken out of the link's shift of 3, so point 0 moves
    // by 2, from 1 to 3. Without a model, above, it moved by the full 3.
    EXPECT_EQ(SkinnedX(), (std::vector<double>{3.0, 5.0}));
}

TEST_F(PqxExportSkin, NothingMovesWithoutClustersOrLinks)
{
    EXPECT_EQ(SkinnedX(), (std::vector<double>{1.0, 5.0}));
    // This cluster has full weight on point 0 but no link, so there is no transform to apply and
    // it must be passed over rather than pull the point elsewhere.
    KPqxCluster *lUnlinked = KPqxCluster::Create(mScene, "");
    lUnlinked->SetLinkMode(KPqxCluster::eNormal);
    lUnlinked->AddControlPointIndex(0, 1.0);
    ASSERT_TRUE(mSkin->AddCluster(lUnlinked));
    EXPECT_EQ(SkinnedX(), (std::vector<double>{1.0, 5.0}));
}

TEST_F(PqxExportSkin, MatrixArraysAreIdentitiesInOneBlockGivenBack)
{
    // Taken after the fixture has built its mesh and skin, so the differences below come from the
    // array alone.
    const long lBefore = BlocksSinceSetUp();
    KPqxAffineMatrix *lArray = KPqxNewAffineMatrixArray(3);
    ASSERT_NE(lArray, nullptr);
    EXPECT_EQ(BlocksSinceSetUp(), lBefore + 1);
    // The count is found from the pointer alone, although the array took a single block; the
    // length therefore needs no separate allocation.
    EXPECT_EQ(KPqxAffineMatrixArrayCount(lArray), 3);
    for (int i = 0; i < 3; ++i)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(lArray[i][r][c], r == c ? 1.0 : 0.0);
    KPqxDeleteAffineMatrixArray(lArray);
    EXPECT_EQ(BlocksSinceSetUp(), lBefore);
    // A count of zero or less gives null, not an empty array, so callers have to be ready for a
    // null result.
    EXPECT_EQ(KPqxNewAffineMatrixArray(0), nullptr);
    EXPECT_EQ(KPqxNewAffineMatrixArray(-1), nullptr);
}

} // namespace pqx_export_deformation_test
