// NURBS and patches turned into triangle meshes: grid triangles and UVs, seams, skin and blend
// shapes carried over, the UV element used, nodes triangulated, and surfaces refused.
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "geometryconversion/tessellation/KPqxNurbsTessellator.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxPatch.h"

#include "../../../ManagedObjects.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_surface_to_mesh_test {

// The helpers create their objects on mManager, and no test here destroys one itself. Both
// surfaces store their points row by row with U running fastest.
class PqxSurfaceToMesh : public ManagedObjects
{
protected:
    /// An open bicubic B-spline patch of nu × nv wavy points.
    KPqxPatch *WavyPatch(int pNU, int pNV, int pStep)
    {
        KPqxPatch *lPatch = KPqxPatch::Create(mManager, "patch");
        // Sets the size of the point grid, so it has to come before the points are written.
        lPatch->InitControlPoints(pNU, KPqxPatch::eBSpline, pNV, KPqxPatch::eBSpline);
        lPatch->SetStep(pStep, pStep);
        // The sine makes the height differ from point to point, so the patch is curved in both
        // directions. Point (i, j) goes to index j * pNU + i.
        for (int j = 0; j < pNV; ++j)
            for (int i = 0; i < pNU; ++i)
                lPatch->SetControlPointAt(KPqxVector4(i, j, std::sin(i + 2.0 * j), 1), j * pNU + i);
        return lPatch;
    }
    /// A cubic NURBS of nu × nv points with uniform knots: open, or closed ("Periodic") in U.
    KPqxNurb *Tube(int pNU, int pNV, int pStep, bool pClosedU)
    {
        KPqxNurb *lNurb = KPqxNurb::Create(mManager, "nurb");
        // The knot vectors depend on the order and on the number and form of the points, so both
        // are set before the loops below ask for the knot counts and write the knots.
        lNurb->SetOrder(4, 4);
        lNurb->InitControlPoints(pNU, pClosedU ? KPqxNurb::ePeriodic : KPqxNurb::eOpen, pNV, KPqxNurb::eOpen);
        lNurb->SetStep(pStep, pStep);
        // Open knots are clamped at both ends: with 6 points they run 0, 0, 0, 0, 1, 2, 3 and then
        // stay at 3, which makes pNU - 3 spans. A closed direction gets evenly spaced knots
        // without repeats.
        for (int k = 0; k < lNurb->GetUKnotCount(); ++k)
            lNurb->GetUKnotVector()[k] = pClosedU ? k : std::clamp(k - 3, 0, pNU - 3);
        for (int k = 0; k < lNurb->GetVKnotCount(); ++k)
            lNurb->GetVKnotVector()[k] = std::clamp(k - 3, 0, pNV - 3);
        for (int j = 0; j < pNV; ++j)
            for (int i = 0; i < pNU; ++i) {
                // One turn around the circle per row, without repeating the first point. The
                // weight grows with i, from 1.0 to 1.5 for six points, so the surface is truly
                // rational and a conversion that ignored weights would give other positions.
                const double a = 2 * M_PI * i / pNU;
                lNurb->SetControlPointAt(KPqxVector4(std::cos(a), std::sin(a), j, 1.0 + 0.1 * i), j * pNU + i);
            }
        return lNurb;
    }
    // UVs are stored per polygon corner through an index: the corner's place in the polygon vertex
    // list gives an index, and that index gives the value. Layer 0 must hold UVs, since the
    // pointer is used unchecked.
    static KPqxVector2 MeshUV(const KPqxMesh &pMesh, int pPolygon, int pPosition)
    {
        const KPqxLayerElementUV *lUVs = pMesh.GetLayer(0)->GetUVs();
        const int lIndex = lUVs->GetIndexArray().GetAt(pMesh.GetPolygonVertexStart(pPolygon) + pPosition);
        return lUVs->GetDirectArray().GetAt(lIndex);
    }
};

