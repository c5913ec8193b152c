#pragma once
// What a new scene needs of the tray windows, which belong to a higher folder: removing the
// items that belong to the old scene (the camera bookmarks). A plain function pointer that
// the tray code sets once it exists; while unset there are no trays.
// Thread-safety: set during start-up, read on the GUI thread.

namespace kalvex::detail {

struct SceneCreationHooks
{
    /// Removes every item that has the scene flag from every tray window.
    void (*m_pRemoveSceneTrayItems)() = nullptr;
};

extern constinit SceneCreationHooks s_cSceneCreationHooks;

} // namespace kalvex::detail
