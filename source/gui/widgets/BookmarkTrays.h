#pragma once
// The camera bookmarks of the tray windows as scene files carry them: collected for a save,
// put back into the trays when a file is read.

#include "scene/SceneFileHooks.h"

namespace GUI {

/// Every "Camera Bookmark" item with the scene flag, trays in list order and items in order,
/// with the bytes of its picture (none without a picture file).
QList<kalvex::detail::StoredBookmark> SceneBookmarks();

/// Puts a bookmark read from a scene file into the trays: into the last tray of its name, or
/// a new tray window named "Camera Bookmark" and titled with the stored name; an item of the
/// same name there only takes the camera name, otherwise a new bookmark (empty label, its
/// picture in a temporary file) is added. Nothing without a widgets application.
void AddSceneBookmark(const kalvex::detail::StoredBookmark &cBookmark);

} // namespace GUI
