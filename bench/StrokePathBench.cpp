// One Sculpt stroke through the program's own path, without a window: a 1024 × 1024-quad grid
// of 2 × 2 units subdivided once (4,194,304 faces, range 1) or twice (16,777,216 faces,
// range 2), the brush size an import fits to it, and 60 pointer moves across 0.36 of a
// 1280 × 1024 view through the controller (its dab spacing between moves, its picks, the
// brush's dabs with their undo records and normals), each move followed by the chunk refill
// that the mesh renderer does before the next frame. Printed per level and thread count:
// time per pointer move (median, p95), dabs per move, patch faces per dab, CPU seconds per
// move, the release (the undo step), and the same dabs through the brush's `AddPatch` alone
// (what bench_sculpt measures), with the ratio of CPU per face-dab of the two. The brush uses
// no more threads than the cores other processes left idle when the stroke began; those are
// printed beside the thread count.
//
// With KALVEX_STROKE_SURFACE_REFERENCE naming a directory, the surface after the 8-thread
// stroke is written there on the first run ("stroke-level<N>.bin", positions as floats) and
// compared vertex by vertex on later runs, so that a build can be checked against an earlier
// one.
#include "Briskcarve/Briskcarve.h"
#include "Briskcarve/BriskcarveTools.h"

#include "BenchSupport.h"
#include "HeadlessStroke.h"
#include "BrushOperation.h"
#include "ChunkIndex.h"
#include "Kernel.h"
#include "MeshChunks.h"
#include "MeshRenderer.h"
#include "PickerLS.h"
#include "Preferences.h"
#include "SurfacePoint.h"
#include "brush/Brush.h"
#include "foundation/Interactivity.h"
#include "gui/GuiApplication.h"
#include "interaction/GUIInterface.h"
#include "interaction/InterfaceWidgets.h"
#include "interaction/StrokeEnvironment.h"
#include "scene/FittedToolSize.h"
#include "scene/SceneTestSupport.h"

#include <benchmark/benchmark.h>

#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kalvex;

constexpr unsigned s_iGridQuads = 1024;
constexpr int s_iViewWidth = 1280, s_iViewHeight = 1024;
/// World units per pixel: the grid's 2 units span 960 pixels of the view.
constexpr float s_fPixelsPerUnit = 480.0f;
constexpr int s_iMoves = 60;
constexpr float s_fStrokeWidth = 0.36f;

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double PercentileOf(std::vector<double> a, double p)
{
    std::sort(a.begin(), a.end());
    return a.empty() ? 0.0 : a[std::min(a.size() - 1, size_t(p * double(a.size())))];
}

/// The 1024 × 1024-quad grid centred on the origin, 2 units wide.
test::PlainMesh StrokeGrid()
{
    test::PlainMesh m = test::Grid(s_iGridQuads, s_iGridQuads);
    const float fScale = 2.0f / float(s_iGridQuads);
    for (Vector &p : m.m_aPositions)
        p = Vector(p.x * fScale - 1.0f, p.y * fScale - 1.0f, 0.0f);
    return m;
}

/// Draw data kept as the mesh renderer keeps it (chunks, and the index from notices to
/// chunks), refilled for the marked chunks once per frame; no OpenGL.
class ChunkRefillRenderer : public MeshRenderer
{
public:
    explicit ChunkRefillRenderer(Mesh &cMesh, unsigned iBlockShift) : m_cMesh(cMesh)
    {
        m_aChunks = detail::BuildChunks(cMesh, m_cOptions);
        m_cIndex.Build(cMesh, m_aChunks, iBlockShift);
    }
    void OnVertexPositionChange(unsigned iVertex, unsigned iFace) override
    {
        m_bAll = m_bAll || !m_cIndex.Mark(iVertex, iFace);
    }
    void OnMeshChange() override { m_bAll = true; }
    float LODLevel() const override { return 1.0f; }
    /// What the next frame refills; returns the chunks refilled.
    size_t Refill()
    {
        std::vector<uint32_t> aWhich = m_cIndex.TakeMarkedChunks();
        if (m_bAll)
        {
            aWhich.resize(m_aChunks.size());
            std::iota(aWhich.begin(), aWhich.end(), 0u);
            m_bAll = false;
        }
        detail::RefillChunks(m_cMesh, m_cOptions, m_aChunks, aWhich);
        return aWhich.size();
    }

private:
    Mesh &m_cMesh;
    detail::ChunkOptions m_cOptions;
    std::vector<detail::MeshChunk> m_aChunks;
    detail::ChunkIndex m_cIndex;
    bool m_bAll = false;
};

