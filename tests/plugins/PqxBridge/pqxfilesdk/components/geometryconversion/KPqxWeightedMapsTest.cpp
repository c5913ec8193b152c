// Weight tables between two geometries of one object: projection of a mesh onto a triangle
// mesh, mapping by UV through a surface, the second geometry attached with a weighted map and
// the deformers carried over through it.
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "scene/KPqxGeometryWeightedMap.h"
#include "scene/KPqxNode.h"
#include "system/KPqxIndexWeightTable.h"

#include "../../ManagedObjects.h"
#include "SurfaceCopyFixtures.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_weighted_maps_test {

using pqx_surface_copy_test::SurfaceCopyBlendShape;
using pqx_surface_copy_test::SurfaceCopyClusterIndices;
using pqx_surface_copy_test::SurfaceCopyGrid;
using pqx_surface_copy_test::SurfaceCopySkin;

/// The relations of a destination element as source index → summed weight.
std::map<int, double> WeightedMapRelations(const KPqxIndexWeightTable &pTable, int pDestination)
{
    std::map<int, double> lRelations;
    for (int r = 0; r < pTable.GetPairCount(KPqxIndexWeightTable::eDestination, pDestination); ++r) {
        const KPqxIndexWeightTable::Pair *lPair = pTable.GetPair(KPqxIndexWeightTable::eDestination, pDestination, r);
        // A new index starts at 0, and pairs naming the same source add up: (2, 0.25) and (2, 0.5)
        // give 2 → 0.75. A destination without pairs gives an empty map.
        lRelations[lPair->mIndex] += lPair->mWeight;
    }
    return lRelations;
}

// Fixture for weight tables between two geometries that hang on no node. The square serves as the
// source to project onto, and the triangle above it as the destination, whose normals give the
// direction of each point's line.
class PqxWeightedMapsOnMeshes : public ManagedObjects
{
protected:
    /// The unit square at z = 0 as triangles (0, 1, 2) and (0, 2, 3).
    KPqxMesh *WeightedMapSquare()
    {
        // Split into two triangles because the projection refuses larger polygons, as the quad in
        // the refusal test shows.
        return PqxMeshFromPolygons(mManager, {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(1, 1, 0),
                                              KPqxVector4(0, 1, 0)},
                                   {{0, 1, 2}, {0, 2, 3}}, "square");
    }
    /// A triangle of the points one above the square, normals along z by control point.
    KPqxMesh *WeightedMapAbove(const std::vector<KPqxVector4> &pPoints)
    {
        KPqxMesh *lMesh = PqxMeshFromPolygons(mManager, pPoints, {{0, 1, 2}}, "above");
        // Creates the normals that GetNormals then hands out. The pointer leads to the mesh's own
        // array, so SetAt below changes the mesh.
        lMesh->InitNormals();
        KPqxLayerElementArrayTemplate<KPqxVector4> *lNormals = nullptr;
        EXPECT_TRUE(lMesh->GetNormals(&lNormals));
        for (int i = 0; i < lNormals->GetCount(); ++i)
            lNormals->SetAt(i, KPqxVector4(0, 0, 1, 0));
        return lMesh;
    }
};

