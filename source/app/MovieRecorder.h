#pragma once
// The main window's movie recorder: after the settings dialog and a three-second countdown
// it grabs the window (or only its 3D view) from the screen once per timer tick, saves each
// grab as a numbered PNG frame on the thread pool, pauses and skips idle time, and when the
// user stops, copies the frames to a folder or encodes them into a movie file.
// The recorder works on the window's status-bar controls through `MovieRecorderHost`, so a
// test can drive it with a few plain widgets.
// Thread-safety: GUI thread only; the frame files are written by pool tasks it waits for.

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QPixmap>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QWidget;

namespace GUI {
class RecordingCountdownGraphic;
} // namespace GUI

namespace kalvex {
class Preferences;
}

namespace kalvex::detail {

class MovieFrameStore;
struct SavingChoice;

/// The parts of the main window the recorder uses; all widgets are the window's.
struct MovieRecorderHost
{
    QWidget *m_pWindow = nullptr;          ///< grabbed; parent of dialogs, timer and countdown
    QStackedWidget *m_pMessageStack = nullptr;
    QWidget *m_pHelpLabel = nullptr;       ///< the stack's page between recordings
    QWidget *m_pRecordingControls = nullptr;
    QLabel *m_pRecordingLabel = nullptr;
    QPushButton *m_pPauseButton = nullptr;
    /// The widget the central stack shows (the 3D view), or null.
    std::function<QWidget *()> m_fViewWidget;
    /// The window's menu bar, or null.
    std::function<QWidget *()> m_fMenuBar;
    /// Milliseconds since the last mouse press, release or move on the window.
    std::function<qint64()> m_fIdleTime;
};

class MovieRecorder : public QObject
{
    Q_OBJECT

public:
    MovieRecorder(const MovieRecorderHost &cHost, Preferences &cPreferences, QObject *pParent = nullptr);
    /// A recording in progress is ended: its timer goes and its frames are removed.
    ~MovieRecorder() override;

    /// Starts a recording, or offers to continue or stop the one in progress.
    void StartMovieRecording();

    /// Timer interval for the grab rate: 1000 / rate ms (15 → 66).
    static int FrameInterval(int iRecordRate);
    /// Idle time after which grabbing is suspended: 2000 / rate ms (15 → 133).
    static int IdleThreshold(int iRecordRate);
    /// The screen rectangle of the view: its frame width, its frame height less the menu
    /// bar's, at the sum of the positions of the view and its parents up to the window.
    static QRect ViewGrabRectangle(const QWidget &cView, const QWidget *pMenuBar);
    /// The desktop under the window's frame, or under the 3D view only (empty without one).
    QPixmap GrabKalvexWindow(bool bViewportOnly) const;

    // State, for the window and for tests.
    QTimer *FrameTimer() const { return m_pFrameTimer; }
    bool IsPaused() const { return m_bPaused; }
    bool IsIdle() const { return m_bIdle; }
    int FrameCount() const;
    QString RecordingFolder() const;
    GUI::RecordingCountdownGraphic *Countdown() const;
    /// Encoders still running.
    int EncodersRunning() const { return m_iEncodersRunning; }

    // Replaceable for tests: the encoder's look-up (empty result: none), the clock naming
    // the recording folder, and the grab.
    void SetEncoderLookup(std::function<QString()> fLookup) { m_fFindEncoder = std::move(fLookup); }
    void SetClock(std::function<QDateTime()> fNow) { m_fNow = std::move(fNow); }
    void SetGrabber(std::function<QPixmap(bool)> fGrab) { m_fGrab = std::move(fGrab); }

public slots:
    /// Toggles between paused and recording; ends the countdown when it still runs.
    void OnPauseRecording();
    /// One timer tick: grabs and saves one frame unless painting or idle.
    void OnCaptureMovieFrame();
    /// Ends the recording and saves, encodes or discards its frames.
    void OnStopRecording();
    /// Deletes the frames and the folder of the recording in progress.
    void CleanMovieRecordingFiles();

private:
    bool ApplySettings();
    void ShowRecordingControls(bool bShow);
    /// Runs the saving dialog (again) until the frames are copied, an encoder started or the
    /// user gives up; the frames are removed unless an encoder took them. The dialog offers
    /// the preset chosen last.
    void SaveFrames(std::shared_ptr<MovieFrameStore> pFrames);
    /// Starts the encoder on the frames; false when there is none.
    bool StartEncoder(const std::shared_ptr<MovieFrameStore> &pFrames, const SavingChoice &cChoice);

    MovieRecorderHost m_cHost;
    Preferences &m_cPreferences;
    QTimer *m_pFrameTimer = nullptr;
    QPointer<GUI::RecordingCountdownGraphic> m_pCountdown;
    bool m_bPaused = false;
    bool m_bIdle = false;
    std::shared_ptr<MovieFrameStore> m_pFrames;
    int m_iEncodersRunning = 0;
    std::function<QString()> m_fFindEncoder;
    std::function<QDateTime()> m_fNow;
    std::function<QPixmap(bool)> m_fGrab;
};

} // namespace kalvex::detail
