#pragma once
// A tool entry in a tool tray.

#include "gui/widgets/TrayItem.h"

namespace GUI {

/// Named by the tool entry's string identifier, labelled with its display name; picking it
/// selects that tool entry. Made under a name no tool has, it creates that tool as a custom
/// copy of the current one (with a brush configuration of its own when the current tool runs
/// a brush operation), so that a tray keeps the tool's settings under the new name.
/// Thread-safety: GUI thread only.
class BrushItem : public TrayItem
{
public:
    /// The kind text of these items.
    static const QString &s_sType;

    /// An existing tool gives its display name and tool tip; a created tool takes the label
    /// (else the name) and the tool tip given. An empty name creates nothing.
    BrushItem(const QString &sName, const QString &sImagePath, const QString &sLabel, const QString &sToolTip);

    /// Selects the tool of the item's name, or none when it is gone.
    void Activate() override;

private:
    /// Makes the tool of the item's name from the current tool.
    void CreateTool();
};

} // namespace GUI
