// The visible-tile detection in a 1920 × 1080 view through the machine's OpenGL (llvmpipe in
// CI), on a square of 448 × 448 quads (200 704 faces) spread over 4 UV tiles, at accuracy 0.4
// (a 240 × 135 buffer) and 1 (the whole view): the whole run in milliseconds, split into the
// ID pass, the read-back and the histogram, beside one normal frame of the same scene (the
// ratio run / frame should stay at or below 1). And the loader on 1000 tiles beside a plain
// loop that asks and tells the material the same about each tile.
#include "Patchstat/Patchstat.h"
#include "Patchstat/PatchstatPreferences.h"

#include "AttributeFloatRange.h"
#include "BrushOperation.h"
#include "Kernel.h"
#include "RenderTarget.h"
#include "Texture.h"
#include "ViewFrameTime.h"
#include "foundation/Interactivity.h"
#include "plugins/Patchstat/PatchstatDoubles.h"
#include "support/DataFolderScope.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace kalvex;
using Clock = std::chrono::steady_clock;

// Sums steady_clock spans over the iterations and reports their means as counters. The detection
// benchmark builds one textured square and lets one run pass untimed. Each iteration then draws a
// frame, times a whole run, and times a read-back and a histogram pass on buffers of its own. The
// ID pass has no clock: it is what remains of the run after those two. The loader benchmark gives
// one tile table and histogram to the node and to a hand-written loop, resetting the material
// before each.
double Milliseconds(Clock::time_point t0, Clock::time_point t1)
{
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

void Detection(benchmark::State &cState, float fAccuracy)
{
    detail::SetNonInteractive(true);
    if (!test::EnsureWidgetsApplication())
    {
        cState.SkipWithError("no display");
        return;
    }
    constexpr unsigned s_iSide = 448;
    constexpr float s_fSize = 400.0f;
    test::ViewFixture f(1920, 1080);
    test::DataFolderScope cShaders(QStringLiteral(KALVEX_OUTPUT_DIR));
    f.m_pView->m_bShowGrid = false;
    test::TiledMaterial cMaterial({test::UnitCell(0, 0), test::UnitCell(1, 0), test::UnitCell(0, 1), test::UnitCell(1, 1)});
    XGeometry *pGeometry = f.AddSquare(s_iSide, s_fSize);
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    // One texture coordinate per vertex, so the loop over the faces can reuse each corner's vertex
    // index as its coordinate index. The count is set before any coordinate is written.
    pLevel->SetTCCount(pLevel->VertexCount());
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
    {
        // Maps positions from -200 to 200 onto 0 to 2 on both axes: x = -200 gives u = 0, x = 0
        // gives 1 and x = 200 gives 2. The square thus covers the four unit cells the material was
        // given. With 448 quads a side, each cell gets 224 of them and no quad crosses a cell
        // border.
        const Vector p = pLevel->VertexPosition(v);
        pLevel->VertexTC(v) = TC(2.0f * (p.x / s_fSize + 0.5f), 2.0f * (p.y / s_fSize + 0.5f));
    }
    for (unsigned i = 0; i < pLevel->FaceCount(); ++i)
        for (unsigned k = 0; k < 4; ++k)
            pLevel->SetQuadTCI(i, k, pLevel->QuadIndex(i, k));
    pGeometry->SetMaterial(&cMaterial);
    BrushOperation cBrush;
    // The kernel holds a bare pointer to this local brush, so it is cleared at the end of the
    // function, before the brush is destroyed.
    Kernel()->m_pActiveBrush = &cBrush;
    PatchstatPreferences::Register();
    PatchstatPreferences::s_cAccuracy->m_pAttribute->SetValue(fAccuracy, Attribute::tfSilent);
    Patchstat cNode;
    f.Paint();

    SceneView &v = *f.m_pView;
    v.makeCurrent();
    auto &gl = *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
    // The same buffer as the run's, to time its read-back alone.
    const int iShift = int((1.0 - double(fAccuracy)) * 5.0 + 1e-6);
    // Each 0.2 of accuracy below 1 halves both sides once. For 0.4, (1 - 0.4) * 5 comes out just
    // under 3 because 0.4f is not exact; the added 1e-6 keeps the cast from cutting it to 2. The
    // shift of 3 gives 240 × 135, while accuracy 1 gives shift 0 and the full size.
    const int w = 1920 >> iShift, h = 1080 >> iShift;
    auto *pColor = dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass()));
    auto *pTarget = dynamic_cast<RenderTarget *>(Kernel()->CreateClassInstance(RenderTarget::StaticClass()));
    pColor->Create(unsigned(w), unsigned(h), 4, Image::e32float);
    pTarget->Attach(pColor, RenderTarget::slColor0);
    TileTable cTable;
    Store<HistogramEntry> aHistogram(true, "bench histogram");
    (void)cNode.DetectVisibleTiles(cTable, aHistogram); // builds the draw data and the buffer
    v.doneCurrent();

    double fFrame = 0.0, fRun = 0.0, fReadBack = 0.0, fHistogram = 0.0;
    uint64_t iSeen = 0;
    int iRuns = 0;
    // Four floats per pixel, allocated once so that no iteration pays for it: 129,600 floats at
    // 240 × 135 and 8,294,400 at full size.
    std::vector<float> aPixels(size_t(w) * size_t(h) * 4);
    for (auto _ : cState)
    {
        fFrame += bench::ViewFrameSeconds(f) * 1000.0;
        // ViewFrameSeconds ends by releasing the context, so it has to be made current again
        // before any GL call here.
        v.makeCurrent();
        // Drains work that is still queued, so that it is not charged to the run.
        gl.glFinish();
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(cNode.DetectVisibleTiles(cTable, aHistogram));
        // Waits for the run's own GPU work; without this its tail would be counted in the
        // read-back that follows.
        gl.glFinish();
        const auto t1 = Clock::now();
        pTarget->Activate();
        gl.glReadPixels(0, 0, w, h, GL_RGBA, GL_FLOAT, aPixels.data());
        pTarget->Restore();
        const auto t2 = Clock::now();
        // A new histogram with zero counts for each iteration, so counts do not pile up. It is
        // filled between t2 and t3, which no sum includes.
        Store<HistogramEntry> aCopy(true, "bench histogram");
        for (uint32_t i = 0; i < aHistogram.ItemCount(); ++i)
            aCopy.Add(HistogramEntry{i, 0, 100.0f});
        const auto t3 = Clock::now();
        AccumulateHistogram(aPixels.data(), size_t(w) * size_t(h), aCopy, 0.5f, false);
        const auto t4 = Clock::now();
        v.doneCurrent();
        fRun += Milliseconds(t0, t1);
        fReadBack += Milliseconds(t1, t2);
        fHistogram += Milliseconds(t3, t4);
        // Entry ID 0 stands for no tile, as in the plain loop further down, and is left out. The
        // counter shows whether the timed runs saw any tiles at all.
        for (uint32_t i = 0; i < aHistogram.ItemCount(); ++i)
            iSeen += aHistogram[i].m_iTileID != 0 && aHistogram[i].m_iCount > 0;
        ++iRuns;
    }
    cState.counters["faces"] = double(pLevel->FaceCount());
    cState.counters["buffer_w"] = w;
    cState.counters["buffer_h"] = h;
    cState.counters["frame_ms"] = fFrame / iRuns;
    cState.counters["run_ms"] = fRun / iRuns;
    // A difference of sums, so noise in the two separately timed parts shows up here with the
    // opposite sign.
    cState.counters["id_pass_ms"] = (fRun - fReadBack - fHistogram) / iRuns;
    cState.counters["readback_ms"] = fReadBack / iRuns;
    cState.counters["histogram_ms"] = fHistogram / iRuns;
    cState.counters["run_over_frame"] = fRun / fFrame;
    cState.counters["tiles_seen"] = double(iSeen) / iRuns;
    // Both objects were created with this context current and are deleted the same way, the target
    // before the texture attached to it.
    v.makeCurrent();
    delete pTarget;
    delete pColor;
    v.doneCurrent();
    Kernel()->m_pActiveBrush = nullptr;
}

