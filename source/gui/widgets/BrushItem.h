#pragma once
// A tool entry in a tool tray.

#include "gui/widgets/TrayItem.h"

namespace GUI {

/// Named by the tool entry's string identifier, labelled with its display name; activating
/// it selects that tool entry.
/// Thread-safety: GUI thread only.
class BrushItem : public TrayItem
{
public:
    /// The kind text of these items.
    static const QString s_sType;

    BrushItem(const QString &sName, const QString &sImagePath, const QString &sLabel, const QString &sToolTip);

    void Activate() override;
};

} // namespace GUI
