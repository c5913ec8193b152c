// The kernel's progress runs: one process-wide run at a time, repainted about a hundred
// times however often the caller reports, and cancelled by Escape.
#include "Kernel.h"

#include "app/MainWindowParts.h"
#include "app/ProgressState.h"
#include "render/SceneViewLink.h"

namespace kalvex {

void Kernel::ProgressStart(const QString &sTitle, unsigned iTotal) const
{
    GUI::ProgressState &cState = detail::s_cProgressState;
    cState.m_iCount = 0;
    cState.m_iStep = iTotal / 100;
    cState.m_iNextThreshold = cState.m_iStep;
    cState.m_pBar = detail::CurrentMainWindowParts().m_pProgressBar;
    cState.m_cQuietClock.start();
    // The status line's repaint may draw the whole window; the work that starts the run may
    // already have its geometry half-built, so the 3D view draws no frame meanwhile.
    if (cState.m_pBar)
    {
        detail::MessageOpenMark cViewSuspended;
        cState.m_pBar->Start(sTitle, iTotal);
    }
    cState.m_bCancelRequested = false;
}

void Kernel::ProgressSet(unsigned iValue) const
{
    detail::s_cProgressState.Set(iValue);
}

void Kernel::ProgressAdd() const
{
    GUI::ProgressState &cState = detail::s_cProgressState;
    cState.Set(++cState.m_iCount);
}

void Kernel::ProgressEnd() const
{
    if (GUI::ProgressBar *pBar = detail::s_cProgressState.m_pBar)
    {
        detail::MessageOpenMark cViewSuspended;
        pBar->End();
    }
}

bool Kernel::ProgressIsCancelRequested() const
{
    return detail::s_cProgressState.m_bCancelRequested;
}

} // namespace kalvex
