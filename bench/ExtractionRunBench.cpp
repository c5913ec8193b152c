// The run of a map extraction without its parts' own work: a layout that hands over 10 M
// locations on one target (with batches one after the other, and ahead where the run finds
// that it pays), a locator that answers one fixed source point, one component that answers a
// constant and a utilizer that sums what it gets. 1, 2 and 8 threads: locations per second,
// the batches, the time in each phase (with batches ahead, "hand-over s" is the time the
// hand-over runs while no batch is processed), the peak resident growth of the run (its two
// record arrays) and the best run on one thread against the best on more. Beside it, the
// memory-bandwidth floor: a plain OpenMP loop that copies records of the same sizes between
// two arrays of a million, as often as the run has batches.
#include "BenchSupport.h"

#include "Bakeworks/Component.h"
#include "Bakeworks/ExtractionRecords.h"
#include "Bakeworks/Layout.h"
#include "Bakeworks/Locator.h"
#include "Bakeworks/Mapper.h"
#include "Bakeworks/TargetLocation.h"
#include "Bakeworks/Utilizer.h"

#include "subdivision/XSubdivisionLevel.h"
#include "support/TestMeshes.h"

#include <benchmark/benchmark.h>

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

using namespace kalvex;

namespace {

constexpr uint32_t s_iLocations = 10000000;
using Clock = std::chrono::steady_clock;

/// Seconds spent between the phase events of the run, by phase.
struct PhaseClock
{
    void Mark(PhaseEventType ePhase)
    {
        const Clock::time_point t = Clock::now();
        if (m_iLast >= 0)
            m_aSeconds[m_iLast] += std::chrono::duration<double>(t - m_tLast).count();
        m_tLast = t;
        m_iLast = ePhase;
        m_iBatches += ePhase == PhaseLocateStart ? 1 : 0;
    }
    double m_aSeconds[5] = {};
    int m_iLast = -1;
    Clock::time_point m_tLast;
    int m_iBatches = 0;
};

class ConstantComponent : public Component
{
public:
    Data ProcessSurfacePoint(const TargetLocation &, const SurfacePoint &) override { return Data{0.5f, 0.25f, 1.0f, 1.0f}; }
    void OnPhaseEvent(PhaseEventType ePhase) override { m_pClock->Mark(ePhase); }
    PhaseClock *m_pClock = nullptr;
};

/// Sums per thread, on lines of their own.
class SummingUtilizer : public Utilizer
{
public:
    void StoreData(const Data &cValue, const TargetLocation &, bool) override
    {
        m_aSums[size_t(omp_get_thread_num()) % 64].m_fSum += double(cValue.r);
    }
    double Sum() const
    {
        double f = 0;
        for (const auto &c : m_aSums)
            f += c.m_fSum;
        return f;
    }
    struct alignas(64) ThreadSum
    {
        double m_fSum = 0;
    };
    ThreadSum m_aSums[64];
};

class CountLayout : public kalvex::Layout
{
public:
    explicit CountLayout(bool bAhead) : m_bAhead(bAhead) {}
    unsigned Prepare() override { return s_iLocations; }
    void ProcessSurfaces(const QVector<SubdivisionLevel *> &aTargets) override
    {
        SubdivisionLevel *pTarget = aTargets.value(0);
        const unsigned iFaces = pTarget->FaceCount();
        BeginSection();
        SetBatchesAhead(m_bAhead);
        TargetLocation cLocation;
        for (uint32_t i = 0; i < s_iLocations; ++i)
        {
            cLocation.Fill(pTarget, i % iFaces, 0.5f, 0.5f, 1.0f);
            cLocation.m_aLayoutWords[0] = i;
            ProcessSurfacePoint(cLocation);
        }
        SetBatchesAhead(false);
        EndSection();
    }
    bool m_bAhead;
};

class FixedLocator : public Locator
{
public:
    bool LocateSurfacePoint(SurfacePoint &cSource, const TargetLocation &) override
    {
        cSource = m_cPoint;
        return true;
    }
    SurfacePoint m_cPoint;
};

/// The operation with the four parts above over a 16 × 16 grid target and source.
struct Run : Mapper
{
    explicit Run(bool bAhead)
    {
        m_pLevel = std::make_unique<XSubdivisionLevel>(256u, 289u, 0u, 0u, true);
        test::SetGridVertices(*m_pLevel, 16, 1.0f, false);
        test::SetGridCorners(*m_pLevel, 16, false);
        SetTargetCount(1);
        SetTarget(0, m_pLevel.get());
        SetSourceCount(1);
        SetSource(0, m_pLevel.get());
        for (Component *pComponent : m_aComponents)
            FreeComponent(pComponent);
        auto *pComponent = new ConstantComponent();
        pComponent->m_pClock = &m_cClock;
        pComponent->m_bEnabled.SetValue(true, Attribute::tfSilent);
        pComponent->m_pMapper = this;
        pComponent->m_pExtraction = this;
        m_pUtilizer = new SummingUtilizer();
        m_pUtilizer->m_pComponent = pComponent;
        pComponent->m_pUtilizer = m_pUtilizer;
        m_aComponents = {pComponent};
        kalvex::Layout *pOldLayout = Layout();
        InstallLayout(new CountLayout(bAhead));
        delete pOldLayout;
        Locator *pOldLocator = GetLocator();
        auto *pLocator = new FixedLocator();
        pLocator->m_cPoint.Fill(m_pLevel.get(), 3, 0.5f, 0.5f);
        InstallLocator(pLocator);
        delete pOldLocator;
    }
    std::unique_ptr<XSubdivisionLevel> m_pLevel;
    SummingUtilizer *m_pUtilizer = nullptr;
    PhaseClock m_cClock;
};

void WholeRun(benchmark::State &cState)
{
    bench::QuietLog cQuiet;
    omp_set_num_threads(int(cState.range(0)));
    Run cRun(cState.range(1) != 0);
    bench::PeakGrowth cPeak;
    double fPeak = 0, fSeconds = 1e9;
    for (auto _ : cState)
    {
        cRun.m_cClock = PhaseClock();
        cPeak.Start();
        const Clock::time_point t0 = Clock::now();
        cRun.Execute(false);
        fSeconds = std::min(fSeconds, std::chrono::duration<double>(Clock::now() - t0).count());
        fPeak = cPeak.Growth();
    }
    benchmark::DoNotOptimize(cRun.m_pUtilizer->Sum());
    const double fRuns = double(cState.iterations());
    cState.counters["locations/s"] = benchmark::Counter(double(s_iLocations) * fRuns, benchmark::Counter::kIsRate);
    cState.counters["batches"] = double(cRun.m_cClock.m_iBatches);
    cState.counters["locate s"] = cRun.m_cClock.m_aSeconds[PhaseLocateStart];
    cState.counters["compute s"] = cRun.m_cClock.m_aSeconds[PhaseProcessStart];
    cState.counters["hand-over s"] = cRun.m_cClock.m_aSeconds[PhaseProcessEnd] + cRun.m_cClock.m_aSeconds[PhaseSectionStart];
    cState.counters["peak MB"] = fPeak;
    // The best run on one thread comes first in the same program run, under the same load.
    static double s_fOneThread = 0.0;
    if (cState.range(0) == 1)
        s_fOneThread = fSeconds;
    else if (s_fOneThread > 0.0 && fSeconds > 0.0)
    {
        cState.counters["x 1 thread"] = s_fOneThread / fSeconds;
        cState.counters["target x 1 thread on 8"] = 4.0;
    }
    omp_set_num_threads(omp_get_num_procs());
}
BENCHMARK(WholeRun)
    ->ArgNames({"threads", "ahead"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Args({8, 0})
    ->Args({8, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// The floor: both record arrays written and read once per location, in batches of a million.
void RecordCopyFloor(benchmark::State &cState)
{
    const int iThreads = int(cState.range(0));
    std::vector<LocationRecord> aFrom(Mapper::s_iBatchCapacity), aTo(Mapper::s_iBatchCapacity);
    std::vector<SourceRecord> aSourceFrom(Mapper::s_iBatchCapacity), aSourceTo(Mapper::s_iBatchCapacity);
    for (auto _ : cState)
        for (uint32_t b = 0; b < s_iLocations / Mapper::s_iBatchCapacity; ++b)
        {
#pragma omp parallel for num_threads(iThreads) schedule(static)
            for (int i = 0; i < int(Mapper::s_iBatchCapacity); ++i)
            {
                aTo[size_t(i)] = aFrom[size_t(i)];
                aSourceTo[size_t(i)] = aSourceFrom[size_t(i)];
            }
            benchmark::DoNotOptimize(aTo.data());
            benchmark::DoNotOptimize(aSourceTo.data());
        }
    cState.counters["locations/s"] =
        benchmark::Counter(double(s_iLocations) * double(cState.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(RecordCopyFloor)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
