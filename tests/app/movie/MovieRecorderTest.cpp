// The recorder in a small stand-in window: settings and countdown, pause and idle skipping,
// the "Already Recording" choice, every way a recording ends, and a real recording encoded
// with the system's ffmpeg. Dialogs are answered by the modal-dialog runner on their own
// controls, the saving dialog's choosers by the kernel's file dialog entries, boxes by a
// presenter, and the heads-up messages and the opened address are recorded.
#include "app/MovieRecorder.h"

#include "Preferences.h"
#include "foundation/DocumentsFolder.h"
#include "app/Interactivity.h"
#include "app/MovieFrameStore.h"
#include "app/UrlOpener.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/dialogs/MovieRecordingDialog.h"
#include "gui/dialogs/MovieSavingDialog.h"
#include "gui/dialogs/RecordingCountdownGraphic.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/KernelFileDialogs.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

#include <deque>
#include <functional>
#include <vector>

namespace kalvex::detail {
namespace {

// Drives a MovieRecorder from its settings dialog to the finished or discarded movie, without a
// user. MovieRecorderRig replaces the recorder's surroundings: clock, idle time, grabber, encoder
// look-up, dialogs, file choosers, message boxes and opened addresses. Tests set the answers in
// the rig's members first, then call the recorder's slots directly, and afterwards read the
// counters, boxes and files. The fixed clock gives a test's recordings one and the same folder
// name, so a new recording can start only after the previous folder is gone. Encoding runs in a
// separate process, whose end arrives only while WaitForEncoders() handles events.
const QDateTime s_cRecordingStart(QDate(2026, 12, 17), QTime(21, 4, 5));

/// Records every box and answers with the standard button set in `m_iAnswer`.
class AnsweringBoxes : public MessageBoxPresenter
{
public:
    // Installing returns the presenter that was in place; the destructor puts it back, so the
    // replacement lasts as long as the object.
    AnsweringBoxes() : m_pPrevious(InstallMessageBoxPresenter(this)) {}
    ~AnsweringBoxes() override { InstallMessageBoxPresenter(m_pPrevious); }
    int Present(QMessageBox &cBox) override
    {
        // Title and text are joined by "|", so that a test can compare a whole box with one
        // string. The box itself is not shown.
        m_aBoxes.push_back(cBox.windowTitle() + QLatin1Char('|') + cBox.text());
        return m_iAnswer;
    }
    std::vector<QString> m_aBoxes;
    // For the "Already Recording" question, Ok continues the recording and Cancel stops it.
    int m_iAnswer = QMessageBox::Ok;

private:
    MessageBoxPresenter *m_pPrevious;
};

// Stands in for the interface services and keeps just the text of each heads-up message, in the
// order shown. Like the boxes above, it restores the previous services when it goes.
class HudRecorder : public InterfaceServices
{
public:
    HudRecorder() : m_pPrevious(Install(this)) {}
    ~HudRecorder() override { Install(m_pPrevious); }
    void ShowHUDMessage(int, const QString &sText, const QString &, const QString &) override { m_aTexts << sText; }
    QStringList m_aTexts;

private:
    InterfaceServices *m_pPrevious;
};

// One reply to the saving dialog. Format 0 is saved as mp4, with the path as the movie's name;
// format 4 is the file sequence, where the path is a folder.
struct SavingAnswer
{
    int m_iFormat = 0;
    QString m_sPath;
    bool m_bAccept = true;
};

/// Made before the window and the preferences: the application, and a documents folder of
/// the test's own for the folders the preferences create.
struct RecorderEnvironment
{
    RecorderEnvironment()
    {
        // Qt needs its application object before the first widget is built.
        test::GuiApplication();
        // Being static, the folder is shared by all rigs of the process and stays valid for
        // preferences made later.
        static QTemporaryDir s_cDocuments;
        SetDocumentsFolder(s_cDocuments.path());
    }
};

/// A stand-in window with the status-bar controls, the recorder on it, and the answers.
class MovieRecorderRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_cTemp.isValid());
        m_sPreviousTemp = qEnvironmentVariable("TMPDIR");
        // On Unix, Qt takes its temporary folder from TMPDIR. Recordings thus land in the rig's
        // own folder, where Folder() looks for them.
        qputenv("TMPDIR", m_cTemp.path().toLocal8Bit());
        m_pStack = new QStackedWidget(&m_cWindow);
        m_pHelp = new QLabel(m_pStack);
        m_pControls = new QWidget(m_pStack);
        m_pLabel = new QLabel(m_pControls);
        m_pButton = new QPushButton(m_pControls);
        // The first widget added to a stack becomes its current one, so the help label shows until
        // a recording brings up the controls.
        m_pStack->addWidget(m_pHelp);
        m_pStack->addWidget(m_pControls);
        m_cWindow.resize(400, 300);

