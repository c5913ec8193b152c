/*
 * Supplies the built-in form of each service start-up calls, mostly by passing the call on to the
 * main window, the interaction controller, the kernel or Qt. Callers reach the services through
 * Current(), and Install() swaps in a replacement through one process-wide pointer that does not
 * own its object. Where a window, interface or preferences object is absent, the methods that look
 * it up do nothing or return null or empty text.
 */
#include "app/StartupServices.h"

#include "Kernel.h"
#include "LogFile.h"
#include "Preferences.h"
#include "app/HardwareCheck.h"
#include "app/Kalvex.h"
#include "app/KalvexApplication.h"
#include "app/KalvexTranslator.h"
#include "foundation/Interactivity.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/dialogs/SysInfoWindow.h"
#include "interaction/GUIInterface.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/ServiceSlot.h"
#include "render/SceneView.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QSurfaceFormat>
#include <QtWidgets/QApplication>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QMainWindow>

#include <utility>

namespace kalvex::detail {
namespace {

// Null stands for the built-in services. Constant initialisation makes the pointer usable before
// any dynamic initialiser runs.
constinit StartupServices *s_pInstalledStartupServices = nullptr;

} // namespace

QString StartupText(const char *pText)
{
    // Without a matching translation Qt returns pText itself, so texts are usable before the
    // translators are loaded.
    return QCoreApplication::translate("Kalvex", pText);
}

StartupServices::~StartupServices() = default;

bool StartupServices::HasOpenGL()
{
    QSurfaceFormat cFormat;
    cFormat.setProfile(QSurfaceFormat::CompatibilityProfile);
    // Declared before the context, so it is destroyed after it and the context never outlives the
    // surface it was made current on.
    QOffscreenSurface cSurface;
    cSurface.setFormat(cFormat);
    cSurface.create();
    QOpenGLContext cContext;
    cContext.setFormat(cFormat);
    // The order matters: makeCurrent() needs a valid surface and a created context, and the first
    // failure skips the rest.
    return cSurface.isValid() && cContext.create() && cContext.makeCurrent(&cSurface);
}

bool StartupServices::RunStartupChecks()
{
    return CheckHardware();
}

void StartupServices::LoadTranslators(int iPseudoLength, const QString &sPseudoCharacter)
{
    KalvexApplication *pApplication = KalvexApplication::Instance();
    // The call with length 0 tries the real translations. Only when it returns false and a pseudo
    // length of at least 1 was asked for does the second call below follow.
    if (!pApplication || pApplication->LoadTranslators(0) || iPseudoLength < 1)
        return;
    // One character serves as both prefix and suffix, and further ones are ignored: "#x" gives #
    // on both sides. The empty test must come before the index.
    const QChar cPrefix = sPseudoCharacter.isEmpty() ? QChar(KalvexTranslator::s_cDefaultPrefix) : sPseudoCharacter[0];
    const QChar cSuffix = sPseudoCharacter.isEmpty() ? QChar(KalvexTranslator::s_cDefaultSuffix) : sPseudoCharacter[0];
    pApplication->LoadTranslators(iPseudoLength, cPrefix, cSuffix);
}

QMainWindow *StartupServices::CreateMainWindow()
{
    // The window has no parent, so it lives until DeleteMainWindow() is called with it.
    return new Kalvex(nullptr, "Kalvex");
}

void StartupServices::UpdateWindowTitle(QMainWindow *pWindow)
{
    // The cast gives null for a null pointer or another window class, so a replaced main window is
    // simply skipped.
    if (auto *pMain = qobject_cast<Kalvex *>(pWindow))
        pMain->UpdateWindowTitle();
}

QWidget *StartupServices::View3D(QMainWindow *pWindow)
{
    auto *pMain = qobject_cast<Kalvex *>(pWindow);
    return pMain ? pMain->View3D() : nullptr;
}

void StartupServices::ClearHeldButtons()
{
    if (GUI::Interface *pInterface = GUI::Interface::Current())
        pInterface->ClearHeldButtons();
    // Held-button state is cleared in both places, here even when there is no current interface.
    InterfaceServices::Current().SetMouseButtonHeld(false);
}

void StartupServices::OpenFile(const QString &sFile)
{
    // The controller reports a file it cannot open itself.
    InterfaceServices::Current().OpenFile(sFile, false);
    // Reached only when opening did not throw, so a failed open causes no redraw from here.
    Kernel()->Redraw();
}

QString StartupServices::PlayScript(const QString &sFile)
{
    GUI::Interface *pInterface = GUI::Interface::Current();
    return pInterface ? pInterface->PlayFile(sFile) : QString();
}

QString StartupServices::BenchmarkReport(QMainWindow *pWindow, const QString &sResult, bool bShow)
{
    GUI::SysInfoWindow cWindow(pWindow, sResult);
    // Closing the modal run must not delete a window that lives on this stack.
    cWindow.setAttribute(Qt::WA_DeleteOnClose, false);
    if (bShow)
        GUI::RunModalDialog(cWindow);
    // The text is copied out before the window is destroyed, and it is read whether or not the
    // window was shown.
    return cWindow.m_sText;
}

bool StartupServices::AskText(const QString &sTitle, const QString &sLabel, QString &outText)
{
    if (IsNonInteractive())
    {
        // Nobody can answer: the question counts as cancelled, and the log says so.
        utils::LogFile::Log(QStringLiteral("%1: %2 (not asked in a non-interactive run)\n").arg(sTitle, sLabel));
        return false;
    }
    bool bOk = false;
    // Cancelling also overwrites outText, with an empty string. An accepted empty line looks the
    // same, so callers must go by the return value.
    outText = QInputDialog::getText(nullptr, sTitle, sLabel, QLineEdit::Normal, QString(), &bOk);
    return bOk;
}

int StartupServices::RunEventLoop()
{
    return QApplication::exec();
}

void StartupServices::DeleteMainWindow(QMainWindow *pWindow)
{
    delete pWindow;
}

QString StartupServices::SettingsFolder()
{
    const kalvex::Preferences *pPreferences = Kernel()->Preferences();
    return pPreferences ? pPreferences->settingspath.Value() : QString();
}

StartupServices &StartupServices::Current()
{
    return CurrentService(s_pInstalledStartupServices);
}

StartupServices *StartupServices::Install(StartupServices *pServices)
{
    // Returning the old pointer lets a caller put it back with a second Install(), so nested
    // replacements must be undone in reverse order.
    return std::exchange(s_pInstalledStartupServices, pServices);
}

} // namespace kalvex::detail
