// The interactive run's window: repaints while the run works, and the user's Cancel.
#include "Mapper.h"

#include "ExtractionProgressWindow.h"

#include "Kernel.h"
#include "app/ProgressState.h"
#include "render/SceneViewLink.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>

namespace kalvex {

void Mapper::OpenProgressWindow()
{
    m_bCancelRequested = false;
    m_bCancelled = false;
    CloseProgressWindow();
    if (SilentMode() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    m_pProgressWindow = new ExtractionProgressWindow(Kernel()->MainWindow());
    m_pProgressWindow->show();
    // The kernel's own progress updates let only repaints through and drop input, which
    // would swallow clicks on Cancel: this run lets events through itself.
    detail::s_cProgressState.m_bProcessEvents = false;
    m_cEventClock.invalidate();
    LetEventsThrough(0);
}

void Mapper::CloseProgressWindow()
{
    if (!m_pProgressWindow)
        return;
    delete m_pProgressWindow;
    m_pProgressWindow = nullptr;
    detail::s_cProgressState.m_bProcessEvents = true;
}

void Mapper::LetEventsThrough(unsigned iPercent)
{
    if (!m_pProgressWindow || (m_cEventClock.isValid() && m_cEventClock.elapsed() < s_iEventMilliseconds))
        return;
    m_pProgressWindow->SetPercent(iPercent);
    {
        // The sources and the run's copies are in use on the worker threads: the 3D view
        // keeps its picture until the run ends. The window is application-modal, so no
        // input reaches the rest of the program meanwhile.
        detail::MessageOpenMark cViewSuspended;
        QCoreApplication::processEvents();
    }
    m_cEventClock.start();
    if (m_pProgressWindow->CancelRequested() || Kernel()->ProgressIsCancelRequested())
        m_bCancelRequested = true;
}

} // namespace kalvex