        MovieRecorderHost cHost;
        cHost.m_pWindow = &m_cWindow;
        cHost.m_pMessageStack = m_pStack;
        cHost.m_pHelpLabel = m_pHelp;
        cHost.m_pRecordingControls = m_pControls;
        cHost.m_pRecordingLabel = m_pLabel;
        cHost.m_pPauseButton = m_pButton;
        // The value is read at each call, so a test can change the idle time in the middle of a
        // recording.
        cHost.m_fIdleTime = [this] { return m_iIdle; };
        m_pRecorder = std::make_unique<MovieRecorder>(cHost, m_cPreferences);
        m_pRecorder->SetClock([] { return s_cRecordingStart; });
        m_pRecorder->SetEncoderLookup([this] { return m_sEncoder; });
        // A plain picture replaces the screen grab, so most tests need no visible window.
        m_pRecorder->SetGrabber([](bool) {
            QPixmap cPicture(64, 48);
            cPicture.fill(Qt::darkCyan);
            return cPicture;
        });
        m_fPreviousRunner = GUI::SetModalDialogRunner([this](QDialog &cDialog) { return Answer(cDialog); });
        m_cPreviousChoosers = s_cFileDialogShows;
        // These lambdas capture nothing, unlike the hooks around them. The path therefore goes
        // through the static s_sChosen, which Answer() sets just before it clicks.
        s_cFileDialogShows.m_pSaveFile = [](QWidget *, const QString &, const QString &, const QString &, QString *,
                                            QFileDialog::Options) { return s_sChosen; };
        s_cFileDialogShows.m_pExistingDirectory = [](QWidget *, const QString &, const QString &,
                                                     QFileDialog::Options) { return s_sChosen; };
        m_fPreviousOpener = SetUrlOpener([this](const QUrl &cUrl) { m_aOpened << cUrl; });
    }

    void TearDown() override
    {
        // The recorder goes first. Its destructor still cleans up a running recording, and the
        // hooks that refer to this rig must be in place until that is done.
        m_pRecorder.reset();
        GUI::SetModalDialogRunner(m_fPreviousRunner);
        s_cFileDialogShows = m_cPreviousChoosers;
        SetUrlOpener(m_fPreviousOpener);
        qputenv("TMPDIR", m_sPreviousTemp.toLocal8Bit());
    }

    // Plays the user for every modal dialog and returns the dialog's result: 1 for accepted, 0 for
    // cancelled. A dialog of an unknown type is cancelled.
    int Answer(QDialog &cDialog)
    {
        if (auto *pSettings = dynamic_cast<GUI::MovieRecordingDialog *>(&cDialog))
        {
            ++m_iSettingsShown;
            if (!m_bAcceptSettings)
                return 0;
            // As a user sets them: the typed size, the rates, the idle box and the capture.
            for (const auto &[pName, iSide] : {std::pair{"width", m_iWidth}, std::pair{"height", 240}})
            {
                auto *pEditor = pSettings->findChild<QLineEdit *>(QLatin1String(pName));
                // Selecting the old text makes the typed digits replace it instead of being added
                // to it.
                pEditor->selectAll();
                QTest::keyClicks(pEditor, QString::number(iSide));
            }
            pSettings->findChild<QComboBox *>(QStringLiteral("recordRate"))
                ->setCurrentText(QStringLiteral("%1 frame(s)/second").arg(m_iRate));
            pSettings->findChild<QComboBox *>(QStringLiteral("playbackRate"))->setCurrentText("15 frame(s)/second");
            pSettings->findChild<QCheckBox *>(QStringLiteral("pauseWhenIdle"))->setChecked(m_bPauseWhenIdle);
            // The choice of what to capture is made by a real click on the button with id 0.
            pSettings->findChild<QButtonGroup *>()->button(0)->click();
            return 1;
        }
        auto *pSaving = dynamic_cast<GUI::MovieSavingDialog *>(&cDialog);
        if (!pSaving)
            return 0;
        ++m_iSavingShown;
        // An empty queue means cancel. This ends the loop in which the recorder asks again after a
        // failure, so a test with one failing answer sees the dialog twice.
        if (m_aSaving.empty())
            return 0;
        // This has to be a copy, because pop_front() destroys the element.
        const SavingAnswer cAnswer = m_aSaving.front();
        m_aSaving.pop_front();
        if (!cAnswer.m_bAccept)
            return 0;
        // The preset, then "Save As..." with the chooser answering the path.
        pSaving->findChild<QComboBox *>()->setCurrentIndex(cAnswer.m_iFormat);
        s_sChosen = cAnswer.m_sPath;
        // Starting from 0, only the click below can accept the dialog. If the dialog rejects the
        // path or has no such button, the result stays 0.
        pSaving->setResult(0);
        for (QPushButton *pButton : pSaving->findChildren<QPushButton *>())
            if (pButton->text() == QStringLiteral("Save As..."))
                pButton->click();
        return pSaving->result();
    }

    // The path is computed from the fixed clock and not asked of the recorder, so it can also be
    // checked before a recording starts and after it has ended.
    QString Folder() const { return QDir(m_cTemp.path()).filePath(MovieFrameStore::FolderName(s_cRecordingStart)); }

    /// Starts a recording and ends the countdown at once.
    void StartRecording()
    {
        m_pRecorder->StartMovieRecording();
        // The timer is null if the settings were cancelled or the folder could not be made.
        ASSERT_NE(m_pRecorder->FrameTimer(), nullptr);
        // The recorder counts as paused during the countdown, so the pause slot starts the
        // recording, as the "Start" button would.
        m_pRecorder->OnPauseRecording();
    }

    // Calls the timer's slot directly, which makes the number of ticks exact. The real timer
    // cannot add any in between, since it needs the event loop to fire.
    void Capture(int iFrames)
    {
        for (int i = 0; i < iFrames; ++i)
            m_pRecorder->OnCaptureMovieFrame();
    }

    // Handles events until no encoder is left, because the end of the process, the boxes and the
    // repeated saving dialog all come through the event loop. After 60 seconds it gives up and the
    // test fails instead of hanging.
    void WaitForEncoders()
    {
        QElapsedTimer cClock;
        cClock.start();
        while (m_pRecorder->EncodersRunning() > 0 && cClock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(m_pRecorder->EncodersRunning(), 0) << "the encoder did not finish";
    }

    // Members are built in the order written here. The environment has to stay above the window,
    // which needs the application, and above the preferences, which need the documents folder.
    RecorderEnvironment m_cEnvironment;
    QTemporaryDir m_cTemp;
    QString m_sPreviousTemp;
    QWidget m_cWindow;
    QStackedWidget *m_pStack = nullptr;
    QLabel *m_pHelp = nullptr;
    QWidget *m_pControls = nullptr;
    QLabel *m_pLabel = nullptr;
    QPushButton *m_pButton = nullptr;
    Preferences m_cPreferences;
    std::unique_ptr<MovieRecorder> m_pRecorder;
    AnsweringBoxes m_cBoxes;
    HudRecorder m_cHud;
    test::LogCapture m_cLog;
    GUI::ModalDialogRunner m_fPreviousRunner;
    FileDialogShows m_cPreviousChoosers{};
    static inline QString s_sChosen;
    UrlOpener m_fPreviousOpener;
    QList<QUrl> m_aOpened;

    qint64 m_iIdle = 0;
    // Empty stands for an encoder that was not found.
    QString m_sEncoder;
    bool m_bAcceptSettings = true;
    // Odd on purpose, so that the rounding to an even side can be seen in the stored preference.
    int m_iWidth = 321;
    int m_iRate = 15;
    bool m_bPauseWhenIdle = false;
    int m_iSettingsShown = 0;
    int m_iSavingShown = 0;
    std::deque<SavingAnswer> m_aSaving;
};