TEST_F(PqxWeightedMapsOnMeshes, ProjectionTakesCornerWeightsAndFillsMissesFromNeighbours)
{
    KPqxMesh *lSource = WeightedMapSquare();
    // On corner 0 but for 1e-7 (weights of B under 1e-6 dropped, of A rounded to 1); inside the
    // first triangle at u = v = 0.25; far outside.
    KPqxMesh *lDestination =
        WeightedMapAbove({KPqxVector4(1e-7, 0, 1), KPqxVector4(0.5, 0.25, 1), KPqxVector4(5, 5, 1)});
    // Sized as source points by destination points; a table of another destination count is
    // refused.
    KPqxIndexWeightTable lTable(4, 3);
    ASSERT_TRUE(KPqxGeometryConverter(mManager).ComputeWeightTable(lSource, lDestination, &lTable, false));
    // The point has weight 1e-7 for corner 1, which is dropped, leaving a single relation of
    // exactly 1.
    EXPECT_EQ(WeightedMapRelations(lTable, 0), (std::map<int, double>{{0, 1.0}}));
    // On the triangle (0, 0), (1, 0), (1, 1) the point (0.5, 0.25) has v = 0.25 from its y and u =
    // 0.5 - 0.25 = 0.25, which leaves 0.5 for corner 0.
    const std::map<int, double> lInside = WeightedMapRelations(lTable, 1);
    ASSERT_EQ(lInside.size(), 3u);
    EXPECT_DOUBLE_EQ(lInside.at(0), 0.5);
    EXPECT_DOUBLE_EQ(lInside.at(1), 0.25);
    EXPECT_DOUBLE_EQ(lInside.at(2), 0.25);
    // The miss takes its neighbours' relations by inverse distance: the nearer one, point 1,
    // weighs more.
    const double lTo0 = std::hypot(5 - 1e-7, 5.0), lTo1 = std::hypot(4.5, 4.75);
    // The distances are about 7.07 and 6.54, so q0 is about 0.48 and q1 about 0.52.
    const double q0 = (1 / lTo0) / (1 / lTo0 + 1 / lTo1), q1 = 1 - q0;
    const std::map<int, double> lFilled = WeightedMapRelations(lTable, 2);
    ASSERT_EQ(lFilled.size(), 3u);
    // Both neighbours relate to source 0, with weights 1 and 0.5, so their shares add up to about
    // 0.74. Sources 1 and 2 come from point 1 alone, about 0.13 each, and the total stays 1.
    EXPECT_NEAR(lFilled.at(0), q0 + 0.5 * q1, 1e-12);
    EXPECT_NEAR(lFilled.at(1), 0.25 * q1, 1e-12);
    EXPECT_GT(q1, q0);
}

TEST_F(PqxWeightedMapsOnMeshes, ProjectionRefusesWhatItCannotRead)
{
    KPqxGeometryConverter lConverter(mManager);
    KPqxMesh *lDestination = WeightedMapAbove({KPqxVector4(0.2, 0.2, 1), KPqxVector4(0.5, 0.25, 1), KPqxVector4(0.1, 0.8, 1)});
    // The same square as one polygon, so the polygon's size is all that sets it apart from the
    // source accepted above.
    KPqxMesh *lQuad = PqxMeshFromPolygons(mManager, {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(1, 1, 0),
                                                     KPqxVector4(0, 1, 0)},
                                          {{0, 1, 2, 3}}, "quad");
    KPqxIndexWeightTable lTable(4, 3);
    EXPECT_FALSE(lConverter.ComputeWeightTable(lQuad, lDestination, &lTable, false)) << "a quad among the sources";
    KPqxIndexWeightTable lShort(4, 2);
    EXPECT_FALSE(lConverter.ComputeWeightTable(WeightedMapSquare(), lDestination, &lShort, false))
        << "a table of another destination count";
    // One point, no polygon and no normals, hence no direction to project along. The table has the
    // matching single destination.
    KPqxMesh *lNoNormals = PqxMeshFromPolygons(mManager, {KPqxVector4(0.2, 0.2, 1)}, {}, "bare");
    KPqxIndexWeightTable lOne(4, 1);
    EXPECT_FALSE(lConverter.ComputeWeightTable(WeightedMapSquare(), lNoNormals, &lOne, false));
    EXPECT_FALSE(lConverter.ComputeWeightTable(nullptr, lDestination, &lTable, false));
    EXPECT_FALSE(lConverter.ComputeWeightTable(lDestination, lDestination, &lTable, false)) << "onto itself";
    EXPECT_FALSE(lConverter.ComputeWeightTable(WeightedMapSquare(), WeightedMapSquare(), nullptr, false));
    EXPECT_FALSE(lConverter.ComputeWeightTable(lDestination, SurfaceCopyGrid<KPqxNurb>(mManager, "n", 2, 2, 2, 2), &lTable,
                                               false))
        << "a destination that is no mesh";
}

