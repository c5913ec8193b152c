// Joint creation figures on a quad cylinder of 100,000 faces (250 around, 400 along): the
// weights at release of an "Automatic" drag along it (band, fill, spread, remap), beside a
// plain breadth-first walk over the same faces from the same seed in the same run; then the
// influence check of the resulting 100 k-entry weights against a skeleton of 32 joints.
#include "BenchSupport.h"
#include "Rovez/Bone.h"
#include "Rovez/BoneCreator.h"
#include "Rovez/MeshBoneData.h"
#include "Rovez/Skeleton.h"
#include "Rovez/SkeletonReference.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

using namespace kalvex;

namespace {

constexpr unsigned s_iAround = 250;
constexpr unsigned s_iAlong = 400;

/// The tool with a drag of a quarter of the cylinder's length picked at its middle, its
/// ring found; the cylinder's geometry carries a skeleton of 32 joints, each vertex weighted
/// to the root and one joint. Its nodes live until the process ends, as the other posing
/// figures' do.
struct DraggedCylinder
{
    DraggedCylinder()
    {
        const float fStep = 6.2831853f / float(s_iAround);
        m_pLevel = new XSubdivisionLevel(s_iAround * s_iAlong, s_iAround * (s_iAlong + 1), 0, 0, true);
        for (unsigned r = 0; r <= s_iAlong; ++r)
            for (unsigned i = 0; i < s_iAround; ++i)
                m_pLevel->SetVertexPosition(r * s_iAround + i, Vector(std::cos(fStep * float(i)), fStep * float(r),
                                                                      std::sin(fStep * float(i))));
        for (unsigned r = 0; r < s_iAlong; ++r)
            for (unsigned i = 0; i < s_iAround; ++i)
            {
                const unsigned j = (i + 1) % s_iAround, f = r * s_iAround + i;
                m_pLevel->SetQuadIndex(f, 0, r * s_iAround + i);
                m_pLevel->SetQuadIndex(f, 1, (r + 1) * s_iAround + i);
                m_pLevel->SetQuadIndex(f, 2, (r + 1) * s_iAround + j);
                m_pLevel->SetQuadIndex(f, 3, r * s_iAround + j);
            }
        m_pLevel->BuildAdjacency(true);
        m_pGeometry->AddLevel(m_pLevel, false);

        m_pSkeleton->AddGeometry(m_pGeometry);
        if (auto *pReference = dynamic_cast<SkeletonReference *>(
                m_pGeometry->ChildByClass(SkeletonReference::StaticClass(), true)))
            pReference->m_pSkeleton.SetValue(m_pSkeleton, Attribute::tfSilent);
        for (int i = 1; i < 32; ++i)
        {
            auto *pJoint = new Bone(m_pSkeleton, -1);
            pJoint->AddGeometry(m_pGeometry);
            m_pSkeleton->AddChild(pJoint);
        }
        m_pData->m_pSkeleton = m_pSkeleton;
        m_pLevel->AddChild(m_pData);
        m_pData->m_aVertexData.resize(int(m_pLevel->VertexCount()));
        for (int v = 0; v < m_pData->m_aVertexData.size(); ++v)
        {
            MeshBoneData::VertexData &r = m_pData->m_aVertexData[v];
            r.m_aBones[0] = 0;
            r.m_aWeights[0] = 0.4f;
            r.m_aBones[1] = uint8_t(1 + v % 31);
            r.m_aWeights[1] = 0.6f;
        }

        m_cTool.m_iPlacement.SetValue(BoneCreator::pSurface, 0);
        m_cTool.m_iWeights.SetValue(BoneCreator::wmAutomatic, 0);
        m_iFace = (s_iAlong / 2) * s_iAround + 3;
        Vector c;
        for (unsigned k = 0; k < 4; ++k)
            c += m_pLevel->QuadVertexPosition(m_iFace, k);
        c *= 0.25f;
        m_cTool.m_pMesh[0] = m_pLevel;
        m_cTool.m_cPoint[0].Fill(m_pLevel, m_iFace, c, true);
        m_cTool.m_vPick[0] = c;
        m_cTool.m_vDrag[0] = c + Vector(0.0f, fStep * float(s_iAlong) / 4.0f, 0.0f);
        m_cTool.m_vDirection[0] = Vector(0, 1, 0);
        m_bRing = m_cTool.FindQuadLoop(m_pLevel, m_iFace, c, Vector(0, 1, 0), 0);
    }
    DraggedCylinder(const DraggedCylinder &) = delete;
    DraggedCylinder &operator=(const DraggedCylinder &) = delete;

    XGeometry *m_pGeometry = new XGeometry();
    XSubdivisionLevel *m_pLevel = nullptr;
    Skeleton *m_pSkeleton = new Skeleton();
    MeshBoneData *m_pData = new MeshBoneData();
    BoneCreator m_cTool;
    unsigned m_iFace = 0;
    bool m_bRing = false;
};

/// Faces reached by a breadth-first walk over the quad adjacency from the face.
unsigned PlainWalk(const Mesh &cMesh, unsigned iSeed, std::vector<uint8_t> &aSeen, std::vector<unsigned> &aQueue)
{
    std::fill(aSeen.begin(), aSeen.end(), 0);
    aQueue.clear();
    aQueue.push_back(iSeed);
    aSeen[iSeed] = 1;
    for (size_t i = 0; i < aQueue.size(); ++i)
        for (unsigned k = 0; k < 4; ++k)
        {
            const unsigned r = cMesh.QuadAdjacency(aQueue[i], k);
            if (r & Topology::s_iNoNeighbour || aSeen[r / 4])
                continue;
            aSeen[r / 4] = 1;
            aQueue.push_back(r / 4);
        }
    return unsigned(aQueue.size());
}

void BM_JointCreationRelease(benchmark::State &state)
{
    bench::QuietLog cQuiet;
    static DraggedCylinder &c = *new DraggedCylinder();
    if (!c.m_bRing)
    {
        state.SkipWithError("no ring on the cylinder");
        return;
    }
    std::vector<uint8_t> aSeen(c.m_pLevel->FaceCount());
    std::vector<unsigned> aQueue;
    double fRelease = 0.0, fWalk = 0.0, fLimit = 0.0;
    unsigned iReached = 0;
    bool bPassed = false;
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        if (!c.m_cTool.ComputeWeights(0))
        {
            state.SkipWithError("the release made no weights");
            return;
        }
        fRelease += bench::SecondsSince(t0);
        t0 = std::chrono::steady_clock::now();
        iReached = PlainWalk(*c.m_pLevel, c.m_cTool.m_aSeedFace[0], aSeen, aQueue);
        fWalk += bench::SecondsSince(t0);
        t0 = std::chrono::steady_clock::now();
        bPassed = c.m_cTool.CheckInfluenceLimit(c.m_pLevel, c.m_cTool.m_aWeights[0]);
        fLimit += bench::SecondsSince(t0);
    }
    const double n = double(state.iterations());
    state.counters["release ms"] = 1e3 * fRelease / n;
    state.counters["walk ms"] = 1e3 * fWalk / n;
    state.counters["release/walk"] = fRelease / fWalk;
    state.counters["limit check ms"] = 1e3 * fLimit / n;
    state.counters["walked faces"] = iReached;
    state.counters["limit passed"] = bPassed ? 1 : 0;
}

} // namespace

BENCHMARK(BM_JointCreationRelease)->Iterations(5)->Unit(benchmark::kMillisecond);
