#pragma once
// What the scene needs of the 3D view, which is built later: the view's level renderer, its
// switch for drawing geometry, and its camera. Plain function pointers that the view sets
// once it exists; while unset, no level is drawn, geometry drawing counts as on and the view
// has no camera.
// Thread-safety: set during start-up, read on the GUI thread.

namespace kalvex {
class Camera;
class SubdivisionLevel;
} // namespace kalvex

namespace kalvex::detail {

struct SceneViewHooks
{
    /// Draws one level through the view's level renderer, the whole view (no redraw rectangle).
    void (*m_pDrawLevel)(SubdivisionLevel &cLevel, bool bFlag) = nullptr;
    /// Whether the view's geometry drawing is switched on.
    bool (*m_pIsGeometryDrawingOn)() = nullptr;
    /// The camera the view looks through, and setting it (null clears it).
    Camera *(*m_pViewCamera)() = nullptr;
    void (*m_pSetViewCamera)(Camera *pCamera) = nullptr;
};

extern constinit SceneViewHooks s_cSceneViewHooks;

} // namespace kalvex::detail
