// Copies between NURBS objects and NURBS surfaces, with and without U and V exchanged: grids,
// knots, forms and multiplicities, the skin, blend shapes, layers and pivot carried along, cluster
// indices and target shapes following an exchanged grid, and curves on a surface.
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurbsCurve.h"

#include "../../ManagedObjects.h"
#include "SurfaceCopyFixtures.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_surface_copy_test {

// Builds small NURBS grids whose points, knots and deformers come from shared fixtures, runs the
// geometry converter on them and compares each copy with its source. The base fixture dresses a
// geometry before a copy and checks the deformers after it, so Decorate has to run before the
// conversion and ExpectDeformersCopied after it. The derived fixture puts the same skin and
// targets on a NURBS and a surface, which lets one table of expected values serve both classes.
// The objects are made under one manager, and some tests count them there to see what was
// destroyed. The last test drives random grids through two exchanges, and through the tessellator,
// as a check independent of hand-written tables.
class PqxNurbsCopy : public ManagedObjects
{
protected:
    /// The skin and blend shape every copy must carry: a cluster and two channels.
    void Decorate(KPqxGeometry &pGeometry)
    {
        // The three indices go to one cluster and are compared later as plain numbers. A copy that
        // keeps the grid has to keep them unchanged, even 7 on a grid of 3 × 2 = 6 points.
        SurfaceCopySkin(pGeometry, {0, 4, 7});
        // The targets get as many points as the geometry has, so the control points must already
        // be set up when Decorate is called.
        SurfaceCopyBlendShape(pGeometry, pGeometry.GetControlPointsCount());
        // The normals give the geometry a layer 0, which ExpectDeformersCopied reads without
        // asking first whether it exists.
        pGeometry.InitNormals();
        KPqxAffineMatrix lPivot;
        lPivot.SetT(KPqxVector4(1, 2, 3));
        pGeometry.SetPivot(lPivot);
    }
    /// The copy's deformers are new objects holding what the source's hold.
    void ExpectDeformersCopied(const KPqxGeometry &pCopy, const KPqxGeometry &pSource)
    {
        // These counts are asserted because the calls below take deformer 0 of each type. A failed
        // assertion leaves only this helper, so the calling test goes on to its next check.
        ASSERT_EQ(pCopy.GetDeformerCount(KPqxDeformer::eSkin), 1);
        ASSERT_EQ(pCopy.GetDeformerCount(KPqxDeformer::eBlendShape), 1);
        // Different pointers with equal contents show a deep copy: if the skin were shared, a
        // later change to one geometry would show in the other.
        EXPECT_NE(pCopy.GetDeformer(0, KPqxDeformer::eSkin), pSource.GetDeformer(0, KPqxDeformer::eSkin));
        EXPECT_EQ(SurfaceCopyClusterIndices(pCopy), SurfaceCopyClusterIndices(pSource));
        const auto *lCopied = static_cast<const KPqxBlendShape *>(pCopy.GetDeformer(0, KPqxDeformer::eBlendShape));
        const auto *lOriginal = static_cast<const KPqxBlendShape *>(pSource.GetDeformer(0, KPqxDeformer::eBlendShape));
        EXPECT_NE(lCopied, lOriginal);
        EXPECT_STREQ(lCopied->GetName(), "faces");
        ASSERT_EQ(lCopied->GetBlendShapeChannelCount(), 2);
        for (int c = 0; c < 2; ++c) {
            const KPqxBlendShapeChannel *lChannel = lCopied->GetBlendShapeChannel(c);
            const KPqxBlendShapeChannel *lFrom = lOriginal->GetBlendShapeChannel(c);
            EXPECT_STREQ(lChannel->GetName(), lFrom->GetName());
            EXPECT_EQ(lChannel->DeformPercent.Get(), lFrom->DeformPercent.Get());
            // The target counts must agree before the loop, which indexes the targets and full
            // weights of both channels with the same t.
            ASSERT_EQ(lChannel->GetTargetShapeCount(), lFrom->GetTargetShapeCount());
            for (int t = 0; t < lChannel->GetTargetShapeCount(); ++t) {
                EXPECT_NE(lChannel->GetTargetShape(t), lFrom->GetTargetShape(t));
                EXPECT_EQ(lChannel->GetTargetShapeFullWeights()[t], lFrom->GetTargetShapeFullWeights()[t]);
            }
        }
        // The loop above compares only identity and full weights; the points of the targets are
        // compared here, all at once.
        EXPECT_EQ(SurfaceCopyTargets(pCopy), SurfaceCopyTargets(pSource));
        KPqxAffineMatrix lPivot, lSourcePivot;
        // Each call fills a matrix of its own. With one matrix for both, the comparison could end
        // up setting the same object against itself.
        EXPECT_TRUE(pCopy.GetPivot(lPivot) == pSource.GetPivot(lSourcePivot));
        EXPECT_EQ(pCopy.GetLayerCount(), pSource.GetLayerCount());
        EXPECT_NE(pCopy.GetLayer(0)->GetNormals(), nullptr);
    }
};

