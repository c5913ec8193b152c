// The welcome dialog over a temporary application folder: its columns, the base-mesh
// thumbnails read from meshes and scene files, the recent files, the check boxes, deleting
// and removing files, the learning movies and the one instance.
#include "Kernel.h"
#include "Preferences.h"
#include "app/Interactivity.h"
#include "app/UrlOpener.h"
#include "foundation/Interactivity.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/MenuRunner.h"
#include "gui/dialogs/MovieLauncher.h"
#include "gui/dialogs/WelcomeDialog.h"
#include "gui/dialogs/WelcomeFileButton.h"
#include "interaction/functions/HotkeyPresetTable.h"
#include "objectmodel/InterfaceServices.h"
#include "scene/SceneFileHooks.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "support/StubBrowser.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace kalvex;

namespace {

// Registered once: the registry keeps its plug-ins for the life of the process.
class FakeCommunity : public test::StubBrowser
{
public:
    // Adds the extra mesh for the "*.obj" request only. The dialog asks once for each file
    // pattern, so answering both requests would list the same mesh twice.
    void AddFiles(int iKind, QList<QFileInfo> &aFiles, const QString &sFilter) override
    {
        // Kind and pattern go into one string, such as "2 *.obj", so a single list comparison
        // checks both values and the order of the requests.
        m_aAsked << QStringLiteral("%1 %2").arg(iKind).arg(sFilter);
        if (sFilter == QLatin1String("*.obj"))
            aFiles << QFileInfo(m_sExtraMesh);
    }
    // Grows with each dialog built while the plug-in is asked. TearDown empties it, because the
    // object outlives the test.
    QStringList m_aAsked;
    // Must be set before the dialog is built, since the files are asked for during construction.
    QString m_sExtraMesh;
};

// The object is a function static because the kernel is given its address, which has to stay valid
// after the test that first called this. The static bool makes the registration run on the first
// call and on no later one.
FakeCommunity &Community()
{
    static FakeCommunity s_cCommunity;
    static const bool s_bRegistered = [] {
        // TearDown calls this function too, so the first call can come when the main window is
        // whatever was there before the test. A local widget therefore serves as main window
        // during the registration, and the previous one is put back before the local one is
        // destroyed.
        QWidget *pPrevious = detail::MainWindow();
        QWidget cWindow;
        detail::SetMainWindow(&cWindow);
        Kernel()->RegisterWindowPlugin(&s_cCommunity);
        detail::SetMainWindow(pPrevious);
        return true;
    }();
    (void)s_bRegistered;
    return s_cCommunity;
}

// A copy of the texts, since the message box belongs to its caller and need not exist any more
// when the test looks at what was shown.
struct Box
{
    QString m_sTitle;
    QString m_sText;
    QStringList m_aButtons;
};

// Answers every box with m_iAnswer (0: the default button) and keeps what it showed.
class RecordingPresenter : public detail::MessageBoxPresenter
{
public:
    // Takes the place of the modal loop: nothing appears on screen and the answer is returned at
    // once, so a click that leads to a question runs through without a user.
    int Present(QMessageBox &cBox) override
    {
        Box cShown{cBox.windowTitle(), cBox.text(), {}};
        for (QAbstractButton *pButton : cBox.buttons())
            cShown.m_aButtons << pButton->text();
        m_aBoxes << cShown;
        // Zero is no standard button's value, which leaves it free to mean "take the default".
        if (m_iAnswer)
            return m_iAnswer;
        // A question whose default is No is thus answered with No, as if Return had been pressed.
        // A box without a default button gets Ok.
        return cBox.defaultButton() ? cBox.standardButton(cBox.defaultButton()) : int(QMessageBox::Ok);
    }
    QList<Box> m_aBoxes;
    // Holds for all following boxes until the test changes it. Each test has a new fixture and so
    // starts at 0.
    int m_iAnswer = 0;
};

// Encodes a 16 by 16 picture of one colour in memory. The buffer writes straight into aBytes, so
// the array holds the encoded picture once save returns.
QByteArray JpegBytes(QColor cColour = Qt::red)
{
    QImage cImage(16, 16, QImage::Format_RGB32);
    cImage.fill(cColour);
    QByteArray aBytes;
    QBuffer cBuffer(&aBytes);
    cBuffer.open(QIODevice::WriteOnly);
    cImage.save(&cBuffer, "JPG");
    return aBytes;
}

// The folder must exist already. The file is closed when cFile goes out of scope, so the bytes are
// on disk before the caller builds a dialog that reads them. A failed open ends this helper only,
// not the test that called it.
void WriteFile(const QString &sPath, const QByteArray &aBytes)
{
    QFile cFile(sPath);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write(aBytes);
}

// Gives the four bytes in the machine's own order: on a little-endian machine 400 becomes 90 01 00
// 00. The constructor copies them, so pointing at the parameter is fine.
QByteArray Int32(int32_t iValue)
{
    return QByteArray(reinterpret_cast<const char *>(&iValue), 4);
}

// A scene file of the old layout: the version, then the thumbnail's count and bytes.
QByteArray OldScene(int iVersion, const QByteArray &aJpeg)
{
    // The version lies at offset 0, the count at 4 and the picture at 8. Sixteen zero bytes
    // follow, so the file does not end with the picture.
    return Int32(iVersion) + Int32(int32_t(aJpeg.size())) + aJpeg + QByteArray(16, '\0');
}

// A scene saved the way the program saves it, with a small view frame as its thumbnail.
QByteArray SavedScene(const QString &sPath)
{
    // The hooks are shared by the whole process. Copying the full struct lets one assignment below
    // undo both changes.
    const detail::SceneFileHooks cSaved = detail::s_cSceneFileHooks;
    detail::s_cSceneFileHooks.m_pSerializeViewSettings = nullptr;
    // Supplies the view's pixels without a view: 32 by 32 in one colour, which Save turns into the
    // thumbnail.
    detail::s_cSceneFileHooks.m_pReadViewPixels = [](Store<unsigned int> &aPixels, int &outWidth, int &outHeight) {
        outWidth = outHeight = 32;
        // The count has to be set before the loop, which writes items 0 to 1023.
        aPixels.SetItemCount(32 * 32, false);
        for (uint32_t i = 0; i < 32 * 32; ++i)
            aPixels[i] = 0xff0080ffu;
        return true;
    };
    auto *pScene = new XScene();
    // The scene is current only for the save. It is released before the delete, so that the
    // current scene never points at a destroyed object.
    detail::MakeSceneCurrent(pScene);
    const bool bSaved = pScene->Save(sPath);
    detail::MakeSceneCurrent(nullptr);
    delete pScene;
    // Put back before the result is checked, so a failed save does not leave the test's hooks in
    // place.
    detail::s_cSceneFileHooks = cSaved;
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_TRUE(bSaved);
    QFile cFile(sPath);
    cFile.open(QIODevice::ReadOnly);
    // The file also stays on disk, so the caller has it both as a mesh to list and as bytes from
    // which to make damaged variants.
    return cFile.readAll();
}

// Reads the 64-bit value at offsets 12 to 19, which says where in the file the thumbnail's 32-bit
// length begins; the picture follows 4 bytes after that. The array must hold at least 20 bytes.
// The copy avoids reading an int64_t at an address that may not be aligned for it.
int64_t ThumbnailPosition(const QByteArray &aFile)
{
    int64_t iPosition = 0;
    std::memcpy(&iPosition, aFile.constData() + 12, 8);
    return iPosition;
}

// Runs each test in a temporary application folder with the process-wide state replaced: current
// folder, main window, message boxes, recent files, preferences, hotkey preset, dialog actions,
// file launcher and menu runner. The replacements write what happens into m_aCalls, m_aMenuEntries
// and the presenter. A test first writes its files and settings, then calls Build, then clicks.
// Whatever SetUp replaces, TearDown must put back, or later tests in the same process see it.
class WelcomeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application object has to exist before the first widget, which the next line makes.
        test::GuiApplication();
        m_pWindow = std::make_unique<QWidget>();
        ASSERT_TRUE(m_cFolder.isValid());
        // Kept before the change. From the next line on, relative paths such as "Meshes" mean the
        // temporary folder, which is also where the dialog looks for its files.
        m_sPreviousFolder = QDir::currentPath();
        QDir::setCurrent(m_cFolder.path());
        QDir().mkpath(QStringLiteral("help/LearningMovies"));
        QDir().mkpath(QStringLiteral("help/Community"));
        QDir().mkpath(QStringLiteral("Meshes"));
        m_pPreviousWindow = detail::MainWindow();
        detail::SetMainWindow(m_pWindow.get());
        m_pPreviousPresenter = detail::InstallMessageBoxPresenter(&m_cPresenter);
        // A copy is needed, since Recent() refers to the live list that the next line empties.
        m_aPreviousRecent = Recent();
        Recent().clear();
        // The new object is not kept here: it is fetched through the kernel below, so its
        // constructor must have made it known there. The fixture does not delete it, and later
        // tests find it in place.
        if (!Kernel()->Preferences())
            new Preferences();
        Preferences *pPreferences = Kernel()->Preferences();
        m_bPreviousWelcome = pPreferences->showwelcomedialog.Value();
        m_bPreviousMovies = pPreferences->showlearningmovies.Value();
        // Both on, so that each test starts with the learning column present and with both "Do not
        // show" boxes unticked.
        pPreferences->showwelcomedialog = true;
        pPreferences->showlearningmovies = true;
        m_iPreviousPreset = GUI::HotkeyPresetTable::Instance().ActivePreset();

