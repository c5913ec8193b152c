/*
 * Builds the extensions, name parts and absolute paths of texture files by string work alone,
 * apart from asking the kernel for the application's folder.
 */
#include "TextureFileNames.h"

#include "Kernel.h"

#include <QtCore/QDir>
#include <QtCore/QStringList>

#include <algorithm>

namespace kalvex {

QString DescriptionExtension(const QString &sDescription)
{
    QString sFields = sDescription;
    sFields.remove(QLatin1Char('>'));
    const QStringList aFields = sFields.split(QLatin1Char(','));
    const QString sExtension = aFields.size() >= 5 ? aFields[4] : QString();
    // Admits ASCII letters and digits only, so no separator gets into a file name: "<a,b,c,d,tga>"
    // gives "tga", while "<a,b,c,d,t/a>" or four fields give "png".
    const bool bPlain = !sExtension.isEmpty() && std::all_of(sExtension.begin(), sExtension.end(), [](QChar c) {
        return c.isLetterOrNumber() && c.unicode() < 128;
    });
    return bPlain ? sExtension : QStringLiteral("png");
}

QString FormatExtension(int iFormat)
{
    switch (iFormat)
    {
    case 1:
    case 2:
        return QStringLiteral("tif");
    case 3:
    case 4:
        return QStringLiteral("exr");
    // Also takes 0, which ExportPoolTexture passes for a pool without a tile.
    default:
        return QStringLiteral("png");
    }
}

QString FileNamePart(const QString &sText)
{
    // These two hold no character replaced below, yet they name folders.
    if (sText == QLatin1String(".") || sText == QLatin1String(".."))
        return QStringLiteral("_");
    QString sPart = sText;
    // Replaces one for one: "a/b:c" becomes "a_b_c".
    for (QChar &c : sPart)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    return sPart;
}

QString AbsoluteTexturePath(const QString &sPath)
{
    return QDir::isAbsolutePath(sPath) ? sPath : QStringLiteral("%1/%2").arg(Kernel()->ApplicationDirectory(), sPath);
}

} // namespace kalvex