TEST_F(PqxNurbsCopy, CopiesBetweenTheTwoKindsKeepGridKnotsWeightsAndDeformers)
{
    // The expected forms are kept apart from the given ones because form 3 does not survive the
    // copy: it arrives as 2, the open form, and the knot count follows the new form. In the last
    // case periodic U has 4 + 2 × 4 - 1 = 11 knots and V, now open, 5 + 3 = 8.
    struct Case
    {
        const char *mName;
        bool mFromSurface;
        int mUForm, mVForm, mExpectedUForm, mExpectedVForm;
        int mUKnots, mVKnots;
    };
    // 4 × 5 points of orders 4 and 3: closed U has 4 + 4 + 1 knots, periodic V 5 + 2 × 3 - 1,
    // open 4 + 4 and 5 + 3.
    const Case lCases[] = {
        {"surface closed and periodic", true, 1, 0, 1, 0, 9, 10},
        {"surface form 3 becomes open", true, 3, 1, 2, 1, 8, 9},
        {"nurb closed and periodic", false, 1, 0, 1, 0, 9, 10},
        {"nurb form 3 becomes open", false, 0, 3, 0, 2, 11, 8},
    };
    KPqxGeometryConverter lConverter(mManager);
    // The target's grid, knots and points against the source's; generic over both classes.
    auto lExpectGrid = [](const auto &pTarget, const auto &pSource, const Case &pCase) {
        EXPECT_EQ(pTarget.GetUOrder(), 4);
        EXPECT_EQ(pTarget.GetVOrder(), 3);
        EXPECT_EQ(pTarget.GetUCount(), 4);
        EXPECT_EQ(pTarget.GetVCount(), 5);
        // No step is passed when the grid is made, so 3 and 5 are what the shared fixture sets.
        // Being different, they would reveal exchanged directions.
        EXPECT_EQ(pTarget.GetUStep(), 3);
        EXPECT_EQ(pTarget.GetVStep(), 5);
        EXPECT_EQ(int(pTarget.GetUForm()), pCase.mExpectedUForm);
        EXPECT_EQ(int(pTarget.GetVForm()), pCase.mExpectedVForm);
        ASSERT_EQ(pTarget.GetControlPointsCount(), 20);
        for (int i = 0; i < 20; ++i)
            ExpectSamePoint(pTarget.GetControlPoints()[i], pSource.GetControlPoints()[i]);
        // The knot counts are asserted since the loops below run to the expected count and would
        // otherwise read past a shorter target vector. The source may be the shorter one, as its
        // form can differ from the copy's, hence the clamped index on its side.
        ASSERT_EQ(pTarget.GetUKnotCount(), pCase.mUKnots);
        ASSERT_EQ(pTarget.GetVKnotCount(), pCase.mVKnots);
        // Knots as far as both hold them, a longer target repeating the last one.
        for (int k = 0; k < pCase.mUKnots; ++k)
            EXPECT_EQ(pTarget.GetUKnotVector()[k], pSource.GetUKnotVector()[std::min(k, pSource.GetUKnotCount() - 1)]);
        for (int k = 0; k < pCase.mVKnots; ++k)
            EXPECT_EQ(pTarget.GetVKnotVector()[k], pSource.GetVKnotVector()[std::min(k, pSource.GetVKnotCount() - 1)]);
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        if (lCase.mFromSurface) {
            KPqxNurbsSurface *lSurface =
                SurfaceCopyGrid<KPqxNurbsSurface>(mManager, "s", 4, 5, 4, 3, lCase.mUForm, lCase.mVForm);
            // Just one of the two flags is set in each branch, and the copy is checked for both,
            // so a conversion that mixed up the pair would be noticed. Here the swap flag has to
            // arrive as the NURBS's flip of U and V.
            lSurface->SetSwapUVOnWrite(true);
            Decorate(*lSurface);
            // The copy methods fill an object that the caller has made, unlike the flipped copies
            // further down, which return a new one.
            KPqxNurb *lNurb = KPqxNurb::Create(mManager, "n");
            lConverter.CopyNurbsSurfaceToNurb(*lNurb, *lSurface);
            lExpectGrid(*lNurb, *lSurface, lCase);
            EXPECT_TRUE(lNurb->GetApplyFlipUV());
            EXPECT_FALSE(lNurb->GetApplyFlipLinks());
            // A surface holds no multiplicities to take over, so the NURBS must come out with 1
            // for each of its 4 U and 5 V points.
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(lNurb->GetUMultiplicityVector()[i], 1);
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(lNurb->GetVMultiplicityVector()[i], 1);
            ExpectDeformersCopied(*lNurb, *lSurface);
        } else {
            KPqxNurb *lNurb = SurfaceCopyGrid<KPqxNurb>(mManager, "n", 4, 5, 4, 3, lCase.mUForm, lCase.mVForm);
            // The other flag of the pair is set this time and has to arrive as the surface's
            // remapping of links, with its swap flag left off.
            lNurb->SetApplyFlipLinks(true);
            // Multiplicities other than 1 have no place on a surface.
            lNurb->GetUMultiplicityVector()[1] = 2;
            Decorate(*lNurb);
            KPqxNurbsSurface *lSurface = KPqxNurbsSurface::Create(mManager, "s");
            lConverter.CopyNurbToNurbsSurface(*lSurface, *lNurb);
            lExpectGrid(*lSurface, *lNurb, lCase);
            EXPECT_TRUE(lSurface->GetRemapLinksOnWrite());
            EXPECT_FALSE(lSurface->GetSwapUVOnWrite());
            ExpectDeformersCopied(*lSurface, *lNurb);
        }
    }
}