        GUI::WelcomeDialog::Actions cActions;
        // The path travels in the action's data, so a click on a mesh is recorded as "create "
        // followed by its path.
        cActions.m_fCreate = [this](QAction *pAction) { m_aCalls << QStringLiteral("create ") + pAction->data().toString(); };
        cActions.m_fRecent = [this](QAction *pAction) { m_aCalls << QStringLiteral("recent ") + pAction->data().toString(); };
        cActions.m_fOpen = [this] { m_aCalls << QStringLiteral("open"); };
        cActions.m_fQuit = [this] { m_aCalls << QStringLiteral("quit"); };
        cActions.m_fQuickStart = [this] { m_aCalls << QStringLiteral("quickstart"); };
        cActions.m_fShowCommunity = [this] { m_aCalls << QStringLiteral("community"); };
        // The actions capture this fixture, so the previous ones, returned here, must be set again
        // before the fixture is destroyed. The same goes for the launcher and the menu runner
        // below.
        m_cPreviousActions = GUI::WelcomeDialog::SetActions(cActions);
        // Records the bare file name, so expected texts do not depend on the temporary folder's
        // path. The code is read at the time of the call, so a test can change m_iLaunchCode
        // between two clicks.
        m_fPreviousLauncher = GUI::SetFileLauncher([this](const QString &sPath) {
            m_aCalls << QStringLiteral("launch ") + QFileInfo(sPath).fileName();
            return m_iLaunchCode;
        });
        // Stands in for the popup, which would wait for a user. It notes the text of every entry
        // and returns the one named by m_sMenuChoice, or null as when the menu is dismissed.
        m_fPreviousRunner = GUI::SetMenuRunner([this](QMenu &cMenu, const QPoint &) -> QAction * {
            QAction *pChosen = nullptr;
            for (QAction *pAction : cMenu.actions())
            {
                m_aMenuEntries << pAction->text();
                if (pAction->text() == m_sMenuChoice)
                    pChosen = pAction;
            }
            return pChosen;
        });
    }
    void TearDown() override
    {
        // Does nothing if the dialog has already deleted itself, as the pointer is then null. The
        // dialog goes first, while its parent window, its folder and the replaced callbacks still
        // exist.
        delete m_pDialog;
        GUI::SetMenuRunner(m_fPreviousRunner);
        GUI::SetFileLauncher(m_fPreviousLauncher);
        GUI::WelcomeDialog::SetActions(m_cPreviousActions);
        GUI::HotkeyPresetTable::Instance().SetActivePreset(m_iPreviousPreset);
        Kernel()->Preferences()->showwelcomedialog = m_bPreviousWelcome;
        Kernel()->Preferences()->showlearningmovies = m_bPreviousMovies;
        Recent() = m_aPreviousRecent;
        detail::InstallMessageBoxPresenter(m_pPreviousPresenter);
        detail::SetMainWindow(m_pPreviousWindow);
        // The plug-in stays registered for the following tests, so it has to be switched off here
        // for them to start without a community.
        Community().m_bAvailable = false;
        Community().m_aAsked.clear();
        // The temporary folder is removed when the fixture is destroyed, after this method, so the
        // process must have left it by then.
        QDir::setCurrent(m_sPreviousFolder);
    }

    // Refers to the live list, so a test can assign to it or append. The last entry is the newest.
    static QStringList &Recent() { return detail::InterfaceServices::Current().RecentFiles(); }
    QString Path(const QString &sName) const { return m_cFolder.filePath(sName); }

    // Replaces the dialog of an earlier call, so pointers to that dialog's widgets are dead
    // afterwards. The new dialog is not shown; a test that checks visibility must show it itself.
    GUI::WelcomeDialog &Build()
    {
        delete m_pDialog;
        m_pDialog = new GUI::WelcomeDialog(m_pWindow.get());
        return *m_pDialog;
    }
    // Closing deletes the dialog once deferred deletions run.
    bool Closed(const QPointer<GUI::WelcomeDialog> &pDialog) const
    {
        // Deferred deletions normally wait for an event loop, and a test runs none. This call
        // carries out those that are pending, after which the QPointer is null if the dialog was
        // closed and unchanged if it was not.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return pDialog.isNull();
    }
    // Needs a live dialog, and gives null for a name no scroll area has. FileButtons uses the
    // result directly, so its callers must pass the name of an existing area.
    QScrollArea *Area(const char *pName) const { return m_pDialog->findChild<QScrollArea *>(QString::fromLatin1(pName)); }
    // The buttons come in the order of the area's child objects, which the recent files test
    // compares with the expected order of the list.
    QList<GUI::WelcomeFileButton *> FileButtons(const char *pArea) const
    {
        return Area(pArea)->widget()->findChildren<GUI::WelcomeFileButton *>();
    }
    // Texts carry no file extension, so "Gone.obj" and "Gone.kvx" would both match "Gone"; the
    // first one found is returned. Null means there is no such button, which tests also use to
    // prove absence.
    GUI::WelcomeFileButton *FileButton(const char *pArea, const QString &sText) const
    {
        for (GUI::WelcomeFileButton *pButton : FileButtons(pArea))
            if (pButton->text() == sText)
                return pButton;
        return nullptr;
    }
    // Searches the whole dialog, file buttons included, and compares the full text. A movie
    // button's text begins with two spaces, which must be part of the argument.
    QPushButton *Button(const QString &sText) const
    {
        for (QPushButton *pButton : m_pDialog->findChildren<QPushButton *>())
            if (pButton->text() == sText)
                return pButton;
        return nullptr;
    }
    QLabel *Label(const QString &sText) const
    {
        for (QLabel *pLabel : m_pDialog->findChildren<QLabel *>())
            if (pLabel->text() == sText)
                return pLabel;
        return nullptr;
    }
    QCheckBox *CheckBox(const QString &sText) const
    {
        for (QCheckBox *pBox : m_pDialog->findChildren<QCheckBox *>())
            if (pBox->text() == sText)
                return pBox;
        return nullptr;
    }
    // Labels and scroll areas are frames as well and turn up in the search. Comparing the shape
    // leaves only the dividing lines: VLine between columns, HLine within one.
    int Lines(QFrame::Shape eShape) const
    {
        int iCount = 0;
        for (QFrame *pFrame : m_pDialog->findChildren<QFrame *>())
            iCount += pFrame->frameShape() == eShape ? 1 : 0;
        return iCount;
    }
    // The event is delivered before sendEvent returns and the menu runner answers at once, so all
    // effects of the chosen entry can be checked right after this call. It also reaches a button
    // that is not shown.
    void RightClick(QWidget *pButton)
    {
        QContextMenuEvent cEvent(QContextMenuEvent::Mouse, QPoint(2, 2), pButton->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(pButton, &cEvent);
    }

    // Declared first and so destroyed last, after the window and everything else that may use
    // files in it.
    QTemporaryDir m_cFolder;
    QString m_sPreviousFolder;
    std::unique_ptr<QWidget> m_pWindow;
    QWidget *m_pPreviousWindow = nullptr;
    // Installed by address in SetUp; TearDown takes it out again before this member is destroyed.
    RecordingPresenter m_cPresenter;
    detail::MessageBoxPresenter *m_pPreviousPresenter = nullptr;
    QStringList m_aPreviousRecent;
    bool m_bPreviousWelcome = true;
    bool m_bPreviousMovies = true;
    int m_iPreviousPreset = 0;
    GUI::WelcomeDialog::Actions m_cPreviousActions;
    GUI::FileLauncher m_fPreviousLauncher;
    GUI::MenuRunner m_fPreviousRunner;
    // Turns null by itself when the dialog is deleted on closing. Closed reads this, and it keeps
    // the deletes in Build and TearDown from touching a dead dialog.
    QPointer<GUI::WelcomeDialog> m_pDialog;
    QStringList m_aCalls;
    // Starts as the code for success, so a movie click shows no message unless a test sets another
    // code.
    int m_iLaunchCode = GUI::s_iLaunchStarted;
    QStringList m_aMenuEntries;
    QString m_sMenuChoice;
};

