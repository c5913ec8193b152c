/*
 * Keeps the start-up splash in one file-wide pointer that the free functions create, write to and
 * close. Each text shown raises messageChanged, which stores it in the splash; a language change
 * reads that stored text back and shows it translated. CreateSplash has to run first, since the
 * other functions do nothing or return null without a splash.
 */
#include "app/KalvexSplash.h"

#include "Kernel.h"
#include "app/Kalvex.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtGui/QPixmap>

#include <new>

namespace kalvex::detail {
namespace {

constinit KalvexSplash *s_pSplash = nullptr;

void ShowTranslated(const QString &sText)
{
    s_pSplash->showMessage(sText, Qt::AlignLeft, Qt::black);
}

} // namespace

void CreateSplash(const QString &sImagePath)
{
    const QString sPath = QFile::exists(sImagePath) ? sImagePath : QStringLiteral("Icons/splashScreen.png");
    try
    {
        delete s_pSplash;
        // Cleared before the new splash is built, so a failing constructor cannot leave a pointer
        // to the deleted one.
        s_pSplash = nullptr;
        s_pSplash = new KalvexSplash(sPath);
    }
    catch (const std::bad_alloc &)
    {
        // Start-up goes on without a splash screen.
        s_pSplash = nullptr;
    }
}

bool HasSplash()
{
    return s_pSplash != nullptr;
}

KalvexSplash *Splash()
{
    return s_pSplash;
}

void ShowSplashMessage(const char *pText)
{
    if (s_pSplash)
        ShowTranslated(Kalvex::tr(pText));
}

void RetranslateSplash()
{
    if (!s_pSplash)
        return;
    // With signals blocked, OnMessageChanged does not run and the stored message is not replaced
    // by its translation.
    const bool bBlocked = s_pSplash->blockSignals(true);
    ShowTranslated(Kalvex::tr(s_pSplash->message.toLocal8Bit().constData()));
    s_pSplash->blockSignals(bBlocked);
    QCoreApplication::processEvents();
}

void CloseSplash()
{
    if (!s_pSplash)
        return;
    // finish() waits for the main window to be displayed, so the deletion must come after it.
    s_pSplash->finish(Kernel()->MainWindow());
    delete s_pSplash;
    s_pSplash = nullptr;
}

} // namespace kalvex::detail

KalvexSplash::KalvexSplash(const QString &sImagePath) : QSplashScreen(QPixmap(sImagePath))
{
    connect(this, &QSplashScreen::messageChanged, this, &KalvexSplash::OnMessageChanged);
}

void KalvexSplash::OnMessageChanged(const QString &sMessage)
{
    message = sMessage;
}

void KalvexSplash::changeEvent(QEvent *pEvent)
{
    if (pEvent->type() == QEvent::LanguageChange)
        kalvex::detail::RetranslateSplash();
    else
        QSplashScreen::changeEvent(pEvent);
}
