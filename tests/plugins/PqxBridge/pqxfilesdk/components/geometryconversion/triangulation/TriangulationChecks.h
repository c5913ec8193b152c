/*
 * Builds seeded test polygons and judges the triangles made from them, without relying on the
 * triangulator's own arithmetic. RandomSimplePolygon, AppendStarLoop and Mirrored produce a
 * PolygonInput, and IsValidTriangulation takes it back together with the index triples and the
 * orientation asked for. It checks range, orientation, area, overlaps and contour edges in turn,
 * and ends with HasEmptyCircles, which relies on those earlier checks. Orientation tests compute
 * in long double, so that rounding matters less than in the double coordinates they judge.
 */
#pragma once
// Checks of a triangulator's output and the seeded polygons they run on: indices in range,
// orientation, area, no overlaps, contour segments as edges and the constrained empty circle.

#include "geometryconversion/kernel/Vec2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0::test {

/// Points with contours: an outer loop, then its holes, each closed by repeating its first entry.
struct PolygonInput
{
    std::vector<Vec2d> points;
    // All loops lie here back to back; a loop begins at the sum of the sizes before it.
    std::vector<int> indices;
    // Entries per loop, with the closing repeat counted: a square has size 5.
    std::vector<int> contourSizes;
};

// Cross product of b - a and c - a, positive when a, b, c turn counter-clockwise and zero when
// they are collinear. (0,0), (1,0), (0,1) gives 1, twice the triangle's area. The casts widen the
// operands before the subtraction, not after it.
inline long double TwiceSignedArea(const Vec2d &a, const Vec2d &b, const Vec2d &c)
{
    return ((long double)b.x - a.x) * ((long double)c.y - a.y) - ((long double)b.y - a.y) * ((long double)c.x - a.x);
}

/// The shoelace area of the closed loops, counter-clockwise positive; open polylines add none.
inline long double LoopArea(const PolygonInput &pInput)
{
    long double lSum = 0.0L;
    size_t lBegin = 0;
    for (int lSize : pInput.contourSizes) {
        // Three corners and the closing repeat make 4 the smallest loop with an area. The size
        // test comes first, so an empty contour reads no index.
        const bool lClosed = lSize >= 4 && pInput.indices[lBegin] == pInput.indices[lBegin + size_t(lSize) - 1];
        for (size_t j = lBegin; lClosed && j + 1 < lBegin + size_t(lSize); ++j) {
            const Vec2d &a = pInput.points[size_t(pInput.indices[j])];
            const Vec2d &b = pInput.points[size_t(pInput.indices[j + 1])];
            // A clockwise hole sums to a negative value and so reduces the total. The unit
            // square's four terms are 0, 1, 1 and 0, which halve to an area of 1.
            lSum += (long double)a.x * b.y - (long double)a.y * b.x;
        }
        lBegin += size_t(lSize);
    }
    return lSum / 2.0L;
}

// Makes results comparable whatever their triangle order or starting corner: 2,0,1 and 1,2,0 both
// become 0,1,2. Winding is lost and repeated triangles merge, so this alone cannot prove two
// outputs equal.
inline std::set<std::array<int, 3>> SortedTriples(const std::vector<int> &pTriangles)
{
    std::set<std::array<int, 3>> lSet;
    for (size_t i = 0; i + 2 < pTriangles.size(); i += 3) {
        std::array<int, 3> t{pTriangles[i], pTriangles[i + 1], pTriangles[i + 2]};
        std::sort(t.begin(), t.end());
        lSet.insert(t);
    }
    return lSet;
}

