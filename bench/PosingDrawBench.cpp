// Posed meshes drawn on the graphics card, through the machine's OpenGL (llvmpipe under the
// test command's X server): a cylinder of 200,400 vertices (400 segments × 501 rings) bent at
// its middle by two joints, in an 800 × 600 view. Each iteration times, side by side under
// the same load, the frame drawn posed through one skinning program (matrix or dual
// quaternion) and the same frame unposed (posing off: the renderer's plain draw), and the
// same two with the position pass of the filter textures asked for, whose own cost is the
// frame with the pass less the frame without it. Milliseconds per frame, each ended with
// glFinish; the best of the iterations, since other work on the machine only ever adds to
// them. A frame after each switch between posed and unposed (which refills the draw data) is
// not timed.
#include "Kernel.h"
#include "Rovez/Bone.h"
#include "Rovez/MeshBoneData.h"
#include "Rovez/Skeleton.h"
#include "Rovez/SkeletonReference.h"
#include "ViewPortFilter.h"
#include "foundation/DataDirectory.h"
#include "foundation/Interactivity.h"
#include "foundation/XTransformation.h"
#include "render/XCamera.h"
#include "render/sceneview/FakeFilters.h"
#include "render/sceneview/SceneViewFixture.h"
#include "ViewFrameTime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

using namespace kalvex;

constexpr unsigned s_iSegments = 400;
constexpr unsigned s_iRings = 500;
constexpr int s_iNoExtraTexture = 2;
constexpr int s_iPosition = s_iNoExtraTexture | ViewPortFilter::RequirePosition;

test::PlainMesh Cylinder()
{
    test::PlainMesh m;
    for (unsigned r = 0; r <= s_iRings; ++r)
        for (unsigned i = 0; i < s_iSegments; ++i)
        {
            const float a = 6.2831853f * float(i) / float(s_iSegments);
            m.m_aPositions.emplace_back(std::cos(a), 4.0f * float(r) / float(s_iRings), std::sin(a));
        }
    for (unsigned r = 0; r < s_iRings; ++r)
        for (unsigned i = 0; i < s_iSegments; ++i)
        {
            const unsigned j = (i + 1) % s_iSegments;
            m.m_aFaces.push_back({r * s_iSegments + i, (r + 1) * s_iSegments + i, (r + 1) * s_iSegments + j, r * s_iSegments + j});
        }
    return m;
}

/// The view over the posed cylinder with one visible filter whose mask the cases set; made
/// on first use and kept to the end of the program.
struct Bench
{
    Bench() : m_cView(800, 600)
    {
        detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR));
        Skeleton::s_pActiveSkeleton = nullptr;
        m_cView.m_pView->m_bShowGrid = false;
        XGeometry *pGeometry = m_cView.m_cScene.AddGeometry(Cylinder());
        auto *pPlacement = dynamic_cast<XTransformation *>(pGeometry->Transformation());
        pPlacement->SetScale(Vector(40.0f, 40.0f, 40.0f));
        pPlacement->SetPosition(Vector(0.0f, -80.0f, 0.0f));
        SubdivisionLevel *pLevel = pGeometry->LowestLevel();
        auto *pData = dynamic_cast<MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), true));
        m_pSkeleton = pData->m_pSkeleton;
        auto *pLower = new Bone(m_pSkeleton, -1);
        m_pSkeleton->AddChild(pLower);
        m_pUpper = new Bone(m_pSkeleton, -1);
        pLower->AddChild(m_pUpper);
        for (unsigned v = 0; v < pData->VertexCount(); ++v)
        {
            const float fUpper = std::clamp(pLevel->VertexPosition(v).y - 1.5f, 0.0f, 1.0f);
            MeshBoneData::VertexData &r = pData->m_aVertexData[v];
            r = MeshBoneData::VertexData();
            r.m_aBones[0] = 1, r.m_aWeights[0] = 1.0f - fUpper;
            r.m_aBones[1] = 2, r.m_aWeights[1] = fUpper;
        }
        m_pUpper->AddRotation(Vector(0, 2, 0), Vector(0, 0, 1), 1.2f);
        m_pFilter = new test::FakeFilter();
        m_pFilter->m_iMask = s_iNoExtraTexture;
        m_pFilter->TreeNode::SetVisible(true);
        m_cView.m_pView->AddFilter(m_pFilter);
        m_cView.Paint();
    }

    /// Posed through the program of the kind (0 matrices, 1 dual quaternions), or unposed.
    void Pose(bool bPosed, int iKind)
    {
        m_pSkeleton->m_bPosingActive = bPosed;
        // A slight uneven scale puts the joint, and so the palette, into matrix mode for good:
        // the dual-quaternion case runs first.
        if (iKind == 0 && m_pUpper->m_iTransformationMode != Bone::tmMatrix)
        {
            Matrix cScale;
            cScale.SetIdentity();
            cScale(0, 0) = 1.01f;
            m_pUpper->AddTransformation(cScale);
        }
        Frame(m_pFilter->m_iMask); // refills the draw data
    }

    /// One full frame of the mask, in seconds.
    double Frame(int iMask)
    {
        m_pFilter->m_iMask = iMask;
        return bench::ViewFrameSeconds(m_cView);
    }

    test::ViewFixture m_cView;
    Skeleton *m_pSkeleton = nullptr;
    Bone *m_pUpper = nullptr;
    test::FakeFilter *m_pFilter = nullptr;
};

Bench *SharedBench()
{
    detail::SetNonInteractive(true);
    if (!test::EnsureWidgetsApplication())
        return nullptr;
    static Bench *s_pBench = new Bench();
    return s_pBench;
}

void BM_PosedFrame(benchmark::State &state)
{
    Bench *pBench = SharedBench();
    if (!pBench)
    {
        state.SkipWithError("no display");
        return;
    }
    const int iKind = int(state.range(0)) == 1 ? 1 : 0;
    double fPosed = 1e9, fUnposed = 1e9, fPosedPass = 1e9, fUnposedPass = 1e9;
    for (auto _ : state)
    {
        pBench->Pose(true, iKind);
        fPosed = std::min(fPosed, pBench->Frame(s_iNoExtraTexture));
        fPosedPass = std::min(fPosedPass, pBench->Frame(s_iPosition));
        pBench->Pose(false, iKind);
        fUnposed = std::min(fUnposed, pBench->Frame(s_iNoExtraTexture));
        fUnposedPass = std::min(fUnposedPass, pBench->Frame(s_iPosition));
    }
    pBench->m_pFilter->m_iMask = s_iNoExtraTexture;
    state.counters["posed ms"] = fPosed * 1e3;
    state.counters["unposed ms"] = fUnposed * 1e3;
    state.counters["posed/unposed"] = fPosed / fUnposed;
    const double fPosedPassOnly = std::max(fPosedPass - fPosed, 1e-9), fUnposedPassOnly = std::max(fUnposedPass - fUnposed, 1e-9);
    state.counters["posed pass ms"] = fPosedPassOnly * 1e3;
    state.counters["unposed pass ms"] = fUnposedPassOnly * 1e3;
    state.counters["pass posed/unposed"] = fPosedPassOnly / fUnposedPassOnly;
}

} // namespace

BENCHMARK(BM_PosedFrame)->ArgName("dual_quaternions")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
