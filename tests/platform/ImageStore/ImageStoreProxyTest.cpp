// Reduced copies and other images computed from an ImageStore.
#include "ImageStore/ImageStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace kalvex;

namespace {

// Untiled, and left as Create fills it: the tests set a few channels and count on the others
// reading 0.
std::unique_ptr<ImageStore> MakeImage(unsigned iWidth, unsigned iHeight, unsigned iChannels, enum Image::Format eFormat)
{
    auto pImage = std::make_unique<ImageStore>();
    pImage->Create(iWidth, iHeight, iChannels, eFormat, false, PixelDescriptor::eRGBA);
    return pImage;
}

// Steps one byte per channel, so it suits 8-bit images such as proxies and masks, not the 16-bit
// or float sources they are made from.
int Byte(const Image &cImage, int iX, int iY, int iChannel = 0)
{
    return static_cast<const unsigned char *>(cImage.Data(iY, true))[iX * cImage.cSize() + iChannel];
}

// Reaches the protected proxy bookkeeping.
class ProxyProbe : public ImageStore
{
public:
    using ImageStore::isProxyDirty;
    using ImageStore::markProxyDirty;
};

} // namespace

TEST(ImageStore, MarkingWithoutAProxyChangesNothing)
{
    ProxyProbe cImage;
    cImage.Create(8, 8, 1, Image::e8integer, false, PixelDescriptor::eRGBA);
    // There is no proxy yet that could be out of date, so the mark is dropped rather than kept for
    // a proxy made later.
    cImage.markProxyDirty();
    EXPECT_FALSE(cImage.isProxyDirty());
    ASSERT_TRUE(cImage.setProxyLevel(1));
    ASSERT_NE(cImage.getProxyImage(), nullptr);
    EXPECT_FALSE(cImage.isProxyDirty());
    cImage.markProxyDirty();
    EXPECT_TRUE(cImage.isProxyDirty());
    // Asking for the proxy brings it up to date and clears the mark.
    EXPECT_NE(cImage.getProxyImage(), nullptr);
    EXPECT_FALSE(cImage.isProxyDirty());
}

TEST(ImageStore, ProxyLevelRules)
{
    auto pSquare = MakeImage(64, 64, 1, Image::e8integer);
    // True does not mean that the requested level was taken: on 64 × 64, level 5 becomes 3. On 100
    // × 100, level 7 is refused and the earlier level stays. Callers must read the level back.
    EXPECT_TRUE(pSquare->setProxyLevel(5));
    EXPECT_EQ(pSquare->getProxyLevel(), 3);
    auto pOther = MakeImage(100, 100, 1, Image::e8integer);
    ASSERT_TRUE(pOther->setProxyLevel(2));
    EXPECT_FALSE(pOther->setProxyLevel(7));
    EXPECT_EQ(pOther->getProxyLevel(), 2);
    Image *pProxy = pOther->getProxyImage();
    EXPECT_TRUE(pOther->setProxyLevel(2)); // the same level keeps the same proxy
    EXPECT_EQ(pOther->getProxyImage(), pProxy);

    auto pLarge = MakeImage(1000, 600, 4, Image::e16float);
    ASSERT_TRUE(pLarge->setProxyLevel(2));
    // Each level halves both sides: 1000 × 600 becomes 250 × 150 at level 2. The proxy has 8-bit
    // channels, so a pixel takes 4 bytes instead of 8, and 250 × 150 × 4 = 150000.
    EXPECT_EQ(pLarge->curWidth(), 250);
    EXPECT_EQ(pLarge->curHeight(), 150);
    EXPECT_EQ(pLarge->curBytesPerPixel(), 4u);
    EXPECT_EQ(pLarge->curTotalBytes(), 150000u);
    ASSERT_TRUE(pLarge->setProxyLevel(0));
    EXPECT_EQ(pLarge->curBytesPerPixel(), pLarge->BytesPerPixel());
    EXPECT_EQ(pLarge->curBytesPerPixel(), 8u);
    // At level 0 the proxy is the image itself, so the returned pointer must not be deleted by the
    // caller.
    EXPECT_EQ(pLarge->getProxyImage(), pLarge.get());
}

TEST(ImageStore, ProxyIsRegeneratedOnlyWhenDirty)
{
    auto pImage = MakeImage(4, 2, 2, Image::e16integer);
    // Block (0, 0)-(1, 1) of channel 0: 0, 1, 0.5, 0.5 (in 16 bits) average 0.5.
    pImage->SetValueAt(1u, 0u, 0u, 1.0f);
    pImage->SetValueAt(0u, 1u, 0u, 0.5f);
    pImage->SetValueAt(1u, 1u, 0u, 0.5f);
    pImage->SetValueAt(3u, 1u, 1u, 1.0f);
    ASSERT_TRUE(pImage->setProxyLevel(1));
    Image *pProxy = pImage->getProxyImage();
    ASSERT_NE(pProxy, pImage.get());
    EXPECT_EQ(pProxy->Width(), 2u);
    EXPECT_EQ(pProxy->Height(), 1u);
    EXPECT_EQ(pProxy->getDescriptor().pixel, PixelDescriptor(2, PixelDescriptor::eUChar));
    EXPECT_FALSE(pProxy->Tiled());
    EXPECT_EQ(Byte(*pProxy, 0, 0, 0), 127);
    // 255 / 4 = 63.75 is cut to 63.
    EXPECT_EQ(Byte(*pProxy, 1, 0, 1), 63); // one of four at 1.0
    EXPECT_EQ(pImage->getProxyImage(), pProxy);
    // A write marks the image dirty and drops the proxy; the next request rebuilds it.
    pImage->SetValueAt(2u, 0u, 1u, 1.0f);
    // The pointer from before the write must not be used any more, so the proxy is fetched again.
    // Two of the block's four pixels are now 1.0, giving 127.5, cut to 127.
    Image *pRebuilt = pImage->getProxyImage();
    ASSERT_NE(pRebuilt, nullptr);
    EXPECT_EQ(Byte(*pRebuilt, 1, 0, 1), 127);
}

