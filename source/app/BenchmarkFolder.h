#pragma once
// The benchmark folder of the command line (`-benchmarkfolder`), where benchmark and test
// runs put their pictures and figures.
// Thread-safety: GUI thread only.

#include <QtCore/QString>

namespace kalvex::detail {

/// Takes the folder of the command line: "[DATE]" and "[TIME]" become the date
/// (yyyy-MM-dd) and time (hh-mm-ss) of the call, the path is made absolute (against the
/// current folder) and the folder is created when missing. An empty text means none.
void SetBenchmarkFolder(const QString &sArgument);
/// The folder, without a trailing slash; "" when the command line named none.
const QString &BenchmarkFolder();

} // namespace kalvex::detail
