// The scene node: creating nodes with their 71 properties against filling a std::map of the same
// names, counting and searching a large tree against the same walk over a std::vector tree, and
// evaluating every node's global transform against composing Eigen transforms along the parents.
#include "PqxSdkBench.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "scene/KPqxNode.h"

#include <Eigen/Geometry>

#include <map>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

constexpr int cArity = 4;

// Target: at most twice the map's time.
void CreateNodes(benchmark::State &cState)
{
    const int iCount = int(cState.range(0));
    std::vector<std::string> aNames;
    double fSdk = 0, fPlain = 0;
    for (auto _ : cState) {
        KPqxSdkManager *pManager = KPqxSdkManager::Create();
        auto t0 = Clock::now();
        for (int i = 0; i < iCount; ++i)
            benchmark::DoNotOptimize(KPqxNode::Create(pManager, "node"));
        fSdk += Since(t0);
        if (aNames.empty()) {
            const KPqxNode *pNode = pManager->GetNode(0);
            for (KPqxProperty p = pNode->GetFirstProperty(); p.IsValid(); p = pNode->GetNextProperty(p))
                aNames.emplace_back(p.GetName().BufferConst());
        }
        pManager->Destroy();

        t0 = Clock::now();
        std::vector<std::map<std::string, double>> aMaps(iCount);
        for (auto &cMap : aMaps)
            for (const std::string &sName : aNames)
                cMap.emplace(sName, 0.0);
        benchmark::DoNotOptimize(aMaps.data());
        fPlain += Since(t0);
    }
    pqxbench::Report(cState, "nodes ms", fSdk, "maps ms", fPlain);
}
BENCHMARK(CreateNodes)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

/// "n" and the number.
std::string NodeName(int i)
{
    std::string sName(1, 'n');
    sName += std::to_string(i);
    return sName;
}

struct PlainNode
{
    std::string sName;
    std::vector<int> aChildren;
};

int PlainCount(const std::vector<PlainNode> &aTree, int iNode)
{
    int iCount = int(aTree[iNode].aChildren.size());
    for (int iChild : aTree[iNode].aChildren)
        iCount += PlainCount(aTree, iChild);
    return iCount;
}

int PlainFind(const std::vector<PlainNode> &aTree, int iNode, const std::string &sName)
{
    for (int iChild : aTree[iNode].aChildren) {
        if (aTree[iChild].sName == sName)
            return iChild;
        if (const int iFound = PlainFind(aTree, iChild, sName); iFound >= 0)
            return iFound;
    }
    return -1;
}

/// A tree of the given size where node i hangs below node (i - 1) / 4; node 0 is the root.
std::vector<KPqxNode *> BuildTree(KPqxScene *pScene, int iCount, std::vector<PlainNode> *pPlain)
{
    std::vector<KPqxNode *> aNodes;
    aNodes.reserve(iCount);
    for (int i = 0; i < iCount; ++i) {
        const std::string sName = NodeName(i);
        aNodes.push_back(KPqxNode::Create(pScene, sName.c_str()));
        aNodes.back()->LclTranslation.Set(pqxDouble3{{i * 0.001, 1.0, 0.0}});
        aNodes.back()->LclRotation.Set(pqxDouble3{{0.0, 0.0, double(i % 7)}});
        if (pPlain)
            pPlain->push_back({sName, {}});
        if (i > 0) {
            aNodes[(i - 1) / cArity]->AddChild(aNodes.back());
            if (pPlain)
                (*pPlain)[(i - 1) / cArity].aChildren.push_back(i);
        }
    }
    pScene->GetRootNode()->AddChild(aNodes[0]);
    return aNodes;
}

// Target: within ten times the vector tree's walk (the node resolves its connections each call).
void CountAndFindInATree(benchmark::State &cState)
{
    const int iCount = int(cState.range(0));
    KPqxSdkManager *pManager = KPqxSdkManager::Create();
    KPqxScene *pScene = KPqxScene::Create(pManager, "scene");
    std::vector<PlainNode> aPlain;
    const std::vector<KPqxNode *> aNodes = BuildTree(pScene, iCount, &aPlain);
    const std::string sLast = NodeName(iCount - 1);
    double fSdk = 0, fPlain = 0;
    for (auto _ : cState) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(aNodes[0]->GetChildCount(true));
        benchmark::DoNotOptimize(aNodes[0]->FindChild(sLast.c_str(), true));
        fSdk += Since(t0);
        t0 = Clock::now();
        benchmark::DoNotOptimize(PlainCount(aPlain, 0));
        benchmark::DoNotOptimize(PlainFind(aPlain, 0, sLast));
        fPlain += Since(t0);
    }
    pqxbench::Report(cState, "nodes ms", fSdk, "vector tree ms", fPlain);
    pManager->Destroy();
}
BENCHMARK(CountAndFindInATree)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Target: within three times the Eigen composition.
void EvaluateEveryNode(benchmark::State &cState)
{
    const int iCount = int(cState.range(0));
    double fSdk = 0, fPlain = 0;
    for (auto _ : cState) {
        KPqxSdkManager *pManager = KPqxSdkManager::Create();
        KPqxScene *pScene = KPqxScene::Create(pManager, "scene");
        const std::vector<KPqxNode *> aNodes = BuildTree(pScene, iCount, nullptr);
        auto t0 = Clock::now();
        for (KPqxNode *pNode : aNodes)
            benchmark::DoNotOptimize(pNode->EvaluateGlobalTransform().Get(3, 0));
        fSdk += Since(t0);
        pManager->Destroy();

        t0 = Clock::now();
        std::vector<Eigen::Affine3d> aLocal(iCount);
        for (int i = 0; i < iCount; ++i)
            aLocal[i] = Eigen::Translation3d(i * 0.001, 1.0, 0.0) *
                        Eigen::AngleAxisd((i % 7) * 0.017453292519943295, Eigen::Vector3d::UnitZ());
        for (int i = 0; i < iCount; ++i) {
            Eigen::Affine3d cGlobal = aLocal[i];
            for (int p = i; p > 0;) {
                p = (p - 1) / cArity;
                cGlobal = aLocal[p] * cGlobal;
            }
            benchmark::DoNotOptimize(cGlobal.translation()[0]);
        }
        fPlain += Since(t0);
    }
    pqxbench::Report(cState, "nodes ms", fSdk, "eigen ms", fPlain);
}
BENCHMARK(EvaluateEveryNode)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
