// Colour correction of a paint layer: the preview of four resident 2048 × 2048 RGBA8 tiles on
// the machine's OpenGL (llvmpipe in CI) beside the processor reference applying the same
// correction to the same pixels on 8 OpenMP threads; the first execution (one undoable step)
// of a layer of 16 tiles; the bytes of the saved pixels per tile.
#include "Huegrade/ColorCorrector.h"
#include "ImageStore/ImageStore.h"
#include "Kernel.h"
#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"
#include "foundation/DataDirectory.h"
#include "foundation/Interactivity.h"
#include "texture/KalvexTexture.h"

#include "BenchSupport.h"
#include "support/gl/GLTestContext.h"
#include "support/paint/ColorCorrectReference.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using namespace kalvex;

/// A channel with one paint layer of tiles across the first row of UV cells, filled with
/// seeded noise and resident on the graphics card.
struct CorrectionLayer
{
    CorrectionLayer(int iTiles, int iSize)
    {
        const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("TextureChannel"));
        m_pChannel.reset(dynamic_cast<TextureChannel *>(pClass->CreateInstances(1)));
        m_pLayer = dynamic_cast<TextureSet *>(m_pChannel->CreateLayer());
        m_pLayer->OwnPool()->SetFileName(QStringLiteral("<%1,gray,opaque,8>").arg(iSize));
        std::mt19937 cRandom(7);
        m_aPixels.resize(size_t(iSize) * size_t(iSize) * 4);
        for (uint8_t &iValue : m_aPixels)
            iValue = uint8_t(cRandom());
        auto &cGL = test::ViewGL();
        for (int i = 0; i < iTiles; ++i)
        {
            const AxisAlignedBoundingBox cArea(Vector(float(i), 0.0f, 0.0f), Vector(float(i) + 1.0f, 1.0f, 0.0f));
            Texture *pTile = m_pLayer->Tile(cArea, true);
            cGL.glBindTexture(GL_TEXTURE_2D, pTile->OpenGLName());
            cGL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, iSize, iSize, GL_RGBA, GL_UNSIGNED_BYTE, m_aPixels.data());
        }
        cGL.glBindTexture(GL_TEXTURE_2D, 0);
    }
    std::unique_ptr<ColorCorrector> NewCorrector() const
    {
        std::unique_ptr<ColorCorrector> pCorrector(
            dynamic_cast<ColorCorrector *>(ColorCorrector::StaticClass()->CreateInstances(1)));
        pCorrector->SetTarget(m_pLayer, nullptr);
        pCorrector->m_fHue.SetValue(40.0f, Attribute::tfSilent);
        pCorrector->m_fSaturation.SetValue(-20.0f, Attribute::tfSilent);
        pCorrector->m_fValue.SetValue(10.0f, Attribute::tfSilent);
        return pCorrector;
    }

    std::unique_ptr<TextureChannel> m_pChannel;
    TextureSet *m_pLayer = nullptr;
    std::vector<uint8_t> m_aPixels;
};

struct Setting
{
    Setting()
    {
        detail::SetNonInteractive(true); // no message box may wait for a user
        [[maybe_unused]] const ClassDesc *volatile pImage = ImageStore::StaticClass();
        [[maybe_unused]] const ClassDesc *volatile pTexture = KalvexTexture::StaticClass();
        m_bGL = test::SharedView() != nullptr;
        detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR));
    }
    bench::QuietLog m_cLog;
    bool m_bGL = false;
};

Setting &Once()
{
    static Setting s_cSetting;
    return s_cSetting;
}

void ColorCorrectPreview(benchmark::State &cState)
{
    if (!Once().m_bGL)
    {
        cState.SkipWithError("no OpenGL view");
        return;
    }
    CorrectionLayer cLayer(4, 2048);
    auto pCorrector = cLayer.NewCorrector();
    pCorrector->Update(true);
    for (auto _ : cState)
    {
        pCorrector->Update(true);
        test::ViewGL().glFinish();
    }
    cState.counters["texels"] = 4.0 * 2048 * 2048;
    // One saved RGBA8 copy of every tile, taken at the first update.
    cState.counters["backup_bytes_per_tile"] = double(2048 * 2048 * 4);
    pCorrector->RestoreTiles();
}
BENCHMARK(ColorCorrectPreview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void ColorCorrectReferenceCPU(benchmark::State &cState)
{
    std::mt19937 cRandom(7);
    std::vector<uint8_t> aPixels(size_t(4) * 2048 * 2048 * 4);
    for (uint8_t &iValue : aPixels)
        iValue = uint8_t(cRandom());
    std::vector<uint8_t> aOut(aPixels.size());
    test::Correction c;
    c.hue = 40.0f;
    c.saturation = -20.0f;
    c.value = 10.0f;
    for (auto &aCurve : c.curves)
        for (size_t i = 0; i < aCurve.size(); ++i)
            aCurve[i] = float(i) / 511.0f;
    const int64_t n = int64_t(aPixels.size() / 4);
    for (auto _ : cState)
    {
#pragma omp parallel for num_threads(8) schedule(static)
        for (int64_t i = 0; i < n; ++i)
            test::Correct8(c, &aPixels[size_t(i) * 4], &aOut[size_t(i) * 4]);
        benchmark::DoNotOptimize(aOut.data());
    }
    cState.counters["texels"] = double(n);
}
BENCHMARK(ColorCorrectReferenceCPU)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The first execution redraws every tile inside one undoable operation of each tile.
void ColorCorrectFirstExecution(benchmark::State &cState)
{
    if (!Once().m_bGL)
    {
        cState.SkipWithError("no OpenGL view");
        return;
    }
    CorrectionLayer cLayer(16, 1024);
    for (auto _ : cState)
    {
        auto pCorrector = cLayer.NewCorrector();
        pCorrector->ExecuteAndInvert();
        test::ViewGL().glFinish();
        cState.PauseTiming();
        cState.counters["backup_bytes_per_tile"] = double(1024 * 1024 * 4);
        pCorrector.reset();
        cState.ResumeTiming();
    }
}
BENCHMARK(ColorCorrectFirstExecution)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