TEST_F(PqxNurbsCopy, CopyBlendShapesRebuildsOnlyTheBlendShapesAndCopyDeformersReplacesAll)
{
    // Counted among the manager's objects: a destroyed object's memory may hold a new one.
    auto lCountOf = [this](const KPqxClassId &pClass) {
        int lCount = 0;
        for (int i = 0; i < mManager->GetObjectCount(); ++i)
            lCount += mManager->GetObject(i)->Is(pClass) ? 1 : 0;
        return lCount;
    };
    // Source and target have the same 3 × 2 grid, so the deformers fit both and only their
    // replacement is under test.
    KPqxNurb *lSource = SurfaceCopyGrid<KPqxNurb>(mManager, "source", 3, 2, 2, 2);
    Decorate(*lSource);
    KPqxNurb *lTarget = SurfaceCopyGrid<KPqxNurb>(mManager, "target", 3, 2, 2, 2);
    // The target's skin holds the single index 5 to tell it from the source's 0, 4 and 7. Its
    // pointer is kept to prove later that this very object stayed.
    KPqxSkin *lOwnSkin = SurfaceCopySkin(*lTarget, {5});
    SurfaceCopyBlendShape(*lTarget, 6);
    // Each fixture blend shape brings 3 targets, so two geometries give 6. The later counts rest
    // on this number.
    ASSERT_EQ(lCountOf(KPqxShape::ClassId), 6);

    // The copy has to destroy the target's blend shape together with its 2 channels and 3 targets
    // before or after making the new ones. The totals then stay at 2, 4 and 6; leftovers would
    // raise them to 3, 6 and 9.
    lTarget->CopyBlendShapes(*lSource);
    EXPECT_EQ(lCountOf(KPqxBlendShape::ClassId), 2) << "the old blend shape is gone";
    EXPECT_EQ(lCountOf(KPqxBlendShapeChannel::ClassId), 4) << "and its channels";
    EXPECT_EQ(lCountOf(KPqxShape::ClassId), 6) << "and its targets";
    ASSERT_EQ(lTarget->GetDeformerCount(KPqxDeformer::eSkin), 1);
    // The same pointer as before the call: copying blend shapes leaves the skin alone, neither
    // replacing it nor adding the source's.
    EXPECT_EQ(lTarget->GetDeformer(0, KPqxDeformer::eSkin), lOwnSkin);
    EXPECT_EQ(SurfaceCopyClusterIndices(*lTarget), (std::vector<int>{5}));
    ASSERT_EQ(lTarget->GetDeformerCount(KPqxDeformer::eBlendShape), 1);
    EXPECT_EQ(SurfaceCopyTargets(*lTarget), SurfaceCopyTargets(*lSource));

    // This call also replaces the skin, so lOwnSkin is not used from here on. Two skins in the
    // manager are the source's and the target's new one.
    lTarget->CopyDeformers(*lSource);
    EXPECT_EQ(lCountOf(KPqxSkin::ClassId), 2);
    EXPECT_EQ(lCountOf(KPqxBlendShape::ClassId), 2);
    EXPECT_EQ(SurfaceCopyClusterIndices(*lTarget), (std::vector<int>{0, 4, 7}));
    // Asked without a type, the count covers all deformers: one skin and one blend shape, with
    // nothing added on top of the old ones.
    EXPECT_EQ(lTarget->GetDeformerCount(), 2);
    // The source keeps its own deformers.
    EXPECT_EQ(lSource->GetDeformerCount(), 2);
    EXPECT_EQ(SurfaceCopyClusterIndices(*lSource), (std::vector<int>{0, 4, 7}));
}

