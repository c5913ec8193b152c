// TIFF files through libtiff. Integer and float layouts of 1 to 4 samples are kept exactly
// in their own format; every other layout goes through libtiff's RGBA decoder as 8-bit RGBA.
// Files are written Deflate-compressed, the extra sample of 2 and 4 channels as unassociated
// alpha. As for every file, the file's last scan line is row 0.
#include "ImageStore/ImageStore.h"

#include "ImagePages.h"

#include "Error.h"
#include "HalfFloat.h"
#include "image/TiffOrientation.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <tiffio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace kalvex {

namespace {

using detail::OrientedPosition;
using detail::RowFirstOrientation;
using detail::TurnsPicture;

[[noreturn]] void ThrowTiffError(const char *pFunction, const char *pText, const QString &sFileName)
{
    throw (new Error(QString(), Error::ecGeneral, pFunction, "ImageStore", __LINE__))
        ->Format(QCoreApplication::translate("ImageStore", pText).arg(sFileName));
}

// libtiff's reports would go to process-wide handlers; each file gets handlers that drop them.
int DropTiffReport(TIFF *, void *, const char *, const char *, va_list)
{
    return 1;
}

struct TiffCloser
{
    void operator()(TIFF *pFile) const { TIFFClose(pFile); }
};
using TiffFile = std::unique_ptr<TIFF, TiffCloser>;

TiffFile OpenTiff(const QByteArray &aName, const char *pMode, int iDescriptor = -1)
{
    TIFFOpenOptions *pOptions = TIFFOpenOptionsAlloc();
    if (!pOptions)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(pOptions, &DropTiffReport, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(pOptions, &DropTiffReport, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(pOptions, tmsize_t(1) << 30);
    TIFF *pFile = iDescriptor >= 0 ? TIFFFdOpenExt(iDescriptor, aName.constData(), pMode, pOptions)
                                   : TIFFOpenExt(aName.constData(), pMode, pOptions);
    TIFFOpenOptionsFree(pOptions);
    return TiffFile(pFile);
}

/// The image format that keeps the samples exactly, or -1.
int ExactFormat(uint16_t iBits, uint16_t iSampleFormat)
{
    if (iSampleFormat == SAMPLEFORMAT_UINT)
        return iBits == 8 ? Image::e8integer : iBits == 16 ? Image::e16integer : iBits == 32 ? Image::e32integer : -1;
    if (iSampleFormat == SAMPLEFORMAT_IEEEFP)
        return iBits == 16 ? Image::e16float : iBits == 32 ? Image::e32float : -1;
    return -1;
}

// Colour divided by alpha, rounded, for a file whose alpha is associated (its colours are
// premultiplied); a pixel without coverage keeps colour 0.
template <typename T>
void UnpremultiplyRow(uint8_t *pRow, uint32_t iWidth, int iChannels)
{
    auto *pSamples = reinterpret_cast<T *>(pRow);
    constexpr double fMaximum = double(std::numeric_limits<T>::max());
    for (uint32_t iX = 0; iX < iWidth; ++iX)
    {
        T *pPixel = pSamples + size_t(iX) * size_t(iChannels);
        const double fAlpha = double(pPixel[iChannels - 1]);
        for (int c = 0; c + 1 < iChannels; ++c)
            pPixel[c] = fAlpha == 0 ? T(0) : T(std::min(fMaximum, std::floor(double(pPixel[c]) * fMaximum / fAlpha + 0.5)));
    }
}

void UnpremultiplyFloatRow(uint8_t *pRow, uint32_t iWidth, int iChannels, bool bHalf)
{
    for (uint32_t iX = 0; iX < iWidth; ++iX)
    {
        auto fGet = [&](int c) {
            const size_t i = size_t(iX) * size_t(iChannels) + size_t(c);
            return bHalf ? HalfToFloat(reinterpret_cast<const uint16_t *>(pRow)[i]) : reinterpret_cast<const float *>(pRow)[i];
        };
        auto fSet = [&](int c, float f) {
            const size_t i = size_t(iX) * size_t(iChannels) + size_t(c);
            if (bHalf)
                reinterpret_cast<uint16_t *>(pRow)[i] = FloatToHalf(f);
            else
                reinterpret_cast<float *>(pRow)[i] = f;
        };
        const float fAlpha = fGet(iChannels - 1);
        for (int c = 0; c + 1 < iChannels; ++c)
            fSet(c, fAlpha == 0 ? 0.0f : fGet(c) / fAlpha);
    }
}

void UnpremultiplyRow(uint8_t *pRow, uint32_t iWidth, int iChannels, enum Image::Format eFormat)
{
    switch (eFormat)
    {
    case Image::e8integer:
        return UnpremultiplyRow<uint8_t>(pRow, iWidth, iChannels);
    case Image::e16integer:
        return UnpremultiplyRow<uint16_t>(pRow, iWidth, iChannels);
    case Image::e32integer:
        return UnpremultiplyRow<uint32_t>(pRow, iWidth, iChannels);
    case Image::e16float:
    case Image::e32float:
        return UnpremultiplyFloatRow(pRow, iWidth, iChannels, eFormat == Image::e16float);
    default:
        return;
    }
}

/// The file's alpha sample: its EXTRASAMPLE kind when it declares one extra sample as
/// associated or unassociated alpha, else 0.
uint16_t AlphaKind(TIFF *t)
{
    uint16_t iCount = 0;
    uint16_t *pTypes = nullptr;
    if (!TIFFGetField(t, TIFFTAG_EXTRASAMPLES, &iCount, &pTypes) || iCount != 1 || !pTypes)
        return 0;
    return pTypes[0] == EXTRASAMPLE_ASSOCALPHA || pTypes[0] == EXTRASAMPLE_UNASSALPHA ? pTypes[0] : 0;
}

/// Copies the pixels of a picture stored top row first into the image as the orientation
/// shows them, keeping the store's order (its row 0 is the picture's bottom row).
void PlaceOriented(const uint8_t *pStored, uint32_t iWidth, uint32_t iHeight, size_t iPixelBytes, uint16_t iOrientation,
                   Image &cImage)
{
    const uint32_t iShownHeight = TurnsPicture(iOrientation) ? iWidth : iHeight;
    for (uint32_t r = 0; r < iHeight; ++r)
        for (uint32_t c = 0; c < iWidth; ++c)
        {
            uint32_t x = 0, y = 0;
            OrientedPosition(iOrientation, c, r, iWidth, iHeight, x, y);
            auto *pRow = static_cast<uint8_t *>(cImage.Data(int(iShownHeight - 1 - y), true));
            std::memcpy(pRow + size_t(x) * iPixelBytes, pStored + (size_t(r) * iWidth + c) * iPixelBytes, iPixelBytes);
        }
}

} // namespace

bool ImageStore::IsTiffFile(const QString &sFileName)
{
    const QString sSuffix = QFileInfo(sFileName).suffix().toLower();
    return sSuffix == QLatin1String("tif") || sSuffix == QLatin1String("tiff");
}

void ImageStore::LoadTiff(const QString &sFileName)
{
    const char *pFunction = "ImageStore::Load";
    const char *pText = "Unable to load image file %1";
    TiffFile pFile = OpenTiff(QFile::encodeName(sFileName), "r");
    if (!pFile)
        ThrowTiffError(pFunction, pText, sFileName);
    TIFF *t = pFile.get();
    uint32_t iWidth = 0;
    uint32_t iHeight = 0;
    uint16_t iSamples = 1;
    uint16_t iBits = 1;
    uint16_t iSampleFormat = SAMPLEFORMAT_UINT;
    uint16_t iPlanar = PLANARCONFIG_CONTIG;
    uint16_t iPhotometric = 0xFFFF;
    uint16_t iOrientation = ORIENTATION_TOPLEFT;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &iWidth);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &iHeight);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &iSamples);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &iBits);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &iSampleFormat);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &iPlanar);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &iPhotometric);
    TIFFGetFieldDefaulted(t, TIFFTAG_ORIENTATION, &iOrientation);
    if (iWidth == 0 || iHeight == 0)
        ThrowTiffError(pFunction, pText, sFileName);

    const int iExact = ExactFormat(iBits, iSampleFormat);
    const bool bPhotometricFits = iSamples <= 2 ? iPhotometric == PHOTOMETRIC_MINISBLACK : iPhotometric == PHOTOMETRIC_RGB;
    const bool bExact = iExact >= 0 && iSamples >= 1 && iSamples <= 4 && bPhotometricFits && !TIFFIsTiled(t);

    // Decoded into an image of its own, taken over only when complete.
    ImageStore cLoaded;
    if (bExact)
    {
        const enum Image::Format eFormat = static_cast<enum Image::Format>(iExact);
        const size_t iSampleBytes = iBits / 8;
        const size_t iPixelBytes = iSampleBytes * iSamples;
        const bool bSeparate = iSamples > 1 && iPlanar == PLANARCONFIG_SEPARATE;
        const uint64_t iLineBytes = uint64_t(iWidth) * (bSeparate ? iSampleBytes : iPixelBytes);
        if (TIFFScanlineSize64(t) != iLineBytes)
            ThrowTiffError(pFunction, pText, sFileName);
        // Rows that only come bottom first go straight into their place; any other orientation
        // (all eight are honoured: the column-first ones turn the picture) reads the stored
        // rows, top first, and places their pixels as it shows them.
        const bool bBottomFirst = iOrientation == ORIENTATION_BOTLEFT;
        const bool bInPlace = bBottomFirst || (RowFirstOrientation(iOrientation) == ORIENTATION_TOPLEFT && !TurnsPicture(iOrientation));
        const bool bTurned = TurnsPicture(iOrientation);
        cLoaded.Create(bTurned ? iHeight : iWidth, bTurned ? iWidth : iHeight, iSamples, eFormat, m_bTiled, PixelDescriptor::eRGBA);
        std::vector<uint8_t> aStored(bInPlace ? 0 : size_t(iWidth) * iHeight * iPixelBytes);
        std::vector<uint8_t> aLine(iLineBytes);
        for (uint16_t iPass = 0; iPass < (bSeparate ? iSamples : 1); ++iPass)
            for (uint32_t iRow = 0; iRow < iHeight; ++iRow)
            {
                uint8_t *pTo = bInPlace ? static_cast<uint8_t *>(cLoaded.Data(int(bBottomFirst ? iRow : iHeight - 1 - iRow), true))
                                        : aStored.data() + size_t(iRow) * iWidth * iPixelBytes;
                if (TIFFReadScanline(t, bSeparate ? aLine.data() : pTo, iRow, iPass) == -1)
                    ThrowTiffError(pFunction, pText, sFileName);
                if (bSeparate)
                    for (uint32_t iX = 0; iX < iWidth; ++iX)
                        std::memcpy(pTo + iX * iPixelBytes + iPass * iSampleBytes, &aLine[iX * iSampleBytes], iSampleBytes);
            }
        if (!bInPlace)
            PlaceOriented(aStored.data(), iWidth, iHeight, iPixelBytes, iOrientation, cLoaded);
        const bool bAssociated = (iSamples == 2 || iSamples == 4) && AlphaKind(t) == EXTRASAMPLE_ASSOCALPHA;
        for (uint32_t iRow = 0; bAssociated && iRow < cLoaded.Height(); ++iRow)
            UnpremultiplyRow(static_cast<uint8_t *>(cLoaded.Data(int(iRow), true)), cLoaded.Width(), iSamples, eFormat);
    }
    else
    {
        // libtiff's RGBA decoder garbles tiled grey with alpha and drops the alpha of 16-bit
        // grey: such files are refused rather than loaded wrong.
        const bool bGrey = iPhotometric == PHOTOMETRIC_MINISBLACK || iPhotometric == PHOTOMETRIC_MINISWHITE;
        if (bGrey && iSamples == 2 && AlphaKind(t) != 0)
            ThrowTiffError(pFunction, pText, sFileName);
        // Asked for the file's own row-first orientation, the decoder gives the stored rows
        // top first, which are then placed as the orientation shows them; each word holds
        // red, green, blue and alpha at ascending addresses.
        std::vector<uint32_t> aRaster;
        try
        {
            aRaster.resize(size_t(iWidth) * iHeight);
        }
        catch (const std::bad_alloc &)
        {
            Error::ThrowBadAlloc();
        }
        if (!TIFFReadRGBAImageOriented(t, iWidth, iHeight, aRaster.data(), int(RowFirstOrientation(iOrientation)), 1))
            ThrowTiffError(pFunction, pText, sFileName);
        // The decoder premultiplies colour by unassociated alpha and passes associated alpha
        // on; the store keeps colours unassociated.
        if (AlphaKind(t) != 0)
            for (uint32_t iRow = 0; iRow < iHeight; ++iRow)
                UnpremultiplyRow<uint8_t>(reinterpret_cast<uint8_t *>(aRaster.data() + size_t(iRow) * iWidth), iWidth, 4);
        const bool bTurned = TurnsPicture(iOrientation);
        cLoaded.Create(bTurned ? iHeight : iWidth, bTurned ? iWidth : iHeight, 4, e8integer, false, PixelDescriptor::eRGBA);
        PlaceOriented(reinterpret_cast<const uint8_t *>(aRaster.data()), iWidth, iHeight, 4, iOrientation, cLoaded);
        if (m_bTiled)
        {
            ImageStore cTiled;
            const uint32_t iShownWidth = cLoaded.Width(), iShownHeight = cLoaded.Height();
            cTiled.Create(iShownWidth, iShownHeight, 4, e8integer, true, PixelDescriptor::eRGBA);
            cTiled.copyTile(cLoaded.getBounds(), cLoaded, 0, 0);
            cLoaded.Adopt(std::move(cTiled.m_pPages), iShownWidth, iShownHeight, 4, e8integer, PixelDescriptor::eRGBA);
        }
    }
    const uint32_t iShownWidth = cLoaded.Width(), iShownHeight = cLoaded.Height();
    Adopt(std::move(cLoaded.m_pPages), iShownWidth, iShownHeight, cLoaded.ChannelCount(), cLoaded.m_eFormat, PixelDescriptor::eRGBA);
}

