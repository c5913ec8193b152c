// Tray windows and the camera bookmarks that scene files carry: collecting them for a save,
// putting them back when a file is read, and the round trip through a saved scene.
#include "ApplicationResources.h"
#include "gui/widgets/BookmarkItem.h"
#include "gui/widgets/BookmarkTrays.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/StampItem.h"
#include "objectmodel/XStream.h"
#include "scene/SceneTestSupport.h"
#include "support/LogCapture.h"

#include "GuiApplication.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;
using GUI::BookmarkItem;
using GUI::MTray;
using GUI::TrayItem;

namespace {

/// Closes every tray a test left open.
struct TrayCleanup
{
    TrayCleanup() { GuiApplication(); }
    ~TrayCleanup()
    {
        while (!MTray::Trays().isEmpty())
            delete MTray::Trays().last();
    }
};

/// A bookmark item with its picture in a temporary file of the given bytes.
BookmarkItem *PictureBookmark(const QString &sName, const QString &sCamera, const QByteArray &aPicture)
{
    auto *pFile = new QTemporaryFile();
    EXPECT_TRUE(pFile->open());
    pFile->write(aPicture);
    pFile->close();
    return new BookmarkItem(sName, pFile->fileName(), pFile, sCamera);
}

detail::StoredBookmark Stored(const QString &sTray, const QString &sItem, const QString &sCamera,
                              const QByteArray &aImage = QByteArray())
{
    detail::StoredBookmark cBookmark;
    cBookmark.m_sTrayName = sTray;
    cBookmark.m_sItemName = sItem;
    cBookmark.m_sLabel = QStringLiteral("stored label");
    cBookmark.m_sCameraName = sCamera;
    cBookmark.m_aImage = aImage;
    return cBookmark;
}

BookmarkItem *BookmarkAt(const MTray &cTray, int i)
{
    return dynamic_cast<BookmarkItem *>(cTray.Items().value(i));
}

} // namespace

TEST(MTray, KeepsAListOfTraysAndRefusesADuplicateItemName)
{
    TrayCleanup cCleanup;
    auto *pNamed = new MTray(nullptr, QStringLiteral("Stamps"), QStringLiteral("Stamp"));
    auto *pUnnamed = new MTray(nullptr, QString(), QStringLiteral("Stamp"));
    EXPECT_EQ(pNamed->objectName(), QStringLiteral("Stamps"));
    EXPECT_EQ(pUnnamed->objectName(), QStringLiteral("unknown_tray"));
    EXPECT_EQ(MTray::Trays(), (QList<MTray *>{pNamed, pUnnamed}));

    EXPECT_TRUE(pNamed->AddItem(new GUI::StampItem(QStringLiteral("Dots"), QString())));
    LogCapture cLog;
    std::unique_ptr<TrayItem> pTwin(GUI::CreateTrayItem(QStringLiteral("Stamp"), QStringLiteral("Dots"), QString(), nullptr, QString()));
    EXPECT_FALSE(pNamed->AddItem(pTwin.get()));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("An item by the name \"Dots\" already exists. Enter a different name.")));
    EXPECT_EQ(pNamed->Items().size(), 1);

    // The factory makes bookmarks of the scene, empty-labelled, for their kind only.
    std::unique_ptr<TrayItem> pBookmark(
        GUI::CreateTrayItem(QStringLiteral("Camera Bookmark"), QStringLiteral("Top"), QString(), nullptr, QStringLiteral("Top")));
    pBookmark->SetExtra(QStringLiteral("Top"));
    ASSERT_NE(dynamic_cast<BookmarkItem *>(pBookmark.get()), nullptr);
    EXPECT_TRUE(pBookmark->IsSceneItem());
    EXPECT_TRUE(pBookmark->Label().isEmpty());
    EXPECT_EQ(static_cast<BookmarkItem *>(pBookmark.get())->CameraName(), QStringLiteral("Top"));
    EXPECT_FALSE(pTwin->IsSceneItem());

    // A new scene takes the scene's items out of every tray.
    pUnnamed->AddItem(pBookmark.release());
    MTray::RemoveSceneItems();
    EXPECT_TRUE(pUnnamed->Items().isEmpty());
    EXPECT_EQ(pNamed->Items().size(), 1);
    delete pNamed;
    EXPECT_EQ(MTray::Trays(), QList<MTray *>{pUnnamed});
}

