#include "gui/widgets/BookmarkItem.h"

namespace GUI {

const QString BookmarkItem::s_sType = QStringLiteral("Camera Bookmark");

BookmarkItem::BookmarkItem(const QString &sName, const QString &sImagePath, QTemporaryFile *pImageFile,
                           const QString &sCameraName)
    : TrayItem(s_sType, sName, sImagePath, pImageFile), m_sCameraName(sCameraName)
{
    SetSceneFlag(true);
}

} // namespace GUI
