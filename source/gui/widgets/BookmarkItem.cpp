#include "gui/widgets/BookmarkItem.h"

#include "objectmodel/LoadTimeObjects.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryFile>

namespace GUI {

const QString &BookmarkItem::s_sType = kalvex::detail::s_aTrayItemKinds[4];

BookmarkItem::BookmarkItem(const QString &sName, const QString &sImagePath, QTemporaryFile *pImageFile,
                           const QString &sCameraName)
    : TrayItem(sName, sImagePath, pImageFile, QString(), QString(), true), m_sCameraName(sCameraName)
{
    m_sKind = s_sType;
    m_sLabel.clear();
}

std::unique_ptr<QTemporaryFile> NewBookmarkPicture(const QByteArray &aBytes)
{
    auto pFile = std::make_unique<QTemporaryFile>(
        QStringLiteral("%1/%2").arg(QDir::tempPath(), QStringLiteral("KalvexBookmarkItemXXXXXX.png")));
    if (!pFile->open())
        return nullptr;
    const bool bWritten = pFile->write(aBytes) == aBytes.size() && pFile->flush();
    pFile->close();
    return bWritten ? std::move(pFile) : nullptr;
}

} // namespace GUI
