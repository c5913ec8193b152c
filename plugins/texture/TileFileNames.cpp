/*
 * Builds and takes apart tile file names, reads the descriptions of generated tiles and chooses
 * the format a tile is saved in. TileFileNameOf either fills in a pattern or inserts a suffix, and
 * WithoutTileSuffix cuts such a suffix out again. Both look for the suffix only in the file part,
 * so folder names that resemble one are left alone. No state is kept between calls, but naming a
 * tile with a gamma part lists its folder, so that result depends on the files present.
 */
#include "TileFileNames.h"

#include "LayerFileNames.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <algorithm>

namespace kalvex::texture {

namespace {

// The gamma part of a file name ("_g2.2."), which tile suffixes go in front of.
const QRegularExpression &GammaPart()
{
    // The closing dot is part of the match, so "color_g2.2.tif" has a gamma part while
    // "color_g2.2" has none.
    static const QRegularExpression s_cGamma(QStringLiteral("_g[0-9]+\\.[0-9]+\\."));
    return s_cGamma;
}

// The place where the file part of the name begins: after its last "/" or "\".
qsizetype FilePartStart(const QString &sName)
{
    // Without a separator both searches give -1 and the file part starts at 0; "maps/color.tif"
    // gives 5.
    return std::max(sName.lastIndexOf(QLatin1Char('/')), sName.lastIndexOf(QLatin1Char('\\'))) + 1;
}

// The last match of the expression in the name, when it lies in the file part.
QRegularExpressionMatch LastMatchInFilePart(const QRegularExpression &cExpression, const QString &sName)
{
    QRegularExpressionMatch cLast;
    QRegularExpressionMatchIterator it = cExpression.globalMatch(sName);
    while (it.hasNext())
        cLast = it.next();
    // Matches come from left to right, so when the last one lies in a folder's name, all the
    // others do too.
    if (cLast.hasMatch() && cLast.capturedStart() < FilePartStart(sName))
        return QRegularExpressionMatch();
    return cLast;
}

// The one-based number of a UV position; positions below 0 keep their value (no tile 0).
int TileNumber(int iPosition)
{
    return iPosition >= 0 ? iPosition + 1 : iPosition;
}

} // namespace

QString TileFileNameOf(const TileNaming &cNaming, int u, int v, bool bAlternative)
{
    QString sName = cNaming.base;
    if (sName.contains(QLatin1Char('%')))
    {
        // Widened before multiplying, so that a negative position is not turned into a large
        // unsigned value. With 10 tiles in U, position (2, 1) gives 2 + 10 + 1 = 13, written
        // "0013".
        const long long iIndex = (long long)u + (long long)v * cNaming.uCount + 1;
        sName.replace(QStringLiteral("%u"), QString::number(cNaming.uCount));
        sName.replace(QStringLiteral("%v"), QString::number(cNaming.vCount));
        sName.replace(QStringLiteral("%i"), QString::asprintf("%04lld", iIndex));
        sName.replace(QStringLiteral("%x"), QString::number(u));
        sName.replace(QStringLiteral("%y"), QString::number(v));
        return sName;
    }
    // bAlternative lifts only the tile count condition; empty names and descriptions still come
    // back unchanged.
    if ((!bAlternative && cNaming.tileCount < 2) || sName.isEmpty() || sName.startsWith(QLatin1Char('<')))
        return sName;
    const QString sSuffix = QString::asprintf("_u%d_v%d", TileNumber(u), TileNumber(v));
    const qsizetype iFilePart = FilePartStart(sName);
    const QRegularExpressionMatch cGamma = LastMatchInFilePart(GammaPart(), sName);
    if (cGamma.hasMatch())
    {
        // For tile (0, 0), "maps/color_g2.2.tif" becomes "maps/color_u1_v1_g2.2.tif". The
        // insertion lies behind iFilePart, which therefore stays valid below.
        sName.insert(cGamma.capturedStart(), sSuffix);
        // A file of this tile written with another gamma stands for it. The search needs the
        // name's own folder: a name without one has no folder to look in.
        if (iFilePart == 0)
            return sName;
        // The filter becomes "color_u1_v1_g*.tif". With several matches the first in QDir's
        // default order, by name, is taken.
        QString sFilter = sName.mid(iFilePart);
        sFilter.replace(GammaPart(), QStringLiteral("_g*."));
        const QString sFolder = sName.left(iFilePart - 1);
        QDir cFolder(sFolder);
        cFolder.setNameFilters(QStringList{sFilter});
        const QStringList aExisting = cFolder.entryList();
        if (!aExisting.isEmpty())
            return sFolder + QLatin1Char('/') + aExisting.first();
        return sName;
    }
    // A dot in a folder's name is no extension: in "maps.v2/color" it lies before the file part,
    // so the suffix goes to the end.
    const qsizetype iDot = sName.lastIndexOf(QLatin1Char('.'));
    // A file part without extension takes the suffix at its end, so that tiles never share
    // one file.
    if (iDot >= iFilePart)
        sName.insert(iDot, sSuffix);
    else
        sName.append(sSuffix);
    return sName;
}

QString WithoutTileSuffix(const QString &sName)
{
    // Also no suffix when the last one lies in a folder's name.
    const qsizetype iStart = LastTileSuffix(sName);
    if (iStart < FilePartStart(sName))
        return sName;
    // The gamma part must be looked for before the extension: cutting "color_u2_v1_g2.2.tif" at
    // its last dot would give "color.tif" and lose the gamma.
    const qsizetype iGamma = sName.lastIndexOf(QStringLiteral("_g"));
    if (iGamma > iStart)
        return sName.left(iStart) + sName.mid(iGamma);
    const qsizetype iDot = sName.lastIndexOf(QLatin1Char('.'));
    if (iDot > iStart)
        return sName.left(iStart) + sName.mid(iDot);
    return sName;
}

// "<512,gray,opaque,16>" gives size 512, mid gray and half floats. Missing fields read as empty
// strings and keep the defaults, but text without any comma, such as "<512>", is not read at all
// and leaves size 0.
TextureDescription ParseTextureDescription(const QString &sDescription)
{
    TextureDescription cDescription;
    QString sFields = sDescription;
    sFields.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    if (!sFields.contains(QLatin1Char(',')))
        return cDescription;
    const QStringList aFields = sFields.split(QLatin1Char(','));
    cDescription.size = aFields[0].toInt();
    const QString sColour = aFields.value(1);
    static const struct
    {
        const char *m_pWord;
        Color m_cColour;
    } s_aWords[] = {{"black", Color(0.0f, 0.0f, 0.0f)}, {"gray", Color(0.5f, 0.5f, 0.5f)}, {"red", Color(1.0f, 0.0f, 0.0f)},
                    {"blue", Color(0.0f, 0.0f, 1.0f)},  {"green", Color(0.0f, 1.0f, 0.0f)}, {"white", Color(1.0f, 1.0f, 1.0f)}};
    // Words must match exactly, including case; an unknown one leaves the colour white.
    for (const auto &cWord : s_aWords)
        if (sColour == QLatin1String(cWord.m_pWord))
            cDescription.colour = cWord.m_cColour;
    if (sColour.contains(QLatin1Char('(')))
    {
        // Drops the first and last character, the parentheses. Semicolons separate the values
        // because commas already separate the fields; a missing value counts as 0.
        const QStringList aValues = sColour.mid(1, sColour.size() - 2).split(QLatin1Char(';'));
        cDescription.colour = Color(aValues.value(0).toFloat(), aValues.value(1).toFloat(), aValues.value(2).toFloat(), 1.0f);
    }
    // Comes after the colour, since assigning a colour replaces the alpha too.
    if (aFields.value(2) == QLatin1String("transparent"))
        cDescription.colour.a = 0.0f;
    const QString sBits = aFields.value(3);
    if (!sBits.isEmpty())
    {
        const int iBits = sBits.toInt();
        cDescription.format = iBits == 16 ? Image::e16float : iBits == 32 ? Image::e32float : Image::e8integer;
    }
    return cDescription;
}

enum Image::Format SaveFormatOf(enum Image::Format eImage, const QString &sFormatSpec, const QString &sPath)
{
    enum Image::Format eFormat = eImage;
    // A format description replaces the image's format completely; bits it does not recognise, as
    // in "8,fp", give 8-bit integers.
    if (!sFormatSpec.isEmpty())
    {
        const QString sBits = sFormatSpec.section(QLatin1Char(','), 0, 0);
        const bool bFloat = sFormatSpec.section(QLatin1Char(','), 1, 1) == QLatin1String("fp");
        eFormat = Image::e8integer;
        if (bFloat)
        {
            if (sBits == QLatin1String("16"))
                eFormat = Image::e16float;
            else if (sBits == QLatin1String("32"))
                eFormat = Image::e32float;
        }
        else if (sBits == QLatin1String("16"))
            eFormat = Image::e16integer;
        else if (sBits == QLatin1String("32"))
            eFormat = Image::e32integer;
    }
    // The suffix has the last word: "16,fp" saved as .tif becomes 16-bit integers, and "32,i"
    // saved as .exr becomes 32-bit floats.
    const QString sSuffix = QFileInfo(sPath).suffix().toLower();
    static const QStringList s_aEightBit{QStringLiteral("png"), QStringLiteral("bmp"),  QStringLiteral("psd"),
                                         QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("tga"),
                                         QStringLiteral("targa")};
    if (s_aEightBit.contains(sSuffix))
        return Image::e8integer;
    if (sSuffix == QLatin1String("tif") || sSuffix == QLatin1String("tiff"))
        return eFormat == Image::e16float ? Image::e16integer : eFormat;
    // Up to 16 bits goes to half floats, everything wider to full floats.
    if (sSuffix == QLatin1String("exr"))
        return eFormat == Image::e8integer || eFormat == Image::e16integer || eFormat == Image::e16float ? Image::e16float
                                                                                                      : Image::e32float;
    return eFormat;
}

QString InFolder(const QString &sPath, const QString &sFolder)
{
    QString sResult = sPath;
    // Converted first, so that "a\b.tif" counts as having a folder. With the folder "maps/",
    // "color.tif" becomes "maps/color.tif"; no separator is added here.
    sResult.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!sResult.contains(QLatin1Char('/')))
        sResult.prepend(sFolder);
    return sResult;
}

} // namespace kalvex::texture