TEST_F(PqxSurfaceToMesh, OpenPatchGivesTwoTrianglesACellWithUVsAcrossTheUnitSquare)
{
    KPqxPatch *lPatch = WavyPatch(5, 4, 2);
    KPqxMesh *lMesh = KPqxGeometryConverter(mManager).TessellatePatchToMesh(*lPatch);
    ASSERT_NE(lMesh, nullptr);
    // Five B-spline points make 2 spans and four make 1, so step 2 gives 5 × 3 vertices, 4 × 2
    // cells and 16 triangles.
    const int a = 2 * 2 + 1, b = 2 * 1 + 1;
    ASSERT_EQ(lMesh->GetControlPointsCount(), a * b);
    ASSERT_EQ(lMesh->GetPolygonCount(), 2 * (a - 1) * (b - 1));
    EXPECT_TRUE(lMesh->IsTriangleMesh());
    // The patch tessellator leaves w as it finds it, so the 1 has to be set by the conversion.
    for (int i = 0; i < lMesh->GetControlPointsCount(); ++i)
        EXPECT_EQ(lMesh->GetControlPointAt(i)[3], 1.0);
    KPqxLayerElementArrayTemplate<KPqxVector4> *lNormals = nullptr;
    ASSERT_TRUE(lMesh->GetNormals(&lNormals));
    // One normal per control point, not one per polygon corner.
    EXPECT_EQ(lNormals->GetCount(), a * b);
    EXPECT_EQ(lNormals->GetAt(3)[3], 1.0);
    // Cell (i, j) in row order: (i, j), (i, j + 1), (i + 1, j) and (i + 1, j), (i, j + 1), (i + 1, j + 1).
    double lMin[2] = {1, 1}, lMax[2] = {0, 0};
    for (int j = 0; j < b - 1; ++j)
        for (int i = 0; i < a - 1; ++i) {
            // Each cell owns two consecutive polygons. Cell (1, 0) has polygons 2 and 3, with the
            // corners 1, 6, 2 and 2, 6, 7; the shared edge runs from 2 to 6 in one and from 6 to 2
            // in the other side's winding.
            const int lFirst = 2 * (j * (a - 1) + i);
            const int lCorners[6] = {j * a + i, (j + 1) * a + i, j * a + i + 1,
                                     j * a + i + 1, (j + 1) * a + i, (j + 1) * a + i + 1};
            for (int n = 0; n < 6; ++n) {
                EXPECT_EQ(lMesh->GetPolygonVertex(lFirst + n / 3, n % 3), lCorners[n]);
                const KPqxVector2 lUV = MeshUV(*lMesh, lFirst + n / 3, n % 3);
                // U and V follow the vertex's column and row, not its position in space. Vertex 7
                // is column 2 of row 1, so its UV is (2 / 4, 1 / 2) = (0.5, 0.5).
                EXPECT_DOUBLE_EQ(lUV[0], (lCorners[n] % a) / double(a - 1));
                EXPECT_DOUBLE_EQ(lUV[1], (lCorners[n] / a) / double(b - 1));
                for (int c = 0; c < 2; ++c) {
                    lMin[c] = std::min(lMin[c], lUV[c]);
                    lMax[c] = std::max(lMax[c], lUV[c]);
                }
            }
        }
    EXPECT_EQ(lMin[0], 0.0);
    EXPECT_EQ(lMin[1], 0.0);
    EXPECT_EQ(lMax[0], 1.0);
    EXPECT_EQ(lMax[1], 1.0);
    // Four UVs per cell.
    EXPECT_EQ(lMesh->GetLayer(0)->GetUVs()->GetDirectArray().GetCount(), 4 * (a - 1) * (b - 1));
}

