#pragma once
// After an undo or redo step the view shows the restored scene: records put positions,
// faces and states back without telling the renderers that draw them.

namespace kalvex::detail {

/// Marks every renderer of every level of the current scene's geometries as changed, so
/// that the next frame rebuilds what it draws, asks the active camera for a redraw and has
/// the current 3D view paint. Nothing without a current scene. GUI thread only.
void RefreshViewAfterReplay();

} // namespace kalvex::detail
