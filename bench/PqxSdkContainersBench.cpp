// The interchange SDK's containers beside the standard library's doing the same work in the
// same iteration; each benchmark prints both times and the ratio SDK / standard.
#include "core/memory/KPqxArray.h"
#include "core/memory/KPqxRedBlackTree.h"
#include "system/KPqxNameTable.h"
#include "system/KPqxPooledName.h"

#include "PqxSdkBench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

using pqxbench::Clock;
using pqxbench::Report;
using pqxbench::Since;

// 1 M integers appended one by one (target: at most 1.5 times the vector's time).
void ArrayAppend(benchmark::State &cState)
{
    // That is 1,048,576 appends. Neither container reserves room first, so the cost of growing is
    // part of both times.
    constexpr int kCount = 1 << 20;
    double fSdk = 0, fStd = 0;
    for (auto _ : cState) {
        auto t0 = Clock::now();
        {
            // The braces end the array's life before the stopwatch is read, so construction,
            // growth and the release of its memory all count. The vector below is scoped the same
            // way; moving either out of its block would make the ratio lopsided.
            KPqxArray<int> aArray;
            for (int i = 0; i < kCount; ++i)
                aArray.Add(i);
            // Hands the buffer to the optimizer as used; without it the filling loop could be
            // dropped as dead work.
            benchmark::DoNotOptimize(aArray.GetArray());
        }
        fSdk += Since(t0);
        t0 = Clock::now();
        {
            std::vector<int> aVector;
            for (int i = 0; i < kCount; ++i)
                aVector.push_back(i);
            benchmark::DoNotOptimize(aVector.data());
        }
        fStd += Since(t0);
    }
    // With no operation count, Report gives milliseconds per iteration: 0.05 s summed over 10
    // iterations prints as 5.
    Report(cState, "KPqxArray ms", fSdk, "vector ms", fStd);
}
// The library's own time column covers both halves of an iteration together, so the two containers
// can be told apart only by the counters.
BENCHMARK(ArrayAppend)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// 10,000 integers inserted at the front (target: at most 1.2 times).
void ArrayInsertFront(benchmark::State &cState)
{
    // Each insertion at the front shifts everything already there: 0 + 1 + ... + 9999 = 49,995,000
    // element moves for the vector. The work grows with the square of the count, hence far fewer
    // elements than in ArrayAppend.
    constexpr int kCount = 10000;
    double fSdk = 0, fStd = 0;
    for (auto _ : cState) {
        auto t0 = Clock::now();
        {
            KPqxArray<int> aArray;
            for (int i = 0; i < kCount; ++i)
                aArray.InsertAt(0, i);
            benchmark::DoNotOptimize(aArray.GetArray());
        }
        fSdk += Since(t0);
        t0 = Clock::now();
        {
            std::vector<int> aVector;
            for (int i = 0; i < kCount; ++i)
                aVector.insert(aVector.begin(), i);
            benchmark::DoNotOptimize(aVector.data());
        }
        fStd += Since(t0);
    }
    Report(cState, "KPqxArray ms", fSdk, "vector ms", fStd);
}
BENCHMARK(ArrayInsertFront)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The fixed seed gives the same keys on every run. Draws above the int range come out negative
// (4294967295 becomes -1), and repeats are possible: about 128 equal pairs are expected among 2^20
// draws from 2^32 values.
std::vector<int> RandomKeys(int iCount)
{
    std::mt19937 cRandom(5);
    std::vector<int> aKeys(static_cast<size_t>(iCount));
    for (int &k : aKeys)
        k = int(cRandom());
    return aKeys;
}

