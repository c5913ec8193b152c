#pragma once
// The usage tests' own settings and data folders: every test program of the usage client
// points both settings hives and the per-user and all-users data folders into one temporary
// folder before its first test, so nothing reaches the real user's settings or folders; the
// child processes the tests start inherit it. Each test starts with both hives empty and no
// product-paths file.

#include "app/usage/UlgFolders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QString>

#include <gtest/gtest.h>

#include <memory>

namespace kalvex::test {

/// The root of the temporary folder (set once the program's environment is up).
QString UsageTestRoot();

/// The settings file of a hive, as the client opens it.
inline std::unique_ptr<QSettings> UsageHiveFile(QSettings::Scope eScope)
{
    auto pFile = std::make_unique<QSettings>(QSettings::IniFormat, eScope, QStringLiteral("Orvantis"),
                                             QStringLiteral("Usagelog"));
    pFile->setFallbacksEnabled(false);
    return pFile;
}

inline QString ProductPathsFileName()
{
    return detail::UlgUsageFolder() + QStringLiteral("ProductPaths.usagelog");
}

inline QByteArray ReadWholeFile(const QString &sFile)
{
    QFile cFile(sFile);
    return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
}

inline void WriteWholeFile(const QString &sFile, const QByteArray &aBytes)
{
    QDir().mkpath(QFileInfo(sFile).path());
    QFile cFile(sFile);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(cFile.write(aBytes), aBytes.size());
}

class UsageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(UsageTestRoot().isEmpty());
        for (QSettings::Scope eScope : {QSettings::UserScope, QSettings::SystemScope})
        {
            const std::unique_ptr<QSettings> pFile = UsageHiveFile(eScope);
            pFile->clear();
            pFile->sync();
        }
        QFile::remove(ProductPathsFileName());
    }
};

} // namespace kalvex::test
