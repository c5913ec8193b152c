// Ear clipping of single polygons: the first cuts on small outlines, the normal's side, the
// triangles added to the mesh, and seeded random simple polygons checked for orientation,
// overlap and containment.
#include "geometryconversion/KPqxGeometryConverter.h"

#include "core/math/KPqxVector.h"
#include "geometry/KPqxMesh.h"

#include "support/pqx/PqxTestScenes.h"
#include "triangulation/TriangulationChecks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_ear_clipping_test {

// Triples hold positions in the outline passed in, listed in the order the cuts were made.
// EarClipOutline numbers its control points 0, 1, 2 and so on, so here a position can index the
// point list directly.
struct EarClipResult
{
    int mCount = 0;
    std::vector<std::array<int, 3>> mTriangles;
};

/// Clips the outline (the control points in order) into a fresh mesh.
EarClipResult EarClipOutline(PqxTestManager &pWorld, const std::vector<KPqxVector4> &pPoints, const KPqxVector4 &pNormal,
                             KPqxMesh **outMesh = nullptr)
{
    std::vector<int> lIndices(pPoints.size());
    for (size_t i = 0; i < pPoints.size(); ++i)
        lIndices[i] = int(i);
    KPqxMesh *lMesh = KPqxMesh::Create(pWorld.mManager, "clipped");
    // An outline of n corners yields at most n - 2 triangles, so the buffer has room for 3 * (n -
    // 2) entries. The size is unsigned, and the guard keeps it from wrapping for short outlines:
    // two points still get one triple. The -1 filler makes an entry that was counted but not
    // written show up as a bad position.
    std::vector<int> lTriples(3 * (pPoints.size() > 2 ? pPoints.size() - 2 : 1), -1);
    KPqxGeometryConverter lConverter(pWorld.mManager);
    EarClipResult lResult;
    // The list is read from position 0 for its full length, and the triangles get material index
    // 0.
    lResult.mCount = lConverter.EarClipPolygon(pPoints.data(), lIndices.data(), 0, int(pPoints.size()), pNormal, 0,
                                               *lMesh, lTriples.data());
    // The returned count decides how much of the buffer is read; entries past it still hold the
    // filler.
    for (int t = 0; t < lResult.mCount; ++t)
        lResult.mTriangles.push_back({lTriples[size_t(3 * t)], lTriples[size_t(3 * t + 1)], lTriples[size_t(3 * t + 2)]});
    // A caller that passes outMesh can inspect the mesh and destroy it when done.
    if (outMesh)
        *outMesh = lMesh;
    return lResult;
}

TEST(PqxEarClipping, SmallOutlinesAreCutAsExpected)
{
    PqxTestManager lWorld;
    const KPqxVector4 lUp(0, 0, 1), lDown(0, 0, -1);
    const std::vector<KPqxVector4> lTriangle = {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(0, 1, 0)};
    const std::vector<KPqxVector4> lSquare = {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(1, 1, 0),
                                              KPqxVector4(0, 1, 0)};
    struct Case
    {
        const char *mName;
        std::vector<KPqxVector4> mPoints;
        KPqxVector4 mNormal;
        std::vector<std::array<int, 3>> mTriangles;
    };
    // An ear is written as previous corner, cut corner, next corner. In the square the cut at
    // corner 0 gives (3, 0, 1) and leaves 3, 1, 2, which the cut at corner 1 turns into (3, 1, 2).
    // A lone triangle is expected whichever way the normal points, whereas a square turned against
    // its normal is expected to give nothing.
    const Case lCases[] = {
        {"triangle", lTriangle, lUp, {{2, 0, 1}}},
        {"triangle against the normal", lTriangle, lDown, {{2, 0, 1}}},
        {"square", lSquare, lUp, {{3, 0, 1}, {3, 1, 2}}},
        {"square against the normal", lSquare, lDown, {}},
        {"two points", {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0)}, lUp, {}},
        // The same square standing in the x-z plane, seen along -y.
        {"square upright",
         {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(1, 0, 1), KPqxVector4(0, 0, 1)},
         KPqxVector4(0, -1, 0),
         {{3, 0, 1}, {3, 1, 2}}},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        const EarClipResult lResult = EarClipOutline(lWorld, lCase.mPoints, lCase.mNormal);
        EXPECT_EQ(lResult.mCount, int(lCase.mTriangles.size()));
        // The comparison covers the order of the cuts and the corner order inside a triple, so a
        // different but equally valid triangulation fails here.
        EXPECT_EQ(lResult.mTriangles, lCase.mTriangles);
    }
}

