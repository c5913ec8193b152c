// Curve evaluation beside a plain reference evaluator in the same run: `Evaluate` at 1 M
// increasing times on a 10,000-key cubic auto curve (and on a weighted one) beside Hermite
// coefficients precomputed in double with std::upper_bound per sample and Horner's rule;
// `EvaluateCached` at one repeated time beside `Evaluate`; and evaluation in random order.
#include "PqxSdkBench.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveLibrary.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Report;
using pqxbench::Since;

namespace {

// Times curve evaluation and a comparison loop in turn inside each benchmark iteration and adds up
// the two clocks separately, so both sides run under similar conditions. Each benchmark holds the
// curve library open, builds a seeded random curve and destroys it before the hold ends.
// Preparation, such as the reference polynomials and the random times, stays outside the timed
// loops. The sums exist to keep the evaluations from being optimised away.
constexpr int kKeys = 10000;
constexpr int kSamples = 1000000;
constexpr int64_t kKeyStep = 1539538600; // a frame at 30 frames a second

// Declare it before the curve is made: its destructor closes the library at the end of the scope,
// after the explicit Destroy.
struct CurveLibraryHold
{
    CurveLibraryHold() { KFCurveLibraryInitialize(); }
    ~CurveLibraryHold() { KFCurveLibraryTerminate(); }
};

/// The same segments as Hermite polynomials in s, highest power first.
struct ReferenceCurve
{
    std::vector<int64_t> mTimes;
    std::vector<double> mSeconds;
    std::vector<double> mCoefficients; // 4 per segment

    // Needs at least two keys with increasing times, since Evaluate picks a segment between two
    // keys and divides by its length. Key weights are not read, so on a weighted curve the sums
    // serve for timing and not as expected values.
    explicit ReferenceCurve(const KFCurve &pCurve)
    {
        const int lCount = pCurve.GetKeyCount();
        for (int i = 0; i < lCount; ++i)
            mTimes.push_back(pCurve.GetKeyTime(i).Get());
        for (int i = 0; i + 1 < lCount; ++i) {
            const double lSeconds = (pCurve.GetKeyTime(i + 1) - pCurve.GetKeyTime(i)).ToSeconds();
            const double p0 = pCurve.GetKeyValue(i), p1 = pCurve.GetKeyValue(i + 1);
            // Derivatives are taken as per second while s runs from 0 to 1 over the segment, so
            // each is scaled by the segment's length.
            const double m0 = pCurve.GetKeyRightDerivative(i) * lSeconds;
            const double m1 = pCurve.GetKeyLeftDerivative(i + 1) * lSeconds;
            mSeconds.push_back(lSeconds);
            // At s = 0 this gives p0, at s = 1 the four terms add up to p1, and the end slopes are
            // m0 and m1. For p0 = 0, p1 = 1 and flat ends the row is -2, 3, 0, 0, and s = 0.5
            // gives 0.5.
            mCoefficients.insert(mCoefficients.end(),
                                 {2 * p0 + m0 - 2 * p1 + m1, -3 * p0 - 2 * m0 + 3 * p1 - m1, m0, p0});
        }
    }

