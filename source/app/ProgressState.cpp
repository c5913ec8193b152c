#include "app/ProgressState.h"

#include "app/MainWindowParts.h"
#include "render/SceneViewLink.h"

#include <QtCore/QCoreApplication>

namespace GUI {
namespace {

// Marks the main window busy for its lifetime, so that an exception from an event handler
// cannot leave the application dropping input for good.
class BusyMark
{
public:
    BusyMark() { kalvex::detail::SetMainWindowBusy(true); }
    ~BusyMark() { kalvex::detail::SetMainWindowBusy(false); }
    BusyMark(const BusyMark &) = delete;
    BusyMark &operator=(const BusyMark &) = delete;
};

} // namespace

void ProgressState::Set(int64_t iValue)
{
    if (m_iNextThreshold >= iValue || !m_pBar)
        return;
    m_iNextThreshold += m_iStep;
    if (m_iQuietMilliseconds > 0 && m_cQuietClock.isValid() && m_cQuietClock.elapsed() < m_iQuietMilliseconds)
        return;
    // The work that reports is under way and its geometry may be half-built: the 3D view
    // draws no frame until the update is over (its redraw stays pending), whatever the
    // bar's repaint or the pending events ask of it.
    kalvex::detail::MessageOpenMark cViewSuspended;
    m_pBar->SetValue(iValue);
    if (m_bProcessEvents && QCoreApplication::instance())
    {
        BusyMark cBusy;
        QCoreApplication::processEvents();
    }
    // The quiet time counts from the end of this update: a slow repaint does not shorten it.
    m_cQuietClock.start();
}

} // namespace GUI