/// A NURBS and a surface of 3 × 2 points with a skin (indices 4, 1, and 6 outside the grid), a blend shape and, for the surface, a node of its own.
class PqxNurbsFlip : public PqxNurbsCopy
{
protected:
    void SetUp() override
    {
        mScene = KPqxScene::Create(mManager, "scene");
        // Counts, orders and forms all differ between U and V (3 and 2 points, orders 3 and 2,
        // forms 1 and 2), so an exchange that misses one of them cannot go unseen.
        mNurb = SurfaceCopyGrid<KPqxNurb>(mManager, "nurb", 3, 2, 3, 2, 1, 2);
        // A single multiplicity other than 1 marks the U direction; after an exchange it must turn
        // up at index 2 of V.
        mNurb->GetUMultiplicityVector()[2] = 3;
        mSurface = SurfaceCopyGrid<KPqxNurbsSurface>(mManager, "surface", 3, 2, 3, 2, 1, 2);
        // Both geometries get equal skins and targets, which is why the test below can hold copies
        // of either against one set of expected values.
        for (KPqxGeometry *lGeometry : {static_cast<KPqxGeometry *>(mNurb), static_cast<KPqxGeometry *>(mSurface)}) {
            SurfaceCopySkin(*lGeometry, {4, 1, 6});
            SurfaceCopyBlendShape(*lGeometry, 6);
            // This extra target has 4 points and so does not match the 6 of the grid. It tests
            // that a target which cannot be read as a U × V grid is copied in its own order.
            KPqxShape *lOther = KPqxShape::Create(mManager, "short");
            lOther->InitControlPoints(4);
            lGeometry->AddShape(0, 0, lOther);
        }
        mSurfaceNode = PqxSceneAddNode(*mScene, nullptr, "surfaceNode");
        mSurfaceNode->SetNodeAttribute(mSurface);
        // The NURBS gets a node as well, although its copy is not expected to join it; without a
        // node that difference from the surface could not be tested.
        mNurbNode = PqxSceneAddNode(*mScene, nullptr, "nurbNode");
        mNurbNode->SetNodeAttribute(mNurb);
    }
    /// The copy's grid and knots as a NURBS or surface of either class.
    template <typename Surface>
    void ExpectSwapped(const Surface &pCopy, const Surface &pSource)
    {
        EXPECT_EQ(pCopy.GetUCount(), 2);
        EXPECT_EQ(pCopy.GetVCount(), 3);
        EXPECT_EQ(pCopy.GetUOrder(), 2);
        EXPECT_EQ(pCopy.GetVOrder(), 3);
        EXPECT_EQ(pCopy.GetUForm(), pSource.GetVForm());
        EXPECT_EQ(pCopy.GetVForm(), pSource.GetUForm());
        // The steps change places with their directions: 3 for U and 5 for V become 5 and 3.
        EXPECT_EQ(pCopy.GetUStep(), 5);
        EXPECT_EQ(pCopy.GetVStep(), 3);
        // Old (u 2, v 1) at 1 × 3 + 2 = 5 is new (u 1, v 2) at 2 × 2 + 1 = 5 ... of a 2 × 3 grid.
        ExpectSamePoint(pCopy.GetControlPoints()[2 * 2 + 1], SurfaceCopyPoint(2, 1));
        // The loop runs over the old grid of 3 × 2 points. In the copy U has 2 points, so old (u,
        // v) lies at row u, column v, which is u × 2 + v; old (0, 1) moves from index 3 to index
        // 1.
        for (int v = 0; v < 2; ++v)
            for (int u = 0; u < 3; ++u)
                ExpectSamePoint(pCopy.GetControlPoints()[u * 2 + v], SurfaceCopyPoint(u, v));
        // Knot vectors move whole from one direction to the other, values and order unchanged,
        // because only the names of the parameters are exchanged.
        EXPECT_EQ(SurfaceCopyKnots(pCopy.GetUKnotVector(), pCopy.GetUKnotCount()),
                  SurfaceCopyKnots(pSource.GetVKnotVector(), pSource.GetVKnotCount()));
        EXPECT_EQ(SurfaceCopyKnots(pCopy.GetVKnotVector(), pCopy.GetVKnotCount()),
                  SurfaceCopyKnots(pSource.GetUKnotVector(), pSource.GetUKnotCount()));
    }

