#pragma once
// A second start of the program that only brings a file: it hands the file to the instance
// that runs already, through the command port, instead of opening a window of its own.

#include <QtCore/QStringList>

namespace kalvex::detail {

/// When the arguments hold "-import" followed by an existing, readable file whose suffix is
/// "pqx" (in any case), and another process runs this program's executable, appends the
/// request for that process to the command port of the temporary folder and returns true:
/// the caller then exits. False otherwise, also when the request cannot be appended.
bool HandOverImport(const QStringList &aArguments, const QString &sTemporaryFolder);

} // namespace kalvex::detail
