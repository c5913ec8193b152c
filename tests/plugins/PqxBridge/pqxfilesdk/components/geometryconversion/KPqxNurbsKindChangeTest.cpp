// Kind changes between NURBS objects, NURBS surfaces and patches: the orientation each takes,
// the knots a patch direction gets, the target-shape weights made usable, the shapes the
// tessellator draws from both kinds, and the node-level changes with their animation.
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"
#include "SurfaceCopyFixtures.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_surface_copy_test {

// Makes patches, NURBS and surfaces with known grids, converts each to another kind and checks the
// result against values worked out by hand or against a second tessellation. The first fixture
// builds patches and serves the tests that call the converter on bare geometry. The derived one
// adds a scene with an animation layer and hangs the geometry on a node with a keyed blend shape
// channel, because the changes made on a node replace the geometry there and must take the keys
// along. Object counts from the manager, taken before and after a call, show whether intermediate
// geometry stayed behind.
class PqxNurbsKindChange : public ManagedObjects
{
protected:
    /// A patch of the types, counts and closed flags, point (u, v) as in the copy tests, steps
    /// 3 and 5.
    KPqxPatch *KindChangePatch(KPqxPatch::EPatchType pUType, int pU, bool pUClosed, KPqxPatch::EPatchType pVType,
                               int pV, bool pVClosed)
    {
        KPqxPatch *lPatch = KPqxPatch::Create(mManager, "patch");
        // The points are allocated here from the two counts, so this has to come before the loop
        // that sets them.
        lPatch->InitControlPoints(pU, pUType, pV, pVType);
        lPatch->SetClosed(pUClosed, pVClosed);
        lPatch->SetStep(3, 5);
        // U runs fastest: point (u, v) has the index v × pU + u, the same layout as in the grids
        // of the NURBS and the surfaces.
        for (int v = 0; v < pV; ++v)
            for (int u = 0; u < pU; ++u)
                lPatch->SetControlPointAt(SurfaceCopyPoint(u, v), v * pU + u);
        return lPatch;
    }
};

TEST_F(PqxNurbsKindChange, SurfacesAndNurbsExchangeUAndVUnlessTheNormalsAreFlipped)
{
    KPqxGeometryConverter lConverter(mManager);
    for (bool lFlipNormals : {true, false}) {
        SCOPED_TRACE(lFlipNormals ? "FlipNormals" : "no FlipNormals");
        KPqxNurbsSurface *lSurface = SurfaceCopyGrid<KPqxNurbsSurface>(mManager, "surface", 3, 2, 3, 2);
        lSurface->SetFlipNormals(lFlipNormals);
        // Counted after the surface is made, so the conversion alone accounts for the difference.
        // It may add just the NURBS it returns.
        const int lObjects = mManager->GetObjectCount();
        KPqxNurb *lNurb = lConverter.NurbsSurfaceToNurb(*lSurface);
        ASSERT_NE(lNurb, nullptr);
        EXPECT_EQ(mManager->GetObjectCount(), lObjects + 1) << "the intermediate copy is gone";
        EXPECT_STREQ(lNurb->GetName(), "surface");
        EXPECT_EQ(lNurb->GetUCount(), lFlipNormals ? 3 : 2);
        // When the normals are not flipped, the U knots of the NURBS are those of the surface's V
        // direction.
        const double *lUKnots = lFlipNormals ? lSurface->GetUKnotVector() : lSurface->GetVKnotVector();
        EXPECT_EQ(SurfaceCopyKnots(lNurb->GetUKnotVector(), lNurb->GetUKnotCount()),
                  SurfaceCopyKnots(lUKnots, lNurb->GetUKnotCount()));
        for (int v = 0; v < 2; ++v)
            for (int u = 0; u < 3; ++u) {
                const KPqxVector4 lExpected = SurfaceCopyPoint(u, v);
                // In the exchanged grid U has 2 points, so old (2, 1) sits at 2 × 2 + 1 = 5 and
                // old (1, 0) at 2; with flipped normals the index remains v × 3 + u.
                const KPqxVector4 &lPoint = lNurb->GetControlPoints()[lFlipNormals ? v * 3 + u : u * 2 + v];
                // Only the position is compared with the source. The weight is checked by itself,
                // as this conversion sets it instead of keeping it.
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(lPoint[c], lExpected[c]);
                EXPECT_EQ(lPoint[3], 1.0) << "every weight of the NURBS is 1";
            }
    }
    // The other way U and V are always exchanged, and the weights stay.
    KPqxNurb *lNurb = SurfaceCopyGrid<KPqxNurb>(mManager, "nurb", 3, 2, 3, 2);
    // This surface is made from the NURBS alone, with no flag to choose the orientation: 3 × 2
    // points always come out as 2 × 3.
    KPqxNurbsSurface *lSurface = lConverter.NurbToNurbsSurface(*lNurb);
    ASSERT_NE(lSurface, nullptr);
    EXPECT_STREQ(lSurface->GetName(), "nurb");
    EXPECT_EQ(lSurface->GetUCount(), 2);
    EXPECT_EQ(lSurface->GetVCount(), 3);
    EXPECT_EQ(SurfaceCopyKnots(lSurface->GetUKnotVector(), lSurface->GetUKnotCount()),
              SurfaceCopyKnots(lNurb->GetVKnotVector(), lNurb->GetVKnotCount()));
    for (int v = 0; v < 2; ++v)
        for (int u = 0; u < 3; ++u)
            ExpectSamePoint(lSurface->GetControlPoints()[u * 2 + v], SurfaceCopyPoint(u, v));
}