/// An orthographic view of the grid from above: pixel (x, y) looks at world
/// ((x − 640) / 480, (512 − y) / 480), and finds the face there with its current height.
class GridViewEnvironment : public bench::HeadlessStrokeEnvironment
{
public:
    explicit GridViewEnvironment(XSubdivisionLevel &cLevel) : m_cLevel(cLevel)
    {
        m_iCells = unsigned(std::lround(std::sqrt(double(cLevel.FaceCount()))));
        m_aFaceOfCell.assign(size_t(m_iCells) * m_iCells, 0u);
        for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        {
            Vector c(0.0f, 0.0f, 0.0f);
            for (unsigned k = 0; k < 4; ++k)
                c += cLevel.QuadVertexPosition(f, k);
            m_aFaceOfCell[CellOf(c.x * 0.25f, c.y * 0.25f)] = f;
        }
    }

    bool ViewRectangle(QRect &outRectangle) const override
    {
        outRectangle = QRect(0, 0, s_iViewWidth, s_iViewHeight);
        return true;
    }
    void PickInView(PickerLS &outHits, float fX, float fY) override
    {
        outHits.Clear();
        const float x = (fX - 0.5f * s_iViewWidth) / s_fPixelsPerUnit;
        const float y = (0.5f * s_iViewHeight - fY) / s_fPixelsPerUnit;
        if (std::fabs(x) >= 1.0f || std::fabs(y) >= 1.0f)
            return;
        const unsigned f = m_aFaceOfCell[CellOf(x, y)];
        Vector c(0.0f, 0.0f, 0.0f);
        for (unsigned k = 0; k < 4; ++k)
            c += m_cLevel.QuadVertexPosition(f, k);
        const Vector u = m_cLevel.QuadVertexPosition(f, 2) - m_cLevel.QuadVertexPosition(f, 0);
        const Vector v = m_cLevel.QuadVertexPosition(f, 3) - m_cLevel.QuadVertexPosition(f, 1);
        Vector n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
        n = n * (1.0f / std::max(n.Length(), 1e-20f));
        const Vector p(x, y, 0.25f * c.z);
        outHits.AddHit(&m_cLevel, f, p, n, 1.0f, 0);
        m_aPicks.push_back(Pick{f, p});
    }
    bool Project(const Vector &cWorld, bool, Vector &outScreen) const override
    {
        // Normalised: −1 to 1 across the view's width and height.
        outScreen = Vector(2.0f * cWorld.x * s_fPixelsPerUnit / s_iViewWidth,
                           2.0f * cWorld.y * s_fPixelsPerUnit / s_iViewHeight, 0.0f);
        return true;
    }
    Vector CameraRight() const override { return Vector(1.0f, 0.0f, 0.0f); }
    Vector CameraUp() const override { return Vector(0.0f, 1.0f, 0.0f); }
    bool CameraPick(bool, float fX, float fY, PickHit &outHit) override
    {
        PickerLS cHits;
        PickInView(cHits, fX, fY);
        if (!cHits.m_bHasHits)
            return false;
        outHit = *cHits.Hit(0);
        return true;
    }

    /// Every pick answered, in order: the hits the stroke's dabs went to.
    struct Pick
    {
        unsigned m_iFace;
        Vector m_cPosition;
    };
    std::vector<Pick> m_aPicks;

private:
    size_t CellOf(float x, float y) const
    {
        auto Cell = [this](float t) {
            return std::min(m_iCells - 1, unsigned(std::max(0.0f, (t + 1.0f) * 0.5f * float(m_iCells))));
        };
        return size_t(Cell(y)) * m_iCells + Cell(x);
    }

    XSubdivisionLevel &m_cLevel;
    unsigned m_iCells = 0;
    std::vector<unsigned> m_aFaceOfCell;
};

struct StrokeRun
{
    std::vector<double> m_aMoveMs;
    std::vector<double> m_aMoveCpu;
    double m_fDabs = 0.0;
    double m_fPatchFaces = 0.0;
    double m_fRefillMs = 0.0;
    double m_fChunks = 0.0;
    double m_fReleaseMs = 0.0;
    int m_iFreeCores = 0; ///< the brush's cap on its threads in the stroke (0: none)
    std::vector<float> m_aSurface;
};

