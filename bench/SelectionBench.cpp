// The selection brush and the mesh selector on a quad grid of 1,000,000 faces.
//
// Stroke: a Faces stroke of 100 patches, each selecting about 5,000 faces (radius 40 face
// widths, centres on a 10 × 10 lattice), alternately selecting and deselecting; printed: ms
// per patch.
// Marquee: the Faces pass of the brush for a box over the left half of a 1920 × 1080 view that
// the grid fills, alternately selecting and deselecting; beside it the marquee brush's own
// vertex pass over the same mesh and marquee. Printed: ms for both and their ratio.
// Selector: `CustomSelector::Select` of all faces with its undo record in the controller's
// undo buffer, alternately selecting and deselecting; beside it a plain loop that sets the
// selected bit of the same faces. Printed: ms for both and their ratio.
// Record: bytes of a stroke's undo record per changed face.
#include "Maskdab/CustomSelector.h"
#include "Maskdab/FacesPerMesh.h"
#include "Maskdab/Maskdab.h"

#include "BenchSupport.h"
#include "SurfacePoint.h"
#include "foundation/Interactivity.h"
#include "interaction/InterfaceFixture.h"
#include "objectmodel/MemoryStream.h"
#include "plugins/marquee/MarqueeFixture.h"
#include "support/TestMeshes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace kalvex::test {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

constexpr unsigned s_iSide = 1000;

/// The 1000 × 1000 face grid, spread over the visible part of the plane z = 0 of a
/// 1920 × 1080 view when bFillView, else one unit per face.
XSubdivisionLevel *AddGrid(SceneFixture &cScene, bool bFillView)
{
    PlainMesh cGrid = Grid(s_iSide, s_iSide);
    if (bFillView)
        for (Vector &p : cGrid.m_aPositions)
            p = Vector((p.x / float(s_iSide) - 0.5f) * 35.4f, (p.y / float(s_iSide) - 0.5f) * 19.9f, 0.0f);
    return cScene.AddGeometry(cGrid)->GetActiveLevel();
}

