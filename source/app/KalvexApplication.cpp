// The application object's event funnel: what every event passes before and after its
// delivery.
#include "app/KalvexApplication.h"

#include "Error.h"
#include "InsightModule.h"
#include "app/InsightDlgShowEvent.h"
#include "preferences/LanguageLists.h"
#include "app/MainWindowParts.h"
#include "app/ProgressState.h"
#include "render/SceneViewLink.h"
#include "foundation/StartupOptions.h"
#include "objectmodel/DeferredEvents.h"

#include <QtCore/QLocale>
#include <QtGui/QFileOpenEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QLineEdit>

#include <exception>
#include <new>

namespace {

// While a progress update lets pending events run, only the repaints of widgets drawn by Qt
// get through; the OpenGL view and every input wait. By class name, so that this folder
// needs no OpenGL widget library.
bool PassesBusyMainWindow(const QObject *pReceiver, const QEvent *pEvent)
{
    const QEvent::Type eType = pEvent->type();
    if (eType != QEvent::Paint && eType != QEvent::UpdateRequest && eType != QEvent::UpdateLater)
        return false;
    return !pReceiver->inherits("QOpenGLWidget");
}

// Return and Enter in a line edit edit the line: the shortcut override is taken, so the key
// arrives as an ordinary key press and no Return shortcut elsewhere fires.
bool IsLineEditReturn(QEvent *pEvent)
{
    if (pEvent->type() != QEvent::ShortcutOverride)
        return false;
    const int iKey = static_cast<const QKeyEvent *>(pEvent)->key();
    if (iKey != Qt::Key_Return && iKey != Qt::Key_Enter)
        return false;
    const QWidget *pFocus = QApplication::focusWidget();
    return pFocus && pFocus->inherits("QLineEdit");
}

bool IsIdleResize(const QEvent *pEvent)
{
    if (pEvent->type() != QEvent::Resize)
        return false;
    const auto *pResize = static_cast<const QResizeEvent *>(pEvent);
    return pResize->size() == pResize->oldSize();
}

// Whether the event goes to its receiver; a dropped event is answered false.
bool IsEventDelivered(const QObject *pReceiver, QEvent *pEvent)
{
    if (kalvex::detail::IsMainWindowBusy() && !PassesBusyMainWindow(pReceiver, pEvent))
        return false;
    if (IsLineEditReturn(pEvent))
    {
        pEvent->accept();
        return false;
    }
    return !IsIdleResize(pEvent);
}

// Reports the failure of an event's delivery and lets the 3D view paint again, since its
// frame may have been left half-drawn. The event's level is left without running the
// deferred events.
void EndFailedEvent(const kalvex::Error &cError)
{
    cError.Report(QString());
    if (kalvex::detail::SceneViewLink *pView = kalvex::detail::SceneView())
        pView->ClearPainting();
    kalvex::detail::LeaveEventDispatchWithoutDelivery();
}

} // namespace

KalvexApplication::KalvexApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // In front of Qt's own plug-in folders, which must stay: they hold the image formats.
    addLibraryPath(applicationDirPath());
    // A language name is no code: unless a translation shares its first two letters this
    // settles on English until the language preference sets the user's choice.
    SetLanguage(QLocale::languageToString(QLocale().language()));
    kalvex::detail::SetLanguageListSource([this](int iKind, bool bAutomatic) { return Languages(iKind, bAutomatic); });
}

KalvexApplication::~KalvexApplication()
{
    kalvex::detail::SetLanguageListSource(nullptr);
}

bool KalvexApplication::event(QEvent *pEvent)
{
    // During start-up the files the system asks to open join those of the command line.
    if (pEvent->type() != QEvent::FileOpen || !kalvex::detail::CurrentStartupOptions().pendingFiles)
        return QApplication::event(pEvent);
    kalvex::detail::StartupOptions cOptions = kalvex::detail::CurrentStartupOptions();
    QString &sFiles = *cOptions.pendingFiles;
    if (!sFiles.isEmpty())
        sFiles += QLatin1Char(' ');
    sFiles += static_cast<const QFileOpenEvent *>(pEvent)->file();
    cOptions.quiet = true;
    kalvex::detail::SetStartupOptions(cOptions);
    return true;
}

void KalvexApplication::customEvent(QEvent *pEvent)
{
    if (pEvent->type() != kalvex::InsightDlgShowEvent::s_eType)
        return;
    kalvex::InsightModule &cInsight = kalvex::InsightModule::Instance();
    cInsight.ShowOptInDialog(true);
    cInsight.CheckPreviousClose();
}

bool KalvexApplication::notify(QObject *pReceiver, QEvent *pEvent)
{
    // Before any filtering, so that Escape cancels a progress also while input waits.
    if (pEvent->type() == QEvent::MouseButtonRelease)
        kalvex::InsightModule::Instance().ReportMouseClick();
    else if (pEvent->type() == QEvent::KeyPress)
    {
        const auto *pKey = static_cast<const QKeyEvent *>(pEvent);
        if (pKey->key() == Qt::Key_Escape && pKey->modifiers() == Qt::NoModifier)
            kalvex::detail::s_cProgressState.m_bCancelRequested = true;
    }

    kalvex::detail::EnterEventDispatch();
    if (!IsEventDelivered(pReceiver, pEvent))
    {
        kalvex::detail::LeaveEventDispatchWithoutDelivery();
        return false;
    }
    // Qt lets no exception leave an event handler: every failure ends here.
    try
    {
        const bool bResult = QApplication::notify(pReceiver, pEvent);
        kalvex::detail::ProcessDeferredEvents();
        kalvex::detail::LeaveEventDispatchWithoutDelivery();
        return bResult;
    }
    catch (kalvex::Error *pError)
    {
        EndFailedEvent(*pError);
    }
    catch (const std::bad_alloc &)
    {
        EndFailedEvent(kalvex::Error::s_cBadAlloc);
    }
    catch (const std::exception &cException)
    {
        EndFailedEvent(*new kalvex::Error(QString::fromLocal8Bit(cException.what()), kalvex::Error::ecGeneral,
                                  "KalvexApplication::notify", __FILE__, __LINE__));
    }
    return false;
}
