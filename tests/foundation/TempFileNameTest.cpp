#include "foundation/TempFileName.h"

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
    for (int i = 0; i < 20; ++i)
    {
        const QString sName = TempFileName(cFolder.path(), QStringLiteral("tmp"));
        ASSERT_FALSE(sName.isEmpty());
        const QFileInfo cFile(sName);
        EXPECT_EQ(cFile.absolutePath(), QFileInfo(cFolder.path()).absoluteFilePath());
        EXPECT_TRUE(cFile.fileName().startsWith(QStringLiteral("tmp")));
        EXPECT_TRUE(cFile.fileName().endsWith(QStringLiteral(".tmp")));
        EXPECT_GT(cFile.fileName().size(), 7);
        EXPECT_TRUE(cFile.exists());
        EXPECT_EQ(cFile.size(), 0);
        const QFileDevice::Permissions eOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                                 QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        EXPECT_EQ(cFile.permissions() & eOthers, QFileDevice::Permissions());
        aNames.insert(sName);
    }
    EXPECT_EQ(aNames.size(), 20);
    // No folder, no file.
    EXPECT_TRUE(TempFileName(cFolder.filePath(QStringLiteral("missing")), QStringLiteral("tmp")).isEmpty());
    EXPECT_TRUE(TempFileName(QString(), QStringLiteral("tmp")).isEmpty());
}
