#pragma once
// What the 3D view draws over its picture on behalf of parts built on top of it: the active
// light's symbol and the interface's overlays. Plain function pointers
// that their owners set; while unset the view draws nothing for them.
// Thread-safety: set during start-up, called on the GUI thread inside the view's paint, with
// the view's OpenGL context current and the window's framebuffer bound.

namespace kalvex {
class Light;
class SceneView;
} // namespace kalvex

namespace kalvex::detail {

struct SceneViewDrawHooks
{
    /// Draws the active light's symbol; called when the scene has an active light.
    void (*m_pRenderLight)(Light &cLight) = nullptr;
    /// Draws the interface's overlays (brush icon, stamp preview, manipulator, rectangle
    /// selection) after the picture is shown.
    void (*m_pDrawOverlays)(kalvex::SceneView &cView) = nullptr;
};

extern constinit SceneViewDrawHooks s_cSceneViewDrawHooks;

} // namespace kalvex::detail
