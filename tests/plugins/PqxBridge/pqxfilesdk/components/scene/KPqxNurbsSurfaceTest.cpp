// NURBS surfaces: the knot and span rules of both form numberings, a new surface, the knot
// checks, the knot blocks as orders change, the curve nodes and copies.
#include "scene/KPqxNode.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_nurbs_surface_test {

// Checks the surface's knot rules through its public calls. Orders, point counts and forms go in
// through SetOrder and InitControlPoints, and the tests read back what follows from them: knot
// counts, span counts and the two knot blocks, which are filled through the pointers the surface
// returns. The last test writes to a copy to show that it shares no knots with its source.
class PqxNurbsSurface : public ManagedObjects
{
};

TEST_F(PqxNurbsSurface, KnotAndSpanRulesByFormInBothNumberings)
{
    // Forms as the files name them, with the curve's and the surface's numbers.
    struct Case
    {
        const char *mForm;
        int mCurveForm, mSurfaceForm;
        int mCurveKnots;   // 4 points, order 4
        int mSurfaceKnots; // 5 points, order 4
        int mSurfaceSpans;
    };
    // An open direction has points + order knots, a closed one has one more and a periodic one
    // order - 1 more. For 5 points and order 4 this gives 9, 10 and 12 knots. The spans follow as
    // knots - 2 * order + 1, which is 2, 3 and 5. Open and periodic swap their numbers between
    // curve and surface, and both count the number 7 as open.
    const Case lCases[] = {
        {"Open", 0, 2, 8, 9, 2},
        {"Closed", 1, 1, 9, 10, 3},
        {"Periodic", 2, 0, 11, 12, 5},
        {"a form outside the list", 7, 7, 8, 9, 2},
    };
    for (const Case &c : lCases) {
        KPqxNurbsCurve *lCurve = KPqxNurbsCurve::Create(mManager, "curve");
        lCurve->SetOrder(4);
        lCurve->InitControlPoints(4, KPqxNurbsCurve::EForm(c.mCurveForm));
        EXPECT_EQ(lCurve->GetKnotCount(), c.mCurveKnots) << c.mForm;
        EXPECT_NE(lCurve->GetKnotVector(), nullptr);

        KPqxNurbsSurface *lSurface = KPqxNurbsSurface::Create(mManager, "surface");
        lSurface->SetOrder(4, 4);
        const auto lForm = KPqxNurbsSurface::EForm(c.mSurfaceForm);
        lSurface->InitControlPoints(5, lForm, 5, lForm);
        EXPECT_EQ(lSurface->GetUKnotCount(), c.mSurfaceKnots) << c.mForm;
        EXPECT_EQ(lSurface->GetVKnotCount(), c.mSurfaceKnots) << c.mForm;
        EXPECT_EQ(lSurface->GetUSpanCount(), c.mSurfaceSpans) << c.mForm;
        EXPECT_EQ(lSurface->GetVSpanCount(), c.mSurfaceSpans) << c.mForm;
    }

    // Orders 4 and 3, 4 open points in U and 5 periodic in V.
    KPqxNurbsSurface *lSurface = KPqxNurbsSurface::Create(mManager, "mixed");
    lSurface->SetOrder(4, 3);
    // U has 4 + 4 = 8 knots and 8 - 8 + 1 = 1 span. V has 5 + 3 + 2 = 10 knots and 10 - 6 + 1 = 5
    // spans, so mixing up the two directions changes a result.
    lSurface->InitControlPoints(4, KPqxNurbsSurface::eOpen, 5, KPqxNurbsSurface::ePeriodic);
    EXPECT_EQ(lSurface->GetUKnotCount(), 8);
    EXPECT_EQ(lSurface->GetVKnotCount(), 10);
    EXPECT_EQ(lSurface->GetControlPointsCount(), 20);
    EXPECT_EQ(lSurface->GetUSpanCount(), 1);
    EXPECT_EQ(lSurface->GetVSpanCount(), 5);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(lSurface->GetVKnotVector()[i], 0.0) << "new knots are zero";
}

