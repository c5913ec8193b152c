// The face-count reduction on dense quad meshes: a grid of base quads subdivided twice or
// three times, up to the default limit of 100 000 faces. Each run reduces a fresh copy.
#include "Latticer/KalvexLatticer.h"

#include "AttributeInstance.h"
#include "Preferences.h"
#include "foundation/DocumentsFolder.h"
#include "foundation/Interactivity.h"
#include "plugins/Latticer/LatticerMeshes.h"

#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kalvex;

namespace {

/// Preferences with the reduction on and no lower limit, in a temporary documents folder.
struct ReductionSettings
{
    ReductionSettings()
    {
        detail::SetNonInteractive(true);
        detail::SetDocumentsFolder(m_cDocuments.path());
        m_pPreferences = std::make_unique<Preferences>();
        KalvexLatticer::RegisterPreferences();
        dynamic_cast<AttributeInstance<bool> *>(m_pPreferences->AttributeByID(QStringLiteral("Enable preprocessing on load")))
            ->SetValue(true, 0);
        dynamic_cast<AttributeInstance<int> *>(
            m_pPreferences->AttributeByID(QStringLiteral("Preprocessing face count lower limit")))
            ->SetValue(0, 0);
    }
    QTemporaryDir m_cDocuments;
    std::unique_ptr<Preferences> m_pPreferences;
};

void BM_Reduce(benchmark::State &cState)
{
    static ReductionSettings s_cSettings;
    const test::PlainMesh cMesh =
        test::Subdivided(test::Grid(unsigned(cState.range(0)), unsigned(cState.range(0))), unsigned(cState.range(1)));
    for (auto _ : cState)
    {
        cState.PauseTiming();
        auto pMesh = test::MakeXMesh(cMesh);
        cState.ResumeTiming();
        benchmark::DoNotOptimize(pMesh->ChildByClass(Latticer::StaticClass(), true));
        cState.PauseTiming();
        pMesh.reset();
        cState.ResumeTiming();
    }
    cState.counters["faces"] = double(cMesh.m_aFaces.size());
}

// Base grids of 39² and 79² quads twice subdivided (24 336 and 99 856 faces), 39² three times
// (97 344 faces).
BENCHMARK(BM_Reduce)->Args({39, 2})->Args({79, 2})->Args({39, 3})->Unit(benchmark::kMillisecond);

} // namespace