void Stroke(benchmark::State &cState)
{
    bench::QuietLog cLog;
    detail::SetNonInteractive(true); // no folder question or message box may wait for a user
    SceneFixture cScene;
    XSubdivisionLevel *pLevel = AddGrid(cScene, false);
    Maskdab cBrush;
    std::vector<SurfacePoint> aPoints;
    for (unsigned j = 0; j < 10; ++j)
        for (unsigned i = 0; i < 10; ++i)
        {
            SurfacePoint p;
            p.Fill(pLevel, (50 + 95 * j) * s_iSide + 50 + 95 * i, 0.5f, 0.5f);
            aPoints.push_back(p);
        }
    AxisAlignedBoundingBox cDirty;
    double fTotal = 0.0;
    unsigned iRuns = 0, iChanged = 0;
    for (auto _ : cState)
    {
        const auto t0 = Clock::now();
        cBrush.BeginStroke(pLevel, BrushOperation::Modifier(iRuns % 2 ? Maskdab::s_iInverseModifier : 0),
                           BrushOperation::ttDefault);
        for (const SurfacePoint &p : aPoints)
            cBrush.AddPatch(&p, Vector(0, 0, 0), 40.0f, 1.0f, 1.0f, cDirty);
        cBrush.EndStroke();
        fTotal += Milliseconds(Clock::now() - t0);
        iChanged = cBrush.Record(0).m_aFaces.ItemCount();
        ++iRuns;
    }
    cState.counters["faces_per_patch"] = double(iChanged) / double(aPoints.size());
    cState.counters["ms_per_patch"] = fTotal / iRuns / double(aPoints.size());

    // The record of the last stroke beside an empty brush's.
    detail::MemoryStream cFull, cEmpty;
    cBrush.Serialize(cFull);
    Maskdab cNone;
    cNone.Serialize(cEmpty);
    cState.counters["record_bytes_per_face"] = double(cFull.Bytes().size() - cEmpty.Bytes().size()) / double(iChanged);
}
BENCHMARK(Stroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

/// A marquee brush whose vertex call does nothing but count.
class CountingMarquee : public MarqueeBrush
{
public:
    void ProcessMarqueeVertex(unsigned, unsigned, float) override { ++m_iVertices; }
    float BrushSize() const override { return 0.05f; }
    unsigned m_iVertices = 0;
};

void Marquee(benchmark::State &cState)
{
    bench::QuietLog cLog;
    detail::SetNonInteractive(true); // no folder question or message box may wait for a user
    MarqueeFixture f(1920, 1080);
    XSubdivisionLevel *pLevel = AddGrid(f.m_cScene, true);
    auto fDrag = [](MarqueeBrush &cBrush) {
        *dynamic_cast<AttributeEnumeration *>(cBrush.AttributeByID(QStringLiteral("Mode"))) = int(MarqueeBrush::Box);
        AxisAlignedBoundingBox cDirty;
        cBrush.BeginStroke(nullptr, BrushOperation::mNone, BrushOperation::ttDefault);
        cBrush.MouseMove(0.0f, 0.0f, 0.0f, 0.0f, cDirty);
        cBrush.MouseMove(0.5f, 1.0f, 0.0f, 0.0f, cDirty);
        cBrush.EndStroke();
    };
    Maskdab cBrush;
    fDrag(cBrush);
    const unsigned iSelected = pLevel->SelectedFaceCount();
    CountingMarquee cVertexPass;
    fDrag(cVertexPass);

    double fOurs = 0.0, fVertices = 0.0;
    unsigned iRuns = 0;
    for (auto _ : cState)
    {
        cBrush.m_bInverted.SetValue(iRuns % 2 == 0, Attribute::tfSilent);
        const auto t0 = Clock::now();
        cBrush.ProcessMarquee();
        const auto t1 = Clock::now();
        cVertexPass.ProcessMarquee();
        const auto t2 = Clock::now();
        fOurs += Milliseconds(t1 - t0);
        fVertices += Milliseconds(t2 - t1);
        ++iRuns;
    }
    cState.counters["faces"] = double(pLevel->FaceCount());
    cState.counters["selected"] = double(iSelected);
    cState.counters["faces_ms"] = fOurs / iRuns;
    cState.counters["vertex_pass_ms"] = fVertices / iRuns;
    cState.counters["faces_over_vertex_pass"] = fOurs / fVertices;
}
BENCHMARK(Marquee)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

/// The controller with its undo buffers over a scene holding the grid.
class Controller : public ControllerEnvironment
{
public:
    Controller()
    {
        Make();
        m_pLevel = AddGrid(m_cScene, false);
    }
    ~Controller() override { m_pInterface.reset(); }
    void TestBody() override {}

    SceneFixture m_cScene;
    XSubdivisionLevel *m_pLevel = nullptr;
};

void Selector(benchmark::State &cState)
{
    bench::QuietLog cLog;
    detail::SetNonInteractive(true); // no folder question or message box may wait for a user
    Controller cController;
    XSubdivisionLevel &cLevel = *cController.m_pLevel;
    Store<unsigned int> aAll;
    if (!aAll.SetItemCountForOverwrite(cLevel.FaceCount()))
    {
        cState.SkipWithError("no memory for the face list");
        return;
    }
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        aAll[f] = f;
    CustomSelector cSelector;
    double fOurs = 0.0, fPlain = 0.0;
    unsigned iRuns = 0;
    for (auto _ : cState)
    {
        const bool bSelect = iRuns % 2 == 0;
        const auto t0 = Clock::now();
        cSelector.Select(&cLevel, bSelect, aAll, false);
        const auto t1 = Clock::now();
        for (unsigned f : aAll)
            cLevel.FaceState(f) = static_cast<unsigned char>(bSelect ? (cLevel.FaceState(f) | Topology::stateSelected)
                                                                     : (cLevel.FaceState(f) & ~Topology::stateSelected));
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(cLevel.FaceState(0));
        fOurs += Milliseconds(t1 - t0);
        fPlain += Milliseconds(t2 - t1);
        ++iRuns;
    }
    cState.counters["faces"] = double(cLevel.FaceCount());
    cState.counters["selector_ms"] = fOurs / iRuns;
    cState.counters["plain_ms"] = fPlain / iRuns;
    cState.counters["selector_over_plain"] = fOurs / fPlain;
}
BENCHMARK(Selector)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

} // namespace
} // namespace kalvex::test
