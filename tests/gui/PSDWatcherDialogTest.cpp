// The watcher of an exported layered document, with a real file system watcher on a file in
// a temporary folder: its texts and three states, the re-import through the signal and the
// callback, editors that replace the file, a file deleted for good, "Close", and a failing
// re-import.
#include "gui/dialogs/PSDWatcherDialog.h"

#include "Error.h"
#include "support/LogCapture.h"

#include "GuiApplication.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <cstdio>

namespace {

// The texts tell the states apart. After a change, s_sExported appears until a re-import has
// succeeded, and s_sReimported from then on; s_sMore follows a successful re-import. The button is
// enabled with the two texts that announce a change.
const QString s_sWatching = QStringLiteral("You can now edit \"x.psd\" in your external editor.");
const QString s_sExported = QStringLiteral("x.psd has changed since you exported it.");
const QString s_sReimported = QStringLiteral("x.psd has changed since you last re-imported it.");
const QString s_sMore = QStringLiteral("You can make additional changes to \"x.psd\"<br>in your editor, or close this window.");

// Gives each test a watcher on a file in a folder of its own. The fixture has the same name as the
// dialog under test, which is therefore written with its GUI namespace throughout.
class PSDWatcherDialog : public ::testing::Test
{
protected:
    PSDWatcherDialog()
    {
        kalvex::test::GuiApplication();
        QDir(m_cFolder.path()).mkpath(QStringLiteral("exports"));
        m_sFile = m_cFolder.filePath(QStringLiteral("exports/x.psd"));
        // The file is written before the dialog exists, so that the watch starts on an existing
        // file and this write does not count as a change.
        Write(m_sFile, "exported");
        m_pDialog = new GUI::PSDWatcherDialog(nullptr, m_sFile, QStringLiteral("Diffuse"));
        m_pDialog->show();
    }
    // A dialog that has already destroyed itself leaves the pointer null, and deleting null does
    // nothing.
    ~PSDWatcherDialog() override { delete m_pDialog.data(); }

    /// Writes the file with a modification time of its own, as an editor's save does.
    void Write(const QString &sFile, const QByteArray &aContent)
    {
        QFile cFile(sFile);
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cFile.write(aContent);
        // Written out first, or closing would write it and stamp the file with the clock's time.
        ASSERT_TRUE(cFile.flush());
        // Saves in a test can follow each other within milliseconds, too close for a coarse file
        // time to differ. Each write is therefore stamped 10 seconds after the one before.
        ASSERT_TRUE(cFile.setFileTime(m_cTime = m_cTime.addSecs(10), QFileDevice::FileModificationTime));
        cFile.close();
    }

    QString Message() const { return m_pDialog->findChild<QLabel *>()->text(); }
    QPushButton *Button(const QString &sText) const
    {
        for (QPushButton *pButton : m_pDialog->findChildren<QPushButton *>())
            if (pButton->text() == sText)
                return pButton;
        return nullptr;
    }
    QPushButton *Reimport() const { return Button(QStringLiteral("Re-Import x.psd")); }
    bool WaitForMessage(const QString &sText) const
    {
        // The wait runs the event loop, without which the watcher's notices would not arrive. It
        // ends as soon as the text fits and gives up after 5 seconds.
        return QTest::qWaitFor([&] { return Message() == sText; }, 5000);
    }
    // QFileSystemWatcher drops a path whose file is removed or replaced, so a path listed after
    // that has been added again by the dialog.
    bool Watched() const { return m_pDialog->findChild<QFileSystemWatcher *>()->files().contains(m_sFile); }