/// A mesh of n points in one polygon whose polygon vertices take the UVs in order.
KPqxMesh *WeightedMapUVMesh(KPqxSdkManager *pManager, const std::vector<KPqxVector2> &pUVs)
{
    std::vector<KPqxVector4> lPoints;
    std::vector<int> lPolygon;
    for (size_t i = 0; i < pUVs.size(); ++i) {
        // The mapping works from the UVs, so the positions only have to exist.
        lPoints.emplace_back(double(i), 0, 0);
        lPolygon.push_back(int(i));
    }
    KPqxMesh *lMesh = PqxMeshFromPolygons(pManager, lPoints, {lPolygon}, "uvs");
    // UVs are kept in a layer, so there has to be one before they are set up.
    if (lMesh->GetLayerCount() == 0)
        lMesh->CreateLayer();
    // By polygon vertex through indices (which empties the values), then the values.
    lMesh->InitTextureUVIndices(2);
    lMesh->InitTextureUV(int(pUVs.size()));
    KPqxLayerElementArrayTemplate<KPqxVector2> *lUVs = nullptr;
    EXPECT_TRUE(lMesh->GetTextureUV(&lUVs));
    for (size_t i = 0; i < pUVs.size(); ++i) {
        // Value i goes to entry i and polygon vertex i points at it. With point i at polygon
        // vertex i, destination i of a table belongs to pUVs[i].
        lUVs->SetAt(int(i), pUVs[i]);
        lMesh->SetTextureUVIndex(0, int(i), int(i));
    }
    return lMesh;
}

