#include "gui/layers/PSDChannelImages.h"

#include "Error.h"
#include "Image.h"
#include "Kernel.h"

#include <QtGui/QImage>

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

/// The canonical pixel word through the table (see `CanonicalPremultiplied`).
inline uint32_t CanonicalWord(const CanonicalTable &cTable, uint32_t iPixel)
{
    const uint32_t iAlpha = iPixel >> 24;
    const uint8_t *pSamples = cTable.m_aSamples + iAlpha * 256;
    return (uint32_t(cTable.m_aAlpha[iAlpha]) << 24) | (uint32_t(pSamples[(iPixel >> 16) & 0xFFu]) << 16) |
           (uint32_t(pSamples[(iPixel >> 8) & 0xFFu]) << 8) | uint32_t(pSamples[iPixel & 0xFFu]);
}

#ifdef __SSE2__
/// Four canonical pixel words at once, computed as `CanonicalSample` computes the table: the
/// same single-precision operations in the same order, so every lane rounds as its table
/// entry did, without the table's cache misses on pixels of varied alpha.
inline __m128i CanonicalWords(__m128i cWords)
{
    const __m128 cInverse = _mm_set1_ps(0.003921569f);
    const __m128 c255 = _mm_set1_ps(255.0f);
    const __m128i cByte = _mm_set1_epi32(0xFF);
    const __m128i cAlpha = _mm_srli_epi32(cWords, 24);
    const __m128 a = _mm_mul_ps(_mm_cvtepi32_ps(cAlpha), cInverse);
    // One division serves every alpha: an opaque pixel's factor is exactly 1, so its samples
    // pass whole, and an empty pixel's factor of 0 clears whatever the division made of its
    // samples (the minimum turns an infinite or undefined quotient into 255).
    const __m128 cReciprocal = _mm_div_ps(_mm_set1_ps(1.0f), a);
    // The last product stays below 256 (255 × 1/255 × 1 × 255 at most), so its integer part
    // is the sample byte as it is.
    const auto fSample = [&](__m128i cSamples) {
        const __m128 c = _mm_cvtepi32_ps(_mm_and_si128(cSamples, cByte));
        const __m128 cStraight = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_min_ps(_mm_mul_ps(c, cReciprocal), c255)));
        return _mm_cvttps_epi32(_mm_mul_ps(_mm_mul_ps(_mm_mul_ps(cStraight, cInverse), a), c255));
    };
    const __m128i cResult = _mm_or_si128(_mm_slli_epi32(_mm_cvttps_epi32(_mm_mul_ps(a, c255)), 24),
                                         _mm_slli_epi32(fSample(_mm_srli_epi32(cWords, 16)), 16));
    return _mm_or_si128(cResult, _mm_or_si128(_mm_slli_epi32(fSample(_mm_srli_epi32(cWords, 8)), 8), fSample(cWords)));
}
#endif

/// The canonical words of n pixel words (4 bytes each, in memory order, any alignment).
void CanonicalRun(const CanonicalTable &cTable, const unsigned char *pWords, size_t n, unsigned char *pOut)
{
    size_t k = 0;
#ifdef __SSE2__
    for (; k + 4 <= n; k += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(pOut + 4 * k),
                         CanonicalWords(_mm_loadu_si128(reinterpret_cast<const __m128i *>(pWords + 4 * k))));
#endif
    for (; k < n; ++k)
    {
        uint32_t x;
        std::memcpy(&x, pWords + 4 * k, sizeof(x));
        x = CanonicalWord(cTable, x);
        std::memcpy(pOut + 4 * k, &x, sizeof(x));
    }
}

