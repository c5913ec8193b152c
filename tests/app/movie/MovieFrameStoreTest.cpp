// The recording folder and its frames: name, owner-only creation that never reuses a
// folder, frames written on the pool and waited for, copy rules and the clean-up.
#include "app/MovieFrameStore.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

namespace kalvex::detail {
namespace {

// Takes MovieFrameStore through its life inside temporary folders. Create() makes a folder named
// after the given time, AddFrame() hands pictures over to be written in the background,
// WaitForFrames() has to return before the files are looked at, CopyFrames() exports them and
// Clean() removes the folder. The fixed time makes the folder name predictable; it stops at the
// minute, so the 42 seconds do not appear in it.
const QDateTime s_cNow(QDate(2026, 12, 17), QTime(19, 5, 42));

TEST(MovieFrameStore, FolderIsNewAndOwnerOnly)
{
    EXPECT_EQ(MovieFrameStore::FolderName(s_cNow), QStringLiteral("kalvex-rec.2026-12-17.1905"));
    QTemporaryDir cTemp;
    ASSERT_TRUE(cTemp.isValid());
    MovieFrameStore cStore;
    ASSERT_TRUE(cStore.Create(cTemp.path(), s_cNow));
    const QFileInfo cFolder(cStore.Folder());
    EXPECT_TRUE(cFolder.isDir());
    // The mask leaves only the group and other bits, and none of them may be set.
    EXPECT_EQ(cFolder.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                       QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    // A second recording in the same minute does not write into the first one's folder.
    MovieFrameStore cSecond;
    // The same minute gives the same name, so Create() fails, and the failed store must not report
    // the folder of the first one.
    EXPECT_FALSE(cSecond.Create(cTemp.path(), s_cNow));
    EXPECT_TRUE(cSecond.Folder().isEmpty());
}

TEST(MovieFrameStore, FramesAreWrittenCopiedAndCleaned)
{
    QTemporaryDir cTemp;
    MovieFrameStore cStore;
    ASSERT_TRUE(cStore.Create(cTemp.path(), s_cNow));
    QImage cPicture(64, 48, QImage::Format_RGB32);
    cPicture.fill(Qt::green);
    for (int i = 0; i < 5; ++i)
        cStore.AddFrame(cPicture, 32, 24);
    EXPECT_EQ(cStore.FrameCount(), 5);
    // Until this returns, a frame file may be missing or half written, though FrameCount() already
    // counts it.
    cStore.WaitForFrames();
    EXPECT_EQ(cStore.PendingFrames(), 0);
    EXPECT_TRUE(QFileInfo(cStore.FramePath(1)).fileName() == QStringLiteral("frame_00001.png"));
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(QImage(cStore.FramePath(i)).size(), QSize(32, 24)) << i;

    const QString sMissing = cTemp.filePath(QStringLiteral("missing"));
    // A target that does not exist is refused and not created.
    EXPECT_FALSE(cStore.CopyFrames(sMissing));
    EXPECT_FALSE(QFileInfo::exists(sMissing));
    const QString sFull = cTemp.filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkdir(sFull));
    QFile cOther(QDir(sFull).filePath(QStringLiteral("keep.txt")));
    ASSERT_TRUE(cOther.open(QIODevice::WriteOnly));
    cOther.close();
    EXPECT_FALSE(cStore.CopyFrames(sFull));
    // The one file is still "keep.txt": a refused copy must not leave some of the frames behind.
    EXPECT_EQ(QDir(sFull).entryList(QDir::Files).size(), 1);
    const QString sEmpty = cTemp.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkdir(sEmpty));
    EXPECT_TRUE(cStore.CopyFrames(sEmpty));
    EXPECT_EQ(QDir(sEmpty).entryList(QDir::Files).size(), 5);

    // Clean() empties Folder(), so the path is kept here to check the disk afterwards.
    const QString sFolder = cStore.Folder();
    cStore.Clean();
    EXPECT_FALSE(QFileInfo::exists(sFolder));
    EXPECT_TRUE(cStore.Folder().isEmpty());
    // The exported frames are files of their own and outlive the recording folder.
    EXPECT_EQ(QDir(sEmpty).entryList(QDir::Files).size(), 5);
}

TEST(MovieFrameStore, FrameThatCannotBeWrittenIsLogged)
{
    QTemporaryDir cTemp;
    MovieFrameStore cStore;
    ASSERT_TRUE(cStore.Create(cTemp.path(), s_cNow));
    // With the folder removed behind the store's back, the write must fail. rmdir() works here
    // because no frame has been added yet.
    ASSERT_TRUE(QDir().rmdir(cStore.Folder()));
    test::LogCapture cLog;
    cStore.AddFrame(QImage(8, 8, QImage::Format_RGB32), 8, 8);
    cStore.WaitForFrames();
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Movie frame could not be written: %1\n").arg(cStore.FramePath(1))));
    cStore.Clean();
}

} // namespace
} // namespace kalvex::detail