TEST_F(PqxWeightedMapsOnMeshes, MappingByUVTakesTheSurfaceBasisProducts)
{
    // A bicubic Bezier surface of 4 × 4 points over [0, 2] in U (knots 0 0 0 0 2 2 2 2) and [0, 1]
    // in V.
    KPqxNurbsSurface *lSurface = SurfaceCopyGrid<KPqxNurbsSurface>(mManager, "surface", 4, 4, 4, 4);
    // Four points of order 4 need eight knots. Four equal knots at each end make the surface start
    // and end on its border points.
    for (int k = 0; k < 8; ++k) {
        lSurface->GetUKnotVector()[k] = k < 4 ? 0.0 : 2.0;
        lSurface->GetVKnotVector()[k] = k < 4 ? 0.0 : 1.0;
    }
    std::mt19937 lRandom(36);
    std::uniform_real_distribution<double> lUnit(0.0, 1.0);
    // Two places on the border come first: the end of U at the start of V, and the end of V.
    std::vector<KPqxVector2> lUVs = {KPqxVector2(2.0, 0.0), KPqxVector2(0.5, 1.0)};
    // U is drawn over the knot range of 0 to 2, because the first table is computed without unit
    // UVs and takes them as surface parameters.
    for (int i = 0; i < 20; ++i)
        lUVs.emplace_back(2 * lUnit(lRandom), lUnit(lRandom));
    KPqxMesh *lMesh = WeightedMapUVMesh(mManager, lUVs);
    // One source per surface point, numbered along U first: column + 4 * row.
    KPqxIndexWeightTable lTable(16, int(lUVs.size()));
    ASSERT_TRUE(KPqxGeometryConverter(mManager).ComputeWeightTable(lSurface, lMesh, &lTable, false));
    // The end of the U domain lies in the last span: only column 3 counts, row 0 at v = 0.
    EXPECT_EQ(WeightedMapRelations(lTable, 0), (std::map<int, double>{{3, 1.0}}));
    for (int d = 0; d < int(lUVs.size()); ++d) {
        double lSum = 0.0;
        // B-spline basis values are never negative and add up to 1 inside the domain, so both must
        // hold for any UV drawn.
        for (const auto &[lSourcePoint, lWeight] : WeightedMapRelations(lTable, d)) {
            EXPECT_GE(lWeight, 0.0);
            EXPECT_LT(lSourcePoint, 16);
            lSum += lWeight;
        }
        EXPECT_NEAR(lSum, 1.0, 1e-12) << "destination " << d;
    }
    // With unit UVs, 0.5 lies in the middle of [0, 2]: the Bezier weights 1/8, 3/8, 3/8, 1/8.
    KPqxMesh *lUnitMesh = WeightedMapUVMesh(mManager, {KPqxVector2(0.5, 0.0)});
    KPqxIndexWeightTable lUnitTable(16, 1);
    ASSERT_TRUE(KPqxGeometryConverter(mManager).ComputeWeightTable(lSurface, lUnitMesh, &lUnitTable, true));
    // At v = 0 only row 0 counts, so the sources are the columns 0 to 3. Eighths are exact in
    // binary, which allows an exact comparison.
    EXPECT_EQ(WeightedMapRelations(lUnitTable, 0),
              (std::map<int, double>{{0, 0.125}, {1, 0.375}, {2, 0.375}, {3, 0.125}}));

    // Four columns on uniform knots k / 4, one open linear row. At 7/8 of the U domain an open
    // direction keeps to its last columns; a closed or periodic one runs past column 3 and wraps
    // to the first columns.
    struct WeightedMapWrapCase
    {
        int mForm, mOrder;
        double mUnitU;
        // Source point → weight. At v = 0 the sources are the column numbers.
        std::map<int, double> mRelations;
    };
    // The open row is taken at the end of U, on a knot, where a quadratic has two weights of 1/2.
    // For the others 0.875 * 4 = 3.5: linear, that is halfway between column 3 and column 4, which
    // wraps to 0; quadratic, it is the middle of a span with 1/8, 3/4, 1/8 on columns 3, 4 and 5,
    // which wrap to 3, 0 and 1.
    const WeightedMapWrapCase lWrapCases[] = {
        {KPqxNurbsSurface::eOpen, 3, 1.0, {{2, 0.5}, {3, 0.5}}},
        {KPqxNurbsSurface::eClosed, 2, 0.875, {{3, 0.5}, {0, 0.5}}},
        {KPqxNurbsSurface::ePeriodic, 3, 0.875, {{3, 0.125}, {0, 0.75}, {1, 0.125}}},
    };
    for (const WeightedMapWrapCase &lCase : lWrapCases) {
        KPqxNurbsSurface *lRing =
            SurfaceCopyGrid<KPqxNurbsSurface>(mManager, "ring", 4, 2, lCase.mOrder, 2, lCase.mForm, KPqxNurbsSurface::eOpen);
        KPqxIndexWeightTable lRingTable(8, 1);
        ASSERT_TRUE(KPqxGeometryConverter(mManager).ComputeWeightTable(
            lRing, WeightedMapUVMesh(mManager, {KPqxVector2(lCase.mUnitU, 0.0)}), &lRingTable, true));
        const std::map<int, double> lRelations = WeightedMapRelations(lRingTable, 0);
        // With equal sizes and every expected point found below, no further relation can be left
        // over.
        ASSERT_EQ(lRelations.size(), lCase.mRelations.size()) << "form " << lCase.mForm;
        for (const auto &[lSourcePoint, lWeight] : lCase.mRelations) {
            ASSERT_EQ(lRelations.count(lSourcePoint), 1u) << "form " << lCase.mForm << ", point " << lSourcePoint;
            EXPECT_NEAR(lRelations.at(lSourcePoint), lWeight, 1e-12) << "form " << lCase.mForm;
        }
    }
}

