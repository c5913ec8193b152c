// Textures: the tile array's UV look-ups, and the upload and read-back of a 2048 × 2048
// texture of 8-bit and 32-bit float RGBA through the texture plug-in on the machine's
// OpenGL (llvmpipe in CI). Then 4096 × 4096 transfers beside one plain OpenGL call of the same
// pixels, the read-back of a small rectangle beside the whole one, and the peak resident
// growth of an upload and of a whole-texture read-back, and the texture's move to memory and
// back beside its upload alone. Then the texture pool: look-ups through its grid beside a
// linear search of its tiles, the end of an undoable operation beside a whole read-back, and
// saving dirty tiles beside writing their images directly.
#include "ImageStore/ImageStore.h"
#include "Kernel.h"
#include "TextureTileArray.h"
#include "texture/GLHooks.h"
#include "texture/KalvexTexture.h"
#include "texture/KalvexTexturePool.h"

#include "BenchSupport.h"
#include "support/gl/GLTestContext.h"

#include <QtCore/QTemporaryDir>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <functional>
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

// The large transfers: 4096 × 4096 RGBA of a format (0 8-bit, 3 half, 4 float), with or
// without the float conversion.
struct LargeFixture
{
    static constexpr int s_iSize = 4096;
    LargeFixture(int iFormat, bool bConvert)
    {
        [[maybe_unused]] const kalvex::ClassDesc *volatile pImage = kalvex::ImageStore::StaticClass();
        [[maybe_unused]] const kalvex::ClassDesc *volatile pTexture = kalvex::KalvexTexture::StaticClass();
        if (!m_cGL.IsCurrent())
            return;
        m_pImage = NewImage();
        m_pImage->Create(s_iSize, s_iSize, 4, static_cast<enum kalvex::Image::Format>(iFormat), false,
                         kalvex::PixelDescriptor::eRGBA);
        m_pTexture.reset(
            dynamic_cast<kalvex::Texture *>(kalvex::Kernel()->CreateClassInstance(kalvex::Texture::StaticClass())));
        m_pTexture->SetConvert32To16bitFloat(bConvert);
        m_pTexture->CopyFrom(m_pImage.get()); // defines the storage
        m_cGL.GL().glFinish();
    }
    static std::unique_ptr<kalvex::Image> NewImage()
    {
        return std::unique_ptr<kalvex::Image>(
            dynamic_cast<kalvex::Image *>(kalvex::Kernel()->CreateClassInstance(kalvex::Image::StaticClass())));
    }
    bool Ready(benchmark::State &cState)
    {
        if (!m_pTexture)
            cState.SkipWithError("no OpenGL 4.5 compatibility context");
        return m_pTexture != nullptr;
    }
    size_t Bytes() const { return size_t(s_iSize) * s_iSize * size_t(m_pImage->getDescriptor().pixel.PixelSize()); }
    double Megabytes() const { return double(Bytes()) / 1e6; }
    /// The data format and type the image goes up and comes back in.
    GLenum Type() const
    {
        switch (m_pImage->Format())
        {
        case kalvex::Image::e8integer:
            return GL_UNSIGNED_BYTE;
        case kalvex::Image::e16float:
            return GL_HALF_FLOAT;
        default:
            return GL_FLOAT;
        }
    }
    kalvex::bench::QuietLog m_cLog;
    kalvex::test::GLTestContext m_cGL;
    std::unique_ptr<kalvex::Image> m_pImage;
    std::unique_ptr<kalvex::Texture> m_pTexture;
};

// RGBA8, RGBA16F, RGBA32F stored as half floats, RGBA32F kept: (format, convert flag).
void LargeCases(benchmark::internal::Benchmark *pBenchmark)
{
    pBenchmark->Args({0, 0})->Args({3, 0})->Args({4, 1})->Args({4, 0});
    pBenchmark->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
}

double Seconds(const std::function<void()> &fCall)
{
    const auto tStart = std::chrono::steady_clock::now();
    fCall();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
}