TEST(MovieRecorder, IntervalsFollowTheGrabRate)
{
    const struct
    {
        // The interval is 1000 / rate and the idle threshold 2000 / rate, both in whole
        // milliseconds. The threshold is not twice the interval: at 15 per second it is 133, not 2
        // × 66 = 132. Rate 0 is treated as 1 instead of dividing by zero.
        int m_iRate, m_iInterval, m_iIdle;
    } aCases[] = {{15, 66, 133}, {30, 33, 66}, {1, 1000, 2000}, {0, 1000, 2000}};
    for (const auto &c : aCases)
    {
        EXPECT_EQ(MovieRecorder::FrameInterval(c.m_iRate), c.m_iInterval) << c.m_iRate;
        EXPECT_EQ(MovieRecorder::IdleThreshold(c.m_iRate), c.m_iIdle) << c.m_iRate;
    }
}

TEST(MovieRecorder, ViewRectangleSumsPositionsUpToTheWindow)
{
    test::GuiApplication();
    QWidget cWindow;
    cWindow.setGeometry(100, 50, 400, 300);
    QWidget cMenuBar(&cWindow);
    cMenuBar.setGeometry(0, 0, 400, 20);
    QWidget cCentral(&cWindow);
    cCentral.setGeometry(0, 20, 400, 280);
    // The view lies two levels below the window, so a sum that stopped at its parent would miss
    // the window's own 100 and 50.
    QWidget cView(&cCentral);
    cView.setGeometry(5, 7, 200, 100);
    // x 5 + 0 + 100, y 7 + 20 + 50; height (100 - 1) - (20 - 1).
    EXPECT_EQ(MovieRecorder::ViewGrabRectangle(cView, &cMenuBar), QRect(105, 77, 200, 80));
}