TEST_F(PqxWeightedMapsOnMeshes, NurbsAndPatchesMapThroughASurfaceThatDoesNotStay)
{
    KPqxNurb *lNurb = SurfaceCopyGrid<KPqxNurb>(mManager, "nurb", 3, 2, 2, 2);
    // Gives 0 0 1 2 2 for k = 0 to 4: two linear spans over three columns, with the ends on the
    // border points.
    for (int k = 0; k < lNurb->GetUKnotCount(); ++k)
        lNurb->GetUKnotVector()[k] = std::clamp(k - 1, 0, 2);
    for (int k = 0; k < lNurb->GetVKnotCount(); ++k)
        lNurb->GetVKnotVector()[k] = std::clamp(k - 1, 0, 1);
    // Points 0 and 5 are opposite corners of the 3 × 2 grid, 5 being column 2 of row 1.
    SurfaceCopySkin(*lNurb, {0, 5});
    KPqxPatch *lPatch = KPqxPatch::Create(mManager, "patch");
    lPatch->InitControlPoints(3, KPqxPatch::eLinear, 2, KPqxPatch::eLinear);
    KPqxGeometryConverter lConverter(mManager);
    // Counts the surfaces the manager still knows. The conversion goes through one, and none may
    // remain when the call returns.
    auto lSurfaces = [this] {
        int lCount = 0;
        for (int i = 0; i < mManager->GetObjectCount(); ++i)
            lCount += KPqxCast<KPqxNurbsSurface>(mManager->GetObject(i)) ? 1 : 0;
        return lCount;
    };
    // Both casts are needed, since the elements of a braced list must have one type for the loop
    // to deduce it.
    for (KPqxGeometry *lSource : {static_cast<KPqxGeometry *>(lNurb), static_cast<KPqxGeometry *>(lPatch)}) {
        KPqxMesh *lMesh = WeightedMapUVMesh(mManager, {KPqxVector2(0.0, 0.0), KPqxVector2(1.0, 0.5)});
        // Both sources have 3 × 2 points, so one table size fits either.
        KPqxIndexWeightTable lTable(6, 2);
        ASSERT_TRUE(lConverter.ComputeWeightTable(lSource, lMesh, &lTable, true));
        EXPECT_EQ(lSurfaces(), 0);
        double lSum = 0.0;
        for (const auto &[lPoint, lWeight] : WeightedMapRelations(lTable, 1))
            lSum += lWeight;
        EXPECT_NEAR(lSum, 1.0, 1e-12);
    }
    // The NURBS's skin arrives on its destination, carried through the exchanged surface.
    KPqxMesh *lMesh = WeightedMapUVMesh(mManager, {KPqxVector2(0.0, 0.0), KPqxVector2(1.0, 1.0)});
    KPqxIndexWeightTable lTable(6, 2);
    ASSERT_TRUE(lConverter.ComputeWeightTable(lNurb, lMesh, &lTable, true));
    // UV (0, 0) takes source 0 alone and (1, 1) source 5 alone, so the cluster's points 0 and 5
    // become the destinations 0 and 1. ComputeWeightTable brings the skin over itself; no transfer
    // is called here.
    EXPECT_EQ(SurfaceCopyClusterIndices(*lMesh), (std::vector<int>{0, 1}));
}

// Fixture for calls that work on a node: a scene whose one node carries a NURBS with everything a
// transfer has to bring along, namely a skin, a blend shape and a key on its first shape channel.
class PqxWeightedMapsOnNodes : public ManagedObjects
{
protected:
    void SetUp() override
    {
        mScene = KPqxScene::Create(mManager, "scene");
        // The curve made at the end of SetUp belongs to this animation layer, so the layer has to
        // exist first.
        mLayer = pqx_surface_copy_test::SurfaceCopyTakeLayer(*mScene);
        // An open bilinear NURBS of 2 × 2 points with a skin, a blend shape and shape keys.
        mNurb = SurfaceCopyGrid<KPqxNurb>(mManager, "nurb", 2, 2, 2, 2);
        // Two points of order 2 need four knots, here 0 0 1 1 in both directions.
        for (double *lKnots : {mNurb->GetUKnotVector(), mNurb->GetVKnotVector()})
            for (int k = 0; k < 4; ++k)
                lKnots[k] = k < 2 ? 0.0 : 1.0;
        SurfaceCopySkin(*mNurb, {0, 3});
        SurfaceCopyBlendShape(*mNurb, 4);
        mNode = PqxSceneAddNode(*mScene, nullptr, "node");
        mNode->SetNodeAttribute(mNurb);
        // The last argument asks for the curve to be created. The tests pass false, so there a
        // curve is found only if something has made it.
        KPqxAnimCurve *lCurve = mNurb->GetShapeChannel(0, 0, mLayer, true);
        lCurve->SetKeyValue(lCurve->AddKeyAtTime(KTime(0)), 10.0f);
    }

