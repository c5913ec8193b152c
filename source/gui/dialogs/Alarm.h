#pragma once
// The save indicator of the status bar.

#include "foundation/ElapsedClock.h"

#include <QtWidgets/QFrame>

class QTimer;

namespace GUI {

/// Fills with grey as the time since the last save grows and, once the interval of the
/// "minutestoalarm" preference has passed, blinks red with "Save" until it is reset (by a
/// save, a new or a loaded scene, or a click on it). While the user has been idle for five
/// minutes or more the time does not count: each tick adds its 100 ms to an allowance.
/// An interval of 0 minutes or less means the save is due at once.
/// Thread-safety: GUI thread only.
class Alarm : public QFrame
{
    Q_OBJECT

public:
    Alarm(QWidget *pParent, const QString &sName);
    ~Alarm() override;

    /// Empties the indicator: the time since the last save counts from now, without allowance.
    void Reset();

    /// Milliseconds of idle time not counted.
    int Allowance() const { return m_iAllowance; }
    /// Whether the interval (with the allowance) has passed, as painted.
    bool IsDue() const;
    QTimer *Timer() const { return m_pTimer; }

public slots:
    /// The 100 ms tick: counts idle time into the allowance and repaints when the picture
    /// changed (a repaint in the status bar may compose the whole window again).
    void OnTimer();

protected:
    void paintEvent(QPaintEvent *pEvent) override;
    void mousePressEvent(QMouseEvent *pEvent) override;

private:
    /// The interval in milliseconds; 0 or less when the save is due at once.
    static int64_t IntervalMilliseconds();
    /// What the indicator shows now: the filled width, or for a due save -1 on red and -2 on grey.
    int64_t Picture() const;

    int m_iAllowance = 0;
    int64_t m_iPainted = -3;
    kalvex::detail::ElapsedClock m_cClock;
    QTimer *m_pTimer = nullptr;
};

} // namespace GUI
