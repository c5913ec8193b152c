#pragma once
// The window that shows the log file and every text logged after it opened.

#include "gui/dialogs/DialogChain.h"
#include "gui/dialogs/DialogFactory.h"

class QDialogButtonBox;
class QTextEdit;

namespace kalvex {
class HelpButton;
}

namespace GUI {

/// Shows the default log's file as it was when the window opened, then appends each text
/// as it is logged, from any thread (through a queued connection, so the view is only
/// touched on the GUI thread). A disabled window ignores new texts. Open log windows form
/// a chain, newest first.
/// Thread-safety: GUI thread only, except that any thread may log.
class LogWindow : public Dialog, public DialogChain<LogWindow>
{
    Q_OBJECT

public:
    /// Opens the window named "log" (the name argument of the dialog kinds is not used).
    explicit LogWindow(QWidget *pParent, const QString &sName = QString());
    ~LogWindow() override;

    /// Makes the window a free window of the main window at (600, 600), 400 × 140.
    void ShowAsWindow() override;

    /// The newest open log window, or null.
    static LogWindow *Newest() { return s_pFirst; }
    /// The next older open log window (while this one is open), or null.
    LogWindow *Previous() const { return NextOfKind(); }
    QTextEdit *TextView() const { return m_pText; }

    struct Factory : DialogFactory
    {
        QWidget *Create(const QString &sKind, QWidget *pParent, const QString &sName) const override;
    };

public slots:
    void Log(const QString &sText);

protected:
    void resizeEvent(QResizeEvent *pEvent) override;
    void closeEvent(QCloseEvent *pEvent) override;

private:
    QTextEdit *m_pText = nullptr;
    QDialogButtonBox *m_pButtons = nullptr;
    kalvex::HelpButton *m_pHelp = nullptr;
};

} // namespace GUI
