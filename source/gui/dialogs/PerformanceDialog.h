#pragma once
// A small window that follows one named timer section while the 3D view draws: the time the
// section took since the last timer reset, its rate (runs per second of that time) and its
// run count, refreshed each time the frame gate it listens to fires.

#include "EventGate.h"
#include "gui/dialogs/Dialog.h"

class QLabel;

namespace GUI {

/// Shows itself on construction and deletes itself when closed.
/// Thread-safety: GUI thread only.
class PerformanceDialog : public Dialog
{
    Q_OBJECT

public:
    /// Follows the timer of the name; pFrameGate (may be null) triggers the refreshes.
    PerformanceDialog(QWidget *pParent, const QString &sTimerName, kalvex::EventGate *pFrameGate);

    /// Reads the timer's record again.
    void Refresh() override;
    /// The text shown: the time, rate and count lines, or "Timer not found".
    QString Text() const;
    const QString &TimerName() const { return m_sTimerName; }

    void OnEvent(const kalvex::EventGate &cGate) override;

private:
    QString m_sTimerName;
    QLabel *m_pLabel = nullptr;
    kalvex::EventGate m_eFrame{this, QStringLiteral("frame")};
};

} // namespace GUI
