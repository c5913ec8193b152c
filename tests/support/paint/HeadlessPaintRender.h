#pragma once
// What a headless paint run shows through its camera, where the program's scene view would
// draw: the painted level with its layer's tiles over white and over black (the two frames
// the view's capture of a paint channel asks for, in that order), and the depth picture of the
// level that a flood compares against, offered as the view's depth texture.

#include "ViewPort.h"
#include "app/SceneFrameRenderer.h"

#include <memory>
#include <vector>

namespace kalvex {
class SubdivisionLevel;
class Texture;
class TexturePool;
class XCamera;
} // namespace kalvex

namespace kalvex::test {

class HeadlessPaintRender : public detail::SceneFrameRenderer
{
public:
    /// Installs itself as the kernel's frame renderer for its lifetime; the view size is iSide².
    HeadlessPaintRender(const SubdivisionLevel &cLevel, TexturePool &cLayer, XCamera &cCamera, int iSide);
    ~HeadlessPaintRender() override;
    HeadlessPaintRender(const HeadlessPaintRender &) = delete;
    HeadlessPaintRender &operator=(const HeadlessPaintRender &) = delete;

    /// The view whose state holds the depth picture of the last `RenderDepth`.
    kalvex::ViewPort *View() const;
    /// Draws the level's depth through the camera into the view's depth texture.
    void RenderDepth();
    /// The placement of the level's geometry in the world (the identity without one).
    static kalvex::Matrix LocalToWorld(const SubdivisionLevel &cLevel);

    /// \name Frame renderer
    /// @{
    int Width() const override { return m_iSide; }
    int Height() const override { return m_iSide; }
    kalvex::Camera *ViewCamera() const override;
    kalvex::Camera *ActiveCamera() const override { return ViewCamera(); }
    void Resize(int, int) override {}
    /// Even frames over white, odd frames over black.
    void RenderFrame(int iWidth, int iHeight, Image &cTarget, bool bTiled) override;
    int FilterRequirements() const override { return 0; }
    void LockFilterCalibration(bool) override {}
    detail::ViewSwitches Switches() const override { return m_cSwitches; }
    void SetSwitches(const detail::ViewSwitches &cSwitches) override { m_cSwitches = cSwitches; }
    kalvex::ViewPort *FilterHost() const override { return nullptr; }
    float WidgetAspectRatio() const override { return 1.0f; }
    /// @}

private:
    class DepthView;
    /// The GL name of the layer tile under each face's texture coordinates (0: none).
    std::vector<unsigned> FaceTiles() const;
    /// Draws the level's faces through the camera, each with its tile of aTiles (plain white
    /// where it has none).
    void DrawLevel(const std::vector<unsigned> &aTiles) const;

    const SubdivisionLevel &m_cLevel;
    TexturePool &m_cLayer;
    XCamera &m_cCamera;
    int m_iSide;
    unsigned m_iFrames = 0;
    detail::ViewSwitches m_cSwitches;
    std::unique_ptr<DepthView> m_pView;
    detail::SceneFrameRenderer *m_pPrevious;
};

} // namespace kalvex::test