TEST_F(PqxNurbsKindChange, PatchDirectionsGetTheirOrderFormAndKnots)
{
    // The type, count and closed flag describe one patch direction; the order, form and knots are
    // what this direction must have after conversion, whichever of U and V it was.
    struct Case
    {
        const char *mName;
        KPqxPatch::EPatchType mType;
        int mCount;
        bool mClosed;
        int mOrder, mForm;
        std::vector<double> mKnots;
    };
    // The number of knots follows from the form. Periodic: 6 + 2 × 4 - 1 = 13; open: count +
    // order, so 7 + 4 = 11 for the longer Bezier; closed: 3 + 2 + 1 = 6. A closed Bezier still
    // gets the open form, unlike the other closed types. Inner Bezier knots come three times
    // because each segment ends on a control point, while linear and B-spline knots rise by one.
    const Case lCases[] = {
        {"closed B-spline of 6", KPqxPatch::eBSpline, 6, true, 4, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"open B-spline of 4", KPqxPatch::eBSpline, 4, false, 4, 2, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"Bezier of 4", KPqxPatch::eBezier, 4, false, 4, 2, {0, 0, 0, 0, 1, 1, 1, 1}},
        {"closed Bezier of 7", KPqxPatch::eBezier, 7, true, 4, 2, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}},
        {"linear of 2", KPqxPatch::eLinear, 2, false, 2, 2, {0, 0, 1, 1}},
        {"linear of 4", KPqxPatch::eLinear, 4, false, 2, 2, {0, 0, 1, 2, 3, 3}},
        {"closed linear of 3", KPqxPatch::eLinear, 3, true, 2, 1, {0, 0, 1, 2, 3, 3}},
    };
    KPqxGeometryConverter lConverter(mManager);
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        // The case's direction as U against a linear V of 2, and as V against it.
        KPqxPatch *lAsU = KindChangePatch(lCase.mType, lCase.mCount, lCase.mClosed, KPqxPatch::eLinear, 2, false);
        // The direction under test goes to V here, and this patch is given to the other converter.
        // Each case thus covers both targets and both directions with two conversions.
        KPqxPatch *lAsV = KindChangePatch(KPqxPatch::eLinear, 2, false, lCase.mType, lCase.mCount, lCase.mClosed);
        KPqxNurb *lNurb = lConverter.PatchToNurb(*lAsU);
        KPqxNurbsSurface *lSurface = lConverter.PatchToNurbsSurface(*lAsV);
        ASSERT_NE(lNurb, nullptr);
        ASSERT_NE(lSurface, nullptr);
        EXPECT_EQ(lNurb->GetUOrder(), lCase.mOrder);
        EXPECT_EQ(int(lNurb->GetUForm()), lCase.mForm);
        EXPECT_EQ(SurfaceCopyKnots(lNurb->GetUKnotVector(), lNurb->GetUKnotCount()), lCase.mKnots);
        // The other direction is linear with 2 points and must keep its own knots, untouched by
        // the type of its neighbour.
        EXPECT_EQ(SurfaceCopyKnots(lNurb->GetVKnotVector(), lNurb->GetVKnotCount()), (std::vector<double>{0, 0, 1, 1}));
        EXPECT_EQ(lSurface->GetVOrder(), lCase.mOrder);
        EXPECT_EQ(int(lSurface->GetVForm()), lCase.mForm);
        EXPECT_EQ(SurfaceCopyKnots(lSurface->GetVKnotVector(), lSurface->GetVKnotCount()), lCase.mKnots);
        // The patch steps of 3 for U and 5 for V arrive with their directions, which also shows
        // that patches are converted without exchanging U and V.
        EXPECT_EQ(lNurb->GetUStep(), 3);
        EXPECT_EQ(lSurface->GetVStep(), 5);
        ASSERT_EQ(lNurb->GetControlPointsCount(), lCase.mCount * 2);
        for (int i = 0; i < lCase.mCount * 2; ++i) {
            // Index i is taken apart into u and v by the count of U: with 6 points in U, index 7
            // is (1, 1).
            const KPqxVector4 lExpected = SurfaceCopyPoint(i % lCase.mCount, i / lCase.mCount);
            EXPECT_EQ(lNurb->GetControlPoints()[i][2], lExpected[2]);
            EXPECT_EQ(lNurb->GetControlPoints()[i][3], 1.0);
        }
    }
}

