#pragma once
// The user's documents folder, below which the per-user folders of every version live.
// Tests and runs that must not touch the user's files point it elsewhere.
// Thread-safety: GUI thread only.

#include <QtCore/QString>

namespace kalvex::detail {

/// The folder set with SetDocumentsFolder, else the system's documents folder, else the
/// home folder; separators are "/" and the full Unicode name is kept.
QString DocumentsFolder();
/// Replaces the documents folder (an empty text restores the system's) and returns the
/// folder set before, empty when none was.
QString SetDocumentsFolder(const QString &sFolder);

} // namespace kalvex::detail