    KPqxScene *mScene = nullptr;
    KPqxNurb *mNurb = nullptr;
    KPqxNurbsSurface *mSurface = nullptr;
    KPqxNode *mSurfaceNode = nullptr;
    KPqxNode *mNurbNode = nullptr;
};

TEST_F(PqxNurbsFlip, FlagsSwapTheGridRemapTheLinksAndTransposeTheTargets)
{
    // The expected indices depend on mRemap alone: exchanging the grid does not touch the clusters
    // unless remapping is asked for too.
    struct Case
    {
        bool mSwap, mRemap;
        std::vector<int> mClusterIndices;
    };
    // Cluster index c = v × 3 + u becomes (c div 3) + 2 × (c mod 3): 4 (u 1, v 1) gives 3, 1
    // gives 2; 6 lies outside the 3 × 2 grid and stays.
    const Case lCases[] = {
        {false, false, {4, 1, 6}},
        {true, false, {4, 1, 6}},
        {false, true, {3, 2, 6}},
        {true, true, {3, 2, 6}},
    };
    // Read before any copy is made, these points serve both as the expected values for the copies
    // of both classes and, at the end, as proof that the source was not altered.
    const std::vector<std::vector<KPqxVector4>> lTargets = SurfaceCopyTargets(*mNurb);
    KPqxGeometryConverter lConverter(mManager);
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(std::string("swap ") + (lCase.mSwap ? "on" : "off") + ", remap " + (lCase.mRemap ? "on" : "off"));
        KPqxNurb *lNurb = lConverter.CopyNurbFlipped(*mNurb, lCase.mSwap, lCase.mRemap);
        KPqxNurbsSurface *lSurface = lConverter.CopyNurbsSurfaceFlipped(*mSurface, lCase.mSwap, lCase.mRemap);
        ASSERT_NE(lNurb, nullptr);
        ASSERT_NE(lSurface, nullptr);
        EXPECT_STREQ(lSurface->GetName(), "surface");
        if (lCase.mSwap) {
            ExpectSwapped(*lNurb, *mNurb);
            ExpectSwapped(*lSurface, *mSurface);
            // The marked multiplicity has followed its direction from U to V, and U now holds the
            // plain ones that V had.
            EXPECT_EQ(lNurb->GetVMultiplicityVector()[2], 3);
            EXPECT_EQ(lNurb->GetUMultiplicityVector()[1], 1);
        } else {
            // Without the swap the grid stays 3 × 2 even when remapping is on; remapping changes
            // only the cluster indices and the targets.
            EXPECT_EQ(lNurb->GetUCount(), 3);
            EXPECT_EQ(lNurb->GetUMultiplicityVector()[2], 3);
            for (int i = 0; i < 6; ++i)
                ExpectSamePoint(lSurface->GetControlPoints()[i], mSurface->GetControlPoints()[i]);
        }
        for (const KPqxGeometry *lCopy : {static_cast<KPqxGeometry *>(lNurb), static_cast<KPqxGeometry *>(lSurface)}) {
            EXPECT_EQ(SurfaceCopyClusterIndices(*lCopy), lCase.mClusterIndices);
            const std::vector<std::vector<KPqxVector4>> lCopied = SurfaceCopyTargets(*lCopy);
            ASSERT_EQ(lCopied.size(), lTargets.size());
            const bool lTransposed = lCase.mSwap || lCase.mRemap;
            // With either flag a target of U' × V' points takes at i × U' + j the point
            // j × V' + i; the target of 4 points keeps its order.
            const int lU = lCase.mSwap ? 2 : 3, lV = lCase.mSwap ? 3 : 2;
            // Each copy is checked target by target, including the one of 4 points, which goes
            // through the same loop with its index left as it is.
            for (size_t t = 0; t < lTargets.size(); ++t) {
                ASSERT_EQ(lCopied[t].size(), lTargets[t].size());
                for (int i = 0; i < int(lTargets[t].size()); ++i) {
                    // With the swap on, lU is 2 and lV is 3: point 1 of the copy comes from (1 mod
                    // 2) × 3 + 1 div 2 = 3, the old (u 0, v 1). With only remapping, lU is 3 and
                    // lV is 2, and point 1 comes from 1 × 2 + 0 = 2.
                    const int lFrom = lTransposed && lTargets[t].size() == 6 ? (i % lU) * lV + i / lU : i;
                    ExpectSamePoint(lCopied[t][size_t(i)], lTargets[t][size_t(lFrom)]);
                }
            }
        }
        // The surface's copy joins the source's node beside it; the NURBS copy stays apart.
        EXPECT_EQ(lSurface->GetNode(0), mSurfaceNode);
        // The node still answers with the source as its attribute; the copy is an additional one
        // and does not take its place.
        EXPECT_EQ(mSurfaceNode->GetNodeAttribute(), mSurface);
        EXPECT_EQ(lNurb->GetNode(0), nullptr);
        EXPECT_EQ(mNurbNode->GetNodeAttributeCount(), 1);
        // The copies are destroyed in each pass so that the next case finds the node as SetUp left
        // it. The count of 1 afterwards shows that the destroyed surface also left the node.
        lNurb->Destroy();
        lSurface->Destroy();
        EXPECT_EQ(mSurfaceNode->GetNodeAttributeCount(), 1);
    }
    EXPECT_EQ(SurfaceCopyClusterIndices(*mNurb), (std::vector<int>{4, 1, 6})) << "the source stays";
    EXPECT_EQ(SurfaceCopyTargets(*mNurb), lTargets);
}

