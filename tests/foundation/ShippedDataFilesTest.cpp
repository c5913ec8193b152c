#include "foundation/ShippedDataFiles.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

void Write(const QString &sPath, const QByteArray &aText, const QDateTime &cTime = QDateTime())
{
    QDir().mkpath(QFileInfo(sPath).path());
    QFile cFile(sPath);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write(aText);
    cFile.flush();
    if (cTime.isValid())
    {
        ASSERT_TRUE(cFile.setFileTime(cTime, QFileDevice::FileModificationTime));
    }
}

QByteArray Read(const QString &sPath)
{
    QFile cFile(sPath);
    return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray("<missing>");
}

} // namespace

// A fresh data folder receives the shipped trees with their sub-folders; other shipped folders
// stay where they are. An older copy is replaced, a newer one (the user's own) is kept.
TEST(ShippedDataFiles, BringsMissingAndOlderFilesAndKeepsNewerOnes)
{
    QTemporaryDir cProgram, cData;
    const QString sProgram = cProgram.path(), sData = cData.path();
    const QDateTime cShipped = QDateTime::currentDateTime().addDays(-1);
    Write(sProgram + "/Effects/texturemixer.bin", "mixer", cShipped);
    Write(sProgram + "/Shaders/TexturePaint/paint_vp.bin", "paint", cShipped);
    Write(sProgram + "/Shaders/ColorCorrect.bin", "new colour", cShipped);
    Write(sProgram + "/Shaders/Tonemapping/filmic.bin", "new tones", cShipped);
    Write(sProgram + "/Icons/appIcon.png", "icon", cShipped);
    Write(sData + "/Shaders/ColorCorrect.bin", "old colour", cShipped.addDays(-1));
    Write(sData + "/Shaders/Tonemapping/filmic.bin", "edited tones", cShipped.addSecs(60));

    EXPECT_EQ(detail::CopyShippedDataFiles(sProgram, sData), 0);

    EXPECT_EQ(Read(sData + "/Effects/texturemixer.bin"), "mixer");
    EXPECT_EQ(Read(sData + "/Shaders/TexturePaint/paint_vp.bin"), "paint");
    EXPECT_EQ(Read(sData + "/Shaders/ColorCorrect.bin"), "new colour");
    EXPECT_EQ(Read(sData + "/Shaders/Tonemapping/filmic.bin"), "edited tones");
    EXPECT_FALSE(QFileInfo::exists(sData + "/Icons/appIcon.png"));
    EXPECT_FALSE(QFileInfo::exists(sData + "/Effects/texturemixer.bin.partial"));

    // A second start finds everything current and copies nothing over the user's edit.
    Write(sData + "/Effects/texturemixer.bin", "user mixer");
    EXPECT_EQ(detail::CopyShippedDataFiles(sProgram, sData), 0);
    EXPECT_EQ(Read(sData + "/Effects/texturemixer.bin"), "user mixer");
}

// A data folder that is the program's own folder, or one that cannot be written, is reported
// and left as it is.
TEST(ShippedDataFiles, SameFolderAndUnwritableFolder)
{
    QTemporaryDir cProgram;
    const QString sProgram = cProgram.path();
    Write(sProgram + "/Shaders/a.bin", "a");
    EXPECT_EQ(detail::CopyShippedDataFiles(sProgram, sProgram + "/."), 0);
    EXPECT_EQ(Read(sProgram + "/Shaders/a.bin"), "a");

    Write(sProgram + "/blocker", "a file where the data folder should be");
    EXPECT_EQ(detail::CopyShippedDataFiles(sProgram, sProgram + "/blocker/data"), 1);
    EXPECT_EQ(detail::CopyShippedDataFiles(QString(), sProgram + "/data"), 0);
}
