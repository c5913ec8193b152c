/*
 * Exercises TempFileName through the files it leaves on disk: their folder, name, size and access
 * rights, and what comes back when the requested folder cannot serve. An empty returned string
 * stands for failure, so the tests check for it before looking at the path.
 */
#include "foundation/TempFileName.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace kalvex;

TEST(TempFileName, MakesNewOwnerOnlyFilesNamedByPrefixAndSuffix)
{
    QTemporaryDir cFolder;
    QSet<QString> aNames;
    for (int i = 0; i < 100; ++i)
    {
        const QString sName = TempFileName(cFolder.path(), QStringLiteral("tmp"));
        ASSERT_FALSE(sName.isEmpty());
        const QFileInfo cFile(sName);
        EXPECT_EQ(cFile.absolutePath(), QFileInfo(cFolder.path()).absoluteFilePath());
        EXPECT_TRUE(cFile.fileName().startsWith(QStringLiteral("tmp")));
        EXPECT_TRUE(cFile.fileName().endsWith(QStringLiteral(".tmp")));
        // The prefix "tmp" and the suffix ".tmp" take 7 characters together, so a longer name has
        // something between them that tells files apart.
        EXPECT_GT(cFile.fileName().size(), 7);
        EXPECT_TRUE(cFile.exists());
        EXPECT_EQ(cFile.size(), 0);
        const QFileDevice::Permissions eOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                                 QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        EXPECT_EQ(cFile.permissions() & eOthers, QFileDevice::Permissions());
        aNames.insert(sName);
    }
    // A set drops duplicates, so 100 entries mean that no name came back twice.
    EXPECT_EQ(aNames.size(), 100);
}

TEST(TempFileName, MissingFolderGivesWayToTheSystemTemporaryFolder)
{
    QTemporaryDir cFolder;
    for (const QString &sFolder : {cFolder.filePath(QStringLiteral("missing")), QString()})
    {
        const QString sName = TempFileName(sFolder, QStringLiteral("kvxtest"));
        ASSERT_FALSE(sName.isEmpty());
        EXPECT_EQ(QFileInfo(sName).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        // The file lies outside cFolder, whose clean-up would not reach it, so it is removed by
        // hand.
        EXPECT_TRUE(QFile::remove(sName));
    }
    EXPECT_FALSE(QFileInfo::exists(cFolder.filePath(QStringLiteral("missing"))));
    // A folder where nothing can be created, not even by the superuser.
    EXPECT_TRUE(TempFileName(QStringLiteral("/proc"), QStringLiteral("tmp")).isEmpty());
}