using WelcomeDialog = WelcomeTest;
using WelcomeFileButton = WelcomeTest;

// A missing label ends only this helper, before the pointer is used, so the calling test goes on
// to check its other labels.
void ExpectFont(QLabel *pLabel, int iPointSize)
{
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->font().pointSize(), iPointSize) << pLabel->text().toStdString();
    EXPECT_TRUE(pLabel->font().bold()) << pLabel->text().toStdString();
}

} // namespace

// The suite name is an alias of WelcomeTest, which is why the dialog's own class is written with
// GUI:: in the tests.
TEST_F(WelcomeDialog, LaysOutItsColumnsOverTheApplicationFolder)
{
    // The picture's content does not matter: the test asks only whether a button has an icon.
    const QImage cIcon(QSize(8, 8), QImage::Format_RGB32);
    // Movie 1 gets a movie and a picture, movie 3 only a picture. The first must have a button and
    // the second must not, so it is the movie file that decides.
    WriteFile(Path(QStringLiteral("help/LearningMovies/1 Mouse Navigate.mov")), "movie");
    cIcon.save(Path(QStringLiteral("help/LearningMovies/1 Mouse Navigate.png")));
    cIcon.save(Path(QStringLiteral("help/LearningMovies/3 Paint.png")));

    GUI::WelcomeDialog &cDialog = Build();
    EXPECT_EQ(cDialog.windowTitle(), QStringLiteral("Welcome"));
    EXPECT_TRUE(cDialog.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(cDialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(cDialog.isWindow());
    EXPECT_TRUE(cDialog.testAttribute(Qt::WA_DeleteOnClose));
    ExpectFont(Label(QStringLiteral("What do you want to do?")), 16);
    ExpectFont(Label(QStringLiteral("Learn Kalvex")), 12);
    ExpectFont(Label(QStringLiteral("1-minute Movies")), 10);
    ExpectFont(Label(QStringLiteral("More")), 10);
    ExpectFont(Label(QStringLiteral("Start a new sculpture")), 12);
    ExpectFont(Label(QStringLiteral("Starting points")), 10);
    ExpectFont(Label(QStringLiteral("Open a file")), 12);
    ExpectFont(Label(QStringLiteral("Recent files")), 10);
    EXPECT_EQ(Label(QStringLiteral("First Tutorial")), nullptr);

    QPushButton *pMovie = Button(QStringLiteral("  Navigate the view using a mouse"));
    ASSERT_NE(pMovie, nullptr);
    EXPECT_EQ(pMovie->iconSize(), QSize(85, 35));
    EXPECT_FALSE(pMovie->icon().isNull());
    EXPECT_EQ(pMovie->styleSheet(), QStringLiteral("QPushButton { text-align: left; }"));
    EXPECT_EQ(Button(QStringLiteral("  Start Painting")), nullptr) << "a picture without its movie";
    EXPECT_NE(Button(QStringLiteral("QuickStart Tutorial...")), nullptr);
    EXPECT_EQ(Button(QStringLiteral("More in the Kalvex Community...")), nullptr);
    EXPECT_EQ(Button(QStringLiteral("More meshes...")), nullptr);
    EXPECT_NE(Button(QStringLiteral("Open...")), nullptr);
    // Three columns have two lines between them. Without the learning column, further below, one
    // is left.
    EXPECT_EQ(Lines(QFrame::VLine), 2);
    EXPECT_EQ(Lines(QFrame::HLine), 1);

    for (const char *pText : {"Do not show learning movies again", "Do not show this welcome window again"})
    {
        QCheckBox *pBox = CheckBox(QString::fromLatin1(pText));
        ASSERT_NE(pBox, nullptr) << pText;
        EXPECT_FALSE(pBox->isChecked()) << pText;
    }
    QPushButton *pExit = Button(QStringLiteral("Exit Kalvex"));
    QPushButton *pClose = Button(QStringLiteral("Close"));
    ASSERT_TRUE(pExit && pClose);
    EXPECT_EQ(pExit->minimumSize(), pExit->maximumSize()) << "fixed";
    EXPECT_EQ(pExit->size(), pClose->size());
    // Each side takes the larger of the two hints: hints of 90 by 24 and 60 by 26 would make both
    // buttons 90 by 26.
    EXPECT_EQ(pExit->maximumSize(), pExit->sizeHint().expandedTo(pClose->sizeHint()));
    for (const char *pName : {"StartingPoints", "RecentFiles"})
    {
        QScrollArea *pArea = Area(pName);
        ASSERT_NE(pArea, nullptr);
        EXPECT_GE(pArea->minimumWidth(), 200) << pName;
        EXPECT_EQ(pArea->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded) << pName;
    }

    // The preference is read while the dialog is built, so it takes a new dialog to show the
    // change.
    Kernel()->Preferences()->showlearningmovies = false;
    Build();
    EXPECT_EQ(Label(QStringLiteral("Learn Kalvex")), nullptr);
    EXPECT_EQ(Button(QStringLiteral("  Navigate the view using a mouse")), nullptr);
    EXPECT_EQ(CheckBox(QStringLiteral("Do not show learning movies again")), nullptr);
    EXPECT_NE(CheckBox(QStringLiteral("Do not show this welcome window again")), nullptr);
    EXPECT_EQ(Lines(QFrame::VLine), 1);
    EXPECT_NE(Label(QStringLiteral("Start a new sculpture")), nullptr);
    EXPECT_NE(Label(QStringLiteral("Open a file")), nullptr);
}

TEST_F(WelcomeDialog, AvailableCommunityAddsItsEntriesAndMeshes)
{
    // Lies outside the Meshes folder, so a button for it can only come from the plug-in's answer.
    WriteFile(Path(QStringLiteral("Extra.obj")), "v 0 0 0\n");
    Community().m_sExtraMesh = Path(QStringLiteral("Extra.obj"));
    Community().m_bAvailable = true;
    Build();

    ExpectFont(Label(QStringLiteral("First Tutorial")), 10);
    ExpectFont(Label(QStringLiteral("Video Tutorials")), 10);
    EXPECT_EQ(Label(QStringLiteral("More")), nullptr);
    QPushButton *pQuickStart = Button(QStringLiteral("QuickStart Tutorial..."));
    ASSERT_NE(pQuickStart, nullptr);
    EXPECT_EQ(pQuickStart->styleSheet(), QStringLiteral("QPushButton { text-align: center; }"));
    QPushButton *pCommunity = Button(QStringLiteral("More in the Kalvex Community..."));
    ASSERT_NE(pCommunity, nullptr);
    EXPECT_EQ(pCommunity->iconSize(), QSize(85, 70));
    QPushButton *pMore = Button(QStringLiteral("More meshes..."));
    ASSERT_NE(pMore, nullptr);
    EXPECT_EQ(pMore->iconSize(), QSize(64, 64));
    EXPECT_EQ(pMore->parentWidget(), Area("StartingPoints")->widget());
    // The exact list shows that each pattern is asked for once, meshes before scenes.
    EXPECT_EQ(Community().m_aAsked, (QStringList{QStringLiteral("2 *.obj"), QStringLiteral("2 *.kvx")}));
    ASSERT_NE(FileButton("StartingPoints", QStringLiteral("Extra")), nullptr) << "the plug-in's mesh";

    QTest::mouseClick(pMore, Qt::LeftButton);
    EXPECT_EQ(m_aCalls, QStringList{QStringLiteral("community")});
    // Build is needed again after this, as the click has closed the dialog and its buttons are
    // gone with it.
    EXPECT_TRUE(Closed(m_pDialog)) << "closed and deleted";

    Build();
    QTest::mouseClick(Button(QStringLiteral("QuickStart Tutorial...")), Qt::LeftButton);
    EXPECT_EQ(m_aCalls.last(), QStringLiteral("quickstart"));
    EXPECT_TRUE(Closed(m_pDialog)) << "the tutorials close the dialog";

    Community().m_bAvailable = false;
    Build();
    QTest::mouseClick(Button(QStringLiteral("QuickStart Tutorial...")), Qt::LeftButton);
    EXPECT_EQ(m_aCalls.last(), QStringLiteral("quickstart"));
    EXPECT_FALSE(Closed(m_pDialog)) << "without the community the dialog stays";
    // The slots are called directly because no button leads to them without the community. The
    // count stays at three: one "community" and two "quickstart".
    m_pDialog->onKvxLifeClicked();
    m_pDialog->onTutorialsClicked();
    EXPECT_EQ(m_aCalls.size(), 3) << "nothing without the community";
}

TEST_F(WelcomeDialog, BaseMeshButtonsShowTheirThumbnails)
{
    const QByteArray aJpeg = JpegBytes();
    // Used twice: as a mesh in its own right and as the pattern for the damaged scenes below.
    const QByteArray aCube = SavedScene(Path(QStringLiteral("Meshes/Cube.kvx")));
    const int64_t iPosition = ThumbnailPosition(aCube);
    // The position and length are checked first because the patches below write at offsets
    // computed from them.
    ASSERT_GT(iPosition, 0);
    ASSERT_GT(aCube.size(), iPosition + 4);
    // Overwrites as many bytes as it is given in a copy of the cube, so the file keeps its size
    // and every other offset stays valid.
    auto Patched = [&](qsizetype iAt, const QByteArray &aBytes) {
        QByteArray aFile = aCube;
        aFile.replace(iAt, aBytes.size(), aBytes);
        return aFile;
    };
    int32_t iLength = 0;
    std::memcpy(&iLength, aCube.constData() + iPosition, 4);
    ASSERT_GT(iLength, 0) << "the saved scene carries a picture";

    // The upper-case extension must be recognised too. Its picture is the file next to it with
    // "_thumb.jpg" after the base name; Plain.obj has none and gets a button without an icon.
    WriteFile(Path(QStringLiteral("Meshes/Head.OBJ")), "v 0 0 0\n");
    WriteFile(Path(QStringLiteral("Meshes/Head_thumb.jpg")), aJpeg);
    WriteFile(Path(QStringLiteral("Meshes/Plain.obj")), "v 0 0 0\n");
    // The same bytes under two version numbers: the picture is shown for 400 and not for 300, so
    // the version decides whether one is read.
    WriteFile(Path(QStringLiteral("Meshes/Old400.kvx")), OldScene(400, aJpeg));
    WriteFile(Path(QStringLiteral("Meshes/Old300.kvx")), OldScene(300, aJpeg));
    // Eight bytes of 0xff are -1 as a signed 64-bit position.
    WriteFile(Path(QStringLiteral("Meshes/NegativePosition.kvx")), Patched(12, QByteArray(8, '\xff')));
    WriteFile(Path(QStringLiteral("Meshes/EmptyArray.kvx")), Patched(iPosition, Int32(0)));
    // The length stays correct while the picture's bytes are replaced, so reading succeeds and
    // only the decoding fails.
    WriteFile(Path(QStringLiteral("Meshes/NoJpeg.kvx")), Patched(iPosition + 4, QByteArray(iLength, 'x')));
    // Claims 2147483647 bytes, far more than the file holds. The button must appear without an
    // icon.
    WriteFile(Path(QStringLiteral("Meshes/HugeCount.kvx")), Patched(iPosition, Int32(0x7fffffff)));
    // Unlike the damaged scenes above, which lose only their icon, this file must get no button.
    WriteFile(Path(QStringLiteral("Meshes/NoStream.kvx")), "this is no stream at all");

    Build();
    struct Case
    {
        const char *m_pText;
        const char *m_pFile;
        bool m_bIcon;
    };
    const Case aCases[] = {
        {"Head", "Meshes/Head.OBJ", true},       {"Plain", "Meshes/Plain.obj", false},
        {"Cube", "Meshes/Cube.kvx", true},       {"Old400", "Meshes/Old400.kvx", true},
        {"Old300", "Meshes/Old300.kvx", false},  {"NegativePosition", "Meshes/NegativePosition.kvx", false},
        {"EmptyArray", "Meshes/EmptyArray.kvx", false}, {"NoJpeg", "Meshes/NoJpeg.kvx", false},
        {"HugeCount", "Meshes/HugeCount.kvx", false},
    };
    for (const Case &cCase : aCases)
    {
        GUI::WelcomeFileButton *pButton = FileButton("StartingPoints", QString::fromLatin1(cCase.m_pText));
        ASSERT_NE(pButton, nullptr) << cCase.m_pText;
        EXPECT_EQ(!pButton->icon().isNull(), cCase.m_bIcon) << cCase.m_pText;
        if (cCase.m_bIcon)
        {
            EXPECT_EQ(pButton->iconSize(), QSize(64, 64)) << cCase.m_pText;
        }
        // The tool tip is the absolute path, from which the order check below takes the extension.
        EXPECT_EQ(pButton->toolTip(), QFileInfo(Path(QString::fromLatin1(cCase.m_pFile))).absoluteFilePath()) << cCase.m_pText;
        EXPECT_EQ(pButton->styleSheet(), QStringLiteral("QPushButton { text-align: left; }"));
        EXPECT_TRUE(pButton->IsBaseMesh());
    }
    EXPECT_EQ(FileButton("StartingPoints", QStringLiteral("NoStream")), nullptr) << "no valid stream, no button";

    // Meshes come before scenes in the list.
    QVBoxLayout *pList = qobject_cast<QVBoxLayout *>(Area("StartingPoints")->widget()->layout());
    ASSERT_NE(pList, nullptr);
    QStringList aOrder;
    // A layout item need not hold a widget. The cast then gets null and returns null, and the item
    // is skipped.
    for (int i = 0; i < pList->count(); ++i)
        if (auto *pButton = qobject_cast<QPushButton *>(pList->itemAt(i)->widget()))
            aOrder << QFileInfo(pButton->toolTip()).suffix().toLower();
    // Two meshes and seven scenes: the ten files written above and the cube make eleven, less the
    // thumbnail and NoStream.kvx.
    ASSERT_EQ(aOrder.size(), 9);
    EXPECT_EQ(aOrder.mid(0, 2), QStringList(2, QStringLiteral("obj")));
    EXPECT_EQ(aOrder.mid(2), QStringList(7, QStringLiteral("kvx")));

    QTest::mouseClick(FileButton("StartingPoints", QStringLiteral("Head")), Qt::LeftButton);
    EXPECT_EQ(m_aCalls, QStringList{QStringLiteral("create ") + QFileInfo(Path(QStringLiteral("Meshes/Head.OBJ"))).absoluteFilePath()});
    EXPECT_TRUE(Closed(m_pDialog));

    QDir(Path(QStringLiteral("Meshes"))).removeRecursively();
    Build();
    EXPECT_TRUE(FileButtons("StartingPoints").isEmpty()) << "a missing folder";
}

TEST_F(WelcomeDialog, RecentFilesShowTheNewestFirstAndHandTheirPathOn)
{
    // SetUp has emptied the recent list, so this dialog shows the text for an empty one.
    Build();
    EXPECT_NE(Area("RecentFiles")->widget()->findChild<QLabel *>(), nullptr);
    EXPECT_EQ(Area("RecentFiles")->widget()->findChild<QLabel *>()->text(), QStringLiteral("No recent file."));

    SavedScene(Path(QStringLiteral("Older.kvx")));
    SavedScene(Path(QStringLiteral("Newer.kvx")));
    // Stored oldest first and shown in reverse: Newer, then Gone.obj, then Older. Gone.kvx is
    // dropped, as a scene must be readable to get a button, so the text "Gone" below can only mean
    // the mesh.
    Recent() = QStringList{Path(QStringLiteral("Older.kvx")), Path(QStringLiteral("Gone.kvx")), Path(QStringLiteral("Gone.obj")),
                           Path(QStringLiteral("Newer.kvx"))};
    Build();
    QStringList aTexts;
    for (GUI::WelcomeFileButton *pButton : FileButtons("RecentFiles"))
        aTexts << pButton->text();
    EXPECT_EQ(aTexts, (QStringList{QStringLiteral("Newer"), QStringLiteral("Gone"), QStringLiteral("Older")}))
        << "the missing scene has no button, the missing mesh one without icon";
    EXPECT_TRUE(FileButton("RecentFiles", QStringLiteral("Gone"))->icon().isNull());
    EXPECT_FALSE(FileButton("RecentFiles", QStringLiteral("Newer"))->icon().isNull());
    EXPECT_FALSE(FileButton("RecentFiles", QStringLiteral("Newer"))->IsBaseMesh());

    QTest::mouseClick(FileButton("RecentFiles", QStringLiteral("Older")), Qt::LeftButton);
    EXPECT_EQ(m_aCalls, QStringList{QStringLiteral("recent ") + Path(QStringLiteral("Older.kvx"))});
    EXPECT_TRUE(Closed(m_pDialog));

    // Every choice from here on closes the dialog, so each one needs a new one.
    Build();
    QTest::mouseClick(Button(QStringLiteral("Open...")), Qt::LeftButton);
    EXPECT_EQ(m_aCalls.last(), QStringLiteral("open"));
    EXPECT_TRUE(Closed(m_pDialog));

    Build();
    QTest::mouseClick(Button(QStringLiteral("Exit Kalvex")), Qt::LeftButton);
    EXPECT_EQ(m_aCalls.last(), QStringLiteral("quit"));
    EXPECT_TRUE(Closed(m_pDialog));

    Build();
    QTest::mouseClick(Button(QStringLiteral("Close")), Qt::LeftButton);
    EXPECT_TRUE(Closed(m_pDialog));
    // "recent", "open" and "quit"; Close calls no action.
    EXPECT_EQ(m_aCalls.size(), 3);
}

TEST_F(WelcomeDialog, CheckBoxesSwitchTheirPreferences)
{
    Build();
    struct Case
    {
        const char *m_pText;
        // A pointer to member lets one loop check both preferences on the kernel's current object.
        AttributeInstance<bool> Preferences::*m_pKey;
    };
    for (const Case &cCase : {Case{"Do not show this welcome window again", &Preferences::showwelcomedialog},
                              Case{"Do not show learning movies again", &Preferences::showlearningmovies}})
    {
        QCheckBox *pBox = CheckBox(QString::fromLatin1(cCase.m_pText));
        ASSERT_NE(pBox, nullptr);
        // Clicks near the left edge, where the box itself is drawn. A check box reacts only on its
        // box and text, and the middle of a wide widget can lie beside both.
        QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(4, pBox->height() / 2));
        // The box is the reverse of its preference: ticking it switches the preference off at
        // once, and the second click switches it on again.
        EXPECT_FALSE((Kernel()->Preferences()->*cCase.m_pKey).Value()) << cCase.m_pText;
        QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(4, pBox->height() / 2));
        EXPECT_TRUE((Kernel()->Preferences()->*cCase.m_pKey).Value()) << cCase.m_pText;
    }
}