    double Evaluate(int64_t pTime) const
    {
        // The key before the first later one starts the segment. A time exactly on key 3 gives 4 -
        // 1 = 3 and s = 0; on the last of 10,000 keys it gives 9999, which the clamp lowers to
        // segment 9998 with s = 1. Times outside the keys extend the first or last polynomial.
        const int lUpper = int(std::upper_bound(mTimes.begin(), mTimes.end(), pTime) - mTimes.begin());
        const int i = std::clamp(lUpper - 1, 0, int(mTimes.size()) - 2);
        const double s = KTime(pTime - mTimes[i]).ToSeconds() / mSeconds[i];
        const double *c = &mCoefficients[4 * size_t(i)];
        return ((c[0] * s + c[1]) * s + c[2]) * s + c[3];
    }
};

// The caller must hand the curve to KFCurve::Destroy while the library is still held.
KFCurve *MakeAutoCurve(bool pWeighted)
{
    KFCurve *lCurve = KFCurve::Create();
    std::mt19937 lRandom(17);
    std::uniform_real_distribution<float> lValue(-100.0f, 100.0f);
    for (int i = 0; i < kKeys; ++i) {
        KFCurveKeyRecord lKey;
        lKey.Set(KTime(i * kKeyStep), lValue(lRandom), KFCurveKeyAttribute::eInterpolationCubic,
                 pWeighted ? KFCurveKeyAttribute::eTangentUser : KFCurveKeyAttribute::eTangentAuto,
                 pWeighted ? lValue(lRandom) : 0.0f, pWeighted ? lValue(lRandom) : 0.0f,
                 pWeighted ? uint32_t(KFCurveKeyAttribute::eWeightedMask) : 0u, 0.25f, 0.4f, 0.0f, 0.0f);
        lCurve->AddKey(KTime(i * kKeyStep), lKey);
    }
    return lCurve;
}

void EvaluateIncreasing(benchmark::State &cState, bool pWeighted)
{
    CurveLibraryHold lLibrary;
    KFCurve *lCurve = MakeAutoCurve(pWeighted);
    const ReferenceCurve lReference(*lCurve);
    // Rounds down to 15,393,846, about 100 samples per segment, which keeps the last sample just
    // before the last key.
    const int64_t lStep = int64_t(kKeys - 1) * kKeyStep / kSamples;
    double lSdk = 0.0, lPlain = 0.0;
    for (auto _ : cState) {
        float lSum = 0.0f;
        Clock::time_point t0 = Clock::now();
        for (int q = 0; q < kSamples; ++q)
            lSum += lCurve->Evaluate(KTime(q * lStep));
        lSdk += Since(t0);
        benchmark::DoNotOptimize(lSum);
        double lReferenceSum = 0.0;
        t0 = Clock::now();
        for (int q = 0; q < kSamples; ++q)
            lReferenceSum += lReference.Evaluate(q * lStep);
        lPlain += Since(t0);
        benchmark::DoNotOptimize(lReferenceSum);
    }
    KFCurve::Destroy(lCurve);
    Report(cState, "Evaluate ns", lSdk, "reference ns", lPlain, kSamples);
}

void EvaluateCubicAuto(benchmark::State &cState)
{
    EvaluateIncreasing(cState, false);
}

void EvaluateWeighted(benchmark::State &cState)
{
    EvaluateIncreasing(cState, true);
}

void EvaluateCachedRepeated(benchmark::State &cState)
{
    CurveLibraryHold lLibrary;
    KFCurve *lCurve = MakeAutoCurve(false);
    // A third of the way into segment 5000, so the repeated time falls between two keys.
    const KTime lTime(kKeys / 2 * kKeyStep + kKeyStep / 3);
    double lCached = 0.0, lPlain = 0.0;
    for (auto _ : cState) {
        float lSum = 0.0f;
        Clock::time_point t0 = Clock::now();
        for (int q = 0; q < kSamples; ++q) {
            lSum += lCurve->EvaluateCached(lTime);
            // Makes the compiler assume memory has changed, so it cannot fold the calls with one
            // repeated argument into a single call. The second loop carries the same barrier to
            // stay comparable.
            benchmark::ClobberMemory();
        }
        lCached += Since(t0);
        t0 = Clock::now();
        for (int q = 0; q < kSamples; ++q) {
            lSum += lCurve->Evaluate(lTime);
            benchmark::ClobberMemory();
        }
        lPlain += Since(t0);
        benchmark::DoNotOptimize(lSum);
    }
    KFCurve::Destroy(lCurve);
    Report(cState, "EvaluateCached ns", lCached, "Evaluate ns", lPlain, kSamples);
}

void EvaluateRandomOrder(benchmark::State &cState)
{
    CurveLibraryHold lLibrary;
    KFCurve *lCurve = MakeAutoCurve(false);
    const ReferenceCurve lReference(*lCurve);
    std::mt19937_64 lRandom(23);
    std::vector<int64_t> lTimes(kSamples);
    // The remainder is taken unsigned, so times run from 0 up to but not including the last key's
    // time. Drawing them beforehand keeps the generator out of both timings.
    for (int64_t &lTime : lTimes)
        lTime = int64_t(lRandom() % uint64_t(int64_t(kKeys - 1) * kKeyStep));
    double lSdk = 0.0, lPlain = 0.0;
    for (auto _ : cState) {
        float lSum = 0.0f;
        Clock::time_point t0 = Clock::now();
        for (const int64_t lTime : lTimes)
            lSum += lCurve->Evaluate(KTime(lTime));
        lSdk += Since(t0);
        benchmark::DoNotOptimize(lSum);
        double lReferenceSum = 0.0;
        t0 = Clock::now();
        for (const int64_t lTime : lTimes)
            lReferenceSum += lReference.Evaluate(lTime);
        lPlain += Since(t0);
        benchmark::DoNotOptimize(lReferenceSum);
    }
    KFCurve::Destroy(lCurve);
    Report(cState, "Evaluate ns", lSdk, "reference ns", lPlain, kSamples);
}

} // namespace

BENCHMARK(EvaluateCubicAuto)->Unit(benchmark::kMillisecond);
BENCHMARK(EvaluateWeighted)->Unit(benchmark::kMillisecond);
BENCHMARK(EvaluateCachedRepeated)->Unit(benchmark::kMillisecond);
BENCHMARK(EvaluateRandomOrder)->Unit(benchmark::kMillisecond);