TEST_F(PqxNurbsKindChange, PatchesTheKnotFillsCannotTakeGiveNullAndMakeNothing)
{
    // There is no expected result among the members, since every case has to be refused.
    struct Case
    {
        const char *mName;
        KPqxPatch::EPatchType mType;
        int mCount;
        bool mClosed;
    };
    // Cubic Bezier segments share their end points, so a direction needs 3 × n + 1 of them: 4 and
    // 7 are accepted above, 5 and 0 are not. An open linear direction needs 2 points to have a
    // span at all.
    const Case lCases[] = {
        {"Cardinal", KPqxPatch::eCardinal, 4, false},
        {"BezierQuadric", KPqxPatch::eBezierQuadric, 3, false},
        {"Bezier of 5", KPqxPatch::eBezier, 5, false},
        {"Bezier of 0", KPqxPatch::eBezier, 0, false},
        {"open linear of 1", KPqxPatch::eLinear, 1, false},
    };
    KPqxGeometryConverter lConverter(mManager);
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        for (bool lInU : {true, false}) {
            // The other direction is always an open B-spline of 4, which converts on its own, so a
            // null result is due to the direction under test.
            KPqxPatch *lPatch = lInU ? KindChangePatch(lCase.mType, lCase.mCount, lCase.mClosed, KPqxPatch::eBSpline, 4, false)
                                     : KindChangePatch(KPqxPatch::eBSpline, 4, false, lCase.mType, lCase.mCount, lCase.mClosed);
            // The patch already exists at this point. An unchanged count after both calls means
            // that the refusal leaves no half-made geometry in the manager.
            const int lObjects = mManager->GetObjectCount();
            EXPECT_EQ(lConverter.PatchToNurb(*lPatch), nullptr);
            EXPECT_EQ(lConverter.PatchToNurbsSurface(*lPatch), nullptr);
            EXPECT_EQ(mManager->GetObjectCount(), lObjects);
        }
    }
}

