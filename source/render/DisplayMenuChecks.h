#pragma once
// Where the view's display switches are shown: the check marks of the main window's Display menu.

#include <functional>

namespace kalvex::detail {

/// Shows the scene view's display switches in the Display menu again. Empty until the main
/// window sets it.
inline std::function<void()> s_fUpdateDisplayMenuChecks;

} // namespace kalvex::detail
