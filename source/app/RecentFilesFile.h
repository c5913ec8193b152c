#pragma once
// "recent.sav" in the settings folder: the recently opened scene files, a stream of a count
// and that many paths, oldest first. Reading appends them to the interface's recent-files
// list as they are, without shortening it: the list keeps its limit from the next file opened
// on. (The settings file writes it beside "settings.sav".)
// Thread-safety: GUI thread only.

#include <QtCore/QString>

namespace kalvex::detail {

class RecentFilesFile
{
public:
    /// Reads the file of the settings folder, if there is one. A damaged file (a count the file
    /// cannot hold, a newer version) is reported and leaves the list as it was.
    static void Load(const QString &sSettingsFolder);
};

} // namespace kalvex::detail