TEST(BookmarkTrays, CollectsTheScenesBookmarksTrayByTrayWithTheirPictures)
{
    TrayCleanup cCleanup;
    EXPECT_TRUE(GUI::SceneBookmarks().isEmpty());
    auto *pFirst = new MTray(nullptr, QStringLiteral("Views"), BookmarkItem::s_sType);
    auto *pSecond = new MTray(nullptr, QStringLiteral("Camera Bookmark"), BookmarkItem::s_sType);
    pSecond->AddItem(new BookmarkItem(QStringLiteral("Late"), QString(), nullptr, QStringLiteral("Side")));
    pFirst->AddItem(PictureBookmark(QStringLiteral("Close"), QStringLiteral("Perspective"), "picture bytes"));
    pFirst->AddItem(new GUI::StampItem(QStringLiteral("Not a bookmark"), QString()));
    auto *pForeign = new BookmarkItem(QStringLiteral("Other scene"), QString(), nullptr, QStringLiteral("Top"));
    pForeign->SetSceneItem(false);
    pFirst->AddItem(pForeign);
    pFirst->Items()[0]->SetLabel(QStringLiteral("near"));

    const QList<detail::StoredBookmark> aBookmarks = GUI::SceneBookmarks();
    ASSERT_EQ(aBookmarks.size(), 2);
    EXPECT_EQ(aBookmarks[0].m_sTrayName, QStringLiteral("Views"));
    EXPECT_EQ(aBookmarks[0].m_sItemName, QStringLiteral("Close"));
    EXPECT_EQ(aBookmarks[0].m_sLabel, QStringLiteral("near"));
    EXPECT_EQ(aBookmarks[0].m_sCameraName, QStringLiteral("Perspective"));
    EXPECT_EQ(aBookmarks[0].m_aImage, QByteArray("picture bytes"));
    EXPECT_EQ(aBookmarks[1].m_sTrayName, QStringLiteral("Camera Bookmark"));
    EXPECT_TRUE(aBookmarks[1].m_aImage.isEmpty());
}