/// D strictly inside the circle through the counter-clockwise A, B, C, beyond a relative tie band.
inline bool StrictlyInCircle(const Vec2d &A, const Vec2d &B, const Vec2d &C, const Vec2d &D)
{
    // Moving D to the origin reduces the test to a 3 by 3 determinant.
    const long double ax = (long double)A.x - D.x, ay = (long double)A.y - D.y;
    const long double bx = (long double)B.x - D.x, by = (long double)B.y - D.y;
    const long double cx = (long double)C.x - D.x, cy = (long double)C.y - D.y;
    const long double la = ax * ax + ay * ay, lb = bx * bx + by * by, lc = cx * cx + cy * cy;
    // The sign holds only for counter-clockwise A, B, C. With (0,0), (1,0), (0,1), the point D =
    // (0.5,0.5) gives 0.5 and is inside, while D = (1,1) lies on the circle and gives 0.
    const long double det = la * (bx * cy - by * cx) + lb * (cx * ay - cy * ax) + lc * (ax * by - ay * bx);
    // Both this and the determinant grow with the fourth power of length, so the tie band means
    // the same for small and large triangles.
    const long double lScale = (la + lb + lc) * (la + lb + lc);
    return det > 1e-12L * lScale;
}

/// The constrained empty circle: across every edge shared by two triangles that is no contour
/// segment, neither apex lies strictly inside the other triangle's circle.
inline ::testing::AssertionResult HasEmptyCircles(const PolygonInput &pInput, bool pCounterClockwise, const std::vector<int> &pTriangles)
{
    std::map<std::pair<int, int>, std::vector<size_t>> lEdges;
    // The smaller index goes first in the key, so an edge run as 2-5 in one triangle and 5-2 in
    // its neighbour lands in one entry.
    for (size_t t = 0; 3 * t + 2 < pTriangles.size(); ++t)
        for (int k = 0; k < 3; ++k)
            lEdges[std::minmax(pTriangles[3 * t + size_t(k)], pTriangles[3 * t + size_t((k + 1) % 3)])].push_back(t);
    std::set<std::pair<int, int>> lConstraints;
    size_t lBegin = 0;
    for (int lSize : pInput.contourSizes) {
        for (size_t j = lBegin; j + 1 < lBegin + size_t(lSize); ++j)
            lConstraints.insert(std::minmax(pInput.indices[j], pInput.indices[j + 1]));
        lBegin += size_t(lSize);
    }
    for (const auto &lEdge : lEdges) {
        // An edge with one triangle has no opposite apex to test, and a contour segment is forced
        // into the result whether or not its circles are empty.
        if (lEdge.second.size() != 2 || lConstraints.count(lEdge.first))
            continue;
        for (int lSide = 0; lSide < 2; ++lSide) {
            const int *c = &pTriangles[3 * lEdge.second[size_t(lSide)]];
            const int *d = &pTriangles[3 * lEdge.second[size_t(1 - lSide)]];
            int lApex = -1;
            // The apex is the corner of d off the shared edge. It exists only if d has three
            // different corners, which the orientation check in IsValidTriangulation has
            // established by then.
            for (int k = 0; k < 3; ++k)
                if (d[k] != lEdge.first.first && d[k] != lEdge.first.second)
                    lApex = d[k];
            Vec2d A = pInput.points[size_t(c[0])], B = pInput.points[size_t(c[1])], C = pInput.points[size_t(c[2])];
            // Clockwise triangles are turned round, since StrictlyInCircle needs counter-clockwise
            // corners.
            if (!pCounterClockwise)
                std::swap(B, C);
            if (StrictlyInCircle(A, B, C, pInput.points[size_t(lApex)]))
                return ::testing::AssertionFailure() << "edge " << lEdge.first.first << "-" << lEdge.first.second << " is not Delaunay";
        }
    }
    return ::testing::AssertionSuccess();
}

