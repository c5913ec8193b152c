/*
 * Drives a movie recording from the settings dialog through the countdown and the timed grabs to
 * the saved file. The frame timer exists as long as a recording does, paused or not, and the pause
 * slot both starts and halts it, the countdown's end being simply its first call. Stopping deletes
 * the timer and hands the frame store to the saving loop, which copies the pictures or starts an
 * encoder. The store is shared, so an encoder can go on using its frames while a new recording
 * fills another store.
 */
#include "app/MovieRecorder.h"

#include "Kernel.h"
#include "Preferences.h"
#include "app/Interactivity.h"
#include "app/MovieEncoder.h"
#include "app/MovieEncoding.h"
#include "app/MovieFrameStore.h"
#include "app/UrlOpener.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/dialogs/MovieRecordingDialog.h"
#include "gui/dialogs/MovieSavingDialog.h"
#include "gui/dialogs/RecordingCountdownGraphic.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>

#include <algorithm>

namespace kalvex::detail {

/// What the user chose in the saving dialog: the encoder's format and file.
struct SavingChoice
{
    // An index that MovieFormat knows, 0 to 3; the file sequence is handled before a choice is
    // made.
    int m_iFormat = 0;
    QString m_sPath;
};

namespace {

void ShowCritical(const QString &sTitle, const QString &sText)
{
    Kernel()->MessageBox(Kernel::mtCritical, sTitle, sText);
}

/// Removes the countdown without deleting it inside its own signal.
void DiscardCountdown(QPointer<GUI::RecordingCountdownGraphic> &pCountdown)
{
    if (!pCountdown)
        return;
    if (QTimer *pTimer = pCountdown->Timer())
        pTimer->stop();
    pCountdown->hide();
    pCountdown->disconnect();
    pCountdown->deleteLater();
    // Cleared at once, though the object lives on until the event loop deletes it, so callers see
    // right away that no countdown is pending.
    pCountdown = nullptr;
}

} // namespace

MovieRecorder::MovieRecorder(const MovieRecorderHost &cHost, Preferences &cPreferences, QObject *pParent)
    : QObject(pParent), m_cHost(cHost), m_cPreferences(cPreferences)
{
}

MovieRecorder::~MovieRecorder()
{
    if (m_pCountdown)
        delete m_pCountdown.data();
    // A recording still running is given up: the timer goes first so that no grab follows, then
    // the frames are deleted without asking.
    if (m_pFrameTimer)
    {
        delete m_pFrameTimer;
        m_pFrameTimer = nullptr;
        CleanMovieRecordingFiles();
    }
}

int MovieRecorder::FrameInterval(int iRecordRate)
{
    // Whole milliseconds, rounded down: 15 frames a second give 66 ms. The lower bound of 1
    // prevents a division by zero.
    return 1000 / std::max(1, iRecordRate);
}

int MovieRecorder::IdleThreshold(int iRecordRate)
{
    // About two frame intervals: at 15 frames a second, input must have rested for more than 133
    // ms to count as idle.
    return 2000 / std::max(1, iRecordRate);
}

QRect MovieRecorder::ViewGrabRectangle(const QWidget &cView, const QWidget *pMenuBar)
{
    const QRect cFrame = cView.frameGeometry();
    const int iMenuHeight = pMenuBar ? pMenuBar->frameGeometry().bottom() - pMenuBar->frameGeometry().top() : 0;
    int iLeft = 0;
    int iTop = 0;
    // Adds up the offsets from the view to its window: a view at (0, 30) in a window at (100, 50)
    // starts at (100, 80) on the screen.
    for (const QWidget *pWidget = &cView; pWidget; pWidget = pWidget->parentWidget())
    {
        iLeft += pWidget->geometry().x();
        iTop += pWidget->geometry().y();
        // A window's position is already in screen coordinates, so adding its parent's as well
        // would shift the result.
        if (pWidget->isWindow())
            break;
    }
    return {iLeft, iTop, cFrame.right() - cFrame.left() + 1, (cFrame.bottom() - cFrame.top()) - iMenuHeight};
}

QPixmap MovieRecorder::GrabKalvexWindow(bool bViewportOnly) const
{
    // An installed grab function replaces the screen entirely, so no window is needed then.
    if (m_fGrab)
        return m_fGrab(bViewportOnly);
    QWidget *pWindow = m_cHost.m_pWindow;
    if (!pWindow || !pWindow->screen())
        return {};
    QRect cArea;
    if (bViewportOnly)
    {
        QWidget *pView = m_cHost.m_fViewWidget ? m_cHost.m_fViewWidget() : nullptr;
        if (!pView)
            return {};
        cArea = ViewGrabRectangle(*pView, m_cHost.m_fMenuBar ? m_cHost.m_fMenuBar() : nullptr);
    }
    else
    {
        const QRect cFrame = pWindow->frameGeometry();
        cArea = QRect(cFrame.left(), cFrame.top(), cFrame.right() - cFrame.left(), cFrame.bottom() - cFrame.top());
    }
    // Window id 0 stands for the screen itself, so whatever is visible in the area gets into the
    // picture, including other windows lying on top.
    return pWindow->screen()->grabWindow(0, cArea.x(), cArea.y(), cArea.width(), cArea.height());
}

int MovieRecorder::FrameCount() const
{
    return m_pFrames ? m_pFrames->FrameCount() : 0;
}

GUI::RecordingCountdownGraphic *MovieRecorder::Countdown() const
{
    return m_pCountdown.data();
}

QString MovieRecorder::RecordingFolder() const
{
    return m_pFrames ? m_pFrames->Folder() : QDir::tempPath();
}

void MovieRecorder::StartMovieRecording()
{
    if (m_pFrameTimer)
    {
        // Remembers whether the pause was made here, so that "Continue" resumes only a recording
        // that was running and leaves one the user had paused as it was.
        const bool bPausedHere = !m_bPaused;
        if (bPausedHere)
            OnPauseRecording();
        KernelBox cBox;
        cBox.m_iType = Kernel::mtWarning;
        cBox.m_sTitle = tr("Already Recording");
        cBox.m_sText = tr("Kalvex is already recording a movie. Continue the recording, or stop it and start recording a "
                          "new one?");
        cBox.m_iButtons = QMessageBox::Ok | QMessageBox::Cancel;
        cBox.m_iDefaultButton = QMessageBox::Ok;
        cBox.m_aButtonTexts = {{QMessageBox::Ok, tr("Continue")}, {QMessageBox::Cancel, tr("Stop")}};
        // Nobody to ask: the recording goes on.
        const int iAnswer = CanPresentMessageBox() ? PresentKernelBox(cBox) : int(QMessageBox::Ok);
        if (iAnswer == QMessageBox::Ok)
        {
            if (bPausedHere)
                OnPauseRecording();
            return;
        }
        // Returns only after the saving dialog for the old frames is done, so the settings dialog
        // below never competes with it; an encoder may still be running.
        OnStopRecording();
    }
    // Cancelling the dialog ends here, before any folder or timer has been made.
    if (!ApplySettings())
        return;

    // Kept local until its folder exists, so a failure leaves the recorder without a store and
    // therefore not recording.
    auto pFrames = std::make_shared<MovieFrameStore>();
    if (!pFrames->Create(QDir::tempPath(), m_fNow ? m_fNow() : QDateTime::currentDateTime()))
    {
        ShowCritical(tr("Unable to create directory"),
                     tr("Kalvex was unable to create the temporary directory for saving movie frames"));
        return;
    }
    m_pFrames = std::move(pFrames);
    ShowRecordingControls(true);
    // Created but not started; its existence alone marks the recording as active.
    m_pFrameTimer = new QTimer(m_cHost.m_pWindow ? static_cast<QObject *>(m_cHost.m_pWindow) : this);
    connect(m_pFrameTimer, &QTimer::timeout, this, &MovieRecorder::OnCaptureMovieFrame);
    m_pFrameTimer->setInterval(FrameInterval(m_cPreferences.movierecordfps.Value()));
    // The recording begins as paused, because OnPauseRecording toggles: when the countdown
    // completes, it finds this flag set and starts the timer.
    m_bPaused = true;
    m_bIdle = false;
    if (m_cHost.m_pPauseButton)
        m_cHost.m_pPauseButton->setText(tr("Start"));
    if (m_cHost.m_pRecordingLabel)
        m_cHost.m_pRecordingLabel->setText(tr("Prepare to record..."));

    m_pCountdown = new GUI::RecordingCountdownGraphic(m_cHost.m_pWindow, m_cHost.m_pPauseButton);
    connect(m_pCountdown, &GUI::RecordingCountdownGraphic::countdownComplete, this, &MovieRecorder::OnPauseRecording);
    m_pCountdown->show();
    m_pCountdown->startCountdown();
}

bool MovieRecorder::ApplySettings()
{
    // Both pictures are taken before the dialog opens, since it could cover the window and appear
    // in its own previews.
    const QPixmap cWindowPicture = GrabKalvexWindow(false);
    const QPixmap cViewPicture = GrabKalvexWindow(true);
    const QRect cGeometry = m_cHost.m_pWindow ? m_cHost.m_pWindow->geometry() : QRect();
    Preferences &p = m_cPreferences;
    GUI::MovieRecordingDialog cDialog(m_cHost.m_pWindow, cGeometry.right() - cGeometry.left() + 1,
                                      cGeometry.bottom() - cGeometry.top() + 1, cViewPicture, cWindowPicture, &p);
    if (GUI::RunModalDialog(cDialog) != 1)
        return false;
    // H.264 takes even sizes only; the stored size is the one recorded.
    p.moviewidth.SetValue(EvenMovieSide(cDialog.movieWidth()), Attribute::tfSilent);
    p.movieheight.SetValue(EvenMovieSide(cDialog.movieHeight()), Attribute::tfSilent);
    // At least 1, as the rate is later a divisor for the timer interval.
    p.movierecordfps.SetValue(std::max(1, cDialog.recordRate()), Attribute::tfSilent);
    p.movieplaybackfps.SetValue(std::max(1, cDialog.playbackRate()), Attribute::tfSilent);
    p.moviepausewhenidle.SetValue(cDialog.pauseWhenIdle(), Attribute::tfSilent);
    p.movieuses3dview.SetValue(cDialog.uses3dView(), Attribute::tfSilent);
    return true;
}

void MovieRecorder::ShowRecordingControls(bool bShow)
{
    if (!m_cHost.m_pMessageStack)
        return;
    QWidget *pPage = bShow ? m_cHost.m_pRecordingControls : m_cHost.m_pHelpLabel;
    if (pPage)
        m_cHost.m_pMessageStack->setCurrentWidget(pPage);
}

void MovieRecorder::OnPauseRecording()
{
    // A call during the countdown ends it early, and as the recording is still marked as paused,
    // the grabs begin at once.
    DiscardCountdown(m_pCountdown);
    if (!m_pFrameTimer)
        return;
    // The state before the toggle decides: paused means start, and the button then offers the
    // opposite action.
    const bool bStart = m_bPaused;
    if (m_cHost.m_pPauseButton)
        m_cHost.m_pPauseButton->setText(bStart ? tr("Pause") : tr("Continue"));
    if (m_cHost.m_pRecordingLabel)
        m_cHost.m_pRecordingLabel->setText(bStart ? tr("Recording...") : tr("Recording Paused"));
    if (bStart)
        m_pFrameTimer->start();
    else
        m_pFrameTimer->stop();
    m_bPaused = !bStart;
}

void MovieRecorder::OnCaptureMovieFrame()
{
    if (!m_pFrameTimer || !m_pFrames)
        return;
    // A grab in the middle of painting is skipped, not postponed; the next timer tick tries again.
    if (m_cHost.m_pWindow && m_cHost.m_pWindow->paintingActive())
        return;
    const Preferences &p = m_cPreferences;
    if (p.moviepausewhenidle.Value())
    {
        // Without a source for the idle time, 0 is used, which never exceeds the threshold, so
        // every tick is recorded.
        const qint64 iIdle = m_cHost.m_fIdleTime ? m_cHost.m_fIdleTime() : 0;
        if (iIdle > IdleThreshold(p.movierecordfps.Value()))
        {
            // The label changes only on entering the idle state, not at each tick spent in it.
            if (!m_bIdle && m_cHost.m_pRecordingLabel)
                m_cHost.m_pRecordingLabel->setText(tr("Recording (idle)"));
            m_bIdle = true;
            // No frame is added while idle, so the pause takes no time in the finished movie.
            return;
        }
        if (m_bIdle)
        {
            if (m_cHost.m_pRecordingLabel)
                m_cHost.m_pRecordingLabel->setText(tr("Recording..."));
            m_bIdle = false;
        }
    }
    const QPixmap cPicture = GrabKalvexWindow(p.movieuses3dview.Value());
    // The conversion to QImage happens here because a QPixmap belongs to the GUI thread, while the
    // image can be handed to a worker.
    m_pFrames->AddFrame(cPicture.toImage(), p.moviewidth.Value(), p.movieheight.Value());
}

void MovieRecorder::OnStopRecording()
{
    if (!m_pFrameTimer && !m_pFrames)
        return;
    // Must come before the saving dialog, whose event loop would otherwise let the timer add
    // frames to a recording that is being saved.
    delete m_pFrameTimer;
    m_pFrameTimer = nullptr;
    m_bPaused = false;
    m_bIdle = false;
    ShowRecordingControls(false);
    // A countdown still present means the timer was never started, so there are no pictures to
    // save and the empty folder is removed without a dialog.
    if (m_pCountdown)
    {
        DiscardCountdown(m_pCountdown);
        CleanMovieRecordingFiles();
        return;
    }
    // Moving the store out leaves the recorder free for a new recording while this one is saved or
    // encoded.
    std::shared_ptr<MovieFrameStore> pFrames = std::move(m_pFrames);
    if (pFrames)
        SaveFrames(pFrames);
}

void MovieRecorder::CleanMovieRecordingFiles()
{
    if (!m_pFrames)
        return;
    m_pFrames->Clean();
    m_pFrames.reset();
}

// Repeats the dialog until the frames are copied, an encoder has taken them over, or the user
// cancels. After a copy or a cancel the temporary frames are deleted, so cancelling discards the
// recording.
void MovieRecorder::SaveFrames(std::shared_ptr<MovieFrameStore> pFrames)
{
    // The dialog offers the preset chosen last; the path is asked for anew.
    GUI::MovieSavingDialog cDialog(m_cHost.m_pWindow);
    bool bAccepted = GUI::RunModalDialog(cDialog) == 1;
    while (bAccepted)
    {
        const QString sPath = cDialog.savePath();
        if (cDialog.preset() == GUI::MovieSavingDialog::s_iFileSequence)
        {
            if (!QFileInfo(sPath).isDir())
                ShowCritical(tr("Directory does not exist"),
                             tr("The chosen save directory does not exist. Please choose another directory."));
            else if (pFrames->CopyFrames(sPath))
                break;
            else
                ShowCritical(tr("Can't save files"), tr("Files already exist in that directory or the directory does not "
                                                        "exist. Please choose another directory."));
        }
        else
        {
            // Returns without cleaning, since the running encoder still reads the frames; its
            // result handler now decides their fate.
            if (StartEncoder(pFrames, {cDialog.preset(), sPath}))
                return;
            ShowCritical(tr("ffmpeg not found"),
                         tr("The ffmpeg binary is not installed in the Kalvex application directory. Please select the "
                            "\"File Sequence\" format to save the recorded images."));
        }
        bAccepted = GUI::RunModalDialog(cDialog) == 1;
    }
    pFrames->Clean();
}

bool MovieRecorder::StartEncoder(const std::shared_ptr<MovieFrameStore> &pFrames, const SavingChoice &cChoice)
{
    const QString sProgram =
        m_fFindEncoder ? m_fFindEncoder() : FindEncoder(QCoreApplication::applicationDirPath());
    // The only failure reported by the return value; later ones arrive through the encoder's
    // signal.
    if (sProgram.isEmpty())
        return false;
    MovieEncoder::Job cJob;
    cJob.m_sProgram = sProgram;
    cJob.m_sRecordingFolder = pFrames->Folder();
    cJob.m_sFormat = MovieFormat(cChoice.m_iFormat);
    // The playback rate, not the recording rate, sets the length: 300 frames at 30 a second make a
    // movie of 10 seconds, however long they took to record.
    cJob.m_iRate = std::max(1, m_cPreferences.movieplaybackfps.Value());
    cJob.m_iWidth = m_cPreferences.moviewidth.Value();
    cJob.m_iHeight = m_cPreferences.movieheight.Value();
    cJob.m_sChosenPath = cChoice.m_sPath;

    auto *pEncoder = new MovieEncoder(this);
    ++m_iEncodersRunning;
    // Connected before the start so that no result is missed. The handler's copy of the shared
    // pointer keeps the store, and with it the frame folder, alive until the encoder is done.
    connect(pEncoder, &MovieEncoder::Finished, this,
            [this, pEncoder, pFrames](bool bSuccess, const QString &sError) {
                // Lowered first, because saving again below may start another encoder and raise
                // it.
                --m_iEncodersRunning;
                // Deferred because the encoder is still emitting the signal that runs this
                // handler, and its output path is read further down.
                pEncoder->deleteLater();
                if (!bSuccess)
                {
                    ShowCritical(tr("Movie encoding failed"), tr("ffmpeg could not create the movie file:\n%1").arg(sError));
                    // The frames are still on disk, so the user can choose another format or file
                    // instead of losing the recording.
                    SaveFrames(pFrames);
                    return;
                }
                // The finished movie is in place by now, so the pictures are no longer needed.
                pFrames->Clean();
                const QUrl cUrl = QUrl::fromLocalFile(pEncoder->OutputPath());
                Kernel()->Log(QStringLiteral("Opening movie URL <%1>\n").arg(cUrl.toString()));
                OpenUrl(cUrl);
                Kernel()->HUDMessageShow(tr("Movie file was created successfully."), Kernel::hmMessage);
            });
    Kernel()->HUDMessageShow(tr("Compiling movie file..."), Kernel::hmMessage);
    pEncoder->Start(cJob);
    return true;
}

} // namespace kalvex::detail
