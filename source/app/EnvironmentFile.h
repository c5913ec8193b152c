#pragma once
// "KalvexConfig.env" in the application folder: environment variables an installation sets
// for the program without touching the user's settings. One NAME=value a line, in the local
// 8-bit encoding; blank lines and lines beginning with "#" (after white space is removed at
// both ends) are skipped. Read once at start-up, before any variable is looked at; the
// variables then stay for the life of the process. Problems go to standard error, since the
// log does not exist yet.
// Thread-safety: start-up only (changes the process environment).

#include <QtCore/QString>

namespace kalvex::detail {

/// Reads "<sFolder>/KalvexConfig.env" into the environment.
void ReadEnvironmentFile(const QString &sFolder);

} // namespace kalvex::detail
