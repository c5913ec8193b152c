// The per-face set-up's sample preview drawn over a real 3D view of 1280 × 1024 on the
// machine's OpenGL (llvmpipe under the test command's X server): a square of 316 × 316 quads
// (99,856 faces) with faces of nine sizes, handled by the set-up's controller. Each iteration
// times, side by side under the same load, the whole frame with the preview drawn at the
// view's overlay step and the same frame without it; the preview's own cost is the one less
// the other. Milliseconds per frame, each ended with glFinish; the best of the iterations,
// since other work on the machine only ever adds to them. The first frame with the preview,
// which builds its buffers and view-sized textures, is not timed.
#include "BenchSupport.h"
#include "Kernel.h"
#include "Preferences.h"
#include "Ptexcanvas/Ptexcanvas.h"
#include "Ptexcanvas/PtexcanvasDialogs.h"
#include "Ptexcanvas/PtexcanvasPreferences.h"
#include "Ptexcanvas/PtexSamplePreview.h"
#include "Ptexcanvas/UVGenerator.h"
#include "Stratasheet/TextureSetMixer.h"
#include "ViewFrameTime.h"
#include "foundation/DataDirectory.h"
#include "foundation/Interactivity.h"
#include "render/sceneview/SceneViewFixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

using namespace kalvex;

constexpr unsigned s_iSquareCells = 316;

/// Dialogs that do nothing but own the preview, drawn while it is switched on.
class PreviewOnlyDialogs : public PtexcanvasDialogs
{
public:
    void AskNoTextureCoordinates() override {}
    void AskPaintLayers(Geometry &) override {}
    void ShowTransfer() override {}
    void ShowHelp(bool) override {}
    void OpenResolutionDialog(int) override {}
    bool IsResolutionDialogOpen() const override { return false; }
    void RunResolutionAction(ResolutionAction) override {}
    void CloseResolutionDialog() override {}
    bool HasPreview() const override { return m_bOn; }
    void DrawPreview() override { m_cPreview.Draw(); }
    void DeletePreview() override { m_bOn = false; }
    PtexSamplePreview *Preview() override { return &m_cPreview; }

    bool m_bOn = false;
    PtexSamplePreview m_cPreview;
};

/// The view over the handled square; made on first use and kept to the end of the program.
struct PreviewViewBench
{
    PreviewViewBench() : m_cView(1280, 1024)
    {
        // The preview mixes through the layer stack's mixer and its shaders, as in the program.
        [[maybe_unused]] const ClassDesc *volatile pMixer = TextureSetMixer::StaticClass();
        detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR));
        ptexcanvas::RegisterPreferences();
        m_cView.m_pView->m_bShowGrid = false;
        XGeometry *pGeometry = m_cView.AddSquare(s_iSquareCells, 120.0f);
        XSubdivisionLevel &cLevel = *pGeometry->GetLowestLevel();
        test::GiveSquareUVs(cLevel, 120.0f);
        m_cView.m_cScene.m_pScene->SetActiveGeometry(pGeometry);
        m_cController.SetName(QStringLiteral("Ptexcanvas"));
        Ptexcanvas::SetInstance(&m_cController);
        auto pDialogs = std::make_unique<PreviewOnlyDialogs>();
        m_pDialogs = pDialogs.get();
        m_cController.InstallDialogs(std::move(pDialogs));
        m_iMeshes = m_cController.CollectMeshes();
        cLevel.SetPtexcanvasStatus(1);
        auto *pGenerator = dynamic_cast<UVGenerator *>(UVGenerator::CreateInstances(1));
        cLevel.AddChild(pGenerator);
        pGenerator->SetUVTileSize(2048);
        // Nine sizes: u and v exponents 3, 4 or 5.
        for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
            pGenerator->SetFaceSize(f, 8u << (f % 3), 8u << ((f / 3) % 3));
        m_iFaces = cLevel.FaceCount();
        m_cView.Paint();
        // The samples are made in the view's context, where the preview draws them.
        m_cView.m_pView->makeCurrent();
        PtexSamplePreview &cPreview = m_pDialogs->m_cPreview;
        cPreview.SetLevel(6);
        cPreview.Clear(1);
        cPreview.SetGenerator(0, pGenerator);
        m_cView.m_pView->doneCurrent();
        m_pDialogs->m_bOn = true;
        bench::ViewFrameSeconds(m_cView); // builds the preview's buffers and textures
    }
    ~PreviewViewBench() { Ptexcanvas::SetInstance(nullptr); }
    PreviewViewBench(const PreviewViewBench &) = delete;
    PreviewViewBench &operator=(const PreviewViewBench &) = delete;

    /// One full frame with or without the preview, in seconds.
    double Frame(bool bPreview)
    {
        m_pDialogs->m_bOn = bPreview;
        return bench::ViewFrameSeconds(m_cView);
    }

    bench::QuietLog m_cLog;
    test::ViewFixture m_cView;
    Ptexcanvas m_cController;
    PreviewOnlyDialogs *m_pDialogs = nullptr;
    int m_iMeshes = 0;
    unsigned m_iFaces = 0;
};

PreviewViewBench *SharedPreviewViewBench()
{
    detail::SetNonInteractive(true);
    if (!test::EnsureWidgetsApplication())
        return nullptr;
    static PreviewViewBench *s_pBench = new PreviewViewBench();
    return s_pBench;
}

void BM_PreviewFrame(benchmark::State &cState)
{
    PreviewViewBench *pBench = SharedPreviewViewBench();
    if (!pBench)
    {
        cState.SkipWithError("no display");
        return;
    }
    if (pBench->m_iMeshes != 1 || pBench->m_pDialogs->m_cPreview.VertexBuffer(0) == 0)
    {
        cState.SkipWithError("the preview did not draw the square");
        return;
    }
    double fWith = 1e9, fWithout = 1e9;
    for (auto _ : cState)
    {
        fWith = std::min(fWith, pBench->Frame(true));
        fWithout = std::min(fWithout, pBench->Frame(false));
    }
    pBench->m_pDialogs->m_bOn = true;
    cState.counters["faces"] = double(pBench->m_iFaces);
    cState.counters["with preview ms"] = fWith * 1e3;
    cState.counters["plain frame ms"] = fWithout * 1e3;
    cState.counters["preview ms"] = std::max(fWith - fWithout, 0.0) * 1e3;
    cState.counters["preview/frame"] = std::max(fWith - fWithout, 0.0) / fWithout;
}

} // namespace

BENCHMARK(BM_PreviewFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
