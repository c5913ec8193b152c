/*
 * Chooses the extension and path of a temporary tile image. TileFileName cleans the user's names
 * and then probes the disk for an unused number; it creates nothing, so two calls without a save
 * in between give the same path.
 */
#include "brush/Operations/PaintLayerTileFile.h"

#include "Image.h"

#include <QtCore/QFile>

namespace Operations {

namespace {

QString FileNamePart(const QString &sText)
{
    QString sPart = sText;
    for (QChar &c : sPart)
        if (!c.isLetter() && !c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    return sPart;
}

} // namespace

QString TileFileExtension(int iImageFormat)
{
    return iImageFormat == kalvex::Image::e16float || iImageFormat == kalvex::Image::e32float || iImageFormat == kalvex::Image::eDepth7
               ? QStringLiteral("exr")
               : QStringLiteral("tif");
}

QString TileFileName(const QString &sFolder, const QString &sMaterial, const QString &sLayer, const QString &sRecord,
                     const QString &sExtension)
{
    // Material " Skin 1", layer "Base/2", record "x" and extension "tif" give
    // "KVTEMP_Skin_1_Base_2x_0.tif" when number 0 is free. Material and layer are trimmed first;
    // the record's name is not.
    const QString sStem = sFolder + QStringLiteral("/KVTEMP_") + FileNamePart(sMaterial.trimmed()) + QLatin1Char('_') +
                          FileNamePart(sLayer.trimmed()) + FileNamePart(sRecord) + QLatin1Char('_');
    for (qulonglong i = 0;; ++i)
    {
        const QString sPath = sStem + QString::number(i, 16) + QLatin1Char('.') + sExtension;
        if (!QFile::exists(sPath))
            return sPath;
    }
}

} // namespace Operations