TEST(PqxEarClipping, ANotchedOutlineIsNeverCutAtItsReflexCorner)
{
    PqxTestManager lWorld;
    // Corner 3 points into the outline.
    const std::vector<KPqxVector4> lNotched = {KPqxVector4(0, 0, 0), KPqxVector4(2, 0, 0), KPqxVector4(2, 2, 0),
                                               KPqxVector4(1, 0.5, 0), KPqxVector4(0, 2, 0)};
    const EarClipResult lResult = EarClipOutline(lWorld, lNotched, KPqxVector4(0, 0, 1));
    // Five corners make 5 - 2 = 3 triangles when the clipping runs to its end. This is an
    // assertion because the area below means nothing for a partial result.
    ASSERT_EQ(lResult.mCount, 3);
    double lArea = 0.0;
    for (const auto &t : lResult.mTriangles) {
        const KPqxVector4 &a = lNotched[size_t(t[0])], &b = lNotched[size_t(t[1])], &c = lNotched[size_t(t[2])];
        // The cross product of two edges in the x-y plane is twice the signed area, positive for a
        // counter-clockwise triangle. Corner 3 with its neighbours 2 and 4 gives -3, so a cut
        // there would be caught.
        const double lTwice = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        EXPECT_GT(lTwice, 0.0) << "a triangle turned against the outline";
        lArea += lTwice / 2.0;
    }
    // The 2 by 2 square has area 4 and the notch (2, 2), (1, 0.5), (0, 2) takes away 2 * 1.5 / 2 =
    // 1.5, which leaves 2.5. Triangles with positive areas that reach outside or overlap would
    // change this sum.
    EXPECT_DOUBLE_EQ(lArea, 2.5);
}

TEST(PqxEarClipping, TrianglesBecomePolygonsOfTheMeshOnTheGivenControlPoints)
{
    PqxTestManager lWorld;
    // The square's corners are control points 7, 5, 9 and 2, read from position 2 of the list.
    std::vector<KPqxVector4> lPoints(10, KPqxVector4(0, 0, 0));
    // Point 7 needs no assignment, since its place at the origin comes from the fill above.
    lPoints[5] = KPqxVector4(1, 0, 0);
    lPoints[9] = KPqxVector4(1, 1, 0);
    lPoints[2] = KPqxVector4(0, 1, 0);
    // The two -1 entries lie before the start position. They name no control point, so a clipper
    // that ignored the start would not get the expected polygons.
    const int lIndices[] = {-1, -1, 7, 5, 9, 2};
    KPqxMesh *lMesh = KPqxMesh::Create(lWorld.mManager, "clipped");
    // The material element starts empty and maps by polygon, which gives the added triangles a
    // place to record their material index.
    PqxAddMaterialIndices(lMesh, 0, KPqxLayerElement::eBY_POLYGON, {});
    int lTriples[6] = {};
    KPqxGeometryConverter lConverter(lWorld.mManager);
    // Start position 2, four corners and material index 3 are passed here.
    ASSERT_EQ(lConverter.EarClipPolygon(lPoints.data(), lIndices, 2, 4, KPqxVector4(0, 0, 1), 3, *lMesh, lTriples), 2);
    // The triples count from the start position, not from the beginning of the list, and are not
    // control point numbers.
    EXPECT_EQ(std::vector<int>(lTriples, lTriples + 6), (std::vector<int>{3, 0, 1, 3, 1, 2}));
    ASSERT_EQ(lMesh->GetPolygonCount(), 2);
    const int *lVertices = lMesh->GetPolygonVertices();
    // The mesh stores control points instead: positions 3, 0, 1 become points 2, 7, 5, and
    // positions 3, 1, 2 become 2, 5, 9.
    EXPECT_EQ(std::vector<int>(lVertices, lVertices + 6), (std::vector<int>{2, 7, 5, 2, 5, 9}));
    const KPqxLayerElementMaterial *lMaterials = lMesh->GetLayer(0)->GetMaterials();
    ASSERT_EQ(lMaterials->GetIndexArray().GetCount(), 2);
    EXPECT_EQ(lMaterials->GetIndexArray().GetAt(0), 3);
    EXPECT_EQ(lMaterials->GetIndexArray().GetAt(1), 3);
}

