#include "gui/dialogs/ProgressBar.h"

#include "Kernel.h"
#include "app/MainWindowParts.h"

#include <algorithm>
#include <climits>

namespace GUI {

// The widget's range never has equal ends: Qt shows such a bar as busy, with an animation
// that keeps running after the run has ended.
ProgressBar::ProgressBar(QWidget *pParent) : QProgressBar(pParent)
{
    setRange(0, 1);
    setValue(0);
}

void ProgressBar::Start(const QString &sTitle, unsigned iTotal)
{
    m_sSavedStatus = kalvex::detail::MainWindowStatus();
    kalvex::detail::SetMainWindowStatus(kalvex::Kernel::stNormal, sTitle);
    m_iTotal = iTotal;
    // The widget counts in int; totals beyond that show as a full bar near their end.
    setRange(0, int(std::clamp<int64_t>(m_iTotal, 1, INT_MAX)));
    setValue(0);
    m_bFinished = false;
    kalvex::Kernel()->WaitCursorStart();
}

void ProgressBar::SetValue(int64_t iValue)
{
    if (iValue < 0 || iValue > m_iTotal)
        return;
    setValue(int(std::min<int64_t>(iValue, INT_MAX)));
    repaint();
}

void ProgressBar::paintEvent(QPaintEvent *pEvent)
{
    if (!m_bFinished)
        QProgressBar::paintEvent(pEvent);
}

void ProgressBar::End()
{
    kalvex::Kernel()->WaitCursorEnd();
    m_bFinished = true;
    repaint();
}

} // namespace GUI
