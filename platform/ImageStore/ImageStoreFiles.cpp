// Image files through Qt's readers and writers, and the exchange with QImage. Every reader
// and writer keeps one row order: the file's last scan line is row 0.
#include "ImageStore/ImageStore.h"

#include "Error.h"
#include "PixelConversion.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>

#include <cstring>

namespace kalvex {

namespace {

// Moves pixels between QImage and the image store, turning the rows over on the way. Load and Save
// first hand the formats with their own readers or writers to other methods, and only the rest
// goes through Qt. On loading, LayoutOf picks the channels and depth to keep and QtPixelBytes
// tells whether Qt pads its pixels; on saving, the QImage format and a matching descriptor are
// chosen together. Failures to read or write a file leave through ThrowFileError.
// ConvertFromQImage takes a picture already in memory and always makes four 8-bit channels.
QString Suffix(const QString &sFileName)
{
    return QFileInfo(sFileName).suffix().toLower();
}

// pText must be the untranslated text with a %1 in it: it is looked up in the "ImageStore" context
// first, and the file name is put in afterwards.
[[noreturn]] void ThrowFileError(const char *pFunction, const char *pText, const QString &sFileName)
{
    throw (new Error(QString(), Error::ecGeneral, pFunction, "ImageStore", __LINE__))
        ->Format(QCoreApplication::translate("ImageStore", pText).arg(sFileName));
}

// How a decoded picture is kept: its channels and format, and the QImage format whose
// pixels hold exactly those channels (plus an unused fourth one for the X formats).
struct FileLayout
{
    unsigned m_iChannels;
    enum Image::Format m_eFormat;
    // Load converts to this format before copying, so it must agree with the two fields above in
    // depth and channel order.
    QImage::Format m_eQtFormat;
};

// Keeps 16-bit and float depths where the decoded format has them; whatever is not listed, such as
// the 10-bit formats, ends as 8-bit RGB or RGBA. Premultiplied formats map to their plain
// counterparts, so the later conversion divides the alpha out again.
FileLayout LayoutOf(const QImage &cImage)
{
    const bool bAlpha = cImage.hasAlphaChannel();
    switch (cImage.format())
    {
    case QImage::Format_Grayscale8:
        return {1, Image::e8integer, QImage::Format_Grayscale8};
    case QImage::Format_Grayscale16:
        return {1, Image::e16integer, QImage::Format_Grayscale16};
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
        return bAlpha ? FileLayout{4, Image::e16integer, QImage::Format_RGBA64}
                      : FileLayout{3, Image::e16integer, QImage::Format_RGBX64};
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
        return bAlpha ? FileLayout{4, Image::e16float, QImage::Format_RGBA16FPx4}
                      : FileLayout{3, Image::e16float, QImage::Format_RGBX16FPx4};
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return bAlpha ? FileLayout{4, Image::e32float, QImage::Format_RGBA32FPx4}
                      : FileLayout{3, Image::e32float, QImage::Format_RGBX32FPx4};
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        // A palette of greys without transparency fits one channel; a coloured or transparent one
        // falls through to RGB or RGBA below.
        if (!bAlpha && cImage.isGrayscale())
            return {1, Image::e8integer, QImage::Format_Grayscale8};
        break;
    default:
        break;
    }
    return bAlpha ? FileLayout{4, Image::e8integer, QImage::Format_RGBA8888}
                  : FileLayout{3, Image::e8integer, QImage::Format_RGB888};
}

// Bytes of one pixel of the QImage format for the layout (the X formats carry 4 channels).
int QtPixelBytes(const FileLayout &cLayout, int iChannelBytes)
{
    // Only 8-bit RGB has a packed three-channel QImage format here. For 16-bit RGB the result is 4
    // × 2 = 8 bytes, against 6 in the image store.
    const bool bPadded = cLayout.m_iChannels == 3 && cLayout.m_eFormat != Image::e8integer;
    return (bPadded ? 4 : int(cLayout.m_iChannels)) * iChannelBytes;
}

} // namespace

// With bDescribed the result is a fixed list of described entries; without it, bare patterns built
// from the formats Qt can read at run time.
QString ImageStore::SupportedExtensions(bool, bool, bool bDescribed, bool, QString sSeparator)
{
    if (bDescribed)
    {
        // The depths and channel sets Save writes, one entry each. PNG stops at 16 bit: a
        // PNG of any deeper format is written with 16 bits per channel.
        static const char *const aEntries[] = {
            "TIFF [8 bit, RGB] *.tif",
            "TIFF [8 bit, RGBA] *.tif",
            "TIFF [16 bit, RGB] *.tif",
            "TIFF [16 bit, RGBA] *.tif",
            "TIFF [16 bit Floating Point, RGB] *.tif",
            "TIFF [32 bit, RGB] *.tif",
            "TIFF [32 bit Floating Point, RGB] *.tif",
            "TIFF [32 bit Floating Point, RGBA] *.tif",
            "PNG [8 bit, RGB] *.png",
            "PNG [8 bit, RGBA] *.png",
            "PNG [16 bit, RGB] *.png",
            "PNG [16 bit, RGBA] *.png",
        };
        QStringList aDescribed;
        for (const char *pEntry : aEntries)
            aDescribed << QString::fromLatin1(pEntry);
        return aDescribed.join(sSeparator);
    }
    QStringList aPatterns;
    for (const QByteArray &aFormat : QImageReader::supportedImageFormats())
    {
        const QString sPattern = QStringLiteral("*.") + QString::fromLatin1(aFormat).toLower();
        // Patterns are compared in lower case, so names that differ only in case are listed once.
        if (!aPatterns.contains(sPattern))
            aPatterns << sPattern;
    }
    // Load has readers of its own for TIFF and PSD, so these patterns are offered even when Qt
    // reports no such format.
    for (const QString &sTiff : {QStringLiteral("*.tif"), QStringLiteral("*.tiff")})
        if (!aPatterns.contains(sTiff))
            aPatterns << sTiff;
    if (!aPatterns.contains(QStringLiteral("*.psd")))
        aPatterns << QStringLiteral("*.psd");
    return aPatterns.join(sSeparator);
}

// Decodes and converts the file completely before Create is called, so on the Qt path an
// unreadable file throws while the current image is still in place.
void ImageStore::Load(const QString &sFileName, int)
{
    if (IsTiffFile(sFileName))
        return LoadTiff(sFileName);
    if (Suffix(sFileName) == QLatin1String("psd"))
        return LoadMergedPSD(sFileName);
    QImageReader cReader(sFileName, Suffix(sFileName).toLatin1());
    QImage cFile;
    if (!cReader.read(&cFile) || cFile.isNull())
        ThrowFileError("ImageStore::Load", "Unable to load image file %1", sFileName);
    const FileLayout cLayout = LayoutOf(cFile);
    const QImage cPixels = cFile.convertToFormat(cLayout.m_eQtFormat);
    if (cPixels.isNull())
        ThrowFileError("ImageStore::Load", "Unable to load image file %1", sFileName);
    Create(unsigned(cPixels.width()), unsigned(cPixels.height()), cLayout.m_iChannels, cLayout.m_eFormat, m_bTiled,
           PixelDescriptor::eRGBA);
    const int iHeight = cPixels.height();
    const int64_t iPixel = BytesPerPixel();
    // Must follow Create: the element size and BytesPerPixel describe the newly created image.
    const int iQtPixel = QtPixelBytes(cLayout, m_cDescriptor.pixel.ElementSize());
    for (int iRow = 0; iRow < iHeight; ++iRow)
    {
        const uchar *pFrom = cPixels.constScanLine(iHeight - 1 - iRow);
        auto *pTo = static_cast<unsigned char *>(Data(iRow, true));
        // Equal pixel sizes allow a whole row in one copy. Otherwise each pixel is copied alone
        // and its unused fourth channel left behind, 6 of 8 bytes for 16-bit RGB.
        if (iQtPixel == iPixel)
            std::memcpy(pTo, pFrom, size_t(cPixels.width() * iPixel));
        else
            for (int iX = 0; iX < cPixels.width(); ++iX)
                std::memcpy(pTo + iX * iPixel, pFrom + int64_t(iX) * iQtPixel, size_t(iPixel));
    }
}

// Converts into a QImage first and opens the file last, so an image that cannot be converted never
// touches an existing file.
void ImageStore::Save(const QString &sFileName, bool, Material *, float, float, bool)
{
    if (IsTiffFile(sFileName))
        return SaveTiff(sFileName);
    if (Suffix(sFileName) == QLatin1String("psd"))
        return SaveLayeredPSD(sFileName);
    if (Suffix(sFileName) == QLatin1String("exr"))
        return SaveExr(sFileName);
    const PixelDescriptor &cOwn = m_cDescriptor.pixel;
    const bool bConvertible = cOwn.type >= PixelDescriptor::eUChar && cOwn.type <= PixelDescriptor::eFloat &&
                              (cOwn.channels == 1 || cOwn.channels == 3 || cOwn.channels == 4);
    if (!m_pPages || !bConvertible)
        ThrowFileError("ImageStore::Save", "Unable to save image file %1", sFileName);
    // 8-bit images are written with 8 bits, every other type with 16.
    const bool b8Bit = cOwn.type == PixelDescriptor::eUChar;
    QImage::Format eQtFormat;
    PixelDescriptor cFileLayout;
    // eQtFormat and cFileLayout describe the same bytes and must change together, since
    // ConvertPixelRun writes straight into the scan lines.
    switch (cOwn.channels)
    {
    case 1:
        eQtFormat = b8Bit ? QImage::Format_Grayscale8 : QImage::Format_Grayscale16;
        cFileLayout = PixelDescriptor(1, b8Bit ? PixelDescriptor::eUChar : PixelDescriptor::eUShort);
        break;
    case 3:
        // 16-bit RGB goes out through a four-channel format, hence the 4 in the descriptor below.
        eQtFormat = b8Bit ? QImage::Format_RGB888 : QImage::Format_RGBX64;
        cFileLayout = PixelDescriptor(b8Bit ? 3 : 4, b8Bit ? PixelDescriptor::eUChar : PixelDescriptor::eUShort);
        break;
    default:
        eQtFormat = b8Bit ? QImage::Format_RGBA8888 : QImage::Format_RGBA64;
        cFileLayout = PixelDescriptor(4, b8Bit ? PixelDescriptor::eUChar : PixelDescriptor::eUShort);
        break;
    }
    const int iWidth = int(Width());
    const int iHeight = int(Height());
    QImage cPicture(iWidth, iHeight, eQtFormat);
    // QImage reports a failed allocation, and also a side of 0, as a null image.
    if (cPicture.isNull())
        Error::ThrowBadAlloc();
    // The same turn as in Load, so a saved and reloaded picture stays upright.
    for (int iRow = 0; iRow < iHeight; ++iRow)
        ConvertPixelRun(cPicture.scanLine(iHeight - 1 - iRow), static_cast<const Image *>(this)->Data(iRow, true), iWidth,
                        cFileLayout, &cOwn);
    // Files hold red first; images in blue-first order swap the two on the way out.
    if (cOwn.channels >= 3 && cOwn.order == PixelDescriptor::eBGRA)
        cPicture = std::move(cPicture).rgbSwapped();
    // Only PNG and TIFF keep 16 bits; other writers get the 8-bit form.
    const QString sSuffix = Suffix(sFileName);
    // A one-channel 16-bit image saved as "jpg" becomes Grayscale8 here, while as "png" it stays
    // Grayscale16.
    if (!b8Bit && sSuffix != QLatin1String("png") && sSuffix != QLatin1String("tif") && sSuffix != QLatin1String("tiff"))
        cPicture = cPicture.convertToFormat(cOwn.channels == 1   ? QImage::Format_Grayscale8
                                            : cOwn.channels == 3 ? QImage::Format_RGB888
                                                                 : QImage::Format_RGBA8888);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier file as it was.
    QSaveFile cFile(sFileName);
    if (!cFile.open(QIODevice::WriteOnly))
        ThrowFileError("ImageStore::Save", "Unable to save image file %1", sFileName);
    QImageWriter cWriter(&cFile, sSuffix.toLatin1());
    // The order matters: commit is reached only after the writer succeeds. A suffix Qt cannot
    // write fails in write and ends in the same error.
    if (!cWriter.write(cPicture) || !cFile.commit())
        ThrowFileError("ImageStore::Save", "Unable to save image file %1", sFileName);
}

void ImageStore::ConvertFromQImage(QImage &cImage)
{
    // Declared outside the branch because cSource may refer to it until the end of the method.
    QImage cConverted;
    const bool bArgb = cImage.format() == QImage::Format_ARGB32 || cImage.format() == QImage::Format_ARGB32_Premultiplied;
    if (!bArgb)
    {
        cConverted = cImage.convertToFormat(QImage::Format_ARGB32);
        // A null input also converts to null; that is no lack of memory, and the method goes on to
        // Create with a size of 0 × 0.
        if (cConverted.isNull() && !cImage.isNull())
            Error::ThrowBadAlloc();
    }
    const QImage &cSource = bArgb ? cImage : cConverted;
    const int iWidth = cSource.width();
    const int iHeight = cSource.height();
    Create(unsigned(iWidth), unsigned(iHeight), 4, e8integer, m_bTiled, PixelDescriptor::eRGBA);
    for (int iRow = 0; iRow < iHeight; ++iRow)
    {
        const auto *pWords = reinterpret_cast<const QRgb *>(cSource.constScanLine(iHeight - 1 - iRow));
        auto *pTo = static_cast<unsigned char *>(Data(iRow, true));
        for (int iX = 0; iX < iWidth; ++iX)
        {
            // The colours are taken from the 32-bit word by value, so the result does not depend
            // on the machine's byte order: 0xFF102030 is stored as 10, 20, 30, FF.
            pTo[iX * 4 + 0] = uchar(qRed(pWords[iX]));
            pTo[iX * 4 + 1] = uchar(qGreen(pWords[iX]));
            pTo[iX * 4 + 2] = uchar(qBlue(pWords[iX]));
            pTo[iX * 4 + 3] = uchar(qAlpha(pWords[iX]));
        }
    }
}

} // namespace kalvex