/// Whether the point lies inside the outline (even-odd rule).
bool EarPointInOutline(const std::vector<Vec2d> &pOutline, const Vec2d &pPoint)
{
    bool lInside = false;
    // j trails i by one corner and starts at the last, so the closing edge is tested too. For an
    // empty outline the start value wraps around, but the loop body does not run.
    for (size_t i = 0, j = pOutline.size() - 1; i < pOutline.size(); j = i++) {
        const Vec2d &a = pOutline[i], &b = pOutline[j];
        // An edge counts when its ends lie on different sides of the point's height and it meets
        // that height to the right of the point. The strict comparison on both ends counts a
        // corner at exactly that height for one side, and it skips horizontal edges, so the
        // divisor is not zero. For a square from (0, 0) to (2, 2) and the point (1, 1), the edge
        // at x = 2 toggles and the one at x = 0 does not: inside.
        if ((a.y > pPoint.y) != (b.y > pPoint.y) && pPoint.x < (b.x - a.x) * (pPoint.y - a.y) / (b.y - a.y) + a.x)
            lInside = !lInside;
    }
    return lInside;
}

::testing::AssertionResult EarTrianglesAreValid(const std::vector<Vec2d> &pOutline, const EarClipResult &pResult)
{
    // The centroid lies strictly within a triangle of non-zero area, so it can stand for the
    // triangle in the containment and overlap checks.
    const auto lCentroid = [&](const std::array<int, 3> &t) {
        return Vec2d((pOutline[size_t(t[0])].x + pOutline[size_t(t[1])].x + pOutline[size_t(t[2])].x) / 3.0,
                     (pOutline[size_t(t[0])].y + pOutline[size_t(t[1])].y + pOutline[size_t(t[2])].y) / 3.0);
    };
    const size_t n = pOutline.size();
    long double lArea = 0.0L;
    for (size_t t = 0; t < pResult.mTriangles.size(); ++t) {
        const std::array<int, 3> &c = pResult.mTriangles[t];
        const long double lTwice = TwiceSignedArea(pOutline[size_t(c[0])], pOutline[size_t(c[1])], pOutline[size_t(c[2])]);
        // Written as a negated comparison so that a NaN area fails along with zero and negative
        // ones.
        if (!(lTwice > 0.0L))
            return ::testing::AssertionFailure() << "triangle " << t << " is not turned along the normal";
        lArea += lTwice / 2.0L;
        if (!EarPointInOutline(pOutline, lCentroid(c)))
            return ::testing::AssertionFailure() << "triangle " << t << " lies outside the outline";
        // Triangle edges share corners with the outline and may coincide with its edges, so just
        // proper crossings count as an error. This catches a triangle whose centroid is inside but
        // whose side cuts across a notch.
        for (int k = 0; k < 3; ++k)
            for (size_t e = 0; e < n; ++e)
                if (SegmentsCrossProperly(pOutline[size_t(c[k])], pOutline[size_t(c[(k + 1) % 3])], pOutline[e],
                                          pOutline[(e + 1) % n]))
                    return ::testing::AssertionFailure() << "triangle " << t << " crosses the outline";
        // Triangle t overlaps u if its centroid lies strictly left of u's three edges. The loop
        // visits both orders of a pair, because a large triangle can contain a small one's
        // centroid without the reverse being true.
        for (size_t u = 0; u < pResult.mTriangles.size(); ++u) {
            const std::array<int, 3> &d = pResult.mTriangles[u];
            const Vec2d lPoint = lCentroid(c);
            const long double s0 = TwiceSignedArea(pOutline[size_t(d[0])], pOutline[size_t(d[1])], lPoint);
            const long double s1 = TwiceSignedArea(pOutline[size_t(d[1])], pOutline[size_t(d[2])], lPoint);
            const long double s2 = TwiceSignedArea(pOutline[size_t(d[2])], pOutline[size_t(d[0])], lPoint);
            if (u != t && s0 > 0 && s1 > 0 && s2 > 0)
                return ::testing::AssertionFailure() << "triangles " << t << " and " << u << " overlap";
        }
    }
    std::vector<int> lLoop;
    // The loop closes by repeating its first corner, so a triangle becomes 0, 1, 2, 0 and the loop
    // end is n + 1.
    for (size_t i = 0; i <= n; ++i)
        lLoop.push_back(int(i % n));
    const long double lOutlineArea = LoopArea({pOutline, lLoop, {int(n + 1)}});
    // Equal area is required just when the full n - 2 triangles are there; a shorter result has to
    // pass the upper bound below instead. The subtraction is unsigned, so the outline needs at
    // least two corners.
    if (pResult.mTriangles.size() == n - 2 && std::fabs(lArea - lOutlineArea) > 1e-9L * lOutlineArea)
        return ::testing::AssertionFailure() << "area " << double(lArea) << " instead of " << double(lOutlineArea);
    if (lArea > lOutlineArea * (1.0L + 1e-9L))
        return ::testing::AssertionFailure() << "the triangles cover more than the outline";
    return ::testing::AssertionSuccess();
}