TEST_F(PqxNurbsSurface, ANewSurfaceAndItsKnotBlocks)
{
    KPqxNurbsSurface *lSurface = KPqxNurbsSurface::Create(mManager, "surface");
    EXPECT_EQ(lSurface->GetAttributeType(), 16);
    EXPECT_EQ(lSurface->GetUForm(), 2);
    EXPECT_EQ(lSurface->GetVForm(), 2);
    EXPECT_EQ(lSurface->GetSurfaceDisplayMode(), 4);
    for (int lValue : {lSurface->GetUOrder(), lSurface->GetVOrder(), lSurface->GetUCount(), lSurface->GetVCount(),
                       lSurface->GetUStep(), lSurface->GetVStep()})
        EXPECT_EQ(lValue, 0);
    EXPECT_EQ(lSurface->GetUKnotVector(), nullptr);
    EXPECT_EQ(lSurface->GetUSpanCount(), -1);
    EXPECT_EQ(lSurface->GetVSpanCount(), -1);
    EXPECT_TRUE(lSurface->HasValidKnotVectors()) << "asked before any knots, it reads none";
    EXPECT_FALSE(lSurface->IsRational());

    // The points come before the orders here, the reverse of the other tests, so SetOrder has to
    // resize the knot blocks too.
    lSurface->InitControlPoints(3, KPqxNurbsSurface::eOpen, 2, KPqxNurbsSurface::eOpen);
    lSurface->SetOrder(2, 2);
    ASSERT_EQ(lSurface->GetUKnotCount(), 5);
    lSurface->GetUKnotVector()[1] = 1.0;
    // Going from order 2 to 3 raises the U knots from 3 + 2 to 3 + 3. The knot written before has
    // to survive the growth, and the added one at index 5 has to be zero.
    lSurface->SetOrder(3, 2);
    ASSERT_EQ(lSurface->GetUKnotCount(), 6) << "the block follows the order";
    EXPECT_EQ(lSurface->GetUKnotVector()[1], 1.0);
    EXPECT_EQ(lSurface->GetUKnotVector()[5], 0.0);

    // One negative count empties both directions: V asked for 4 points, yet its count is 0 and its
    // knot block is gone.
    lSurface->InitControlPoints(-1, KPqxNurbsSurface::eOpen, 4, KPqxNurbsSurface::eClosed);
    EXPECT_EQ(lSurface->GetControlPointsCount(), 0);
    EXPECT_EQ(lSurface->GetUCount(), 0);
    EXPECT_EQ(lSurface->GetVCount(), 0);
    EXPECT_EQ(lSurface->GetVKnotVector(), nullptr);
    EXPECT_TRUE(lSurface->HasValidKnotVectors());

    lSurface->SetFlipNormals(true);
    lSurface->SetSwapUVOnWrite(true);
    lSurface->SetSurfaceDisplayMode(1);
    lSurface->Reset();
    EXPECT_FALSE(lSurface->GetFlipNormals());
    EXPECT_FALSE(lSurface->GetSwapUVOnWrite());
    EXPECT_EQ(lSurface->GetSurfaceDisplayMode(), 4);
    EXPECT_EQ(lSurface->GetVForm(), KPqxNurbsSurface::eOpen);
}

TEST_F(PqxNurbsSurface, KnotVectorChecks)
{
    struct Case
    {
        const char *mWhat;
        int mOrder;
        std::vector<double> mKnots; // of 1 control point with order 4, or more points
        bool mValid;
    };
    // No knot value may occur more often than the order, and no knot may be less than the one
    // before. Order 4 allows the four zeros of the clamped cubic but not five. In the last row the
    // exact values still rise, so only the tolerance makes three of them equal, one more than
    // order 2 allows.
    const Case lCases[] = {
        {"five equal knots with order 4", 4, {0, 0, 0, 0, 0}, false},
        {"a clamped cubic", 4, {0, 0, 0, 0, 1, 1, 1, 1}, true},
        {"a decreasing pair", 2, {0, 1, 0.5, 2}, false},
        {"knots within 1e-6 count as one", 2, {0, 0.5, 0.5 + 1e-7, 0.5 + 2e-7}, false},
    };
    for (const Case &c : lCases) {
        KPqxNurbsSurface *lSurface = KPqxNurbsSurface::Create(mManager, "surface");
        lSurface->SetOrder(c.mOrder, 1);
        // The open rule solved for the points: 8 knots with order 4 need 4 points, 4 knots with
        // order 2 need 2.
        lSurface->InitControlPoints(int(c.mKnots.size()) - c.mOrder, KPqxNurbsSurface::eOpen, 1,
                                    KPqxNurbsSurface::eOpen);
        ASSERT_EQ(lSurface->GetUKnotCount(), int(c.mKnots.size())) << c.mWhat;
        for (size_t i = 0; i < c.mKnots.size(); ++i)
            lSurface->GetUKnotVector()[i] = c.mKnots[i];
        // V has order 1 and 1 point, so 2 knots that start as equal zeros, one repetition too many
        // for order 1. Setting the second to 1 makes V valid and leaves the answer to U.
        lSurface->GetVKnotVector()[1] = 1.0;
        EXPECT_EQ(lSurface->HasValidKnotVectors(), c.mValid) << c.mWhat;
    }
}