TEST_F(PqxSurfaceToMesh, ClosedDirectionClosesEachRowWithAWrapCell)
{
    KPqxNurb *lNurb = Tube(6, 4, 2, true);
    KPqxMesh *lMesh = KPqxGeometryConverter(mManager).TessellateNurbToMesh(*lNurb);
    ASSERT_NE(lMesh, nullptr);
    // Closed in U, six points make six spans and no end vertex, so a = 12. V is open with one
    // span, so b = 3, which gives 36 vertices and 48 triangles.
    const int a = 6 * 2, b = 1 * 2 + 1;
    ASSERT_EQ(lMesh->GetControlPointsCount(), a * b);
    ASSERT_EQ(lMesh->GetPolygonCount(), 2 * a * (b - 1));
    // A repeated seam column would place one of these vertices on top of vertex 0.
    for (int i = 1; i < a; ++i) {
        const KPqxVector4 p = lMesh->GetControlPointAt(i), q = lMesh->GetControlPointAt(0);
        EXPECT_GT(std::hypot(p[0] - q[0], p[1] - q[1]), 1e-3) << "no seam duplicate of vertex 0";
    }
    for (int j = 0; j < b - 1; ++j) {
        // The wrap cell of row j is its last: columns a - 1 and 0, u = 1 on column 0's side.
        const int lFirst = 2 * (j * a + a - 1);
        EXPECT_EQ(lMesh->GetPolygonVertex(lFirst, 0), j * a + a - 1);
        EXPECT_EQ(lMesh->GetPolygonVertex(lFirst, 2), j * a);
        EXPECT_EQ(MeshUV(*lMesh, lFirst, 2)[0], 1.0);
        EXPECT_DOUBLE_EQ(MeshUV(*lMesh, lFirst, 0)[0], (a - 1) / double(a));
    }
    // UV orders: inner cells (i, j), (i + 1, j), (i, j + 1), (i + 1, j + 1); a cell closing U
    // (i, j), (i + 1, j + 1), (i, j + 1), (i + 1, j).
    const auto &lValues = lMesh->GetLayer(0)->GetUVs()->GetDirectArray();
    // A closed direction has as many cells as columns, so the U spacing is 1 / a; the open one has
    // a cell less than rows, so V uses b - 1.
    const double lDu = 1.0 / a, lDv = 1.0 / (b - 1);
    const double lInner[4][2] = {{0, 0}, {lDu, 0}, {0, lDv}, {lDu, lDv}};
    const double lClosing[4][2] = {{(a - 1) * lDu, 0}, {1, lDv}, {(a - 1) * lDu, lDv}, {1, 0}};
    // Checks the stored order of the values, not just what the corners look up. The first cell
    // stands for the inner ones; the closing cell of row 0 follows the a - 1 inner cells, so its
    // values start at 4 × 11 = 44.
    for (int n = 0; n < 4; ++n) {
        EXPECT_DOUBLE_EQ(lValues.GetAt(n)[0], lInner[n][0]);
        EXPECT_DOUBLE_EQ(lValues.GetAt(n)[1], lInner[n][1]);
        EXPECT_DOUBLE_EQ(lValues.GetAt(4 * (a - 1) + n)[0], lClosing[n][0]);
        EXPECT_DOUBLE_EQ(lValues.GetAt(4 * (a - 1) + n)[1], lClosing[n][1]);
    }
}

