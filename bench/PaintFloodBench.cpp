// The paint brush's flood and its Clone source on llvmpipe.
// Flood: a plane of 317 × 317 unit quads (100,489 faces) UV-mapped onto one 2048 × 2048 RGBA8
// tile, flooded through a 256 × 256 stencil with a 1280 × 1024 view whose depth texture holds
// a ramp over the plane and the far plane elsewhere. Printed: the whole flood to glFinish, its
// draw, the collection (the rest), and the depth scan side by side with std::minmax_element
// over the same floats after one glGetTexImage, with the ratio of the two.
// Clone: the source captured at a stroke's start at twice a 1280 × 1024 view (2560 × 2048:
// two frames of a 64 × 64 plane over white and black, their coverage and the texture), beside
// the floor of a capture: two clears of a frame buffer of that size read back and one upload.
#include "PaintBenchScene.h"

#include "Image.h"
#include "Kernel.h"
#include "TextureUnprojector/KVTextureUnprojector.h"
#include "ViewPort.h"
#include "render/SceneViewLink.h"
#include "render/XCamera.h"
#include "support/paint/HeadlessPaintRender.h"
#include "support/paint/HeadlessPaintView.h"
#include "texture/KalvexTexture.h"

#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

// A namespace of its own: the benchmark program is built in batches with the other paint benchmarks.
namespace kalvex::bench::flood {

using Clock = std::chrono::steady_clock;

constexpr unsigned s_iCells = 317, s_iTexels = 2048, s_iStencil = 256;
constexpr int s_iViewWidth = 1280, s_iViewHeight = 1024;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

/// A depth texture made here, seen as a `Texture` by the brush.
class DepthTexture : public Texture
{
public:
    explicit DepthTexture(unsigned iName) : m_iName(iName) {}
    unsigned OpenGLName() const override { return m_iName; }
    unsigned Width() const override { return s_iViewWidth; }
    unsigned Height() const override { return s_iViewHeight; }

private:
    unsigned m_iName;
};

/// A 1280 × 1024 view whose depth texture is a ramp over its middle and the far plane around it.
class DepthView : public ViewPort
{
public:
    explicit DepthView(QOpenGLFunctions_4_5_Compatibility &gl) : m_cGL(gl)
    {
        std::vector<float> aDepths(size_t(s_iViewWidth) * s_iViewHeight, 1.0f);
        for (int y = 100; y < s_iViewHeight - 100; ++y)
            for (int x = 200; x < s_iViewWidth - 200; ++x)
                aDepths[size_t(y) * s_iViewWidth + size_t(x)] = 0.4f + 0.2f * float(y) / float(s_iViewHeight);
        gl.glGenTextures(1, &m_iName);
        gl.glBindTexture(GL_TEXTURE_2D, m_iName);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s_iViewWidth, s_iViewHeight, 0, GL_DEPTH_COMPONENT,
                        GL_FLOAT, aDepths.data());
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        m_pDepth = std::make_unique<DepthTexture>(m_iName);
    }
    ~DepthView() override { m_cGL.glDeleteTextures(1, &m_iName); }
    DepthView(const DepthView &) = delete;
    DepthView &operator=(const DepthView &) = delete;

    kalvex::ViewPortState ViewPortState() override
    {
        kalvex::ViewPortState cState;
        cState.m_pDepth = m_pDepth.get();
        return cState;
    }
    int Width() override { return s_iViewWidth; }
    int Height() override { return s_iViewHeight; }

    /// The depth values as the flood reads them: one glGetTexImage of the whole texture.
    std::vector<float> Read() const
    {
        std::vector<float> aDepths(size_t(s_iViewWidth) * s_iViewHeight);
        m_cGL.glBindTexture(GL_TEXTURE_2D, m_iName);
        m_cGL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
        m_cGL.glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, aDepths.data());
        m_cGL.glBindTexture(GL_TEXTURE_2D, 0);
        return aDepths;
    }

private:
    QOpenGLFunctions_4_5_Compatibility &m_cGL;
    GLuint m_iName = 0;
    std::unique_ptr<DepthTexture> m_pDepth;
};

/// The depth view registered as the scene view for its lifetime.
class ViewLink : public detail::SceneViewLink
{
public:
    explicit ViewLink(QOpenGLFunctions_4_5_Compatibility &gl) : m_cView(gl), m_pPrevious(detail::SetSceneView(this)) {}
    ~ViewLink() override { detail::SetSceneView(m_pPrevious); }
    ViewLink(const ViewLink &) = delete;
    ViewLink &operator=(const ViewLink &) = delete;
    kalvex::ViewPort *ViewPort() override { return &m_cView; }
    int Width() const override { return s_iViewWidth; }
    int Height() const override { return s_iViewHeight; }
    void Redraw() override {}
    void SetMessageOpen(bool) override {}
    const DepthView &View() const { return m_cView; }

private:
    DepthView m_cView;
    detail::SceneViewLink *m_pPrevious;
};