TEST(PqxEarClipping, RandomSimpleOutlinesGiveValidTriangles)
{
    PqxTestManager lWorld;
    // The fixed seed repeats the same outlines on each run, so a round number from a failure
    // message can be reproduced.
    std::mt19937_64 lRandom(108);
    std::uniform_int_distribution<int> lSize(3, 24);
    int lComplete = 0;
    for (int lRound = 0; lRound < 1000; ++lRound) {
        const int n = lSize(lRandom);
        const PolygonInput lPolygon = RandomSimplePolygon(lRandom, n);
        std::vector<Vec2d> lOutline;
        std::vector<KPqxVector4> lPoints;
        for (int i = 0; i < n; ++i) {
            // The generated points are reached through the index list; its order, not that of the
            // point array, is the outline.
            const Vec2d &p = lPolygon.points[size_t(lPolygon.indices[size_t(i)])];
            lOutline.push_back(p);
            lPoints.emplace_back(p.x, p.y, 0.0);
        }
        KPqxMesh *lMesh = nullptr;
        const EarClipResult lResult = EarClipOutline(lWorld, lPoints, KPqxVector4(0, 0, 1), &lMesh);
        ASSERT_LE(lResult.mCount, n - 2) << "round " << lRound;
        // The mesh must hold as many polygons as the returned count, also when the clipping
        // stopped early.
        ASSERT_EQ(lMesh->GetPolygonCount(), lResult.mCount);
        ASSERT_TRUE(EarTrianglesAreValid(lOutline, lResult)) << "round " << lRound << ", " << n << " corners";
        // The comparison adds 1 for a complete triangulation and 0 otherwise.
        lComplete += lResult.mCount == n - 2;
        // Destroyed in each round, so that a thousand meshes do not pile up in the one manager.
        lMesh->Destroy();
    }
    // The expected number is the round count of the loop above; change both together.
    EXPECT_EQ(lComplete, 1000) << "a simple outline always has an ear to cut";
}

} // namespace pqx_ear_clipping_test