void ImageStore::SaveTiff(const QString &sFileName)
{
    const char *pFunction = "ImageStore::Save";
    const char *pText = "Unable to save image file %1";
    const PixelDescriptor &cOwn = m_cDescriptor.pixel;
    uint16_t iBits = 0;
    uint16_t iSampleFormat = SAMPLEFORMAT_UINT;
    switch (m_eFormat)
    {
    case e8integer:
        iBits = 8;
        break;
    case e16integer:
        iBits = 16;
        break;
    case e32integer:
        iBits = 32;
        break;
    case e16float:
        iBits = 16;
        iSampleFormat = SAMPLEFORMAT_IEEEFP;
        break;
    case e32float:
        iBits = 32;
        iSampleFormat = SAMPLEFORMAT_IEEEFP;
        break;
    default:
        break;
    }
    const int iChannels = cOwn.channels;
    if (!m_pPages || iBits == 0 || iChannels < 1 || iChannels > 4)
        ThrowTiffError(pFunction, pText, sFileName);

    // Written beside the target and moved over it once complete and on the device.
    const QString sTarget = QFileInfo(sFileName).absoluteFilePath();
    QByteArray aPending = QFile::encodeName(sTarget) + ".XXXXXX";
    const int iDescriptor = ::mkstemp(aPending.data());
    if (iDescriptor < 0)
        ThrowTiffError(pFunction, pText, sFileName);
    ::fchmod(iDescriptor, 0644);
    auto fFail = [&]() {
        ::unlink(aPending.constData());
        ThrowTiffError(pFunction, pText, sFileName);
    };
    TiffFile pFile = OpenTiff(aPending, "w", iDescriptor);
    if (!pFile)
    {
        ::close(iDescriptor);
        fFail();
    }
    TIFF *t = pFile.get();
    const uint32_t iWidth = Width();
    const uint32_t iHeight = Height();
    const uint16_t iExtra = EXTRASAMPLE_UNASSALPHA;
    bool bGood = TIFFSetField(t, TIFFTAG_IMAGEWIDTH, iWidth) && TIFFSetField(t, TIFFTAG_IMAGELENGTH, iHeight) &&
                 TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(iChannels)) && TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, iBits) &&
                 TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, iSampleFormat) &&
                 TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
                 TIFFSetField(t, TIFFTAG_PHOTOMETRIC, iChannels < 3 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB) &&
                 TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE) &&
                 TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
                 TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    if (iChannels == 2 || iChannels == 4)
        bGood = bGood && TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), &iExtra);
    // Files hold red first; images in blue-first order swap the two on the way out.
    const bool bSwap = iChannels >= 3 && cOwn.order == PixelDescriptor::eBGRA;
    const size_t iSampleBytes = iBits / 8;
    const size_t iPixelBytes = iSampleBytes * size_t(iChannels);
    std::vector<uint8_t> aLine(size_t(iWidth) * iPixelBytes);
    for (uint32_t iRow = 0; bGood && iRow < iHeight; ++iRow)
    {
        const auto *pFrom = static_cast<const uint8_t *>(static_cast<const Image *>(this)->Data(int(iHeight - 1 - iRow), true));
        std::memcpy(aLine.data(), pFrom, aLine.size());
        if (bSwap)
            for (uint32_t iX = 0; iX < iWidth; ++iX)
            {
                uint8_t *pPixel = &aLine[iX * iPixelBytes];
                uint8_t aRed[4];
                std::memcpy(aRed, pPixel, iSampleBytes);
                std::memcpy(pPixel, pPixel + 2 * iSampleBytes, iSampleBytes);
                std::memcpy(pPixel + 2 * iSampleBytes, aRed, iSampleBytes);
            }
        bGood = TIFFWriteScanline(t, aLine.data(), iRow, 0) == 1;
    }
    bGood = bGood && TIFFFlush(t) == 1;
    pFile.reset(); // closes the descriptor too
    if (!bGood)
        fFail();
    const int iCheck = ::open(aPending.constData(), O_RDONLY | O_CLOEXEC);
    const bool bSynced = iCheck >= 0 && ::fsync(iCheck) == 0;
    if (iCheck >= 0)
        ::close(iCheck);
    if (!bSynced || std::rename(aPending.constData(), QFile::encodeName(sTarget).constData()) != 0)
        fFail();
}

} // namespace kalvex
