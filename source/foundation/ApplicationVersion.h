#pragma once
// The application version text and the names made from it: the per-version folder below the
// product folder in the user's documents folder, and the title of the application's error
// boxes. Start-up sets the text from the resource file; until then the build's version
// answers. Thread-safety: set during start-up, read on the GUI thread.

#include "ApplicationResources.h"

#include <QtCore/QString>

namespace kalvex::detail {

QString ApplicationVersion();
/// Replaces the version text; an empty text restores the build's version.
void SetApplicationVersion(const QString &sVersion);
/// The version text followed by "-x64": the name of the per-version folder
/// (`kalvex::ApplicationVersion` for plug-ins).
QString ApplicationVersionFolder();

} // namespace kalvex::detail
