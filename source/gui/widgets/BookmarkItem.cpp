#include "gui/widgets/BookmarkItem.h"

#include "objectmodel/LoadTimeObjects.h"

namespace GUI {

const QString &BookmarkItem::s_sType = kalvex::detail::s_aTrayItemKinds[4];

BookmarkItem::BookmarkItem(const QString &sName, const QString &sImagePath, QTemporaryFile *pImageFile,
                           const QString &sCameraName)
    : TrayItem(sName, sImagePath, pImageFile, QString(), QString(), true), m_sCameraName(sCameraName)
{
    m_sKind = s_sType;
    m_sLabel.clear();
}

} // namespace GUI
