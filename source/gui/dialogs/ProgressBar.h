#pragma once
// The progress bar of the main window's status bar, driven by the kernel's progress runs.

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <cstdint>

namespace GUI {

/// One progress run at a time, 100 pixels wide: `Start` shows the title in the status line,
/// resets the bar to 0 of the total and pushes the wait cursor; `SetValue` shows a value
/// within the total and repaints at once; `End` pops the cursor of one start, marks the run
/// finished and takes the bar away. Each start pushes a cursor of its own and each end pops
/// one of them; an end with none pushed pops nobody else's, and destruction pops what is
/// left. When the status line still shows the run's title at its end, `End` puts back the
/// text it showed before the run; a text set meanwhile stays. A start inside a run keeps the
/// text from before the first. While finished (also before the first run) the bar paints
/// nothing. The filled part is blue, with the percentage in white over it; a total of 0
/// shows an empty bar.
/// Thread-safety: GUI thread only.
class ProgressBar : public QWidget
{
public:
    explicit ProgressBar(QWidget *pParent);
    ~ProgressBar() override;

    void Start(const QString &sTitle, unsigned iTotal);
    /// Values above the total or below 0 are ignored.
    virtual void SetValue(int64_t iValue);
    void End();

    bool IsFinished() const { return m_bFinished; }
    /// The run's total and the value shown, named as Qt's progress bar names them.
    int64_t maximum() const { return m_iTotal; }
    int64_t value() const { return m_iValue; }
    /// The filled part as last painted; null before the first paint.
    const QRect &BarRectangle() const { return m_cBarRectangle; }
    /// The status text that was shown when the run started (the first, for starts inside a run).
    const QString &SavedStatus() const { return m_sSavedStatus; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *pEvent) override;

private:
    int64_t m_iTotal = 0;
    int64_t m_iValue = 0;
    QRect m_cBarRectangle;
    bool m_bFinished = true;
    /// Wait cursors pushed by starts and not yet popped by ends.
    int m_iPushedCursors = 0;
    QString m_sSavedStatus;
    /// The title the last start showed in the status line.
    QString m_sTitle;
};

} // namespace GUI