    QTemporaryDir m_cFolder;
    QString m_sFile;
    // Starting 1000 seconds back keeps the stamps in the past: the first write lies at -990
    // seconds, the second at -980.
    QDateTime m_cTime = QDateTime::currentDateTime().addSecs(-1000);
    QPointer<GUI::PSDWatcherDialog> m_pDialog;
};

TEST_F(PSDWatcherDialog, ChangesEnableTheReimportWhichSignalsThenCalls)
{
    EXPECT_FALSE(m_pDialog->isModal());
    EXPECT_TRUE(m_pDialog->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(m_pDialog->windowTitle(), "Watching File \"x.psd\"");
    EXPECT_EQ(Message(), s_sWatching);
    ASSERT_NE(Reimport(), nullptr);
    EXPECT_FALSE(Reimport()->isEnabled());
    EXPECT_NE(Button(QStringLiteral("Close")), nullptr);

    // Signal and callback write to the same list, so the comparison below also checks that the
    // signal comes first.
    QStringList aCalls;
    QObject::connect(m_pDialog, &GUI::PSDWatcherDialog::ReloadRequested, [&](const QString &sPath, const QString &sData) {
        aCalls << QStringLiteral("signal %1 %2").arg(sPath, sData);
    });
    m_pDialog->SetReloadCallback([&](const QString &sPath, const QString &sData) {
        aCalls << QStringLiteral("callback %1 %2").arg(sPath, sData);
    });

    // Saved twice before a re-import: the same text both times.
    for (const char *pContent : {"painted", "painted again"})
    {
        Write(m_sFile, pContent);
        EXPECT_TRUE(WaitForMessage(s_sExported)) << Message().toStdString();
        EXPECT_TRUE(Reimport()->isEnabled());
        // Emptied so that the next round waits for a new message and is not satisfied by the one
        // left from this round.
        m_pDialog->findChild<QLabel *>()->clear();
    }
    // The file still has the time of the last save, so the label must stay as empty as the loop
    // left it.
    m_pDialog->OnPSDChange(); // a notice without a new time shows nothing new
    EXPECT_EQ(Message(), QString());

    QTest::mouseClick(Reimport(), Qt::LeftButton);
    EXPECT_EQ(aCalls, QStringList({"signal " + m_sFile + " Diffuse", "callback " + m_sFile + " Diffuse"}));
    EXPECT_EQ(Message(), s_sMore);
    EXPECT_FALSE(Reimport()->isEnabled());
    m_pDialog->OnPSDChange();
    EXPECT_EQ(Message(), s_sMore);

    Write(m_sFile, "painted a third time");
    EXPECT_TRUE(WaitForMessage(s_sReimported)) << Message().toStdString();
    EXPECT_TRUE(Reimport()->isEnabled());
    // Still the two calls of the one re-import: a change by itself offers the button but does not
    // import.
    EXPECT_EQ(aCalls.size(), 2);
}

TEST_F(PSDWatcherDialog, AFileReplacedUnderTheSameNameIsStillWatched)
{
    // Deleted and written anew within the second.
    ASSERT_TRUE(QFile::remove(m_sFile));
    // Long enough for the notice of the deletion to be handled while the file is missing, and
    // short of the second after which the window would close.
    QTest::qWait(200);
    Write(m_sFile, "rewritten");
    EXPECT_TRUE(WaitForMessage(s_sExported)) << Message().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Watched(); }, 3000));
    // Ends the first change, so that the next one must be announced with the text for changes
    // after a re-import.
    m_pDialog->OnReload();
    ASSERT_EQ(Message(), s_sMore);

    // An atomic save: a sibling renamed over the file.
    const QString sSibling = m_cFolder.filePath(QStringLiteral("exports/.x.psd.tmp"));
    // Written in the same folder, so that the rename stays within one file system and replaces the
    // file in one step. std::rename is used because QFile::rename refuses to overwrite an existing
    // file.
    Write(sSibling, "saved atomically");
    ASSERT_EQ(std::rename(QFile::encodeName(sSibling).constData(), QFile::encodeName(m_sFile).constData()), 0);
    EXPECT_TRUE(WaitForMessage(s_sReimported)) << Message().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Watched(); }, 3000));
    // Longer than the second of grace, so a close still pending from the replacement would have
    // happened by now.
    QTest::qWait(1500);
    EXPECT_FALSE(m_pDialog.isNull());

    // And the next save after that is heard as well.
    m_pDialog->OnReload();
    // Written in place this time, so it is heard just if the file that took over the name is being
    // watched.
    Write(m_sFile, "saved once more");
    EXPECT_TRUE(WaitForMessage(s_sReimported)) << Message().toStdString();
}