/// Every property of a good constrained Delaunay triangulation of the input's loops.
inline ::testing::AssertionResult IsValidTriangulation(const PolygonInput &pInput, bool pCounterClockwise,
                                                       const std::vector<int> &pTriangles)
{
    const int n = int(pInput.points.size());
    if (pTriangles.size() % 3 != 0)
        return ::testing::AssertionFailure() << "not whole triangles";
    std::map<std::pair<int, int>, std::vector<size_t>> lEdges;
    long double lArea = 0.0L;
    const size_t lCount = pTriangles.size() / 3;
    for (size_t t = 0; t < lCount; ++t) {
        const int *c = &pTriangles[3 * t];
        for (int k = 0; k < 3; ++k)
            if (c[k] < 0 || c[k] >= n)
                return ::testing::AssertionFailure() << "index " << c[k] << " out of range";
        const long double lTwice = TwiceSignedArea(pInput.points[size_t(c[0])], pInput.points[size_t(c[1])], pInput.points[size_t(c[2])]);
        // The comparisons are negated so that a triangle of zero area fails in either orientation,
        // as does a NaN.
        if (pCounterClockwise ? !(lTwice > 0.0L) : !(lTwice < 0.0L))
            return ::testing::AssertionFailure() << "triangle " << t << " against the run's orientation";
        lArea += std::fabs(lTwice) / 2.0L;
        for (int k = 0; k < 3; ++k)
            lEdges[std::minmax(c[k], c[(k + 1) % 3])].push_back(t);
    }
    const long double lExpected = std::fabs(LoopArea(pInput));
    // Gaps and surplus triangles both shift the sum. The contour's own direction does not matter,
    // but holes must run against the outer loop for the expected value to be right. If that value
    // is zero, the tolerance is zero too and an empty result passes.
    if (std::fabs(lArea - lExpected) > 1e-9L * lExpected)
        return ::testing::AssertionFailure() << "area " << double(lArea) << " instead of " << double(lExpected);
    for (const auto &lEdge : lEdges)
        if (lEdge.second.size() > 2)
            return ::testing::AssertionFailure() << "an edge in " << lEdge.second.size() << " triangles";
    // No two triangles overlap: each centroid lies strictly inside its own triangle only.
    for (size_t t = 0; t < lCount; ++t) {
        // The centroid is used because it lies well inside its triangle, away from the edges it
        // shares with neighbours.
        const int *c = &pTriangles[3 * t];
        const Vec2d lCentroid((pInput.points[size_t(c[0])].x + pInput.points[size_t(c[1])].x + pInput.points[size_t(c[2])].x) / 3.0,
                              (pInput.points[size_t(c[0])].y + pInput.points[size_t(c[1])].y + pInput.points[size_t(c[2])].y) / 3.0);
        for (size_t u = 0; u < lCount; ++u) {
            if (u == t)
                continue;
            const int *d = &pTriangles[3 * u];
            const long double s0 = TwiceSignedArea(pInput.points[size_t(d[0])], pInput.points[size_t(d[1])], lCentroid);
            const long double s1 = TwiceSignedArea(pInput.points[size_t(d[1])], pInput.points[size_t(d[2])], lCentroid);
            const long double s2 = TwiceSignedArea(pInput.points[size_t(d[2])], pInput.points[size_t(d[0])], lCentroid);
            // Both signs count as inside because a clockwise run makes all three areas negative. A
            // centroid exactly on an edge gives a zero and is not taken as an overlap.
            if ((s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0))
                return ::testing::AssertionFailure() << "triangles " << t << " and " << u << " overlap";
        }
    }
    size_t lBegin = 0;
    for (int lSize : pInput.contourSizes) {
        for (size_t j = lBegin; j + 1 < lBegin + size_t(lSize); ++j) {
            // An index repeated in a row is a segment of no length, which no triangle can have as
            // an edge.
            if (pInput.indices[j] == pInput.indices[j + 1])
                continue;
            const auto lSegment = std::minmax(pInput.indices[j], pInput.indices[j + 1]);
            // The segment must appear whole: one split at a point in between is reported.
            if (!lEdges.count(lSegment))
                return ::testing::AssertionFailure() << "segment " << lSegment.first << "-" << lSegment.second << " is no edge";
        }
        lBegin += size_t(lSize);
    }
    // Comes last because it indexes points and looks for apexes without checks of its own.
    return HasEmptyCircles(pInput, pCounterClockwise, pTriangles);
}