// Each iteration runs the banded path and the plain call once; both rates and their ratio
// (target: at least 0.8) are printed as counters.
void SideBySide(benchmark::State &cState, LargeFixture &f, const std::function<void()> &fBanded,
                const std::function<void()> &fPlain)
{
    double fBandedSeconds = 0.0;
    double fPlainSeconds = 0.0;
    for (auto _ : cState)
    {
        fBandedSeconds += Seconds([&] {
            fBanded();
            f.m_cGL.GL().glFinish();
        });
        fPlainSeconds += Seconds([&] {
            fPlain();
            f.m_cGL.GL().glFinish();
        });
    }
    const double fMegabytes = f.Megabytes() * double(cState.iterations());
    cState.counters["banded_MBps"] = fMegabytes / fBandedSeconds;
    cState.counters["plain_MBps"] = fMegabytes / fPlainSeconds;
    // The banded path's rate as a share of the plain call's.
    cState.counters["banded/plain"] = fPlainSeconds / fBandedSeconds;
}

// Arguments: format, convert flag.
void CopyFromLarge(benchmark::State &cState)
{
    LargeFixture f(int(cState.range(0)), cState.range(1) != 0);
    if (!f.Ready(cState))
        return;
    auto &cGL = f.m_cGL.GL();
    const void *pPixels = f.m_pImage->Data(-1, true);
    SideBySide(
        cState, f, [&] { f.m_pTexture->CopyFrom(f.m_pImage.get()); },
        [&] {
            cGL.glBindTexture(GL_TEXTURE_2D, f.m_pTexture->OpenGLName());
            cGL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, LargeFixture::s_iSize, LargeFixture::s_iSize, GL_RGBA, f.Type(),
                                pPixels);
        });
}
BENCHMARK(CopyFromLarge)->Apply(LargeCases);

void CopyToLarge(benchmark::State &cState)
{
    LargeFixture f(int(cState.range(0)), cState.range(1) != 0);
    if (!f.Ready(cState))
        return;
    auto &cGL = f.m_cGL.GL();
    std::unique_ptr<kalvex::Image> pTarget = LargeFixture::NewImage();
    f.m_pTexture->CopyTo(pTarget.get(), false, nullptr, kalvex::PixelDescriptor::eRGBA);
    std::vector<unsigned char> aPlain(f.Bytes());
    const auto fPlain = [&](void *pPixels) {
        cGL.glBindTexture(GL_TEXTURE_2D, f.m_pTexture->OpenGLName());
        cGL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
        cGL.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, f.Type(), pPixels);
    };
    // The plain call into memory used before, as the banded path's rate is compared with.
    SideBySide(
        cState, f, [&] { f.m_pTexture->CopyTo(pTarget.get(), false, nullptr, kalvex::PixelDescriptor::eRGBA); },
        [&] { fPlain(aPlain.data()); });
    // CopyTo makes its target afresh each time: the plain call into fresh memory shows what
    // that costs (the pages of new memory are faulted in on first write).
    const double fFresh = Seconds([&] {
        std::unique_ptr<unsigned char[]> pFresh(new unsigned char[f.Bytes()]);
        fPlain(pFresh.get());
    });
    cState.counters["plain_fresh_MBps"] = f.Megabytes() / fFresh;
}
BENCHMARK(CopyToLarge)->Apply(LargeCases);