TEST(ImageStore, UpscaledRepeatsEachPixel)
{
    auto pImage = MakeImage(2, 1, 3, Image::e16float);
    pImage->SetValueAt(1u, 0u, 2u, 0.25f);
    ImageStore cTarget;
    // Level 2 repeats each pixel 4 times in both directions, so 2 × 1 becomes 8 × 4 and columns 4
    // to 7 come from source pixel 1. The target takes its size and format from the source.
    pImage->GenerateUpscaled(&cTarget, 2);
    ASSERT_EQ(cTarget.getBounds(), ImgTile(0, 0, 8, 4));
    EXPECT_EQ(cTarget.Format(), Image::e16float);
    for (unsigned iY = 0; iY < 4; ++iY)
        for (unsigned iX = 0; iX < 8; ++iX)
            EXPECT_EQ(cTarget.ValueAt(iX, iY, 2u), iX >= 4 ? 0.25f : 0.0f);
}

TEST(ImageStore, DifferenceMaskMarksBlocksThatDiffer)
{
    auto pA = MakeImage(10, 6, 3, Image::e8integer);
    auto pB = MakeImage(10, 6, 3, Image::e8integer);
    // Starts as true so that the call has to write false itself. The caller owns the returned
    // mask.
    bool bDiffers = true;
    std::unique_ptr<Image> pSame(pA->ComputeDifferenceMask(pB.get(), 4, 0, bDiffers));
    ASSERT_NE(pSame, nullptr);
    EXPECT_FALSE(bDiffers);
    // A difference in a single channel is enough to mark the block.
    pB->SetValueAt(9u, 5u, 2u, 1.0f);
    std::unique_ptr<Image> pMask(pA->ComputeDifferenceMask(pB.get(), 4, 0, bDiffers));
    ASSERT_NE(pMask, nullptr);
    EXPECT_TRUE(bDiffers);
    EXPECT_EQ(pMask->getDescriptor().pixel, PixelDescriptor(1, PixelDescriptor::eUChar));
    ASSERT_EQ(pMask->getBounds(), ImgTile(0, 0, 10, 6));
    // Blocks of 4 × 4 from the origin: the change at (9, 5) lies in the block (8, 4, 2, 2).
    for (int iY = 0; iY < 6; ++iY)
        for (int iX = 0; iX < 10; ++iX)
            EXPECT_EQ(Byte(*pMask, iX, iY), iX >= 8 && iY >= 4 ? 255 : 0) << iX << ", " << iY;
    auto pSmaller = MakeImage(10, 5, 3, Image::e8integer);
    auto pOtherLayout = MakeImage(10, 6, 4, Image::e8integer);
    // Images of different height or channel count cannot be compared. The null pointer reports
    // this, so callers must test it before they use the mask.
    EXPECT_EQ(pA->ComputeDifferenceMask(pSmaller.get(), 4, 0, bDiffers), nullptr);
    EXPECT_EQ(pA->ComputeDifferenceMask(pOtherLayout.get(), 4, 0, bDiffers), nullptr);
}

TEST(ImageStore, BilinearResampleIntoEightBitRGBA)
{
    // A grey ramp 0, 1 across two pixels; the target samples at the quarter points.
    auto pImage = MakeImage(2, 1, 1, Image::e32float);
    pImage->SetValueAt(1u, 0u, 0u, 1.0f);
    unsigned aTarget[2 * 4] = {};
    pImage->scaleTileBilinear_4Chan_uchar(0.0f, 0.0f, 2.0f, 1.0f, aTarget, 4, 1, 4, 0, 0.0f, 0.0f);
    // Source pixel centres lie at 0.5 and 1.5. A target centre at 0.75 is a quarter of the way
    // between them, 0.25 × 255 = 63.75, cut to 63; 1.25 gives 191.25, cut to 191. The outer two
    // lie beyond the centres and take the edge pixel.
    const int aExpected[4] = {0, 63, 191, 255}; // centres at x 0.25, 0.75, 1.25, 1.75 clamp then blend
    for (int i = 0; i < 4; ++i)
    {
        unsigned char aPixel[4];
        std::memcpy(aPixel, &aTarget[i], 4);
        EXPECT_EQ(aPixel[0], aExpected[i]) << i;
        // The single grey channel is repeated into all three colours, and alpha, which the source
        // lacks, becomes opaque.
        EXPECT_EQ(aPixel[1], aPixel[0]);
        EXPECT_EQ(aPixel[2], aPixel[0]);
        EXPECT_EQ(aPixel[3], 255);
    }
}
