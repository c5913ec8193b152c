// The movie recorder's hooks in the main window: the recorder is made on the first
// recording and works on the window's status-bar controls.
#include "app/Kalvex.h"
#include "app/MovieRecorder.h"
#include "gui/widgets/TabPanel.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>

namespace {

// The window holds the recorder as a QObject. The unchecked cast is valid because
// StartMovieRecording stores a MovieRecorder in that pointer.
kalvex::detail::MovieRecorder *Recorder(QObject *pRecorder)
{
    return static_cast<kalvex::detail::MovieRecorder *>(pRecorder);
}

} // namespace

void Kalvex::StartMovieRecording()
{
    // The recorder takes the preferences by reference, so without them none is made and the call
    // does nothing. Later recordings reuse the first recorder.
    if (!m_pMovieRecorder && m_pPreferences)
    {
        kalvex::detail::MovieRecorderHost cHost;
        cHost.m_pWindow = this;
        cHost.m_pMessageStack = m_pMessageStack;
        cHost.m_pHelpLabel = m_pHelpLabel;
        cHost.m_pRecordingControls = m_pRecordingControls;
        cHost.m_pRecordingLabel = m_pRecordingLabel;
        cHost.m_pPauseButton = m_pPauseButton;
        // Evaluated at each call, so the recorder gets the tab that is current then, not the one
        // at creation. The callbacks capture this window, which must outlive their use.
        cHost.m_fViewWidget = [this]() -> QWidget * { return m_pTabPanel ? m_pTabPanel->currentWidget() : nullptr; };
        cHost.m_fMenuBar = [this]() -> QWidget * { return menuBar(); };
        cHost.m_fIdleTime = [this]() { return m_cInputClock.Elapsed(); };
        m_pMovieRecorder = new kalvex::detail::MovieRecorder(cHost, *m_pPreferences);
    }
    if (m_pMovieRecorder)
        Recorder(m_pMovieRecorder)->StartMovieRecording();
}

void Kalvex::OnPauseRecording()
{
    if (m_pMovieRecorder)
        Recorder(m_pMovieRecorder)->OnPauseRecording();
}

void Kalvex::OnStopRecording()
{
    if (m_pMovieRecorder)
        Recorder(m_pMovieRecorder)->OnStopRecording();
}

// Clearing the pointer makes a second call harmless and turns the pause and stop slots into
// no-ops.
void Kalvex::DeleteMovieRecorder()
{
    delete m_pMovieRecorder;
    m_pMovieRecorder = nullptr;
}