// 1 M random inserts, finds and removals (targets: 1.5, 1.2 and 1.5 times std::set).
void TreeOperations(benchmark::State &cState)
{
    const std::vector<int> aKeys = RandomKeys(1 << 20);
    // Index 0 holds the SDK tree's seconds, index 1 those of std::set.
    double fInsert[2] = {}, fFind[2] = {}, fRemove[2] = {};
    for (auto _ : cState) {
        // Both trees are built before the first stopwatch and destroyed after the last, so, unlike
        // in ArrayAppend, only the operations themselves are timed.
        KPqxRedBlackTree<int> cTree;
        std::set<int> cSet;
        auto t0 = Clock::now();
        for (int k : aKeys)
            cTree.Insert(k);
        fInsert[0] += Since(t0);
        t0 = Clock::now();
        for (int k : aKeys)
            cSet.insert(k);
        fInsert[1] += Since(t0);
        // Both find loops add to this one sum, which is handed to DoNotOptimize after them so that
        // neither can be removed.
        long iFound = 0;
        t0 = Clock::now();
        for (int k : aKeys)
            iFound += cTree.Find(k) != nullptr;
        fFind[0] += Since(t0);
        t0 = Clock::now();
        for (int k : aKeys)
            iFound += cSet.count(k);
        fFind[1] += Since(t0);
        benchmark::DoNotOptimize(iFound);
        // Removal follows insertion order, not key order. A repeated key is already gone from the
        // set the second time, and that erase does nothing.
        t0 = Clock::now();
        for (int k : aKeys)
            cTree.Remove(k);
        fRemove[0] += Since(t0);
        t0 = Clock::now();
        for (int k : aKeys)
            cSet.erase(k);
        fRemove[1] += Since(t0);
    }
    // The counters are filled by hand because Report writes its ratio under one fixed name, so
    // three calls would overwrite each other.
    const double n = double(cState.iterations());
    cState.counters["insert ms"] = 1000.0 * fInsert[0] / n;
    cState.counters["insert sdk/plain"] = fInsert[0] / fInsert[1];
    cState.counters["find ms"] = 1000.0 * fFind[0] / n;
    cState.counters["find sdk/plain"] = fFind[0] / fFind[1];
    cState.counters["remove ms"] = 1000.0 * fRemove[0] / n;
    cState.counters["remove sdk/plain"] = fRemove[0] / fRemove[1];
}
BENCHMARK(TreeOperations)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Draws numbers from 0 to iDistinct - 1 with a fixed seed. iDistinct is an upper bound on the
// different names, not a promise, and must be above zero because it is the divisor.
std::vector<std::string> Names(int iCount, int iDistinct)
{
    std::mt19937 cRandom(9);
    std::vector<std::string> aNames(static_cast<size_t>(iCount));
    for (std::string &s : aNames)
        s = "Property " + std::to_string(cRandom() % unsigned(iDistinct));
    return aNames;
}

// 1 M names of 100,000 distinct into the pool, beside an unordered set of strings.
void PooledNames(benchmark::State &cState)
{
    const std::vector<std::string> aNames = Names(1 << 20, 100000);
    double fSdk = 0, fStd = 0;
    for (auto _ : cState) {
        auto t0 = Clock::now();
        // Creating and destroying the pool are inside the timed span, matching the set's
        // construction and destruction below. Each iteration thus starts from a new pool, filled
        // between these two calls.
        KPqxStringPoolCreate();
        for (const std::string &s : aNames)
            benchmark::DoNotOptimize(MakePooledName(s.c_str()));
        KPqxStringPoolDestroy();
        fSdk += Since(t0);
        t0 = Clock::now();
        {
            std::unordered_set<std::string> cSet;
            // For a repeated name, insert returns the element already stored, so each pass yields
            // the address of the one kept string. With 2^20 draws from 100,000 names, about nine
            // in ten insertions are such repeats.
            for (const std::string &s : aNames)
                benchmark::DoNotOptimize(&*cSet.insert(s).first);
        }
        fStd += Since(t0);
    }
    Report(cState, "pool ms", fSdk, "unordered_set ms", fStd);
}
BENCHMARK(PooledNames)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// 100,000 look-ups in a table of 100,000 names, beside a std::map.
void NameTableFind(benchmark::State &cState)
{
    // The range of 2^30 makes repeats rare, about five equal pairs among 100,000 draws. The map
    // keeps a single entry for such a pair.
    const std::vector<std::string> aNames = Names(100000, 1 << 30);
    KPqxNameTable cTable(true, 1024);
    std::map<std::string, const void *> cMap;
    for (const std::string &s : aNames) {
        cTable.Add(s.c_str(), nullptr, false);
        cMap.emplace(s, nullptr);
    }
    // Runs before either stopwatch, so whatever a first look-up costs extra stays out of the SDK
    // figure.
    cTable.Find("");
    double fSdk = 0, fStd = 0;
    for (auto _ : cState) {
        auto t0 = Clock::now();
        for (const std::string &s : aNames) {
            int iIndex;
            cTable.Find(s.c_str(), &iIndex);
            benchmark::DoNotOptimize(iIndex);
        }
        fSdk += Since(t0);
        t0 = Clock::now();
        // Each name searched for was added above, so hits alone are measured. The keys are already
        // std::string, so the map's side builds no temporary strings.
        for (const std::string &s : aNames)
            benchmark::DoNotOptimize(cMap.find(s));
        fStd += Since(t0);
    }
    Report(cState, "name table ms", fSdk, "map ms", fStd);
}
BENCHMARK(NameTableFind)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace
