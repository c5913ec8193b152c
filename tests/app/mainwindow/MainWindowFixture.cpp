/*
 * Keeps each main window test apart from the others and supplies the helpers they share for
 * drawing, clicking and comparing pictures. SetUp makes the folders and process-wide settings
 * ready, Start then creates the application if needed and builds the window, and TearDown deletes
 * the window before it puts those settings back. The folders, switches and dialog entries are
 * global state, so that order matters. The free functions work on whatever window or view the test
 * hands them, and those that find nothing answer null, false or an empty value instead of failing
 * the test.
 */
#include "MainWindowFixture.h"

#include "Geometry.h"
#include "Kernel.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Preferences.h"
#include "TexturePool.h"
#include "foundation/DocumentsFolder.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/QTrayItem.h"
#include "gui/widgets/TrayItem.h"
#include "gui/widgets/TrayItemList.h"
#include "app/MainWindowParts.h"
#include "app/TemporaryFolder.h"
#include "objectmodel/KernelState.h"
#include "render/SceneView.h"
#include "subdivision/InstanceSuffix.h"
#include "support/TestMeshes.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTextStream>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <utility>
#include <cstdlib>

namespace kalvex::test {
namespace {

// The help identifiers of the menu entries; each gets a what's-this file whose text is the
// identifier itself, so that tests can read back which page an entry names.
const char *const s_aHelpIDs[] = {
    "File.NewScene", "File.Open", "File.SaveScene", "File.SaveSceneAs", "File.ExportScreenToPSD",
    "File.ImportStencilFromPSD", "File.Import", "File.ImportAsLayer", "File.ImportUV", "File.Export",
    "Edit.Undo", "Edit.Redo", "Edit.DeleteSelected", "Edit.SelectAll", "Edit.InvertSelection", "Edit.DeselectAll",
    "Edit.GrowSelection", "Edit.SelectBorder", "Edit.LockSelected", "Edit.InvertLocked", "Edit.UnlockAll",
    "Edit.FreezeSelected", "Edit.InvertFreeze", "Edit.UnfreezeAll", "Mesh.SubdivideSelection", "Mesh.StepLevelUp",
    "Mesh.StepLevelDown", "Mesh.RemoveHighestLevel", "Mesh.RecreateLevelUvs", "Mesh.SetTopologicalAxis"};

// ASSERT_TRUE needs a function returning void and leaves only this helper: a failed open marks the
// test as failed, but the caller runs on.
void WriteFile(const QString &sPath, const QByteArray &aContent)
{
    QDir().mkpath(QFileInfo(sPath).absolutePath());
    QFile cFile(sPath);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write(aContent);
}

// Qt allows one application object per process, so an existing one is reused, provided it is a
// QApplication, which widgets need.
bool EnsureApplication()
{
    if (qApp)
        return qobject_cast<QApplication *>(qApp) != nullptr;
    // Qt ends the process when it finds no display to connect to. Answering false first lets the
    // test be skipped instead.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    // QApplication keeps references to the argument count and array for its whole life, so they
    // must outlive this call.
    static int s_iArgc = 1;
    static char s_aName[] = "test_mainwindow";
    static char *s_aArgv[] = {s_aName, nullptr};
    // Not deleted here: later tests of the same process find it through qApp.
    new QApplication(s_iArgc, s_aArgv);
    return true;
}

} // namespace

QString WriteObjFile(const QString &sFile, const PlainMesh &cMesh, const std::function<Vector(const Vector &)> &fPlace)
{
    QFile cFile(sFile);
    if (!cFile.open(QIODevice::WriteOnly | QIODevice::Text))
        return QString();
    // Declared after the file and so destroyed before it: the stream flushes its buffer while the
    // file is still open.
    QTextStream cText(&cFile);
    for (const Vector &p : cMesh.m_aPositions)
    {
        const Vector v = fPlace(p);
        cText << "v " << v.x << ' ' << v.y << ' ' << v.z << '\n';
    }
    for (const auto &aFace : cMesh.m_aFaces)
    {
        cText << 'f';
        // OBJ counts vertices from 1, so the face {0, 1, 2} is written as "f 1 2 3".
        for (unsigned i : aFace)
            cText << ' ' << i + 1;
        cText << '\n';
    }
    return sFile;
}

void SendMouse(QWidget *pView, QEvent::Type eType, const QPoint &cAt, Qt::MouseButton eButton, Qt::MouseButtons eButtons)
{
    QMouseEvent cEvent(eType, QPointF(cAt), QPointF(pView->mapToGlobal(cAt)), eButton, eButtons, Qt::NoModifier);
    QApplication::sendEvent(pView, &cEvent);
}

// The first texture named "Diffuse" decides: if it is not a LayerContainer the cast gives null and
// no later texture is tried. A geometry without material skips the loop.
LayerContainer *DiffuseChannel(const Geometry &cGeometry)
{
    const Material *pMaterial = cGeometry.Material();
    for (unsigned t = 0; pMaterial && t < pMaterial->TextureCount(); ++t)
        if (pMaterial->Texture(t) && pMaterial->Texture(t)->Name() == QStringLiteral("Diffuse"))
            return dynamic_cast<LayerContainer *>(pMaterial->Texture(t));
    return nullptr;
}

QImage Screenshot(SceneView &cView, const QString &sFile)
{
    cView.updateGL();
    cView.SaveScreenshot(sFile);
    // One fixed format lets pixels be compared whatever format the file was read in.
    return QImage(sFile).convertToFormat(QImage::Format_RGB32);
}

// Unlike Screenshot, the answer is the grabbed picture itself and does not pass through the file,
// so a failed save does not change it.
QImage KeptPicture(SceneView &cView, const QString &sFile)
{
    const QImage cImage = cView.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    cImage.save(sFile);
    return cImage;
}

GUI::MTray *TrayHolding(const QString &sItem)
{
    for (GUI::MTray *pTray : GUI::MTray::Trays())
        if (pTray->HasItemNamed(sItem))
            return pTray;
    return nullptr;
}

// The first item of that name decides; when it has no button the search ends there with false.
bool ClickTrayItem(GUI::MTray &cTray, const QString &sName)
{
    for (int i = 0; i < cTray.Items().size(); ++i)
        if (cTray.Items()[i]->Name() == sName)
        {
            GUI::QTrayItem *pButton = cTray.ItemList()->ButtonOf(cTray.Items()[i]);
            if (!pButton)
                return false;
            QTest::mouseClick(pButton, Qt::LeftButton);
            return true;
        }
    return false;
}

// Waits in steps of 10 ms, handling events between them, because the window must react while the
// tool is still at work. After 20 seconds it stops waiting and answers the output so far.
QString RunPointer(const QString &sTool, const QStringList &aArguments)
{
    QProcess cTool;
    cTool.start(sTool, aArguments);
    QElapsedTimer cWaited;
    cWaited.start();
    // A modal loop the tool's input opened may have seen the tool end already.
    while (cTool.state() != QProcess::NotRunning && !cTool.waitForFinished(10) && cWaited.elapsed() < 20000)
        QApplication::processEvents();
    // Input that the tool caused may arrive after it has ended; these extra rounds let the window
    // handle it before the test looks.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    return QString::fromLocal8Bit(cTool.readAllStandardOutput());
}

bool UnderPointerIsOurs(const QString &sTool, const QPoint &cAt, WId iWindow)
{
    const QString sOut = RunPointer(sTool, {QStringLiteral("mousemove"), QString::number(cAt.x()), QString::number(cAt.y()),
                                            QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    // The line break is part of the match: without it window 12 would also be found in
    // "WINDOW=123".
    return sOut.contains(QStringLiteral("WINDOW=%1\n").arg(iWindow));
}

// Only the area both pictures share is compared. Changes at (2, 3) and (5, 4) give a box at (2,
// 3), 4 wide and 2 high.
QRect ChangedPixels(const QImage &cBefore, const QImage &cAfter, int iTolerance)
{
    QRect cBox;
    for (int y = 0; y < std::min(cBefore.height(), cAfter.height()); ++y)
        for (int x = 0; x < std::min(cBefore.width(), cAfter.width()); ++x)
        {
            const QRgb a = cBefore.pixel(x, y), b = cAfter.pixel(x, y);
            // The difference must exceed the tolerance: with 5, a channel going from 100 to 105 is
            // unchanged and one going to 106 counts.
            if (std::abs(qRed(a) - qRed(b)) > iTolerance || std::abs(qGreen(a) - qGreen(b)) > iTolerance ||
                std::abs(qBlue(a) - qBlue(b)) > iTolerance)
                cBox |= QRect(x, y, 1, 1);
        }
    return cBox;
}

detail::StartupSwitches MainWindowFixture::QuietSwitches()
{
    detail::StartupSwitches cSwitches;
    cSwitches.m_bQuiet = true;
    return cSwitches;
}

QString MainWindowFixture::OutputFolder()
{
    const QString sFolder = QStringLiteral(KALVEX_TEST_OUTPUT);
    QDir().mkpath(sFolder);
    return sFolder;
}

void MainWindowFixture::SetUp()
{
    // Taken before the assertion below, because TearDown runs even when SetUp fails and returns to
    // this folder.
    m_sPreviousFolder = QDir::currentPath();
    ASSERT_TRUE(m_cDocuments.isValid() && m_cWorking.isValid() && m_cTemporary.isValid());
    detail::SetDocumentsFolder(m_cDocuments.path());
    detail::SetApplicationTemporaryFolder(m_cTemporary.path());
    qputenv("KALVEX_PLUG_IN_PATH", QByteArrayLiteral(KALVEX_PLUGIN_DIR));
    for (const char *pID : s_aHelpIDs)
        WriteFile(m_cWorking.filePath(QStringLiteral("help/whatsthis/%1.html").arg(QLatin1String(pID))), pID);
    WriteFile(m_cWorking.filePath(QStringLiteral("Meshes/Sphere.obj")), "v 0 0 0\n");
    WriteFile(m_cWorking.filePath(QStringLiteral("Meshes/Head.kvx")), "");
    WriteFile(m_cWorking.filePath(QStringLiteral("Meshes/notes.txt")), "");
    QDir::setCurrent(m_cWorking.path());
    detail::SetTestMode(true);
}

bool MainWindowFixture::Start(const detail::StartupSwitches &cSwitches)
{
    if (!EnsureApplication())
        return false;
    // Set before the window is built, so that its constructor already finds them.
    detail::SetStartupSwitches(cSwitches);
    m_pWindow = std::make_unique<Kalvex>(nullptr, "Kalvex");
    // Test programs running side by side are instances of one executable: each logs under
    // its own suffix.
    m_sLogFile = Kernel()->Preferences()->logpath.Value() + QStringLiteral("/kalvex") + detail::InstanceSuffix() + QStringLiteral(".log");
    return true;
}

bool MainWindowFixture::StartOnScreen(const QSize &cSize, QString &outTool, QString &outReason)
{
    outTool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    // The comma expression stores the reason and then returns false; the failures below do the
    // same.
    if (outTool.isEmpty())
        return outReason = QStringLiteral("xdotool is not installed"), false;
    if (!Start())
        return outReason = QStringLiteral("no display"), false;
    // The tool moves the X server's pointer, which windows of other platforms, such as offscreen,
    // do not see.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return outReason = QStringLiteral("the pointer is the X server's"), false;
    m_pWindow->resize(cSize);
    m_pWindow->move(0, 0);
    m_pWindow->show();
    m_pWindow->raise();
    m_pWindow->activateWindow();
    if (!QTest::qWaitForWindowExposed(m_pWindow.get()))
        return outReason = QStringLiteral("the window did not show"), false;
    // Being exposed is not the end of the start: 300 ms more of events let late moves, resizes and
    // paints settle.
    QElapsedTimer cWaited;
    cWaited.start();
    while (cWaited.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return true;
}

// A test may call this early to read the finished log; the call in TearDown then does nothing.
void MainWindowFixture::Close()
{
    m_pWindow.reset();
}

void MainWindowFixture::TearDown()
{
    // The window goes first, while the folders and switches it was built with still apply.
    Close();
    // A test that stopped halfway may have left the window marked busy, which would block input in
    // the next test.
    detail::SetMainWindowBusy(false);
    detail::SetStartupSwitches({});
    detail::SetTestMode(false);
    detail::SetApplicationTemporaryFolder(QString());
    detail::SetDocumentsFolder(QString());
    // Leaves the working folder before the fixture's destructor removes it.
    QDir::setCurrent(m_sPreviousFolder);
}

// Uses the path stored by Start, so the log can still be read after Close. A file that cannot be
// opened gives an empty text.
QString MainWindowFixture::LogText() const
{
    QFile cFile(m_sLogFile);
    return cFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(cFile.readAll()) : QString();
}

QString MainWindowFixture::SettingsFolder() const
{
    return Kernel()->Preferences()->settingspath.Value();
}

AnsweredFileDialogs::AnsweredFileDialogs(std::deque<QString> aAnswers)
    : m_cSaved(detail::s_cFileDialogShows), m_aAnswers(std::move(aAnswers))
{
    // The replacements below capture nothing and find this object through Current(). Only one may
    // exist at a time, since the destructor sets Current() to null and not to an earlier object.
    Current() = this;
    // The list has one entry even when the answers are used up; that entry is then an empty text.
    detail::s_cFileDialogShows.m_pOpenFiles = [](QWidget *, const QString &, const QString &, const QString &, QString *,
                                                 QFileDialog::Options) { return QStringList{Current()->Next()}; };
    detail::s_cFileDialogShows.m_pSaveFile = [](QWidget *, const QString &, const QString &sPlace, const QString &, QString *,
                                                QFileDialog::Options) {
        Current()->m_aProposed.push_back(sPlace);
        return Current()->Next();
    };
}

AnsweredFileDialogs::~AnsweredFileDialogs()
{
    detail::s_cFileDialogShows = m_cSaved;
    Current() = nullptr;
}

AnsweredFileDialogs *&AnsweredFileDialogs::Current()
{
    static AnsweredFileDialogs *s_pCurrent = nullptr;
    return s_pCurrent;
}

QString AnsweredFileDialogs::Next()
{
    if (m_aAnswers.empty())
        return QString();
    QString s = m_aAnswers.front();
    m_aAnswers.pop_front();
    return s;
}

} // namespace kalvex::test
