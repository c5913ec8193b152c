#pragma once
// `-savetest`: records a new acceptance test. The user names the test and its category; the
// script is recorded to "<tests>/<name>.kalvexscript" and "<tests>/<name>.test" describes how
// to replay it, as a JSON object with the keys "arguments" (the command line that plays it)
// and "categories" (a list holding the category). <tests> is the acceptance tests' folder of
// the source tree, found relative to the application folder.
// Thread-safety: GUI thread only.

#include "foundation/StartupOptions.h"

#include <QtCore/QString>

namespace kalvex::detail {

/// The acceptance tests' folder for the application folder (with a final "/").
QString TestFolder(const QString &sApplicationFolder);

/// Asks for the test, writes its definition, and sets the script file and test recording in
/// ioOptions. False when start-up is to end (with 0): no test folder, a cancelled or empty
/// answer, or a definition that cannot be written; each but a cancel shows why.
bool CreateTestDefinition(const QString &sApplicationFolder, StartupOptions &ioOptions);

} // namespace kalvex::detail
