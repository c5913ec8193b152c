// The image utilizer on one 4096 × 4096 tile: first samples and extra samples stored from 1,
// 2 and 4 threads, and the end of a 3-channel 16-bit tile (flip, TIFF save, flip back) beside
// libtiff writing the same pixels scan line by scan line. The tile's post-processing: eight
// edge-bleeding passes around squares covering 30 % of the tile beside a plain 8-neighbour
// dilation of the same coverage, and the anti-aliasing scan of a fully covered tile. The
// samples the post-processing hands to the run are only counted.
#include "BenchSupport.h"

#include "Bakeworks/Component.h"
#include "Bakeworks/ImageLayout.h"
#include "Bakeworks/ImageUtilizer.h"
#include "Bakeworks/Mapper.h"
#include "Bakeworks/PostProcessor.h"
#include "Bakeworks/TargetLocation.h"

#include "ClassDesc.h"
#include "Color.h"
#include "Error.h"
#include "ImageStore/ImageStore.h"
#include "TC.h"
#include "Topology.h"
#include "support/TestLevels.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>
#include <omp.h>
#include <tiffio.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace kalvex;

namespace {

constexpr unsigned s_iSide = 4096;

class FlatComponent : public Component
{
public:
    struct DataInfo DataInfo() const override { return {}; }
    Data DefaultData() const override { return Data{0.0f, 0.0f, 0.0f, 1.0f}; }
};

/// A utilizer on a 4096² image layout writing 16-bit RGB TIFF files into a temporary folder.
struct Tile
{
    Tile()
    {
        // The working images are the image plug-in's, linked into the benchmark.
        if (PreferredDescendant(Image::StaticClass()) != ImageStore::StaticClass())
            std::abort();
        m_cLayout.m_iWidth.SetValue(int(s_iSide), Attribute::tfSilent);
        m_cLayout.m_iHeight.SetValue(int(s_iSide), Attribute::tfSilent);
        m_cUtilizer.m_pComponent = &m_cComponent;
        m_cComponent.m_pUtilizer = &m_cUtilizer;
        m_cUtilizer.m_sSelectedFilter.SetValue(QStringLiteral("TIFF [16 bit, RGB] (*.tif)"), 0);
        m_cUtilizer.m_sFileMask.SetValue(m_cFolder.filePath(QStringLiteral("tile.tif")), Attribute::tfSilent);
        m_cUtilizer.Initialize(&m_cLayout, &m_cComponent);
        m_cUtilizer.OnPhaseEvent(PhaseSectionStart);
    }
    QTemporaryDir m_cFolder;
    ImageLayout m_cLayout;
    FlatComponent m_cComponent;
    ImageUtilizer m_cUtilizer;
};

Tile &SharedTile()
{
    static Tile s_cTile;
    return s_cTile;
}

/// Runs the benchmark body, turning a raised error into the benchmark's error.
template <class F> void Reporting(benchmark::State &cState, F fBody)
{
    try
    {
        fBody();
    }
    catch (Error *pError)
    {
        cState.SkipWithError(pError->Message().toStdString().c_str());
        pError->Discard();
    }
}

/// Stores n samples of the sample number over the tile's texels from the given threads.
void Store(benchmark::State &cState, unsigned iSample, int64_t n)
{
    bench::QuietLog cQuiet;
    Tile &cTile = SharedTile();
    const int iThreads = int(cState.range(0));
    for (auto _ : cState)
    {
#pragma omp parallel for num_threads(iThreads) schedule(static)
        for (int64_t i = 0; i < n; ++i)
        {
            TargetLocation cLocation;
            const auto t = uint32_t(i % (int64_t(s_iSide) * s_iSide));
            cLocation.m_aLayoutWords[0] = (t % s_iSide) | ((t / s_iSide) << 16);
            cLocation.m_aLayoutWords[1] = iSample;
            cTile.m_cUtilizer.StoreData(Data{0.5f, 0.25f, 0.125f, 1.0f}, cLocation, true);
        }
    }
    cState.counters["samples/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
}

void StoreFirstSamples(benchmark::State &cState)
{
    Reporting(cState, [&] { Store(cState, 0, 16 * 1024 * 1024); });
}
BENCHMARK(StoreFirstSamples)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void StoreExtraSamples(benchmark::State &cState)
{
    Reporting(cState, [&] { Store(cState, 1, 4 * 1024 * 1024); });
}
BENCHMARK(StoreExtraSamples)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void SectionEnd16BitTiff(benchmark::State &cState)
{
    bench::QuietLog cQuiet;
    Reporting(cState, [&] {
        Tile cTile;
        for (auto _ : cState)
            cTile.m_cUtilizer.OnPhaseEvent(PhaseSectionEnd);
    });
}
BENCHMARK(SectionEnd16BitTiff)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void LibtiffScanlines(benchmark::State &cState)
{
    QTemporaryDir cFolder;
    const QByteArray aPath = QDir(cFolder.path()).filePath(QStringLiteral("plain.tif")).toLocal8Bit();
    std::vector<uint16_t> aLine(size_t(s_iSide) * 3, 0x8000);
    for (auto _ : cState)
    {
        TIFF *pFile = TIFFOpen(aPath.constData(), "w");
        TIFFSetField(pFile, TIFFTAG_IMAGEWIDTH, s_iSide);
        TIFFSetField(pFile, TIFFTAG_IMAGELENGTH, s_iSide);
        TIFFSetField(pFile, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField(pFile, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(pFile, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(pFile, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(pFile, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(pFile, 0));
        for (unsigned y = 0; y < s_iSide; ++y)
            TIFFWriteScanline(pFile, aLine.data(), y, 0);
        TIFFClose(pFile);
    }
}
BENCHMARK(LibtiffScanlines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// An operation whose image layout holds one 4096² tile of a quad filling the unit square,
/// its texels then emptied outside squares of 32 texels every 58 (30.4 % covered).
struct PostTile
{
    PostTile()
    {
        if (PreferredDescendant(Image::StaticClass()) != ImageStore::StaticClass())
            std::abort();
        m_pLayout = dynamic_cast<ImageLayout *>(m_cMapper.Layout());
        m_pLayout->m_iWidth.SetValue(int(s_iSide), Attribute::tfSilent);
        m_pLayout->m_iHeight.SetValue(int(s_iSide), Attribute::tfSilent);
        m_pLayout->m_iEdgeBleed.SetValue(0, Attribute::tfSilent);
        m_pQuad = test::MakeLevel(test::Grid(1, 1));
        m_pQuad->SetTCCount(4);
        m_pQuad->AddFaceComponent(Topology::compTCI);
        const TC aTCs[4] = {TC(0.0f, 0.0f), TC(1.0f, 0.0f), TC(0.0f, 1.0f), TC(1.0f, 1.0f)};
        for (unsigned t = 0; t < 4; ++t)
        {
            m_pQuad->VertexTC(t) = aTCs[t];
            m_pQuad->SetQuadTCI(0, t, m_pQuad->QuadIndex(0, t));
        }
        m_pLayout->ProcessSurfaces({m_pQuad.get()});
    }
    /// Empties every texel outside the squares.
    void MakeSquares()
    {
        for (unsigned y = 0; y < s_iSide; ++y)
            for (unsigned x = 0; x < s_iSide; ++x)
                if (x % 58 >= 32 || y % 58 >= 32)
                    m_pLayout->SetTexelIndices(x, y, ImageLayout::s_iEmpty, 0);
    }
    bench::QuietLog m_cQuiet;
    Mapper m_cMapper;
    ImageLayout *m_pLayout;
    std::unique_ptr<XSubdivisionLevel> m_pQuad;
};

PostTile &SharedPostTile()
{
    static PostTile s_cTile;
    return s_cTile;
}

class CountingBleeder : public EdgeBleeder
{
public:
    using EdgeBleeder::EdgeBleeder;
    void ProcessTexel(float, float, unsigned, unsigned, unsigned) override { ++m_iSamples; }
    int64_t m_iSamples = 0;
};

void EightBleedingPasses(benchmark::State &cState)
{
    Reporting(cState, [&] {
        PostTile &cTile = SharedPostTile();
        int64_t iSamples = 0;
        for (auto _ : cState)
        {
            cState.PauseTiming();
            cTile.MakeSquares();
            cState.ResumeTiming();
            CountingBleeder cBleeder(cTile.m_pLayout, 8);
            cBleeder.Process(s_iSide, s_iSide);
            iSamples = cBleeder.m_iSamples;
        }
        cState.counters["bled texels"] = double(iSamples);
    });
}
BENCHMARK(EightBleedingPasses)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// Eight passes of the plain dilation: every empty texel with a covered one among its eight
/// neighbours in the previous pass's map is covered.
void PlainDilation(benchmark::State &cState)
{
    std::vector<uint8_t> aStart(size_t(s_iSide) * s_iSide);
    for (unsigned y = 0; y < s_iSide; ++y)
        for (unsigned x = 0; x < s_iSide; ++x)
            aStart[size_t(y) * s_iSide + x] = x % 58 < 32 && y % 58 < 32;
    std::vector<uint8_t> aCovered, aNext;
    int64_t iBled = 0;
    for (auto _ : cState)
    {
        aCovered = aStart;
        aNext = aStart;
        iBled = 0;
        for (int iPass = 0; iPass < 8; ++iPass)
        {
            for (unsigned y = 0; y < s_iSide; ++y)
                for (unsigned x = 0; x < s_iSide; ++x)
                {
                    const size_t i = size_t(y) * s_iSide + x;
                    if (aCovered[i])
                        continue;
                    bool bNear = false;
                    for (int dy = -1; dy <= 1 && !bNear; ++dy)
                        for (int dx = -1; dx <= 1 && !bNear; ++dx)
                        {
                            const int nx = int(x) + dx, ny = int(y) + dy;
                            bNear = nx >= 0 && ny >= 0 && nx < int(s_iSide) && ny < int(s_iSide) &&
                                    aCovered[size_t(ny) * s_iSide + size_t(nx)];
                        }
                    if (bNear)
                    {
                        aNext[i] = 1;
                        ++iBled;
                    }
                }
            aCovered = aNext;
        }
        benchmark::DoNotOptimize(aCovered.data());
    }
    cState.counters["bled texels"] = double(iBled);
}
BENCHMARK(PlainDilation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

class CountingAntiAliaser : public AntiAliaser
{
public:
    using AntiAliaser::AntiAliaser;
    void ProcessTexel(float, float, unsigned, unsigned, unsigned) override { ++m_iSamples; }
    int64_t m_iSamples = 0;
};

/// The scan of a fully covered tile whose displacement image holds squares of height 1 on 0.
void AntiAliasingScan(benchmark::State &cState)
{
    Reporting(cState, [&] {
        PostTile &cTile = SharedPostTile();
        Component *pDisplacement = cTile.m_cMapper.ComponentByClassName(QStringLiteral("DisplacementMap"));
        auto *pUtilizer = pDisplacement ? dynamic_cast<ImageUtilizer *>(pDisplacement->m_pUtilizer) : nullptr;
        if (!pUtilizer)
        {
            cState.SkipWithError("no displacement map");
            return;
        }
        pDisplacement->m_bEnabled.SetValue(true, Attribute::tfSilent);
        for (unsigned y = 0; y < s_iSide; ++y)
            for (unsigned x = 0; x < s_iSide; ++x)
                cTile.m_pLayout->SetTexelIndices(x, y, 0, 0);
        Image *pImage = pUtilizer->m_pImage;
        pImage->Create(s_iSide, s_iSide, 1, Image::e32float, false, PixelDescriptor::MemoryChannelOrder(1));
        for (unsigned y = 0; y < s_iSide; ++y)
            for (unsigned x = 0; x < s_iSide; ++x)
                pImage->SetValueAt(x, y, 0, x % 58 < 32 && y % 58 < 32 ? 1.0f : 0.0f);
        int64_t iSamples = 0;
        for (auto _ : cState)
        {
            CountingAntiAliaser cAliaser(cTile.m_pLayout, 4, 0.01f);
            cAliaser.Process(s_iSide, s_iSide);
            iSamples = cAliaser.m_iSamples;
        }
        pDisplacement->m_bEnabled.SetValue(false, Attribute::tfSilent);
        cState.counters["samples"] = double(iSamples);
    });
}
BENCHMARK(AntiAliasingScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
