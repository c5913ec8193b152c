/*
 * Fakes that let the start-up entry run inside a test process. KalVexMain calls the installed
 * services; each one records its call in public members, and several take their answer from
 * members the test set beforehand. The window made by CreateMainWindow is remembered in m_pWindow
 * until DeleteMainWindow, and RunEventLoop works on it in between. StartupRun installs the fakes,
 * turns a string list into argv and undoes its process-wide settings when destroyed.
 */
#include "FakeStartupServices.h"

#include "Error.h"
#include "KalVexMain.h"
#include "foundation/DocumentsFolder.h"
#include "foundation/StartupOptions.h"

#include <QtCore/QDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMainWindow>

#include <vector>

namespace kalvex::test {

QMainWindow *FakeStartupServices::CreateMainWindow()
{
    // Called ahead of the counter, so a hook that throws leaves m_iWindowsMade at 0. A hook may
    // also just look around and return.
    if (m_fWindowThrows)
        m_fWindowThrows();
    ++m_iWindowsMade;
    auto *pWindow = new QMainWindow;
    m_pWindow = pWindow;
    auto *pDock = new QDockWidget(QStringLiteral("Dock"), pWindow);
    // QMainWindow identifies docks by object name when it saves and restores a layout.
    pDock->setObjectName(QStringLiteral("dock"));
    pWindow->addDockWidget(Qt::LeftDockWidgetArea, pDock);
    auto *pView = new QWidget(pWindow);
    pView->setObjectName(QStringLiteral("view"));
    pWindow->setCentralWidget(pView);
    return pWindow;
}

QWidget *FakeStartupServices::View3D(QMainWindow *pWindow)
{
    return pWindow->findChild<QWidget *>(QStringLiteral("view"));
}

void FakeStartupServices::OpenFile(const QString &sFile)
{
    m_aOpened << sFile;
}

QString FakeStartupServices::PlayScript(const QString &sFile)
{
    m_aScripts << sFile;
    return QStringLiteral("42 strokes");
}

QString FakeStartupServices::BenchmarkReport(QMainWindow *pWindow, const QString &sResult, bool bShow)
{
    m_sReportResult = sResult;
    m_bReportShown = bShow;
    // Taken at report time, so it shows any resize start-up made after building the window.
    m_cViewSize = View3D(pWindow)->size();
    return QStringLiteral("PERFORMANCE\n%1\n").arg(sResult);
}

bool FakeStartupServices::AskText(const QString &, const QString &, QString &outText)
{
    // Running out of answers acts like a cancel and leaves outText untouched, while an empty
    // answer is accepted as text.
    if (m_aAnswers.isEmpty())
        return false;
    outText = m_aAnswers.takeFirst();
    return outText != QLatin1String("<cancel>");
}

int FakeStartupServices::RunEventLoop()
{
    m_bLoopRan = true;
    // Saved before m_fLoop runs, so layout changes made by the test's loop are not in it.
    m_aStateAtLoop = m_pWindow->saveState(0);
    return m_fLoop ? m_fLoop(*m_pWindow) : 0;
}

void FakeStartupServices::DeleteMainWindow(QMainWindow *pWindow)
{
    // The deletion is finished and recorded before the optional throw, so a test can see both.
    delete pWindow;
    m_pWindow = nullptr;
    m_bWindowDeleted = true;
    if (m_bDeleteThrows)
        throw new Error(QStringLiteral("window refused to go"), Error::ecGeneral, __func__, __FILE__, __LINE__);
}

StartupRun::StartupRun()
    : m_pPrevious(detail::StartupServices::Install(&m_cServices)),
      m_sPreviousDocuments(detail::SetDocumentsFolder(m_cDocuments.path())), m_sPreviousFolder(QDir::currentPath())
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

StartupRun::~StartupRun()
{
    // Later tests in the process start from the previous services, documents folder and current
    // folder, and from default options.
    detail::StartupServices::Install(m_pPrevious);
    detail::SetDocumentsFolder(m_sPreviousDocuments);
    detail::SetStartupOptions(detail::StartupOptions());
    QDir::setCurrent(m_sPreviousFolder);
}

int StartupRun::Run(const QStringList &aArguments)
{
    std::vector<QByteArray> aBytes{QByteArray("test_startup")};
    for (const QString &sArgument : aArguments)
        aBytes.push_back(sArgument.toLocal8Bit());
    std::vector<char *> aArgv;
    for (QByteArray &aArgument : aBytes)
        aArgv.push_back(aArgument.data());
    // argv ends in a null pointer that argc leaves out: one argument gives argc 2 and three
    // entries.
    aArgv.push_back(nullptr);
    return KalVexMain(int(aBytes.size()), aArgv.data());
}

QString StartupRun::TempFolder() const
{
    return detail::CurrentStartupOptions().tempFolder;
}

} // namespace kalvex::test