TEST_F(PqxSurfaceToMesh, SkinOfNormalLinksBecomesTotalOneClusters)
{
    KPqxPatch *lPatch = WavyPatch(4, 4, 2);
    KPqxSkin *lSkin = KPqxSkin::Create(mManager, "skin");
    KPqxNode *lBones[2] = {KPqxNode::Create(mManager, "bone0"), KPqxNode::Create(mManager, "bone1")};
    for (int c = 0; c < 2; ++c) {
        KPqxCluster *lCluster = KPqxCluster::Create(mManager, "");
        lCluster->SetLinkMode(KPqxCluster::eNormal);
        lCluster->SetLink(lBones[c]);
        // Bone 0 holds all 16 points with 0.5 and bone 1 the right two columns with 1.5. The
        // weights of a point add up to 0.5 on the left and 2.0 on the right, so they need
        // normalising before they can serve as eTotal1 weights.
        for (int i = 0; i < 16; ++i)
            if (c == 0 || i % 4 >= 2)
                lCluster->AddControlPointIndex(i, c == 0 ? 0.5 : 1.5);
        lSkin->AddCluster(lCluster);
    }
    lPatch->AddDeformer(lSkin);
    KPqxMesh *lMesh = KPqxGeometryConverter(mManager).TessellatePatchToMesh(*lPatch);
    ASSERT_NE(lMesh, nullptr);
    ASSERT_EQ(lMesh->GetDeformerCount(KPqxDeformer::eSkin), 1);
    const auto *lNew = static_cast<const KPqxSkin *>(lMesh->GetDeformer(0, KPqxDeformer::eSkin));
    // The mesh must get a skin of its own; sharing the patch's skin would let the conversion
    // change the source.
    ASSERT_NE(lNew, lSkin);
    ASSERT_EQ(lNew->GetClusterCount(), 2);
    // Collects the weights of each mesh vertex over both clusters. A vertex missing from the
    // clusters would stay at 0 and fail the check below.
    std::vector<double> lSums(size_t(lMesh->GetControlPointsCount()), 0.0);
    for (int c = 0; c < 2; ++c) {
        const KPqxCluster *lCluster = lNew->GetCluster(c);
        EXPECT_EQ(lCluster->GetLinkMode(), KPqxCluster::eTotal1);
        EXPECT_EQ(lCluster->GetLink(), lBones[c]);
        for (int n = 0; n < lCluster->GetControlPointIndicesCount(); ++n)
            lSums[size_t(lCluster->GetControlPointIndices()[n])] += lCluster->GetControlPointWeights()[n];
    }
    for (double lSum : lSums)
        EXPECT_NEAR(lSum, 1.0, 1e-12);
    EXPECT_EQ(lSkin->GetClusterCount(), 2) << "the source skin keeps its clusters";
}

TEST_F(PqxSurfaceToMesh, BlendShapeTargetsAreTessellatedLikeTheSurface)
{
    KPqxNurb *lNurb = Tube(5, 4, 3, false);
    KPqxBlendShape *lBlend = KPqxBlendShape::Create(mManager, "blend");
    KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mManager, "channel");
    // The channel and the blend shape are attached before the targets, because AddShape addresses
    // them by index: blend shape 0, channel 0.
    lBlend->AddBlendShapeChannel(lChannel);
    lNurb->AddDeformer(lBlend);
    std::vector<KPqxNurb *> lTargets;
    for (int k = 0; k < 2; ++k) {
        KPqxShape *lShape = KPqxShape::Create(mManager, "target");
        // A separate surface with the target's points. Tessellated by itself later, it gives the
        // positions and normals that the converted target must have.
        KPqxNurb *lAlone = Tube(5, 4, 3, false);
        for (int i = 0; i < 20; ++i) {
            KPqxVector4 p = lAlone->GetControlPointAt(i);
            // Both targets differ from the base and from each other: point 5 moves by 1 × 0.25 × 2
            // = 0.5 in the first and by 1.0 in the second. The weight in p[3] stays as it was.
            p[2] += (k + 1) * 0.25 * (i % 3);
            lAlone->SetControlPointAt(p, i);
        }
        // A target holds one point per control point of the surface, here 5 × 4 = 20.
        lShape->InitControlPoints(20);
        for (int i = 0; i < 20; ++i)
            lShape->SetControlPointAt(lAlone->GetControlPointAt(i), i);
        lTargets.push_back(lAlone);
        // Full weights 40 and 100, in ascending order; the mesh's channel must list the same two.
        ASSERT_TRUE(lNurb->AddShape(0, 0, lShape, 40.0 + 60.0 * k));
    }
    KPqxGeometryConverter lConverter(mManager);
    KPqxMesh *lMesh = lConverter.TessellateNurbToMesh(*lNurb);
    ASSERT_NE(lMesh, nullptr);
    ASSERT_EQ(lMesh->GetShapeCount(0, 0), 2);
    const auto *lMeshBlend = static_cast<const KPqxBlendShape *>(lMesh->GetDeformer(0, KPqxDeformer::eBlendShape));
    EXPECT_STREQ(lMeshBlend->GetName(), "blend");
    EXPECT_STREQ(lMeshBlend->GetBlendShapeChannel(0)->GetName(), "channel");
    EXPECT_EQ(lNurb->GetShapeCount(0, 0), 2) << "the surface keeps its targets";
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(lMeshBlend->GetBlendShapeChannel(0)->GetTargetShapeFullWeights()[k], 40.0 + 60.0 * k);
        const KPqxShape *lShape = lMesh->GetShape(0, 0, k);
        // Comparing without a tolerance is sound because both sides start from the same points,
        // knots, weights and steps.
        KPqxMesh *lAlone = lConverter.TessellateNurbToMesh(*lTargets[size_t(k)]);
        ASSERT_EQ(lShape->GetControlPointsCount(), lAlone->GetControlPointsCount());
        KPqxLayerElementArrayTemplate<KPqxVector4> *lShapeNormals = nullptr, *lAloneNormals = nullptr;
        ASSERT_TRUE(lShape->GetNormals(&lShapeNormals));
        ASSERT_TRUE(lAlone->GetNormals(&lAloneNormals));
        // All four components are compared, so the w of points and normals has to match as well.
        for (int i = 0; i < lShape->GetControlPointsCount(); ++i)
            for (int c = 0; c < 4; ++c) {
                ASSERT_EQ(lShape->GetControlPointAt(i)[c], lAlone->GetControlPointAt(i)[c]);
                ASSERT_EQ(lShapeNormals->GetAt(i)[c], lAloneNormals->GetAt(i)[c]);
            }
    }
}

