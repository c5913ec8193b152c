// The triangulator's exact output, triangle order and corner order included, on seeded polygon
// families: unit squares far from the origin (co-circular, so the tie-breaking shows), rotated
// rectangles, random quadrilaterals, the hexagons and L-shaped octagons of a mesh, random simple
// polygons, holes and points on a small integer grid (repeats, collinear runs, failures). Each
// family's results fold into one digest recorded from the triangulator as first written, so a
// faster triangulation must give exactly the same triangles.
#include "TriangulationChecks.h"
#include "geometryconversion/triangulation/KPqxPolygonTriangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

/// Folds values into a 64-bit FNV-1a digest.
struct OutputDigest
{
    uint64_t value = 14695981039346656037ULL;
    void Add(long long v)
    {
        for (int k = 0; k < 8; ++k) {
            value ^= uint64_t(v >> (8 * k)) & 0xffu;
            value *= 1099511628211ULL;
        }
    }
};

/// A double in [0, 1) from the generator's bits alone, the same on every standard library.
double OutputUnit(std::mt19937_64 &pRandom)
{
    return double(pRandom() >> 11) * (1.0 / 9007199254740992.0);
}

/// One closed loop over all points in order.
test::PolygonInput OutputLoop(const std::vector<Vec2d> &pPoints)
{
    test::PolygonInput lInput;
    lInput.points = pPoints;
    for (int i = 0; i < int(pPoints.size()); ++i)
        lInput.indices.push_back(i);
    lInput.indices.push_back(0);
    lInput.contourSizes.push_back(int(pPoints.size()) + 1);
    return lInput;
}

struct OutputFamily
{
    const char *name;
    uint64_t digest;
    /// Makes the i-th polygon of the family.
    std::function<test::PolygonInput(std::mt19937_64 &, int)> make;
};

/// The points turned to start at corner s and, when reversed, run the other way.
std::vector<Vec2d> OutputRotated(std::vector<Vec2d> pPoints, int s, bool pReversed)
{
    const size_t n = pPoints.size();
    std::vector<Vec2d> lOut(n);
    for (size_t k = 0; k < n; ++k)
        lOut[k] = pPoints[(size_t(s) + (pReversed ? n - k : k)) % n];
    return lOut;
}

} // namespace

TEST(PqxTriangulatorOutput, GivesTheRecordedTrianglesForEveryPolygonFamily)
{
    const std::vector<OutputFamily> lFamilies{
        {"unit squares", 5557928565594942016ULL, [](std::mt19937_64 &r, int i) {
             const double x = std::floor(1000.0 * OutputUnit(r)), y = std::floor(1000.0 * OutputUnit(r));
             const double lOffset = i % 3 == 0 ? 0.5 * OutputUnit(r) : 0.0;
             return OutputLoop(OutputRotated({{x + lOffset, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}}, i % 4, i % 8 >= 4));
         }},
        {"rotated rectangles", 1686415873529121824ULL, [](std::mt19937_64 &r, int i) {
             const double a = 6.283185307179586 * OutputUnit(r), w = 0.1 + 3.0 * OutputUnit(r), h = 0.1 + 3.0 * OutputUnit(r);
             const double cx = 100.0 * OutputUnit(r), cy = -50.0 * OutputUnit(r);
             const double c = std::cos(a), s = std::sin(a);
             std::vector<Vec2d> lPoints;
             for (const auto &q : {Vec2d{0, 0}, Vec2d{w, 0}, Vec2d{w, h}, Vec2d{0, h}})
                 lPoints.push_back({cx + c * q.x - s * q.y, cy + s * q.x + c * q.y});
             return OutputLoop(OutputRotated(lPoints, i % 4, i % 2 == 1));
         }},
        {"random quadrilaterals", 1744449147688571873ULL, [](std::mt19937_64 &r, int) {
             std::vector<Vec2d> lPoints;
             for (int k = 0; k < 4; ++k)
                 lPoints.push_back({OutputUnit(r), OutputUnit(r)});
             return OutputLoop(lPoints);
         }},
        {"mesh hexagons and octagons", 1525736904971402858ULL, [](std::mt19937_64 &r, int i) {
             const double x = std::floor(1000.0 * OutputUnit(r)), y = std::floor(1000.0 * OutputUnit(r));
             if (i % 2 == 0)
                 return OutputLoop(OutputRotated({{x, y}, {x + 0.5, y}, {x + 1, y}, {x + 1, y + 1}, {x + 0.5, y + 1}, {x, y + 1}}, i % 6,
                                                 i % 4 == 2));
             std::vector<Vec2d> lPoints;
             for (const auto &q : {Vec2d{0, 0}, Vec2d{2, 0}, Vec2d{2, 0.5}, Vec2d{1, 0.5}, Vec2d{1, 1.5}, Vec2d{2, 1.5}, Vec2d{2, 2}, Vec2d{0, 2}})
                 lPoints.push_back({q.x + 3.0 * x, q.y + 3.0 * y});
             return OutputLoop(OutputRotated(lPoints, i % 8, i % 4 == 3));
         }},
        {"random simple polygons", 7617788385980619682ULL, [](std::mt19937_64 &r, int i) { return test::RandomSimplePolygon(r, 5 + i % 8); }},
        {"polygons with holes", 16290947732458553491ULL, [](std::mt19937_64 &r, int i) {
             test::PolygonInput lInput;
             test::AppendStarLoop(lInput, r, 6 + i % 7, {0, 0}, 6.0, 10.0, false);
             test::AppendStarLoop(lInput, r, 3 + i % 5, {0.5 * OutputUnit(r), 0.5 * OutputUnit(r)}, 1.0, 2.5, true);
             return lInput;
         }},
        {"integer grid points", 17415265257956102796ULL, [](std::mt19937_64 &r, int i) {
             std::vector<Vec2d> lPoints;
             for (int k = 0; k < 4 + i % 6; ++k)
                 lPoints.push_back({double(r() % 3), double(r() % 3)});
             return OutputLoop(lPoints);
         }},
    };
    // Also with the faces outside the contours left in the mesh, which must not show in the
    // triangles.
    for (const bool lDeletesOuterFaces : {true, false}) {
        KPqxPolygonTriangulator lTriangulator;
        lTriangulator.SetDeletesOuterFaces(lDeletesOuterFaces);
        std::vector<int> lTriangles;
        for (const OutputFamily &lFamily : lFamilies) {
            std::mt19937_64 lRandom(9157);
            OutputDigest lDigest;
            for (int i = 0; i < 2000; ++i) {
                const test::PolygonInput lInput = lFamily.make(lRandom, i);
                const int n = int(lInput.points.size());
                // The mesh conversion's call first, then other insertion starts and the clockwise run.
                const int lStart = i % 5 == 4 ? int(lRandom() % unsigned(n + 1)) : n;
                const bool lCounterClockwise = i % 7 != 6;
                const bool lResult = lTriangulator.Triangulate(lInput.points, lStart, lInput.indices, lInput.contourSizes,
                                                               lCounterClockwise, lTriangles);
                lDigest.Add(lResult ? 1 : 0);
                lDigest.Add((long long)lTriangles.size());
                for (const int v : lTriangles)
                    lDigest.Add(v);
            }
            EXPECT_EQ(lDigest.value, lFamily.digest) << lFamily.name << (lDeletesOuterFaces ? "" : ", outer faces kept");
        }
    }
}
