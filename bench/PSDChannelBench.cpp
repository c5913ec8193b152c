// The paint channel's exchange with layered documents: the layer checksum over a 4096 × 4096
// image with and without the premultiply round trip, beside a plain XOR loop over the same
// words; and the export of a channel of three 2048 × 2048 layers (one document) through the
// panel, beside the image writer alone writing the same converted images. Prints Mpix/s and
// milliseconds per document with the ratios; the goals are 3× (checksum), 10× (with the round
// trip) and 1.5× (export) of the plain figures.

#include "gui/layers/CombinedLayerDialog.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/PSDChannelImages.h"

#include "ImageStore/ImageStore.h"
#include "Error.h"
#include "Kernel.h"
#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"
#include "Texture.h"
#include "foundation/DataDirectory.h"
#include "gui/GuiApplication.h"
#include "mesh/XGeometry.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"
#include "support/gl/GLTestContext.h"
#include "support/paint/ActiveGeometryInterface.h"
#include "support/paint/PaintTestMaterial.h"
#include "texture/KalvexTexturePool.h"

#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace kalvex;
using namespace kalvex::test;

constexpr unsigned s_iChecksumSide = 4096;
constexpr unsigned s_iLayerSide = 2048;

// Collects the results by name while the benchmarks run. The single object below has static
// storage, so its destructor prints the comparisons at normal process exit, after the last
// benchmark.
struct Figures
{
    ~Figures()
    {
        // The ratio is arranged so that above 1 means slower than the plain figure. For rates it
        // is plain / ours: 500 against 1000 Mpix/s gives 2.00. For times it is ours / plain: 150
        // against 100 ms gives 1.50.
        const auto fRatio = [&](const char *pWhat, const char *pOurs, const char *pPlain, bool bRate) {
            // A pair with a missing side, as after a filtered or skipped run, prints nothing.
            // count is used because operator[] would insert a zero.
            if (m_aValues.count(pOurs) && m_aValues.count(pPlain))
                std::printf("%s: %.1f vs %.1f %s, ratio %.2f\n", pWhat, m_aValues[pOurs], m_aValues[pPlain],
                            bRate ? "Mpix/s" : "ms per document",
                            bRate ? m_aValues[pPlain] / m_aValues[pOurs] : m_aValues[pOurs] / m_aValues[pPlain]);
        };
        fRatio("checksum without round trip / plain XOR", "checksum", "xor", true);
        fRatio("checksum with round trip / plain XOR", "checksum round trip", "xor", true);
        fRatio("channel export / writer alone", "export", "writer", false);
    }
    // The keys must match the names passed to Rate and Milliseconds. The library may call a
    // benchmark function several times while it searches for an iteration count; the last call's
    // figure stays.
    std::map<std::string, double> m_aValues;
};
Figures s_cFigures;

