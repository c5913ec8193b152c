// The manager's object lists and class look-ups: destroying many nodes one by one (a search of
// the lists for each) against the same inside one batch removal (a sort and a merge per list),
// in creation order, newest first and shuffled,
// finding classes by name and by file type against std::map look-ups on the same keys, and the
// teardown of a manager holding many nodes.
#include "PqxSdkBench.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObject.h"
#include "scene/KPqxNode.h"

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

enum class EOrder
{
    eCreation,
    eNewestFirst,
    eShuffled
};

double DestroyNodes(KPqxSdkManager &pManager, int pCount, bool pInBatch, EOrder eOrder = EOrder::eCreation)
{
    std::vector<KPqxNode *> aNodes;
    for (int i = 0; i < pCount; ++i)
        aNodes.push_back(KPqxNode::Create(&pManager, "node"));
    if (eOrder == EOrder::eNewestFirst)
        std::reverse(aNodes.begin(), aNodes.end());
    else if (eOrder == EOrder::eShuffled)
        std::shuffle(aNodes.begin(), aNodes.end(), std::mt19937(20270101u));
    const auto t0 = Clock::now();
    if (pInBatch)
        pManager.BeginObjectBatchRemoval();
    for (KPqxNode *pNode : aNodes)
        pNode->Destroy();
    if (pInBatch)
        pManager.EndObjectBatchRemoval();
    return Since(t0);
}

// Target: inside a batch at most a tenth of the one-by-one time at 10,000 nodes.
void DestroyManyNodes(benchmark::State &cState)
{
    KPqxSdkManager *pManager = KPqxSdkManager::Create();
    const int iCount = int(cState.range(0));
    double fBatch = 0, fOneByOne = 0;
    for (auto _ : cState) {
        fOneByOne += DestroyNodes(*pManager, iCount, false);
        fBatch += DestroyNodes(*pManager, iCount, true);
    }
    pqxbench::Report(cState, "batch ms", fBatch, "one-by-one ms", fOneByOne);
    pManager->Destroy();
}
BENCHMARK(DestroyManyNodes)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the nodes destroyed newest first (an undo, a scene emptied from the back: each
// removal at the end of each list) and in a shuffled order (each removal searches its lists).
void DestroyManyNodesInOrder(benchmark::State &cState, EOrder eOrder)
{
    KPqxSdkManager *pManager = KPqxSdkManager::Create();
    const int iCount = int(cState.range(0));
    double fBatch = 0, fOneByOne = 0;
    for (auto _ : cState) {
        fOneByOne += DestroyNodes(*pManager, iCount, false, eOrder);
        fBatch += DestroyNodes(*pManager, iCount, true, eOrder);
    }
    pqxbench::Report(cState, "batch ms", fBatch, "one-by-one ms", fOneByOne);
    pManager->Destroy();
}
BENCHMARK_CAPTURE(DestroyManyNodesInOrder, NewestFirst, EOrder::eNewestFirst)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(DestroyManyNodesInOrder, Shuffled, EOrder::eShuffled)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Target: at most 1.5 times the map's look-ups.
void FindClasses(benchmark::State &cState)
{
    KPqxSdkManager *pManager = KPqxSdkManager::Create();
    std::vector<std::string> aNames;
    std::vector<std::pair<std::string, std::string>> aTypes;
    std::map<std::string, KPqxClassId> cByName;
    std::map<std::pair<std::string, std::string>, KPqxClassId> cByType;
    for (KPqxClassId c = pManager->GetNextClass(KPqxClassId()); c.IsValid(); c = pManager->GetNextClass(c)) {
        aNames.push_back(c.GetName().BufferConst());
        cByName.emplace(aNames.back(), c);
        const std::string sType = c.GetPqxFileTypeName(false).BufferConst();
        if (!sType.empty() && pManager->FindClassByPqxFileType(sType.c_str(), c.GetPqxFileSubTypeName().BufferConst()) == c) {
            aTypes.emplace_back(sType, c.GetPqxFileSubTypeName().BufferConst());
            cByType.emplace(aTypes.back(), c);
        }
    }
    constexpr int kRounds = 200;
    double fSdkNames = 0, fMapNames = 0, fSdkTypes = 0, fMapTypes = 0;
    long iFound = 0;
    for (auto _ : cState) {
        auto t0 = Clock::now();
        for (int r = 0; r < kRounds; ++r)
            for (const std::string &s : aNames)
                iFound += pManager->FindClass(s.c_str()).IsValid();
        fSdkNames += Since(t0);
        t0 = Clock::now();
        for (int r = 0; r < kRounds; ++r)
            for (const std::string &s : aNames)
                iFound += cByName.find(s)->second.IsValid();
        fMapNames += Since(t0);
        t0 = Clock::now();
        for (int r = 0; r < kRounds; ++r)
            for (const auto &t : aTypes)
                iFound += pManager->FindClassByPqxFileType(t.first.c_str(), t.second.c_str()).IsValid();
        fSdkTypes += Since(t0);
        t0 = Clock::now();
        for (int r = 0; r < kRounds; ++r)
            for (const auto &t : aTypes)
                iFound += cByType.find(t)->second.IsValid();
        fMapTypes += Since(t0);
    }
    benchmark::DoNotOptimize(iFound);
    const double fNames = double(kRounds) * double(aNames.size()), fTypes = double(kRounds) * double(aTypes.size());
    pqxbench::Report(cState, "name ns", fSdkNames, "map name ns", fMapNames, fNames);
    cState.counters["type ns"] = 1e9 * fSdkTypes / (double(cState.iterations()) * fTypes);
    cState.counters["map type ns"] = 1e9 * fMapTypes / (double(cState.iterations()) * fTypes);
    cState.counters["type sdk/plain"] = fSdkTypes / fMapTypes;
    pManager->Destroy();
}
BENCHMARK(FindClasses)->Iterations(20)->UseRealTime();

// A manager's teardown: a scene of n nodes, all children of its root node (range 1 = 0) or in
// chains of ten under it (1), made and then destroyed with the manager. Each node leaves long
// lists (the scene's members, the root node's children, the manager's lists) from one end: the
// time a node should not grow with n.
void DestroyManagerWithNodes(benchmark::State &cState)
{
    const int iCount = int(cState.range(0));
    const bool bChains = cState.range(1) != 0;
    double fCreate = 0, fDestroy = 0;
    for (auto _ : cState) {
        KPqxSdkManager *pManager = KPqxSdkManager::Create();
        KPqxScene *pScene = KPqxScene::Create(pManager, "scene");
        const auto t0 = Clock::now();
        KPqxNode *pParent = pScene->GetRootNode();
        for (int i = 0; i < iCount; ++i) {
            KPqxNode *pNode = KPqxNode::Create(pScene, "node");
            pParent->AddChild(pNode);
            if (bChains)
                pParent = i % 10 == 9 ? pScene->GetRootNode() : pNode;
        }
        fCreate += Since(t0);
        const auto t1 = Clock::now();
        pManager->Destroy();
        fDestroy += Since(t1);
    }
    const double n = double(cState.iterations());
    cState.counters["create ms"] = 1000.0 * fCreate / n;
    cState.counters["destroy ms"] = 1000.0 * fDestroy / n;
    cState.counters["destroy ns/node"] = 1e9 * fDestroy / (n * iCount);
}
BENCHMARK(DestroyManagerWithNodes)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
