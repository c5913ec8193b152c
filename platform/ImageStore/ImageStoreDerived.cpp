// Images computed from an ImageStore: proxies, enlargements, difference masks and bilinear
// resampling into 8-bit RGBA.
#include "ImageStore/ImageStore.h"

#include "ChannelValues.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace kalvex {

// Builds reduced, enlarged, compared and resampled versions of an image by reading its rows,
// leaving its own pixels alone. regenerateProxy fills the cached m_pProxyImage through
// GenerateProxy at m_iProxyLevel. It deletes the old proxy and clears the pointer first, so an
// exception on the way leaves no dangling pointer and m_bProxyDirty unchanged. GenerateProxy and
// GenerateUpscaled set up a target supplied by the caller, ComputeDifferenceMask hands back a new
// image, and the bilinear scaler writes into a plain pixel buffer.
void ImageStore::regenerateProxy()
{
    delete m_pProxyImage;
    m_pProxyImage = nullptr;
    auto pProxy = std::make_unique<ImageStore>();
    pProxy->Initialize();
    GenerateProxy(pProxy.get(), m_iProxyLevel);
    m_pProxyImage = pProxy.release();
    m_bProxyDirty = false;
}

void ImageStore::GenerateProxy(Image *pTarget, int iLevel)
{
    // At 30 the block side 1 << 30 still fits an int.
    iLevel = std::clamp(iLevel, 0, 30);
    // The shift drops incomplete blocks: at level 3, widths 1000 and 1001 both give 125, and width
    // 5 gives 0, an empty target.
    const unsigned iWidth = Width() >> iLevel;
    const unsigned iHeight = Height() >> iLevel;
    const unsigned iChannels = ChannelCount();
    pTarget->Create(iWidth, iHeight, iChannels, e8integer, false, channelOrder());
    if (iWidth == 0 || iHeight == 0)
        return;
    // Box averages of the normalised channel values over 2^level × 2^level blocks.
    const int iBlock = 1 << iLevel;
    const int iElement = m_cDescriptor.pixel.ElementSize();
    const int32_t iType = m_cDescriptor.pixel.type;
    // Multiplied as double because the square outgrows an int from level 16 on (65536 × 65536).
    const double dScale = 1.0 / (double(iBlock) * iBlock);
    // One running sum per channel of a single target row, cleared for each row, so memory does not
    // grow with the height.
    std::vector<double> aSums(size_t(iWidth) * iChannels);
    for (unsigned iY = 0; iY < iHeight; ++iY)
    {
        std::fill(aSums.begin(), aSums.end(), 0.0);
        for (int iRow = 0; iRow < iBlock; ++iRow)
        {
            const unsigned char *pRow = static_cast<const unsigned char *>(
                static_cast<const Image *>(this)->Data(int(iY) * iBlock + iRow, true));
            for (unsigned iX = 0; iX < iWidth; ++iX)
                for (int iColumn = 0; iColumn < iBlock; ++iColumn)
                {
                    const unsigned char *pPixel = pRow + (int64_t(iX) * iBlock + iColumn) * iChannels * iElement;
                    for (unsigned c = 0; c < iChannels; ++c)
                        aSums[iX * iChannels + c] += imagestore::ReadChannel(pPixel + c * iElement, iType);
                }
        }
        auto *pOut = static_cast<unsigned char *>(pTarget->Data(int(iY), true));
        // At level 1, block values 0, 0, 1 and 1 sum to 2, and 2 × 0.25 gives 0.5 before the
        // conversion to 8 bits.
        for (size_t i = 0; i < aSums.size(); ++i)
            pOut[i] = detail::ClampTo8(float(aSums[i] * dScale));
    }
}

// Repeats each source pixel 2^level times both ways without blending. The target takes this
// image's format and channel order, so whole pixels can be copied as bytes.
void ImageStore::GenerateUpscaled(Image *pTarget, int iLevel)
{
    iLevel = std::clamp(iLevel, 0, 30);
    // Widened before the shift, so the product cannot wrap and the check below sees the true size;
    // Create takes only 32-bit sides.
    const uint64_t iWidth = uint64_t(Width()) << iLevel;
    const uint64_t iHeight = uint64_t(Height()) << iLevel;
    if (iWidth > UINT32_MAX || iHeight > UINT32_MAX)
        Error::ThrowBadAlloc();
    pTarget->Create(unsigned(iWidth), unsigned(iHeight), ChannelCount(), m_eFormat, false, channelOrder());
    const size_t iPixel = BytesPerPixel();
    for (uint64_t iY = 0; iY < iHeight; ++iY)
    {
        const auto *pFrom = static_cast<const unsigned char *>(static_cast<const Image *>(this)->Data(int(iY >> iLevel), true));
        auto *pTo = static_cast<unsigned char *>(pTarget->Data(int(iY), true));
        // At level 2, target columns 0 to 3 read source column 0, and columns 4 to 7 read column
        // 1.
        for (uint64_t iX = 0; iX < iWidth; ++iX)
            std::memcpy(pTo + iX * iPixel, pFrom + (iX >> iLevel) * iPixel, iPixel);
    }
}

