// The SDK geometry kernel beside references in the same run: the 2D segment intersection with
// tolerance on 1 M random pairs beside CGAL's intersection of two segments (exact predicates,
// inexact constructions), and the Gauss-Jordan inversion of 1 M affine transforms beside
// Eigen's 3 x 3 inverse with the translation carried along.
#include "PqxSdkBench.h"

#include "geometryconversion/kernel/Intersections.h"
#include "geometryconversion/kernel/Transform3x4.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/intersections.h>
#include <Eigen/Dense>

#include <random>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Report;
using pqxbench::Since;

namespace {

constexpr int kPairs = 1000000;

struct SegmentPair
{
    Vec2d a0, a1, b0, b1;
};

// Drawn once from a fixed seed and kept, so repeated iterations intersect the same segments. End
// points fall in a square from -10 to 10, which yields both crossing and separate pairs.
const std::vector<SegmentPair> &RandomPairs()
{
    static const std::vector<SegmentPair> sPairs = [] {
        std::mt19937_64 lRandom(99);
        std::uniform_real_distribution<double> c(-10.0, 10.0);
        std::vector<SegmentPair> lPairs(kPairs);
        for (SegmentPair &p : lPairs)
            p = {{c(lRandom), c(lRandom)}, {c(lRandom), c(lRandom)}, {c(lRandom), c(lRandom)}, {c(lRandom), c(lRandom)}};
        return lPairs;
    }();
    return sPairs;
}

void BM_IntersectSegments2d(benchmark::State &cState)
{
    using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
    const std::vector<SegmentPair> &lPairs = RandomPairs();
    // The CGAL segments are built before the loop, so converting the points is not charged to the
    // reference.
    std::vector<Kernel::Segment_2> lFirst, lSecond;
    for (const SegmentPair &p : lPairs) {
        lFirst.emplace_back(Kernel::Point_2(p.a0.x, p.a0.y), Kernel::Point_2(p.a1.x, p.a1.y));
        lSecond.emplace_back(Kernel::Point_2(p.b0.x, p.b0.y), Kernel::Point_2(p.b1.x, p.b1.y));
    }
    double lSdk = 0.0, lCgal = 0.0;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        int lHits = 0;
        for (const SegmentPair &p : lPairs) {
            double t = 0.0;
            Vec2d lPoint;
            bool lValid = false;
            // A pair counts only if the function returns true and also sets lValid. The tolerance
            // is 1e-6.
            lHits += IntersectSegments2d(p.a0, p.a1, p.b0, p.b1, t, lPoint, lValid, 1e-6) && lValid;
        }
        lSdk += Since(t0);
        t0 = Clock::now();
        int lReference = 0;
        // The result converts to true when the segments share a point or overlap along a stretch.
        for (size_t i = 0; i < lFirst.size(); ++i)
            lReference += bool(CGAL::intersection(lFirst[i], lSecond[i]));
        lCgal += Since(t0);
        // Using both counts after timing keeps the compiler from dropping the loops that produce
        // them. The counts are not compared with each other.
        benchmark::DoNotOptimize(lHits);
        benchmark::DoNotOptimize(lReference);
    }
    Report(cState, "sdk_ns", lSdk, "cgal_ns", lCgal, kPairs);
}
BENCHMARK(BM_IntersectSegments2d)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Transform3x4Invert(benchmark::State &cState)
{
    std::mt19937_64 lRandom(7);
    std::uniform_real_distribution<double> v(-3.0, 3.0);
    std::vector<Transform3x4> lTransforms;
    // Draws until a million transforms have passed the determinant test, so rejected ones do not
    // shorten the set.
    while (lTransforms.size() < size_t(kPairs)) {
        Transform3x4 M({v(lRandom), v(lRandom), v(lRandom)}, {v(lRandom), v(lRandom), v(lRandom)}, {v(lRandom), v(lRandom), v(lRandom)},
                       {v(lRandom), v(lRandom), v(lRandom)});
        // Leaves out singular and nearly singular matrices, for which an inverse does not exist or
        // is dominated by rounding.
        if (std::fabs(M.Determinant()) > 0.05)
            lTransforms.push_back(M);
    }
    std::vector<Eigen::Matrix3d> lLinear(lTransforms.size());
    std::vector<Eigen::RowVector3d> lTranslation(lTransforms.size());
    for (size_t i = 0; i < lTransforms.size(); ++i) {
        const Transform3x4 &M = lTransforms[i];
        // Eigen's comma form fills row by row, so X, Y and Z become the rows and a point is
        // multiplied from the left as a row vector.
        lLinear[i] << M.X.x, M.X.y, M.X.z, M.Y.x, M.Y.y, M.Y.z, M.Z.x, M.Z.y, M.Z.z;
        lTranslation[i] << M.T.x, M.T.y, M.T.z;
    }
    double lSdk = 0.0, lEigen = 0.0;
    for (auto _ : cState) {
        // Invert changes the transform in place, so each iteration works on a new copy, made
        // before the clock starts.
        std::vector<Transform3x4> lWork = lTransforms;
        Clock::time_point t0 = Clock::now();
        for (Transform3x4 &M : lWork)
            M.Invert();
        lSdk += Since(t0);
        benchmark::DoNotOptimize(lWork.data());
        // The result arrays are allocated outside the timed part, as the SDK side has its memory
        // ready too.
        std::vector<Eigen::Matrix3d> lInverse(lLinear.size());
        std::vector<Eigen::RowVector3d> lMoved(lLinear.size());
        t0 = Clock::now();
        for (size_t i = 0; i < lLinear.size(); ++i) {
            lInverse[i] = lLinear[i].inverse();
            // From q = p L + T follows p = q L⁻¹ - T L⁻¹, so the new translation is -T L⁻¹. A
            // scale of 2 with translation (4, 0, 0) gives a scale of 0.5 and (-2, 0, 0).
            lMoved[i] = -lTranslation[i] * lInverse[i];
        }
        lEigen += Since(t0);
        benchmark::DoNotOptimize(lInverse.data());
        benchmark::DoNotOptimize(lMoved.data());
    }
    Report(cState, "sdk_ns", lSdk, "eigen_ns", lEigen, kPairs);
}
BENCHMARK(BM_Transform3x4Invert)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
