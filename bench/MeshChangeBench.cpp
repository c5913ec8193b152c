// Change records and face enumeration at sculpting sizes: adding 1 M vertices to a change and
// adding them again, finishing the change, the thread-safe add from 1, 2 and 8 threads, the
// region walk over a 1 M-face grid and 10 000 small dab walks.
#include "support/TestMeshes.h"
#include "FaceEnumerator.h"
#include "MeshChange.h"
#include "mesh/XMesh.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr unsigned s_iCells = 1000;          // faces per row and column: 1 M faces
constexpr unsigned s_iPoints = s_iCells + 1; // vertices per row and column
constexpr unsigned s_iAdds = 1000000;

XMesh &Grid()
{
    static std::unique_ptr<XMesh> s_pMesh;
    if (s_pMesh)
        return *s_pMesh;
    s_pMesh = std::make_unique<XMesh>(s_iCells * s_iCells, s_iPoints * s_iPoints, 0u, 0u, true);
    kalvex::test::SetGridVertices(*s_pMesh, s_iCells, 1.0f, false);
    kalvex::test::SetGridQuads(*s_pMesh, s_iCells, false);
    return *s_pMesh;
}

/// The vertices in index order (a stroke sweeping the level row by row) or scattered.
const std::vector<unsigned> &Order(bool bScattered)
{
    static std::vector<unsigned> s_aOrders[2];
    std::vector<unsigned> &aOrder = s_aOrders[bScattered ? 1 : 0];
    if (aOrder.empty())
    {
        for (unsigned v = 0; v < s_iAdds; ++v)
            aOrder.push_back(v);
        if (bScattered)
            std::shuffle(aOrder.begin(), aOrder.end(), std::mt19937(7));
    }
    return aOrder;
}

/// One untimed stroke over every vertex (with its undo step), so that the restore buffer and
/// the modified vertex buffer have their room: they keep it from stroke to stroke, and only a
/// mesh's first large stroke pays for growing them (on this machine mostly the cost of
/// touching fresh memory).
void WarmUp(XMesh &cMesh)
{
    std::unique_ptr<kalvex::MeshChange> pChange(cMesh.StartChange());
    for (unsigned v : Order(false))
        pChange->Add(v, 0);
    pChange->Finish(true, false);
}

