#pragma once
// The folder of the current scene's own files, which the kernel reports: saving or opening
// a scene file sets it from the file's path, starting a new scene empties it.
// Thread-safety: GUI thread only.

#include <QtCore/QString>

namespace kalvex::detail {

/// "<folder of the file>/<name without its last suffix>-files/"; empty for an empty path.
QString ProjectFilesFolderOf(const QString &sSceneFile);
/// Records the folder of the scene file (an empty path: no scene file).
void SetProjectFilesDirectory(const QString &sSceneFile);

} // namespace kalvex::detail
