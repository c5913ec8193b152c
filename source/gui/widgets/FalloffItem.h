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

    /// Makes the curve of the item's index the current tool's falloff; a name that is no
    /// index chooses nothing.
    void Activate() override;
};

} // namespace GUI
