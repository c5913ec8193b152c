// The pose tool's own work: 100 mouse moves of one drag in each mode on a joint of a skeleton
// with 4 joints, and the release with its two records, in a 400 × 300 view through a real
// camera (no drawing). Microseconds per move and per release, the best of the iterations.
#include "Kernel.h"
#include "Rovez/Bone.h"
#include "Rovez/BoneManipulator.h"
#include "Rovez/Displayer.h"
#include "Rovez/Skeleton.h"
#include "Scene.h"
#include "Transformation.h"
#include "foundation/Interactivity.h"
#include "foundation/XTransformation.h"
#include "render/SceneViewLink.h"
#include "render/XCamera.h"
#include "scene/SceneTestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace kalvex;

/// The kernel's view services see a 400 × 300 view.
class PoseBenchView : public detail::SceneViewLink
{
public:
    PoseBenchView() : m_pPrevious(detail::SetSceneView(this)) {}
    ~PoseBenchView() override { detail::SetSceneView(m_pPrevious); }
    kalvex::ViewPort *ViewPort() override { return nullptr; }
    int Width() const override { return 400; }
    int Height() const override { return 300; }
    void Redraw() override {}
    void SetMessageOpen(bool) override {}

private:
    detail::SceneViewLink *m_pPrevious;
};

void BM_PoseToolMoves(benchmark::State &state)
{
    detail::SetNonInteractive(true);
    test::SceneFixture cScene;
    PoseBenchView cView;
    auto *pCamera = new XCamera();
    cScene.m_pScene->AddCamera(pCamera);
    cScene.m_pScene->SetActiveCamera(pCamera);
    auto *pPlacement = new XTransformation();
    auto *pSkeleton = new Skeleton();
    pPlacement->AddChild(pSkeleton);
    Matrix m;
    m.SetIdentity();
    m(3, 2) = -8.0f;
    pPlacement->SetLocalToWorldMatrix(m);
    Bone *pParent = pSkeleton;
    for (int i = 0; i < 4; ++i)
    {
        auto *pJoint = new Bone(pSkeleton, -1);
        pJoint->m_vPivot = Vector(0.0f, float(i), 0.0f);
        pParent->AddChild(pJoint);
        pParent = pJoint;
    }
    Bone *pJoint = pSkeleton->Bone(3);
    pSkeleton->SelectBone(pJoint, false);
    Skeleton::s_pActiveSkeleton = pSkeleton;
    Displayer cDisplay;
    Skeleton *pPreviousSkeleton = nullptr;
    Displayer *pPreviousDisplay = Skeleton::s_pDisplayer;
    Skeleton::s_pDisplayer = &cDisplay;
    const Vector p = pCamera->Project(pPlacement->TransformToWorld(pJoint->Pivot(), 1.0f));
    const float x = (p.x + 1.0f) * 0.5f, y = (1.0f - p.y) * 0.5f;
    const int iMode = int(state.range(0));
    // Modes by the press: on the joint (turn freely, or scale with the middle button) or beside it.
    const bool bOnJoint = iMode == BoneManipulator::mRotateFreely || iMode == BoneManipulator::mScale;
    const int iTrigger = iMode == BoneManipulator::mTranslate || iMode == BoneManipulator::mScale ? 1 : 0;
    double fMove = 1e9, fRelease = 1e9;
    AxisAlignedBoundingBox cDirty;
    for (auto _ : state)
    {
        BoneManipulator cPose;
        const float fX = bOnJoint ? x : x + 0.2f, fY = bOnJoint ? y : y + 0.2f;
        cDisplay.SetMousePosition(fX, fY);
        cPose.MouseMove(fX, fY, 1.0f, 0.0f, cDirty);
        cPose.BeginStroke(nullptr, BrushOperation::mNone, BrushOperation::TriggerType(iTrigger));
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 1; i <= 100; ++i)
            cPose.MouseMove(fX + 0.001f * float(i), fY + 0.0005f * float(i), 1.0f, 0.0f, cDirty);
        fMove = std::min(fMove, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 100.0);
        t0 = std::chrono::steady_clock::now();
        cPose.EndStroke();
        fRelease = std::min(fRelease, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    Skeleton::s_pDisplayer = pPreviousDisplay;
    Skeleton::s_pActiveSkeleton = pPreviousSkeleton;
    state.counters["move us"] = fMove * 1e6;
    state.counters["release us"] = fRelease * 1e6;
}

} // namespace

BENCHMARK(BM_PoseToolMoves)->ArgName("mode")->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Iterations(20)->Unit(benchmark::kMicrosecond);
