#pragma once
// The frames of one movie recording: a new owner-only folder in the temporary folder, one
// PNG file per grab written by a task on the global thread pool, and the copy and clean-up
// at the end. Every task's future is kept, so copying, encoding and cleaning wait for the
// frames still being written instead of reading or deleting half-written files.
// Thread-safety: GUI thread only; the frame tasks share nothing with it but their result.

#include <QtCore/QDateTime>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QImage>

namespace kalvex::detail {

class MovieFrameStore
{
public:
    MovieFrameStore() = default;
    /// Waits for the frame tasks; the files stay (`Clean` removes them).
    ~MovieFrameStore();
    MovieFrameStore(const MovieFrameStore &) = delete;
    MovieFrameStore &operator=(const MovieFrameStore &) = delete;

    /// The recording folder's name for the local time: "'kalvex-rec'.yyyy-MM-dd.hhmm".
    static QString FolderName(const QDateTime &cNow);
    /// Makes the recording folder in the base folder, readable by the owner only. False when
    /// a folder of that name exists already (it is never reused) or cannot be made.
    bool Create(const QString &sBaseFolder, const QDateTime &cNow);
    /// The recording folder; empty before `Create` and after `Clean`.
    QString Folder() const { return m_sFolder; }
    int FrameCount() const { return m_iFrameCount; }
    /// The path of the frame of that number: "frame_%05d.png" in the recording folder.
    QString FramePath(int iFrame) const;

    /// Numbers the next frame and writes the picture, fitted into width × height, on the
    /// global thread pool; a frame that cannot be written is logged.
    void AddFrame(const QImage &cPicture, int iWidth, int iHeight);
    /// Waits until every frame task has finished.
    void WaitForFrames();
    /// Frame tasks not finished yet.
    int PendingFrames() const;
    /// Copies the frames into the target folder, which must exist and be empty.
    bool CopyFrames(const QString &sTarget);
    /// Waits for the frames, deletes frames 1 to the frame count (missing ones are passed
    /// over) and the folder, and forgets it.
    void Clean();

private:
    QString m_sFolder;
    int m_iFrameCount = 0;
    QList<QFuture<void>> m_aFrameTasks;
};

} // namespace kalvex::detail
