// The joint display in an 800 × 600 view through the machine's OpenGL (llvmpipe under the test
// command's X server): one frame with a 255-joint skeleton drawn and 20,000 faces highlighted,
// beside the same frame with the display off, in milliseconds ended with glFinish, and what the
// joints alone and the faces alone add; and finding
// the joint under the cursor among 255 joints, beside a plain loop of 255 projections through
// the same camera, in microseconds. The best of the iterations, since other work on the
// machine only ever adds to them.
#include "Kernel.h"
#include "Rovez/Bone.h"
#include "Rovez/Displayer.h"
#include "Rovez/MeshBoneData.h"
#include "Rovez/Skeleton.h"
#include "Transformation.h"
#include "foundation/DataDirectory.h"
#include "foundation/Interactivity.h"
#include "render/XCamera.h"
#include "render/sceneview/SceneViewFixture.h"
#include "subdivision/XSubdivisionLevel.h"
#include "ViewFrameTime.h"

#include <QtCore/QDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace {

using namespace kalvex;

constexpr int s_iDisplayJoints = 254; // and the skeleton itself: 255 slots
constexpr unsigned s_iDisplayHighlighted = 20000;

/// The view over a square of 200 × 200 quads with a skeleton of 255 joints in a chain that
/// winds over it; the display set up with the square's first 20,000 faces highlighted.
struct DisplayBench
{
    DisplayBench() : m_cView(800, 600)
    {
        detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR));
        QDir::setCurrent(QStringLiteral(KALVEX_OUTPUT_DIR));
        Skeleton::s_pActiveSkeleton = nullptr;
        m_cView.m_pView->m_bShowGrid = false;
        XGeometry *pGeometry = m_cView.AddSquare(200, 160.0f);
        XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
        auto *pData = dynamic_cast<MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), true));
        m_pSkeleton = pData->m_pSkeleton;
        Bone *pParent = m_pSkeleton;
        for (int i = 0; i < s_iDisplayJoints; ++i)
        {
            auto *pJoint = new Bone(m_pSkeleton, -1);
            const float a = 0.15f * float(i);
            pJoint->m_vPivot = Vector(70.0f * std::cos(a) * float(i) / s_iDisplayJoints, 70.0f * std::sin(a) * float(i) / s_iDisplayJoints,
                                      0.1f * float(i));
            pParent->AddChild(pJoint);
            pParent = pJoint;
        }
        Skeleton::s_pActiveSkeleton = m_pSkeleton;
        m_pDisplay = new Displayer();
        for (unsigned f = 0; f < s_iDisplayHighlighted; ++f)
            m_pDisplay->m_aLoopFaces[0].push_back(f);
        m_pDisplay->m_pLoopMesh[0].SetValue(pLevel, Attribute::tfSilent);
        m_pDisplay->SetActive(true);
        m_cView.Paint();
    }

    ~DisplayBench()
    {
        delete m_pDisplay;
        Skeleton::s_pActiveSkeleton = nullptr;
    }
    DisplayBench(const DisplayBench &) = delete;
    DisplayBench &operator=(const DisplayBench &) = delete;

    double Frame(bool bDisplay)
    {
        m_pDisplay->m_bActive = bDisplay;
        return bench::ViewFrameSeconds(m_cView);
    }

    test::ViewFixture m_cView;
    Skeleton *m_pSkeleton = nullptr;
    Displayer *m_pDisplay = nullptr;
};

/// Made anew by each benchmark and gone when it ends: a view fixture kept for the whole program
/// would stay the current scene under the scenes that later benchmarks make and drop.
std::unique_ptr<DisplayBench> MakeDisplayBench()
{
    detail::SetNonInteractive(true);
    if (!test::EnsureWidgetsApplication())
        return nullptr;
    return std::make_unique<DisplayBench>();
}

void BM_DisplayerFrame(benchmark::State &state)
{
    const std::unique_ptr<DisplayBench> pBench = MakeDisplayBench();
    if (!pBench)
    {
        state.SkipWithError("no display");
        return;
    }
    // Also the joints alone (no faces highlighted) and the faces alone (no active skeleton),
    // which tell where the time goes.
    Displayer &d = *pBench->m_pDisplay;
    const QVector<unsigned> aFaces = d.m_aLoopFaces[0];
    double fOn = 1e9, fOff = 1e9, fJoints = 1e9, fFaces = 1e9;
    for (auto _ : state)
    {
        fOn = std::min(fOn, pBench->Frame(true));
        fOff = std::min(fOff, pBench->Frame(false));
        d.m_aLoopFaces[0].clear();
        fJoints = std::min(fJoints, pBench->Frame(true));
        d.m_aLoopFaces[0] = aFaces;
        Skeleton::s_pActiveSkeleton = nullptr;
        fFaces = std::min(fFaces, pBench->Frame(true));
        Skeleton::s_pActiveSkeleton = pBench->m_pSkeleton;
    }
    d.m_bActive = true;
    state.counters["display ms"] = fOn * 1e3;
    state.counters["off ms"] = fOff * 1e3;
    state.counters["added ms"] = (fOn - fOff) * 1e3;
    state.counters["joints added ms"] = (fJoints - fOff) * 1e3;
    state.counters["faces added ms"] = (fFaces - fOff) * 1e3;
}

void BM_DisplayerPicking(benchmark::State &state)
{
    const std::unique_ptr<DisplayBench> pBench = MakeDisplayBench();
    if (!pBench)
    {
        state.SkipWithError("no display");
        return;
    }
    const Camera &cCamera = *pBench->m_cView.Camera();
    const Transformation *pPlacement = pBench->m_pSkeleton->TransformationNode();
    const int iRounds = 200;
    double fPick = 1e9, fLoop = 1e9;
    float fSink = 0.0f;
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        for (int r = 0; r < iRounds; ++r)
            fSink += pBench->m_pDisplay->SetMousePosition(0.5f + 0.001f * float(r % 7), 0.5f) != nullptr;
        fPick = std::min(fPick, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / iRounds);
        t0 = std::chrono::steady_clock::now();
        for (int r = 0; r < iRounds; ++r)
            for (const Bone *pBone : pBench->m_pSkeleton->m_aBones)
                if (pBone)
                    fSink += cCamera.Project(pPlacement->TransformToWorld(pBone->Pivot(), 1.0f)).x;
        fLoop = std::min(fLoop, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / iRounds);
    }
    benchmark::DoNotOptimize(fSink);
    state.counters["pick us"] = fPick * 1e6;
    state.counters["projections us"] = fLoop * 1e6;
    state.counters["pick/projections"] = fPick / fLoop;
}

} // namespace

BENCHMARK(BM_DisplayerFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_DisplayerPicking)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