TEST_F(WelcomeDialog, MoviesWarnAboutChangedHotkeysAndReportTheLauncher)
{
    // Movies without pictures are enough for the buttons to exist.
    for (const char *pName : {"1 Mouse Navigate", "2 Tablet Navigate", "3 Paint"})
        WriteFile(Path(QStringLiteral("help/LearningMovies/%1.mov").arg(QString::fromLatin1(pName))), "movie");
    Build();
    QPushButton *pMouse = Button(QStringLiteral("  Navigate the view using a mouse"));
    QPushButton *pTablet = Button(QStringLiteral("  Navigate the view using a tablet"));
    QPushButton *pPaint = Button(QStringLiteral("  Start Painting"));
    ASSERT_TRUE(pMouse && pTablet && pPaint);

    // Set after the dialog was built, and it still has to count when a movie is clicked.
    GUI::HotkeyPresetTable::Instance().SetActivePreset(2);
    m_cPresenter.m_iAnswer = QMessageBox::Cancel;
    for (QPushButton *pButton : {pMouse, pTablet})
        QTest::mouseClick(pButton, Qt::LeftButton);
    // Fatal on failure, because the first box is used below and must exist.
    ASSERT_EQ(m_cPresenter.m_aBoxes.size(), 2);
    EXPECT_TRUE(m_aCalls.isEmpty()) << "Cancel opens nothing";
    const Box &cWarning = m_cPresenter.m_aBoxes.first();
    EXPECT_EQ(cWarning.m_sTitle, QStringLiteral("Kalvex"));
    EXPECT_EQ(cWarning.m_sText, QStringLiteral("This movie demonstrates navigation using Kalvex's default hotkeys. You have "
                                               "changed the default hotkeys, so this movie is no longer correct."));
    EXPECT_TRUE(cWarning.m_aButtons.contains(QStringLiteral("Watch Movie Anyway")));
    EXPECT_TRUE(cWarning.m_aButtons.contains(QStringLiteral("Cancel")));

    m_cPresenter.m_aBoxes.clear();
    m_cPresenter.m_iAnswer = 0;
    // Preset 2 is still active here, so the missing warning shows that only the two navigation
    // movies depend on the hotkeys.
    QTest::mouseClick(pPaint, Qt::LeftButton);
    EXPECT_TRUE(m_cPresenter.m_aBoxes.isEmpty()) << "no warning, and success shows nothing";
    EXPECT_EQ(m_aCalls, QStringList{QStringLiteral("launch 3 Paint.mov")});

    struct Case
    {
        int m_iCode;
        const char *m_pTitle;
        const char *m_pText;
    };
    // Code 31 has a message of its own; 5 stands for the other failures, whose text ends with the
    // number.
    const Case aCases[] = {
        {31, "Movie player not found",
         "The movie player required to view the learning movies was not found.<br>See the help documentation for assistance "
         "in playing the learning movies."},
        {5, "Cannot start learning movie", "An unknown error has occured: 5"},
    };
    // Without the warning, the one box that each click produces must be the launcher's error.
    GUI::HotkeyPresetTable::Instance().SetActivePreset(1);
    for (const Case &cCase : aCases)
    {
        m_cPresenter.m_aBoxes.clear();
        m_iLaunchCode = cCase.m_iCode;
        QTest::mouseClick(pMouse, Qt::LeftButton);
        ASSERT_EQ(m_cPresenter.m_aBoxes.size(), 1) << cCase.m_iCode << ": preset 1 gives no warning";
        EXPECT_EQ(m_cPresenter.m_aBoxes[0].m_sTitle, QString::fromLatin1(cCase.m_pTitle));
        EXPECT_EQ(m_cPresenter.m_aBoxes[0].m_sText, QString::fromLatin1(cCase.m_pText));
    }
    EXPECT_FALSE(Closed(m_pDialog)) << "the dialog stays open";
}

