#pragma once
// The image browser's worker: lists one image folder, makes or loads a thumbnail for every
// readable image, keeps the thumbnails in the hidden ".thumbs" folder beside the images, then
// watches the folder for entries that appear, change or disappear.

#include "gui/widgets/ImgInfo.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtCore/QThread>

#include <vector>

namespace GUI {

/// Results reach the GUI thread only as `ImgThreadAppendThumbnailEvent`s posted to the
/// parent (full scan) and as the queued signals below (watch passes); each record passes to
/// the receiver. Records of a scan that `scanFolder` or `abortScan` has replaced are dropped
/// before they are handed out.
/// A record in a queued signal that was never delivered is freed with the thread object, so the
/// receivers of the record signals live no longer than it (the parent, which owns it, does).
/// Thread-safety: the object lives on the GUI thread; only `run` and what it calls execute on
/// the worker. Connect the signals from the GUI thread with the automatic or queued type.
class ImgDirThread : public QThread
{
    Q_OBJECT

public:
    enum Mode : int32_t
    {
        Idle = 0,
        Watch = 1,
        FullScan = 2
    };

    /// The parent receives the append events of full scans.
    explicit ImgDirThread(QObject *pParent);
    ~ImgDirThread() override;

    /// The cache file of an image: "<folder>/.thumbs/<file name>.png" (a path without a folder
    /// gives ".thumbs/<file name>.png"). The whole file name is kept, so images that differ
    /// only in their suffix keep thumbnails of their own.
    static QString thumbnailPath(const QString &sImagePath);

    /// Leaves the scan in progress, then scans the folder (with its name filters, entry filter
    /// and sorting) into a box of the given size, saving made thumbnails when bSave is set.
    void scanFolder(const QDir &cFolder, int iBoxWidth, int iBoxHeight, bool bSave);
    /// Marks the scan in progress as left and sets the mode `Idle`; no record of it is handed
    /// out after this returns.
    void abortScan();
    /// Ends the thread body and waits for it; returns at once when the thread never started.
    void stopAndWait();

    bool isStopped() const;
    bool isAborted() const;
    int32_t mode() const;
    void setMode(int32_t iMode);
    QDir folder() const;
    /// The number of the current scan; records carrying another number are stale.
    uint64_t scan() const;

    // The steps of the thread body, public so that they can be driven one by one.
    /// Lists the folder with its own filters plus all directories.
    void listFolder(QFileInfoList &aTarget) const;
    void fullScan();
    void watchPass();
    /// The cached thumbnail of the file when its cache file is a PNG no older than the file.
    ImgInfo *loadCachedThumbnail(const QFileInfo &cFile) const;
    /// A thumbnail read from the file and scaled into the box; null when it cannot be read.
    ImgInfo *makeThumbnail(const QFileInfo &cFile, int iWidth, int iHeight) const;
    /// Writes the record's thumbnail into the cache; failures are not reported.
    void saveThumbnail(const QFileInfo &cFile, const ImgInfo &cInfo) const;

signals:
    void itemChanged(GUI::ImgInfo *ii);
    void itemDeleted(QString f);
    void itemAdded(GUI::ImgInfo *ii);
    void itemAdded(QString f);

protected:
    void run() override;

private slots:
    /// Runs on the GUI thread after the receivers of a queued record signal.
    void slotDelivered(GUI::ImgInfo *pInfo);

private:
    /// What the thread knew of an entry when it last looked at it.
    struct Known
    {
        QFileInfo m_cInfo;
        QString m_sPath;
        qint64 m_iSize;
        QDateTime m_cModified;
    };
    static Known KnownOf(const QFileInfo &cInfo);

    enum class Carrier
    {
        Event,
        Added,
        Changed
    };
    /// Hands the record out unless its scan is over; deletes it otherwise.
    void handOut(ImgInfo *pInfo, Carrier eCarrier);
    /// The record made from the file, saved into the cache when the save flag is set.
    ImgInfo *freshRecord(const QFileInfo &cFile);
    bool leaving() const;
    void rebuildIndex();

    mutable QMutex m_cLock; // guards everything up to the pending records
    bool m_bSave = true;
    int32_t m_iMode = Idle;
    bool m_bStop = false;
    bool m_bAbort = false;
    QDir m_cFolder;
    int m_iBoxWidth = 0;
    int m_iBoxHeight = 0;
    uint64_t m_iScan = 0;
    QSet<ImgInfo *> m_aPending; ///< records in queued signals not yet delivered
    bool m_bReleaseConnected = false;

    // The worker's own.
    std::vector<Known> m_aKnown;
    QHash<QString, size_t> m_aKnownIndex;
    uint64_t m_iWorkScan = 0;
};

} // namespace GUI
