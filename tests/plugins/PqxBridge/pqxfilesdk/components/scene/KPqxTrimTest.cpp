// Trim boundaries and trimmed surfaces: which loops are valid, their orientation and which
// points they hold (also against CGAL on random simple polygons), regions of boundaries, the
// surface's control points through the trimmed surface, and copies.
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxTrimNurbsSurface.h"

#include "../../ManagedObjects.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2_algorithms.h>
#include <CGAL/point_generators_2.h>
#include <CGAL/random_polygon_2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_trim_test {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point2 = Kernel::Point_2;

// Builds trim loops from plain 2D point lists and checks what boundaries and trimmed surfaces
// report about them. Points become order-2 curves, curves become a boundary, and boundaries are
// added to a trimmed surface that groups them into regions. The helpers of the fixture do the
// first two steps and create each object in mManager. Expected answers come from small shapes
// worked out by hand, or from CGAL for random polygons. Region tests depend on call order, because
// BeginRegion and EndRegion decide where the next boundary goes.
class PqxTrim : public ManagedObjects
{
protected:
    /// A 2D curve through the points (weights 1), its knots clamped when open.
    KPqxNurbsCurve *MakeCurve(const std::vector<Point2> &pPoints, KPqxNurbsCurve::EForm pForm, int pDimension = 2)
    {
        // Order 2 makes the curve linear between neighbouring control points, so with weights of 1
        // it follows the polygon and its control points can be read as the corners.
        KPqxNurbsCurve *lCurve = KPqxNurbsCurve::Create(mManager, "curve");
        lCurve->SetOrder(2);
        lCurve->SetDimension(pDimension);
        lCurve->InitControlPoints(int(pPoints.size()), pForm);
        for (size_t i = 0; i < pPoints.size(); ++i)
            lCurve->SetControlPointAt(KPqxVector4(pPoints[i].x(), pPoints[i].y(), 0, 1), int(i));
        double *lKnots = lCurve->GetKnotVector();
        const int lCount = lCurve->GetKnotCount();
        // Open curves get doubled end knots: three points of order 2 have five knots, 0 0 1 2 2,
        // so the curve starts and ends on its outer points. The other forms count up evenly from
        // 0.
        for (int i = 0; i < lCount; ++i)
            lKnots[i] = pForm == KPqxNurbsCurve::eOpen ? std::clamp(i - 1, 0, lCount - 3) : i;
        return lCurve;
    }
    KPqxBoundary *MakeBoundary(const std::vector<KPqxNurbsCurve *> &pCurves)
    {
        KPqxBoundary *lBoundary = KPqxBoundary::Create(mManager, "boundary");
        // A null entry is allowed in the list: AddCurve must then return false, and the boundary
        // simply holds one curve fewer.
        for (KPqxNurbsCurve *lCurve : pCurves)
            EXPECT_EQ(lBoundary->AddCurve(lCurve), lCurve != nullptr);
        return lBoundary;
    }
    /// One closed curve through the points and back to the first.
    KPqxBoundary *MakeLoop(std::vector<Point2> pPoints)
    {
        // The list is passed by value, so the repeated first point stays out of the caller's
        // vector. A square of four corners becomes five control points.
        pPoints.push_back(pPoints.front());
        return MakeBoundary({MakeCurve(pPoints, KPqxNurbsCurve::eClosed)});
    }
    std::vector<Point2> Square(double pSize = 1.0) const
    {
        // The corners run counter-clockwise from the origin; tests that need a clockwise loop
        // reverse this list.
        return {{0, 0}, {pSize, 0}, {pSize, pSize}, {0, pSize}};
    }
};

