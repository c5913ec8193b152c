#pragma once
// A stencil image of the Stencil tray; choosing it makes the image the viewport stencil.

#include "gui/widgets/TrayItem.h"

#include <QtCore/QCoreApplication>

namespace GUI {

/// Named by the image file's path, or "OFF" for the item that turns the stencil off; the label
/// stays empty, and the "OFF" item says what it does in its tool tip.
/// Thread-safety: GUI thread only.
class StencilItem : public TrayItem
{
    Q_DECLARE_TR_FUNCTIONS(GUI::StencilItem)

public:
    /// The kind text of stencil items and the name of the item that turns the stencil off.
    static const QString &s_sType;
    static const QString s_sOff;

    StencilItem(const QString &sName, const QString &sImagePath);

    /// Selects the stencil of the item's name ("OFF": none) through the interaction controller.
    void Activate() override;
};

} // namespace GUI
