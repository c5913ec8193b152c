#pragma once
// The preferences window.

#include "gui/dialogs/DialogFactory.h"
#include "gui/dialogs/FloatingPanel.h"

namespace GUI {

/// The floating properties panel of the preferences node (not modal), with a row of a help
/// button and an OK button under it; 445 × 540 and never smaller.
/// Thread-safety: GUI thread only.
class PreferencesDialog : public FloatingPanel
{
    Q_OBJECT

public:
    /// The name is not used: the window is always the preferences'.
    PreferencesDialog(QWidget *pParent, const QString &sName);
    ~PreferencesDialog() override;

    struct Factory : DialogFactory
    {
        QWidget *Create(const QString &sKind, QWidget *pParent, const QString &sName) const override;
    };
};

} // namespace GUI
