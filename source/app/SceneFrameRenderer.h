#pragma once
// What the kernel's scene renders need of the 3D view: its size, its cameras, one frame
// rendered at a size and copied into an image, and its filters' requirements and
// calibration lock. The scene view is the one renderer; tests install a double that records
// each frame and answers with synthetic pixels.
// Thread-safety: GUI thread only.

#include "Image.h"

namespace kalvex {
class Camera;
class ViewPort;
}

namespace kalvex::detail {

/// The view's display switches that channel renders turn off.
struct ViewSwitches
{
    bool m_bGrid = true;
    bool m_bCurves = true;
    bool m_bGradient = true;
    bool operator==(const ViewSwitches &) const = default;
};

class SceneFrameRenderer
{
public:
    virtual ~SceneFrameRenderer() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// The camera the view draws through: its projection decides the orthographic
    /// compensation, and it is moved for it.
    virtual kalvex::Camera *ViewCamera() const = 0;
    /// The scene's active camera, whose 2D zoom and pan select a tile.
    virtual kalvex::Camera *ActiveCamera() const = 0;
    /// Resizes the view's rendering (its targets), not the widget.
    virtual void Resize(int iWidth, int iHeight) = 0;
    /// Renders one frame of the given size in image mode (cleared to alpha 0, no gradient
    /// background) and copies the view's final texture, after its filters, into the image.
    virtual void RenderFrame(int iWidth, int iHeight, Image &cTarget, bool bTiled) = 0;
    virtual int FilterRequirements() const = 0;
    virtual void LockFilterCalibration(bool bLock) = 0;
    virtual ViewSwitches Switches() const = 0;
    virtual void SetSwitches(const ViewSwitches &cSwitches) = 0;
    /// The view whose filters a channel render hides; null when it has none to show.
    virtual kalvex::ViewPort *FilterHost() const = 0;
    /// Width over height of the view widget's geometry.
    virtual float WidgetAspectRatio() const = 0;
};

/// The installed renderer, else one over the current scene view, else null.
SceneFrameRenderer *FrameRenderer();
/// Installs a renderer (null: the scene view again) and returns the one installed before.
SceneFrameRenderer *SetFrameRenderer(SceneFrameRenderer *pRenderer);
/// Tests only: the largest edge of a tiled render's tile (0: the built-in 2048); returns the
/// previous setting.
int SetTestingTileEdge(int iEdge);

} // namespace kalvex::detail