// True only if each segment's ends lie strictly on opposite sides of the other. (0,0)-(2,2) and
// (0,2)-(2,0) give 4, -4, -4, 4 and cross. A shared end or a collinear overlap gives a zero and
// does not count.
inline bool SegmentsCrossProperly(const Vec2d &a, const Vec2d &b, const Vec2d &c, const Vec2d &d)
{
    const long double d1 = TwiceSignedArea(a, b, c), d2 = TwiceSignedArea(a, b, d);
    const long double d3 = TwiceSignedArea(c, d, a), d4 = TwiceSignedArea(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

/// A simple polygon from a random walk of n points, untangled by 2-opt moves, turned
/// counter-clockwise, closed by repeating its first entry.
inline PolygonInput RandomSimplePolygon(std::mt19937_64 &pRandom, int n)
{
    std::uniform_real_distribution<double> lCoordinate(-10.0, 10.0);
    PolygonInput lPolygon;
    for (int i = 0; i < n; ++i)
        lPolygon.points.emplace_back(lCoordinate(pRandom), lCoordinate(pRandom));
    std::vector<int> lOrder(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        lOrder[size_t(i)] = i;
    bool lCrossed = true;
    // Each move replaces two crossing edges with two that are shorter in total, so no order can
    // come back. The search starts again after every move and ends with a pass that finds no
    // crossing; the round limit bounds it in any case.
    for (int lRound = 0; lCrossed && lRound < 10000; ++lRound) {
        lCrossed = false;
        for (int i = 0; i < n && !lCrossed; ++i)
            for (int j = i + 2; j < n && !lCrossed; ++j) {
                // The first and the closing edge share the corner at position 0, just as
                // neighbours do, which j = i + 2 already leaves out.
                if (i == 0 && j == n - 1)
                    continue;
                const Vec2d &a = lPolygon.points[size_t(lOrder[size_t(i)])];
                const Vec2d &b = lPolygon.points[size_t(lOrder[size_t(i + 1)])];
                const Vec2d &c = lPolygon.points[size_t(lOrder[size_t(j)])];
                const Vec2d &d = lPolygon.points[size_t(lOrder[size_t((j + 1) % n)])];
                if (SegmentsCrossProperly(a, b, c, d)) {
                    // Reversing positions i+1 to j turns edges a-b and c-d into a-c and b-d. With
                    // i = 0 and j = 2, the order 0 1 2 3 becomes 0 2 1 3.
                    std::reverse(lOrder.begin() + i + 1, lOrder.begin() + j + 1);
                    lCrossed = true;
                }
            }
    }
    lPolygon.indices = lOrder;
    lPolygon.indices.push_back(lOrder[0]);
    lPolygon.contourSizes = {n + 1};
    // The closing repeat is already in place, so the reversed list still begins and ends with the
    // same index: 0 2 1 0 becomes 0 1 2 0. The points keep the order they were drawn in.
    if (LoopArea(lPolygon) < 0)
        std::reverse(lPolygon.indices.begin(), lPolygon.indices.end());
    return lPolygon;
}

/// A star-shaped loop of n points about centre c with radii in [r0, r1], appended to the
/// polygon counter-clockwise, or clockwise for a hole.
inline void AppendStarLoop(PolygonInput &pPolygon, std::mt19937_64 &pRandom, int n, Vec2d c, double r0, double r1, bool pClockwise)
{
    // Staying below 1 keeps the angles rising with the index. Neighbours are more than 0.2 of a
    // step apart, which for n = 4 is 18 degrees.
    std::uniform_real_distribution<double> lJitter(0.0, 0.8);
    std::uniform_real_distribution<double> lRadius(r0, r1);
    // Loops share one point array, so the new indices start after the points already there.
    const int lFirst = int(pPolygon.points.size());
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * (i + lJitter(pRandom)) / n;
        const double r = lRadius(pRandom);
        pPolygon.points.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    std::vector<int> lLoop;
    for (int i = 0; i < n; ++i)
        lLoop.push_back(lFirst + i);
    // After an outer loop of 6 points, a clockwise hole of 3 is stored as 8 7 6 8.
    if (pClockwise)
        std::reverse(lLoop.begin(), lLoop.end());
    lLoop.push_back(lLoop.front());
    pPolygon.indices.insert(pPolygon.indices.end(), lLoop.begin(), lLoop.end());
    pPolygon.contourSizes.push_back(n + 1);
}

/// The polygon mirrored in x: loops turn the other way.
inline PolygonInput Mirrored(PolygonInput pPolygon)
{
    // The indices stay as they are, so LoopArea changes its sign but not its size.
    for (Vec2d &p : pPolygon.points)
        p.x = -p.x;
    return pPolygon;
}

} // namespace pqxsdk_2012_0::test
