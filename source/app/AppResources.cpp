#include "app/AppResources.h"

#include "Error.h"
#include "Kernel.h"
#include "Preferences.h"
#include "foundation/ApplicationVersion.h"
#include "app/KalvexApplication.h"
#include "preferences/LanguageLists.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>

namespace kalvex::detail {
namespace {

// Errors of the reader carry the main window's translation context and entry name.
[[noreturn]] void ThrowResourceError(const char *pText, const char *pFile, unsigned iLine)
{
    throw new Error(QCoreApplication::translate("Kalvex", pText), Error::ecGeneral, "Kalvex::LoadAppResources", pFile, iLine);
}

// Fills the map from the children of the current element that are named sChild, keyed by
// one attribute and valued by another; every child is skipped to its end.
void ReadPairs(QXmlStreamReader &cReader, QLatin1String sChild, QLatin1String sKey, QLatin1String sValue,
               QMap<QString, QString> &outMap)
{
    while (cReader.readNextStartElement())
    {
        if (cReader.name() == sChild)
        {
            const QXmlStreamAttributes aAttributes = cReader.attributes();
            outMap.insert(aAttributes.value(sKey).toString(), aAttributes.value(sValue).toString());
        }
        cReader.skipCurrentElement();
    }
}

// The help list from the link languages; the other lists stay the built-in ones.
QMap<QString, QString> LanguageListWithHelp(int iKind, bool bAutomatic)
{
    if (iKind != llHelp)
        return BuiltInLanguageList(iKind, bAutomatic);
    QMap<QString, QString> aList = BuiltInLanguageList(iKind, bAutomatic);
    for (const QString &sLanguage : HelpLanguages())
        aList.insert(sLanguage, sLanguage);
    return aList;
}

} // namespace

AppResourceTables &CurrentAppResources()
{
    static AppResourceTables s_cTables;
    return s_cTables;
}

void ReadAppResources(QIODevice &cDevice, AppResourceTables &cTables)
{
    QXmlStreamReader cReader(&cDevice);
    while (!cReader.atEnd() && !cReader.isStartElement())
        cReader.readNext();
    if (!cReader.isStartElement())
        return;
    if (cReader.name() != QLatin1String("APPRESOURCETABLE") ||
        cReader.attributes().value(QLatin1String("version")) != QLatin1String("1.0.0.0"))
        ThrowResourceError("The resource file AppRes.xml is not a version 1.0.0.0 file!", __FILE__, __LINE__);

    // An element of another name is not skipped: its children are read as if they stood
    // below the root, and its end tag ends the reading.
    while (cReader.readNextStartElement())
    {
        const QStringView sName = cReader.name();
        if (sName == QLatin1String("APP_TITLE"))
            cTables.m_sTitle = cReader.readElementText();
        else if (sName == QLatin1String("APP_VERSION"))
        {
            cTables.m_sVersion = cReader.readElementText();
            cTables.m_bHasVersion = true;
        }
        else if (sName == QLatin1String("APP_LINKS"))
        {
            const QString sLanguage = cReader.attributes().value(QLatin1String("language")).toString();
            QMap<QString, QString> aLinks;
            ReadPairs(cReader, QLatin1String("APP_LINK"), QLatin1String("name"), QLatin1String("path"), aLinks);
            cTables.m_aLinks.insert(sLanguage, aLinks);
        }
        else if (sName == QLatin1String("CONTEXT_HELPS"))
            ReadPairs(cReader, QLatin1String("HELPITEM"), QLatin1String("id"), QLatin1String("path"), cTables.m_aContextHelps);
    }
}

void LoadAppResources(const QString &sApplicationFolder)
{
    QFile cFile(sApplicationFolder + QStringLiteral("/AppRes.xml"));
    if (!cFile.open(QIODevice::ReadOnly | QIODevice::Text))
        ThrowResourceError("Can't find resource file AppRes.xml!", __FILE__, __LINE__);
    AppResourceTables &cTables = CurrentAppResources();
    ReadAppResources(cFile, cTables);
    if (cTables.m_bHasVersion)
        SetApplicationVersion(cTables.m_sVersion);
    // The application object lists the languages itself when there is one.
    if (!KalvexApplication::Instance())
        SetLanguageListSource(&LanguageListWithHelp);
}

QString AppResourceLink(const QString &sName)
{
    const Preferences *pPreferences = Kernel()->Preferences();
    const Attribute *pLanguage = pPreferences ? pPreferences->AttributeByID(QStringLiteral("langhelp")) : nullptr;
    if (!pLanguage)
        return QString();
    return CurrentAppResources().m_aLinks.value(pLanguage->AsString(0)).value(sName);
}

QString ContextHelpPath(const QString &sID)
{
    return CurrentAppResources().m_aContextHelps.value(sID);
}

QStringList HelpLanguages()
{
    return CurrentAppResources().m_aLinks.keys();
}

} // namespace kalvex::detail

namespace kalvex {

QString ApplicationName()
{
    return detail::CurrentAppResources().m_sTitle;
}

} // namespace kalvex
