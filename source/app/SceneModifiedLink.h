#pragma once
// Where the undo steps report that the scene was modified: the current scene's dirty flag.

namespace kalvex::detail {

/// Sets the current scene's dirty flag; nothing while there is no scene.
void SetCurrentSceneDirty(bool bDirty);

} // namespace kalvex::detail
