/*
 * Measures the time since the last reset and shows it as a growing bar, then as a blinking
 * warning. A timer drives it: each tick may add to the allowance, then compares `Picture`, a
 * single number for the whole look, with the number last painted and repaints only if they differ.
 * The clock and the allowance belong together, so `Reset` restarts both.
 */
#include "gui/dialogs/Alarm.h"

#include "Kernel.h"
#include "Preferences.h"
#include "app/MainWindowParts.h"

#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace GUI {
namespace {

constexpr int s_iAlarmTickMilliseconds = 100;
/// Idle time up to this long counts as working time.
constexpr int64_t s_iAlarmIdleMilliseconds = 300000;
constexpr int64_t s_iAlarmBlinkMilliseconds = 200;

} // namespace

Alarm::Alarm(QWidget *pParent, const QString &sName) : QFrame(pParent)
{
    setObjectName(sName);
    m_cClock.Start();
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &Alarm::OnTimer);
    m_pTimer->start(s_iAlarmTickMilliseconds);
}

Alarm::~Alarm() = default;

void Alarm::Reset()
{
    m_cClock.Start();
    m_iAllowance = 0;
    update();
}

int64_t Alarm::IntervalMilliseconds()
{
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    // Read at each call, so a changed preference takes effect at the next tick. The 64-bit product
    // matters from 35792 minutes on, where 32 bits would overflow.
    const int64_t iMinutes = pPreferences ? pPreferences->minutestoalarm.Value() : 60;
    return iMinutes * 60000;
}

int64_t Alarm::Picture() const
{
    const int64_t iElapsed = m_cClock.Elapsed();
    // Tested first, because it also catches an interval of 0 or less, by which the last line would
    // divide.
    if (IsDue())
        return (iElapsed / s_iAlarmBlinkMilliseconds) % 2 == 0 ? -1 : -2;
    // With a width of 100 and an interval of 60 minutes, 15 counted minutes fill 25 pixels.
    return int64_t(contentsRect().width()) * std::max<int64_t>(iElapsed - m_iAllowance, 0) / IntervalMilliseconds();
}

bool Alarm::IsDue() const
{
    const int64_t iInterval = IntervalMilliseconds();
    return iInterval <= 0 || m_cClock.Elapsed() >= iInterval + m_iAllowance;
}

void Alarm::OnTimer()
{
    const kalvex::detail::ElapsedClock *pInput = kalvex::detail::CurrentMainWindowParts().m_pInputClock;
    if (!pInput)
        return;
    if (pInput->Elapsed() >= s_iAlarmIdleMilliseconds)
        m_iAllowance += s_iAlarmTickMilliseconds;
    // `m_iPainted` starts at -3, which `Picture` does not return, so an indicator not painted yet
    // counts as changed.
    if (Picture() != m_iPainted)
        repaint();
}

void Alarm::paintEvent(QPaintEvent *pEvent)
{
    QFrame::paintEvent(pEvent);
    const QRect cArea = contentsRect();
    // Recorded here rather than in `OnTimer`, so that paints Qt asks for by itself count too.
    m_iPainted = Picture();
    QPainter cPainter(this);
    if (m_iPainted >= 0)
    {
        cPainter.fillRect(QRect(cArea.left(), cArea.top(), int(m_iPainted), cArea.height()), QColor(QStringLiteral("darkgray")));
        return;
    }
    const bool bRed = m_iPainted == -1;
    cPainter.fillRect(cArea, QColor(bRed ? QStringLiteral("red") : QStringLiteral("darkgray")));
    const QString sText = tr("Save");
    QRect cText = cPainter.fontMetrics().boundingRect(cArea, 0, sText);
    cText.moveLeft(cArea.left() + (cArea.width() - cText.width()) / 2);
    cText.moveTop(cArea.top());
    cPainter.drawText(cText, 0, sText);
}

// The click is the indicator's own: it does not reach the window below as a press in the view.
void Alarm::mousePressEvent(QMouseEvent *pEvent)
{
    Reset();
    pEvent->accept();
}

} // namespace GUI