TEST_F(WelcomeDialog, ShowKeepsOneInstanceUntilItCloses)
{
    EXPECT_EQ(GUI::WelcomeDialog::Instance(), nullptr);
    GUI::ShowWelcomeDialog(true);
    QPointer<GUI::WelcomeDialog> pFirst = GUI::WelcomeDialog::Instance();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->parentWidget(), m_pWindow.get());
    EXPECT_TRUE(pFirst->isModal());
    EXPECT_TRUE(pFirst->isVisible());
    // Handed to the fixture so that the lookup helpers work on this dialog and TearDown deletes it
    // if the test ends early.
    m_pDialog = pFirst;
    EXPECT_TRUE(FileButtons("RecentFiles").isEmpty());

    // The second call finds the visible dialog and makes that same object non-modal.
    GUI::ShowWelcomeDialog(false);
    EXPECT_EQ(GUI::WelcomeDialog::Instance(), pFirst.data()) << "reused";
    EXPECT_FALSE(pFirst->isModal());
    EXPECT_TRUE(pFirst->isVisible());

    // Added while the first dialog is open. Only a dialog built afterwards lists it, as the end of
    // the test checks.
    WriteFile(Path(QStringLiteral("Later.obj")), "v 0 0 0\n");
    Recent() << Path(QStringLiteral("Later.obj"));
    pFirst->close();
    EXPECT_TRUE(Closed(pFirst)) << "deleted on close";
    EXPECT_EQ(GUI::WelcomeDialog::Instance(), nullptr);

    GUI::ShowWelcomeDialog(false);
    m_pDialog = GUI::WelcomeDialog::Instance();
    ASSERT_NE(m_pDialog, nullptr);
    EXPECT_NE(FileButton("RecentFiles", QStringLiteral("Later")), nullptr) << "the lists are read again";
}

