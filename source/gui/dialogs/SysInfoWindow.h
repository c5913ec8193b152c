#pragma once
// The system information window: what a support request needs to know about this computer
// and this build, with a performance result above it in benchmark runs.

#include "gui/dialogs/DialogChain.h"

class QTextEdit;

namespace GUI {

/// A non-modal window "System Information" (object name "log"), 400 × 500, whose read-only
/// text fills it but for a 2-pixel margin: "PERFORMANCE", the performance text on lines of
/// its own when there is one, then the system-information report. The text is logged when
/// the window is made. Open windows form a chain, newest first; closing one deletes it.
/// Thread-safety: GUI thread only.
class SysInfoWindow : public Dialog, public DialogChain<SysInfoWindow>
{
    Q_OBJECT

public:
    SysInfoWindow(QWidget *pParent, const QString &sPerformanceText);
    ~SysInfoWindow() override;

    QTextEdit *TextEdit() const { return m_pText; }

    /// The whole text shown; the benchmark printout writes it out.
    QString m_sText;

protected:
    void resizeEvent(QResizeEvent *pEvent) override;

private:
    /// Keeps the text edit 2 pixels inside every edge.
    void PlaceText();

    QTextEdit *m_pText = nullptr;
};

} // namespace GUI
