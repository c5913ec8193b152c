// Textures: the tile array's UV look-ups, and the upload and read-back of a 2048 × 2048
// texture of 8-bit and 32-bit float RGBA through the texture plug-in on the machine's
// OpenGL (llvmpipe in CI).
#include "ImageStore/ImageStore.h"
#include "Kernel.h"
#include "TextureTileArray.h"
#include "texture/KalvexTexture.h"

#include "BenchSupport.h"
#include "support/gl/GLTestContext.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// 10 M look-ups per iteration over a 16 × 16 grid, points spread inside and just outside it.
void TileArrayLookups(benchmark::State &cState)
{
    kalvex::TextureTileArray cArray;
    for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 16; ++u)
            cArray.setTileStateIndex(float(u) + 0.5f, float(v) + 0.5f, v * 16 + u);
    std::vector<float> aPoints(2 * 4096);
    uint32_t iSeed = 12345;
    for (float &fValue : aPoints)
    {
        iSeed = iSeed * 1664525u + 1013904223u;
        fValue = float(iSeed >> 8) / float(1 << 24) * 17.0f - 0.5f;
    }
    constexpr int iLookups = 10'000'000;
    for (auto _ : cState)
    {
        int64_t iSum = 0;
        for (int i = 0; i < iLookups; ++i)
        {
            const size_t j = size_t(i & 4095) * 2;
            iSum += cArray.getTileStateIndex(aPoints[j], aPoints[j + 1]);
        }
        benchmark::DoNotOptimize(iSum);
    }
    cState.SetItemsProcessed(cState.iterations() * iLookups);
}
BENCHMARK(TileArrayLookups)->Unit(benchmark::kMillisecond);

struct TextureFixture
{
    TextureFixture(int iFormat)
    {
        // The plug-in and the concrete image are linked, not loaded: naming their classes
        // keeps them.
        [[maybe_unused]] const kalvex::ClassDesc *volatile pImage = kalvex::ImageStore::StaticClass();
        [[maybe_unused]] const kalvex::ClassDesc *volatile pTexture = kalvex::KalvexTexture::StaticClass();
        if (!m_cGL.IsCurrent())
            return;
        m_pImage.reset(dynamic_cast<kalvex::Image *>(kalvex::Kernel()->CreateClassInstance(kalvex::Image::StaticClass())));
        m_pImage->Create(2048, 2048, 4, static_cast<enum kalvex::Image::Format>(iFormat), false,
                         kalvex::PixelDescriptor::eRGBA);
        m_pTexture.reset(
            dynamic_cast<kalvex::Texture *>(kalvex::Kernel()->CreateClassInstance(kalvex::Texture::StaticClass())));
        m_pTexture->SetConvert32To16bitFloat(false);
    }
    /// Uploads the image once, which also defines the texture's storage; false, with the run
    /// marked skipped, when there is no context to measure in.
    bool Uploaded(benchmark::State &cState)
    {
        if (!m_pTexture)
        {
            cState.SkipWithError("no OpenGL 4.5 compatibility context");
            return false;
        }
        m_pTexture->CopyFrom(m_pImage.get());
        return true;
    }
    kalvex::bench::QuietLog m_cLog;
    kalvex::test::GLTestContext m_cGL;
    std::unique_ptr<kalvex::Image> m_pImage;
    std::unique_ptr<kalvex::Texture> m_pTexture;
};

// Bytes of a 2048 × 2048 RGBA image of the format.
int64_t ImageBytes(int iFormat)
{
    return int64_t(2048) * 2048 * 4 * (iFormat == 0 ? 1 : 4);
}

void Upload(benchmark::State &cState)
{
    const int iFormat = int(cState.range(0));
    TextureFixture f(iFormat);
    // The loop measures uploads into the storage the first one defined.
    if (!f.Uploaded(cState))
        return;
    for (auto _ : cState)
    {
        f.m_pTexture->CopyFrom(f.m_pImage.get());
        f.m_cGL.GL().glFinish();
    }
    cState.SetBytesProcessed(cState.iterations() * ImageBytes(iFormat));
}
BENCHMARK(Upload)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReadBack(benchmark::State &cState)
{
    const int iFormat = int(cState.range(0));
    TextureFixture f(iFormat);
    if (!f.Uploaded(cState))
        return;
    std::unique_ptr<kalvex::Image> pTarget(
        dynamic_cast<kalvex::Image *>(kalvex::Kernel()->CreateClassInstance(kalvex::Image::StaticClass())));
    // The first read-back also allocates the target's pixels.
    f.m_pTexture->CopyTo(pTarget.get(), false, nullptr, kalvex::PixelDescriptor::eRGBA);
    for (auto _ : cState)
        f.m_pTexture->CopyTo(pTarget.get(), false, nullptr, kalvex::PixelDescriptor::eRGBA);
    cState.SetBytesProcessed(cState.iterations() * ImageBytes(iFormat));
}
BENCHMARK(ReadBack)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
