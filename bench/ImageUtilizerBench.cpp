// The image utilizer on one 4096 × 4096 tile: first samples and extra samples stored from 1
// and 2 threads, and the end of a 3-channel 16-bit tile (flip, TIFF save, flip back) beside
// libtiff writing the same pixels scan line by scan line.
#include "BenchSupport.h"

#include "Bakeworks/Component.h"
#include "Bakeworks/ImageLayout.h"
#include "Bakeworks/ImageUtilizer.h"
#include "Bakeworks/TargetLocation.h"

#include "ClassDesc.h"
#include "Error.h"
#include "ImageStore/ImageStore.h"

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
BENCHMARK(StoreFirstSamples)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void StoreExtraSamples(benchmark::State &cState)
{
    Reporting(cState, [&] { Store(cState, 1, 4 * 1024 * 1024); });
}
BENCHMARK(StoreExtraSamples)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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

} // namespace