TEST_F(PqxNurbsKindChange, PatchConversionsCarryDeformersAndMakeShapeWeightsPositive)
{
    // The patch has 4 × 4 = 16 points, the size given to its targets below. As its grid is not
    // exchanged, the cluster indices 3 and 9 must come through unchanged.
    KPqxPatch *lPatch = KindChangePatch(KPqxPatch::eBSpline, 4, false, KPqxPatch::eBSpline, 4, false);
    SurfaceCopySkin(*lPatch, {3, 9});
    KPqxBlendShape *lBlendShape = SurfaceCopyBlendShape(*lPatch, 16);
    KPqxShape *lShape = lBlendShape->GetBlendShapeChannel(0)->GetTargetShape(0);
    // Three weights try the rule from each side: 0 and -2 are not positive and have to become 1,
    // whereas 0.5 is usable and has to stay.
    lShape->GetControlPoints()[0][3] = 0.0;
    lShape->GetControlPoints()[1][3] = -2.0;
    lShape->GetControlPoints()[2][3] = 0.5;
    lShape->InitNormals();
    KPqxLayerElementArrayTemplate<KPqxVector4> *lNormals = nullptr;
    ASSERT_TRUE(lShape->GetNormals(&lNormals));
    // The normals of the target follow the same rule in their fourth component: 0 becomes 1 and
    // 0.25 stays. Normal 2 is left as InitNormals made it.
    lNormals->SetAt(0, KPqxVector4(0, 0, 1, 0));
    lNormals->SetAt(1, KPqxVector4(0, 1, 0, 0.25));
    lPatch->InitNormals();
    KPqxGeometryConverter lConverter(mManager);
    // Both conversions start from the same patch, the second after the first has finished, so the
    // patch must not have been changed by the first.
    for (KPqxGeometry *lNew : {static_cast<KPqxGeometry *>(lConverter.PatchToNurb(*lPatch)),
                               static_cast<KPqxGeometry *>(lConverter.PatchToNurbsSurface(*lPatch))}) {
        ASSERT_NE(lNew, nullptr);
        EXPECT_EQ(SurfaceCopyClusterIndices(*lNew), (std::vector<int>{3, 9}));
        ASSERT_EQ(lNew->GetDeformerCount(KPqxDeformer::eBlendShape), 1);
        EXPECT_EQ(lNew->GetLayerCount(), lPatch->GetLayerCount());
        const std::vector<std::vector<KPqxVector4>> lTargets = SurfaceCopyTargets(*lNew);
        ASSERT_EQ(lTargets.size(), 3u);
        // Target 0 in this list is the shape changed above, the first target of the first channel.
        EXPECT_EQ(lTargets[0][0][3], 1.0);
        EXPECT_EQ(lTargets[0][1][3], 1.0);
        EXPECT_EQ(lTargets[0][2][3], 0.5);
        const auto *lNewBlendShape = static_cast<const KPqxBlendShape *>(lNew->GetDeformer(0, KPqxDeformer::eBlendShape));
        KPqxLayerElementArrayTemplate<KPqxVector4> *lNewNormals = nullptr;
        ASSERT_TRUE(lNewBlendShape->GetBlendShapeChannel(0)->GetTargetShape(0)->GetNormals(&lNewNormals));
        EXPECT_EQ(lNewNormals->GetAt(0)[3], 1.0);
        EXPECT_EQ(lNewNormals->GetAt(1)[3], 0.25);
        EXPECT_EQ(lNewNormals->GetAt(2)[3], 1.0) << "a zeroed normal has weight 0 too";
    }
    // Weights are mended on the copies only; the patch's own target still has the 0 it was given.
    EXPECT_EQ(lShape->GetControlPoints()[0][3], 0.0) << "the patch keeps its own shapes";
}

TEST_F(PqxNurbsKindChange, APatchAndItsNurbTessellateToTheSameVertices)
{
    // The last member is the factor by which the patch samples more finely than the NURBS at equal
    // steps: 3 for Bezier and 1 for the others.
    struct Case
    {
        const char *mName;
        KPqxPatch::EPatchType mType;
        int mU, mV;
        int mSamplesPerStep;
    };
    // The patch samples a Bezier segment of three point steps 3 × step times, a NURBS each span
    // step times: the NURBS's steps are raised to match for the comparison.
    const Case lCases[] = {
        {"Bezier", KPqxPatch::eBezier, 7, 4, 3},
        {"B-spline", KPqxPatch::eBSpline, 6, 5, 1},
        {"linear", KPqxPatch::eLinear, 4, 3, 1},
    };
    KPqxGeometryConverter lConverter(mManager);
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        KPqxPatch *lPatch = KindChangePatch(lCase.mType, lCase.mU, false, lCase.mType, lCase.mV, false);
        // Uneven heights make the surface bend in both directions, so that vertices in a wrong
        // place or order cannot agree by chance as they might on a flat grid.
        for (int i = 0; i < lPatch->GetControlPointsCount(); ++i)
            lPatch->GetControlPoints()[i][2] = std::sin(1.7 * i);
        KPqxNurb *lNurb = lConverter.PatchToNurb(*lPatch);
        ASSERT_NE(lNurb, nullptr);
        // The step carried over from the patch is checked first, because the next line overwrites
        // it.
        EXPECT_EQ(lNurb->GetUStep(), 3);
        // For the Bezier case the steps become 9 and 15; for the other two the factor is 1 and
        // they stay 3 and 5.
        lNurb->SetStep(3 * lCase.mSamplesPerStep, 5 * lCase.mSamplesPerStep);
        const KPqxMesh *lFromPatch = lConverter.TessellatePatchToMesh(*lPatch);
        const KPqxMesh *lFromNurb = lConverter.TessellateNurbToMesh(*lNurb);
        ASSERT_NE(lFromPatch, nullptr);
        ASSERT_NE(lFromNurb, nullptr);
        // Both meshes are read with one index below, which is valid only if they have equally many
        // vertices.
        ASSERT_EQ(lFromNurb->GetControlPointsCount(), lFromPatch->GetControlPointsCount());
        // The NURBS samples its last open span 1e-8 short of its end.
        for (int i = 0; i < lFromPatch->GetControlPointsCount(); ++i)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(lFromNurb->GetControlPoints()[i][c], lFromPatch->GetControlPoints()[i][c], 1e-6)
                    << "vertex " << i;
        EXPECT_EQ(lFromNurb->GetPolygonCount(), lFromPatch->GetPolygonCount());
    }
}

