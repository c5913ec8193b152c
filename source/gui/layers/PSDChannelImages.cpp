#include "gui/layers/PSDChannelImages.h"

#include "Error.h"
#include "Image.h"
#include "Kernel.h"

#include <QtGui/QImage>

#include <algorithm>
#include <cstring>

namespace GUI {
namespace {

/// The source as a Qt image of the size; null when it cannot be converted.
std::unique_ptr<QImage> ScaledChannelQImage(kalvex::Image &cSource, unsigned iWidth, unsigned iHeight)
{
    std::unique_ptr<QImage> pImage(cSource.ConvertToQImage());
    if (!pImage || pImage->isNull())
        return nullptr;
    if (unsigned(pImage->width()) != iWidth || unsigned(pImage->height()) != iHeight)
    {
        QImage cScaled = pImage->scaled(int(iWidth), int(iHeight), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (cScaled.isNull())
            return nullptr;
        *pImage = std::move(cScaled);
    }
    return pImage;
}

} // namespace

std::unique_ptr<kalvex::Image> NewExchangeImage()
{
    return std::unique_ptr<kalvex::Image>(
        dynamic_cast<kalvex::Image *>(kalvex::Kernel()->CreateClassInstance(kalvex::Image::StaticClass())));
}

QString PSDTileSuffix(int u, int v)
{
    if (u == 0 && v == 0)
        return QString();
    return QString::asprintf("_u%d_v%d", u < 0 ? u : u + 1, v < 0 ? v : v + 1);
}

QString PSDTileFileName(const QString &sPath, int u, int v)
{
    const QString sSuffix = PSDTileSuffix(u, v);
    if (sSuffix.isEmpty())
        return sPath;
    // Only a dot of the file name counts: a dot in a folder name must not move the suffix
    // into the folder.
    const qsizetype iSlash = sPath.lastIndexOf(QLatin1Char('/'));
    const qsizetype iDot = sPath.lastIndexOf(QLatin1Char('.'));
    if (iDot <= iSlash)
        return sPath + sSuffix;
    QString sName = sPath;
    return sName.insert(iDot, sSuffix);
}

namespace {

/// The canonical colour sample for an alpha and a sample, in single precision as the
/// round trip computes it; an alpha's sample depends on nothing else, so one table serves.
uint8_t CanonicalSample(uint32_t iAlpha, uint32_t iSample)
{
    const float a = float(iAlpha) * 0.003921569f;
    float c = float(iSample);
    if (iAlpha != 0 && iAlpha != 255)
        c = float(int(std::min(c * (1.0f / a), 255.0f)));
    return uint8_t(uint32_t(int(c * 0.003921569f * a * 255.0f)) & 0xFFu);
}

struct CanonicalTable
{
    CanonicalTable()
    {
        for (uint32_t a = 0; a < 256; ++a)
        {
            m_aAlpha[a] = uint8_t(int(float(a) * 0.003921569f * 255.0f));
            for (uint32_t c = 0; c < 256; ++c)
                m_aSamples[a * 256 + c] = CanonicalSample(a, c);
        }
    }
    uint8_t m_aAlpha[256];
    uint8_t m_aSamples[256 * 256];
};

const CanonicalTable &Canonical()
{
    static const CanonicalTable s_cTable;
    return s_cTable;
}

} // namespace

uint32_t CanonicalPremultiplied(uint32_t iPixel)
{
    const CanonicalTable &cTable = Canonical();
    const uint32_t iAlpha = iPixel >> 24;
    const uint8_t *pSamples = cTable.m_aSamples + iAlpha * 256;
    return (uint32_t(cTable.m_aAlpha[iAlpha]) << 24) | (uint32_t(pSamples[(iPixel >> 16) & 0xFFu]) << 16) |
           (uint32_t(pSamples[(iPixel >> 8) & 0xFFu]) << 8) | uint32_t(pSamples[iPixel & 0xFFu]);
}

uint32_t ImageChecksum(const kalvex::Image &cImage, bool bRoundTrip)
{
    if (cImage.BytesPerPixel() != 4)
        return 0;
    uint32_t iValue = 0;
    const unsigned iWidth = cImage.Width();
    const unsigned iHeight = cImage.Height();
    for (unsigned i = 0; i < iHeight; ++i)
    {
        const auto *pRow = static_cast<const unsigned char *>(cImage.Data(int(i), true));
        if (!pRow)
            continue;
        for (unsigned j = 0; j < iWidth; ++j)
        {
            uint32_t x;
            std::memcpy(&x, pRow + 4 * size_t(j), sizeof(x));
            if (bRoundTrip)
                x = CanonicalPremultiplied(x);
            iValue = ((iValue >> 1) | (iValue << 31)) ^ (x & 0xFEFEFEFEu) ^ j ^ i;
        }
    }
    return iValue;
}

int64_t LayerNameChecksum(const QString &sName)
{
    const qsizetype iOpen = sName.indexOf(QLatin1Char('<'));
    const qsizetype iClose = sName.indexOf(QLatin1Char('>'));
    if (iOpen <= 0 || iClose <= 0)
        return -1;
    bool bNumber = false;
    const uint iChecksum = sName.mid(iOpen + 1, 8).toUInt(&bNumber, 16);
    return bNumber ? int64_t(iChecksum) : 0;
}

QString LayerNameWithoutChecksum(const QString &sName)
{
    const qsizetype iOpen = sName.indexOf(QLatin1Char('<'));
    if (iOpen <= 0)
        return sName;
    return sName.left(iOpen - 1);
}

QString ChecksumText(uint32_t iChecksum)
{
    return QStringLiteral("%1").arg(iChecksum, 8, 16, QLatin1Char('0'));
}

std::unique_ptr<kalvex::Image> ConvertAndChecksum(kalvex::Image *pSource, uint32_t *pChecksum, unsigned iWidth,
                                                  unsigned iHeight)
{
    if (!pSource)
        return nullptr;
    std::unique_ptr<kalvex::Image> pImage = NewExchangeImage();
    if (pSource->Width() == iWidth && pSource->Height() == iHeight && pSource->Format() == kalvex::Image::e8integer &&
        pSource->ChannelCount() == 4)
    {
        pImage->Create(iWidth, iHeight, 4, kalvex::Image::e8integer, false, kalvex::PixelDescriptor::eRGBA);
        pImage->copyTile(0, 0, int(iWidth), int(iHeight), *pSource, 0, 0);
    }
    else
    {
        std::unique_ptr<QImage> pQImage;
        if (pSource->Width() == 0 || pSource->Height() == 0)
            kalvex::Kernel()->Log(QStringLiteral("Empty Image\n"));
        else if (!(pQImage = ScaledChannelQImage(*pSource, iWidth, iHeight)))
            kalvex::Kernel()->Log(QStringLiteral("Unable to make QImage\n"));
        if (pQImage)
            pImage->ConvertFromQImage(*pQImage);
        else
        {
            pImage->Create(iWidth, iHeight, 4, kalvex::Image::e8integer, false, kalvex::PixelDescriptor::eRGBA);
            pImage->Clear();
        }
    }
    if (pChecksum)
        *pChecksum = ImageChecksum(*pImage, true);
    return pImage;
}

void FitImageInto(kalvex::Image &cTarget, kalvex::Image &cSource)
{
    const unsigned iWidth = cTarget.Width();
    const unsigned iHeight = cTarget.Height();
    kalvex::Image *pFrom = &cSource;
    std::unique_ptr<kalvex::Image> pScratch;
    if (cSource.Width() != iWidth || cSource.Height() != iHeight)
    {
        std::unique_ptr<QImage> pQImage = ScaledChannelQImage(cSource, iWidth, iHeight);
        if (!pQImage)
            return;
        pScratch = NewExchangeImage();
        pScratch->ConvertFromQImage(*pQImage);
        pFrom = pScratch.get();
    }
    cTarget.copyTile(0, 0, int(iWidth), int(iHeight), *pFrom, 0, 0);
}

} // namespace GUI
