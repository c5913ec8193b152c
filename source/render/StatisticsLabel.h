#pragma once
// Where the scene view's statistics text goes: the main window's status-bar label.

#include <QtCore/QString>

#include <functional>

namespace kalvex::detail {

/// Shows the text in the statistics label, whose maximum width becomes at least the given
/// pixels. Empty until the main window sets it; the view then only builds the text.
inline std::function<void(const QString &sText, int iMinimumWidth)> s_fStatisticsLabel;

} // namespace kalvex::detail