/// A scene with one stack and layer, and a node whose geometry has the blend shape of the copy
/// tests with keys on its first channel.
class PqxNurbsKindChangeOnNode : public PqxNurbsKindChange
{
protected:
    void SetUp() override
    {
        mScene = KPqxScene::Create(mManager, "scene");
        mLayer = pqx_surface_copy_test::SurfaceCopyTakeLayer(*mScene);
    }
    KPqxNode *KindChangeNode(KPqxGeometry *pGeometry)
    {
        // The geometry is attached to its node before the blend shape and the keys are added, so
        // the conversion finds a fully animated node.
        KPqxNode *lNode = PqxSceneAddNode(*mScene, nullptr, "node");
        lNode->SetNodeAttribute(pGeometry);
        SurfaceCopyBlendShape(*pGeometry, pGeometry->GetControlPointsCount());
        KPqxAnimCurve *lCurve = pGeometry->GetShapeChannel(0, 0, mLayer, true);
        // The last argument asks for the curve to be created, as the new channel has none yet.
        // Adding a key returns its index, which is then used to set the value.
        lCurve->SetKeyValue(lCurve->AddKeyAtTime(KTime(0)), 10.0f);
        lCurve->SetKeyValue(lCurve->AddKeyAtTime(KTime(46186158000)), 80.0f);
        return lNode;
    }
    /// An open bicubic NURBS of 4 × 4 points with uniform knots.
    KPqxNurb *KindChangeNurb()
    {
        KPqxNurb *lNurb = SurfaceCopyGrid<KPqxNurb>(mManager, "nurb", 4, 4, 4, 4);
        // An open direction of 4 points and order 4 has 8 knots, hence the fixed bound. Four zeros
        // and four ones leave a single span, on which the vertex count in the triangulation test
        // relies.
        for (double *lKnots : {lNurb->GetUKnotVector(), lNurb->GetVKnotVector()})
            for (int k = 0; k < 8; ++k)
                lKnots[k] = k < 4 ? 0.0 : 1.0;
        return lNurb;
    }

    KPqxScene *mScene = nullptr;
    KPqxAnimLayer *mLayer = nullptr;
};

