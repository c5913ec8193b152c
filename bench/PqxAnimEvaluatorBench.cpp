// The animation evaluator on a scene of 10,000 nodes in chains of ten, each with pivots, a
// pre-rotation and a translation animated in one layer: a pass over every node's global
// transform at a new time, a second pass at the same time (answered by the cache), and both
// again with the callers' index hints, beside composing the same chains with Eigen from local
// matrices computed beforehand.
#include "PqxSdkBench.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "scene/KPqxNode.h"

#include <Eigen/Geometry>

#include <random>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

constexpr int cDepth = 10;

struct EvaluatorScene
{
    KPqxSdkManager *pManager;
    KPqxScene *pScene;
    KPqxAnimEvaluator *pEvaluator;
    /// Parents before children.
    std::vector<KPqxNode *> aNodes;
    std::vector<int> aParents;
};

EvaluatorScene BuildEvaluatorScene(int iCount)
{
    EvaluatorScene s{KPqxSdkManager::Create(), nullptr, nullptr, {}, {}};
    s.pScene = KPqxScene::Create(s.pManager, "scene");
    s.pScene->CreateAnimStack("take");
    auto *pStack = s.pScene->RootProperty.GetSrcObject<KPqxAnimStack>(0);
    KPqxAnimLayer *pLayer = pStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0);
    std::mt19937 cRandom(10);
    std::uniform_real_distribution<double> cValue(-1.0, 1.0);
    for (int i = 0; i < iCount; ++i) {
        const bool bTop = i % cDepth == 0;
        KPqxNode *pNode = KPqxNode::Create(s.pScene, "node");
        if (!bTop)
            s.aNodes.back()->AddChild(pNode);
        s.aParents.push_back(bTop ? -1 : i - 1);
        pNode->LclRotation.Set(pqxDouble3{{10 * cValue(cRandom), 10 * cValue(cRandom), 10 * cValue(cRandom)}});
        pNode->LclScaling.Set(pqxDouble3{{1.0, 1.0, 1.0}});
        pNode->SetRotationPivot(ePqxSourcePivot, KPqxVector4(cValue(cRandom), cValue(cRandom), 0, 1));
        pNode->SetScalingPivot(ePqxSourcePivot, KPqxVector4(0, cValue(cRandom), cValue(cRandom), 1));
        pNode->SetPreRotation(ePqxSourcePivot, KPqxVector4(5 * cValue(cRandom), 0, 0, 1));
        pNode->SetRotationActive(true);
        KPqxAnimCurveNode *pCurveNode = pLayer->CreateCurveNode(pNode->LclTranslation);
        KPqxAnimCurve *pCurve = pCurveNode ? pCurveNode->CreateCurve(0) : nullptr;
        if (pCurve) {
            pCurve->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 0.0f));
            pCurve->AddKey(KTime::kTicksPerSecond, KPqxAnimCurveKey(KTime(KTime::kTicksPerSecond), 1.0f));
        }
        s.aNodes.push_back(pNode);
    }
    s.pEvaluator = s.pScene->GetEvaluator();
    return s;
}

// Targets: the pass at a new time within ten times the Eigen chains, the cached pass at least
// twenty times faster than it, the hinted passes faster than the plain ones.
void EvaluatorPasses(benchmark::State &cState)
{
    const int iCount = int(cState.range(0));
    EvaluatorScene s = BuildEvaluatorScene(iCount);
    std::vector<int> aHints(size_t(iCount), -1);
    // The local matrices for Eigen: taken once from the evaluator, outside the timings.
    const size_t nCount = size_t(iCount);
    std::vector<Eigen::Affine3d> aLocal(nCount), aGlobal(nCount);
    for (int i = 0; i < iCount; ++i) {
        const KPqxAffineMatrix &m = s.pEvaluator->GetNodeLocalTransform(s.aNodes[size_t(i)], KTime(1));
        Eigen::Matrix4d e;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                e(r, c) = m.Get(c, r);
        aLocal[size_t(i)].matrix() = e;
    }
    double fNew = 0, fCached = 0, fNewHinted = 0, fCachedHinted = 0, fEigen = 0;
    int64_t iTime = 1000;
    for (auto _ : cState) {
        auto Pass = [&](bool bHinted) {
            const KTime cTime(iTime);
            auto t0 = Clock::now();
            for (int i = 0; i < iCount; ++i) {
                KPqxNode *pNode = s.aNodes[size_t(i)];
                const KPqxAffineMatrix &m = bHinted
                                                ? s.pEvaluator->GetNodeGlobalTransformFast(pNode, aHints[size_t(i)], cTime)
                                                : s.pEvaluator->GetNodeGlobalTransform(pNode, cTime);
                benchmark::DoNotOptimize(m.Get(3, 0));
            }
            return Since(t0);
        };
        ++iTime;
        fNew += Pass(false);
        fCached += Pass(false);
        ++iTime;
        fNewHinted += Pass(true);
        fCachedHinted += Pass(true);

        auto t0 = Clock::now();
        for (int i = 0; i < iCount; ++i) {
            const int p = s.aParents[size_t(i)];
            aGlobal[size_t(i)] = p < 0 ? aLocal[size_t(i)] : aGlobal[size_t(p)] * aLocal[size_t(i)];
            benchmark::DoNotOptimize(aGlobal[size_t(i)].translation()[0]);
        }
        fEigen += Since(t0);
    }
    s.pManager->Destroy();
    const double n = double(cState.iterations());
    cState.counters["new time ms"] = 1000 * fNew / n;
    cState.counters["cached ms"] = 1000 * fCached / n;
    cState.counters["new hinted ms"] = 1000 * fNewHinted / n;
    cState.counters["cached hinted ms"] = 1000 * fCachedHinted / n;
    cState.counters["eigen ms"] = 1000 * fEigen / n;
    cState.counters["new/eigen"] = fNew / fEigen;
    cState.counters["new/cached"] = fNew / fCached;
    cState.counters["new/new hinted"] = fNew / fNewHinted;
    cState.counters["cached/cached hinted"] = fCached / fCachedHinted;
}
BENCHMARK(EvaluatorPasses)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