TEST_F(PqxSurfaceToMesh, UVsGoToTheFirstLayerHoldingUVs)
{
    // One span each way at step 1 is the smallest mesh: four vertices, one cell, two triangles and
    // six corners.
    KPqxPatch *lPatch = WavyPatch(4, 4, 1);
    lPatch->CreateLayer();
    lPatch->CreateLayer();
    KPqxLayerElementUV *lUVs = KPqxLayerElementUV::Create(lPatch, "map");
    // The value (9, 9) lies outside the unit square, so it cannot be mistaken for a UV the
    // conversion made.
    lUVs->GetDirectArray().Add(KPqxVector2(9, 9));
    lPatch->GetLayer(1)->SetUVs(lUVs);
    KPqxMesh *lMesh = KPqxGeometryConverter(mManager).TessellatePatchToMesh(*lPatch);
    ASSERT_NE(lMesh, nullptr);
    // Layer 0 has no UVs on the patch and must not be given any; the generated ones join the
    // element found in layer 1.
    EXPECT_EQ(lMesh->GetLayer(0)->GetUVs(), nullptr);
    const KPqxLayerElementUV *lMeshUVs = lMesh->GetLayer(1)->GetUVs();
    ASSERT_NE(lMeshUVs, nullptr);
    EXPECT_EQ(lMeshUVs->GetMappingMode(), KPqxLayerElement::eBY_POLYGON_VERTEX);
    EXPECT_EQ(lMeshUVs->GetReferenceMode(), KPqxLayerElement::eINDEX_TO_DIRECT);
    // The copied value stays first; the cells' values and the corner indices follow it.
    EXPECT_EQ(lMeshUVs->GetDirectArray().GetCount(), 1 + 4);
    EXPECT_EQ(lMeshUVs->GetDirectArray().GetAt(0)[0], 9.0);
    // One index per polygon corner, as the mapping by polygon vertex demands.
    ASSERT_EQ(lMeshUVs->GetIndexArray().GetCount(), lMesh->GetPolygonVertexCount());
    // The generated values start behind the copied one, so the indices are shifted by 1 and the
    // first corner does not point at (9, 9).
    EXPECT_EQ(lMeshUVs->GetIndexArray().GetAt(0), 1);
}

