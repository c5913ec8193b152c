// The interchange SDK's property pages beside a std::map doing the same work in the same
// iteration; each benchmark prints both times and the ratio.
#include "core/properties/KPqxPropertyPage.h"
#include "system/KPqxPooledName.h"

#include "PqxSdkBench.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

using pqxbench::Clock;
using pqxbench::Since;

constexpr int kChildren = 10000;

std::vector<std::string> ChildNames()
{
    std::vector<std::string> aNames;
    for (int i = 0; i < kChildren; ++i)
        aNames.push_back("Property" + std::to_string(i * 7919 % kChildren));
    return aNames;
}

// Adding 10,000 children under one parent (target: at most 1.5 times the map's insertions).
void AddChildren(benchmark::State &cState)
{
    KPqxStringPoolCreate();
    const std::vector<std::string> aNames = ChildNames();
    double fSdk = 0, fPlain = 0;
    for (auto _ : cState) {
        auto t0 = Clock::now();
        {
            KPqxPropertyPage cPage;
            for (const std::string &s : aNames)
                cPage.Add(0, s.c_str(), ePqxDouble);
            benchmark::DoNotOptimize(cPage.GetLocalCount());
        }
        fSdk += Since(t0);
        t0 = Clock::now();
        {
            std::map<std::pair<int, std::string>, int> cMap;
            int iId = 1;
            for (const std::string &s : aNames)
                cMap.emplace(std::make_pair(0, s), iId++);
            benchmark::DoNotOptimize(cMap.size());
        }
        fPlain += Since(t0);
    }
    pqxbench::Report(cState, "page ms", fSdk, "map ms", fPlain);
    KPqxStringPoolDestroy();
}
BENCHMARK(AddChildren)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// Finding each child by name inside a name-index bracket (target: at most 2 times the map's
// look-ups), and without the index (the scan, printed to show why the index exists).
void FindChildren(benchmark::State &cState)
{
    KPqxStringPoolCreate();
    const std::vector<std::string> aNames = ChildNames();
    {
        KPqxPropertyPage cPage;
        std::map<std::pair<int, std::string>, int> cMap;
        for (const std::string &s : aNames)
            cMap.emplace(std::make_pair(0, s), cPage.Add(0, s.c_str(), ePqxDouble));
        double fIndexed = 0, fPlain = 0, fScan = 0;
        long iFound = 0;
        for (auto _ : cState) {
            auto t0 = Clock::now();
            cPage.BuildNameIndex();
            for (const std::string &s : aNames)
                iFound += cPage.Find(0, s.c_str(), nullptr, true);
            cPage.SetNameIndexUseCount(0);
            cPage.ClearNameIndex();
            fIndexed += Since(t0);
            t0 = Clock::now();
            for (const std::string &s : aNames)
                iFound += cMap.find(std::make_pair(0, s))->second;
            fPlain += Since(t0);
            t0 = Clock::now();
            for (int i = 0; i < 200; ++i)
                iFound += cPage.Find(0, aNames[size_t(i)].c_str(), nullptr, true);
            fScan += Since(t0) * (double(kChildren) / 200.0);
        }
        benchmark::DoNotOptimize(iFound);
        pqxbench::Report(cState, "indexed ms", fIndexed, "map ms", fPlain);
        cState.counters["scan ms"] = 1000.0 * fScan / double(cState.iterations());
    }
    KPqxStringPoolDestroy();
}
BENCHMARK(FindChildren)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Releasing pages holding 100,000 connections in one teardown, beside releasing them one by one
// with every partner told (printed).
void ReleaseConnections(benchmark::State &cState)
{
    KPqxStringPoolCreate();
    constexpr int kConnections = 100000;
    double fBulk = 0, fNormal = 0;
    for (auto _ : cState) {
        for (bool bBulk : {true, false}) {
            auto *pHub = new KPqxPropertyPage;
            auto *pLeaves = new KPqxPropertyPage;
            const int iHub = pHub->Add(0, "hub", ePqxUndefined);
            for (int i = 0; i < kConnections; ++i)
                pHub->ConnectSrc(iHub, pLeaves, pLeaves->Add(0, "leaf", ePqxUndefined), 0);
            const auto t0 = Clock::now();
            if (bBulk) {
                pHub->SetDying(true);
                pLeaves->SetDying(true);
                KPqxSetBulkDestruction(true);
            }
            delete pLeaves;
            delete pHub;
            if (bBulk)
                KPqxSetBulkDestruction(false);
            (bBulk ? fBulk : fNormal) += Since(t0);
        }
    }
    pqxbench::Report(cState, "bulk ms", fBulk, "one by one ms", fNormal);
    KPqxStringPoolDestroy();
}
BENCHMARK(ReleaseConnections)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
