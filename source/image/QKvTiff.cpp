#include "image/QKvTiff.h"

#include "HalfFloat.h"
#include "image/TiffHandle.h"
#include "image/TiffOrientation.h"

#include <QtGui/QImage>

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace kalvex {

namespace {

using detail::RowFirstOrientation;

/// The picture as the orientation shows it, from the stored rows top first.
QImage OrientedImage(const QImage &cStored, uint16_t iOrientation)
{
    if (RowFirstOrientation(iOrientation) == ORIENTATION_TOPLEFT && !detail::TurnsPicture(iOrientation))
        return cStored;
    const uint32_t iWidth = uint32_t(cStored.width()), iHeight = uint32_t(cStored.height());
    const bool bTurned = detail::TurnsPicture(iOrientation);
    QImage cShown(int(bTurned ? iHeight : iWidth), int(bTurned ? iWidth : iHeight), cStored.format());
    if (cShown.isNull())
        return cShown;
    cShown.setColorTable(cStored.colorTable());
    const int iBits = cStored.depth();
    for (uint32_t r = 0; r < iHeight; ++r)
        for (uint32_t c = 0; c < iWidth; ++c)
        {
            uint32_t x = 0, y = 0;
            detail::OrientedPosition(iOrientation, c, r, iWidth, iHeight, x, y);
            if (iBits == 32)
                reinterpret_cast<QRgb *>(cShown.scanLine(int(y)))[x] = reinterpret_cast<const QRgb *>(cStored.constScanLine(int(r)))[c];
            else
                cShown.setPixel(int(x), int(y), cStored.pixelIndex(int(c), int(r)));
        }
    return cShown;
}

constexpr const char *s_pScanLineFailed = "Error \"%s\"";

// The longest scan line a reader buffers: 4 million pixels of four floats. A file that states
// more is damaged or hostile; its line buffer would be filled before any data proves it.
constexpr uint64_t s_iLongestScanLine = uint64_t(1) << 26;

/// A byte from a value that may be out of range or not a number.
uint8_t ClampToByte(double dValue)
{
    if (!(dValue > 0))
        return 0;
    return dValue >= 255 ? 255 : uint8_t(dValue);
}

/// A 24-bit float as libtiff delivers it: 16-bit mantissa (low byte first), then the sign
/// in bit 7 and a 7-bit exponent with bias 63. Every such value is exact in a float.
float Float24(const uint8_t *p)
{
    const uint32_t iMantissa = uint32_t(p[0]) | uint32_t(p[1]) << 8;
    const int iExponent = p[2] & 0x7F;
    const float fSign = (p[2] & 0x80) ? -1.0f : 1.0f;
    if (iExponent == 0)
        return fSign * std::ldexp(float(iMantissa), -78);
    if (iExponent == 127)
        return iMantissa == 0 ? fSign * std::numeric_limits<float>::infinity() : std::numeric_limits<float>::quiet_NaN();
    return fSign * std::ldexp(1.0f + float(iMantissa) / 65536.0f, iExponent - 63);
}

template <class T>
T Load(const uint8_t *p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

/// One 16-, 24- or 32-bit sample of the float planes; the kind is fixed per file, so the
/// row loop below is compiled once per kind.
enum class SampleKind
{
    eUnsigned16,
    eSigned16,
    eHalf,
    eFloat24,
    eUnsigned32,
    eSigned32,
    eFloat32
};

template <SampleKind K>
float PlaneSample(const uint8_t *p)
{
    if constexpr (K == SampleKind::eUnsigned16)
        return float(Load<uint16_t>(p)) / 65535.0f;
    else if constexpr (K == SampleKind::eSigned16)
        return float(Load<int16_t>(p)) / 32767.0f;
    else if constexpr (K == SampleKind::eHalf)
        return HalfToFloat(Load<uint16_t>(p));
    else if constexpr (K == SampleKind::eFloat24)
        return Float24(p);
    else if constexpr (K == SampleKind::eUnsigned32)
        return float(Load<uint32_t>(p)) * 0x1p-32f;
    else if constexpr (K == SampleKind::eSigned32)
        return float(Load<int32_t>(p)) * 0x1p-31f;
    else
        return Load<float>(p);
}

/// Converts count samples that lie the stride apart into floats.
using RowConverter = void (*)(const uint8_t *pFirst, size_t iStride, float *pOut, uint32_t iCount);

template <SampleKind K>
void ConvertRow(const uint8_t *pFirst, size_t iStride, float *pOut, uint32_t iCount)
{
    for (uint32_t i = 0; i < iCount; ++i)
        pOut[i] = PlaneSample<K>(pFirst + i * iStride);
}

RowConverter PlaneConverter(int iBits, uint16_t iSampleFormat)
{
    const bool bFloat = iSampleFormat == SAMPLEFORMAT_IEEEFP;
    const bool bSigned = iSampleFormat == SAMPLEFORMAT_INT;
    switch (iBits)
    {
    case 16:
        return bFloat ? &ConvertRow<SampleKind::eHalf> : bSigned ? &ConvertRow<SampleKind::eSigned16> : &ConvertRow<SampleKind::eUnsigned16>;
    case 24:
        return &ConvertRow<SampleKind::eFloat24>;
    default:
        return bFloat ? &ConvertRow<SampleKind::eFloat32> : bSigned ? &ConvertRow<SampleKind::eSigned32> : &ConvertRow<SampleKind::eUnsigned32>;
    }
}

/// One 32-bit sample of the display readers: integers scaled by 2^24 − 1 (or taken as they
/// are), floats as stored times the float scale.
float DisplaySample(const uint8_t *p, uint16_t iSampleFormat, bool bScaleIntegers, float fFloatScale)
{
    const float fIntegerScale = bScaleIntegers ? 16777215.0f : 1.0f;
    if (iSampleFormat == SAMPLEFORMAT_UINT)
        return float(Load<uint32_t>(p)) / fIntegerScale;
    if (iSampleFormat == SAMPLEFORMAT_INT)
        return float(Load<int32_t>(p)) / fIntegerScale;
    return Load<float>(p) * fFloatScale;
}

/// The kind of alpha sample of a grey file with two samples: 0 for none (or one libtiff
/// does not take as alpha), else the file's EXTRASAMPLE value.
uint16_t GreyAlphaKind(TIFF *t, const KvTiffInfo &cInfo)
{
    const bool bGrey = cInfo.photometric() == PHOTOMETRIC_MINISBLACK || cInfo.photometric() == PHOTOMETRIC_MINISWHITE;
    uint16_t iCount = 0;
    uint16_t *pTypes = nullptr;
    if (!bGrey || cInfo.samplesPerPixel() != 2 || !TIFFGetField(t, TIFFTAG_EXTRASAMPLES, &iCount, &pTypes) || iCount != 1 ||
        !pTypes)
        return 0;
    return pTypes[0] == EXTRASAMPLE_ASSOCALPHA || pTypes[0] == EXTRASAMPLE_UNASSALPHA ? pTypes[0] : 0;
}

/// Grey with alpha of 8 or 16 bits, read scan line by scan line into a premultiplied image
/// (libtiff's RGBA decoder drops the alpha of 16-bit samples and passes unassociated alpha
/// on unmultiplied). Null for other layouts and for damaged files.
QImage *ReadGreyAlpha(TIFF *t, const KvTiffInfo &cInfo, bool bAssociated)
{
    const uint32_t iWidth = cInfo.width();
    const uint32_t iHeight = cInfo.height();
    const int iBits = cInfo.bitsPerSample();
    if ((iBits != 8 && iBits != 16) || cInfo.sampleFormat() != SAMPLEFORMAT_UINT)
        return nullptr;
    const bool bSeparate = cInfo.planarConfig() == PLANARCONFIG_SEPARATE;
    const size_t iBytes = size_t(iBits / 8);
    const uint64_t iLine = uint64_t(iWidth) * iBytes * (bSeparate ? 1 : 2);
    if (iLine > s_iLongestScanLine || TIFFScanlineSize64(t) != iLine)
        return nullptr;
    auto pImage = std::make_unique<QImage>(int(iWidth), int(iHeight), QImage::Format_ARGB32_Premultiplied);
    if (pImage->isNull())
        return nullptr;
    std::vector<uint8_t> aLine(iLine);
    std::vector<uint8_t> aAlpha(bSeparate ? iLine : 0);
    const double fMaximum = iBits == 8 ? 255.0 : 65535.0;
    auto fSample = [&](const uint8_t *p) { return iBits == 8 ? double(*p) : double(Load<uint16_t>(p)); };
    const bool bWhiteIsZero = cInfo.photometric() == PHOTOMETRIC_MINISWHITE;
    for (uint32_t iRow = 0; iRow < iHeight; ++iRow)
    {
        if (TIFFReadScanline(t, aLine.data(), iRow, 0) == -1 || (bSeparate && TIFFReadScanline(t, aAlpha.data(), iRow, 1) == -1))
            return nullptr;
        auto *pPixels = reinterpret_cast<QRgb *>(pImage->scanLine(int(iRow)));
        for (uint32_t iX = 0; iX < iWidth; ++iX)
        {
            const uint8_t *pGrey = aLine.data() + iX * iBytes * (bSeparate ? 1 : 2);
            const uint8_t *pAlpha = bSeparate ? aAlpha.data() + iX * iBytes : pGrey + iBytes;
            const double fAlpha = fSample(pAlpha) / fMaximum;
            double fGrey = fSample(pGrey) / fMaximum;
            // White-is-zero grey counts down from white, premultiplied white being alpha.
            if (bWhiteIsZero)
                fGrey = (bAssociated ? fAlpha : 1.0) - fGrey;
            const double fShown = bAssociated ? fGrey : fGrey * fAlpha;
            const int iAlpha = int(fAlpha * 255.0 + 0.5);
            const int iGrey = std::clamp(int(fShown * 255.0 + 0.5), 0, iAlpha);
            pPixels[iX] = qRgba(iGrey, iGrey, iGrey, iAlpha);
        }
    }
    return pImage.release();
}

} // namespace

QKvTiff::QKvTiff(const QString &sPath)
{
    m_pFile = detail::OpenQuietTiff(sPath);
    if (m_pFile)
        m_cInfo.readTiffFields(m_pFile);
}

QKvTiff::~QKvTiff()
{
    closeFile();
}

void QKvTiff::closeFile()
{
    if (m_pFile)
        TIFFClose(m_pFile);
    m_pFile = nullptr;
}

bool QKvTiff::hasRasterSize() const
{
    uint32_t iWidth = 0;
    uint32_t iHeight = 0;
    const uint32_t iLimit = uint32_t(std::numeric_limits<int>::max());
    return m_pFile && TIFFGetField(m_pFile, TIFFTAG_IMAGEWIDTH, &iWidth) && TIFFGetField(m_pFile, TIFFTAG_IMAGELENGTH, &iHeight) &&
           iWidth > 0 && iHeight > 0 && iWidth <= iLimit && iHeight <= iLimit && iWidth == m_cInfo.width() &&
           iHeight == m_cInfo.height();
}

bool QKvTiff::scanLineIs(uint64_t iBytes) const
{
    return iBytes <= s_iLongestScanLine && TIFFScanlineSize64(m_pFile) == iBytes;
}

QImage *QKvTiff::readTIFFImage(const QString &sPath)
{
    closeFile();
    m_pFile = detail::OpenQuietTiff(sPath);
    if (!m_pFile)
        return nullptr;
    m_cInfo.readTiffFields(m_pFile);
    QImage *pImage = nullptr;
    switch (m_cInfo.bitsPerSample())
    {
    case 1:
        pImage = read1bitTIFFImageToMono();
        break;
    case 2:
    case 4:
    case 8:
    case 16:
        pImage = read8bitTIFFImageTo32bit();
        break;
    case 32:
        if (m_cInfo.photometric() == PHOTOMETRIC_MINISWHITE || m_cInfo.photometric() == PHOTOMETRIC_MINISBLACK)
            pImage = read32bitTIFFImageToGray();
        else if (m_cInfo.photometric() == PHOTOMETRIC_RGB)
            pImage = read32bitTIFFImageToRGB();
        break;
    default:
        break;
    }
    closeFile();
    if (!pImage)
        return nullptr;
    std::unique_ptr<QImage> pShown(pImage);
    *pShown = OrientedImage(*pShown, m_cInfo.orientation());
    return pShown.release();
}

QImage *QKvTiff::read1bitTIFFImageToMono()
{
    const char *pModule = "QKvTiff::read1bitTIFFImageToMono";
    if (!m_pFile || m_cInfo.bitsPerSample() != 1 || !hasRasterSize())
        return nullptr;
    auto pImage = std::make_unique<QImage>(int(m_cInfo.width()), int(m_cInfo.height()), QImage::Format_Mono);
    if (pImage->isNull())
        return nullptr;
    const QRgb iWhite = 0xFFFFFFFFu;
    const QRgb iBlack = 0xFF000000u;
    pImage->setColorCount(2);
    if (m_cInfo.photometric() == PHOTOMETRIC_MINISBLACK)
    {
        pImage->setColor(0, iBlack);
        pImage->setColor(1, iWhite);
    }
    else if (m_cInfo.photometric() == PHOTOMETRIC_MINISWHITE)
    {
        pImage->setColor(0, iWhite);
        pImage->setColor(1, iBlack);
    }
    else
    {
        TIFFErrorExtR(m_pFile, pModule, "Tiff read image error ( the image is not mono )");
        return nullptr;
    }
    // Several samples per pixel make a scan line longer than the mono line.
    if (TIFFScanlineSize64(m_pFile) > uint64_t(pImage->bytesPerLine()))
        return nullptr;
    for (uint32_t iRow = 0; iRow < m_cInfo.height(); ++iRow)
        if (TIFFReadScanline(m_pFile, pImage->scanLine(int(iRow)), iRow, 0) == -1)
        {
            TIFFErrorExtR(m_pFile, pModule, "Tiff read image error ( mono )");
            return nullptr;
        }
    return pImage.release();
}

QImage *QKvTiff::read8bitTIFFImageTo32bit()
{
    if (!m_pFile || !hasRasterSize())
        return nullptr;
    // Grey with alpha is read here, as libtiff's decoder gets it wrong; tiled such files
    // are refused rather than shown garbled.
    if (const uint16_t iAlphaKind = GreyAlphaKind(m_pFile, m_cInfo))
        return TIFFIsTiled(m_pFile) ? nullptr : ReadGreyAlpha(m_pFile, m_cInfo, iAlphaKind == EXTRASAMPLE_ASSOCALPHA);
    auto pImage = std::make_unique<QImage>(int(m_cInfo.width()), int(m_cInfo.height()), QImage::Format_ARGB32_Premultiplied);
    if (pImage->isNull())
        return nullptr;
    // The decoder writes its top-down raster of 32-bit words straight into the image, whose
    // rows are exactly width words apart.
    auto *pRaster = reinterpret_cast<uint32_t *>(pImage->bits());
    // Asked for the file's own row-first orientation, the decoder leaves the stored rows as
    // they are, top first; the picture is turned as the tag says afterwards.
    if (!TIFFReadRGBAImageOriented(m_pFile, m_cInfo.width(), m_cInfo.height(), pRaster, RowFirstOrientation(m_cInfo.orientation()), 0))
    {
        TIFFErrorExtR(m_pFile, "QKvTiff::read8bitTIFFImageTo32bit", "Tiff read image error");
        return nullptr;
    }
    // libtiff's red is the lowest byte, Qt's blue: exchange the two, keep green and alpha.
    const size_t iPixels = size_t(m_cInfo.width()) * m_cInfo.height();
    for (size_t i = 0; i < iPixels; ++i)
    {
        const uint32_t iWord = pRaster[i];
        pRaster[i] = (iWord & 0xFF00FF00u) | (iWord & 0xFFu) << 16 | (iWord >> 16 & 0xFFu);
    }
    return pImage.release();
}

QImage *QKvTiff::read32bitTIFFImageToGray()
{
    if (!m_pFile || !hasRasterSize())
        return nullptr;
    const uint32_t iWidth = m_cInfo.width();
    const uint32_t iHeight = m_cInfo.height();
    // Exactly one 32-bit sample per pixel in a scan line.
    if (!scanLineIs(uint64_t(iWidth) * 4))
        return nullptr;
    auto pImage = std::make_unique<QImage>(int(iWidth), int(iHeight), QImage::Format_ARGB32_Premultiplied);
    if (pImage->isNull())
        return nullptr;
    std::vector<uint8_t> aLine(size_t(iWidth) * 4);
    const uint16_t iFormat = m_cInfo.sampleFormat();
    const bool bFloat = iFormat != SAMPLEFORMAT_UINT && iFormat != SAMPLEFORMAT_INT;
    m_fMaximum = 0;
    m_fMinimum = 4294967296.0f;
    // Grows with the rows read, so a damaged file costs only what it delivers.
    m_aGreySamples.clear();
    for (uint32_t iRow = 0; iRow < iHeight; ++iRow)
    {
        if (TIFFReadScanline(m_pFile, aLine.data(), iRow, 0) == -1)
        {
            m_aGreySamples.clear();
            return nullptr;
        }
        for (uint32_t iX = 0; iX < iWidth; ++iX)
        {
            const float fValue = DisplaySample(&aLine[size_t(iX) * 4], iFormat, true, 1.0f);
            const float fRange = bFloat ? std::fabs(fValue) : fValue;
            m_fMinimum = std::min(m_fMinimum, fRange);
            m_fMaximum = std::max(m_fMaximum, fRange);
            m_aGreySamples.append(fRange);
        }
    }
    // The minimum maps to 24 and about nine tenths of the range upward saturate; a file of one
    // value shows it as 24. White-is-zero files show the same stretch of maximum + minimum − v.
    const bool bConstant = !(m_fMaximum > m_fMinimum);
    const float fScale = bConstant ? 0.0f : 1048552.0f / (m_fMaximum - m_fMinimum);
    const float fOffset = bConstant ? -24.0f : m_fMinimum * fScale * 0x1p-12f - 24.0f;
    const bool bWhiteIsZero = m_cInfo.photometric() == PHOTOMETRIC_MINISWHITE;
    for (uint32_t iRow = 0; iRow < iHeight; ++iRow)
    {
        auto *pPixels = reinterpret_cast<QRgb *>(pImage->scanLine(int(iRow)));
        const float *pSamples = m_aGreySamples.constData() + size_t(iRow) * iWidth;
        for (uint32_t iX = 0; iX < iWidth; ++iX)
        {
            const float fValue = bWhiteIsZero ? m_fMaximum + m_fMinimum - pSamples[iX] : pSamples[iX];
            const float fGrey = std::fabs(fValue) * fScale * 0x1p-12f;
            const uint8_t iGrey = ClampToByte(double(fGrey) + 0.5 - double(fOffset));
            pPixels[iX] = qRgba(iGrey, iGrey, iGrey, 255);
        }
    }
    return pImage.release();
}

QImage *QKvTiff::read32bitTIFFImageToRGB()
{
    if (!m_pFile || !hasRasterSize() || m_cInfo.samplesPerPixel() < 3)
        return nullptr;
    auto pImage = std::make_unique<QImage>(int(m_cInfo.width()), int(m_cInfo.height()), QImage::Format_ARGB32_Premultiplied);
    if (pImage->isNull())
        return nullptr;
    m_aPlanes.clear();
    if (!readBuf())
    {
        m_aPlanes.clear();
        return nullptr;
    }
    for (int iRow = 0; iRow < pImage->height(); ++iRow)
    {
        auto *pPixels = reinterpret_cast<QRgb *>(pImage->scanLine(iRow));
        const float *pRed = m_aPlanes[0][iRow].constData();
        const float *pGreen = m_aPlanes[1][iRow].constData();
        const float *pBlue = m_aPlanes[2][iRow].constData();
        for (int iX = 0; iX < pImage->width(); ++iX)
            pPixels[iX] = qRgba(ClampToByte(std::fabs(pRed[iX]) + 0.5), ClampToByte(std::fabs(pGreen[iX]) + 0.5),
                                ClampToByte(std::fabs(pBlue[iX]) + 0.5), 255);
    }
    return pImage.release();
}

bool QKvTiff::readBuf()
{
    if (!m_pFile || m_cInfo.bitsPerSample() != 32 || !hasRasterSize())
        return false;
    const uint32_t iWidth = m_cInfo.width();
    const uint32_t iHeight = m_cInfo.height();
    const int iSamples = m_cInfo.samplesPerPixel();
    const uint16_t iFormat = m_cInfo.sampleFormat();
    const bool bSeparate = iSamples > 1 && m_cInfo.planarConfig() == PLANARCONFIG_SEPARATE;
    const int iLineSamples = bSeparate ? 1 : iSamples;
    if (iSamples < 1 || !scanLineIs(uint64_t(iWidth) * uint64_t(iLineSamples) * 4))
        return false;
    std::vector<uint8_t> aLine(size_t(iWidth) * size_t(iLineSamples) * 4);
    m_aPlanes = Planes(iSamples);
    // Rows are added as they are read, so a damaged file costs only what it delivers.
    const int iPasses = bSeparate ? iSamples : 1;
    for (int iPass = 0; iPass < iPasses; ++iPass)
        for (uint32_t iRow = 0; iRow < iHeight; ++iRow)
        {
            std::memset(aLine.data(), 0, aLine.size());
            if (TIFFReadScanline(m_pFile, aLine.data(), iRow, uint16_t(iPass)) == -1)
            {
                TIFFErrorExtR(m_pFile, "QKvTiff::readBuf", s_pScanLineFailed, "TIFFReadScanline");
                return false;
            }
            if (bSeparate)
            {
                QVector<float> aRow(static_cast<qsizetype>(iWidth));
                for (uint32_t iX = 0; iX < iWidth; ++iX)
                    aRow[iX] = std::fabs(DisplaySample(&aLine[size_t(iX) * 4], iFormat, true, 255.0f));
                m_aPlanes[iPass].append(aRow);
            }
            else
            {
                // One sample: integers as they are; several: scaled like the grey reader's.
                const bool bScale = iSamples > 1;
                for (int k = 0; k < iSamples; ++k)
                {
                    QVector<float> aRow(static_cast<qsizetype>(iWidth));
                    for (uint32_t iX = 0; iX < iWidth; ++iX)
                        aRow[iX] = DisplaySample(&aLine[(size_t(iX) * iSamples + k) * 4], iFormat, bScale, 255.0f);
                    m_aPlanes[k].append(aRow);
                }
            }
        }
    return true;
}

bool QKvTiff::readScanLinePlanes(Planes &outPlanes)
{
    const uint32_t iWidth = m_cInfo.width();
    const uint32_t iHeight = m_cInfo.height();
    const int iBits = m_cInfo.bitsPerSample();
    const int iBytes = iBits / 8;
    const int iSamples = m_cInfo.samplesPerPixel();
    const uint16_t iFormat = m_cInfo.sampleFormat();
    const bool bSeparate = iSamples > 1 && m_cInfo.planarConfig() == PLANARCONFIG_SEPARATE;
    const int iLineSamples = bSeparate ? 1 : iSamples;
    if (iSamples < 1 || !scanLineIs(uint64_t(iWidth) * uint64_t(iLineSamples) * uint64_t(iBytes)))
        return false;
    std::vector<uint8_t> aLine(size_t(iWidth) * size_t(iLineSamples) * size_t(iBytes));
    const RowConverter fConvert = PlaneConverter(iBits, iFormat);
    // Rows are added as they are read, so a damaged file costs only what it delivers.
    outPlanes = Planes(iSamples);
    const int iPasses = bSeparate ? iSamples : 1;
    for (int iPass = 0; iPass < iPasses; ++iPass)
        for (uint32_t iRow = 0; iRow < iHeight; ++iRow)
        {
            if (TIFFReadScanline(m_pFile, aLine.data(), iRow, uint16_t(iPass)) == -1)
            {
                TIFFErrorExtR(m_pFile, "QKvTiff::readImage", s_pScanLineFailed, "TIFFReadScanline");
                return false;
            }
            const int iFirst = bSeparate ? iPass : 0;
            const int iLast = bSeparate ? iPass : iSamples - 1;
            for (int k = iFirst; k <= iLast; ++k)
            {
                QVector<float> aRow(static_cast<qsizetype>(iWidth));
                const int iChannel = bSeparate ? 0 : k;
                fConvert(&aLine[size_t(iChannel) * iBytes], size_t(iLineSamples) * iBytes, aRow.data(), iWidth);
                outPlanes[k].append(std::move(aRow));
            }
        }
    return true;
}

bool QKvTiff::readImage(Planes &outPlanes)
{
    outPlanes.clear();
    if (!m_pFile)
        return false;
    switch (m_cInfo.bitsPerSample())
    {
    case 16:
    case 24:
    case 32:
        if (!hasRasterSize() || !readScanLinePlanes(outPlanes))
        {
            outPlanes.clear();
            return false;
        }
        return true;
    case 2:
    case 4:
    case 8:
    {
        std::unique_ptr<QImage> pImage(read8bitTIFFImageTo32bit());
        if (!pImage)
            return false;
        *pImage = OrientedImage(*pImage, m_cInfo.orientation());
        outPlanes = Planes(4);
        for (int iRow = 0; iRow < pImage->height(); ++iRow)
        {
            const auto *pPixels = reinterpret_cast<const QRgb *>(pImage->constScanLine(iRow));
            for (int c = 0; c < 4; ++c)
            {
                QVector<float> aRow(pImage->width());
                for (int iX = 0; iX < pImage->width(); ++iX)
                {
                    const QRgb iPixel = pPixels[iX];
                    const int iByte = c == 0 ? qRed(iPixel) : c == 1 ? qGreen(iPixel) : c == 2 ? qBlue(iPixel) : qAlpha(iPixel);
                    aRow[iX] = float(iByte) / 255.0f;
                }
                outPlanes[c].append(aRow);
            }
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace kalvex
