#pragma once
// The folders of the usage client: the per-user and the all-users data folders, and the
// client's own folder below the per-user one, where its product-paths file and the files of
// its named locks live.
// Thread-safety: any thread.

#include <QtCore/QString>

namespace kalvex::detail {

/// The per-user data folder (QStandardPaths::GenericDataLocation); false, leaving outFolder
/// alone, when there is none.
bool UlgAppDataFolder(QString &outFolder);
/// The all-users data folder: the last system entry of GenericDataLocation; false, leaving
/// outFolder alone, when there is none.
bool UlgCommonAppDataFolder(QString &outFolder);
/// Creates the folder and any missing parents; true when sPath is a folder afterwards (an
/// existing file of that name answers false). The path keeps its "/" separators.
bool UlgCreateDirectories(const QString &sPath);
/// The per-user data folder followed by "/Orvantis/Usagelog/", or that text alone when the
/// data folder can't be had.
QString UlgUsageFolder();

} // namespace kalvex::detail
