#include "gui/widgets/TrayPicture.h"

#include "Error.h"
#include "image/QKvImage.h"

#include <QtCore/QFileInfo>
#include <QtGui/QImage>

namespace GUI {

QPixmap TrayPicture(const QString &sImageFile)
{
    if (sImageFile.isEmpty())
        return QPixmap();
    const QString sSuffix = QFileInfo(sImageFile).suffix().toLower();
    static const QStringList s_aReadByImage = {QStringLiteral("exr"), QStringLiteral("tif"), QStringLiteral("tiff"),
                                               QStringLiteral("tga"), QStringLiteral("targa")};
    static const QStringList s_aReadAsIs = {QStringLiteral("jpg"),      QStringLiteral("jpeg"),    QStringLiteral("png"),
                                            QStringLiteral("bmp"),      QString(),                 QStringLiteral("falloff"),
                                            QStringLiteral("material"), QStringLiteral("camera"), QStringLiteral("lighting")};
    if (s_aReadAsIs.contains(sSuffix))
        return QPixmap(sImageFile);
    if (!s_aReadByImage.contains(sSuffix))
        return QPixmap();
    try
    {
        kalvex::QKvImage cImage;
        cImage.load(sImageFile);
        if (!cImage.m_pDisplay || cImage.m_pDisplay->isNull())
            return QPixmap();
        // Stamps often carry their shape in alpha; the tray shows the samples themselves.
        const QImage cOpaque = cImage.m_pDisplay->convertToFormat(QImage::Format_RGB32);
        return QPixmap::fromImage(cOpaque.scaledToWidth(64, Qt::FastTransformation));
    }
    catch (kalvex::Error *pError)
    {
        pError->Discard();
        return QPixmap();
    }
}

} // namespace GUI
