#pragma once
// The application resources file "AppRes.xml" in the application folder: the application
// title, the version text, per help language a table of named links, and the context help
// pages by identifier. Read once at start-up before the main window exists; the tables then
// stay as read for the rest of the run. Thread-safety: GUI thread only.

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QIODevice;

namespace kalvex::detail {

struct AppResourceTables
{
    QString m_sTitle;
    QString m_sVersion;
    bool m_bHasVersion = false; ///< whether the file had an "APP_VERSION"
    /// Language → (link name → path), both ordered by key.
    QMap<QString, QMap<QString, QString>> m_aLinks;
    /// Help identifier → page.
    QMap<QString, QString> m_aContextHelps;
};

/// The process-wide tables, empty until the file is read.
AppResourceTables &CurrentAppResources();

/// Reads the resources from an open device into the tables (title and version replaced,
/// links and help pages added). Throws `Error` (code 4) when the first element is not an
/// "APPRESOURCETABLE" of version "1.0.0.0". A document without elements stores nothing; XML
/// that breaks after the root ends the reading and keeps what was read.
void ReadAppResources(QIODevice &cDevice, AppResourceTables &cTables);
/// Reads "<folder>/AppRes.xml" into the process-wide tables, makes its version text the
/// application's and its link languages the help-language list. Throws `Error` (code 4)
/// "Can't find resource file AppRes.xml!" when the file cannot be opened, and the errors of
/// `ReadAppResources`.
void LoadAppResources(const QString &sApplicationFolder);

/// The path of the named link for the help language of the preference "langhelp"; empty
/// when the tables hold no such language or name.
QString AppResourceLink(const QString &sName);
/// The help page of the identifier; empty when none.
QString ContextHelpPath(const QString &sID);
/// The languages that have links, in key order.
QStringList HelpLanguages();

} // namespace kalvex::detail
