/*
 * Turns a help item into the address of its page. HelpUrl picks the online, installed or custom
 * source from the preferences; the chosen function then adds the index page for an empty item, or
 * the page that HelpItemPage finds in the resource tables. A source that gives up shows its own
 * box and returns an empty QUrl, so an empty result has already been explained to the user. The
 * link names used here are resolved through the application resources, and the What's This texts
 * are read separately from their own folder.
 */
#include "app/HelpSystem.h"

#include "Kernel.h"
#include "objectmodel/LoadTimeObjects.h"
#include "Preferences.h"
#include "app/AppResources.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTextStream>
#include <QtNetwork/QHostInfo>

namespace kalvex::detail {
namespace {

const char *const s_pHelpContext = "Kalvex";
// Handed to the translation call as its disambiguation text, so it takes part in the lookup as
// well as informing translators.
const char *const s_pDownloadComment = "When translating this string, change '-enu' to '-jpn', '-deu', or '-fra'";

QString HelpText(const char *pText, const char *pComment = nullptr)
{
    return QCoreApplication::translate(s_pHelpContext, pText, pComment);
}

// Where a local help is read from: the folder that the pointer file names.
QString LocalHelpPlace()
{
    // This is the writable data folder, whereas InstalledHelpFolder searches all generic data
    // locations. The path is escaped because it is placed into an HTML message.
    const QString sPointer = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') +
                             QString::fromLatin1(s_pInstalledHelpPointer);
    return HelpText("the folder named in %1 (no download address is published)").arg(sPointer.toHtmlEscaped());
}

void ShowLocationError(QString sText)
{
    // Without a download address the link would read "-enu" alone: it names the place where
    // an installed help is looked for instead.
    static const QString s_sEmptyLink = QStringLiteral("<a href=\"-enu\">-enu</a>");
    // The match is literal: an empty download address turns the messages' link into exactly this
    // text, while a filled one gives a longer link that stays untouched. A change to the link
    // markup in the messages has to be repeated in s_sEmptyLink.
    sText.replace(s_sEmptyLink, LocalHelpPlace());
    Kernel()->MessageBox(Kernel::mtInformation, HelpText("Help Location Error"), sText);
}

// The page path of the help item, false after the "not found" box when the tables lack it.
bool HelpItemPage(const QString &sHelpID, QString &outPage)
{
    const QMap<QString, QString> &aItems = CurrentAppResources().m_aContextHelps;
    const auto it = aItems.constFind(sHelpID);
    if (it == aItems.constEnd())
    {
        Kernel()->MessageBox(Kernel::mtWarning, HelpText("Kalvex Help Not Found"),
                             HelpText("Can not find help item %1 !").arg(sHelpID));
        return false;
    }
    // Written only on success; after a failed lookup the caller's text is unchanged.
    outPage = it.value();
    return true;
}

QUrl OnlineHelpUrl(const QString &sHelpID)
{
    // Only a server that resolves is offered; the look-up blocks until the resolver answers.
    const QHostInfo cHost = QHostInfo::fromName(HelpLink(QStringLiteral("document1")));
    if (cHost.error() != QHostInfo::NoError)
    {
        const QString sDownload = HelpLink(QStringLiteral("helpdownload"));
        ShowLocationError(
            HelpText("<html>Kalvex cannot connect to the internet to display the Help<br>or the Orvantis web server is "
                      "currently unavailable at this time.<p>Confirm that you have internet access from this "
                      "computer.<p>Note: A local version of the Kalvex Help can be installed from:<p><a "
                      "href=\"%1-enu\">%2-enu</a><p>You must have access to the internet to perform the download.</html>",
                      s_pDownloadComment)
                .arg(sDownload, sDownload));
        return QUrl();
    }
    QString sAddress = HelpLink(QStringLiteral("document2"));
    if (sHelpID.isEmpty())
        sAddress += QStringLiteral("/index.html");
    else
    {
        QString sPage;
        if (!HelpItemPage(sHelpID, sPage))
            return QUrl();
        // No separator is added here, because the stored page paths begin with one.
        sAddress += sPage;
    }
    return QUrl(sAddress);
}

// The folder named by the first line of the pointer file: the text after the first "=",
// trimmed, without one enclosing pair of double quotes; false when there is no such line.
bool InstalledHelpFolder(QString &outFolder)
{
    const QString sPointer = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                    QString::fromLatin1(s_pInstalledHelpPointer));
    QFile cFile(sPointer);
    // locate returns an empty path when no location has the file, which ends the search in the
    // same way as a file that cannot be opened.
    if (sPointer.isEmpty() || !cFile.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString sLine = QTextStream(&cFile).readLine();
    if (sLine.isEmpty())
        return false;
    // Without "=" indexOf gives -1, so mid(0) keeps the whole line. A line such as folder =
    // "D:/Help/" ends up as D:/Help/ after the trimming and the removal of the quotes.
    QString sFolder = sLine.mid(sLine.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (sFolder.startsWith(QLatin1Char('"')))
        sFolder.remove(0, 1);
    if (!sFolder.isEmpty() && sFolder.endsWith(QLatin1Char('"')))
        sFolder.chop(1);
    outFolder = sFolder;
    return true;
}

QUrl InstalledHelpUrl(const QString &sHelpID)
{
    QString sPath;
    if (InstalledHelpFolder(sPath))
    {
        const Preferences *pPreferences = Kernel()->Preferences();
        // The language value is joined directly to the folder, with no separator between them:
        // "D:/Help/" and a value "xyz" lead to "D:/Help/xyz/index.html".
        if (pPreferences)
            sPath += pPreferences->langhelp.Value();
        if (sHelpID.isEmpty())
            sPath += QStringLiteral("/index.html");
        else
        {
            QString sPage;
            if (!HelpItemPage(sHelpID, sPage))
                return QUrl();
            sPath += sPage;
        }
        // A missing page falls through to the same message as a missing pointer file, which is why
        // the text mentions both the installation and the language setting.
        if (QFile::exists(sPath))
            return QUrl::fromLocalFile(sPath);
    }
    const QString sDownload = HelpLink(QStringLiteral("helpdownload"));
    ShowLocationError(
        HelpText("<html>Kalvex Help does not appear to be installed on this computer<br>or the Help Language setting is "
                  "incorrect in the Help preferences.<p>You can install the help from here:<p><a "
                  "href=\"%1-enu\">%2-enu</a><p>Confirm that the Help Language preference is set correctly "
                  "here:<p>%3</html>",
                  s_pDownloadComment)
            .arg(sDownload, sDownload, HelpText("Windows>Preferences>Help")));
    return QUrl();
}

QUrl CustomHelpUrl(const QString &sHelpID)
{
    const Preferences *pPreferences = Kernel()->Preferences();
    QString sPath = pPreferences ? pPreferences->helplocation.Value() : QString();
    const bool bEmpty = sPath.isEmpty();
    if (!bEmpty && !sPath.endsWith(QLatin1Char('/')) && !sPath.endsWith(QLatin1Char('\\')))
        sPath += sPath.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
    const bool bWeb = sPath.startsWith(QLatin1String("http://")) || sPath.startsWith(QLatin1String("https://"));
    if (sHelpID.isEmpty())
        sPath += QStringLiteral("index.html");
    else
    {
        QString sPage;
        if (!HelpItemPage(sHelpID, sPage))
            return QUrl();
        // The stored pages begin with a separator that a typed location already ends with.
        sPath += sPage.mid(1);
    }
    // Web addresses leave before the file test below, which could not find them on disk.
    if (bWeb)
        return QUrl(sPath);
    // A path that begins with two backslashes, or one built from an empty location, is returned
    // without having to exist; other paths must name an existing file.
    if (sPath.startsWith(QLatin1String("\\\\")) || QFile::exists(sPath) || bEmpty)
        return QUrl::fromLocalFile(sPath);
    const QString sDownload = HelpLink(QStringLiteral("helpdownload"));
    ShowLocationError(
        HelpText("<html>Kalvex Help cannot be found at the specified path:<p>%1<p>Confirm that the Help is installed at "
                  "the specified path.<br>If required, you can download and install the Help from here:<p><a "
                  "href=\"%2-enu\">%3-enu</a><p>If this computer has internet access you can view the Help by setting "
                  "the Help Location preference to Orvantis Web Site.</html>",
                  s_pDownloadComment)
            .arg(sPath, sDownload, sDownload));
    return QUrl();
}

} // namespace

QUrl HelpUrl(const QString &sHelpID)
{
    const Preferences *pPreferences = Kernel()->Preferences();
    // Without preferences the type counts as 0, the online help. Values other than 0 and 1 lead to
    // the custom location.
    const int iType = pPreferences ? pPreferences->helptype.Value() : 0;
    if (iType == 0)
        return OnlineHelpUrl(sHelpID);
    if (iType == 1)
        return InstalledHelpUrl(sHelpID);
    return CustomHelpUrl(sHelpID);
}

QString HelpLink(const QString &sName)
{
    return AppResourceLink(sName);
}

QString WhatsThisText(const QString &sID)
{
    QFile cFile(QStringLiteral("%1/%2.html").arg(s_sWhatsThisFolder, sID));
    if (!cFile.open(QIODevice::ReadOnly))
        return QString();
    // Each byte becomes the character of the same code, so characters beyond Latin-1 have to be
    // written as HTML entities in these files. An empty result can mean an unreadable file or an
    // empty one.
    return QString::fromLatin1(cFile.readAll());
}

} // namespace kalvex::detail
