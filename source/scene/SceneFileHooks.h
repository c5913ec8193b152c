#pragma once
// What the scene file body needs of the 3D view and of the tray windows, which are built in
// higher folders: the view's settings record, the pixels of its current frame, and the camera
// bookmarks of the trays. Plain function pointers installed at start-up; while unset there is
// no view (a scratch record with the values of a new view is written or read), no frame (the
// thumbnail stays empty) and no tray (no bookmark is written, bookmarks read are dropped).
// The crash-recovery flag is set by the application around its crash-recovery save.
// Thread-safety: set during start-up, read on the GUI thread.

#include "Store.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

namespace kalvex {
class Stream;
}

namespace kalvex::detail {

/// One camera bookmark of a tray as the scene file carries it.
struct StoredBookmark
{
    QString m_sTrayName;   ///< object name of the tray that holds it
    QString m_sItemName;
    QString m_sLabel;
    QString m_sCameraName; ///< the scene camera the bookmark recalls
    QByteArray m_aImage;   ///< bytes of the item's image file (files after 343)
    QString m_sImagePath;  ///< the image file's path (files of 342 and 343)
    bool m_bHasImageBytes = true; ///< false: the record names a path instead of carrying bytes
};

struct SceneFileHooks
{
    /// Writes or reads the settings record of the application's view; false when there is none.
    bool (*m_pSerializeViewSettings)(Stream &cStream) = nullptr;
    /// Fills the store with the view's current frame (RGBA words, bottom row first) and gives its
    /// size; false when there is no view.
    bool (*m_pReadViewPixels)(Store<unsigned int> &aPixels, int &outWidth, int &outHeight) = nullptr;
    /// Every "Camera Bookmark" item with the scene flag, trays in list order, items in order.
    QList<StoredBookmark> (*m_pSceneBookmarks)() = nullptr;
    /// Puts a bookmark read from a scene file into the trays.
    void (*m_pAddBookmark)(const StoredBookmark &cBookmark) = nullptr;
};

extern constinit SceneFileHooks s_cSceneFileHooks;

/// Set around the crash-recovery save: the scene file then carries no thumbnail.
void SetCrashRecoverySave(bool bOn);
bool IsCrashRecoverySave();

} // namespace kalvex::detail