TEST_F(PqxNurbsKindChangeOnNode, EachKindChangeLeavesTheNewKindWithTheAnimation)
{
    // The geometry is given as a function rather than a pointer, so it is made only when its case
    // is reached. The conversion is a pointer to a converter method, as the four node-level
    // changes share one signature.
    struct Case
    {
        const char *mName;
        std::function<KPqxGeometry *()> mMake;
        bool (KPqxGeometryConverter::*mChange)(KPqxNode *);
        int mNewType;
    };
    const std::vector<Case> lCases = {
        {"NURBS to surface", [this] { return KindChangeNurb(); }, &KPqxGeometryConverter::NurbToNurbsSurfaceOnNode,
         KPqxNodeAttribute::eNurbsSurface},
        {"surface to NURBS", [this] { return SurfaceCopyGrid<KPqxNurbsSurface>(mManager, "surface", 4, 4, 4, 4); },
         &KPqxGeometryConverter::NurbsSurfaceToNurbOnNode, KPqxNodeAttribute::eNurb},
        {"patch to NURBS", [this] { return KindChangePatch(KPqxPatch::eBezier, 4, false, KPqxPatch::eLinear, 3, false); },
         &KPqxGeometryConverter::PatchToNurbOnNode, KPqxNodeAttribute::eNurb},
        {"patch to surface", [this] { return KindChangePatch(KPqxPatch::eBSpline, 5, true, KPqxPatch::eBSpline, 4, false); },
         &KPqxGeometryConverter::PatchToNurbsSurfaceOnNode, KPqxNodeAttribute::eNurbsSurface},
    };
    KPqxGeometryConverter lConverter(mManager);
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        KPqxGeometry *lOld = lCase.mMake();
        KPqxNode *lNode = KindChangeNode(lOld);
        ASSERT_TRUE((lConverter.*lCase.mChange)(lNode));
        // The geometry is fetched from the node again because the change puts a new object there;
        // lOld no longer stands for anything that may be read.
        KPqxGeometry *lNew = lNode->GetGeometry();
        ASSERT_NE(lNew, nullptr);
        EXPECT_EQ(lNew->GetAttributeType(), lCase.mNewType);
        // The new geometry replaces the old one, so the node has one attribute and not two.
        EXPECT_EQ(lNode->GetNodeAttributeCount(), 1);
        EXPECT_FALSE(IsListed(lOld));
        // This time the curve is only looked up and not created; otherwise lost animation would
        // show as an empty new curve instead of null.
        KPqxAnimCurve *lCurve = lNew->GetShapeChannel(0, 0, mLayer, false);
        ASSERT_NE(lCurve, nullptr);
        ASSERT_EQ(lCurve->GetKeyCount(), 2);
        // The count and the second key's value of 80 show that the keys themselves came along, not
        // just a curve on the right channel.
        EXPECT_EQ(lCurve->GetKeyValue(1), 80.0f);
    }
}

TEST_F(PqxNurbsKindChangeOnNode, ASurfaceNodeIsTriangulatedThroughANurbThatDoesNotStay)
{
    // The surface of a bicubic NURBS, so that its copy tessellates.
    KPqxNurbsSurface *lSurface = KPqxNurbsSurface::Create(mManager, "surface");
    // The NURBS made for this copy is never destroyed by the test and stays in the manager, which
    // explains the one NURBS counted at the end.
    KPqxGeometryConverter(mManager).CopyNurbToNurbsSurface(*lSurface, *KindChangeNurb());
    KPqxNode *lNode = KindChangeNode(lSurface);
    // The surface has no direct way to a mesh here: it is turned into a NURBS first, and that one
    // is tessellated and must then disappear.
    ASSERT_TRUE(KPqxGeometryConverter(mManager).TriangulateNodeGeometry(lNode));
    KPqxMesh *lMesh = lNode->GetMesh();
    ASSERT_NE(lMesh, nullptr);
    EXPECT_TRUE(lMesh->IsTriangleMesh());
    // Steps 3 and 5 over one span each: 4 × 6 samples on the exchanged grid.
    EXPECT_EQ(lMesh->GetControlPointsCount(), 24);
    EXPECT_FALSE(IsListed(lSurface));
    // The manager's objects are counted by kind, as the intermediate NURBS is not returned to the
    // caller and could be found in no other way.
    int lNurbs = 0, lSurfaces = 0;
    for (int i = 0; i < mManager->GetObjectCount(); ++i) {
        lNurbs += KPqxCast<KPqxNurb>(mManager->GetObject(i)) ? 1 : 0;
        lSurfaces += KPqxCast<KPqxNurbsSurface>(mManager->GetObject(i)) ? 1 : 0;
    }
    EXPECT_EQ(lNurbs, 1) << "only the NURBS the surface was made from";
    EXPECT_EQ(lSurfaces, 0);
    // The keys have passed through two changes of geometry, from the surface to the NURBS and on
    // to the mesh, and both must still be there.
    ASSERT_NE(lMesh->GetShapeChannel(0, 0, mLayer, false), nullptr);
    EXPECT_EQ(lMesh->GetShapeChannel(0, 0, mLayer, false)->GetKeyCount(), 2);
}

} // namespace pqx_surface_copy_test
