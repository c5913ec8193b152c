// The name-clash collector on a tree of 100,000 nodes of which a tenth repeat a name met
// before, with the readers' switches (nodes only), beside one pass of a hash set of strings
// over the same names in the same run. One thread; nanoseconds per node and the ratio, and
// for scale the time of a bare walk over the tree reading each node's name and default
// attribute through the node's accessors, and the first run alone beside the first pass. The
// first run lists every node's children, which the later runs read; a reader that checks the
// names once after loading pays what it costs. Target: both ratios at most 3.
#include "PqxSdkBench.h"

#include "core/manager/KPqxSdkManager.h"
#include "geometryconversion/KPqxNameClashCollector.h"
#include "scene/KPqxNode.h"

#include <string>
#include <unordered_set>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

constexpr int kClashBenchNodes = 100'000;

/// Node i hangs below node (i - 1) / 8; every tenth node takes the name of a node before it.
struct ClashBenchTree
{
    ClashBenchTree()
        : mManager(KPqxSdkManager::Create())
    {
        for (int i = 0; i < kClashBenchNodes; ++i) {
            mNames.push_back(i % 10 == 9 ? mNames[size_t(i / 3)] : "node" + std::to_string(i));
            mNodes.push_back(KPqxNode::Create(mManager, mNames.back().c_str()));
            if (i > 0)
                mNodes[size_t(i - 1) / 8]->AddChild(mNodes.back());
        }
    }
    ~ClashBenchTree() { mManager->Destroy(); }

    KPqxSdkManager *mManager;
    std::vector<std::string> mNames;
    std::vector<KPqxNode *> mNodes;
};

} // namespace

static void BM_NameClashCollector(benchmark::State &cState)
{
    ClashBenchTree lTree;
    double lSdk = 0.0, lPlain = 0.0, lWalk = 0.0, lFirst = 0.0, lFirstPlain = 0.0;
    int lClashes = 0, lRepeats = 0;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        KPqxNameClashCollector lCollector(nullptr);
        lCollector.SetSwitch(KPqxNameClashCollector::eNodes, true);
        lCollector.SetSwitch(KPqxNameClashCollector::eMaterials, false);
        lCollector.SetSwitch(KPqxNameClashCollector::eTextures, false);
        lClashes = lCollector.Run(lTree.mNodes[0]).GetCount();
        const double lRun = Since(t0);
        lSdk += lRun;
        if (lFirst == 0.0)
            lFirst = lRun;
        t0 = Clock::now();
        std::vector<KPqxNode *> lPending{lTree.mNodes[0]};
        size_t lRead = 0;
        while (!lPending.empty()) {
            KPqxNode *lNode = lPending.back();
            lPending.pop_back();
            lRead += static_cast<KPqxObject *>(lNode)->GetName()[0] + (lNode->GetGeometry() != nullptr);
            for (int i = lNode->GetChildCount() - 1; i >= 0; --i)
                lPending.push_back(lNode->GetChild(i));
        }
        benchmark::DoNotOptimize(lRead);
        lWalk += Since(t0);
        t0 = Clock::now();
        std::unordered_set<std::string> lSeen;
        lRepeats = 0;
        for (const std::string &lName : lTree.mNames)
            lRepeats += !lSeen.insert(lName).second;
        const double lSet = Since(t0);
        lPlain += lSet;
        if (lFirstPlain == 0.0)
            lFirstPlain = lSet;
        benchmark::DoNotOptimize(lRepeats);
    }
    pqxbench::Report(cState, "collector_ns", lSdk, "unordered_set_ns", lPlain, kClashBenchNodes);
    cState.counters["walk_ns"] = lWalk * 1e9 / (double(cState.iterations()) * kClashBenchNodes);
    cState.counters["walk/plain"] = lWalk / lPlain;
    cState.counters["first_run_ns"] = lFirst * 1e9 / kClashBenchNodes;
    cState.counters["first_run/plain"] = lFirst / lFirstPlain;
    // The targets, printed beside the ratios.
    cState.counters["first_run/plain_max"] = 3.0;
    cState.counters["sdk/plain_max"] = 3.0;
    cState.counters["clashes"] = lClashes;
    cState.counters["repeats"] = lRepeats;
}
BENCHMARK(BM_NameClashCollector)->Unit(benchmark::kMillisecond)->Iterations(20);
