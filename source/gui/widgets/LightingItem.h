#pragma once
// A lighting preset folder in the Lighting Presets tray: capturing every light of the scene
// with its placement into it, and replacing the scene's lights by them.

#include "gui/widgets/TrayItem.h"

namespace GUI {

/// Named by the preset folder's absolute path; its image is the folder's preview or the generic one.
/// Made with a bare name (no "/") while a geometry is active, it first writes the folder
/// "<data>/Presets/lights/<name>": an index of the lights, each light's and its placement's
/// attributes and a preview; its name then becomes the folder's path.
/// Thread-safety: GUI thread only.
class LightingItem : public TrayItem
{
public:
    /// The kind text of these items.
    static const QString &s_sType;

    LightingItem(const QString &sName, const QString &sImagePath);

    /// After the user agreed, makes the preset's lights and only when at least one was made
    /// removes and deletes the lights that were there; otherwise tells the user and keeps them.
    void Activate() override;

private:
    void Capture(const QString &sName);
};

} // namespace GUI
