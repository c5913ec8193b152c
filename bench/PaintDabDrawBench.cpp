// The paint brush's dabs drawn on llvmpipe: a plane of 256 × 256 unit quads UV-mapped onto one
// 4096 × 4096 RGBA8 tile, a Paint Brush stroke of 500 dabs along the diagonal at radius 3 % and
// 20 % of the plane's side. Per dab: the collection of the faces (enumeration, face test and
// the shared buffers), the draw to glFinish, and the stamp rebuild of the first dab; at the
// stroke's end the read-back of the painted rectangle for undo. Beside it, in the same run, the
// floor of the draw: one quad over the dab's texel rectangle drawn by a trivial program into
// the same frame buffer, to glFinish. Printed: mean and p95 in ms.
#include "PaintBenchScene.h"

#include "Kernel.h"
#include "texture/KalvexTexture.h"

#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLShaderProgram>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

// A namespace of its own: the benchmark program is built in batches with the dab benchmark.
namespace kalvex::bench::dabdraw {

using Clock = std::chrono::steady_clock;

constexpr unsigned s_iCells = 256, s_iDabs = 500, s_iTexels = 4096;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

/// Times the parts of each dab: the stamp rebuild, and everything before the draw.
class TimedBrush : public Pigmentstroke
{
public:
    Clock::time_point m_tDabStart;
    double m_fStampMs = 0.0, m_fCollectMs = 0.0, m_fDrawMs = 0.0;

protected:
    bool UpdateStampImage() override
    {
        const auto t0 = Clock::now();
        const bool b = Pigmentstroke::UpdateStampImage();
        m_fStampMs += Ms(Clock::now() - t0);
        return b;
    }
    void RenderDab() override
    {
        const auto t0 = Clock::now();
        m_fCollectMs = Ms(t0 - m_tDabStart) - m_fStampMs;
        Pigmentstroke::RenderDab();
        QOpenGLContext::currentContext()->functions()->glFinish();
        m_fDrawMs = Ms(Clock::now() - t0);
    }
};

double Percentile95(std::vector<double> a)
{
    if (a.empty())
        return 0.0;
    std::sort(a.begin(), a.end());
    return a[std::min(a.size() - 1, size_t(double(a.size()) * 0.95))];
}

/// The floor: a quad over the texel rectangle, a constant colour, into the tile's frame buffer.
struct FloorDraw
{
    FloorDraw()
    {
        m_cProgram.addShaderFromSourceCode(QOpenGLShader::Vertex,
                                           "#version 120\nvoid main() { gl_Position = gl_Vertex; }\n");
        m_cProgram.addShaderFromSourceCode(QOpenGLShader::Fragment,
                                           "#version 120\nvoid main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 0.5); }\n");
        m_cProgram.link();
    }
    double Draw(QOpenGLFunctions_4_5_Compatibility &gl, GLuint iFramebuffer, GLuint iTile, float u0, float v0, float u1,
                float v1)
    {
        const auto t0 = Clock::now();
        gl.glBindFramebuffer(GL_FRAMEBUFFER, iFramebuffer);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, iTile, 0);
        gl.glViewport(0, 0, GLsizei(s_iTexels), GLsizei(s_iTexels));
        m_cProgram.bind();
        gl.glBegin(GL_QUADS);
        gl.glVertex2f(2.0f * u0 - 1.0f, 2.0f * v0 - 1.0f);
        gl.glVertex2f(2.0f * u1 - 1.0f, 2.0f * v0 - 1.0f);
        gl.glVertex2f(2.0f * u1 - 1.0f, 2.0f * v1 - 1.0f);
        gl.glVertex2f(2.0f * u0 - 1.0f, 2.0f * v1 - 1.0f);
        gl.glEnd();
        m_cProgram.release();
        gl.glFinish();
        return Ms(Clock::now() - t0);
    }
    QOpenGLShaderProgram m_cProgram;
};

void PaintDabDraws(benchmark::State &cState)
{
    PaintBenchScene s(s_iCells);
    if (!s.Ready(cState))
        return;
    QOpenGLFunctions_4_5_Compatibility &gl = s.GL();
    test::PaintSceneFixture &f = s.f;
    test::PaintTools &cTools = s.m_cTools;
    const float fRadius = float(cState.range(0)) * 0.01f * float(s_iCells);

    std::vector<double> aCollect, aDraw, aFloor, aReadBack, aStamp;
    FloorDraw cFloor;
    GLuint iFloorFramebuffer = 0;
    gl.glGenFramebuffers(1, &iFloorFramebuffer);
    for (auto _ : cState)
    {
        std::unique_ptr<Texture> pTile(dynamic_cast<Texture *>(Kernel()->CreateClassInstance(KalvexTexture::StaticClass())));
        pTile->Create(s_iTexels, s_iTexels, 4, Image::e8integer, Color(0.2f, 0.4f, 0.6f, 1.0f));
        f.m_cPool.m_aTiles.assign(1, pTile.get());
        Pigmentstroke::DeleteDabImages();
        TimedBrush b;
        b.SetActiveConfiguration(cTools.Named("Paint Brush"));
        b.m_cPaintColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
        b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        for (unsigned i = 0; i < s_iDabs; ++i)
        {
            const float t = 0.1f + 0.8f * float(i) / float(s_iDabs - 1);
            const unsigned iFace = unsigned(t * s_iCells) * s_iCells + unsigned(t * s_iCells);
            const SurfacePoint cPoint = f.Point(iFace, t * s_iCells - std::floor(t * s_iCells),
                                                t * s_iCells - std::floor(t * s_iCells));
            AxisAlignedBoundingBox cDirty;
            b.m_fStampMs = 0.0;
            b.m_tDabStart = Clock::now();
            b.AddPatch(&cPoint, cPoint.WorldPosition(), fRadius, 1.0f, b.BrushStrength(), cDirty);
            aCollect.push_back(b.m_fCollectMs);
            aDraw.push_back(b.m_fDrawMs);
            if (i == 0)
                aStamp.push_back(b.m_fStampMs);
            const float r = fRadius / float(s_iCells);
            aFloor.push_back(cFloor.Draw(gl, iFloorFramebuffer, pTile->OpenGLName(), t - r, t - r, t + r, t + r));
        }
        const auto t0 = Clock::now();
        b.EndStroke();
        aReadBack.push_back(Ms(Clock::now() - t0));
        gl.glBindFramebuffer(GL_FRAMEBUFFER, s.m_cContext.Framebuffer());
        f.m_cPool.m_aTiles.clear();
    }
    gl.glDeleteFramebuffers(1, &iFloorFramebuffer);
    Pigmentstroke::DeleteDabImages();
    cState.counters["collect_ms"] = Mean(aCollect);
    cState.counters["collect_p95_ms"] = Percentile95(aCollect);
    cState.counters["draw_ms"] = Mean(aDraw);
    cState.counters["dab_p95_ms"] = Percentile95([&] {
        std::vector<double> a(aDraw.size());
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = aDraw[i] + aCollect[i];
        return a;
    }());
    cState.counters["floor_ms"] = Mean(aFloor);
    cState.counters["floor_p95_ms"] = Percentile95(aFloor);
    cState.counters["first_stamp_ms"] = Mean(aStamp);
    cState.counters["stroke_end_ms"] = Mean(aReadBack);
}

BENCHMARK(PaintDabDraws)->ArgName("radius_percent")->Arg(3)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace kalvex::bench::dabdraw