TEST_F(PqxTrim, WhichBoundariesAreValid)
{
    using F = KPqxNurbsCurve;
    // Each half starts where the other ends: lLeft runs from (0, 0) to (1, 1) and lRight from (1,
    // 1) back to (0, 0), so together they close the unit square.
    const std::vector<Point2> lLeft = {{0, 0}, {1, 0}, {1, 1}}, lRight = {{1, 1}, {0, 1}, {0, 0}};
    // Only the joint at (1, 1) is moved, by 2e-6 or 5e-7 in y, so the two lists lie on either side
    // of the tolerance for touching ends. The joint at (0, 0) stays exact.
    const std::vector<Point2> lNear = {{1, 1 + 2e-6}, {0, 1}, {0, 0}}, lNearer = {{1, 1 + 5e-7}, {0, 1}, {0, 0}};
    struct Case
    {
        const char *mWhat;
        std::vector<KPqxNurbsCurve *> mCurves;
        // mValid is the answer expected from IsValid(false), mValidWithEnds the one from
        // IsValid(true), which also compares the ends of neighbouring curves.
        bool mValid, mValidWithEnds;
    };
    // The cases spell out the rule: a closed or periodic curve must stand alone, several curves
    // must all be open, and each has to be 2D. Only the 2e-6 gap separates the two expected
    // columns.
    const Case lCases[] = {
        {"no curve", {}, false, false},
        {"one open curve", {MakeCurve(Square(), F::eOpen)}, false, false},
        {"one closed 2D curve", {MakeCurve(Square(), F::eClosed)}, true, true},
        {"one periodic 2D curve", {MakeCurve(Square(), F::ePeriodic)}, true, true},
        {"one closed 3D curve", {MakeCurve(Square(), F::eClosed, 3)}, false, false},
        {"two curves, one closed", {MakeCurve(lLeft, F::eOpen), MakeCurve(lRight, F::eClosed)}, false, false},
        {"two open curves meeting", {MakeCurve(lLeft, F::eOpen), MakeCurve(lRight, F::eOpen)}, true, true},
        {"two open curves, one of them 3D", {MakeCurve(lLeft, F::eOpen), MakeCurve(lRight, F::eOpen, 3)}, false,
         false},
        {"ends 2e-6 apart", {MakeCurve(lLeft, F::eOpen), MakeCurve(lNear, F::eOpen)}, true, false},
        {"ends 5e-7 apart", {MakeCurve(lLeft, F::eOpen), MakeCurve(lNearer, F::eOpen)}, true, true},
    };
    for (const Case &c : lCases) {
        KPqxBoundary *lBoundary = MakeBoundary(c.mCurves);
        EXPECT_EQ(lBoundary->IsValid(false), c.mValid) << c.mWhat;
        EXPECT_EQ(lBoundary->IsValid(true), c.mValidWithEnds) << c.mWhat;
    }

    // Ends are compared only between clamped curves.
    KPqxNurbsCurve *lUnclamped = MakeCurve(lNear, F::eOpen);
    // The knots were 0 0 1 2 2 and now start -1 0, so the curve is no longer clamped at its start.
    // The 2e-6 gap that failed in the table is then not looked at.
    lUnclamped->GetKnotVector()[0] = -1.0;
    EXPECT_TRUE(MakeBoundary({MakeCurve(lLeft, F::eOpen), lUnclamped})->IsValid(true));
    // With the null refused, a single open curve is left, which is invalid as in the second case
    // above.
    EXPECT_FALSE(MakeBoundary({MakeCurve(lLeft, F::eOpen), nullptr})->IsValid(true)) << "null is not added";
}

