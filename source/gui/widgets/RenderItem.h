#pragma once
// A material preset folder in the Material Presets tray.

#include "gui/widgets/TrayItem.h"

namespace GUI {

/// Named by the preset folder's absolute path; its image is the folder's preview or the generic one.
/// Thread-safety: GUI thread only.
class RenderItem : public TrayItem
{
public:
    /// The kind text of these items.
    static const QString &s_sType;

    /// The label stays empty: the preview names the preset.
    RenderItem(const QString &sName, const QString &sImagePath, const QString &sLabel);
};

} // namespace GUI
