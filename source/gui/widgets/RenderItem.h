#pragma once
// A material preset folder in the Material Presets tray: capturing the active geometry's look
// into it and giving it back.

#include "Node.h"
#include "AttributeInstance.h"
#include "gui/widgets/TrayItem.h"

namespace GUI {

/// Named by the preset folder's absolute path; its image is the folder's preview or the generic one.
/// Made with a bare name (no "/") while a geometry is active, it first writes the folder
/// "<data>/Presets/materials/<name>": the material's class and name, the material's, every
/// viewport filter's and the flat-lighting switch's attributes and a preview; its name then
/// becomes the folder's path. Made with a path (tray files, start-up) it captures nothing.
/// Thread-safety: GUI thread only.
class RenderItem : public TrayItem
{
public:
    /// The kind text of these items.
    static const QString &s_sType;

    /// The flat-lighting switch of the preferences as a node whose attributes a template holds.
    class RenderPreferences : public kalvex::Node
    {
    public:
        RenderPreferences() : kalvex::Node(QString(), QString()) {}
        kalvex::AttributeInstance<bool> flatlighting{this, QStringLiteral("flatlighting")};
    };

    /// The label stays empty: the preview names the preset.
    RenderItem(const QString &sName, const QString &sImagePath, const QString &sLabel);

    /// Loads the preset into the active geometry's material (a material of the preset's class
    /// named "<name>(Preset)" when the present one is of another class), the viewport filters
    /// and the flat-lighting switch; nothing without an active geometry.
    void Activate() override;

private:
    void Capture(const QString &sName);
};

} // namespace GUI
