// The Help menu's handlers, the documentation and the what's-this texts.
#include "app/Kalvex.h"

#include <QtCore/QFile>

QString Kalvex::WhatsThisText(const QString &sID)
{
    QFile cFile(QStringLiteral("%1/%2.html").arg(QStringLiteral("help/whatsthis"), sID));
    if (!cFile.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(cFile.readAll());
}

void Kalvex::OnHelp(QAction *)
{
}

void Kalvex::OnDocumentation()
{
    OnDocumentation(QString());
}

void Kalvex::OnDocumentation(const QString &)
{
}

void Kalvex::OnHelpLearningPath()
{
}

void Kalvex::OnHelpLearningMovies()
{
}

void Kalvex::OnHelpQuickStart()
{
}

void Kalvex::OnKalvexCommunityTutorials()
{
}

void Kalvex::OnHelpMovies()
{
}

void Kalvex::OnHelpWhatsNew()
{
}

void Kalvex::OnHelpSupportCenter()
{
}

void Kalvex::OnHelpSubscriptionCenter()
{
}

void Kalvex::OnHelpAgorix()
{
}

void Kalvex::OnHelpForums()
{
}

void Kalvex::OnHelpReport()
{
}

void Kalvex::OnHelpSuggest()
{
}

void Kalvex::OnHelpInsight()
{
}

void Kalvex::OnSysInfo()
{
}

void Kalvex::OnHardwareSupport()
{
}

void Kalvex::OnHelpStore()
{
}

void Kalvex::OnAbout()
{
}
