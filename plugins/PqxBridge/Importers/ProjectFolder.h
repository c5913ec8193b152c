#pragma once
// The folder of the scene the user works on, as the import looks files up in it.

#include <QtCore/QString>

namespace kalvex {

/// The project's files folder, one level up when the folder's own name contains "-files" (the
/// folder "<scene>-files" of a saved scene stands for the scene's folder); empty when the scene
/// was never saved or loaded.
QString ProjectFolder();

/// The file when it exists, else the relative name in the project's folder, every "\\" of
/// the result turned into "/".
QString FileOrInProjectFolder(const QString &sFile, const QString &sRelative);

} // namespace kalvex
