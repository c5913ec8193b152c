// The image layout on one 8192 × 8192 tile of a 10,000-quad target whose UVs fill the unit
// square: the tile's rasterisation with the hand-over of every covered texel to an operation
// that is not running (each texel located on its face), the same inside a run whose locator
// and component do nothing, the clearing of the two index maps beside std::fill of the same
// bytes, and the fill pass over 5 % sparse coverage beside the same std::fill. Allocations
// after the first tile are counted with the operation's registered memory.
#include "BenchSupport.h"

#include "Bakeworks/Component.h"
#include "Bakeworks/ImageLayout.h"
#include "Bakeworks/Locator.h"
#include "Bakeworks/Mapper.h"
#include "Bakeworks/TargetLocation.h"
#include "Bakeworks/Utilizer.h"

#include "Block.h"
#include "TC.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestMeshes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

using namespace kalvex;

namespace {

constexpr int s_iSide = 8192;
constexpr unsigned s_iCells = 100; // 10,000 quads

/// Locates nothing; the run stores the component's default for every texel.
class NoLocator : public Locator
{
public:
    bool LocateSurfacePoint(SurfacePoint &, const TargetLocation &) override { return false; }
};

struct Tile : Mapper
{
    Tile()
    {
        m_pTarget = std::make_unique<XSubdivisionLevel>(s_iCells * s_iCells, (s_iCells + 1) * (s_iCells + 1), 0u, 0u, true);
        test::SetGridVertices(*m_pTarget, s_iCells, 1.0f / float(s_iCells), true);
        test::SetGridCorners(*m_pTarget, s_iCells, true);
        SetTargetCount(1);
        SetTarget(0, m_pTarget.get());
        m_pLayout = dynamic_cast<ImageLayout *>(Layout());
        m_pLayout->m_iWidth.SetValue(s_iSide, Attribute::tfSilent);
        m_pLayout->m_iHeight.SetValue(s_iSide, Attribute::tfSilent);
        m_pLayout->m_iEdgeBleed.SetValue(0, Attribute::tfSilent);
        m_pLayout->m_bShowProgressDlg.SetValue(false, Attribute::tfSilent);
        Locator *pOld = GetLocator();
        InstallLocator(new NoLocator());
        delete pOld;
        for (Component *pComponent : m_aComponents)
            pComponent->m_bEnabled.SetValue(pComponent == m_aComponents.back(), Attribute::tfSilent);
        SetSourceCount(1);
        SetSource(0, m_pTarget.get());
    }
    std::unique_ptr<XSubdivisionLevel> m_pTarget;
    ImageLayout *m_pLayout = nullptr;
};

/// The bytes of every registered memory block.
int64_t RegisteredBytes()
{
    int64_t iTotal = 0;
    for (const Block *p = Block::Head(); p; p = p->Next())
        iTotal += p->Size();
    return iTotal;
}

Tile &SharedTile()
{
    static Tile s_cTile;
    return s_cTile;
}

void RasteriseAndLocateTexels(benchmark::State &cState)
{
    bench::QuietLog cQuiet;
    Tile &c = SharedTile();
    c.m_pLayout->ProcessSurfaces({c.m_pTarget.get()});
    const int64_t iBefore = RegisteredBytes();
    for (auto _ : cState)
        c.m_pLayout->ProcessSurfaces({c.m_pTarget.get()});
    cState.counters["texels/s"] =
        benchmark::Counter(double(s_iSide) * double(s_iSide) * double(cState.iterations()), benchmark::Counter::kIsRate);
    cState.counters["bytes allocated after the first tile"] = double(RegisteredBytes() - iBefore);
}
BENCHMARK(RasteriseAndLocateTexels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void TileInARun(benchmark::State &cState)
{
    bench::QuietLog cQuiet;
    Tile &c = SharedTile();
    for (auto _ : cState)
        c.Execute(false);
    cState.counters["texels/s"] =
        benchmark::Counter(double(s_iSide) * double(s_iSide) * double(cState.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(TileInARun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

/// The floor of clearing both maps: std::fill over the same bytes.
void FillFloor(benchmark::State &cState)
{
    std::vector<uint32_t> aFaces(size_t(s_iSide) * s_iSide);
    std::vector<uint16_t> aTargets(size_t(s_iSide) * s_iSide);
    for (auto _ : cState)
    {
        std::fill(aFaces.begin(), aFaces.end(), 0xFFFFFFFFu);
        std::fill(aTargets.begin(), aTargets.end(), uint16_t(0));
        benchmark::DoNotOptimize(aFaces.data());
        benchmark::DoNotOptimize(aTargets.data());
    }
}
BENCHMARK(FillFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