TEST_F(WelcomeFileButton, DeleteAsksAndRemovesTheBaseMesh)
{
    WriteFile(Path(QStringLiteral("Meshes/Keep.obj")), "v 0 0 0\n");
    WriteFile(Path(QStringLiteral("Meshes/Gone.obj")), "v 0 0 0\n");
    WriteFile(Path(QStringLiteral("Meshes/Gone_thumb.jpg")), JpegBytes());
    Build();
    // A button counts as visible only when the dialog around it is shown, and Build leaves the
    // dialog hidden.
    m_pWindow->show();
    m_pDialog->show();
    m_sMenuChoice = QStringLiteral("Delete");

    GUI::WelcomeFileButton *pKeep = FileButton("StartingPoints", QStringLiteral("Keep"));
    ASSERT_NE(pKeep, nullptr);
    // The presenter's answer is still 0, so the question gets its default, No, and the file must
    // survive.
    RightClick(pKeep);
    EXPECT_EQ(m_aMenuEntries, QStringList{QStringLiteral("Delete")});
    ASSERT_EQ(m_cPresenter.m_aBoxes.size(), 1) << "No is the default answer";
    EXPECT_EQ(m_cPresenter.m_aBoxes[0].m_sTitle, QStringLiteral("Delete Model"));
    EXPECT_EQ(m_cPresenter.m_aBoxes[0].m_sText, QStringLiteral("Permanently delete this file from disk?"));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("Meshes/Keep.obj"))));
    EXPECT_TRUE(pKeep->isVisible());

    m_cPresenter.m_iAnswer = QMessageBox::Yes;
    GUI::WelcomeFileButton *pGone = FileButton("StartingPoints", QStringLiteral("Gone"));
    RightClick(pGone);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Meshes/Gone.obj"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("Meshes/Gone_thumb.jpg")))) << "the thumbnail stays";
    // The button is hidden, not destroyed during the click, so the pointer can still be used here.
    EXPECT_FALSE(pGone->isVisible());

    // A removal that fails says so and keeps the button: a folder in place of the file.
    m_cPresenter.m_aBoxes.clear();
    // The same button now points at a folder that is not empty, which cannot be removed as a file.
    // The answer is still Yes, so two boxes follow: the question and the failure.
    QFile::remove(Path(QStringLiteral("Meshes/Keep.obj")));
    QDir().mkpath(Path(QStringLiteral("Meshes/Keep.obj/inside")));
    RightClick(pKeep);
    ASSERT_EQ(m_cPresenter.m_aBoxes.size(), 2);
    EXPECT_EQ(m_cPresenter.m_aBoxes[1].m_sText,
              QStringLiteral("Could not delete %1").arg(QFileInfo(Path(QStringLiteral("Meshes/Keep.obj"))).absoluteFilePath()));
    EXPECT_TRUE(pKeep->isVisible());
    EXPECT_FALSE(Closed(m_pDialog));
}

