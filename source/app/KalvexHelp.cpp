// The Help menu's handlers, the documentation, the what's-this texts, the About box and the
// support entries.
#include "app/Kalvex.h"

#include "InsightModule.h"
#include "Kernel.h"
#include "Preferences.h"
#include "WebBrowserPlugin.h"
#include "app/AboutDialog.h"
#include "app/HelpLinks.h"
#include "app/HelpSystem.h"
#include "app/KvxLifeActivation.h"
#include "app/TestingHooks.h"
#include "app/UrlOpener.h"
#include "gui/dialogs/SysInfoWindow.h"
#include "gui/dialogs/WelcomeDialog.h"

#include <QtGui/QAction>

QString Kalvex::WhatsThisText(const QString &sID)
{
    return kalvex::detail::WhatsThisText(sID);
}

QUrl Kalvex::HelpUrl(const QString &sID)
{
    return kalvex::detail::HelpUrl(sID);
}

QString Kalvex::HelpLink(const QString &sName)
{
    return kalvex::detail::HelpLink(sName);
}

void Kalvex::OpenUrl(const QUrl &cUrl)
{
    kalvex::detail::OpenUrl(cUrl);
}

void Kalvex::OnHelp(QAction *pAction)
{
    if (pAction)
        kalvex::InsightModule::Instance().ReportAction(pAction->data().toString());
}

void Kalvex::OnDocumentation()
{
    OnDocumentation(QString());
}

void Kalvex::OnDocumentation(const QString &sID)
{
    kalvex::detail::OpenDocumentation(sID);
}

void Kalvex::OnHelpLearningPath()
{
    kalvex::detail::OpenHelpLink(QStringLiteral("learningpath"));
}

void Kalvex::OnHelpLearningMovies()
{
    m_pPreferences->showlearningmovies = true;
    m_pPreferences->showwelcomedialog = true;
    GUI::ShowWelcomeDialog(false);
}

void Kalvex::OnHelpQuickStart()
{
    kalvex::detail::OpenHelpLink(QStringLiteral("quickstart"));
}

void Kalvex::OnKalvexCommunityTutorials()
{
    kalvex::detail::OnActivateKvxLife(kalvex::WebBrowserPlugin::npTutorials);
}

void Kalvex::OnHelpMovies()
{
    kalvex::detail::OpenHelpLink(QStringLiteral("helpmovies"));
}

void Kalvex::OnHelpWhatsNew()
{
    kalvex::detail::OpenHelpLink(QStringLiteral("whatsnew"));
}

void Kalvex::OnHelpSupportCenter()
{
    kalvex::detail::OpenHelpLink(QStringLiteral("supportcenter"));
}

void Kalvex::OnHelpSubscriptionCenter()
{
    kalvex::detail::OpenHelpLink(QStringLiteral("subscriptioncenter"));
}

void Kalvex::OnHelpAgorix()
{
    kalvex::detail::OpenHelpLink(QStringLiteral("agorix"));
}

void Kalvex::OnHelpForums()
{
    kalvex::detail::OpenHelpLink(QStringLiteral("agorixforum"));
}

void Kalvex::OnHelpReport()
{
    kalvex::detail::OpenHelpLink(QStringLiteral("releasereport"));
}

void Kalvex::OnHelpSuggest()
{
    kalvex::detail::OpenHelpLink(QStringLiteral("suggest"));
}

void Kalvex::OnHelpInsight()
{
    kalvex::InsightModule::Instance().ShowOptInDialog(false);
    // The usage module shows no opt-in dialog here: the entry says so instead of doing nothing.
    kalvex::Kernel()->MessageBox(kalvex::Kernel::mtInformation, tr("Insight Programme"),
                                 tr("The Insight Programme would ask whether Kalvex may send records of how it is used."
                                    "\n\nThis system keeps its usage settings on this computer and sends nothing over the "
                                    "network, so it asks nothing."));
}

void Kalvex::OnSysInfo()
{
    auto *pWindow = new GUI::SysInfoWindow(this, QString()); // deletes itself when closed
    pWindow->show();
}

void Kalvex::OnHardwareSupport()
{
    kalvex::detail::OpenHelpLink(QStringLiteral("hardwaresupport"));
}

void Kalvex::OnHelpStore()
{
    kalvex::detail::OpenHelpLink(QStringLiteral("store"));
}

void Kalvex::OnAbout()
{
    kalvex::detail::RunAboutDialog(this);
}

void Kalvex::OnForceCrashFaultrep()
{
    kalvex::detail::ForceCrash();
}

void Kalvex::MakeStyle(QString)
{
}

void Kalvex::tabletEvent(QTabletEvent *pEvent)
{
    QMainWindow::tabletEvent(pEvent);
}
