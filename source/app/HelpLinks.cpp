/*
 * Answers the Help menu's links from what this computer holds. OpenHelpLink takes the configured
 * link for a name and opens it when it leads to an existing local place, then tries the folder
 * listed for that name in the table, and at last explains in a message what the entry stands for.
 * Both opening routes end in OpenPlace, which also reports the path in the status line.
 */
#include "app/HelpLinks.h"

#include "Kernel.h"
#include "app/HelpSystem.h"
#include "app/UrlOpener.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include <iterator>

namespace kalvex::detail {
namespace {

// One link name with its texts. The strings stay untranslated here because the table is a
// compile-time constant; HelpLinkTargetOf translates them at each call. An empty m_pShipped means
// that no folder takes the link's place.
struct LinkRow
{
    const char *m_pName;
    const char *m_pEntry;
    const char *m_pWhat;
    const char *m_pShipped;
};

// The entries' texts are the Help menu's own (translated in the main window's context).
constexpr LinkRow s_aLinks[] = {
    {"learningpath", "Learning Path", QT_TRANSLATE_NOOP("Kalvex", "the learning path, lessons in a guided order"), ""},
    {"quickstart", "QuickStart Tutorial", QT_TRANSLATE_NOOP("Kalvex", "the QuickStart tutorial"), ""},
    {"helpmovies", "Training Videos", QT_TRANSLATE_NOOP("Kalvex", "the training videos"), "help/LearningMovies"},
    {"whatsnew", "What's New", QT_TRANSLATE_NOOP("Kalvex", "the page of what is new in this version"), ""},
    {"supportcenter", "Support Center", QT_TRANSLATE_NOOP("Kalvex", "the support center"), ""},
    {"subscriptioncenter", "Subscription Center", QT_TRANSLATE_NOOP("Kalvex", "the subscription center"), ""},
    {"agorix", "AGORIX", QT_TRANSLATE_NOOP("Kalvex", "the AGORIX community site"), ""},
    {"agorixforum", "AGORIX Kalvex Forums", QT_TRANSLATE_NOOP("Kalvex", "the Kalvex forums of the AGORIX community"), ""},
    {"releasereport", "Report a Problem...", QT_TRANSLATE_NOOP("Kalvex", "the form for reporting a problem"), ""},
    {"suggest", "Suggest a Feature...", QT_TRANSLATE_NOOP("Kalvex", "the form for suggesting a feature"), ""},
    {"hardwaresupport", "Certified Hardware", QT_TRANSLATE_NOOP("Kalvex", "the list of graphics hardware certified for Kalvex"), ""},
    {"store", "Buy Kalvex...", QT_TRANSLATE_NOOP("Kalvex", "the store page where Kalvex is bought"), ""},
};

QString Tr(const char *pText)
{
    return QCoreApplication::translate("Kalvex", pText);
}

// The file or folder on this computer that the link names, or an empty text: a web address
// names none.
QString LocalPlace(const QString &sLink)
{
    const QUrl cUrl(sLink);
    // A file URL passes although it contains "://", and is converted to a path below. Text without
    // "://" is tried as a path, a relative one being resolved against the working folder.
    if (sLink.isEmpty() || (sLink.contains(QLatin1String("://")) && !cUrl.isLocalFile()))
        return QString();
    const QFileInfo cPlace(cUrl.isLocalFile() ? cUrl.toLocalFile() : sLink);
    return cPlace.exists() ? cPlace.absoluteFilePath() : QString();
}

void OpenPlace(const QString &sPath)
{
    // Both callers pass the absolute path of something that exists, so no web address reaches
    // OpenUrl from here.
    OpenUrl(QUrl::fromLocalFile(sPath));
    Kernel()->SetStatus(Kernel::stNormal, Tr("Opened %1").arg(QDir::toNativeSeparators(sPath)));
}

} // namespace

HelpLinkTarget HelpLinkTargetOf(const QString &sName)
{
    for (const LinkRow &cRow : s_aLinks)
        if (sName == QLatin1String(cRow.m_pName))
            return {Tr(cRow.m_pEntry), Tr(cRow.m_pWhat), QString::fromLatin1(cRow.m_pShipped)};
    return {sName, sName, QString()};
}

void OpenHelpLink(const QString &sName)
{
    const QString sLink = HelpLink(sName);
    // A configured local place wins over the shipped folder. For "helpmovies" with an empty link,
    // the next candidate is help/LearningMovies below the working folder, and the message appears
    // only if that is missing too.
    if (const QString sPlace = LocalPlace(sLink); !sPlace.isEmpty())
        return OpenPlace(sPlace);
    const HelpLinkTarget cTarget = HelpLinkTargetOf(sName);
    if (!cTarget.m_sShipped.isEmpty())
        if (const QFileInfo cShipped(QDir::current().absoluteFilePath(cTarget.m_sShipped)); cShipped.exists())
            return OpenPlace(cShipped.absoluteFilePath());
    // The texts go in through a single arg call, so a "%20" in a web address stays as it is
    // instead of being read as a place marker.
    const QString sText =
        sLink.isEmpty()
            ? Tr("%1 would open %2.\n\nThis system keeps no such page, and nothing is sent over the network.")
                  .arg(cTarget.m_sEntry, cTarget.m_sWhat)
            : Tr("%1 would open %2 at %3.\n\nThis system keeps no such page and opens no web address: nothing is sent "
                 "over the network.")
                  .arg(cTarget.m_sEntry, cTarget.m_sWhat, sLink);
    Kernel()->MessageBox(Kernel::mtInformation, cTarget.m_sEntry, sText);
}

} // namespace kalvex::detail