TEST_F(WelcomeFileButton, RecentFileIsRemovedFromTheListAndKeptOnDisk)
{
    WriteFile(Path(QStringLiteral("Mine.obj")), "v 0 0 0\n");
    Recent() = QStringList{Path(QStringLiteral("Mine.obj"))};
    Build();
    m_pWindow->show();
    m_pDialog->show();
    GUI::WelcomeFileButton *pMine = FileButton("RecentFiles", QStringLiteral("Mine"));
    ASSERT_NE(pMine, nullptr);

    // No menu choice is set yet, so the runner returns null and nothing may change.
    RightClick(pMine);
    EXPECT_EQ(m_aMenuEntries, QStringList{QStringLiteral("Remove from list")});
    EXPECT_TRUE(pMine->isVisible()) << "no entry chosen";
    EXPECT_EQ(Recent().size(), 1);

    m_sMenuChoice = QStringLiteral("Remove from list");
    // Had there been a question, it would have been accepted, and the checks below would show the
    // loss of the file.
    m_cPresenter.m_iAnswer = QMessageBox::Yes;
    RightClick(pMine);
    EXPECT_TRUE(m_cPresenter.m_aBoxes.isEmpty()) << "no question: nothing is deleted";
    EXPECT_TRUE(Recent().isEmpty());
    EXPECT_FALSE(pMine->isVisible());
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("Mine.obj"))));
}

