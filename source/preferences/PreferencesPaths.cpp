#include "Preferences.h"

#include "objectmodel/ApplicationServices.h"
#include "preferences/RestartNotices.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>

namespace kalvex {
namespace {

// Entry names of the paths file, in the order they are written.
const QString s_sSettingsPath = QStringLiteral("SettingsPath");
const QString s_sDataPath = QStringLiteral("DataPath");
const QString s_sLangUI = QStringLiteral("LangUI");
const QString s_sLangHelp = QStringLiteral("LangHelp");
const QString s_sLocale = QStringLiteral("Locale");

// Clears the loading flag however reading ends.
struct LoadingPathsFlag
{
    explicit LoadingPathsFlag(bool &bFlag) : m_bFlag(bFlag) { m_bFlag = true; }
    ~LoadingPathsFlag() { m_bFlag = false; }
    bool &m_bFlag;
};

} // namespace

void Preferences::ProcessLine(const QString &sLine, QString &sKey, QString &sValue)
{
    sKey.clear();
    sValue.clear();
    const qsizetype iColon = sLine.indexOf(QLatin1Char(':'));
    if (iColon < 0)
        return;
    sKey = sLine.left(iColon);
    sValue = sLine.mid(iColon + 1).trimmed();
}

bool Preferences::LoadPaths()
{
    bool bSettingsMissing = true;
    bool bDataMissing = true;
    QFile cFile(m_dVersionFolder.filePath(QStringLiteral("paths")));
    if (cFile.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        // Language changes read here neither rewrite the file nor tell the user to restart.
        LoadingPathsFlag cLoading(m_bLoadingPaths);
        QTextStream cText(&cFile);
        QString sKey;
        QString sValue;
        while (!cText.atEnd())
        {
            const QString sLine = cText.readLine();
            if (sLine.isEmpty())
                continue;
            ProcessLine(sLine, sKey, sValue);
            if (sKey == s_sSettingsPath && QFileInfo(sValue).isDir())
            {
                settingspath = sValue;
                bSettingsMissing = false;
            }
            else if (sKey == s_sDataPath && QFileInfo(sValue).isDir())
            {
                datapath = sValue;
                bDataMissing = false;
            }
            else if (sKey == s_sLangUI)
            {
                langui.SetValue(sValue, 0);
                detail::ApplicationServices::Current().SetInterfaceLanguage(sValue);
                detail::CurrentRestartNotices().m_sLanguageInUse = sValue;
            }
            else if (sKey == s_sLangHelp)
                langhelp.SetValue(sValue, 0);
            else if (sKey == s_sLocale)
                locale.SetValue(sValue, 0);
        }
    }
    return bSettingsMissing || bDataMissing;
}

void Preferences::SavePaths()
{
    // Written beside and renamed into place, so that a failed write keeps the previous file.
    QSaveFile cFile(m_dVersionFolder.filePath(QStringLiteral("paths")));
    if (!cFile.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream cText(&cFile);
    const auto WriteEntry = [&cText](const QString &sName, const QString &sValue) {
        cText << sName << QStringLiteral(": ") << sValue << '\n';
    };
    WriteEntry(s_sSettingsPath, settingspath.Value());
    WriteEntry(s_sDataPath, datapath.Value());
    WriteEntry(s_sLangUI, langui.Value());
    WriteEntry(s_sLangHelp, langhelp.Value());
    WriteEntry(s_sLocale, locale.Value());
    cText.flush();
    cFile.commit();
}

} // namespace kalvex
