#pragma once
// The view a headless paint run looks through: a square view of a fixed size registered with
// the kernel, the scene's active camera aimed at the model from the front, and a checker
// picture in the camera's stencil that the projecting tools and the flood paint from.

#include "AxisAlignedBoundingBox.h"
#include "render/SceneViewLink.h"

#include <QtCore/QString>

namespace kalvex {
class Stencil;
class XCamera;
class XScene;
} // namespace kalvex

namespace kalvex::test {

class HeadlessPaintView : public detail::SceneViewLink
{
public:
    /// The view's side in pixels.
    static constexpr int s_iSide = 512;

    HeadlessPaintView();
    ~HeadlessPaintView() override;
    HeadlessPaintView(const HeadlessPaintView &) = delete;
    HeadlessPaintView &operator=(const HeadlessPaintView &) = delete;

    kalvex::ViewPort *ViewPort() override { return m_pViewPort; }
    /// The view's interface (its frame's textures); null until set.
    void SetViewPort(kalvex::ViewPort *pViewPort) { m_pViewPort = pViewPort; }
    int Width() const override { return s_iSide; }
    int Height() const override { return s_iSide; }
    void Redraw() override {}
    void SetMessageOpen(bool) override {}

    /// Aims the scene's active camera at the box from in front (+z), the whole box in view;
    /// the camera, or null when the scene has none.
    XCamera *AimAt(XScene &cScene, const AxisAlignedBoundingBox &cBox);
    /// Writes a checker picture of 8 × 8 squares into the folder and loads it into the
    /// camera's stencil, hidden; the stencil, or null when it cannot be loaded.
    Stencil *LoadCheckerStencil(XCamera &cCamera, const QString &sFolder);
    /// Shows or hides the stencil; showing places it through the camera again.
    static void ShowStencil(Stencil &cStencil, bool bShow);

private:
    kalvex::ViewPort *m_pViewPort = nullptr;
    detail::SceneViewLink *m_pPrevious;
};

} // namespace kalvex::test