TEST_F(PqxSurfaceToMesh, NodesOfNurbsAndPatchesBecomeTriangleMeshes)
{
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    // One closed NURBS and one open patch, so both kinds of surface pass through the node's
    // conversion.
    const std::vector<KPqxGeometry *> lSurfaces = {Tube(6, 5, 2, true), WavyPatch(5, 5, 3)};
    for (KPqxGeometry *lSurface : lSurfaces) {
        KPqxNode *lNode = PqxSceneAddNode(*lScene, nullptr, "node");
        lNode->SetNodeAttribute(lSurface);
        // On success the node's surface has given way to a mesh, which GetMesh then finds.
        ASSERT_TRUE(KPqxGeometryConverter(mManager).TriangulateNodeGeometry(lNode));
        const KPqxMesh *lMesh = lNode->GetMesh();
        ASSERT_NE(lMesh, nullptr);
        EXPECT_TRUE(lMesh->IsTriangleMesh());
        EXPECT_GT(lMesh->GetPolygonCount(), 0);
    }
}

TEST_F(PqxSurfaceToMesh, SurfacesTheTessellatorCannotTakeAreRefused)
{
    const double lNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char *mName;
        // Applied to a surface that is otherwise fine, so each case has a single reason to be
        // refused.
        std::function<void(KPqxNurb &)> mSpoil;
    };
    // The knot cases work on Tube(6, 5, ...), whose V knots start 0, 0, 0, 0, 1, 2: setting knot 5
    // to -1 makes the row fall from 1 to -1, and filling all knots with 2 leaves no interval of
    // positive length.
    const std::vector<Case> lCases = {
        {"order 5", [](KPqxNurb &n) { n.SetOrder(5, 4); }},
        {"order 0", [](KPqxNurb &n) { n.SetOrder(4, 0); }},
        {"step 0", [](KPqxNurb &n) { n.SetStep(0, 2); }},
        {"step 1025", [](KPqxNurb &n) { n.SetStep(2, 1025); }},
        {"NaN knot", [lNaN](KPqxNurb &n) { n.GetUKnotVector()[4] = lNaN; }},
        {"decreasing knots", [](KPqxNurb &n) { n.GetVKnotVector()[5] = -1.0; }},
        {"no span", [](KPqxNurb &n) { std::fill_n(n.GetVKnotVector(), n.GetVKnotCount(), 2.0); }},
        {"weight 0", [](KPqxNurb &n) { n.SetControlPointAt(KPqxVector4(0, 0, 0, 0), 3); }},
        {"negative weight", [](KPqxNurb &n) { n.SetControlPointAt(KPqxVector4(0, 0, 0, -1), 3); }},
        {"infinite weight",
         [](KPqxNurb &n) { n.SetControlPointAt(KPqxVector4(0, 0, 0, std::numeric_limits<double>::infinity()), 3); }},
        {"too few points", [](KPqxNurb &n) { n.InitControlPoints(3, KPqxNurb::eOpen, 5, KPqxNurb::eOpen); }},
    };
    KPqxGeometryConverter lConverter(mManager);
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        KPqxNurb *lNurb = Tube(6, 5, 2, false);
        lCase.mSpoil(*lNurb);
        // Counted after the surface is built and altered, so the comparison covers the conversion
        // alone: a refused surface must not leave a half-made mesh in the manager.
        const int lObjects = mManager->GetObjectCount();
        EXPECT_EQ(lConverter.TessellateNurbToMesh(*lNurb), nullptr);
        EXPECT_EQ(mManager->GetObjectCount(), lObjects);
    }
    struct PatchCase
    {
        const char *mName;
        std::function<void(KPqxPatch &)> mSpoil;
    };
    const std::vector<PatchCase> lPatchCases = {
        {"type 5", [](KPqxPatch &p) { p.InitControlPoints(5, KPqxPatch::EPatchType(5), 5, KPqxPatch::eBSpline); }},
        {"three points of a cubic", [](KPqxPatch &p) { p.InitControlPoints(3, KPqxPatch::eBezier, 5, KPqxPatch::eBSpline); }},
        {"step 0", [](KPqxPatch &p) { p.SetStep(3, 0); }},
        {"negative step", [](KPqxPatch &p) { p.SetStep(-2, 3); }},
        {"too many vertices",
         [](KPqxPatch &p) {
             // Twelve B-spline points make 9 spans, so step 1024 asks for 9 × 1024 + 1 = 9217
             // vertices each way, about 85 million in all.
             p.InitControlPoints(12, KPqxPatch::eBSpline, 12, KPqxPatch::eBSpline);
             p.SetStep(1024, 1024);
         }},
    };
    for (const PatchCase &lCase : lPatchCases) {
        SCOPED_TRACE(lCase.mName);
        KPqxPatch *lPatch = WavyPatch(5, 5, 3);
        // Starts from a patch of 5 × 5 points at step 3, which an earlier test converts without
        // trouble.
        lCase.mSpoil(*lPatch);
        EXPECT_EQ(lConverter.TessellatePatchToMesh(*lPatch), nullptr);
    }
    // A node keeps a surface that cannot be tessellated.
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    KPqxNode *lNode = PqxSceneAddNode(*lScene, nullptr, "node");
    // Step 0 is among the refused cases above. The node must report failure and go on holding the
    // very same object instead of ending up empty.
    KPqxNurb *lBad = Tube(6, 5, 0, false);
    lNode->SetNodeAttribute(lBad);
    EXPECT_FALSE(lConverter.TriangulateNodeGeometry(lNode));
    EXPECT_EQ(lNode->GetNodeAttribute(), lBad);
}

