// The scene view as the renderer of the kernel's scene renders, and the seam that lets a
// test put a double in its place.
#include "app/SceneFrameRenderer.h"

#include "Kernel.h"
#include "Scene.h"
#include "Texture.h"
#include "render/SceneView.h"
#include "render/ViewContextScope.h"
#include "render/XCamera.h"

#include <QtCore/QRect>
#include <QtCore/QSize>

#include <algorithm>
#include <memory>

namespace kalvex::detail {

namespace {

class SceneViewFrameRenderer : public SceneFrameRenderer
{
public:
    explicit SceneViewFrameRenderer(kalvex::SceneView &cView) : m_cView(cView) {}

    int Width() const override { return m_cView.m_iWidth; }
    int Height() const override { return m_cView.m_iHeight; }
    kalvex::Camera *ViewCamera() const override { return m_cView.Camera(); }
    kalvex::Camera *ActiveCamera() const override
    {
        kalvex::Scene *pScene = Kernel()->Scene();
        kalvex::Camera *pActive = pScene ? pScene->ActiveCamera() : nullptr;
        return pActive ? pActive : ViewCamera();
    }
    void Resize(int iWidth, int iHeight) override { m_cView.ResizeBuffers(QSize(iWidth, iHeight)); }
    void RenderFrame(int iWidth, int iHeight, Image &cTarget, bool bTiled) override
    {
        if (!m_cView.context())
            return;
        const detail::CurrentContextKeeper cKeeper;
        m_cView.makeCurrent();
        m_cView.RenderFrame(0, 0, iWidth, iHeight, true);
        if (Texture *pOutput = m_cView.OutputTexture())
            pOutput->CopyTo(&cTarget, bTiled, nullptr, PixelDescriptor::eRGBA);
    }
    int FilterRequirements() const override { return m_cView.ViewPortFilterRequirements(); }
    void LockFilterCalibration(bool bLock) override { m_cView.LockFilterCalibration(bLock); }
    ViewSwitches Switches() const override
    {
        return {m_cView.m_bShowGrid, m_cView.m_bShowCurves, m_cView.m_bGradientBackground};
    }
    void SetSwitches(const ViewSwitches &cSwitches) override
    {
        m_cView.m_bShowGrid = cSwitches.m_bGrid;
        m_cView.m_bShowCurves = cSwitches.m_bCurves;
        m_cView.m_bGradientBackground = cSwitches.m_bGradient;
    }
    kalvex::ViewPort *FilterHost() const override { return &m_cView; }
    float WidgetAspectRatio() const override
    {
        const QRect cGeometry = m_cView.geometry();
        return float(cGeometry.right() - cGeometry.left() + 1) / float(std::max(cGeometry.bottom() - cGeometry.top() + 1, 1));
    }

private:
    kalvex::SceneView &m_cView;
};

constinit SceneFrameRenderer *s_pInstalled = nullptr;

} // namespace

SceneFrameRenderer *FrameRenderer()
{
    if (s_pInstalled)
        return s_pInstalled;
    kalvex::SceneView *pView = kalvex::SceneView::Current();
    if (!pView)
        return nullptr;
    // One adapter per view: it holds nothing but the reference.
    static kalvex::SceneView *s_pAdapted = nullptr;
    static std::unique_ptr<SceneViewFrameRenderer> s_pAdapter;
    if (s_pAdapted != pView || !s_pAdapter)
    {
        s_pAdapter = std::make_unique<SceneViewFrameRenderer>(*pView);
        s_pAdapted = pView;
    }
    return s_pAdapter.get();
}

SceneFrameRenderer *SetFrameRenderer(SceneFrameRenderer *pRenderer)
{
    SceneFrameRenderer *pPrevious = s_pInstalled;
    s_pInstalled = pRenderer;
    return pPrevious;
}

} // namespace kalvex::detail
