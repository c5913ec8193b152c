#include "gui/dialogs/ProgressBar.h"

#include "Kernel.h"
#include "app/MainWindowParts.h"

#include <algorithm>
#include <climits>

namespace GUI {
namespace {

/// While it lives, the widget's own changes paint nothing at once (a value change of a Qt
/// progress bar repaints it, and with it the whole window, right away); at its end one
/// ordinary update is pending.
class NoPaintNow
{
public:
    explicit NoPaintNow(QWidget &cWidget) : m_cWidget(cWidget), m_bWasEnabled(cWidget.updatesEnabled())
    {
        m_cWidget.setUpdatesEnabled(false);
    }
    ~NoPaintNow() { m_cWidget.setUpdatesEnabled(m_bWasEnabled); }
    NoPaintNow(const NoPaintNow &) = delete;
    NoPaintNow &operator=(const NoPaintNow &) = delete;

private:
    QWidget &m_cWidget;
    bool m_bWasEnabled;
};

} // namespace

// The widget's range never has equal ends: Qt shows such a bar as busy, with an animation
// that keeps running after the run has ended.
ProgressBar::ProgressBar(QWidget *pParent) : QProgressBar(pParent)
{
    setRange(0, 1);
    setValue(0);
}

void ProgressBar::Start(const QString &sTitle, unsigned iTotal)
{
    if (m_bFinished)
        m_sSavedStatus = kalvex::detail::MainWindowStatus();
    m_sTitle = sTitle;
    kalvex::detail::SetMainWindowStatus(kalvex::Kernel::stNormal, sTitle);
    m_iTotal = iTotal;
    {
        // The widget counts in int; totals beyond that show as a full bar near their end.
        const NoPaintNow cDeferred(*this);
        setRange(0, int(std::clamp<int64_t>(m_iTotal, 1, INT_MAX)));
        setValue(0);
    }
    m_bFinished = false;
    m_bPaintedThisRun = false;
    // A start inside a run finds the wait cursor on already: pushing it again would only
    // send it to every window once more, for no change on screen.
    if (m_iOpenRuns++ == 0)
        kalvex::Kernel()->WaitCursorStart();
}

void ProgressBar::SetValue(int64_t iValue)
{
    if (iValue < 0 || iValue > m_iTotal)
        return;
    {
        const NoPaintNow cDeferred(*this);
        setValue(int(std::min<int64_t>(iValue, INT_MAX)));
    }
    repaint();
    m_bPaintedThisRun = true;
}

void ProgressBar::paintEvent(QPaintEvent *pEvent)
{
    if (!m_bFinished)
        QProgressBar::paintEvent(pEvent);
}

void ProgressBar::End()
{
    // The last open run takes the cursor away; an end without a run pops no cursor that
    // someone else pushed.
    if (m_iOpenRuns > 0 && --m_iOpenRuns == 0)
        kalvex::Kernel()->WaitCursorEnd();
    // The title would otherwise tell of a run long over.
    if (!m_bFinished && kalvex::detail::MainWindowStatus() == m_sTitle)
        kalvex::detail::SetMainWindowStatus(kalvex::Kernel::stNormal, m_sSavedStatus);
    m_bFinished = true;
    // A run that never showed a value has nothing on screen to take away at once.
    if (m_bPaintedThisRun)
        repaint();
    else
        update();
}

} // namespace GUI
