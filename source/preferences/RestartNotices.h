#pragma once
// The two notices that tell the user a preference change needs a restart. Each is shown at
// most once in a run of the program, whatever node changed. Thread-safety: GUI thread only.

namespace kalvex::detail {

struct RestartNotices
{
    bool m_bLanguageShown = false;     ///< the language notice was shown
    bool m_bPluginPathPending = true;  ///< the plug-in search path notice is still to show
};

/// The notices of this run.
RestartNotices &CurrentRestartNotices();

} // namespace kalvex::detail