// A 64 × 64 rectangle of the 4096 × 4096 8-bit texture beside the whole read-back (target: at
// least 100 times faster).
void RectangleReadBack(benchmark::State &cState)
{
    LargeFixture f(0, false);
    if (!f.Ready(cState))
        return;
    std::unique_ptr<kalvex::Image> pTarget = LargeFixture::NewImage();
    // The target's memory is in use before the loop, as in CopyToLarge.
    f.m_pTexture->CopyTo(pTarget.get(), false, nullptr, kalvex::PixelDescriptor::eRGBA);
    const kalvex::ImgTile cArea(2000, 1000, 64, 64);
    double fRectangle = 0.0;
    double fWhole = 0.0;
    for (auto _ : cState)
    {
        fRectangle += Seconds([&] { f.m_pTexture->CopyTo(pTarget.get(), false, &cArea, kalvex::PixelDescriptor::eRGBA); });
        fWhole += Seconds([&] { f.m_pTexture->CopyTo(pTarget.get(), false, nullptr, kalvex::PixelDescriptor::eRGBA); });
    }
    cState.counters["rectangle_ms"] = fRectangle * 1e3 / double(cState.iterations());
    cState.counters["whole_ms"] = fWhole * 1e3 / double(cState.iterations());
    cState.counters["whole/rectangle"] = fWhole / fRectangle;
}
BENCHMARK(RectangleReadBack)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peak resident growth (MB) of an upload of the float image into defined storage, and of a
// whole-texture read-back (pixel buffers refused) into a new 8-bit target, beside the sizes of
// the image and of one upload band (target: one band plus the image, no full-size staging).
void PeakMemory(benchmark::State &cState)
{
    const bool bReadBack = cState.range(0) != 0;
    LargeFixture f(bReadBack ? 0 : 4, false);
    if (!f.Ready(cState))
        return;
    kalvex::texture::GLHooks cHooks;
    cHooks.framebufferStatus = GL_FRAMEBUFFER_UNSUPPORTED;
    double fGrowth = 0.0;
    for (auto _ : cState)
    {
        std::unique_ptr<kalvex::Image> pTarget = LargeFixture::NewImage();
        kalvex::bench::PeakGrowth cPeak;
        cPeak.Start();
        if (bReadBack)
        {
            kalvex::texture::InstallGLHooks(&cHooks);
            f.m_pTexture->CopyTo(pTarget.get(), false, nullptr, kalvex::PixelDescriptor::eRGBA);
            kalvex::texture::InstallGLHooks(nullptr);
        }
        else
            f.m_pTexture->CopyFrom(f.m_pImage.get());
        f.m_cGL.GL().glFinish();
        fGrowth = std::max(fGrowth, cPeak.Growth());
    }
    cState.counters["peak_growth_MB"] = fGrowth;
    cState.counters["image_MB"] = f.Megabytes();
    cState.counters["band_MB"] = double(LargeFixture::s_iSize) * f.m_pImage->getDescriptor().pixel.PixelSize() *
                                 (bReadBack ? 0 : 256) / 1e6;
}
BENCHMARK(PeakMemory)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 4096 × 4096 8-bit texture moved to memory and back (SetLocation 2 then 1) with a
// current memory copy (argument 0) and after drawing (argument 1, the GPU-modified flag
// set), beside one upload of the same image into the texture's storage and one plain OpenGL
// upload into fresh storage. Target: without the flag the move reads nothing back and costs
// at most 1.1 times the upload alone.
void SetLocationRoundTrip(benchmark::State &cState)
{
    const bool bDrawn = cState.range(0) != 0;
    LargeFixture f(0, false);
    if (!f.Ready(cState))
        return;
    // The memory copy is tiled, so it stays beside the texture after each move to the card.
    f.m_pTexture->SetLocation(2);
    f.m_pTexture->SetLocation(1);
    f.m_cGL.GL().glFinish();
    auto &cGL = f.m_cGL.GL();
    const void *pPixels = f.m_pImage->Data(-1, true);
    double fMove = 0.0;
    double fUpload = 0.0;
    double fFreshUpload = 0.0;
    for (auto _ : cState)
    {
        if (bDrawn)
            f.m_pTexture->AddToDirtyTile(0, 0);
        fMove += Seconds([&] {
            f.m_pTexture->SetLocation(2);
            f.m_pTexture->SetLocation(1);
            f.m_cGL.GL().glFinish();
        });
        fUpload += Seconds([&] {
            f.m_pTexture->CopyFrom(f.m_pImage.get());
            f.m_cGL.GL().glFinish();
        });
        // The move gives the card's memory back, so its way up defines fresh storage: plain
        // OpenGL doing the same shows what that costs here.
        fFreshUpload += Seconds([&] {
            GLuint iName = 0;
            cGL.glGenTextures(1, &iName);
            cGL.glBindTexture(GL_TEXTURE_2D, iName);
            cGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, LargeFixture::s_iSize, LargeFixture::s_iSize, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, nullptr);
            cGL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, LargeFixture::s_iSize, LargeFixture::s_iSize, GL_RGBA,
                                GL_UNSIGNED_BYTE, pPixels);
            cGL.glFinish();
            cGL.glDeleteTextures(1, &iName);
        });
    }
    const double fIterations = double(cState.iterations());
    cState.counters["move_ms"] = fMove * 1e3 / fIterations;
    cState.counters["upload_ms"] = fUpload * 1e3 / fIterations;
    cState.counters["fresh_upload_ms"] = fFreshUpload * 1e3 / fIterations;
    cState.counters["move/upload"] = fMove / fUpload;
    cState.counters["move/fresh_upload"] = fMove / fFreshUpload;
}
BENCHMARK(SetLocationRoundTrip)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10 M look-ups by UV box on a pool of 10 × 10 tiles through the pool (its grid answers),
// beside a linear search of the same 100 tile areas (target: at least 50 M per second and 20
// times the linear search).
void PoolLookups(benchmark::State &cState)
{
    [[maybe_unused]] const kalvex::ClassDesc *volatile pImage = kalvex::ImageStore::StaticClass();
    kalvex::bench::QuietLog cLog;
    kalvex::KalvexTexturePool cPool;
    cPool.SetFileName(QStringLiteral("<4,black,opaque,8>"));
    const auto fBox = [](float fU, float fV) {
        return kalvex::AxisAlignedBoundingBox(kalvex::Vector(fU, fV, 0.0f), kalvex::Vector(fU + 0.01f, fV + 0.01f, 0.0f));
    };
    for (int v = 0; v < 10; ++v)
        for (int u = 0; u < 10; ++u)
            cPool.Tile(fBox(float(u) + 0.5f, float(v) + 0.5f), false);
    std::vector<kalvex::AxisAlignedBoundingBox> aBoxes;
    uint32_t iSeed = 12345;
    for (int i = 0; i < 4096; ++i)
    {
        iSeed = iSeed * 1664525u + 1013904223u;
        const float fU = float(iSeed >> 8) / float(1 << 24) * 9.9f;
        iSeed = iSeed * 1664525u + 1013904223u;
        aBoxes.push_back(fBox(fU, float(iSeed >> 8) / float(1 << 24) * 9.9f));
    }
    std::vector<kalvex::AxisAlignedBoundingBox> aAreas;
    for (unsigned i = 0; i < cPool.TileCount(); ++i)
        aAreas.push_back(cPool.TileArea(i));
    constexpr int iLookups = 10'000'000;
    double fGrid = 0.0;
    double fLinear = 0.0;
    for (auto _ : cState)
    {
        fGrid += Seconds([&] {
            uintptr_t iSum = 0;
            for (int i = 0; i < iLookups; ++i)
                iSum += reinterpret_cast<uintptr_t>(cPool.Tile(aBoxes[size_t(i & 4095)], false));
            benchmark::DoNotOptimize(iSum);
        });
        fLinear += Seconds([&] {
            int64_t iSum = 0;
            for (int i = 0; i < iLookups; ++i)
            {
                const kalvex::AxisAlignedBoundingBox &cBox = aBoxes[size_t(i & 4095)];
                const float fU = std::floor(cBox.low.x);
                const float fV = std::floor(cBox.low.y);
                const kalvex::AxisAlignedBoundingBox cSquare(kalvex::Vector(fU, fV, 0.0f),
                                                             kalvex::Vector(fU + 1.0f, fV + 1.0f, 1.0f));
                for (size_t j = 0; j < aAreas.size(); ++j)
                    if (aAreas[j].IsContaining(cSquare))
                    {
                        iSum += int64_t(j);
                        break;
                    }
            }
            benchmark::DoNotOptimize(iSum);
        });
    }
    const double fCount = double(iLookups) * double(cState.iterations());
    cState.counters["grid_Mlookups_per_s"] = fCount / fGrid / 1e6;
    cState.counters["linear_Mlookups_per_s"] = fCount / fLinear / 1e6;
    cState.counters["grid/linear"] = fLinear / fGrid;
}
BENCHMARK(PoolLookups)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The end of an undoable operation after a 64 × 64 rectangle was marked painted on a 4096 ×
// 4096 8-bit tile, beside a whole read-back of it (target: at least 100 times faster). The end
// writes the rectangle into the tile's newest version, which first copies the pages of rows
// (128 rows each) the rectangle touches out of the version before it.
void EndOperationReadBack(benchmark::State &cState)
{
    LargeFixture f(0, false);
    if (!f.Ready(cState))
        return;
    kalvex::Texture &cTile = *f.m_pTexture;
    // The first version reads the whole tile into its image once.
    cTile.BeginUndoableOperation();
    cTile.EndUndoableOperation();
    // The whole read-back goes into memory in use, as the operation's end does.
    std::unique_ptr<kalvex::Image> pWhole = LargeFixture::NewImage();
    cTile.CopyTo(pWhole.get(), true, nullptr, kalvex::PixelDescriptor::eRGBA);
    double fEnd = 0.0;
    double fWhole = 0.0;
    for (auto _ : cState)
    {
        cTile.BeginUndoableOperation();
        cTile.AddToDirtyTile(kalvex::ImgTile(2000, 1000, 63, 63));
        fEnd += Seconds([&] { cTile.EndUndoableOperation(); });
        cTile.MergeOldestVersions();
        fWhole += Seconds([&] { cTile.CopyTo(pWhole.get(), true, nullptr, kalvex::PixelDescriptor::eRGBA); });
    }
    cState.counters["end_ms"] = fEnd * 1e3 / double(cState.iterations());
    cState.counters["whole_ms"] = fWhole * 1e3 / double(cState.iterations());
    cState.counters["whole/end"] = fWhole / fEnd;
}
BENCHMARK(EndOperationReadBack)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

