#pragma once
// What reading a scene body does to the application at once (the view's settings and the
// preferences they carry, tray bookmarks), held back until the whole file has loaded.

#include "scene/SceneFileHooks.h"

#include <QtCore/QList>

#include <cstdint>

namespace kalvex {
class Stream;
}

namespace kalvex::detail {

/// While the object lives, a scene body read takes its view settings record past without
/// applying it and keeps its bookmarks aside; Apply hands both on once the load succeeded, so
/// a refused file leaves the view, the preferences and the trays as they were. Objects nest.
/// Thread-safety: GUI thread only.
class HeldSceneEffects
{
public:
    HeldSceneEffects();
    ~HeldSceneEffects();
    HeldSceneEffects(const HeldSceneEffects &) = delete;
    HeldSceneEffects &operator=(const HeldSceneEffects &) = delete;

    /// Puts the hooks back and applies what was held: with bReplace the trays' scene items go
    /// first; the view settings record is read again from the stream that is still open.
    void Apply(Stream &cStream, bool bReplace);

private:
    void Restore();

    SceneFileHooks m_cSaved;
    HeldSceneEffects *m_pOuter = nullptr;
    bool m_bRestored = false;
    int64_t m_iViewSettingsPosition = -1;
    QList<StoredBookmark> m_aBookmarks;
    static HeldSceneEffects *s_pActive;
};

} // namespace kalvex::detail
