// The curve library's curve beside plain std::vector records in the same run: appending 1 M keys
// with `AppendKeyFast` and with `AddKey` at increasing times beside push_back of (time, value)
// records, `FindKey` at 1 M increasing times on a 100,000-key curve beside std::upper_bound per
// query, and the memory a 100,000-key uniform curve holds per key beside a 16-byte record.
// Each append side starts on fresh pages and prints the page faults it took.
#include "PqxSdkBench.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveLibrary.h"

#include <algorithm>
#include <cstdint>
#include <malloc.h>
#include <set>
#include <sys/resource.h>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Report;
using pqxbench::Since;

namespace {

constexpr int kAppendedKeys = 1000000;
constexpr int kSearchedKeys = 100000;
constexpr int kQueries = 1000000;
constexpr int64_t kKeyStep = 1539538600; // ticks of a frame at 30 frames a second

struct TimedValue
{
    int64_t mTime;
    float mValue;
};

struct CurveLibraryScope
{
    CurveLibraryScope() { KFCurveLibraryInitialize(); }
    ~CurveLibraryScope() { KFCurveLibraryTerminate(); }
};

/// Appending, then ending the records, timed apart, and the page faults of appending.
struct AppendTimes
{
    double mAppend = 0.0;
    double mEnd = 0.0;
    long mFaults = 0;
};

/// Gives every free page of the C library back to the system, so that the side timed next
/// starts on fresh pages whatever the other side freed before it: both pay their own first touch,
/// as a program does the first time it builds a curve of that size. Left to the C library's
/// heuristics, whichever side runs second reuses some of the pages the first gave back, and the
/// ratio shows the order of the loops more than the two containers.
void ReturnFreePages()
{
    malloc_trim(0);
}

long MinorFaults()
{
    rusage lUsage{};
    getrusage(RUSAGE_SELF, &lUsage);
    return lUsage.ru_minflt;
}

void VectorAppend(AppendTimes &pTimes)
{
    ReturnFreePages();
    const long lFaults = MinorFaults();
    Clock::time_point t0 = Clock::now();
    std::vector<TimedValue> lRecords;
    for (int i = 0; i < kAppendedKeys; ++i)
        lRecords.push_back({i * kKeyStep, float(i & 1023)});
    benchmark::DoNotOptimize(lRecords.data());
    pTimes.mAppend += Since(t0);
    pTimes.mFaults += MinorFaults() - lFaults;
    t0 = Clock::now();
    lRecords = {};
    pTimes.mEnd += Since(t0);
}

template <typename Append>
void CurveAppend(benchmark::State &cState, const char *pName, Append &&pAppend)
{
    CurveLibraryScope lLibrary;
    AppendTimes lSdk, lPlain;
    for (auto _ : cState) {
        ReturnFreePages();
        const long lFaults = MinorFaults();
        Clock::time_point t0 = Clock::now();
        KFCurve *lCurve = KFCurve::Create();
        for (int i = 0; i < kAppendedKeys; ++i)
            pAppend(*lCurve, KTime(i * kKeyStep), float(i & 1023));
        benchmark::DoNotOptimize(lCurve->GetKeyCount());
        lSdk.mAppend += Since(t0);
        lSdk.mFaults += MinorFaults() - lFaults;
        t0 = Clock::now();
        KFCurve::Destroy(lCurve);
        lSdk.mEnd += Since(t0);
        VectorAppend(lPlain);
    }
    Report(cState, pName, lSdk.mAppend, "push_back ns", lPlain.mAppend, kAppendedKeys);
    // With the records ended as well: the curve gives back its blocks, the vector its buffer.
    const double lScale = 1e9 / (double(cState.iterations()) * kAppendedKeys);
    cState.counters["end ns"] = lSdk.mEnd * lScale;
    cState.counters["vector end ns"] = lPlain.mEnd * lScale;
    cState.counters["faults/it"] = double(lSdk.mFaults) / double(cState.iterations());
    cState.counters["vector faults/it"] = double(lPlain.mFaults) / double(cState.iterations());
    cState.counters["with end sdk/plain"] = (lSdk.mAppend + lSdk.mEnd) / (lPlain.mAppend + lPlain.mEnd);
}

void AppendKeyFast(benchmark::State &cState)
{
    CurveAppend(cState, "AppendKeyFast ns",
                [](KFCurve &pCurve, KTime pTime, float pValue) { pCurve.AppendKeyFast(pTime, pValue); });
}

void AddKeyIncreasing(benchmark::State &cState)
{
    CurveAppend(cState, "AddKey ns", [](KFCurve &pCurve, KTime pTime, float pValue) {
        KFCurveKeyRecord lKey;
        lKey.Set(pTime, pValue);
        pCurve.AddKey(pTime, lKey);
    });
}

void FindKeyIncreasing(benchmark::State &cState)
{
    CurveLibraryScope lLibrary;
    KFCurve *lCurve = KFCurve::Create();
    std::vector<int64_t> lTimes;
    for (int i = 0; i < kSearchedKeys; ++i) {
        lCurve->AppendKeyFast(KTime(i * kKeyStep), float(i));
        lTimes.push_back(i * kKeyStep);
    }
    // Queries walk the key range once, ten to a segment.
    const int64_t lQueryStep = int64_t(kSearchedKeys) * kKeyStep / kQueries;
    double lSdk = 0.0, lPlain = 0.0;
    for (auto _ : cState) {
        double lSum = 0.0;
        Clock::time_point t0 = Clock::now();
        for (int q = 0; q < kQueries; ++q)
            lSum += lCurve->FindKey(KTime(q * lQueryStep + 7));
        lSdk += Since(t0);
        benchmark::DoNotOptimize(lSum);
        int64_t lIndexSum = 0;
        t0 = Clock::now();
        for (int q = 0; q < kQueries; ++q)
            lIndexSum += std::upper_bound(lTimes.begin(), lTimes.end(), q * lQueryStep + 7) - lTimes.begin();
        lPlain += Since(t0);
        benchmark::DoNotOptimize(lIndexSum);
    }
    KFCurve::Destroy(lCurve);
    Report(cState, "FindKey ns", lSdk, "upper_bound ns", lPlain, kQueries);
}

void UniformCurveMemory(benchmark::State &cState)
{
    CurveLibraryScope lLibrary;
    double lBytesPerKey = 0.0;
    for (auto _ : cState) {
        KFCurve *lCurve = KFCurve::Create();
        for (int i = 0; i < kSearchedKeys; ++i) {
            KFCurveKeyRecord lKey;
            lKey.Set(KTime(i * kKeyStep), float(i));
            lCurve->AddKey(KTime(i * kKeyStep), lKey);
        }
        // Uniform keys share one record once merged.
        lCurve->ShrinkKeyBuffer();
        std::set<const KFCurveKeyAttribute *> lRecords;
        for (int i = 0; i < lCurve->GetKeyCount(); ++i)
            lRecords.insert(lCurve->GetKeyAttribute(i));
        const double lBlocks = double(lCurve->GetLastBlock() + 1) * double(KFCurveGetBlockLength());
        const double lTable = double(lCurve->GetKeyCapacity() / KFCurve::kKeysPerBlock) * sizeof(void *);
        const double lAttributes = double(lRecords.size()) * sizeof(KFCurveKeyAttribute);
        lBytesPerKey = (lBlocks + lTable + lAttributes) / kSearchedKeys;
        KFCurve::Destroy(lCurve);
    }
    cState.counters["curve bytes/key"] = lBytesPerKey;
    cState.counters["vector bytes/key"] = double(sizeof(TimedValue));
    cState.counters["curve/vector"] = lBytesPerKey / double(sizeof(TimedValue));
}

} // namespace

BENCHMARK(AppendKeyFast)->Unit(benchmark::kMillisecond);
BENCHMARK(AddKeyIncreasing)->Unit(benchmark::kMillisecond);
BENCHMARK(FindKeyIncreasing)->Unit(benchmark::kMillisecond);
BENCHMARK(UniformCurveMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