TEST_F(PqxNurbsFlip, CurvesOnTheSurfaceInItsParametersFollowTheExchange)
{
    std::vector<KPqxNurbsCurve *> lCurves;
    // The two curves have the same points and differ only in dimension. The flat one is added
    // first and so is curve node 0 of the surface, the spatial one is node 1.
    for (int lDimension : {2, 3}) {
        KPqxNode *lCurveNode = KPqxNode::Create(mManager, "curveNode");
        KPqxNurbsCurve *lCurve = KPqxNurbsCurve::Create(mManager, "curve");
        lCurve->SetDimension(lDimension);
        lCurve->InitControlPoints(2);
        lCurve->SetControlPointAt(KPqxVector4(0.25, 0.75, 0, 1), 0);
        lCurve->SetControlPointAt(KPqxVector4(0.5, 0.125, 0, 1), 1);
        lCurveNode->SetNodeAttribute(lCurve);
        ASSERT_TRUE(mSurface->AddCurveNode(lCurveNode));
        lCurves.push_back(lCurve);
    }
    KPqxGeometryConverter lConverter(mManager);
    for (bool lSwap : {false, true}) {
        // Exactly one flag is on in each pass, since either alone has to exchange the coordinates
        // of a curve that lies in the surface's parameters.
        KPqxNurbsSurface *lCopy = lConverter.CopyNurbsSurfaceFlipped(*mSurface, lSwap, !lSwap);
        ASSERT_EQ(lCopy->GetCurveNodeCount(), 2);
        const KPqxNurbsCurve *lOnPlane = lCopy->GetCurveNode(0)->GetNurbsCurve();
        const KPqxNurbsCurve *lInSpace = lCopy->GetCurveNode(1)->GetNurbsCurve();
        ASSERT_NE(lOnPlane, lCurves[0]) << "the copy's curves are its own";
        // The flat curve's first two coordinates are U and V, so (0.25, 0.75) becomes (0.75,
        // 0.25).
        ExpectSamePoint(lOnPlane->GetControlPoints()[0], KPqxVector4(0.75, 0.25, 0, 1));
        ExpectSamePoint(lOnPlane->GetControlPoints()[1], KPqxVector4(0.125, 0.5, 0, 1));
        // A curve of dimension 3 holds positions in space, which do not depend on what the
        // parameters are called, and therefore keeps its points.
        ExpectSamePoint(lInSpace->GetControlPoints()[0], KPqxVector4(0.25, 0.75, 0, 1));
        lCopy->Destroy();
    }
    ExpectSamePoint(lCurves[0]->GetControlPoints()[0], KPqxVector4(0.25, 0.75, 0, 1));
}

