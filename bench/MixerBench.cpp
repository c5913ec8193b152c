// The layer mixer on llvmpipe (under the virtual X server): one pass at 2048² and 4096² in four
// modes, with and without a mask and a paint buffer, in megapixels per second beside pixman's
// composite of the same images and operator on one processor thread; and the time to build the
// programs of one buffer blend mode.
#include "BenchSupport.h"
#include "NoiseTexels.h"
#include "Stratasheet/TextureSetMixer.h"
#include "foundation/DataDirectory.h"
#include "support/gl/GLTestContext.h"
#include "texture/KalvexTexture.h"

#include "Kernel.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace kalvex;

namespace {

GLuint Upload(QOpenGLFunctions_4_5_Compatibility &cGL, int iSize, const std::vector<uint32_t> &aTexels)
{
    GLuint iTexture = 0;
    cGL.glGenTextures(1, &iTexture);
    cGL.glBindTexture(GL_TEXTURE_2D, iTexture);
    cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    cGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, iSize, iSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, aTexels.data());
    cGL.glBindTexture(GL_TEXTURE_2D, 0);
    return iTexture;
}

pixman_op_t PixmanOperator(int iMode)
{
    switch (iMode)
    {
    case 3: return PIXMAN_OP_MULTIPLY;
    case 13: return PIXMAN_OP_SOFT_LIGHT;
    case 23: return PIXMAN_OP_HSL_HUE;
    default: return PIXMAN_OP_OVER;
    }
}

// Megapixels per second of one pixman composite of the images (with the mask when given).
double PixmanMegapixelsPerSecond(int iSize, int iMode, std::vector<uint32_t> aBackdrop, std::vector<uint32_t> aSource,
                                 std::vector<uint32_t> *pMaskTexels)
{
    auto MakeImage = [&](std::vector<uint32_t> &aData) {
        return pixman_image_create_bits(PIXMAN_a8b8g8r8, iSize, iSize, aData.data(), iSize * 4);
    };
    pixman_image_t *pDestination = MakeImage(aBackdrop);
    pixman_image_t *pSource = MakeImage(aSource);
    pixman_image_t *pMask = pMaskTexels ? MakeImage(*pMaskTexels) : nullptr;
    const auto cStart = std::chrono::steady_clock::now();
    pixman_image_composite32(PixmanOperator(iMode), pSource, pMask, pDestination, 0, 0, 0, 0, 0, 0, iSize, iSize);
    const double fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - cStart).count();
    if (pMask)
        pixman_image_unref(pMask);
    pixman_image_unref(pSource);
    pixman_image_unref(pDestination);
    return double(iSize) * double(iSize) / 1e6 / fSeconds;
}

struct DataFolder
{
    QString m_sPrevious = detail::DataDirectory();
    DataFolder() { detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR)); }
    ~DataFolder() { detail::SetDataDirectory(m_sPrevious); }
};

// What each benchmark runs in: a quiet log, an OpenGL context and the build's shader files.
struct MixerSetting
{
    bench::QuietLog m_cLog;
    test::GLTestContext m_cContext;
    DataFolder m_cData;

    bool Usable(benchmark::State &cState)
    {
        if (m_cContext.IsCurrent())
            return true;
        cState.SkipWithError("no OpenGL 4.5 compatibility context");
        return false;
    }
};

// Arguments: size, blend mode, mask (0 or 1), paint buffer (0 or 1).
void BM_MixPass(benchmark::State &cState)
{
    const int iSize = int(cState.range(0));
    const int iMode = int(cState.range(1));
    const bool bMask = cState.range(2) != 0;
    const bool bBuffer = cState.range(3) != 0;
    MixerSetting cSetting;
    if (!cSetting.Usable(cState))
        return;
    auto &cGL = cSetting.m_cContext.GL();
    std::vector<uint32_t> aBackdrop = bench::NoiseTexels(iSize, 1);
    std::vector<uint32_t> aSource = bench::NoiseTexels(iSize, 2);
    std::vector<uint32_t> aMask = bench::NoiseTexels(iSize, 3);
    const GLuint iBackdrop = Upload(cGL, iSize, aBackdrop);
    const GLuint iSource = Upload(cGL, iSize, aSource);
    const GLuint iMask = bMask || bBuffer ? Upload(cGL, iSize, aMask) : 0;
    std::unique_ptr<Texture> pTarget(
        dynamic_cast<Texture *>(Kernel()->CreateClassInstance(KalvexTexture::StaticClass())));
    pTarget->Create(unsigned(iSize), unsigned(iSize), 4, Image::e8integer);

    TextureSetMixer cMixer;
    cMixer.SetBufferMode(0);
    cMixer.SetLayerData(0, int(iBackdrop), 1.0f, 0, 1.0f);
    cMixer.SetLayerData(1, int(iSource), 0.8f, bMask ? int(iMask) : 0, 0.7f);
    cMixer.SetPaintBuffer(bBuffer ? int(iMask) : 0, bBuffer ? 0 : -1);
    cMixer.SetBlendMode(iMode);
    cMixer.Mix(pTarget.get(), unsigned(iSize), unsigned(iSize), Image::e8integer);
    cGL.glFinish();
    double fSeconds = 0.0;
    for (auto _ : cState)
    {
        const auto cStart = std::chrono::steady_clock::now();
        cMixer.Mix(pTarget.get(), unsigned(iSize), unsigned(iSize), Image::e8integer);
        cGL.glFinish();
        fSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - cStart).count();
    }
    const double fMixer = double(iSize) * double(iSize) / 1e6 * double(cState.iterations()) / fSeconds;
    const double fPixman = PixmanMegapixelsPerSecond(iSize, iMode, aBackdrop, aSource, bMask ? &aMask : nullptr);
    cState.counters["mixer_Mpx_per_s"] = fMixer;
    cState.counters["pixman_1thread_Mpx_per_s"] = fPixman;
    cState.counters["mixer_over_pixman"] = fMixer / fPixman;
    GLuint aTextures[3] = {iBackdrop, iSource, iMask};
    cGL.glDeleteTextures(iMask ? 3 : 2, aTextures);
}
BENCHMARK(BM_MixPass)
    ->ArgNames({"size", "mode", "mask", "buffer"})
    ->ArgsProduct({{2048, 4096}, {0, 3, 13, 23}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Building both programs for one buffer blend mode (alternating so that each call builds),
// and with the first 16² pass after it, where llvmpipe compiles the programs' machine code.
void BM_BuildPrograms(benchmark::State &cState)
{
    const bool bFirstPass = cState.range(0) != 0;
    MixerSetting cSetting;
    if (!cSetting.Usable(cState))
        return;
    std::unique_ptr<Texture> pTarget(
        dynamic_cast<Texture *>(Kernel()->CreateClassInstance(KalvexTexture::StaticClass())));
    pTarget->Create(16, 16, 4, Image::e8integer);
    TextureSetMixer cMixer;
    int iMode = 0;
    for (auto _ : cState)
    {
        iMode = iMode == 1012 ? 0 : 1012;
        cMixer.SetBufferMode(iMode);
        if (bFirstPass)
            cMixer.Mix(pTarget.get(), 16, 16, Image::e8integer);
        cSetting.m_cContext.GL().glFinish();
    }
    if (!cMixer.FragmentProgram())
        cState.SkipWithError("the mixer's programs did not build");
}
BENCHMARK(BM_BuildPrograms)->ArgName("first_pass")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
