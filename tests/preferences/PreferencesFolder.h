#pragma once
// Runs a test in a fresh working folder with the template folder settled, the class template
// of the preferences forgotten, every start-up switch off, the user's documents folder inside
// the working folder, none of the folder environment variables set and both restart notices
// still to show, so each node is built as on a first start in that folder.

#include "Preferences.h"
#include "Template.h"
#include "foundation/ApplicationVersion.h"
#include "foundation/DocumentsFolder.h"
#include "foundation/StartupSwitches.h"
#include "preferences/RestartNotices.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace kalvex::test {

struct PreferencesFolder : testing::Test
{
    PreferencesFolder()
    {
        m_sPrevious = QDir::currentPath();
        QDir::setCurrent(m_cFolder.path());
        Template::SetFolderSettled(true);
        Preferences::StaticClass()->ClassTemplate()->Clear();
        detail::SetStartupSwitches({});
        m_sDocuments = m_cFolder.filePath(QStringLiteral("Documents"));
        detail::SetDocumentsFolder(m_sDocuments);
        for (size_t i = 0; i < s_aVariables.size(); ++i)
        {
            m_aSetVariables[i] = qEnvironmentVariableIsSet(s_aVariables[i]);
            m_aVariables[i] = qgetenv(s_aVariables[i]);
            qunsetenv(s_aVariables[i]);
        }
        detail::CurrentRestartNotices() = {};
    }
    ~PreferencesFolder() override
    {
        detail::CurrentRestartNotices() = {};
        for (size_t i = 0; i < s_aVariables.size(); ++i)
            if (m_aSetVariables[i])
                qputenv(s_aVariables[i], m_aVariables[i]);
            else
                qunsetenv(s_aVariables[i]);
        detail::SetDocumentsFolder(QString());
        detail::SetStartupSwitches({});
        Preferences::StaticClass()->ClassTemplate()->Clear();
        Template::SetFolderSettled(false);
        QDir::setCurrent(m_sPrevious);
    }

    /// Writes "Templates/Preferences.xml" with the given attribute elements.
    void WriteTemplate(const char *pAttributes)
    {
        QDir().mkpath(QStringLiteral("Templates"));
        QFile cFile(QStringLiteral("Templates/Preferences.xml"));
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        cFile.write("<node tr=\"kalvex::Preferences\">\n");
        cFile.write(pAttributes);
        cFile.write("</node>\n");
    }

    /// Writes a class template that names one key only, so that the first node of a test does
    /// not lay out the template (with its values) for the nodes built after it.
    void WriteNeutralTemplate() { WriteTemplate("<attribute id=\"gridsize\" name=\"gridsize\"/>\n"); }

    /// The version folder below the documents folder.
    QString VersionFolder() const;

    static constexpr std::array<const char *, 3> s_aVariables = {"KALVEX_SETTINGS_PATH", "KALVEX_DATA_PATH",
                                                                  "KALVEX_WORKING_FILES_PATH"};

    QTemporaryDir m_cFolder;
    QString m_sPrevious;
    QString m_sDocuments;
    std::array<bool, 3> m_aSetVariables{};
    std::array<QByteArray, 3> m_aVariables;
};

inline QString PreferencesFolder::VersionFolder() const
{
    return m_sDocuments + QStringLiteral("/Kalvex/") + detail::ApplicationVersionFolder();
}

} // namespace kalvex::test