TEST_F(PqxNurbsCopy, FlippingTwiceGivesTheOriginalAndTessellatesToTheTransposedGrid)
{
    // The fixed seed repeats the sequence of the generator, so that the run number in a failure's
    // trace leads back to the same grid.
    std::mt19937 lRandom(277);
    std::uniform_int_distribution<int> lCount(2, 7), lOrder(2, 4), lForm(0, 2);
    std::uniform_real_distribution<double> lCoordinate(-5.0, 5.0);
    KPqxGeometryConverter lConverter(mManager);
    for (int lRun = 0; lRun < 20; ++lRun) {
        SCOPED_TRACE("run " + std::to_string(lRun));
        const int lU = lCount(lRandom), lV = lCount(lRandom);
        // The order is held to the number of points, for instance 4 to 2 on a direction of 2
        // points. This leaves at least one span, as count - order + 1 is then 1 or more.
        const int lUOrder = std::min(lOrder(lRandom), lU), lVOrder = std::min(lOrder(lRandom), lV);
        KPqxNurb *lNurb = SurfaceCopyGrid<KPqxNurb>(mManager, "n", lU, lV, lUOrder, lVOrder, 2, 2);
        KPqxNurbsSurface *lSurface =
            SurfaceCopyGrid<KPqxNurbsSurface>(mManager, "s", lU, lV, lUOrder, lVOrder, lForm(lRandom), lForm(lRandom));
        // Open uniform knots, so that the NURBS tessellates.
        for (int k = 0; k < lNurb->GetUKnotCount(); ++k)
            lNurb->GetUKnotVector()[k] = std::clamp(k - lUOrder + 1, 0, lU - lUOrder + 1);
        // The clamp repeats the end values and counts up between them: 5 points of order 3 get the
        // knots 0, 0, 0, 1, 2, 3, 3, 3.
        for (int k = 0; k < lNurb->GetVKnotCount(); ++k)
            lNurb->GetVKnotVector()[k] = std::clamp(k - lVOrder + 1, 0, lV - lVOrder + 1);
        std::vector<int> lIndices;
        // Taking the remainder by the number of points keeps the indices inside the grid, where
        // remapping moves them. The same index may come up twice, and its place in the list must
        // hold too.
        for (int i = 0; i < 6; ++i)
            lIndices.push_back(int(lRandom() % unsigned(lU * lV)));
        for (KPqxGeometry *lGeometry : {static_cast<KPqxGeometry *>(lNurb), static_cast<KPqxGeometry *>(lSurface)}) {
            // The weights run through 1, 1.25 and 1.5, so the grid is truly rational and a weight
            // left behind by its point would change the tessellated shape.
            for (int i = 0; i < lU * lV; ++i)
                lGeometry->GetControlPoints()[i] =
                    KPqxVector4(lCoordinate(lRandom), lCoordinate(lRandom), lCoordinate(lRandom), 1.0 + i % 3 / 4.0);
            SurfaceCopySkin(*lGeometry, lIndices);
            SurfaceCopyBlendShape(*lGeometry, lU * lV);
        }
        KPqxNurb *lOnce = lConverter.CopyNurbFlipped(*lNurb, true, true);
        // The second exchange starts from the first copy, whose counts are already the other way
        // round, and so has to undo the first one exactly.
        KPqxNurb *lTwice = lConverter.CopyNurbFlipped(*lOnce, true, true);
        KPqxNurbsSurface *lSurfaceOnce = lConverter.CopyNurbsSurfaceFlipped(*lSurface, true, true);
        KPqxNurbsSurface *lSurfaceTwice = lConverter.CopyNurbsSurfaceFlipped(*lSurfaceOnce, true, true);
        auto lExpectOriginal = [&](const auto &pTwice, const auto &pOriginal) {
            EXPECT_EQ(pTwice.GetUCount(), pOriginal.GetUCount());
            EXPECT_EQ(pTwice.GetVCount(), pOriginal.GetVCount());
            EXPECT_EQ(pTwice.GetUOrder(), pOriginal.GetUOrder());
            EXPECT_EQ(pTwice.GetVForm(), pOriginal.GetVForm());
            EXPECT_EQ(pTwice.GetUStep(), pOriginal.GetUStep());
            EXPECT_EQ(pTwice.GetVStep(), pOriginal.GetVStep());
            for (int i = 0; i < lU * lV; ++i)
                ExpectSamePoint(pTwice.GetControlPoints()[i], pOriginal.GetControlPoints()[i]);
            EXPECT_EQ(SurfaceCopyKnots(pTwice.GetUKnotVector(), pTwice.GetUKnotCount()),
                      SurfaceCopyKnots(pOriginal.GetUKnotVector(), pOriginal.GetUKnotCount()));
            EXPECT_EQ(SurfaceCopyKnots(pTwice.GetVKnotVector(), pTwice.GetVKnotCount()),
                      SurfaceCopyKnots(pOriginal.GetVKnotVector(), pOriginal.GetVKnotCount()));
            // On a 3 × 2 grid index 4 becomes 1 + 2 × 1 = 3, and on the resulting 2 × 3 grid 3
            // becomes 1 + 3 × 1 = 4 again.
            EXPECT_EQ(SurfaceCopyClusterIndices(pTwice), lIndices);
            EXPECT_EQ(SurfaceCopyTargets(pTwice), SurfaceCopyTargets(pOriginal));
        };
        lExpectOriginal(*lTwice, *lNurb);
        lExpectOriginal(*lSurfaceTwice, *lSurface);

        KPqxMesh *lMesh = lConverter.TessellateNurbToMesh(*lNurb);
        // The NURBS exchanged once describes the same shape, so its mesh must have the same
        // vertices in a transposed order.
        KPqxMesh *lFlippedMesh = lConverter.TessellateNurbToMesh(*lOnce);
        ASSERT_NE(lMesh, nullptr);
        ASSERT_NE(lFlippedMesh, nullptr);
        ASSERT_EQ(lMesh->GetControlPointsCount(), lFlippedMesh->GetControlPointsCount());
        // Samples of U steps × spans + 1 columns and V rows; the flipped grid has them crosswise.
        const int lColumns = lNurb->GetUStep() * (lU - lUOrder + 1) + 1;
        // The rows follow from the vertex count by division; the assertion after it makes sure
        // that nothing was left over, as a wrong column count would otherwise shift every index
        // below.
        const int lRows = lMesh->GetControlPointsCount() / lColumns;
        ASSERT_EQ(lColumns * lRows, lMesh->GetControlPointsCount());
        for (int r = 0; r < lRows; ++r)
            for (int c = 0; c < lColumns; ++c) {
                const KPqxVector4 &a = lMesh->GetControlPoints()[r * lColumns + c];
                // A row of the flipped mesh is lRows long, so sample (r, c) is found at c × lRows
                // + r. The small tolerance allows for rounding when the two directions are
                // evaluated the other way round.
                const KPqxVector4 &b = lFlippedMesh->GetControlPoints()[c * lRows + r];
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(a[k], b[k], 1e-12) << "row " << r << " column " << c;
            }
    }
}

} // namespace pqx_surface_copy_test
