// The scene node: creating nodes with their 71 properties against filling a std::map of the same
// names, counting and searching a large tree against the same walk over a std::vector tree,
// evaluating every node's global transform against composing Eigen transforms along the parents,
// and evaluating local transforms from the pivot cache against Eigen's full matrix chain.
#include "PqxSdkBench.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "scene/KPqxNode.h"

#include <Eigen/Geometry>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

// Runs four comparisons of SDK nodes with plain C++ or Eigen code that does equivalent work,
// adding up the time of each side separately. BuildTree supplies the hierarchy for the search and
// the global transforms; on request it fills a vector of PlainNode with the same shape and names,
// so that PlainCount and PlainFind walk an identical tree. The pivot benchmark uses no hierarchy:
// it draws random PivotedNode values, copies them into SDK nodes and multiplies the same values
// out in EigenChain. This arity fixes the shape of the tree on both sides and has to be the same
// wherever a parent index is computed.
constexpr int cArity = 4;

// Target: at most twice the map's time.
void CreateNodes(benchmark::State &cState)
{
    const int iCount = int(cState.range(0));
    std::vector<std::string> aNames;
    double fSdk = 0, fPlain = 0;
    for (auto _ : cState) {
        // A manager of its own for each iteration keeps nodes from piling up. Destroying it
        // happens outside the timed part, as does the destruction of the maps.
        KPqxSdkManager *pManager = KPqxSdkManager::Create();
        auto t0 = Clock::now();
        for (int i = 0; i < iCount; ++i)
            benchmark::DoNotOptimize(KPqxNode::Create(pManager, "node"));
        fSdk += Since(t0);
        // The names are collected once, from the first node of the first iteration, and copied
        // into strings because the manager that owns the node is destroyed right after.
        if (aNames.empty()) {
            const KPqxNode *pNode = pManager->GetNode(0);
            for (KPqxProperty p = pNode->GetFirstProperty(); p.IsValid(); p = pNode->GetNextProperty(p))
                aNames.emplace_back(p.GetName().BufferConst());
        }
        pManager->Destroy();

        t0 = Clock::now();
        // Constructing the empty maps is timed too, as the counterpart of creating the node
        // objects.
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

// A node of the comparison tree. Children are indices into the vector that holds the whole tree,
// so they stay valid when that vector grows.
struct PlainNode
{
    std::string sName;
    std::vector<int> aChildren;
};

// Counts all descendants but not the node itself: a leaf gives 0, and a root with four leaves
// gives 4.
int PlainCount(const std::vector<PlainNode> &aTree, int iNode)
{
    int iCount = int(aTree[iNode].aChildren.size());
    for (int iChild : aTree[iNode].aChildren)
        iCount += PlainCount(aTree, iChild);
    return iCount;
}

// Searches depth first and tests each child before going below it. The name of the starting node
// is not tested. The result is an index into the tree, or -1 when no descendant has the name.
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
        // EvaluateEveryNode composes its Eigen transforms from the same formulas, a move by (i ×
        // 0.001, 1, 0) and a turn of i % 7 degrees about Z. A change here has to be made there as
        // well.
        aNodes.back()->LclTranslation.Set(pqxDouble3{{i * 0.001, 1.0, 0.0}});
        aNodes.back()->LclRotation.Set(pqxDouble3{{0.0, 0.0, double(i % 7)}});
        if (pPlain)
            pPlain->push_back({sName, {}});
        if (i > 0) {
            // Nodes 1 to 4 go below node 0, nodes 5 to 8 below node 1. The parent index is always
            // smaller than i, so the parent already exists.
            aNodes[(i - 1) / cArity]->AddChild(aNodes.back());
            if (pPlain)
                (*pPlain)[(i - 1) / cArity].aChildren.push_back(i);
        }
    }
    // The count must be at least 1, since node 0 is taken without a check.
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
    // For 100,000 nodes this is n99999, nine levels down by way of nodes 1, 5, 24, 97, 390, 1562,
    // 6249 and 24999. It lies below the first child of the root, so PlainFind returns without
    // entering the other three subtrees, whereas the count visits the whole tree.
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
        // The tree is built anew for each iteration, outside the timed part, so no evaluation can
        // profit from results of an earlier one.
        const std::vector<KPqxNode *> aNodes = BuildTree(pScene, iCount, nullptr);
        auto t0 = Clock::now();
        for (KPqxNode *pNode : aNodes)
            benchmark::DoNotOptimize(pNode->EvaluateGlobalTransform().Get(3, 0));
        fSdk += Since(t0);
        pManager->Destroy();

        t0 = Clock::now();
        std::vector<Eigen::Affine3d> aLocal(iCount);
        // The product turns first and then moves, since Eigen applies the right-hand factor first.
        // The constant converts degrees to radians.
        for (int i = 0; i < iCount; ++i)
            aLocal[i] = Eigen::Translation3d(i * 0.001, 1.0, 0.0) *
                        Eigen::AngleAxisd((i % 7) * 0.017453292519943295, Eigen::Vector3d::UnitZ());
        for (int i = 0; i < iCount; ++i) {
            Eigen::Affine3d cGlobal = aLocal[i];
            // Climbs to the root and puts each parent's transform on the left. For node 6 the
            // parents are 1 and then 0, giving L0 · L1 · L6. Nothing is kept between nodes, so
            // each one pays for its full depth.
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

/// One node's local values and pivots, as the Eigen side composes them.
struct PivotedNode
{
    double aT[3], aR[3], aS[3];
    double aRotationOffset[3], aRotationPivot[3], aScalingOffset[3], aScalingPivot[3];
    double aPreRotation[3], aPostRotation[3];
};

/// The rotation of Euler XYZ angles in degrees (X turns first), for column vectors.
Eigen::Matrix4d EulerXyz(const double a[3])
{
    constexpr double cRadians = 0.017453292519943295;
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    // The X rotation stands rightmost because the factor next to a column vector acts on it first.
    m.topLeftCorner<3, 3>() = (Eigen::AngleAxisd(a[2] * cRadians, Eigen::Vector3d::UnitZ()) *
                               Eigen::AngleAxisd(a[1] * cRadians, Eigen::Vector3d::UnitY()) *
                               Eigen::AngleAxisd(a[0] * cRadians, Eigen::Vector3d::UnitX()))
                                  .toRotationMatrix();
    return m;
}

// A translation matrix; a sign of -1 gives its inverse, which EigenChain uses to undo a pivot.
Eigen::Matrix4d Move(const double v[3], double fSign = 1.0)
{
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    m.topRightCorner<3, 1>() = fSign * Eigen::Vector3d(v[0], v[1], v[2]);
    return m;
}

/// T·Ro·Rp·Rpre·R·Rpost⁻¹·Rp⁻¹·So·Sp·S·Sp⁻¹ in the column-vector convention, all eleven
/// matrices built and multiplied whatever they hold.
Eigen::Matrix4d EigenChain(const PivotedNode &n)
{
    Eigen::Matrix4d s = Eigen::Matrix4d::Identity();
    for (int i = 0; i < 3; ++i)
        s(i, i) = n.aS[i];
    // The transpose serves as the inverse of the post-rotation, which holds because EulerXyz
    // returns a pure rotation without translation or scale.
    return Move(n.aT) * Move(n.aRotationOffset) * Move(n.aRotationPivot) * EulerXyz(n.aPreRotation) *
           EulerXyz(n.aR) * EulerXyz(n.aPostRotation).transpose() * Move(n.aRotationPivot, -1) *
           Move(n.aScalingOffset) * Move(n.aScalingPivot) * s * Move(n.aScalingPivot, -1);
}

// Targets: (a) default pivots faster than Eigen's chain, the cache skipping the zero terms;
// (b) every offset and pivot with pre- and post-rotation (rotation limits on, so that they
// count) within 1.5 times of it.
void EvaluateLocalFromPivots(benchmark::State &cState)
{
    const int iCount = int(cState.range(0));
    const bool bPivots = cState.range(1) != 0;
    // The fixed seed makes the generator repeat its sequence, so repeated runs of one build
    // measure the same transforms.
    std::mt19937 cRandom(211);
    std::uniform_real_distribution<double> cValue(-10, 10), cAngle(-180, 180), cScale(0.5, 2);
    std::vector<PivotedNode> aPlain(iCount);
    for (PivotedNode &n : aPlain) {
        // Zeroes everything first. Without pivots only translation, rotation and scaling are
        // filled in, and the chain comes down to T · R · S although all eleven matrices are still
        // multiplied.
        n = PivotedNode{};
        for (int i = 0; i < 3; ++i) {
            n.aT[i] = cValue(cRandom);
            n.aR[i] = cAngle(cRandom);
            n.aS[i] = cScale(cRandom);
            if (bPivots) {
                n.aRotationOffset[i] = cValue(cRandom);
                n.aRotationPivot[i] = cValue(cRandom);
                n.aScalingOffset[i] = cValue(cRandom);
                n.aScalingPivot[i] = cValue(cRandom);
                n.aPreRotation[i] = cAngle(cRandom);
                n.aPostRotation[i] = cAngle(cRandom);
            }
        }
    }
    KPqxSdkManager *pManager = KPqxSdkManager::Create();
    KPqxScene *pScene = KPqxScene::Create(pManager, "scene");
    std::vector<KPqxNode *> aNodes;
    aNodes.reserve(iCount);
    for (const PivotedNode &n : aPlain) {
        KPqxNode *pNode = KPqxNode::Create(pScene, "node");
        pNode->LclTranslation.Set(pqxDouble3{{n.aT[0], n.aT[1], n.aT[2]}});
        pNode->LclRotation.Set(pqxDouble3{{n.aR[0], n.aR[1], n.aR[2]}});
        pNode->LclScaling.Set(pqxDouble3{{n.aS[0], n.aS[1], n.aS[2]}});
        if (bPivots) {
            pNode->SetRotationOffset(ePqxSourcePivot, KPqxVector4(n.aRotationOffset));
            pNode->SetRotationPivot(ePqxSourcePivot, KPqxVector4(n.aRotationPivot));
            pNode->SetScalingOffset(ePqxSourcePivot, KPqxVector4(n.aScalingOffset));
            pNode->SetScalingPivot(ePqxSourcePivot, KPqxVector4(n.aScalingPivot));
            pNode->SetPreRotation(ePqxSourcePivot, KPqxVector4(n.aPreRotation));
            pNode->SetPostRotation(ePqxSourcePivot, KPqxVector4(n.aPostRotation));
            // Set only in the case with pivots, so the default case leaves the nodes' rotation
            // setting as created.
            pNode->SetRotationActive(true);
        }
        aNodes.push_back(pNode);
    }
    double fSdk = 0, fPlain = 0, fCheck = 0;
    for (auto _ : cState) {
        auto t0 = Clock::now();
        for (KPqxNode *pNode : aNodes)
            benchmark::DoNotOptimize(
                pNode->EvaluateLocalTransform(KTime(), KPqxNode::eSourcePivot, false, true).Get(3, 0));
        fSdk += Since(t0);
        t0 = Clock::now();
        for (const PivotedNode &n : aPlain)
            benchmark::DoNotOptimize(EigenChain(n)(0, 3));
        fPlain += Since(t0);
    }
    // Both sides compute the same translation (the SDK's row 3 is Eigen's column 3).
    for (int i = 0; i < iCount; i += 997) {
        const double fSdkY = aNodes[i]->EvaluateLocalTransform().Get(3, 1);
        fCheck = std::max(fCheck, std::abs(fSdkY - EigenChain(aPlain[i])(1, 3)));
    }
    cState.counters["max difference"] = fCheck;
    pqxbench::Report(cState, "nodes ns/node", fSdk, "eigen chain ns/node", fPlain, iCount);
    pManager->Destroy();
}
BENCHMARK(EvaluateLocalFromPivots)
    ->ArgNames({"nodes", "pivots"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