    KPqxScene *mScene = nullptr;
    KPqxAnimLayer *mLayer = nullptr;
    KPqxNurb *mNurb = nullptr;
    KPqxNode *mNode = nullptr;
};

TEST_F(PqxWeightedMapsOnNodes, AttachingAndTransferringThroughTheMap)
{
    KPqxGeometryConverter lConverter(mManager);
    KPqxMesh *lPlain = PqxCubeMesh(mManager, "plain");
    // Without a table the mesh is only added to the node's attributes, and no deformers are asked
    // for.
    EXPECT_TRUE(lConverter.AttachAlternateGeometry(mNode, mNurb, lPlain, nullptr, false));
    EXPECT_EQ(mNode->GetNodeAttributeCount(), 2);
    EXPECT_EQ(lPlain->GetSourceGeometryWeightedMap(), nullptr) << "no table, no map";
    EXPECT_FALSE(lConverter.AttachAlternateGeometry(mNode, mNurb, lPlain, nullptr, false)) << "already the node's";
    KPqxMesh *lStranger = PqxCubeMesh(mManager, "stranger");
    // The first geometry has to be the node's own, even when the second could be attached.
    EXPECT_FALSE(lConverter.AttachAlternateGeometry(mNode, lStranger, PqxCubeMesh(mManager), nullptr, false));

    // Destination point d of the four takes source point d.
    KPqxIndexWeightTable lTable(4, 4);
    // One source of weight 1 per destination copies the points unchanged, so the results below can
    // be compared exactly with the source.
    for (int d = 0; d < 4; ++d)
        ASSERT_TRUE(lTable.Add(d, d, 1.0));
    // The points lie in grid order, so the polygon runs 0, 1, 3, 2 to follow the outline.
    KPqxMesh *lAlternate = PqxMeshFromPolygons(mManager, {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0),
                                                          KPqxVector4(0, 1, 0), KPqxVector4(1, 1, 0)},
                                               {{0, 1, 3, 2}}, "alternate");
    // Has to come before the mesh is attached; the same call succeeds at the end of the test.
    EXPECT_FALSE(lConverter.TransferDeformersThroughMap(mNode, mNurb, lAlternate)) << "not the node's";
    // The last argument has the deformers carried over in the same step, so the checks below need
    // no separate transfer.
    ASSERT_TRUE(lConverter.AttachAlternateGeometry(mNode, mNurb, lAlternate, &lTable, true));
    const KPqxGeometryWeightedMap *lMap = lAlternate->GetSourceGeometryWeightedMap();
    ASSERT_NE(lMap, nullptr);
    EXPECT_EQ(lMap->GetSourceGeometry(), mNurb);
    EXPECT_NE(lMap->GetValues(), &lTable) << "the map holds its own table";
    // The alternate is added behind the NURBS, which stays the node's main attribute.
    EXPECT_EQ(mNode->GetNodeAttribute(), mNurb);
    EXPECT_EQ(SurfaceCopyClusterIndices(*lAlternate), (std::vector<int>{0, 3}));
    ASSERT_EQ(lAlternate->GetDeformerCount(KPqxDeformer::eBlendShape), 1);
    const auto lTargets = pqx_surface_copy_test::SurfaceCopyTargets(*lAlternate);
    const auto lSourceTargets = pqx_surface_copy_test::SurfaceCopyTargets(*mNurb);
    ASSERT_EQ(lTargets.size(), lSourceTargets.size());
    for (size_t t = 0; t < lTargets.size(); ++t)
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(lTargets[t][size_t(i)][c], lSourceTargets[t][size_t(i)][c]);
    // Asks without creating, so a curve here can only have come over with the transfer.
    KPqxAnimCurve *lCurve = lAlternate->GetShapeChannel(0, 0, mLayer, false);
    ASSERT_NE(lCurve, nullptr);
    EXPECT_EQ(lCurve->GetKeyCount(), 1);

    // The map's source must be the first geometry, the second must hold a map, both must be the
    // node's, and the map must hold a table.
    EXPECT_FALSE(lConverter.TransferDeformersThroughMap(mNode, lPlain, lAlternate));
    // lPlain was attached without a table and so has no map to follow.
    EXPECT_FALSE(lConverter.TransferDeformersThroughMap(mNode, mNurb, lPlain));
    EXPECT_FALSE(lConverter.TransferDeformersThroughMap(nullptr, mNurb, lAlternate));
    EXPECT_FALSE(lConverter.TransferDeformersThroughMap(mNode, lStranger, lAlternate)) << "first not the node's";
    // Takes the table out of the map and returns it, leaving the map in place but empty.
    KPqxIndexWeightTable *lTaken = lAlternate->GetSourceGeometryWeightedMap()->SetValues(nullptr);
    ASSERT_NE(lTaken, nullptr);
    EXPECT_FALSE(lConverter.TransferDeformersThroughMap(mNode, mNurb, lAlternate)) << "a map without a table";
    // Puts the same table back. The null result confirms that the map held none in between.
    EXPECT_EQ(lAlternate->GetSourceGeometryWeightedMap()->SetValues(lTaken), nullptr);
    // Passes again once the table is back, so the refusal above was due to the missing table
    // alone.
    EXPECT_TRUE(lConverter.TransferDeformersThroughMap(mNode, mNurb, lAlternate));
}