/// The level, the controller with the sculpt brush of the fitted size, and the renderer.
struct StrokePathScene
{
    explicit StrokePathScene(unsigned iSubdivisions)
    {
        m_pGeometry = m_cScene.AddGeometry(StrokeGrid(), iSubdivisions + 1);
        m_pLevel = m_pGeometry->GetHighestLevel();
        // Subdividing makes the new level the one the tools work on.
        m_pGeometry->SetActiveLevel(m_pLevel);
        m_pLevel->RecalculateNormals(true);
        m_aStart.assign(m_pLevel->VertexArray(), m_pLevel->VertexArray() + m_pLevel->VertexCount());
        m_pEnvironment = std::make_unique<GridViewEnvironment>(*m_pLevel);
        m_pPreviousEnvironment = GUI::StrokeEnvironment::Install(m_pEnvironment.get());
        m_pPreviousWidgets = GUI::Interface::SetWidgets(&m_cWidgets);
        // The renderer draws blocks of the faces of one base face (2^(2 × subdivisions)).
        m_pRenderer = new ChunkRefillRenderer(*m_pLevel, 2 * iSubdivisions);
        m_pLevel->AddChild(m_pRenderer);

        BriskcarveTools::Register();
        m_pInterface = std::make_unique<GUI::Interface>();
        m_cBrush.m_pBrushClass = Briskcarve::StaticClass();
        m_cBrush.m_sKind = QStringLiteral("Sculpt Tools");
        m_cBrush.m_sConfigurationName = QStringLiteral("Sculpt");
        m_pInterface->SelectBrush(&m_cBrush, false);
        m_pInterface->SetBrushSize(detail::FittedToolSize(m_pLevel->BoundingBox()));
        Briskcarve &b = Brush();
        b.SetStrokeSmoothing(false, 0.0f);
        b.SetSteadyStroke(false, 0.0f);
    }
    ~StrokePathScene()
    {
        m_pInterface->SelectBrush(static_cast<::Brush *>(nullptr), false);
        m_pInterface.reset();
        GUI::Interface::SetWidgets(m_pPreviousWidgets);
        GUI::StrokeEnvironment::Install(m_pPreviousEnvironment);
    }
    StrokePathScene(const StrokePathScene &) = delete;
    StrokePathScene &operator=(const StrokePathScene &) = delete;

    Briskcarve &Brush() const { return *static_cast<Briskcarve *>(m_pInterface->CurrentOperation()); }

    void Restore()
    {
        std::copy(m_aStart.begin(), m_aStart.end(), m_pLevel->VertexArray());
        m_pRenderer->OnMeshChange();
        m_pRenderer->Refill();
    }

    std::vector<float> Surface() const
    {
        std::vector<float> a;
        a.reserve(3 * size_t(m_pLevel->VertexCount()));
        for (unsigned v = 0; v < m_pLevel->VertexCount(); ++v)
        {
            const Vector p = m_pLevel->VertexPosition(v);
            a.insert(a.end(), {p.x, p.y, p.z});
        }
        return a;
    }

    /// The pointer's position of move i (0 is the press), as fractions of the view.
    static float MoveX(int i) { return 0.5f - 0.5f * s_fStrokeWidth + s_fStrokeWidth * float(i) / float(s_iMoves); }
    static constexpr float s_fMoveY = 0.47f;

