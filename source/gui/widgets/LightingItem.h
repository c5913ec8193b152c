#pragma once
// A lighting preset folder in the Lighting Presets tray.

#include "gui/widgets/TrayItem.h"

namespace GUI {

/// Named by the preset folder's absolute path; its image is the folder's preview or the generic one.
/// Thread-safety: GUI thread only.
class LightingItem : public TrayItem
{
public:
    /// The kind text of these items.
    static const QString &s_sType;

    LightingItem(const QString &sName, const QString &sImagePath);
};

} // namespace GUI
