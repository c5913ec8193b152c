// The window, script and capture functions: the movie and expert mode hand over to the main
// window, "Full screen" switches between full screen and maximised, two functions mark
// sections and screenshots in a script being recorded, "Capture screen" numbers the 3D view's
// pictures beside the settings folder, and "Check scene validity" checks every node. All of
// them act on a press or a menu run only.
#include "Kernel.h"
#include "Node.h"
#include "Preferences.h"
#include "Scene.h"
#include "app/Kalvex.h"
#include "foundation/StartupSwitches.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/FileWindowRoutes.h"
#include "interaction/functions/FunctionBlocks.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/DialogServices.h"
#include "render/SceneView.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextStream>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <utility>

namespace GUI {

FileWindowRoutes::~FileWindowRoutes() = default;

namespace FileWindowBlocks {

FileWindowRoutes *s_pInstalledRoutes = nullptr;
QString s_sSavingFileName;

} // namespace FileWindowBlocks

void FileWindowRoutes::SaveScreenshot(const QString &sFileName)
{
    if (const kalvex::SceneView *pView = kalvex::SceneView::Current())
        pView->SaveScreenshot(sFileName);
}

void FileWindowRoutes::ToggleExpertMode()
{
    if (Kalvex *pWindow = Kalvex::MainWindow())
        pWindow->ToggleExpertMode();
}

void FileWindowRoutes::SetSavingFileName(const QString &sName)
{
    FileWindowBlocks::s_sSavingFileName = sName;
}

QString FileWindowRoutes::CurrentFileName()
{
    if (!FileWindowBlocks::s_sSavingFileName.isEmpty())
        return FileWindowBlocks::s_sSavingFileName;
    const kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    return pScene ? pScene->FileName() : QString();
}

QWidget *FileWindowRoutes::MainWindow()
{
    return Kalvex::MainWindow();
}

void FileWindowRoutes::UpdateMenuChecks()
{
    if (Kalvex *pWindow = Kalvex::MainWindow())
        pWindow->UpdateMenuChecks();
}

FileWindowRoutes &FileWindowRoutes::Current()
{
    static FileWindowRoutes s_cBuiltin;
    return FileWindowBlocks::s_pInstalledRoutes ? *FileWindowBlocks::s_pInstalledRoutes : s_cBuiltin;
}

FileWindowRoutes *FileWindowRoutes::Install(FileWindowRoutes *pRoutes)
{
    return std::exchange(FileWindowBlocks::s_pInstalledRoutes, pRoutes);
}

namespace FileWindowBlocks {

/// A block that runs the action on a press or a menu run.
template <class Action>
FunctionBlock OnStart(Action fAction)
{
    return [fAction](EventHandler &, FunctionEvent eKind) -> Function * {
        if (IsStart(eKind))
            fAction(FileWindowRoutes::Current());
        return nullptr;
    };
}

void ToggleFullScreen(FileWindowRoutes &cRoutes)
{
    QWidget *pWindow = cRoutes.MainWindow();
    if (!pWindow)
        return;
    if (pWindow->isFullScreen())
        pWindow->showMaximized();
    else
        pWindow->showFullScreen();
    cRoutes.UpdateMenuChecks();
}

/// The script being recorded, or null outside recording.
QTextStream *RecordingScript()
{
    Interface *pInterface = Interface::Current();
    if (!pInterface || !kalvex::detail::CurrentStartupSwitches().m_bSaveBenchmark)
        return nullptr;
    return pInterface->ScriptStream();
}

/// A name as one quoted script argument on one line: a typed line break would end the
/// script line early and start a command of its own.
QString ScriptArgument(QString sName)
{
    sName.remove(QLatin1Char('\r'));
    sName.remove(QLatin1Char('\n'));
    return kalvex::Kernel::QuoteScriptArgument(sName);
}

QString AskName(const char *pTitle, const char *pLabel)
{
    QString sName;
    if (!kalvex::detail::DialogServices::Current().AskText(tr(pTitle), tr(pLabel), QString(), QString(), QString(), sName))
        sName.clear();
    return sName;
}

/// Sections alternate start and end for the whole run.
bool s_bSectionOpen = false;

void BeginSection(FileWindowRoutes &)
{
    QTextStream *pScript = RecordingScript();
    if (!pScript)
        return;
    if (s_bSectionOpen)
    {
        *pScript << "sectionend" << Qt::endl;
        s_bSectionOpen = false;
        return;
    }
    s_bSectionOpen = true;
    const QString sName = AskName("Start new section", "Enter the name of the section");
    *pScript << "keyrelease 0 0 0\nsectionstart " << ScriptArgument(sName) << Qt::endl;
}

void ScheduleScreenshot(FileWindowRoutes &)
{
    QTextStream *pScript = RecordingScript();
    if (!pScript)
        return;
    const QString sName = AskName("Save screenshot", "Enter filename");
    *pScript << "savescreenshot " << ScriptArgument(sName) << Qt::endl;
}

void CaptureScreen(FileWindowRoutes &cRoutes)
{
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    if (!pPreferences)
        return;
    const QDir cFolder(QDir::cleanPath(pPreferences->settingspath.Value() + QStringLiteral("/..")));
    cRoutes.SaveScreenshot(NextScreenshotName(cFolder));
}

void CheckSceneValidity(FileWindowRoutes &)
{
    unsigned iCount = 0;
    for (const kalvex::Node *pNode = kalvex::Node::First(); pNode; pNode = pNode->Next())
        ++iCount;
    kalvex::detail::ApplicationServices &cApplication = kalvex::detail::ApplicationServices::Current();
    cApplication.ProgressStart(tr("Checking validity of scene objects"), iCount, 1);
    try
    {
        for (const kalvex::Node *pNode = kalvex::Node::First(); pNode; pNode = pNode->Next())
        {
            pNode->CheckValidity(kalvex::Node::dlErrors);
            cApplication.ProgressAdd();
        }
    }
    catch (...) // the progress ends whatever the failure, which passes on
    {
        cApplication.ProgressEnd();
        throw;
    }
    cApplication.ProgressEnd();
    cApplication.SetStatus(tr("Validity check complete."), kalvex::Kernel::stNormal);
}

} // namespace FileWindowBlocks

QString NextScreenshotName(const QDir &cFolder)
{
    // Four digits at least; more once ten thousand pictures were taken.
    static const QRegularExpression s_cNumbered(QStringLiteral("^screenshot(\\d{4,}).png$"),
                                                QRegularExpression::CaseInsensitiveOption);
    qint64 iLast = 0;
    for (const QString &sName : cFolder.entryList({QStringLiteral("screenshot*.png")}, QDir::Files, QDir::Name))
    {
        const QRegularExpressionMatch cMatch = s_cNumbered.match(sName);
        bool bNumber = false;
        const qint64 iNumber = cMatch.hasMatch() ? cMatch.captured(1).toLongLong(&bNumber) : 0;
        if (bNumber)
            iLast = std::max(iLast, iNumber);
    }
    // A picture already there keeps its file.
    QString sFile;
    for (qint64 iNext = iLast + 1;; ++iNext)
    {
        sFile = cFolder.filePath(QStringLiteral("screenshot%1.png").arg(iNext, 4, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(sFile))
            return sFile;
    }
}

void AddFileWindowBlocks(FunctionBlocks &cBlocks)
{
    using namespace FileWindowBlocks;
    cBlocks.Add(QStringLiteral("Record movie"), OnStart([](FileWindowRoutes &) {
                    if (Interface *pInterface = Interface::Current())
                        pInterface->RecordMovie();
                }));
    cBlocks.Add(QStringLiteral("Full screen"), OnStart(&ToggleFullScreen));
    cBlocks.Add(QStringLiteral("Expert mode"), OnStart([](FileWindowRoutes &c) { c.ToggleExpertMode(); }));
    cBlocks.Add(QStringLiteral("Begin section"), OnStart(&BeginSection));
    cBlocks.Add(QStringLiteral("Schedule screenshot"), OnStart(&ScheduleScreenshot));
    cBlocks.Add(QStringLiteral("Capture screen"), OnStart(&CaptureScreen));
    cBlocks.Add(QStringLiteral("Check scene validity"), OnStart(&CheckSceneValidity));
}

} // namespace GUI
