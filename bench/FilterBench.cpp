// The view's occlusion and tone-mapping filters on llvmpipe (run under the test command's X
// server, with LP_NUM_THREADS=2) over a synthetic frame of a rippled surface at 1920 × 1080
// and 960 × 540. After 5 warm-up frames, 20 frames are timed with glFinish and
// GL_TIME_ELAPSED queries: each pass of the occlusion filter (occlusion, horizontal blur,
// vertical blur, no-blur) with the defaults and for 4, 6 and 8 casts × directions; the tone mapper's pyramid, its
// read-back, the glare downscale and the final pass; both filters as one frame; each beside a
// pass-through copy at the same size in the same run, the floor of any full-screen pass here.
// Counters are milliseconds per frame ("ms") and copy-pass equivalents ("copies").
#include "Ambishade/Ambishade.h"
#include "Exposurefx/Exposurefx.h"
#include "Kernel.h"
#include "Shadercoat/CgProgram.h"
#include "Shadercoat/FullScreenPass.h"
#include "Shadercoat/Shadercoat.h"
#include "Texture.h"
#include "foundation/Interactivity.h"
#include "plugins/Ambishade/FilterFixture.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

using namespace kalvex;
using namespace kalvex::test;
using Clock = std::chrono::steady_clock;

constexpr int s_iWarmUp = 5;
constexpr int s_iFrames = 20;

QOpenGLFunctions_4_5_Compatibility &GL()
{
    return *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
}

/// The view fixture whose context the passes run in; made on first use, kept to the end.
FilterFixture *Fixture()
{
    detail::SetNonInteractive(true);
    if (!EnsureWidgetsApplication())
        return nullptr;
    static FilterFixture *s_pFixture = new FilterFixture(64, 64);
    s_pFixture->m_pView->makeCurrent();
    return s_pFixture->IsCurrent() ? s_pFixture : nullptr;
}

/// A synthetic frame of a rippled surface 200 in front of the camera, 20 deep.
struct Frame
{
    Frame(int w, int h)
    {
        FloatPicture cColor = FilledPicture(w, h, 0.6f, 0.55f, 0.5f, 1.0f), cDepth = cColor, cLinear = cColor, cNormal = cColor;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const float u = 0.05f * float(x), v = 0.05f * float(y);
                const float z = 200.0f + 20.0f * std::sin(u) * std::sin(v);
                float n[3] = {-std::cos(u) * std::sin(v), -std::sin(u) * std::cos(v), 1.0f};
                const float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                for (int k = 0; k < 3; ++k)
                {
                    cLinear.at(x, y)[k] = z;
                    cDepth.at(x, y)[k] = 0.5f + 0.001f * z;
                    cNormal.at(x, y)[k] = n[k] / l;
                }
            }
        m_pColor = TextureOf(cColor, Image::e16float);
        m_pDepth = TextureOf(cDepth, Image::e32float);
        m_pLinearDepth = TextureOf(cLinear, Image::e32float);
        m_pFaceNormal = TextureOf(cNormal, Image::e16float);
    }
    ViewPortState State() const
    {
        ViewPortState c;
        c.m_pColor = m_pColor.get();
        c.m_pDepth = m_pDepth.get();
        c.m_pLinearDepth = m_pLinearDepth.get();
        c.m_pFaceNormal = m_pFaceNormal.get();
        c.m_bFloatColor = true;
        return c;
    }
    std::unique_ptr<Texture> m_pColor, m_pDepth, m_pLinearDepth, m_pFaceNormal;
};

Frame &FrameOfSize(int w, int h)
{
    static std::map<std::pair<int, int>, std::unique_ptr<Frame>> s_aFrames;
    std::unique_ptr<Frame> &pFrame = s_aFrames[{w, h}];
    if (!pFrame)
        pFrame = std::make_unique<Frame>(w, h);
    return *pFrame;
}

