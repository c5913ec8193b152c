// Posing figures: Bone::TransformToLive of 1 M points by a joint in rigid mode (dual
// quaternion) and in general mode (matrix), each beside a plain loop that applies the same
// matrix with Eigen in the same run, on one thread; "live/Eigen" is the ratio of the times.
#include "Rovez/Bone.h"

#include <Eigen/Core>
#include <Eigen/StdVector>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

using namespace kalvex;

namespace {

constexpr size_t s_iPoints = 1u << 20;

const std::vector<Vector> &Points()
{
    static const std::vector<Vector> s_aPoints = [] {
        std::mt19937 cRandom(3);
        std::uniform_real_distribution<float> cPlace(-10.0f, 10.0f);
        std::vector<Vector> aPoints(s_iPoints);
        for (Vector &v : aPoints)
            v = Vector(cPlace(cRandom), cPlace(cRandom), cPlace(cRandom));
        return aPoints;
    }();
    return s_aPoints;
}

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

/// A joint turned about a tilted axis and moved; in mode 2 also scaled unevenly.
Bone PosedBone(int iMode)
{
    Bone cBone;
    cBone.AddRotation(Vector(1, 2, 3), Vector(1, 1, 0), 0.8f);
    if (iMode == Bone::tmMatrix)
    {
        Matrix cScale;
        cScale.SetIdentity();
        cScale(0, 0) = 1.5f;
        cScale(2, 2) = 0.5f;
        cBone.AddTransformation(cScale);
    }
    return cBone;
}

void BM_TransformToLive(benchmark::State &state)
{
    const int iMode = int(state.range(0));
    const Bone cBone = PosedBone(iMode);
    if (cBone.m_iTransformationMode != iMode)
        state.SkipWithError("the joint is not in the mode asked for");
    const std::vector<Vector> &aPoints = Points();
    std::vector<Vector> aLive(aPoints.size());
    std::vector<Eigen::Vector3f> aEigen(aPoints.size());
    // The same transformation in Eigen's column form: p' = R·p + t, R the transpose of our
    // upper 3×3 and t our row 3.
    const Matrix cM = cBone.Transformation();
    Eigen::Matrix3f cRotation;
    Eigen::Vector3f cTranslation;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            cRotation(c, r) = cM(r, c);
        cTranslation(r) = cM(3, r);
    }
    double fOurs = 1e9, fEigen = 1e9;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        for (size_t i = 0; i < aPoints.size(); ++i)
            aLive[i] = cBone.TransformToLive(aPoints[i]);
        benchmark::DoNotOptimize(aLive.data());
        fOurs = std::min(fOurs, Seconds(t0));

        const auto t1 = std::chrono::steady_clock::now();
        for (size_t i = 0; i < aPoints.size(); ++i)
            aEigen[i] = cRotation * Eigen::Vector3f(aPoints[i].x, aPoints[i].y, aPoints[i].z) + cTranslation;
        benchmark::DoNotOptimize(aEigen.data());
        fEigen = std::min(fEigen, Seconds(t1));
    }
    state.counters["points"] = double(aPoints.size());
    state.counters["live ms"] = fOurs * 1e3;
    state.counters["Eigen ms"] = fEigen * 1e3;
    state.counters["live/Eigen"] = fOurs / fEigen;
}

} // namespace

BENCHMARK(BM_TransformToLive)->ArgName("mode")->Arg(Bone::tmRigid)->Arg(Bone::tmMatrix)->Unit(benchmark::kMillisecond);
