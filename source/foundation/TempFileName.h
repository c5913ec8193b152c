#pragma once
// Unique temporary files of this application.

#include <QtCore/QString>

namespace kalvex {

/// Creates a new empty file in the folder, readable and writable by its owner only, named
/// the prefix, a random part and ".tmp", and returns its path. A folder that does not exist
/// (or none) gives way to the system's temporary folder. The file is created exclusively:
/// an existing file or link of that name is never opened, so the name cannot be taken by
/// anyone else before the caller uses it. Empty when no file could be made (a read-only
/// folder).
/// Thread-safety: any thread.
QString TempFileName(const QString &sFolder, const QString &sPrefix);

} // namespace kalvex
