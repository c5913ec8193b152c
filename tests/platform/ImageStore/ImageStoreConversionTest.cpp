// The base's QImage conversion and grey copies on the concrete image's pages.
#include "ImageStore/ImageStore.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace kalvex;

// Small images with known bytes go through the QImage conversion or the luminance copy, and the
// results are checked through row pointers. Both tests use more than 128 rows, the page height, so
// the data spans a page boundary.
TEST(ImageStore, QImageRoundTripKeepsTheBytes)
{
    for (bool bTiled : {false, true})
    {
        ImageStore cImage;
        cImage.Create(5, 300, 4, Image::e8integer, bTiled, PixelDescriptor::eRGBA);
        for (int iY = 0; iY < 300; ++iY)
        {
            auto *pRow = static_cast<unsigned char *>(cImage.Data(iY, true));
            // The cast keeps the value modulo 256: row 40, byte 0 gives 280, stored as 24.
            for (int i = 0; i < 5 * 4; ++i)
                pRow[i] = uint8_t(iY * 7 + i * 13);
        }
        std::unique_ptr<QImage> pQt(cImage.ConvertToQImage());
        ASSERT_NE(pQt, nullptr);
        ImageStore cBack;
        cBack.ConvertFromQImage(*pQt);
        ASSERT_EQ(cBack.getBounds(), cImage.getBounds());
        // 20 bytes are a whole row, 5 pixels of 4 one-byte channels.
        for (int iY = 0; iY < 300; ++iY)
            ASSERT_EQ(std::memcmp(cBack.Data(iY, true), static_cast<const Image &>(cImage).Data(iY, true), 20), 0) << iY;
    }
}

TEST(ImageStore, GreyCopyBetweenTiledImages)
{
    ImageStore cSource;
    cSource.Create(3, 200, 3, Image::e16integer, true, PixelDescriptor::eRGBA);
    const float aColor[3] = {1.0f, 1.0f, 1.0f};
    const PixelDescriptor cFloat(3, PixelDescriptor::eFloat);
    // Rows 150 to 199 turn white, all in the second page; row 10, checked below, stays black.
    cSource.fillTile(ImgTile(0, 150, 3, 50), aColor, &cFloat);
    ImageStore cGrey;
    cGrey.Create(3, 200, 4, Image::e8integer, true, PixelDescriptor::eRGBA);
    // The copy must land in a new version, or PrevVersion below would have no black image to
    // return to.
    ASSERT_TRUE(cGrey.NewVersion());
    cGrey.CopyLuminance(cSource);
    // 16-bit white weighs 65532: the high byte is 255.
    EXPECT_EQ(static_cast<const unsigned char *>(static_cast<const Image &>(cGrey).Data(199, true))[11], 255);
    EXPECT_EQ(static_cast<const unsigned char *>(static_cast<const Image &>(cGrey).Data(10, true))[0], 0);
    ASSERT_TRUE(cGrey.PrevVersion()); // the version before the copy is untouched
    EXPECT_EQ(static_cast<const unsigned char *>(static_cast<const Image &>(cGrey).Data(199, true))[11], 0);
}