// Compares block by block and marks a whole block when any byte in it differs. Returns null, with
// outDiffers untouched, when the images cannot be compared; otherwise the caller owns the mask.
Image *ImageStore::ComputeDifferenceMask(Image *pOther, int iBlockSize, int, bool &outDiffers)
{
    if (!pOther || !m_pPages || pOther->Width() != Width() || pOther->Height() != Height())
        return nullptr;
    const PixelDescriptor &cOwn = m_cDescriptor.pixel;
    const PixelDescriptor &cOther = pOther->getDescriptor().pixel;
    // The byte comparison below needs the same pixel layout on both sides.
    if (cOwn.channels != cOther.channels || cOwn.type != cOther.type || cOwn.order != cOther.order)
        return nullptr;
    // A block size of 0 or less would keep the loops from advancing.
    const int iBlock = std::max(iBlockSize, 1);
    const int iWidth = int(Width());
    const int iHeight = int(Height());
    const size_t iPixel = BytesPerPixel();
    auto pMask = std::make_unique<ImageStore>();
    pMask->Initialize();
    pMask->Create(Width(), Height(), 1, e8integer, false, PixelDescriptor::eRGBA);
    bool bAny = false;
    for (int iTop = 0; iTop < iHeight; iTop += iBlock)
    {
        const int iRows = std::min(iBlock, iHeight - iTop);
        for (int iLeft = 0; iLeft < iWidth; iLeft += iBlock)
        {
            // Blocks at the edge are cut short: width 10 with blocks of 4 gives 4, 4 and 2
            // columns.
            const int iColumns = std::min(iBlock, iWidth - iLeft);
            bool bDiffers = false;
            for (int iRow = iTop; iRow < iTop + iRows && !bDiffers; ++iRow)
            {
                const auto *pA = static_cast<const unsigned char *>(static_cast<const Image *>(this)->Data(iRow, true));
                const auto *pB = static_cast<const unsigned char *>(static_cast<const Image *>(pOther)->Data(iRow, true));
                // Bytes are compared, not values, so in float images 0.0 and -0.0 count as
                // different.
                bDiffers = std::memcmp(pA + iLeft * iPixel, pB + iLeft * iPixel, iColumns * iPixel) != 0;
            }
            if (!bDiffers)
                continue;
            bAny = true;
            static constexpr unsigned char s_iMarked = 255;
            pMask->fillTile(ImgTile(iLeft, iTop, iColumns, iRows), &s_iMarked, nullptr);
        }
    }
    pMask->setClean();
    outDiffers = bAny;
    return pMask.release();
}

// The rectangle is in source pixels, and iStride counts target pixels, not bytes.
void ImageStore::scaleTileBilinear_4Chan_uchar(float fLeft, float fTop, float fRight, float fBottom, unsigned *pTarget,
                                               int iWidth, int iHeight, int iStride, int, float, float) const
{
    if (!m_pPages || !pTarget || iWidth <= 0 || iHeight <= 0)
        return;
    iStride = std::max(iStride, iWidth);
    const int iLastColumn = int(Width()) - 1;
    const int iLastRow = int(Height()) - 1;
    const unsigned iChannels = ChannelCount();
    // A channel at a source point between pixel centres, neighbours clamped to the image.
    auto fSample = [&](float fX, float fY, unsigned iChannel) {
        // Pixel k has its centre at k + 0.5, so subtracting a half gives whole numbers at centres:
        // fX = 2.0 becomes 1.5, halfway between columns 1 and 2.
        const float fColumn = fX - 0.5f;
        const float fRow = fY - 0.5f;
        const int iX0 = std::clamp(int(std::floor(fColumn)), 0, iLastColumn);
        const int iY0 = std::clamp(int(std::floor(fRow)), 0, iLastRow);
        const int iX1 = std::min(iX0 + 1, iLastColumn);
        const int iY1 = std::min(iY0 + 1, iLastRow);
        // Left of the first centre the weight would be negative: fX = 0.2 gives -0.3, clamped to
        // 0, which repeats column 0.
        const float fTX = std::clamp(fColumn - float(iX0), 0.0f, 1.0f);
        const float fTY = std::clamp(fRow - float(iY0), 0.0f, 1.0f);
        const float fTop = ValueAt(unsigned(iX0), unsigned(iY0), iChannel) * (1.0f - fTX) +
                           ValueAt(unsigned(iX1), unsigned(iY0), iChannel) * fTX;
        const float fBottom = ValueAt(unsigned(iX0), unsigned(iY1), iChannel) * (1.0f - fTX) +
                              ValueAt(unsigned(iX1), unsigned(iY1), iChannel) * fTX;
        return fTop * (1.0f - fTY) + fBottom * fTY;
    };
    const float fStepX = (fRight - fLeft) / float(iWidth);
    const float fStepY = (fBottom - fTop) / float(iHeight);
    for (int j = 0; j < iHeight; ++j)
        for (int i = 0; i < iWidth; ++i)
        {
            // Samples lie at target pixel centres: a span from 0 to 4 over 2 pixels has step 2 and
            // samples at 1 and 3.
            const float fX = fLeft + (float(i) + 0.5f) * fStepX;
            const float fY = fTop + (float(j) + 0.5f) * fStepY;
            // Channels the image lacks keep these values, so a three-channel image comes out
            // opaque.
            unsigned char aPixel[4] = {0, 0, 0, 255};
            for (unsigned c = 0; c < std::min(iChannels, 4u); ++c)
                aPixel[c] = detail::ClampTo8(fSample(fX, fY, c));
            if (iChannels == 1)
                aPixel[1] = aPixel[2] = aPixel[0];
            std::memcpy(pTarget + int64_t(j) * iStride + i, aPixel, 4);
        }
}

} // namespace kalvex