/// The checksum's value after its steps over n pixel words (4 bytes each, in memory order,
/// any alignment) of row i, the first at column j0.
///
/// One step rotates the value right by one and XORs in a word, so every word ends up in the
/// value rotated right once for each step after its own. Eight lanes therefore gather every
/// eighth word, rotating by eight per block of eight, and join the value at the end, each
/// lane rotated by its distance from the block's last word; a single chain of steps would
/// wait for the previous step at every word.
uint32_t ChecksumSteps(uint32_t iValue, const unsigned char *pWords, size_t n, uint32_t j0, uint32_t i)
{
    size_t k = 0;
#ifdef __SSE2__
    if (const size_t iBlocks = n / 8)
    {
        const auto fRotate8 = [](__m128i x) { return _mm_or_si128(_mm_srli_epi32(x, 8), _mm_slli_epi32(x, 24)); };
        const __m128i cMask = _mm_set1_epi32(int(0xFEFEFEFEu));
        const __m128i cRow = _mm_set1_epi32(int(i));
        const __m128i cEight = _mm_set1_epi32(8);
        __m128i cColumnsLow = _mm_add_epi32(_mm_set1_epi32(int(j0)), _mm_setr_epi32(0, 1, 2, 3));
        __m128i cColumnsHigh = _mm_add_epi32(cColumnsLow, _mm_set1_epi32(4));
        __m128i cLow = _mm_setzero_si128();
        __m128i cHigh = _mm_setzero_si128();
        for (size_t b = 0; b < iBlocks; ++b)
        {
            const unsigned char *pBlock = pWords + 32 * b;
            const __m128i cWordsLow = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pBlock));
            const __m128i cWordsHigh = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pBlock + 16));
            cLow = _mm_xor_si128(fRotate8(cLow),
                                 _mm_xor_si128(_mm_and_si128(cWordsLow, cMask), _mm_xor_si128(cColumnsLow, cRow)));
            cHigh = _mm_xor_si128(fRotate8(cHigh),
                                  _mm_xor_si128(_mm_and_si128(cWordsHigh, cMask), _mm_xor_si128(cColumnsHigh, cRow)));
            cColumnsLow = _mm_add_epi32(cColumnsLow, cEight);
            cColumnsHigh = _mm_add_epi32(cColumnsHigh, cEight);
        }
        alignas(16) uint32_t aLanes[8];
        _mm_store_si128(reinterpret_cast<__m128i *>(aLanes), cLow);
        _mm_store_si128(reinterpret_cast<__m128i *>(aLanes + 4), cHigh);
        iValue = std::rotr(iValue, int((8 * iBlocks) & 31u));
        for (int l = 0; l < 8; ++l)
            iValue ^= std::rotr(aLanes[l], 7 - l);
        k = 8 * iBlocks;
    }
#endif
    for (; k < n; ++k)
    {
        uint32_t x;
        std::memcpy(&x, pWords + 4 * k, sizeof(x));
        iValue = std::rotr(iValue, 1) ^ (x & 0xFEFEFEFEu) ^ (j0 + uint32_t(k)) ^ i;
    }
    return iValue;
}

} // namespace

uint32_t CanonicalPremultiplied(uint32_t iPixel)
{
    return CanonicalWord(Canonical(), iPixel);
}

uint32_t ImageChecksum(const kalvex::Image &cImage, bool bRoundTrip)
{
    if (cImage.BytesPerPixel() != 4)
        return 0;
    uint32_t iValue = 0;
    const unsigned iWidth = cImage.Width();
    const unsigned iHeight = cImage.Height();
    const CanonicalTable &cTable = Canonical();
    // The round trip's words go through a buffer small enough to stay in the first cache.
    constexpr unsigned iBatch = 256;
    alignas(16) unsigned char aCanonical[4 * iBatch];
    for (unsigned i = 0; i < iHeight; ++i)
    {
        const auto *pRow = static_cast<const unsigned char *>(cImage.Data(int(i), true));
        if (!pRow)
            continue;
        if (!bRoundTrip)
        {
            iValue = ChecksumSteps(iValue, pRow, iWidth, 0, i);
            continue;
        }
        for (unsigned j0 = 0; j0 < iWidth; j0 += iBatch)
        {
            const unsigned n = std::min(iBatch, iWidth - j0);
            CanonicalRun(cTable, pRow + 4 * size_t(j0), n, aCanonical);
            iValue = ChecksumSteps(iValue, aCanonical, n, j0, i);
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