TEST_F(MovieRecorderRig, StartStoresSettingsAndCountsDown)
{
    // The settings dialog is answered within this call, which returns with the countdown running.
    m_pRecorder->StartMovieRecording();
    EXPECT_EQ(m_cPreferences.moviewidth.Value(), 320); // 321 made even for the encoder
    EXPECT_EQ(m_cPreferences.movieheight.Value(), 240);
    EXPECT_EQ(m_cPreferences.movierecordfps.Value(), 15);
    EXPECT_EQ(m_cPreferences.movieplaybackfps.Value(), 15);
    EXPECT_TRUE(QFileInfo(Folder()).isDir());
    EXPECT_EQ(m_pRecorder->RecordingFolder(), Folder());
    EXPECT_EQ(m_pStack->currentWidget(), m_pControls);
    QTimer *pTimer = m_pRecorder->FrameTimer();
    ASSERT_NE(pTimer, nullptr);
    // 1000 / 15 = 66. The timer exists from the start but does not run before the countdown is
    // over.
    EXPECT_EQ(pTimer->interval(), 66);
    EXPECT_FALSE(pTimer->isActive());
    EXPECT_TRUE(m_pRecorder->IsPaused());
    EXPECT_EQ(m_pButton->text(), QStringLiteral("Start"));
    EXPECT_EQ(m_pLabel->text(), QStringLiteral("Prepare to record..."));

    GUI::RecordingCountdownGraphic *pCountdown = m_pRecorder->Countdown();
    ASSERT_NE(pCountdown, nullptr);
    EXPECT_EQ(pCountdown->Timer()->interval(), 1000);
    EXPECT_TRUE(pCountdown->Timer()->isActive());
    EXPECT_EQ(pCountdown->PictureName(), QStringLiteral("Icons/countdown3.png"));
    // The steps are called by hand instead of waiting for the one-second timer: 3, 2, 1, and the
    // third call ends the countdown.
    pCountdown->countdown();
    EXPECT_EQ(pCountdown->PictureName(), QStringLiteral("Icons/countdown2.png"));
    pCountdown->countdown();
    EXPECT_EQ(pCountdown->PictureName(), QStringLiteral("Icons/countdown1.png"));
    EXPECT_TRUE(m_pRecorder->IsPaused());
    pCountdown->countdown(); // three seconds: the recording begins
    EXPECT_EQ(m_pRecorder->Countdown(), nullptr);
    EXPECT_FALSE(m_pRecorder->IsPaused());
    // This is the same timer object as before the countdown, now started.
    EXPECT_TRUE(pTimer->isActive());
    EXPECT_EQ(m_pButton->text(), QStringLiteral("Pause"));
    EXPECT_EQ(m_pLabel->text(), QStringLiteral("Recording..."));

    m_pRecorder->OnPauseRecording();
    EXPECT_FALSE(pTimer->isActive());
    // The button has a third text: "Start" before the recording, "Pause" during it and "Continue"
    // once it has been interrupted.
    EXPECT_EQ(m_pButton->text(), QStringLiteral("Continue"));
    EXPECT_EQ(m_pLabel->text(), QStringLiteral("Recording Paused"));
    EXPECT_TRUE(m_cBoxes.m_aBoxes.empty());
}

