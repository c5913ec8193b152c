#include "gui/widgets/TrayItem.h"

#include "gui/widgets/BookmarkItem.h"

#include <QtCore/QTemporaryFile>

namespace GUI {

TrayItem::TrayItem(const QString &sType, const QString &sName, const QString &sImagePath, QTemporaryFile *pImageFile)
    : m_sType(sType), m_sName(sName), m_sImagePath(sImagePath), m_pImageFile(pImageFile)
{
}

TrayItem::~TrayItem() = default;

TrayItem *CreateTrayItem(const QString &sType, const QString &sName, const QString &sImagePath, QTemporaryFile *pImageFile,
                         const QString &sExtra)
{
    if (sType == BookmarkItem::s_sType)
        return new BookmarkItem(sName, sImagePath, pImageFile, sExtra);
    return new TrayItem(sType, sName, sImagePath, pImageFile);
}

} // namespace GUI