/// A brush whose scene stencil maps the plane onto its image, and which times its draws.
class StencilledBrush : public Pigmentstroke
{
public:
    Image *MaskImage(MaskType eType) const override { return eType == mtStencil ? m_pImage : nullptr; }
    Matrix MaskMatrix(MaskType eType) const override { return eType == mtStencil ? m_cMatrix : Matrix().SetIdentity(); }
    bool IsMaskEnabled(MaskType eType) const override { return eType == mtStencil; }

    Image *m_pImage = nullptr;
    Matrix m_cMatrix;
    double m_fDrawMs = 0.0;

protected:
    void RenderDab() override
    {
        const auto t0 = Clock::now();
        Pigmentstroke::RenderDab();
        QOpenGLContext::currentContext()->functions()->glFinish();
        m_fDrawMs += Ms(Clock::now() - t0);
    }
};

/// A paint layer outside any channel: the source is then the "Diffuse" channel.
class LooseLayer : public Layer
{
public:
    LayerContainer *Container() const override { return nullptr; }
};

/// The stencil's picture: what it holds does not change the work of a flood.
std::unique_ptr<Image> BlankStencilImage()
{
    std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    pImage->Create(s_iStencil, s_iStencil, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    return pImage;
}

void PaintFlood(benchmark::State &cState)
{
    PaintBenchScene s(s_iCells);
    if (!s.Ready(cState))
        return;
    QOpenGLFunctions_4_5_Compatibility &gl = s.GL();
    test::PaintSceneFixture &f = s.f;
    test::PaintTools &cTools = s.m_cTools;
    ViewLink cView(gl);
    std::unique_ptr<Image> pStencil = BlankStencilImage();

    std::vector<double> aFlood, aDraw, aRead, aScan, aPlain;
    float fSink = 0.0f;
    for (auto _ : cState)
    {
        std::unique_ptr<Texture> pTile(dynamic_cast<Texture *>(Kernel()->CreateClassInstance(KalvexTexture::StaticClass())));
        pTile->Create(s_iTexels, s_iTexels, 4, Image::e8integer, Color(0.2f, 0.4f, 0.6f, 1.0f));
        f.m_cPool.m_aTiles.assign(1, pTile.get());
        Pigmentstroke::DeleteDabImages();
        StencilledBrush b;
        b.m_pImage = pStencil.get();
        b.m_cMatrix.SetIdentity();
        b.m_cMatrix(0, 0) = b.m_cMatrix(1, 1) = float(s_iStencil) / float(s_iCells);
        b.SetActiveConfiguration(cTools.Named("Projection"));
        b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        const auto t0 = Clock::now();
        b.Flood(f.m_pLevel, 1.0f, false);
        gl.glFinish();
        aFlood.push_back(Ms(Clock::now() - t0));
        aDraw.push_back(b.m_fDrawMs);
        b.EndStroke();
        gl.glBindFramebuffer(GL_FRAMEBUFFER, s.m_cContext.Framebuffer());
        f.m_cPool.m_aTiles.clear();

        // The depth scan beside the plain pass over the same floats, after one read.
        const auto t1 = Clock::now();
        const std::vector<float> aDepths = cView.View().Read();
        const auto t2 = Clock::now();
        fSink += Pigmentstroke::DepthTolerance(aDepths.data(), aDepths.size());
        const auto t3 = Clock::now();
        const auto [pLow, pHigh] = std::minmax_element(aDepths.begin(), aDepths.end());
        fSink += *pLow + *pHigh;
        const auto t4 = Clock::now();
        aRead.push_back(Ms(t2 - t1));
        aScan.push_back(Ms(t3 - t2));
        aPlain.push_back(Ms(t4 - t3));
    }
    benchmark::DoNotOptimize(fSink);
    Pigmentstroke::DeleteDabImages();
    const double fScan = Mean(aScan), fPlain = Mean(aPlain);
    cState.counters["flood_ms"] = Mean(aFlood);
    cState.counters["draw_ms"] = Mean(aDraw);
    cState.counters["collect_ms"] = Mean(aFlood) - Mean(aDraw) - Mean(aRead) - fScan;
    cState.counters["depth_read_ms"] = Mean(aRead);
    cState.counters["depth_scan_ms"] = fScan;
    cState.counters["minmax_ms"] = fPlain;
    cState.counters["scan_ratio"] = fPlain > 0.0 ? fScan / fPlain : 0.0;
}

BENCHMARK(PaintFlood)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void PaintCloneCapture(benchmark::State &cState)
{
    PaintBenchScene s(64);
    if (!s.Ready(cState))
        return;
    QOpenGLFunctions_4_5_Compatibility &gl = s.GL();
    test::PaintSceneFixture &f = s.f;
    test::PaintTools &cTools = s.m_cTools;
    [[maybe_unused]] const ClassDesc *volatile pUnprojectorClass = KVTextureUnprojector::StaticClass();
    LooseLayer cLayer;
    f.m_cServices.m_cInterface.SetActivePaintLayer(&cLayer);
    std::unique_ptr<Texture> pTile(dynamic_cast<Texture *>(Kernel()->CreateClassInstance(KalvexTexture::StaticClass())));
    pTile->Create(1024, 1024, 4, Image::e8integer, Color(0.2f, 0.4f, 0.6f, 1.0f));
    f.m_cPool.m_aTiles.assign(1, pTile.get());
    XCamera cCamera;
    f.m_pScene->m_pCamera = &cCamera;
    test::HeadlessPaintView cAim;
    XCamera *pCamera = cAim.AimAt(*f.m_pScene, f.m_pLevel->BoundingBox());
    if (!pCamera)
    {
        f.m_pScene->m_pCamera = nullptr;
        cState.SkipWithError("the scene has no camera");
        return;
    }
    test::HeadlessPaintRender cRender(*f.m_pLevel, f.m_cPool, *pCamera, 512);
    // Registered after the aiming view, so the brush sees a 1280 × 1024 view.
    ViewLink cView(gl);
    const QSize cSize = Pigmentstroke::CaptureSize(s_iViewWidth, s_iViewHeight, true);

    std::vector<double> aCapture, aFloor;
    std::vector<uint8_t> aPixels(size_t(cSize.width()) * size_t(cSize.height()) * 4);
    for (auto _ : cState)
    {
        Pigmentstroke b;
        b.SetActiveConfiguration(cTools.Named("Clone"));
        const auto t0 = Clock::now();
        b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        gl.glFinish();
        aCapture.push_back(Ms(Clock::now() - t0));
        const bool bCaptured = b.m_pMesh.Value() != nullptr;
        b.EndStroke();
        if (!bCaptured)
        {
            cState.SkipWithError(qPrintable(f.m_cLog.Text().right(200)));
            break;
        }
        gl.glBindFramebuffer(GL_FRAMEBUFFER, s.m_cContext.Framebuffer());

        // The floor: two frames of the size cleared and read back, and one texture upload.
        const auto t1 = Clock::now();
        GLuint iFramebuffer = 0, iColour = 0, iTexture = 0;
        gl.glGenRenderbuffers(1, &iColour);
        gl.glBindRenderbuffer(GL_RENDERBUFFER, iColour);
        gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, cSize.width(), cSize.height());
        gl.glGenFramebuffers(1, &iFramebuffer);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, iFramebuffer);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, iColour);
        gl.glViewport(0, 0, cSize.width(), cSize.height());
        for (const float fBackground : {1.0f, 0.0f})
        {
            gl.glClearColor(fBackground, fBackground, fBackground, 0.0f);
            gl.glClear(GL_COLOR_BUFFER_BIT);
            gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
            gl.glReadPixels(0, 0, cSize.width(), cSize.height(), GL_RGBA, GL_UNSIGNED_BYTE, aPixels.data());
        }
        gl.glGenTextures(1, &iTexture);
        gl.glBindTexture(GL_TEXTURE_2D, iTexture);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, cSize.width(), cSize.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                        aPixels.data());
        gl.glFinish();
        aFloor.push_back(Ms(Clock::now() - t1));
        gl.glDeleteTextures(1, &iTexture);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, s.m_cContext.Framebuffer());
        gl.glDeleteFramebuffers(1, &iFramebuffer);
        gl.glDeleteRenderbuffers(1, &iColour);
    }
    f.m_cPool.m_aTiles.clear();
    f.m_pScene->m_pCamera = nullptr;
    f.m_cServices.m_cInterface.SetActivePaintLayer(&f.m_cLayer);
    Pigmentstroke::DeleteDabImages();
    cState.counters["capture_w"] = cSize.width();
    cState.counters["capture_h"] = cSize.height();
    cState.counters["capture_ms"] = Mean(aCapture);
    cState.counters["floor_ms"] = Mean(aFloor);
    cState.counters["ratio"] = Mean(aFloor) > 0.0 ? Mean(aCapture) / Mean(aFloor) : 0.0;
}

BENCHMARK(PaintCloneCapture)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace kalvex::bench::flood