    /// The whole stroke through the controller: press, 60 moves, release.
    StrokeRun Program(int iThreads)
    {
        omp_set_num_threads(iThreads);
        Restore();
        StrokeRun o;
        m_pEnvironment->m_aPicks.clear();
        uint64_t iDabsBefore = m_pLevel->CollectionID();
        GUI::Interface &c = *m_pInterface;
        for (int i = 0; i <= s_iMoves; ++i)
        {
            c.SetNormalizedCursor(MoveX(i), s_fMoveY);
            const double fCpu = CpuSeconds();
            const auto t0 = std::chrono::steady_clock::now();
            c.StrokeInput(i == 0, 0);
            const auto t1 = std::chrono::steady_clock::now();
            o.m_fChunks += double(m_pRenderer->Refill());
            const auto t2 = std::chrono::steady_clock::now();
            if (i == 0)
                continue;
            o.m_aMoveMs.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
            o.m_aMoveCpu.push_back(CpuSeconds() - fCpu);
            o.m_fRefillMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
            const uint64_t iDabs = m_pLevel->CollectionID() - iDabsBefore;
            iDabsBefore = m_pLevel->CollectionID();
            o.m_fDabs += double(iDabs);
            // The patches the move's last dab listed.
            o.m_fPatchFaces += double(iDabs) * double(Brush().m_cWalk.m_aList.size()) * double(Brush().m_iPatchFaceCount);
        }
        o.m_iFreeCores = Brush().m_iFreeCoresCap;
        const auto tRelease = std::chrono::steady_clock::now();
        c.EndStroke(false);
        o.m_fReleaseMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tRelease).count();
        o.m_fDabs /= s_iMoves;
        o.m_fPatchFaces /= std::max(1.0, o.m_fDabs * s_iMoves);
        o.m_fRefillMs /= s_iMoves;
        o.m_fChunks /= s_iMoves;
        o.m_aSurface = Surface();
        return o;
    }

    /// The dabs of the last program stroke through the brush alone, as bench_sculpt runs
    /// them: the time and CPU of each `AddPatch`.
    StrokeRun KernelAlone(int iThreads, const std::vector<GridViewEnvironment::Pick> &aPicks)
    {
        omp_set_num_threads(iThreads);
        Restore();
        StrokeRun o;
        Briskcarve &b = Brush();
        const float fSize = b.BrushSize(), fStrength = b.BrushStrength();
        b.BeginStroke(m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        for (const GridViewEnvironment::Pick &cPick : aPicks)
        {
            SurfacePoint cHit;
            cHit.Fill(m_pLevel, cPick.m_iFace, cPick.m_cPosition, false);
            AxisAlignedBoundingBox cBox;
            const double fCpu = CpuSeconds();
            const auto t0 = std::chrono::steady_clock::now();
            b.AddPatch(&cHit, cPick.m_cPosition, fSize, 1.0f, fStrength, cBox);
            o.m_aMoveMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            o.m_aMoveCpu.push_back(CpuSeconds() - fCpu);
        }
        b.EndStroke();
        return o;
    }

    test::SceneFixture m_cScene;
    std::unique_ptr<Preferences> m_pPreferences = std::make_unique<Preferences>();
    XGeometry *m_pGeometry = nullptr;
    XSubdivisionLevel *m_pLevel = nullptr;
    std::vector<Vertex> m_aStart;
    std::unique_ptr<GridViewEnvironment> m_pEnvironment;
    GUI::StrokeEnvironment *m_pPreviousEnvironment = nullptr;
    bench::SilentInterfaceWidgets m_cWidgets;
    GUI::InterfaceWidgets *m_pPreviousWidgets = nullptr;
    ChunkRefillRenderer *m_pRenderer = nullptr;
    ::Brush m_cBrush{QStringLiteral("Sculpt"), QStringLiteral("Sculpt"), ::Brush::s_iClassBrushType};
    std::unique_ptr<GUI::Interface> m_pInterface;
};

/// The surface against the reference file of the level: written when missing, else
/// compared; returns the line to print.
std::string CheckReferenceSurface(unsigned iSubdivisions, const std::vector<float> &aSurface)
{
    const char *pDirectory = std::getenv("KALVEX_STROKE_SURFACE_REFERENCE");
    if (!pDirectory || !*pDirectory)
        return "no reference (KALVEX_STROKE_SURFACE_REFERENCE unset)";
    const std::string sPath = std::string(pDirectory) + "/stroke-level" + std::to_string(iSubdivisions) + ".bin";
    std::ifstream cIn(sPath, std::ios::binary);
    if (!cIn)
    {
        std::ofstream cOut(sPath, std::ios::binary);
        cOut.write(reinterpret_cast<const char *>(aSurface.data()), std::streamsize(aSurface.size() * sizeof(float)));
        return cOut ? "reference written to " + sPath : "reference not written to " + sPath;
    }
    std::vector<float> aReference(aSurface.size());
    cIn.read(reinterpret_cast<char *>(aReference.data()), std::streamsize(aReference.size() * sizeof(float)));
    if (!cIn || cIn.peek() != std::ifstream::traits_type::eof())
        return "reference " + sPath + " has another size: DIFFERENT";
    double fMax = 0.0;
    for (size_t i = 0; i < aSurface.size(); ++i)
        fMax = std::max(fMax, double(std::fabs(aSurface[i] - aReference[i])));
    char aLine[256];
    std::snprintf(aLine, sizeof aLine, "against %s: max |difference| %.3g, within 1e-6: %s", sPath.c_str(), fMax,
                  fMax <= 1e-6 ? "yes" : "NO");
    return aLine;
}

