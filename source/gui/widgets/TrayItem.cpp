#include "gui/widgets/TrayItem.h"

#include "gui/widgets/BookmarkItem.h"
#include "gui/widgets/BrushItem.h"
#include "gui/widgets/FalloffItem.h"
#include "gui/widgets/LightingItem.h"
#include "gui/widgets/RenderItem.h"
#include "gui/widgets/StampItem.h"
#include "gui/widgets/StencilItem.h"

#include <QtCore/QTemporaryFile>

namespace GUI {

TrayItem::TrayItem(const QString &sType, const QString &sName, const QString &sImagePath, QTemporaryFile *pImageFile)
    : m_sType(sType), m_sName(sName), m_sImagePath(sImagePath), m_pImageFile(pImageFile)
{
}

TrayItem::~TrayItem() = default;

void TrayItem::Activate()
{
}

QString TrayItem::Extra() const
{
    return QString();
}

void TrayItem::SetExtra(const QString &)
{
}

TrayItem *CreateTrayItem(const QString &sType, const QString &sName, const QString &sImagePath, QTemporaryFile *pImageFile,
                         const QString &sLabel)
{
    if (sType == BookmarkItem::s_sType)
        return new BookmarkItem(sName, sImagePath, pImageFile, QString());
    // The other kinds name their picture by path and own no file.
    std::unique_ptr<QTemporaryFile> pFile(pImageFile);
    if (sType == StampItem::s_sType)
        return new StampItem(sName, sImagePath);
    if (sType == StencilItem::s_sType)
        return new StencilItem(sName, sImagePath);
    if (sType == BrushItem::s_sType)
        return new BrushItem(sName, sImagePath, sLabel, QString());
    if (sType == FalloffItem::s_sType)
        return new FalloffItem(sName, sImagePath, sLabel);
    if (sType == RenderItem::s_sType)
        return new RenderItem(sName, sImagePath, sLabel);
    if (sType == LightingItem::s_sType)
        return new LightingItem(sName, sImagePath);
    return new TrayItem(sType, sName, sImagePath, pFile.release());
}

} // namespace GUI
