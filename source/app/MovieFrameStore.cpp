/*
 * Keeps the numbered picture files of one recording on disk while worker threads write them. Each
 * added frame gets its number and path on the calling thread, and the task receives only copies,
 * so it never touches the store. Copying and cleaning first wait for the tasks, and cleaning
 * relies on the frame count to know which files to delete.
 */
#include "app/MovieFrameStore.h"

#include "FolderCopy.h"
#include "Kernel.h"
#include "app/MovieEncoding.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThreadPool>

namespace kalvex::detail {

namespace {

void WriteFrame(const QImage &cPicture, const QString &sPath, int iWidth, int iHeight)
{
    // The task returns nothing, so a failed write shows up only in the log; the frame's number
    // stays used.
    if (!SaveMovieFrame(cPicture, sPath, iWidth, iHeight))
        Kernel()->Log(QStringLiteral("Movie frame could not be written: %1\n").arg(sPath));
}

} // namespace

MovieFrameStore::~MovieFrameStore()
{
    WaitForFrames();
}

QString MovieFrameStore::FolderName(const QDateTime &cNow)
{
    // The quotes keep the name literal; unquoted, its "a" would be formatted as am or pm.
    return cNow.toString(QStringLiteral("'kalvex-rec'.yyyy-MM-dd.hhmm"));
}

bool MovieFrameStore::Create(const QString &sBaseFolder, const QDateTime &cNow)
{
    const QString sFolder = QDir(sBaseFolder).filePath(FolderName(cNow));
    // mkdir fails on an existing name, so a folder someone else made is never written into.
    if (QFileInfo::exists(sFolder) ||
        !QDir().mkdir(sFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return false;
    m_sFolder = sFolder;
    m_iFrameCount = 0;
    return true;
}

QString MovieFrameStore::FramePath(int iFrame) const
{
    return QDir(m_sFolder).filePath(QString::asprintf("frame_%05d.png", iFrame));
}

void MovieFrameStore::AddFrame(const QImage &cPicture, int iWidth, int iHeight)
{
    // Raised before the path is built, so the first frame is number 1, where the encoder's input
    // begins.
    ++m_iFrameCount;
    // Finished tasks are dropped so the list stays as long as the queue.
    m_aFrameTasks.removeIf([](const QFuture<void> &cTask) { return cTask.isFinished(); });
    m_aFrameTasks.append(QtConcurrent::run(QThreadPool::globalInstance(), &WriteFrame, cPicture, FramePath(m_iFrameCount),
                                           iWidth, iHeight));
}

void MovieFrameStore::WaitForFrames()
{
    for (QFuture<void> &cTask : m_aFrameTasks)
        cTask.waitForFinished();
    m_aFrameTasks.clear();
}

int MovieFrameStore::PendingFrames() const
{
    int iPending = 0;
    for (const QFuture<void> &cTask : m_aFrameTasks)
        iPending += cTask.isFinished() ? 0 : 1;
    return iPending;
}

bool MovieFrameStore::CopyFrames(const QString &sTarget)
{
    // Without the wait, the copy could miss frames or take half-written ones.
    WaitForFrames();
    return QFileInfo(sTarget).isDir() && QCopyDirFiles(m_sFolder, sTarget, true);
}

void MovieFrameStore::Clean()
{
    WaitForFrames();
    // Makes a second call harmless; with an empty folder the frame paths would point into the
    // current folder.
    if (m_sFolder.isEmpty())
        return;
    for (int i = 1; i <= m_iFrameCount; ++i)
        QFile::remove(FramePath(i));
    // Removes only an empty folder, so a file that is not one of the numbered frames keeps it in
    // place.
    QDir().rmdir(m_sFolder);
    m_sFolder.clear();
    m_iFrameCount = 0;
}

} // namespace kalvex::detail