double Sum(const std::vector<double> &a)
{
    return std::accumulate(a.begin(), a.end(), 0.0);
}

void PrintProgram(int iThreads, const StrokeRun &o)
{
    std::printf("  program, %d thr (free cores %d): move p50 %7.2f p95 %7.2f ms, %4.2f dabs/move, %8.0f patch faces/dab, CPU %6.1f ms/move, "
                "refill %5.2f ms/move (%5.1f chunks), release %6.1f ms\n",
                iThreads, o.m_iFreeCores, PercentileOf(o.m_aMoveMs, 0.5), PercentileOf(o.m_aMoveMs, 0.95), o.m_fDabs, o.m_fPatchFaces,
                1000.0 * Sum(o.m_aMoveCpu) / double(o.m_aMoveCpu.size()), o.m_fRefillMs, o.m_fChunks, o.m_fReleaseMs);
}

void PrintKernel(int iThreads, const StrokeRun &o, const StrokeRun &cProgram)
{
    // CPU per face-dab: the program's per dab of its moves against the brush's alone per dab.
    const double fProgramCpuPerDab = Sum(cProgram.m_aMoveCpu) / std::max(1.0, cProgram.m_fDabs * s_iMoves);
    const double fKernelCpuPerDab = Sum(o.m_aMoveCpu) / double(std::max<size_t>(1, o.m_aMoveCpu.size()));
    const double fFaces = std::max(1.0, cProgram.m_fPatchFaces);
    std::printf("  brush alone, %d thr: dab p50 %7.2f p95 %7.2f ms, CPU %6.1f ms/dab; CPU per face-dab: program %.1f ns, "
                "brush alone %.1f ns, ratio %.2f (target <= 2)\n",
                iThreads, PercentileOf(o.m_aMoveMs, 0.5), PercentileOf(o.m_aMoveMs, 0.95), 1000.0 * fKernelCpuPerDab,
                1e9 * fProgramCpuPerDab / fFaces, 1e9 * fKernelCpuPerDab / fFaces, fProgramCpuPerDab / fKernelCpuPerDab);
}

void StrokePath(benchmark::State &cState)
{
    bench::QuietLog cLog;
    detail::SetNonInteractive(true);
    test::GuiApplication();
    const unsigned iSubdivisions = unsigned(cState.range(0));
    for (auto _ : cState)
    {
        StrokePathScene s(iSubdivisions);
        std::printf("%u faces, %u vertices, brush size %g (fitted), %u cores, resident %.0f MB\n", s.m_pLevel->FaceCount(),
                    s.m_pLevel->VertexCount(), double(s.Brush().BrushSize()), std::thread::hardware_concurrency(),
                    bench::StatusMegabytes("VmRSS:"));
        // One stroke first: the first stroke on a fresh level pays for pages that every later
        // one finds mapped.
        s.Program(8);
        const StrokeRun cEight = s.Program(8);
        PrintProgram(8, cEight);
        const std::vector<GridViewEnvironment::Pick> aPicks = s.m_pEnvironment->m_aPicks;
        PrintKernel(8, s.KernelAlone(8, aPicks), cEight);
        const StrokeRun cOne = s.Program(1);
        PrintProgram(1, cOne);
        PrintKernel(1, s.KernelAlone(1, aPicks), cOne);
        std::printf("  1 and 8 threads identical: %s; 8 threads %s\n", cOne.m_aSurface == cEight.m_aSurface ? "yes" : "NO",
                    CheckReferenceSurface(iSubdivisions, cEight.m_aSurface).c_str());
        std::printf("  target on 8 threads: move p95 %.2f ms against %d ms - %s; resident %.0f MB (peak %.0f MB)\n",
                    PercentileOf(cEight.m_aMoveMs, 0.95), iSubdivisions == 1 ? 8 : 16,
                    PercentileOf(cEight.m_aMoveMs, 0.95) <= (iSubdivisions == 1 ? 8.0 : 16.0) ? "met" : "not met",
                    bench::StatusMegabytes("VmRSS:"), bench::StatusMegabytes("VmHWM:"));
    }
}
BENCHMARK(StrokePath)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
