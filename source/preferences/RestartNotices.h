#pragma once
// The two notices that tell the user a preference change needs a restart. Each is shown at
// most once in a run of the program, whatever node changed; the language notice only for a
// language other than the one the run shows. Thread-safety: GUI thread only.

#include <QtCore/QString>

namespace kalvex::detail {

struct RestartNotices
{
    bool m_bLanguageShown = false;     ///< the language notice was shown
    bool m_bPluginPathPending = true;  ///< the plug-in search path notice is still to show
    /// The interface language code this run shows: the one the paths file named, else the
    /// automatic choice.
    QString m_sLanguageInUse = QStringLiteral("<detect>");
};

/// The notices of this run.
RestartNotices &CurrentRestartNotices();

} // namespace kalvex::detail