TEST_F(PqxSurfaceToMesh, ClosedFormDirectionIsExtendedWithoutReadingPastItsKnots)
{
    // "Closed" holds N + k + 1 knots, fewer than a closed cubic direction reads; the missing
    // ones continue the last spacing, so the surface equals its "Periodic" twin.
    KPqxNurb *lClosed = Tube(6, 4, 2, true);
    KPqxNurb *lPeriodic = Tube(6, 4, 2, true);
    // Changing the form changes the number of U knots, so knots and points are written again after
    // this call.
    lClosed->InitControlPoints(6, KPqxNurb::eClosed, 4, KPqxNurb::eOpen);
    // Same values as the twin's U knots as far as they go. Their spacing is 1, so continuing the
    // last spacing yields the twin's remaining knots too.
    for (int k = 0; k < lClosed->GetUKnotCount(); ++k)
        lClosed->GetUKnotVector()[k] = k;
    for (int k = 0; k < lClosed->GetVKnotCount(); ++k)
        lClosed->GetVKnotVector()[k] = lPeriodic->GetVKnotVector()[k];
    // 6 × 4 points, copied with their weights.
    for (int i = 0; i < 24; ++i)
        lClosed->SetControlPointAt(lPeriodic->GetControlPointAt(i), i);
    // Guards the premise: if both forms held equally many knots, nothing would have to be extended
    // and the comparison below would prove nothing.
    ASSERT_LT(lClosed->GetUKnotCount(), lPeriodic->GetUKnotCount());
    KPqxGeometryConverter lConverter(mManager);
    KPqxMesh *lA = lConverter.TessellateNurbToMesh(*lClosed);
    KPqxMesh *lB = lConverter.TessellateNurbToMesh(*lPeriodic);
    ASSERT_NE(lA, nullptr);
    ASSERT_NE(lB, nullptr);
    ASSERT_EQ(lA->GetControlPointsCount(), lB->GetControlPointsCount());
    // Equality without a tolerance, since the extended knots are whole numbers and the same as the
    // twin's.
    for (int i = 0; i < lA->GetControlPointsCount(); ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(lA->GetControlPointAt(i)[c], lB->GetControlPointAt(i)[c]);
}

} // namespace pqx_surface_to_mesh_test
