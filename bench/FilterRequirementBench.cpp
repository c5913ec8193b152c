// The scene view's filter texture passes on a grid of 1 M quads at 800 × 600 through the
// machine's OpenGL (llvmpipe in CI). Each iteration times, side by side under the same load,
// a frame with the passes asked for and its reference frame:
//   normal, face_normal, position, linear_depth, all_four: the frame with those passes against
//     the frame without any extra texture; "extra ms" is the passes' own cost per frame;
//   mask_changing_each_frame: a frame whose requirement mask has just changed (targets
//     rebuilt, then all four passes) against a frame of the same mask left unchanged.
// Milliseconds per frame, each ended with glFinish; the best of the iterations, since other
// work on the machine only ever adds to them. The scene and the view are made once for all
// cases (the grid, its draw data and the pass programs take far longer than a frame), and a
// frame after every mask change not timed as such brings the targets up to date.
#include "Kernel.h"
#include "ViewPortFilter.h"
#include "foundation/Interactivity.h"
#include "render/XCamera.h"
#include "render/sceneview/FakeFilters.h"
#include "render/sceneview/SceneViewFixture.h"
#include "ViewFrameTime.h"
#include "foundation/DataDirectory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace kalvex;

constexpr int s_iNoExtraTexture = 2;
constexpr int s_iAllFour = 2 | 16 | 32 | 512 | 1024;

/// The view over the grid with one visible filter whose mask the cases set; made on first use
/// and kept to the end of the program.
struct Bench
{
    Bench() : m_cView(800, 600)
    {
        // After the view's preferences, which set the data folder up themselves.
        detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR));
        m_cView.AddSquare(1000, 400.0f);
        m_pFilter = new test::FakeFilter();
        m_pFilter->m_iMask = s_iAllFour;
        m_pFilter->TreeNode::SetVisible(true);
        m_cView.m_pView->AddFilter(m_pFilter);
        m_cView.Paint(); // sizes the view, builds the draw data, the targets and all programs
    }

    /// One full frame of the mask, in seconds.
    double Frame(int iMask)
    {
        m_pFilter->m_iMask = iMask;
        return bench::ViewFrameSeconds(m_cView);
    }

    test::ViewFixture m_cView;
    test::FakeFilter *m_pFilter = nullptr;
};

Bench *SharedBench()
{
    detail::SetNonInteractive(true); // no message box or folder dialog may wait for a user
    if (!test::EnsureWidgetsApplication())
        return nullptr;
    static Bench *s_pBench = new Bench();
    return s_pBench;
}

void Report(benchmark::State &cState, double fFrame, double fReference)
{
    cState.counters["frame ms"] = fFrame * 1000.0;
    cState.counters["reference ms"] = fReference * 1000.0;
    cState.counters["extra ms"] = (fFrame - fReference) * 1000.0;
    cState.counters["frame/reference"] = fFrame / fReference;
}

/// The passes of iMask against the frame without extra textures.
void Passes(benchmark::State &cState, int iMask)
{
    Bench *pBench = SharedBench();
    if (!pBench)
    {
        cState.SkipWithError("no display");
        return;
    }
    double fBest = 1e9, fReference = 1e9;
    for (auto _ : cState)
    {
        pBench->Frame(s_iNoExtraTexture);
        fReference = std::min(fReference, pBench->Frame(s_iNoExtraTexture));
        pBench->Frame(iMask);
        fBest = std::min(fBest, pBench->Frame(iMask));
    }
    Report(cState, fBest, fReference);
}

/// A frame that changes the mask to all four against one that keeps all four.
void MaskChange(benchmark::State &cState)
{
    Bench *pBench = SharedBench();
    if (!pBench)
    {
        cState.SkipWithError("no display");
        return;
    }
    double fChanging = 1e9, fUnchanged = 1e9;
    for (auto _ : cState)
    {
        pBench->Frame(s_iAllFour);
        fUnchanged = std::min(fUnchanged, pBench->Frame(s_iAllFour));
        pBench->Frame(s_iNoExtraTexture);
        fChanging = std::min(fChanging, pBench->Frame(s_iAllFour));
    }
    Report(cState, fChanging, fUnchanged);
}

} // namespace

BENCHMARK_CAPTURE(Passes, normal, s_iNoExtraTexture | 16)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK_CAPTURE(Passes, face_normal, s_iNoExtraTexture | 1024)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK_CAPTURE(Passes, position, s_iNoExtraTexture | 32)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK_CAPTURE(Passes, linear_depth, s_iNoExtraTexture | 512)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK_CAPTURE(Passes, all_four, s_iAllFour)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(MaskChange)->Name("mask_changing_each_frame")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