// The desktop's launcher: the file must exist, and its type needs an application the desktop
// names; then the file goes to the desktop's opener.
TEST_F(WelcomeDialog, DesktopLauncherAnswersTheShellCodes)
{
    // Takes out the recording launcher from SetUp, so LaunchFile reaches the desktop's own.
    // TearDown sets the earlier launcher again.
    GUI::SetFileLauncher(nullptr);
    const char *aVariables[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP"};
    // An unset variable is kept as a null array and an empty one as an empty array. The loop at
    // the end needs the difference to restore each as it was.
    QList<QByteArray> aSaved;
    for (const char *pName : aVariables)
        aSaved << qgetenv(pName);
    const QString sDesktop = Path(QStringLiteral("desktop"));
    QDir().mkpath(sDesktop + QStringLiteral("/config"));
    QDir().mkpath(sDesktop + QStringLiteral("/data/applications"));
    for (const char *pName : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
        qputenv(pName, (sDesktop + QStringLiteral("/config")).toLocal8Bit());
    // The desktop's file types stay; its applications are only those made here.
    QDir().mkpath(sDesktop + QStringLiteral("/types"));
    // The link brings in the system's file types without the applications folder beside them, so
    // no installed player can be found.
    QFile::link(QStringLiteral("/usr/share/mime"), sDesktop + QStringLiteral("/types/mime"));
    qputenv("XDG_DATA_HOME", (sDesktop + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", (sDesktop + QStringLiteral("/data:") + sDesktop + QStringLiteral("/types")).toLocal8Bit());
    // A desktop name would make further lists of default applications count, named after that
    // desktop.
    qunsetenv("XDG_CURRENT_DESKTOP");
    QStringList aOpened;
    // The opener writes into a local list, so the previous opener has to be set again before this
    // test returns.
    detail::UrlOpener fPreviousOpener = detail::SetUrlOpener([&](const QUrl &cUrl) { aOpened << cUrl.toLocalFile(); });

    const QString sMovie = Path(QStringLiteral("1 Mouse Navigate.mov"));
    EXPECT_EQ(GUI::LaunchFile(sMovie), 2) << "missing";
    WriteFile(sMovie, "movie");
    EXPECT_EQ(GUI::LaunchFile(sMovie), 31) << "no application for the type";
    // Neither failure may get as far as the opener.
    EXPECT_TRUE(aOpened.isEmpty());

    // The entry says which type the application handles, and the list written next makes it the
    // default for that type. The following call must find both although the same process has just
    // looked in vain.
    WriteFile(sDesktop + QStringLiteral("/data/applications/player.desktop"),
              "[Desktop Entry]\nType=Application\nName=Player\nExec=true %f\nMimeType=video/quicktime;\n");
    WriteFile(sDesktop + QStringLiteral("/config/mimeapps.list"), "[Default Applications]\nvideo/quicktime=player.desktop\n");
    EXPECT_EQ(GUI::LaunchFile(sMovie), 33);
    EXPECT_EQ(aOpened, QStringList{QFileInfo(sMovie).absoluteFilePath()});

    detail::SetUrlOpener(fPreviousOpener);
    for (int i = 0; i < aSaved.size(); ++i)
    {
        // Setting an unset variable to an empty value would not restore it, so it is removed.
        if (aSaved[i].isNull())
            qunsetenv(aVariables[i]);
        else
            qputenv(aVariables[i], aSaved[i]);
    }
}