// Saving 16 dirty 1024 × 1024 8-bit tiles of a pool as TIFF files, beside writing the same 16
// images directly (target: at most 10% more time).
void PoolSave(benchmark::State &cState)
{
    [[maybe_unused]] const kalvex::ClassDesc *volatile pImage = kalvex::ImageStore::StaticClass();
    [[maybe_unused]] const kalvex::ClassDesc *volatile pTexture = kalvex::KalvexTexture::StaticClass();
    kalvex::bench::QuietLog cLog;
    QTemporaryDir cDir;
    kalvex::KalvexTexturePool cPool;
    cPool.SetFileName(QStringLiteral("<1024,red,opaque,8>"));
    for (int i = 0; i < 16; ++i)
        cPool.Tile(kalvex::AxisAlignedBoundingBox(kalvex::Vector(float(i % 4) + 0.5f, float(i / 4) + 0.5f, 0.0f),
                                                  kalvex::Vector(float(i % 4) + 0.6f, float(i / 4) + 0.6f, 0.0f)),
                   false);
    const QString sName = cDir.filePath(QStringLiteral("tile.tif"));
    cPool.Save(sName, QString(), nullptr, false);
    double fPool = 0.0;
    double fDirect = 0.0;
    for (auto _ : cState)
    {
        cPool.SetTilesDirty();
        fPool += Seconds([&] { cPool.Save(sName, QString(), nullptr, false); });
        fDirect += Seconds([&] {
            for (unsigned i = 0; i < cPool.TileCount(); ++i)
                const_cast<kalvex::Image *>(cPool.Tile(i)->AsImage())
                    ->Save(cDir.filePath(QStringLiteral("direct%1.tif").arg(i)), true, nullptr, 0.0f, 0.0f, false);
        });
    }
    cState.counters["pool_ms"] = fPool * 1e3 / double(cState.iterations());
    cState.counters["direct_ms"] = fDirect * 1e3 / double(cState.iterations());
    cState.counters["pool/direct"] = fPool / fDirect;
}
BENCHMARK(PoolSave)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
