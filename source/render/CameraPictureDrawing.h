#pragma once
// The 3D view's drawing of its camera's pictures: the image plane inside the frame at its
// depth, the stencil over the frame or over the whole view, and the screen layers; and the
// repaint requests that these pictures make.
// Thread-safety: GUI thread only; the drawing runs inside the view's paint with its OpenGL
// context current, and leaves the OpenGL state as it found it.

namespace kalvex {
class SceneView;
}

namespace kalvex::detail {

/// Whether and when the frame draws the image plane, and at which window depth.
struct ImagePlanePass
{
    bool m_bDraw = false;
    /// Before the geometry: the first geometry's box centre lies nearer than twice the
    /// plane's distance from the camera.
    bool m_bEarly = false;
    float m_fDepth = 0.0f;
};

/// The plan of the view's frame for its camera's image plane.
ImagePlanePass PlanImagePlane(const kalvex::SceneView &cView);
/// The image plane over the frame rectangle at the window depth, hidden by nearer geometry.
void DrawImagePlane(kalvex::SceneView &cView, float fDepth);
/// The stencil over the pixel rectangle, when stencils are allowed and the camera's stencil
/// is shown; tiled over the view with "Use Tiles" and "Show Tiles".
void DrawStencil(kalvex::SceneView &cView, int iX, int iY, int iWidth, int iHeight);
/// The camera's shown screen layers over the pixel rectangle, each with an outline.
void DrawScreenLayers(kalvex::SceneView &cView, int iX, int iY, int iWidth, int iHeight);

/// The stencil repaint request: the next paint draws the stencil over the view again, and
/// the view repaints at once when stencils are allowed and its camera's stencil is shown.
void RequestStencilRepaint();
/// Allows or forbids the stencil in the view, then makes the stencil repaint request.
void SetStencilAllowed(kalvex::SceneView &cView, bool bAllowed);
/// Repaints the scene view at once (outside its own paint).
void RepaintSceneViewNow();

} // namespace kalvex::detail