void MeshChangeAddMillion(benchmark::State &cState)
{
    XMesh &cMesh = Grid();
    WarmUp(cMesh);
    const auto &aOrder = Order(cState.range(0) != 0);
    for (auto _ : cState)
    {
        std::unique_ptr<kalvex::MeshChange> pChange(cMesh.StartChange());
        for (unsigned v : aOrder)
            benchmark::DoNotOptimize(&pChange->Add(v, 0));
        cState.PauseTiming();
        pChange->Finish(false, false);
        cState.ResumeTiming();
    }
    cState.counters["adds/s"] = benchmark::Counter(double(s_iAdds), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(MeshChangeAddMillion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void MeshChangeAddMillionAgain(benchmark::State &cState)
{
    XMesh &cMesh = Grid();
    const auto &aOrder = Order(cState.range(0) != 0);
    std::unique_ptr<kalvex::MeshChange> pChange(cMesh.StartChange());
    for (unsigned v : aOrder)
        pChange->Add(v, 0);
    for (auto _ : cState)
        for (unsigned v : aOrder)
            benchmark::DoNotOptimize(&pChange->Add(v, 1));
    pChange->Finish(false, false);
}
BENCHMARK(MeshChangeAddMillionAgain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Finishing 1 M records; with the undo step the vertex operation takes every record (the
// built-in interface keeps no history, so nothing is written to a file).
void MeshChangeFinishMillion(benchmark::State &cState)
{
    XMesh &cMesh = Grid();
    WarmUp(cMesh);
    const auto &aOrder = Order(false);
    const bool bUndo = cState.range(0) != 0;
    for (auto _ : cState)
    {
        cState.PauseTiming();
        std::unique_ptr<kalvex::MeshChange> pChange(cMesh.StartChange());
        for (unsigned v : aOrder)
            pChange->Add(v, 0);
        cState.ResumeTiming();
        pChange->Finish(bUndo, false);
    }
}
BENCHMARK(MeshChangeFinishMillion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void ThreadSafeAdd(benchmark::State &cState)
{
    XMesh &cMesh = Grid();
    WarmUp(cMesh);
    const unsigned iThreads = unsigned(cState.range(0));
    const auto &aOrder = Order(false);
    for (auto _ : cState)
    {
        std::vector<std::thread> aThreads;
        for (unsigned t = 0; t < iThreads; ++t)
            aThreads.emplace_back([&, t] {
                bool bMade = false;
                for (unsigned i = t; i < s_iAdds; i += iThreads)
                    cMesh.AddChangeThreadSafe(aOrder[i], 0, bMade);
            });
        for (std::thread &cThread : aThreads)
            cThread.join();
        cState.PauseTiming();
        cMesh.EndChange();
        cState.ResumeTiming();
    }
    cState.counters["adds/s"] = benchmark::Counter(double(s_iAdds), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ThreadSafeAdd)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

class AcceptAll : public kalvex::FaceEnumerator
{
public:
    void Operator(kalvex::Mesh *, unsigned) override { ++m_iFaces; }
    bool Tester(kalvex::Mesh *, unsigned) override { return true; }
    unsigned m_iFaces = 0;
};

void EnumerateMillionFaces(benchmark::State &cState)
{
    XMesh &cMesh = Grid();
    for (auto _ : cState)
    {
        AcceptAll cAll;
        cMesh.EnumerateFaces(s_iCells * (s_iCells / 2) + s_iCells / 2, &cAll, false);
        benchmark::DoNotOptimize(cAll.m_iFaces);
    }
}
BENCHMARK(EnumerateMillionFaces)->Unit(benchmark::kMillisecond)->Iterations(5);

/// Accepts the faces whose centre lies within the dab's radius (10 faces: about 20 across).
class Dab : public kalvex::FaceEnumerator
{
public:
    void Operator(kalvex::Mesh *, unsigned) override { ++m_iFaces; }
    bool Tester(kalvex::Mesh *, unsigned iFace) override
    {
        const float dx = float(iFace % s_iCells) + 0.5f - m_fX;
        const float dy = float(iFace / s_iCells) + 0.5f - m_fY;
        return dx * dx + dy * dy < 100.0f;
    }
    float m_fX = 0.0f, m_fY = 0.0f;
    unsigned m_iFaces = 0;
};

// Dabs along a stroke (each centre a face from the last, winding over the grid) find their
// faces in cache; scattered dabs pay a memory miss for almost every face row.
void EnumerateTenThousandDabs(benchmark::State &cState)
{
    XMesh &cMesh = Grid();
    std::mt19937 cRandom(3);
    std::uniform_int_distribution<unsigned> cCell(20, s_iCells - 20);
    std::vector<unsigned> aCentres;
    for (unsigned i = 0; i < 10000; ++i)
    {
        if (cState.range(0) != 0)
        {
            aCentres.push_back(cCell(cRandom) * s_iCells + cCell(cRandom));
            continue;
        }
        // Rows of 900 dabs, 40 faces apart, each row sweeping back across the grid.
        const unsigned iRow = i / 900, iStep = i % 900;
        const unsigned x = 50 + (iRow % 2 ? 899 - iStep : iStep);
        aCentres.push_back((50 + 40 * iRow) * s_iCells + x);
    }
    unsigned iFaces = 0;
    for (auto _ : cState)
    {
        Dab cDab;
        for (unsigned iFace : aCentres)
        {
            cDab.m_fX = float(iFace % s_iCells) + 0.5f;
            cDab.m_fY = float(iFace / s_iCells) + 0.5f;
            cMesh.EnumerateFaces(iFace, &cDab, false);
        }
        iFaces = cDab.m_iFaces;
    }
    cState.counters["faces/dab"] = double(iFaces) / 10000.0;
}
BENCHMARK(EnumerateTenThousandDabs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