TEST(BookmarkTrays, ReadBookmarksFindOrOpenTheirTrayAndKeepOneItemPerName)
{
    TrayCleanup cCleanup;
    // A tray name no tray has opens a bookmark tray window titled with it.
    GUI::AddSceneBookmark(Stored(QStringLiteral("My views"), QStringLiteral("Close"), QStringLiteral("Perspective"), "png bytes"));
    ASSERT_EQ(MTray::Trays().size(), 1);
    MTray *pOpened = MTray::Trays()[0];
    EXPECT_EQ(pOpened->objectName(), QStringLiteral("Camera Bookmark"));
    EXPECT_EQ(pOpened->windowTitle(), QStringLiteral("My views"));
    // Set as the window flag with the minimize and maximize hints (49153); Qt adds the title
    // and system menu hints that such a window implies.
    EXPECT_EQ(int(pOpened->windowFlags()) & 49153, 49153);
    EXPECT_EQ(pOpened->windowType(), Qt::Window);
    EXPECT_EQ(pOpened->pos(), QPoint(100, 100));
    EXPECT_TRUE(pOpened->isVisible());
    BookmarkItem *pClose = BookmarkAt(*pOpened, 0);
    ASSERT_NE(pClose, nullptr);
    EXPECT_TRUE(pClose->IsSceneItem());
    EXPECT_TRUE(pClose->Label().isEmpty()) << "the stored label is not applied";
    EXPECT_EQ(pClose->CameraName(), QStringLiteral("Perspective"));
    ASSERT_NE(pClose->TemporaryFile(), nullptr);
    const QFileInfo cPicture(pClose->ImagePath());
    EXPECT_EQ(cPicture.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_TRUE(cPicture.fileName().startsWith(QStringLiteral("KalvexBookmarkItem")));
    EXPECT_TRUE(cPicture.fileName().endsWith(QStringLiteral(".png")));
    QFile cFile(pClose->ImagePath());
    ASSERT_TRUE(cFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(cFile.readAll(), QByteArray("png bytes"));

    // The same stored tray name opens a further tray unless it is "Camera Bookmark".
    GUI::AddSceneBookmark(Stored(QStringLiteral("My views"), QStringLiteral("Far"), QStringLiteral("Top")));
    EXPECT_EQ(MTray::Trays().size(), 2);
    GUI::AddSceneBookmark(Stored(QStringLiteral("Camera Bookmark"), QStringLiteral("Far"), QStringLiteral("Side")));
    EXPECT_EQ(MTray::Trays().size(), 2);
    ASSERT_EQ(MTray::Trays()[1]->Items().size(), 1);
    EXPECT_EQ(BookmarkAt(*MTray::Trays()[1], 0)->CameraName(), QStringLiteral("Side")) << "an existing item takes the camera";

    // An existing item keeps its label and picture; only the camera name changes.
    pClose->SetLabel(QStringLiteral("mine"));
    const QString sPath = pClose->ImagePath();
    auto *pViews = new MTray(nullptr, QStringLiteral("My views"), BookmarkItem::s_sType);
    pViews->AddItem(new BookmarkItem(QStringLiteral("Close"), QStringLiteral("/kept.png"), nullptr, QStringLiteral("Front")));
    GUI::AddSceneBookmark(Stored(QStringLiteral("My views"), QStringLiteral("Close"), QStringLiteral("Side"), "other"));
    ASSERT_EQ(pViews->Items().size(), 1);
    EXPECT_EQ(BookmarkAt(*pViews, 0)->CameraName(), QStringLiteral("Side"));
    EXPECT_EQ(BookmarkAt(*pViews, 0)->ImagePath(), QStringLiteral("/kept.png"));

    // Records of 342 and 343 name a picture file and make no temporary one.
    detail::StoredBookmark cOld = Stored(QStringLiteral("My views"), QStringLiteral("Old"), QStringLiteral("Front"));
    cOld.m_bHasImageBytes = false;
    cOld.m_sImagePath = QStringLiteral("/pictures/old.png");
    GUI::AddSceneBookmark(cOld);
    ASSERT_EQ(pViews->Items().size(), 2);
    EXPECT_EQ(BookmarkAt(*pViews, 1)->ImagePath(), QStringLiteral("/pictures/old.png"));
    EXPECT_EQ(BookmarkAt(*pViews, 1)->TemporaryFile(), nullptr);
}

TEST(BookmarkTrays, BookmarksTravelWithTheSceneFileAndAMergeKeepsOnePerName)
{
    TrayCleanup cCleanup;
    SceneFixture f;
    auto *pTray = new MTray(nullptr, QStringLiteral("Camera Bookmark"), BookmarkItem::s_sType);
    pTray->AddItem(PictureBookmark(QStringLiteral("Close"), QStringLiteral("Perspective"), "picture"));
    pTray->AddItem(new BookmarkItem(QStringLiteral("Wide"), QString(), nullptr, QStringLiteral("Top")));
    const QString sFile = f.m_cTemp.filePath(QStringLiteral("marks.kvx"));
    ASSERT_TRUE(f.m_pScene->Save(sFile));

    // Read while the bookmarks are there: each item only takes its camera name again.
    BookmarkAt(*pTray, 1)->SetCameraName(QStringLiteral("changed"));
    const auto ReadBack = [&] {
        XStream cStream;
        cStream.Open(sFile, false);
        ASSERT_TRUE(cStream.ReadContents());
        delete cStream.ReadPointer();
        cStream.Close();
    };
    ReadBack();
    ASSERT_EQ(MTray::Trays().size(), 1);
    ASSERT_EQ(pTray->Items().size(), 2);
    EXPECT_EQ(BookmarkAt(*pTray, 1)->CameraName(), QStringLiteral("Top"));

    // After a new scene took them away, reading brings them back with their pictures.
    MTray::RemoveSceneItems();
    ReadBack();
    ASSERT_EQ(pTray->Items().size(), 2);
    QFile cPicture(pTray->Items()[0]->ImagePath());
    ASSERT_TRUE(cPicture.open(QIODevice::ReadOnly));
    EXPECT_EQ(cPicture.readAll(), QByteArray("picture"));
    EXPECT_EQ(BookmarkAt(*pTray, 0)->CameraName(), QStringLiteral("Perspective"));
    EXPECT_EQ(pTray->Items()[1]->TemporaryFile() ? pTray->Items()[1]->TemporaryFile()->size() : 0, 0);
}