TEST_F(MovieRecorderRig, StartEndsOnCancelOrAnExistingFolder)
{
    m_bAcceptSettings = false;
    m_pRecorder->StartMovieRecording();
    EXPECT_EQ(m_pRecorder->FrameTimer(), nullptr);
    EXPECT_EQ(m_cPreferences.moviewidth.Value(), 640); // unchanged
    EXPECT_FALSE(QFileInfo::exists(Folder()));

    // A folder of this minute exists already: it is not reused.
    m_bAcceptSettings = true;
    // Takes the name that the recorder will choose, so that creating its folder fails.
    ASSERT_TRUE(QDir().mkdir(Folder()));
    m_pRecorder->StartMovieRecording();
    EXPECT_EQ(m_pRecorder->FrameTimer(), nullptr);
    ASSERT_EQ(m_cBoxes.m_aBoxes.size(), 1u);
    EXPECT_EQ(m_cBoxes.m_aBoxes[0], QStringLiteral("Unable to create directory|Kalvex was unable to create the temporary "
                                                   "directory for saving movie frames"));
    // The failed start must not leave the recording controls showing.
    EXPECT_EQ(m_pStack->currentWidget(), m_pHelp);
}

TEST_F(MovieRecorderRig, IdleTicksAreSkippedUntilTheMouseMoves)
{
    m_bPauseWhenIdle = true;
    StartRecording();
    m_iIdle = 134; // past 2000 / 15 = 133 ms
    Capture(3);
    EXPECT_TRUE(m_pRecorder->IsIdle());
    EXPECT_EQ(m_pLabel->text(), QStringLiteral("Recording (idle)"));
    EXPECT_EQ(m_pRecorder->FrameCount(), 0);
    // Only more than the threshold counts as idle. At exactly 133 the first tick already records,
    // so two ticks give two frames.
    m_iIdle = 133;
    Capture(2);
    EXPECT_FALSE(m_pRecorder->IsIdle());
    EXPECT_EQ(m_pLabel->text(), QStringLiteral("Recording..."));
    EXPECT_EQ(m_pRecorder->FrameCount(), 2);
    // Ends the recording without the saving dialog.
    m_pRecorder->CleanMovieRecordingFiles();
}

