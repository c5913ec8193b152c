#pragma once
// Opens a file with the desktop's application for its type and answers in the codes of a
// shell's default action: 2 when the file is missing, 31 when no application is set for the
// file's type, 32 when the desktop refuses to open it, 33 when it was handed over. Behind one
// replaceable function, so that tests answer without starting a player.
// Thread-safety: GUI thread only.

#include <QtCore/QString>

#include <functional>

namespace GUI {

inline constexpr int s_iLaunchFileNotFound = 2;
inline constexpr int s_iLaunchNoAssociation = 31;
inline constexpr int s_iLaunchRefused = 32;
inline constexpr int s_iLaunchStarted = 33;

using FileLauncher = std::function<int(const QString &sPath)>;

/// Opens the file through the installed launcher (the desktop's by default).
int LaunchFile(const QString &sPath);
/// Installs the launcher (empty: the desktop's again) and returns the previous one.
FileLauncher SetFileLauncher(FileLauncher fLauncher);

} // namespace GUI