TEST_F(PqxWeightedMapsOnNodes, ATessellatedAlternateAtTwiceTheStepsKeepsItsTable)
{
    KPqxGeometryConverter lConverter(mManager);
    // A factor of 0 and a missing node are refused. Both calls come before the valid one, so the
    // attribute count of 2 below also shows that they added nothing.
    EXPECT_FALSE(lConverter.AddTessellatedAlternate(mNode, 0));
    EXPECT_FALSE(lConverter.AddTessellatedAlternate(nullptr, 2));
    mNurb->SetStep(2, 3);
    ASSERT_TRUE(lConverter.AddTessellatedAlternate(mNode, 2));
    ASSERT_EQ(mNode->GetNodeAttributeCount(), 2);
    EXPECT_EQ(mNode->GetNodeAttribute(), mNurb);
    auto *lMesh = KPqxCast<KPqxMesh>(mNode->GetNodeAttributeByIndex(1));
    ASSERT_NE(lMesh, nullptr);
    // Steps 4 and 6 over one span each: 5 × 7 vertices.
    EXPECT_EQ(lMesh->GetControlPointsCount(), 35);
    const KPqxGeometryWeightedMap *lMap = lMesh->GetSourceGeometryWeightedMap();
    ASSERT_NE(lMap, nullptr);
    ASSERT_NE(lMap->GetValues(), nullptr);
    // One destination per vertex of the tessellated mesh.
    EXPECT_EQ(lMap->GetValues()->GetElementCount(KPqxIndexWeightTable::eDestination), 35);
    // Covers the last destination only, whose weights add up to 1 as a point on the surface
    // requires.
    EXPECT_NEAR(KPqxGeometryConverter::SumDestinationWeights(*lMap->GetValues()), 1.0, 1e-12);
    // The skin and the blend shape come over within AddTessellatedAlternate; no transfer is called
    // here.
    EXPECT_EQ(lMesh->GetDeformerCount(KPqxDeformer::eSkin), 1);
    EXPECT_EQ(lMesh->GetDeformerCount(KPqxDeformer::eBlendShape), 1);
}

} // namespace pqx_weighted_maps_test