/// Tiles along u, live by a flag each: the least work a material can do per call.
class FlagMaterial : public Material
{
public:
    explicit FlagMaterial(unsigned iTiles) : m_aLive(iTiles, false) {}
    // The cell's lower u is the index into the flags. There is no bounds check, so cells must lie
    // within 0 to the tile count minus 1.
    bool IsTextureTileLive(const AxisAlignedBoundingBox &cArea) override { return m_aLive[size_t(cArea.low.x)]; }
    void SetTextureTileLive(const AxisAlignedBoundingBox &cArea, bool bLive, int) override
    {
        m_aLive[size_t(cArea.low.x)] = bLive;
    }
    std::vector<bool> m_aLive;
};

void LoadThousandTiles(benchmark::State &cState)
{
    constexpr unsigned s_iTiles = 1000;
    FlagMaterial cMaterial(s_iTiles);
    Store<TileInfo> aTiles(true, "bench tiles");
    // A placeholder at index 0, so that the tile with ID t + 1 sits at index t + 1 and an ID can
    // index the table directly.
    aTiles.Add(TileInfo());
    Store<HistogramEntry> aHistogram(true, "bench histogram");
    aHistogram.Add(HistogramEntry{0, 5000, 100.0f});
    // 334 of the 1000 tiles (t = 0, 3, ... 999) get a count of 0. The other 666 get 1000 - t, from
    // 999 at t = 1 down to 2 at t = 998, so a seen tile never ends up with 0.
    for (unsigned t = 0; t < s_iTiles; ++t)
    {
        aTiles.Add(TileInfo{t, test::UnitCell(int(t), 0), &cMaterial, 1, 1024, 0, 1});
        // Every third tile unseen, the others seen at full detail.
        aHistogram.Add(HistogramEntry{t + 1, t % 3 == 0 ? 0u : 1000u - t, 0.0005f});
    }
    Patchstat cNode;
    double fLoader = 0.0, fPlain = 0.0;
    int iRuns = 0;
    for (auto _ : cState)
    {
        std::fill(cMaterial.m_aLive.begin(), cMaterial.m_aLive.end(), false);
        const auto t0 = Clock::now();
        cNode.LoadTiles(aTiles, aHistogram);
        const auto t1 = Clock::now();
        // Without this second reset the plain loop would find the tiles as the loader left them
        // and have less to tell the material.
        std::fill(cMaterial.m_aLive.begin(), cMaterial.m_aLive.end(), false);
        const auto t2 = Clock::now();
        for (uint32_t h = 0; h < aHistogram.ItemCount(); ++h)
        {
            const HistogramEntry &e = aHistogram[h];
            if (e.m_iTileID == 0)
                continue;
            const TileInfo &t = aTiles[e.m_iTileID];
            // Each tile is asked about once. With all flags reset, the 334 unseen tiles are asked
            // and left alone, and the 666 seen ones are asked and then switched on.
            if (e.m_iCount == 0 && t.m_pMaterial->IsTextureTileLive(t.m_cArea))
                t.m_pMaterial->SetTextureTileLive(t.m_cArea, false, 0);
            else if (e.m_iCount != 0 && !t.m_pMaterial->IsTextureTileLive(t.m_cArea))
                t.m_pMaterial->SetTextureTileLive(t.m_cArea, true, 0);
        }
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(cMaterial.m_aLive);
        fLoader += Milliseconds(t0, t1);
        fPlain += Milliseconds(t2, t3);
        ++iRuns;
    }
    cState.counters["tiles"] = s_iTiles;
    cState.counters["loader_ms"] = fLoader / iRuns;
    cState.counters["plain_loop_ms"] = fPlain / iRuns;
    cState.counters["loader_over_plain"] = fLoader / fPlain;
}

} // namespace

BENCHMARK(LoadThousandTiles)->Unit(benchmark::kMicrosecond);
// The time the library prints for an iteration also covers the frame, the extra read-back and the
// histogram copy; the counters hold the separate figures.
BENCHMARK_CAPTURE(Detection, accuracy_0_4, 0.4f)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(Detection, accuracy_1, 1.0f)->Unit(benchmark::kMillisecond)->Iterations(10);
