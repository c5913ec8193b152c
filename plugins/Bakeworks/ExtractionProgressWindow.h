#pragma once
// The window an interactive extraction shows while it runs: how far it got, and Cancel.

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kalvex {

/// Shown without a modal loop but application-modal, so that while the run lets events
/// through nothing else of the program takes input. "Cancel", Escape and closing the window
/// all ask the run to stop; the run polls `CancelRequested`.
/// Thread-safety: GUI thread only.
class ExtractionProgressWindow : public QDialog
{
public:
    explicit ExtractionProgressWindow(QWidget *pParent);

    /// Shows the share done (0 to 100) and the time the run has taken.
    void SetPercent(unsigned iPercent);
    bool CancelRequested() const { return m_bCancelRequested; }
    QPushButton *CancelButton() const { return m_pCancel; }

protected:
    /// Escape and the window's close button: a request to stop, the window stays until the
    /// run ends.
    void reject() override;

private:
    QLabel *m_pText;
    QProgressBar *m_pBar;
    QPushButton *m_pCancel;
    QElapsedTimer m_cClock;
    bool m_bCancelRequested = false;
};

} // namespace kalvex
