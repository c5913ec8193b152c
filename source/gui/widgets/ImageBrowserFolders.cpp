// The image browser's folders: going to one, listing it as items, the thumbnails that the scan
// thread sends, and the selection of an item.
#include "gui/widgets/ImageBrowser.h"

#include "gui/widgets/ComboBoxModify.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/ImgDirThread.h"
#include "gui/widgets/ImgThreadEvent.h"
#include "gui/widgets/OverrideCursor.h"
#include "gui/widgets/ThumbnailItem.h"
#include "gui/widgets/ThumbnailList.h"

#include "Kernel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QtDebug>
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>

namespace GUI {

namespace {

// The patterns that count as a picture. showFolder uses the same list for the items it makes in
// advance and for the scan, so both pick files by one rule.
const QStringList &ImageNameFilters()
{
    static const QStringList s_aFilters = {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"),
                                           QStringLiteral("*.bmp"), QStringLiteral("*.tif"),  QStringLiteral("*.tiff"),
                                           QStringLiteral("*.tga"), QStringLiteral("*.exr"),  QStringLiteral("*.gif")};
    return s_aFilters;
}

} // namespace

// Gives a typed or chosen folder its one standard spelling: newlines go, relative parts are
// resolved, so "/pics/a/../b/" becomes "/pics/b".
QString ImageBrowser::CleanFolder(const QString &sText)
{
    QString sFolder = sText;
    sFolder.remove(QLatin1Char('\n'));
    // An empty text must stay empty: QDir would read it as the current directory, and showFolder
    // takes empty as nothing to show.
    if (sFolder.isEmpty())
        return sFolder;
    return QDir::cleanPath(QDir(sFolder).absolutePath());
}

// Builds on the text of the folder box, so a name must belong to the folder shown now: "a.png" in
// "/pics" gives "/pics/a.png", and in "/" gives "/a.png".
QString ImageBrowser::fullPath(const QString &sName) const
{
    const QString sFolder = m_pBookmarks->currentText();
    // The root folder already ends in the separator.
    if (sFolder.endsWith(QLatin1Char('/')))
        return sFolder + sName;
    // Both texts go into one arg call, so a percent sign with a digit in the folder's name is not
    // taken for a place marker.
    return QStringLiteral("%1/%2").arg(sFolder, sName);
}

// A folder already in the box is selected where it stands; another one is put at the top first.
// The match is exact and case-sensitive, so callers pass text that is already in its clean form.
void ImageBrowser::goToFolder(const QString &sPath)
{
    const int iIndex = m_pBookmarks->findText(sPath, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (iIndex >= 0)
    {
        m_pBookmarks->setCurrentIndex(iIndex);
        return;
    }
    m_pBookmarks->insertItem(0, sPath);
    m_pBookmarks->setCurrentIndex(0);
}

// Brings the entry to its clean text before listing it, since fullPath later reads that text from
// the box. An index of -1 means no entry is selected, and the list then stays as it is.
void ImageBrowser::slotBookmarksIndexChanged(int index)
{
    if (index == -1)
        return;
    // The box keeps one clean text per folder: a typed variant of an entry selects that entry.
    const QString sFolder = CleanFolder(m_pBookmarks->currentText());
    if (sFolder != m_pBookmarks->currentText())
    {
        const int iCurrent = m_pBookmarks->currentIndex();
        const int iSame = m_pBookmarks->findText(sFolder, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (iSame >= 0 && iSame != iCurrent)
        {
            // Removing an entry moves the later ones up by one, so the clean entry is looked up
            // again: with the typed variant at 0 and the clean one at 3, it is found at 2
            // afterwards.
            m_pBookmarks->removeItem(iCurrent);
            // The qualified call takes QComboBox's own setCurrentIndex, not one that
            // ComboBoxModify may define. The listing itself follows at the end of this method.
            m_pBookmarks->QComboBox::setCurrentIndex(m_pBookmarks->findText(sFolder, Qt::MatchExactly | Qt::MatchCaseSensitive));
        }
        else
        {
            // No other entry has the clean text, so this one is rewritten in place, in the list
            // and in the edit field alike.
            m_pBookmarks->setItemText(iCurrent, sFolder);
            m_pBookmarks->setEditText(sFolder);
        }
    }
    showFolder(sFolder);
}

// Replaces the whole list in a fixed order: stop the running scan, empty the list, add folders and
// then files, and only then start the new scan. An empty folder leaves an empty list, with no
// history entry and no scan.
void ImageBrowser::showFolder(const QString &sFolder)
{
    m_pThread->abortScan();
    {
        OverrideCursor cWait(Qt::WaitCursor);
        m_pThumbnails->setFitDeferred(true);
        m_pThumbnails->clear();
        // The map holds plain pointers to the items, so it is emptied together with the list; a
        // leftover entry would lead slotGetThumbnail to an item the list has dropped.
        m_aPathMap.clear();
        m_iArrived = 0;
        m_iExpected = 0;
        if (!sFolder.isEmpty())
        {
            const QDir cFolder(sFolder);
            for (const QString &sName : cFolder.entryList({QStringLiteral("*")}, QDir::Dirs | QDir::NoSymLinks,
                                                          QDir::Name | QDir::DirsFirst))
                slotAddFolder(sName);
            const QStringList aFiles =
                cFolder.entryList(ImageNameFilters(), QDir::Dirs | QDir::Files | QDir::NoSymLinks, QDir::Name);
            // The number of records that slotGetThumbnail counts up to for the progress signal.
            m_iExpected = int32_t(aFiles.size());
            for (const QString &sName : aFiles)
                addFileItem(fullPath(sName));
        }
        m_pThumbnails->setFitDeferred(false);
        update();
    }
    if (sFolder.isEmpty())
        return;
    // The scan starts after the items are in the map, so an arriving thumbnail finds its item
    // there instead of adding a second one.
    QDir cScan(sFolder);
    cScan.setNameFilters(ImageNameFilters());
    addHistory(cScan.absolutePath());
    m_pThread->scanFolder(cScan, m_iThumbWidth, m_iThumbHeight, m_bSaveThumbnails);
}

// Makes the item and enters it in the map under its full path, the key by which thumbnails and
// deletions find it. Besides the listing, slotGetThumbnail calls it for a path that has no item
// yet.
ThumbnailItem *ImageBrowser::addFileItem(const QString &sPath)
{
    auto *pItem = new ThumbnailItem(m_iThumbWidth, m_iThumbHeight, sPath, false, QPixmap(), nullptr);
    pItem->setFrameColor(m_cItemColor);
    m_pThumbnails->addItem(pItem);
    m_aPathMap.insert(sPath, pItem);
    connect(pItem, &ThumbnailItem::select, this, &ImageBrowser::slotThumbnailSelect);
    return pItem;
}

// Folder items react to a double click and are not entered in the path map, so slotItemDeleted has
// to look for them in the list itself.
void ImageBrowser::slotAddFolder(const QString &name)
{
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return;
    auto *pItem = new ThumbnailItem(m_iThumbWidth, m_iThumbHeight, name, true, QPixmap(), nullptr);
    pItem->setFrameColor(m_cItemColor);
    QPixmap cFolder;
    cFolder.load(QStringLiteral("Icons/folder.png"), "PNG");
    pItem->setPixmap(cFolder);
    connect(pItem, &ThumbnailItem::doubleClick, this, &ImageBrowser::slotFolderSelect);
    m_pThumbnails->addItem(pItem);
}

// Works only as the target of an item's signal, as it takes the folder from the sender; a direct
// call finds no item and does nothing.
void ImageBrowser::slotFolderSelect()
{
    auto *pItem = qobject_cast<ThumbnailItem *>(sender());
    if (pItem == nullptr)
        return;
    goToFolder(CleanFolder(fullPath(pItem->caption())));
}

// Cuts the last part off the path: "/pics/2/raw" leads to "/pics/2". A text that ends in a colon
// is a bare drive with nothing above it.
void ImageBrowser::slotFolderUp()
{
    const QString sFolder = m_pBookmarks->currentText();
    if (sFolder.isEmpty() || sFolder.endsWith(QLatin1Char(':')))
        return;
    QStringList aParts = sFolder.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    aParts.removeLast();
    const QString sParent = aParts.join(QLatin1Char('/'));
    if (sParent.isEmpty())
        return;
    goToFolder(sParent);
}

// The dialog starts in the folder chosen last time, or in the working directory the first time. An
// empty answer changes neither the box nor the remembered folder.
void ImageBrowser::slotGetNewBookmark()
{
    const QString sStart = m_sLastDialogFolder.isEmpty() ? QDir::currentPath() : m_sLastDialogFolder;
    const QString sChosen = kalvex::Kernel()->GetDirectoryDialog(tr("Select a directory"), sStart);
    if (sChosen.isEmpty())
        return;
    m_sLastDialogFolder = sChosen;
    m_pBookmarks->insertItem(0, CleanFolder(sChosen));
    m_pBookmarks->setCurrentIndex(0);
}

// Runs the path of a newly selected entry again with the same index, so the list is emptied,
// filled and scanned afresh.
void ImageBrowser::slotRereadFolder()
{
    slotBookmarksIndexChanged(m_pBookmarks->currentIndex());
}

void ImageBrowser::slotRereadFolder(const QString &)
{
    slotRereadFolder();
}

// Receives what the scan thread posts. takeInfo hands the record over, and slotGetThumbnail then
// has to dispose of it.
void ImageBrowser::customEvent(QEvent *pEvent)
{
    if (pEvent->type() != ImgThreadAppendThumbnailEvent::s_eType)
        return;
    if (auto *pAppend = dynamic_cast<ImgThreadAppendThumbnailEvent *>(pEvent))
        if (ImgInfo *pInfo = pAppend->takeInfo())
            slotGetThumbnail(pInfo);
}

// Owns the record it is given: each path below either deletes it or passes it on to SetImage.
void ImageBrowser::slotGetThumbnail(ImgInfo *ii)
{
    if (ii == nullptr)
        return;
    // Records posted before a scan was stopped can still arrive after the folder has changed; the
    // scan value tells them from those of the present folder.
    if (ii->scan != m_pThread->scan())
    {
        delete ii; // a record of a folder no longer shown
        return;
    }
    ThumbnailItem *pItem = m_aPathMap.value(ii->path, nullptr);
    if (pItem == nullptr)
        pItem = addFileItem(ii->path);
    // A record without a thumbnail still counts as arrived below, so progress reaches its end.
    if (ii->thumbnail == nullptr)
        delete ii;
    else
        pItem->SetImage(ii); // consumes the record
    pItem->update();
    pItem->repaint();

    // The count is sent before it is raised: three files give 0, 1 and 2 of 3, and the last
    // arrival then sends 0 of 3 and restarts the count.
    emit progress(m_iArrived, m_iExpected);
    if (++m_iArrived == m_iExpected)
    {
        m_iArrived = 0;
        emit progress(0, m_iExpected);
    }
    m_pThumbnails->widget()->repaint();
    m_pThumbnails->update();
    // Nested arrivals run from here; this call is done with its own item already.
    QCoreApplication::sendPostedEvents();
}

// Takes an item out of the map and the list. A path missing from the map, as a folder item's is,
// is searched for in the list instead.
void ImageBrowser::slotItemDeleted(const QString &path)
{
    qDebug("Item \"%s\" is deleted", path.toLocal8Bit().constData());
    auto it = m_aPathMap.find(path);
    if (it == m_aPathMap.end())
    {
        if (ThumbnailItem *pItem = m_pThumbnails->itemByPath(path))
        {
            moveSelectionOff(pItem);
            m_pThumbnails->removeItem(pItem);
        }
        return;
    }
    ThumbnailItem *pItem = it.value();
    // The selection moves while the item is still in the list, because its neighbours are searched
    // from it.
    moveSelectionOff(pItem);
    m_aPathMap.erase(it);
    m_pThumbnails->removeItem(pItem);
    update();
}

// Does nothing unless the item is the current one. The next image takes over, else the previous
// one, and if there is neither, nothing is current.
void ImageBrowser::moveSelectionOff(ThumbnailItem *pItem)
{
    if (m_pThumbnails->current() != pItem)
        return;
    ThumbnailItem *pOther = m_pThumbnails->nextItem(pItem, ThumbnailList::Image);
    if (pOther == nullptr)
        pOther = m_pThumbnails->previousItem(pItem, ThumbnailList::Image);
    if (pOther == nullptr)
    {
        m_pThumbnails->setCurrent(nullptr);
        return;
    }
    selectItem(pOther);
}

void ImageBrowser::selectItem(ThumbnailItem *pItem)
{
    pItem->setSelected(true);
}

void ImageBrowser::slotThumbnailSelect()
{
    auto *pItem = qobject_cast<ThumbnailItem *>(sender());
    if (pItem == nullptr)
        return;
    // The picture already on view is not loaded again. ImageWidget changes its path only after a
    // successful load, so a file that failed is tried again when it is next selected.
    if (fullPath(pItem->caption()) == m_pImageWidget->imagePath())
        return;
    OverrideCursor cWait(Qt::WaitCursor);
    showImage(pItem->caption());
}

} // namespace GUI