// The seed fixes the content, so equal arguments give equal images in each process.
std::unique_ptr<Image> NoiseImage(unsigned iSide, unsigned iSeed)
{
    std::unique_ptr<Image> pImage = GUI::NewExchangeImage();
    pImage->Create(iSide, iSide, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    std::mt19937 cRandom(iSeed);
    for (unsigned y = 0; y < iSide; ++y)
    {
        auto *pRow = static_cast<uint32_t *>(pImage->Data(int(y), true));
        for (unsigned x = 0; x < iSide; ++x)
        {
            // A quarter of the pixels are forced opaque; the others draw their alpha from 0 to
            // 255.
            const uint32_t a = cRandom() % 4 == 0 ? 255u : cRandom() % 256;
            // No colour value exceeds alpha, as premultiplied pixels require, and alpha 0 gives
            // colour 0.
            const uint32_t c = a ? cRandom() % (a + 1) : 0;
            // Alpha sits in the top byte. With a = 100 and c = 60 the lower bytes are 60, 30 and
            // 20, which makes 0x643C1E14.
            pRow[x] = (a << 24) | (c << 16) | ((c / 2) << 8) | (c / 3);
        }
    }
    return pImage;
}

// Checksum and PlainXor share this image, so both run over the same words. Each fetches it before
// its loop, which keeps its creation out of the timings.
Image &ChecksumImage()
{
    static std::unique_ptr<Image> s_pImage = [] {
        // The volatile pointer keeps this otherwise unused reference to ImageStore in the program.
        // It stands before NoiseImage, which needs an image made.
        [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
        return NoiseImage(s_iChecksumSide, 1);
    }();
    return *s_pImage;
}

// Works from the durations summed by the caller, not from the library's clock. Ten runs in 0.5 s
// give 16,777,216 * 10 / 0.5 / 1e6 = 335.5 Mpix/s.
void Rate(benchmark::State &cState, const char *pName, std::chrono::steady_clock::duration cTotal, int64_t iRuns)
{
    const double fSeconds = std::chrono::duration<double>(cTotal).count();
    const double fRate = double(s_iChecksumSide) * s_iChecksumSide * double(iRuns) / fSeconds / 1e6;
    cState.counters["Mpix/s"] = fRate;
    s_cFigures.m_aValues[pName] = fRate;
}

void Checksum(benchmark::State &cState, bool bRoundTrip)
{
    Image &cImage = ChecksumImage();
    // The braces matter: a duration declared without them would start with an indeterminate value.
    std::chrono::steady_clock::duration cTotal{};
    int64_t iRuns = 0;
    for (auto _ : cState)
    {
        const auto t0 = std::chrono::steady_clock::now();
        // DoNotOptimize makes the result count as used, so the call cannot be dropped.
        benchmark::DoNotOptimize(GUI::ImageChecksum(cImage, bRoundTrip));
        cTotal += std::chrono::steady_clock::now() - t0;
        ++iRuns;
    }
    Rate(cState, bRoundTrip ? "checksum round trip" : "checksum", cTotal, iRuns);
}

void PlainXor(benchmark::State &cState)
{
    Image &cImage = ChecksumImage();
    std::chrono::steady_clock::duration cTotal{};
    int64_t iRuns = 0;
    for (auto _ : cState)
    {
        const auto t0 = std::chrono::steady_clock::now();
        // Starts again at zero for each run, so each run does the full pass over the image.
        uint32_t iValue = 0;
        for (unsigned y = 0; y < s_iChecksumSide; ++y)
        {
            // The cast to const picks the read-only overload of Data.
            const auto *pRow = static_cast<const uint32_t *>(static_cast<const Image &>(cImage).Data(int(y), true));
            for (unsigned x = 0; x < s_iChecksumSide; ++x)
                iValue ^= pRow[x];
        }
        benchmark::DoNotOptimize(iValue);
        cTotal += std::chrono::steady_clock::now() - t0;
        ++iRuns;
    }
    Rate(cState, "xor", cTotal, iRuns);
}

/// A cube whose material's channel has a base layer and two paint layers of 2048², filled
/// with noise, and a panel whose current channel it is; the textures live on the context of
/// the virtual X server, the mixer's shaders in the build tree.
struct Channel
{
    Channel()
    {
        // The context is a member and already constructed here. The check comes before anything
        // that creates textures, and the thrown pointer is caught in TheChannel.
        if (!m_cContext.IsCurrent())
            throw new Error(QStringLiteral("no OpenGL 4.5 context"), Error::ecGeneral, "Channel", "PSDChannelBench", __LINE__);
        GuiApplication();
        kalvex::detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR));
        [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
        [[maybe_unused]] const ClassDesc *volatile pPoolClass = KalvexTexturePool::StaticClass();
        m_pGeometry = std::make_unique<XGeometry>();
        // release() gives up the unique_ptr's ownership, so the level is from here on the
        // geometry's to manage.
        m_pGeometry->AddLevel(MakeLevel(Cube()).release(), false);
        auto *pChannel = dynamic_cast<TextureChannel *>(m_cMaterial.AddChannel(QStringLiteral("Diffuse")));
        // Holds the base layer first, then Dirt and Rust. The loops below keep this order, so
        // m_aConverted lists the layers the same way.
        std::vector<TextureSet *> aLayers{dynamic_cast<TextureSet *>(pChannel->BaseLayer())};
        for (const char *pName : {"Dirt", "Rust"})
        {
            aLayers.push_back(dynamic_cast<TextureSet *>(pChannel->CreateLayer()));
            aLayers.back()->SetName(QString::fromLatin1(pName));
        }
        const AxisAlignedBoundingBox cCell(Vector(0.0f, 0.0f, 0.0f), Vector(1.0f, 1.0f, 0.0f));
        // The seeds 2, 3 and 4 give each layer noise of its own, different also from the checksum
        // image with seed 1.
        unsigned iSeed = 2;
        for (TextureSet *pLayer : aLayers)
        {
            // Names a generated tile instead of a file on disk, here "<2048,black,transparent,8>".
            // It is set before the tile is asked for in the next statement.
            pLayer->OwnPool()->SetFileName(QStringLiteral("<%1,black,transparent,8>").arg(s_iLayerSide));
            // The noise image lives only until the end of this statement.
            pLayer->Tile(cCell, false)->ReplaceWith(NoiseImage(s_iLayerSide, iSeed++).get());
        }
        pChannel->Tile(cCell, false);
        // Material and active geometry are in place before the panel is constructed and its first
        // paint row selected. The selection handler is called directly, with no earlier selection.
        m_pGeometry->SetMaterial(&m_cMaterial);
        m_cInterface.SetActiveGeometry(m_pGeometry.get());
        m_pPanel = std::make_unique<GUI::CombinedLayerDialog>();
        m_pPanel->SwitchToSystem(1);
        m_pPanel->OnSelectPaint(m_pPanel->PaintModel()->index(0, 0), QModelIndex());

        // The converted images the writer alone writes: what the export writes.
        for (TextureSet *pLayer : aLayers)
        {
            // Each tile is copied and converted here, during setup, so that WriterAlone measures
            // writing without conversion.
            std::unique_ptr<Image> pCopy = GUI::NewExchangeImage();
            pLayer->Tile(cCell, false)->CopyTo(pCopy.get(), false, nullptr, PixelDescriptor::eRGBA);
            m_aConverted.push_back(GUI::ConvertAndChecksum(pCopy.get(), nullptr, s_iLayerSide, s_iLayerSide));
        }
        // A fourth, cleared image follows the three layers, so the writer's document has four
        // layers.
        m_aConverted.push_back(GUI::NewExchangeImage());
        m_aConverted.back()->Create(s_iLayerSide, s_iLayerSide, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
        m_aConverted.back()->Clear();
    }
    // Declared first, so the context exists before the other members are constructed and would be
    // destroyed after them.
    GLTestContext m_cContext;
    ActiveGeometryInterface m_cInterface;
    PaintTestMaterial m_cMaterial;
    std::unique_ptr<XGeometry> m_pGeometry;
    std::unique_ptr<GUI::CombinedLayerDialog> m_pPanel;
    std::vector<std::unique_ptr<Image>> m_aConverted;
    QTemporaryDir m_cFolder;
};

/// The channel, or null (the error printed) when it cannot be made.
Channel *TheChannel()
{
    // Built once, at the first call. A failure is remembered as null and not tried again, so both
    // export benchmarks skip while the message is printed once. The object is never deleted, so no
    // teardown of its GL resources runs at exit.
    static Channel *s_pChannel = []() -> Channel * {
        try
        {
            return new Channel();
        }
        catch (Error *pError)
        {
            // The message is read before Discard, after which the error is no longer used.
            std::printf("the channel cannot be made: %s\n", pError->Message().toStdString().c_str());
            pError->Discard();
            return nullptr;
        }
    }();
    return s_pChannel;
}

// Stores the mean over the runs: five documents in 600 ms give 120 ms per document.
void Milliseconds(benchmark::State &cState, const char *pName, std::chrono::steady_clock::duration cTotal, int64_t iRuns)
{
    const double fMs = std::chrono::duration<double, std::milli>(cTotal).count() / double(iRuns);
    cState.counters["ms/document"] = fMs;
    s_cFigures.m_aValues[pName] = fMs;
}

void ChannelExport(benchmark::State &cState)
{
    // This first call also builds the channel when needed, ahead of the timed loop.
    if (!TheChannel())
        return cState.SkipWithError("no channel");
    Channel &c = *TheChannel();
    // All iterations write to the same path, so those after the first find the file already there.
    const QString sPath = c.m_cFolder.filePath(QStringLiteral("channel.psd"));
    std::chrono::steady_clock::duration cTotal{};
    int64_t iRuns = 0;
    for (auto _ : cState)
    {
        const auto t0 = std::chrono::steady_clock::now();
        try
        {
            c.m_pPanel->DoExportPaintChannelToPSD(sPath);
        }
        catch (Error *pError)
        {
            // Returning here skips Milliseconds, so a failed export leaves no figure and the ratio
            // is not printed.
            cState.SkipWithError(pError->Message().toStdString().c_str());
            pError->Discard();
            return;
        }
        cTotal += std::chrono::steady_clock::now() - t0;
        ++iRuns;
    }
    Milliseconds(cState, "export", cTotal, iRuns);
}

void WriterAlone(benchmark::State &cState)
{
    if (!TheChannel())
        return cState.SkipWithError("no channel");
    Channel &c = *TheChannel();
    const QString sPath = c.m_cFolder.filePath(QStringLiteral("writer.psd"));
    std::chrono::steady_clock::duration cTotal{};
    int64_t iRuns = 0;
    // Four: the three painted layers and the cleared image.
    const int iLayers = int(c.m_aConverted.size());
    for (auto _ : cState)
    {
        const auto t0 = std::chrono::steady_clock::now();
        std::unique_ptr<Image> pWriter = GUI::NewExchangeImage();
        // pWriter holds no pixels of its own; it opens the file, describes it and closes it. The
        // handle is passed to the converted images, which write their own pixels through it.
        void *pFile = pWriter->OpenPSDFile(sPath, true);
        pWriter->SetPSDFileInfo(pFile, int(s_iLayerSide), int(s_iLayerSide), 4, 8, iLayers, 1);
        // The metadata of all layers goes in before any pixels; the second loop repeats the same
        // names and settings.
        for (int i = 0; i < iLayers; ++i)
            pWriter->SavePSDLayerMeta(pFile, i, QStringLiteral("Layer %1").arg(i), 1.0f, true, false, 0, 0, 0);
        for (int i = 0; i < iLayers; ++i)
            c.m_aConverted[size_t(i)]->SavePSDLayer(pFile, i, QStringLiteral("Layer %1").arg(i), 1.0f, true, false, true, 0, 0);
        // Index -1 with the name Composite stores the first converted image once more, so five
        // images are written per document.
        c.m_aConverted[0]->SavePSDLayer(pFile, -1, QStringLiteral("Composite"), 1.0f, true, false, true, 0, 0);
        // Closing stays inside the timed span, so work left until the close is counted too.
        pWriter->ClosePSDFile(pFile);
        cTotal += std::chrono::steady_clock::now() - t0;
        ++iRuns;
    }
    Milliseconds(cState, "writer", cTotal, iRuns);
}

// The checksum benchmarks let the library choose the iteration count; the two document benchmarks
// are fixed at five, which bounds their much longer runs.
BENCHMARK_CAPTURE(Checksum, without_round_trip, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Checksum, with_round_trip, true)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainXor)->Unit(benchmark::kMillisecond);
BENCHMARK(ChannelExport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WriterAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
