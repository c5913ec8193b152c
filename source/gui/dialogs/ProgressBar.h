#pragma once
// The progress bar of the main window's status bar, driven by the kernel's progress runs.

#include <QtCore/QString>
#include <QtWidgets/QProgressBar>

#include <cstdint>

namespace GUI {

/// One progress run at a time: `Start` shows the title in the status line, resets the bar
/// to 0 of the total and pushes the wait cursor; `SetValue` shows a value within the total
/// and repaints at once (one repaint, and through it one flush of the window); `End` pops
/// the wait cursor, marks the run finished and repaints at once when the run showed a
/// value (else later, with the other pending paints). Runs started inside a run share its
/// wait cursor: the cursor goes on with the first start and off with the end of the last
/// open run; an end with no run open leaves the cursor alone. When the status line still shows the
/// run's title at its end, `End` puts back the text it showed before the run; a text set
/// meanwhile stays. A start inside a run keeps the text from before the first. While
/// finished (also before the first run) the bar paints nothing. It never shows the moving
/// indicator of an unknown total: a total of 0 shows an empty bar.
/// Thread-safety: GUI thread only.
class ProgressBar : public QProgressBar
{
public:
    explicit ProgressBar(QWidget *pParent);

    void Start(const QString &sTitle, unsigned iTotal);
    /// Values above the total or below 0 are ignored.
    virtual void SetValue(int64_t iValue);
    void End();

    bool IsFinished() const { return m_bFinished; }
    /// The status text that was shown when the run started (the first, for starts inside a run).
    const QString &SavedStatus() const { return m_sSavedStatus; }

protected:
    void paintEvent(QPaintEvent *pEvent) override;

private:
    int64_t m_iTotal = 0;
    bool m_bFinished = true;
    /// Whether the current run repainted the bar with a value.
    bool m_bPaintedThisRun = false;
    /// Starts not yet ended: the wait cursor is on while there is one.
    int m_iOpenRuns = 0;
    QString m_sSavedStatus;
    /// The title the last start showed in the status line.
    QString m_sTitle;
};

} // namespace GUI
