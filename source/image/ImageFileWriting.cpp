/*
 * Saves a picture in the format its file name's suffix selects, so that a failure leaves the
 * previous file in place. TIFF goes through libtiff into a temporary sibling file, other formats
 * through Qt's writer into a `QSaveFile`. Both paths replace the target only after the picture was
 * written completely, and report failure only as false.
 */
#include "image/ImageFileWriting.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>

#include <tiffio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace kalvex {

namespace {

// A nonzero answer tells libtiff the message is handled, so its global handlers stay quiet.
int DropReport(TIFF *, void *, const char *, const char *, va_list)
{
    return 1;
}

// Writes the picture as TIFF beside the target and moves it over the target once it is
// complete and on the device.
bool SaveTiff(const QImage &cImage, const QString &sFileName)
{
    const bool bAlpha = cImage.hasAlphaChannel();
    // Both formats store bytes in red, green, blue order, and the alpha is not premultiplied,
    // which matches the unassociated alpha tag below.
    const QImage cPixels = cImage.convertToFormat(bAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (cPixels.isNull())
        return false;
    const QByteArray aTarget = QFile::encodeName(QFileInfo(sFileName).absoluteFilePath());
    // A sibling name keeps the final rename within one folder; `mkstemp` replaces the X characters
    // in this very buffer.
    QByteArray aPending = aTarget + ".XXXXXX";
    const int iDescriptor = ::mkstemp(aPending.data());
    if (iDescriptor < 0)
        return false;
    ::fchmod(iDescriptor, 0644);
    TIFFOpenOptions *pOptions = TIFFOpenOptionsAlloc();
    TIFF *t = nullptr;
    if (pOptions)
    {
        TIFFOpenOptionsSetErrorHandlerExtR(pOptions, &DropReport, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(pOptions, &DropReport, nullptr);
        t = TIFFFdOpenExt(iDescriptor, aPending.constData(), "w", pOptions);
        TIFFOpenOptionsFree(pOptions);
    }
    // The descriptor passes to libtiff only on success, so it is closed here.
    if (!t)
    {
        ::close(iDescriptor);
        ::unlink(aPending.constData());
        return false;
    }
    const uint16_t iSamples = bAlpha ? 4 : 3;
    const uint16_t iExtra = EXTRASAMPLE_UNASSALPHA;
    // Width, samples and depth come before the strip size, which libtiff derives from them.
    bool bGood = TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(cPixels.width())) &&
                 TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(cPixels.height())) &&
                 TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, iSamples) && TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8)) &&
                 TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
                 TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
                 TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE) &&
                 TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
                 TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    if (bAlpha)
        bGood = bGood && TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), &iExtra);
    // Qt pads rows to 4 bytes, so rows go singly: 5 RGB pixels use 15 of 16 bytes.
    for (int iRow = 0; bGood && iRow < cPixels.height(); ++iRow)
        bGood = TIFFWriteScanline(t, const_cast<uchar *>(cPixels.constScanLine(iRow)), uint32_t(iRow), 0) == 1;
    // `TIFFClose` returns nothing, so late write errors must surface here.
    bGood = bGood && TIFFFlush(t) == 1;
    TIFFClose(t); // closes the descriptor too
    if (bGood)
    {
        // Syncing before the rename keeps a crash from leaving the target's name on incomplete
        // data.
        const int iCheck = ::open(aPending.constData(), O_RDONLY | O_CLOEXEC);
        bGood = iCheck >= 0 && ::fsync(iCheck) == 0;
        if (iCheck >= 0)
            ::close(iCheck);
    }
    bGood = bGood && std::rename(aPending.constData(), aTarget.constData()) == 0;
    if (!bGood)
        ::unlink(aPending.constData());
    return bGood;
}

} // namespace

bool SaveImageFile(const QImage &cImage, const QString &sFileName)
{
    if (cImage.isNull())
        return false;
    const QByteArray aSuffix = QFileInfo(sFileName).suffix().toLower().toLatin1();
    if (aSuffix == "tif" || aSuffix == "tiff")
        return SaveTiff(cImage, sFileName);
    if (aSuffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(aSuffix))
        return false;
    QSaveFile cFile(sFileName);
    if (!cFile.open(QIODevice::WriteOnly))
        return false;
    QImageWriter cWriter(&cFile, aSuffix);
    // If writing fails, `commit` is not reached and `QSaveFile` discards its temporary file.
    return cWriter.write(cImage) && cFile.commit();
}

} // namespace kalvex
