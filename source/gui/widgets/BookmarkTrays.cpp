#include "gui/widgets/BookmarkTrays.h"

#include "foundation/Interactivity.h"
#include "gui/widgets/BookmarkItem.h"
#include "gui/widgets/MTray.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>
#include <QtWidgets/QApplication>

#include <memory>

namespace GUI {
namespace {

/// The last tray of the name, or a new bookmark tray window titled with it.
MTray *BookmarkTray(const QString &sTrayName)
{
    const QList<MTray *> &aTrays = MTray::Trays();
    for (auto it = aTrays.rbegin(); it != aTrays.rend(); ++it)
        if ((*it)->objectName() == sTrayName)
            return *it;
    QWidget *pMainWindow = kalvex::detail::MainWindow();
    auto *pTray = new MTray(pMainWindow, BookmarkItem::s_sType, BookmarkItem::s_sType);
    pTray->setWindowTitle(sTrayName);
    pTray->setParent(pMainWindow);
    pTray->setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    pTray->move(100, 100);
    pTray->show();
    return pTray;
}

/// The last bookmark of the name in the tray, or null.
BookmarkItem *FindBookmark(const MTray &cTray, const QString &sName)
{
    const QList<TrayItem *> &aItems = cTray.Items();
    for (auto it = aItems.rbegin(); it != aItems.rend(); ++it)
        if ((*it)->Kind() == BookmarkItem::s_sType && (*it)->Name() == sName)
            if (auto *pBookmark = dynamic_cast<BookmarkItem *>(*it))
                return pBookmark;
    return nullptr;
}

} // namespace

QList<kalvex::detail::StoredBookmark> SceneBookmarks()
{
    QList<kalvex::detail::StoredBookmark> aBookmarks;
    for (const MTray *pTray : MTray::Trays())
        for (const TrayItem *pItem : pTray->Items())
        {
            const auto *pBookmark = dynamic_cast<const BookmarkItem *>(pItem);
            if (!pBookmark || pItem->Kind() != BookmarkItem::s_sType || !pItem->IsSceneItem())
                continue;
            kalvex::detail::StoredBookmark cBookmark;
            cBookmark.m_sTrayName = pTray->objectName();
            cBookmark.m_sItemName = pItem->Name();
            cBookmark.m_sLabel = pItem->Label();
            cBookmark.m_sCameraName = pBookmark->CameraName();
            if (const QTemporaryFile *pImage = pItem->TemporaryFile())
            {
                QFile cImage(pImage->fileName());
                if (cImage.open(QIODevice::ReadOnly))
                    cBookmark.m_aImage = cImage.readAll();
            }
            aBookmarks.append(cBookmark);
        }
    return aBookmarks;
}

void AddSceneBookmark(const kalvex::detail::StoredBookmark &cBookmark)
{
    // Trays are windows: a run without widgets keeps no bookmarks.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    std::unique_ptr<QTemporaryFile> pPicture;
    QString sImagePath = cBookmark.m_sImagePath;
    if (cBookmark.m_bHasImageBytes)
    {
        pPicture = NewBookmarkPicture(cBookmark.m_aImage);
        sImagePath = pPicture ? pPicture->fileName() : QString();
    }
    MTray *pTray = BookmarkTray(cBookmark.m_sTrayName);
    BookmarkItem *pItem = FindBookmark(*pTray, cBookmark.m_sItemName);
    if (!pItem)
    {
        // Re-created, never captured: the folder holds the view the scene saved.
        auto *pNew = new BookmarkItem(cBookmark.m_sItemName, sImagePath, pPicture.release());
        pNew->SetSceneItem(true);
        // An item of another kind by that name keeps its place; the bookmark is dropped.
        if (!pTray->AddItem(pNew))
        {
            delete pNew;
            return;
        }
        pItem = pNew;
    }
    pItem->SetCameraName(cBookmark.m_sCameraName);
}

} // namespace GUI