TEST_F(MovieRecorderRig, AlreadyRecordingContinuesOnlyWhatItPaused)
{
    StartRecording();
    // The boxes answer Ok by default, which continues the recording.
    m_pRecorder->StartMovieRecording(); // running: paused for the question, resumed after
    ASSERT_EQ(m_cBoxes.m_aBoxes.size(), 1u);
    EXPECT_EQ(m_cBoxes.m_aBoxes[0], QStringLiteral("Already Recording|Kalvex is already recording a movie. Continue the "
                                                   "recording, or stop it and start recording a new one?"));
    EXPECT_FALSE(m_pRecorder->IsPaused());
    EXPECT_TRUE(m_pRecorder->FrameTimer()->isActive());

    m_pRecorder->OnPauseRecording();
    m_pRecorder->StartMovieRecording(); // paused by the user: stays paused
    EXPECT_TRUE(m_pRecorder->IsPaused());
    // The one time is from StartRecording(); neither question went on to new settings.
    EXPECT_EQ(m_iSettingsShown, 1);

    // "Stop": the recording ends (saving dialog cancelled) and a new one is set up.
    Capture(1);
    m_cBoxes.m_iAnswer = QMessageBox::Cancel;
    // Cancelling the new settings keeps a second recording from starting. It would use the same
    // folder name, and the check below could not tell the two apart.
    m_bAcceptSettings = false;
    m_pRecorder->StartMovieRecording();
    EXPECT_EQ(m_iSavingShown, 1);
    EXPECT_EQ(m_iSettingsShown, 2);
    EXPECT_EQ(m_pRecorder->FrameTimer(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(Folder()));
}

TEST_F(MovieRecorderRig, StopDuringCountdownOrCancelDiscardsTheFrames)
{
    m_pRecorder->StartMovieRecording();
    // A QPointer becomes null when its object is deleted, so this tells a destroyed timer from one
    // that was merely stopped.
    QPointer<QTimer> pTimer = m_pRecorder->FrameTimer();
    m_pRecorder->OnStopRecording();
    EXPECT_TRUE(pTimer.isNull());
    EXPECT_EQ(m_pRecorder->Countdown(), nullptr);
    // Nothing was recorded during the countdown, so there is nothing to ask about.
    EXPECT_EQ(m_iSavingShown, 0);
    EXPECT_FALSE(QFileInfo::exists(Folder()));
    EXPECT_EQ(m_pStack->currentWidget(), m_pHelp);

    // This works only because the first folder is gone, as both recordings use the same name.
    StartRecording();
    Capture(2);
    m_pRecorder->OnStopRecording(); // the saving dialog is cancelled
    EXPECT_EQ(m_iSavingShown, 1);
    EXPECT_FALSE(QFileInfo::exists(Folder()));
    EXPECT_TRUE(m_cBoxes.m_aBoxes.empty());
}

TEST_F(MovieRecorderRig, FileSequenceAsksAgainUntilAnEmptyFolder)
{
    QTemporaryDir cTarget;
    QFile cOther(QDir(cTarget.path()).filePath(QStringLiteral("other.txt")));
    ASSERT_TRUE(cOther.open(QIODevice::WriteOnly));
    cOther.close();
    QTemporaryDir cEmpty;
    StartRecording();
    Capture(3);
    // A missing folder, one that holds a file, and an empty one. The first two bring a box and the
    // dialog again, the third is accepted.
    m_aSaving = {{4, cTarget.path() + QStringLiteral("/missing")}, {4, cTarget.path()}, {4, cEmpty.path()}};
    m_pRecorder->OnStopRecording();
    EXPECT_EQ(m_iSavingShown, 3);
    ASSERT_EQ(m_cBoxes.m_aBoxes.size(), 2u);
    EXPECT_EQ(m_cBoxes.m_aBoxes[0], QStringLiteral("Directory does not exist|The chosen save directory does not exist. "
                                                   "Please choose another directory."));
    EXPECT_EQ(m_cBoxes.m_aBoxes[1], QStringLiteral("Can't save files|Files already exist in that directory or the "
                                                   "directory does not exist. Please choose another directory."));
    EXPECT_EQ(QDir(cEmpty.path()).entryList(QDir::Files),
              (QStringList{"frame_00001.png", "frame_00002.png", "frame_00003.png"}));
    EXPECT_FALSE(QFileInfo::exists(Folder()));
}

TEST_F(MovieRecorderRig, MissingEncoderAsksAgainAndKeepsNothing)
{
    StartRecording();
    Capture(1);
    // The look-up answers with an empty path, so this choice fails. The queue is then empty, and
    // the second dialog is cancelled, which discards the frames.
    m_aSaving = {{0, m_cTemp.filePath(QStringLiteral("clip"))}};
    m_pRecorder->OnStopRecording();
    EXPECT_EQ(m_iSavingShown, 2);
    ASSERT_EQ(m_cBoxes.m_aBoxes.size(), 1u);
    EXPECT_EQ(m_cBoxes.m_aBoxes[0], QStringLiteral("ffmpeg not found|The ffmpeg binary is not installed in the Kalvex "
                                                   "application directory. Please select the \"File Sequence\" format to "
                                                   "save the recorded images."));
    EXPECT_FALSE(QFileInfo::exists(Folder()));
}

TEST_F(MovieRecorderRig, RecorderGoneWhileRecordingCleansUp)
{
    StartRecording();
    Capture(2);
    QPointer<QTimer> pTimer = m_pRecorder->FrameTimer();
    // The recorder is destroyed in mid-recording, without OnStopRecording(); its destructor has to
    // remove the timer and the folder.
    m_pRecorder.reset();
    EXPECT_TRUE(pTimer.isNull());
    EXPECT_FALSE(QFileInfo::exists(Folder()));
}

TEST_F(MovieRecorderRig, FailingEncoderKeepsFramesAndOldMovieAndAsksAgain)
{
    const QString sScript = m_cTemp.filePath(QStringLiteral("failing-encoder"));
    QFile cScript(sScript);
    ASSERT_TRUE(cScript.open(QIODevice::WriteOnly));
    // The script ignores its arguments, writes one line to the error output, which must turn up in
    // the box, and reports failure.
    cScript.write("#!/bin/sh\necho 'Conversion failed!' >&2\nexit 1\n");
    // The file must be closed before it is run, since Linux refuses to execute a file that is open
    // for writing.
    cScript.close();
    cScript.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_sEncoder = sScript;
    // This is the path that the answer "clip" leads to once its ending is added, so a failed
    // encoding could damage this file.
    const QString sMovie = m_cTemp.filePath(QStringLiteral("clip.mp4"));
    QFile cOld(sMovie);
    ASSERT_TRUE(cOld.open(QIODevice::WriteOnly));
    cOld.write("old movie");
    cOld.close();

    StartRecording();
    Capture(2);
    m_aSaving = {{0, m_cTemp.filePath(QStringLiteral("clip"))}};
    m_pRecorder->OnStopRecording();
    EXPECT_EQ(m_cHud.m_aTexts, QStringList{QStringLiteral("Compiling movie file...")});
    // The failure box and the second saving dialog appear during this wait, not within
    // OnStopRecording().
    WaitForEncoders();
    ASSERT_EQ(m_cBoxes.m_aBoxes.size(), 1u);
    EXPECT_EQ(m_cBoxes.m_aBoxes[0],
              QStringLiteral("Movie encoding failed|ffmpeg could not create the movie file:\nConversion failed!"));
    // The dialog came again; cancelling it discards the frames, the old movie stays.
    EXPECT_EQ(m_iSavingShown, 2);
    EXPECT_FALSE(QFileInfo::exists(Folder()));
    ASSERT_TRUE(cOld.open(QIODevice::ReadOnly));
    EXPECT_EQ(cOld.readAll(), QByteArray("old movie"));
    EXPECT_TRUE(m_aOpened.isEmpty());
}

TEST_F(MovieRecorderRig, RecordsTheScreenIntoAMovie)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
        GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
    m_sEncoder = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    // Null takes away the rig's picture and brings back the real grab, for which the window has to
    // be on the screen.
    m_pRecorder->SetGrabber(nullptr); // the real screen grab
    m_iWidth = 320;
    m_cWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_cWindow));
    StartRecording();
    QElapsedTimer cClock;
    cClock.start();
    // Here the real timer does the work. One second at 66 ms allows about 15 ticks; the check asks
    // for only 5, so a slow machine passes too.
    while (cClock.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // No events are handled between this and the stop, so the movie must hold exactly this many
    // frames.
    const int iFrames = m_pRecorder->FrameCount();
    ASSERT_GE(iFrames, 5);

    m_aSaving = {{0, m_cTemp.filePath(QStringLiteral("clip"))}};
    m_pRecorder->OnStopRecording();
    WaitForEncoders();
    const QString sMovie = m_cTemp.filePath(QStringLiteral("clip.mp4"));
    QProcess cProbe;
    // "-count_frames" makes ffprobe decode the stream and count, instead of relying on the number
    // stated in the file.
    cProbe.start(QStringLiteral("ffprobe"), {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                             "stream=codec_name,width,height,r_frame_rate,nb_read_frames", "-of",
                                             "csv=p=0", sMovie});
    ASSERT_TRUE(cProbe.waitForFinished(60000));
    // Codec, width, height, frame rate and counted frames. The 15/1 is the playback rate chosen in
    // the settings dialog.
    EXPECT_EQ(QString::fromUtf8(cProbe.readAllStandardOutput()).trimmed(),
              QStringLiteral("h264,320,240,15/1,%1").arg(iFrames));
    EXPECT_FALSE(QFileInfo::exists(Folder()));
    EXPECT_EQ(m_aOpened, QList<QUrl>{QUrl::fromLocalFile(sMovie)});
    EXPECT_TRUE(m_cLog.Text().contains(QStringLiteral("Opening movie URL <file://%1>\n").arg(sMovie)));
    EXPECT_EQ(m_cHud.m_aTexts, (QStringList{"Compiling movie file...", "Movie file was created successfully."}));
    EXPECT_TRUE(m_cBoxes.m_aBoxes.empty());
}

} // namespace
} // namespace kalvex::detail
