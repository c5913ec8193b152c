#pragma once
// The switches that only print something (`-help`, `-appversion`, `-cutid`), answered before
// the graphical application exists, so that they work without a display, as a command-line
// program's do.
// Thread-safety: main thread, before any application object.

#include <optional>

namespace kalvex::detail {

/// When the command line ends in an informational switch and nothing before it needs the
/// window system (only log lines and the locale), prints the answer on standard output and
/// returns the exit code; otherwise nothing is done and the start goes on as usual.
std::optional<int> AnswerInformationalSwitches(int argc, char **argv);

} // namespace kalvex::detail
