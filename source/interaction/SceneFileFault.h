#pragma once
// Why a scene file cannot be read, told in the user's words from the file's own header.

#include <QtCore/QString>

namespace GUI {

/// A sentence that says what is wrong with the scene file: not one at all, written by a newer
/// program, or cut short (where it ends and how far its recorded content reaches). Empty when
/// the header and the sizes it records look sound, or the file is too old to have them.
QString SceneFileFault(const QString &sFileName);

} // namespace GUI
