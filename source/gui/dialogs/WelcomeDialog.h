#pragma once
// The dialog that greets the user at start-up.

#include <QtWidgets/QDialog>

class QCheckBox;

namespace GUI {

/// One dialog per process, a child of the main window, made on first `Show`. Its check box
/// is the preference "showwelcomedialog".
/// Thread-safety: GUI thread only.
class WelcomeDialog : public QDialog
{
    Q_OBJECT

public:
    /// Makes the dialog on first use, sets its modality when it differs (hiding it first),
    /// then shows and activates it. Nothing without a main window.
    static void Show(bool bModal);
    /// The dialog, null until shown once.
    static WelcomeDialog *Instance();
    ~WelcomeDialog() override;

private:
    explicit WelcomeDialog(QWidget *pParent);
    void OnShowAgainChanged(bool bChecked);

    QCheckBox *m_pShowAgain = nullptr;
};

} // namespace GUI
