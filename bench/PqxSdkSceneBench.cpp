// Ending a whole scene: a node hierarchy destroyed in one bulk destruction against the
// recursive destroy that disconnects every connection one by one (both inside one batch
// removal of the manager's lists, so that only the teardown of objects and connections is
// compared); and counting the members of one class twice, the second time from the kept view.
#include "PqxSdkBench.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "scene/KPqxNode.h"

#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

/// Every node is a member, a child of its parent in a binary tree and a source of its
/// grandparent: about three connections a node.
KPqxScene *MakeScene(KPqxSdkManager &pManager, int pNodes, long &pConnections)
{
    KPqxScene *pScene = KPqxScene::Create(&pManager, "scene");
    std::vector<KPqxNode *> aNodes;
    aNodes.reserve(size_t(pNodes));
    pConnections = 0;
    for (int i = 0; i < pNodes; ++i) {
        KPqxNode *pNode = KPqxNode::Create(pScene, "node");
        ++pConnections;
        if (i > 0) {
            const int iParent = (i - 1) / 2;
            pConnections += aNodes[size_t(iParent)]->RootProperty.ConnectSrcObject(pNode);
            if (iParent > 0)
                pConnections += aNodes[size_t((iParent - 1) / 2)]->RootProperty.ConnectSrcObject(pNode);
        }
        aNodes.push_back(pNode);
    }
    return pScene;
}

// Target: the bulk destruction takes at most half the time of the recursive destroy.
void DestroyScene(benchmark::State &cState)
{
    KPqxSdkManager *pManager = KPqxSdkManager::Create();
    const int iNodes = int(cState.range(0));
    double fBulk = 0, fRecursive = 0;
    long iConnections = 0;
    for (auto _ : cState) {
        KPqxScene *pScene = MakeScene(*pManager, iNodes, iConnections);
        auto t0 = Clock::now();
        pManager->BeginObjectBatchRemoval();
        pScene->Destroy(true);
        pManager->EndObjectBatchRemoval();
        fRecursive += Since(t0);

        pScene = MakeScene(*pManager, iNodes, iConnections);
        t0 = Clock::now();
        pScene->BulkDestroy();
        fBulk += Since(t0);
    }
    cState.counters["connections"] = double(iConnections);
    pqxbench::Report(cState, "bulk ms", fBulk, "recursive ms", fRecursive);
    pManager->Destroy();
}
BENCHMARK(DestroyScene)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first count by class sets up the filtered view of the members; the second reads it.
void CountMembersByClass(benchmark::State &cState)
{
    KPqxSdkManager *pManager = KPqxSdkManager::Create();
    const int iMembers = int(cState.range(0));
    double fFirst = 0, fSecond = 0;
    for (auto _ : cState) {
        KPqxScene *pScene = KPqxScene::Create(pManager, "scene");
        for (int i = 0; i < iMembers; ++i)
            if (i % 2)
                KPqxNode::Create(pScene, "node");
            else
                KPqxObject::Create(pScene, "object");
        auto t0 = Clock::now();
        int iCount = pScene->GetNodeCount();
        fFirst += Since(t0);
        t0 = Clock::now();
        iCount += pScene->GetNodeCount();
        fSecond += Since(t0);
        benchmark::DoNotOptimize(iCount);
        pScene->BulkDestroy();
    }
    pqxbench::Report(cState, "second ms", fSecond, "first ms", fFirst);
    pManager->Destroy();
}
BENCHMARK(CountMembersByClass)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