TEST_F(PqxTrim, OrientationAndContainmentOfTheUnitSquare)
{
    KPqxBoundary *lSquare = MakeLoop(Square());
    EXPECT_EQ(lSquare->GetAttributeType(), 15);
    EXPECT_TRUE(lSquare->IsCounterClockwise());
    std::vector<Point2> lReversed = Square();
    std::reverse(lReversed.begin(), lReversed.end());
    EXPECT_FALSE(MakeLoop(lReversed)->IsCounterClockwise());
    // False does not imply clockwise: a boundary without curves, and one whose points all lie on a
    // line, answer false too.
    EXPECT_FALSE(KPqxBoundary::Create(mManager, "empty")->IsCounterClockwise());
    EXPECT_FALSE(MakeLoop({{1, 0}, {1, 1}, {1, 2}})->IsCounterClockwise()) << "no turn on a vertical line";

    EXPECT_TRUE(lSquare->IsPointInside(KPqxVector4(0.5, 0.5, 0)));
    EXPECT_FALSE(lSquare->IsPointInside(KPqxVector4(2, 0.5, 0)));
    // A point lying exactly on this edge reads as outside, so false covers more than the points
    // beyond the loop.
    EXPECT_FALSE(lSquare->IsPointInside(KPqxVector4(1, 0.5, 0))) << "the right edge and the top corner both count";

    // The diagonals cross at (1, 1), in the middle of both. In the next check the second segment
    // merely ends at that point and still counts.
    EXPECT_TRUE(KPqxBoundary::SegmentsIntersect({0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}));
    EXPECT_TRUE(KPqxBoundary::SegmentsIntersect({0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {1, 1, 0})) << "an end counts";
    EXPECT_FALSE(KPqxBoundary::SegmentsIntersect({0, 0, 0}, {2, 2, 0}, {1, 0, 0}, {3, 2, 0})) << "parallel";
    // The lines y = x and x + y = 3 meet at (1.5, 1.5), beyond the end of the first segment at (1,
    // 1).
    EXPECT_FALSE(KPqxBoundary::SegmentsIntersect({0, 0, 0}, {1, 1, 0}, {0, 3, 0}, {3, 0, 0})) << "the lines meet past P";

    // A point just inside, near the start: along the bisector of the turn at the first point.
    KPqxVector4 lInside(7, 7, 7, 1);
    lSquare->GetInteriorPointNearStart(lInside);
    EXPECT_TRUE(lSquare->IsPointInside(lInside));
    // From the corner (0, 0) the bisector runs along (1, 1), and a step of 0.01 along it gives
    // about 0.00707 in x and in y.
    EXPECT_NEAR(lInside[0], 0.01 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(lInside[1], 0.01 / std::sqrt(2.0), 1e-12);
    KPqxVector4 lFlipped(7, 7, 7, 1);
    // The reversed list starts at (0, 1), where the bisector runs along (1, -1). The x offset is
    // 0.00707 again, and x is the coordinate compared.
    MakeLoop(lReversed)->GetInteriorPointNearStart(lFlipped);
    EXPECT_NEAR(lFlipped[0], 0.01 / std::sqrt(2.0), 1e-12) << "the same point, whichever way the loop runs";

    // The sevens match no point of the tested loops, so finding them again shows that the method
    // wrote nothing.
    KPqxVector4 lUntouched(7, 7, 7, 1);
    EXPECT_EQ(KPqxBoundary::Create(mManager, "empty")->GetInteriorPointNearStart(lUntouched), KPqxVector4(7, 7, 7));
    MakeBoundary({MakeCurve({{0, 0}}, KPqxNurbsCurve::eClosed)})->GetInteriorPointNearStart(lUntouched);
    EXPECT_EQ(lUntouched, KPqxVector4(7, 7, 7)) << "one control point gives no direction";
}

TEST_F(PqxTrim, ContainmentAndOrientationAgreeWithCgal)
{
    // A fixed seed repeats the same polygons and points on each run, so the polygon number in a
    // failure message can be reproduced.
    CGAL::Random lRandom(217);
    int lChecked = 0;
    // The loop ends on the number of points compared, not of polygons. A polygon adds at most 25,
    // so at least 20 are needed, and the last one may carry the count up to 524.
    for (int lPolygon = 0; lChecked < 500; ++lPolygon) {
        std::vector<Point2> lVertices;
        CGAL::Random_points_in_square_2<Point2> lGenerator(1.0, lRandom);
        // The polygons have 3 to 12 vertices, as the remainder by 10 runs from 0 to 9.
        CGAL::random_polygon_2(3 + lPolygon % 10, std::back_inserter(lVertices), lGenerator);
        // Reversing the odd-numbered polygons varies the direction. CGAL judges the list after
        // this step, so the expected orientation does not rest on the order the generator wrote.
        if (lPolygon % 2)
            std::reverse(lVertices.begin(), lVertices.end());
        // The CGAL orientation and side queries below require a simple polygon, so the test stops
        // here if that does not hold.
        ASSERT_TRUE(CGAL::is_simple_2(lVertices.begin(), lVertices.end(), Kernel()));
        KPqxBoundary *lBoundary = MakeLoop(lVertices);
        EXPECT_EQ(lBoundary->IsCounterClockwise(),
                  CGAL::orientation_2(lVertices.begin(), lVertices.end(), Kernel()) == CGAL::COUNTERCLOCKWISE)
            << lPolygon;

        for (int n = 0; n < 25; ++n) {
            // The points come from a square wider than the polygon's, which reaches only from -1
            // to 1, so some of them lie well outside.
            const Point2 lPoint(lRandom.get_double(-1.2, 1.2), lRandom.get_double(-1.2, 1.2));
            // Starting at 1.0 merely caps the distance; all that matters is whether it drops below
            // 1e-3.
            double lNearest = 1.0;
            for (size_t i = 0; i < lVertices.size(); ++i) {
                // The remainder joins the last vertex to the first, because lVertices lacks the
                // repeated point that MakeLoop appends to its own copy.
                const Kernel::Segment_2 lEdge(lVertices[i], lVertices[(i + 1) % lVertices.size()]);
                lNearest = std::min(lNearest, std::sqrt(CGAL::to_double(CGAL::squared_distance(lPoint, lEdge))));
            }
            // So close to an edge the answer hangs on rounding and on how edge points are counted,
            // where the two libraries need not agree. Skipped points do not count towards the 500.
            if (lNearest < 1e-3)
                continue;
            const bool lInside = CGAL::bounded_side_2(lVertices.begin(), lVertices.end(), lPoint, Kernel()) ==
                                 CGAL::ON_BOUNDED_SIDE;
            EXPECT_EQ(lBoundary->IsPointInside(KPqxVector4(lPoint.x(), lPoint.y(), 0)), lInside)
                << lPolygon << " at " << lPoint;
            ++lChecked;
        }
        lBoundary->ClearCurves();
        lBoundary->Destroy();
    }
}

TEST_F(PqxTrim, RegionsOfBoundaries)
{
    KPqxTrimNurbsSurface *lTrim = KPqxTrimNurbsSurface::Create(mManager, "trim");
    EXPECT_EQ(lTrim->GetAttributeType(), 14);
    EXPECT_FALSE(lTrim->AddBoundary(nullptr));
    std::vector<KPqxBoundary *> lBoundaries;
    // The squares have sides 4, 3, 2 and 1. The last one stays unconnected until the boundaries
    // have been cleared.
    for (int i = 0; i < 4; ++i)
        lBoundaries.push_back(MakeLoop(Square(4.0 - i)));

    // A region of an outer boundary and a hole, then a second region.
    lTrim->BeginRegion();
    // The flag is set the wrong way on purpose, to show that AddBoundary overwrites it from the
    // boundary's place in the region.
    lBoundaries[1]->OuterBoundary.Set(true);
    EXPECT_TRUE(lTrim->AddBoundary(lBoundaries[0]));
    EXPECT_TRUE(lTrim->AddBoundary(lBoundaries[1]));
    EXPECT_FALSE(lBoundaries[1]->OuterBoundary.Get()) << "a hole, whatever it held";
    lTrim->EndRegion();
    // After EndRegion the next boundary opens a region by itself, without BeginRegion, and becomes
    // its outer boundary.
    EXPECT_TRUE(lTrim->AddBoundary(lBoundaries[2]));
    EXPECT_FALSE(lTrim->AddBoundary(lBoundaries[2])) << "already connected";
    EXPECT_TRUE(lBoundaries[0]->OuterBoundary.Get());
    EXPECT_TRUE(lBoundaries[2]->OuterBoundary.Get());
    ASSERT_EQ(lTrim->GetRegionCount(), 2);
    EXPECT_EQ(lTrim->GetBoundaryCount(0), 2);
    EXPECT_EQ(lTrim->GetBoundaryCount(1), 1);
    // An unknown region gives -1, which keeps it apart from a count of 0.
    EXPECT_EQ(lTrim->GetBoundaryCount(2), -1);
    EXPECT_EQ(lTrim->GetBoundaryCount(-1), -1);
    // The first argument is the index within the region, the second the region.
    EXPECT_EQ(lTrim->GetBoundary(1, 0), lBoundaries[1]);
    EXPECT_EQ(lTrim->GetBoundary(0, 1), lBoundaries[2]);
    // Index 2 is past the end of region 0, though the same number is valid for GetBoundaryAt,
    // which counts across all regions.
    EXPECT_EQ(lTrim->GetBoundary(2, 0), nullptr) << "not the next region's";
    EXPECT_EQ(lTrim->GetBoundary(0, 2), nullptr);
    EXPECT_EQ(lTrim->GetBoundaryAt(2), lBoundaries[2]);

    // Valid regions need a counter-clockwise outer boundary, valid boundaries and a surface.
    EXPECT_FALSE(lTrim->IsRegionValid(0, true)) << "no surface";
    EXPECT_EQ(lTrim->GetControlPointsCount(), 0);
    EXPECT_EQ(lTrim->GetControlPoints(), nullptr);
    EXPECT_EQ(lTrim->GetError().GetLastErrorID(), 6);
    EXPECT_STREQ(lTrim->GetError().GetLastErrorString(), "Unknown error.");
    EXPECT_FALSE(lTrim->SetNurbsSurface(nullptr));
    KPqxNurbsSurface *lSurface = KPqxNurbsSurface::Create(mManager, "surface");
    // Two by three control points make the 6 that the trimmed surface has to report.
    lSurface->InitControlPoints(2, KPqxNurbsSurface::eOpen, 3, KPqxNurbsSurface::eOpen);
    ASSERT_TRUE(lTrim->SetNurbsSurface(lSurface));
    EXPECT_EQ(lTrim->GetNurbsSurface(), lSurface);
    EXPECT_TRUE(lTrim->IsRegionValid(0, true));
    EXPECT_TRUE(lTrim->IsValid(true));
    // There are just regions 0 and 1 so far; an index past them is invalid rather than an error.
    EXPECT_FALSE(lTrim->IsRegionValid(2, true));
    EXPECT_EQ(lTrim->GetControlPointsCount(), 6);
    EXPECT_EQ(lTrim->GetControlPoints(), lSurface->GetControlPoints());
    lSurface->InitNormals();
    // The trimmed surface keeps no points of its own: the write at index 4 shows up in the
    // surface's array, which GetControlPoints returned unchanged above.
    lTrim->SetControlPointAt(KPqxVector4(1, 2, 3, 1), KPqxVector4(0, 0, 1, 0), 4);
    EXPECT_EQ(lSurface->GetControlPoints()[4], KPqxVector4(1, 2, 3, 1));
    EXPECT_EQ(lSurface->GetLayerCount(), 1) << "the normal went to the surface";

    std::vector<Point2> lClockwise = Square();
    std::reverse(lClockwise.begin(), lClockwise.end());
    lTrim->BeginRegion();
    lTrim->AddBoundary(MakeLoop(lClockwise));
    EXPECT_FALSE(lTrim->IsRegionValid(2, true)) << "a clockwise outer boundary";
    // One failing region is enough to make the whole surface invalid, although regions 0 and 1
    // still pass.
    EXPECT_FALSE(lTrim->IsValid(true));
    lTrim->RemoveNurbsSurface();
    EXPECT_EQ(lTrim->GetNurbsSurface(), nullptr);

    // After clearing, the next boundary starts region 0 though the flag is clear.
    lTrim->ClearBoundaries();
    // The pointers to the first three boundaries must not be followed from here on, as
    // ClearBoundaries destroyed them. The fourth was never connected and can still be added.
    EXPECT_EQ(lTrim->GetRegionCount(), 0);
    EXPECT_EQ(lTrim->GetBoundaryAt(0), nullptr);
    EXPECT_FALSE(IsListed(lBoundaries[0])) << "the boundaries were destroyed";
    EXPECT_TRUE(lTrim->AddBoundary(lBoundaries[3]));
    EXPECT_EQ(lTrim->GetRegionCount(), 1);
    EXPECT_EQ(lTrim->GetBoundaryCount(0), 1);
    EXPECT_FALSE(lTrim->IsValid(false)) << "the surface was removed";
    // Without regions there is nothing to check, so even a missing surface does not matter, unlike
    // in the line before.
    EXPECT_TRUE(KPqxTrimNurbsSurface::Create(mManager, "bare")->IsValid(true)) << "no region to fail";
}

TEST_F(PqxTrim, RebuildingRegionsFromTheOuterFlags)
{
    KPqxTrimNurbsSurface *lTrim = KPqxTrimNurbsSurface::Create(mManager, "trim");
    const bool lFlags[] = {false, true, false, false};
    std::vector<KPqxBoundary *> lBoundaries;
    for (bool lFlag : lFlags) {
        lBoundaries.push_back(MakeLoop(Square()));
        // Connecting through RootProperty goes past AddBoundary, so neither regions nor flags are
        // kept up; RebuildRegions has to derive them from the flags set here.
        lTrim->RootProperty.ConnectSrcObject(lBoundaries.back());
        lBoundaries.back()->OuterBoundary.Set(lFlag);
    }
    lTrim->RebuildRegions();
    // An outer flag starts a region and the boundaries after it are its holes: false, true, false,
    // false gives one region with boundary 0 and one with boundaries 1 to 3.
    ASSERT_EQ(lTrim->GetRegionCount(), 2);
    EXPECT_EQ(lTrim->GetBoundaryCount(0), 1);
    EXPECT_EQ(lTrim->GetBoundaryCount(1), 3);
    EXPECT_EQ(lTrim->GetBoundary(2, 1), lBoundaries[3]);
    EXPECT_TRUE(lBoundaries[0]->OuterBoundary.Get()) << "the first one is made an outer boundary";
    EXPECT_FALSE(lBoundaries[2]->OuterBoundary.Get());
}

TEST_F(PqxTrim, CopiesCloneTheCurvesAndBoundaries)
{
    KPqxBoundary *lBoundary = MakeLoop(Square());
    lBoundary->OuterBoundary.Set(true);
    auto *lBoundaryCopy = KPqxCast<KPqxBoundary>(lBoundary->Clone(0));
    ASSERT_NE(lBoundaryCopy, nullptr);
    ASSERT_EQ(lBoundaryCopy->GetCurveCount(), 1);
    EXPECT_NE(lBoundaryCopy->GetCurve(0), lBoundary->GetCurve(0));
    EXPECT_EQ(lBoundaryCopy->GetCurve(0)->GetControlPointsCount(), 5);
    EXPECT_TRUE(lBoundaryCopy->IsCounterClockwise());
    // Changing the flag on the copy must leave the source alone, which shows that the property was
    // copied and is not shared.
    lBoundaryCopy->ClearOuterBoundaryFlag();
    EXPECT_FALSE(lBoundaryCopy->OuterBoundary.Get());
    EXPECT_TRUE(lBoundary->OuterBoundary.Get());
    lBoundaryCopy->Copy(*lBoundary);
    EXPECT_EQ(lBoundaryCopy->GetCurveCount(), 1) << "its curves replaced, not added to";

    KPqxTrimNurbsSurface *lTrim = KPqxTrimNurbsSurface::Create(mManager, "trim");
    KPqxNurbsSurface *lSurface = KPqxNurbsSurface::Create(mManager, "surface");
    lTrim->SetNurbsSurface(lSurface);
    lTrim->SetFlipNormals(true);
    // No BeginRegion is needed for the first boundary. Region 0 gets the squares of side 1 and
    // 0.5, region 1 the one of 0.25.
    lTrim->AddBoundary(lBoundary);
    lTrim->AddBoundary(MakeLoop(Square(0.5)));
    lTrim->BeginRegion();
    lTrim->AddBoundary(MakeLoop(Square(0.25)));

    auto *lCopy = KPqxCast<KPqxTrimNurbsSurface>(lTrim->Clone(0));
    ASSERT_NE(lCopy, nullptr);
    EXPECT_EQ(lCopy->GetNurbsSurface(), lSurface) << "the surface itself, not a clone";
    EXPECT_TRUE(lCopy->GetFlipNormals());
    ASSERT_EQ(lCopy->GetRegionCount(), 2);
    EXPECT_EQ(lCopy->GetBoundaryCount(0), 2);
    EXPECT_EQ(lCopy->GetBoundaryCount(1), 1);
    EXPECT_NE(lCopy->GetBoundary(0, 0), lBoundary);
    EXPECT_TRUE(lCopy->GetBoundary(0, 1)->OuterBoundary.Get());
    EXPECT_FALSE(lCopy->GetBoundary(1, 0)->OuterBoundary.Get());
    // The surface was given no control points, so validity asks only that one is connected.
    EXPECT_TRUE(lCopy->IsValid(true));
    // BeginRegion is not called on the copy, yet this boundary opens region 2 instead of becoming
    // a hole of region 1.
    lCopy->AddBoundary(MakeLoop(Square()));
    EXPECT_EQ(lCopy->GetRegionCount(), 3) << "a copy ends ready for a new region";
}

} // namespace pqx_trim_test