/// Milliseconds of graphics-card time of the call, after glFinish, by a GL_TIME_ELAPSED query.
double GpuMilliseconds(const std::function<void()> &fCall)
{
    QOpenGLFunctions_4_5_Compatibility &gl = GL();
    GLuint iQuery = 0;
    gl.glGenQueries(1, &iQuery);
    gl.glFinish();
    gl.glBeginQuery(GL_TIME_ELAPSED, iQuery);
    fCall();
    gl.glEndQuery(GL_TIME_ELAPSED);
    gl.glFinish();
    GLuint64 iNanoseconds = 0;
    gl.glGetQueryObjectui64v(iQuery, GL_QUERY_RESULT, &iNanoseconds);
    gl.glDeleteQueries(1, &iQuery);
    return double(iNanoseconds) * 1e-6;
}

/// Milliseconds of wall time of the call between two glFinish.
double WallMilliseconds(const std::function<void()> &fCall)
{
    GL().glFinish();
    const auto t0 = Clock::now();
    fCall();
    GL().glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

/// The pass-through copy of the colour into a target of its size.
struct CopyPass
{
    CopyPass(Texture &cSource) : m_pTarget(CreateTexture())
    {
        m_pTarget->Create(cSource.Width(), cSource.Height(), 4, Image::e16float);
        m_cProgram.CreateFromSource("uniform sampler2D source;\n"
                                    "void main() { gl_FragColor = texture2D(source, gl_TexCoord[0].xy); }\n",
                                    ShaderProfile::GLSLFragment, QString());
        m_cProgram.SetTexture(QStringLiteral("source"), cSource.OpenGLName());
    }
    void operator()()
    {
        CgProgram::DisableProfile(ShaderProfile::GLSLVertex);
        m_cProgram.Bind();
        RenderToTexture(*m_pTarget);
        m_cProgram.Unbind();
    }
    std::unique_ptr<Texture> m_pTarget;
    CgProgram m_cProgram;
};

/// Runs the timed call s_iWarmUp + s_iFrames times and reports the mean of the timed frames
/// with the copy pass's mean in the same run.
void Report(benchmark::State &cState, const std::function<double()> &fTimedFrame, CopyPass &cCopy)
{
    for (int i = 0; i < s_iWarmUp; ++i)
    {
        fTimedFrame();
        GpuMilliseconds([&cCopy] { cCopy(); });
    }
    double fSum = 0.0, fCopy = 0.0;
    for (auto _ : cState)
    {
        const double fMs = fTimedFrame();
        fSum += fMs;
        fCopy += GpuMilliseconds([&cCopy] { cCopy(); });
        cState.SetIterationTime(fMs * 1e-3);
    }
    const double n = double(cState.iterations());
    cState.counters["ms"] = fSum / n;
    cState.counters["copy_ms"] = fCopy / n;
    cState.counters["copies"] = fSum / fCopy;
}

enum AOPass
{
    Occlusion = 0,
    BlurX = 1,
    BlurY = 2,
    NoBlur = 3,
    WholeFilter = 4
};

// One pass of the occlusion filter (the filter's own program and targets, after a frame set
// their parameters), or the whole filter as a frame with the blur.
void BM_Ambishade(benchmark::State &cState)
{
    if (!Fixture())
    {
        cState.SkipWithError("no OpenGL view");
        return;
    }
    const int w = int(cState.range(0)), h = int(cState.range(1)), iRays = int(cState.range(2));
    const auto ePass = AOPass(cState.range(3));
    Frame &cFrame = FrameOfSize(w, h);
    Ambishade cFilter;
    cFilter.SetVisible(true);
    // Rays 0: the filter's defaults (4 casts along 6 directions).
    if (iRays > 0)
    {
        cFilter.m_iNbSteps.SetValue(iRays, Attribute::tfSilent);
        cFilter.m_iNbDirs.SetValue(iRays, 0);
    }
    cFilter.m_bBlur.SetValue(ePass != NoBlur, Attribute::tfSilent);
    ViewPortState cView = cFrame.State();
    cFilter.Process(cView);
    CopyPass cCopy(*cFrame.m_pColor);
    auto Pass = [&](CgProgram &cProgram, Texture &cTarget) {
        return [&] {
            CgProgram::DisableProfile(ShaderProfile::GLSLVertex);
            cProgram.Bind();
            RenderToTexture(cTarget);
            cProgram.Unbind();
        };
    };
    std::function<void()> fPass;
    switch (ePass)
    {
    case Occlusion:
        fPass = Pass(*cFilter.AOProgram(), *cFilter.m_pAmbient);
        break;
    case BlurX:
        fPass = Pass(*cFilter.BlurXProgram(), *cFilter.m_pBlurred);
        break;
    case BlurY:
        fPass = Pass(*cFilter.BlurYProgram(), *cFilter.m_pOutput);
        break;
    case NoBlur:
        fPass = Pass(*cFilter.NoBlurProgram(), *cFilter.m_pOutput);
        break;
    case WholeFilter:
        fPass = [&] {
            ViewPortState c = cFrame.State();
            cFilter.Process(c);
        };
        break;
    }
    Report(cState, [&] { return ePass == WholeFilter ? WallMilliseconds(fPass) : GpuMilliseconds(fPass); }, cCopy);
}

void AmbishadeArguments(benchmark::internal::Benchmark *pBenchmark)
{
    for (const auto &[w, h] : {std::pair{1920, 1080}, std::pair{960, 540}})
        for (int iRays : {0, 4, 6, 8})
            for (int ePass : {Occlusion, BlurX, BlurY, NoBlur, WholeFilter})
                pBenchmark->Args({w, h, iRays, ePass});
    pBenchmark->ArgNames({"w", "h", "rays", "pass"});
}
BENCHMARK(BM_Ambishade)->Apply(AmbishadeArguments)->UseManualTime()->Iterations(s_iFrames)->Unit(benchmark::kMillisecond);

enum TonePart
{
    WholeToneFrame = 0,
    ReadBack = 1,
    BothFilters = 2
};

// The tone mapper's frame at 1920 × 1080 (the pyramid of ten passes, the read-back, the glare
// downscale of five passes and the final pass, in wall time between glFinish), its read-back
// alone, and the occlusion and tone-mapping filters as one frame.
void BM_Exposurefx(benchmark::State &cState)
{
    if (!Fixture())
    {
        cState.SkipWithError("no OpenGL view");
        return;
    }
    const auto ePart = TonePart(cState.range(0));
    Frame &cFrame = FrameOfSize(1920, 1080);
    Exposurefx cFilter;
    cFilter.SetVisible(true);
    Ambishade cOcclusion;
    cOcclusion.SetVisible(true);
    ViewPortState cView = cFrame.State();
    cFilter.Process(cView);
    CopyPass cCopy(*cFrame.m_pColor);
    std::vector<float> aRGB;
    std::function<double()> fFrame;
    switch (ePart)
    {
    case WholeToneFrame:
        fFrame = [&] {
            return WallMilliseconds([&] {
                ViewPortState c = cFrame.State();
                cFilter.Process(c);
            });
        };
        break;
    case ReadBack:
        fFrame = [&] {
            Texture &cLast = *cFilter.Levels().last();
            aRGB.resize(size_t(cLast.Width()) * cLast.Height() * 3);
            return WallMilliseconds([&] {
                cLast.Activate();
                GL().glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_FLOAT, aRGB.data());
                cLast.Deactivate();
                benchmark::DoNotOptimize(Exposurefx::LargestGreen(aRGB.data(), aRGB.size() / 3));
            });
        };
        break;
    case BothFilters:
        fFrame = [&] {
            return WallMilliseconds([&] {
                ViewPortState c = cFrame.State();
                cOcclusion.Process(c);
                cFilter.Process(c);
            });
        };
        break;
    }
    Report(cState, fFrame, cCopy);
}
BENCHMARK(BM_Exposurefx)->Arg(WholeToneFrame)->Arg(ReadBack)->Arg(BothFilters)->ArgName("part")->UseManualTime()->Iterations(s_iFrames)->Unit(benchmark::kMillisecond);

} // namespace