TEST_F(PqxNurbsSurface, CurveNodesAndCopies)
{
    KPqxNurbsSurface *lSource = KPqxNurbsSurface::Create(mManager, "surface");
    KPqxNode *lNode = KPqxNode::Create(mManager, "on surface");
    EXPECT_FALSE(lSource->AddCurveNode(nullptr));
    EXPECT_TRUE(lSource->AddCurveNode(lNode));
    EXPECT_TRUE(lSource->AddCurveNode(lNode)) << "already one";
    EXPECT_EQ(lSource->GetCurveNodeCount(), 1);
    EXPECT_EQ(lSource->GetCurveNode(0), lNode);
    EXPECT_EQ(lSource->GetCurveNode(1), nullptr);

    lSource->SetOrder(2, 3);
    lSource->SetStep(5, 6);
    // U gets 2 + 2 + 1 = 5 knots and V gets 3 + 3 + 2 = 8, so indexes 4 and 7 below are the last
    // knots. Point 5 is the last of 2 * 3, and its weight of 2 is what makes the copy rational.
    lSource->InitControlPoints(2, KPqxNurbsSurface::eClosed, 3, KPqxNurbsSurface::ePeriodic);
    lSource->GetUKnotVector()[4] = 4.0;
    lSource->GetVKnotVector()[7] = 7.0;
    lSource->SetControlPointAt(KPqxVector4(1, 2, 3, 2), 5);
    lSource->SetFlipNormals(true);
    lSource->SetRemapLinksOnWrite(true);
    lSource->SetSurfaceDisplayMode(2);

    auto *lCopy = KPqxCast<KPqxNurbsSurface>(lSource->Clone(0));
    ASSERT_NE(lCopy, nullptr);
    EXPECT_EQ(lCopy->GetUOrder(), 2);
    EXPECT_EQ(lCopy->GetVStep(), 6);
    EXPECT_EQ(lCopy->GetUForm(), KPqxNurbsSurface::eClosed);
    EXPECT_EQ(lCopy->GetVCount(), 3);
    EXPECT_TRUE(lCopy->GetFlipNormals());
    EXPECT_TRUE(lCopy->GetRemapLinksOnWrite());
    EXPECT_EQ(lCopy->GetSurfaceDisplayMode(), 2);
    EXPECT_TRUE(lCopy->IsRational());
    ASSERT_EQ(lCopy->GetVKnotCount(), 8);
    EXPECT_EQ(lCopy->GetVKnotVector()[7], 7.0);
    lCopy->GetUKnotVector()[4] = 40.0;
    EXPECT_EQ(lSource->GetUKnotVector()[4], 4.0) << "the copy's knots are its own";

    ASSERT_EQ(lCopy->GetCurveNodeCount(), 1) << "one clone of the curve node";
    EXPECT_NE(lCopy->GetCurveNode(0), lNode);
    EXPECT_STREQ(lCopy->GetCurveNode(0)->GetName(), "on surface");
    lCopy->Copy(*lSource);
    EXPECT_EQ(lCopy->GetCurveNodeCount(), 1) << "a second copy replaces the node, it does not add one";

    EXPECT_TRUE(lSource->RemoveCurveNode(lNode));
    EXPECT_EQ(lSource->GetCurveNodeCount(), 0);
    EXPECT_FALSE(lSource->RemoveCurveNode(nullptr));
}

} // namespace pqx_nurbs_surface_test
