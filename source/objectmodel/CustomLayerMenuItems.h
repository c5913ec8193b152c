#pragma once
// The process-wide list of layer context-menu entries that plug-ins add.

#include <QtCore/QString>

namespace kalvex::detail {

/// Appends an entry (layer system, menu text, function) to the list the layer views read
/// when they are built. When the list cannot grow the entry is dropped and one log line
/// names its text; the caller is not told.
void registerCustomLayerMenuItem(int iSystem, const QString &sText, void (*pCallback)());

} // namespace kalvex::detail
