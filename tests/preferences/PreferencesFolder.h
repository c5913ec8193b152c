#pragma once
// Runs a test in a fresh working folder with the template folder settled, the class template
// of the preferences forgotten and every start-up switch off, so each node is built as on a
// first start in that folder.

#include "Preferences.h"
#include "Template.h"
#include "app/StartupSwitches.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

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
    }
    ~PreferencesFolder() override
    {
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

    QTemporaryDir m_cFolder;
    QString m_sPrevious;
};

} // namespace kalvex::test
