#include "gui/dialogs/ProgressBar.h"

#include "Kernel.h"
#include "app/MainWindowParts.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

namespace GUI {
namespace {

constexpr int s_iProgressBarWidth = 100;
const QColor s_cProgressBarColour(0, 128, 255);
/// Where the percentage is written, over the left end of the bar.
const QRect s_cProgressTextRectangle(QPoint(4, 2), QPoint(63, 16));

} // namespace

ProgressBar::ProgressBar(QWidget *pParent) : QWidget(pParent)
{
    setFixedWidth(s_iProgressBarWidth);
}

// Ends the run without touching the status line, which may be going with the window.
ProgressBar::~ProgressBar()
{
    m_bFinished = true;
    // A run still open when the bar goes leaves no wait cursor behind.
    while (m_iPushedCursors > 0)
    {
        --m_iPushedCursors;
        kalvex::Kernel()->WaitCursorEnd();
    }
}

QSize ProgressBar::sizeHint() const
{
    return QSize(s_iProgressBarWidth, fontMetrics().height());
}

QSize ProgressBar::minimumSizeHint() const
{
    return sizeHint();
}

void ProgressBar::Start(const QString &sTitle, unsigned iTotal)
{
    if (m_bFinished)
        m_sSavedStatus = kalvex::detail::MainWindowStatus();
    m_sTitle = sTitle;
    kalvex::detail::SetMainWindowStatus(kalvex::Kernel::stNormal, sTitle);
    m_iTotal = iTotal;
    m_iValue = 0;
    m_bFinished = false;
    ++m_iPushedCursors;
    kalvex::Kernel()->WaitCursorStart();
}

void ProgressBar::SetValue(int64_t iValue)
{
    if (iValue < 0 || iValue > m_iTotal)
        return;
    m_bFinished = false;
    m_iValue = iValue;
    repaint();
}

void ProgressBar::End()
{
    if (m_iPushedCursors > 0)
    {
        --m_iPushedCursors;
        kalvex::Kernel()->WaitCursorEnd();
    }
    // The title would otherwise tell of a run long over.
    if (!m_bFinished && kalvex::detail::MainWindowStatus() == m_sTitle)
        kalvex::detail::SetMainWindowStatus(kalvex::Kernel::stNormal, m_sSavedStatus);
    m_bFinished = true;
    update();
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    if (m_bFinished)
        return;
    const float fFraction = m_iTotal > 0 ? float(m_iValue) / float(m_iTotal) : 0.0f;
    m_cBarRectangle = QRect(2, 2, int(fFraction * float(width() - 4)), height() - 4);
    QPainter cPainter(this);
    cPainter.fillRect(m_cBarRectangle, s_cProgressBarColour);
    if (m_iValue > 0 && m_iTotal > 0)
    {
        cPainter.setPen(Qt::white);
        cPainter.drawText(s_cProgressTextRectangle, 0, QStringLiteral("%1%").arg(int(float(m_iValue) * 100.0f / float(m_iTotal))));
    }
}

} // namespace GUI
