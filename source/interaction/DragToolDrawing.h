#pragma once
// What the 3D view draws each frame for the drag tools: the interaction controller's current
// manipulator (when its target is a geometry's placement) and the rubber band of the active
// rectangle selector. Installed as the view's overlay hook at start-up.
// Thread-safety: GUI thread only, inside the view's paint with its context current.

namespace kalvex {
class SceneView;
} // namespace kalvex

namespace GUI {

void DrawDragTools(kalvex::SceneView &cView);

} // namespace GUI
