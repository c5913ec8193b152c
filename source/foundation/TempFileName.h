#pragma once
// Unique temporary files of this application.

#include <QtCore/QString>

namespace kalvex {

/// Creates a new empty file in the folder, readable and writable by its owner only, named
/// the prefix, a random part and ".tmp", and returns its path. The file is created
/// exclusively: an existing file or link of that name is never opened. Empty when no file
/// could be made (a missing or read-only folder).
/// Thread-safety: any thread.
QString TempFileName(const QString &sFolder, const QString &sPrefix);

} // namespace kalvex
