#pragma once
// A falloff curve in the Falloff tray.

#include "gui/widgets/TrayItem.h"

namespace GUI {

/// Named by the curve's index in decimal ("0", "1", ...).
/// Thread-safety: GUI thread only.
class FalloffItem : public TrayItem
{
public:
    /// The kind text of these items.
    static const QString s_sType;

    FalloffItem(const QString &sName, const QString &sImagePath, const QString &sLabel);
};

} // namespace GUI