TEST_F(PSDWatcherDialog, AFileDeletedForGoodClosesTheWindowASecondLater)
{
    ASSERT_TRUE(QFile::remove(m_sFile));
    QTest::qWait(300);
    EXPECT_FALSE(m_pDialog.isNull()) << "the file has a second to come back";
    // Together with the first wait this makes 1.8 seconds, past the second of grace. The wait also
    // carries out the posted deletion.
    QTest::qWait(1500);
    EXPECT_TRUE(m_pDialog.isNull());
}

TEST_F(PSDWatcherDialog, CloseDestroysTheWindowOnceTheClickIsHandled)
{
    QTest::mouseClick(Button(QStringLiteral("Close")), Qt::LeftButton);
    // The button belongs to the window and is still handling its click, so destroying the window
    // at once would pull the button from under its own handler. It is hidden first and deleted
    // through the event queue.
    EXPECT_FALSE(m_pDialog.isNull());
    EXPECT_FALSE(m_pDialog->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_pDialog.isNull());
}

TEST_F(PSDWatcherDialog, AFailedReimportIsReportedAndTheWindowStaysUsable)
{
    Write(m_sFile, "painted");
    ASSERT_TRUE(WaitForMessage(s_sExported));
    kalvex::test::LogCapture cLog;
    int iCalls = 0;
    m_pDialog->SetReloadCallback([&](const QString &, const QString &) {
        // Just the first call fails, so a later click can show that the same change may be
        // imported after all. The error is thrown as a pointer and has to be caught as one.
        if (++iCalls == 1)
            throw new kalvex::Error(QStringLiteral("the layers are gone"), kalvex::Error::ecGeneral, "Test", __FILE__,
                                    __LINE__);
    });
    QTest::mouseClick(Reimport(), Qt::LeftButton);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Error: Cannot re-import x.psd: the layers are gone")))
        << cLog.Text().toStdString();
    // After a failure the old text and the enabled button must remain, or the user could not try
    // again without saving the file once more.
    EXPECT_EQ(Message(), s_sExported);
    EXPECT_TRUE(Reimport()->isEnabled());

    // A receiver of the signal that fails is reported the same way; then one that works.
    const auto cThrowing = QObject::connect(m_pDialog, &GUI::PSDWatcherDialog::ReloadRequested, [] {
        throw new kalvex::Error(QStringLiteral("no channel"), kalvex::Error::ecGeneral, "Test", __FILE__, __LINE__);
    });
    QTest::mouseClick(Reimport(), Qt::LeftButton);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Error: Cannot re-import x.psd: no channel")));
    // The failing receiver ends the re-import before the callback's turn, so the count stays at
    // the one call made earlier.
    EXPECT_EQ(iCalls, 1) << "the callback comes after the signal";
    QObject::disconnect(cThrowing);
    // With the failing receiver gone, the callback runs for the second time and succeeds, and then
    // the text moves on.
    QTest::mouseClick(Reimport(), Qt::LeftButton);
    EXPECT_EQ(iCalls, 2);
    EXPECT_EQ(Message(), s_sMore);
}

TEST_F(PSDWatcherDialog, AReimportDuringWhichTheWindowGoesEndsThere)
{
    int iCalls = 0;
    m_pDialog->SetReloadCallback([&](const QString &, const QString &) { ++iCalls; });
    // The receiver destroys the dialog in the middle of its own signal. After emitting, OnReload
    // must notice this before it touches its members; the count of 0 shows that the callback is
    // then left out.
    QObject::connect(m_pDialog, &GUI::PSDWatcherDialog::ReloadRequested, [this] { delete m_pDialog.data(); });
    m_pDialog->OnReload();
    EXPECT_TRUE(m_pDialog.isNull());
    EXPECT_EQ(iCalls, 0);
}

} // namespace
