#include "gui/widgets/ImgDirThread.h"

#include "gui/widgets/ImgThreadEvent.h"
#include "image/QKvImage.h"
#include "objectmodel/LoadTimeObjects.h"
#include "objectmodel/NodeListLock.h"

#include "Error.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMutexLocker>
#include <QtCore/QStringList>

#include <exception>
#include <memory>
#include <utility>

namespace GUI {

namespace {

/// The suffixes Qt's own readers take; every other file goes to the application's image.
bool ReadByQt(const QString &sSuffix)
{
    static const QStringList s_aSuffixes{
        QStringLiteral("png"), QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("mng"), QStringLiteral("svg"), QStringLiteral("pbm"), QStringLiteral("ppm"),
        QStringLiteral("xbm"), QStringLiteral("xpm"), QStringLiteral("gif")};
    return s_aSuffixes.contains(sSuffix.toLower());
}

} // namespace

ImgDirThread::ImgDirThread(QObject *pParent) : QThread(pParent)
{
    qRegisterMetaType<GUI::ImgInfo *>();
    // Made before any receiver connects, so that it runs first of the receivers of a record;
    // a record it has seen go by belongs to the receivers from then on.
    connect(this, qOverload<GUI::ImgInfo *>(&ImgDirThread::itemAdded), this, &ImgDirThread::slotDelivered,
            Qt::QueuedConnection);
    connect(this, &ImgDirThread::itemChanged, this, &ImgDirThread::slotDelivered, Qt::QueuedConnection);
}

ImgDirThread::~ImgDirThread()
{
    stopAndWait();
    // Records of queued signals that were never delivered.
    qDeleteAll(m_aPending);
}

QString ImgDirThread::thumbnailPath(const QString &sImagePath)
{
    const qsizetype iSlash = sImagePath.lastIndexOf(QLatin1Char('/'));
    return QStringLiteral("%1%2%3%4.png")
        .arg(sImagePath.left(iSlash + 1), kalvex::detail::s_sThumbnailFolder, QString(QDir::separator()),
             sImagePath.mid(iSlash + 1));
}

void ImgDirThread::scanFolder(const QDir &cFolder, int iBoxWidth, int iBoxHeight, bool bSave)
{
    abortScan();
    QMutexLocker cLock(&m_cLock);
    m_iBoxWidth = iBoxWidth;
    m_bSave = bSave;
    m_iBoxHeight = iBoxHeight;
    m_cFolder = cFolder;
    m_iMode = FullScan;
}

void ImgDirThread::abortScan()
{
    {
        QMutexLocker cLock(&m_cLock);
        m_bAbort = true;
        m_iMode = Idle;
        ++m_iScan;
    }
    while (mode() != Idle)
        QThread::usleep(100);
}

void ImgDirThread::stopAndWait()
{
    {
        QMutexLocker cLock(&m_cLock);
        m_bStop = true;
    }
    wait();
}

bool ImgDirThread::isStopped() const
{
    QMutexLocker cLock(&m_cLock);
    return m_bStop;
}

bool ImgDirThread::isAborted() const
{
    QMutexLocker cLock(&m_cLock);
    return m_bAbort;
}

int32_t ImgDirThread::mode() const
{
    QMutexLocker cLock(&m_cLock);
    return m_iMode;
}

void ImgDirThread::setMode(int32_t iMode)
{
    QMutexLocker cLock(&m_cLock);
    m_iMode = iMode;
}

QDir ImgDirThread::folder() const
{
    QMutexLocker cLock(&m_cLock);
    return m_cFolder;
}

uint64_t ImgDirThread::scan() const
{
    QMutexLocker cLock(&m_cLock);
    return m_iScan;
}

bool ImgDirThread::leaving() const
{
    QMutexLocker cLock(&m_cLock);
    return m_bStop || m_bAbort;
}

void ImgDirThread::run()
{
    while (!isStopped())
    {
        switch (mode())
        {
        case Watch:
            watchPass();
            break;
        case FullScan:
            fullScan();
            break;
        default:
            break;
        }
        // A new scan or a stop ends the pause at once; an abort with nothing to follow it
        // does not, so an idle thread does not spin.
        for (int i = 0; i < 10; ++i)
        {
            if (isStopped() || (isAborted() && mode() != Idle))
                break;
            QThread::usleep(1000);
        }
    }
}

void ImgDirThread::listFolder(QFileInfoList &aTarget) const
{
    const QDir cFolder = folder();
    aTarget = cFolder.entryInfoList(cFolder.nameFilters(), cFolder.filter() | QDir::AllDirs, cFolder.sorting());
}

ImgDirThread::Known ImgDirThread::KnownOf(const QFileInfo &cInfo)
{
    return Known{cInfo, cInfo.absoluteFilePath(), cInfo.size(), cInfo.lastModified()};
}

void ImgDirThread::rebuildIndex()
{
    m_aKnownIndex.clear();
    m_aKnownIndex.reserve(qsizetype(m_aKnown.size()));
    for (size_t i = 0; i < m_aKnown.size(); ++i)
        m_aKnownIndex.insert(m_aKnown[i].m_sPath, i);
}

void ImgDirThread::fullScan()
{
    int iWidth, iHeight;
    bool bSave;
    {
        QMutexLocker cLock(&m_cLock);
        m_bAbort = false;
        m_iWorkScan = m_iScan;
        iWidth = m_iBoxWidth;
        iHeight = m_iBoxHeight;
        bSave = m_bSave;
    }
    QFileInfoList aListing;
    listFolder(aListing);
    // Unreadable entries stay out, so that they count as new once they can be read.
    m_aKnown.clear();
    for (const QFileInfo &cEntry : std::as_const(aListing))
        if (cEntry.isReadable())
            m_aKnown.push_back(KnownOf(cEntry));
    rebuildIndex();

    for (const Known &cKnown : std::as_const(m_aKnown))
    {
        if (leaving())
            break;
        const QFileInfo &cEntry = cKnown.m_cInfo;
        if (cEntry.isDir())
            continue;
        ImgInfo *pInfo = loadCachedThumbnail(cEntry);
        if (!pInfo)
        {
            pInfo = makeThumbnail(cEntry, iWidth, iHeight);
            if (!pInfo)
                continue;
            if (bSave)
                saveThumbnail(cEntry, *pInfo);
        }
        pInfo->scan = m_iWorkScan;
        handOut(pInfo, Carrier::Event);
    }

    // One hold of the lock, so that an abort that has just set Idle is never overwritten.
    QMutexLocker cLock(&m_cLock);
    if (!m_bStop && !m_bAbort)
        m_iMode = Watch;
}

ImgInfo *ImgDirThread::freshRecord(const QFileInfo &cFile)
{
    int iWidth, iHeight;
    bool bSave;
    {
        QMutexLocker cLock(&m_cLock);
        iWidth = m_iBoxWidth;
        iHeight = m_iBoxHeight;
        bSave = m_bSave;
    }
    ImgInfo *pInfo = makeThumbnail(cFile, iWidth, iHeight);
    if (pInfo)
    {
        if (bSave)
            saveThumbnail(cFile, *pInfo);
        pInfo->scan = m_iWorkScan;
    }
    return pInfo;
}

void ImgDirThread::watchPass()
{
    {
        QMutexLocker cLock(&m_cLock);
        m_bAbort = false;
        m_iWorkScan = m_iScan;
    }
    QFileInfoList aListing;
    listFolder(aListing);
    QSet<QString> aListed;
    aListed.reserve(aListing.size());
    std::vector<Known> aAdded;
    bool bLeft = false;
    for (const QFileInfo &cEntry : std::as_const(aListing))
    {
        const QString sPath = cEntry.absoluteFilePath();
        aListed.insert(sPath);
        const auto iKnown = m_aKnownIndex.constFind(sPath);
        if (iKnown != m_aKnownIndex.constEnd())
        {
            // Compared with what the thread saw last; only a change costs the settling pause.
            Known &cKnown = m_aKnown[*iKnown];
            if (cKnown.m_iSize != cEntry.size() || cKnown.m_cModified != cEntry.lastModified())
            {
                if (cEntry.isDir())
                    cKnown = KnownOf(cEntry); // its time follows its contents; only its coming and going count
                else
                {
                    QThread::usleep(30000);
                    const QFileInfo cFresh(sPath);
                    if (cFresh.size() == cEntry.size()) // else still being written: met again next pass
                    {
                        cKnown = KnownOf(cFresh);
                        if (ImgInfo *pInfo = freshRecord(cFresh))
                            handOut(pInfo, Carrier::Changed);
                    }
                }
            }
        }
        else
        {
            QThread::usleep(30000);
            const QFileInfo cFresh(sPath);
            if (cFresh.size() == cEntry.size() && cFresh.isReadable())
            {
                if (cFresh.isDir())
                {
                    QMutexLocker cLock(&m_cLock);
                    if (m_iWorkScan == m_iScan && !m_bStop)
                        emit itemAdded(cFresh.absoluteFilePath());
                }
                else if (ImgInfo *pInfo = freshRecord(cFresh))
                    handOut(pInfo, Carrier::Added);
                // Also without a record, so that a file that is no image is tried again only
                // once it changes.
                aAdded.push_back(KnownOf(cFresh));
            }
        }
        if (leaving())
        {
            bLeft = true;
            break;
        }
    }
    for (Known &cAdded : aAdded)
        m_aKnown.push_back(std::move(cAdded));
    if (bLeft)
    {
        rebuildIndex();
        return;
    }

    std::vector<Known> aKept;
    aKept.reserve(m_aKnown.size());
    size_t i = 0;
    for (; i < m_aKnown.size(); ++i)
    {
        if (aListed.contains(m_aKnown[i].m_sPath))
            aKept.push_back(std::move(m_aKnown[i]));
        else
        {
            QMutexLocker cLock(&m_cLock);
            if (m_iWorkScan == m_iScan && !m_bStop)
                emit itemDeleted(m_aKnown[i].m_sPath);
            if (m_bStop || m_bAbort)
            {
                ++i;
                break;
            }
        }
    }
    for (; i < m_aKnown.size(); ++i)
        aKept.push_back(std::move(m_aKnown[i]));
    m_aKnown = std::move(aKept);
    rebuildIndex();
}

void ImgDirThread::handOut(ImgInfo *pInfo, Carrier eCarrier)
{
    QMutexLocker cLock(&m_cLock);
    QObject *pReceiver = parent();
    // The check and the hand-out in one hold of the lock: once abortScan has counted a new
    // scan, no record of the old one leaves the thread.
    if (pInfo->scan != m_iScan || m_bStop || (eCarrier == Carrier::Event && !pReceiver))
    {
        cLock.unlock();
        delete pInfo;
        return;
    }
    switch (eCarrier)
    {
    case Carrier::Event:
        QCoreApplication::postEvent(pReceiver, new ImgThreadAppendThumbnailEvent(pInfo));
        return;
    case Carrier::Added:
    case Carrier::Changed:
    {
        const bool bAdded = eCarrier == Carrier::Added;
        // The thread's own bookkeeping connection does not count as a receiver.
        if (receivers(bAdded ? SIGNAL(itemAdded(GUI::ImgInfo *)) : SIGNAL(itemChanged(GUI::ImgInfo *))) <= 1)
        {
            cLock.unlock();
            delete pInfo;
            return;
        }
        m_aPending.insert(pInfo);
        if (bAdded)
            emit itemAdded(pInfo);
        else
            emit itemChanged(pInfo);
        return;
    }
    }
}

void ImgDirThread::slotDelivered(ImgInfo *pInfo)
{
    QMutexLocker cLock(&m_cLock);
    m_aPending.remove(pInfo);
}

ImgInfo *ImgDirThread::loadCachedThumbnail(const QFileInfo &cFile) const
{
    const QFileInfo cCache(thumbnailPath(cFile.absoluteFilePath()));
    // A cache file older than its image shows an earlier picture: made again.
    if (!cCache.exists() || cCache.lastModified() < cFile.lastModified())
        return nullptr;
    auto pInfo = std::make_unique<ImgInfo>();
    pInfo->thumbnail = new QImage;
    if (!pInfo->thumbnail->load(cCache.filePath(), "PNG"))
        return nullptr;
    pInfo->path = cFile.absoluteFilePath();
    return pInfo.release();
}

ImgInfo *ImgDirThread::makeThumbnail(const QFileInfo &cFile, int iWidth, int iHeight) const
{
    try
    {
        QImage cRead;
        std::unique_ptr<kalvex::QKvImage> pReader;
        const QImage *pSource = &cRead;
        int32_t iDepth;
        if (ReadByQt(cFile.suffix()))
        {
            if (!cRead.load(cFile.absoluteFilePath()))
                return nullptr;
            iDepth = cRead.depth();
        }
        else
        {
            // The reader's image nodes are the worker's own: kept out of the node list that the
            // GUI thread walks.
            const kalvex::detail::UnlistedNodes cUnlisted;
            pReader = std::make_unique<kalvex::QKvImage>();
            pReader->load(cFile.absoluteFilePath());
            if (!pReader->m_pDisplay || pReader->m_pDisplay->isNull())
                return nullptr;
            pSource = pReader->m_pDisplay;
            iDepth = pReader->m_iBitsPerPixel;
        }
        auto pInfo = std::make_unique<ImgInfo>();
        pInfo->path = cFile.absoluteFilePath();
        if (iWidth > 0 && iHeight > 0 && (pSource->width() > iWidth || pSource->height() > iHeight))
            pInfo->thumbnail = new QImage(pSource->scaled(iWidth, iHeight, Qt::KeepAspectRatio, Qt::FastTransformation));
        else
            pInfo->thumbnail = new QImage(pSource->copy());
        if (pInfo->thumbnail->isNull())
            return nullptr;
        pInfo->depth = iDepth;
        pInfo->width = pSource->width();
        pInfo->height = pSource->height();
        return pInfo.release();
    }
    catch (kalvex::Error *pError)
    {
        pError->Discard();
    }
    catch (const std::exception &)
    {
    }
    return nullptr;
}

void ImgDirThread::saveThumbnail(const QFileInfo &cFile, const ImgInfo &cInfo) const
{
    QDir(cFile.absolutePath()).mkdir(kalvex::detail::s_sThumbnailFolder);
    // The leading dot of the folder's name hides it; there is no attribute to set here.
    if (cInfo.thumbnail)
        cInfo.thumbnail->save(thumbnailPath(cFile.absoluteFilePath()), "PNG");
}

} // namespace GUI
