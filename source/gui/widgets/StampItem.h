#pragma once
// A stamp image of the Stamp tray; choosing it makes the image the brush stamp.

#include "gui/widgets/TrayItem.h"

#include <QtCore/QCoreApplication>

namespace GUI {

/// Named by the image file's path, or "OFF" for the item that turns the stamp off; the label
/// stays empty, and the "OFF" item says what it does in its tool tip.
/// Thread-safety: GUI thread only.
class StampItem : public TrayItem
{
    Q_DECLARE_TR_FUNCTIONS(GUI::StampItem)

public:
    /// The kind text of stamp items and the name of the item that turns the stamp off.
    static const QString &s_sType;
    static const QString s_sOff;

    StampItem(const QString &sName, const QString &sImagePath);

    /// Selects the stamp of the item's name ("OFF": none) through the interaction controller.
    void Activate() override;
};

} // namespace GUI
